#pragma once
// Short overlay animations that the field-rotation scope and the auto-doppler
// field draw over their drag handles: a circle that spreads from a point, a
// line that stretches from one point to another and an ellipse that grows
// from its centre. An animation is not a widget: it belongs to one view (its
// owner), keeps its play position in milliseconds of a monotonic clock, asks
// the owner to repaint while it plays and draws its current frame with the
// owner's painter when the owner's paint handler calls draw().
//
// Playing backwards retracts the figure from wherever it is, so a highlight
// started on entering a handle is taken back smoothly on leaving it. The
// frame shown depends only on elapsed time, never on the repaint rate.
//
// An animation whose owner is hidden (or gone) ends its play at the next
// timer tick instead of requesting repaints that never come. An animation of
// fewer than two frames, or of no duration, draws its full figure once and
// stops.
#include <QColor>
#include <QObject>
#include <QPen>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

class QPainter;

namespace AutoDopplerHelpers {

class CAnimation : public QObject {
  Q_OBJECT
 public:
  // Interval of the repaint requests while playing, in milliseconds.
  static constexpr int RequestDrawInterval = 1;
  // The clock: milliseconds of a monotonic time base. Tests install their own.
  using ClockFunction = qint64 (*)();
  static void setClock(ClockFunction clock);  // nullptr: the monotonic clock
  static qint64 now();
  // Shortens or lengthens the request interval of animations played later.
  static void setRequestDrawInterval(int ms);

  explicit CAnimation(QWidget* owner);
  ~CAnimation() override;

  virtual void play(int duration, int frames, bool reverse);
  // Draws the current frame, or nothing while idle. Call from the owner's
  // paint handler after the owner's own drawing.
  virtual void draw(QPainter* painter);
  virtual void drawFrame(QPainter* painter, int frame) = 0;

  bool isPlaying() const { return m_timer.isActive(); }
  int duration() const { return m_duration; }
  int frameCount() const { return m_frames; }
  int position() const { return m_position; }
  bool isReverse() const { return m_reverse; }
  // The frame index the last draw chose (-1 before any draw).
  int lastFrame() const { return m_lastFrame; }
  QWidget* owner() const { return m_owner; }

 public slots:
  // Asks the owner to repaint; a hidden or deleted owner ends the play.
  void requestDraw();

 protected:
  static QPen figurePen(const QColor& colour, int width);

 private:
  void finish();

  QPointer<QWidget> m_owner;
  int m_duration = 0;
  int m_frames = 0;
  qint64 m_lastTime = -1;
  QTimer m_timer;
  int m_position = 0;
  bool m_reverse = false;
  int m_lastFrame = -1;
};

class CCircleSpreadAnimation : public CAnimation {
  Q_OBJECT
 public:
  CCircleSpreadAnimation(QWidget* owner, const QColor& colour, int penWidth);
  using CAnimation::play;
  // Frame count = radius.
  virtual void play(int duration, const QPoint& centre, int radius, bool reverse);
  void drawFrame(QPainter* painter, int frame) override;
  // The ellipse rectangle of a frame: (cx - f - 1, cy - f - 1) to (cx + f,
  // cy + f), corners included, so 2f + 2 pixels across.
  QRect frameRect(int frame) const;
  QPoint centre() const { return m_centre; }
  int radius() const { return m_radius; }

 private:
  QPoint m_centre;
  int m_radius = 0;
  QColor m_colour;
  int m_penWidth;
};

class CLineStretchAnimation : public CAnimation {
  Q_OBJECT
 public:
  CLineStretchAnimation(QWidget* owner, const QColor& colour, int penWidth);
  using CAnimation::play;
  // Frame count = the line's length in whole pixels.
  virtual void play(int duration, const QPoint& from, const QPoint& to, bool reverse);
  void drawFrame(QPainter* painter, int frame) override;
  // Where the line of a frame ends (a fraction above .5 rounds up, else down).
  QPoint frameEnd(int frame) const;
  QPoint from() const { return m_from; }
  QPoint to() const { return m_to; }

 private:
  QPoint m_from, m_to;
  QColor m_colour;
  int m_penWidth;
};

}  // namespace AutoDopplerHelpers

class CCircleDegreeAnimation : public AutoDopplerHelpers::CAnimation {
  Q_OBJECT
 public:
  CCircleDegreeAnimation(QWidget* owner, const QColor& colour);
  using AutoDopplerHelpers::CAnimation::play;
  // Frame count = three quarters of the larger size.
  virtual void play(int duration, const QPoint& centre, int width, int height, bool reverse);
  void drawFrame(QPainter* painter, int frame) override;
  // The ellipse rectangle of a frame, grown from the centre.
  QRect frameRect(int frame) const;
  QPoint centre() const { return m_centre; }

 private:
  QPoint m_centre;
  int m_width = 1, m_height = 1;
  QColor m_colour;
};
