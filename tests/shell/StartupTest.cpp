// Start-up and shutdown of the whole editor over a virtual MIDI system, the
// main window's close prompt and its title.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "app/EditorApp.h"
#include "midi/MidiTransport.h"
#include "server/Marshall.h"
#include "server/MemAPITask.h"
#include "server/Notifiers.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/VirtualMidi.h"

namespace {

// ------------------------------------------------------------- start-up

class Startup : public ::testing::Test {
 protected:
  void SetUp() override { Orr2Host::TMacMIDI::setChunkPause(std::chrono::milliseconds(1)); }
  // Selects the first input and output, as the System Setup dialog does.
  static void selectFirstPorts(TEditorApplication& editor) {
    QList<QUuid> inputs, outputs;
    editor.midi().portSelection()->qUuids(0, inputs);
    editor.midi().portSelection()->qUuids(1, outputs);
    ASSERT_FALSE(inputs.isEmpty());
    ASSERT_FALSE(outputs.isEmpty());
    editor.midi().adapter()->selectPorts(inputs[0], outputs[0]);
  }
  VirtualMidiEnvironment env;
  MessageBoxRecorder boxes;
};

TEST_F(Startup, MainWindowAreaAndMenusAreInPlace) {
  RecordingEditorWindows windows;
  windows.built = {eEditorMixerLayer};
  TEditorApplication editor(&windows);
  editor.start();
  CForeignWindowWrapper* main = editor.mainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->geometry(), QRect(20, 20, 1000, 700));
  EXPECT_EQ(main->windowTitle(), QStringLiteral("Tamarin"));
  EXPECT_TRUE(main->testAttribute(Qt::WA_DeleteOnClose));
  auto* area = qobject_cast<EditorMdiArea*>(main->centralWidget());
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->objectName(), QStringLiteral("Tamarin"));
  EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  QStringList titles;
  for (QAction* a : main->menuBar()->actions()) titles << a->text();
  EXPECT_EQ(titles,
            QStringList({"&File", "&Edit", "&Windows", "&Synchronization", "&View", "&Help", ""}));
  EXPECT_EQ(editor.server()->objectName(), QStringLiteral("Tamarin"));
  EXPECT_EQ(editor.server()->getIndParam(293, 0, 0), 1);
  EXPECT_FALSE(editor.server()->documentDirty());
  // No sequencer and no virtual port: nothing open, the console absent.
  EXPECT_EQ(editor.midi().adapter()->numberOfPlugs(false), 0);
  EXPECT_FALSE(editor.server()->consolePresent());

  // The default window is asked for only once the event loop turns.
  EXPECT_TRUE(windows.calls.isEmpty());
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(windows.callNames(), QStringList({"mixer"}));
  EXPECT_EQ(windows.calls[0].value, -1);

  // Unmodified: closing asks nothing and the window goes.
  QPointer<CForeignWindowWrapper> guard(main);
  main->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(boxes.boxes.isEmpty());
  EXPECT_TRUE(guard.isNull());
  // The server lives on without its window; menus and actions read as gone.
  EXPECT_EQ(editor.shell()->componentName(), QStringLiteral("Tamarin"));
  EXPECT_EQ(editor.shell()->viewMenu(), nullptr);
  editor.shell()->syncMenuActivated();
  editor.shell()->toggleAutomixOnOffState();
  editor.shutdown();
  EXPECT_EQ(editor.server(), nullptr);
}

TEST_F(Startup, WithPortsEveryPortOpensAndConsoleMessagesArrive) {
  PacketRecorder out;
  const auto in = env.backend().addSource("Tamarin", "Port1");
  env.backend().addDestination("Tamarin", "Port1", out.receiver());
  TEditorApplication editor;
  editor.start();
  EXPECT_EQ(env.backend().connectionCount(in), 1);
  selectFirstPorts(editor);
  const std::uint8_t heartbeat[] = {0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x7F, 0xF7};
  env.backend().inject(in, heartbeat, int(sizeof heartbeat));
  env.backend().flush();
  EXPECT_TRUE(waitFor([&] { return editor.server()->consolePresent(); }));
  editor.shutdown();
  EXPECT_EQ(env.backend().connectionCount(in), 0);
}

// Console traffic runs on at full rate while the editor shuts down: no
// message may reach the server once its teardown begins (the input stops
// first), and the threads end before what they use is freed.
TEST_F(Startup, ConsoleTrafficDuringShutdownNeverReachesAGoneServer) {
  const auto in = env.backend().addSource("Tamarin", "Port1");
  env.backend().addDestination("Tamarin", "Port1");
  auto editor = std::make_unique<TEditorApplication>();
  editor->start();
  selectFirstPorts(*editor);
  QCoreApplication::sendPostedEvents();
  std::atomic<bool> stop{false};
  // A parameter change of the console's selected channel.
  std::uint8_t change[32] = {0};
  const int changeLength = editor->server()->buildParamChangeMsg(change, 266, 24, 0, 5);
  ASSERT_GT(changeLength, 0);
  std::thread console([&] {
    const std::uint8_t heartbeat[] = {0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x7F, 0xF7};
    while (!stop.load()) {
      env.backend().inject(in, heartbeat, int(sizeof heartbeat));
      env.backend().inject(in, change, changeLength);
      std::this_thread::yield();
    }
  });
  ASSERT_TRUE(waitFor([&] { return editor->server()->consolePresent(); }));
  ASSERT_TRUE(waitFor([&] { return editor->server()->currentChannel() == 5; }));
  editor->shutdown();
  editor.reset();
  stop.store(true);
  console.join();
  env.backend().flush();
  EXPECT_EQ(env.backend().connectionCount(in), 0);
}

// -------------------------------------------------------- termination

TEST(Termination, ObserversGoOnlyAfterTheMemoryTaskStopped) {
  for (int round = 0; round < 3; ++round) {
    ShellRig rig(false);
    rig.waitForMemoryTask();
    // Many bound notifiers whose values change: the memory task alerts them
    // while the server terminates.
    QObject owner;
    for (int ch = 0; ch < 32; ++ch)
      CSimpleNotifier::Create(*rig.server, &owner,
                              QStringLiteral("%1kInputFader").arg(ch, 2, 10, QChar('0')), 0,
                              nullptr);
    rig.server->raiseTriggerSuppress();
    for (int ch = 0; ch < 32; ++ch) rig.server->setIndParam(27, 0, ch, 100 + ch, 8191, ePostSend);
    rig.server->lowerTriggerSuppress();
    rig.server->notifyTaskObject(-1, false);
    rig.server->requestTermination();
    EXPECT_EQ(rig.server->memTask(), nullptr);
    EXPECT_EQ(rig.server->observerCount(), 0);
    EXPECT_EQ(rig.server->blinkingTimer(), nullptr);
    // A second termination does nothing.
    rig.server->requestTermination();
    EXPECT_TRUE(rig.server->isTerminating());
  }
}

// ---------------------------------------------------------- close prompt

class ClosePrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.server->setModified(true);
    folder.setAutoRemove(true);
  }
  bool closeMain() {
    QCloseEvent e;
    QApplication::sendEvent(rig.main, &e);
    return e.isAccepted();
  }
  ShellRig rig{false};
  QTemporaryDir folder;
};

TEST_F(ClosePrompt, CancelAndEscapeKeepTheWindowNoClosesUnsaved) {
  QSignalSpy closing(rig.main.data(), SIGNAL(aboutToClose()));
  rig.boxes.answers = {QMessageBox::Cancel};
  EXPECT_FALSE(closeMain());
  ASSERT_EQ(rig.boxes.boxes.size(), 1);
  EXPECT_EQ(rig.boxes.boxes[0].title, QStringLiteral("Tamarin"));
  EXPECT_EQ(rig.boxes.boxes[0].text, QStringLiteral("Save changes to a file ?"));
  EXPECT_EQ(rig.boxes.boxes[0].icon, QMessageBox::Question);
  // No answer given: the box's escape button (Cancel).
  EXPECT_FALSE(closeMain());
  EXPECT_TRUE(rig.server->documentDirty());
  EXPECT_EQ(closing.count(), 0);
  rig.boxes.answers = {QMessageBox::No};
  EXPECT_TRUE(closeMain());
  EXPECT_FALSE(rig.server->documentDirty());
  EXPECT_EQ(closing.count(), 1);
}

TEST_F(ClosePrompt, YesSavesAndAFailedOrCancelledSaveKeepsItOpen) {
  rig.boxes.answers = {QMessageBox::Yes};
  rig.dialogs.saveAnswers = {{QString(), QString()}};  // the file dialog cancelled
  EXPECT_FALSE(closeMain());
  EXPECT_TRUE(rig.server->documentDirty());
  rig.boxes.answers = {QMessageBox::Yes};
  rig.dialogs.saveAnswers = {{folder.path() + "/none/here.VRX", QString()}};  // cannot be written
  EXPECT_FALSE(closeMain());
  EXPECT_TRUE(rig.server->documentDirty());
  rig.boxes.answers = {QMessageBox::Yes};
  rig.dialogs.saveAnswers = {{folder.path() + "/session.VRX", QString()}};
  EXPECT_TRUE(closeMain());
  EXPECT_FALSE(rig.server->documentDirty());
  EXPECT_TRUE(QFileInfo::exists(folder.path() + "/session.VRX"));
}

TEST_F(ClosePrompt, AModalDialogOrNoServerClosesWithoutAsking) {
  QWidget modal;
  modal.setWindowModality(Qt::ApplicationModal);
  modal.show();
  ASSERT_NE(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(closeMain());
  modal.hide();
  rig.main->setServer(nullptr);
  EXPECT_TRUE(closeMain());
  EXPECT_TRUE(rig.boxes.boxes.isEmpty());
}

TEST(MainWindow, TitleAndKeys) {
  CForeignWindowWrapper main(0, 300, 200);
  EXPECT_EQ(main.geometry(), QRect(0, 0, 300, 200));
  EXPECT_EQ(main.getForeignWindowTitle(), QStringLiteral("?Tamarin"));
  main.setForeignWindowTitle(QStringLiteral("Tamarin"));
  EXPECT_EQ(main.getForeignWindowTitle(), QStringLiteral("Tamarin"));
  main.mySetParent(0, -1, 150);
  EXPECT_EQ(main.size(), QSize(300, 150));
  // A stray key stops at the main window.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QApplication::sendEvent(&main, &key);
  EXPECT_TRUE(key.isAccepted());
  // A host window that is a widget of this program becomes the parent.
  QWidget host;
  host.resize(500, 400);
  auto* inner = new CForeignWindowWrapper(0, 100, 100);
  inner->mySetParent(host.winId(), 200, 120);
  EXPECT_EQ(inner->parentWidget(), &host);
  EXPECT_EQ(inner->foreignParent(), 0u);
  EXPECT_EQ(inner->geometry(), QRect(0, 0, 200, 120));
}

}  // namespace
