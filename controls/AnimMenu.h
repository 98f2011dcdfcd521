#pragma once
// The sliding drawer: a frame that shows a closed picture, an open picture
// and, between them, an animation in which a moving picture slides down over
// the closed one. Tells its window through showMenu(bool) when the menu
// behind it is to be shown or hidden.
#include <QFrame>
#include <QPixmap>

class QTimer;

class CAnimMenu : public QFrame {
  Q_OBJECT
  Q_PROPERTY(QPixmap closeImage READ closeImage WRITE setCloseImage)
  Q_PROPERTY(QPixmap moveImage READ moveImage WRITE setMoveImage)
  Q_PROPERTY(QPixmap openImage READ openImage WRITE setOpenImage)
 public:
  enum AnimWindowStatus { Closed = 0, Opening = 1, Open = 2, Closing = 3 };
  Q_ENUM(AnimWindowStatus)
  // Milliseconds between animation steps (20; tests shorten it).
  static void setStepInterval(int ms);
  static int stepInterval();

  explicit CAnimMenu(QWidget* parent = nullptr, const char* name = nullptr);

  QPixmap closeImage() const { return m_closeImage; }
  QPixmap moveImage() const { return m_moveImage; }
  QPixmap openImage() const { return m_openImage; }
  AnimWindowStatus animStatus() const { return m_state; }
  int slidePosition() const { return m_position; }
  bool isAnimating() const;

  void setCloseImage(const QPixmap& picture);
  void setMoveImage(const QPixmap& picture);
  void setOpenImage(const QPixmap& picture);
  void setAnimStatus(AnimWindowStatus state);

 public slots:
  void startAnimation();
  void setOpen(bool open);
  void animProc();

 signals:
  void stateChanged(CAnimMenu::AnimWindowStatus state);
  void showMenu(bool show);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void fixSize(const QPixmap& picture);
  void enter(AnimWindowStatus state);

  QPixmap m_closeImage, m_moveImage, m_openImage;
  QTimer* m_timer = nullptr;
  int m_position = 0;
  AnimWindowStatus m_state = Closed;
};
