/*
 * Shows one frame of a vertical strip, looked up in a four-entry table by surround mode. The mode
 * slot also renders that frame as the background picture and reports the 6.1 state, while the
 * plain setter only stores the mode and repaints.
 */
#include "controls/strip/SurroundPanel2.h"

#include <QPainter>

#include "controls/strip/StripCommon.h"

CSurroundPanel2::CSurroundPanel2(QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setFocusPolicy(Qt::ClickFocus);
}

void CSurroundPanel2::setSorroundMode(TSorroundMode mode) {
  m_mode = mode;
  update();
}

// The table starts as {1, 0, 1, 2}, so stereo and 5.1 share frame 1 until an index is set.
int CSurroundPanel2::currentFrame() const {
  const int m = int(m_mode);
  return m >= 0 && m <= 3 ? m_index[m] : 0;
}

void CSurroundPanel2::changeSurroundMode(int mode) {
  // A mode outside 0-3 keeps the current one.
  if (mode >= 0 && mode <= 3) m_mode = TSorroundMode(mode);
  const int frame = currentFrame();
  NS_Strip::updateErasePixmap(
      this, NS_Strip::eInstall,
      NS_Strip::cachedLook(
          QStringLiteral("CSurroundPanel2/%1/%2"), objectName(), int(m_mode), size(),
          [this, frame](QPainter& p) { NS_Strip::drawFrame(p, m_image, m_nSubImages, frame); }));
  update();
  emit is61CH(mode == 3);
}

void CSurroundPanel2::setImage(const QPixmap& strip) {
  m_image = strip;
  refit();
}

void CSurroundPanel2::setnSubImages(int n) {
  m_nSubImages = n;
  refit();
}

void CSurroundPanel2::refit() {
  // For a count below 1 fitToFrame would take the whole strip as the size.
  if (!m_image.isNull() && m_nSubImages > 0) NS_Strip::fitToFrame(this, m_image, m_nSubImages);
}

void CSurroundPanel2::paintEvent(QPaintEvent*) {
  QPainter p(this);
  NS_Strip::drawFrame(p, m_image, m_nSubImages, currentFrame());
}
