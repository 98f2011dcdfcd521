/*
 * Runs a live parameter server over a capturing transport and supplies the mouse input and images
 * that widget tests need. Values enter through consoleWrite as if the console had reported them;
 * edits made in a widget leave as messages, which sent decodes once settle has let the memory task
 * scan. The constructor empties the capture last, so a test begins with none of the setup's own
 * messages.
 */
#include "tests/graphs/GraphWidgetSupport.h"

#include <QApplication>
#include <QPainter>

#include "server/MemAPITask.h"
#include "server/MemAPIInstance.h"
#include "tests/support/EventLoopWait.h"

GraphFixture::GraphFixture(int type) {
  server.reset(MemAPIBasicInstance(nullptr, CoreServices()));
  midi = CapturingAdapter::make();
  server->assignTransport(midi);
  settle();
  server->setIndParam(87, 49, 0, type, server->dirtyAllWOsmFlags(), ePostNone);
  consoleWrite(293, 0, 0, 0);
  window = std::make_unique<QWidget>();
  window->resize(560, 460);
  settle();
  midi->clear();
}

GraphFixture::~GraphFixture() {
  // The widgets go before the server because they may still be bound to it; the posted events are
  // flushed last.
  window.reset();
  server.reset();
  QCoreApplication::sendPostedEvents();
}

void GraphFixture::settle() {
  QCoreApplication::sendPostedEvents();
  waitFor([&] { return server->memTask() != nullptr; });
  MemAPITask* t = server->memTask();
  if (!t) return;
  // A scan already under way may have passed a parameter that has just changed. The second one
  // starts after this call, so it sees the change.
  for (int i = 0; i < 2; ++i) {
    const unsigned start = t->scanCount();
    t->wake();
    waitFor([&] { return t->scanCount() > start; });
  }
}

void GraphFixture::consoleWrite(int element, int param, int channel, int value) {
  // The complement turns channel 0 into -1 and 3 into -4, so channel 0 stays distinct, which plain
  // negation could not do.
  server->setIndParamAndDirty(unsigned(element), unsigned(param), ~channel, value,
                              server->dirtyAllWOsmFlags());
}

QList<QPair<int, int>> GraphFixture::sent() {
  settle();
  QList<QPair<int, int>> out;
  for (const QByteArray& m : midi->take()) {
    // F0 43 1n 3E 7F 01 <element + 1> <param> <channel> <four 7-bit value bytes> F7
    if (m.size() != 14 || quint8(m[6]) != 88) continue;
    // Seven bits per byte, highest first: 00 00 05 32 is 5 x 128 + 50 = 690.
    const int v =
        (quint8(m[9]) << 21) | (quint8(m[10]) << 14) | (quint8(m[11]) << 7) | quint8(m[12]);
    out << qMakePair(int(quint8(m[7])), v);
  }
  return out;
}

void sendMouse(QWidget* w, QEvent::Type type, const QPoint& pos) {
  const Qt::MouseButtons buttons =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(pos), w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void drag(QWidget* w, const QPoint& from, const QList<QPoint>& steps) {
  sendMouse(w, QEvent::MouseButtonPress, from);
  QPoint at = from;
  for (const QPoint& s : steps) {
    // Steps are offsets from the previous position, not absolute points.
    at += s;
    sendMouse(w, QEvent::MouseMove, at);
  }
  sendMouse(w, QEvent::MouseButtonRelease, at);
}

QPixmap colourStrip(int width, int frameHeight, int frames) {
  static const QColor kColours[] = {Qt::red,     Qt::green,     Qt::blue,     Qt::yellow,
                                    Qt::cyan,    Qt::magenta,   Qt::white,    Qt::gray,
                                    Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::darkYellow};
  QImage image(width, frameHeight * frames, QImage::Format_ARGB32);
  QPainter p(&image);
  for (int i = 0; i < frames; ++i)
    p.fillRect(0, i * frameHeight, width, frameHeight, kColours[i % 12]);
  p.end();
  // One clear pixel keeps the alpha channel (an opaque strip gets a heuristic mask).
  image.setPixelColor(0, 0, Qt::transparent);
  return QPixmap::fromImage(image);
}

QImage render(QWidget* w) {
  QImage image(w->size(), QImage::Format_ARGB32);
  image.fill(Qt::black);
  w->render(&image);
  return image;
}
