/*
 * Keeps a local EQ model in step with the console's parameters and paints its response curves,
 * scales and band markers inside a fixed rectangle. Data comes in through readConsole, which turns
 * stored integers into model values, and the painting and hit-testing code reads the model. A
 * mouse press picks the nearest band; each move then parks an edit with SetVolatileData and sends
 * it with valueChanged. That writes to the console and not to the model, so the curve follows once
 * the change notice reaches process. Longer runs of writes raise m_batching and finish in
 * endBatch, which does one re-read for the whole run.
 */
#include "graphs/VEQGraph.h"

#include <QDataStream>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <cstdio>

#include "graphs/GraphMath.h"
#include "controls/BoundControl.h"
#include "controls/DrawnText.h"
#include "graphs/RateNotifier.h"
#include "model/ElementIds.h"
#include "server/MemAPIBasic.h"
#include "server/ParamInfo.h"
#include "server/Utilities.h"
#include "shell/Fonts.h"

using NS_Graphs::truncClamp;
using NS_Graphs::truncToInt;

namespace {

// Three numberings meet in this code: console index i (0-based), parameter number kFirstParam + i,
// and the model number that memAPI2Effect(i) gives. Per band b counted from 0, frequency is at
// index 1 + 4b and level at 2 + 4b.
constexpr int kFirstParam = NS_VEQ::kFirstConsoleParam;  // kEffectParam1
// Rows kept well inside the int range before drawing.
constexpr int kFarRow = 100000;

struct Rgb {
  int r, g, b;
};
// 0 the whole EQ, 1 not drawn, then per band its bright and dim colour.
const Rgb kBandColour[14] = {{255, 255, 255}, {255, 255, 255}, {255, 0, 0},   {120, 9, 11},
                             {255, 152, 0},   {120, 78, 12},   {255, 255, 0}, {108, 112, 13},
                             {0, 255, 0},     {6, 112, 13},    {0, 255, 255}, {6, 112, 115},
                             {204, 0, 255},   {108, 8, 139}};
// Band n uses entry 2n when bright and 2n + 1 when dim: band 3 takes entries 6 and 7. There is no
// range check, so i must stay within 0..13.
QColor colour(int i) { return QColor(kBandColour[i].r, kBandColour[i].g, kBandColour[i].b); }

// Model numbers of each band's frequency, level and Q (bands 1..6).
const int kFreqTag[7] = {-1, 6, 10, 14, 18, 22, 26};
const int kLevTag[7] = {-1, 5, 8, 12, 16, 20, 25};
// Bands 1 and 6 have no Q number; the -1 falls outside the range valueChanged accepts.
const int kQTag[7] = {-1, -1, 9, 13, 17, 21, -1};

// The tables are indexed by band number from 1, so slot 0 is filler. Any band outside 1..6 gives
// -1, which valueChanged ignores.
int freqTag(int band) { return band >= 1 && band <= 6 ? kFreqTag[band] : -1; }
int levTag(int band) { return band >= 1 && band <= 6 ? kLevTag[band] : -1; }
int qTag(int band) { return band >= 1 && band <= 6 ? kQTag[band] : -1; }

// For paste, the byte pointer handed to process is really the address of a QDataStream, not raw
// bytes. The const has to go because reading moves the stream on.
QDataStream* streamOf(const UINT8* data) {
  return reinterpret_cast<QDataStream*>(const_cast<UINT8*>(data));
}

}  // namespace

// Band n owns 13 + 4n and 14 + 4n, so band 3 has 25 and 26. Paste reads its records in this order
// and copy walks the same array, so reordering it changes which record goes with which parameter.
const int CVEQGraph::kEditedParams[12] = {17, 18, 21, 22, 25, 26, 29, 30, 33, 34, 37, 38};

// Both corners of the rectangle are inclusive, so it is 474 pixels wide and 140 high. The model
// exists before the body runs, which setDefault and ChangeHighFreq depend on.
CVEQGraph::CVEQGraph(QWidget* parent, const char* name)
    : QLabel(parent), m_rect(QPoint(28, 21), QPoint(501, 160)), m_model(new CVEQ) {
  if (name) setObjectName(QString::fromLatin1(name));
  m_marker = NS_Utilities::loadPixmap(QStringLiteral(":/images/VEQPointer.png"));
  setDefault();
  ChangeHighFreq();
  setNumDefaultKind(0);
}

CVEQGraph::~CVEQGraph() = default;

// Fills the model alone; nothing is written to the console.
void CVEQGraph::setDefault() {
  for (int i = 0; i < NS_VEQ::kModelDefaults; ++i)
    m_model->setParameter(i, NS_VEQ::kModelDefault[i]);
}

void CVEQGraph::setMarkerPixmap(const QPixmap& strip) {
  m_marker = strip;
  update();
}

// Takes the size from the background brush's texture, not from the label's pixmap, and falls back
// to 40 x 30 when there is no texture.
QSize CVEQGraph::sizeHint() const {
  const QPixmap texture = palette().brush(backgroundRole()).texture();
  return texture.isNull() ? QSize(40, 30) : texture.size();
}

// Null means either an index outside the table or a parameter with no range row, so callers must
// test the result.
const VEQParam* CVEQGraph::mapping(int consoleIndex) const {
  return consoleIndex >= 0 && consoleIndex < int(m_mappings.size())
             ? m_mappings[size_t(consoleIndex)].get()
             : nullptr;
}

// ------------------------------------------------------------ binding

bool CVEQGraph::resolved() const { return NS_Bound::resolved(*this); }

unsigned CVEQGraph::element() const { return unsigned(elementNumber()); }

int CVEQGraph::readParam(int param) const { return NS_Bound::readValue(*this, param); }

void CVEQGraph::writeParam(int param, int value) { NS_Bound::writeEdit(*this, value, param); }

// Each key is unregistered before it is registered, so binding again does not leave a second
// registration behind. With on false just the removal happens.
void CVEQGraph::registerParams(bool on) {
  for (int i = 0; i < NS_VEQ::kConsoleParams; ++i) {
    NS_Bound::unregisterKey(*this, kFirstParam + i);
    if (on) NS_Bound::registerKey(*this, kFirstParam + i);
  }
}

// Runs once per graph: a filled table makes later calls return at once, so the integer limits read
// here stay in use. An unbound graph leaves the table empty, and readConsole tries again later.
void CVEQGraph::InitialiseEffect(TMemAPIBasic& server) {
  if (!m_mappings.empty() || !isBound()) return;
  for (int i = 0; i < NS_VEQ::kConsoleParams; ++i) {
    const quint32 key = buildUniqueKey(element(), kFirstParam + i, unsigned(m_channel));
    server.unregisterObserver(this, key);
    server.registerObserver(this, key, nullptr, false);
    const int lo = server.getIndParamMin(element(), unsigned(kFirstParam + i), m_channel);
    const int hi = server.getIndParamMax(element(), unsigned(kFirstParam + i), m_channel);
    const NS_VEQ::RangeRow* row = NS_VEQ::rangeRow(NS_VEQ::memAPI2Effect(i));
    // A parameter without a range row still gets a null entry, otherwise every later mapping would
    // move down and no longer match its console index.
    m_mappings.push_back(
        row ? VEQParam::createParam(row->kind, lo, hi, row->minValue, row->maxValue) : nullptr);
  }
}

// The unbound case returns before raiseBusy, so raise and lower stay paired.
void CVEQGraph::connectMemAPI() {
  if (!isBound()) return;
  raiseBusy();
  registerParams(true);
  QObject* notifier = NS_Graphs::rateNotifier(*m_server);
  // When the graph moves to another notifier, the old one must be cut off or its rate changes
  // would still run the handler. The pointer is a QPointer, so a notifier destroyed meanwhile
  // reads as null here.
  if (m_rateNotifier && m_rateNotifier != notifier)
    disconnect(m_rateNotifier, SIGNAL(valueChanged(int)), this, SLOT(handle_sampleFreqChange(int)));
  m_rateNotifier = notifier;
  // One connection however often the graph is bound: a rate change runs the
  // handler once.
  if (notifier)
    connect(notifier, SIGNAL(valueChanged(int)), this, SLOT(handle_sampleFreqChange(int)),
            Qt::UniqueConnection);
  lowerBusy();
}

void CVEQGraph::disconnectMemAPI() {
  // Keys are removed before the base class ends the binding.
  if (isConnected()) registerParams(false);
  TMemProxy::disconnectMemAPI();
}

// ------------------------------------------------------------ process

void CVEQGraph::readConsole() {
  static const double kRate[4] = {44100, 48000, 88200, 96000};
  static const double kTop[4] = {20000, 20000, 40000, 40000};
  // The value is an index into the two tables above, not a rate in Hz. Anything outside 0..3 falls
  // back to 48000 Hz with the axis ending at 20000 Hz.
  const int fsIndex = m_server->getIndParam(elem::kBackupCurrentFs, 0, 0);
  const bool known = fsIndex >= 0 && fsIndex <= 3;
  m_model->setSampleRate(known ? kRate[fsIndex] : 48000.0);
  m_fmax = known ? kTop[fsIndex] : 20000.0;
  // The mappings must exist before the loop; without them every parameter would be read as 0.
  if (m_mappings.empty()) InitialiseEffect(*m_server);
  for (int i = 0; i < NS_VEQ::kConsoleParams; ++i) {
    const VEQParam* m = mapping(i);
    const float v = m ? m->intToValue(readParam(kFirstParam + i)) : 0.0f;
    m_model->setParameter(NS_VEQ::memAPI2Effect(i), v);
  }
}

// Every operation that passes the entry check ends in a repaint, even a paste that was rejected.
void CVEQGraph::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  switch (operation) {
    case eProcessChanged:
      // A run of the graph's own writes re-reads the console once at its end.
      if (!m_batching) readConsole();
      break;
    case eProcessDefault:
    case eProcessAltDefault:
      // Both resets write the server's default of each of the twelve.
      for (int p : kEditedParams) {
        int v = 0;
        NS_Bound::applyOperation(*this, nullptr, eProcessDefault, v, NS_Bound::eAltOrDefault, p);
        writeParam(p, v);
      }
      break;
    case eProcessPaste: {
      // Without a stream there is nothing to paste, and streamOf must not be given null since its
      // result is used at once.
      if (!data) break;
      QDataStream* s = streamOf(data);
      s->setVersion(6);
      // All twelve records first: a stream cut short changes nothing.
      TParamInfo records[12];
      for (TParamInfo& r : records) r = TParamInfoReader(s);
      // Leaves before the first write if any of the twelve reads failed, so a paste never stops
      // halfway because of a short stream.
      if (s->status() != QDataStream::Ok) break;
      for (int i = 0; i < 12; ++i)
        if (records[i].kind == kind() && records[i].identicalElements(m_element, kEditedParams[i]))
          writeParam(kEditedParams[i], records[i].value);
      break;
    }
    case eProcessCopy:
      for (int p : kEditedParams) {
        int v = readParam(p);
        NS_Bound::applyOperation(*this, data, eProcessCopy, v, NS_Bound::eAltOrDefault, p);
      }
      break;
    default:
      break;
  }
  update();
}

// The re-read comes first so that model and axis have the new rate. Each band's frequency is then
// written one step down and back, say 40, 39, 40: the stored value ends where it was, but every
// write differs from the one before it.
void CVEQGraph::handle_sampleFreqChange(int) {
  process(nullptr, eProcessChanged, 0);
  if (!resolved()) return;
  for (int band = 0; band < kBands; ++band) {
    const int p = kFirstParam + 1 + 4 * band;
    const int v = readParam(p);
    writeParam(p, v - 1);
    writeParam(p, v);
  }
  update();
}

// ------------------------------------------------------------ editing

void CVEQGraph::endBatch() {
  // While the flag was up, process skipped its re-read, so the model is stale until readConsole
  // runs on the next line.
  m_batching = false;
  readConsole();
  update();
}

// Brings each band's level to the middle of its range. Bands 1 and 6 also get the parameter after
// their level set to 0 when their kind is 0 or 1.
void CVEQGraph::doFlat() {
  if (!resolved() || !m_model) return;
  m_batching = true;
  if (m_model->band1Kind() == 0 || m_model->band1Kind() == 1) writeParam(kFirstParam + 3, 0);
  if (m_model->band6Kind() == 0 || m_model->band6Kind() == 1) writeParam(kFirstParam + 23, 0);
  for (int band = 0; band < kBands; ++band) {
    const int i = 2 + 4 * band;
    const VEQParam* m = mapping(i);
    // The midpoint of the integers matches the midpoint of the values just for a linear mapping,
    // so other kinds are left alone. A range of 14..114 gives 100 * 0.5 + 14 = 64.
    if (m && m->kind() == VEQParam::kLinear)
      writeParam(kFirstParam + i,
                 truncToInt(double(m->maxInt() - m->minInt()) * 0.5 + double(m->minInt())));
  }
  endBatch();
}

// Wider than the reset in process, which covers just the twelve frequency and level parameters.
void CVEQGraph::doDefault() {
  if (!resolved() || !m_model) return;
  m_batching = true;
  // The curve's 26 parameters and the drive/clean type after them.
  for (int i = 0; i <= NS_VEQ::kConsoleParams; ++i)
    writeParam(kFirstParam + i,
               m_server->getIndParamDefault(element(), unsigned(kFirstParam + i), m_channel));
  endBatch();
}

// Parks one edit as a model number and a display value; nothing is sent until valueChanged. There
// is one slot, so a second call replaces the first.
void CVEQGraph::SetVolatileData(long id, float value) {
  m_pendingId = id;
  m_pendingValue = value;
}

void CVEQGraph::GetVolatileData(long& id, float& value) const {
  id = m_pendingId;
  value = m_pendingValue;
}

// Sends the parked edit. The number is a model number, valid from 2 to 27, so the -1 used for "no
// edit" stops here. The slot is not cleared, and calling again sends the same edit again.
void CVEQGraph::valueChanged() {
  if (!resolved() || m_pendingId < 2 || m_pendingId > 27) return;
  const int i = NS_VEQ::effect2MemAPI(int(m_pendingId));
  const VEQParam* m = mapping(i);
  if (i < 0 || !m) return;
  writeParam(kFirstParam + i, m->valueToInt(m_pendingValue));
}

// ------------------------------------------------------------ axes

void CVEQGraph::ZoomIn() {
  // The new span must stay above 2 dB. From +18/-18 four steps are allowed, with spans of 18, 9,
  // 4.5 and 2.25; a fifth would give 1.125 and is refused.
  if ((m_top - m_bottom) / 2 > 2) {
    m_top /= 2;
    m_bottom /= 2;
  }
}

void CVEQGraph::ZoomOut() {
  // The new span must stay below 200 dB: from 36 it can grow to 72 and 144, while 288 is refused.
  if ((m_top - m_bottom) * 2 < 200) {
    m_top *= 2;
    m_bottom *= 2;
  }
}

// Lowers both limits by an eighth of the span, which moves the curves up on screen. From +18/-18
// the step is 4.5, giving +13.5/-22.5, and after four steps the top is 0 and shifting stops.
void CVEQGraph::ShiftUp() {
  if (m_top > 0) {
    const double d = (m_top - m_bottom) / 8;
    m_top -= d;
    m_bottom -= d;
  }
}

// The mirror of ShiftUp: both limits rise, the curves move down, and it stops once the bottom
// limit reaches 0.
void CVEQGraph::ShiftDown() {
  if (m_bottom < 0) {
    const double d = (m_top - m_bottom) / 8;
    m_top += d;
    m_bottom += d;
  }
}

// Follows the model's rate, so the model must have its rate first. It gives the same axis end as
// the table in readConsole for the four known rates.
void CVEQGraph::ChangeHighFreq() { m_fmax = m_model->sampleRate() < 88200 ? 20000.0 : 40000.0; }

void CVEQGraph::doZoomIn() {
  ZoomIn();
  update();
}

void CVEQGraph::doZoomOut() {
  ZoomOut();
  update();
}

// Equal frequency ratios take equal widths. With 20..20000 Hz over 474 columns a decade is 158
// wide, so 1000 Hz lies at 1.699 * 158 = 268.4 before conversion to an integer. Both f and fmin
// must be above 0.
int CVEQGraph::FreqToBin(double f, double fmin, double fmax, int n) {
  return truncToInt(std::log10(f / fmin) / (std::log10(fmax / fmin) / n));
}

// Inverse of FreqToBin apart from the lost fraction: column 158 of 474 on 20..20000 Hz is 200 Hz.
// Columns outside 0..n are not clamped but continue the scale, so -158 gives 2 Hz.
double CVEQGraph::BinToFreq(int bin, double fmin, double fmax, int n) {
  return fmin * std::pow(10.0, bin * std::log10(fmax / fmin) / n);
}

// Row 0 is the top level and rows grow downwards: 9 dB on +18/-18 over 140 rows is 9 * 140 / 36 =
// row 35.
int CVEQGraph::LevToBin(double lev, double top, double bottom, int n) {
  return truncToInt((top - lev) * n / (top - bottom));
}

double CVEQGraph::BinToLev(int bin, double top, double bottom, int n) {
  // The cast prevents an integer division, which would give 0 for every row from 0 to n - 1. Row
  // 35 of 140 on +18/-18 gives 18 - 0.25 * 36 = 9 dB.
  return top - double(bin) / n * (top - bottom);
}

// ------------------------------------------------------------ mouse

double CVEQGraph::markerLevel(int band) const {
  if (!bandHasGain(band)) return 0.0;
  return m_model->GetEqLevValue(short(band));
}

// Keeps its result in the drag members, so the caller must zero m_selected and then try the bands
// in turn. There is no distance limit: the nearest switched-on band is taken however far away the
// press was.
bool CVEQGraph::SearchPoint(const QPoint& point, short band) {
  if (m_model->GetEqSwValue(band) != 1) return false;
  const int W = m_rect.right() + 1 - m_rect.left();
  const int H = m_rect.bottom() + 1 - m_rect.top();
  const double f = m_model->GetEqFreqValue(band);
  // The point where the marker is drawn (a cut band sits on the 0 dB line).
  const int x =
      m_rect.left() +
      truncClamp(std::log10(f / m_fmin) / (std::log10(m_fmax / m_fmin) / W), -kFarRow, kFarRow);
  const int y = m_rect.top() +
                truncClamp((m_top - markerLevel(band)) * H / (m_top - m_bottom), -kFarRow, kFarRow);
  const double dx = point.x() - x, dy = point.y() - y;
  const int distance = truncToInt(std::sqrt(dx * dx + dy * dy));
  // The first switched-on band is accepted without looking at m_bestDistance, which may still hold
  // the last press's value. Later bands must be strictly nearer, so on a tie the band tried
  // earlier keeps the hit.
  if (m_selected != 0 && distance >= m_bestDistance) return false;
  m_bestDistance = distance;
  m_selected = band;
  m_freqId = freqTag(band);
  m_levelId = levTag(band);
  m_qId = qTag(band);
  m_freqValue = float(f);
  m_levelValue = float(m_model->GetEqLevValue(band));
  m_qValue = float(m_model->GetEqQValue(band));
  return true;
}

// Writes nothing to the console; it records the start point and the band's values, from which
// every later move is computed.
void CVEQGraph::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint p = e->localPos().toPoint();
  if (!m_rect.contains(p)) return;
  m_dragging = true;
  m_pressPoint = p;
  m_selected = 0;
  m_pendingId = -1;
  m_pendingValue = 0.0f;
  m_freqId = m_levelId = m_qId = -1;
  for (short band = 1; band <= kBands; ++band) SearchPoint(p, band);
  if (m_selected == 0) return;
  // Bands 2 to 5 can always be dragged vertically, but 1 and 6 just while they have gain;
  // otherwise a drag changes their frequency alone.
  m_vertical = (m_selected >= 2 && m_selected <= 5) || bandHasGain(m_selected);
  SetVolatileData(m_freqId, m_freqValue);
  m_pressFreq = m_freqValue;
  m_pressLevel = m_levelValue;
  m_pressQ = m_qValue;
  if (m_rect.adjusted(1, 1, -1, -1).contains(p)) update();
}

// Each position is the pressed value plus the whole pointer offset since the press, not the last
// position plus a small step, so rounding does not add up during a drag.
void CVEQGraph::mouseMoveEvent(QMouseEvent* e) {
  if (!m_dragging) return;
  const QPoint p = e->localPos().toPoint();
  const int W = m_rect.right() + 1 - m_rect.left();
  const int H = m_rect.bottom() + 1 - m_rect.top();
  if (m_vertical && m_selected != 0) {
    // The clamp to 16000 leaves room for the pointer offset within a short. Example: a 9 dB press
    // on +18/-18 is row 35 of 140; 7 pixels down makes row 42, which is 18 - 0.3 * 36 = 7.2 dB.
    const short row =
        short(truncClamp((m_top - m_pressLevel) * H / (m_top - m_bottom), -16000, 16000) +
              (p.y() - m_pressPoint.y()));
    SetVolatileData(m_levelId, float(BinToLev(row, m_top, m_bottom, H)));
    // The level has to be sent now, because the frequency edit below reuses the same pending slot.
    valueChanged();
  }
  if (m_selected != 0) {
    const short column =
        short(truncClamp(std::log10(m_pressFreq / m_fmin) / (std::log10(m_fmax / m_fmin) / W),
                         -16000, 16000) +
              (p.x() - m_pressPoint.x()));
    SetVolatileData(m_freqId, float(BinToFreq(column, m_fmin, m_fmax, W)));
  } else {
    // With no band picked, the -1 turns the closing valueChanged into a no-op.
    SetVolatileData(-1, 0.0f);
  }
  valueChanged();
}

// The moves have already sent their edits, so release just drops the selection and the pending
// slot; the repaint returns the band to its dim colour.
void CVEQGraph::mouseReleaseEvent(QMouseEvent*) {
  m_dragging = false;
  m_selected = 0;
  SetVolatileData(-1, 0.0f);
  update();
}

// ------------------------------------------------------------ painting

int CVEQGraph::levelRow(double level, int h) const {
  // A point with no finite level draws at the floor.
  if (!std::isfinite(level)) level = m_bottom;
  // The clamp bounds steep or far-off levels before they become drawing coordinates. At h = 139 on
  // +18/-18, 0 dB is 69.5 before conversion.
  return truncClamp((m_top - level) * h / (m_top - m_bottom), -kFarRow, kFarRow);
}

QStringList CVEQGraph::levelLabels() const {
  QStringList out;
  // One decimal is used once both ends lie inside 10 dB. The first zoom gives +9/-9, where the
  // marks are 2.25 dB apart and whole numbers would mislead.
  const bool fine = m_top < 10 && m_bottom > -10;
  for (int i = 0; i <= 8; ++i) {
    const double v = m_top - i * (m_top - m_bottom) / 8;
    // C formatting: a tie such as 2.25 prints as the binary value rounds (2.2).
    char text[32];
    if (fine) {
      // Values that would round to zero print as 0dB, never as -0.0 or +0.0. A minus sign comes
      // from the format itself, while the plus must be added.
      if (v <= -0.05)
        std::snprintf(text, sizeof text, "%2.1f", v);
      else if (v < 0.05)
        std::snprintf(text, sizeof text, "0dB");
      else
        std::snprintf(text, sizeof text, "+%2.1f", v);
    } else {
      // Adding or subtracting a half before the integer conversion rounds halves away from zero:
      // 13.5 prints as +14 and -4.5 as -5.
      if (v <= -0.5)
        std::snprintf(text, sizeof text, "%d", truncToInt(v - 0.5));
      else if (v < 0.5)
        std::snprintf(text, sizeof text, "0dB");
      else
        std::snprintf(text, sizeof text, "+%d", truncToInt(v + 0.5));
    }
    out << QString::fromLatin1(text);
  }
  return out;
}

// Ticks step by 10 up to 100, by 100 up to 1000 and so on. Each pair holds a widget column and a
// text, and an empty text marks a tick without a label.
QList<QPair<int, QString>> CVEQGraph::frequencyLabels() const {
  QList<QPair<int, QString>> out;
  const int w = m_rect.right() - m_rect.left() - 1;
  const long first = long(std::lround(m_fmin));
  const long last = long(std::lround(m_fmax));
  // The step is the power of ten nearest to the start on a log scale: log10(20) = 1.3 rounds to 1,
  // so the walk from 20 Hz begins in tens.
  long step = long(std::lround(std::pow(10.0, std::round(std::log10(double(first))))));
  // A step of 0 would divide by zero below and the loop would never advance.
  if (step < 1) step = 1;
  for (long d = first; d <= last; d += step) {
    const int x =
        m_rect.left() + 1 +
        truncClamp(std::log10(double(d) / m_fmin) / (std::log10(m_fmax / m_fmin) / w), 0, w);
    const long q = d / step;
    // Labels go to 1, 2, 5 and 10 times the step, plus the end of the range. A 40000 Hz axis needs
    // that last test: 40000 is 4 steps of 10000 and would otherwise have no text.
    const bool labelled = (d % step == 0 && (q == 1 || q == 2 || q == 5 || q == 10)) || d == last;
    out << qMakePair(x, labelled ? (d >= 1000 ? QString::asprintf("%ldk", d / 1000)
                                              : QString::asprintf("%ld", d))
                                 : QString());
    // Grows after the tick at ten steps is stored, so 100 is listed once and the next tick is 200.
    if (d >= 10 * step) step *= 10;
  }
  return out;
}

void CVEQGraph::drawVerticalScale(QPainter& p) const {
  const int x1 = m_rect.left(), y1 = m_rect.top(), y2 = m_rect.bottom();
  const int c = y2 - y1 - 1;
  const QStringList labels = levelLabels();
  for (int i = 0; i <= 8; ++i) {
    // Integer division places the nine ticks: with c = 138 the offsets are 0, 17, 34, 51, 69, 86,
    // 103, 120 and 138, so the last one lands exactly on the bottom.
    const int y = y1 + 1 + qMin(c, c * i / 8);
    p.drawLine(x1 - 2, y, x1 + 1, y);
    const QRect field(QPoint(x1 - 26, y - 5), QPoint(x1 - 7, y + 4));
    p.setFont(faceSetRightToFit(scaleFont(), labels[i], field.width()));
    p.drawText(field, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, labels[i]);
  }
}

void CVEQGraph::drawHorizontalScale(QPainter& p) const {
  const int y2 = m_rect.bottom();
  for (const auto& tick : frequencyLabels()) {
    const int x = tick.first;
    const bool labelled = !tick.second.isEmpty();
    p.drawLine(x, y2, x, y2 + (labelled ? 4 : 2));
    if (!labelled) continue;
    QRect field(QPoint(x - 10, y2 + 6), QPoint(x + 9, y2 + 15));
    // The last label (the top of the range at the graph's right end) stays clear of the
    // picture's frame line in the widget's last column: its field ends four columns before it.
    if (field.right() > width() - 5) field.moveRight(width() - 5);
    const QFont face = faceCentredToFit(scaleFont(), tick.second, field.width());
    p.setFont(face);
    p.drawText(wholePixelField(field, Qt::AlignCenter, face, tick.second),
               Qt::AlignCenter | Qt::TextDontClip, tick.second);
  }
}

// Computes one point per pixel column, so each curve costs w evaluations of the model. Type 0 is
// the whole EQ and 1..6 a single band; coordinates are relative to the origin set by drawGraph.
void CVEQGraph::drawCurve(QPainter& p, int type, const QColor& c, int w, int h) const {
  QPolygon line(w);
  const double span = std::log10(m_fmax / m_fmin) / w;
  for (int j = 0; j < w; ++j) {
    const double f = m_fmin * std::pow(10.0, j * span);
    line.setPoint(j, j, levelRow(m_model->filterPower(short(type), f), h));
  }
  p.setPen(QPen(c, 1));
  p.drawPolyline(line);
}

void CVEQGraph::drawGraph(QPainter& p) const {
  p.save();
  // The clip is given in widget coordinates, so it must be set before the translate or it would
  // shift with it.
  p.setClipRect(m_rect);
  p.translate(m_rect.left() + 1, m_rect.top() + 1);
  const int w = m_rect.right() - m_rect.left();
  const int h = m_rect.bottom() - m_rect.top();
  const int zero = truncClamp(m_top * h / (m_top - m_bottom), -kFarRow, kFarRow);
  // Drawn with the pen paintEvent chose for the frame and scales, since no curve has changed it
  // yet.
  p.drawLine(0, zero, w, zero);
  // Counts down so that the whole EQ, number 0, is drawn over the dim band curves. The selected
  // band is skipped here and drawn last, in its bright colour.
  for (int n = kBands; n >= 0; --n) {
    if (n == m_selected && n != 0) continue;
    if (n >= 1 && m_model->GetEqSwValue(short(n)) != 1) continue;
    drawCurve(p, n, n == 0 ? colour(0) : colour(2 * n + 1), w, h);
  }
  if (m_selected >= 1 && m_model->GetEqSwValue(m_selected) == 1)
    drawCurve(p, m_selected, colour(2 * m_selected), w, h);
  if (!m_marker.isNull()) {
    const int fh = m_marker.height() / kMarkerFrames;
    for (int n = 1; n <= kBands; ++n) {
      if (m_model->GetEqSwValue(short(n)) != 1) continue;
      const double f = m_model->GetEqFreqValue(short(n));
      // The strip stacks twelve frames: 0..5 for bands 1..6 at rest and 6..11 for the same bands
      // selected. Band 3 uses frame 2, or 8 while it is held.
      const int frame = n == m_selected ? n + 5 : n - 1;
      const int x = truncClamp(std::log10(f / m_fmin) / (std::log10(m_fmax / m_fmin) / w), -kFarRow,
                               kFarRow) -
                    m_marker.width() / 2;
      // A 24th of the strip's height is half of one frame, which centres the marker vertically on
      // its point.
      const int y = levelRow(markerLevel(n), h) - m_marker.height() / 24;
      p.drawPixmap(x, y, m_marker, 0, frame * fh, m_marker.width(), fh);
    }
  }
  p.restore();
}

QFont CVEQGraph::scaleFont() {
  // The forms' 7 points in the editor's own window face, set by pixels: whole dots at any dpi,
  // and the same face whatever was drawn before.
  return EditorFonts::formFont(QStringLiteral("Orrery Dot Font 1"), 7);
}

void CVEQGraph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPixmap background = pixmap(Qt::ReturnByValue);
  // Without a background picture the widget is just erased, with no scales or curves.
  if (background.isNull()) {
    p.eraseRect(rect());
    return;
  }
  p.drawPixmap(0, 0, background);
  // This pen also serves the scale ticks, their texts and the 0 dB line, so it must be set before
  // those calls.
  p.setPen(QPen(QColor(103, 119, 132), 1));
  p.drawRect(m_rect);
  drawVerticalScale(p);
  drawHorizontalScale(p);
  drawGraph(p);
}
