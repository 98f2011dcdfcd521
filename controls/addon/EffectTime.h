#pragma once
// Effect time values of the surround add-on effects: a 28-bit count of ticks
// of 1/600 second with a time-code trigger flag in bit 27, kept in two
// 14-bit effect parameters of a unit (the lower-numbered one holds the high
// half). Conversions between values, hour/minute/second/frame fields at the
// console's frame rate and the packed running time code.
//
// Sums of typed fields reach far beyond 32 bits (digit fields hold
// -32,768..32,767): every sum here is 64-bit, and callers clamp before they
// write.
#include <QtGlobal>

class TMemAPIBasic;

namespace NS_EffectTime {

constexpr int kTicksPerSecond = 600;
constexpr qint64 kTicksPerMinute = 36000;
constexpr qint64 kTicksPerHour = 2160000;
constexpr int kTriggerBit = 0x8000000;
constexpr int kTickMask = 0x7FFFFFF;
constexpr int kHalfMask = 0x3FFF;
// kSetupTimeReference: parameter 0 the time reference, 4 the frame setting.
constexpr int kTimeReferenceElement = 210;
constexpr int kTimeReferenceParam = 0;
constexpr int kTimeRefFramesParam = 4;

// Frames per second of a kTimeRefFrames setting: 4 -> 25, 5 -> 24, else 30.
int framesPerSecond(int timeRefFrames);
// The server's setting; 30 without a server.
int framesPerSecond(const TMemAPIBasic* server);

struct TFields {
  qint64 hours = 0, minutes = 0, seconds = 0, frames = 0;
};

// Fields of a value (trigger bit ignored; hours not wrapped).
TFields toFields(int value, int fps);
// Ticks of typed fields, unchecked against their units (a frames field of
// fps or more carries into the seconds).
qint64 fieldsToTicks(qint64 hours, qint64 minutes, qint64 seconds, qint64 frames, int fps);
inline qint64 fieldsToTicks(const TFields& f, int fps) {
  return fieldsToTicks(f.hours, f.minutes, f.seconds, f.frames, fps);
}
// Frames of typed fields at fps: ((h x 60 + m) x 60 + s) x fps + f.
qint64 fieldsToFrames(qint64 hours, qint64 minutes, qint64 seconds, qint64 frames, int fps);
// The frame count of a value: (value & tick mask) x fps div 600.
qint64 framesOf(int value, int fps);
// Splits a frame count: frames, seconds, minutes (mod 60), hours (unwrapped).
TFields splitFrames(qint64 frames, int fps);
// The running time code hours << 24 | minutes << 16 | seconds << 8 | frames.
TFields unpackTimeCode(int packed);
// The last tick before 24:00:00:00 at fps.
qint64 lastTickOfDay(int fps);
// Clamps to the signed 32-bit range.
int clampInt(qint64 v);

// The value of the pair whose high half is highParam (element 87, unit).
int read(const TMemAPIBasic& server, int unit, int highParam);
// Writes value as two ordinary edits: the low half into highParam + 1 first,
// then the high half into highParam.
void write(TMemAPIBasic& server, int unit, int highParam, int value);

}  // namespace NS_EffectTime
