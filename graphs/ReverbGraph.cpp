/*
 * Draws an editable reverb graph in oblique projection: three band envelopes standing on a time
 * and frequency floor, the reverb time curve on the floor, the filter curve on the side wall, and
 * ten knobs around them. A console value reaches a knob's process, which converts and clamps it
 * and passes it to SetParameter; that updates the shared RevShape, marks the curves concerned and
 * asks for a repaint, and paintEvent recomputes the marked curves before drawing. A drag runs the
 * other way: the graph forwards the mouse to the held knob, which turns the position into a value
 * with the model's inverse functions and writes it to the console without touching the model. Knob
 * positions are not stored but derived from the model, so the model must be current before a knob
 * is drawn or hit.
 */
#include "graphs/ReverbGraph.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <cmath>

#include "controls/BoundControl.h"
#include "graphs/GraphMath.h"
#include "model/ElementIds.h"
#include "server/MemAPIBasic.h"
#include "server/Utilities.h"
#include "shell/Fonts.h"

using NS_Graphs::truncClamp;
using NS_Graphs::truncToInt;

namespace {

// Natural logarithm of 20000 / 20, the whole frequency axis; dividing it by a length in pixels
// gives the logarithmic step of one pixel.
constexpr double kLn1000 = 6.9077554;
// The floor's front left corner. Depth is drawn at 45 degrees, so a frequency step q moves a point
// q pixels right and q pixels up.
constexpr int kOriginX = 39;
constexpr int kOriginY = 293;
constexpr int kTimeWidth = 280;
constexpr int kLevelHeight = 84;
// One step is ln(1000) / 90, about 0.07675. The band steps below are truncated positions on that
// scale: 100 Hz gives ln(5) / 0.07675 = 20.97, hence 20; 1 kHz gives 50.97 and 10 kHz gives 80.97.
constexpr int kFreqSteps = 90;
// The frequency steps of the three bands (100 Hz, 1 kHz, 10 kHz).
const int kBandStep[3] = {20, 50, 80};

// Milliseconds across the time axis at each zoom step. The limits in zoomStepFor are 95 per cent
// of the first eight entries, so the two tables must change together.
const float kZoomSpan[CReverbGraph::kZoomSteps] = {500,  1000,  2000,  3000, 4000,
                                                   5000, 10000, 25000, 50000};

// Both ends are inclusive and in the graph's units, not the console's. SetParameter clamps to them
// before narrowing to short, and the knobs take their ranges from the same table.
struct Range {
  int lo, hi;
};
// Value range of ids 0..13.
const Range kRange[14] = {{0, 0},  {0, 69}, {0, 10}, {0, 1250}, {0, 52}, {34, 60}, {0, 31},
                          {1, 10}, {1, 14}, {0, 63}, {1, 127},  {0, 2},  {1, 59},  {0, 0}};

// Defaults of ids 0..13 per reverb type.
const int kDefaults[6][14] = {
    {0, 26, 10, 200, 0, 43, 30, 8, 12, 51, 127, 0, 32, 64},
    {0, 17, 10, 15, 0, 47, 25, 8, 12, 51, 127, 0, 32, 64},
    {0, 2, 9, 0, 8, 50, 19, 7, 10, 26, 127, 1, 32, 64},
    {0, 7, 8, 0, 0, 52, 23, 8, 9, 47, 127, 1, 32, 64},
    {0, 25, 10, 0, 15, 47, 15, 4, 7, 0, 127, 2, 32, 64},
    {0, 25, 10, 0, 15, 47, 15, 4, 7, 0, 127, 2, 32, 64},
};

struct Rgb {
  int r, g, b;
};
// Eleven shades, one for each diffusion value 0..10, so that the parameter can index a gradient
// directly.
typedef Rgb Gradient[11];
// kG1, kG2 and kG3 colour the outlines of bands 2, 1 and 0, in that order: the numbering runs
// against the band index.
const Gradient kG1 = {{0, 51, 91},   {0, 71, 107},  {0, 92, 124},  {0, 112, 140},
                      {0, 133, 157}, {0, 153, 173}, {0, 173, 189}, {0, 194, 206},
                      {0, 214, 222}, {0, 235, 239}, {0, 204, 255}};
const Gradient kG2 = {{0, 34, 91},   {0, 47, 107},  {0, 61, 124},  {0, 74, 140},
                      {0, 88, 157},  {0, 101, 173}, {0, 115, 189}, {0, 129, 206},
                      {0, 142, 222}, {0, 156, 239}, {0, 139, 255}};
const Gradient kG3 = {{0, 0, 91},  {0, 0, 107}, {0, 0, 124}, {0, 0, 140}, {0, 0, 157}, {0, 0, 173},
                      {0, 0, 189}, {0, 0, 206}, {0, 0, 222}, {0, 0, 239}, {0, 0, 255}};
// kG4, kG5 and kG6 fill bands 2, 1 and 0 and, at their last shade, colour the hatching.
const Gradient kG4 = {{7, 29, 43},   {7, 40, 57},   {7, 51, 70},  {7, 63, 83},
                      {7, 74, 96},   {6, 85, 110},  {6, 96, 123}, {6, 108, 136},
                      {6, 119, 149}, {6, 130, 163}, {6, 141, 176}};
const Gradient kG5 = {{7, 29, 43},  {7, 36, 57},  {7, 43, 70},  {7, 50, 83},
                      {7, 57, 96},  {6, 64, 110}, {6, 71, 132}, {6, 78, 136},
                      {6, 85, 149}, {6, 92, 163}, {6, 99, 176}};
const Gradient kG6 = {{7, 29, 43},  {7, 27, 57},  {7, 25, 70},  {7, 23, 83},
                      {7, 21, 96},  {6, 19, 110}, {6, 18, 123}, {6, 16, 136},
                      {6, 14, 149}, {6, 12, 163}, {6, 10, 176}};
// The index is clamped, so a value outside 0..10 gives an end shade instead of reading past the
// table.
QColor rgb(const Gradient& g, int i) {
  i = i < 0 ? 0 : (i > 10 ? 10 : i);
  return QColor(g[i].r, g[i].g, g[i].b);
}

const QColor kMarkerColour(204, 255, 0);
// The clear pixels a marker keeps around what it would cross.
constexpr int kMarkerClearance = 2;
// The least difference (sum over red, green and blue) that tells a label's
// ink from the picture's ground.
constexpr int kInkContrast = 48;
const QColor kCurveColour(255, 0, 255);
const QColor kDisabledText(106, 116, 121);

// low and high are the picture's top-left corner at the two ends of the knob's path, in graph
// coordinates, while text is an offset from that moving corner. threeFrames tells that the image
// strip has a third picture for the disabled state.
struct KnobRow {
  const char* name;
  long id;
  QPoint low, high, text;
  int textWidth;
  const char* image;
  bool threeFrames;
  ReverbTextFormatter formatter;
};
// Creation order fixes the parameter binding (kEffectParam1 .. 10).
const KnobRow kKnobRows[CReverbGraph::kKnobs] = {
    {"ReverbTineKnob",
     CReverbGraph::kTime,
     {36, 317},
     {316, 317},
     {89, 0},
     36,
     ":/images/ReverbTimeKnobWithAlpha.png",
     false,
     ReverbUtils::Float2RevTimeStr},
    {"ReverbInitialDelayKnob",
     CReverbGraph::kInitialDelay,
     {36, 331},
     {316, 331},
     {83, 0},
     42,
     ":/images/ReverbInitialDelayWithAlpha.png",
     false,
     ReverbUtils::Float2InitDlyStr},
    {"ReverbHiRatioKnob",
     CReverbGraph::kHighRatio,
     {126, 94},
     {406, 94},
     {61, 0},
     18,
     ":/images/ReverbHiRatioWithAlpha.png",
     true,
     ReverbUtils::Float2RatioStr},
    {"ReverbLowRatioKnob",
     CReverbGraph::kLowRatio,
     {126, 108},
     {406, 108},
     {73, 0},
     18,
     ":/images/ReverbLowRatioWithAlpha.png",
     true,
     ReverbUtils::Float2RatioStr},
    {"ReverbDiffusionKnob",
     CReverbGraph::kDiffusion,
     {126, 122},
     {406, 122},
     {71, 0},
     12,
     ":/images/ReverbDiffusionWithAlpha.png",
     false,
     ReverbUtils::Float2StrShort},
    {"ReverbRoomSizeKnob",
     CReverbGraph::kRoomSize,
     {36, 359},
     {316, 359},
     {75, 0},
     12,
     ":/images/ReverbRoomSizeWithAlpha.png",
     true,
     ReverbUtils::Float2StrShort},
    {"ReverbDelayKnob",
     CReverbGraph::kDecay,
     {36, 345},
     {316, 345},
     {54, 0},
     12,
     ":/images/ReverbDelayWithAlpha.png",
     false,
     ReverbUtils::Float2StrShort},
    {"ReverbLowFreqKnob",
     CReverbGraph::kLowFreq,
     {320, 294},
     {410, 204},
     {30, 10},
     36,
     ":/images/ReverbLowFreqWithAlpha.png",
     false,
     ReverbUtils::Float2LowFreqStr},
    {"ReverbHPFKnob",
     CReverbGraph::kHPF,
     {36, 125},
     {126, 35},
     {4, 10},
     36,
     ":/images/ReverbHPFWithAlpha.png",
     false,
     ReverbUtils::Float2HPFStr},
    {"ReverbLPFKnob",
     CReverbGraph::kLPF,
     {0, 90},
     {90, 0},
     {4, 10},
     36,
     ":/images/ReverbLPFWithAlpha.png",
     false,
     ReverbUtils::Float2LPFStr},
};

// A value of one range on another, linearly (equal ends give the other's low
// end). Multiplied before it is divided, so that a value that stands on a
// whole number of the other range gives exactly that number.
double mapRange(double v, double fromLo, double fromHi, double toLo, double toHi) {
  // Equal limits would divide by zero below.
  if (fromHi == fromLo) return toLo;
  // The result is not clamped: a value outside the source range runs on past the target range, so
  // callers that need limits clamp afterwards, as process and OpeningAutoZoom do.
  return toLo + (v - fromLo) * (toHi - toLo) / (fromHi - fromLo);
}

// The initial delay of the console's integer: the parameter's limits map
// linearly onto 0..1250 (equal limits give 0).
float delayFromConsole(int value, int lower, int upper) {
  // With limits 0 and 250, for example, a console value of 50 becomes 250 ms.
  return float(mapRange(value, lower, upper, 0, 1250));
}

}  // namespace

// ============================================================ ReverbKnob

int ReverbKnob::m_sSavedZoom = -1;

ReverbKnob::ReverbKnob(long id, const QPoint& low, const QPoint& high, const QPoint& textPos,
                       int textWidth, const QString& image, bool threeFrames, QWidget* parent,
                       const char* name)
    : QObject(parent),
      m_id(id),
      m_pathLow(low),
      m_pathHigh(high),
      m_textPos(textPos),
      m_textWidth(textWidth),
      m_frames(threeFrames ? 3 : 2) {
  if (name) setObjectName(QString::fromLatin1(name));
  const QString prefix = QStringLiteral("images/");
  setImage(NS_Utilities::loadPixmap(image, &prefix));
}

// Takes over a vertical strip of equally high frames. The frame size set here is also the knob's
// hit area, so a null pixmap leaves a knob that can be neither seen nor grabbed.
void ReverbKnob::setImage(const QPixmap& strip) {
  m_image = strip;
  // A strip without transparency gets a mask grown inwards from its edges, so that its background
  // does not cover the graph.
  if (!m_image.isNull() && !m_image.hasAlphaChannel())
    m_image.setMask(m_image.createHeuristicMask());
  // One frame of the strip: two-frame and three-frame strips alike.
  m_width = m_image.width();
  m_height = m_image.height() / m_frames;
}

// Gives null when the parent is some other object; the callers test for it and fall back to a
// neutral result.
CReverbGraph* ReverbKnob::getParent() const { return qobject_cast<CReverbGraph*>(parent()); }

RevShape* ReverbKnob::getCurrentShape() const {
  CReverbGraph* g = getParent();
  return g ? g->shape() : nullptr;
}

// The initial delay knob is measured on zoom step 0 whatever the graph shows, which matches the
// switch to step 0 that mousePressEvent makes for it. Without a graph the result is -1, which
// spanMs reads as step 0.
int ReverbKnob::getZoom() const {
  CReverbGraph* g = getParent();
  if (!g) return -1;
  return m_id == CReverbGraph::kInitialDelay ? 0 : g->zoom();
}

float ReverbKnob::spanMs() const {
  const int z = getZoom();
  return CReverbGraph::zoomSpan(z < 0 ? 0 : z);
}

// These knobs move along the time axis. The ratios and the room size belong here too, because the
// model expresses them as times from the start of the graph.
bool ReverbKnob::isTimeKnob() const {
  switch (m_id) {
    case CReverbGraph::kTime:
    case CReverbGraph::kInitialDelay:
    case CReverbGraph::kHighRatio:
    case CReverbGraph::kLowRatio:
    case CReverbGraph::kRoomSize:
    case CReverbGraph::kDecay:
      return true;
    default:
      return false;
  }
}

// These knobs run along diagonal paths of 90 pixels each way, one pixel to a frequency step.
bool ReverbKnob::isFrequencyKnob() const {
  return m_id == CReverbGraph::kLowFreq || m_id == CReverbGraph::kHPF || m_id == CReverbGraph::kLPF;
}

// The limits can be read once the address is resolved. fromConsole and toConsole need them to
// scale the initial delay, so they have to be in place before such a value is converted.
void ReverbKnob::connectMemAPI() {
  if (!resolved()) return;
  NS_Bound::registerKey(*this);
  m_upperLimit = NS_Bound::readMaximum(*this);
  m_lowerLimit = NS_Bound::readMinimum(*this);
}

// Converts the console's stored value to the graph's units. A stored low-pass value of 26 becomes
// 60, the top of its range, and a stored ratio of 9 becomes 10. toConsole is the inverse, and the
// two must be changed together.
float ReverbKnob::fromConsole(int v) const {
  switch (m_id) {
    case CReverbGraph::kInitialDelay:
      return float(mapRange(v, m_lowerLimit, m_upperLimit, m_low, m_high));
    case CReverbGraph::kLPF:
      return float(v) + 34.0f;
    case CReverbGraph::kHighRatio:
    case CReverbGraph::kLowRatio:
    case CReverbGraph::kLowFreq:
      return float(v) + 1.0f;
    default:
      return float(v);
  }
}

// Converts back for writing and for the console's display text. The initial delay can lose its
// fraction here: with limits 0 and 250, 7 ms maps to 1.4, is stored as 1 and returns as 5 ms.
int ReverbKnob::toConsole(float v) const {
  switch (m_id) {
    case CReverbGraph::kInitialDelay:
      return truncToInt(mapRange(v, m_low, m_high, m_lowerLimit, m_upperLimit));
    case CReverbGraph::kLPF:
      return truncToInt(v - 34.0f);
    case CReverbGraph::kHighRatio:
    case CReverbGraph::kLowRatio:
    case CReverbGraph::kLowFreq:
      return truncToInt(v - 1.0f);
    default:
      return truncToInt(v);
  }
}

// Sets the knob and the graph together without writing to the console.
void ReverbKnob::initValue(int value) {
  m_value = value;
  if (CReverbGraph* g = getParent()) g->SetParameter(m_id, float(value));
}

void ReverbKnob::write(int consoleValue) { NS_Bound::writeEdit(*this, consoleValue); }

// Handles a value or an operation that arrives for this parameter. Depending on what
// applyOperation reports, the value is shown in the graph, written to the console or dropped.
void ReverbKnob::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  // Both resets write the parameter's default.
  if (operation == eProcessAltDefault) operation = eProcessDefault;
  // This value is in console units; fromConsole is applied only on the way to the graph, and the
  // edit branch writes it unconverted.
  int value = NS_Bound::readValue(*this);
  switch (NS_Bound::applyOperation(*this, data, operation, value)) {
    case NS_Bound::eShow: {
      // Clamped after conversion, so a stored low-pass value of 30, which becomes 64, is shown as
      // 60.
      const int v = truncClamp(fromConsole(value), truncToInt(m_low), truncToInt(m_high));
      // An unchanged value skips the model update, the automatic zoom and the repaint. The test
      // relies on m_value moving together with the model, so whoever sets m_value must also call
      // SetParameter.
      if (v != m_value) {
        m_value = v;
        if (CReverbGraph* g = getParent()) g->SetParameter(m_id, float(v));
      }
      break;
    }
    case NS_Bound::eEdit:
      // m_value and the model stay as they are here; they follow when the value comes back to be
      // shown.
      write(value);
      break;
    case NS_Bound::eStop:
      break;
  }
}

// Takes a value in graph units and sends it to the console. A disabled knob ignores it, so a drag
// on such a knob has no effect.
void ReverbKnob::setValue(float value) {
  if (!m_server || !IsEnabled()) return;
  write(toConsole(value));  // nothing while unresolved or inside a process pass
}

// Works out where the knob stands from the model's current state. Time knobs ask the line for
// their time, frequency knobs place their frequency logarithmically, and the diffusion knob, the
// one left over, goes linearly over its range. Without a graph the knob rests at the low end of
// its path.
void ReverbKnob::GetKnobRect(QRect& r) const {
  CReverbGraph* g = getParent();
  RevShape* shape = getCurrentShape();
  int x = m_pathLow.x(), y = m_pathLow.y();
  if (g && shape) {
    const RevLine& line = shape->line();
    if (isTimeKnob()) {
      float t = 0;
      switch (m_id) {
        case CReverbGraph::kTime:
          t = line.GetReverbTimeEditNob();
          break;
        case CReverbGraph::kInitialDelay:
          t = line.GetInitialDelayEditNob();
          break;
        case CReverbGraph::kHighRatio:
          t = line.GetHighRatioNob();
          break;
        case CReverbGraph::kLowRatio:
          t = line.GetLowRatioNob();
          break;
        case CReverbGraph::kRoomSize:
          t = line.GetIRoomSizeEditNob();
          break;
        default:
          t = shape->GetDecayEditNob();
          break;
      }
      const float span = spanMs();
      // A time beyond the visible span leaves the knob at the end of its path.
      const float u = std::fmin(std::fmax(t, 0.0f), span);
      // Rounded to the nearest pixel: on the path from 36 to 316, a time of 250 ms in a span of
      // 1000 gives 70 pixels, so x = 106.
      const double px = double(m_pathHigh.x() - m_pathLow.x()) * u / span;
      x = m_pathLow.x() + truncToInt(px < 0 ? px - 0.5 : px + 0.5);
    } else if (isFrequencyKnob()) {
      // The parameter is an index; freqAt turns it into Hz, which is then held within the 20 Hz to
      // 20 kHz axis so that the logarithm cannot be negative.
      float f = ReverbUtils::freqAt(g->GetParameter(m_id));
      f = std::fmin(std::fmax(f, 20.0f), 20000.0f);
      const double h = std::log(double(f) / 20.0);
      const int dx = m_pathHigh.x() - m_pathLow.x(), dy = m_pathHigh.y() - m_pathLow.y();
      // Both axes use the same logarithm with their own signed length. On the path from (36, 125)
      // to (126, 35), 1 kHz gives 50 pixels right and 50 up, hence (86, 75). An axis without
      // length is left where it is.
      x = m_pathLow.x() + (dx ? truncToInt(h / (kLn1000 / dx)) : 0);
      y = m_pathLow.y() + (dy ? truncToInt(h / (kLn1000 / dy)) : 0);
    } else {
      // Diffusion 5 of 0..10 gives 0.5, which puts the knob 140 pixels along its path.
      const float h =
          m_high != m_low ? (float(g->GetParameter(m_id)) - m_low) / (m_high - m_low) : 0.0f;
      x = m_pathLow.x() + truncToInt(double(m_pathHigh.x() - m_pathLow.x()) * h);
      y = m_pathLow.y() + truncToInt(double(m_pathHigh.y() - m_pathLow.y()) * h);
    }
  }
  // The path's ends are ordered first, because the frequency paths run upwards and their low end
  // has the larger y.
  x = qBound(qMin(m_pathLow.x(), m_pathHigh.x()), x, qMax(m_pathLow.x(), m_pathHigh.x()));
  y = qBound(qMin(m_pathLow.y(), m_pathHigh.y()), y, qMax(m_pathLow.y(), m_pathHigh.y()));
  r = QRect(x, y, m_width, m_height);
}

// Tells whether the visible span leaves the knob a usable value. A disabled knob is drawn grey,
// refuses setValue and shows no marker while dragged.
bool ReverbKnob::IsEnabled() const {
  RevShape* shape = getCurrentShape();
  if (!shape) return true;
  const RevLine& line = shape->line();
  const float T = spanMs();
  switch (m_id) {
    case CReverbGraph::kRoomSize:
      // The value at the right edge of the graph must be above zero; otherwise no room size above
      // zero can be reached within the span.
      return line.GetRoomSizeParam_Float(T) > 0.0f;
    case CReverbGraph::kHighRatio:
    case CReverbGraph::kLowRatio: {
      const double most = m_id == CReverbGraph::kHighRatio ? 10.0 : 14.0;
      // The ratio, in tenths, that the right edge stands for. With a span of 1000 ms, a delay of
      // 200 and a reverb time of 2000 it is 4, so the knob is enabled; with a delay of 900 it is
      // 0.5, below the smallest ratio of 1, and the knob is disabled.
      const double r = (double(T) - line.initialDelay()) / line.currentReverbTime() * 10.0;
      return std::fmin(most, r) > 1.0;
    }
    default:
      return true;
  }
}

// Time in ms under a point, taken from its distance to the path's low end less a fixed 13 pixels.
// A path without width gives 0.
float ReverbKnob::Pos2Sec(const QPoint& p) const {
  const int w = m_pathHigh.x() - m_pathLow.x();
  return w ? float(p.x() - m_pathLow.x() - 13) / float(w) * spanMs() : 0.0f;
}

// Frequency under a point near a diagonal path. The movements to the right and upwards are
// averaged, so a point beside the path counts as its projection onto it: halfway along gives 20 *
// sqrt(1000), about 632 Hz.
float ReverbKnob::Pos2Freq(const QPoint& p) const {
  const int d = ((m_pathLow.y() - m_pathHigh.y()) + (m_pathHigh.x() - m_pathLow.x())) / 2;
  if (!d) return 20.0f;
  return float(20.0 * std::exp(double((p.x() - m_pathLow.x() - 13) + (m_pathLow.y() - p.y() + 30)) /
                               2.0 * kLn1000 / d));
}

// The text beside the knob. A resolved knob lets the server format the stored value; an unresolved
// one uses its own formatter on the graph's value, and "None" stands when there is no server,
// graph or formatter.
QString ReverbKnob::valueText() const {
  CReverbGraph* g = getParent();
  if (!m_server || !g) return QStringLiteral("None");
  const float v = float(g->GetParameter(m_id));
  if (resolved()) {
    // The graph's value is offset from the stored one (the low-pass index
    // from 34, the ratios and the low-shelf index from 1, the initial delay
    // on its own scale): the text is the console's of the stored value.
    QString text;
    // The call also takes a pixmap, which is not used here.
    QPixmap unused;
    m_server->getDisplayStringForEffectValue(unsigned(elementNumber()), unsigned(parameter()),
                                             channel(), text, unused, toConsole(v));
    return text.trimmed();
  }
  if (!m_formatter) return QStringLiteral("None");
  float shown = v;
  if (m_id == CReverbGraph::kTime) {
    // The reverb time text takes seconds: the time of the index in this family and room.
    const RevShape* s = g->shape();
    shown = ReverbUtils::GetActualReverbTime(s->family(), s->roomSize(), short(v));
  }
  // fromLatin1 reads up to the terminator, so a formatter has to leave one within the size it is
  // given.
  char buf[32];
  m_formatter(shown, buf, int(sizeof buf));
  return QString::fromLatin1(buf).trimmed();
}

// Draws the picture and then the value. The painter's state is saved around both parts, so the
// translation does not shift the text, whose field is already in graph coordinates.
void ReverbKnob::DrawPrimitive(QPainter* p) {
  if (!p) return;
  const QRect r = knobRect();
  const bool enabled = IsEnabled();
  p->save();
  p->translate(r.topLeft());
  if (!m_image.isNull() && m_height > 0) {
    int frame = 0;
    // The strip holds the normal, pressed and, with three frames, disabled pictures. Disabled goes
    // before pressed; a two-frame knob has no such picture and shows its state by the text colour
    // alone.
    if (!enabled && m_frames >= 3)
      frame = 2;
    else if (m_pressed)
      frame = 1;
    p->drawPixmap(0, 0, m_image, 0, frame * m_height, m_width, m_height);
  }
  p->restore();
  p->save();
  p->setPen(m_dragging ? kMarkerColour : (enabled ? QColor(Qt::white) : kDisabledText));
  drawListedText(*p, drawnValue(CReverbGraph::valueFont()));
  p->restore();
}

// Lays out the value text without drawing it. DrawPrimitive, drawnTexts and editMarker share this
// layout, so the marker leaves out exactly the field in which the text is drawn.
TDrawnText ReverbKnob::drawnValue(const QFont& font) const {
  // A value too wide for its field is condensed while its glyphs stay
  // apart, else shown in a shorter form; never cut.
  const auto shown = valueCentredToFit(font, valueText(), m_textWidth);
  // Centred across the field; the dot face's line, a pixel taller than the
  // field, stands at its top, so that its capitals keep a row above and below
  // and its dots fall on whole rows.
  const QRect field(knobRect().topLeft() + m_textPos, QSize(m_textWidth, 9));
  return {shown.first, shown.second, field, Qt::AlignHCenter | Qt::AlignTop, {}};
}

// Starts a drag. The press point and the knob's rectangle are kept so that later moves are
// measured from where the knob was grabbed and it does not jump to the pointer.
void ReverbKnob::mousePressEvent(QMouseEvent* e) {
  CReverbGraph* g = getParent();
  m_dragging = m_pressed = true;
  m_pressPoint = e ? e->pos() : QPoint();
  m_pressRect = knobRect();
  if (!g) return;
  g->setEditedId(m_id);
  // This knob is measured over 500 ms, so the graph must show the same span while it is dragged.
  // The previous step is saved, and the graph's mouseReleaseEvent restores it.
  if (m_id == CReverbGraph::kInitialDelay) {
    m_sSavedZoom = g->zoom();
    if (g->zoom() != 0) g->changeZoom(0);
  }
}

// Turns the pointer's position into a parameter value and sends it to the console when the value
// changes. The time or frequency is worked out first, then the model or a conversion function
// gives the value that belongs to it.
void ReverbKnob::mouseMoveEvent(QMouseEvent* e) {
  if (!m_dragging || !e) return;
  RevShape* shape = getCurrentShape();
  if (!shape) return;
  const RevLine& line = shape->line();
  const QPoint d = e->pos() - m_pressPoint;
  const int w = m_pathHigh.x() - m_pathLow.x();
  // Where the grabbed knob's left edge would now stand, relative to the path's low end. A knob
  // grabbed at x = 106 and moved 28 pixels right gives 98 of 280 pixels, which is 350 ms in a span
  // of 1000.
  const int dx = m_pressRect.left() + d.x() - m_pathLow.x();
  const float m = w ? float(dx) / float(w) * spanMs() : 0.0f;
  double f = 20.0;
  if (isFrequencyKnob()) {
    const int dy = m_pathLow.y() - (m_pressRect.top() + d.y());
    const int half = ((m_pathHigh.x() - m_pathLow.x()) + (m_pathLow.y() - m_pathHigh.y())) / 2;
    // The average of the two movements, in whole pixels, over the averaged path length: 50 right
    // and 40 up make 45 of 90, about 632 Hz.
    if (half) f = 20.0 * std::exp(double((dx + dy) / 2) * kLn1000 / half);
  }
  float v = float(m_value);
  switch (m_id) {
    case CReverbGraph::kTime:
      v = float(line.GetReverbTimeParam(m));
      break;
    case CReverbGraph::kInitialDelay:
      v = ReverbUtils::ConvDisptoKLIB_InitDly(m);
      break;
    case CReverbGraph::kHPF:
      v = ReverbUtils::ConvDisptoKLIB_HPF(float(f));
      break;
    case CReverbGraph::kLPF:
      v = ReverbUtils::ConvDisptoKLIB_LPF(float(f));
      break;
    case CReverbGraph::kLowFreq:
      v = ReverbUtils::ConvDisptoKLIB_LowFreq(float(f));
      break;
    case CReverbGraph::kRoomSize:
      v = float(line.GetRoomSizeParam(m));
      break;
    case CReverbGraph::kHighRatio:
      v = float(line.GetHighRatioParam(m));
      break;
    case CReverbGraph::kLowRatio:
      v = float(line.GetLowRatioParam(m));
      break;
    case CReverbGraph::kDecay:
      v = float(line.GetDecayParam(m));
      break;
    case CReverbGraph::kDiffusion:
      // Diffusion follows the pointer itself, less a fixed 10 pixels, and does not use the grab
      // offset that the other knobs work with.
      v = w ? (m_high - m_low) * float(e->pos().x() - m_pathLow.x() - 10) / float(w) : m_low;
      break;
    default:
      break;
  }
  const int value = truncClamp(v, truncToInt(m_low), truncToInt(m_high));
  // Moves within one step are not sent again. m_value must not be set here: process would then see
  // no change when the value comes back and would leave the model as it was.
  if (value != m_value) setValue(float(value));
}

void ReverbKnob::mouseReleaseEvent(QMouseEvent*) { m_dragging = m_pressed = false; }

// ============================================================ CReverbGraph

CReverbGraph::CReverbGraph(QWidget* parent, const char* name)
    : QWidget(parent),
      m_shape(new RevShape),
      m_rtPoints(kCurvePoints),
      m_filterPoints(kCurvePoints) {
  if (name) setObjectName(QString::fromLatin1(name));
  m_shape->SetReverbType(0);
  // Two points more than the curve has: the baseline's start and end, which close the filled
  // shape.
  for (QPolygon& b : m_band) b.resize(kBandPoints + 2);
  for (float& v : m_levels) v = 0;
  for (float& v : m_rtValues) v = 0;
  for (float& v : m_filterValues) v = 0;
  for (int b = 0; b < 3; ++b) m_fill[b] = rgb(b == 0 ? kG6 : (b == 1 ? kG5 : kG4), 0);
  m_outline[0] = rgb(kG3, 0);
  m_outline[1] = rgb(kG2, 0);
  m_outline[2] = rgb(kG1, 0);
  m_shape->SetSpan(zoomSpan(m_zoom));
  m_shape->SetPoints(kBandPoints);
  CreateReverbTimeMemoryPoints();
  CreateAmpMemoryPoints();
  CreateFreqMemoryPoints();
  for (const KnobRow& row : kKnobRows) {
    auto* k = new ReverbKnob(row.id, row.low, row.high, row.text, row.textWidth,
                             QString::fromLatin1(row.image), row.threeFrames, this, row.name);
    // setDefaults further down writes into these knobs, so they have to exist before it runs.
    k->setRange(float(kRange[row.id].lo), float(kRange[row.id].hi));
    k->setFormatter(row.formatter);
    m_knobs << k;
  }
  markAll();
  setDefaults(m_type);
  setNumDefaultKind(0);
  setUndoEnable(false);
}

CReverbGraph::~CReverbGraph() = default;

// The step is clamped, so a number outside the table gives the first or last span.
float CReverbGraph::zoomSpan(int step) { return kZoomSpan[qBound(0, step, kZoomSteps - 1)]; }

// Picks the smallest span in which t stays below 95 per cent of the width. 2600 ms is under 2850
// and gives step 3, a span of 3000; from 23750 ms upwards the last step is used.
int CReverbGraph::zoomStepFor(float t) {
  static const float kBelow[8] = {475, 950, 1900, 2850, 3800, 4750, 9500, 23750};
  for (int i = 0; i < 8; ++i)
    if (t < kBelow[i]) return i;
  return 8;
}

int CReverbGraph::defaultValue(int type, int id) {
  if (type < 0 || type > 5 || id < 0 || id > 13) return 0;
  return kDefaults[type][id];
}

ReverbKnob* CReverbGraph::knob(long id) const {
  for (ReverbKnob* k : m_knobs)
    if (k->id() == id) return k;
  return nullptr;
}

// Searches backwards because paintEvent draws the knobs in list order: where two overlap, the one
// drawn on top is hit.
ReverbKnob* CReverbGraph::knobAt(const QPoint& p) const {
  for (int i = m_knobs.size() - 1; i >= 0; --i)
    if (m_knobs[i]->knobRect().contains(p)) return m_knobs[i];
  return nullptr;
}

// Names the knob under the pointer as the parameter that a mouse event concerns; null when there
// is no event or no knob there.
TMemProxy* CReverbGraph::realMemoryProxy(QMouseEvent* e) { return e ? knobAt(e->pos()) : nullptr; }

void CReverbGraph::connectMemAPI() {
  if (!isBound()) return;
  int i = 0;
  for (ReverbKnob* k : m_knobs) {
    // The number is counted up before use, so the first knob becomes kEffectParam1. It is appended
    // straight to the graph's own address, with no separator added.
    k->setNamedAddress(namedAddress() + QStringLiteral("kEffectParam") + QString::number(++i));
    k->assignServer(m_server, m_channel);
  }
  update();
}

// Loads one row of defaults into the model and the knobs. Nothing is written to the console.
// m_value is set along with the model to keep the change test in process valid.
void CReverbGraph::setDefaults(int type) {
  if (type < 0 || type > 5) return;
  for (int id = 0; id <= 13; ++id) {
    for (ReverbKnob* k : m_knobs)
      if (k->id() == id) k->m_value = kDefaults[type][id];
    SetParameter(id, float(kDefaults[type][id]));
  }
}

void CReverbGraph::setReverbType(revType type) {
  // Setting the current type again returns here, so it does not throw away edited values.
  if (type == m_type || int(type) < 0 || int(type) > 5) return;
  m_type = type;
  setDefaults(type);
  // Two types share a family: 0 and 1 give family 0, 2 and 3 give 1, 4 and 5 give 2.
  SetParameter(kFamily, float(int(type) / 2));
}

// Applies a step without comparing it with the present one. m_zoom is stored before the signal
// goes out, so a listener that answers by calling setZoom with the same step returns at once. The
// curves depend on the span and are marked for recomputing.
void CReverbGraph::changeZoom(int step) {
  m_zoom = qBound(0, step, kZoomSteps - 1);
  m_shape->SetSpan(zoomSpan(m_zoom));
  emit zoomUpdated(m_zoom);
  markAll();
  update();
}

void CReverbGraph::setZoom(int step) {
  // Compared after clamping, so a step beyond the table does nothing when the last step is already
  // shown.
  if (qBound(0, step, kZoomSteps - 1) == m_zoom) return;
  changeZoom(step);
}

// Fits the span to the reverb time plus the initial delay. A change of family does so even with
// m_autoZoom off; a change of time or room size, or the -1 sent on mouse release, needs it on. The
// initial delay counts in the length but does not trigger a new fit by itself.
void CReverbGraph::AutoZoom(long id) {
  // While a mouse button is held the scale must not change under the pointer; mouseReleaseEvent
  // makes up for it.
  if (!m_idle) return;
  if (!(id == kFamily || (m_autoZoom && (id == kTime || id == kRoomSize || id == -1)))) return;
  const RevLine& line = m_shape->line();
  // A reverb time of 1800 ms with a delay of 200 makes 2000, past the 1900 limit of step 2, so
  // step 3 is chosen.
  const int step = zoomStepFor(line.currentReverbTime() + line.initialDelay());
  if (step != m_zoom) changeZoom(step);
}

// Chooses the zoom for a unit from the server's own values, without waiting for the knobs. The
// values go directly into the shape; m_value is untouched. Neither m_autoZoom nor the idle state
// is asked.
void CReverbGraph::OpeningAutoZoom(int unit) {
  if (!m_server) return;
  const unsigned e = elem::kEffect;
  // The indices 16, 17 and 21 are 15 plus the positions of the time, initial delay and room size
  // rows in the knob table.
  const int time = m_server->getIndParam(e, 16, unit);
  const int delay = m_server->getIndParam(e, 17, unit);
  const int room = m_server->getIndParam(e, 21, unit);
  // Clamped to the same ranges as in kRange, since SetParameter, which would do it, is bypassed
  // here.
  m_shape->SetReverbTime_param(short(qBound(0, time, 69)));
  // The delay as its knob maps it, from the parameter's limits.
  const float d = delayFromConsole(delay, m_server->getIndParamMin(e, 17, unit),
                                   m_server->getIndParamMax(e, 17, unit));
  m_shape->SetInitialDelay_param(short(truncClamp(d, 0, 1250)));
  m_shape->SetRoomSize(short(qBound(0, room, 31)));
  markAll();
  const RevLine& line = m_shape->line();
  const int step = zoomStepFor(line.currentReverbTime() + line.initialDelay());
  // changeZoom already asks for a repaint, so update is needed only when the step stays.
  if (step != m_zoom)
    changeZoom(step);
  else
    update();
}

// The entry for a value in graph units: clamps it, stores it in the shape, then refits the zoom,
// marks the curves it affects and asks for a repaint. An id outside 0..13 is ignored, and ids
// without a model value change nothing.
void CReverbGraph::SetParameter(long id, float value) {
  if (id < 0 || id > 13) return;
  const short v = short(truncClamp(value, kRange[id].lo, kRange[id].hi));
  switch (id) {
    case kTime:
      m_shape->SetReverbTime_param(v);
      break;
    case kDiffusion:
      m_shape->SetDiffusion(v);
      // The outlines take the brightest shade whatever the value; only the fills follow the
      // diffusion.
      m_outline[0] = rgb(kG3, 10);
      m_outline[1] = rgb(kG2, 10);
      m_outline[2] = rgb(kG1, 10);
      m_fill[0] = rgb(kG6, v);
      m_fill[1] = rgb(kG5, v);
      m_fill[2] = rgb(kG4, v);
      break;
    case kInitialDelay:
      m_shape->SetInitialDelay_param(v);
      break;
    case kHPF:
      m_shape->SetHPF_param(v);
      break;
    case kLPF:
      m_shape->SetLPF_param(v);
      break;
    case kRoomSize:
      m_shape->SetRoomSize(v);
      break;
    case kHighRatio:
      m_shape->SetHighRatio_param(v);
      break;
    case kLowRatio:
      m_shape->SetLowRatio_param(v);
      break;
    case kDecay:
      m_shape->SetDecay(v);
      break;
    case kMix:
      m_shape->SetMix(v);
      break;
    case kFamily:
      m_shape->SetReverbType(v);
      break;
    case kLowFreq:
      m_shape->SetLowFreq_param(v);
      break;
    default:
      break;
  }
  // Has to come after the switch, because it reads the reverb time that the new value has just
  // changed.
  AutoZoom(id);
  markFor(id);
  update();
}

// Returns the model's value in graph units, which is what the knobs use for position and text; an
// id without a model value gives 0.
int CReverbGraph::GetParameter(long id) const {
  switch (id) {
    case kTime:
      return m_shape->reverbTime();
    case kDiffusion:
      return m_shape->diffusion();
    case kInitialDelay:
      return m_shape->initialDelay();
    case kHPF:
      return m_shape->hpf();
    case kLPF:
      return m_shape->lpf();
    case kRoomSize:
      return m_shape->roomSize();
    case kHighRatio:
      return m_shape->highRatio();
    case kLowRatio:
      return m_shape->lowRatio();
    case kDecay:
      return m_shape->decay();
    case kMix:
      return m_shape->mix();
    case kFamily:
      return m_shape->family();
    case kLowFreq:
      return m_shape->lowFreq();
    default:
      return 0;
  }
}

void CReverbGraph::markAll() {
  for (bool& m : m_marks) m = true;
}

// Records which curves a parameter changes, so that the next paint recomputes no others. Marks are
// added to those already set, since several parameters may change before one paint.
void CReverbGraph::markFor(long id) {
  auto bands = [this](bool b0, bool b1, bool b2) {
    m_marks[kMarkBand0] |= b0;
    m_marks[kMarkBand1] |= b1;
    m_marks[kMarkBand2] |= b2;
  };
  switch (id) {
    case kTime:
    case kInitialDelay:
    case kRoomSize:
    case kLowFreq:
      bands(true, true, true);
      m_marks[kMarkTime] = true;
      break;
    case kDiffusion:
    case kDecay:
    case kFamily:
      bands(true, true, true);
      break;
    case kHPF:
    case kLPF:
      // The filters also move the envelopes, because a band's floor includes the high-pass and
      // low-pass powers at its frequency.
      bands(true, true, true);
      m_marks[kMarkFilter] = true;
      break;
    case kHighRatio:
      // The high ratio changes the 10 kHz band alone; the low ratio below changes the 100 Hz and 1
      // kHz bands.
      bands(false, false, true);
      m_marks[kMarkTime] = true;
      break;
    case kLowRatio:
      bands(true, true, false);
      m_marks[kMarkTime] = true;
      break;
    default:
      return;
  }
  m_marks[kMarkAny] = true;
}

void CReverbGraph::setEditedId(long id) {
  m_editedId = id;
  update();
}

// ------------------------------------------------------------ reference points

void CReverbGraph::CreateReverbTimeMemoryPoints() {
  m_timeMarks.clear();
  for (int k = 0; k <= 20; ++k) {
    m_timeMarks.push_back(QPoint(kOriginX + 14 * k, kOriginY));
    m_timeMarks.push_back(QPoint(kOriginX + kFreqSteps + 14 * k, kOriginY - kFreqSteps));
  }
}

// Twelve divisions of 7 pixels make the wall's 84, so one mark is worth 5 dB. It starts at 209 =
// 293 - 84, the 0 dB line, and pairs the front edge with the back edge.
void CReverbGraph::CreateAmpMemoryPoints() {
  m_levelMarks.clear();
  for (int k = 0; k <= 12; ++k) {
    m_levelMarks.push_back(QPoint(kOriginX, 209 + 7 * k));
    m_levelMarks.push_back(QPoint(kOriginX + kFreqSteps, 209 + 7 * k - kFreqSteps));
  }
}

void CReverbGraph::CreateFreqMemoryPoints() {
  static const double kFreqs[10] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
  m_freqMarks.clear();
  for (double f : kFreqs) {
    // The divisor is ln(1000) / 90, one frequency step. 1 kHz gives q = 50 and three points: the
    // wall's top edge, its foot, and the right edge of the floor.
    const int q = truncToInt(std::log(f / 20.0) / 0.076752834);
    m_freqMarks.push_back(QPoint(kOriginX + q, 209 - q));
    m_freqMarks.push_back(QPoint(kOriginX + q, kOriginY - q));
    m_freqMarks.push_back(QPoint(kOriginX + kTimeWidth + q, kOriginY - q));
  }
}

QPoint CReverbGraph::bandBaselineStart(int band) const {
  const int q = kBandStep[qBound(0, band, 2)];
  return QPoint(kOriginX + q, kOriginY - q);
}

// ------------------------------------------------------------ curves

void CReverbGraph::UpdateEnvelopePoints(long band, const QPoint& start, const QPoint& end) {
  band = qBound(0L, band, 2L);
  m_shape->GetEnvelopeLine(m_levels, band);
  QPolygon& poly = m_band[band];
  poly.setPoint(0, start);
  for (int i = 0; i < kBandPoints; ++i) {
    float level = m_levels[i];
    if (!(level >= -60.0f)) level = -60.0f;  // the floor, also for a level with no number
    if (level > 0.0f) level = 0.0f;
    // 60 dB fill 84 pixels: -15 dB stands 63 pixels above the baseline and -60 dB lies on it.
    const int y = start.y() - truncToInt((double(level) + 60.0) / 60.0 * kLevelHeight);
    poly.setPoint(i + 1, start.x() + i, y);
  }
  poly.setPoint(kBandPoints + 1, end);
}

// Draws the reverb time over frequency on the floor. Point i is the frequency step, and its time
// becomes a distance from the left edge that GetPoint then skews into the oblique view.
void CReverbGraph::UpdateReverbTimePoints() {
  m_shape->GetReverbTimeCurve(m_rtValues, kCurvePoints);
  AxisConv floor;
  // The numbers repeat the floor's corners: 319 = 39 + 280, 203 = 293 - 90, 129 = 39 + 90. They do
  // not follow the constants when those change.
  floor.SetAxisX(39, 293, 319, 203, 39, 293, 129, 203, 280);
  const float span = m_shape->span();
  for (int i = 0; i < kCurvePoints; ++i) {
    // 500 ms in a span of 1000 gives x = 179 before the skew.
    float x = m_rtValues[i] / span * float(kTimeWidth) + float(kOriginX);
    // Written as a negated test so that a value that is not a number also lands on the left edge.
    if (!(x >= float(kOriginX))) x = float(kOriginX);
    if (x > float(kOriginX + kTimeWidth)) x = float(kOriginX + kTimeWidth);
    float y = float(kOriginY - i);
    floor.GetPoint(&x, &y);
    m_rtPoints.setPoint(i, truncToInt(x), truncToInt(y));
  }
}

// Draws the filter response on the side wall, with the same 60 dB scale as the envelopes and one
// point per frequency step. The level is first placed on an upright wall, then GetPoint shifts it
// along the wall's slope.
void CReverbGraph::UpdateFilterPoints() {
  m_shape->GetFilterCurve(m_filterValues, kCurvePoints);
  AxisConv wall;
  wall.SetAxisY(39, 293, 129, 209, 39, 293, 129, 203, -84);
  for (int i = 0; i < kCurvePoints; ++i) {
    float level = m_filterValues[i];
    if (!(level >= -60.0f)) level = -60.0f;
    if (level > 0.0f) level = 0.0f;
    int y = kOriginY - truncToInt((double(level) + 60.0) / 60.0 * kLevelHeight);
    // 209 is the wall's top at its front edge, 293 - 84.
    y = qBound(209, y, kOriginY);
    float fx = float(kOriginX + i), fy = float(y);
    wall.GetPoint(&fx, &fy);
    m_filterPoints.setPoint(i, truncToInt(fx), truncToInt(fy));
  }
}

// Brings the marked curves up to date and clears their marks; paintEvent calls it, so several
// changes between two paints cost one computation.
void CReverbGraph::recompute() {
  m_shape->SetSpan(zoomSpan(m_zoom));
  // GetEnvelopeLine fills as many values as set here, and UpdateEnvelopePoints reads kBandPoints
  // of them, so the two must agree.
  m_shape->SetPoints(kBandPoints);
  for (int b = 0; b < 3; ++b) {
    if (!m_marks[kMarkBand0 + b]) continue;
    const int q = kBandStep[b];
    UpdateEnvelopePoints(b, QPoint(kOriginX + q, kOriginY - q),
                         QPoint(kOriginX + kTimeWidth + q, kOriginY - q));
    m_marks[kMarkBand0 + b] = false;
  }
  if (m_marks[kMarkTime]) UpdateReverbTimePoints();
  if (m_marks[kMarkFilter]) UpdateFilterPoints();
  m_marks[kMarkTime] = m_marks[kMarkFilter] = m_marks[kMarkAny] = false;
}

// ------------------------------------------------------------ painting

CReverbGraph::EditMarker CReverbGraph::editMarker(const ReverbKnob& k) const {
  EditMarker m;
  const QRect r = k.knobRect();
  const int left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
  // The knob paths start at x = 36 and the floor at 39, so the column three pixels into the
  // picture is the one that marks the time or frequency.
  const int c = left + 3;
  // A 5 x 5 square from its top-left corner.
  auto square = [&m](int x, int y) { m.squares << QRect(x, y, 5, 5); };
  switch (k.id()) {
    case kTime:
    case kInitialDelay:
    case kDecay: {
      m.lines << QLine(c, top, c, kOriginY)
              << QLine(c, kOriginY, c + kFreqSteps, kOriginY - kFreqSteps);
      // The envelope point of this time; a knob at the path's end stays on the last point.
      const int column = qBound(0, left - 36, kBandPoints - 1);
      for (int b = 0; b < 3; ++b) {
        const QPoint pt = m_band[b].point(column + 1);
        const int baseline = kOriginY - kBandStep[b];
        m.lines << QLine(pt.x(), baseline, pt.x(), pt.y() + 2);
        square(pt.x() - 2, pt.y() - 2);
      }
      break;
    }
    case kRoomSize:
      // A slice through the whole graph at this time: from the front edge along the floor to the
      // back, up the wall's 84 pixels and forward again along the top.
      m.outline << QPoint(c, top) << QPoint(c, kOriginY)
                << QPoint(c + kFreqSteps, kOriginY - kFreqSteps) << QPoint(c + kFreqSteps, 119)
                << QPoint(c, 209);
      break;
    case kHighRatio:
      m.lines << QLine(c, bottom, c, 201);
      // Centred on (c, 203), the back edge of the floor.
      square(left + 1, 201);
      break;
    case kLowRatio:
      // Down to the floor's back edge, then along the diagonal to its front edge: left - 87 is c -
      // 90. The square is centred on that end point.
      m.lines << QLine(c, bottom, c, 203) << QLine(c, 203, left - 87, kOriginY);
      square(left - 89, 291);
      break;
    case kHPF: {
      const int y = m_filterPoints.point(qBound(0, left - 36, kCurvePoints - 1)).y();
      m.lines << QLine(c, bottom, c, y - 2);
      square(left + 1, y - 2);
      break;
    }
    case kLPF: {
      // The low-pass handle marks from five pixels before its right end; its picture is 46
      // pixels wide, so that the curve point right - 45 is the handle's own frequency step.
      const int y = m_filterPoints.point(qBound(0, right - 45, kCurvePoints - 1)).y();
      m.lines << QLine(right - 5, bottom, right - 5, y - 2);
      square(right - 7, y - 2);
      break;
    }
    case kLowFreq: {
      // Along this knob's path x + y is 614. At left = 370 the frequency step is 50 and the row is
      // 243, which is 293 - 50, the floor's height at that step.
      const int row = 613 - left;
      const int x = m_rtPoints.point(qBound(0, left - 320, kCurvePoints - 1)).x();
      m.lines << QLine(left, top, left, row) << QLine(left, row, x + 3, row);
      square(x - 1, 611 - left);
      break;
    }
    default:
      break;
  }
  // The lines run their whole course but leave out what they would cross:
  // the other knobs (picture and value field) and the time scale's labels.
  m.keepClear = scaleClearance();
  for (const ReverbKnob* other : m_knobs) {
    if (other == &k) continue;
    const TDrawnText value = other->drawnValue(valueFont());
    for (const QRect& r : {other->knobRect(), value.transform.mapRect(value.field)})
      m.keepClear +=
          r.adjusted(-kMarkerClearance, -kMarkerClearance, kMarkerClearance, kMarkerClearance);
  }
  return m;
}

// Finds the time scale's labels in the background picture so that marker lines can leave them out.
// The scan is slow, so its result is kept until the background's cache key changes.
QRegion CReverbGraph::scaleClearance() const {
  const QPixmap background = palette().brush(backgroundRole()).texture();
  if (background.isNull()) return {};
  if (background.cacheKey() == m_scaleKey) return m_scaleClear;
  m_scaleKey = background.cacheKey();
  m_scaleClear = QRegion();
  // The rows between the floor's front edge and the time knobs' paths (the
  // reverb time's, the highest of them) hold only the scale's labels on the
  // picture's ground, which shades from top to bottom alone: a pixel unlike
  // its row's first is a label's ink. A label is a run of inked columns whose
  // glyphs stand less than a clearance apart; the marker keeps clear of its
  // whole box, not of each glyph's dots.
  const QImage image = background.toImage().convertToFormat(QImage::Format_RGB32);
  const ReverbKnob* time = knob(kTime);
  const int top = kOriginY + 2;
  const int bottom = qMin(image.height(), time ? time->pathLow().y() : kOriginY) - 1;
  QRect label;
  // Runs one column past the picture, where no ink is looked for, so that a label touching the
  // right edge is still closed. Column 0 serves as the ground and is not searched.
  for (int x = 1; x <= image.width(); ++x) {
    QRect ink;
    for (int y = top; x < image.width() && y <= bottom; ++y) {
      const QColor ground = image.pixelColor(0, y), c = image.pixelColor(x, y);
      if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
              std::abs(c.blue() - ground.blue()) >
          kInkContrast)
        ink |= QRect(x, y, 1, 1);
    }
    // Tested before this column's ink is added. With a label ending at 100, ink at 102 still joins
    // it, while at 103 the label is closed and a new one may start.
    if (!label.isNull() && (x == image.width() || x - label.right() > kMarkerClearance)) {
      m_scaleClear +=
          label.adjusted(-kMarkerClearance, -kMarkerClearance, kMarkerClearance, kMarkerClearance);
      label = QRect();
    }
    label |= ink;
  }
  return m_scaleClear;
}

void CReverbGraph::drawEditMarker(QPainter& p, const ReverbKnob& k) const {
  const EditMarker m = editMarker(k);
  p.save();
  // Clipping leaves gaps where the lines would cross other knobs or labels, so the lines
  // themselves need not be split.
  p.setClipRegion(QRegion(rect()) - m.keepClear);
  p.setPen(QPen(kMarkerColour, 1));
  p.setBrush(Qt::NoBrush);
  for (const QLine& l : m.lines) p.drawLine(l);
  // A one-pixel pen outlines a rectangle one pixel wider and higher than its size.
  for (const QRect& sq : m.squares) p.drawRect(sq.adjusted(0, 0, -1, -1));
  if (!m.outline.isEmpty()) p.drawPolygon(m.outline);
  p.restore();
}

// Recomputes what is marked, then paints from back to front: background, bands, curves, knobs and
// the marker of a dragged knob. Without a background picture the widget is just erased and the
// marks stay set for a later paint.
void CReverbGraph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPixmap background = palette().brush(backgroundRole()).texture();
  if (background.isNull()) {
    p.eraseRect(rect());
    return;
  }
  recompute();
  p.drawPixmap(0, 0, background);
  static const QColor kHatch[3] = {rgb(kG6, 10), rgb(kG5, 10), rgb(kG4, 10)};
  p.setPen(Qt::NoPen);
  // Band 2 lies furthest back, so it is drawn first and the nearer bands cover it.
  for (int b = 2; b >= 0; --b) {
    p.setBrush(m_fill[b]);
    p.drawPolygon(m_band[b]);
  }
  p.setBrush(Qt::NoBrush);
  for (int b = 2; b >= 0; --b) {
    p.setPen(QPen(m_outline[b], 1));
    p.drawPolygon(m_band[b]);
    p.setPen(QPen(kHatch[b], 1));
    const int baseline = kOriginY - kBandStep[b];
    for (int i = 1; i <= kBandPoints; ++i) {
      const QPoint pt = m_band[b].point(i);
      // Hatches one column in three, and a different one for each band, so the hatching of
      // overlapping bands does not fall on the same columns.
      if (pt.x() % 3 == b) p.drawLine(pt.x(), baseline, pt.x(), pt.y());
    }
  }
  p.setPen(QPen(kCurveColour, 1));
  p.drawPolyline(m_rtPoints);
  p.drawPolyline(m_filterPoints);
  for (ReverbKnob* k : m_knobs) k->DrawPrimitive(&p);
  if (m_held && m_held->isDragging() && m_held->IsEnabled()) drawEditMarker(p, *m_held);
}

QFont CReverbGraph::valueFont() {
  // The reverb editors' window face at its 8 form points: whole dots.
  return EditorFonts::formFont(QStringLiteral("Orrery Dot Font 1"), 8);
}

QVector<TDrawnText> CReverbGraph::drawnTexts() const {
  QVector<TDrawnText> texts;
  for (const ReverbKnob* k : m_knobs) texts << k->drawnValue(valueFont());
  return texts;
}

// ------------------------------------------------------------ mouse

void CReverbGraph::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  m_idle = false;
  m_held = knobAt(e->pos());
  if (m_held) m_held->mousePressEvent(e);
}

void CReverbGraph::mouseMoveEvent(QMouseEvent* e) {
  if (!m_held) return;
  m_idle = false;
  m_held->mouseMoveEvent(e);
}

// Ends the drag. m_idle must be true before AutoZoom runs at the end, or it would return at once.
void CReverbGraph::mouseReleaseEvent(QMouseEvent* e) {
  m_idle = true;
  if (m_held) m_held->mouseReleaseEvent(e);
  m_held = nullptr;
  setEditedId(-1);
  // Undoes the switch to step 0 made for the initial delay knob. The saved step is static, shared
  // by all knobs, and is reset to -1 so that the next release does not restore it again.
  if (ReverbKnob::m_sSavedZoom >= 0) {
    const int step = qBound(0, ReverbKnob::m_sSavedZoom, kZoomSteps - 1);
    if (step != m_zoom) changeZoom(step);
    ReverbKnob::m_sSavedZoom = -1;
  }
  // Comes after the saved step is restored, so with automatic zoom on the fitted step has the last
  // word.
  AutoZoom(-1);
}
