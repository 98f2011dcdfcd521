#pragma once
// Helpers of the second control set's tests: counting paints, and a clock
// the tests move by hand.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

// Counts the paint events a widget receives (the widget must be shown).
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) : m_widget(w) { w->installEventFilter(this); }
  ~PaintCounter() override {
    if (m_widget) m_widget->removeEventFilter(this);
  }
  // Delivers pending update requests, then returns and resets the count.
  int take() {
    QApplication::processEvents();
    const int n = m_paints;
    m_paints = 0;
    return n;
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++m_paints;
    return false;
  }

 private:
  QWidget* m_widget;
  int m_paints = 0;
};
