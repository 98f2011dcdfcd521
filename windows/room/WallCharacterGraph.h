#pragma once
// The wall character graph of the room early-reflection editor: a knee line
// whose height is the wall reflection level (raw parameter 26, 0-100) and
// whose knee sits at the wall high-cut frequency (raw 27, 0-101). One drag
// of the knee's handle edits both; undo restores both in one step.
#include <QFrame>
#include <QLine>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>

#include "server/MemProxy.h"

class CSimpleNotifier;

class CWallCharacterGraph : public QFrame, public TMemProxy {
  Q_OBJECT
 public:
  enum { kReflectionParam = 26, kHighCutParam = 27 };
  explicit CWallCharacterGraph(QWidget* parent = nullptr, const char* name = nullptr);
  ~CWallCharacterGraph() override;

  void connectMemAPI() override;
  virtual void polish() { ensurePolished(); }
  bool hovered() const { return m_hovered; }
  bool dragging() const { return m_dragging; }
  // Where the level and slope lines end for R and L (graph pixels).
  static QLine levelLine(int r, int l);
  static QLine slopeLine(int r, int l);
  // The handle's live square: the drawn 9 x 9 handle moved (1, 3).
  static QRect liveSquare(int r, int l);
  QPixmap lookupPixmapInCache() const { return QPixmap(); }
  void repaintScreen() { repaint(); }

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void valueChange();

 protected:
  void enterEvent(QEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  int read(int param) const;
  void write();
  void step(const QPoint& to);
  QPixmap m_dragHandle;
  QPixmap m_hoverHandle;
  QPoint m_lastMouse;
  QList<QPointer<CSimpleNotifier>> m_notifiers;
  bool m_hovered = false;
  bool m_dragging = false;
  bool m_repaintOnChange = true;
  qint64 m_dragRef = 0;
  qint64 m_dragLpf = 0;
};
