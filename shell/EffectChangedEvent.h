#pragma once
// The refresh event of the effect windows: a plain event without data that
// an effect window posts to itself (normal priority) when its refresh
// handler is reached off the GUI thread; the window's event handler runs the
// handler on the GUI thread and consumes the event. Posted events are not
// merged, so every off-thread call gives one run.
#include <QCoreApplication>
#include <QEvent>

class EffectChangedEvent : public QEvent {
 public:
  enum : int { kType = 1500 };
  EffectChangedEvent() : QEvent(QEvent::Type(kType)) {}

  static bool is(const QEvent* e) { return e && int(e->type()) == kType; }
  // Posts a new event to the window.
  static void post(QObject* window) {
    QCoreApplication::postEvent(window, new EffectChangedEvent, Qt::NormalEventPriority);
  }
};
