#pragma once
// The sub-window of every editor window: its maximize button does not fill
// the document area but fits the window to the area within its own size
// limits, and its title shows whole at the window's width.
#include <QFont>
#include <QMdiSubWindow>

class EditorMdiSubWindow : public QMdiSubWindow {
  Q_OBJECT
 public:
  explicit EditorMdiSubWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~EditorMdiSubWindow() override;

  // The font the title bar draws the title in: the title bar's own font
  // (by pixel size) when the title fits it whole, else that face narrowed
  // (and, where that is not enough, smaller) until the title fits the
  // title bar's label. The title bar's own font until the window shows.
  QFont titleFont() const;
  // The width the title bar leaves for the title, drawn in titleFont(), as
  // the style draws it.
  int titleRoom() const;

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
  bool event(QEvent* event) override;

 private:
  // Chooses the title font for the current title and width.
  void fitTitle();
  bool m_fitting = false;
};
