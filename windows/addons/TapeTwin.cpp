#include "windows/addons/TapeTwin.h"

#include <QColor>

#include "server/MemAPIBasic.h"
#include "shell/Frame.h"

namespace {
const char* const kLevelVU3 = "FEkMeterEffectRaw/kMeterVU3";
const char* const kLevelVU4 = "FEkMeterEffectRaw/kMeterVU4";
const char* const kLevelVU5 = "FEkMeterEffectRaw/kMeterVU5";
const char* const kLevelVU6 = "FEkMeterEffectRaw/kMeterVU6";
enum : unsigned { kBackupEffectElement = 302, kVUTypeParam = 45 };
}  // namespace

TapeTwin::TapeTwin(QWidget* parent, const char* name, Qt::WindowFlags)
    : AddOnEditorFrame(kOwnType, parent, Qt::WindowFlags()) {
  setupUi(this);
  setObjectName(name ? QString::fromLatin1(name) : QString());
  init();
}

QColor TapeTwin::textColour(int tapeType) {
  return tapeType > 1 ? QColor(255, 255, 255) : QColor(255, 0, 0);
}

void TapeTwin::init() {
  clearServer();
  fixToSize(533, 270);
  Background->setPixmap(QPixmap(QStringLiteral(":/images/TwBack.png")));
  // The window is 3 pixels wider than its picture: the strip takes its dark edge.
  widgetUtl::setPaletteBackgroundColor(*this, QColor(24, 24, 24));
  setCurrentImage(1);
  tapeMovie->init();
  recordToggleControl->setState(false);
  oldNewToggleControl->setState(false);
  speedToggleControl->setState(false);
  m_vuAdjust = false;
  updateVUControls();
  m_record = 0;
  m_leftType = 1;
  m_rightType = 1;
  setLeftFontColor(m_leftType);
  setRightFontColor(m_rightType);
  // The five level labels leave the unit to the picture; "+12.0" fits the
  // narrowest of them where "+ 12.0" does not.
  for (auto [knob, label] :
       {std::make_pair(farLeftDial, lHighDisplay_2_2), std::make_pair(leftTopDial, lHighDisplay),
        std::make_pair(farRightDial, lHighDisplay_2_2_2_2_2_2),
        std::make_pair(rightTopDial, lHighDisplay_2_2_2_2_2),
        std::make_pair(lowDial, lHighDisplay_2_2_2_2)})
    showSignedLevel(knob, label, false);
}

void TapeTwin::ownPostInitialize() {
  // The record toggle called handleRecord while the shell bound the window,
  // before the server was known; this call binds the level meters.
  const int vuType = server()->getIndParam(kBackupEffectElement, kVUTypeParam, unit());
  handleRecord(vuType != 0);
  tapeMovie->playBackSpeed(speedToggleControl->getState());
}

bool TapeTwin::setCurrentImage(int index) {
  emit updateLeftView(index);
  emit updateRightView(index);
  updateVUControls();
  return true;
}

void TapeTwin::setLeftImage(int index) {
  if (!validTapeType(index) || m_reskinning) return;
  // The pull-down writes the type as it follows; when the model keeps
  // another value, its echo would call back in here without end: the skin
  // follows the value the pull-down ends on instead.
  m_reskinning = true;
  emit updateLeftView(index);
  m_reskinning = false;
  updateVUControls();
  m_leftType = index;
  setLeftFontColor(index);
  const int held = leftPullDownMenu->currentItem();
  if (held != index && validTapeType(held)) setLeftImage(held);
}

void TapeTwin::setRightImage(int index) {
  if (!validTapeType(index) || m_reskinning) return;
  m_reskinning = true;
  emit updateRightView(index);
  m_reskinning = false;
  updateVUControls();
  m_rightType = index;
  setRightFontColor(index);
  const int held = rightPullDownMenu->currentItem();
  if (held != index && validTapeType(held)) setRightImage(held);
}

void TapeTwin::setLeftFontColor(int index) {
  const QColor c = textColour(index);
  for (QWidget* w : {static_cast<QWidget*>(lHighDisplay), static_cast<QWidget*>(lHighDisplay_2),
                     static_cast<QWidget*>(lHighDisplay_2_2)})
    widgetUtl::setPaletteForegroundColor(*w, c);
  if (m_record == 0) widgetUtl::setPaletteForegroundColor(*lHighDisplay_2_2_2, c);
}

void TapeTwin::setRightFontColor(int index) {
  const QColor c = textColour(index);
  for (QWidget* w :
       {static_cast<QWidget*>(lHighDisplay_2_2_2_2), static_cast<QWidget*>(lHighDisplay_2_2_2_2_2),
        static_cast<QWidget*>(lHighDisplay_2_2_2_2_2_2)})
    widgetUtl::setPaletteForegroundColor(*w, c);
  if (m_record != 0) widgetUtl::setPaletteForegroundColor(*lHighDisplay_2_2_2, c);
}

void TapeTwin::handleRecord(bool on) {
  m_record = on ? 1 : 0;
  setLeftFontColor(m_leftType);
  setRightFontColor(m_rightType);
  meterModeChange(m_record);
  updateVUControls();
  // The record pictures narrow the left machine; the right one follows it
  // directly, drawn once when both are in place.
  rightPixmapSwitcher->setUpdatesEnabled(false);
  leftPixmapSwitcher->setImageGroup(on);
  leftPixmapSwitcher->updateDimensions();
  leftPixmapSwitcher->update();
  rightPixmapSwitcher->setImageGroup(on);
  rightPixmapSwitcher->updateDimensions();
  rightPixmapSwitcher->move(leftPixmapSwitcher->x() + leftPixmapSwitcher->width(),
                            leftPixmapSwitcher->y());
  rightPixmapSwitcher->setUpdatesEnabled(true);
  rightPixmapSwitcher->update();
}

void TapeTwin::meterModeChange(int mode) {
  TMemAPIBasic* s = server();
  if (!s) return;
  const bool recording = mode == 1;
  const QString first = QLatin1String(recording ? kLevelVU5 : kLevelVU3);
  const QString second = QLatin1String(recording ? kLevelVU6 : kLevelVU4);
  for (auto [meter, address] :
       {std::make_pair(LevelMeter1, first), std::make_pair(LevelMeter2, second)}) {
    meter->disconnectMemAPI();
    meter->setNamedAddress(address);
    s->assignServerChannel(meter, unit());
  }
}

void TapeTwin::doVUChange() {
  m_vuAdjust = !m_vuAdjust;
  updateVUControls();
}

void TapeTwin::applyVULayout() {
  vuAdjustDial->setEnabled(m_vuAdjust);
  vuAdjustDial->setDisableDblBuffering(m_vuAdjust);
  vuAdjustDial->setVisible(m_vuAdjust);
  // The knob's value goes with it: alone on the meter face it reads as a lamp.
  lHighDisplay_2_2_2->setVisible(m_vuAdjust);
  LevelMeter2->setVisible(!m_vuAdjust);
  VuMeter2->setVisible(!m_vuAdjust);
}

void TapeTwin::updateVUControls() {
  applyVULayout();
  const int category = recordToggleControl->getState() ? rightPixmapSwitcher->getCurrentImageID()
                                                       : leftPixmapSwitcher->getCurrentImageID();
  vuAdjustDial->setCurrentImage(category);
  // A meter reloads its strips on every switch: only a new category switches.
  for (CPixmapMeter* meter : {LevelMeter1, LevelMeter2, VuMeter1, VuMeter2})
    if (meter->currentImage() != category) meter->setCurrentImage(category);
}

void TapeTwin::afterEffectCheck(EUnitState state) {
  // Showing the editor again showed every direct child: the knob and the
  // right-hand meters never show together.
  if (state == eUsable) applyVULayout();
}

bool TapeTwin::playbackSpeed() const { return speedToggleControl->getState(); }

void TapeTwin::setPlaybackSpeed(bool on) {
  speedToggleControl->setState(on);
  tapeMovie->playBackSpeed(on);
}
