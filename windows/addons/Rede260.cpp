/*
 * Drives the two compressor editors, which share the same pattern of set-up, meter hookup and knee
 * stepping. The constructors build the form and run init(), which fixes the size and puts lamps
 * and knee switches in their zero state; ownPostInitialize() later assigns the meters to the
 * unit's channel on the server. The knee slots derive the next state from the lamp itself, while
 * the link slot keeps its state in m_link.
 */
#include "windows/addons/Rede260.h"

#include <QPalette>
#include <initializer_list>

#include "server/MemAPIBasic.h"

namespace {
const QColor kReadoutText(255, 255, 255);
const QColor kReadoutBackground(44, 43, 40);
constexpr int kKneeStates = 3;

// The knee state a lamp shows, advanced by one (0, 1, 2, 0, ...). A value
// beyond the three lamp pictures counts from its remainder.
int nextKnee(const StateDisplayWidget& lamp) {
  const int v = lamp.value();
  // The inner remainder can be negative in C++, so the count is added before the second one: -1
  // becomes 2 and then steps to 0, just as 5 does.
  return ((v % kKneeStates + kKneeStates) % kKneeStates + 1) % kKneeStates;
}
}  // namespace

void vireo_redeReadoutPalette(QWidget& readout) {
  QPalette p = readout.palette();
  // The disabled group is set too, so the read-outs keep their colours when the editor is greyed.
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(g, QPalette::WindowText, kReadoutText);
    p.setColor(g, QPalette::Window, kReadoutBackground);
  }
  readout.setPalette(p);
}

// -------------------------------------------------------------------- Rede260

Rede260::Rede260(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : AddOnEditorFrame(kOwnType, parent, flags) {
  setupUi(this);
  setObjectName(name ? QString::fromLatin1(name) : QString());
  // init() is virtual, but a call from the constructor runs this class's version even when a
  // derived object is being built.
  init();
}

void Rede260::init() {
  clearServer();
  setStaysOnTopAlone();
  setAttribute(Qt::WA_StaticContents);
  const QPixmap back(QStringLiteral(":/images/Rede260Back.png"));
  background_2->setPixmap(back);
  background->setPixmap(back);
  for (QWidget* w : std::initializer_list<QWidget*>{
           rede_thresholdLabel_1, rede_attackLabel_1, rede_releaseLabel_1, rede_ratioLabel_1,
           rede_outputLabel_1, rede_thresholdLabel_2, rede_attackLabel_2, rede_releaseLabel_2,
           rede_ratioLabel_2, rede_outputLabel_2})
    vireo_redeReadoutPalette(*w);
  // Freezes the size the form has just set, so setupUi() must have run before.
  fixToSize(width(), height());
  stateDisplayWidget1->setValue(0);
  stateDisplayWidget2->setValue(0);
  linkLED->setValue(0);
  linkLED_2->setValue(0);
  m_link = false;
  rede_swKneeButton_1->setState(false);
}

// Needs a server already stored, as the pointer is used without a test. The casts give the
// differing meter types one common element type for the list.
void Rede260::ownPostInitialize() {
  TMemAPIBasic* s = server();
  for (QObject* meter :
       {static_cast<QObject*>(redeGRMeter_1), static_cast<QObject*>(redeGRMeter_2),
        static_cast<QObject*>(redeLvlMeter_1), static_cast<QObject*>(redeLvlMeter_2)})
    s->assignServerChannel(meter, unit());
}

void Rede260::kneeButtonPushed() {
  stateDisplayWidget1->setValueFromData(nextKnee(*stateDisplayWidget1));
}

void Rede260::kneeButton2Pushed() { updateKneeDisplay2(nextKnee(*stateDisplayWidget2)); }

void Rede260::updateKneeDisplay2(int value) { stateDisplayWidget2->setValueFromData(value); }

void Rede260::linkButtonPushed() {
  // The flag is flipped first and both lamps are set from it, so after a push they agree with
  // linkFlag().
  m_link = !m_link;
  linkLED->setValue(m_link ? 1 : 0);
  linkLED_2->setValue(m_link ? 1 : 0);
}

// ------------------------------------------------------------------- Rede260s

Rede260s::Rede260s(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : AddOnEditorFrame(kOwnType, parent, flags) {
  setupUi(this);
  setObjectName(name ? QString::fromLatin1(name) : QString());
  init();
}

void Rede260s::init() {
  clearServer();
  setStaysOnTopAlone();
  setAttribute(Qt::WA_StaticContents);
  fixToSize(width(), height());
  background->setPixmap(QPixmap(QStringLiteral(":/images/Rede_background2.png")));
  for (QWidget* w :
       std::initializer_list<QWidget*>{rede_thresholdLabel, rede_attackLabel, rede_releaseLabel,
                                       rede_ratioLabel, rede_outputLabel})
    vireo_redeReadoutPalette(*w);
  stateDisplayWidget->setValue(0);
  rede_swKneeButton->setState(false);
}

void Rede260s::postInitialize(TMemAPIBasic& s) {
  // Compares addresses, so a different server still goes through the full binding.
  if (server() == &s) return;
  AddOnEditorFrame::postInitialize(s);
}

void Rede260s::ownPostInitialize() {
  TMemAPIBasic* s = server();
  for (QObject* meter : {static_cast<QObject*>(redeGRMeter), static_cast<QObject*>(redeLvlMeter_L),
                         static_cast<QObject*>(redeLvlMeter_R)})
    s->assignServerChannel(meter, unit());
}

void Rede260s::kneeButtonPushed() { updateKneeDisplay(nextKnee(*stateDisplayWidget)); }

void Rede260s::updateKneeDisplay(int value) { stateDisplayWidget->setValueFromData(value); }
