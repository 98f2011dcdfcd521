// Display string tables. Fixed rows: every list given in full (patch, channel,
// group, key-in, monitor, compressor ratio, pan, EQ Q, the EQ frequencies of
// the console's 1/12-octave series), the 0.1 dB gain lists and the first and
// last text of every other value list; generated: the inner texts of the time
// lists and the channel orders of tables 21-23 and 2103. The fader level lists
// are the fader laws' levels (the LFE list's at the up-converted steps).
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "model/ValueScales.h"
#include "resources/data/FaderLaws.h"
#include "resources/data/FaderTables.h"

namespace {

typedef std::vector<std::string> List;

std::string fmt(const char* f, double v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}
std::string num(const char* prefix, int n, const char* suffix = "") {
  return std::string(prefix) + std::to_string(n) + suffix;
}
void seq(List& l, const char* prefix, int from, int to, const char* suffix = "") {
  for (int i = from; i <= to; ++i)
    l.push_back(num(prefix, i, suffix));
}
void add(List& l, std::initializer_list<const char*> names) {
  for (const char* n : names)
    l.push_back(n);
}
// Entries [first, first + count) reordered so that position i holds the
// entry of i / 2 + half * (i & 1): "1, 1+half, 2, 2+half ...".
void interleave(List& l, size_t first, size_t count) {
  // Reads from a copy, since writing in place would overwrite entries still to be read. With count
  // 32 half is 16, so positions 0, 1, 2, 3 take entries 0, 16, 1, 17. The count must be even: with
  // 3, entry 1 would land twice and entry 2 would be lost.
  const size_t half = count / 2;
  List src(l.begin() + long(first), l.begin() + long(first + count));
  for (size_t i = 0; i < count; ++i)
    l[first + i] = src[i / 2 + half * (i & 1)];
}

// A fader level in 0.01 dB as the console shows it: "-INF" for off, else two decimals.
std::string levelText(int centiDb) {
  // The off value is a marker, not a level, so it is tested before any arithmetic.
  if (centiDb == fader_law::kOff) return "-INF";
  // The sign is printed separately because integer division drops it for levels between 0 and -1
  // dB: -50 gives a = 50, then 0 and 50, and the text -0.50dB.
  const int a = centiDb < 0 ? -centiDb : centiDb;
  char b[32];
  std::snprintf(b, sizeof b, "%s%d.%02ddB", centiDb < 0 ? "-" : "", a / 100, a % 100);
  return b;
}
// The level of every index of a fader law.
List faderTable(const int16_t* law) {
  List l;
  for (int i = 0; i < 1024; ++i)
    l.push_back(levelText(law[i]));
  return l;
}
// The LFE levels: the +10 dB law's level at the up-conversion of each of the 256 steps.
List lfeTable() {
  List l;
  // Two look-ups: step i gives an index into the 1024-value law, whose level is then shown. Each
  // up-conversion value must therefore stay within 0-1023.
  for (int i = 0; i < 256; ++i)
    l.push_back(levelText(_fad_p10dB[gFaderUp10dB[i]]));
  return l;
}

// The small addend keeps binary rounding from losing a step: 0.29 * 100 comes out just below 29,
// and a bare floor would give 0.28.
double trunc2(double v) { return std::floor(v * 100.0 + 1e-9) / 100.0; }
double trunc1(double v) { return std::floor(v * 10.0 + 1e-9) / 10.0; }

// A time value in seconds as the console shows it (truncated, never rounded up).
std::string timeText(double s, bool coarse) {
  const double ms = s * 1000.0;
  if (coarse) {
    if (ms < 1000.0) return std::to_string(int(ms)) + "ms";
    if (s < 10.0) return fmt("%.2fs", trunc2(s));
    return fmt("%.1fs", trunc1(s));
  }
  // Cutting before formatting matters because printf rounds: 9.996 ms would print as 10.00ms, but
  // is cut to 9.99ms. Further up, 23.45 ms gives 23.4ms and 234.5 ms gives 234ms.
  if (ms < 10.0) return fmt("%.2fms", trunc2(ms));
  if (ms < 100.0) return fmt("%.1fms", trunc1(ms));
  if (ms < 1000.0) return std::to_string(int(ms)) + "ms";
  return fmt("%.2fs", trunc2(s));
}

// The steps of a time list (sample counts at 48 kHz) shown at rate Hz; first
// and last texts are fixed rows.
List timeTable(const TimeScale& scale, double rate, bool coarse, const char* first, const char* last) {
  List l;
  // The scale holds sample counts, so the same index stands for a shorter time at a higher rate:
  // 480 samples are 10 ms at 48000 Hz and 5 ms at 96000 Hz. The number of texts is the same at
  // every rate.
  for (int i = 0; i < scale.count; ++i)
    l.push_back(timeText(timeSamples(scale, i) / rate, coarse));
  // Replaced after the loop, so the end texts need not match what timeText gives. The scale must
  // have at least one step, as an empty vector has no front or back.
  l.front() = first;
  l.back() = last;
  return l;
}

// The bounds are in tenths of a dB and both included. From -180 to 180 gives 361 texts, with
// -18.0dB at index 0, 0.0dB at 180 and 18.0dB at 360.
List gainTable(int from, int to) {
  List l;
  for (int i = from; i <= to; ++i)
    l.push_back(fmt("%.1fdB", i / 10.0));
  return l;
}

List eqQ() {
  List l;
  add(l, {"10.0", "9.0",  "8.0",  "7.0",  "6.3",  "5.6",  "5.0",  "4.5",  "4.0",  "3.5",  "3.2",
          "2.8",  "2.5",  "2.2",  "2.0",  "1.8",  "1.6",  "1.4",  "1.2",  "1.1",  "1.0",  "0.90",
          "0.80", "0.70", "0.63", "0.56", "0.50", "0.45", "0.40", "0.35", "0.32", "0.28", "0.25",
          "0.22", "0.20", "0.18", "0.16", "0.14", "0.12", "0.11", "0.10"});
  // The filter types share the list with the Q values, which fill 0-40, so L.SHELF is 41 and HPF
  // 44. Adding or removing a Q value above moves them.
  add(l, {"L.SHELF", "H.SHELF", "LPF", "HPF"});
  return l;
}

// The console's frequency series in steps of about 1/12 octave, 16.0 Hz to 23.6 kHz.
List eqFreq() {
  static const double low[32] = {16.0, 17.0, 18.0, 19.0, 20.0, 21.2, 22.4, 23.6, 25.0, 26.5, 28.0,
                                 30.0, 31.5, 33.5, 35.5, 37.5, 40.0, 42.5, 45.0, 47.5, 50.0, 53.0,
                                 56.0, 60.0, 63.0, 67.0, 71.0, 75.0, 80.0, 85.0, 90.0, 95.0};
  static const int decade[40] = {100, 106, 112, 118, 125, 132, 140, 150, 160, 170, 180, 190, 200, 212,
                                 224, 236, 250, 265, 280, 300, 315, 335, 355, 375, 400, 425, 450, 475,
                                 500, 530, 560, 600, 630, 670, 710, 750, 800, 850, 900, 950};
  List l;
  // Four runs make 128 texts: 0-31 from low, 32-71 the decade in Hz, 72-111 the same figures
  // divided by 100 as kHz, and 112-127 the first 16 divided by 10. The last is decade[15] = 236,
  // shown as 23.6kHz.
  for (double f : low) l.push_back(fmt("%.1fHz", f));
  for (int f : decade) l.push_back(std::to_string(f) + "Hz");
  for (int f : decade) l.push_back(fmt("%.2fkHz", f / 100.0));
  for (int i = 0; i < 16; ++i) l.push_back(fmt("%.1fkHz", decade[i] / 10.0));
  return l;
}

// Left runs downwards and right upwards: L63 is at 0, Center at 63 and R63 at 126.
List pan() {
  List l;
  for (int i = 63; i >= 1; --i) l.push_back(num("L", i));
  l.push_back("Center");
  seq(l, "R", 1, 63);
  return l;
}

void fxSources(List& l, bool fullFx12) {
  if (fullFx12) {
    seq(l, "FX1-", 1, 8);
    seq(l, "FX2-", 1, 8);
  } else {
    add(l, {"FX1-1", "FX1-2", "FX2-1", "FX2-2"});
  }
  add(l, {"FX3-1", "FX3-2", "FX4-1", "FX4-2", "FX5-1", "FX5-2", "FX6-1", "FX6-2", "FX7-1", "FX7-2", "FX8-1", "FX8-2"});
}

// Adds 30 texts. Both callers append the effect sources after it, so its length fixes where those
// start.
void insertTail(List& l) {
  seq(l, "INSBUS", 1, 8);
  seq(l, "INSAUX", 1, 12);
  add(l, {"INSMTX1L", "INSMTX1R", "INSMTX2L", "INSMTX2R", "INSMTX3L", "INSMTX3R", "INSMTX4L", "INSMTX4R", "INSSTL",
          "INSSTR"});
}

// The order fixes the index of every text: AD takes 1-24, S1- 25-40, ADAT 41-48, S2- 49-56, S3- to
// S6- 57-120, the effects 121-148, the 2T texts 149-158, BUS 159-166 and AUX 167-178.
List inputPatch() {
  List l{"NONE"};
  seq(l, "AD", 1, 24);
  seq(l, "S1-", 1, 16);
  seq(l, "ADAT", 1, 8);
  seq(l, "S2-", 9, 16);
  for (int s = 3; s <= 6; ++s) seq(l, ("S" + std::to_string(s) + "-").c_str(), 1, 16);
  fxSources(l, true);
  add(l, {"2TD1L", "2TD1R", "2TD2L", "2TD2R", "2TD3L", "2TD3R", "2TA1L", "2TA1R", "2TA2L", "2TA2R"});
  seq(l, "BUS", 1, 8);
  seq(l, "AUX", 1, 12);
  return l;
}

// Output and insert patch sources; the INSCH entries sit at 13-108.
List outputPatch(bool firstOrder, bool laterOrder) {
  List l{"NONE"};
  seq(l, "AUX", 1, 12);
  seq(l, "INSCH", 1, 96);
  insertTail(l);
  fxSources(l, false);
  // Each half of the INSCH range is reordered on its own. The first holds INSCH1-48 at 13-60 and
  // becomes 1, 25, 2, 26 and so on; the second holds INSCH49-96 at 61-108 and becomes 49, 73, 50,
  // 74.
  if (firstOrder) interleave(l, 13, 48);
  if (laterOrder) interleave(l, 61, 48);
  return l;
}

List slotOut() {
  List l{"NONE"};
  seq(l, "S1-", 1, 16);
  seq(l, "ADAT-", 1, 8);
  seq(l, "S2-", 9, 16);
  for (int s = 3; s <= 6; ++s) seq(l, ("S" + std::to_string(s) + "-").c_str(), 1, 16);
  seq(l, "OMNI", 1, 8);
  add(l, {"2TD1L", "2TD1R", "2TD2L", "2TD2R", "2TD3L", "2TD3R"});
  return l;
}

List channelPatch(int variant) {
  List l{"NONE"};
  seq(l, "CH", 1, 32);
  // Either branch adds eight texts at 33-40, so INSCH1 stands at 97 in all variants, and CH41 at
  // 41 before any reordering.
  if (variant >= 2) seq(l, "CH", 33, 40);
  else add(l, {"STIN1L", "STIN1R", "STIN2L", "STIN2R", "STIN3L", "STIN3R", "STIN4L", "STIN4R"});
  seq(l, "CH", 41, 96);
  seq(l, "INSCH", 1, 96);
  insertTail(l);
  fxSources(l, true);
  // NONE keeps position 0. Variant 1 reorders CH1-32 as 1, 17, 2, 18; variant 3 reorders CH1-48 as
  // 1, 25, 2, 26, which relies on CH33-40 standing where variants 0 and 1 have the STIN texts.
  if (variant == 1) interleave(l, 1, 32);
  if (variant == 3) interleave(l, 1, 48);
  return l;
}

List serialNames(bool interleaved) {
  List l;
  seq(l, "CH", 1, 32);
  add(l, {"ST IN 1L", "ST IN 1R", "ST IN 2L", "ST IN 2R", "ST IN 3L", "ST IN 3R", "ST IN 4L", "ST IN 4R"});
  seq(l, "AUX", 1, 8);
  seq(l, "BUS", 1, 8);
  add(l, {"STEREO-L", "STEREO-R"});
  if (interleaved) interleave(l, 0, 32);
  return l;
}

List inputNames(bool interleaved) {
  List l;
  seq(l, "CH", 1, 32);
  add(l, {"ST IN 1L", "ST IN 1R", "ST IN 2L", "ST IN 2R", "ST IN 3L", "ST IN 3R", "ST IN 4L", "ST IN 4R"});
  if (interleaved) interleave(l, 0, 32);
  return l;
}

List keyIn(int from, int to, bool interleaved) {
  List l{"Self"};
  if (interleaved) {
    // Each step adds a channel and the one 16 above it: 1 to 6 gives CH1, CH17, CH2, CH18 up to
    // CH6, CH22, twelve texts between Self and AUX1.
    for (int c = from; c <= to; ++c) {
      l.push_back(num("CH", c));
      l.push_back(num("CH", c + 16));
    }
  } else {
    seq(l, "CH", from, to);
  }
  seq(l, "AUX", 1, 8);
  return l;
}

}  // namespace

// Fills the caller's map by id; a list already stored under one of these ids is replaced and other
// ids are left alone. Where one table is assigned from another, the source must be filled first,
// and a later change to it does not reach the copy.
void vireo_buildStringTables(std::map<int, std::vector<std::string>>& t) {
  t[4] = pan();
  t[5] = faderTable(_fad_p10dB);
  t[509] = t[5];
  t[15] = faderTable(_fad_p00dB);
  t[508] = lfeTable();

  // Times: the hold and decay lists' steps, shown at each rate.
  const double rates[4] = {48000.0, 44100.0, 88200.0, 96000.0};
  const int rateIds[4] = {480, 441, 882, 960};
  const char* shortFirst[4] = {"0.02ms", "0.02ms", "0.01ms", "0.01ms"};
  const char* shortLast[4] = {"1.96s", "2.13 s", "1.06s", "981ms"};
  const char* longFirst[4] = {"5ms", "6ms", "3ms", "3ms"};
  const char* longLast[4] = {"42.3s", "46.0s", "23.0s", "21.1s"};
  // The id is a base plus the rate's figure, so 48000 Hz gives 6480 and 7480, and 96000 Hz gives
  // 6960 and 7960. The six arrays above run in parallel and must keep one order.
  for (int r = 0; r < 4; ++r) {
    t[6000 + rateIds[r]] = timeTable(kHoldTimeScale, rates[r], false, shortFirst[r], shortLast[r]);
    t[7000 + rateIds[r]] = timeTable(kDecayTimeScale, rates[r], true, longFirst[r], longLast[r]);
  }

  t[8] = {"1:1", "1.1:1", "1.3:1", "1.5:1", "1.7:1", "2:1", "2.5:1", "3:1",
          "3.5:1", "4:1", "5:1", "6:1", "8:1", "10:1", "20:1", "INF:1"};
  t[9] = gainTable(-180, 180);
  t[91] = t[9];
  t[90] = gainTable(0, 180);
  t[11] = eqQ();
  t[12] = eqFreq();
  t[19] = inputPatch();
  t[20] = outputPatch(false, false);
  t[21] = outputPatch(true, false);
  t[22] = outputPatch(false, true);
  t[23] = outputPatch(true, true);
  t[24] = slotOut();
  for (int v = 0; v < 4; ++v) t[2100 + v] = channelPatch(v);
  t[50] = serialNames(false);
  t[51] = serialNames(true);

  List n37;
  seq(n37, "CH", 1, 32);
  add(n37, {"ST1L", "ST1R", "ST2L", "ST2R", "ST3L", "ST3R", "ST4L", "ST4R"});
  seq(n37, "AUX", 1, 8);
  seq(n37, "BUS", 1, 8);
  add(n37, {"STEREO-L", "STEREO-R"});
  seq(n37, "RMT-", 1, 16);
  t[37] = n37;

  List n38;
  seq(n38, "CH", 1, 48);
  // BUS comes before AUX here, the reverse of table 37, so BUS1 is at 48 and AUX1 at 56.
  seq(n38, "BUS", 1, 8);
  seq(n38, "AUX", 1, 8);
  add(n38, {"STEREO-L", "STEREO-R"});
  seq(n38, "RMT1-", 1, 16);
  t[38] = n38;

  t[39] = {"MTX1 L", "MTX1 R", "MTX2 L", "MTX2 R", "MTX3 L", "MTX3 R", "MTX4 L", "MTX4 R"};
  t[40] = {"GrpA", "GrpB", "GrpC", "GrpD", "GrpE", "GrpF", "GrpG", "GrpH", "GrpQ", "GrpR", "GrpS", "GrpT"};
  t[41] = {"GroupA", "GroupB", "GroupC", "GroupD", "GroupE", "GroupF",
           "GroupG", "GroupH", "GroupQ", "GroupR", "GroupS", "GroupT"};
  t[42] = {"ST1L", "ST1R", "ST2L", "ST2R", "ST3L", "ST3R", "ST4L", "ST4R"};
  t[130] = inputNames(false);
  t[131] = inputNames(true);
  List n138;
  seq(n138, "CH", 1, 56);
  t[138] = n138;
  List n148;
  seq(n148, "BUS ", 1, 8);
  seq(n148, "AUX ", 1, 8);
  add(n148, {"STEREO L", "STEREO R", "Surr L", "Surr R", "Surr Ls", "Surr Rs", "Surr C", "Surr SW", "Surr Ls2",
             "Surr Rs2", "CR L", "CR R"});
  t[148] = n148;
  // The plain lists split CH1-32 into 12, 12 and 8 channels. The interleaved ones below have the
  // same sizes, but table 1010, for example, holds CH1-6 and CH17-22.
  t[1000] = keyIn(1, 12, false);
  t[1001] = keyIn(13, 24, false);
  t[1002] = keyIn(25, 32, false);
  t[1010] = keyIn(1, 6, true);
  t[1011] = keyIn(7, 12, true);
  t[1012] = keyIn(13, 16, true);

  // Patch matrix layout texts.
  t[140] = {"CH;32;NUM;\t\t00;FEkInputChannelName/kChannelNameLong1;16;1",
            "STEREO;8;NUMLR;\t00;FEkStereoInChannelName/kChannelNameLong1;16;1",
            "CAS BUS;8;NUM", "CAS AUX;8;NUM", "CAS ST;2;LR", "CAS SOLO;2;LR"};
  t[141] = {"BUS;8;NUM;\t\t00;FEkBusModuleName/kBusModuleNameLong1;16;0",
            "AUX;8;NUM;\t\t00;FEkAUXModuleName/kAUXModuleNameLong1;16;0",
            "STEREO-;2;LR;\t00;FEkStereoOutModuleName/kStOutModuleNameLong1;16;0",
            "CAS BUS;8;NUM", "CAS AUX;8;NUM", "CAS ST-;2;LR", "CAS SOLO;2;LR"};
  t[142] = {"CH;32;NUM;\t\t00;FEkInputChannelName/kChannelNameLong1;16;1",
            "BUS;8;NUM;\t\t00;FEkBusModuleName/kBusModuleNameLong1;16;0",
            "AUX;8;NUM;\t\t00;FEkAUXModuleName/kAUXModuleNameLong1;16;0",
            "STEREO-;2;LR;\t00;FEkStereoOutModuleName/kStOutModuleNameLong1;16;0"};
  t[143] = t[142];
  t[144] = {"CH;32;NUM;\t\t00;FEkInputChannelName/kChannelNameLong1;16;1"};
  // The tabs and marks such as %n are stored as plain characters; these rows do not pass through
  // fmt, so the percent signs need no doubling.
  t[150] = {"AD IN;16;NUM;\t00;FEkSetupPortNameAD/kNameADLong1;16;0", "ADAT;8;NUM;ADAT IN %n",
            "SLOT;16;NUM;\t\t00;FEkSetupPortNameSlotIn/kNameSlotInLong1;16;0", "USB;16;NUM;USB IN %n",
            "FX1;2;NUM;Effect1 OUT %n", "FX2;2;NUM;Effect2 OUT %n", "FX3;2;NUM;Effect3 OUT %n",
            "FX4;2;NUM;Effect4 OUT %n", "2TD;2;LR;\t\t00;FEkSetupPortNameD2TrIn/kNameD2TrInLong1;16;0"};
  t[151] = {"ADAT;8;NUM;ADAT OUT %n", "SLOT;16;NUM;\t\t00;FEkSetupPortNameSlotOut/kNameSlotOutLong1;16;0",
            "USB;16;NUM;USB OUT %n", "OMNI OUT;4;NUM;\t00;FEkSetupPortNameOmniOut/kNameOmniOutLong1;16;0",
            "2TD;2;LR;\t\t00;FEkSetupPortNameD2TrOut/kNameD2TrOutLong1;16;0"};
  t[152] = {"ADAT;8;NUM;ADAT OUT %n", "SLOT;16;NUM;\t\t00;FEkSetupPortNameSlotOut/kNameSlotOutLong1;16;0",
            "USB;16;NUM;USB OUT %n", "FX1;2;NUM;Effect1 IN %n", "FX2;2;NUM;Effect2 IN %n",
            "FX3;2;NUM;Effect3 IN %n", "FX4;2;NUM;Effect4 IN %n",
            "OMNI OUT;4;NUM;\t00;FEkSetupPortNameOmniOut/kNameOmniOutLong1;16;0",
            "2TD;2;LR;\t\t00;FEkSetupPortNameD2TrOut/kNameD2TrOutLong1;16;0"};
  t[153] = t[150];
  t[154] = t[151];
  // The second fields of the first five rows add up to 40 + 8 + 8 + 2 + 2 = 60, the same total as
  // in table 140, 32 + 8 + 8 + 8 + 2 + 2. Changing a count in one list alone breaks that match.
  t[160] = {"00;40;FEkChannelInput/kChannelIn;0;0", "00;8;FEkBusCascadeInput/kBusCascadeIn;0;0",
            "00;8;FEkAUXCascadeInput/kBusCascadeIn;0;0", "00;2;FEkStereoCascadeInput/kBusCascadeIn;0;0",
            "00;2;FEkSoloCascadeInput/kBusCascadeIn;0;0", "MASK;16;0;8;40", "MASK;48;0;8;40", "MASK;72;0;48;40",
            "MASK;122;0;6;40", "MASK;130;0;6;40", "MASK;140;0;8;40", "MASK;16;40;4;20", "MASK;44;40;8;20",
            "MASK;54;40;2;20", "BLANK;40;40;24;20", "TRANS;16;0;16;256;8", "TRANS;32;0;8;256;-16"};
  t[161] = {"01;01;FEkSlotOutput/kSlotOut%1;1;8", "00;01;FEkSlotOutput/kSlotOut%1;1;16",
            "02;01;FEkSlotOutput/kSlotOut%1;1;16", "00;04;FEkOmniOutput/kOmniOut;0;0",
            "00;02;FEkDigital2trOut/kDigital2trOutIndex;0;0", "MASK;0;16;44;12", "MASK;0;30;44;136",
            "MASK;44;16;2;12", "MASK;44;30;2;128", "BLANK;24;18;16;20"};
  t[162] = {"01;01;FEkSlotOutput/kSlotOut%1;1;8", "00;01;FEkSlotOutput/kSlotOut%1;1;16",
            "02;01;FEkSlotOutput/kSlotOut%1;1;16", "00;04;FEkEffectInput/kEffectIn%1;1;2",
            "00;04;FEkOmniOutput/kOmniOut;0;0", "00;02;FEkDigital2trOut/kDigital2trOutIndex;0;0",
            "MASK;0;0;40;30", "MASK;0;62;40;64", "MASK;0;142;40;12", "MASK;0;156;40;256", "MASK;40;0;8;12",
            "MASK;40;44;8;64", "MASK;40;124;8;12", "MASK;48;0;6;30", "MASK;48;62;6;64", "MASK;48;142;6;12",
            "MASK;48;156;6;256"};
  // Here the first four rows add up to 32 + 8 + 8 + 2 = 50, the total of table 142.
  t[163] = {"00;32;FEkChannelInsertInput/kChannelInsert;0;0", "00;08;FEkBusInsertInput/kBusInsertIn;0;0",
            "00;08;FEkAUXInsertInput/kAUXInsertIn;0;0", "00;02;FEkStereoInsertInput/kStereoInsertIn;0;0",
            "MASK;16;0;8;256", "MASK;48;0;8;256", "MASK;72;0;48;256", "MASK;122;0;6;256", "MASK;130;0;6;256",
            "MASK;140;0;8;256", "TRANS;16;0;16;256;8", "TRANS;32;0;8;256;-16"};
  t[164] = {"00;32;FEkDirectOut/kDirectOutIndex;0;0", "MASK;24;0;8;256", "MASK;48;0;48;256", "MASK;100;0;4;256",
            "TRANS;0;0;16;256;8", "TRANS;16;0;8;256;-16"};
}
