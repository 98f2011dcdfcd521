// The library lists through the real server and the console simulator:
// store, recall, clear, protect and titles with their messages and undo;
// drags that copy, swap and insert; the file document; the mended faults.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QImage>
#include <QKeyEvent>
#include <QSaveFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <functional>

#include "controls/Popup.h"
#include "model/Library.h"
#include "model/MixerMemory.h"
#include "resources/Resources.h"
#include "server/DocuSaveLoad.h"
#include "shell/Fonts.h"
#include "server/ServerWiring.h"
#include "stores/AutomixLibrary.h"
#include "stores/LibraryKindTable.h"
#include "stores/PakData.h"
#include "tests/support/NotAFile.h"
#include "tests/support/PeakMemory.h"
#include "tests/windows/library/LibraryFixture.h"
#include "tests/windows/library/LibraryMessages.h"
#include "windows/library/LibUndoObjects.h"
#include "windows/library/LibraryMarks.h"

namespace {

int dumpsOf(LibFixture& f, char letter) {
  int n = 0;
  for (const auto& d : f.s.sim.dumpsReceived())
    if (d.first == letter) ++n;
  return n;
}

// The console list in the Library window's face, whose rows are 12 pixels high, at 400 x 200.
bool useLibraryFace(LibFixture& f) {
  NS_Resources::initEditorArtwork();
  if (!NS_Resources::registerEditorFonts()) return false;
  QFont face = f.console->font();
  face.setFamily(QStringLiteral("Orrery Dot Font 3"));
  EditorFonts::setFormSize(face, 10);
  f.console->setFont(face);
  f.console->resize(400, 200);
  return true;
}

}  // namespace

// ------------------------------------------------------------ console list

TEST(LibraryList, StoreIntoThreeRowsDuplicatesTheFirstAsOneUndoStep) {
  LibFixture f;
  f.setTab(kEQ);
  // Rows 3, 5, 9 are EQ user entries 44, 46, 50 (40 presets before them).
  f.storeConsole(50, QStringLiteral("OLD"));
  LibFixture::select(f.console, {50, 52, 56});
  f.store->flushUndos();
  f.console->lib_Store(8191);
  EXPECT_TRUE(f.messages.isEmpty());
  for (int r : {50, 52, 56}) EXPECT_TRUE(f.console->lib_HasValidData(r)) << r;
  EXPECT_EQ(f.consoleTitle(52), f.consoleTitle(50));
  EXPECT_EQ(f.store->undoCount(), 1);
  f.console->lib_Undo();
  EXPECT_EQ(f.consoleTitle(50), QStringLiteral("OLD"));
  EXPECT_FALSE(f.console->lib_HasValidData(52));
  EXPECT_FALSE(f.console->lib_HasValidData(56));
}

TEST(LibraryList, StatusTextsAndTheTargetCheck) {
  EXPECT_EQ(CLibraryList::translateErrCode(-17, true), 12);
  EXPECT_EQ(CLibraryList::translateErrCode(-17, false), 1);
  EXPECT_STREQ(CLibraryList::libErrMessage[12], "No Data to be stored.");
  EXPECT_STREQ(CLibraryList::libErrMessage[1], "Selected Library is empty.");
  EXPECT_STREQ(CLibraryList::libErrMessage[3], "Read only  or  Protected.");
  for (int st : {-2, -6, -7, -9}) EXPECT_EQ(CLibraryList::translateErrCode(st, false), 5) << st;
  EXPECT_EQ(CLibraryList::translateErrCode(-3, false), int(CLibraryList::kNoMessage));

  LibFixture f;
  f.setSelectedChannel(50);  // bus 2: no gate, but a compressor
  f.setTab(kGate);
  LibFixture::select(f.console, {10});
  f.console->lib_Store(8191);
  EXPECT_EQ(f.messages, QStringList{QStringLiteral("This channel has no Gate data.")});
  EXPECT_FALSE(f.console->lib_HasValidData(10));
  f.messages.clear();
  f.setTab(kComp);
  LibFixture::select(f.console, {60});
  f.console->lib_Store(8191);
  EXPECT_TRUE(f.messages.isEmpty());
  EXPECT_TRUE(f.console->lib_HasValidData(60));
  // Recall of an empty file item: the -17 text of a recall.
  f.file->lib_Recall(7, 8191);
  EXPECT_EQ(f.messages, QStringList{QStringLiteral("Selected Library is empty.")});
}

TEST(LibraryList, SelectionQueries) {
  LibFixture f;
  f.setTab(kEQ);
  LibFixture::select(f.console, {0, 3});
  EXPECT_FALSE(f.console->isContinuouslySelected());
  LibFixture::select(f.console, {0, 1});
  EXPECT_TRUE(f.console->isContinuouslySelected());
  LibFixture::select(f.console, {0});
  EXPECT_TRUE(f.console->isContinuouslySelected());

  // A protected and a read-only row: "Protected." alone.
  f.storeConsole(45, QStringLiteral("P"));
  LibFixture::select(f.console, {45});
  f.console->lib_SetProtect(true);
  f.messages.clear();
  LibFixture::select(f.console, {2, 45});
  EXPECT_FALSE(f.console->allOverwritableLibrary());
  EXPECT_EQ(f.messages, QStringList{QStringLiteral("Protected.")});
  // The only row with data is read-only: readable.
  LibFixture::select(f.console, {2, 100});
  EXPECT_TRUE(f.console->containsReadableLibrary());
}

TEST(LibraryList, TitlesAreSixteenCharactersAndEscapeKeepsTheText) {
  LibFixture f;
  f.setTab(kEQ);
  f.storeConsole(45, QStringLiteral("x"));
  f.console->lib_SetTitle(45, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
  EXPECT_EQ(f.console->lib_GetTitle(45), QStringLiteral("ABCDEFGHIJKLMNOP"));
  f.console->lib_SetTitle(45, QStringLiteral("abc"));
  EXPECT_EQ(f.console->lib_GetTitle(45), QStringLiteral("abc             "));

  // Second click on the only selected row opens the editor without the spaces.
  f.console->setFocus();
  const QPoint p = f.rowMiddle(f.console, 45);
  f.console->scrollToItem(f.console->item(45), QAbstractItemView::PositionAtTop);
  const QPoint at = f.rowMiddle(f.console, 45);
  (void)p;
  QTest::mouseClick(f.console->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_TRUE(f.console->item(45)->isSelected());
  EXPECT_FALSE(f.console->titleEditor()->isVisible());
  QTest::mouseClick(f.console->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_TRUE(f.console->titleEditor()->isVisible());
  EXPECT_EQ(f.console->titleEditor()->text(), QStringLiteral("abc"));
  f.console->titleEditor()->selectAll();
  QTest::keyClicks(f.console->titleEditor(), QStringLiteral("New One"));
  QTest::keyClick(f.console->titleEditor(), Qt::Key_Escape);
  EXPECT_FALSE(f.console->titleEditor()->isVisible());
  EXPECT_EQ(f.consoleTitle(45), QStringLiteral("New One"));
}

TEST(LibraryList, RowsMatchPaintingAndRowsOutsideDoNothing) {
  LibFixture f;
  f.setTab(kEQ);
  f.console->verticalScrollBar()->setValue(7);
  const int h = f.console->rowHeight();
  EXPECT_EQ(f.console->rowAtViewport(QPoint(30, 2 * h + 1)), 9);
  EXPECT_EQ(f.console->visualItemRect(f.console->item(9)).top(), 2 * h);
  EXPECT_EQ(f.console->rowAtViewport(QPoint(30, -1)), -1);
  // Row -1 never reaches entry 0 (the console's undo buffer).
  EXPECT_FALSE(f.console->lib_HasValidData(-1));
  EXPECT_EQ(f.console->lib_Clear(-1), 0);
  EXPECT_EQ(f.console->lib_SetProtect(500, true), 0);
  f.console->updateSelection(900, 3);
  f.console->setRowNumber(0);
  EXPECT_EQ(f.console->count(), 0);
  EXPECT_EQ(f.console->clickedItem(), nullptr);
  f.console->setRowNumber(-4);
  EXPECT_EQ(f.console->count(), 0);
}

// The read-only and protect marks stand inside their row: the lines between the rows run
// unbroken under a column of them. A title's capitals stand a clear row under the row's top
// line (set against it, a row read as pushed to the top of its cell), and the row's number
// shares the title's baseline.
TEST(LibraryList, TheRowMarksLeaveEveryRowSeparatorVisible) {
  LibFixture f;
  f.setTab(kEQ);
  for (int r : {45, 46}) {
    f.storeConsole(r, QStringLiteral("Bridge %1").arg(r));
    f.console->libOperator()->setProtect(f.console->libOperator()->libraryRowToNumber(r), true);
  }
  ASSERT_TRUE(useLibraryFace(f));
  const int h = f.console->rowHeight();
  ASSERT_EQ(h, 12);
  const QColor line = f.console->palette().color(QPalette::Window);
  for (int first : {1, 45}) {  // read-only presets, then protected entries
    SCOPED_TRACE(first);
    f.console->verticalScrollBar()->setValue(first);
    const QImage shot = f.console->viewport()->grab().toImage();
    for (int slot = 0; slot < 2; ++slot) {
      const int a = slot * h;
      for (int y : {a + h - 1, a + h}) {
        int broken = 0;
        for (int x = 214; x < 214 + 11; ++x) broken += QColor(shot.pixel(x, y)) != line;
        EXPECT_EQ(broken, 0) << "row line at y " << y;
      }
      // The mark is there, inside the row.
      int lit = 0;
      for (int y = a + 1; y < a + h - 1; ++y)
        for (int x = 214; x < 214 + 11; ++x)
          lit += QColor(shot.pixel(x, y)) == QColor(165, 207, 211);
      EXPECT_GT(lit, 12) << "no mark in slot " << slot;
      if (first != 45) continue;
      int titleInk = 0, firstRowInk = 0;
      const QColor base = f.console->palette().color(QPalette::Base);
      for (int y = a + 1; y < a + h - 1; ++y)
        for (int x = f.console->indexWidth() + 1; x < 214; ++x)
          if (QColor(shot.pixel(x, y)) != base) (y == a + 1 ? firstRowInk : titleInk) += 1;
      EXPECT_GT(titleInk, 20) << "no title in slot " << slot;
      EXPECT_EQ(firstRowInk, 0) << "a title against the top line of slot " << slot;
      // The number stands on the title's baseline: their capitals' tops are one row.
      const auto inkTop = [&](int from, int to) {
        for (int y = a + 1; y < a + h - 1; ++y)
          for (int x = from; x < to; ++x)
            if (QColor(shot.pixel(x, y)) != base) return y;
        return -1;
      };
      EXPECT_EQ(inkTop(1, f.console->indexWidth() - 1), inkTop(f.console->indexWidth() + 1, 214))
          << "slot " << slot;
    }
  }
}

// The copy and swap marks stand in the drop row's number cell on clear ground: the cell shows
// the mark's own dots and nothing of the number under it.
TEST(LibraryList, TheDropMarkStandsAloneInTheNumberCell) {
  LibFixture f;
  f.setTab(kEQ);
  for (int r : {40, 46}) f.storeConsole(r, QStringLiteral("Bridge %1").arg(r));
  ASSERT_TRUE(useLibraryFace(f));
  f.console->setTriMarkImg(NS_Library::triangleMark());
  f.console->setCrossMarkImg(NS_Library::crossMark());
  f.console->verticalScrollBar()->setValue(40);
  const int h = f.console->rowHeight();
  const int iw = f.console->indexWidth();
  const QColor text = f.console->palette().color(QPalette::Text);
  const QColor base = f.console->palette().color(QPalette::Base);
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap);
    const QPixmap mark = swap ? f.console->crossMarkImg() : f.console->triMarkImg();
    const QImage own = mark.toImage().convertToFormat(QImage::Format_ARGB32);
    int markDots = 0;
    for (int y = 0; y < own.height(); ++y)
      for (int x = 0; x < own.width(); ++x) markDots += qAlpha(own.pixel(x, y)) > 0;
    ASSERT_GT(markDots, 10);
    LibFixture::select(f.console, {40});
    f.mods = swap ? Qt::ShiftModifier : Qt::NoModifier;
    CLibraryList::setDragging(true);
    const QPoint p = f.rowMiddle(f.console, 46);
    f.console->dragEnterFrom(f.console, p);
    f.console->dragMoveFrom(f.console, p);
    f.console->timerTick(f.console->viewport()->mapTo(f.console, p));
    ASSERT_TRUE(f.console->markerShown());
    ASSERT_FALSE(f.console->insertMode());
    ASSERT_EQ(f.console->dropIndex(), 46);
    const QImage shot = f.console->viewport()->grab().toImage();
    CLibraryList::setDragging(false);
    f.console->eraseInsMark();
    f.mods = Qt::NoModifier;
    const int a = 6 * h;
    int inked = 0, other = 0;
    for (int y = a + 1; y < a + h - 1; ++y)
      for (int x = 1; x < iw - 1; ++x) {
        const QColor c(shot.pixel(x, y));
        inked += c == text;
        other += c != text && c != base;
      }
    EXPECT_EQ(inked, markDots) << "the number shows beside the mark";
    EXPECT_EQ(other, 0);
    // The row below keeps its number.
    int below = 0;
    for (int y = a + h + 1; y < a + 2 * h - 1; ++y)
      for (int x = 1; x < iw - 1; ++x) below += QColor(shot.pixel(x, y)) == text;
    EXPECT_GT(below, 5);
  }
}

TEST(LibraryList, KeysSpaceTabLeftRight) {
  LibFixture f;
  f.setTab(kEQ);
  f.console->setFocus();
  QTest::keyClick(f.console, Qt::Key_Left);
  EXPECT_TRUE(f.file->hasFocus());
  QTest::keyClick(f.file, Qt::Key_Tab);
  EXPECT_TRUE(f.console->hasFocus());
  QTest::keyClick(f.console, Qt::Key_Right);
  EXPECT_TRUE(f.file->hasFocus());
  const int before = f.file->currentRow();
  QTest::keyClick(f.file, Qt::Key_Space);
  EXPECT_EQ(f.file->currentRow(), before);
}

TEST(LibraryList, BusyGuardDropsOperations) {
  LibFixture f;
  f.setTab(kEQ);
  LibFixture::select(f.console, {50});
  ASSERT_TRUE(f.console->busyGuard().tryAcquire());
  f.console->lib_Store(8191);
  f.console->lib_Clear();
  EXPECT_FALSE(f.console->lib_HasValidData(50));
  f.console->busyGuard().release();
}

TEST(LibraryList, PatchLinkPopupOpensWithoutWriting) {
  LibFixture f;
  f.setTab(kScene);
  ASSERT_EQ(f.console->patchPopup()->count(), 34);
  EXPECT_EQ(f.console->patchPopup()->columnsCount(), 6);
  EXPECT_EQ(f.console->patchPopup()->labelSize(), QSize(44, 15));
  f.storeConsole(3, QStringLiteral("S3"));
  const int h = f.console->rowHeight();
  QTest::mousePress(f.console->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(270, 3 * h + 2));
  QTest::mouseRelease(f.console->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(270, 3 * h + 2));
  EXPECT_TRUE(f.console->patchPopup()->isVisible());
  EXPECT_EQ(f.console->patchPopup()->x(), 259);
  EXPECT_EQ(f.console->lib_GetTitle(3).trimmed(), QStringLiteral("S3"));
  EXPECT_EQ(f.console->getPatchLinkIn(f.console->item(3)), 0);
  f.console->patchSelected(5);
  EXPECT_EQ(f.console->getPatchLinkIn(f.console->item(3)), 5);
  // A click below the last row with the link columns shown changes nothing.
  f.console->setRowNumber(3);
  QTest::mousePress(f.console->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(270, 5 * h));
  EXPECT_EQ(f.console->currentRow(), 0);
}

// ----------------------------------------------------------------- drags

TEST(LibraryDrag, OwnDropCopySwapAndInsert) {
  LibFixture f;
  f.setTab(kEQ);
  for (int r = 40; r < 50; ++r) f.storeConsole(r, QStringLiteral("E%1").arg(r));
  f.s.server->preferences().setProperty(7, 1);
  // Row 47 onto itself: nothing.
  LibFixture::select(f.console, {47});
  f.dropOnRow(f.console, f.console, 47);
  EXPECT_TRUE(f.questions.isEmpty());
  // Onto row 49: a copy after the question.
  f.dropOnRow(f.console, f.console, 49);
  EXPECT_EQ(f.questions, QStringList{QStringLiteral("Storing - Are you sure ?")});
  EXPECT_EQ(f.consoleTitle(49), QStringLiteral("E47"));
  // With Shift: a swap, no question.
  f.questions.clear();
  f.console->lib_SetTitle(49, QStringLiteral("E49"));
  LibFixture::select(f.console, {47});
  f.dropOnRow(f.console, f.console, 49, true);
  EXPECT_TRUE(f.questions.isEmpty());
  EXPECT_EQ(f.consoleTitle(47), QStringLiteral("E49"));
  EXPECT_EQ(f.consoleTitle(49), QStringLiteral("E47"));
  // Two rows with Shift: message 9.
  LibFixture::select(f.console, {41, 42});
  f.dropOnRow(f.console, f.console, 45, true);
  EXPECT_EQ(f.messages.last(), QStringLiteral("Unsupported Operation : multiple selection swap."));
}

TEST(LibraryDrag, InsertZonesMoveARunAndRefuseABrokenOne) {
  LibFixture f;
  f.setTab(kEQ);
  for (int r = 40; r < 50; ++r) f.storeConsole(r, QStringLiteral("E%1").arg(r));
  const int h = f.console->rowHeight();
  f.console->verticalScrollBar()->setValue(35);
  auto insertAt = [&](int row, int dy) {
    const QPoint p(60, (row - f.console->verticalScrollBar()->value()) * h + dy);
    f.console->dragEnterFrom(f.console, p);
    f.console->dragMoveFrom(f.console, p);
    f.console->timerTick(f.console->viewport()->mapTo(f.console, p));
    return p;
  };
  // Rows 42-44, cursor within 2 pixels of the top of row 48: before 48.
  LibFixture::select(f.console, {42, 43, 44});
  QPoint p = insertAt(48, 1);
  EXPECT_TRUE(f.console->insertMode());
  EXPECT_TRUE(f.console->markerShown());
  EXPECT_EQ(f.console->dropIndex(), 48);
  f.console->dropFrom(f.console, p);
  EXPECT_EQ(f.consoleTitle(42), QStringLiteral("E45"));
  EXPECT_EQ(f.consoleTitle(45), QStringLiteral("E42"));
  EXPECT_EQ(f.consoleTitle(47), QStringLiteral("E44"));
  EXPECT_TRUE(f.console->item(45)->isSelected() && f.console->item(47)->isSelected());
  // The same run dropped at its own place or just after it: nothing.
  for (int at : {45, 46, 47, 48}) {
    p = insertAt(at, 1);
    f.console->dropFrom(f.console, p);
  }
  EXPECT_EQ(f.consoleTitle(45), QStringLiteral("E42"));
  // A broken selection: message 10.
  LibFixture::select(f.console, {41, 43});
  p = insertAt(48, 1);
  f.console->dropFrom(f.console, p);
  EXPECT_EQ(f.messages.last(),
            QStringLiteral("Unsupported Operation : Separated rows cannot be inserted."));
  // From the partner a row edge never inserts.
  LibFixture::select(f.console, {41});
  const QPoint q(60, 3 * h + 1);
  f.file->dragEnterFrom(f.console, q);
  f.file->dragMoveFrom(f.console, q);
  f.file->timerTick(f.file->viewport()->mapTo(f.file, q));
  EXPECT_FALSE(f.file->insertMode());
  f.file->dragLeave();
}

TEST(LibraryDrag, MarkerAndAutoscroll) {
  LibFixture f;
  f.setTab(kEQ);
  LibFixture::select(f.console, {60});
  // Over a read-only row (a preset): no marker.
  f.console->dragEnterFrom(f.console, f.rowMiddle(f.console, 2));
  f.console->timerTick(f.console->viewport()->mapTo(f.console, f.rowMiddle(f.console, 2)));
  EXPECT_FALSE(f.console->markerShown());
  f.console->verticalScrollBar()->setValue(3);
  for (int i = 0; i < 5; ++i) f.console->timerTick(QPoint(40, -5));
  EXPECT_EQ(f.console->verticalScrollBar()->value(), 0);
  CLibraryList::setDragging(false);
  f.console->timerTick(QPoint(40, -5));
  EXPECT_FALSE(f.console->markerShown());
}

TEST(LibraryDrag, DragRaisesAndLowersTheOpenDialogCounter) {
  LibFixture f;
  f.setTab(kEQ);
  int during = -1;
  f.console->setDragRunner([&](CLibraryList*) { during = f.s.server->windowCommandHold(); });
  QTest::mousePress(f.console->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
  QMouseEvent move(QEvent::MouseMove, QPoint(40, 15), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f.console->viewport(), &move);
  EXPECT_EQ(during, 1);
  EXPECT_EQ(f.s.server->windowCommandHold(), 0);
  EXPECT_FALSE(f.console->pressPending());
}

// ------------------------------------------------------------- operators

TEST(LibraryOperators, CopyMoveExamplesAndChecks) {
  LibFixture f;
  f.setTab(kEQ);
  CLibOperatorBasic* op = f.console->libOperator();
  for (int e = 41; e <= 50; ++e) f.storeConsole(e - 1, QStringLiteral("T%1").arg(e));
  // Entries 43, 44, 45 copied to 44: the old contents of 43-45 land in 44-46.
  QVector<int> three{43, 44, 45};
  EXPECT_EQ(op->copyLibrary(op, three, 44), 0);
  EXPECT_EQ(op->getTitle(43).trimmed(), QStringLiteral("T43"));
  EXPECT_EQ(op->getTitle(44).trimmed(), QStringLiteral("T43"));
  EXPECT_EQ(op->getTitle(45).trimmed(), QStringLiteral("T44"));
  EXPECT_EQ(op->getTitle(46).trimmed(), QStringLiteral("T45"));
  // Two entries onto the last one: -1; limited to one.
  QVector<int> two{41, 42};
  const int last = op->getNumLibrary() - 1;
  EXPECT_EQ(op->checkCopyLibrary(two, last), -1);
  op->limitNumCopyLibrary(two, last);
  EXPECT_EQ(two.size(), 1);
  // A range holding a read-only and a protected entry: -5.
  op->setProtect(47, true);
  QVector<int> span(8, 41);
  EXPECT_EQ(op->checkCopyLibrary(span, 40), kMemReadOnly);
  QVector<int> one{41};
  EXPECT_EQ(op->checkCopyLibrary(one, 47), kMemProtected);
  // Moving 42-43 before 46; the block lands at 44-45.
  EXPECT_EQ(op->insertLibrary(42, 46, 2), 0);
  EXPECT_EQ(op->getTitle(44).trimmed(), QStringLiteral("T42"));
  EXPECT_EQ(op->getTitle(42).trimmed(), QStringLiteral("T43"));
}

TEST(LibraryOperators, StoreSendsOneFunctionMessage) {
  LibFixture f;
  f.setTab(kChannel);
  f.setSelectedChannel(3);
  f.s.sim.takeReceived();
  LibFixture::select(f.console, {10});
  f.console->lib_Store(8191);
  f.s.sim.flush();
  EXPECT_EQ(functionMessages(f.s, 0x1020).size(), 1);
}

TEST(LibraryOperators, ThreeEntryEqCopyIsOneSelectiveSyncOnlineNoneOffline) {
  LibFixture f;
  f.setTab(kEQ);
  for (int r = 40; r < 43; ++r) f.storeConsole(r, QStringLiteral("E%1").arg(r));
  // Console to console: offline nothing is sent.
  CLibOperatorBasic* op = f.console->libOperator();
  QVector<int> src{41, 42, 43};
  f.s.server->setOnline(false);
  f.s.sim.takeReceived();
  EXPECT_EQ(op->copyLibrary(op, src, 61), 0);
  f.s.sim.flush();
  EXPECT_EQ(dumpsOf(f, 'Q'), 0);
  f.s.server->setOnline(true);
  f.goOnline();
  ASSERT_TRUE(f.s.server->consolePresent());
  EXPECT_EQ(op->copyLibrary(op, src, 71), 0);
  f.s.sim.flush();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(dumpsOf(f, 'Q'), 3);
}

TEST(LibraryOperators, ScenesSwapByIndexTableAndAutomixStoreOnlyAsks) {
  LibFixture f;
  f.setTab(kScene);
  f.storeConsole(3, QStringLiteral("THREE"));
  f.storeConsole(5, QStringLiteral("FIVE"));
  f.s.sim.takeReceived();
  CLibOperatorBasic* op = f.console->libOperator();
  EXPECT_EQ(op->swapLibrary(op, 4, 6), 0);
  f.s.sim.flush();
  EXPECT_EQ(f.consoleTitle(3), QStringLiteral("FIVE"));
  EXPECT_EQ(f.consoleTitle(5), QStringLiteral("THREE"));
  // One index table, no scene data.
  int tables = 0;
  for (const QByteArray& m : f.s.sim.received())
    if (m.size() > 200) ++tables;
  EXPECT_EQ(tables, 1);
  EXPECT_EQ(dumpsOf(f, 'm'), 0);

  f.console->setLibTitles(11);
  f.console->setRowNumber(16);
  f.s.sim.takeReceived();
  CLibOperatorBasic* amx = f.console->libOperator();
  ASSERT_NE(amx, nullptr);
  EXPECT_EQ(amx->storeLibrary(4), 0);
  f.s.sim.flush();
  EXPECT_FALSE(amx->hasValidData(4));
}

// ------------------------------------------------------------ undo and file

TEST(LibraryUndo, ProtectTogglesAndThreeClearsReturnInOneStep) {
  LibFixture f;
  f.setTab(kEQ);
  for (int r = 40; r < 45; ++r) f.storeConsole(r, QStringLiteral("E%1").arg(r));
  LibFixture::select(f.console, {44});
  f.console->lib_SetProtect(true);
  EXPECT_TRUE(f.console->lib_GetProtect(44));
  f.console->lib_Undo();
  EXPECT_FALSE(f.console->lib_GetProtect(44));
  f.console->lib_Undo();
  EXPECT_TRUE(f.console->lib_GetProtect(44));

  LibFixture::select(f.console, {40, 41, 42});
  f.console->lib_Clear();
  for (int r : {40, 41, 42}) EXPECT_FALSE(f.console->lib_HasValidData(r));
  f.console->lib_Undo();
  for (int r : {40, 41, 42}) EXPECT_EQ(f.consoleTitle(r), QStringLiteral("E%1").arg(r));
}

TEST(LibraryUndo, RecordsOfAGoneOperatorDoNothing) {
  LibFixture f;
  f.setTab(kEQ);
  f.storeConsole(40, QStringLiteral("E40"));
  LibFixture::select(f.console, {40});
  f.console->lib_SetProtect(true);
  f.console->setLibTitles(4);  // a new operator; the old records hold none
  f.console->lib_Undo();
  EXPECT_TRUE(f.console->lib_GetProtect(40));
}

TEST(LibraryFile, ExtensionsCaptionsAndFileNamesPerTab) {
  LibFixture f;
  f.setTab(kScene);
  EXPECT_EQ(f.file->defaultExt(), QStringLiteral(".HRL"));
  f.setTab(kOutPatch);
  EXPECT_EQ(f.file->defaultExt(), QStringLiteral(".VNO"));
  EXPECT_TRUE(f.file->makeDialogCaption(nullptr, 4 + 2).endsWith(QStringLiteral(" - Equalizer")));
  f.store->setCurrentFilename(QStringLiteral("/tmp/a/outs.VNO"));
  QString shown;
  QObject::connect(f.file, &CLibraryList::titleChange, [&](QString n) { shown = n; });
  f.setTab(kScene);
  EXPECT_EQ(shown, QStringLiteral("No File"));
  f.setTab(kOutPatch);
  EXPECT_EQ(shown, QStringLiteral("outs.VNO"));
}

TEST(LibraryFile, SceneTitleChangeMarksTheFileAndUndoRestoresBytes) {
  LibFixture f;
  f.setTab(kScene);
  f.storeConsole(2, QStringLiteral("SC"));
  f.console->libOperator()->setPatchLinkIn(3, 4);
  // Copy console scene 2 into file item 0: its links travel with it.
  LibFixture::select(f.console, {2});
  f.dropOnRow(f.console, f.file, 0);
  ASSERT_TRUE(f.file->lib_HasValidData(0));
  EXPECT_EQ(f.file->getPatchLinkIn(f.file->item(0)), 4);
  // A title of "abc" followed by NULs, written into the item's bytes.
  f.store->writeItemInPlace(0, [](uint8_t* b, uint32_t) {
    std::memset(b, 0, 16);
    std::memcpy(b, "abc", 3);
  });
  f.file->setModified(false);
  f.store->flushUndos();
  const QByteArray before(reinterpret_cast<const char*>(f.store->getItemData(0)), 16);
  f.file->lib_SetTitle(0, QStringLiteral("Renamed"));
  EXPECT_TRUE(f.file->isModified());
  EXPECT_EQ(f.fileTitle(0), QStringLiteral("Renamed"));
  EXPECT_EQ(f.store->undoCount(), 1);
  f.file->lib_Undo();
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(f.store->getItemData(0)), 16), before);
  // Closing asks whether to save.
  f.s.shell.dialogs.questionAnswers << IShellDialogs::kAnswerCancel;
  f.file->setModified(true);
  f.file->closeBtnClick();
  EXPECT_EQ(f.s.shell.dialogs.questions.size(), 1);
  EXPECT_TRUE(f.file->lib_HasValidData(0));
  EXPECT_EQ(f.s.server->windowCommandHold(), 0);
}

TEST(LibraryFile, ForeignOrDamagedFileKeepsTheDisk) {
  LibFixture f;
  QTemporaryDir dir;
  // An EQ file with one item.
  f.setTab(kEQ);
  f.storeConsole(45, QStringLiteral("EQ"));
  LibFixture::select(f.console, {45});
  f.dropOnRow(f.console, f.file, 5);
  const QString eqPath = dir.filePath(QStringLiteral("eq.HRQ"));
  f.s.shell.dialogs.saveAnswers << qMakePair(eqPath, QString());
  f.file->saveBtnClick();
  ASSERT_TRUE(QFile::exists(eqPath));
  // The gate tab holds an item and a name; the EQ file is refused.
  f.setTab(kGate);
  f.storeConsole(10, QStringLiteral("GATE"));
  LibFixture::select(f.console, {10});
  f.dropOnRow(f.console, f.file, 3);
  f.store->setCurrentFilename(QStringLiteral("/x/mine.HRG"));
  f.file->updateDocumentStatus(QStringLiteral("/x/mine.HRG"));
  f.s.shell.dialogs.questionAnswers << IShellDialogs::kAnswerNo;
  f.s.shell.dialogs.openAnswers << qMakePair(eqPath, QString());
  f.file->openBtnClick();
  EXPECT_EQ(f.fileTitle(3), QStringLiteral("GATE"));
  EXPECT_EQ(f.store->getCurrentFilename(), QStringLiteral("/x/mine.HRG"));
  ASSERT_FALSE(f.s.shell.dialogs.messages.isEmpty());
  EXPECT_TRUE(f.s.shell.dialogs.messages.last().caption.endsWith(QStringLiteral(" - Gate")));
  EXPECT_EQ(f.s.server->windowCommandHold(), 0);
  // A truncated file too.
  QFile in(eqPath);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray bytes = in.readAll();
  in.close();
  const QString cut = dir.filePath(QStringLiteral("cut.HRG"));
  QFile out(cut);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes.left(bytes.size() - 7));
  out.close();
  f.s.shell.dialogs.questionAnswers << IShellDialogs::kAnswerNo;
  f.s.shell.dialogs.openAnswers << qMakePair(cut, QString());
  f.file->openBtnClick();
  EXPECT_EQ(f.fileTitle(3), QStringLiteral("GATE"));
}

namespace {

// A library file of one record of recordCategory in a file of fileCategory
// (0: a container).
QByteArray libraryFile(uint8_t fileCategory, uint8_t recordCategory, int id, uint32_t length) {
  CPakDataEncoder encoder;
  encoder.Start(kPakFormatWord, fileCategory);
  const QByteArray item(int(length), 'x');
  encoder.SetData(recordCategory, id, reinterpret_cast<const uint8_t*>(item.constData()), length);
  uint32_t size = 0;
  const uint8_t* bytes = encoder.End(size);
  return QByteArray(reinterpret_cast<const char*>(bytes), int(size));
}

// Opening on the file list, with the disk named and holding item 0: the
// result as the user sees it.
struct OpenOutcome {
  QString message;  // the last message, empty for none
  bool keptDisk;    // item 0 and the file name as they were
};

OpenOutcome openOnFileList(LibFixture& f, const QString& path) {
  const QByteArray mine(20, 'm');
  f.store->setItemData(0, reinterpret_cast<const uint8_t*>(mine.constData()), 20);
  f.file->updateDocumentStatus(QStringLiteral("/x/mine"));
  f.s.shell.dialogs.messages.clear();
  f.s.shell.dialogs.openAnswers << qMakePair(path, QString());
  f.file->openBtnClick();
  OpenOutcome o;
  if (!f.s.shell.dialogs.messages.isEmpty()) o.message = f.s.shell.dialogs.messages.last().text;
  o.keptDisk = f.store->getItemSize(0) == 20 &&
               QByteArray(reinterpret_cast<const char*>(f.store->getItemData(0)), 20) == mine &&
               f.store->getCurrentFilename() == QStringLiteral("/x/mine");
  return o;
}

}  // namespace

// A sound file of another kind is refused (read into this tab's disk it
// would change nothing, and the next Save would empty the file), naming the
// kind it holds, the kind the tab holds and where the file opens.
TEST(LibraryFile, AFileOfAnotherKindIsRefusedByItsKind) {
  LibFixture f;
  QTemporaryDir dir;
  struct Case {
    const char* name;
    QByteArray bytes;
    int tab;
    const char* reason;
  };
  QByteArray session;
  {
    QDataStream s(&session, QIODevice::WriteOnly);
    s.setVersion(6);
    s << QVariant(QStringLiteral("Version;1.00;Console;Tamarin")) << QVariant() << QVariant();
  }
  const Case cases[] = {
      {"x.HRL", libraryFile(0x10, 0x10, 1, 64), kEffect,
       "a Scene library; this tab holds Effect libraries. Open it in the Scene tab of the "
       "Library window."},
      {"eq.HRQ", libraryFile(0x31, 0x31, 41, 64), kGate,
       "an Equalizer library; this tab holds Gate libraries. Open it in the Equalizer tab of "
       "the Library window."},
      {"geq", libraryFile(0x36, 0x36, 1, 64), kGate,
       "a GEQ library; this tab holds Gate libraries. The editor has no library of this kind."},
      {"desk.TMF", libraryFile(0, 0x50, 256, 64), kScene,
       "a console file; this tab holds Scene libraries. Open it with File > Open Session..., "
       "Files of type Console File."},
      {"show.VRX", session, kChannel,
       "a session; this tab holds Channel libraries. Open it with File > Open Session..., Files "
       "of type Editor File."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(c.bytes);
    out.close();
    f.setTab(c.tab);
    const OpenOutcome o = openOnFileList(f, path);
    EXPECT_EQ(o.message,
              QStringLiteral("Could not open '%1' for reading: Different kinds of data: %2")
                  .arg(path, QString::fromLatin1(c.reason)));
    EXPECT_TRUE(o.keptDisk);
  }
}

// A library file is read only up to the largest its tab's kind can be: the
// largest one opens, a larger one is refused by its size, unread.
TEST(LibraryFile, FilesLargerThanTheKindCanBeAreRefusedUnread) {
  LibFixture f;
  QTemporaryDir dir;
  f.setTab(kScene);
  const qint64 limit = qint64(f.store->largestCurrentDiskFileSize());
  // Every scene item at the largest length an item may have.
  QByteArray largest;
  {
    CPakDataEncoder encoder;
    encoder.Start(kPakFormatWord, 0x10);
    const uint32_t length = 12032;
    ASSERT_TRUE(libraryItemLengthValid(kLibKindScene, length));
    ASSERT_FALSE(libraryItemLengthValid(kLibKindScene, length + 2));
    const QByteArray item(int(length), 's');
    for (int id = 1; id <= int(f.store->currentDisk()->items.size()); ++id)
      encoder.SetData(0x10, id, reinterpret_cast<const uint8_t*>(item.constData()), length);
    uint32_t size = 0;
    const uint8_t* bytes = encoder.End(size);
    largest = QByteArray(reinterpret_cast<const char*>(bytes), int(size));
  }
  ASSERT_LE(largest.size(), limit);
  const QString largestPath = dir.filePath(QStringLiteral("largest.HRL"));
  {
    QFile out(largestPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(largest);
  }
  const OpenOutcome opened = openOnFileList(f, largestPath);
  EXPECT_EQ(opened.message, QString());
  EXPECT_EQ(f.store->getItemSize(98), 12032u);

  const QString tooLarge = QStringLiteral("Could not open '%1' for reading: ") +
                           NS_Utilities::tooLargeText(QStringLiteral("Scene library"));
  for (const qint64 size : {limit + 1, qint64(2) << 30}) {
    SCOPED_TRACE(size);
    const QString path = dir.filePath(QStringLiteral("big.HRL"));
    ASSERT_TRUE(NS_TestMemory::makeSparseFile(path, size));
    NS_TestMemory::PeakGrowth peak;
    const OpenOutcome o = openOnFileList(f, path);
    const qint64 growth = peak.bytes();
    EXPECT_EQ(o.message, tooLarge.arg(path));
    EXPECT_TRUE(o.keptDisk);
    EXPECT_GE(growth, 0);
    EXPECT_LT(growth, limit);
  }
}

// A library file whose extension is in another case is the file read and
// the file saved; a named pipe is refused at once, the disk kept.
TEST(LibraryFile, TheFilePickedIsReadAndSavedAndAPipeIsRefused) {
  LibFixture f;
  QTemporaryDir dir;
  f.setTab(kScene);
  const QString lower = dir.filePath(QStringLiteral("lower.hrl"));
  const QByteArray bytes = libraryFile(0x10, 0x10, 1, 64);
  {
    QFile out(lower);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  }
  openOnFileList(f, lower);
  EXPECT_EQ(f.store->getItemSize(0), 64u);
  EXPECT_EQ(f.store->getCurrentFilename(), lower);
  const QByteArray item(64, 'n');
  f.store->setItemData(1, reinterpret_cast<const uint8_t*>(item.constData()), 64);
  f.file->setModified(true);
  f.file->saveBtnClick();
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("lower.HRL"))));
  QFile in(lower);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray saved = in.readAll();
  EXPECT_NE(saved, bytes);
  EXPECT_TRUE(saved.contains(item));

  const QString pipe = dir.filePath(QStringLiteral("fifo.HRL"));
  NS_TestFiles::FeedingFifo fifo(pipe);
  ASSERT_TRUE(fifo.made());
  const OpenOutcome o = openOnFileList(f, pipe);
  EXPECT_EQ(
      o.message,
      QStringLiteral("Could not open '%1' for reading: It is a named pipe, not a file.").arg(pipe));
  EXPECT_TRUE(o.keptDisk);
  EXPECT_FALSE(fifo.fed());
}

// ----------------------------------------------------------------- faults

TEST(LibraryFaults, MoveInsideOneLibraryCarriesProtection) {
  LibFixture f;
  f.setTab(kEQ);
  // Entries 50 A, 51 B (protected), 52 C; 50 moved before 53.
  f.storeConsole(49, QStringLiteral("A"));
  f.storeConsole(50, QStringLiteral("B"));
  f.storeConsole(51, QStringLiteral("C"));
  CLibOperatorBasic* op = f.console->libOperator();
  ASSERT_EQ(op->setProtect(51, true), 0);
  EXPECT_EQ(op->insertLibrary(50, 53, 1), 0);
  EXPECT_EQ(op->getTitle(50).trimmed(), QStringLiteral("B"));
  EXPECT_TRUE(op->getProtect(50));
  EXPECT_EQ(op->getTitle(51).trimmed(), QStringLiteral("C"));
  EXPECT_FALSE(op->getProtect(51));
  EXPECT_EQ(op->getTitle(52).trimmed(), QStringLiteral("A"));
  // A swap with a protected entry inside the library goes through too.
  EXPECT_EQ(op->swapLibrary(op, 50, 52), 0);
  EXPECT_EQ(op->getTitle(52).trimmed(), QStringLiteral("B"));
  EXPECT_TRUE(op->getProtect(52));
}

TEST(LibraryFaults, ShortOutputPatchItemRetitledWithinItsLength) {
  LibFixture f;
  f.setTab(kOutPatch);
  // An old output-patch item: 542 bytes with a valid checksum.
  std::vector<uint8_t> item(542, 0);
  std::memcpy(item.data(), "OLD PATCH       ", 16);
  item[17] = 3;  // version 3
  CLibraryBase::SetCheckSumCore(
      CLibraryBase::CalcCheckSumCore(item.data(), 0, uint32_t(item.size())), item.data(),
      uint32_t(item.size()));
  f.store->setItemData(2, item.data(), uint32_t(item.size()));
  f.file->lib_SetTitle(2, QStringLiteral("NEW"));
  ASSERT_EQ(f.store->getItemSize(2), 542u);
  const uint8_t* data = f.store->getItemData(2);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(data), 16), QByteArray("NEW             "));
  EXPECT_TRUE(CLibraryBase::CheckCheckSumCore(data, 0, 542));
  // Reading a parameter and copying out stop at the item.
  int v = -1;
  f.file->libOperator()->extractIndParam(&v, 2, 109, 0, 0);
  std::vector<quint8> big(600, 0xEE);
  EXPECT_EQ(f.file->libOperator()->getLibData(2, big.data(), 600), 0);
  EXPECT_EQ(big[542], 0xEE);
}

TEST(LibraryFaults, DamagedMiddleItemIsNamedAndTheOthersAreSent) {
  LibFixture f;
  f.setTab(kEQ);
  for (int r = 40; r < 43; ++r) f.storeConsole(r, QStringLiteral("E%1").arg(r));
  LibFixture::select(f.console, {40, 41, 42});
  f.dropOnRow(f.console, f.file, 10);
  // The middle item's checksum is broken.
  f.store->writeItemInPlace(11, [](uint8_t* b, uint32_t n) { b[n - 1] ^= 0x55; });
  f.goOnline();
  f.s.sim.takeReceived();
  f.messages.clear();
  LibFixture::select(f.file, {10, 11, 12});
  f.dropOnRow(f.file, f.console, 80);
  f.s.sim.flush();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(f.messages, QStringList{QStringLiteral("Different kinds of data.")});
  EXPECT_TRUE(f.console->lib_HasValidData(80));
  EXPECT_TRUE(f.console->lib_HasValidData(82));
  EXPECT_GE(dumpsOf(f, 'Q'), 2);
}

TEST(LibraryFaults, EffectFileItemOntoReadOnlyAndUserEntries) {
  LibFixture f;
  f.setTab(kEffect);
  // A console effect entry copied into file item 0 (shown as 45).
  f.storeConsole(60, QStringLiteral("FX"));
  LibFixture::select(f.console, {60});
  f.dropOnRow(f.console, f.file, 0);
  ASSERT_TRUE(f.file->lib_HasValidData(0));
  f.messages.clear();
  LibFixture::select(f.file, {0});
  f.dropOnRow(f.file, f.console, 44);  // console entry 45: a preset
  EXPECT_EQ(f.messages, QStringList{QStringLiteral("Read only.")});
  f.dropOnRow(f.file, f.console, 59);  // console entry 60
  EXPECT_EQ(f.consoleTitle(59), QStringLiteral("FX"));
}

// ------------------------------------------------------------------ panels

TEST(LibraryPanel, AnchoringHeadingsAndProtectReporting) {
  LibFixture f;
  f.setTab(kEQ);
  QWidget parent;
  parent.resize(500, 400);
  CLibraryPanel panel(&parent, "p");
  panel.move(20, 30);
  parent.show();
  panel.setAnchorMarginRight(15);
  panel.setAnchorMarginBottom(5);
  panel.setAnchor(true);
  EXPECT_EQ(panel.size(), QSize(465, 365));
  parent.resize(700, 500);
  EXPECT_EQ(panel.size(), QSize(665, 465));
  EXPECT_EQ(panel.list()->geometry(), QRect(3, 80, 659, 465 - 80 - 24));
  panel.setAnchor(false);
  parent.resize(300, 300);
  EXPECT_EQ(panel.size(), QSize(665, 465));
  // Link columns follow the panel's heading switch.
  panel.setPatchLinkShow(true);
  EXPECT_TRUE(panel.list()->patchLinkShow());
  // The file keys' slot separators are grooves sunk into the file area, no lighter than mid
  // grey: a light bar beside a key reads as part of it.
  panel.setFileInfoShow(true);
  const QImage shot = panel.grab().toImage();
  for (int x : {8, 51, 57, 100, 106, 149, 155, 198})
    for (int dx = 0; dx < 3; ++dx)
      for (int y = 28; y < 40; ++y)
        EXPECT_LE(qGray(shot.pixel(x + dx, y)), 128) << x + dx << "," << y;

  // Protect: a protected entry followed by a plain one clears both.
  for (int r : {45, 46}) f.storeConsole(r, QStringLiteral("E%1").arg(r));
  f.console->libOperator()->setProtect(46, true);
  QList<bool> reported;
  QObject::connect(f.consolePanel, &CLibraryPanel::updateProtectControl,
                   [&](bool on) { reported << on; });
  f.console->setFocus();
  LibFixture::select(f.console, {45, 46});
  f.consolePanel->reloadProtectStatus();
  ASSERT_FALSE(reported.isEmpty());
  EXPECT_TRUE(reported.last());
  f.consolePanel->clickedProtect();
  EXPECT_FALSE(f.console->lib_GetProtect(45));
  EXPECT_FALSE(f.console->lib_GetProtect(46));
  // Only a read-only entry holds data: "Read only." and no change.
  f.messages.clear();
  LibFixture::select(f.console, {3, 150});
  f.consolePanel->clickedProtect();
  EXPECT_EQ(f.messages, QStringList{QStringLiteral("Read only.")});
}

TEST(LibraryPanel, TitleEditorTakesSixteenCharactersAndEffectRecallsGoAhead) {
  LibFixture f;
  f.setTab(kEffect);
  CLibTitleEdit* edit = f.console->titleEditor();
  edit->show();
  edit->setFocus();
  QTest::keyClicks(edit, QStringLiteral("ABCDEFGHIJKLMNOPQ"));
  EXPECT_EQ(edit->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
  edit->hide();
  f.storeConsole(60, QStringLiteral("FX"));
  // The huge-effect test and the effect rules ask nothing for a stored entry.
  EXPECT_TRUE(f.consolePanel->showEffSacrificeConfirmation(60));
  EXPECT_TRUE(f.questions.isEmpty());
  EXPECT_TRUE(f.consolePanel->showEffSacrificeConfirmation(-3));
}

// ---------------------------------------------------------------- bad input

TEST(LibraryBadInput, ConsoleValuesAndFormProperties) {
  LibFixture f;
  // A selected channel below 0 targets input channel 0 (the model keeps it within 0-57).
  f.setTab(kGate);
  for (int ch : {-1}) {
    f.setSelectedChannel(ch);
    EXPECT_EQ(f.console->checkRecallStoreTarget(), int(CLibraryList::kNoMessage)) << ch;
  }
  // Titles with NUL and bytes above 127 survive and show without control bytes.
  const char raw[16] = {'a', 0,   'b', char(0xE9), ' ', ' ', ' ', ' ',
                        ' ', ' ', ' ', ' ',        ' ', ' ', ' ', ' '};
  const QString t = NS_Library::titleText(raw);
  EXPECT_EQ(NS_Library::titleBytes(t), QByteArray(raw, 16));
  EXPECT_EQ(NS_Library::displayTitle(t), QStringLiteral("a"));
  EXPECT_EQ(NS_Library::titleBytes(QStringLiteral("x")).size(), 16);
  // Links above 33 are shown, and the popup preselects nothing for them.
  f.setTab(kScene);
  f.storeConsole(4, QStringLiteral("S"));
  f.console->libOperator()->setPatchLinkIn(5, 200);
  f.console->viewport()->repaint();
  // Sizes are never negative; null drop marks draw nothing.
  f.console->setIndexWidth(-30);
  EXPECT_EQ(f.console->indexWidth(), 0);
  f.console->setTriMarkImg(QPixmap());
  CLibraryList::setDragging(true);
  f.console->dragEnterFrom(f.console, f.rowMiddle(f.console, 6));
  f.console->timerTick(f.console->viewport()->mapTo(f.console, f.rowMiddle(f.console, 6)));
  f.console->viewport()->repaint();
  CLibraryList::setDragging(false);
  f.consolePanel->setListY(-10);
  EXPECT_GE(f.console->y(), 0);
  f.consolePanel->setLibTitleHeight(-4);
  EXPECT_EQ(f.consolePanel->libTitleHeight(), 0);
  f.console->setRowNumber(0);
  f.console->viewport()->repaint();
  LibFixture::select(f.console, {});
  f.console->lib_Store(8191);
  f.console->lib_Clear();
  EXPECT_TRUE(f.messages.isEmpty());
}

TEST(LibraryFaults, SwapWhoseSecondWriteFailsPutsTheFirstBack) {
  LibFixture f;
  f.setTab(kEQ);
  f.storeConsole(40, QStringLiteral("E40"));
  f.storeConsole(41, QStringLiteral("E41"));
  LibFixture::select(f.console, {40});
  f.dropOnRow(f.console, f.file, 10);
  f.store->writeItemInPlace(10, [](uint8_t* b, uint32_t n) { b[n - 1] ^= 0x55; });
  const QByteArray damaged(reinterpret_cast<const char*>(f.store->getItemData(10)),
                           int(f.store->getItemSize(10)));
  f.messages.clear();
  LibFixture::select(f.file, {10});
  f.dropOnRow(f.file, f.console, 41, true);
  EXPECT_EQ(f.messages, QStringList{QStringLiteral("Different kinds of data.")});
  EXPECT_EQ(f.consoleTitle(41), QStringLiteral("E41"));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(f.store->getItemData(10)),
                       int(f.store->getItemSize(10))),
            damaged);
}

TEST(LibraryDrag, TooManyRowsAsksAndCopiesWhatFits) {
  LibFixture f;
  f.setTab(kEQ);
  for (int r = 40; r < 43; ++r) f.storeConsole(r, QStringLiteral("E%1").arg(r));
  LibFixture::select(f.console, {40, 41, 42});
  f.answers << QMessageBox::No;
  f.dropOnRow(f.console, f.console, 198);
  EXPECT_EQ(f.questions,
            QStringList{QStringLiteral("Too many rows are selected. - Storing anyway ?")});
  EXPECT_FALSE(f.console->lib_HasValidData(198));
  f.questions.clear();
  LibFixture::select(f.console, {40, 41, 42});
  f.answers << QMessageBox::Yes;
  f.dropOnRow(f.console, f.console, 198);
  EXPECT_EQ(f.consoleTitle(198), QStringLiteral("E40"));
  EXPECT_EQ(f.consoleTitle(199), QStringLiteral("E41"));
}

// ------------------------------------------------- file items and automix

namespace {

// An expanded automix: "AmxFile " header with its body size and title, and a body.
QByteArray automixBlob(const char* title, int body, int seed) {
  QByteArray b(int(CAutomixLibrary::kHeaderSize) + body, '\0');
  // replace() rather than memcpy into data(): gcc cannot see that data() is
  // never Qt's shared empty array here and warns of an overflow.
  b.replace(4, 8, "AmxFile ", 8);
  for (int k = 0; k < 4; ++k) b[36 + k] = char((body >> (24 - 8 * k)) & 0xFF);
  b.replace(40, 16, QByteArray(title).leftJustified(16, ' ', true));
  for (int i = 0; i < body; ++i) b[1024 + i] = char((i * seed + i / 7) & 0xFF);
  return b;
}

CAutomixLibrary* automixOf(LibFixture& f) {
  auto* a = dynamic_cast<TAutomixLibraryAdapter*>(f.s.server->automixLibrary());
  return a ? &a->library() : nullptr;
}

// Fills automix entry number with an expanded blob, as the console's data
// would after a synchronisation.
void putAutomix(LibFixture& f, int number, const QByteArray& expanded) {
  CAutomixLibrary* amx = automixOf(f);
  std::vector<uint8_t> out(CAutomixLibrary::CompressBound(uint32_t(expanded.size())));
  uint32_t n = 0;
  std::lock_guard<std::recursive_mutex> g(f.s.server->mutex());
  ASSERT_EQ(amx->CompressData(reinterpret_cast<const uint8_t*>(expanded.constData()),
                              uint32_t(expanded.size()), out.data(), &n, uint32_t(out.size())),
            0);
  ASSERT_EQ(amx->SetData(uint16_t(number), out.data(), n, 0, 0), 0);
}

// Entry number and operands of a function message.
int functionEntry(const QByteArray& m) { return (uint8_t(m[7]) << 7) | uint8_t(m[8]); }
QByteArray functionOperands(const QByteArray& m) { return m.mid(9, m.size() - 10); }

// The gate parameters a gate library entry holds (type to threshold).
const int kGateFirst = 5, kGateLast = 10;

QList<int> gateOf(LibFixture& f, int channel) {
  QList<int> v;
  for (int p = kGateFirst; p <= kGateLast; ++p)
    v << f.s.server->getIndParam(29, unsigned(p), channel);
  return v;
}

void setGate(LibFixture& f, int channel, bool high) {
  for (int p = kGateFirst; p <= kGateLast; ++p)
    f.s.server->setIndParam(29, p, channel,
                            high ? f.s.server->getIndParamMax(29, unsigned(p), channel)
                                 : f.s.server->getIndParamMin(29, unsigned(p), channel),
                            f.s.server->dirtyAllWOsmFlags(), ePostNone);
}

}  // namespace

// Store of the selected channel's gate into a file item takes the console
// library's current blob of that channel; recall of the item delivers it
// back into the channel as one current-data synchronisation, never as
// parameter changes.
TEST(LibraryFile, StoreIntoAFileItemAndRecallItIntoTheSelectedChannel) {
  LibFixture f;
  f.setTab(kGate);
  f.goOnline();
  ASSERT_TRUE(f.s.server->consolePresent());
  f.setSelectedChannel(3);
  setGate(f, 3, true);
  const QList<int> stored = gateOf(f, 3);
  CLibOperatorBasic* fileOp = f.file->libOperator();
  CLibOperatorBasic* consoleOp = f.console->libOperator();
  const CLibOperatorBasic::TTargetModule channel3 = 3u << 16;
  ASSERT_EQ(fileOp->targetModule(), channel3);
  const unsigned size = consoleOp->getCurrentSize();
  ASSERT_GT(size, 0u);
  QByteArray current(int(2 * size), '\0');
  unsigned got = 0;
  ASSERT_EQ(consoleOp->getCurrentData(channel3, reinterpret_cast<quint8*>(current.data()), 2 * size,
                                      &got),
            0);
  ASSERT_EQ(got, size);
  current.truncate(int(got));

  f.file->setModified(false);
  f.s.sim.flush();
  f.s.sim.takeReceived();
  EXPECT_EQ(fileOp->storeLibrary(5), 0);
  ASSERT_TRUE(fileOp->hasValidData(5));
  EXPECT_EQ(fileOp->getDataSize(5), size);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(f.store->getItemData(5)), int(size)), current);
  EXPECT_TRUE(f.file->isModified());
  f.s.sim.flush();
  EXPECT_TRUE(f.s.sim.received().isEmpty());  // a file store tells the console nothing

  setGate(f, 3, false);
  ASSERT_NE(gateOf(f, 3), stored);
  f.s.sim.takeReceived();
  const int dumpsBefore = f.s.sim.dumpsReceived().size();
  EXPECT_EQ(fileOp->recallLibrary(5, 8191), 0);
  EXPECT_EQ(gateOf(f, 3), stored);
  EXPECT_TRUE(f.s.server->documentDirty());
  for (int i = 0; i < 500 && f.s.sim.dumpsReceived().size() == dumpsBefore; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    f.s.sim.flush(10);
  }
  f.s.sim.flush();
  const QList<QPair<char, int>> dumps = f.s.sim.dumpsReceived().mid(dumpsBefore);
  ASSERT_EQ(dumps.size(), 1);
  EXPECT_EQ(dumps[0].first, 'G');
  EXPECT_EQ(f.s.sim.payload('G', dumps[0].second), current);
  EXPECT_TRUE(f.s.receivedWithStatus(0x10).isEmpty());  // no parameter changes

  // An empty item recalls nothing.
  EXPECT_EQ(fileOp->recallLibrary(6, 8191), kMemNoData);
}

// Every single edit of the console automix library, with the message it
// sends: store only asks the console (0x1020 with module and channel), swap
// and insert send the index table, the others their library function.
TEST(LibraryOperators, AutomixEditsAndTheirMessages) {
  struct Row {
    const char* name;
    int code;   // function code, or 0 for the index table
    int entry;  // entry the message names
    std::function<MemStatus(CLibOperatorBasic*)> edit;
    std::function<void(LibFixture&, CLibOperatorBasic*)> check;
  };
  const QList<Row> rows = {
      {"store", 0x1020, 4, [](CLibOperatorBasic* op) { return op->storeLibrary(4); },
       [](LibFixture&, CLibOperatorBasic* op) { EXPECT_FALSE(op->hasValidData(4)); }},
      {"swap", 0, -1, [](CLibOperatorBasic* op) { return op->swapLibrary(op, 1, 2); },
       [](LibFixture&, CLibOperatorBasic* op) {
         EXPECT_EQ(op->getTitle(1).trimmed(), QStringLiteral("Take two"));
         EXPECT_EQ(op->getTitle(2).trimmed(), QStringLiteral("Take one"));
       }},
      // Entries 1-2 move before entry 4: they land at 2-3.
      {"insert", 0, -1, [](CLibOperatorBasic* op) { return op->insertLibrary(1, 4, 2); },
       [](LibFixture&, CLibOperatorBasic* op) {
         EXPECT_FALSE(op->hasValidData(1));
         EXPECT_EQ(op->getTitle(2).trimmed(), QStringLiteral("Take one"));
         EXPECT_EQ(op->getTitle(3).trimmed(), QStringLiteral("Take two"));
       }},
      {"recall", 0x1000, 2, [](CLibOperatorBasic* op) { return op->recallLibrary(2, 8191); },
       [](LibFixture& f, CLibOperatorBasic*) {
         std::lock_guard<std::recursive_mutex> g(f.s.server->mutex());
         EXPECT_EQ(automixOf(f)->GetCurrentDataSize(), uint32_t(1024 + 3000));
       }},
      {"clear", 0x1060, 1, [](CLibOperatorBasic* op) { return op->clearLibrary(1, false); },
       [](LibFixture&, CLibOperatorBasic* op) { EXPECT_FALSE(op->hasValidData(1)); }},
      {"protect", 0x1400, 2, [](CLibOperatorBasic* op) { return op->setProtect(2, true); },
       [](LibFixture&, CLibOperatorBasic* op) { EXPECT_TRUE(op->getProtect(2)); }},
      {"title", 0x1040, 1,
       [](CLibOperatorBasic* op) { return op->setTitle(1, QStringLiteral("Mix A")); },
       [](LibFixture&, CLibOperatorBasic* op) {
         EXPECT_EQ(op->getTitle(1).trimmed(), QStringLiteral("Mix A"));
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LibFixture f;
    f.console->setLibTitles(11);
    f.console->setRowNumber(16);
    CLibOperatorBasic* op = f.console->libOperator();
    ASSERT_NE(op, nullptr);
    putAutomix(f, 1, automixBlob("Take one", 5000, 3));
    putAutomix(f, 2, automixBlob("Take two", 3000, 5));
    f.s.sim.flush();
    f.s.sim.takeReceived();
    EXPECT_EQ(row.edit(op), kMemNoError);
    f.s.sim.flush();
    row.check(f, op);
    const QList<QByteArray> functions = f.s.receivedWithStatus(0x10);
    if (row.code == 0) {
      // One automix index table (position 11), no function message.
      ASSERT_EQ(functions.size(), 1);
      EXPECT_EQ(uint8_t(functions[0][5]), 0x13);
      EXPECT_EQ(uint8_t(functions[0][6]), 11);
      continue;
    }
    const QList<QByteArray> sent = functionMessages(f.s, row.code);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(functions.size(), 1);
    EXPECT_EQ(uint8_t(sent[0][6]) & 0x1F, 11);  // the automix position
    EXPECT_EQ(functionEntry(sent[0]), f.s.server->convertIndexToParamChng(11, row.entry));
    const QByteArray ops = functionOperands(sent[0]);
    if (row.code == 0x1020 || row.code == 0x1000) {
      // Module 0, channel 0 of the automix, as the console's target number.
      const int t = f.s.server->convertChToParamChng(11, 0, 0);
      EXPECT_EQ(ops, QByteArray().append(char((t >> 7) & 0x7F)).append(char(t & 0x7F)));
    } else if (row.code == 0x1400) {
      EXPECT_EQ(ops, QByteArray().append('\0').append('\1'));
    } else if (row.code == 0x1040) {
      EXPECT_EQ(ops, QByteArray("Mix A").leftJustified(16, ' '));
    } else {
      EXPECT_TRUE(ops.isEmpty());
    }
  }
}
