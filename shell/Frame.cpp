/*
 * Paints a panel in the first way that applies: picture, plain widget, rounded fill. The setters
 * store a value and schedule a repaint, so paintEvent works from stored state alone. The helpers
 * at the end change a widget's palette instead.
 */
#include "shell/Frame.h"

#include <QPainter>

CFrame::CFrame(QWidget* parent) : QFrame(parent, Qt::WindowFlags()) {}

CFrame::~CFrame() = default;

void CFrame::setPaletteBackgroundPixmap(const QPixmap& pixmap) {
  m_pixmap = pixmap;
  update();
}

void CFrame::setinsideColor(const QColor& color) {
  if (color != m_insideColor) m_insideColor = color;
  update();
}

void CFrame::setxRnd(unsigned int rndVal) {
  if (rndVal < 100 && rndVal != m_xRnd) m_xRnd = rndVal;
  update();
}

void CFrame::setyRnd(unsigned int rndVal) {
  if (rndVal < 100 && rndVal != m_yRnd) m_yRnd = rndVal;
  update();
}

void CFrame::paintEvent(QPaintEvent* event) {
  if (!m_pixmap.isNull()) {
    QPainter p(this);
    p.drawPixmap(0, 0, m_pixmap);
    return;
  }
  // Only both at 0 leave the fill out; with just one at 0 it is drawn with square corners.
  if (m_xRnd == 0 && m_yRnd == 0) {
    QWidget::paintEvent(event);
    return;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(m_insideColor);
  p.setBrush(QBrush(m_insideColor, Qt::SolidPattern));
  // At 25 each, a panel 200 wide and 80 high gets radii of 25 and 10 pixels.
  p.drawRoundedRect(QRectF(0, 0, width(), height()), m_xRnd, m_yRnd, Qt::RelativeSize);
}

namespace widgetUtl {

void setPaletteBackgroundColor(QWidget& w, const QColor& c) {
  QPalette pal = w.palette();
  pal.setBrush(QPalette::All, w.backgroundRole(), QBrush(c, Qt::SolidPattern));
  w.setPalette(pal);
}

void setPaletteForegroundColor(QWidget& w, const QColor& c) {
  QPalette pal = w.palette();
  pal.setBrush(QPalette::All, w.foregroundRole(), QBrush(c, Qt::SolidPattern));
  w.setPalette(pal);
}

void setPaletteBackgroundPixmap(QWidget& w, const QPixmap& p) {
  QPalette pal = w.palette();
  // A null picture neither removes an earlier brush nor turns the background fill off.
  if (!p.isNull()) {
    pal.setBrush(QPalette::All, w.backgroundRole(), QBrush(p));
    w.setAutoFillBackground(true);
  }
  w.setPalette(pal);
  w.update();
}

}  // namespace widgetUtl
