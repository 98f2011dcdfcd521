#include "binding/RepaintPacer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace NS_Utilities {

namespace {

// Watches the update requests Qt posts to top-level windows. A request that
// comes within a frame of the window's last pass is swallowed: Qt then posts
// no further request for that window until one is delivered, and the widgets'
// dirty regions keep gathering. At the frame boundary the pacer posts the one
// request that repaints all of it.
class RepaintPacer : public QObject {
 public:
  RepaintPacer() : QObject(QCoreApplication::instance()) {
    m_clock.start();
    m_release.setSingleShot(true);
    connect(&m_release, &QTimer::timeout, this, &RepaintPacer::release);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::UpdateRequest || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow()) return false;
    const qint64 now = m_clock.elapsed();
    auto last = m_lastPass.find(window);
    if (last == m_lastPass.end()) {
      connect(window, &QObject::destroyed, this, [this, window] { m_lastPass.remove(window); });
      last = m_lastPass.insert(window, now);
      return false;
    }
    const qint64 since = now - last.value();
    if (since >= kRepaintFrameMs || since < 0) {
      last.value() = now;
      return false;
    }
    if (!m_held.contains(window)) m_held << window;
    if (!m_release.isActive()) m_release.start(int(kRepaintFrameMs - since));
    return true;
  }

 private:
  void release() {
    const QList<QPointer<QWidget>> held = m_held;
    m_held.clear();
    for (const QPointer<QWidget>& window : held) {
      if (!window) continue;
      // The next request passes: its frame has ended.
      m_lastPass[window.data()] = m_clock.elapsed() - kRepaintFrameMs;
      QCoreApplication::postEvent(window.data(), new QEvent(QEvent::UpdateRequest),
                                  Qt::LowEventPriority);
    }
  }

  QElapsedTimer m_clock;
  QHash<QObject*, qint64> m_lastPass;
  QList<QPointer<QWidget>> m_held;
  QTimer m_release;
};

}  // namespace

void paceRepaints() {
  static QPointer<RepaintPacer> pacer;
  if (pacer || !QCoreApplication::instance()) return;
  pacer = new RepaintPacer();
  QCoreApplication::instance()->installEventFilter(pacer);
}

}  // namespace NS_Utilities
