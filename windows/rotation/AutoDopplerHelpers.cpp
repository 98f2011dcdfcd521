/*
 * Converts between the integer parameters of one effect unit on the server and the doubles its
 * callers work with. Geometry getters pull a raw integer through readRaw and subtract a fixed
 * offset; the setters add the offset, truncate and send through writeRaw, so the parameters
 * themselves stay on the server. assignServer has to bind a unit first: until then unit reads give
 * 0 and writes do nothing. Sampled source positions live outside the proxy, in one buffer per
 * unit, which getSoundSourcePoint indexes by the reported frame.
 */
#include "windows/rotation/AutoDopplerHelpers.h"

#include <limits>
#include <map>

#include "controls/addon/EffectTime.h"
#include "server/MemAPIBasic.h"

namespace AutoDopplerHelpers {

const double Pi = 3.14159265358979;

namespace {
constexpr int kEffectElement = 87;
enum : int {
  kSpeedRaw = 16,
  kDopplerRaw = 17,
  kOffsetXRaw = 20,
  kOffsetYRaw = 21,
  kAngleRaw = 22,
  kCurveRaw = 23,
  kAutomationRaw = 24,
  kStartHighRaw = 32,
  kStartLowRaw = 33,
  kTransitHighRaw = 34,
  kTransitLowRaw = 35,
  kEndHighRaw = 36,
  kEndLowRaw = 37,
  kTransitXRaw = 42,
  kTransitYRaw = 43,
  kFrameRaw = 46
};
// The base-10 logarithm of 2: dividing a log10 by it gives the base-2 logarithm that encodeCurve
// needs.
constexpr double kLog2 = 0.3010299956639812;
// Lies outside the range of the int that readRaw returns, so the first frame compared in
// getSoundSourcePoint differs from it and the buffer is looked up.
constexpr qint64 kNoFrame = std::numeric_limits<qint64>::min();

// Casting a double beyond int's range is undefined behaviour, so NaN becomes 0 and other values
// are held within one billion either way before the cast.
int truncToInt(double v) {
  if (!(v == v)) return 0;
  return int(qBound(-1e9, std::trunc(v), 1e9));
}
}  // namespace

// References into a std::map survive later insertions, so a caller may keep one unit's deque while
// another unit's is being created.
std::deque<Point>& getSoundSourcePosBuffer(int unit) {
  static std::map<int, std::deque<Point>> buffers;
  return buffers[unit];
}

double speedOfIndex(int index) { return SpeedRange[qBound(0, index, 127)]; }

// Codes on either side of 64 mirror each other, with eight codes to a doubling: 128 gives 2^-1 /
// 200 = 0.0025, 136 gives 0.005, and 0 gives -0.0025.
double decodeCurve(int r) {
  if (r == 64) return 0;
  if (r >= 65) return std::pow(2.0, (r - 136) * 0.125) / 200;
  return std::pow(2.0, (-8 - r) * 0.125) / -200;
}

int encodeCurve(double c) {
  const double x = 200 * c;
  double r = 64;
  if (x < 0)
    r = std::log10(-x) / -kLog2 * 8 - 8;
  else if (x > 0)
    r = std::log10(x) / kLog2 * 8 + 136;
  // An infinite coefficient has an infinite logarithm, which cannot be cast; it falls back to 64,
  // the code for no curvature.
  if (!std::isfinite(r)) return 64;
  // The code was decoded from an integer: a result a hair below it is that
  // integer, not the one under it.
  r = r >= 0 ? std::floor(r + 1e-9) : std::ceil(r - 1e-9);
  return int(qBound(-1e6, r, 1e6));
}

int samplingFramesPerSecond(int v) {
  if (v >= 0 && v <= 3) return 30;
  if (v == 4) return 25;
  if (v == 5) return 24;
  return 0;
}

const char* const CATDPMemProxy::MemAPINamedAddress = "FEkEffect/";
const Point CATDPMemProxy::Offset_Offset(3200, 3200);
const Point CATDPMemProxy::Offset_TransitPoint(6400, 6400);
const Point CATDPMemProxy::TransitMemAPIDefault(-6400, -6400);
const Point CATDPMemProxy::TransitDefault(0, 50);

CATDPMemProxy::CATDPMemProxy() : m_lastSoundSourceFrame(kNoFrame) {
  setNamedAddress(QLatin1String(MemAPINamedAddress));
}

CATDPMemProxy::~CATDPMemProxy() = default;

// The selected unit is read once, at this call; a null server binds with unit 0.
void CATDPMemProxy::assignServer(TMemAPIBasic* s) {
  TMemProxy::assignServer(s, s ? s->selectedEffectUnit() : 0);
}

int CATDPMemProxy::readRaw(int raw) const {
  TMemAPIBasic* s = server();
  if (!s || channel() < 0) return 0;
  return s->getIndParam(kEffectElement, unsigned(raw), channel(), 0);
}

void CATDPMemProxy::writeRaw(int raw, int value) {
  TMemAPIBasic* s = server();
  if (!s || channel() < 0) return;
  s->setIndParam(kEffectElement, raw, channel(), value, s->dirtyAllFlags(), ePostSend);
}

// ------------------------------------------------------------------ geometry

Point CATDPMemProxy::getOffsetPoint() const { return Point(getOffset_X(), getOffset_Y()); }
double CATDPMemProxy::getOffset_X() const { return readRaw(kOffsetXRaw) - Offset_Offset.x; }
double CATDPMemProxy::getOffset_Y() const { return readRaw(kOffsetYRaw) - Offset_Offset.y; }
void CATDPMemProxy::setOffsetPoint(const Point& p) {
  setOffset_X(p.x);
  setOffset_Y(p.y);
}
// The offset is added before truncation, so a negative input moves down rather than toward zero:
// -12.7 becomes raw 3187 and reads back as -13, while 12.7 reads back as 12.
void CATDPMemProxy::setOffset_X(double x) {
  writeRaw(kOffsetXRaw, truncToInt(x + Offset_Offset.x));
}
void CATDPMemProxy::setOffset_Y(double y) {
  writeRaw(kOffsetYRaw, truncToInt(y + Offset_Offset.y));
}

double CATDPMemProxy::getAngle() const { return readRaw(kAngleRaw) - Offset_Angle; }
void CATDPMemProxy::setAngle(double a) { writeRaw(kAngleRaw, truncToInt(a + Offset_Angle)); }
int CATDPMemProxy::getCurve() const { return readRaw(kCurveRaw); }
void CATDPMemProxy::setCurve(int code) { writeRaw(kCurveRaw, code); }
double CATDPMemProxy::getCalcCurve() const { return decodeCurve(getCurve()); }
void CATDPMemProxy::setRevCurve(double c) { writeRaw(kCurveRaw, encodeCurve(c)); }

Point CATDPMemProxy::getTransitPoint() const {
  return Point(getTransitPoint_X(), getTransitPoint_Y());
}
// Raw 0 stands for the default, and each axis is replaced on its own: a raw Y of 0 gives -6400 and
// is returned as 50, while a raw Y of 6450 reaches the same 50 by plain subtraction.
double CATDPMemProxy::getTransitPoint_X() const {
  const double x = readRaw(kTransitXRaw) - Offset_TransitPoint.x;
  return x == TransitMemAPIDefault.x ? TransitDefault.x : x;
}
double CATDPMemProxy::getTransitPoint_Y() const {
  const double y = readRaw(kTransitYRaw) - Offset_TransitPoint.y;
  return y == TransitMemAPIDefault.y ? TransitDefault.y : y;
}
void CATDPMemProxy::setTransitPoint(const Point& p) {
  setTransitPoint_X(p.x);
  setTransitPoint_Y(p.y);
}
void CATDPMemProxy::setTransitPoint_X(double x) {
  writeRaw(kTransitXRaw, truncToInt(x + Offset_TransitPoint.x));
}
void CATDPMemProxy::setTransitPoint_Y(double y) {
  writeRaw(kTransitYRaw, truncToInt(y + Offset_TransitPoint.y));
}

// ------------------------------------------------------------------ motion

int CATDPMemProxy::getSpeedIndex() const { return qBound(0, readRaw(kSpeedRaw), 127); }
double CATDPMemProxy::getSpeed() const { return SpeedRange[getSpeedIndex()]; }
bool CATDPMemProxy::isEnabledAutoDoppler() const { return readRaw(kDopplerRaw) != 0; }
int CATDPMemProxy::getAutomation() const { return readRaw(kAutomationRaw); }
qint64 CATDPMemProxy::getSoundSourceFrame() const { return readRaw(kFrameRaw); }
void CATDPMemProxy::setSoundSourceFrame(double f) { writeRaw(kFrameRaw, truncToInt(f)); }

Point CATDPMemProxy::getSoundSourcePoint() {
  std::deque<Point>& buffer = getSoundSourcePosBuffer(getMemAPIunitNumber());
  const int automation = getAutomation();
  // Bit 13 of the high half is bit 27 of the joined start time, the trigger flag.
  const bool waiting = (readRaw(kStartHighRaw) & 0x2000) && automation == PLAY;
  if (automation == RTZ || waiting) {
    m_lastSoundSourceFrame = 0;
    m_lastSoundSourcePoint = buffer.empty() ? Point() : buffer.front();
    // Sent on each call made in this state, so merely asking for the position also rewinds the
    // frame held by the server.
    writeRaw(kFrameRaw, 0);
    return m_lastSoundSourcePoint;
  }
  const qint64 f = getSoundSourceFrame();
  // An unchanged frame is answered from the stored point without consulting the buffer.
  if (f == m_lastSoundSourceFrame) return m_lastSoundSourcePoint;
  // The frame is not remembered here, so the same frame is looked up again once samples exist.
  if (buffer.empty()) return Point();
  const qint64 size = qint64(buffer.size());
  // Frames beyond the path stay at its ends: with 100 samples, frame 250 gives element 99 and
  // frame -3 gives element 0.
  const qint64 index = f < 0 ? 0 : f < size ? f : size - 1;
  m_lastSoundSourceFrame = f;
  m_lastSoundSourcePoint = buffer[size_t(index)];
  return m_lastSoundSourcePoint;
}

// ------------------------------------------------------------------ times

int CATDPMemProxy::getStartTime() const {
  return server() && channel() >= 0 ? NS_EffectTime::read(*server(), channel(), kStartHighRaw) : 0;
}
int CATDPMemProxy::getTransitTime() const {
  return server() && channel() >= 0 ? NS_EffectTime::read(*server(), channel(), kTransitHighRaw)
                                    : 0;
}
int CATDPMemProxy::getEndTime() const {
  return server() && channel() >= 0 ? NS_EffectTime::read(*server(), channel(), kEndHighRaw) : 0;
}
void CATDPMemProxy::setStartTime(int v) {
  if (server() && channel() >= 0) NS_EffectTime::write(*server(), channel(), kStartHighRaw, v);
}
void CATDPMemProxy::setTransitTime(int v) {
  if (server() && channel() >= 0) NS_EffectTime::write(*server(), channel(), kTransitHighRaw, v);
}
void CATDPMemProxy::setEndTime(int v) {
  if (server() && channel() >= 0) NS_EffectTime::write(*server(), channel(), kEndHighRaw, v);
}
// A half holds 14 bits: 36000 ticks are 2 in the high half and 3232 in the low one, since 2 *
// 16384 + 3232 = 36000.
int CATDPMemProxy::getStartTime_H() const { return readRaw(kStartHighRaw) & Mask_StartTime_H; }
int CATDPMemProxy::getStartTime_L() const { return readRaw(kStartLowRaw) & Mask_StartTime_L; }
int CATDPMemProxy::getTransitTime_H() const {
  return readRaw(kTransitHighRaw) & Mask_TransitTime_H;
}
int CATDPMemProxy::getTransitTime_L() const { return readRaw(kTransitLowRaw) & Mask_TransitTime_L; }
int CATDPMemProxy::getEndTime_H() const { return readRaw(kEndHighRaw) & Mask_EndTime_H; }
int CATDPMemProxy::getEndTime_L() const { return readRaw(kEndLowRaw) & Mask_EndTime_L; }
// Replaces the whole high half, trigger flag included, so a caller that changes only the time must
// pass the flag along to keep it.
void CATDPMemProxy::setStartTime_H(int h) { writeRaw(kStartHighRaw, h & Mask_StartTime_H); }
void CATDPMemProxy::setStartTime_L(int l) { writeRaw(kStartLowRaw, l & Mask_StartTime_L); }
void CATDPMemProxy::setTransitTime_H(int h) { writeRaw(kTransitHighRaw, h & Mask_TransitTime_H); }
void CATDPMemProxy::setTransitTime_L(int l) { writeRaw(kTransitLowRaw, l & Mask_TransitTime_L); }
void CATDPMemProxy::setEndTime_H(int h) { writeRaw(kEndHighRaw, h & Mask_EndTime_H); }
void CATDPMemProxy::setEndTime_L(int l) { writeRaw(kEndLowRaw, l & Mask_EndTime_L); }

// Read from channel 0 rather than the effect unit's channel, so this needs a server but no bound
// unit.
int CATDPMemProxy::getTimeReference() const {
  return server() ? server()->getIndParam(NS_EffectTime::kTimeReferenceElement,
                                          NS_EffectTime::kTimeReferenceParam, 0)
                  : 0;
}
int CATDPMemProxy::getTimeRefFrames() const {
  return server() ? server()->getIndParam(NS_EffectTime::kTimeReferenceElement,
                                          NS_EffectTime::kTimeRefFramesParam, 0)
                  : 0;
}

}  // namespace AutoDopplerHelpers
