/*
 * Builds the two setups the Library window tests run in and records the message boxes raised
 * meanwhile. One setup wires a window straight to the simulated console's server, the other opens
 * it through the window manager and the real shell. Both hand their server to the recorder, which
 * answers each box at once, so no test waits for a user. Teardown clears the file list's modified
 * state before the windows go.
 */
#include "tests/windows/library/LibraryWindowFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QScrollBar>
#include <chrono>
#include <thread>

#include "resources/Resources.h"
#include "server/Marshall.h"
#include "server/SystemPreferences.h"
#include "shell/MessageBox.h"
#include "stores/SceneStores.h"
#include "windows/library/LibraryFactories.h"

namespace {
class ArtworkEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // QApplication keeps a reference to argc and uses argv for its whole life, so these are
    // static. It must exist before any widget or pixmap is made.
    static int argc = 1;
    static char name[] = "test_windows_library";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    CAppServer::Instance();
    NS_Resources::initEditorArtwork();
  }
};
// googletest owns the environment and deletes it. Registered during static initialisation, it is
// set up before the first test.
[[maybe_unused]] ::testing::Environment* const g_libraryEnv =
    ::testing::AddGlobalTestEnvironment(new ArtworkEnvironment);
}  // namespace

BoxRecorder::BoxRecorder() {
  // The function captures this, so the recorder must stay at its address until its destructor
  // takes the function out again.
  NS_Shell::setMessageBoxFunction([this](QMessageBox::Icon icon, QWidget*, const QString&,
                                         const QString& text, QMessageBox::StandardButtons,
                                         QMessageBox::StandardButton def,
                                         QMessageBox::StandardButton) {
    holds << (server ? server->windowCommandHold() : 0);
    // The probe runs on its own thread because a try_lock from a thread already holding the mutex
    // proves nothing. Without a server the box counts as free.
    bool free = true;
    if (server) {
      // The memory task takes the mutex for short moments: a few tries.
      std::thread probe([&] {
        for (int i = 0; i < 500; ++i) {
          free = server->mutex().try_lock();
          if (free) {
            server->mutex().unlock();
            return;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      });
      probe.join();
    }
    serverFree << free;
    if (icon == QMessageBox::Question) {
      questions << text;
      defaults << def;
      return answers.isEmpty() ? def : answers.takeFirst();
    }
    messages << text;
    return QMessageBox::Ok;
  });
}

BoxRecorder::~BoxRecorder() { NS_Shell::setMessageBoxFunction(nullptr); }

// ------------------------------------------------------------ window

LibWindowFixture::LibWindowFixture() {
  boxes.server = s.server.get();
  window = std::make_unique<LibraryHelper>(nullptr, nullptr, TWindowManager::kEditorFlags);
  window->postInitialize(*s.server);
  file = window->fileList();
  console = window->consoleList();
  window->show();
  QApplication::setActiveWindow(window.get());
  // The confirmations are off unless a test turns them on.
  setPreference(ePrefStoreConfirmation, false);
  setPreference(ePrefRecallConfirmation, false);
}

LibWindowFixture::~LibWindowFixture() {
  if (file) file->setModified(false);
  // Destroyed here, while the recorder still exists: boxes is declared after window and would
  // otherwise go first.
  window.reset();
  CLibraryList::setDragging(false);
}

void LibWindowFixture::setPreference(int id, bool on) {
  s.server->preferences().setProperty(id, on ? 1 : 0);
}

void LibWindowFixture::select(CLibraryList* list, std::initializer_list<int> rows) {
  // The window's commands take a selection only from the list with the focus.
  list->setFocus(Qt::OtherFocusReason);
  list->clearSelection();
  for (int r : rows) list->item(r)->setSelected(true);
}

void LibWindowFixture::storeConsole(int row, const QString& title) {
  console->clearSelection();
  console->item(row)->setSelected(true);
  console->lib_Store(8191);
  console->lib_SetTitle(row, title);
  console->clearSelection();
}

void LibWindowFixture::copyToFile(int consoleRow, int fileRow) {
  console->clearSelection();
  console->item(consoleRow)->setSelected(true);
  file->setModifierSource([] { return Qt::KeyboardModifiers(); });
  // Scrolling comes first because the drop point counts from the first visible row: row 30 with
  // the bar at 20 and rows 16 high gives y = 10 * 16 + 8 = 168.
  file->scrollToItem(file->item(fileRow));
  const int h = file->rowHeight();
  const QPoint p(60, (fileRow - file->verticalScrollBar()->value()) * h + h / 2);
  file->dragEnterFrom(console, p);
  file->dragMoveFrom(console, p);
  file->timerTick(file->viewport()->mapTo(file, p));
  file->dropFrom(console, p);
  console->clearSelection();
}

// ------------------------------------------------------------ manager

LibManagerFixture::LibManagerFixture() : EditorWindowFixture(1100) {
  mem_InstallSceneStores();
  shell = std::make_unique<TEditorShell>(&manager);
  startServerWithShell(*shell, &dialogs);
  registerLibraryWindows(manager.factories());
  boxes.server = server.get();
  settle();
}

LibManagerFixture::~LibManagerFixture() {
  if (Library* l = library()) l->fileList()->setModified(false);
  // Runs before the manager and shell members are destroyed, which happens ahead of the base
  // class's own teardown.
  shutDownSubWindows();
}

Library* LibManagerFixture::library() const {
  const QList<Library*> all = area->findChildren<Library*>();
  return all.isEmpty() ? nullptr : all.first();
}

int LibManagerFixture::subWindowCount() const { return area->subWindowList().size(); }
