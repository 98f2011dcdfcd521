// The room view's model: binding, parameters to view state, the console
// maths, marks, guide bookkeeping and the draw timers.
#include "windows/room/RoomERPositionView.h"

#include <QBitmap>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QTimerEvent>
#include <cmath>

#include "controls/BoundControl.h"
#include "controls/addon/AddOnEditor.h"
#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "server/ParamInfo.h"
#include "server/Utilities.h"
#include "windows/room/RoomERPositionMark.h"

namespace {

constexpr int kEffectElement = 87;
constexpr int kSurroundElement = 19;
// The named interval of the draw timers: a zero interval is unpaced here.
int g_drawInterval = 16;

// atan(k / 128) in whole degrees, k = 0..128.
int degTable(int k) {
  // Built once, on the first call. The input is a ratio in 128ths no larger than 1, so the results
  // run from 0 to 45 degrees: k = 74 is 0.578 and gives 30, k = 128 gives 45.
  static const std::array<int, 129> table = [] {
    std::array<int, 129> t{};
    for (int i = 0; i <= 128; ++i)
      t[size_t(i)] = int(std::lround(std::atan(i / 128.0) * 180.0 / M_PI));
    return t;
  }();
  return table[size_t(qBound(0, k, 128))];
}

QPixmap keyed(const QString& name, int x, int y) {
  QPixmap p = NS_Utilities::loadPixmap(QStringLiteral(":/images/RoomER/") + name);
  maskKeyColour(p, x, y);
  return p;
}

}  // namespace

// Takes effect at the next startDrawTimer(); a timer that is already running keeps its old
// interval. Negative values become 0.
void CRoomERPositionView::setDrawInterval(int ms) { g_drawInterval = qMax(0, ms); }
int CRoomERPositionView::drawInterval() { return g_drawInterval; }

CRoomERPositionView::CRoomERPositionView(QWidget* parent, const char* name) : QFrame(parent) {
  setObjectName(QString::fromLatin1(name ? name : ""));
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
  setNamedAddress(QStringLiteral("FEkEffect/"));
  // A Command press is a guide-line drag here, never the reset gesture; the
  // press still takes the view's undo snapshot.
  setNumDefaultKind(0);
  m_src = keyed(QStringLiteral("rmer_pnt_src.png"), 0, 0);
  m_lis = keyed(QStringLiteral("rmer_pnt_lis.png"), 0, 0);
  m_sgh = keyed(QStringLiteral("rmer_pnt_sgh.png"), 0, 0);
  m_lgh = keyed(QStringLiteral("rmer_pnt_lgh.png"), 0, 0);
  const char* keys[2][3] = {{"rmer_pnt_sks.png", "rmer_pnt_sk1.png", "rmer_pnt_sk2.png"},
                            {"rmer_pnt_lks.png", "rmer_pnt_lk1.png", "rmer_pnt_lk2.png"}};
  for (int a = 0; a < 2; ++a)
    for (int k = 0; k < 3; ++k) m_keys[a][k] = keyed(QLatin1String(keys[a][k]), 0, 0);
  m_roomHandle = keyed(QStringLiteral("rmer_hnd_rom.png"), 0, 9);
  m_trajHandle = keyed(QStringLiteral("rmer_hnd_trj.png"), 0, 9);
  const char* idc[3] = {"rmer_idc_sft.png", "rmer_idc_cmd.png", "rmer_idc_opt.png"};
  for (int i = 0; i < 3; ++i)
    m_idc[i] = NS_Utilities::loadPixmap(QStringLiteral(":/images/RoomER/") + QLatin1String(idc[i]));
  m_names[0] = NS_Utilities::loadPixmap(QStringLiteral(":/images/RoomER/rmer_idc_name_l.png"));
  m_names[1] = NS_Utilities::loadPixmap(QStringLiteral(":/images/RoomER/rmer_idc_name_r.png"));
  m_cursorShift = keyed(QStringLiteral("rmer_cur_arw_sft.png"), 16, 0);
  // A one-pixel checkerboard, opaque where x + y is even and clear elsewhere, 281 pixels square to
  // cover the drawing area 21-301 with both edges counted.
  QImage stipple(281, 281, QImage::Format_ARGB32);
  for (int y = 0; y < 281; ++y)
    for (int x = 0; x < 281; ++x)
      stipple.setPixel(x, y, (x + y) % 2 == 0 ? qRgba(160, 160, 192, 255) : qRgba(0, 0, 0, 0));
  m_stipple = QPixmap::fromImage(stipple);
  for (auto& a : m_arrowHeads) a = QPolygon(3);
  // The store is shared, so a mark set in another window also redraws this view and is passed on
  // through its own markChanged.
  connect(&CRoomERPositionMark::instance(), &CRoomERPositionMark::markChanged, this,
          &CRoomERPositionView::markChange);
}

CRoomERPositionView::~CRoomERPositionView() {
  grabKeys(false);
  stopDrawTimers();
}

// ------------------------------------------------------------------ binding

void CRoomERPositionView::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  // The list holds just the notifiers of the latest binding. Its parameters are the ones process()
  // writes out; those bound further down only trigger valueChange().
  m_copyNotifiers.clear();
  TMemAPIBasic& s = *server();
  for (int n : {1, 2, 3, 5, 6, 7, 10, 18, 30, 31, 32})
    m_copyNotifiers << CSimpleNotifier::Create(
        s, this, QStringLiteral("FEkEffect/kEffectParam%1").arg(n), channel(), SLOT(valueChange()));
  for (int n : {4, 9, 13, 14, 19, 20, 22, 23, 24})
    CSimpleNotifier::Create(s, this, QStringLiteral("FEkEffect/kEffectParam%1").arg(n), channel(),
                            SLOT(valueChange()));
  // The surround mode belongs to the scene, not to the unit, so it is bound on channel 0 instead
  // of channel(); valueChange() reads it the same way.
  CSimpleNotifier::Create(s, this, QStringLiteral("00kSceneSurroundMode/kSurroundMode"), 0,
                          SLOT(valueChange()));
}

void CRoomERPositionView::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::resolved(*this) || !mainThreadRunning()) return;
  if (operation != eProcessCopy || !data) return;
  // For a copy operation the data pointer carries a QDataStream, not bytes. The values go out in
  // the order of m_copyNotifiers, so reordering the list in connectMemAPI() changes the stream's
  // layout.
  auto* stream = reinterpret_cast<QDataStream*>(const_cast<UINT8*>(data));
  for (const QPointer<CSimpleNotifier>& n : m_copyNotifiers)
    if (n) TParamInfoWriter(*n, n->getValue(), stream, -1);
}

bool CRoomERPositionView::online() const {
  return server() && server()->onlineSwitch() && server()->consolePresent();
}

bool CRoomERPositionView::writeParam(int raw, int value) {
  TMemAPIBasic* s = server();
  if (!s) return false;
  // Between beginWrites() and endWrites() valueChange() returns at once, so a notification raised
  // by this write cannot re-enter it. The pair does not nest: an inner endWrites() turns
  // notifications back on for the outer one too. The true result only says that a server was
  // there.
  beginWrites();
  s->setIndParam(kEffectElement, raw, channel(), value, s->dirtyAllFlags(), ePostSend);
  endWrites();
  return true;
}

// ------------------------------------------------------------------ maths

int CRoomERPositionView::unitToPixel(int v) {
  // The centre 63 lands on pixel 161, and the ends 0 and 126 on 35 and 287, so a point at the
  // limit stays 14 pixels inside the drawing area 21-301.
  const float product = float(v - 63) * 255.0f / 127.0f;
  return int(std::trunc(double(product) + 161.5));
}

int CRoomERPositionView::pixelDeltaToUnits(int d) {
  // Truncation goes toward zero, so 127.5 is added first to keep the sum positive and 127 is taken
  // off again; small negative deltas then round like positive ones. A delta of -1 gives 0 and -2
  // gives -1, just as 1 gives 0 and 2 gives 1.
  return int(std::trunc(double(float(d) * 127.0f / 255.0f) + 127.5)) - 127;
}

int CRoomERPositionView::pixelToUnits(int p) {
  // Undoes unitToPixel() at the ends and the centre: 35, 161 and 287 give 0, 63 and 126. The
  // result is not limited to that range: the area's edge, pixel 301, gives 133.
  return int(std::trunc(double(float(p - 161) * 127.0f / 255.0f) + 63.5));
}

int CRoomERPositionView::getDegFirmware(int a, int b) {
  // 64-bit quotients: the indexes stay in 0..128 for any int inputs.
  const qint64 A = a, B = b;
  // On this axis there is nothing to divide by. 0, 0 counts as 180.
  if (a == 0) return b > 0 ? 0 : 180;
  // The angle starts at positive b and grows toward positive a. Each quadrant divides the smaller
  // side by the larger, which keeps the index within 128: a = 1, b = 2 gives index 64 and 27
  // degrees.
  if (b >= 0 && a > 0) return B > A ? degTable(int(128 * A / B)) : 90 - degTable(int(128 * B / A));
  if (b >= 0 && a < 0)
    return -A < B ? 360 - degTable(int(128 * -A / B)) : 270 + degTable(int(128 * B / -A));
  if (b < 0 && a > 0)
    return -B > A ? 180 - degTable(int(128 * A / -B)) : 90 + degTable(int(128 * -B / A));
  return B > A ? 270 - degTable(int(128 * -B / -A)) : 180 + degTable(int(128 * -A / -B));
}

int CRoomERPositionView::getLengthFirmware(int x, int y) {
  // An integer square root of x * x + y * y in four steps: scale up, approximate by a series,
  // correct once, scale back. For 3 and 4 the sum 25 ends as 5.
  quint32 s = quint32(x) * quint32(x) + quint32(y) * quint32(y);
  if (s < 2) return int(s);
  quint32 m = 0, c = 0;
  // Shifts the sum left until its top bit is set and counts the shifts in c; m keeps the value
  // from before the last shift. 25 takes 27 shifts.
  do {
    m = s;
    s = m << 1;
    ++c;
  } while (qint32(s) > 0);
  // d is how far the scaled value lies below 1, in 65536ths. The terms are the series of the root
  // of 1 - d: d/2, d^2/8, d^3/16, 5d^4/128 and 7d^5/256, where 0xB333 stands for the factor 0.7
  // between the last two.
  const quint32 d = (~(m >> 15)) & 0xFFFF;
  const quint32 t1 = ((d >> 1) * d) >> 18;
  const quint32 t2 = (t1 * d) >> 17;
  const quint32 t3 = ((((t2 * d) >> 3) & 0x3FFE000) * 5) >> 16;
  const quint32 t4 = (((t3 * d) >> 16) * 0xB333) >> 16;
  const quint32 r = (~((d >> 1) + t1 + t2 + t3 + t4)) & 0xFFFF;
  // One Newton correction. The difference is signed because r may be too large, and the shift by
  // 17 divides by twice a root taken as about 65536.
  const qint32 diff = qint32(s - r * r);
  const quint32 v = r + quint32(diff >> 17);
  // The root carries half of the c shifts. An odd shift is left over as a factor of the root of 2,
  // removed by 0xB505 / 65536, about 0.7071: for 25 the first step gives 7, the second 5.
  quint32 q = (v & 0xFFFF) >> (c >> 1);
  if (c & 1) q = (q * 0xB505 + 0x8000) >> 16;
  return int(q & 0xFFFF);
}

namespace {
int rnd(float v) { return int(v >= 0 ? std::trunc(v + 0.5f) : std::trunc(v - 0.5f)); }
}  // namespace

QPoint CRoomERPositionView::getRotatePoint(float a, float b, int deg) {
  // At 0 degrees the result is the input mirrored through the origin, at 180 the input itself: 3,
  // 4 gives -3, -4 at 0, 4, -3 at 90 and 3, 4 at 180.
  const float r = std::sqrt(a * a + b * b);
  const float theta = float(double(std::atan2(-a, -b)) + (360 - deg) * M_PI / 180.0);
  return QPoint(rnd(std::sin(theta) * r), rnd(std::cos(theta) * r));
}

void CRoomERPositionView::roomGeometry(int aspect, QRect& room, int& lrLimit, int& frLimit) {
  const int a = qBound(0, aspect, 60);
  // Below 30 the room keeps its full width and loses depth; above 30 it is the other way round.
  // Aspect 0 gives e = 70.25, rows 126-195 and frLimit 10, so a point at the limit still stands 14
  // or 15 pixels off the wall, as it does in the square room.
  if (a < 30) {
    const double e = 281.0 / (double(float(30 - a)) * 0.1 + 1.0);
    const int h = int(e);
    const int top = 161 - int(e * 0.5);
    room = QRect(QPoint(21, top), QPoint(301, h + top - 1));
    lrLimit = 63;
    frLimit = ((((10240 / (40 - a)) * 280 - 28735) >> 11) + 1) >> 1;
  } else if (a == 30) {
    room = QRect(QPoint(21, 21), QPoint(301, 301));
    lrLimit = frLimit = 63;
  } else {
    const double e = 281.0 / (double(float(a - 30)) * 0.1 + 1.0);
    const int left = 161 - int(e * 0.5);
    room = QRect(QPoint(left, 21), QPoint(int(e) + left - 1, 301));
    lrLimit = ((((10240 / (a - 20)) * 280 - 28735) >> 11) + 1) >> 1;
    frLimit = 63;
  }
}

int CRoomERPositionView::lengthOf(int scale, int dLR, int dFR) {
  // Unsigned: any stored scale gives a defined result.
  const quint32 k = (quint32(qMax(0, scale)) * 585u + 23400u) >> 7;
  // Adding 32 before the shift by 6 rounds to the nearest hundredth. At scale 0, k is 182, so 126
  // units give 358, or 3.58 m.
  const quint32 dx = (quint32(std::abs(dLR)) * k + 32u) >> 6;
  const quint32 dy = (quint32(std::abs(dFR)) * k + 32u) >> 6;
  return getLengthFirmware(int(dx), int(dy));
}

QString CRoomERPositionView::lengthText(int l) {
  // Expects a length that is not negative, as lengthOf() returns it: 358 becomes 3.58 and 5
  // becomes 0.05.
  return QString::asprintf("%d.%02d", l / 100, l % 100);
}

QPolygon CRoomERPositionView::arrowHead(int x, int y, int facing) {
  // Facing 0 points down the screen and grows clockwise: 90 is left, 180 is up. The tip lies 21
  // pixels from the point and the two base corners about 10; for facing 0 they are at x - 3 and x
  // + 3, y + 10.
  const double alpha = (180 - facing) * M_PI / 180.0;
  const float theta = float(alpha - double(float(M_PI)));
  QPolygon poly(3);
  poly[0] = QPoint(x + rnd(std::sin(theta) * 21.0f), y + rnd(std::cos(theta) * 21.0f));
  const float p1 = float(alpha + 2.8501358);
  const float p2 = float(alpha - 2.8501358);
  poly[1] = QPoint(x + rnd(std::sin(p1) * 10.440307f), y + rnd(std::cos(p1) * 10.440307f));
  poly[2] = QPoint(x + rnd(std::sin(p2) * 10.440307f), y + rnd(std::cos(p2) * 10.440307f));
  return poly;
}

bool CRoomERPositionView::isCross(QPoint a, QPoint b, QPoint c, QPoint d) {
  const qint64 e = a.y() - b.y(), w = b.x() - a.x();
  // Each product is positive when both ends of one segment lie on the same side of the other's
  // line, which rules out a crossing.
  const double f = double((c.x() - a.x()) * e + (c.y() - a.y()) * w) *
                   double((d.x() - a.x()) * e + (d.y() - a.y()) * w);
  const qint64 g = c.y() - d.y(), w2 = d.x() - c.x();
  const double h = double((a.x() - c.x()) * g + (a.y() - c.y()) * w2) *
                   double((b.x() - c.x()) * g + (b.y() - c.y()) * w2);
  if (f > 0.000001 || h > 0.000001) return false;
  // Both products are zero for segments on one line and for segments that share an end point;
  // neither counts as a crossing. An end that touches the inside of the other segment does.
  return !(f == 0 && h == 0);
}

bool CRoomERPositionView::containsObject(QRect r, int x, int y) {
  // The object counts as a disc of radius 7. Its four outermost points are tried first, then its
  // axes against the rectangle's diagonal, then the rectangle's corners, which catches a small
  // rectangle lying within the disc.
  const QPoint axis[4] = {{x - 7, y}, {x + 7, y}, {x, y - 7}, {x, y + 7}};
  for (const QPoint& p : axis)
    if (r.contains(p)) return true;
  const QPoint tl = r.topLeft(), br = r.bottomRight();
  if (isCross(axis[0], axis[1], tl, br)) return true;
  if (isCross(axis[2], axis[3], tl, br)) return true;
  const QPoint corners[4] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
  for (const QPoint& c : corners) {
    const double dist =
        std::sqrt(double(c.x() - x) * (c.x() - x) + double(c.y() - y) * (c.y() - y));
    if (int(dist) < 8) return true;
  }
  return false;
}

bool CRoomERPositionView::containsArrow(QRect r, int x, int y, int facing) {
  const QPolygon t = arrowHead(x, y, facing);
  for (int i = 0; i < 3; ++i)
    if (r.contains(t[i])) return true;
  const QPoint edges[4][2] = {{r.topLeft(), r.topRight()},
                              {r.topRight(), r.bottomRight()},
                              {r.bottomRight(), r.bottomLeft()},
                              {r.bottomLeft(), r.topLeft()}};
  for (int i = 0; i < 3; ++i)
    for (const auto& e : edges)
      if (isCross(t[i], t[(i + 1) % 3], e[0], e[1])) return true;
  return false;
}

// ------------------------------------------------------------------ marks

int CRoomERPositionView::getMarkCount(int mark) const {
  return CRoomERPositionMark::instance().getMarkCount(mark);
}
int CRoomERPositionView::getMarkLR(int mark, int index) const {
  return CRoomERPositionMark::instance().getMarkLR(mark, index);
}
int CRoomERPositionView::getMarkFR(int mark, int index) const {
  return CRoomERPositionMark::instance().getMarkFR(mark, index);
}

void CRoomERPositionView::markChange(int mark) {
  update();
  emit markChanged(mark);
}

void CRoomERPositionView::setMark(int mark) {
  CRoomERPositionMark& store = CRoomERPositionMark::instance();
  // Clearing first makes the mark hold just the present selection; with nothing selected it ends
  // up empty. Listeners get one markChanged for the clearing and one more for each stored point.
  store.clearMark(mark);
  for (int i = 0; i < kPoints; ++i) {
    if (!m_selected[i]) continue;
    // The source and listener are stored at their ghosts, the positions before the limit to the
    // room's walls.
    if (i < 2)
      store.setMark(mark, m_ghostLR[i], m_ghostFR[i]);
    else
      store.setMark(mark, m_posLR[i], m_posFR[i]);
  }
}

void CRoomERPositionView::lightsOffMark(int m) {
  if (m < 0 || m > 9 || !m_markLit[m]) return;
  // A mark is dark, lit or highlighted, and highlighted implies lit, so both flags fall together.
  m_markLit[m] = m_markHighlighted[m] = false;
  update();
}

void CRoomERPositionView::lightsOnMark(int m) {
  if (m < 0 || m > 9) return;
  // Only a mark that is lit and not highlighted is left alone: this call also takes a highlighted
  // mark back to plain lit.
  if (m_markLit[m] && !m_markHighlighted[m]) return;
  m_markLit[m] = true;
  m_markHighlighted[m] = false;
  update();
}

void CRoomERPositionView::highlightMark(int m) {
  if (m < 0 || m > 9) return;
  if (m_markLit[m] && m_markHighlighted[m]) return;
  m_markLit[m] = m_markHighlighted[m] = true;
  update();
}

// ------------------------------------------------------------------ state

void CRoomERPositionView::selectOnly(const QList<int>& points) {
  m_selectedCount = 0;
  for (int i = 0; i < kPoints; ++i) {
    // Hidden points are never selected, and the count is kept in step because setGuidePoint()
    // relies on it.
    m_selected[i] = points.contains(i) && m_visible[i];
    if (m_selected[i]) ++m_selectedCount;
  }
  // The guide comes first: it sets the pivot from which setStartPoint() measures the start angle.
  setGuidePoint(objNone);
  setStartPoint(objNone);
  update();
}

bool CRoomERPositionView::arrowExists(int i) const {
  switch (i) {
    case 0:
      return m_directionCharacteristics != 0;
    case 1:
      return true;
    default:
      // The start point's arrow follows the direction mode of the automated object: the listener's
      // for assignment 2, the source's for 0. Assignment 1 has no start arrow.
      return (m_automationAssign == 2 && m_listenerDirectionMode == 1) ||
             (m_automationAssign == 0 && m_sourceDirectionMode == 1);
  }
}

void CRoomERPositionView::valueChange(bool fromView) {
  if (!(m_flags & kNotify) || !server()) return;
  const TMemAPIBasic& s = *server();
  // Kept for the comparison at the end; source and listener are compared by their ghosts, before
  // the limit to the room.
  int oldLR[kPoints], oldFR[kPoints];
  for (int i = 0; i < 2; ++i) oldLR[i] = m_ghostLR[i], oldFR[i] = m_ghostFR[i];
  for (int i = 2; i < kPoints; ++i) oldLR[i] = m_posLR[i], oldFR[i] = m_posFR[i];
  const int ch = channel();
  auto rd = [&](int raw) { return s.getIndParam(kEffectElement, unsigned(raw), ch, 0); };
  int lr[2] = {rd(16), rd(20)}, fr[2] = {rd(17), rd(21)};
  m_facing[0] = rd(18);
  m_directionCharacteristics = rd(19);
  m_facing[1] = rd(22);
  m_roomScale = rd(24);
  m_roomAspect = rd(25);
  m_sourceDirectionMode = rd(28);
  m_listenerDirectionMode = rd(29);
  m_facing[2] = rd(33);
  m_automationAssign = rd(34);
  m_playbackMode = rd(35);
  m_key1Time = rd(37);
  m_key2Time = rd(38);
  m_smoothTrajectory = rd(39);
  for (int k = 0; k < 3; ++k) m_positionRaw[k] = rd(45 + k);
  m_surroundMode = s.getIndParam(kSurroundElement, 0, 0, 0);
  for (int i = 0; i < 2; ++i) {
    lr[i] = qBound(0, lr[i], 126);
    fr[i] = qBound(0, fr[i], 126);
  }
  for (int k = 0; k < 3; ++k) {
    // One raw value packs both coordinates as LR * 127 + FR: 8064 is 63 * 127 + 63, the centre.
    m_posLR[2 + k] = m_positionRaw[k] / 127;
    m_posFR[2 + k] = m_positionRaw[k] % 127;
  }
  for (int i = 0; i < 2; ++i) m_ghostLR[i] = lr[i], m_ghostFR[i] = fr[i];
  // Must run before the arrow heads are built, as it may turn m_facing. It gets the values from
  // before the limit to the room.
  for (int i = 0; i < 2; ++i) followAndHistory(i, lr[i], fr[i]);
  // The step is one metre on the scale of lengthOf(): at scale 0 it is 70.25 pixels, about 35
  // units, for which lengthOf() works with 100 hundredths.
  m_gridStep = float(281.0 / (double(float(m_roomScale)) * 0.1 + 4.0));
  roomGeometry(m_roomAspect, m_roomRect, m_lrLimit, m_frLimit);
  for (int i = 0; i < 2; ++i) {
    // The point is held inside the walls while its ghost keeps the stored place: with aspect 0 a
    // stored FR of 120 shows the point at 73 and the ghost at 120.
    m_posLR[i] = qBound(63 - m_lrLimit, lr[i], 63 + m_lrLimit);
    m_posFR[i] = qBound(63 - m_frLimit, fr[i], 63 + m_frLimit);
    m_pixelX[i] = unitToPixel(m_posLR[i]);
    // FR grows toward the top of the view and pixels grow downward, hence 126 - FR.
    m_pixelY[i] = unitToPixel(126 - m_posFR[i]);
    m_ghostX[i] = unitToPixel(m_ghostLR[i]);
    m_ghostY[i] = unitToPixel(126 - m_ghostFR[i]);
  }
  // A point that disappears must leave the selection too, or m_selectedCount would no longer match
  // the flags.
  auto hide = [this](int i) {
    if (m_selected[i]) {
      m_selected[i] = false;
      --m_selectedCount;
    }
    m_visible[i] = false;
  };
  if (m_automationAssign == 1) {
    for (int i = 2; i < kPoints; ++i) hide(i);
  } else {
    for (int i = 2; i < kPoints; ++i) {
      m_pixelX[i] = unitToPixel(m_posLR[i]);
      m_pixelY[i] = unitToPixel(126 - m_posFR[i]);
    }
    m_visible[2] = true;
    if (m_key1Time != 0)
      m_visible[3] = true;
    else
      hide(3);
    if (m_key2Time != m_key1Time)
      m_visible[4] = true;
    else
      hide(4);
  }
  if (m_visible[0] && m_directionCharacteristics != 0)
    m_arrowHeads[0] = arrowHead(m_pixelX[0], m_pixelY[0], m_facing[0]);
  if (m_visible[1]) m_arrowHeads[1] = arrowHead(m_pixelX[1], m_pixelY[1], m_facing[1]);
  if (m_visible[2] && arrowExists(2))
    m_arrowHeads[2] = arrowHead(m_pixelX[2], m_pixelY[2], m_facing[2]);
  m_stateValid = true;
  // The view's own refresh stops here, so guide points, drag starts and the pressed object stay as
  // they are.
  if (fromView) {
    update();
    return;
  }
  const ViewObject ghosts[2] = {objSourceGhost, objListenerGhost};
  for (int i = 0; i < kPoints; ++i) {
    const int nowLR = i < 2 ? m_ghostLR[i] : m_posLR[i];
    const int nowFR = i < 2 ? m_ghostFR[i] : m_posFR[i];
    // Points moved from elsewhere get new guide and start values. The object being dragged, or its
    // ghost, is left out so that its drag keeps its starting point.
    if ((nowLR != oldLR[i] || nowFR != oldFR[i]) && m_current != ViewObject(i) &&
        !(i < 2 && m_current == ghosts[i])) {
      setGuidePoint(ViewObject(i));
      setStartPoint(ViewObject(i));
    }
  }
  setGuideShrinkFromExtend();
  m_pressed = objNone;
  if (m_current >= objSourceArrow && m_current <= objStartArrow) {
    // The arrows are listed in the same order as the first three points, so the difference is the
    // point's index.
    const int i = m_current - objSourceArrow;
    const bool moved = m_posLR[i] != oldLR[i] || m_posFR[i] != oldFR[i];
    if (moved && dragArrow()) return;
  } else if (m_current == objNone) {
    mouseMoveNoDrag();
  }
  update();
}

void CRoomERPositionView::followAndHistory(int i, int lr, int fr) {
  int& n = m_historyCount[i];
  const bool mode = (i == 0 ? m_sourceDirectionMode : m_listenerDirectionMode) == 1;
  // The direction turns only offline, in direction mode 1, and when the position differs from the
  // newest one in the history.
  if (n > 0 && !online() && mode && (lr != m_historyLR[i][0] || fr != m_historyFR[i][0])) {
    // Measured from the oldest of up to four remembered positions, which evens out single small
    // moves.
    const int dx = lr - m_historyLR[i][n - 1];
    const int dy = fr - m_historyFR[i][n - 1];
    const int f = m_facing[i];
    const int m = getDegFirmware(dy, dx);
    const int t = 630 - f;
    // Equals (m + f + 270) mod 360 and is 180 when the arrow already points along the movement.
    const int g = (m + (t / 360) * 360 - t + 900) % 360;
    if (g != 180 && std::abs(dx) + std::abs(dy) != 0) {
      const int k = std::abs(g - 180);
      // The turn grows with distance and error, but is at most a quarter of the error and at least
      // 1 degree. Facing 180 and a move of 10 to the right give g = 90, k = 90, d = 12 and a step
      // of 27, cut to 22: the new facing is 202, on its way to 270.
      const quint32 s = quint32(dx * dx + dy * dy) >> 3;
      const quint32 w = k > 39 ? quint32(k) : 40u;
      const quint32 d = qMax(quint32(std::abs(dx) + std::abs(dy)), s);
      quint32 step = (d * w + 20u) / 40u;
      step = qMin(quint32(k >> 2), step);
      if (step == 0) step = 1;
      const int delta = g > 180 ? int(step) : -int(step);
      // Stored directions may lie outside 0-359: the result stays inside.
      const int facing = (((f + 360 - delta) % 360) + 360) % 360;
      m_facing[i] = facing;
      writeParam(i == 0 ? 18 : 22, facing);
    }
  }
  // valueChange() also runs for other parameters, so an unchanged position must not fill the
  // history with copies.
  if (n > 0 && lr == m_historyLR[i][0] && fr == m_historyFR[i][0]) return;
  if (n < 4) ++n;
  // Shifts from the end so that no entry is overwritten before it is copied; index 0 is the
  // newest.
  for (int k = n - 1; k >= 1; --k) {
    m_historyLR[i][k] = m_historyLR[i][k - 1];
    m_historyFR[i][k] = m_historyFR[i][k - 1];
  }
  m_historyLR[i][0] = lr;
  m_historyFR[i][0] = fr;
}

void CRoomERPositionView::pointPosition(int i, int& x, int& y, int& lr, int& fr) const {
  const ViewObject self = ViewObject(i);
  // The source and listener count at their ghosts unless the point itself is the current object.
  if (i < 2 && m_current != self) {
    x = m_ghostX[i];
    y = m_ghostY[i];
    lr = m_ghostLR[i];
    fr = m_ghostFR[i];
  } else {
    x = m_pixelX[i];
    y = m_pixelY[i];
    lr = m_posLR[i];
    fr = m_posFR[i];
  }
}

bool CRoomERPositionView::setGuidePoint(ViewObject o) {
  if (m_selectedCount <= 0) {
    m_guideCount = 0;
    return false;
  }
  const bool keySel = m_selected[2] || m_selected[3] || m_selected[4];
  auto centre = [this] {
    m_pivotX = m_pivotY = 161;
    m_pivotLR = m_pivotFR = 63;
  };
  auto at = [this](int i) {
    m_pivotX = m_ghostX[i];
    m_pivotY = m_ghostY[i];
    m_pivotLR = m_ghostLR[i];
    m_pivotFR = m_ghostFR[i];
  };
  // The pivot is the partner of what is selected: the other object's ghost, or the room centre
  // when both sides are selected. Selected automation points count for the object they belong to,
  // the source for assignment 0 and the listener for 2.
  if (m_selected[0] && m_selected[1])
    centre();
  else if (m_selected[0])
    (m_automationAssign == 2 && keySel) ? centre() : at(1);
  else if (m_selected[1])
    (m_automationAssign == 0 && keySel) ? centre() : at(0);
  else if (m_automationAssign == 0)
    at(1);
  else if (m_automationAssign == 2)
    at(0);
  else
    centre();
  m_guideCount = 0;
  for (int i = 0; i < kPoints; ++i) {
    if (!m_selected[i]) continue;
    if (o == objNone || o == ViewObject(i))
      pointPosition(i, m_guideX[m_guideCount], m_guideY[m_guideCount], m_guideLR[m_guideCount],
                    m_guideFR[m_guideCount]);
    // Advances for skipped points as well, so a call for one point refreshes its own slot and
    // leaves the others. The slots match only while the selection is the same as when they were
    // filled.
    ++m_guideCount;
  }
  return true;
}

void CRoomERPositionView::setStartPoint(ViewObject o) {
  for (int i = 0; i < kPoints; ++i)
    if (m_selected[i] && (o == objNone || o == ViewObject(i)))
      pointPosition(i, m_dragStartX[i], m_dragStartY[i], m_dragStartLR[i], m_dragStartFR[i]);
  if (m_current == objTrajectoryHandle)
    m_handleStart = m_trajectoryHandles[qBound(0, m_trajectoryHandleIndex, 2)];
  // Degrees clockwise from straight up, seen from the pivot: a mouse directly to the right gives
  // 90.
  m_startAngle = m_currentAngle = int(
      std::trunc(std::atan2(double(m_mousePos.x() - m_pivotX), double(m_pivotY - m_mousePos.y())) *
                     180.0 / M_PI +
                 0.5));
}

void CRoomERPositionView::setGuideShrinkFromExtend() {
  m_guideSnapshot.count = m_guideCount;
  for (int j = 0; j < m_guideCount && j < kPoints; ++j) {
    m_guideSnapshot.x[j] = m_guideX[j];
    m_guideSnapshot.y[j] = m_guideY[j];
    m_guideSnapshot.lr[j] = m_guideLR[j];
    m_guideSnapshot.fr[j] = m_guideFR[j];
  }
}

// ------------------------------------------------------------------ timers

void CRoomERPositionView::startDrawTimer() {
  // The flag keeps a single timer running however many fades ask for one.
  if (m_flags & kTimerRunning) return;
  // A hidden view draws nothing: its fades resume when it is shown.
  if (!isVisible()) return;
  m_flags |= kTimerRunning;
  m_drawTimers << startTimer(g_drawInterval, Qt::CoarseTimer);
}

void CRoomERPositionView::stopDrawTimers() {
  for (int id : m_drawTimers) killTimer(id);
  m_drawTimers.clear();
  m_flags &= quint16(~kTimerRunning);
}

void CRoomERPositionView::fadeIn(int i) {
  // Only a slot that is hidden or fading out turns round, so repeated calls do not restart a fade.
  if (m_fadeState[i] == kFadeOut || m_fadeState[i] == kHidden) {
    m_fadeState[i] = kFadeIn;
    startDrawTimer();
  }
}

void CRoomERPositionView::fadeOut(int i) {
  if (m_fadeState[i] == kFadeIn || m_fadeState[i] == kShown) {
    m_fadeState[i] = kFadeOut;
    startDrawTimer();
  }
}

void CRoomERPositionView::timerEvent(QTimerEvent* e) {
  if (!m_drawTimers.contains(e->timerId())) {
    QFrame::timerEvent(e);
    return;
  }
  // Only a paint past the parameter read steps the fades: a view that
  // cannot paint stops its timers instead of spinning them.
  if (!isVisible() || !m_stateValid) {
    stopDrawTimers();
    return;
  }
  update();
}

void CRoomERPositionView::showEvent(QShowEvent* e) {
  QFrame::showEvent(e);
  // One unfinished fade is enough, since the one timer serves all slots.
  for (int s : m_fadeState)
    if (s == kFadeIn || s == kFadeOut) {
      startDrawTimer();
      break;
    }
}

void CRoomERPositionView::hideEvent(QHideEvent* e) {
  // The fade states are kept, so showEvent() can pick them up again.
  stopDrawTimers();
  grabKeys(false);
  QFrame::hideEvent(e);
}
