#pragma once
// The document area: a multiple-document area in which every editor window
// lives in a sub-window, with its own tiling rule and a wheel that scrolls
// the area only from its empty background.
#include <QMdiArea>

class QMdiSubWindow;
class QWheelEvent;

class EditorMdiArea : public QMdiArea {
  Q_OBJECT
 public:
  explicit EditorMdiArea(QWidget* parent = nullptr);
  ~EditorMdiArea() override;

  // Arranges the visible sub-windows in a grid from the top left: columns
  // and rows grow alternately until the grid holds them, cells are at least
  // 100 x 100, and a sub-window is never made smaller than its minimum.
  void specificTileSubWindows();
  // Not minimized and visible: what the tiling places.
  bool isTileTarget(const QMdiSubWindow& w) const;

  // The grid the tiling uses for n sub-windows (columns, rows).
  static QSize tileGrid(int n);

  // Takes the Close key (Ctrl+W) off the sub-window's own system menu: the
  // Windows menu's Close owns that key, and two owners would leave it dead.
  static void releaseCloseKey(QMdiSubWindow* window);

 protected:
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
