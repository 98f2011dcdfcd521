/*
 * Keeps the stored start, transit and end times in step with their hour, minute, second and frame
 * fields, and has the field view and pitch graph recalculated when the effect's parameters change.
 * Server changes arrive through notifiers set up in postInitialize, whose slots read the proxy and
 * refill the widgets. Edits, captures and resets go the other way: they limit the value, write it
 * through the proxy and then call the refresh slot themselves. m_updating is raised while the
 * stored times are written or shown, so that neither direction sets off the other.
 */
#include "windows/rotation/AutoDoppler.h"

#include <cmath>

#include "controls/DrawnText.h"
#include "controls/addon/EffectTime.h"
#include "controls/strip/EditSlider.h"
#include "protocol/TimeCode.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "server/Utilities.h"

using AutoDopplerHelpers::CATDPMemProxy;
using AutoDopplerHelpers::SpeedRange;

namespace {

constexpr qint64 kMaxTicks = CATDPMemProxy::MaxTicks;
// Times are counted in ticks of 1/600 second, so 720000 ticks are 1200 seconds.
constexpr qint64 kTransitWindow = 720000;  // 20 minutes either side of the start
// Up to about this distance between start and end, the refresh slots resample the path straight
// away.
constexpr qint64 kRecomputeSpan = 72000;   // 2 minutes

// Speed of index i as shown in unit u (0 km/h, 1 m/s, 2 mph).
double shownSpeed(int i, int u) {
  // SpeedRange has entries 0 to 127 and i is not checked here, so the callers keep it in range.
  // The other units are rounded to the decimals the field shows: 100 km/h gives 27.78 m/s or 62.1
  // mph.
  const double v = SpeedRange[i];
  if (u == 1) return std::round(v * 1000 / 3600 * 100) / 100;
  if (u == 2) return std::round(v * 0.621371 * 10) / 10;
  return v;
}

// Turns typed text into the index whose shown speed is nearest. False leaves index untouched; zero
// and negative speeds give index 0.
bool speedSetup(QString& text, int& index, int unit) {
  if (!CEditSlider::isNumeric(text)) return false;
  bool ok = false;
  const double x = text.toDouble(&ok);
  if (!ok) return false;
  if (x <= 0) {
    index = 0;
    return true;
  }
  // The limits are midpoints between neighbouring speeds as shown in the unit, not as stored, so a
  // text the lookup produced leads back to its own index. This needs shown speeds that rise with
  // the index. A value exactly halfway goes to the higher index, and one past the last midpoint
  // falls through to 127.
  for (int i = 0; i < 127; ++i)
    if (x < (shownSpeed(i, unit) + shownSpeed(i + 1, unit)) / 2) {
      index = i;
      return true;
    }
  index = 127;
  return true;
}

}  // namespace

// ------------------------------------------------------------------ speed texts

bool AutoDoppler::kmhLookupFunc(QString& text, int i) {
  if (i < 0 || i > 127) return false;
  text = QString::number(int(SpeedRange[i]));
  return true;
}

bool AutoDoppler::msLookupFunc(QString& text, int i) {
  if (i < 0 || i > 127) return false;
  text = QString::asprintf("%1.2f", shownSpeed(i, 1));
  return true;
}

bool AutoDoppler::mphLookupFunc(QString& text, int i) {
  if (i < 0 || i > 127) return false;
  text = QString::asprintf("%1.1f", shownSpeed(i, 2));
  return true;
}

// The field takes plain function pointers without a unit argument, so each unit has its own
// wrapper, and it must be paired with the lookup of the same unit.
bool AutoDoppler::kmhSetupFunc(QString& t, int& i) { return speedSetup(t, i, 0); }
bool AutoDoppler::msSetupFunc(QString& t, int& i) { return speedSetup(t, i, 1); }
bool AutoDoppler::mphSetupFunc(QString& t, int& i) { return speedSetup(t, i, 2); }

// ------------------------------------------------------------------ construction

AutoDoppler::AutoDoppler(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CAddOnEditor(kOwnType, parent, flags) {
  // The widgets that init touches exist only once setupUi has run.
  setupUi(this);
  setObjectName(QString::fromLatin1(name ? name : ""));
  init();
}

AutoDoppler::~AutoDoppler() = default;

void AutoDoppler::init() {
  setFixedSize(size());
  background->setPaletteBackgroundPixmap(
      NS_Utilities::loadPixmap(QStringLiteral(":/images/AutoDoppler/atdp_bak_all.png")));
  tintFieldTexts();
  SPEED->setLookupFunc(&AutoDoppler::kmhLookupFunc);
  SPEED->setSetupFunc(&AutoDoppler::kmhSetupFunc);
  // From here on changeEvent may refit the speed face; before this SPEED may not exist yet.
  m_formBuilt = true;
  fitSpeedFace();
}

void AutoDoppler::changeEvent(QEvent* e) {
  CAddOnEditor::changeEvent(e);
  if (e->type() == QEvent::FontChange && m_formBuilt) fitSpeedFace();
}

void AutoDoppler::fitSpeedFace() {
  // A unit whose widest speed needs the narrow face sets every unit's speeds in it: the field
  // keeps one face as the unit changes. Only the family is the field's own; its size follows
  // the window's.
  const QFont own = SPEED->parentWidget()->font();
  // The search starts from the parent's font, not from SPEED's own, so an earlier fit does not
  // carry over when the window font changes.
  QFont face = own;
  // The widths repeat the rectangles set in comboChanged and must change with them: x from 2 to 27
  // is 26 pixels, from 2 to 29 is 28.
  const struct {
    CEditSlider::TLookup text;
    int width;  // the unit's display rectangle
  } units[] = {{&AutoDoppler::kmhLookupFunc, 26},
               {&AutoDoppler::msLookupFunc, 28},
               {&AutoDoppler::mphLookupFunc, 26}};
  // The face chosen for one text is the starting point for the next, so a narrowing caused by one
  // speed stays in force for the rest of the 384 texts.
  for (const auto& u : units)
    for (int i = 0; i < 128; ++i) {
      QString text;
      if (u.text(text, i)) face = faceSetRightToFit(face, text, u.width);
    }
  // A default QFont has no attribute explicitly set, and setFont takes unset attributes from the
  // parent. Setting just the family and stretch that differ keeps the size tied to the window.
  QFont family;
  if (face.family() != own.family()) {
    family.setFamily(face.family());
    family.setFamilies(QStringList{face.family()});
  }
  if (face.stretch() != own.stretch()) family.setStretch(face.stretch());
  SPEED->setFont(family);
}

void AutoDoppler::clearReentryGuard() {
  m_updating = false;
  m_proxy.assignServer(server());
}

void AutoDoppler::postInitialize(TMemAPIBasic& s) {
  // Each block below first shows the present state and then creates the notifier for later
  // changes.
  if (!postInitializeStandard(s)) return;
  const int unit = effectUnitId();
  // Shows zero until the first running time code arrives.
  currentTimeChanged(0);
  CCurrentTime::Create(s, this, SLOT(currentTimeChanged(int)));
  automationChanged();
  CSimpleNotifier::Create(s, this, QStringLiteral("00kSetupTimeReference/kTimeReference"), 0,
                          SLOT(automationChanged()));
  connect(&s, SIGNAL(onlineStateChanged(bool)), this, SLOT(automationChanged()));
  timeRefFramesChanged();
  CSimpleNotifier::Create(s, this, QStringLiteral("00kSetupTimeReference/kTimeRefFrames"), 0,
                          SLOT(timeRefFramesChanged()));
  // Each time is spread over two parameters, so both halves lead to the same slot, which reads the
  // whole value again through the proxy.
  const struct {
    int param;
    const char* slot;
  } times[] = {{17, SLOT(startTimeOrTriggerChanged())},
               {18, SLOT(startTimeOrTriggerChanged())},
               {19, SLOT(transitTimeChanged())},
               {20, SLOT(transitTimeChanged())},
               {21, SLOT(endTimeChanged())},
               {22, SLOT(endTimeChanged())}};
  for (const auto& t : times)
    CSimpleNotifier::Create(s, this, QStringLiteral("FEkEffect/kEffectParam%1").arg(t.param), unit,
                            t.slot);
  surroundModeChanged();
  followSurroundMode(s, SLOT(surroundModeChanged()));
  callPitchGraph();
  CSimpleNotifier::Create(s, this, QStringLiteral("FEkEffect/kEffectParam2"), unit,
                          SLOT(callPitchGraph()));
  callSetSpeed();
  CSimpleNotifier::Create(s, this, QStringLiteral("FEkEffect/kEffectParam1"), unit,
                          SLOT(callSetSpeed()));
  // The fit measures the start, transit and end points, so it has to come after callSetSpeed,
  // which has just calculated the start and end. The full field calculation follows with the zoom
  // settled.
  cAutoDopplerField1->zoomFitAct();
  callAutodopplerField();
  for (int n : {5, 6, 7, 8, 27, 28})
    CSimpleNotifier::Create(s, this, QStringLiteral("FEkEffect/kEffectParam%1").arg(n), unit,
                            SLOT(callAutodopplerField()));
  // A second notifier on the frame rate: the one above refills the time fields, this one resamples
  // the path, which holds one point per frame.
  CSimpleNotifier::Create(s, this, QStringLiteral("00kSetupTimeReference/kTimeRefFrames"), 0,
                          SLOT(callAutodopplerField()));
}

int AutoDoppler::getTimeRefFrames() const { return NS_EffectTime::framesPerSecond(server()); }

// ------------------------------------------------------------------ view calls

void AutoDoppler::callPitchGraph() { PitchGraph->calculatePitch(); }

void AutoDoppler::callAutodopplerField() {
  cAutoDopplerField1->calcFieldArea();
  PitchGraph->calculatePitch();
}

// Speed changes the spacing of the samples but not the handles or the transit bearing, so the
// lighter setSpeed is enough here.
void AutoDoppler::callSetSpeed() {
  cAutoDopplerField1->setSpeed();
  PitchGraph->calculatePitch();
}

void AutoDoppler::recompute() {
  cAutoDopplerField1->setTimeCode();
  PitchGraph->calculatePitch();
}

// ------------------------------------------------------------------ speed unit, surround,
// automation

void AutoDoppler::comboChanged() {
  // Lookup, setup, rectangle and length change together; a lookup in one unit with a setup in
  // another would turn a shown speed into a different index. An unknown item leaves the last unit
  // in place.
  switch (cComboBoxImages_SpeedUnit->currentItem()) {
    case 0:
      SPEED->setLookupFunc(&AutoDoppler::kmhLookupFunc);
      SPEED->setSetupFunc(&AutoDoppler::kmhSetupFunc);
      SPEED->setDisplay(QRect(QPoint(2, 2), QPoint(27, 10)));
      SPEED->setMaxLength(4);
      break;
    case 1:
      SPEED->setLookupFunc(&AutoDoppler::msLookupFunc);
      SPEED->setSetupFunc(&AutoDoppler::msSetupFunc);
      SPEED->setDisplay(QRect(QPoint(2, 2), QPoint(29, 10)));
      SPEED->setMaxLength(6);
      break;
    case 2:
      SPEED->setLookupFunc(&AutoDoppler::mphLookupFunc);
      SPEED->setSetupFunc(&AutoDoppler::mphSetupFunc);
      SPEED->setDisplay(QRect(QPoint(2, 2), QPoint(27, 10)));
      SPEED->setMaxLength(5);
      break;
    default:
      break;
  }
}

void AutoDoppler::surroundModeChanged() {
  showSurroundMode(SurroundPanel, SurroundLink, DivRDial, DivREdit);
}

void AutoDoppler::automationChanged() {
  TMemAPIBasic* s = server();
  if (!s) return;
  COnOffButtonImages* const buttons[3] = {TimeCodeButtonStart, TimeCodeButtonTransit,
                                          TimeCodeButtonEnd};
  const char* const stems[3] = {"atdp_psw_tcs", "atdp_psw_tc2", "atdp_psw_tce"};
  const QString prefix = QStringLiteral(":/images/AutoDoppler/");
  // Capture needs a running time code, so the buttons work only online, with a console present and
  // with a time reference other than 2.
  const bool usable = s->onlineSwitch() && s->consolePresent() &&
                      s->getIndParam(NS_EffectTime::kTimeReferenceElement,
                                     NS_EffectTime::kTimeReferenceParam, 0) != 2;
  for (int i = 0; i < 3; ++i) {
    if (usable) {
      // The normal picture is split into two sub-images and the disabled one is a single image, so
      // count and picture have to be switched as a pair.
      buttons[i]->setnSubImages(2);
      buttons[i]->setImage(
          NS_Utilities::loadPixmap(prefix + QLatin1String(stems[i]) + QStringLiteral(".png")));
      buttons[i]->setEnabled(true);
    } else {
      buttons[i]->setEnabled(false);
      buttons[i]->setImage(
          NS_Utilities::loadPixmap(prefix + QLatin1String(stems[i]) + QStringLiteral("_dis.png")));
      buttons[i]->setnSubImages(1);
    }
  }
}

// ------------------------------------------------------------------ times

qint64 AutoDoppler::latestStart(int fps) { return 51119400 + qint64(fps - 1) * (600 / fps); }
// This is latestStart plus endWindow: at 25 fps 51119976 + 71976 = 51191952, or 23:41:59:23. A
// start at its latest time can therefore still have the longest end window.
qint64 AutoDoppler::latestEnd(int fps) { return 51191400 + qint64(fps - 2) * (600 / fps); }
// One frame short of two minutes: at 25 fps 71400 + 24 * 24 = 71976 ticks, or 1:59:24. The fps
// must not be zero in any of these three.
qint64 AutoDoppler::endWindow(int fps) { return 71400 + qint64(fps - 1) * (600 / fps); }

qint64 AutoDoppler::fieldTicks(CEditDigit* h, CEditDigit* m, CEditDigit* s, CEditDigit* f) const {
  return NS_EffectTime::fieldsToTicks(h->value(), m->value(), s->value(), f->value(),
                                      getTimeRefFrames());
}

qint64 AutoDoppler::capturedTicks() const {
  return NS_EffectTime::fieldsToTicks(m_currentTime[0], m_currentTime[1], m_currentTime[2],
                                      m_currentTime[3], getTimeRefFrames());
}

void AutoDoppler::showTime(int value, CEditDigit* h, CEditDigit* m, CEditDigit* s, CEditDigit* f) {
  const NS_EffectTime::TFields t = NS_EffectTime::toFields(value, getTimeRefFrames());
  h->setValue(NS_EffectTime::clampInt(t.hours));
  m->setValue(int(t.minutes));
  s->setValue(int(t.seconds));
  f->setValue(int(t.frames));
}

// The transit may lie before or after the start. With a start of 01:00:00 (2160000), a typed
// 01:30:00 (3240000) is cut to 2880000, which is 01:20:00. The second bound matters for early
// starts, where the window reaches below zero.
qint64 AutoDoppler::limitTransit(qint64 t) const {
  const qint64 start = fieldTicks(StartH, StartM, StartS, StartF);
  t = qBound(start - kTransitWindow, t, start + kTransitWindow);
  return qBound<qint64>(0, t, kMaxTicks);
}

// Holds the end between the start and the end window. At 25 fps with a start of 01:00:00, an end
// typed as 01:05:00 becomes 2160000 + 71976, or 01:01:59:24.
qint64 AutoDoppler::limitEnd(qint64 e) const {
  const int fps = getTimeRefFrames();
  const qint64 start = fieldTicks(StartH, StartM, StartS, StartF);
  // The day limit comes before the lower bound, so if the two conflict the end is held at the
  // start and not before it.
  e = qMin(e, latestEnd(fps));
  e = qMax(e, start);
  e = qMin(e, start + endWindow(fps));
  return qBound<qint64>(0, e, kMaxTicks);
}

// Slots that run during the write see m_updating and return, so the caller has to refresh the
// fields afterwards. The flag is cleared unconditionally at the end, so this must not be called by
// code that still needs it raised.
void AutoDoppler::writeTransit(qint64 t) {
  m_updating = true;
  m_proxy.setTransitTime(int(qBound<qint64>(0, t, kMaxTicks)));
  m_updating = false;
}

void AutoDoppler::writeEnd(qint64 t) {
  m_updating = true;
  m_proxy.setEndTime(int(qBound<qint64>(0, t, kMaxTicks)));
  m_updating = false;
}

// The three old times are read before anything is written, because the distances are lost once the
// start changes. For example, start 6000, transit 9000 and end 12000 moved to 9000 give 12000 and
// 15000.
void AutoDoppler::moveStart(qint64 t) {
  const qint64 oldStart = m_proxy.getStartTime() & NS_EffectTime::kTickMask;
  const qint64 oldTransit = m_proxy.getTransitTime() & NS_EffectTime::kTickMask;
  const qint64 oldEnd = m_proxy.getEndTime() & NS_EffectTime::kTickMask;
  t = qBound<qint64>(0, t, latestStart(getTimeRefFrames()));
  m_updating = true;
  // Time and trigger share one value, so the trigger bit has to be added again with each write of
  // the start.
  m_proxy.setStartTime(int(t) | (TCTrig->isChecked() ? NS_EffectTime::kTriggerBit : 0));
  m_updating = false;
  startTimeOrTriggerChanged();
  // Transit and end keep their distance from the start, inside 0..2^27-1.
  writeTransit(oldTransit - oldStart + t);
  writeEnd(oldEnd - oldStart + t);
  transitTimeChanged();
  endTimeChanged();
}

// Serves both the time fields and the trigger box: with an unchanged time the distances stay the
// same and just the trigger bit differs.
void AutoDoppler::updateStartTimeOrTrigger() {
  if (!server() || m_updating) return;
  moveStart(fieldTicks(StartH, StartM, StartS, StartF));
}

void AutoDoppler::startTimeOrTriggerChanged() {
  if (!server() || m_updating) return;
  const int value = m_proxy.getStartTime();
  // Filling the fields and the check box can signal an edit; the raised flag makes the update
  // slots ignore it.
  m_updating = true;
  TCTrig->setChecked(value & NS_EffectTime::kTriggerBit);
  showTime(value, StartH, StartM, StartS, StartF);
  m_updating = false;
}

void AutoDoppler::updateTransitTime() {
  if (!server() || m_updating) return;
  writeTransit(limitTransit(fieldTicks(TransitH, TransitM, TransitS, TransitF)));
  transitTimeChanged();
}

void AutoDoppler::transitTimeChanged() {
  if (!server() || m_updating) return;
  m_updating = true;
  showTime(m_proxy.getTransitTime(), TransitH, TransitM, TransitS, TransitF);
  m_updating = false;
  // Long spans are not resampled here, as the work grows with the number of frames. Captures and
  // resets call recompute themselves whatever the span is. The mask removes the trigger bit from
  // the start.
  const qint64 span = qint64(m_proxy.getEndTime()) - (m_proxy.getStartTime() & 0x7FFFFFF);
  if (span < kRecomputeSpan) recompute();
}

void AutoDoppler::updateEndTime() {
  if (!server() || m_updating) return;
  writeEnd(limitEnd(fieldTicks(EndH, EndM, EndS, EndF)));
  endTimeChanged();
}

void AutoDoppler::endTimeChanged() {
  if (!server() || m_updating) return;
  m_updating = true;
  showTime(m_proxy.getEndTime(), EndH, EndM, EndS, EndF);
  m_updating = false;
  const qint64 span = qint64(m_proxy.getEndTime()) - (m_proxy.getStartTime() & 0x7FFFFFF);
  if (span <= kRecomputeSpan) recompute();
}

void AutoDoppler::timeRefFramesChanged() {
  startTimeOrTriggerChanged();
  transitTimeChanged();
  endTimeChanged();
}

// The four numbers are kept besides being shown, because the capture slots take their time from
// them.
void AutoDoppler::currentTimeChanged(int packed) {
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

void AutoDoppler::captureStartTime() {
  if (!server() || m_updating) return;
  moveStart(capturedTicks());
  recompute();
}

// A captured time goes through the same limit as a typed one, so it can be stored as something
// other than the running time.
void AutoDoppler::captureTransitTime() {
  if (!server() || m_updating) return;
  writeTransit(limitTransit(capturedTicks()));
  transitTimeChanged();
  recompute();
}

void AutoDoppler::captureEndTime() {
  if (!server() || m_updating) return;
  writeEnd(limitEnd(capturedTicks()));
  endTimeChanged();
  recompute();
}

// Moves the start to zero and carries transit and end along. Unlike moveStart, this keeps the
// trigger bit as stored and does not consult the check box.
void AutoDoppler::reset2DefaultsStartTime() {
  if (!server() || m_updating) return;
  const int old = m_proxy.getStartTime();
  const qint64 oldStart = old & NS_EffectTime::kTickMask;
  const qint64 oldTransit = m_proxy.getTransitTime() & NS_EffectTime::kTickMask;
  const qint64 oldEnd = m_proxy.getEndTime() & NS_EffectTime::kTickMask;
  m_updating = true;
  m_proxy.setStartTime(old & NS_EffectTime::kTriggerBit);
  m_updating = false;
  startTimeOrTriggerChanged();
  // A transit before the start would turn negative and is held at zero: 597000 - 600000 = -3000 is
  // stored as 0. Both writes come before the refreshes, which measure the span from start to end.
  writeTransit(oldTransit - oldStart);
  writeEnd(oldEnd - oldStart);
  transitTimeChanged();
  endTimeChanged();
  recompute();
}

void AutoDoppler::reset2DefaultsTransitTime() {
  if (!server() || m_updating) return;
  // 3000 ticks put the transit five seconds after the stored start.
  writeTransit(qint64(m_proxy.getStartTime() & NS_EffectTime::kTickMask) + 3000);
  transitTimeChanged();
  recompute();
}

void AutoDoppler::reset2DefaultsEndTime() {
  if (!server() || m_updating) return;
  // 6000 ticks put the end ten seconds after the stored start.
  writeEnd(qint64(m_proxy.getStartTime() & NS_EffectTime::kTickMask) + 6000);
  endTimeChanged();
  recompute();
}
