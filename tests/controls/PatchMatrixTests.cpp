// The patch matrix: geometry and table grammar, value <-> cell translation,
// clicks and keys with and without the patch question, titles and the name
// editor, hover, linking, anchoring, copy/paste/reset through process, and
// the partner-less and beyond-the-grid cases.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <functional>

#include "controls/MatrixCanvas.h"
#include "controls/NameEditor.h"
#include "controls/PatchMatrix.h"
#include "controls/PatchTitles.h"
#include "resources/Resources.h"
#include "shell/MessageBox.h"
#include "tests/support/Contrast.h"
#include "tests/support/ControlsTestSupport.h"
#include "tests/support/TextFit.h"

namespace {

using namespace NS_PatchLayout;

class Answers {
 public:
  Answers() {
    m_previous = NS_Shell::setMessageBoxFunction(
        [this](QMessageBox::Icon, QWidget*, const QString&, const QString& text,
               QMessageBox::StandardButtons, QMessageBox::StandardButton,
               QMessageBox::StandardButton) {
          texts << text;
          if (during) during();
          return answer;
        });
  }
  ~Answers() { NS_Shell::setMessageBoxFunction(m_previous); }
  QStringList texts;
  QMessageBox::StandardButton answer = QMessageBox::Yes;
  std::function<void()> during;

 private:
  NS_Shell::MessageBoxFunction m_previous;
};

// Records the packed event-filter calls and consumes them when asked.
class PackedFilter : public IShellEvents {
 public:
  bool doPackedEventFilter(QObject*, QEvent* e, unsigned int packed) override {
    if (e->type() == QEvent::MouseButtonRelease) calls << packed;
    return consume;
  }
  QList<unsigned> calls;
  bool consume = false;
};

bool keyPress(QWidget* w, int key, bool autoRepeat = false,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent e(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
  QApplication::sendEvent(w, &e);
  return e.isAccepted();
}

class Matrix : public ::testing::Test, public ControlsFixture {
 protected:
  // Shown, so that resizes reach the scroll areas at once.
  Matrix() {
    server->preferences().setProperty(6, 0);
    window->show();
  }
  ~Matrix() override { window->hide(); }
  CPatchMatrix* make(int rows, int cols, int table, CPatchMatrix::ConnectDirection d,
                     QWidget* parent = nullptr, const char* name = "cPatchMatrix1",
                     const char* address = "FEkChannelInput/kChannelIn") {
    auto* m = new CPatchMatrix(parent ? parent : window.get(), name);
    m->setSignalDirection(d);
    m->setRowTitlesTableId(rows);
    m->setColTitlesTableId(cols);
    m->setMatrixTableId(table);
    m->setBallImg(solid(7, 7, Qt::red));
    m->setNamedAddress(QString::fromLatin1(address));
    m->show();
    m->setGeometry(0, 0, 1200, 1100);
    server->assignServerChannel(m, 0);
    midi->clear();
    return m;
  }
  // Clicks the centre of a cell of the grid.
  void clickCell(CPatchMatrix* m, int column, int row) {
    const CPatchCommon* c = m->common();
    click(m->canvas(), QPoint(c->cellLeft(column) + 6, c->cellTop(row) + 6));
  }
  int sent() {
    settle();
    return midi->take().size();
  }
  Answers answers;
};

TEST(PatchGeometry, CellsBandsAndPixels) {
  CPatchCommon c(nullptr, false);
  c.columns = 66;
  c.rows = 60;
  EXPECT_EQ(QVector<int>({0, 14, 29, 43}),
            QVector<int>({c.cellLeft(0), c.cellLeft(1), c.cellLeft(2), c.cellLeft(3)}));
  EXPECT_EQ(QVector<int>({0, 15, 30, 45, 62}),
            QVector<int>({c.cellTop(0), c.cellTop(1), c.cellTop(2), c.cellTop(3), c.cellTop(4)}));
  EXPECT_EQ(0, c.pixelToIndexX(12));
  EXPECT_EQ(1, c.pixelToIndexX(13));
  EXPECT_EQ(66, c.pixelToIndexX(100000));
  EXPECT_EQ(60, c.pixelToIndexY(100000));
  EXPECT_EQ(c.cellRight(65), c.matrixWidth());
  EXPECT_EQ(c.cellBottom(59), c.matrixHeight());
  EXPECT_EQ(100 + 2 * 13 + 8, c.titleHeight());
  EXPECT_EQ(164, c.titleWidth());
  EXPECT_EQ(2 * 13 + 6, c.colTitleTop(2));
  EXPECT_EQ(0, c.colTitleBottom(3));
  EXPECT_EQ(62, c.rowTitleLeft(1));
  EXPECT_EQ(48, c.connectValueSize());
  c.columns = 1;
  EXPECT_EQ(13, c.matrixWidth());
  c.columns = 0;
  EXPECT_EQ(0, c.matrixWidth());
}

TEST(PatchTables, Grammar) {
  TMatrixTable t;
  t.parse({QStringLiteral("BLANK;40;40;24;20"), QStringLiteral("MASK;1;2;3"),
           QStringLiteral("TRANS;1;2;3;4"), QStringLiteral("mask;1;2;3;4"), QStringLiteral("x;y;z"),
           QStringLiteral("MASK; 16 ;\t0;8;abc")},
          nullptr);
  const QVector<QPoint> cells = t.disabledCells();
  ASSERT_EQ(480, cells.size());
  EXPECT_EQ(QPoint(40, 40), cells[0]);
  EXPECT_EQ(QPoint(41, 40), cells[1]);
  EXPECT_EQ(QPoint(40, 41), cells[24]);
  EXPECT_TRUE(t.trans.isEmpty());
  ASSERT_EQ(1, t.segments.size());  // the lower-case keyword
  EXPECT_EQ(0, t.segments[0].firstChannel);
  EXPECT_EQ(-1, t.segments[0].element);  // no server: no element
  ASSERT_EQ(1, t.masks.size());
  EXPECT_EQ(16, t.masks[0].x1);
  EXPECT_EQ(23, t.masks[0].x2);
  EXPECT_EQ(-1, t.masks[0].y2);  // height "abc" reads as 0
  int p = 0, ch = 0;
  EXPECT_EQ(-1, t.calculateRealIndex(5, p, ch));
  EXPECT_EQ(-1, p);

  const QVector<TTitleGroup> g = parseTitles(
      QStringLiteral("ADAT;8;NUM;ADAT IN %n;;CAS BUS;8;NUM;;X;1;LR;5;6;;short;;STEREO;8;NUMLR;\t00;"
                     "FEkStereoInChannelName/kChannelNameLong1;16;1"),
      nullptr);
  ASSERT_EQ(4, g.size());
  EXPECT_EQ(QStringLiteral("ADAT IN %n"), g[0].format);
  EXPECT_TRUE(g[1].format.isEmpty());
  EXPECT_EQ(-1, g[1].nameElement);
  EXPECT_EQ(eStyleLR, g[2].style);
  EXPECT_TRUE(g[2].format.isEmpty());
  EXPECT_EQ(eStyleNumLR, g[3].style);
  EXPECT_EQ(-1, g[3].nameElement);  // no server: no name
  EXPECT_EQ(QStringLiteral("STEREO2R"), rowLabel(g[3], 3, 4));
}

TEST(PatchTables, FormCountsAreBounded) {
  const QVector<TTitleGroup> g =
      parseTitles(QStringLiteral("A;-5;NUM;;B;abc;NUM;;C;99999999;NUM;;D;7;NUM"), nullptr);
  ASSERT_EQ(4, g.size());
  EXPECT_EQ(0, g[0].count);
  EXPECT_EQ(0, g[1].count);
  EXPECT_EQ(kMaxItems, g[2].count);
  EXPECT_EQ(0, g[3].count);
  EXPECT_EQ(kMaxItems, itemCount(g));
}

TEST_F(Matrix, InsertInputsPlaceValuesThroughMasksAndTranslations) {
  CPatchMatrix* m = make(142, 153, 163, CPatchMatrix::ColToRow);
  EXPECT_EQ(50, m->common()->rows);
  EXPECT_EQ(66, m->common()->columns);
  consoleWrite(106, 0, 0, 25);  // value 24
  EXPECT_EQ(24, m->canvas()->ballPosition(0));
  consoleWrite(106, 0, 0, 41);  // value 40
  EXPECT_EQ(16, m->canvas()->ballPosition(0));
  EXPECT_EQ(-1, m->canvas()->table().valueToPosition(0, 16, false));   // in a mask
  EXPECT_GE(m->canvas()->table().valueToPosition(0, 300, false), 66);  // past the grid
  consoleWrite(106, 0, 0, 0);
  EXPECT_EQ(-1, m->canvas()->ballPosition(0));
  clickCell(m, 16, 0);
  EXPECT_EQ(41, model(106, 0, 0));
  clickCell(m, 16, 0);
  EXPECT_EQ(0, model(106, 0, 0));
  clickCell(m, 24, 0);
  clickCell(m, 25, 0);  // another cell of the row moves the connection
  EXPECT_EQ(26, model(106, 0, 0));
  EXPECT_EQ(4, sent());
  // Press and release on different cells: nothing.
  const CPatchCommon* c = m->common();
  sendMouse(m->canvas(), QEvent::MouseButtonPress, QPoint(c->cellLeft(3) + 5, 5));
  sendMouse(m->canvas(), QEvent::MouseButtonRelease, QPoint(c->cellLeft(4) + 5, 5), Qt::LeftButton,
            Qt::NoButton);
  EXPECT_EQ(26, model(106, 0, 0));
}

TEST_F(Matrix, InputPatchTitlesAndNames) {
  CPatchMatrix* m = make(140, 150, 160, CPatchMatrix::ColToRow);
  CRowTitleCanvas* rows = m->rowTitleCanvas();
  QStringList expected;
  for (int i = 1; i <= 32; ++i) expected << QStringLiteral("CH%1").arg(i);
  for (int i = 1; i <= 4; ++i)
    expected << QStringLiteral("STEREO%1L").arg(i) << QStringLiteral("STEREO%1R").arg(i);
  for (int i = 1; i <= 8; ++i) expected << QStringLiteral("CAS BUS%1").arg(i);
  for (int i = 1; i <= 8; ++i) expected << QStringLiteral("CAS AUX%1").arg(i);
  expected << "CAS STL"
           << "CAS STR"
           << "CAS SOLOL"
           << "CAS SOLOR";
  QStringList labels;
  for (int i = 0; i < m->common()->rows; ++i) labels << rows->labelText(i);
  EXPECT_EQ(expected, labels);
  // Column names: format texts and port names.
  EXPECT_EQ(QStringLiteral("ADAT IN 3"), m->colTitleCanvas()->GetColTitle(18));
  EXPECT_EQ(66, m->common()->columns);
  // A four-letter name with twelve spaces reads as the four letters...
  const int nameParam = 4;  // kChannelNameLong1 follows the four short characters
  const QString name = QStringLiteral("KICK            ");
  for (int k = 0; k < 16; ++k) consoleWrite(108, nameParam + k, 2, name[k].unicode());
  EXPECT_EQ(QStringLiteral("KICK"), rows->GetRowTitle(2));
  // ...and is written with twelve spaces.
  rows->SetRowTitle(5, QStringLiteral("SNAR"));
  QString written;
  for (int k = 0; k < 16; ++k) written += QChar(model(108, nameParam + k, 5));
  EXPECT_EQ(QStringLiteral("SNAR            "), written);
  sent();
  // Cascade rows have no name and are not written.
  rows->SetRowTitle(50, QStringLiteral("X"));
  EXPECT_EQ(0, sent());
  // The channel each name is read from: a stereo pair's two rows share one,
  // a format-titled column and a cascade row have none.
  EXPECT_EQ(2, rows->nameChannel(2));
  EXPECT_EQ(rows->nameChannel(34), rows->nameChannel(35));
  EXPECT_NE(rows->nameChannel(34), rows->nameChannel(36));
  EXPECT_EQ(-1, rows->nameChannel(50));
  EXPECT_EQ(3, m->colTitleCanvas()->nameChannel(3));
  EXPECT_EQ(-1, m->colTitleCanvas()->nameChannel(18));
  // Pair mode renumbers the channels; the names stay with their channels.
  m->handlePairModeChange(1, 0);
  EXPECT_EQ(QStringLiteral("CH17"), rows->labelText(1));
  EXPECT_EQ(QStringLiteral("KICK"), rows->GetRowTitle(2));
  // A name change made elsewhere repaints the titles. A window not yet
  // exposed paints nothing, so the count is read once it is.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(rows->window(), 60000));
  const int before = rows->paintCount();
  rows->repaint();
  const int painted = rows->paintCount();
  EXPECT_GT(painted, before);
  consoleWrite(108, nameParam, 2, 'Q');
  QCoreApplication::processEvents();
  EXPECT_TRUE(waitFor([&] {
    QCoreApplication::processEvents();
    return rows->paintCount() > painted || !rows->isVisible();
  }));
}

// The texts the title canvases list are the ones painted: each row's label
// and name in its cell of the two title columns; a matrix whose rows are
// titled by its neighbour gives those columns no width and lists none.
TEST_F(Matrix, TitleCanvasesListTheirTexts) {
  CPatchMatrix* m = make(140, 150, 160, CPatchMatrix::ColToRow);
  CRowTitleCanvas* rows = m->rowTitleCanvas();
  const CPatchCommon& c = *m->common();
  const QVector<TDrawnText> texts = rows->drawnTexts();
  ASSERT_GE(texts.size(), 2);
  EXPECT_EQ(QStringLiteral("CH1"), texts[0].text);
  EXPECT_EQ(QRect(QPoint(1, c.cellTop(0)), QPoint(c.rowTitle1Width, c.cellBottom(0) - 1)),
            texts[0].field);
  EXPECT_EQ(rows->GetRowTitle(0), texts[1].text);
  EXPECT_EQ(c.rowTitle1Width + 2, texts[1].field.left());
  // Names written upwards: the field turned back onto the column.
  const QVector<TDrawnText> columns = m->colTitleCanvas()->drawnTexts();
  bool upwards = false;
  for (const TDrawnText& t : columns)
    if (!t.transform.isIdentity()) {
      upwards = true;
      EXPECT_EQ(c.cellSize, t.transform.mapRect(t.field).width()) << t.text.toStdString();
    }
  EXPECT_TRUE(upwards);
  // The longest names, in the widest letter, stand two clear pixels inside their fields (the
  // column names inside the band's lines).
  const QString widest(16, QLatin1Char('W'));
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  QFont dots(QString::fromLatin1(NS_Resources::kWindowFontFamily));
  dots.setPixelSize(CPatchMatrix::kTitlePixelSize);
  m->setFont(dots);  // the patch editor's
  rows->SetRowTitle(0, widest);
  m->colTitleCanvas()->SetColTitle(0, widest);
  ASSERT_EQ(widest, rows->GetRowTitle(0));
  ASSERT_EQ(widest, m->colTitleCanvas()->GetColTitle(0));
  int longest = 0;
  for (const QVector<TDrawnText>& list : {rows->drawnTexts(), m->colTitleCanvas()->drawnTexts()})
    for (const TDrawnText& t : list)
      if (t.text == widest) {
        ++longest;
        EXPECT_TRUE(inkFits(t.font, t.field.adjusted(2, 0, -2, 0), t.align, t.text))
            << t.font.family().toStdString();
      }
  EXPECT_EQ(2, longest);
  // A name stands across its plate by its ink, a descender's included: as clear of the plate's
  // bottom as of its top (two rows or more each side; an odd row left over goes below).
  for (const QString& name :
       {QStringLiteral("Keys"), QStringLiteral("Pad"), QStringLiteral("gjpqy")}) {
    rows->SetRowTitle(1, name);
    m->colTitleCanvas()->SetColTitle(1, name);
    const QRect rowPlate(QPoint(c.rowTitle1Width + 2, c.cellTop(1)),
                         QPoint(c.rowTitle1Width + c.rowTitle2Width + 1, c.cellBottom(1) - 1));
    const QRect colPlate(0, 0, c.colTitleHeight, c.cellSize);
    int placed = 0;
    for (const QVector<TDrawnText>& list : {rows->drawnTexts(), m->colTitleCanvas()->drawnTexts()})
      for (const TDrawnText& t : list) {
        if (t.text != name) continue;
        ++placed;
        const QRect plate = t.transform.isIdentity() ? rowPlate : colPlate;
        const QRect ink = inkOfDrawnText(t.font, t.field, t.align, t.text);
        const int above = ink.top() - plate.top(), below = plate.bottom() - ink.bottom();
        EXPECT_TRUE(above >= 2 && (below == above || below == above + 1))
            << name.toStdString() << (t.transform.isIdentity() ? " row" : " column") << ": "
            << above << " rows above, " << below << " below";
      }
    EXPECT_EQ(2, placed) << name.toStdString();
  }
  m->setRowTitle1Width(0);
  m->setRowTitle2Width(0);
  EXPECT_TRUE(rows->drawnTexts().isEmpty());
}

TEST_F(Matrix, QuestionsOnClicksAndKeys) {
  CPatchMatrix* m = make(140, 150, 160, CPatchMatrix::ColToRow);
  server->preferences().setProperty(6, 1);
  answers.answer = QMessageBox::No;
  clickCell(m, 2, 0);
  EXPECT_EQ(QStringList({QStringLiteral("Change Patch?")}), answers.texts);
  EXPECT_EQ(0, model(105, 0, 0));
  // While it is open the hover poll of the canvas is held.
  bool held = false;
  answers.during = [&] { held = !m->canvas()->timerEnabled(); };
  answers.answer = QMessageBox::Yes;
  clickCell(m, 2, 0);
  EXPECT_TRUE(held);
  EXPECT_TRUE(m->canvas()->timerEnabled());
  EXPECT_EQ(3, model(105, 0, 0));
  EXPECT_EQ(0, server->windowCommandHold());
  // A grey cell never asks on a click...
  answers.texts.clear();
  clickCell(m, 45, 45);
  EXPECT_TRUE(answers.texts.isEmpty());
  // ...but Space there asks, and writes nothing.
  m->common()->cursorColumn = 45;
  m->common()->cursorRow = 45;
  keyPress(m, Qt::Key_Space);
  EXPECT_EQ(1, answers.texts.size());
  EXPECT_EQ(0, sent() - 1);  // only the click above was sent
  // Space held toggles once.
  m->common()->cursorColumn = 5;
  m->common()->cursorRow = 1;
  keyPress(m, Qt::Key_Space);
  keyPress(m, Qt::Key_Space, true);
  keyPress(m, Qt::Key_Space, true);
  EXPECT_EQ(2, answers.texts.size());
  EXPECT_EQ(6, model(105, 0, 1));
  // No to the key question leaves the model and re-enables the poll.
  answers.answer = QMessageBox::No;
  keyPress(m, Qt::Key_Return);
  EXPECT_EQ(6, model(105, 0, 1));
  EXPECT_TRUE(m->canvas()->timerEnabled());
  // Preference off: a click toggles at once, all clear still asks.
  server->preferences().setProperty(6, 0);
  answers.texts.clear();
  keyPress(m, Qt::Key_Enter);
  EXPECT_EQ(0, model(105, 0, 1));
  EXPECT_TRUE(answers.texts.isEmpty());
  m->clearPatch();
  EXPECT_EQ(1, answers.texts.size());
  EXPECT_EQ(3, model(105, 0, 0));
  answers.answer = QMessageBox::Yes;
  m->clearPatch();
  EXPECT_EQ(0, model(105, 0, 0));
  EXPECT_EQ(0, server->windowCommandHold());
}

TEST_F(Matrix, ACursorBeyondTheGridTogglesNothing) {
  // Output patch: destinations are the columns; 38 rows of sources.
  CPatchMatrix* m = make(141, 151, 161, CPatchMatrix::RowToCol);
  ASSERT_EQ(38, m->common()->rows);
  m->common()->cursorColumn = 0;
  m->common()->cursorRow = 38;
  const int before = model(109, 0, 1);
  keyPress(m, Qt::Key_Space);
  EXPECT_EQ(before, model(109, 0, 1));
  EXPECT_EQ(0, sent());
  m->canvas()->connectionChange(-1, 0);
  m->canvas()->connectionChange(46, 0);
  EXPECT_EQ(0, sent());
  // Inside the grid the column's value is written.
  clickCell(m, 0, 2);
  EXPECT_EQ(3, model(109, 0, 1));
}

TEST_F(Matrix, ChangesMadeElsewhereRepaintOnce) {
  CPatchMatrix* m = make(142, 153, 163, CPatchMatrix::ColToRow);
  m->canvas()->repaint();
  const int before = m->canvas()->paintCount();
  for (int ch = 0; ch < 8; ++ch)
    server->setIndParamAndDirty(106, 0, ~ch, 3, server->dirtyAllWOsmFlags());
  settle();
  ASSERT_TRUE(waitFor(
      [&] {
        QCoreApplication::processEvents();
        return m->canvas()->paintCount() > before;
      },
      5000));
  QCoreApplication::processEvents();
  EXPECT_LE(m->canvas()->paintCount() - before, 2);
}

TEST_F(Matrix, TheFilterSeesThePackedCellAndMayConsumeIt) {
  PackedFilter filter;
  events.target = &filter;
  CPatchMatrix* m = make(142, 153, 163, CPatchMatrix::ColToRow);
  clickCell(m, 24, 3);
  ASSERT_EQ(1, filter.calls.size());
  EXPECT_EQ(24u | (3u << 16), filter.calls[0]);
  EXPECT_EQ(25, model(106, 0, 3));
  filter.consume = true;
  clickCell(m, 25, 3);
  EXPECT_EQ(25, model(106, 0, 3));
  CPatchMatrix* out = make(141, 151, 161, CPatchMatrix::RowToCol);
  clickCell(out, 2, 5);
  EXPECT_EQ(5u | (2u << 16), filter.calls.last());
  events.target = nullptr;
}

TEST_F(Matrix, CopyPasteAndResetThroughProcess) {
  CPatchMatrix* m = make(142, 153, 163, CPatchMatrix::ColToRow, nullptr, "cPatchMatrix1",
                         "FEkChannelInsertInput/kChannelInsert");
  consoleWrite(106, 0, 0, 25);
  consoleWrite(106, 0, 1, 3);
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  QDataStream out(&buffer);
  m->process(reinterpret_cast<const UINT8*>(&out), eProcessCopy, 0u << 16);
  EXPECT_GT(buffer.size(), 0);
  buffer.seek(0);
  QDataStream in(&buffer);
  m->process(reinterpret_cast<const UINT8*>(&in), eProcessPaste, 1u << 16);
  EXPECT_EQ(25, model(106, 0, 1));
  m->process(nullptr, eProcessDefault, 1u << 16);
  EXPECT_EQ(server->getIndParamDefault(106, 0, 0), model(106, 0, 1));
  // An index no segment covers writes and copies nothing.
  QBuffer none;
  none.open(QIODevice::ReadWrite);
  QDataStream noneOut(&none);
  sent();  // what the paste and the reset wrote, once the server has sent it
  m->process(reinterpret_cast<const UINT8*>(&noneOut), eProcessCopy, 999u << 16);
  m->process(nullptr, eProcessDefault, 999u << 16);
  EXPECT_EQ(0, none.size());
  EXPECT_EQ(0, sent());
}

TEST_F(Matrix, TitleDialogEditsARowName) {
  CPatchMatrix* m = make(140, 150, 160, CPatchMatrix::ColToRow);
  CRowTitleCanvas* rows = m->rowTitleCanvas();
  CPopUpTitleDlg* dialog = rows->titleDialog();
  const CPatchCommon* c = m->common();
  auto press = [&](int x, int row) {
    const QPoint p(x, c->cellTop(row) + 5);
    sendMouse(rows, QEvent::MouseButtonPress, p);
  };
  const int nameX = c->rowTitle1Width + 10;
  press(10, 2);  // the label area
  EXPECT_FALSE(dialog->isVisible());
  press(nameX, 50);  // a cascade row
  EXPECT_FALSE(dialog->isVisible());
  press(nameX, 2);
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(2, c->cursorRow);
  CNameEditor* editor = dialog->editor();
  // The editor reads as the names round it: their colours, centred, without a frame.
  EXPECT_EQ(rows->color(2), editor->palette().color(QPalette::Text));
  EXPECT_EQ(rows->color(3), editor->palette().color(QPalette::Base));
  // The name arrives selected: the selection reads as clearly as the names do.
  EXPECT_GE(contrastRatio(editor->palette().color(QPalette::HighlightedText),
                          editor->palette().color(QPalette::Highlight)),
            contrastRatio(rows->color(2), rows->color(3)));
  EXPECT_GE(contrastRatio(editor->palette().color(QPalette::HighlightedText),
                          editor->palette().color(QPalette::Highlight)),
            4.5);
  EXPECT_EQ(Qt::Alignment(Qt::AlignCenter), editor->alignment());
  EXPECT_FALSE(editor->hasFrame());
  // It stands a pixel inside a frame in the line cursor's colour, which tells the field being
  // edited from a selected row.
  EXPECT_EQ(QRect(1, 1, dialog->width() - 2, dialog->height() - 2), editor->geometry());
  {
    const QImage shot = dialog->grab().toImage();
    const QRgb green = CMatrixCanvas::lineCursorColor().rgb();
    for (int x = 0; x < shot.width(); ++x) {
      EXPECT_EQ(green, shot.pixel(x, 0) | 0xFF000000u) << x;
      EXPECT_EQ(green, shot.pixel(x, shot.height() - 1) | 0xFF000000u) << x;
    }
    for (int y = 0; y < shot.height(); ++y) {
      EXPECT_EQ(green, shot.pixel(0, y) | 0xFF000000u) << y;
      EXPECT_EQ(green, shot.pixel(shot.width() - 1, y) | 0xFF000000u) << y;
    }
  }
  editor->setText(QStringLiteral("VOX"));
  sendKey(editor, Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(0, sent());
  press(nameX, 2);
  editor->setText(QStringLiteral("VOX"));
  sendKey(editor, Qt::Key_Return);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(QStringLiteral("VOX"), rows->GetRowTitle(2));
  EXPECT_GT(sent(), 0);
  // Opened again, the editor holds the row's name selected: typing replaces it.
  press(nameX, 2);
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(QStringLiteral("VOX"), editor->selectedText());
  sendKey(editor, Qt::Key_Escape);
  EXPECT_EQ(0, sent());
  // Enter and focus loss accept too.
  press(nameX, 5);
  editor->setText(QStringLiteral("BASS"));
  sendKey(editor, Qt::Key_Enter);
  EXPECT_EQ(QStringLiteral("BASS"), rows->GetRowTitle(5));
  press(nameX, 6);
  editor->setText(QStringLiteral("KEYS"));
  QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
  QApplication::sendEvent(editor, &out);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(QStringLiteral("KEYS"), rows->GetRowTitle(6));
  sent();
  // Scrolling during an edit hides the dialog; nothing is written.
  m->resize(600, 400);
  press(nameX, 3);
  ASSERT_TRUE(dialog->isVisible());
  editor->setText(QStringLiteral("GTR"));
  m->setVScroll(30);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(-1, rows->editIndex());
  EXPECT_EQ(0, sent());
  // The control goes away with its dialog open.
  m->setVScroll(0);
  press(nameX, 4);
  ASSERT_TRUE(dialog->isVisible());
  delete m;
  EXPECT_EQ(0, sent());
}

TEST_F(Matrix, HoverFollowsThePointerOnTheCurrentPage) {
  auto* stack = new QStackedWidget(window.get());
  stack->setGeometry(0, 0, 1000, 900);
  auto* other = new QWidget(stack);
  auto* page = new QWidget(stack);
  stack->addWidget(other);
  stack->addWidget(page);
  stack->show();
  CPatchMatrix* m = make(142, 153, 163, CPatchMatrix::ColToRow, page);
  m->setGeometry(0, 0, 900, 800);
  CMatrixCanvas* canvas = m->canvas();
  const CPatchCommon* c = m->common();
  auto at = [&](int column, int row) {
    return canvas->mapToGlobal(QPoint(c->cellLeft(column) + 4, c->cellTop(row) + 4));
  };
  canvas->hoverTick(at(5, 6));
  EXPECT_EQ(QPoint(0, 0), QPoint(c->cursorColumn, c->cursorRow));  // not the current page
  stack->setCurrentWidget(page);
  QSignalSpy moved(m, &CPatchMatrix::lineCursorMoveSignal);
  canvas->hoverTick(at(5, 6));
  EXPECT_EQ(QPoint(5, 6), QPoint(c->cursorColumn, c->cursorRow));
  EXPECT_EQ(1, moved.count());
  // After a key move, the pointer resting within 2 pixels leaves the cursor.
  keyPress(m, Qt::Key_Right);
  EXPECT_EQ(6, c->cursorColumn);
  canvas->hoverTick(at(5, 6) + QPoint(2, -2));
  EXPECT_EQ(6, c->cursorColumn);
  canvas->hoverTick(at(5, 6) + QPoint(3, 0));
  EXPECT_EQ(5, c->cursorColumn);
  // Nothing while a title dialog is open or the poll is held.
  canvas->setTimerEnable(false);
  canvas->hoverTick(at(8, 8));
  EXPECT_EQ(5, c->cursorColumn);
  canvas->setTimerEnable(true);
  // Beyond the last cell the cursor takes the counts.
  m->resize(1200, 1100);
  canvas->hoverTick(canvas->mapToGlobal(QPoint(c->matrixWidth() + 5, 4)));
  EXPECT_EQ(66, c->cursorColumn);
}

TEST_F(Matrix, InsertMatricesShareRowsFocusAndPoll) {
  auto* stack = new QStackedWidget(window.get());
  auto* page = new QWidget(stack);
  stack->addWidget(page);
  auto* holder = new QWidget(page);
  holder->setGeometry(0, 0, 1000, 1000);
  stack->show();
  CPatchMatrix* outs = make(142, 152, 162, CPatchMatrix::RowToCol, holder, "cPatchMatrix3");
  CPatchMatrix* ins = make(143, 153, 163, CPatchMatrix::ColToRow, holder, "cPatchMatrix4");
  ASSERT_EQ(ins, outs->partner());
  ASSERT_EQ(outs, ins->partner());
  EXPECT_EQ(page, outs->page());
  EXPECT_EQ(-1, ins->common()->cursorColumn);  // the name given starts it without column
  QObject::connect(outs, &CPatchMatrix::vScrollSignal, ins, &CPatchMatrix::setVScroll);
  QObject::connect(ins, &CPatchMatrix::vScrollSignal, outs, &CPatchMatrix::setVScroll);
  QObject::connect(outs, &CPatchMatrix::lineCursorMoveSignal, ins,
                   &CPatchMatrix::moveVerticalCursor);
  QObject::connect(ins, &CPatchMatrix::lineCursorMoveSignal, outs,
                   &CPatchMatrix::moveVerticalCursor);
  outs->resize(500, 300);
  ins->resize(500, 300);
  outs->setVScroll(40);
  EXPECT_EQ(40, ins->view()->verticalScrollBar()->value());
  ins->common()->cursorColumn = 3;
  outs->canvas()->moveLineCursor(0, 2, true);
  EXPECT_EQ(2, ins->common()->cursorRow);
  EXPECT_EQ(-1, ins->common()->cursorColumn);
  // Holding one poll holds the other.
  outs->canvas()->setTimerEnable(false);
  EXPECT_FALSE(ins->canvas()->timerEnabled());
  outs->canvas()->setTimerEnable(true);
  // Shift+Tab passes the focus to the partner.
  outs->setFocus();
  keyPress(outs, Qt::Key_Backtab, false, Qt::ShiftModifier);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ins->hasFocus() || QApplication::focusWidget() == ins);
}

TEST_F(Matrix, AnInsertMatrixWithoutPartnerPageOrParent) {
  CPatchMatrix lone(nullptr, "cPatchMatrix3");
  EXPECT_EQ(nullptr, lone.partner());
  EXPECT_EQ(nullptr, lone.page());
  EXPECT_FALSE(lone.pageIsCurrent());
  lone.setAnchor(true);
  lone.resizeToAncher();
  lone.canvas()->setTimerEnable(false);
  EXPECT_FALSE(lone.canvas()->timerEnabled());
  lone.canvas()->setTimerEnable(true);
  EXPECT_FALSE(lone.canvas()->hoverActive());
  keyPress(&lone, Qt::Key_Backtab, false, Qt::ShiftModifier);
  auto* under = make(142, 152, 162, CPatchMatrix::RowToCol, nullptr, "cPatchMatrix4");
  EXPECT_EQ(nullptr, under->partner());
  EXPECT_FALSE(under->canvas()->hoverActive());
}

TEST_F(Matrix, AGroupLabelStaysOverThePartOfItsGroupInView) {
  CPatchMatrix* m = make(140, 150, 160, CPatchMatrix::ColToRow);
  CColTitleCanvas* titles = m->colTitleCanvas();
  const auto groupLabels = [&] {
    QVector<TDrawnText> labels;
    for (const TDrawnText& t : titles->drawnTexts())
      if (t.field.top() == 2) labels << t;
    return labels;
  };
  // With every group in view each label is centred over its whole group.
  m->setGeometry(0, 0, 4000, 1100);
  settle();
  const QVector<TDrawnText> whole = groupLabels();
  ASSERT_GE(whole.size(), 2);
  // A narrow view scrolled across the columns: a label stands inside the part of its group in
  // view wherever that part has room for it, and within its group everywhere.
  m->setGeometry(0, 0, 300, 1100);
  settle();
  QScrollBar* bar = m->view()->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  for (int value = 0; value <= bar->maximum(); value += 7) {
    bar->setValue(value);
    settle();
    const QRect visible(QPoint(-titles->x(), 0), titles->parentWidget()->size());
    const QVector<TDrawnText> labels = groupLabels();
    ASSERT_EQ(whole.size(), labels.size());
    for (int g = 0; g < whole.size(); ++g) {
      const QRect ink =
          inkOfDrawnText(labels[g].font, labels[g].field, labels[g].align, labels[g].text);
      const QRect inView = whole[g].field.intersected(visible);
      EXPECT_TRUE(whole[g].field.contains(ink)) << labels[g].text.toStdString() << " at " << value;
      if (inView.width() >= ink.width() + 4) {
        EXPECT_TRUE(inView.contains(ink)) << labels[g].text.toStdString() << " at " << value;
      }
    }
  }
}

// Every column number, as painted in the editor's dot face, stands centred by its ink in its
// cell, two clear columns or more from the separators on either side, and the digits of a
// two-digit number two clear columns apart: "10" set a column apart read as one shape at 1:1.
// A cell too narrow for that sets the digits a column apart, as the face sets them.
TEST_F(Matrix, ColumnNumbersStandCentredInTheirCellsWithTheirDigitsApart) {
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  CPatchMatrix* m = make(140, 150, 160, CPatchMatrix::ColToRow);
  // The patch editor's face, as its window sets it: whole dots.
  m->setFont(EditorFonts::formFont(QString::fromLatin1(NS_Resources::kWindowFontFamily),
                                   CPatchMatrix::kTitlePixelSize));
  m->setColTitles(QStringLiteral("AD IN;16;NUM;;ST;2;LR"));
  const struct { int cell, digitGap; } sizes[] = {{13, 2}, {17, 2}, {12, 1}};
  for (const auto& size : sizes) {
    m->setCellSize(size.cell);
    settle();
    CColTitleCanvas* titles = m->colTitleCanvas();
    const CPatchCommon& c = *m->common();
    const QImage picture = titles->grab().toImage();
    const QRgb background = titles->backgroundColor().rgb(), ink = titles->textColor().rgb();
    const QStringList numbers =
        QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 L R").split(QLatin1Char(' '));
    ASSERT_EQ(c.columns, numbers.size());
    for (int i = 0; i < c.columns; ++i) {
      if (i == c.cursorColumn) continue;  // the cursor's column is tinted
      // The inked columns of the cell, between the group's and the names' lines.
      const int l = c.cellLeft(i);
      QVector<bool> inked(size.cell, false);
      for (int x = 0; x < size.cell; ++x)
        for (int y = size.cell + 4; y <= 2 * size.cell + 3; ++y)
          if (picture.pixel(l + x, y) != background) {
            inked[x] = true;
            // Whole dots: a digit set a fraction of a pixel off would blend.
            EXPECT_EQ(picture.pixel(l + x, y), ink)
                << numbers[i].toStdString() << " in a cell of " << size.cell;
          }
      const int first = inked.indexOf(true), last = inked.lastIndexOf(true);
      ASSERT_GE(first, 0) << numbers[i].toStdString() << " in a cell of " << size.cell;
      int gap = size.cell, run = 0;
      for (int x = first; x <= last; ++x) {
        if (!inked[x]) {
          ++run;
        } else if (run > 0) {
          gap = qMin(gap, run);
          run = 0;
        }
      }
      const int before = first, after = size.cell - 1 - last;
      const std::string row =
          QStringLiteral("%1 in a cell of %2: %3 clear, ink, %4 clear, digits %5 apart")
              .arg(numbers[i])
              .arg(size.cell)
              .arg(before)
              .arg(after)
              .arg(gap)
              .toStdString();
      EXPECT_GE(before, 2) << row;
      EXPECT_GE(after, 2) << row;
      EXPECT_LE(std::abs(before - after), 1) << row;
      if (numbers[i].size() > 1) {
        EXPECT_GE(gap, size.digitGap) << row;
      }
    }
  }
}

TEST_F(Matrix, AnchoringScrollBarsAndWheel) {
  CPatchMatrix* m = make(140, 150, 160, CPatchMatrix::ColToRow);
  m->move(20, 30);
  m->setAnchorMarginRight(1);
  m->setAnchorMarginBottom(1);
  m->setAnchor(true);
  EXPECT_EQ(QSize(400 - 20 - 1, 400 - 30 - 1), m->size());
  window->resize(700, 500);
  EXPECT_EQ(QSize(700 - 20 - 1, 500 - 30 - 1), m->size());
  m->setHScrollBarSw(CPatchMatrix::AlwaysOn);
  EXPECT_EQ(CPatchMatrix::AlwaysOn, m->hScrollBarSw());
  EXPECT_EQ(CPatchMatrix::Auto, m->vScrollBarSw());
  m->setVScrollBarSw(CPatchMatrix::ScrollBarSwMode(7));
  EXPECT_EQ(CPatchMatrix::Auto, m->vScrollBarSw());
  QCoreApplication::processEvents();
  sendWheel(m, -120, QPoint(5, 5));
  EXPECT_GT(m->view()->verticalScrollBar()->value(), 0);
  m->setCellSize(100000);
  EXPECT_EQ(kMaxCellSize, m->cellSize());
  m->setRowTitles(QStringLiteral("A;999999;NUM"));
  EXPECT_EQ(kMaxItems, m->common()->rows);
  m->openInPatchLib();
  m->openOutPatchLib();
}

}  // namespace
