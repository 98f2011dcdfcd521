/*
 * Sets up the two phaser pedal editors and supplies the texts of their value pop-ups. Each
 * constructor builds its form, then init() gives the pop-ups a background and a lookup function
 * and hands the knob and pop-up pairs to PedalEditorFrame. The lookup functions all end in
 * NS_Pedals::tableText and differ only in the table and count they pass. VintagePhaser also picks
 * the colour knob's artwork from the mode toggle and the stage knob.
 */
#include "windows/addons/Phasers.h"

#include "windows/addons/PedalTables.h"

using namespace NS_PedalTables;

namespace {
const char* const kColourActive = "vph_Vo_Color.png";
const char* const kColourInactive = "vph_Vo_Color_dis.png";
}  // namespace

// ------------------------------------------------------------- VintagePhaser

VintagePhaser::VintagePhaser(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : PedalEditorFrame(kOwnType, parent, flags) {
  // The form must exist before init() touches its widgets. The object name is set after it, so the
  // caller's name is the one that stays; a null name leaves it empty.
  setupUi(this);
  setObjectName(name ? QString::fromLatin1(name) : QString());
  init();
}

void VintagePhaser::init() {
  clearServer();
  setStaysOnTopAlone();
  fixToSize(330, 250);
  textLabel1->setPixmap(QPixmap(QStringLiteral(":/images/VintagePhaser/vph_Back.png")));
  cIndicator_SPEED->setFontBackPixmap(
      QPixmap(QStringLiteral(":/images/VintagePhaser/vph_Fontback_hz.png")));
  cIndicator_SPEED->setLookupFunc(Speed_LookupFunc);
  const QPixmap back(QStringLiteral(":/images/VintagePhaser/vph_Fontback.png"));
  // These four share one 0-250 scale and therefore one lookup; only the speed pop-up needs its own
  // text table and background.
  for (CIndicator* p :
       {cIndicator_MANUAL, cIndicator_DEPTH, cIndicator_FEEDBACK, cIndicator_COLOR}) {
    p->setFontBackPixmap(back);
    p->setLookupFunc(Manual_Depth_Feedback_Color_LookupFunc);
  }
  // The pairs must be in place before the knobs are bound: the frame notes from here on which
  // knobs have emitted a value, and later fills in the pop-ups of those that have not.
  setKnobPopups({{cDialSwitch_SPEED, cIndicator_SPEED},
                 {cDialHighPrecision_MANUAL, cIndicator_MANUAL},
                 {cDialHighPrecision1_DEPTH, cIndicator_DEPTH},
                 {cDialHighPrecision_COLOR, cIndicator_COLOR},
                 {cDialHighPrecision_FEEDBACK, cIndicator_FEEDBACK}});
}

// Stage 3 with the mode on gives false, with the mode off true; stage 0 gives false in both modes.
bool VintagePhaser::IsEnableColorDial() const {
  const int stage = cDialHighPrecision_STAGE->value();
  if (cToggleControlImages_MODE->getState()) return stage == 1 || stage == 2;
  return stage == 3;
}

// The picture reflects mode and stage at the moment of the call, so this has to run again after
// either of them changes.
void VintagePhaser::ChageColorDialImage() {
  cIndicator_COLOR->setEnabled(false);
  cDialHighPrecision_COLOR->setImageList(
      QLatin1String(IsEnableColorDial() ? kColourActive : kColourInactive));
  cIndicator_COLOR->setEnabled(true);
}

// ---------------------------------------------------------------- DualPhaser

DualPhaser::DualPhaser(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : PedalEditorFrame(kOwnType, parent, flags) {
  setupUi(this);
  setObjectName(name ? QString::fromLatin1(name) : QString());
  init();
}

void DualPhaser::init() {
  clearServer();
  setStaysOnTopAlone();
  fixToSize(530, 210);
  textLabel1->setPixmap(QPixmap(QStringLiteral(":/images/DualPhaser/dph_Back.png")));
  const QString dir = QStringLiteral(":/images/DualPhaser/");
  cIndicator_LFO1_RATE->setFontBackPixmap(QPixmap(dir + QLatin1String("dph_Fontback_hz_1.png")));
  cIndicator_LFO2_RATE->setFontBackPixmap(QPixmap(dir + QLatin1String("dph_Fontback_hz_2.png")));
  const QPixmap top(dir + QLatin1String("dph_Fontback_top.png"));
  const QPixmap under(dir + QLatin1String("dph_Fontback_under.png"));
  cIndicator_Phaser_A_DEPTH->setFontBackPixmap(top);
  cIndicator_Phaser_A_FEEDBACK->setFontBackPixmap(top);
  cIndicator_Phaser_B_DEPTH->setFontBackPixmap(under);
  cIndicator_Phaser_B_FEEDBACK->setFontBackPixmap(under);
  cIndicator_LFO1_RATE->setLookupFunc(Lfo1RateLookupFunc);
  cIndicator_LFO2_RATE->setLookupFunc(Lfo2RateLookupFunc);
  cIndicator_Phaser_A_DEPTH->setLookupFunc(DepthLookupFunc);
  cIndicator_Phaser_B_DEPTH->setLookupFunc(DepthLookupFunc);
  cIndicator_Phaser_A_FEEDBACK->setLookupFunc(FeedbackLookupFunc);
  cIndicator_Phaser_B_FEEDBACK->setLookupFunc(FeedbackLookupFunc);
  // Each knob must stand beside its own pop-up, since the pairing decides which pop-up receives
  // which knob's bound value.
  setKnobPopups({{LFO1_RATE, cIndicator_LFO1_RATE},
                 {Phaser_A_DEPTH, cIndicator_Phaser_A_DEPTH},
                 {Phaser_A_FEEDBACK, cIndicator_Phaser_A_FEEDBACK},
                 {LFO2_RATE, cIndicator_LFO2_RATE},
                 {Phaser_B_DEPTH, cIndicator_Phaser_B_DEPTH},
                 {Phaser_B_FEEDBACK, cIndicator_Phaser_B_FEEDBACK}});
}

// ------------------------------------------------------------------ lookups

bool GetVintagePhaserTableValue(QString& text, int value, const char* const* table, int count) {
  return NS_Pedals::tableText(text, value, table, count);
}

bool GetDualPhaserTableValue(QString& text, int value, const char* const* table, int count) {
  return NS_Pedals::tableText(text, value, table, count);
}

// Knob value 0 reads "SYNC ON" and 251 is the last rate; 252 returns false.
bool Speed_LookupFunc(QString& text, int value) {
  return GetVintagePhaserTableValue(text, value, kSpeedTexts, kRateCount);
}

// Value 25 stands for 1.00 and comes out as " 1.00", padded to five characters; 250 gives "10.00"
// unpadded.
bool Manual_Depth_Feedback_Color_LookupFunc(QString& text, int value) {
  return GetVintagePhaserTableValue(text, value, kLevelTexts, kLevelCount);
}

bool Lfo1RateLookupFunc(QString& text, int value) {
  return GetDualPhaserTableValue(text, value, kLfo1Texts, kRateCount);
}

bool Lfo2RateLookupFunc(QString& text, int value) {
  return GetDualPhaserTableValue(text, value, kLfo2Texts, kRateCount);
}

// Depth starts at 1.00 rather than 0.00: value 125 gives 1.00 + 4.50, shown as " 5.50", where the
// feedback table has 5.00.
bool DepthLookupFunc(QString& text, int value) {
  return GetDualPhaserTableValue(text, value, kDepthTexts, kLevelCount);
}

bool FeedbackLookupFunc(QString& text, int value) {
  return GetDualPhaserTableValue(text, value, kLevelTexts, kLevelCount);
}
