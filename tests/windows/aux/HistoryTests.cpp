// The undo history window on the real server's undo store: captions, the
// rows' colours, selection and redo count through undo, redo and new steps,
// going to a row, the store's limit, identical pushes, a second binding and
// snapshots that name nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDataStream>
#include <algorithm>
#include <cmath>

#include "documents/UndoStore.h"
#include "model/NameTable.h"
#include "server/ParamInfo.h"
#include "shell/Fonts.h"
#include "shell/Look.h"
#include "tests/support/ControlsTestSupport.h"
#include "tests/support/Contrast.h"
#include "tests/support/FontChecks.h"
#include "windows/aux/GEQCurve.h"
#include "windows/aux/History.h"
#include "windows/aux/TimeDisplay.h"

namespace {

// A snapshot of one record (the named parameter, channel, value).
QBuffer* snapshot(const char* block, const char* param, int channel, int value) {
  NS_LookupUtility::element_s a;
  EXPECT_TRUE(NS_LookupUtility::lookup(a, block, param)) << block << "/" << param;
  auto* b = new QBuffer;
  b->open(QIODevice::WriteOnly);
  QDataStream s(b);
  s.setVersion(6);
  TParamInfo r;
  r.element = qint16(a.index);
  r.param = a.param;
  r.kind = a.kind;
  r.channel = channel;
  r.value = value;
  TParamInfoWriter(r, &s);
  b->close();
  return b;
}

QBuffer* rawSnapshot(const QByteArray& bytes) {
  auto* b = new QBuffer;
  b->setData(bytes);
  return b;
}

class HistoryWindow : public ::testing::Test, public ControlsFixture {
 protected:
  HistoryWindow() {
    store = dynamic_cast<TUndoStore*>(server->undoStore());
    window.setMemAPI(server.get());
  }
  // A fader step on input channel `channel` (0-based).
  void step(int channel, int value = 100) {
    server->pushUndoObject(snapshot("kInputFader", "kFader", channel, value), true, true, false);
  }
  QStringList rows() const {
    QStringList out;
    for (int i = 0; i < window.historyList->count(); ++i) {
      QListWidgetItem* item = window.historyList->item(i);
      auto* h = dynamic_cast<historyListItem*>(item);
      out << (h ? (h->isDone() ? "red " : "blue ") + h->caption() : item->text());
    }
    return out;
  }
  int current() const { return window.historyList->currentRow(); }
  void select(int row) { window.historyList->setCurrentRow(row); }

  TUndoStore* store = nullptr;
  History window;
};

const QString A = QStringLiteral("Channel [1] : InputFader Fader");
const QString B = QStringLiteral("Channel [2] : InputFader Fader");
const QString C = QStringLiteral("Channel [3] : InputFader Fader");
const QString D = QStringLiteral("Channel [4] : InputFader Fader");

TEST_F(HistoryWindow, Captions) {
  struct Case {
    const char* block;
    const char* param;
    int channel;
    const char* caption;
  } cases[] = {
      {"kGEQ", "kGEQGain5", 2, "Channel [3] : GEQ GEQGain5"},
      {"kEffect", "kEffectParam11", 0, "Channel [1] : Effect EffectParam11"},
      {"kGEQ", "kGEQLimitType", 0, "Channel [1] : GEQ GEQLimitType"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QBuffer> b(snapshot(c.block, c.param, c.channel, 0));
    EXPECT_EQ(QString::fromLatin1(c.caption), History::caption(b->data()));
  }
  // Short, or naming no element: no caption.
  EXPECT_TRUE(History::caption(QByteArray(11, '\0')).isEmpty());
  EXPECT_TRUE(History::caption(QByteArray::fromHex("000000000163000000000000")).isEmpty());
  EXPECT_TRUE(History::caption(QByteArray::fromHex("0000000009ffff0000000000")).isEmpty());
}

TEST_F(HistoryWindow, UndoRedoAndNewSteps) {
  EXPECT_EQ(QStringList{"History Start"}, rows());
  EXPECT_FALSE(window.undoButton->isEnabled());
  step(0), step(1), step(2);
  EXPECT_EQ(QStringList({"History Start", "red " + A, "red " + B, "red " + C}), rows());
  EXPECT_EQ(3, current());

  window.doUndo();
  window.doUndo();
  EXPECT_EQ(QStringList({"History Start", "red " + A, "blue " + B, "blue " + C}), rows());
  EXPECT_EQ(2, window.redoCount());
  EXPECT_EQ(1, current());
  EXPECT_TRUE(window.undoButton->isEnabled());
  EXPECT_TRUE(window.redoButton->isEnabled());

  window.doRedo();
  EXPECT_EQ(QStringList({"History Start", "red " + A, "red " + B, "blue " + C}), rows());
  EXPECT_EQ(1, window.redoCount());
  EXPECT_EQ(2, current());
  window.doUndo();

  step(3);  // the flush removes the blue rows
  EXPECT_EQ(QStringList({"History Start", "red " + A, "red " + D}), rows());
  EXPECT_EQ(0, window.redoCount());
  EXPECT_EQ(2, current());
  EXPECT_FALSE(window.redoButton->isEnabled());
}

// Done rows are red and undone rows blue, in the editor's palette too, on a
// face both read on.
TEST_F(HistoryWindow, DoneRowsRedUndoneRowsBlue) {
  const QPalette before = QApplication::palette();
  QApplication::setPalette(editorPalette());
  step(0), step(1);
  window.doUndo();
  auto* done = dynamic_cast<historyListItem*>(window.historyList->item(1));
  auto* undone = dynamic_cast<historyListItem*>(window.historyList->item(2));
  ASSERT_TRUE(done && undone);
  ASSERT_TRUE(done->isDone());
  ASSERT_FALSE(undone->isDone());
  EXPECT_EQ(QColor(255, 0, 0), done->foreground().color());
  EXPECT_EQ(QColor(0, 0, 255), undone->foreground().color());
  // Redone, the row is red again.
  window.doRedo();
  EXPECT_EQ(QColor(255, 0, 0), undone->foreground().color());
  // Both read at 3:1 or more on the list's pale face in the editor's palette (no dark face
  // gives the blue more than 2.4:1), and on the selected row's ground.
  History fresh(nullptr, "History");
  for (const History* w : {&window, &fresh}) {
    const QColor face = w->historyList->viewport()->palette().color(QPalette::Base);
    for (const QColor& ground : {face, QColor(History::kSelectedGround)}) {
      EXPECT_GE(contrastRatio(QColor(0, 0, 255), ground), 3.0) << qPrintable(ground.name());
      EXPECT_GE(contrastRatio(QColor(255, 0, 0), ground), 3.0) << qPrintable(ground.name());
    }
    // The plain row's ink reads on the face too.
    EXPECT_GE(contrastRatio(w->historyList->palette().color(QPalette::Text), face), 4.5);
  }
  // The selected row keeps its own colour (the current done row red, an undone one blue) on a
  // ground that stands out from the face.
  window.resize(300, 360);
  window.doUndo();
  for (int row : {1, 2}) {
    select(row);
    const QColor own = row == 1 ? QColor(255, 0, 0) : QColor(0, 0, 255);
    const QRect r = window.historyList->visualItemRect(window.historyList->item(row));
    const QImage list = window.historyList->viewport()->grab().toImage();
    int inOwn = 0, inHighlight = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor c = list.pixelColor(x, y);
        inOwn += c == own;
        inHighlight += c == window.historyList->palette().color(QPalette::HighlightedText);
      }
    EXPECT_GT(inOwn, 20) << "row " << row;
    EXPECT_EQ(0, inHighlight) << "row " << row;
    EXPECT_NE(list.pixelColor(r.center().x(), r.top()),
              window.historyList->palette().color(QPalette::Base))
        << "row " << row;
  }
  // Row text stands clear of the face's left edge, as on a display, not at a stock list's
  // margin.
  {
    const QRect r = window.historyList->visualItemRect(window.historyList->item(0));
    const QImage list = window.historyList->viewport()->grab().toImage();
    const QColor face = window.historyList->palette().color(QPalette::Base);
    int firstInk = r.right();
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x < firstInk; ++x)
        if (list.pixelColor(x, y) != face) firstInk = x;
    EXPECT_GE(firstInk - r.left(), 6);
  }
  // The face lies in a bevelled well of the editor's edges, not a stock frame: dark above
  // and left, light below and right, two pixels each.
  fresh.resize(300, 360);
  const QImage shot = fresh.historyList->grab().toImage();
  const QPalette& pal = fresh.historyList->palette();
  const int w = shot.width(), h = shot.height();
  for (const QPoint& at : {QPoint(w / 2, 0), QPoint(w / 2, 1), QPoint(0, h / 2), QPoint(1, h / 2)})
    EXPECT_EQ(pal.color(QPalette::Dark), shot.pixelColor(at)) << at.x() << "," << at.y();
  for (const QPoint& at :
       {QPoint(w / 2, h - 1), QPoint(w / 2, h - 2), QPoint(w - 1, h / 2), QPoint(w - 2, h / 2)})
    EXPECT_EQ(pal.color(QPalette::Light), shot.pixelColor(at)) << at.x() << "," << at.y();
  QApplication::setPalette(before);
}

// Nothing in the editor opens the auxiliary windows through the window
// manager, so each sets its fonts in pixels itself: the form's sizes (the
// counter's 60; the curve's 8 points of the dot face at its nearest whole-dot
// size), the history list the application's face at its own size.
TEST(AuxWindows, EveryFontIsSetInPixels) {
  GEQCurve geq(nullptr, "GEQCurve");
  TimeDisplay counter(nullptr, "TimeDisplay");
  History history(nullptr, "History");
  const struct {
    QWidget* window;
    QWidget* sample;
    int pixels;
  } cases[] = {{&geq, &geq, EditorFonts::wholeDotPixels(8)},
               {&counter, counter.cTimeDisplay1, 60},
               {&history, history.historyList, History::kFontPixels}};
  for (const auto& c : cases) {
    EXPECT_EQ(fontsNotInPixels(c.window), QString()) << qPrintable(c.window->objectName());
    EXPECT_EQ(c.sample->font().pixelSize(), c.pixels) << qPrintable(c.window->objectName());
  }
}

TEST_F(HistoryWindow, GoingToARow) {
  step(0), step(1), step(2);
  select(0);
  window.performTo();
  EXPECT_TRUE(store->undoData().isEmpty());
  EXPECT_EQ(3, store->redoData().size());
  EXPECT_EQ(QStringList({"History Start", "blue " + A, "blue " + B, "blue " + C}), rows());
  EXPECT_EQ(0, current());

  select(3);
  window.performTo();
  EXPECT_EQ(3, store->undoData().size());
  EXPECT_TRUE(store->redoData().isEmpty());
  EXPECT_EQ(0, window.redoCount());

  // Activating a row (double-click, Return) goes there too.
  select(1);
  emit window.historyList->itemActivated(window.historyList->item(1));
  EXPECT_EQ(1, store->undoData().size());
  EXPECT_EQ(2, window.redoCount());
  // The selected row is the current one: nothing to do.
  window.performTo();
  EXPECT_EQ(1, store->undoData().size());
}

TEST_F(HistoryWindow, KeepsInStepWithTheStore) {
  // An identical push replaces the newest snapshot: one row.
  step(0, 5);
  step(0, 5);
  EXPECT_EQ(QStringList({"History Start", "red " + A}), rows());

  // A second binding to the same server: still one row per step.
  window.setMemAPI(server.get());
  step(1);
  EXPECT_EQ(QStringList({"History Start", "red " + A, "red " + B}), rows());

  // Snapshots that are short or name nothing add no row.
  server->pushUndoObject(rawSnapshot(QByteArray(5, '\1')), true, true, false);
  server->pushUndoObject(rawSnapshot(QByteArray::fromHex("000000000163000000000000")), true, true,
                         false);
  EXPECT_EQ(3, window.historyList->count());

  // At the store's limit the oldest step goes; the list follows.
  store->killUndo();
  for (int i = 0; i < TUndoStore::kMaxSnapshots + 1; ++i) step(i % 8, i);
  EXPECT_EQ(TUndoStore::kMaxSnapshots + 1, window.historyList->count());
  // A step pushed without flushing the redo stack, then a redo at the limit
  // (the oldest step dropped during the redo): rows follow both stacks.
  window.doUndo();
  EXPECT_EQ(1, window.redoCount());
  server->pushUndoObject(snapshot("kInputFader", "kFader", 9, 1), true, false, false);
  EXPECT_EQ(TUndoStore::kMaxSnapshots + 2, window.historyList->count());
  EXPECT_EQ(1, window.redoCount());
  EXPECT_EQ(QStringLiteral("Channel [10] : InputFader Fader"),
            window.historyList->item(window.historyList->count() - 2)->text());
  window.doRedo();
  EXPECT_EQ(0, window.redoCount());
  EXPECT_EQ(TUndoStore::kMaxSnapshots + 1, window.historyList->count());
  EXPECT_EQ(TUndoStore::kMaxSnapshots, window.historyList->currentRow());
}

TEST_F(HistoryWindow, WithoutServerNothingHappens) {
  History bare(nullptr, "History");
  bare.doUndo();
  bare.doRedo();
  bare.performTo();
  bare.buildList();
  EXPECT_EQ(0, bare.historyList->count());
  EXPECT_FALSE(bare.undoButton->isEnabled());
}

}  // namespace
