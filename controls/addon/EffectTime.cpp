/*
 * Converts tick values to time fields and frame counts and back in integer arithmetic, and moves
 * them to and from an effect unit's parameter pair. The functions keep no state; the frame rate is
 * an argument that framesPerSecond can supply. Its possible rates, 24, 25 and 30, divide 600
 * evenly (25, 24 and 20 ticks a frame), so a whole frame is a whole number of ticks.
 */
#include "controls/addon/EffectTime.h"

#include <limits>

#include "server/MemAPIBasic.h"

namespace NS_EffectTime {

namespace {
constexpr int kEffectElement = 87;
}

int framesPerSecond(int timeRefFrames) {
  return timeRefFrames == 4 ? 25 : timeRefFrames == 5 ? 24 : 30;
}

int framesPerSecond(const TMemAPIBasic* server) {
  if (!server) return 30;
  return framesPerSecond(server->getIndParam(kTimeReferenceElement, kTimeRefFramesParam, 0));
}

TFields toFields(int value, int fps) {
  const qint64 t = value & kTickMask;
  TFields f;
  // A begun frame is dropped: 650 ticks at 30 fps leave 50 past the second, and 50 / 20 gives
  // frame 2.
  f.frames = (t % kTicksPerSecond) / (kTicksPerSecond / fps);
  f.seconds = (t / kTicksPerSecond) % 60;
  f.minutes = (t / kTicksPerMinute) % 60;
  f.hours = t / kTicksPerHour;
  return f;
}

qint64 fieldsToTicks(qint64 hours, qint64 minutes, qint64 seconds, qint64 frames, int fps) {
  return (hours * 3600 + minutes * 60 + seconds) * kTicksPerSecond +
         frames * (kTicksPerSecond / fps);
}

qint64 fieldsToFrames(qint64 hours, qint64 minutes, qint64 seconds, qint64 frames, int fps) {
  return (hours * 3600 + minutes * 60 + seconds) * fps + frames;
}

// Widened before the product, since the largest tick count, 134,217,727, times 30 passes the
// 32-bit limit.
qint64 framesOf(int value, int fps) { return qint64(value & kTickMask) * fps / kTicksPerSecond; }

TFields splitFrames(qint64 frames, int fps) {
  TFields f;
  f.frames = frames % fps;
  f.seconds = (frames / fps) % 60;
  f.minutes = (frames / fps / 60) % 60;
  f.hours = frames / fps / 3600;
  return f;
}

TFields unpackTimeCode(int packed) {
  const quint32 v = quint32(packed);
  TFields f;
  f.hours = v >> 24;
  f.minutes = (v >> 16) & 0xFF;
  f.seconds = (v >> 8) & 0xFF;
  f.frames = v & 0xFF;
  return f;
}

// This is where the day's last frame starts: at 25 fps, 51,840,000 - 24 = 51,839,976, or
// 23:59:59:24.
qint64 lastTickOfDay(int fps) { return 24 * kTicksPerHour - kTicksPerSecond / fps; }

int clampInt(qint64 v) {
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return int(v);
}

int read(const TMemAPIBasic& server, int unit, int highParam) {
  const int high = server.getIndParam(kEffectElement, unsigned(highParam), unit, 0);
  const int low = server.getIndParam(kEffectElement, unsigned(highParam + 1), unit, 0);
  return ((high & kHalfMask) << 14) | (low & kHalfMask);
}

void write(TMemAPIBasic& server, int unit, int highParam, int value) {
  // Bits above 27 are dropped; the trigger bit lands in bit 13 of the high half.
  const quint32 v = quint32(value);
  server.setIndParam(kEffectElement, highParam + 1, unit, int(v & kHalfMask),
                     server.dirtyAllFlags(), ePostSend);
  server.setIndParam(kEffectElement, highParam, unit, int((v >> 14) & kHalfMask),
                     server.dirtyAllFlags(), ePostSend);
}

}  // namespace NS_EffectTime
