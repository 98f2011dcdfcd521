#pragma once
// The sub-window of every editor window: its maximize button does not fill
// the document area but fits the window to the area within its own size
// limits.
#include <QMdiSubWindow>

class EditorMdiSubWindow : public QMdiSubWindow {
  Q_OBJECT
 public:
  explicit EditorMdiSubWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~EditorMdiSubWindow() override;

 signals:
  // Declared for windows that ask to be fitted; never emitted here.
  void requestMaximize();

 public slots:
  // Back to the normal state, then as large as the maximum size allows
  // inside the area (never below the minimum); moved to the area's left or
  // top edge only where the area is too small.
  void specificMaximize();

 protected:
  void changeEvent(QEvent* event) override;
};
