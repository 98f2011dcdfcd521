#include "windows/addons/PedalCommon.h"

#include "controls/strip/Indicator.h"
#include "server/Marshall.h"

PedalEditorFrame::PedalEditorFrame(int ownType, QWidget* parent, Qt::WindowFlags flags)
    : AddOnEditorFrame(ownType, parent, flags) {}

QList<CIndicator*> PedalEditorFrame::popups() const {
  QList<CIndicator*> out;
  for (const TPair& p : m_pairs)
    if (p.popup) out.append(p.popup.data());
  return out;
}

QAbstractSlider* PedalEditorFrame::knobOf(const CIndicator* popup) const {
  for (const TPair& p : m_pairs)
    if (p.popup == popup) return p.knob.data();
  return nullptr;
}

bool PedalEditorFrame::popupsHidden() const {
  for (const TPair& p : m_pairs)
    if (p.popup && !p.popup->isHidden()) return false;
  return true;
}

void PedalEditorFrame::setKnobPopups(std::initializer_list<TKnobPopup> pairs) {
  m_pairs.clear();
  for (const TKnobPopup& kp : pairs) {
    m_pairs.append(TPair{kp.knob, kp.popup, false});
    const int i = m_pairs.size() - 1;
    connect(kp.knob, &QAbstractSlider::valueChanged, this, [this, i] { m_pairs[i].seen = true; });
  }
}

void PedalEditorFrame::ownPostInitialize() {
  for (TPair& p : m_pairs) {
    if (p.seen || !p.knob || !p.popup) continue;
    p.seen = true;
    p.popup->setValue(p.knob->value());
  }
}

void PedalEditorFrame::hidePopups() {
  for (const TPair& p : m_pairs)
    if (p.popup) p.popup->hide();
}

void PedalEditorFrame::effectChanged() {
  // Widgets are touched only on the GUI thread; elsewhere the frame posts
  // the check there, and that run hides the pop-ups. They also go before the
  // check, so that a greyed snapshot of the editor never keeps one frozen.
  const bool gui = mainThreadRunning();
  if (gui) hidePopups();
  AddOnEditorFrame::effectChanged();
  if (gui) hidePopups();
}

bool NS_Pedals::tableText(QString& text, int value, const char* const* table, int count) {
  if (value < 0 || !table || value >= count) return false;
  const QString entry = QString::fromLatin1(table[value]);
  text = entry.size() == 4 ? QLatin1Char(' ') + entry : entry;
  return true;
}
