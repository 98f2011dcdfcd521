#pragma once
// Shared fixture of the graph widget tests: a real parameter server with a
// capturing transport, effect unit 0 holding a chosen effect type, console
// writes and the parameter-change messages the server sent.
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <memory>

#include "server/MemAPI.h"
#include "tests/support/CapturingAdapter.h"

struct GraphFixture {
  // Unit 0 holds type; the sampling rate is 44.1 kHz.
  explicit GraphFixture(int type);
  ~GraphFixture();
  // Lets the memory task finish two complete scans from now.
  void settle();
  // A change reported by the console: written locally, not sent back.
  void consoleWrite(int element, int param, int channel, int value);
  // An effect parameter of unit 0 as the console reports it.
  void effect(int param, int value) { consoleWrite(87, param, 0, value); }
  int model(int param) const { return server->getIndParam(87, unsigned(param), 0); }
  // (parameter, value) of every effect parameter change sent since the last call.
  QList<QPair<int, int>> sent();

  std::unique_ptr<TMemAPI> server;
  CapturingAdapter* midi = nullptr;
  std::unique_ptr<QWidget> window;
};

void sendMouse(QWidget* w, QEvent::Type type, const QPoint& pos);
// A press at from, moves by each step, a release at the end.
void drag(QWidget* w, const QPoint& from, const QList<QPoint>& steps);
// A strip of frames of distinct solid colours (red, green, blue, ...), its
// top-left pixel clear.
QPixmap colourStrip(int width, int frameHeight, int frames);
// The widget rendered to an image.
QImage render(QWidget* w);
