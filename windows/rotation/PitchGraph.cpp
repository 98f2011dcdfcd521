/*
 * Turns the sampled positions of the sound source into one pitch row per column and paints them as
 * a curve with a transit marker. calculatePitch reads the movement's parameters, fills the rows
 * and the marker column, then repaints. paintEvent works only from those stored values, so a
 * changed parameter shows only after another calculatePitch.
 */
#include "windows/rotation/PitchGraph.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "controls/addon/EffectTime.h"
#include "server/Utilities.h"

using AutoDopplerHelpers::Pi;
using AutoDopplerHelpers::Point;

const double CPitchGraph::SoundSpeed = 3400;

CPitchGraph::CPitchGraph(QWidget* parent, const char* name) : QWidget(parent) {
  setObjectName(QString::fromLatin1(name ? name : ""));
  m_label = NS_Utilities::loadPixmap(QStringLiteral(":/images/AutoDoppler/atdp_txt_trn.png"));
  if (!m_label.isNull()) {
    const QImage img = m_label.toImage();
    // The colour of pixel (0, 5) becomes transparent; the height test keeps that pixel inside the
    // image.
    if (img.width() > 0 && img.height() > 5)
      m_label.setMask(m_label.createMaskFromColor(img.pixelColor(0, 5), Qt::MaskInColor));
  }
  if (parent) {
    const QPixmap texture = parent->palette().brush(parent->backgroundRole()).texture();
    if (!texture.isNull()) m_background = texture.copy(536, 66, Columns, 78);
  }
}

CPitchGraph::~CPitchGraph() = default;

void CPitchGraph::setRows(const int (&rows)[Columns]) {
  for (int i = 0; i < Columns; ++i) m_pitch[i] = rows[i];
}

// Whole blocks of 600 ticks and the remainder are converted separately in integers: 1500 ticks at
// 30 fps give 30 * 2 + 300 / 20 = 75 frames.
qint64 CPitchGraph::framesOfMovement(qint64 d, int fps) {
  if (fps <= 0) return 0;
  return fps * (d / 600) + (d % 600) / (600 / fps);
}

void CPitchGraph::calculatePitch() {
  m_enabled = isEnabledAutoDoppler();
  const double a = AutoDopplerHelpers::decodeCurve(getCurve());
  const double theta = getAngle() * Pi / 180;
  const Point o = getOffsetPoint();
  const double v = getSpeed() * 1000 / 3600 * 10;
  const qint64 ts = getStartTime() & NS_EffectTime::kTickMask;
  const qint64 tt = getTransitTime() & NS_EffectTime::kTickMask;
  const qint64 te = getEndTime() & NS_EffectTime::kTickMask;
  // The else branch runs only with te > ts, so its divisor is never zero. A transit at the very
  // end gives column 103, one past the last.
  if (tt < ts || te < tt || (ts == te && te == tt))
    m_transitColumn = -1;
  else
    m_transitColumn = int(std::trunc(double(tt - ts) / double(te - ts) * Columns));
  const int fps = NS_EffectTime::framesPerSecond(getTimeRefFrames());
  const qint64 d = te - ts;
  const qint64 frames = framesOfMovement(d, fps);
  const std::deque<Point>& buffer =
      AutoDopplerHelpers::getSoundSourcePosBuffer(getMemAPIunitNumber());
  const int H = (height() - 13) / 2;
  const bool flat = !m_enabled || te <= ts || frames > qint64(buffer.size()) || buffer.empty();
  const double c = std::cos(theta), s = std::sin(theta);
  const int w = width() > 0 ? width() : Columns;
  for (int i = 0; i < Columns; ++i) {
    if (flat) {
      m_pitch[i] = H;
      continue;
    }
    // Sample indexes stay inside the buffer whatever the graph's width.
    qint64 j = qint64(std::trunc(i * (double(frames) / w)));
    j = qBound<qint64>(0, j, qint64(buffer.size()) - 1);
    const Point q = buffer[size_t(j)];
    const double e = (q.x - o.x) * c - (q.y - o.y) * s - 1;
    // A point of the parabola a * e * e, one unit back from q along the rotated axis; the change
    // in distance from the origin over this step gives the radial speed.
    const Point q2(o.x + e * c + a * e * e * s, o.y + a * e * e * c - e * s);
    const double dr = q.length() - q2.length();
    const double step = (q - q2).length();
    double p = 0;
    if (step > 0 && v > 0) {
      const double vr = dr / (step / v);
      const double ratio = (SoundSpeed - vr) / SoundSpeed;
      // This is minus log2 of the ratio: 0.5 gives 1, which with H = 32 lands on row 64, while no
      // shift gives row 32. A ratio of zero or less has no logarithm, so -8 stands in.
      p = ratio > 0 ? std::log10(ratio) / -0.3010299956639812 : -8;
    }
    const double r = std::trunc(p * H + H);
    m_pitch[i] = int(qBound(-1e6, r, 1e6));
  }
  repaint();
}

void CPitchGraph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!m_background.isNull()) p.drawPixmap(0, 0, m_background);
  p.setPen(QPen(QColor(215, 225, 245), 0));
  const int t = m_transitColumn;
  if (t >= 0) {
    // From column 100 on, the label is cut to end at the graph's right edge: at 103 it starts at
    // 100 and is 3 pixels wide.
    if (!m_label.isNull())
      p.drawPixmap(QPoint(t - 3, LabelRow), m_label, QRect(0, 0, t >= 100 ? 106 - t : 7, 9));
    p.drawLine(t, 0, t, CurveBottom);
  }
  p.setPen(QPen(QColor(108, 13, 107), 0));
  for (int i = 0; i + 1 < Columns; ++i) {
    int y0 = m_pitch[i], y1 = m_pitch[i + 1];
    if ((y0 >= 66 && y1 >= 66) || (y0 < 0 && y1 < 0)) continue;
    y0 = qBound(0, y0, int(CurveBottom));
    y1 = qBound(0, y1, int(CurveBottom));
    p.drawLine(i, y0, i + 1, y1);
  }
  p.end();
}

void CPitchGraph::resizeEvent(QResizeEvent* e) { QWidget::resizeEvent(e); }
