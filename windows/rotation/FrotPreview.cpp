/*
 * Plays and paints the field-rotation preview from effect parameters. A notifier calls a setter,
 * which reads and converts the value and, where needed, refills the step buffers or restarts the
 * cycle through checkOnceMode. The single-shot timer then drives rateTimerSlot, which moves the
 * buffer indexes, has getCurrAutoPrevData turn them into the frame in m_current, and asks for a
 * repaint. Painting moves nothing, so a new radius, ratio, offset or degree shows only once
 * getCurrAutoPrevData has run.
 */
#include "windows/rotation/FrotPreview.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "controls/BoundControl.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "windows/rotation/FrotTables.h"

using namespace NS_FrotTables;

namespace {
constexpr int kEffectElement = 87;
int g_stepInterval = 45;
int g_pauseInterval = 1000;
int roundAway(double v) { return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }
}  // namespace

void CFrotPreview::setIntervals(int stepMs, int pauseMs) {
  g_stepInterval = qMax(1, stepMs);
  g_pauseInterval = qMax(1, pauseMs);
}
int CFrotPreview::stepInterval() { return g_stepInterval; }
int CFrotPreview::pauseInterval() { return g_pauseInterval; }

CFrotPreview::CFrotPreview(QWidget* parent, const char* name) : QWidget(parent) {
  setObjectName(QString::fromLatin1(name ? name : ""));
  setFocusPolicy(Qt::ClickFocus);
  setNamedAddress(QStringLiteral("FEkEffect/"));
  m_rateTimer = new QTimer(this);
  connect(m_rateTimer, SIGNAL(timeout()), this, SLOT(rateTimerSlot()));
  m_rateTimer->setSingleShot(true);
  m_rateTimer->start(g_stepInterval);
  setAutoPrevBuffer();
  m_current = new AutoPrevData;
  m_radiusIndex = m_rratioIndex = m_offsetIndex = m_degreeIndex = 0;
  checkOnceMode();
  // The default degree speed of 20 has just switched once mode on. With the counters back at 0,
  // each tick takes the end branch of rateTimerSlot, so the figure rests until checkOnceMode runs
  // again.
  m_degreePause = m_countdown = m_period = m_cycleSpeed = 0;
}

CFrotPreview::~CFrotPreview() {
  delete m_rateTimer;
  delete m_current;
}

void CFrotPreview::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  // A rebinding replaces the notifiers of the previous one.
  for (const auto& n : m_notifiers) delete n.data();
  m_notifiers.clear();
  struct Link {
    int number;
    const char* slot;
  };
  // The number completes the parameter name, and the slot in the same row reads raw index number +
  // 15: 26 goes with read(41), 1 with read(16). The slots ignore their argument and fetch the
  // value themselves.
  static const Link links[] = {{26, SLOT(setIpModeOffset(int))}, {30, SLOT(setRotMode(int))},
                               {12, SLOT(setRadiusKey1(int))},   {13, SLOT(setRadiusKey2(int))},
                               {16, SLOT(setRratioKey1(int))},   {17, SLOT(setRratioKey2(int))},
                               {20, SLOT(setOffsetXKey1(int))},  {24, SLOT(setOffsetXKey2(int))},
                               {21, SLOT(setOffsetYKey1(int))},  {25, SLOT(setOffsetYKey2(int))},
                               {14, SLOT(setSpRadius(int))},     {18, SLOT(setSpRRatio(int))},
                               {22, SLOT(setSpOffset(int))},     {10, SLOT(setSpDegree(int))},
                               {11, SLOT(setPbModeDegree(int))}, {15, SLOT(setPbModeRadius(int))},
                               {19, SLOT(setPbModeRRatio(int))}, {23, SLOT(setPbModeOffset(int))},
                               {5, SLOT(setRadius(int))},        {6, SLOT(setRratio(int))},
                               {7, SLOT(setOffsetX(int))},       {8, SLOT(setOffsetY(int))},
                               {1, SLOT(setDegree(int))}};
  for (const Link& l : links)
    m_notifiers << CSimpleNotifier::Create(*server(), this,
                                           QStringLiteral("FEkEffect/kEffectParam%1").arg(l.number),
                                           channel(), l.slot);
  // Show the bound values at once rather than at the next step.
  getCurrAutoPrevData();
  update();
}

void CFrotPreview::process(const UINT8*, int, UInt32) {}

// Without a server or a valid channel the result is 0, which is not neutral to the callers:
// speedOf makes it -192 and offsetOf -63.
int CFrotPreview::read(int raw) const {
  TMemAPIBasic* s = server();
  return s && channel() >= 0 ? s->getIndParam(kEffectElement, unsigned(raw), channel(), 0) : 0;
}

// ------------------------------------------------------------------ setters

void CFrotPreview::setIpModeOffset(int) {
  m_ipModeOffset = read(41);
  checkOnceMode();
}
void CFrotPreview::setRotMode(int) {
  m_rotMode = read(45);
  setAutoPrevBuffer();
  getCurrAutoPrevData();
  update();
}
void CFrotPreview::setRadiusKey1(int) {
  const int v = read(27);
  // Zero or less keeps the previous key; 1 to 62 become 2 to 63, and larger values also give 63.
  if (v > 0) m_radiusKey1 = qMin(v, 62) + 1;
  setAutoPrevBuffer();
  checkOnceMode();
}
void CFrotPreview::setRadiusKey2(int) {
  const int v = read(28);
  if (v > 0) m_radiusKey2 = qMin(v, 62) + 1;
  setAutoPrevBuffer();
  checkOnceMode();
}
// The key r-ratios index the factor table: limited to its rows.
void CFrotPreview::setRratioKey1(int) {
  m_rratioKey1 = qBound(0, read(31), 18);
  setAutoPrevBuffer();
  checkOnceMode();
}
void CFrotPreview::setRratioKey2(int) {
  m_rratioKey2 = qBound(0, read(32), 18);
  setAutoPrevBuffer();
  checkOnceMode();
}
void CFrotPreview::setOffsetXKey1(int) {
  m_offsetXKey1 = offsetOf(read(35));
  setAutoPrevBuffer();
  checkOnceMode();
}
void CFrotPreview::setOffsetXKey2(int) {
  m_offsetXKey2 = offsetOf(read(39));
  setAutoPrevBuffer();
  checkOnceMode();
}
void CFrotPreview::setOffsetYKey1(int) {
  m_offsetYKey1 = offsetOf(read(36));
  setAutoPrevBuffer();
  checkOnceMode();
}
void CFrotPreview::setOffsetYKey2(int) {
  m_offsetYKey2 = offsetOf(read(40));
  setAutoPrevBuffer();
  checkOnceMode();
}
void CFrotPreview::setSpRadius(int) {
  // speedOf gives signed steps per tick: 64 stands still, 84 gives 60, 0 gives -192 and 127 gives
  // 189.
  m_spRadius = speedOf(read(29));
  checkOnceMode();
}
void CFrotPreview::setSpRRatio(int) {
  m_spRRatio = speedOf(read(33));
  checkOnceMode();
}
void CFrotPreview::setSpOffset(int) {
  m_spOffset = speedOf(read(37));
  checkOnceMode();
}
void CFrotPreview::setSpDegree(int) {
  m_spDegree = speedOf(read(25));
  checkOnceMode();
}
void CFrotPreview::setPbModeRadius(int) {
  m_pbModeRadius = read(30);
  checkOnceMode();
}
void CFrotPreview::setPbModeRRatio(int) {
  m_pbModeRRatio = read(34);
  checkOnceMode();
}
void CFrotPreview::setPbModeOffset(int) {
  m_pbModeOffset = read(38);
  checkOnceMode();
}
void CFrotPreview::setPbModeDegree(int) {
  m_pbModeDegree = read(26);
  checkOnceMode();
}
void CFrotPreview::setRadius(int) {
  const int v = read(20);
  m_radius = v < 0 ? 1 : qMin(v, 62) + 1;
  if (m_spRadius == 0) setAutoPrevBuffer();
}
void CFrotPreview::setRratio(int) {
  m_rratio = read(21);
  if (m_spRRatio == 0) setAutoPrevBuffer();
}
void CFrotPreview::setOffsetX(int) {
  m_offsetX = offsetOf(read(22));
  if (m_spOffset == 0) setAutoPrevBuffer();
}
void CFrotPreview::setOffsetY(int) {
  m_offsetY = offsetOf(read(23));
  if (m_spOffset == 0) setAutoPrevBuffer();
}
void CFrotPreview::setDegree(int) { m_degree = wrapDegree(read(16)); }
void CFrotPreview::setDegreeStep(int step) { m_degreeStep = step; }

// ------------------------------------------------------------------ motion

void CFrotPreview::setAutoPrevBuffer() {
  // Radius, ratio and line run from key 1 at index 0 to key 2 at index 3599. The degree makes one
  // turn, ten entries to a degree, and the circle starts at key 1 and passes key 2 half-way.
  const int X1 = m_offsetXKey1, X2 = m_offsetXKey2, Y1 = m_offsetYKey1, Y2 = m_offsetYKey2;
  const double half = 0.5 * std::sqrt(double(X2 - X1) * (X2 - X1) + double(Y2 - Y1) * (Y2 - Y1));
  // Direction of key 1 from the middle, in tenths of a degree, so that step 0 of the circle lands
  // on key 1. Keys (0, 63) and (0, -63) give g = 0 and half = 63: step 0 is (0, 63), step 900 (63,
  // 0), step 1800 (0, -63).
  const int g = int(std::atan2(double(X1 - X2), double(Y1 - Y2)) * 572.957795785523);
  const int midX = (X1 + X2) / 2, midY = (Y1 + Y2) / 2;
  const bool clv = m_rotMode != 0 && m_rratio >= 0 && m_rratio <= 18;
  const RratioFactor f1 = factorsOf(m_rratioKey1), f2 = factorsOf(m_rratioKey2);
  for (int i = 0; i < kSteps; ++i) {
    const int h = i / 10;
    m_degreeBuffer[i] = clv ? clvDegree(m_rratio, h) : h;
    // Dividing by the last index makes the final entry exactly key 2; multiplying first keeps the
    // fraction until the end.
    m_radiusBuffer[i] = m_radiusKey1 + ((m_radiusKey2 - m_radiusKey1) * i) / 3599;
    m_rratioX[i] = double(f1.width + (f2.width - f1.width) * float(i) / 3599.0f);
    m_rratioY[i] = double(f1.depth + (f2.depth - f1.depth) * float(i) / 3599.0f);
    m_lineX[i] = X1 + (i * (X2 - X1)) / 3599;
    m_lineY[i] = Y1 + (i * (Y2 - Y1)) / 3599;
    const double t = (g + i) * 6.2831853 / 3600;
    m_circleX[i] = midX + int(std::sin(t) * half);
    m_circleY[i] = midY + int(std::cos(t) * half);
  }
}

void CFrotPreview::startIndexes() {
  // A once motion with a negative speed starts at the far end and runs down. The degree uses 3600,
  // the completed turn, which wraps to entry 0 when the buffer is read.
  m_radiusIndex = m_pbModeRadius == 0 && m_spRadius < 0 ? 3599 : 0;
  m_rratioIndex = m_pbModeRRatio == 0 && m_spRRatio < 0 ? 3599 : 0;
  m_offsetIndex = m_pbModeOffset == 0 && m_spOffset < 0 ? 3599 : 0;
  m_degreeIndex = m_pbModeDegree == 0 && m_spDegree < 0 ? 3600 : 0;
}

void CFrotPreview::checkOnceMode() {
  // One part in once mode with a speed other than 0 is enough to make the whole preview play in
  // cycles and start over here. Otherwise the indexes and the timer go on untouched.
  const int speeds[4] = {m_spRadius, m_spRRatio, m_spOffset, m_spDegree};
  const int modes[4] = {m_pbModeRadius, m_pbModeRRatio, m_pbModeOffset, m_pbModeDegree};
  bool any = false;
  for (int i = 0; i < 4; ++i) any = any || (modes[i] == 0 && speeds[i] != 0);
  if (!any) {
    m_onceMode = false;
    return;
  }
  m_onceMode = true;
  // The slowest moving part sets the cycle length, and looping or returning parts count at half
  // speed. A once radius at 60 with a returning degree at 30 gives c = 15 and 240 ticks, time for
  // the degree to go out and back.
  double c = 189;
  for (int i = 0; i < 4; ++i) {
    if (speeds[i] == 0) continue;
    const double measure = modes[i] == 0 ? std::abs(speeds[i]) : std::abs(speeds[i]) * 0.5;
    c = std::min(c, measure);
  }
  m_period = int(3600 / c);
  // Applies only to a forward once degree that sets the minimum, so the divisor is not 0. Speed 30
  // with step 15 gives 120 + 150 / 30 + 1 = 126 ticks.
  if (c == double(m_spDegree)) m_period += (m_degreeStep * 10) / m_spDegree + 1;
  m_countdown = m_period;
  // start() replaces a pending timeout, so a burst of changes holds the start position until one
  // pause after the last.
  m_rateTimer->start(g_pauseInterval);
  startIndexes();
  getCurrAutoPrevData();
  update();
  m_cycleSpeed = int(c);
}

void CFrotPreview::advance(int& p, int s, bool& forward, int mode) {
  // Mode 1 turns at whichever end is hit, so negative speeds work too. In mode 2, 3590 + 60 wraps
  // to 50 and 10 - 60 to 3550. Other modes stay at the end they reach.
  if (mode == 1) {
    p = forward ? p + s : p - s;
    if (p > 3599) {
      forward = !forward;
      p = 3599;
    } else if (p < 0) {
      forward = !forward;
      p = 0;
    }
  } else if (mode == 2) {
    p += s;
    if (p >= 3600) p %= 3600;
    if (p < 0) p += 3600;
  } else {
    p = qBound(0, p + s, 3599);
  }
}

void CFrotPreview::chgCurrBufIdx() {
  advance(m_radiusIndex, m_spRadius, m_radiusForward, m_pbModeRadius);
  advance(m_rratioIndex, m_spRRatio, m_rratioForward, m_pbModeRRatio);
  advance(m_offsetIndex, m_spOffset, m_offsetForward, m_pbModeOffset);
  // The degree comes last because its branch can return early, which would skip any part handled
  // after it.
  const int s = m_spDegree;
  int& q = m_degreeIndex;
  if (m_pbModeDegree == 1) {
    if (m_degreePause > 0) {
      q = 3600;
      --m_degreePause;
      return;
    }
    // A speed turned to zero (64) holds the motion where it is.
    if (s == 0) return;
    q = m_degreeForward ? q + s : q - s;
    if (q >= 3600) {
      // Ticks to wait at the full turn: step 15 at speed 30 gives 150 / 30 = 5.
      m_degreePause = std::abs((m_degreeStep * 10) / s);
      m_degreeForward = !m_degreeForward;
      q = 3600;
    } else if (q < 0) {
      m_degreeForward = !m_degreeForward;
      // Indexes below one degree step are all drawn as 0 degrees, so the way up begins at the next
      // visible step.
      q = m_degreeStep * 10;
    }
  } else if (m_pbModeDegree == 2) {
    q += s;
    if (q >= 3600) q %= 3600;
    if (q < 0) q += 3600;
  } else {
    q = qBound(0, q + s, 3600);
  }
}

void CFrotPreview::getCurrAutoPrevData() {
  const int v = m_spRadius != 0 ? m_radiusBuffer[m_radiusIndex % kSteps] : m_radius;
  double w, d;
  if (m_spRRatio != 0 || m_rratio < 0 || m_rratio > 18) {
    w = m_rratioX[m_rratioIndex % kSteps];
    d = m_rratioY[m_rratioIndex % kSteps];
  } else {
    w = double(rratioFactors[m_rratio].width);
    d = double(rratioFactors[m_rratio].depth);
  }
  int x, y;
  if (m_spOffset != 0) {
    const int j = m_offsetIndex % kSteps;
    x = m_ipModeOffset != 0 ? m_circleX[j] : m_lineX[j];
    y = m_ipModeOffset != 0 ? m_circleY[j] : m_lineY[j];
  } else {
    x = m_offsetX;
    y = m_offsetY;
  }
  // The circle can leave the field: keys (-63, -63) and (63, 63) give it a radius of 89.
  x = qBound(-63, x, 63);
  y = qBound(-63, y, 63);
  m_current->radius = int(v * kScale);
  m_current->xScale = w;
  m_current->yScale = d;
  m_current->offsetX = int(x * kScale);
  m_current->offsetY = int(-y * kScale);
  if (m_spDegree != 0) {
    const int e = m_degreeIndex;
    // Snaps the index down to whole degree steps: step 15 makes S 150, so index 1234 reads entry
    // 1200. The double modulo takes 3600 to 0 and keeps a negative index in range.
    const int S = m_degreeStep > 0 ? m_degreeStep * 10 : 10;
    m_current->degree = m_degreeBuffer[(((e - e % S) % kSteps) + kSteps) % kSteps];
  } else if (m_rotMode != 0) {
    m_current->degree = clvDegree(m_rratio, m_degree);
  } else {
    m_current->degree = m_degree;
  }
}

void CFrotPreview::rateTimerSlot() {
  if (m_onceMode) {
    const int n = m_countdown--;
    if (n <= 0) {
      const int speeds[4] = {m_spRadius, m_spRRatio, m_spOffset, m_spDegree};
      // The period is rounded down, so the part that sets it can stop short: at speed 189, 19
      // ticks reach only 3591. Parts matching the cycle speed, whole or halved, are therefore put
      // on an end position.
      const auto ends = [&](int s) {
        return std::abs(s) == m_cycleSpeed || std::abs(s) / 2 == m_cycleSpeed;
      };
      if (ends(speeds[0]) && m_pbModeRadius == 0) m_radiusIndex = speeds[0] < 0 ? 0 : 3599;
      if (ends(speeds[1]) && m_pbModeRRatio == 0) m_rratioIndex = speeds[1] < 0 ? 0 : 3599;
      if (ends(speeds[2])) m_offsetIndex = m_pbModeOffset != 0 || speeds[2] >= 0 ? 3599 : 0;
      if (ends(speeds[3])) m_degreeIndex = m_pbModeDegree != 0 || speeds[3] >= 0 ? 3600 : 0;
      // The frame must be taken before startIndexes: the pause shows the end while the indexes
      // already stand at the start.
      getCurrAutoPrevData();
      update();
      m_countdown = m_period;
      startIndexes();
      m_rateTimer->start(g_pauseInterval);
      return;
    }
    if (n <= m_period) chgCurrBufIdx();
  } else {
    chgCurrBufIdx();
  }
  getCurrAutoPrevData();
  update();
  m_rateTimer->start(g_stepInterval);
}

// ------------------------------------------------------------------ drawing

void CFrotPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  repaintScreenPrimitive(p);
}

QImage CFrotPreview::lookupPixmapInCache() {
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  repaintScreenPrimitive(p);
  return image;
}

void CFrotPreview::repaintScreenPrimitive(QPainter& p, const QRect*) {
  NS_Bound::drawParentBackground(this, p);
  // An exception must not escape into Qt's event handling. Saving here lets the restore below undo
  // a pen or brush set before a failure.
  p.save();
  try {
    drawShapes(p);
  } catch (const std::exception& e) {
    // The figure is skipped; the preview and its window stay up.
    ++m_failures;
    if (!m_logged) qWarning("CFrotPreview: frame skipped: %s", e.what());
    m_logged = true;
  } catch (...) {
    ++m_failures;
    if (!m_logged) qWarning("CFrotPreview: frame skipped");
    m_logged = true;
  }
  p.restore();
}

void CFrotPreview::drawShapes(QPainter& p) {
  const AutoPrevData& f = *m_current;
  QPen pen(QColor(0, 255, 255), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const double Rx = std::max(1.0, f.radius * f.xScale + 0.5);
  const double Ry = std::max(1.0, f.radius * f.yScale + 0.5);
  const int cx = 56 + f.offsetX, cy = 55 + f.offsetY;
  const int left = int(cx - Rx + 1), top = int(cy - Ry + 1);
  p.drawEllipse(QRect(QPoint(left, top), QPoint(left + int(2 * Rx), top + int(2 * Ry))));

  pen.setWidth(1);
  p.setPen(pen);
  const int D = f.degree;
  const double t = std::tan(D * kPi / 180);
  // Height at which the ray D degrees clockwise from the top meets the ellipse. The root is
  // positive, so the lower half turns the sign. For Rx = Ry = 20.5, D = 45 gives dx and dy near
  // 14.5, and D = 135 the same dx with dy near -14.5.
  double dy = Rx * Ry / std::sqrt(Rx * Rx + t * t * Ry * Ry);
  const bool lower = D >= 91 && D <= 270;
  if (lower) dy = -dy;
  double dx;
  if (D == 90)
    dx = Rx;
  else if (D == 270)
    dx = -Rx;
  else
    dx = std::tan((lower ? D - 180 : D) * kPi / 180) * dy;
  p.drawLine(cx, cy, cx + int(dx), cy - int(dy));

  const int kx1 = int(m_offsetXKey1 * kScale), ky1 = int(m_offsetYKey1 * kScale);
  const int kx2 = int(m_offsetXKey2 * kScale), ky2 = int(m_offsetYKey2 * kScale);
  // 53 and 52 are the centre (56, 55) less 3, which centres the 7-pixel squares on their keys.
  p.fillRect(QRect(kx1 + 53, 52 - ky1, 7, 7), QColor(0, 255, 255));
  p.fillRect(QRect(kx2 + 53, 52 - ky2, 7, 7), QColor(0, 255, 255));

  p.setPen(QPen(QColor(29, 57, 121), 1));
  const QPoint P1(kx1 + 56, 55 - ky1), P2(kx2 + 56, 55 - ky2);
  if (m_ipModeOffset != 0) {
    const double dX = m_offsetXKey2 - m_offsetXKey1, dY = m_offsetYKey2 - m_offsetYKey1;
    const double rho = 0.5 * std::sqrt(dX * dX + dY * dY) * kScale + 0.5;
    const int l = roundAway(P1.x() / 2.0) + roundAway(P2.x() / 2.0) - int(rho);
    const int tp = roundAway(P1.y() / 2.0) + roundAway(P2.y() / 2.0) - int(rho) + 1;
    p.drawEllipse(QRect(QPoint(l, tp), QPoint(l + int(2 * rho), tp + int(2 * rho))));
  } else {
    p.drawLine(P1, P2);
  }
}
