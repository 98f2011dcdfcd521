/*
 * Sets up a small fixed-size pedal window. The constructor builds the form before calling init,
 * because init works directly on the form's widgets: background picture, speed text lookup and
 * knob pop-ups.
 */
#include "windows/addons/Zud100.h"

#include "windows/addons/PedalTables.h"

Zud100::Zud100(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : PedalEditorFrame(kOwnType, parent, flags) {
  setupUi(this);
  setObjectName(name ? QString::fromLatin1(name) : QString());
  init();
}

void Zud100::init() {
  clearServer();
  setStaysOnTopAlone();
  fixToSize(200, 250);
  textLabel4->setPixmap(QPixmap(QStringLiteral(":/images/Zud100/mx1_Back.png")));
  cIndicator_SPEED->setFontBackPixmap(
      QPixmap(QStringLiteral(":/images/Zud100/mx1_Fontback_hz.png")));
  cIndicator_SPEED->setLookupFunc(SpeedLookupFunc);
  setKnobPopups(
      {{cDialHighPrecision_MODE, cIndicator_MODE}, {cDialSwitch_SPEED, cIndicator_SPEED}});
}

bool SpeedLookupFunc(QString& text, int value) {
  // Both ends are checked before the table is indexed; a refused value leaves text untouched.
  if (value < 0 || value >= NS_PedalTables::kRateCount) return false;
  text = QString::fromLatin1(NS_PedalTables::kSpeedTexts[value]);
  return true;
}
