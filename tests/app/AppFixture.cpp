/*
 * Runs the complete editor inside a test and closes the loop between its MIDI output and a
 * simulated console. Output packets are joined into whole SysEx messages and handed to the
 * simulator, whose replies are injected at the editor's input. Menu, window and memory helpers
 * drive the editor and then pump the event loop, so a test sees the results of its actions.
 * Message boxes and file dialogs are replaced by functions that take queued answers, and teardown
 * removes these hooks before judging the warnings collected on the way.
 */
#include "tests/app/AppFixture.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMutexLocker>
#include <QSet>
#include <QTimer>
#include <chrono>

#include "app/EditorApp.h"
#include "midi/MidiTransport.h"
#include "model/ElementDesc.h"
#include "server/MemAPI.h"
#include "shell/EditorMdiArea.h"
#include "shell/ForeignWindowWrapper.h"
#include "shell/MessageBox.h"
#include "shell/ShellDialogs.h"
#include "shell/windows/EditorWindowFactory.h"
#include "shell/windows/WindowManager.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/MenuPaths.h"

namespace {

// The Qt application of the whole test program.
class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Static because QApplication keeps references to argc and argv, which must stay valid as long
    // as it lives.
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
  }
};
::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

// The handler is a plain static function, so it finds its collector here. There is one slot,
// guarded by the mutex below: collectors must not overlap in time.
WarningCollector* g_collector = nullptr;
QMutex g_collectorMutex;

}  // namespace

// ------------------------------------------------------------- warnings

WarningCollector::WarningCollector() {
  QMutexLocker lock(&g_collectorMutex);
  g_collector = this;
  // Installed under the lock: a message from another thread waits in the handler until m_previous
  // is set.
  m_previous = qInstallMessageHandler(&WarningCollector::handler);
}

WarningCollector::~WarningCollector() {
  QMutexLocker lock(&g_collectorMutex);
  // The old handler returns first. A thread already waiting inside ours then finds a null
  // collector and leaves.
  qInstallMessageHandler(m_previous);
  g_collector = nullptr;
}

void WarningCollector::expect(const QString& substring) {
  QMutexLocker lock(&m_mutex);
  m_expected << substring;
}

// Matching happens here and not on arrival, so an expect() made after the message was logged still
// excuses it.
QStringList WarningCollector::unexpected() const {
  QMutexLocker lock(&m_mutex);
  QStringList out;
  for (const QString& m : m_messages) {
    bool known = false;
    for (const QString& e : m_expected) known = known || m.contains(e);
    if (!known) out << m;
  }
  return out;
}

void WarningCollector::handler(QtMsgType type, const QMessageLogContext& context,
                               const QString& text) {
  QMutexLocker lock(&g_collectorMutex);
  if (!g_collector) return;
  // Warnings and worse, and the notices of a missing font or window.
  const bool counts =
      type != QtDebugMsg && (type != QtInfoMsg || text.contains(QLatin1String("font")) ||
                             text.contains(QLatin1String("not available")));
  if (counts) {
    // Taken inside the global lock; expect() and unexpected() take this mutex alone, so the lock
    // order cannot invert.
    QMutexLocker own(&g_collector->m_mutex);
    g_collector->m_messages << text;
  }
  // Messages are passed on whether or not they counted, so the normal log output stays complete.
  if (g_collector->m_previous) g_collector->m_previous(type, context, text);
}

// ---------------------------------------------------------------- fixture

void EditorJourney::SetUp() {
  // Every offscreen window that is told its size hints says so.
  warnings.expect(QStringLiteral("This plugin does not support propagateSizeHints()"));
  Orr2Host::TMacMIDI::setChunkPause(std::chrono::milliseconds(1));
  // The answer is chosen in order: a queued one, the escape button, OK if offered, else none. A
  // Yes/No box with No as escape and an empty queue gets No. A queued answer is not checked
  // against the buttons shown.
  NS_Shell::setMessageBoxFunction([this](QMessageBox::Icon icon, QWidget*, const QString& title,
                                         const QString& text, QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton,
                                         QMessageBox::StandardButton escape) {
    boxes << ShownBox{icon, title, text};
    if (!answers.isEmpty()) return answers.takeFirst();
    if (escape != QMessageBox::NoButton) return escape;
    return (buttons & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::NoButton;
  });
  NS_Shell::setFileNameFunction([this](NS_Shell::FileQuestion question, const QString&,
                                       const QString&, const QString&, QString* type) {
    fileQuestions << (question == NS_Shell::FileQuestion::Save);
    // Types and paths are queued separately: a question takes a queued type even when no path is
    // left and it ends as Cancel.
    if (!fileTypes.isEmpty() && type) *type = fileTypes.takeFirst();
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
  });
}

// The order matters: the editor goes before the simulator its output feeds, and the dialog
// functions, which capture this fixture, stay until shutdown has had its chance to ask. Deferred
// deletions run before the check so that their warnings count too.
void EditorJourney::TearDown() {
  m_heartbeat.stop();
  setBeforeConsole({});
  if (m_editor) m_editor->shutdown();
  m_editor.reset();
  sim.stop();
  NS_Shell::setMessageBoxFunction({});
  NS_Shell::setFileNameFunction({});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const QStringList unexpected = warnings.unexpected();
  EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(QLatin1Char('\n')).toStdString();
}

void EditorJourney::wirePorts() {
  m_source = env.backend().addSource("Tamarin", "Port1");
  // The editor's output reaches the simulator as whole SysEx messages,
  // however the transport cuts them into packets.
  env.backend().addDestination("Tamarin", "Port1", [this](const std::uint8_t* bytes, int length) {
    QList<QByteArray> complete;
    std::function<void(const QByteArray&)> before;
    {
      // The lock covers only the assembly and the copy of the hook. Hook and simulator run after
      // it is released, so a hook may call setBeforeConsole() itself.
      QMutexLocker lock(&m_assemblyMutex);
      before = m_beforeConsole;
      for (int i = 0; i < length; ++i) {
        const std::uint8_t c = bytes[i];
        // A start byte drops any unfinished message, and bytes outside a message are ignored.
        // Packets F0 43 and 10 F7 give one message of four bytes.
        if (c == 0xF0) {
          m_assembly = QByteArray(1, char(c));
        } else if (!m_assembly.isEmpty()) {
          m_assembly.append(char(c));
          if (c == 0xF7) {
            complete << m_assembly;
            m_assembly.clear();
          }
        }
      }
    }
    for (const QByteArray& m : complete) {
      if (before) before(m);
      sim.receive(m);
    }
  });
  sim.setSink([this](const QByteArray& m) {
    env.backend().inject(m_source, reinterpret_cast<const std::uint8_t*>(m.constData()), m.size());
  });
}

void EditorJourney::setBeforeConsole(std::function<void(const QByteArray&)> hook) {
  QMutexLocker lock(&m_assemblyMutex);
  m_beforeConsole = std::move(hook);
}

// Call once per test: a second call would wire the ports and connect the heartbeat again. The
// ports exist before the editor starts.
void EditorJourney::startEditor(bool withConsole) {
  if (withConsole) wirePorts();
  m_editor = std::make_unique<TComposedEditor>();
  m_editor->start();
  if (withConsole) {
    // The first input and output, as the System Setup dialog chooses them.
    QList<QUuid> inputs, outputs;
    application().midi().portSelection()->qUuids(0, inputs);
    application().midi().portSelection()->qUuids(1, outputs);
    ASSERT_FALSE(inputs.isEmpty());
    ASSERT_FALSE(outputs.isEmpty());
    application().midi().adapter()->selectPorts(inputs[0], outputs[0]);
    // Sent at once, as the timer's first beat comes only after 500 ms.
    sim.sendHeartbeat();
    // The console's heartbeat goes on while the test runs.
    QObject::connect(&m_heartbeat, &QTimer::timeout, [this] { sim.sendHeartbeat(); });
    m_heartbeat.start(500);
    ASSERT_TRUE(waitFor([this] { return server()->consolePresent(); }));
  }
  settle();
}

// These accessors need a started editor; they dereference m_editor unchecked.
TEditorApplication& EditorJourney::application() { return m_editor->application(); }
TWindowManager& EditorJourney::windows() { return m_editor->windows(); }
TMemAPI* EditorJourney::server() { return application().server(); }
QWidget* EditorJourney::mainWindow() { return application().mainWindow(); }

QMenu* EditorJourney::menu(const QString& title) {
  auto* main = application().mainWindow();
  return NS_MenuPaths::menu(main ? main->menuBar() : nullptr, title);
}

QAction* EditorJourney::action(const QStringList& path) {
  // Menus rebuilt on opening are brought up to date first.
  auto* main = application().mainWindow();
  return NS_MenuPaths::action(main ? main->menuBar() : nullptr, path,
                              NS_MenuPaths::Refresh::kOnOpening);
}

void EditorJourney::trigger(const QStringList& path) {
  QAction* a = action(path);
  ASSERT_NE(a, nullptr) << path.join(QStringLiteral(" > ")).toStdString();
  a->trigger();
  settle();
}

// Bounded by rounds, not by an empty queue: by default processEvents gets eight turns of up to 5
// ms, about 40 ms, unless a handler runs longer.
void EditorJourney::settle(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

// The element number is first translated to the kind and index the message carries. If memory
// already holds the value, the wait ends at once.
void EditorJourney::consoleWrites(int element, int param, int channel, int value) {
  uint8_t kind = 0;
  uint16_t index = 0;
  ASSERT_TRUE(mem_KindFromElement(uint32_t(element), &kind, &index)) << element;
  sim.sendParamChange(kind, index, param, channel, {value});
  ASSERT_TRUE(sim.flush());
  ASSERT_TRUE(waitFor([&] { return server()->getIndParam(element, param, channel) == value; }))
      << element << "/" << param << "/" << channel << " = " << value;
  settle();
}

QList<QWidget*> EditorJourney::editorWindows() const {
  QList<QWidget*> out;
  EditorMdiArea* area = m_editor ? m_editor->application().documentArea() : nullptr;
  if (!area) return out;
  for (QMdiSubWindow* s : area->subWindowList())
    if (s->widget() && s->isVisible()) out << s->widget();
  return out;
}

QWidget* EditorJourney::editorWindow(int identifier) const {
  const QString name = NS_EditorIdentifiers::objectName(identifier);
  for (QWidget* w : editorWindows())
    if (w->objectName() == name) return w;
  return nullptr;
}

int EditorJourney::countOf(int identifier) const {
  const QString name = NS_EditorIdentifiers::objectName(identifier);
  int n = 0;
  for (QWidget* w : editorWindows())
    if (w->objectName() == name) ++n;
  return n;
}

// Emits aboutToShow first so that menus filled on opening have their entries. Submenus are walked
// recursively and only their leaves are listed. The result holds texts, not actions, so it
// outlives a rebuilt menu.
QList<QStringList> windowEntries(QMenu* menu, const QStringList& prefix) {
  static const QSet<QString> kCommands = {QStringLiteral("Close"), QStringLiteral("Close All"),
                                          QStringLiteral("Tile"), QStringLiteral("Cascade")};
  QList<QStringList> out;
  emit menu->aboutToShow();
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || kCommands.contains(a->text())) continue;
    const QStringList path = prefix + QStringList{a->text()};
    if (a->menu())
      out << windowEntries(a->menu(), path);
    else
      out << path;
  }
  return out;
}

QList<QWidget*> EditorJourney::shownWindows() {
  QList<QWidget*> out = editorWindows();
  // Windows already found in the document area are skipped, so none is listed twice.
  for (QWidget* w : windows().editorWindows())
    if (w && w->isVisible() && !out.contains(w)) out << w;
  return out;
}

QStringList EditorJourney::effectEditorEntry(int unit) {
  const QString windows = QStringLiteral("&Windows");
  const QStringList effect{windows, QStringLiteral("Effect Editor")};
  // The separator belongs to the prefix: "1 - " does not match an entry starting "10 - ".
  const QString number = QStringLiteral("%1 - ").arg(unit);
  for (const QStringList& path : windowEntries(menu(windows), {windows}))
    if (path.size() == 3 && path.mid(0, 2) == effect && path[2].startsWith(number)) return path;
  return {};
}
