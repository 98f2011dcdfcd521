/*
 * Turns patch numbers into the names shown to the user and builds the "Change Patch?" question for
 * insert outputs and effect outputs. Each question function maps the chosen destination number to
 * a server address, reads the source patched there now, names it with the formatter whose
 * numbering fits that destination, and composes the text. The returned bool tells whether the
 * change would replace an existing patch. No state is kept between calls; 0 stands for "not
 * patched" throughout.
 */
#include "controls/PatchNames.h"

#include "server/MemAPIBasic.h"

namespace NS_PatchNames {

namespace {

QString lr(bool left) { return left ? QStringLiteral("L") : QStringLiteral("R"); }
QString number(int v) { return QString::number(v); }

// The current source of a destination; 0 without a server.
int sourceOf(const TMemAPIBasic* server, int element, int param, int channel) {
  // Without a server the answer equals NONE, so the questions then leave out the "Already Patched"
  // line.
  return server ? server->getIndParam(unsigned(element), unsigned(param), channel) : 0;
}

}  // namespace

// Splits a flat port number into a zero-based unit and port: 0 to 15 are two units of eight ports,
// 16 to 27 six units of two. For k = 19 that gives unit 2 + 3 / 2 = 3 and port 1. Outside 0 to 27
// it returns false and leaves both outputs untouched.
bool effectPort(int k, int& unit, int& port) {
  if (k < 0 || k > 27) return false;
  if (k < 16) {
    unit = k / 8;
    port = k % 8;
  } else {
    unit = 2 + (k - 16) / 2;
    port = (k - 16) % 2;
  }
  return true;
}

// The ranges join without gaps from 0 to 164; other values come back as plain digits. Paired
// outputs take their number from the half and their side from the remainder: 24 gives 3 / 2 + 1 =
// 2 and remainder 1, so "MATRIX2-R".
QString formatInsertOutName(int v) {
  static const char* const surround[8] = {"L", "R", "LS", "RS", "C", "SW", "LS2", "RS2"};
  if (v == 0) return QStringLiteral("NONE");
  if (v >= 1 && v <= 8) return QStringLiteral("BUS%1").arg(v);
  if (v >= 9 && v <= 20) return QStringLiteral("AUX%1").arg(v - 8);
  if (v >= 21 && v <= 28)
    return QStringLiteral("MATRIX%1-%2").arg((v - 21) / 2 + 1).arg(lr((v - 21) % 2 == 0));
  // Here the side comes from v itself, not from an offset: the pair starts at an odd number, so
  // odd is left.
  if (v == 29 || v == 30) return QStringLiteral("STEREO-") + lr(v % 2 == 1);
  if (v >= 31 && v <= 126) return QStringLiteral("Ins_Out CH%1").arg(v - 30);
  if (v >= 127 && v <= 134) return QStringLiteral("Ins_Out BUS%1").arg(v - 126);
  if (v >= 135 && v <= 146) return QStringLiteral("Ins_Out AUX%1").arg(v - 134);
  if (v >= 147 && v <= 154)
    return QStringLiteral("Ins_Out MATRIX%1-%2").arg((v - 147) / 2 + 1).arg(lr((v - 147) % 2 == 0));
  if (v == 155 || v == 156) return QStringLiteral("Ins_Out STEREO-") + lr(v % 2 == 1);
  // The table order is the numbering: 157 is "L" and 162, index 5, is "SW".
  if (v >= 157 && v <= 164) return QStringLiteral("SURR ") + QLatin1String(surround[v - 157]);
  return number(v);
}

QString formatTwoTrackOutName(int v) {
  // Has to be tested first, because from 157 on this list differs from the insert one: 157 is
  // "CR-L" here but "SURR L" there. Lower numbers are shared.
  if (v >= 157) return QStringLiteral("CR-") + lr(v % 2 == 1);
  return formatInsertOutName(v);
}

// A separate numbering from the insert outputs: 1 is AUX1 here but BUS1 there, so the two
// formatters can't be swapped.
QString formatOutputPatchName(int v) {
  if (v == 0) return QStringLiteral("NONE");
  if (v >= 1 && v <= 12) return QStringLiteral("AUX%1").arg(v);
  if (v >= 13 && v <= 108) return QStringLiteral("Ins_Out CH%1").arg(v - 12);
  if (v >= 109 && v <= 116) return QStringLiteral("Ins_Out BUS%1").arg(v - 108);
  if (v >= 117 && v <= 128) return QStringLiteral("Ins_Out AUX%1").arg(v - 116);
  if (v >= 129 && v <= 136)
    return QStringLiteral("Ins_Out MATRIX%1-%2").arg((v - 129) / 2 + 1).arg(lr((v - 129) % 2 == 0));
  if (v == 137 || v == 138) return QStringLiteral("Ins_Out STEREO-") + lr(v % 2 == 1);
  // Open-ended, so only negative values reach the digits below. Two ports per unit: 142 gives 3 /
  // 2 + 1 = 2 and 3 % 2 + 1 = 2, "FX2-2".
  if (v >= 139) return QStringLiteral("FX%1-%2").arg((v - 139) / 2 + 1).arg((v - 139) % 2 + 1);
  return number(v);
}

QString formatInputPatchName(int v) {
  if (v == 0) return QStringLiteral("NONE");
  if (v >= 1 && v <= 24) return QStringLiteral("AD%1").arg(v);
  if (v >= 25 && v <= 120)
    return QStringLiteral("SLOT%1-IN%2").arg((v - 25) / 16 + 1).arg((v - 25) % 16 + 1);
  int unit = 0, port = 0;
  // The range holds exactly the 28 ports effectPort() accepts. For 140 it gets 19 and yields unit
  // 3, port 1, shown as "FX4-OUT2".
  if (v >= 121 && v <= 148 && effectPort(v - 121, unit, port))
    return QStringLiteral("FX%1-OUT%2").arg(unit + 1).arg(port + 1);
  if (v >= 149 && v <= 154)
    return QStringLiteral("2TRD%1-%2").arg((v - 149) / 2 + 1).arg(lr((v - 149) % 2 == 0));
  if (v >= 155 && v <= 158)
    return QStringLiteral("2TRA%1-%2").arg((v - 155) / 2 + 1).arg(lr((v - 155) % 2 == 0));
  if (v >= 159 && v <= 166) return QStringLiteral("BUS%1").arg(v - 158);
  if (v >= 167) return QStringLiteral("AUX%1").arg(v - 166);
  return number(v);
}

// Channels count from 0, unlike the patch values where 0 means NONE. Numbers 32 to 39 and those
// outside 0 to 57 have no name and fall through to the last return.
QString insertChannelName(int c) {
  if (c >= 0 && c <= 31) return QStringLiteral("CH%1").arg(c + 1);
  if (c >= 40 && c <= 47) return QStringLiteral("AUX%1").arg(c - 39);
  if (c >= 48 && c <= 55) return QStringLiteral("BUS%1").arg(c - 47);
  if (c == 56 || c == 57) return QStringLiteral("STEREO-") + lr(c == 56);
  return QStringLiteral("Illigal");
}

// The index packs unit and port as decimal digits, both from 0, so 31 is "FX4-OUT2". This isn't
// the flat number effectPort() splits.
QString effectOutputName(int index) {
  return QStringLiteral("FX%1-OUT%2").arg(index / 10 + 1).arg(index % 10 + 1);
}

bool insOutPatchQuestion(QString& out, int channel, const QString& chosen, int v, int selectedIndex,
                         const TMemAPIBasic* server) {
  // The destination's current source and its name; none for values past the tables.
  int current = 0;
  QString currentName;
  int unit = 0, port = 0;
  if (v >= 1 && v <= 96) {
    // Sixteen ports per slot, the port as parameter and the slot as channel: v = 37 reads
    // parameter 4 of channel 2.
    current = sourceOf(server, kSlotOutputElement, (v - 1) % 16, (v - 1) / 16);
    currentName = formatInsertOutName(current);
  } else if (v >= 97 && v <= 104) {
    current = sourceOf(server, kOmniOutputElement, 0, v - 97);
    currentName = formatInsertOutName(current);
  } else if (v >= 105 && v <= 110) {
    current = sourceOf(server, kDigital2trOutElement, 0, v - 105);
    currentName = formatTwoTrackOutName(current);
  } else if (v >= 111 && v <= 138 && effectPort(v - 111, unit, port)) {
    // The port is the parameter and the unit the channel. Effect inputs take their sources from
    // the output patch numbering, hence the other formatter.
    current = sourceOf(server, kEffectInputElement, port, unit);
    currentName = formatOutputPatchName(current);
  }
  return insOutQuestionText(out, channel, chosen, current, currentName, selectedIndex);
}

// Overwrites out and returns true if either the destination is already in use or the channel
// already has a patch of its own.
bool insOutQuestionText(QString& out, int channel, const QString& chosen, int current,
                        const QString& currentName, int selectedIndex) {
  const QString name = insertChannelName(channel);
  bool conflict = false;
  if (current != 0) {
    out = QStringLiteral("Change Patch? %1 Insert OUT : %2\n%3 Already Patched to %4.")
              .arg(name, chosen, currentName, chosen);
    conflict = true;
  } else {
    out = QStringLiteral("Change Patch? %1 Insert OUT : %2").arg(name, chosen);
  }
  // Independent of the check above, so both notices can appear. It appends, and therefore must
  // follow the assignment of out.
  if (selectedIndex != 0) {
    out += QStringLiteral("\n\nCancel the Existing %1 Insert-Out Patch.").arg(name);
    conflict = true;
  }
  return conflict;
}

bool fxOutPatchQuestion(QString& out, int outputIndex, const QString& chosen, int v,
                        int selectedIndex, const TMemAPIBasic* server) {
  const QString name = effectOutputName(outputIndex);
  struct Row {
    int first, last, element;
  };
  // The rows cover 1 to 222 without overlap, so at most one matches even though the loop runs on.
  // The offset from the row's first value is the channel: v = 205 falls in the row from 201 and
  // reads channel 4.
  static const Row rows[] = {
      {1, 96, kChannelInputElement},         {97, 192, kChannelInsertInputElement},
      {193, 200, kBusInsertInputElement},    {201, 212, kAUXInsertInputElement},
      {213, 220, kMatrixInsertInputElement}, {221, 222, kStereoInsertInputElement}};
  int current = 0;
  QString currentName;
  for (const Row& r : rows)
    if (v >= r.first && v <= r.last) {
      current = sourceOf(server, r.element, 0, v - r.first);
      currentName = formatInputPatchName(current);
    }
  int unit = 0, port = 0;
  // Continues where the table ends: v = 240 becomes port number 17, which is unit 2, port 1.
  if (v >= 223 && v <= 250 && effectPort(v - 223, unit, port)) {
    current = sourceOf(server, kEffectInputElement, port, unit);
    currentName = formatOutputPatchName(current);
  }
  bool conflict = false;
  if (current != 0) {
    out = QStringLiteral("Change Patch? %1 : %2\n%3 Already Patched to %4.")
              .arg(name, chosen, currentName, chosen);
    conflict = true;
  } else {
    out = QStringLiteral("Change Patch? %1 : %2").arg(name, chosen);
  }
  if (selectedIndex != 0) {
    out += QStringLiteral("\n\nCancel the Existing %1 Patch.").arg(name);
    conflict = true;
  }
  return conflict;
}

}  // namespace NS_PatchNames
