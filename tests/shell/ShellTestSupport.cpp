#include "tests/shell/ShellTestSupport.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <thread>

#include "server/MemAPITask.h"
#include "server/ParamInfo.h"
#include "shell/EditorServer.h"
#include "tests/support/CoreComposition.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/MenuPaths.h"

QStringList RecordingEditorWindows::callNames() const {
  QStringList out;
  for (const Call& c : calls) out << c.what;
  return out;
}

QWidget* RecordingEditorWindows::createChannelStrip(const char* name) {
  bool held = false;
  if (TMemAPIBasic* s = server()) {
    // Another thread cannot take the mutex while this one holds it.
    std::thread probe([s, &held] {
      held = !s->mutex().try_lock();
      // The thread that gained the mutex has to release it, so the unlock belongs inside the
      // probe.
      if (!held) s->mutex().unlock();
    });
    // The join must come before held is read, since the probe writes it through a reference.
    probe.join();
  }
  strips << qMakePair(QString::fromLatin1(name), held);
  auto* strip = new StandInStrip(nullptr, 0);
  strip->setObjectName(QString::fromLatin1(name));
  // The strip has no parent and is not owned here; lastStrip is a QPointer and turns null once the
  // strip is deleted.
  lastStrip = strip;
  return strip;
}

StandInStrip::StandInStrip(QWidget* parent, int ch, QStringList names)
    : QWidget(parent), channel(ch), sections(std::move(names)) {}

// The position is the layer number: GetLayerName(4) gives "Gate", and getNumLayers() gives 10.
QStringList StandInStrip::defaultSections() {
  return {"Source", "Routing", "Phase", "Insert", "Gate",
          "Comp",   "EQ",      "Delay", "AUX1_4", "AUX5_8"};
}

StandInMixer::StandInMixer(const QList<int>& channels, QWidget* parent) : QWidget(parent) {
  group = new StandInGroup(this);
  for (int ch : channels) group->strips << new StandInStrip(group, ch);
  resize(400, 300);
}

// ------------------------------------------------------------------ knob

TestKnob::TestKnob(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  resize(40, 40);
}

void TestKnob::connectMemAPI() {
  if (isBound())
    m_server->registerObserver(
        this, buildUniqueKey(unsigned(elementNumber()), m_param, unsigned(m_channel)));
}

int TestKnob::value() const {
  return isBound() ? m_server->getIndParam(unsigned(elementNumber()), unsigned(m_param), m_channel)
                   : 0;
}

// Needs a bound knob, as m_server is used unchecked; write() calls it only after testing
// isBound().
int TestKnob::maximum() const {
  return m_server->getIndParamMax(unsigned(elementNumber()), unsigned(m_param), m_channel);
}

// Dropped while the knob is unbound or busy() is non-zero. Only the upper end is limited: at a
// maximum of 10, a press on value 10 asks for 11 and writes 10.
void TestKnob::write(int v) {
  if (isBound() && busy() == 0)
    m_server->setIndParam(elementNumber(), m_param, m_channel, qMin(v, maximum()),
                          m_server->dirtyAllFlags(), ePostSend);
}

void TestKnob::process(const UINT8* data, int operation, UInt32) {
  if (!isBound()) return;
  const unsigned e = unsigned(elementNumber()), p = unsigned(m_param);
  switch (operation) {
    case eProcessCopy: {
      // For a copy, data is the address of a QDataStream and not plain bytes, so the sender must
      // pass exactly that.
      auto* s = reinterpret_cast<QDataStream*>(const_cast<UINT8*>(data));
      s->setVersion(6);
      TParamInfoWriter(*this, value(), s);
      break;
    }
    case eProcessDefault:
      write(m_server->getIndParamDefault(e, p, m_channel));
      break;
    case eProcessAltDefault: {
      int alt = 0;
      // Written only when the server reports an alternative default; otherwise the value stays.
      if (m_server->getIndParamAltDefault(e, p, m_channel, &alt)) write(alt);
      break;
    }
    default:
      // A repaint is enough, because value() reads the server afresh.
      update();
      break;
  }
}

void TestKnob::mousePressEvent(QMouseEvent*) {
  ++presses;
  write(value() + 1);
}
void TestKnob::mouseMoveEvent(QMouseEvent*) { write(value() + 1); }
void TestKnob::keyPressEvent(QKeyEvent* e) {
  if (e->key() != Qt::Key_Up) {
    // An ignored key event travels on to the parent widget.
    e->ignore();
    return;
  }
  write(value() + 1);
  e->accept();
}
void TestKnob::wheelEvent(QWheelEvent* e) {
  write(value() + 1);
  e->accept();
}

void stopThreads(TMemAPI* server) {
  struct Access : TMemAPI {
    // Naming the member through the derived Access gives entry to a protected member, while the
    // pointer still applies to any TMemAPI.
    static void detach(TMemAPI* s) { (s->*(&Access::detachTransport))(); }
  };
  Access::detach(server);
  if (server->protocol()) server->protocol()->shutdown();
  server->terminateMemApiTaskObject();
}

// --------------------------------------------------------- message boxes

MessageBoxRecorder::MessageBoxRecorder() {
  // The hook is global and captures this, so the recorder must stay in place while installed, and
  // nested recorders must end in reverse order.
  m_previous = NS_Shell::setMessageBoxFunction(
      [this](QMessageBox::Icon icon, QWidget*, const QString& title, const QString& text,
             QMessageBox::StandardButtons, QMessageBox::StandardButton,
             QMessageBox::StandardButton escape) {
        boxes << Box{icon, title, text};
        // Each answer is used up: with {Yes} queued and Cancel as escape, the first box returns
        // Yes and the second Cancel.
        if (!answers.isEmpty()) return answers.takeFirst();
        return escape != QMessageBox::NoButton ? escape : QMessageBox::Ok;
      });
}

MessageBoxRecorder::~MessageBoxRecorder() { NS_Shell::setMessageBoxFunction(m_previous); }

// ------------------------------------------------------------------- rig

ShellRig::ShellRig(bool withMenus, ServerFactory make) {
  shell = std::make_unique<TEditorShell>(&windows);
  auto* window = new CForeignWindowWrapper(0, 1000, 760);
  window->setWindowTitle(QStringLiteral("Tamarin"));
  auto* a = new EditorMdiArea(window);
  a->setObjectName(QStringLiteral("Tamarin"));
  window->setCentralWidget(a);
  main = window;
  area = a;
  ServerConstructor construct;
  // make is captured by reference, so construct may be called only while this constructor runs.
  if (make) construct = [&make](IMIDIPortAccessor*, const CoreServices& s) { return make(s); };
  server.reset(makeEditorServer(*shell, nullptr, &dialogs, CoreServices(), construct));
  shell->assignContext(a);
  if (withMenus) shell->insertMenuBarElements(a, window->menuBar());
  window->setServer(server.get());
  window->show();
  a->resize(1000, 700);
}

ShellRig::~ShellRig() {
  // The server goes before the window and, by this explicit reset, before the shell and dialogs it
  // was built with. If the window was already closed and deleted, main is null and the delete does
  // nothing.
  server.reset();
  delete main.data();
}

void ShellRig::waitForMemoryTask() {
  // A first completed scan, not the mere existence of the task, shows that it is running.
  waitFor([&] { return server->memTask() && server->memTask()->scanCount() > 0; });
}

QMenu* ShellRig::menu(const QString& title) const {
  return NS_MenuPaths::menu(main ? main->menuBar() : nullptr, title);
}

QAction* ShellRig::action(const QStringList& path) const {
  return NS_MenuPaths::action(main ? main->menuBar() : nullptr, path);
}

QMdiSubWindow* ShellRig::addWindow(QWidget* w) {
  QMdiSubWindow* sub = area->addSubWindow(w);
  sub->show();
  area->setActiveSubWindow(sub);
  return sub;
}
