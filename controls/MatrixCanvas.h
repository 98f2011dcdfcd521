#pragma once
// The grid of a patch matrix: cells, separators, grey (blank) cells, the
// line cursor and one ball per connection; a click toggles a connection
// (after "Change Patch?" when the preference asks); the line cursor follows
// the pointer; every destination parameter is observed so changes made
// elsewhere show at once (repaints coalesced).
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "controls/PatchCommon.h"
#include "server/MemProxy.h"

class CMatrixCanvas : public QWidget, public TMemProxy {
  Q_OBJECT
 public:
  // Period of the pointer poll and the longest a model change waits for its repaint.
  enum { kHoverMs = 50, kRepaintCoalesceMs = 20 };
  // The line cursor's colour (and the frame of the row title editor that edits its row).
  static QColor lineCursorColor() { return QColor(0, 255, 0); }

  CMatrixCanvas(CPatchCommon* common, QWidget* parent, const char* name);
  ~CMatrixCanvas() override;

  CPatchCommon* common() const { return m_common; }
  const QPixmap& ballImage() const { return m_ball; }
  void setBallImage(const QPixmap& ball) { m_ball = ball; }
  int matrixTableId() const { return m_tableId; }
  void setMatrixTableId(int id);
  const NS_PatchLayout::TMatrixTable& table() const { return m_table; }
  void parseCanvasStringList(const QStringList& strings);
  void setupDisablePatch();
  bool vertical() const;
  bool keyboardMoved() const { return m_keyboardMoved; }
  bool timerEnabled() const { return m_timerEnabled; }
  int paintCount() const { return m_paints; }
  bool keysRegistered() const { return m_registered; }

  int calculateRealIndex(int index, int& parameter, int& channel) const {
    return m_table.calculateRealIndex(index, parameter, channel);
  }
  int connectValueAt(int index, int* raw = nullptr) const;
  void setConnectValueAt(int index, int value);
  // The grid position a destination's connection shows at, -1 for none.
  int ballPosition(int destination) const;
  void connectionChange(int column, int row);

  void moveLineCursor(int dx, int dy, bool flag);
  void moveToHLineCursor(int row);
  void moveToVLineCursor(int column);
  void moveOnlyVerticalCursor(int row);
  // One tick of the pointer poll with the pointer at globalPos.
  void hoverTick(const QPoint& globalPos);
  // Whether the poll acts now (page current or partner focused, no title dialog open).
  bool hoverActive() const;

  void drawCanvas(QPainter& painter);
  void drawLineCursor(QPainter& painter);

  // TMemProxy
  void connectMemAPI() override;
  void disconnectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void setTimerEnable(bool on);

 signals:
  void mousePress();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

 private:
  void walkKeys(bool registering);
  void cursorMoved(int oldColumn, int oldRow, bool columnTitles, bool emitRow);

  CPatchCommon* m_common;
  QPixmap m_ball;
  NS_PatchLayout::TMatrixTable m_table;
  int m_tableId = 0;
  bool m_keyboardMoved = false;
  int m_pressedColumn = -1;
  int m_pressedRow = -1;
  bool m_timerEnabled = true;
  bool m_registered = false;
  int m_hoverTimer = 0;
  QTimer m_repaint;
  int m_paints = 0;
};
