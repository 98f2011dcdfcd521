#pragma once
// Shared fixtures of the control tests: the Qt application, a real parameter
// server made as the application makes it (the shell's roles, the start
// state) with a capturing transport and an undo store, input helpers and
// relays of the event-filter and dialogs roles, so a test installs another
// filter or the shell's own dialogs after the server was made.
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <memory>

#include "server/MemAPI.h"
#include "server/MemAPITask.h"
#include "documents/UndoStore.h"
#include "server/CoreServices.h"
#include "tests/support/CapturingAdapter.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/GraphicEqStandIn.h"

class TEditorShell;

// Hands the server's event-filter calls to whichever filter a test installs.
class EventsRelay : public IShellEvents {
 public:
  bool doEventFilter(QObject* watched, QEvent* event) override {
    return target ? target->doEventFilter(watched, event) : false;
  }
  bool doPackedEventFilter(QObject* watched, QEvent* event, unsigned int packed) override {
    return target ? target->doPackedEventFilter(watched, event, packed) : false;
  }
  IShellEvents* target = nullptr;
};

// Hands the server's questions and messages to whichever dialogs a test
// installs; without one, questions are answered Cancel as when headless.
class DialogsRelay : public IShellDialogs {
 public:
  int question(QWidget* parent, const QString& caption, const QString& text,
               bool withCancel) override {
    return target ? target->question(parent, caption, text, withCancel) : kAnswerCancel;
  }
  int questionDefaultNo(QWidget* parent, const QString& caption, const QString& text) override {
    return target ? target->questionDefaultNo(parent, caption, text) : kAnswerCancel;
  }
  void message(QWidget* parent, int box, const QString& caption, const QString& text) override {
    if (target)
      target->message(parent, box, caption, text);
    else
      IShellDialogs::message(parent, box, caption, text);
  }
  IShellDialogs* target = nullptr;
};

// A server with a capturing transport and an undo store, its memory task idle.
// The shell (with a window manager that builds nothing) fills the window and
// state roles and, through the relay until a test installs another, the
// event-filter role.
struct ControlsFixture {
  // With graphicEqUnits the server keeps six graphic-EQ units in a stand-in.
  explicit ControlsFixture(bool graphicEqUnits = false);
  ~ControlsFixture();
  // Lets the memory task finish two complete scans from now.
  void settle();
  // Writes a value as the console would: locally, not sent.
  void consoleWrite(int element, int param, int channel, int value);
  int model(int element, int param, int channel) const {
    return server->getIndParam(unsigned(element), unsigned(param), channel);
  }

  EventsRelay events;
  DialogsRelay dialogs;
  std::unique_ptr<TEditorShell> shell;
  std::unique_ptr<GraphicEqStandIn> graphicEq;
  std::unique_ptr<TMemAPI> server;
  CapturingAdapter* midi = nullptr;
  std::unique_ptr<TUndoStore> undo;
  std::unique_ptr<QWidget> window;
};

// Mouse and wheel input delivered through the application, so event filters run.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& pos,
               Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons buttons = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void click(QWidget* w, const QPoint& pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// True when the widget accepted the event.
bool sendWheel(QWidget* w, int delta, const QPoint& pos = QPoint(1, 1),
               Qt::Orientation orientation = Qt::Vertical);
bool sendKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A picture of one colour.
QPixmap solid(int w, int h, QColor colour);
// The colour of a widget's rendered pixel.
QColor pixelOf(QWidget* w, const QPoint& p);
