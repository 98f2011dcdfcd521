// The Library window on the real server: its form and tabs, the command
// buttons with their questions and refusals, the file question on a tab
// change and a close, the saved-layout value, the window-state handler, and
// the window through the window manager (identifiers 1-10, closing all but
// the Library, the file question of the shell, the main window's close).
#include <gtest/gtest.h>
#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QWindowStateChangeEvent>
#include <QAbstractButton>
#include <QFile>
#include <QLabel>

#include "controls/OrrTabWidget.h"
#include "resources/Resources.h"
#include "server/SystemPreferences.h"
#include "shell/ShellDialogs.h"
#include "stores/LibraryDiskData.h"
#include "tests/support/CoreComposition.h"
#include "tests/windows/library/LibraryWindowFixture.h"
#include "tests/windows/library/LibraryMessages.h"
#include "tests/support/FontChecks.h"

namespace {

void expectNoHoldLeft(LibWindowFixture& f) { EXPECT_EQ(f.hold(), 0); }

}  // namespace

// ---------------------------------------------------------------- form

TEST(LibraryWindow, FormSizesTabsAndTheUnitLabel) {
  SimServer s(false);
  LibraryHelper fresh(nullptr, nullptr, TWindowManager::kEditorFlags);
  EXPECT_EQ(fresh.size(), QSize(874, 627));
  EXPECT_EQ(fresh.minimumSize(), QSize(874, 310));
  EXPECT_EQ(fresh.maximumWidth(), 874);
  EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Library"));
  EXPECT_EQ(fresh.currentTab(), -1);
  EXPECT_EQ(fresh.textLabel_ch->text(), QStringLiteral("?"));
  // Without a server a tab change does nothing.
  fresh.changeTab(3);
  EXPECT_EQ(fresh.currentTab(), -1);

  s.server->setIndParam(266, 5, 0, 2, s.server->dirtyAllWOsmFlags(), ePostNone);
  fresh.postInitialize(*s.server);
  EXPECT_EQ(fresh.textLabel_ch->text(), QStringLiteral("3"));
  fresh.show();
  for (int unit = 0; unit < 4; ++unit) {
    s.server->setIndParamAndDirty(266, 5, ~0, unit, s.server->dirtyAllWOsmFlags());
    settleWindows(*s.server);
    EXPECT_EQ(fresh.textLabel_ch->text(), QString::number(unit + 1));
  }

  // Tab 2: gate rows and origins, on both lists and the strip.
  fresh.cOrrTabWidget2->changeTab(kGate);
  EXPECT_EQ(fresh.currentTab(), kGate);
  EXPECT_EQ(fresh.fileList()->indexOrigin(), 5);
  EXPECT_EQ(fresh.fileList()->count(), 124);
  EXPECT_EQ(fresh.consoleList()->indexOrigin(), 1);
  EXPECT_EQ(fresh.consoleList()->count(), 128);
  EXPECT_EQ(fresh.consoleList()->libraryKind(), 2);
  EXPECT_EQ(fresh.librarypanel_left->tabIndex(), kGate);
  EXPECT_EQ(fresh.librarypanel_right->tabIndex(), kGate);
  const int kinds[] = {0, 1, 2, 3, 4, 7, 8, 6};
  for (int t = 0; t < 8; ++t) {
    fresh.changeTab(t);
    EXPECT_EQ(fresh.consoleList()->libraryKind(), kinds[t]) << t;
    EXPECT_EQ(fresh.fileList()->libraryKind(), kinds[t]) << t;
    // The unit label on the Effect tab only; Protect and the link columns on Scene only.
    EXPECT_EQ(fresh.textLabel_ch->isVisible(), t == kEffect) << t;
    // Its caption with it: over the label, clear of it, inside the window.
    auto* caption = fresh.findChild<QLabel*>(QStringLiteral("textLabel_chCaption"));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->isVisible(), t == kEffect) << t;
    if (t == kEffect) {
      EXPECT_EQ(caption->text(), QStringLiteral("FX UNIT"));
      const QRect label = fresh.textLabel_ch->geometry();
      const QRect above = caption->geometry();
      EXPECT_LE(above.bottom() + 3, label.top());
      EXPECT_NEAR(above.center().x(), label.center().x(), 1);
      EXPECT_TRUE(QRect(QPoint(0, 0), caption->parentWidget()->size()).contains(above));
      // The button column's face: the window's dot face at its label size.
      EXPECT_EQ(caption->font().family(), fresh.textLabel1_7->font().family());
    }
    EXPECT_EQ(fresh.protect_button->isVisible(), t == kScene) << t;
    EXPECT_EQ(fresh.librarypanel_right->patchLinkShow(), t == kScene) << t;
    EXPECT_EQ(fresh.cOrrTabWidget2->currentTab(), t);
  }
  // Outside 0-7: nothing changes.
  fresh.changeTab(8);
  fresh.changeTab(-2);
  EXPECT_EQ(fresh.currentTab(), kEffect);
  EXPECT_EQ(fresh.consoleList()->libraryKind(), 6);
}

// The keys of the side column stand in line with the decoration panel's switch slots (53
// wide from 54 columns left of its right edge): Store, Recall, Clear and Undo 7 columns into
// them, and the Protect key, whose picture brings its own slot, on the slots' column.
TEST(LibraryWindow, SideKeysStandInLineWithTheColumnsSlots) {
  SimServer s(false);
  LibraryHelper window(nullptr, nullptr, TWindowManager::kEditorFlags);
  window.postInitialize(*s.server);
  window.changeTab(kScene);
  window.show();
  settleWindows(*s.server);
  CDecorationPanel* panel = window.cDecorationPanel1;
  ASSERT_EQ(panel->size(), window.size());
  const int slotLeft = panel->width() - 54;
  for (QWidget* key :
       {static_cast<QWidget*>(window.store_button), static_cast<QWidget*>(window.recall_button),
        static_cast<QWidget*>(window.clear_button), static_cast<QWidget*>(window.undo_button)})
    EXPECT_EQ(key->mapTo(panel, QPoint(0, 0)).x(), slotLeft + 7) << key->objectName().toStdString();
  EXPECT_EQ(window.protect_button->mapTo(panel, QPoint(0, 0)).x(), slotLeft);
  EXPECT_EQ(window.protect_button->size(), QSize(53, 21));
  // At every height each of the four keys stands on its slot, its rows within the slot's 21: the
  // column's gaps are fixed, and its bottom gap gives way at the minimum height (the keys under
  // Recall stood 3 and 4 rows above their slots there).
  for (int height : {627, 310}) {
    SCOPED_TRACE(height);
    window.resize(874, height);
    settleWindows(*s.server);
    ASSERT_EQ(panel->height(), height);
    QList<int> rows = panel->slotRows();
    std::sort(rows.begin(), rows.end());
    ASSERT_EQ(rows.size(), 4);
    int i = 0;
    for (QWidget* key :
         {static_cast<QWidget*>(window.store_button), static_cast<QWidget*>(window.recall_button),
          static_cast<QWidget*>(window.clear_button), static_cast<QWidget*>(window.undo_button)}) {
      const QRect slot(slotLeft, rows[i++], 53, 21);
      const QRect at(key->mapTo(panel, QPoint(0, 0)), key->size());
      EXPECT_TRUE(slot.contains(at))
          << key->objectName().toStdString() << " at " << at.y() << ", its slot at " << slot.y();
    }
  }
}

// ---------------------------------------------------------- tab change

TEST(LibraryWindow, UnsavedFileVetoesATabChangeAndTheSameTabAsksNothing) {
  LibWindowFixture f;
  f.window->changeTab(kEQ);
  f.file->setModified(true);
  // Cancel keeps the file: the strip and both panels go back to EQ.
  f.s.shell.dialogs.questionAnswers << IShellDialogs::kAnswerCancel;
  f.window->cOrrTabWidget2->changeTab(kGate);
  EXPECT_EQ(f.s.shell.dialogs.questions.size(), 1);
  EXPECT_EQ(f.window->currentTab(), kEQ);
  EXPECT_EQ(f.window->cOrrTabWidget2->currentTab(), kEQ);
  EXPECT_EQ(f.window->librarypanel_left->tabIndex(), kEQ);
  EXPECT_EQ(f.window->librarypanel_right->tabIndex(), kEQ);
  EXPECT_EQ(f.console->libraryKind(), 4);
  // The tab already shown: not even the question.
  f.window->changeTab(kEQ);
  EXPECT_EQ(f.s.shell.dialogs.questions.size(), 1);
  // No: the file is given up and the tab changes.
  f.s.shell.dialogs.questionAnswers << IShellDialogs::kAnswerNo;
  f.window->changeTab(kGate);
  EXPECT_EQ(f.window->currentTab(), kGate);
  expectNoHoldLeft(f);
}

TEST(LibraryWindow, CloseIsVetoedByAnUnsavedFile) {
  LibWindowFixture f;
  f.file->setModified(true);
  f.s.shell.dialogs.questionAnswers << IShellDialogs::kAnswerCancel;
  EXPECT_FALSE(f.window->close());
  EXPECT_TRUE(f.window->isVisible());
  f.s.shell.dialogs.questionAnswers << IShellDialogs::kAnswerNo;
  EXPECT_TRUE(f.window->close());
  expectNoHoldLeft(f);
}

// ------------------------------------------------------------ commands

TEST(LibraryWindow, CommandsWithoutAFocusedSelectionWarnAndProtectIsRestored) {
  LibWindowFixture f;
  f.window->changeTab(kScene);
  struct Case {
    const char* name;
    void (Library::*command)();
  };
  const Case cases[] = {{"store", &Library::btnStoreClick},
                        {"recall", &Library::btnRecallClick},
                        {"clear", &Library::btnClearClick}};
  for (const Case& c : cases) {
    f.boxes.messages.clear();
    f.window->setFocus();
    (f.window.get()->*c.command)();
    EXPECT_EQ(f.boxes.messages, QStringList{QStringLiteral("Library is not Selected.")}) << c.name;
    EXPECT_GT(f.boxes.holds.last(), 0) << c.name;
    expectNoHoldLeft(f);
  }
  // A selection in a list without focus counts as none.
  f.console->item(3)->setSelected(true);
  f.window->setFocus();
  f.boxes.messages.clear();
  ASSERT_FALSE(f.window->protect_button->isChecked());
  f.window->protect_button->click();
  EXPECT_FALSE(f.window->protect_button->isChecked());
  EXPECT_EQ(f.boxes.messages, QStringList{QStringLiteral("Library is not Selected.")});
  expectNoHoldLeft(f);
}

TEST(LibraryWindow, RefusedWhileAutomixPlaysBack) {
  LibWindowFixture f;
  f.window->changeTab(kEQ);
  f.storeConsole(50, QStringLiteral("KEEP"));
  f.s.shell.state.possible = false;
  f.select(f.console, {45});
  f.window->btnStoreClick();
  EXPECT_FALSE(f.console->lib_HasValidData(45));
  f.select(f.console, {50});
  f.window->btnClearClick();
  EXPECT_TRUE(f.console->lib_HasValidData(50));
  f.window->btnProtectClick();
  EXPECT_FALSE(f.console->lib_GetProtect(50));
  f.window->btnUndoClick();
  EXPECT_TRUE(f.console->lib_HasValidData(50));
  f.s.sim.takeReceived();
  f.window->btnRecallClick();
  f.s.sim.flush();
  EXPECT_TRUE(functionMessages(f.s, 0x1000).isEmpty());
  EXPECT_EQ(f.window->memoryTaskWakes(), 0);
  expectNoHoldLeft(f);
}

TEST(LibraryWindow, StoreConfirmationNoStoresNothingAndStillWakesTheMemoryTask) {
  LibWindowFixture f;
  f.window->changeTab(kEQ);
  f.setPreference(ePrefStoreConfirmation, true);
  f.select(f.console, {45});
  f.boxes.answers << QMessageBox::No;
  f.window->btnStoreClick();
  EXPECT_EQ(f.boxes.questions, QStringList{QStringLiteral("Storing. - Are you sure ?")});
  EXPECT_EQ(f.boxes.defaults.last(), QMessageBox::Yes);
  EXPECT_FALSE(f.console->lib_HasValidData(45));
  EXPECT_EQ(f.window->memoryTaskWakes(), 1);
  EXPECT_GT(f.boxes.holds.last(), 0);
  expectNoHoldLeft(f);
  // Yes stores, through the button's own click.
  f.boxes.answers << QMessageBox::Yes;
  f.window->store_button->click();
  EXPECT_TRUE(f.console->lib_HasValidData(45));
  EXPECT_EQ(f.window->memoryTaskWakes(), 2);
  // Store refocuses: the console list had the focus and keeps it.
  EXPECT_TRUE(f.console->hasFocus());
  expectNoHoldLeft(f);
}

TEST(LibraryWindow, RecallQuestionNamesTheSelectedRowWithTheListsOrigin) {
  LibWindowFixture f;
  f.setPreference(ePrefRecallConfirmation, true);
  f.window->changeTab(kScene);
  f.storeConsole(4, QStringLiteral("S4"));
  f.select(f.console, {4});
  f.boxes.answers << QMessageBox::No;
  f.window->btnRecallClick();
  f.window->changeTab(kEffect);
  f.storeConsole(60, QStringLiteral("FX"));
  f.copyToFile(60, 0);
  ASSERT_TRUE(f.file->lib_HasValidData(0));
  f.select(f.file, {0});
  f.boxes.answers << QMessageBox::No;
  f.window->btnRecallClick();
  EXPECT_EQ(f.boxes.questions, (QStringList{QStringLiteral("Recalling No. 4 - Are you sure ?"),
                                            QStringLiteral("Recalling No. 45 - Are you sure ?")}));
  // No is the default answer of the recall question.
  EXPECT_EQ(f.boxes.defaults.last(), QMessageBox::No);
  EXPECT_TRUE(f.file->isModified());
  f.file->setModified(false);
  expectNoHoldLeft(f);
}

TEST(LibraryWindow, RecallUsesTheSelectedRowNotTheCurrentOne) {
  LibWindowFixture f;
  f.window->changeTab(kEQ);
  f.storeConsole(45, QStringLiteral("SEL"));
  f.storeConsole(50, QStringLiteral("CUR"));
  f.setPreference(ePrefRecallConfirmation, true);
  // Ctrl-click: row 45 selected, the current row elsewhere (50), then none.
  for (int current : {50, -1}) {
    f.select(f.console, {45});
    f.console->setCurrentRow(current, QItemSelectionModel::NoUpdate);
    ASSERT_EQ(f.console->currentRow(), current);
    f.boxes.questions.clear();
    f.boxes.answers << QMessageBox::Yes;
    f.s.sim.takeReceived();
    f.window->btnRecallClick();
    f.s.sim.flush();
    EXPECT_EQ(f.boxes.questions, QStringList{QStringLiteral("Recalling No. 46 - Are you sure ?")})
        << current;
    EXPECT_EQ(functionMessages(f.s, 0x1000).size(), 1) << current;
    EXPECT_TRUE(f.boxes.messages.isEmpty()) << f.boxes.messages.join('|').toStdString();
  }
  // Two rows: the single-selection message and nothing recalled.
  f.select(f.console, {45, 50});
  f.s.sim.takeReceived();
  f.window->btnRecallClick();
  f.s.sim.flush();
  EXPECT_EQ(f.boxes.messages,
            QStringList{QStringLiteral("This operation requires single selection.")});
  EXPECT_TRUE(functionMessages(f.s, 0x1000).isEmpty());
  expectNoHoldLeft(f);
}

TEST(LibraryWindow, ClearOverAProtectedRowClearsNothingAndLeavesTheServerFree) {
  LibWindowFixture f;
  f.window->changeTab(kEQ);
  f.storeConsole(45, QStringLiteral("A"));
  f.storeConsole(46, QStringLiteral("B"));
  f.console->lib_SetProtect(46, true);
  f.select(f.console, {45, 46});
  f.window->btnClearClick();
  EXPECT_EQ(f.boxes.messages, QStringList{QStringLiteral("Protected.")});
  EXPECT_TRUE(f.console->lib_HasValidData(45));
  EXPECT_TRUE(f.console->lib_HasValidData(46));
  EXPECT_EQ(f.window->memoryTaskWakes(), 1);
  // The message is shown while the server is free for MIDI input and the memory task.
  ASSERT_FALSE(f.boxes.serverFree.isEmpty());
  EXPECT_TRUE(f.boxes.serverFree.last());
  // An empty selection: its own message, also with the server free.
  f.boxes.messages.clear();
  f.select(f.console, {70});
  f.window->btnClearClick();
  EXPECT_EQ(f.boxes.messages, QStringList{QStringLiteral("Selected Library is empty.")});
  EXPECT_TRUE(f.boxes.serverFree.last());
  // A plain row is cleared, with no question.
  f.select(f.console, {45});
  f.window->btnClearClick();
  EXPECT_FALSE(f.console->lib_HasValidData(45));
  EXPECT_TRUE(f.boxes.questions.isEmpty());
  EXPECT_EQ(f.window->memoryTaskWakes(), 3);
  expectNoHoldLeft(f);
}

TEST(LibraryWindow, UndoNeedsNoSelectionAndUndoesEitherListsLastChange) {
  LibWindowFixture f;
  f.window->changeTab(kEQ);
  f.select(f.console, {45});
  f.window->btnStoreClick();
  ASSERT_TRUE(f.console->lib_HasValidData(45));
  f.console->clearSelection();
  f.window->setFocus();
  f.window->btnUndoClick();
  EXPECT_FALSE(f.console->lib_HasValidData(45));
  // Undo refocuses: neither list had the focus, the file list ends with it.
  EXPECT_TRUE(f.file->hasFocus());
  // A file change is undone by the same button.
  f.storeConsole(50, QStringLiteral("F"));
  f.copyToFile(50, 3);
  ASSERT_TRUE(f.file->lib_HasValidData(3));
  f.window->btnUndoClick();
  EXPECT_FALSE(f.file->lib_HasValidData(3));
  f.file->setModified(false);
  expectNoHoldLeft(f);
}

TEST(LibraryWindow, ProtectTogglesTheSelectionAndRecallDoesNotRefocus) {
  LibWindowFixture f;
  f.window->changeTab(kScene);
  f.storeConsole(5, QStringLiteral("P"));
  f.select(f.console, {5});
  f.window->protect_button->click();
  EXPECT_TRUE(f.console->lib_GetProtect(5));
  EXPECT_TRUE(f.window->protect_button->isChecked());
  f.window->protect_button->click();
  EXPECT_FALSE(f.console->lib_GetProtect(5));
  EXPECT_FALSE(f.window->protect_button->isChecked());
  // Only an empty row: the list's message, no change, the button shows the state.
  f.select(f.console, {40});
  f.window->protect_button->click();
  EXPECT_EQ(f.boxes.messages, QStringList{QStringLiteral("Selected Library is empty.")});
  EXPECT_FALSE(f.window->protect_button->isChecked());
  // Recall keeps the focus where it is.
  f.select(f.console, {5});
  f.window->setFocus();
  f.window->btnRecallClick();
  EXPECT_TRUE(f.window->hasFocus());
  expectNoHoldLeft(f);
}

// ------------------------------------------------------- window events

TEST(LibraryWindow, RestoringFromMaximizedPutsTheSubWindowAtTheTopWithTheAreasHeight) {
  LibWindowFixture f;
  QMdiArea area;
  area.resize(1000, 700);
  area.show();
  QMdiSubWindow* sub = area.addSubWindow(f.window.get());
  sub->setGeometry(40, 120, 900, 400);
  sub->show();
  QWindowStateChangeEvent back(Qt::WindowMaximized);
  EXPECT_TRUE(QCoreApplication::sendEvent(f.window.get(), &back));
  EXPECT_EQ(sub->pos(), QPoint(40, 0));
  EXPECT_EQ(sub->size(), QSize(900, area.viewport()->height()));
  // From another state: nothing moves.
  sub->setGeometry(40, 120, 900, 400);
  QWindowStateChangeEvent other(Qt::WindowMinimized);
  QCoreApplication::sendEvent(f.window.get(), &other);
  EXPECT_EQ(sub->geometry(), QRect(40, 120, 900, 400));
  area.removeSubWindow(f.window.get());
  f.window->setParent(nullptr);
  delete sub;
  // Without a sub-window or area: handled, nothing happens.
  QWindowStateChangeEvent alone(Qt::WindowMaximized);
  EXPECT_TRUE(QCoreApplication::sendEvent(f.window.get(), &alone));
}

TEST(LibraryWindow, SavedLayoutKeepsTheTab) {
  LibWindowFixture f;
  f.window->changeTab(kEQ);
  QVariant saved;
  f.window->ppd_save(saved);
  EXPECT_EQ(saved.toInt(), 4);
  LibraryHelper other(nullptr, nullptr, TWindowManager::kEditorFlags);
  other.postInitialize(*f.s.server);
  other.ppd_load(saved);
  EXPECT_EQ(other.currentTab(), kEQ);
  EXPECT_EQ(other.consoleList()->libraryKind(), 4);
  // A tab out of range changes nothing; a value of another type reads as 0.
  for (const QVariant& bad : {QVariant(8), QVariant(-1)}) {
    other.ppd_load(bad);
    EXPECT_EQ(other.currentTab(), kEQ) << bad.toInt();
  }
  other.ppd_load(QVariant(QStringLiteral("x")));
  EXPECT_EQ(other.currentTab(), kScene);
}

// ---------------------------------------------------- window manager

// Every font of the window is set in pixels on every tab, so the lists, their
// headers and the tabs look the same whatever the screen's dpi.
TEST(LibraryManager, EveryFontIsSetInPixels) {
  LibManagerFixture f;
  for (int id = 1; id <= 8; ++id) {
    ASSERT_NE(f.manager.editor_library_helper(id, -1), nullptr) << id;
    EXPECT_EQ(fontsNotInPixels(f.library()), QString()) << id;
  }
  EXPECT_EQ(f.library()->consoleList()->font().pixelSize(), 10);
}

// Every tab caption of the window as the window manager opens it, selected and as a lower tab,
// stands whole in the tab's face (a narrower whole face where it does not fit, never a squeezed
// one), centred by its ink in its caption box with two clear columns or more at either side
// ("Output Patch" filled its box with a column to spare; "Input Patch" stood 5 columns from one
// side and 9 from the other).
TEST(LibraryManager, TabCaptionsStandWholeAndCentredInTheirBoxes) {
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  LibManagerFixture f;
  const QStringList titles = {"Scene",     "Channel",     "Gate",         "Compressor",
                              "Equalizer", "Input Patch", "Output Patch", "Effect"};
  for (int id = 1; id <= 8; ++id) {
    ASSERT_NE(f.manager.editor_library_helper(id, -1), nullptr) << id;
    COrrTabWidget* tabs = f.library()->cOrrTabWidget2;
    COrrTabBar* bar = tabs->tabBar();
    ASSERT_EQ(bar->titles(), titles);
    ASSERT_EQ(bar->currentIndex(), id - 1);
    const QImage picture = bar->grab().toImage();
    for (int i = 0; i < titles.size(); ++i) {
      const bool selected = i == id - 1;
      const QRect box = bar->captionRect(i, selected);
      const QColor ink = selected ? tabs->enblFontColor() : tabs->disablFontColor();
      int first = -1, last = -1;
      for (int x = box.left(); x <= box.right(); ++x)
        for (int y = box.top(); y <= box.bottom(); ++y)
          if (picture.pixelColor(x, y) == ink) {
            if (first < 0) first = x;
            last = x;
          }
      const int before = first - box.left(), after = box.right() - last;
      const std::string row = QStringLiteral("%1 (%2): %3 clear, ink, %4 clear in %5")
                                  .arg(titles[i], selected ? "selected" : "lower")
                                  .arg(before)
                                  .arg(after)
                                  .arg(box.width())
                                  .toStdString();
      ASSERT_GE(first, 0) << row;
      EXPECT_GE(before, 2) << row;
      EXPECT_GE(after, 2) << row;
      EXPECT_LE(std::abs(before - after), 1) << row;
      const EditorFonts::TFittedText caption = bar->fittedCaption(i, selected);
      EXPECT_EQ(caption.text, titles[i]) << row;
      EXPECT_TRUE(EditorFonts::isDotFace(caption.font)) << row;
      EXPECT_EQ(caption.font.stretch() > 0 ? caption.font.stretch() : 100, 100) << row;
    }
  }
}

TEST(LibraryManager, IdentifiersOpenOneWindowOnTheirTabAndNineAndTenStartOnTheFirst) {
  for (int id : {9, 10}) {
    LibManagerFixture f;
    ASSERT_NE(f.manager.editor_library_helper(id, -1), nullptr) << id;
    ASSERT_NE(f.library(), nullptr);
    EXPECT_EQ(f.library()->currentTab(), 0) << id;
    EXPECT_EQ(f.library()->consoleList()->libraryKind(), 0) << id;
    EXPECT_GT(f.library()->consoleList()->count(), 0) << id;
  }
  LibManagerFixture f;
  for (int id = 1; id <= 8; ++id) {
    QWidget* w = f.manager.editor_library_helper(id, -1);
    ASSERT_NE(w, nullptr) << id;
    EXPECT_EQ(f.library()->currentTab(), id - 1) << id;
    EXPECT_NE(dynamic_cast<IPersistPrivateData*>(w), nullptr);
  }
  EXPECT_EQ(f.subWindowCount(), 1);
  EXPECT_EQ(f.library()->objectName(), QStringLiteral("Tamarin;1"));
  // 9 and 10 leave an open window's tab alone.
  f.manager.editor_library_helper(9, -1);
  EXPECT_EQ(f.library()->currentTab(), kEffect);
}

TEST(LibraryManager, CloseAllButLibraryAndTheShellsFileQuestion) {
  LibManagerFixture f;
  f.manager.editor_library_helper(eEditorEqLibrary, -1);
  auto* other = new QWidget;
  f.area->addSubWindow(other)->show();
  ASSERT_EQ(f.subWindowCount(), 2);
  f.manager.window_closeWithoutLib();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(f.subWindowCount(), 1);
  ASSERT_NE(f.library(), nullptr);
  // The shell's file question reaches the window's file list.
  EXPECT_FALSE(f.manager.checkForFileAbort(false));
  f.library()->fileList()->setModified(true);
  f.boxes.answers << QMessageBox::Cancel;
  EXPECT_TRUE(f.manager.checkForFileAbort(false));
  EXPECT_EQ(f.boxes.questions.size(), 1);
  EXPECT_EQ(f.server->windowCommandHold(), 0);
}

TEST(LibraryManager, ASynchronisationAndTheServersRepaintRequestRefreshTheLists) {
  LibManagerFixture f;
  f.manager.editor_SceneLibrary_helper(-1);
  Library* library = f.library();
  ASSERT_NE(library, nullptr);
  CLibraryList* console = library->consoleList();
  console->clearSelection();
  console->item(5)->setSelected(true);
  console->lib_Store(8191);
  console->lib_SetProtect(5, true);
  QApplication::setActiveWindow(f.mainWindow.get());
  console->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(console->hasFocus());
  // The lists reload what changed behind them: the Protect button follows.
  library->protect_button->setChecked(false);
  f.manager.synchronisationSucceeded();
  EXPECT_TRUE(library->protect_button->isChecked());
  library->protect_button->setChecked(false);
  f.manager.redrawLibList();
  EXPECT_TRUE(library->protect_button->isChecked());
}

// The window's Save As under the name of an existing library of the tab's
// kind, typed without its extension: the question names that file; No keeps
// it byte for byte, Yes replaces it.
TEST(LibraryManager, SaveAsOverAnExistingLibraryAsksAboutIt) {
  LibManagerFixture f;
  QTemporaryDir dir;
  QStringList fileAnswers;
  NS_Shell::setFileNameFunction(
      [&](NS_Shell::FileQuestion, const QString&, const QString&, const QString&, QString*) {
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
      });
  struct Case {
    int editor;
    const char* written;
  };
  const Case cases[] = {{1, "lib.HRL"}, {8, "lib.HRE"}};
  const QByteArray old("a library of one entry");
  auto bytesOf = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    ASSERT_NE(f.manager.editor_library_helper(c.editor, -1), nullptr);
    auto* saveAs = f.library()->findChild<QAbstractButton*>(QStringLiteral("cOnOffButton24"));
    ASSERT_NE(saveAs, nullptr);
    const QString written = dir.filePath(QString::fromLatin1(c.written));
    {
      QFile file(written);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(old);
    }
    f.boxes.questions.clear();
    f.boxes.answers = {QMessageBox::No};
    fileAnswers = QStringList{dir.filePath(QStringLiteral("lib"))};
    saveAs->click();
    ASSERT_EQ(f.boxes.questions.size(), 1);
    EXPECT_TRUE(f.boxes.questions[0].contains(written)) << f.boxes.questions[0].toStdString();
    EXPECT_EQ(bytesOf(written), old);

    f.boxes.answers = {QMessageBox::Yes};
    fileAnswers = QStringList{dir.filePath(QStringLiteral("lib"))};
    saveAs->click();
    EXPECT_EQ(f.boxes.questions.size(), 2);
    EXPECT_NE(bytesOf(written), old);
    EXPECT_EQ(f.library()->fileList()->documentPath(), written);
  }
  NS_Shell::setFileNameFunction({});
}

namespace {
class ClosingMainWindow : public QMainWindow {
  Q_OBJECT
 signals:
  void aboutToClose();

 public:
  void announce() { emit aboutToClose(); }
};
}  // namespace

TEST(LibraryManager, ClosingTheMainWindowOffersTheUnsavedFile) {
  LibWindowFixture f;
  ClosingMainWindow main;
  auto* area = new QMdiArea(&main);
  main.setCentralWidget(area);
  main.show();
  area->addSubWindow(f.window.get())->show();
  f.file->setModified(true);
  f.s.shell.dialogs.questionAnswers << IShellDialogs::kAnswerNo;
  main.announce();
  // Asked without a cancel button: the main window closes whatever the answer.
  ASSERT_EQ(f.s.shell.dialogs.questions.size(), 1);
  EXPECT_FALSE(f.file->isModified());
  area->removeSubWindow(f.window.get());
  f.window->setParent(nullptr);
}

#include "LibraryWindowTests.moc"
