/*
 * Keeps the room editor's fields and the effect parameters of one unit in step, in both
 * directions. Binding shows the present values and registers notifiers; a parameter change then
 * runs a slot that fills the fields, while an edit, reset or capture writes the parameter.
 * m_updating is set while fields are being filled, so that their own change signals do not write
 * the shown values back. Times form a chain from start through key 1 and key 2 to end, in which
 * each refresh passes on to the next row.
 */
#include "windows/room/RoomER.h"

#include <QDebug>
#include <cmath>

#include "controls/addon/EffectTime.h"
#include "controls/strip/EditSlider.h"
#include "protocol/TimeCode.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "server/Utilities.h"
#include "windows/room/RoomERPositionMark.h"

namespace {

constexpr int kEffectElement = 87;
// Raw effect parameters of the times and positions.
enum : int {
  // Each raw number is 15 above the number in the notifier address of the same value: 45 here is
  // kEffectParam30 in postInitialize(). A wrong pair would read one value and follow another.
  kAutomationAssignRaw = 34,
  kEndRaw = 36,
  kKey1Raw = 37,
  kKey2Raw = 38,
  kStartHighRaw = 43,
  kStartLowRaw = 44,
  kStartPosRaw = 45,
  kKey1PosRaw = 46,
  kKey2PosRaw = 47
};
int g_blinkInterval = 400;

// A typed number (CEditSlider's rule) as a double; false when it is none.
bool number(QString text, double& out) {
  if (!CEditSlider::isNumeric(text)) return false;
  bool ok = false;
  out = text.toDouble(&ok);
  return ok;
}

}  // namespace

// At least 1 ms, since a QTimer interval of 0 fires on every pass of the event loop.
// markBlinking() reads the value when it starts the timer, so blinking already under way keeps its
// old pace.
void RoomER::setBlinkInterval(int ms) { g_blinkInterval = qMax(1, ms); }

const char* const RoomER::freqTexts[102] = {
    "50.0",  "53.0",  "56.0",  "60.0",  "63.0",  "67.0",  "71.0",  "75.0",  "80.0",  "85.0",
    "90.0",  "95.0",  "100",   "106",   "112",   "118",   "125",   "132",   "140",   "150",
    "160",   "170",   "180",   "190",   "200",   "212",   "224",   "236",   "250",   "265",
    "280",   "300",   "315",   "335",   "355",   "375",   "400",   "425",   "450",   "475",
    "500",   "530",   "560",   "600",   "630",   "670",   "710",   "750",   "800",   "850",
    "900",   "950",   "1.00k", "1.06k", "1.12k", "1.18k", "1.25k", "1.32k", "1.40k", "1.50k",
    "1.60k", "1.70k", "1.80k", "1.90k", "2.00k", "2.12k", "2.24k", "2.36k", "2.50k", "2.65k",
    "2.80k", "3.00k", "3.15k", "3.35k", "3.55k", "3.75k", "4.00k", "4.25k", "4.50k", "4.75k",
    "5.00k", "5.30k", "5.60k", "6.00k", "6.30k", "6.70k", "7.10k", "7.50k", "8.00k", "8.50k",
    "9.00k", "9.50k", "10.0k", "10.6k", "11.2k", "11.8k", "12.5k", "13.2k", "14.0k", "15.0k",
    "16.0k", "THRU"};

// ------------------------------------------------------------------ value texts

bool RoomER::ratioLookupFunc(QString& text, int v) {
  // Steps of a tenth on either side of 30, where the ratio is 1: 45 shows "2.5/1" and 2 shows
  // "1/3.8".
  if (v == 30)
    text = QStringLiteral("1/1");
  else if (v > 30)
    text = QString::asprintf("%0.1f/1", (v - 30) / 10.0 + 1);
  else
    text = QString::asprintf("1/%0.1f", (30 - v) / 10.0 + 1);
  return true;
}

// Inverse of ratioLookupFunc(): "2.5/1" gives (2.5 - 1) * 10 + 30 = 45, and a text without a slash
// counts as a ratio to 1. The result is not held to the field's range here: "1/10" gives -60. On
// false, value is left as it was.
bool RoomER::ratioSetupFunc(QString& text, int& value) {
  const int slash = text.indexOf(QLatin1Char('/'));
  // The ratio as numerator and denominator, each typed; dividing the typed
  // parts directly keeps every shown text typing back to its value.
  double num = 0, den = 1;
  if (slash >= 1) {
    if (!number(text.left(slash), num) || !number(text.mid(slash + 1), den) || den <= 0)
      return false;
  } else if (!number(text, num)) {
    return false;
  }
  if (num <= 0) return false;
  double v = num < den ? 30 - (den / num - 1) * 10 : (num / den - 1) * 10 + 30;
  // Decimal texts carry binary noise (3.8 is 3.7999...): settle it before
  // truncating, so "1/3.8" is 2 and "1.25" stays 32.5 -> 32.
  v = std::round(v * 1e6) / 1e6;
  // A tiny part can still make the quotient overflow to infinity, which is refused here; the bound
  // below keeps large finite results inside int, where an out-of-range cast would be undefined.
  if (!std::isfinite(v)) return false;
  value = int(qBound(-1e9, std::trunc(v), 1e9));
  return true;
}

bool RoomER::freqLookupFunc(QString& text, int value) {
  if (unsigned(value) > 101u) return false;
  text = QLatin1String(freqTexts[value]);
  return true;
}

bool RoomER::freqSetupFunc(QString& text, int& value) {
  if (!text.isEmpty() && text.at(0).toUpper() == QLatin1Char('T')) {
    value = 101;
    return true;
  }
  double target = 0;
  if (!text.isEmpty() && text.at(text.size() - 1).toUpper() == QLatin1Char('K')) {
    if (!number(text.left(text.size() - 1), target)) return false;
    target *= 1000;
  } else if (!number(text, target)) {
    return false;
  }
  // Parses the shown text back into hertz, so the table remains the one source of the frequencies.
  // Index 101 is no number and must not be passed.
  auto hz = [](int i) {
    QString t = QLatin1String(freqTexts[i]);
    double scale = 1;
    if (t.endsWith(QLatin1Char('k'), Qt::CaseInsensitive)) {
      t.chop(1);
      scale = 1000;
    }
    return t.toDouble() * scale;
  };
  double previous = hz(0);
  // Finds the nearest entry by comparing with the midpoint of each neighbouring pair, which needs
  // a rising table. For 1000 the midpoint 975 of 950 and 1000 is not above it, but 1030 is, so i =
  // 52 ("1.00k"). An exact midpoint goes to the higher entry; targets below 51.5, negative ones
  // included, give 0, and those from 15500 upwards fall through to 100.
  for (int i = 0; i < 100; ++i) {
    const double next = hz(i + 1);
    if ((previous + next) / 2 > target) {
      value = i;
      return true;
    }
    previous = next;
  }
  value = 100;
  return true;
}

// ------------------------------------------------------------------ construction

RoomER::RoomER(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CAddOnEditor(kOwnType, parent, flags) {
  setupUi(this);
  setObjectName(QString::fromLatin1(name ? name : ""));
  init();
}

RoomER::~RoomER() = default;

void RoomER::init() {
  m_markTimer = new QTimer(this);
  connect(m_markTimer, SIGNAL(timeout()), this, SLOT(markLightToggle()));
  setFixedSize(size());
  background->setPaletteBackgroundPixmap(
      NS_Utilities::loadPixmap(QStringLiteral(":/images/RoomER/rmer_bak_all.png")));
  tintFieldTexts();
  AspectEdit->setLookupFunc(&RoomER::ratioLookupFunc);
  AspectEdit->setSetupFunc(&RoomER::ratioSetupFunc);
  LPF->setLookupFunc(&RoomER::freqLookupFunc);
  LPF->setSetupFunc(&RoomER::freqSetupFunc);
}

// n counts from 1, while marks in the room view count from 0. Out of range gives null, which
// fillMark() relies on.
CPositionMarkButton* RoomER::markButton(int n) const {
  CPositionMarkButton* const buttons[10] = {Mark1, Mark2, Mark3, Mark4, Mark5,
                                            Mark6, Mark7, Mark8, Mark9, Mark10};
  return n >= 1 && n <= 10 ? buttons[n - 1] : nullptr;
}

// Shows each value by calling its slot directly and registers the same slot for later changes, so
// binding and updating share one path. When the standard part fails, nothing here is bound.
void RoomER::postInitialize(TMemAPIBasic& s) {
  if (!postInitializeStandard(s)) return;
  const int unit = effectUnitId();
  surroundModeChanged();
  followSurroundMode(s, SLOT(surroundModeChanged()));
  currentTimeChanged(0);
  CCurrentTime::Create(s, this, SLOT(currentTimeChanged(int)));
  automationChanged();
  CSimpleNotifier::Create(s, this, QStringLiteral("FEkEffect/kEffectParam19"), unit,
                          SLOT(automationChanged()));
  CSimpleNotifier::Create(s, this, QStringLiteral("00kSetupTimeReference/kTimeReference"), 0,
                          SLOT(automationChanged()));
  connect(&s, SIGNAL(onlineStateChanged(bool)), this, SLOT(automationChanged()));
  startPositionChanged(readRaw(kStartPosRaw));
  CSimpleNotifier::Create(s, this, QStringLiteral("FEkEffect/kEffectParam30"), unit,
                          SLOT(startPositionChanged(int)));
  key1PositionChanged(readRaw(kKey1PosRaw));
  CSimpleNotifier::Create(s, this, QStringLiteral("FEkEffect/kEffectParam31"), unit,
                          SLOT(key1PositionChanged(int)));
  key2PositionChanged(readRaw(kKey2PosRaw));
  CSimpleNotifier::Create(s, this, QStringLiteral("FEkEffect/kEffectParam32"), unit,
                          SLOT(key2PositionChanged(int)));
  timeRefFramesChanged();
  CSimpleNotifier::Create(s, this, QStringLiteral("00kSetupTimeReference/kTimeRefFrames"), 0,
                          SLOT(timeRefFramesChanged()));
  // The start time is split over two parameters, so a change of either half re-reads both.
  for (const char* a : {"FEkEffect/kEffectParam28", "FEkEffect/kEffectParam29"})
    CSimpleNotifier::Create(s, this, QLatin1String(a), unit, SLOT(startTimeOrTriggerChanged()));
  CSimpleNotifier::Create(s, this, QStringLiteral("FEkEffect/kEffectParam22"), unit,
                          SLOT(key1TimeChanged()));
  CSimpleNotifier::Create(s, this, QStringLiteral("FEkEffect/kEffectParam23"), unit,
                          SLOT(key2TimeChanged()));
  CSimpleNotifier::Create(s, this, QStringLiteral("FEkEffect/kEffectParam21"), unit,
                          SLOT(endTimeChanged()));
  for (int m = 0; m < 10; ++m) fillMark(m);
}

int RoomER::readRaw(int raw) const {
  return server() ? server()->getIndParam(kEffectElement, unsigned(raw), effectUnitId(), 0) : 0;
}

// ------------------------------------------------------------------ surround, automation

void RoomER::surroundModeChanged() {
  showSurroundMode(SurroundPanel, SurroundLink, DivRDial, DivREdit);
}

// Capture is offered only with the console online and present and a time reference other than 2;
// the picture then follows the assign value. Otherwise the buttons take a disabled picture of a
// single frame.
void RoomER::automationChanged() {
  TMemAPIBasic* s = server();
  if (!s) return;
  COnOffButtonImages* const buttons[4] = {StartCapture, Key1Capture, Key2Capture, EndCapture};
  const char* const stems[4] = {"rmer_psw_tcs_", "rmer_psw_tc1_", "rmer_psw_tc2_", "rmer_psw_tce_"};
  const bool online = s->onlineSwitch() && s->consolePresent();
  const int reference =
      s->getIndParam(NS_EffectTime::kTimeReferenceElement, NS_EffectTime::kTimeReferenceParam, 0);
  if (online && reference != 2) {
    const int assign = readRaw(kAutomationAssignRaw);
    const QString suffix = assign == 0   ? QStringLiteral("src")
                           : assign == 1 ? QStringLiteral("mon")
                           : assign == 2 ? QStringLiteral("lis")
                                         : QString();
    // An assign value outside 0 to 2 is logged once per editor, because this slot can run many
    // times.
    if (suffix.isEmpty() && !m_captureWarned) {
      m_captureWarned = true;
      qWarning("RoomER: automation assign %d has no capture picture", assign);
    }
    for (int i = 0; i < 4; ++i) {
      buttons[i]->setnSubImages(2);
      buttons[i]->setImage(NS_Utilities::loadPixmap(QStringLiteral(":/images/RoomER/") +
                                                    QLatin1String(stems[i]) + suffix +
                                                    QStringLiteral(".png")));
      buttons[i]->setEnabled(true);
    }
  } else {
    for (int i = 0; i < 4; ++i) {
      buttons[i]->setEnabled(false);
      buttons[i]->setImage(NS_Utilities::loadPixmap(QStringLiteral(":/images/RoomER/") +
                                                    QLatin1String(stems[i]) +
                                                    QStringLiteral("dis.png")));
      buttons[i]->setnSubImages(1);
    }
  }
}

// ------------------------------------------------------------------ positions

void RoomER::positionChanged(CEditPan* lr, CEditPan* fr, int value) {
  // One parameter holds both coordinates as lr * 127 + fr: 8097 splits into 63 and 96. The guard
  // covers both calls, since a write between them would pair the new lr with the old fr.
  m_updating = true;
  lr->setValue(value / 127);
  fr->setValue(value % 127);
  m_updating = false;
}

void RoomER::startPositionChanged(int v) { positionChanged(StartLR, StartFR, v); }
void RoomER::key1PositionChanged(int v) { positionChanged(Key1LR, Key1FR, v); }
void RoomER::key2PositionChanged(int v) { positionChanged(Key2LR, Key2FR, v); }

// Repacks both fields even if just one was edited. fr has to stay within 0 to 126: with 127, lr 10
// would read back as 11 and 0.
void RoomER::writePosition(int raw, CEditPan* lr, CEditPan* fr) {
  if (!server() || m_updating) return;
  server()->setIndParam(kEffectElement, raw, effectUnitId(), lr->value() * 127 + fr->value(),
                        server()->dirtyAllFlags(), ePostSend);
}

void RoomER::updateStartPosition() { writePosition(kStartPosRaw, StartLR, StartFR); }
void RoomER::updateKey1Position() { writePosition(kKey1PosRaw, Key1LR, Key1FR); }
void RoomER::updateKey2Position() { writePosition(kKey2PosRaw, Key2LR, Key2FR); }

void RoomER::resetPosition(CEditPan* field, int value) { field->setValue(value); }
void RoomER::reset2DefaultsStartLR() { resetPosition(StartLR, 63); }
void RoomER::reset2DefaultsStartFR() { resetPosition(StartFR, 96); }
void RoomER::reset2DefaultsKey1LR() { resetPosition(Key1LR, 34); }
void RoomER::reset2DefaultsKey1FR() { resetPosition(Key1FR, 46); }
void RoomER::reset2DefaultsKey2LR() { resetPosition(Key2LR, 92); }
void RoomER::reset2DefaultsKey2FR() { resetPosition(Key2FR, 46); }

// ------------------------------------------------------------------ times: model to fields

int RoomER::getTimeRefFrames() const { return NS_EffectTime::framesPerSecond(server()); }

// Start time in frames at the present rate. Key and end times are stored as offsets from it, so
// conversions to and from clock time add or subtract it.
int RoomER::getStartFrame() const {
  if (!server()) return 0;
  return int(NS_EffectTime::framesOf(NS_EffectTime::read(*server(), effectUnitId(), kStartHighRaw),
                                     getTimeRefFrames()));
}

void RoomER::showFrames(qint64 a, CEditDigit* h, CEditDigit* m, CEditDigit* s, CEditDigit* f) {
  const NS_EffectTime::TFields t = NS_EffectTime::splitFrames(a, getTimeRefFrames());
  h->setValue(NS_EffectTime::clampInt(t.hours));
  m->setValue(int(t.minutes));
  s->setValue(int(t.seconds));
  f->setValue(int(t.frames));
}

void RoomER::showDelta(qint64 d, CEditDigit* m, CEditDigit* s, CEditDigit* f) {
  const NS_EffectTime::TFields t = NS_EffectTime::splitFrames(d, getTimeRefFrames());
  m->setValue(int(t.minutes));
  s->setValue(int(t.seconds));
  f->setValue(int(t.frames));
}

void RoomER::timeRefFramesChanged() {
  startTimeOrTriggerChanged();
  key1TimeChanged();
  key2TimeChanged();
  endTimeChanged();
}

// Shows the start time and trigger, then refreshes the key and end rows, whose clock times move
// with the start.
void RoomER::startTimeOrTriggerChanged() {
  if (!server() || m_updating) return;
  const int high = readRaw(kStartHighRaw);
  const int low = readRaw(kStartLowRaw);
  // The halves carry 14 bits each, and the mask removes the trigger, bit 13 of the high half, from
  // the count. A tick is 1/600 second: at 30 fps, 36310 ticks are 1 minute and 310 ticks, shown as
  // frame 310 * 30 / 600 = 15.
  const qint64 ticks = ((qint64(high) << 14) & NS_EffectTime::kTickMask) | (low & 0x3FFF);
  const int fps = getTimeRefFrames();
  m_updating = true;
  TCTrig->setChecked(high & 0x2000);
  StartF->setValue(int((ticks % 600) * fps / 600));
  StartS->setValue(int((ticks / 600) % 60));
  StartM->setValue(int((ticks / 36000) % 60));
  StartH->setValue(int(ticks / 2160000));
  // Must be cleared before the next call, which returns at once while m_updating is set.
  m_updating = false;
  key1TimeChanged();
}

// Key 1 is stored in frames after the start, so its delta is the stored value itself. The refresh
// goes on to key 2, whose delta is measured from key 1.
void RoomER::key1TimeChanged() {
  if (!server() || m_updating) return;
  const qint64 start = getStartFrame(), key1 = readRaw(kKey1Raw);
  m_updating = true;
  showFrames(start + key1, Key1H, Key1M, Key1S, Key1F);
  showDelta(key1, Key1DeltaM, Key1DeltaS, Key1DeltaF);
  m_updating = false;
  key2TimeChanged();
}

void RoomER::key2TimeChanged() {
  if (!server() || m_updating) return;
  const qint64 start = getStartFrame(), key1 = readRaw(kKey1Raw), key2 = readRaw(kKey2Raw);
  m_updating = true;
  showFrames(start + key2, Key2H, Key2M, Key2S, Key2F);
  showDelta(key2 - key1, Key2DeltaM, Key2DeltaS, Key2DeltaF);
  m_updating = false;
  endTimeChanged();
}

void RoomER::endTimeChanged() {
  if (!server() || m_updating) return;
  const qint64 start = getStartFrame(), key2 = readRaw(kKey2Raw), end = readRaw(kEndRaw);
  m_updating = true;
  // The stored end is the last frame included, while the fields show the one after it. With key 2
  // at 100 and end at 149 the delta is 50 frames.
  showFrames(start + end + 1, EndH, EndM, EndS, EndF);
  showDelta(end - key2 + 1, EndDeltaM, EndDeltaS, EndDeltaF);
  m_updating = false;
}

// Keeps the unpacked time code for the capture slots as well as showing it, so a capture does not
// depend on the display fields.
void RoomER::currentTimeChanged(int packed) {
  const NS_EffectTime::TFields t = NS_EffectTime::unpackTimeCode(packed);
  m_currentTime[0] = int(t.hours);
  m_currentTime[1] = int(t.minutes);
  m_currentTime[2] = int(t.seconds);
  m_currentTime[3] = int(t.frames);
  CurrentH->setValue(m_currentTime[0]);
  CurrentM->setValue(m_currentTime[1]);
  CurrentS->setValue(m_currentTime[2]);
  CurrentF->setValue(m_currentTime[3]);
}

// ------------------------------------------------------------------ times: fields to model

void RoomER::writeStart(qint64 ticks, bool trigger) {
  // Typed and captured starts alike stay within one day: the tick count
  // never reaches the trigger bit.
  const int fps = getTimeRefFrames();
  // A full day is 24 * 2160000 = 51840000 ticks, well below bit 27 (134217728), where the trigger
  // sits.
  ticks = qBound<qint64>(0, ticks, NS_EffectTime::lastTickOfDay(fps));
  const int value = int(ticks) | (trigger ? NS_EffectTime::kTriggerBit : 0);
  // Start notifications that arrive during the write are ignored, so no half-written start is
  // shown; the explicit call afterwards shows the final state.
  m_updating = true;
  NS_EffectTime::write(*server(), effectUnitId(), kStartHighRaw, value);
  m_updating = false;
  startTimeOrTriggerChanged();
}

void RoomER::updateStartTimeOrTrigger() {
  if (!server() || m_updating) return;
  writeStart(NS_EffectTime::fieldsToTicks(StartH->value(), StartM->value(), StartS->value(),
                                          StartF->value(), getTimeRefFrames()),
             TCTrig->isChecked());
}

void RoomER::reset2DefaultsStartTime() {
  TMemAPIBasic* s = server();
  if (!s) return;
  const int unit = effectUnitId();
  m_updating = true;
  s->setIndParam(kEffectElement, kStartLowRaw, unit,
                 s->getIndParamDefault(kEffectElement, kStartLowRaw, unit), s->dirtyAllFlags(),
                 ePostSend);
  // Takes the time bits from the default and leaves the trigger as it is: high 0x2005 with a
  // default of 0 becomes 0x2000.
  const int high = (readRaw(kStartHighRaw) & 0x2000) |
                   (s->getIndParamDefault(kEffectElement, kStartHighRaw, unit) & 0x1FFF);
  s->setIndParam(kEffectElement, kStartHighRaw, unit, high, s->dirtyAllFlags(), ePostSend);
  m_updating = false;
  startTimeOrTriggerChanged();
}

void RoomER::captureStartTime() {
  if (!server()) return;
  writeStart(NS_EffectTime::fieldsToTicks(m_currentTime[0], m_currentTime[1], m_currentTime[2],
                                          m_currentTime[3], getTimeRefFrames()),
             TCTrig->isChecked());
}

qint64 RoomER::typedFrames(CEditDigit* h, CEditDigit* m, CEditDigit* s, CEditDigit* f) const {
  return NS_EffectTime::fieldsToFrames(h ? h->value() : 0, m->value(), s->value(), f->value(),
                                       getTimeRefFrames());
}

qint64 RoomER::capturedFrames() const {
  return NS_EffectTime::fieldsToFrames(m_currentTime[0], m_currentTime[1], m_currentTime[2],
                                       m_currentTime[3], getTimeRefFrames());
}

void RoomER::refreshFrom(int raw) {
  if (raw == kKey1Raw)
    key1TimeChanged();
  else if (raw == kKey2Raw)
    key2TimeChanged();
  else
    endTimeChanged();
}

// The caller must have checked server(). The value is clamped to int and read back after the
// write: if the model stored something else, the fields still show what was typed and are filled
// again.
void RoomER::writeTime(int raw, qint64 value, bool force) {
  TMemAPIBasic* s = server();
  const int v = NS_EffectTime::clampInt(value);
  s->setIndParam(kEffectElement, raw, effectUnitId(), v, s->dirtyAllFlags(), ePostSend);
  if (force || readRaw(raw) != v) refreshFrom(raw);
}

// Turns clock time into an offset: at 30 fps, 1:00:02:00 with a start of 1:00:00:00 is 108060 -
// 108000 = 60. A time before the start gives a negative offset, passed to the model as it is.
void RoomER::updateKey1Time() {
  if (!server() || m_updating) return;
  writeTime(kKey1Raw, typedFrames(Key1H, Key1M, Key1S, Key1F) - getStartFrame());
}

void RoomER::updateKey1DeltaTime() {
  if (!server() || m_updating) return;
  writeTime(kKey1Raw, typedFrames(nullptr, Key1DeltaM, Key1DeltaS, Key1DeltaF));
}

void RoomER::reset2DefaultsKey1Time() {
  TMemAPIBasic* s = server();
  if (!s) return;
  const int before = readRaw(kKey1Raw);
  s->setIndParam(kEffectElement, kKey1Raw, effectUnitId(),
                 s->getIndParamDefault(kEffectElement, kKey1Raw, effectUnitId()),
                 s->dirtyAllFlags(), ePostSend);
  if (readRaw(kKey1Raw) != before) key1TimeChanged();
}

void RoomER::captureKey1Time() {
  if (!server()) return;
  writeTime(kKey1Raw, capturedFrames() - getStartFrame());
}

void RoomER::updateKey2Time() {
  if (!server() || m_updating) return;
  writeTime(kKey2Raw, typedFrames(Key2H, Key2M, Key2S, Key2F) - getStartFrame());
}

void RoomER::updateKey2DeltaTime() {
  if (!server() || m_updating) return;
  // The typed delta is relative to key 1 but the stored offset to the start: key 1 at 60 and a
  // delta of 40 store 100.
  writeTime(kKey2Raw,
            qint64(readRaw(kKey1Raw)) + typedFrames(nullptr, Key2DeltaM, Key2DeltaS, Key2DeltaF));
}

void RoomER::reset2DefaultsKey2Time() {
  TMemAPIBasic* s = server();
  if (!s) return;
  const int before = readRaw(kKey2Raw);
  s->setIndParam(kEffectElement, kKey2Raw, effectUnitId(),
                 s->getIndParamDefault(kEffectElement, kKey2Raw, effectUnitId()),
                 s->dirtyAllFlags(), ePostSend);
  if (readRaw(kKey2Raw) != before) key2TimeChanged();
}

void RoomER::captureKey2Time() {
  if (!server()) return;
  writeTime(kKey2Raw, capturedFrames() - getStartFrame());
}

void RoomER::updateEndTime() {
  if (!server() || m_updating) return;
  // The final 1 turns the shown frame, the one after the end, into the last frame included,
  // undoing the + 1 in endTimeChanged().
  writeTime(kEndRaw, typedFrames(EndH, EndM, EndS, EndF) - getStartFrame() - 1);
}

void RoomER::updateEndDeltaTime() {
  if (!server() || m_updating) return;
  const qint64 d = typedFrames(nullptr, EndDeltaM, EndDeltaS, EndDeltaF);
  const qint64 key2 = readRaw(kKey2Raw);
  // At least one frame remains after key 2: a delta of 50 with key 2 at 100 stores 149, and 0
  // stores 100, shown as a delta of 1. That case forces the refresh, because the model may already
  // hold 100 and the field would go on showing the typed 0.
  if (d > 0)
    writeTime(kEndRaw, key2 + d - 1);
  else
    writeTime(kEndRaw, key2, true);
}

void RoomER::reset2DefaultsEndTime() {
  TMemAPIBasic* s = server();
  if (!s) return;
  const int before = readRaw(kEndRaw);
  s->setIndParam(kEffectElement, kEndRaw, effectUnitId(),
                 s->getIndParamDefault(kEffectElement, kEndRaw, effectUnitId()), s->dirtyAllFlags(),
                 ePostSend);
  if (readRaw(kEndRaw) != before) endTimeChanged();
}

void RoomER::captureEndTime() {
  if (!server()) return;
  writeTime(kEndRaw, capturedFrames() - getStartFrame() - 1);
}

// ------------------------------------------------------------------ marks

void RoomER::markBlinking(bool on) {
  // The first phase is lit, so blinking is visible at once rather than after one interval. Turning
  // it off also clears the light, and the buttons return to their checked look.
  for (int n = 1; n <= 10; ++n) markButton(n)->setBlink(on);
  if (on) {
    m_markTimer->start(g_blinkInterval);
    m_markLight = true;
  } else {
    m_markTimer->stop();
    m_markLight = false;
  }
  for (int n = 1; n <= 10; ++n) markButton(n)->setLight(m_markLight);
}

void RoomER::markLightToggle() {
  m_markLight = !m_markLight;
  for (int n = 1; n <= 10; ++n) markButton(n)->setLight(m_markLight);
}

void RoomER::markToggled(int n, bool on) {
  const int m = n - 1;
  CPositionMarkButton* button = markButton(n);
  // In store mode a click stores into this mark whether it checked or unchecked the button, and
  // the button ends up checked.
  if (MarkStore->isChecked()) {
    RoomERPositionView->setMark(m);
    // Checking the stored button again must not store twice.
    const bool blocked = button->blockSignals(true);
    button->setChecked(true);
    button->blockSignals(blocked);
    // Still on until here, which is why the signal of setChecked() above had to be blocked. This
    // change is not blocked, so listeners learn that store mode has ended.
    MarkStore->setChecked(false);
    return;
  }
  // The highlight under the pointer wins over on and off; markEntered() restores the plain state
  // when the pointer leaves.
  if (button->entered())
    RoomERPositionView->highlightMark(m);
  else if (on)
    RoomERPositionView->lightsOnMark(m);
  else
    RoomERPositionView->lightsOffMark(m);
}

void RoomER::markEntered(int n, bool in) {
  if (MarkStore->isChecked()) return;
  const int m = n - 1;
  if (in)
    RoomERPositionView->highlightMark(m);
  else if (markButton(n)->isChecked())
    RoomERPositionView->lightsOnMark(m);
  else
    RoomERPositionView->lightsOffMark(m);
}

void RoomER::fillMark(int m) {
  CPositionMarkButton* button = markButton(m + 1);
  if (!button) return;
  // Clearing comes first because the button's setMark() appends a pair.
  button->clearMark();
  for (int i = 0; i < RoomERPositionView->getMarkCount(m); ++i)
    button->setMark(RoomERPositionView->getMarkLR(m, i), RoomERPositionView->getMarkFR(m, i));
}

void RoomER::markChanged(int mark) {
  // The mark store emits its signal even for an index it rejects, so the range is tested here.
  if (mark >= 0 && mark <= 9) fillMark(mark);
}
