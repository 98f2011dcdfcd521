// Every value an effect editor shows belongs to its own parameter: the editor
// as users start it, unit 1 holding each effect type in turn (the types the
// local rules refuse written as the console may report them).
//
// For each type, the unit must hold the type loaded. Every parameter's knob
// in the generic editor is turned to its minimum and maximum by keys, as a
// user turns it, and its middle is written as the console reports it: each
// time the memory must hold that value, and the knob's read-out must show
// the memory's text, well-formed for the row's format: a number with the
// row's decimals and unit, of a size the unit allows. Then the parameters
// hold values inside their rows' limits, as different from one another as
// those limits allow, and the type opens the generic editor and the type's
// own editor (the one its name names, no other). Once the editors are open
// the console reports other values for every parameter. In each editor
// every read-out, value field and value pop-up of every control bound to a
// parameter must then show the text of the value in memory, through the
// effect tables' formatter, a control that names a display position must
// name its own parameter's, and every knob's pointer must stand where the
// value in memory lies within its row's limits. A read-out is found by what
// it shows when its control publishes a text; every read-out an editor
// shows must be one of them.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

#include "controls/Dial.h"
#include "controls/LabelDisplay.h"
#include "controls/TextSlider.h"
#include "controls/strip/DialHighPrecision.h"
#include "controls/strip/EditSlider.h"
#include "controls/strip/Indicator.h"
#include "graphs/ReverbGraph.h"
#include "model/MemUtil.h"
#include "rules/fx/EffectRules.h"
#include "rules/fx/EffectTables.h"
#include "server/MemAPI.h"
#include "server/MemProxy.h"
#include "shell/WindowSeam.h"
#include "shell/windows/EditorWindowFactory.h"
#include "shell/windows/WindowManager.h"
#include "tests/app/AppFixture.h"
#include "windows/addons/PedalCommon.h"
#include "windows/effects/genericEditor.h"

namespace {

enum : int {
  kEffectElement = 87,
  kFirstParam = 16,
  kEffectType = 49,
  kUtility = 53,
  kBackupEffectElement = 302,
  kVUAdjust = 46,
  kAddOnElement = 346,
  kUnit = 0,
  kNoType = 61,  // has no describable parameters and is never loaded
  kFreezeType = 41,
  // The FREEZE sample positions' limit at 44.1 and 48 kHz (the walk's rate).
  kFreezeLimit = 131000,
};

// The type's own editor, by the type's name; the other types have the
// generic editor alone.
struct OwnEditor {
  int type;
  int editor;
};
const OwnEditor kOwnEditors[] = {
    {52, eEditorSSComp},         // VUZE276
    {53, eEditorSSCompSingle},   // VUZE276S
    {54, eEditorRede260},        // REDE260
    {55, eEditorRede260s},       // REDE260S
    {56, eEditorVeQ},            // WREN601
    {57, eEditorTapeTwin},       // TAPETWIN
    {58, eEditorReverbHall},     // LUMEN HALL
    {59, eEditorReverbRoom},     // LUMEN ROOM
    {60, eEditorReverbPlate},    // LUMEN PLATE
    {62, eEditorRoomER},         // ROOM ER
    {63, eEditorAutoDoppler},    // AUTO DOPPLER
    {64, eEditorFieldRotation},  // FLD ROTATION
    {65, eEditorZud100},         // ZUD100
    {66, eEditorVintagePhaser},  // VNTG PHASER
    {67, eEditorDualPhaser},     // DUAL PHASER
};
int ownEditorOf(int type) {
  for (const OwnEditor& e : kOwnEditors)
    if (e.type == type) return e.editor;
  return -1;
}

// The numbers a value text may show, by its unit.
struct UnitRange {
  const char* unit;
  double low, high;
};
const UnitRange kUnitRanges[] = {
    {"dB", -180, 100},        // attenuations reach -180 dB, a compander's width 90 dB
    {"%", -100, 100},         // shares, depths, balances and feedback
    {"ms", 0, 10000},         // delays, attack, hold and decay times, samples shown as time
    {"s", 0, 100},            // reverb, decay and fade times
    {"Hz", 0, 48000},         // frequencies up to half the highest sample rate
    {"dg", -360, 360},        // directions either way round a full turn
    {"m", -1000, 1000},       // positions and distances in a room
    {"km/h", 0, 1000},        // source speeds of the doppler effect
    {"", -1000, 1000},        // counts, ratios, steps and levels without a unit
    {"[SAMPLE]", 0, 262000},  // sample positions, up to the two-word limit at 96 kHz
};
const UnitRange* rangeOf(const QString& unit) {
  for (const UnitRange& r : kUnitRanges)
    if (unit == QLatin1String(r.unit)) return &r;
  return nullptr;
}

// The parameters whose type's write rules keep a value away from an end of
// its row as the walk leaves the others: turned there, the memory holds the
// value the rules allow, and the knob shows it.
struct KeptByRules {
  int type;
  const char* row;
};
const KeptByRules kKeptByRules[] = {
    // FREEZE: the loop point (and its sample count) stays between the start
    // and the end.
    {41, "LOOP"},
    {41, "[SAMPLE]"},
    // WREN601: each band's frequency stays within the band's range.
    {56, "LO   F"},
    {56, "MID1 F"},
    {56, "MID2 F"},
    {56, "MID3 F"},
    {56, "MID4 F"},
    {56, "HI   F"},
    // ROOM ER: the key frames keep their order within the frame length.
    {62, "KEY1FRM"},
    {62, "KEY2FRM"},
    // FLD ROTATION: the direction is rounded to its step, 359 to 360 = 0.
    {64, "DEGREE"},
};
bool keptByRules(int type, const QString& row) {
  for (const KeptByRules& k : kKeptByRules)
    if (k.type == type && row == QLatin1String(k.row)) return true;
  return false;
}

// Lets every effect type pass the type check while it lives.
class AnyFxType {
 public:
  AnyFxType() : m_previous(mem_GetFxTypeValidityCheck()) {
    mem_SetFxTypeValidityCheck([](uint32_t, uint32_t, uint32_t, uint32_t, ElementTable) {
      return MemStatus(kMemNoError);
    });
  }
  ~AnyFxType() { mem_SetFxTypeValidityCheck(m_previous); }

 private:
  FxTypeValidityCheck m_previous;
};

// The value of address offset a: spread over the row's range, the offsets
// apart, so that neighbours rarely share a text; rows of the full stored
// width start past the small values that short rows hold too. Another seed
// gives each offset another value.
int spreadValue(int a, int max, int seed) {
  const qint64 span = qint64(max) + 1;
  return int((3 + seed + 7 * qint64(a) + (span > 1000 ? 1000 : 0)) % span);
}

// Whether a shown text is the server's text: the same characters apart from
// the blanks that pad the server's fields, or the same without the unit
// (read-outs and fields that leave the unit to a caption of their own).
bool sameText(const QString& shown, const QString& expected) {
  static const QRegularExpression blanks(QStringLiteral("\\s"));
  static const QRegularExpression unit(QStringLiteral("^[A-Za-z/%]+$"));
  QString s = shown, e = expected;
  s.remove(blanks);
  e.remove(blanks);
  // The read-outs' font draws the euro sign as the infinity glyph.
  e.replace(QLatin1String("INF"), QString(QChar(0x20AC)));
  if (s == e) return true;
  return !s.isEmpty() && e.startsWith(s) && unit.match(e.mid(s.size())).hasMatch();
}

// Why a value text is not well-formed for its row; empty when it is. A
// number shows the row's decimals and unit; where a function writes the text
// the number may stand between letters ("L12.5", "3km/h"), and a text that
// is no number is a word of the console's ("Thru", "S-Hall", "2:1", "F#3").
QString malformed(const QString& shown, const fx::FxCtlRow& row) {
  if (shown.isEmpty()) return QStringLiteral("no text");
  if (shown.size() > 8) return QStringLiteral("wider than the field");
  // Blanks pad the field, and may stand after a sign or before a unit.
  QString text = shown;
  text.remove(QLatin1Char(' '));
  const int kind = fx::FormatKind(row.format);
  const QString unit = QString::fromLatin1(row.unit).trimmed();
  static const QRegularExpression number(
      QStringLiteral("^([A-Za-z]*)([+-]?)(\\d+)(?:\\.(\\d+))?([A-Za-z/%]*)$"));
  const QRegularExpressionMatch m = number.match(text);
  if (!m.hasMatch())
    return kind <= fx::kDispSigned ? QStringLiteral("not a number") : QString();  // a word
  const QString suffix = m.captured(5);
  const int decimals = m.captured(4).size();
  if (kind <= fx::kDispSigned) {
    if (!m.captured(1).isEmpty()) return QStringLiteral("letters before the number");
    if (decimals != fx::FormatDecimals(row.format))
      return QStringLiteral("%1 decimals for %2").arg(decimals).arg(fx::FormatDecimals(row.format));
    if (suffix != unit) return QStringLiteral("unit '%1' for '%2'").arg(suffix, unit);
  }
  // The number's own unit: the row's, or the text's for rows whose
  // function writes one ("km" before "/h").
  QString numberUnit = kind == fx::kDispFuncNoUnit ? suffix : unit;
  if (&row == &fx::fx_prmCtl[fx::kRowSample]) numberUnit = QStringLiteral("[SAMPLE]");
  if (suffix.size() > unit.size() && suffix.endsWith(unit)) numberUnit = suffix;
  double scale = 1;
  if (numberUnit.size() > 1 && numberUnit.startsWith(QLatin1Char('k')) &&
      rangeOf(numberUnit.mid(1))) {
    numberUnit = numberUnit.mid(1);  // "kHz"
    scale = 1000;
  }
  const UnitRange* range = rangeOf(numberUnit);
  // A function's own letters after a number name a value ("15i", a speed).
  if (!range && (kind == fx::kDispFuncNoUnit || unit.isEmpty())) return QString();
  if (!range) return QStringLiteral("unit '%1' of no known size").arg(numberUnit);
  const double v = scale * (m.captured(2) + m.captured(3) +
                            (decimals ? QLatin1Char('.') + m.captured(4) : QString()))
                               .toDouble();
  if (v < range->low || v > range->high)
    return QStringLiteral("%1 outside %2..%3").arg(v).arg(range->low).arg(range->high);
  return QString();
}

// What one editor compared, for its line in the failure message.
struct Tally {
  int readOuts = 0, readOutsCompared = 0, fields = 0, popups = 0, knobs = 0;
  QStringList uncompared;
};

class EffectValues : public EditorJourney {
 protected:
  void write(int element, int param, int channel, int value) {
    server()->setIndParamAndDirty(unsigned(element), unsigned(param), channel, value,
                                  server()->dirtyAllWOsmFlags());
  }
  // Unit 1 loads the type as the console reports it; the unit then holds it.
  void loadType() {
    write(kAddOnElement, 0, type, 1);
    const AnyFxType anyType;
    write(kEffectElement, kUtility, ~kUnit, 1);
    write(kEffectElement, kEffectType, ~kUnit, type);
    const int held = server()->getIndParam(unsigned(kEffectElement), unsigned(kEffectType), kUnit);
    if (held != type)
      failures << QStringLiteral("type %1 loaded: the unit holds type %2").arg(type).arg(held);
  }
  // The row of an address offset, with the value's limits.
  const fx::FxCtlRow* rowOf(int a, int& max) const {
    const fx::FxCtlRow* row = fx::CtlRowOf(type, a);
    max = row ? row->max : 0;
    const uint16_t e = fx::CtlEntry(type, a);
    const uint16_t first = fx::IsSecondWordEntry(e) && a > 0 ? fx::CtlEntry(type, a - 1) : e;
    if (type == kFreezeType && first >= fx::kRowFrzStart && first <= fx::kRowSample)
      max = qMin(max, int(kFreezeLimit));
    return row;
  }
  // The value in memory of a bound control's parameter, through the effect
  // display for an effect parameter (a two-word value as one).
  int storedValue(const TMemProxy& proxy) {
    const unsigned element = unsigned(proxy.elementNumber()), param = unsigned(proxy.parameter());
    TFxDisplayInfo info;
    if (element == unsigned(kEffectElement) &&
        server()->getFxParam(info, element, param, proxy.channel(), IEffectDisplay::kReqValue))
      return info.value;
    return server()->getIndParam(element, param, proxy.channel());
  }
  // Every shown position's knob in the generic editor turned to its
  // minimum and maximum by keys, and its middle written as the console
  // reports it: the memory holds the value, and the knob's read-out shows
  // the memory's text, well-formed for its row.
  void checkRowTexts(genericEditor* generic) {
    for (int pos = 0; pos < fx::kNumOffsets; ++pos) {
      int a = fx::DispToAdrOfs(type, pos);
      if (a == fx::kNoPos) continue;
      int max = 0;
      const fx::FxCtlRow* row = rowOf(a, max);
      if (!row) continue;
      // A value's second word may show it as a count of its own row's; the
      // value is written through its first word.
      const uint16_t entry = fx::CtlEntry(type, a);
      if (entry == fx::kRowSample) row = &fx::fx_prmCtl[fx::kRowSample];
      if (fx::IsSecondWordEntry(entry)) --a;
      const int kind = fx::FormatKind(row->format);
      if (kind == fx::kDispNote || kind == fx::kDispImage || kind == fx::kDispNone) continue;
      const QString where =
          QStringLiteral("type %1 %2").arg(type).arg(QString::fromLatin1(row->name).trimmed());
      CDial* knob = generic->knobOf(pos);
      auto* proxy = dynamic_cast<TMemProxy*>(knob);
      if (!knob || !knob->isVisibleTo(generic) || !proxy || !proxy->isConnected()) {
        failures << where + QStringLiteral(": no knob in the generic editor");
        continue;
      }
      const QList<CLabelDisplay*> readOuts =
          readOutsOf({knob}, generic->findChildren<CLabelDisplay*>()).values(knob);
      if (readOuts.isEmpty()) failures << where + QStringLiteral(": the knob has no read-out");
      struct Step {
        const char* how;
        int key;  // 0: the value written
        int value;
      };
      const Step steps[] = {{"turned down", Qt::Key_Home, 0},
                            {"written", 0, max / 2},
                            {"turned up", Qt::Key_End, max}};
      for (const Step& step : steps) {
        if (step.key)
          QTest::keyClick(knob, Qt::Key(step.key));
        else
          write(kEffectElement, kFirstParam + a, kUnit, step.value);
        const int stored = storedValue(*proxy);
        const QString at =
            where + QStringLiteral(" %1 to %2").arg(QLatin1String(step.how)).arg(step.value);
        if (stored != step.value && !keptByRules(type, QString::fromLatin1(row->name).trimmed())) {
          failures << at + QStringLiteral(": memory holds %1").arg(stored);
          continue;
        }
        if (knob->value() != stored)
          failures << at + QStringLiteral(": the knob stands at %1, memory holds %2")
                               .arg(knob->value())
                               .arg(stored);
        QString text;
        QPixmap picture;
        server()->getDisplayStringForEffectValue(kUnit, pos, text, picture, stored);
        const QString why = malformed(text, *row);
        if (!why.isEmpty()) failures << at + QStringLiteral(": '%1' (%2)").arg(text, why);
        for (CLabelDisplay* l : readOuts)
          if (!l->pictureShown() && !sameText(l->normalText(), text))
            failures << at + QStringLiteral(": read-out shows '%1', memory '%2'")
                                 .arg(l->normalText(), text);
      }
    }
  }
  // The parameters hold spread values, as the console reports them.
  void spreadValues(int seed) {
    const fx::FxTypeRow* typeRow = fx::TypeRow(type);
    for (int a = 0; typeRow && a < typeRow->numParams; ++a) {
      if (fx::IsSecondWordEntry(fx::CtlEntry(type, a))) continue;
      int max = 0;
      const fx::FxCtlRow* ctl = rowOf(a, max);
      if (!ctl) continue;
      const int v = spreadValue(a, max, seed);
      if (ctl->max > 16383) {
        write(kEffectElement, kFirstParam + a, ~kUnit, (v >> 14) & 0x3FFF);
        write(kEffectElement, kFirstParam + a + 1, ~kUnit, v & 0x3FFF);
      } else {
        write(kEffectElement, kFirstParam + a, ~kUnit, v);
      }
    }
  }
  // The text of the value in memory of a bound control's parameter, as the
  // effect tables' formatter writes it; false for a parameter that has none
  // to compare with.
  bool expectedText(const TMemProxy& proxy, QString& text, QPixmap& picture) {
    const int element = proxy.elementNumber(), param = proxy.parameter();
    const int value = storedValue(proxy);
    if (element == kEffectElement) {
      text.clear();
      server()->getDisplayStringForEffectValue(unsigned(element), unsigned(param), proxy.channel(),
                                               text, picture, value);
      return text != QLatin1String("None");
    }
    // The VU-adjust value has no text of the console's: its number.
    if (element == kBackupEffectElement && param == kVUAdjust) {
      text = QString::number(value);
      return true;
    }
    return false;
  }
  // The limits a knob's pointer spreads: its row's for an effect parameter.
  void limitsOf(const TMemProxy& proxy, int& low, int& high) {
    const int element = proxy.elementNumber(), param = proxy.parameter();
    if (element == kEffectElement && param >= kFirstParam && param < kFirstParam + 32) {
      low = 0;
      rowOf(param - kFirstParam, high);
      return;
    }
    TFxDisplayInfo info;
    if (element == kEffectElement &&
        server()->getFxParam(info, unsigned(element), unsigned(param), proxy.channel(),
                             IEffectDisplay::kReqMin | IEffectDisplay::kReqMax)) {
      low = info.minimum;
      high = info.maximum;
      return;
    }
    low = server()->getIndParamMin(unsigned(element), unsigned(param), proxy.channel());
    high = server()->getIndParamMax(unsigned(element), unsigned(param), proxy.channel());
  }
  void mismatch(QWidget* window, const QString& control, const QString& field,
                const QString& expected, const QString& shown) {
    failures << QStringLiteral("%1 type %2: %3 %4 shows '%5', expected '%6'")
                    .arg(window->objectName() + QLatin1Char(' ') + window->windowTitle())
                    .arg(type)
                    .arg(control, field, shown, expected);
  }
  // The display position a table code names; -1 for none.
  static int positionOf(int tableId) {
    if (tableId <= -101) return -101 - tableId;
    if (tableId >= 0x1000) return tableId & 0xFF;
    return -1;
  }
  // The knob's pointer frame and where its value lies within the limits.
  void checkPointer(QWidget* w, QAbstractSlider* s, const TMemProxy& proxy, Tally& tally) {
    auto* knob = qobject_cast<CKnobBase*>(s);
    if (!knob) return;
    int frames = 0, frame = -1;
    if (auto* dial = qobject_cast<CDial*>(knob)) {
      frames = knob->imageLookup() ? knob->nSubImages() : dial->pictures().size();
      frame = dial->currentIndex();
    } else if (auto* fine = qobject_cast<CDialHighPrecision*>(knob)) {
      frames = knob->imageLookup() ? knob->nSubImages() : fine->images().size();
      frame = fine->currentIndex();
    }
    if (frames <= 0) return;
    ++tally.knobs;
    int low = 0, high = 0;
    limitsOf(proxy, low, high);
    const int value = server()->getIndParam(unsigned(proxy.elementNumber()),
                                            unsigned(proxy.parameter()), proxy.channel());
    // A switch knob shows its off value on the first frame, beyond its arc;
    // the arc's frames, from its first, spread the other values.
    int first = 0;
    if (auto* detent = qobject_cast<CDialSwitch*>(knob)) {
      if (value == detent->offValue()) {
        frames = 1;
        high = low;
      } else {
        first = detent->minIndex();
        if (detent->offValue() == low) ++low;
      }
    }
    const double at = high > low ? double(value - low) * (frames - first) / double(high - low) : 0;
    const int expected = qBound(0, first + int(std::floor(at)), frames - 1);
    // A value on a frame's edge may show either frame.
    const bool edge = std::fabs(at - std::round(at)) < 1e-3 &&
                      frame == qBound(0, first + int(std::round(at)) - 1, frames - 1);
    if (frame != expected && !edge)
      mismatch(w, s->objectName(), QStringLiteral("pointer"),
               QStringLiteral("frame %1 of %2 (value %3 in %4..%5)")
                   .arg(expected)
                   .arg(frames)
                   .arg(value)
                   .arg(low)
                   .arg(high),
               QStringLiteral("frame %1").arg(frame));
  }
  // The read-outs of each control: the labels that show what it publishes.
  QMultiHash<QAbstractSlider*, CLabelDisplay*> readOutsOf(const QList<QAbstractSlider*>& controls,
                                                          const QList<CLabelDisplay*>& labels) {
    QMultiHash<QAbstractSlider*, CLabelDisplay*> found;
    for (int i = 0; i < controls.size(); ++i) {
      QAbstractSlider* s = controls[i];
      if (s->metaObject()->indexOfSignal("textualValueChange(QString)") < 0) continue;
      const QString mark = QStringLiteral("#%1#").arg(i);
      QMetaObject::invokeMethod(s, "textualValueChange", Qt::DirectConnection,
                                Q_ARG(QString, mark + QStringLiteral("xx")));
      for (CLabelDisplay* l : labels)
        if (l->normalText().contains(mark)) found.insert(s, l);
      QMetaObject::invokeMethod(s, "reloadMemoryAPIValues", Qt::DirectConnection);
    }
    return found;
  }
  // A window's bound controls and the read-outs of each, found before the
  // console reports new values.
  struct WindowReadOuts {
    QWidget* window = nullptr;
    QList<CLabelDisplay*> labels;
    QList<QAbstractSlider*> controls;
    QMultiHash<QAbstractSlider*, CLabelDisplay*> readOuts;
  };
  WindowReadOuts findReadOuts(QWidget* w) {
    WindowReadOuts found;
    found.window = w;
    for (CLabelDisplay* l : w->findChildren<CLabelDisplay*>())
      if (l->isVisibleTo(w)) found.labels << l;
    // Every bound control: a hidden one may still have a read-out shown.
    for (QAbstractSlider* s : w->findChildren<QAbstractSlider*>()) {
      auto* proxy = dynamic_cast<TMemProxy*>(s);
      if (proxy && proxy->isConnected()) found.controls << s;
    }
    found.readOuts = readOutsOf(found.controls, found.labels);
    return found;
  }
  void checkWindow(const WindowReadOuts& found, Tally& tally) {
    QWidget* w = found.window;
    const QList<CLabelDisplay*>& labels = found.labels;
    const QList<QAbstractSlider*>& controls = found.controls;
    const QMultiHash<QAbstractSlider*, CLabelDisplay*>& readOuts = found.readOuts;
    const QList<CIndicator*> indicators = w->findChildren<CIndicator*>();
    // The pop-ups the pedal editors pair with their knobs, and those a form
    // connects to a control's value.
    QMultiHash<QAbstractSlider*, CIndicator*> popups;
    if (auto* pedals = dynamic_cast<PedalEditorFrame*>(w))
      for (CIndicator* p : pedals->popups())
        if (QAbstractSlider* k = pedals->knobOf(p)) popups.insert(k, p);
    QSet<CLabelDisplay*> compared;
    for (QAbstractSlider* s : controls) {
      const TMemProxy& proxy = *dynamic_cast<TMemProxy*>(s);
      const QString name = s->objectName();
      QString expected;
      QPixmap picture;
      if (!expectedText(proxy, expected, picture)) continue;
      const bool shown = s->isVisibleTo(w);
      if (shown) checkPointer(w, s, proxy, tally);
      const QVariant table = s->property("tableId");
      const int position = table.isValid() ? positionOf(table.toInt()) : -1;
      if (shown && position >= 0) {
        FX_MEMAPI_ADR adr{};
        const int k = fx_cnvDispToAdrOfs(type, position, &adr);
        const int param = proxy.parameter();
        if (k != 1 || int(adr.element) != proxy.elementNumber() || int(adr.param) != param)
          mismatch(w, name, QStringLiteral("position %1").arg(position),
                   QStringLiteral("parameter %1").arg(param - kFirstParam + 1),
                   k == 1 ? QStringLiteral("parameter %1").arg(int(adr.param) - kFirstParam + 1)
                          : QStringLiteral("nothing"));
      }
      if (auto* slider = qobject_cast<CTextSlider*>(s); slider && shown) {
        ++tally.fields;
        if (!sameText(slider->valueText(), expected))
          mismatch(w, name, QStringLiteral("value field"), expected, slider->valueText());
      }
      if (auto* edit = qobject_cast<CEditSlider*>(s); edit && shown) {
        ++tally.fields;
        if (!sameText(edit->displayText(), expected))
          mismatch(w, name, QStringLiteral("value field"), expected, edit->displayText());
      }
      for (CIndicator* i : indicators)
        if (shown && QObject::disconnect(s, SIGNAL(valueChanged(int)), i, SLOT(setValue(int)))) {
          QObject::connect(s, SIGNAL(valueChanged(int)), i, SLOT(setValue(int)));
          if (!popups.contains(s, i)) popups.insert(s, i);
        }
      for (CIndicator* popup : shown ? popups.values(s) : QList<CIndicator*>()) {
        ++tally.popups;
        const QString shown = popup->displayText();
        if (!shown.isEmpty() && !sameText(shown, expected))
          mismatch(w, name, QStringLiteral("value pop-up ") + popup->objectName(), expected, shown);
      }
      for (CLabelDisplay* l : readOuts.values(s)) {
        compared.insert(l);
        if (l->pictureShown()) {
          const QPixmap shown = l->pixmap(Qt::ReturnByValue);
          if (picture.isNull() || shown.toImage() != picture.toImage())
            mismatch(w, name, QStringLiteral("read-out ") + l->objectName(),
                     expected + QStringLiteral(" (a picture)"), QStringLiteral("another picture"));
        } else if (!sameText(l->normalText(), expected)) {
          mismatch(w, name, QStringLiteral("read-out ") + l->objectName(), expected,
                   l->normalText());
        }
      }
    }
    // The reverb graph's handles write their values beside themselves.
    for (CReverbGraph* graph : w->findChildren<CReverbGraph*>()) {
      if (!graph->isVisibleTo(w)) continue;
      for (ReverbKnob* k : graph->knobs()) {
        QString expected;
        QPixmap picture;
        if (!k->isConnected() || !expectedText(*k, expected, picture)) continue;
        ++tally.readOuts;
        ++tally.readOutsCompared;
        if (!sameText(k->valueText(), expected))
          mismatch(w, graph->objectName() + QLatin1Char(' ') + k->objectName(),
                   QStringLiteral("handle text"), expected, k->valueText());
      }
    }
    tally.readOuts += labels.size();
    tally.readOutsCompared += compared.size();
    for (CLabelDisplay* l : labels)
      if (!compared.contains(l)) tally.uncompared << l->objectName();
  }

  int type = 0;
  QStringList failures;
};

TEST_F(EffectValues, EveryReadOutShowsItsOwnParameter) {
  startEditor(false);
  QWidget* generic = windows().editor_generic_helper(-1, kUnit);
  ASSERT_NE(generic, nullptr);
  auto* genericForm = qobject_cast<genericEditor*>(generic) ? qobject_cast<genericEditor*>(generic)
                                                            : generic->findChild<genericEditor*>();
  ASSERT_NE(genericForm, nullptr);
  QStringList tallies;
  for (type = 0; type < fx::kNumTypes; ++type) {
    if (type == kNoType) continue;
    loadType();
    settle();
    checkRowTexts(genericForm);
    spreadValues(0);
    settle();
    const QStringList entry = effectEditorEntry(1);
    ASSERT_FALSE(entry.isEmpty()) << type;
    trigger(entry);
    // The generic editor, and the type's own editor where it has one; their
    // read-outs found, the console reports other values.
    QSet<int> walked;
    QList<WindowReadOuts> editors;
    for (QWidget* w : shownWindows()) {
      const int id = w->objectName().section(QLatin1Char(';'), 1).toInt();
      if (!NS_EditorIdentifiers::isEffectEditor(id)) continue;
      walked.insert(id);
      editors << findReadOuts(w);
    }
    spreadValues(5);
    settle();
    for (const WindowReadOuts& found : editors) {
      QWidget* w = found.window;
      const int id = w->objectName().section(QLatin1Char(';'), 1).toInt();
      Tally tally;
      checkWindow(found, tally);
      const QString line = QStringLiteral(
                               "type %1 %2: %3 of %4 read-outs compared, %5 fields, "
                               "%6 pop-ups, %7 knobs")
                               .arg(type)
                               .arg(NS_EditorIdentifiers::name(id))
                               .arg(tally.readOutsCompared)
                               .arg(tally.readOuts)
                               .arg(tally.fields)
                               .arg(tally.popups)
                               .arg(tally.knobs);
      tallies << line;
      if (!tally.uncompared.isEmpty())
        failures << line + QStringLiteral("; not compared: ") +
                        tally.uncompared.join(QStringLiteral(", "));
      if (tally.readOuts + tally.fields + tally.popups + tally.knobs == 0)
        failures << line + QStringLiteral("; compares nothing");
    }
    QSet<int> expected{eEditorGeneric};
    if (ownEditorOf(type) >= 0) expected.insert(ownEditorOf(type));
    if (walked != expected) {
      QStringList names;
      for (int id : walked) names << NS_EditorIdentifiers::name(id);
      failures
          << QStringLiteral("type %1 opened %2").arg(type).arg(names.join(QStringLiteral(", ")));
    }
    // The type's own editor closes; the generic editor follows the next type.
    for (QWidget* w : shownWindows()) {
      if (w == generic || !w->windowTitle().contains(QLatin1String("[Unit 1]"))) continue;
      for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
          sub->close();
          break;
        }
    }
    settle();
  }
  EXPECT_TRUE(failures.isEmpty()) << failures.size() << " faults:\n"
                                  << failures.join(QLatin1Char('\n')).toStdString()
                                  << "\n\nWhat each editor compared:\n"
                                  << tallies.join(QLatin1Char('\n')).toStdString();
  for (const ShownBox& b : boxes) ADD_FAILURE() << b.text.toStdString();
}

}  // namespace
