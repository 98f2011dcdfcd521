#pragma once
// Shared pieces of the auto-doppler editor: the plain 2-D point, the typed
// proxy onto one auto-doppler effect unit's parameters (points in tenths of a
// metre, degrees, the parabola coefficient, speed, times, the sound-source
// position), the per-unit buffer of sampled source positions that the field
// view fills and the proxy and pitch graph read, and the exception the
// field's handlers raise for a null painter or event.
//
// Every read is the server's getIndParam(87, raw, unit, 0); every write an
// ordinary edit (all flags, sent to the console). The server clamps written
// values to the parameters' limits; the proxy clamps what it indexes with.
#include <QtGlobal>
#include <cmath>
#include <deque>
#include <stdexcept>

#include "server/MemProxy.h"

class TMemAPIBasic;

namespace AutoDopplerHelpers {

extern const double Pi;

template <class T>
struct Vector2 {
  T x{}, y{};
  Vector2() = default;
  Vector2(T x_, T y_) : x(x_), y(y_) {}
  Vector2 operator+(const Vector2& o) const { return Vector2(x + o.x, y + o.y); }
  Vector2 operator-(const Vector2& o) const { return Vector2(x - o.x, y - o.y); }
  Vector2 operator*(T f) const { return Vector2(x * f, y * f); }
  bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Vector2& o) const { return !(*this == o); }
  T length() const { return std::sqrt(x * x + y * y); }
};
using Point = Vector2<double>;

// Raised by the field's drawing and input operations for a null painter or
// event; its handlers catch it.
class NullPointerException : public std::logic_error {
 public:
  NullPointerException() : std::logic_error("a null pointer was used.") {}
};

// The sampled source positions of one effect unit: element i is the source
// at video frame i after the start time. Made empty on first request, kept
// for the rest of the run; GUI thread only.
std::deque<Point>& getSoundSourcePosBuffer(int unit);

// Speed in km/h of a speed index; the index is clamped to 0-127 (a type
// change or the console may leave any 14-bit value in the parameter).
double speedOfIndex(int index);
// The km/h table, 128 entries.
extern const double SpeedRange[128];

// Curve code (raw 23) to parabola coefficient, and back. The inverse
// truncates toward zero with a tolerance of 1e-9, so every code survives a
// decode and encode unchanged.
double decodeCurve(int code);
int encodeCurve(double coefficient);

// Frames per second of a kTimeRefFrames value as the path sampling uses it:
// 0-3 -> 30, 4 -> 25, 5 -> 24, anything else 0 (no sampling).
int samplingFramesPerSecond(int timeRefFrames);

class CATDPMemProxy : public TMemProxy {
 public:
  enum { RTZ = 2, PLAY = 1 };
  static const char* const MemAPINamedAddress;  // "FEkEffect/"
  static const Point Offset_Offset;             // (3200, 3200)
  static const Point Offset_TransitPoint;       // (6400, 6400)
  static const Point TransitMemAPIDefault;      // (-6400, -6400)
  static const Point TransitDefault;            // (0, 50)
  static const int Offset_Angle = 180;
  static const int Shift_StartTime_H = 14, Shift_TransitTime_H = 14, Shift_EndTime_H = 14;
  static const int Mask_StartTime_H = 16383, Mask_StartTime_L = 16383;
  static const int Mask_TransitTime_H = 16383, Mask_TransitTime_L = 16383;
  static const int Mask_EndTime_H = 16383, Mask_EndTime_L = 16383;
  // The latest tick a transit or end time may hold (27 bits).
  static const int MaxTicks = 0x7FFFFFF;

  CATDPMemProxy();
  ~CATDPMemProxy() override;

  // Binds to the server's selected effect unit.
  using TMemProxy::assignServer;
  virtual void assignServer(TMemAPIBasic* server);
  void connectMemAPI() override {}
  void process(const UINT8*, int, UInt32) override {}

  int getMemAPIunitNumber() const { return channel() < 0 ? 0 : channel(); }

  // Path geometry.
  Point getOffsetPoint() const;
  double getOffset_X() const;
  double getOffset_Y() const;
  void setOffsetPoint(const Point& p);
  void setOffset_X(double x);
  void setOffset_Y(double y);
  double getAngle() const;
  void setAngle(double degrees);
  int getCurve() const;
  void setCurve(int code);
  double getCalcCurve() const;
  void setRevCurve(double coefficient);
  Point getTransitPoint() const;
  double getTransitPoint_X() const;
  double getTransitPoint_Y() const;
  void setTransitPoint(const Point& p);
  void setTransitPoint_X(double x);
  void setTransitPoint_Y(double y);
  Point getStartPoint() const { return m_startPoint; }
  Point getEndPoint() const { return m_endPoint; }
  double getStartPoint_X() const { return m_startPoint.x; }
  double getStartPoint_Y() const { return m_startPoint.y; }
  double getEndPoint_X() const { return m_endPoint.x; }
  double getEndPoint_Y() const { return m_endPoint.y; }
  void setStartPoint(const Point& p) { m_startPoint = p; }
  void setEndPoint(const Point& p) { m_endPoint = p; }
  void setStartPoint_X(double x) { m_startPoint.x = x; }
  void setStartPoint_Y(double y) { m_startPoint.y = y; }
  void setEndPoint_X(double x) { m_endPoint.x = x; }
  void setEndPoint_Y(double y) { m_endPoint.y = y; }

  // Motion.
  int getSpeedIndex() const;  // raw 16 clamped to 0-127
  double getSpeed() const;    // km/h
  bool isEnabledAutoDoppler() const;
  int getAutomation() const;
  qint64 getSoundSourceFrame() const;
  void setSoundSourceFrame(double frame);
  // The source position for the frame the console reports (start position
  // while returning to zero or waiting for the time-code trigger); (0, 0)
  // while no path has been sampled.
  Point getSoundSourcePoint();

  // Times (ticks of 1/600 s; the start with its trigger flag in bit 27).
  int getStartTime() const;
  int getTransitTime() const;
  int getEndTime() const;
  void setStartTime(int value);
  void setTransitTime(int value);
  void setEndTime(int value);
  int getStartTime_H() const;
  int getStartTime_L() const;
  int getTransitTime_H() const;
  int getTransitTime_L() const;
  int getEndTime_H() const;
  int getEndTime_L() const;
  void setStartTime_H(int half);
  void setStartTime_L(int half);
  void setTransitTime_H(int half);
  void setTransitTime_L(int half);
  void setEndTime_H(int half);
  void setEndTime_L(int half);

  // Setup: time reference and the raw frame setting.
  int getTimeReference() const;
  int getTimeRefFrames() const;

  // One raw effect parameter of the unit (0 while unbound), and an edit.
  int readRaw(int raw) const;
  void writeRaw(int raw, int value);

 private:
  Point m_startPoint, m_endPoint, m_lastSoundSourcePoint;
  qint64 m_lastSoundSourceFrame;
};

}  // namespace AutoDopplerHelpers
