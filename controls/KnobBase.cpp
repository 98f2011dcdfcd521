/*
 * Sets a knob's unbound starting state and keeps its picture properties: those that affect loading
 * or frame size call the subclass's adjustParams(), while choosing a column only repaints.
 */
#include "controls/KnobBase.h"

CKnobBase::CKnobBase(QWidget* parent) : QDial(parent) {
  setRange(kPlaceholderMin, kPlaceholderMax);
  setSingleStep(1);
  setPageStep(10);
  QAbstractSlider::setValue(kPlaceholderMin);
  setWrapping(false);
  setFocusPolicy(Qt::ClickFocus);
}

CKnobBase::~CKnobBase() = default;

QSize CKnobBase::sizeHint() const {
  if (!m_images.isEmpty() && m_images.first().width() > 0 && m_images.first().height() > 0)
    return m_images.first().size();
  return QSize(40, 30);
}

void CKnobBase::setPathPrefix(const QString& prefix) {
  if (prefix == m_pathPrefix) return;
  m_pathPrefix = prefix;
  adjustParams();
}

void CKnobBase::setImageLookup(bool on) {
  m_imageLookup = on;
  adjustParams();
}

void CKnobBase::setnSubImages(int n) {
  m_nSubImages = n;
  adjustParams();
}

void CKnobBase::setnImageCategories(int n) {
  // Only the low three bits count: 9 becomes 1, and 8 becomes 0, after which setCurrentImage()
  // refuses every column.
  m_nImageCategories = n & 7;
  adjustParams();
}

void CKnobBase::setCurrentImage(int column) {
  if (column < 0 || column >= m_nImageCategories) return;
  m_currentImage = column;
  update();
}
