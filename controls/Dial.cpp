/*
 * Translates between the dial's position and a parameter value held by the server, and paints the
 * picture that matches. Server changes enter through process, which refreshes the range, reads the
 * value, maps it to a dial position and sets it; mouse, wheel and keys set the position directly.
 * Both paths meet in sliderChange, from where emitValueChanges maps the position back, writes it
 * unless the busy count is raised, and emits the text. connectMemAPI has to come first, since it
 * picks the parameter that process and emitValueChanges use. m_force and m_reemit make an
 * unchanged value go out again.
 */
#include "controls/Dial.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "controls/BoundControl.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The largest turn around the centre that mousePressMoveTrace accepts between two pointer
// positions; a larger one leaves the angle as it was.
constexpr double kMaxJump = 2.356194490192345;  // 135 degrees

double rad(double deg) { return deg * kPi / 180.0; }
double deg(double r) { return r * 180.0 / kPi; }
// Steps and differences are computed in 64 bits and narrowed here, so one step up from INT_MAX
// stays at INT_MAX instead of overflowing.
int clampToInt(qint64 v) { return int(qBound<qint64>(INT_MIN, v, INT_MAX)); }

// Table 1 puts model value 44 at the start of the sweep and 0-41 after it;
// table 2 puts 43 at the start, 0-40 after it and 42 at the end.
struct TLookupTable {
  int entries[CDial::kTableEntries];
};

// The entries are filled in index order, so adding or dropping one shifts all that follow. The 44
// + 1 forward entries make the reverse part start at entry 45, which is kForwardEntries. Model 3
// gives position 4, and entry 45 + 4 = 49 gives 3 again. The last four entries lie past position
// 42, the maximum process sets, and fill the table to 92.
TLookupTable makeTable1() {
  TLookupTable t{};
  int i = 0;
  for (int m = 0; m <= 43; ++m) t.entries[i++] = m + 1;
  t.entries[i++] = 0;   // model 44
  t.entries[i++] = 44;  // position 0
  for (int m = 0; m <= 41; ++m) t.entries[i++] = m;
  for (int m : {42, 43, 44, 0}) t.entries[i++] = m;
  return t;
}

// The layout is that of table 1 with other ends: model 43 goes to position 0, whose reverse entry
// 45 gives 43, and position 42 reads entry 45 + 42 = 87, which gives 42.
TLookupTable makeTable2() {
  TLookupTable t{};
  int i = 0;
  for (int m = 0; m <= 41; ++m) t.entries[i++] = m + 1;
  for (int p : {42, 0, 45}) t.entries[i++] = p;  // models 42, 43, 44
  t.entries[i++] = 43;                           // position 0
  for (int m = 0; m <= 40; ++m) t.entries[i++] = m;
  t.entries[i++] = 42;  // position 42
  for (int m : {0, 0, 0, 0}) t.entries[i++] = m;
  return t;
}

const TLookupTable g_table1 = makeTable1();
const TLookupTable g_table2 = makeTable2();

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Whether segments A-B and C-D cross; X receives the crossing point.
bool intersection(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                  double dy, double& xx, double& xy) {
  // d1 and d2 tell on which side of the line A-B the points C and D lie. Equal signs mean that C-D
  // stays on one side and cannot cross; the small tolerance still lets a segment that just touches
  // count as crossing.
  const double d1 = cross(bx - ax, by - ay, cx - ax, cy - ay);
  const double d2 = cross(bx - ax, by - ay, dx - ax, dy - ay);
  if (d1 * d2 > 0.000001) return false;
  const double d3 = cross(dx - cx, dy - cy, ax - cx, ay - cy);
  const double d4 = cross(dx - cx, dy - cy, bx - cx, by - cy);
  if (d3 * d4 > 0.000001) return false;
  // d3 and d4 are proportional to the signed distances of A and B from the line C-D, so 2 and -6
  // put the crossing at 2 / 8 = 0.25 of the way from A to B. Equal values would divide by zero,
  // and B is taken instead.
  const double t = d3 == d4 ? 1.0 : d3 / (d3 - d4);
  xx = ax + t * (bx - ax);
  xy = ay + t * (by - ay);
  return true;
}

}  // namespace

CDial::CDial(QWidget* parent, const char* name) : CKnobBase(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
}

CDial::~CDial() = default;

int CDial::lookupEntry(ELookup table, int index) {
  const TLookupTable& t = table == eTable2 ? g_table2 : g_table1;
  // The index is clamped to the table, so a position beyond the reverse part reads the last entry.
  // eNoTable would read table 1, which is why callers test for it first.
  return t.entries[qBound(0, index, int(kTableEntries) - 1)];
}

// ----------------------------------------------------------------- pictures

void CDial::setImageList(const QString& list) {
  if (list == imageList()) return;
  m_imageNames = list.split(QLatin1Char(';'), Qt::KeepEmptyParts);
  adjustParams();
}

QString CDial::stripForValues(const QString& strip, bool signedValues) {
  // Strips that dials of both kinds name: the one lights its ring from the minimum, the knob of
  // the same look and frames that lights it from the centre serves the signed values.
  static const struct {
    const char* fromMinimum;
    const char* fromCentre;
  } pairs[] = {{"CH_19_strip.png", "CH_19PAN_strip.png"}};
  if (signedValues)
    for (const auto& p : pairs)
      if (strip == QLatin1String(p.fromMinimum)) return QLatin1String(p.fromCentre);
  return strip;
}

void CDial::setCentredValues(bool on) {
  if (on == m_centred) return;
  m_centred = on;
  // The pictures are loaded again only when the kind of strip changes; a range that is signed
  // already keeps its strip.
  if (signedValues() != m_signedStrip) adjustParams();
}

void CDial::adjustParams() {
  // Records which kind is being loaded, since sliderChange and setCentredValues compare against it
  // to decide on a reload. Without it each later range change of a signed knob would load the
  // pictures again.
  m_signedStrip = signedValues();
  QStringList names = m_imageNames;
  if (m_imageLookup && names.size() == 1)
    names.first() = stripForValues(names.first(), m_signedStrip);
  m_images = NS_Bound::loadPictures(names, m_pathPrefix);
  if (m_imageLookup && !m_images.isEmpty() && m_nSubImages > 0 && m_nImageCategories > 0 &&
      !m_images.first().isNull()) {
    const QPixmap& strip = m_images.first();
    // The strip is a grid with categories as columns and values as rows. The widget takes the size
    // of one cell, and paintEvent relies on that to clip its neighbours.
    setFixedSize(strip.width() / m_nImageCategories, strip.height() / m_nSubImages);
    if (m_nImageCategories == 1) m_currentImage = 0;
  }
  update();
}

// Frames are spread unevenly over the range: 0 to 15 up to -300, 15 to 24 from there to 0, and 24
// to 30 above 0. The final clamp keeps ranges the formulas do not fit inside 0 to 30.
int CDial::getAttKnobIndex(int v) const {
  const qint64 mn = minimum(), mx = maximum();
  int index = 0;
  if (v < -300) {
    // Sixteen equal steps lie between the minimum and -300. With a minimum of -960 a step is 660 /
    // 16 = 41.25, so -630 gives 330 / 41.25 = frame 8.
    const float step = float(-300 - mn) * 0.0625f;
    index = step > 0 ? int(float(v - mn) / step) : 0;
  } else if (v == -300) {
    index = 15;
  } else if (v < 0) {
    // The constant 660 fits a minimum of -960, where the expression becomes (v + 300) / 30 + 15:
    // -150 gives 5 + 15 = frame 20.
    index = int(float(v - 660 - mn) / 30.0f) + 15;
  } else if (v == 0) {
    index = 24;
  } else if (v < mx) {
    const qint64 sixth = mx / 6;
    // With a maximum of 60 a sixth is 10, so 25 gives 2 + 24 = frame 26. The lower bound of 1
    // keeps a maximum below 6 from dividing by zero.
    index = int(v / qMax<qint64>(sixth, 1)) + 24;
  } else {
    index = 30;
  }
  return qBound(0, index, 30);
}

int CDial::currentIndex() const {
  const int n = m_imageLookup ? m_nSubImages : m_images.size();
  if (n <= 0) return -1;
  int index = 0;
  if (m_tblLookup == 4) {
    index = getAttKnobIndex(value());
  } else {
    const qint64 span = qint64(maximum()) - minimum();
    // An empty span shows the first frame.
    if (span > 0) {
      const float per = float(span) / float(n);
      index = int(float(qint64(value()) - minimum()) / per);
    }
  }
  // The maximum itself computes to n, one past the last frame: for 0 to 100 in 5 frames, 100 / 20
  // = 5 is brought back to 4.
  return qBound(0, index, n - 1);
}

void CDial::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!isEnabled()) {
    if (!m_disabledState.isNull()) painter.drawPixmap(0, 0, m_disabledState);
    return;
  }
  const int k = currentIndex();
  if (k < 0 || m_images.isEmpty()) return;
  // A knob whose switch (the alternate parameter) is off keeps its level's frame, faded into
  // the panel, so that a send switched off does not look live beside one that is on.
  if (m_altNotifier && m_altNotifier->cachedValue() == 0) painter.setOpacity(kSwitchedOffOpacity);
  if (m_imageLookup) {
    const QPixmap& strip = m_images.first();
    if (strip.isNull() || m_nImageCategories <= 0 || m_nSubImages <= 0) return;
    if (m_currentImage < 0 || m_currentImage >= m_nImageCategories) return;
    const int fw = strip.width() / m_nImageCategories;
    const int fh = strip.height() / m_nSubImages;
    const int sx = m_currentImage * fw, sy = k * fh;
    // The source rectangle runs on to the strip's right and bottom edges; only the cell at its top
    // left shows, because the widget is one cell in size.
    painter.drawPixmap(0, 0, strip, sx, sy, strip.width() - sx, strip.height() - sy);
  } else if (k < m_images.size() && !m_images[k].isNull()) {
    painter.drawPixmap(0, 0, m_images[k]);
  }
}

// ------------------------------------------------------------------ binding

void CDial::connectMemAPI() {
  if (NS_Bound::resolved(*this)) {
    NS_Bound::TGuard guard(*this);
    // The choice between the two addresses is made here and kept, so a later change of m_altMode
    // has no effect on the bound parameter until this method runs again.
    m_boundParam = m_altAddress >= 0 && m_altMode ? m_altAddress : m_param;
    m_secondParam = m_altAddress < 0 && m_subOffset != 0 ? m_param + m_subOffset : -1;
    NS_Bound::registerKey(*this, m_boundParam);
    if (m_secondParam >= 0) NS_Bound::registerKey(*this, m_secondParam);
    if (!m_altNamedAddress.isEmpty() && !m_altNotifier) {
      auto* n = new CSimpleNotifier(this, nullptr);
      n->setNamedAddress(m_altNamedAddress);
      connect(n, SIGNAL(valueChanged(int)), this, SLOT(handle_changeAltNamedValue(int)));
      m_altNotifier = n;
      // The alternate parameter follows the console's selected channel.
      m_server->assignServerChannel(n, m_server->currentChannel());
    } else if (m_altNamedAddress.isEmpty() && m_altNotifier) {
      delete m_altNotifier.data();
    }
  }
  // Makes the next process publish the value even if it equals the one the dial already holds.
  m_force = true;
}

void CDial::disconnectMemAPI() {
  if (isConnected() && isBound()) {
    // Releases the keys stored at connecting rather than working them out afresh, since the mode
    // or offset may have changed in between.
    NS_Bound::unregisterKey(*this, m_boundParam);
    if (m_secondParam >= 0) NS_Bound::unregisterKey(*this, m_secondParam);
  }
  setProxyFlag(kFlagConnected, false);
}

void CDial::setAltNamedAddress(const QString& s) {
  m_altNamedAddress = s;
  if (m_altNotifier) delete m_altNotifier.data();
}

void CDial::changeAltAddressMode(bool on) {
  if (on == m_altMode) return;
  m_altMode = on;
  // After the switch the other parameter may hold the same number, and setValue would then stay
  // silent; process uses this flag to publish anyway.
  m_reemit = true;
  if (NS_Bound::resolved(*this) && m_altAddress >= 0)
    m_server->assignServerChannel(this, NS_Bound::absoluteChannel(*this));
}

void CDial::handle_changeAltNamedValue(int) {
  emitValueChanges(false);
  // The switch value also decides the opacity in paintEvent, so the text alone is not enough.
  update();
}

void CDial::reloadMemoryAPIValues() {
  m_force = true;
  process(nullptr, eProcessChanged, 0);
}

void CDial::process(const UINT8* data, int operation, UInt32 extra) {
  if (!NS_Bound::enterProcess(*this)) return;
  {
    NS_Bound::TGuard guard(*this);
    // A changed range can move the value and run sliderChange; the guard keeps that from being
    // written to the server as an edit.
    setRange(NS_Bound::readMinimum(*this, m_boundParam),
             NS_Bound::readMaximum(*this, m_boundParam));
  }
  // Chosen anew on each call, because setRange has just restored the parameter's own limits and
  // the alternate mode uses no table. With a table the dial counts positions 0 to 42, not model
  // values.
  m_lookup = eNoTable;
  if (!m_altMode) {
    if (m_tblLookup == 1 || m_tblLookup == 2) {
      m_lookup = m_tblLookup == 1 ? eTable1 : eTable2;
      NS_Bound::TGuard guard(*this);
      setMaximum(42);
    } else if (m_tblLookup == 3) {
      NS_Bound::TGuard guard(*this);
      setMaximum(40);
    }
  }
  int v = NS_Bound::readValue(*this, m_boundParam);
  const NS_Bound::EOutcome outcome =
      NS_Bound::applyOperation(*this, data, operation, v, NS_Bound::eAltOrDefault, m_boundParam);
  const bool show = outcome == NS_Bound::eShow;
  if (show) raiseBusy();
  if (outcome != NS_Bound::eStop) {
    // Turns the model value into a position. With table 1 and a minimum of 0, model 44 becomes
    // position 0, and emitValueChanges turns 0 back into 44.
    if (m_lookup != eNoTable)
      v = lookupEntry(m_lookup, int(qBound<qint64>(0, qint64(v) - minimum(), kForwardEntries - 1)));
    if (value() == v && m_reemit) {
      m_reemit = false;
      sliderChange(SliderValueChange);
    } else {
      setValue(v);
    }
  }
  if (m_altNotifier) m_altNotifier->process(data, operation, extra);
  // Still set only if no slider change has run since it was raised, for instance because the value
  // was the same. The guard makes this a publication without a write.
  if (m_force) {
    NS_Bound::TGuard guard(*this);
    sliderChange(SliderValueChange);
  }
  if (show) lowerBusy();
}

void CDial::sliderChange(SliderChange change) {
  QDial::sliderChange(change);
  // A range that turns signed (or back) shows the strip lit from the other origin.
  if (change == SliderRangeChange && signedValues() != m_signedStrip) adjustParams();
  m_force = false;
  emitValueChanges(true);
}

void CDial::showEvent(QShowEvent* e) {
  QDial::showEvent(e);
  NS_Bound::TGuard guard(*this);
  emitValueChanges(false);
}

void CDial::emitValueChanges(bool write) {
  if (!NS_Bound::resolved(*this)) return;
  int v = value();
  // The dial holds a position here, so the reverse part of the table gives the model value before
  // anything is written or emitted.
  if (m_lookup != eNoTable) v = lookupEntry(m_lookup, kForwardEntries + qMax(0, v));
  if (write && busy() == 0) {
    NS_Bound::writeEdit(*this, v, m_boundParam);
    // Reads the value back so that the signals carry what the server holds after the write, which
    // may differ from what was sent.
    v = NS_Bound::readValue(*this, m_boundParam);
  }
  emit memoryAPIValueChange(v);
  // Text tables are indexed from zero: with a minimum of -50, a value of -20 becomes 30.
  if (m_tableId >= 0 && minimum() < 0) v = clampToInt(qint64(v) - minimum());
  QString text;
  QPixmap picture;
  if (m_altMode) {
    text = value() == minimum() ? QStringLiteral("OFF") : QStringLiteral("ON");
  } else if (m_altNotifier && m_altNotifier->cachedValue() == 0) {
    text = QStringLiteral("Off");
  } else {
    const unsigned flags = m_tableId == -3 && maximum() == 5 ? 1 : 0;
    NS_Bound::valueText(*this, m_tableId, v, flags, text, picture);
  }
  if (!picture.isNull())
    emit pixmapValueChange(picture);
  else
    emit textualValueChange(text);
  emit altAddressMode(value() == minimum());
}

// -------------------------------------------------------------------- angles

double CDial::angleOfValue(int v) const {
  const qint64 span = qint64(maximum()) - minimum();
  if (span <= 0) return -135.0;
  return -135.0 + 270.0 * double(qint64(v) - minimum()) / double(span);
}

int CDial::valueOfAngle(double degrees) const {
  const qint64 span = qint64(maximum()) - minimum();
  // Adding a half before truncating rounds to the nearest value. For 0 to 10, 30 degrees gives 10
  // * 165 / 270 + 0.5 = 6.6, so 6. Angles outside the sweep end at the limits.
  const double offset = std::trunc(double(span) * (degrees + 135.0) / 270.0 + 0.5);
  return clampToInt(qBound<qint64>(minimum(), minimum() + qint64(offset), maximum()));
}

void CDial::setValueFromAngle(double degrees) { setValue(valueOfAngle(degrees)); }

void CDial::mousePressMoveStart(const QPointF& global) {
  const QPoint corner = mapToGlobal(QPoint(0, 0));
  m_cx = corner.x() + width() / 2;
  m_cy = corner.y() + height() / 2;
  // The drag starts from the angle of the value, not from the pointer, so pressing anywhere on the
  // knob does not make it jump.
  m_angle = rad(angleOfValue(value()));
  m_kx = m_cx + std::sin(m_angle);
  m_ky = m_cy - std::cos(m_angle);
  m_lx = std::round(global.x());
  m_ly = std::round(global.y());
  m_lower = rad(-135.0);
  m_upper = rad(135.0);
  m_reference = false;
}

double CDial::mousePressMoveTrace(const QPointF& global) {
  const double px = std::round(global.x()), py = std::round(global.y());
  // The signs tell on which side of the line through the centre the pointer lies, seen from its
  // last position and from the knob point. Screen y grows downwards, so a negative sL is a
  // clockwise move: from straight above the centre to the right gives a negative product.
  const double sL = cross(m_cx - m_lx, m_cy - m_ly, px - m_lx, py - m_ly);
  const double sK = cross(m_cx - m_kx, m_cy - m_ky, px - m_kx, py - m_ky);
  if (sL * sK < 0) {
    // The pointer crossed the line through the centre and the knob point:
    // it stays on the side of the nearer limit.
    const double limit = sL < 0 ? m_upper : m_lower;
    // A long ray from the centre, pointing directly away from the limit. If the pointer's path
    // crosses it, the crossing becomes the last position; the angle is left unchanged either way.
    const double fx = m_cx + 999.9 * std::sin(limit + kPi);
    const double fy = m_cy - 999.9 * std::cos(limit + kPi);
    double xx = 0, xy = 0;
    if (intersection(m_lx, m_ly, px, py, m_cx, m_cy, fx, fy, xx, xy)) {
      m_lx = xx;
      m_ly = xy;
    } else {
      m_lx = px;
      m_ly = py;
    }
    return deg(m_angle);
  }
  const double rx = m_reference ? m_kx : m_lx;
  const double ry = m_reference ? m_ky : m_ly;
  double d = std::fabs(std::atan2(py - m_cy, px - m_cx) - std::atan2(ry - m_cy, rx - m_cx));
  // Takes the shorter way round: from 170 to -170 degrees the raw difference is 340, which becomes
  // 20.
  if (d >= kPi) d = 2 * kPi - d;
  // Stored even when the jump is refused, so the next move is measured from here.
  m_lx = px;
  m_ly = py;
  if (d <= kMaxJump) {
    if (sL < 0)
      m_angle = qMin(m_angle + d, m_upper);
    else
      m_angle = qMax(m_angle - d, m_lower);
  }
  m_kx = m_cx + std::sin(m_angle);
  m_ky = m_cy - std::cos(m_angle);
  return deg(m_angle);
}

// --------------------------------------------------------------------- mouse

void CDial::mousePressEvent(QMouseEvent* e) {
  // Shift- and Control-clicks belong to the reset gesture.
  if (m_pressPending || e->button() != Qt::LeftButton ||
      (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
    e->ignore();
    return;
  }
  // A press is only pending until the pointer moves. The first move turns it into a drag, while a
  // release without one counts as a click and toggles the alternate parameter.
  m_pressPending = true;
  mousePressMoveStart(e->globalPos());
  emit sliderPressed();
}

void CDial::mouseMoveEvent(QMouseEvent* e) {
  if (m_pressPending) {
    m_pressPending = false;
    if (e->buttons() & Qt::LeftButton) {
      m_tracking = true;
      setValueFromAngle(mousePressMoveTrace(e->globalPos()));
      emit sliderPressed();
    }
    return;
  }
  if (m_tracking && (e->buttons() & Qt::LeftButton)) {
    setValueFromAngle(mousePressMoveTrace(e->globalPos()));
    emit sliderMoved(value());
  }
}

void CDial::mouseReleaseEvent(QMouseEvent* e) {
  if (m_pressPending) {
    m_pressPending = false;
    if (m_altNotifier) {
      CSimpleNotifier* n = m_altNotifier;
      n->setValue(n->getValue() == 0 ? 1 : 0);
    }
    emit sliderReleased();
  }
  if (e->button() == Qt::LeftButton && m_tracking) {
    m_tracking = false;
    emit sliderReleased();
  }
}

// ----------------------------------------------------------- wheel and keys

void CDial::wheelEvent(QWheelEvent* e) {
  setFocus(Qt::OtherFocusReason);
  const QPoint a = e->angleDelta();
  const int delta = a.y() != 0 ? a.y() : a.x();
  // Whole notches of 120 count one step each, so 240 gives 2. Smaller deltas, as from a touchpad,
  // still give one step in their direction.
  const int steps = qAbs(delta) >= 120 ? delta / 120 : (delta > 0) - (delta < 0);
  if (steps == 0) {
    e->ignore();
    return;
  }
  setValue(clampToInt(qint64(value()) + steps));
  e->accept();
}

void CDial::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
      setValue(clampToInt(qint64(value()) + singleStep()));
      break;
    case Qt::Key_PageUp:
      setValue(clampToInt(qint64(value()) + pageStep()));
      break;
    case Qt::Key_PageDown:
      setValue(clampToInt(qint64(value()) - pageStep()));
      break;
    case Qt::Key_Left:
    case Qt::Key_Down:
      subtractLine();
      break;
    default:
      // Skips QDial and leaves accepting or ignoring the key to QAbstractSlider, hence the return
      // before accept.
      QAbstractSlider::keyPressEvent(e);
      return;
  }
  e->accept();
}

void CDial::stepBy(int step) {
  qint64 v = value();
  const double f = m_server ? m_server->frequency() : 0.0;
  const qint64 tenth = qint64(10 * f);
  if (m_tableId == -7 && m_server && tenth > 0) {
    // Samples shown in milliseconds step in tenths of a millisecond.
    const qint64 perMs = qint64(f * 1000);
    // At a frequency of 48, 48 samples are 10 tenths; one step makes 11, or 52 samples after
    // truncation. The 50 rounds to the nearest tenth, so 52 samples read as 11 again and the next
    // step reaches 57. Without it they would read as 10 and the value would stick at 52.
    v = ((v * 10000 / tenth + 50) / 100 + step) * perMs / 10000;
  } else {
    v += step;
  }
  setValue(clampToInt(v));
}

void CDial::addLine() { stepBy(singleStep()); }
void CDial::subtractLine() { stepBy(-singleStep()); }
void CDial::addPage() { stepBy(pageStep()); }
void CDial::subtractPage() { stepBy(-pageStep()); }
