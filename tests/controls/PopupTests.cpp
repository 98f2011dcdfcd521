// The grid popup selector: the lazy table load, selection and model values,
// value mappings, grouping, keys, the confirmations by confirmKind, the
// channel selector, closing and placement; and the patch-point names and the
// two conflict questions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <functional>

#include "controls/HardwareWidget.h"
#include "controls/PatchNames.h"
#include "controls/Popup.h"
#include "resources/Resources.h"
#include "shell/Fonts.h"
#include "shell/MessageBox.h"
#include "tests/support/ControlsTestSupport.h"
#include "tests/support/WholeDots.h"

namespace {

using namespace NS_PatchNames;

// Answers every question box with a scripted function and records the texts.
class Questions {
 public:
  // Installs a lambda that holds a pointer to this object and keeps the function it replaces. The
  // object must therefore stay at one address until the destructor puts the old function back.
  Questions() {
    m_previous = NS_Shell::setMessageBoxFunction(
        [this](QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
               QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def,
               QMessageBox::StandardButton escape) {
          texts << text;
          icons << icon;
          parents << parent;
          defaults << def;
          escapes << escape;
          // The parameter hides the member of the same name, so the list has to be reached through
          // this.
          this->buttons << buttons;
          titles << title;
          // Runs after the call is recorded and before the answer is read. A test can use it to
          // act as if something happened while the box is open, or even to change the answer.
          if (during) during();
          return answer;
        });
  }
  ~Questions() { NS_Shell::setMessageBoxFunction(m_previous); }
  QStringList texts, titles;
  QList<QMessageBox::Icon> icons;
  QList<QWidget*> parents;
  QList<QMessageBox::StandardButton> defaults, escapes;
  QList<QMessageBox::StandardButtons> buttons;
  // A test that sets no answer confirms whatever question comes up.
  QMessageBox::StandardButton answer = QMessageBox::Yes;
  std::function<void()> during;

 private:
  NS_Shell::MessageBoxFunction m_previous;
};

// Builds n entries such as "A0;B1;C2". The letter repeats after 26 entries (entry 26 is "A26"),
// and the number keeps the entries distinct.
QString letters(int n) {
  QStringList t;
  for (int i = 0; i < n; ++i) t << QString(QChar('A' + i % 26)) + QString::number(i);
  return t.join(QLatin1Char(';'));
}

// Fixture for the bound popups. Its questions member scripts the message boxes for the length of
// each test, so a question gets an answer without a modal box. As a member it is destroyed before
// the ControlsFixture base, which puts the old message function back first.
class Popup : public ::testing::Test, public ControlsFixture {
 protected:
  // A popup bound to the input patch of channel 3 (element 105), with choices.
  CPopup* make(const QString& labels = QStringLiteral("NONE;A;B;C;D;E"), int value = 0) {
    // The model value is set before the popup exists. reloadMemoryAPIValues() then brings it in as
    // the starting selection, and the MIDI queue is cleared so that a test counts just the
    // messages it causes itself.
    consoleWrite(105, 0, 3, value);
    auto* p = new CPopup(window.get(), "inPatch");
    p->setLabels(labels);
    p->setNamedAddress(QStringLiteral("FEkChannelInput/kChannelIn"));
    server->assignServerChannel(p, 3);
    p->reloadMemoryAPIValues();
    midi->clear();
    return p;
  }
  // Preference 6 is the switch that decides whether kind 150 asks its question.
  void setConfirmation(bool on) { server->preferences().setProperty(6, on ? 1 : 0); }
  CPopupItem* open(CPopup* p) {
    p->dynamicPopup();
    return p->popupWindow();
  }
  // Presses a choice the way a click would. A failed ASSERT leaves this helper but not the calling
  // test.
  void choose(CPopupItem* item, int index) {
    ASSERT_TRUE(item && item->label(index));
    item->label(index)->customPressed();
    // Deferred deletions normally wait for the event loop, which these tests do not run. Sending
    // them here lets the caller check right away that the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  Questions questions;
};

// The sign of the table id records the state: 50 is still to be loaded, -50 is loaded. A selection
// made without a server leaves it at 50, so the load is put off until a later selection finds a
// server.
TEST_F(Popup, TableLoadsOnceOnFirstUse) {
  auto* p = new CPopup(window.get(), "table");
  p->setTableId(50);
  QSignalSpy ids(p, &CPopup::updateTableId);
  p->setSelection(1);  // no server yet: nothing loads
  EXPECT_EQ(50, p->tableId());
  p->assignServer(server.get(), 0);
  p->setSelection(1);
  EXPECT_EQ(-50, p->tableId());
  EXPECT_EQ(server->maxStringIndex(50), p->count());
  p->setSelection(2);
  // The spy was created after setTableId(), so that call is not in the count. Counting from 0,
  // emission 1 still carries 50 and emission 2 carries -50, so a listener sees the sign change
  // between them.
  ASSERT_EQ(3, ids.count());
  EXPECT_EQ(50, ids.at(1).at(0).toInt());
  EXPECT_EQ(-50, ids.at(2).at(0).toInt());
  EXPECT_EQ(p->labelList().at(2), p->text());
}

TEST_F(Popup, SelectionWritesTheValueAndModelValuesOnlyShow) {
  CPopup* p = make(QStringLiteral("NONE;A;B;C;D;E"), 2);
  EXPECT_EQ(2, p->selection());
  EXPECT_EQ(QStringLiteral("B"), p->text());
  // selectionChanged is overloaded, so a plain member pointer would be ambiguous. The string form
  // names each signature.
  QSignalSpy changed(p, SIGNAL(selectionChanged(int)));
  QSignalSpy changedWith(p, SIGNAL(selectionChanged(int, CPopup*)));
  p->setSelection(2);  // the current one: nothing
  EXPECT_EQ(0, changed.count());
  p->setSelection(4);
  EXPECT_EQ(4, model(105, 0, 3));
  ASSERT_EQ(1, changed.count());
  EXPECT_EQ(1, changedWith.count());
  settle();
  // One choice makes one message. take() also has to empty the queue, or the check after the
  // console write below would find this message again.
  EXPECT_EQ(1, midi->take().size());
  // A console value shows without being sent back.
  consoleWrite(105, 0, 3, 1);
  EXPECT_EQ(QStringLiteral("A"), p->text());
  EXPECT_TRUE(midi->take().isEmpty());
  // Outside the list: the old text stays; ignored selections write nothing.
  consoleWrite(105, 0, 3, 40);
  EXPECT_EQ(QStringLiteral("A"), p->text());
  // Six labels have indexes 0 to 5, so -1 and 6 lie just outside on either side. Index 3 is valid,
  // but the popup is disabled by then. The model keeping 40 proves that none of the three calls
  // wrote.
  p->setSelection(-1);
  p->setSelection(6);
  p->setEnabled(false);
  p->setSelection(3);
  EXPECT_EQ(40, model(105, 0, 3));
}

// With the window open, a console value has to move both the selected item and the palettes:
// button 4 becomes selected and button 2 goes back to normal. eProcessDefault then writes the
// parameter's default to the model and shows it.
TEST_F(Popup, ProcessFollowsTheModelIntoAnOpenWindowAndResets) {
  CPopup* p = make(QStringLiteral("NONE;A;B;C;D;E"), 2);
  CPopupItem* item = open(p);
  ASSERT_EQ(2, item->selectedItem());
  consoleWrite(105, 0, 3, 4);
  EXPECT_EQ(4, item->selectedItem());
  EXPECT_EQ(CPopupLabel::eSelected, item->label(4)->shownPalette());
  EXPECT_EQ(CPopupLabel::eNormal, item->label(2)->shownPalette());
  item->cancelClose();
  p->process(nullptr, eProcessDefault, 0);
  // The default is read from the server, so the test does not depend on its actual value.
  const int def = server->getIndParamDefault(105, 0, 3);
  EXPECT_EQ(def, model(105, 0, 3));
  EXPECT_EQ(def, p->selection());
}

TEST_F(Popup, RemovingEntriesAndRemappingValues) {
  CPopup* p = make(QStringLiteral("A;B;C;D;E;F"));
  // Removes from the end forward, so the positions still to be removed do not shift: taking 5, 4
  // and 3 from A to F leaves A, B and C.
  for (int position : {5, 4, 3}) p->removeMenuEntry(position);
  EXPECT_EQ(QStringLiteral("A;B;C"), p->labels());
  EXPECT_EQ(QList<int>({0, 1, 2}), p->mapping());
  // Index 7 lies past the three mapped entries, and the fallback value is 0.
  EXPECT_EQ(0, p->calculateValueFromIndex(7));
  p->removeMenuEntry(9);
  EXPECT_EQ(3, p->count());

  QStringList many;
  QList<int> identity;
  // Forty-nine numbers, 0 to 48, at the same positions. The "x" added below becomes position 49 of
  // a list of 50.
  for (int i = 0; i <= 48; ++i) {
    many << QString::number(i);
    identity << i;
  }
  // A mapping outlives setLabels(), so the old one with three entries has to be dropped before the
  // new list is set. Otherwise hasMapping() would still be true below.
  p->mappingsDelete();
  p->setLabels(many.join(QLatin1Char(';')) + QStringLiteral(";x"));
  p->removeMenuEntry(60);  // past the list: no mapping is made
  EXPECT_FALSE(p->hasMapping());
  p->removeMenuEntry(49);  // identity mapping, then "x" and 49 go
  EXPECT_EQ(many.join(QLatin1Char(';')), p->labels());
  ASSERT_EQ(identity, p->mapping());
  // The arguments are first index, last index and first value. Indexes 33 to 48 get the 16 values
  // 25 to 40, then indexes 25 to 32 get the 8 values 41 to 48.
  p->reMapping(33, 48, 25);
  p->reMapping(25, 32, 41);
  // In index order: 25 untouched values, then 8, then 16, which makes 49. Each value still occurs
  // once, so the lookup from value to index has one answer.
  QList<int> expected;
  for (int i = 0; i <= 24; ++i) expected << i;
  for (int i = 41; i <= 48; ++i) expected << i;
  for (int i = 25; i <= 40; ++i) expected << i;
  EXPECT_EQ(expected, p->mapping());
  p->reMapping(10, 10, 0);  // from not below to: nothing
  EXPECT_EQ(expected, p->mapping());
  // Value and index follow the mapping both ways.
  EXPECT_EQ(41, p->calculateValueFromIndex(25));
  EXPECT_EQ(25, p->indexOfValue(41));
  // A value that the mapping does not hold has no index, which is reported as -1.
  EXPECT_EQ(-1, p->indexOfValue(99));
}

TEST_F(Popup, IndexesOutsideTheListOrMappingAreSafe) {
  CPopup* p = make(QStringLiteral("A;B;C"));
  p->removeMenuEntry(2);  // mapping 0, 1 for A, B
  ASSERT_EQ(QList<int>({0, 1}), p->mapping());
  // The list grows again; the mapping stays shorter.
  p->setLabels(QStringLiteral("A;B;C;D"));
  // Index 3 is in the list of four but past the mapping of two, so the value falls back to 0
  // instead of reading beyond the mapping.
  EXPECT_EQ(0, p->calculateValueFromIndex(3));
  // Position 3 has a label but no mapping entry, so nothing is removed and the list keeps its four
  // labels.
  p->removeMenuEntry(3);
  EXPECT_EQ(4, p->count());
  // A selection past the list marks no button and applies nothing.
  p->setSelectText(7);
  EXPECT_EQ(-1, p->selection());
  // Without a mapping the out-of-range selection takes another path, so it is tried again before
  // the window opens.
  p->mappingsDelete();
  p->setSelectText(9);
  CPopupItem* item = open(p);
  ASSERT_TRUE(item);
  for (int i = 0; i < item->labelCount(); ++i)
    EXPECT_NE(CPopupLabel::eSelected, item->label(i)->shownPalette());
  // An index past the buttons and a negative one must both be ignored by the open window.
  item->updateSelected(42);
  item->updateSelected(-1);
  item->cancelClose();
  // An empty list: value 0, no text.
  auto* empty = new CPopup(window.get());
  EXPECT_EQ(0, empty->calculateValueFromIndex(0));
  empty->enabledChange(false);
  EXPECT_TRUE(empty->text().isEmpty());
  // An empty list still opens a window, one with no buttons in it.
  empty->dynamicPopup();
  ASSERT_TRUE(empty->popupWindow());
  EXPECT_EQ(0, empty->popupWindow()->labelCount());
}

TEST_F(Popup, GroupingSplitsChoicesIntoBlocksOfRows) {
  // The override lists group sizes. The last size repeats until the choices run out: 1, 32 and 8
  // cover 41 of 57, so two more groups of 8 follow. A size above what is left is cut (10 becomes
  // 4), and "x" and "-3" each count as 1. A group wider than the columns is spread evenly over its
  // rows: 13 in 12 columns gives 7 and 6, not 12 and 1.
  struct Case {
    int choices;
    int columns;
    QString override;
    QVector<int> groups;
    QVector<int> rows;
  } cases[] = {
      {57, 8, QStringLiteral("1;32;8"), {1, 32, 8, 8, 8}, {1, 8, 8, 8, 8, 8, 8, 8}},
      {13, 12, QStringLiteral("13"), {13}, {7, 6}},
      {4, 3, QStringLiteral("10"), {4}, {2, 2}},
      {5, 4, QStringLiteral("2;x;-3"), {2, 1, 1, 1}, {2, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    CPopup* p = make(letters(c.choices));
    p->setColumnsCount(c.columns);
    p->setGrouping(true);
    p->setGroupOverride(c.override);
    CPopupItem* item = open(p);
    ASSERT_TRUE(item);
    EXPECT_EQ(c.groups, item->groups()) << c.override.toStdString();
    QVector<int> rows;
    // The next choice expected. Walking the grid row by row must meet the choices in list order,
    // while negative cells are blanks.
    int next = 0;
    for (const QVector<int>& row : item->gridTable()) {
      int filled = 0;
      for (int i : row)
        if (i >= 0) {
          EXPECT_EQ(next++, i);
          ++filled;
        }
      // Short rows are padded with blanks, so the row length is the column count whatever the
      // group size.
      EXPECT_EQ(c.columns, row.size());
      rows << filled;
    }
    EXPECT_EQ(c.rows, rows) << c.override.toStdString();
    // Together with the order check above, this shows that each choice was placed exactly once.
    EXPECT_EQ(c.choices, next);
    item->cancelClose();
  }
  // No override: groups by shared prefix.
  CPopup* p = make(QStringLiteral("A1;A2;B1"));
  p->setGrouping(true);
  CPopupItem* item = open(p);
  EXPECT_EQ(QVector<int>({2, 1}), item->groups());
  item->cancelClose();
  // With a match count of 0, AX, AY and AZ still form one group and B stands alone.
  p->setgroupMatchCnt(0);
  p->setLabels(QStringLiteral("AX;AY;AZ;B"));
  item = open(p);
  EXPECT_EQ(QVector<int>({3, 1}), item->groups());
}

TEST_F(Popup, KeysMoveTheHighlightAndChoose) {
  CPopup* p = make(letters(10));  // rows of 4: 0-3, 4-7, 8-9
  p->setColumnsCount(4);
  p->setSelection(0);
  CPopupItem* item = open(p);
  ASSERT_TRUE(item);
  // Left and Right walk the list and wrap: 0 to 9 and back. Down and Up stay in a column until it
  // ends, then go on in the next or previous one. From 1, Down gives 5 and 9, then 2 at the top of
  // the next column. Up retraces 9, 5, 1 and then goes to 8, the bottom of the first column.
  struct Step {
    int key;
    int highlighted;
  } steps[] = {{Qt::Key_Left, 9}, {Qt::Key_Right, 0}, {Qt::Key_Right, 1}, {Qt::Key_Down, 5},
               {Qt::Key_Down, 9}, {Qt::Key_Down, 2},  {Qt::Key_Up, 9},    {Qt::Key_Up, 5},
               {Qt::Key_Up, 1},   {Qt::Key_Up, 8}};
  for (const Step& s : steps) {
    sendKey(item, s.key);
    EXPECT_EQ(s.highlighted, item->highlightedItem()) << s.key;
    EXPECT_EQ(CPopupLabel::eHover, item->label(s.highlighted)->shownPalette());
  }
  // The previous highlight got its palette back.
  EXPECT_EQ(CPopupLabel::eNormal, item->label(1)->shownPalette());
  QSignalSpy closed(p, &CPopup::closePopup);
  // Return chooses the highlighted item 8. The popup has no mapping, so the model value equals the
  // index.
  sendKey(item, Qt::Key_Return);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(8, model(105, 0, 3));
  EXPECT_EQ(1, closed.count());
  EXPECT_FALSE(p->popupWindow());
  // Each opening starts its highlight at the current selection, so one step to the right goes from
  // 8 to 9 with Enter, then wraps from 9 to 0 with Space.
  for (int key : {Qt::Key_Enter, Qt::Key_Space}) {
    item = open(p);
    sendKey(item, Qt::Key_Right);
    sendKey(item, key);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(0, model(105, 0, 3));  // 8 -> 9 -> 0
}

TEST_F(Popup, ConfirmKindsDecideTheQuestion) {
  // Kind 0 asks nothing, even with the preference on. Kind 150 asks when the preference is on, and
  // kind 1000 asks with it off too. Choosing the current entry asks nothing for either kind. Kind
  // 2000 addresses the hardware widget and leaves the model value alone.
  struct Case {
    int kind;
    bool preference;
    int choice;  // list index chosen; the selection is 1
    QMessageBox::StandardButton answer;
    QString question;  // empty: none asked
    int value;         // model value afterwards
  } cases[] = {
      {0, true, 3, QMessageBox::No, QString(), 3},
      {2000, false, 3, QMessageBox::No, QString(), 1},  // no hardware widget: nothing moves
      {150, false, 3, QMessageBox::No, QString(), 3},
      {150, true, 3, QMessageBox::No, QStringLiteral("Change Patch?"), 1},
      {150, true, 3, QMessageBox::Yes, QStringLiteral("Change Patch?"), 3},
      {150, true, 1, QMessageBox::Yes, QString(), 1},
      {1000, false, 1, QMessageBox::Yes, QString(), 1},
      {1000, false, 2, QMessageBox::No, QStringLiteral("Change Surround Mode?"), 1},
      {1000, false, 2, QMessageBox::Yes, QStringLiteral("Change Surround Mode?"), 2},
  };
  for (const Case& c : cases) {
    // make() writes 1 to the model again, so each case starts from selection 1 whatever the case
    // before it chose.
    CPopup* p = make(QStringLiteral("NONE;A;B;C;D;E"), 1);
    p->confirmKind = c.kind;
    setConfirmation(c.preference);
    // The recorder lives for the whole test. Clearing the texts makes their count apply to this
    // case; the other lists keep growing, so they are read with last().
    questions.texts.clear();
    questions.answer = c.answer;
    QSignalSpy closed(p, &CPopup::closePopup);
    choose(open(p), c.choice);
    const QString label = QStringLiteral("kind %1 choice %2").arg(c.kind).arg(c.choice);
    EXPECT_EQ(c.value, model(105, 0, 3)) << label.toStdString();
    EXPECT_FALSE(p->popupWindow());
    // The window closes and reports it once on every path, also when the answer is No.
    EXPECT_EQ(1, closed.count());
    if (c.question.isEmpty()) {
      EXPECT_TRUE(questions.texts.isEmpty()) << label.toStdString();
      continue;
    }
    ASSERT_EQ(1, questions.texts.size()) << label.toStdString();
    EXPECT_EQ(c.question, questions.texts.last());
    EXPECT_EQ(QMessageBox::Question, questions.icons.last());
    // No is both the default and the escape button, so a stray Enter or Escape keeps the current
    // value.
    EXPECT_EQ(QMessageBox::No, questions.defaults.last());
    EXPECT_EQ(QMessageBox::No, questions.escapes.last());
    EXPECT_EQ(server->componentName(), questions.titles.last());
    EXPECT_EQ(p, questions.parents.last());
    // The hold on window commands during a question has to be released after either answer.
    EXPECT_EQ(0, server->windowCommandHold());
  }
}

TEST_F(Popup, InsertOutAndEffectOutputQuestions) {
  // The channel popup of a window whose hardware widget shows channel 56.
  auto* hw = new CHardwareWidget(window.get(), "HARDWARE");
  hw->assignServer(server.get(), 0);
  hw->setPinned(true);
  // The hardware widget's channel names the source in the question: channel 56 appears as
  // STEREO-L.
  hw->changeChannel(56);
  ASSERT_EQ(56, hw->currentChannel());
  consoleWrite(109, 2, 0, 31);
  CPopup* p = make(QStringLiteral("NONE;SLOT1-1;SLOT1-2;SLOT1-3;SLOT1-4"), 0);
  p->confirmKind = 500;
  setConfirmation(false);
  questions.answer = QMessageBox::No;
  // SLOT1-3 already holds value 31, which is shown as "Ins_Out CH1". That conflict brings up the
  // question although the preference is off.
  choose(open(p), 3);
  ASSERT_EQ(1, questions.texts.size());
  EXPECT_EQ(QStringLiteral("Change Patch? STEREO-L Insert OUT : SLOT1-3\nIns_Out CH1 Already "
                           "Patched to SLOT1-3."),
            questions.texts.last());
  EXPECT_EQ(0, model(105, 0, 3));
  // No conflict and no preference: applied without a question.
  choose(open(p), 1);
  EXPECT_EQ(1, questions.texts.size());
  EXPECT_EQ(1, model(105, 0, 3));
  // Already patched: the cancel line is added.
  questions.answer = QMessageBox::Yes;
  // The popup now stands on entry 1, not NONE, so a further choice would cancel an existing patch
  // and is asked about. SLOT1-2 has no conflict, so the middle line of the text stays empty.
  choose(open(p), 2);
  ASSERT_EQ(2, questions.texts.size());
  EXPECT_EQ(QStringLiteral("Change Patch? STEREO-L Insert OUT : SLOT1-2\n\nCancel the Existing "
                           "STEREO-L Insert-Out Patch."),
            questions.texts.last());
  EXPECT_EQ(2, model(105, 0, 3));

  // Effect output 11 (FX2-OUT2) to channel 1 input, which holds AD5.
  consoleWrite(105, 0, 0, 5);
  // Kind 411 is 400 plus the effect output, here 11.
  p->confirmKind = 411;
  // Back to NONE, or the question would gain the cancel line. setSelection() itself asks nothing:
  // the count goes from 2 to 3 with the choice below.
  p->setSelection(0);
  questions.answer = QMessageBox::No;
  choose(open(p), 1);
  ASSERT_EQ(3, questions.texts.size());
  EXPECT_EQ(QStringLiteral("Change Patch? FX2-OUT2 : SLOT1-1\nAD5 Already Patched to SLOT1-1."),
            questions.texts.last());
}

TEST_F(Popup, AConsoleChangeDuringTheQuestionAppliesNothing) {
  CPopup* p = make(QStringLiteral("NONE;A;B;C"), 1);
  p->confirmKind = 150;
  setConfirmation(true);
  questions.answer = QMessageBox::Yes;
  // The layer changes while the box is open: the window is closed and
  // deleted, with the pressed button.
  questions.during = [p] {
    // The pressed button's handler is still on the call stack when its window is deleted. After
    // the question returns, the popup must find out that the window is gone before using it.
    CPopupItem* item = p->popupWindow();
    item->cancelClose();
    delete item;
  };
  QSignalSpy closed(p, &CPopup::closePopup);
  choose(open(p), 3);
  // The answer was Yes, yet the value stays at 1: once its window has gone, the choice is dropped.
  EXPECT_EQ(1, model(105, 0, 3));
  EXPECT_EQ(0, server->windowCommandHold());
  // cancelClose() and the end of the interrupted choice together report a single close.
  EXPECT_EQ(1, closed.count());
  // The owner itself goes away.
  questions.during = [p] { delete p; };
  // A QPointer turns null when its object is destroyed, so these two can be tested after the popup
  // has deleted itself and its window.
  QPointer<CPopup> guard(p);
  CPopupItem* item = open(p);
  QPointer<CPopupItem> itemGuard(item);
  choose(item, 2);
  EXPECT_FALSE(guard);
  EXPECT_FALSE(itemGuard);
  EXPECT_EQ(1, model(105, 0, 3));
  // The hold has to be released even though the popup that took it no longer exists.
  EXPECT_EQ(0, server->windowCommandHold());
}

TEST_F(Popup, ARealModalQuestionIsAnswered) {
  // An empty function takes the script out, so a real QMessageBox appears and blocks choose()
  // until it is answered.
  NS_Shell::MessageBoxFunction scripted = NS_Shell::setMessageBoxFunction({});
  CPopup* p = make(QStringLiteral("NONE;A;B;C"), 1);
  p->confirmKind = 1000;
  bool noIsDefault = false;
  QStringList keys;
  // Queued before the choice, because choose() does not return while the box is open. The timer
  // fires inside the box's own event loop and clicks Yes from there.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_TRUE(box);
    EXPECT_EQ(1, server->windowCommandHold());
    // Recorded while the box exists and compared after it has closed.
    noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
    keys << box->button(QMessageBox::Yes)->text() << box->button(QMessageBox::No)->text();
    box->button(QMessageBox::Yes)->click();
  });
  choose(open(p), 3);
  NS_Shell::setMessageBoxFunction(scripted);
  EXPECT_TRUE(noIsDefault);
  // Plain "Yes" and "No", as on the pairing's question: no underlined mnemonic.
  EXPECT_EQ(QStringList({QStringLiteral("Yes"), QStringLiteral("No")}), keys);
  EXPECT_EQ(3, model(105, 0, 3));
  EXPECT_EQ(0, server->windowCommandHold());
}

TEST_F(Popup, ChannelSelectorMovesTheHardwareWidget) {
  auto* hw = new CHardwareWidget(window.get(), "HARDWARE");
  hw->assignServer(server.get(), 0);
  hw->setPinned(true);
  CPopup* p = make(letters(58), 0);
  p->setHardwareProxy(hw);
  p->setSelection(12);
  EXPECT_EQ(12, hw->currentChannel());
  // With a hardware proxy set, a selection moves the widget's channel and leaves the popup's own
  // parameter untouched.
  EXPECT_EQ(0, model(105, 0, 3));
  hw->changeChannel(20);
  EXPECT_EQ(20, p->selection());
  consoleWrite(105, 0, 3, 5);  // model updates are ignored
  EXPECT_EQ(20, p->selection());
  // Removing the proxy cuts the link: channel 21 no longer reaches the popup, which stays at 20.
  p->setHardwareProxy(nullptr);
  hw->changeChannel(21);
  EXPECT_EQ(20, p->selection());
  // confirmKind 2000: the window's own hardware widget moves.
  p->confirmKind = 2000;
  choose(open(p), 30);
  EXPECT_EQ(30, hw->currentChannel());
}

TEST_F(Popup, PressingAgainReplacesTheWindowAndClosingReleases) {
  CPopup* p = make();
  QSignalSpy closed(p, &CPopup::closePopup);
  QPointer<CPopupItem> first = open(p);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isVisible());
  CPopupItem* second = open(p);
  // Nothing has sent the deferred deletions yet, so the first window must already be destroyed
  // when the second open() returns.
  EXPECT_FALSE(first);
  EXPECT_EQ(second, p->popupWindow());
  second->close();
  // The count covers both windows: replacing the first one reports no close, closing the second
  // reports one.
  EXPECT_EQ(1, closed.count());
  // Without a server a choice is applied and only shown.
  auto* unbound = new CPopup(window.get());
  unbound->setLabels(QStringLiteral("X;Y"));
  choose(open(unbound), 1);
  EXPECT_EQ(QStringLiteral("Y"), unbound->text());
}

TEST_F(Popup, TheWindowStaysOnScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  window->move(0, 0);
  CPopup* p = make(letters(24));
  p->setColumnsCount(12);
  // The button ends at the right edge of the screen and is 60 pixels wide, while the window holds
  // 12 columns. It has to move left to fit.
  p->setGeometry(screen.width() - 60, 40, 60, 20);
  window->show();
  CPopupItem* item = open(p);
  // QRect::right() is the last column inside the rectangle, so equality still means on screen.
  EXPECT_LE(item->frameGeometry().right(), screen.right());
  EXPECT_GE(item->frameGeometry().left(), screen.left());
  item->cancelClose();
  // A button partly off every screen: the nearest screen takes the window.
  p->setGeometry(-200, screen.height() + 100, 60, 20);
  item = open(p);
  EXPECT_TRUE(screen.contains(item->frameGeometry()));
}

TEST(PatchNames, SourceNames) {
  // Each row carries its own formatter, so one loop checks them all. A number without a name comes
  // out as digits ("165", "-3"). Input patches have 16 per slot: SLOT1 starts at 25 and SLOT2 at
  // 41, so SLOT6-IN16 is 25 + 96 - 1 = 120. FX1 and FX2 then take eight outputs each from 121, and
  // FX3 to FX8 two each from 137, ending at 148.
  struct Case {
    QString (*format)(int);
    int value;
    const char* name;
  } cases[] = {
      {formatInsertOutName, 0, "NONE"},
      {formatInsertOutName, 21, "MATRIX1-L"},
      {formatInsertOutName, 22, "MATRIX1-R"},
      {formatInsertOutName, 29, "STEREO-L"},
      {formatInsertOutName, 30, "STEREO-R"},
      {formatInsertOutName, 31, "Ins_Out CH1"},
      {formatInsertOutName, 154, "Ins_Out MATRIX4-R"},
      {formatInsertOutName, 156, "Ins_Out STEREO-R"},
      {formatInsertOutName, 161, "SURR C"},
      {formatInsertOutName, 164, "SURR RS2"},
      {formatInsertOutName, 165, "165"},
      {formatInsertOutName, -3, "-3"},
      {formatTwoTrackOutName, 157, "CR-L"},
      {formatTwoTrackOutName, 158, "CR-R"},
      {formatTwoTrackOutName, 30, "STEREO-R"},
      {formatOutputPatchName, 137, "Ins_Out STEREO-L"},
      {formatOutputPatchName, 139, "FX1-1"},
      {formatOutputPatchName, 140, "FX1-2"},
      {formatOutputPatchName, 141, "FX2-1"},
      {formatOutputPatchName, 154, "FX8-2"},
      {formatOutputPatchName, -1, "-1"},
      {formatInputPatchName, 25, "SLOT1-IN1"},
      {formatInputPatchName, 41, "SLOT2-IN1"},
      {formatInputPatchName, 120, "SLOT6-IN16"},
      {formatInputPatchName, 121, "FX1-OUT1"},
      {formatInputPatchName, 129, "FX2-OUT1"},
      {formatInputPatchName, 137, "FX3-OUT1"},
      {formatInputPatchName, 148, "FX8-OUT2"},
      {formatInputPatchName, 149, "2TRD1-L"},
      {formatInputPatchName, 158, "2TRA2-R"},
      {formatInputPatchName, 166, "BUS8"},
      {formatInputPatchName, 167, "AUX1"},
      {formatInputPatchName, -128, "-128"},
      {insertChannelName, 0, "CH1"},
      {insertChannelName, 35, "Illigal"},
      {insertChannelName, 47, "AUX8"},
      {insertChannelName, 55, "BUS8"},
      {insertChannelName, 57, "STEREO-R"},
      {effectOutputName, 11, "FX2-OUT2"},
  };
  for (const Case& c : cases) EXPECT_EQ(QString::fromLatin1(c.name), c.format(c.value)) << c.name;
}

TEST_F(Popup, QuestionsReadTheChosenDestination) {
  QString text;
  consoleWrite(109, 2, 0, 31);
  // The number after the chosen text is the destination picked, and the one after that is the
  // current selection. The result is true when the destination is taken or a current patch would
  // be cancelled.
  EXPECT_TRUE(insOutPatchQuestion(text, 56, QStringLiteral("S3"), 3, 0, server.get()));
  EXPECT_EQ(QStringLiteral("Change Patch? STEREO-L Insert OUT : S3\nIns_Out CH1 Already Patched "
                           "to S3."),
            text);
  consoleWrite(109, 2, 0, 0);
  // With the destination free the result is false, but the text is still filled in, so a caller
  // can ask anyway when the preference is on.
  EXPECT_FALSE(insOutPatchQuestion(text, 56, QStringLiteral("S3"), 3, 0, server.get()));
  EXPECT_EQ(QStringLiteral("Change Patch? STEREO-L Insert OUT : S3"), text);
  // A long source name and a long chosen text come out whole.
  consoleWrite(110, 0, 1, 5);
  // Far longer than a real label, so a fixed-size text buffer would cut it short. It appears twice
  // in the expected text.
  const QString chosen = QString(300, QLatin1Char('x'));
  EXPECT_TRUE(insOutPatchQuestion(text, 12, chosen, 98, 0, server.get()));
  EXPECT_EQ(
      QStringLiteral("Change Patch? CH13 Insert OUT : %1\nBUS5 Already Patched to %1.").arg(chosen),
      text);
  // 2-track destinations name their sources with the CR names.
  consoleWrite(116, 0, 1, 160);
  EXPECT_TRUE(insOutPatchQuestion(text, 0, QStringLiteral("2T"), 106, 0, server.get()));
  EXPECT_TRUE(text.contains(QStringLiteral("\nCR-R Already")));
  // Effect input destinations (unit 2, port 2); values past the effect ports read nothing.
  consoleWrite(107, 1, 1, 5);
  EXPECT_TRUE(insOutPatchQuestion(text, 0, QStringLiteral("E"), 120, 0, server.get()));
  EXPECT_TRUE(text.contains(QStringLiteral("\nAUX5 Already")));
  consoleWrite(105, 0, 39, 7);
  // Destinations count from 1 because 0 is NONE, so destination 40 reads channel index 39, written
  // just above.
  EXPECT_TRUE(fxOutPatchQuestion(text, 0, QStringLiteral("E"), 40, 0, server.get()));
  EXPECT_TRUE(text.contains(QStringLiteral("\nAD7 Already")));
  // Destination 139 lies past the effect ports, so no source is looked up and no conflict is
  // reported.
  EXPECT_FALSE(insOutPatchQuestion(text, 0, QStringLiteral("E"), 139, 0, server.get()));
  consoleWrite(107, 1, 1, 5);  // effect port 9 = value 232
  EXPECT_TRUE(fxOutPatchQuestion(text, 0, QStringLiteral("E"), 232, 0, server.get()));
  // Value 251 is past the effect ports here. The text is replaced and keeps no conflict line from
  // the call before.
  EXPECT_FALSE(fxOutPatchQuestion(text, 0, QStringLiteral("E"), 251, 0, server.get()));
  EXPECT_EQ(QStringLiteral("Change Patch? FX1-OUT1 : E"), text);
  // Choosing NONE while 3 is patched is no conflict, but it ends an existing patch, so the result
  // is true and the cancel line appears.
  EXPECT_TRUE(fxOutPatchQuestion(text, 0, QStringLiteral("E"), 0, 3, server.get()));
  EXPECT_EQ(QStringLiteral("Change Patch? FX1-OUT1 : E\n\nCancel the Existing FX1-OUT1 Patch."),
            text);
}

// The grid's cells in the window font, in cells of both parities: each
// choice centred from a whole pixel, its dots one tone over the cell's
// ground.
TEST_F(Popup, CellTextsAreWholeDots) {
  // Registered before the font is asked for by name, or Qt would substitute another one and the
  // pixel checks would measure the wrong glyphs.
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  for (int width : {37, 38}) {
    SCOPED_TRACE(width);
    CPopup* p = make(QStringLiteral("NONE;A;-12.5;ST1L;km/h;AUX10"));
    p->setFont(EditorFonts::formFont(QStringLiteral("Orrery Dot Font 1"), 10));
    p->setLabelSize(QSize(width, 16));
    // Built directly on the stack, without opening the popup, since the check needs just the cells
    // and their painting.
    CPopupItem item(p, p->labelList(), nullptr);
    for (int i = 0; i < item.labelCount(); ++i) {
      CPopupLabel* cell = item.label(i);
      ASSERT_NE(cell, nullptr);
      // Inside the cell's black edge: its ground and its text's dots.
      const QImage image = cell->grab().toImage();
      // The rectangle leaves out the edge, one pixel on each side. Two tones mean ground and text;
      // a dot blurred across pixels would add a third.
      EXPECT_EQ(WholeDots::tones(image, cell->rect().adjusted(1, 1, -1, -1)), 2)
          << cell->drawnText().toStdString();
    }
  }
}

// The longest names of the patch tables in the narrow cells a channel strip
// gives them: every text keeps two clear columns inside its cell's edge line,
// whatever its length, so no name runs edge to edge.
TEST_F(Popup, CellTextsStandTwoPixelsInsideTheirEdge) {
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  CPopup* p = make(QStringLiteral("NONE;CH1;INSMTX1L;INSAUX12;STIN4R;INSSTR;FX8-2"));
  p->setFont(EditorFonts::formFont(QStringLiteral("Orrery Dot Font 1"), 8));
  for (const QSize& size : {QSize(44, 15), QSize(40, 15), QSize(60, 20)}) {
    p->setLabelSize(size);
    CPopupItem item(p, p->labelList(), nullptr);
    for (int i = 0; i < item.labelCount(); ++i) {
      CPopupLabel* cell = item.label(i);
      ASSERT_NE(cell, nullptr);
      const QImage image = cell->grab().toImage();
      // Inside the edge line: the ground (its corner) and the text's ink.
      const QRgb ground = image.pixel(1, 1);
      // Starts as a null rectangle and grows to the smallest one holding each pixel that differs
      // from the ground.
      QRect ink;
      for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
          if (image.pixel(x, y) != ground) ink |= QRect(x, y, 1, 1);
      // A cell without ink would leave the rectangle null, and its coordinates would say nothing
      // about the margins.
      ASSERT_FALSE(ink.isNull()) << cell->drawnText().toStdString();
      // Column 0 is the edge line and columns 1 and 2 stay clear, so ink may start at 3.
      EXPECT_GE(ink.left(), 3) << size.width() << " " << cell->drawnText().toStdString();
      // The same margin on the right: in a cell 44 wide, 43 is the edge, 42 and 41 stay clear, and
      // 40 is the last column for ink.
      EXPECT_LE(ink.right(), image.width() - 4)
          << size.width() << " " << cell->drawnText().toStdString();
    }
  }
}

}  // namespace
