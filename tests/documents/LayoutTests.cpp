// The saved window layout: recording, the checks made before reopening and
// reading a block that lacks its end marker.
#include <gtest/gtest.h>

#include <QBuffer>

#include "documents/WindowLayout.h"
#include "tests/documents/DocumentFixture.h"

namespace {

// GoogleTest creates a new object for each test, so no server, shell or layout carries over from
// one test to the next.
class LayoutTest : public ::testing::Test, public DocumentFixture {
 protected:
  TEditorUIState* ui() const { return session->uiState(); }
  // The records of the layout as lists of four variants, end marker excluded.
  QList<QVariantList> records() const {
    QList<QVariantList> out;
    QDataStream s(ui()->layout());
    s.setVersion(6);
    while (!s.atEnd()) {
      QVariantList r;
      for (int i = 0; i < 4; ++i) {
        QVariant v;
        s >> v;
        r << v;
      }
      // Stops at the end marker, whose identifier is null, or at a record cut short; neither is
      // added. A layout without a marker ends through atEnd() instead.
      if (s.status() != QDataStream::Ok || r[0].isNull()) break;
      out << r;
    }
    return out;
  }
};

TEST_F(LayoutTest, RecordsVisibleWindowsBottomFirst) {
  // With no window open the update still returns 0, but the layout stays empty and there is
  // nothing to load.
  EXPECT_EQ(session->updateUIState(), 0);
  EXPECT_TRUE(ui()->isEmpty());
  EXPECT_FALSE(session->triggerSavedUILoading());

  // Four windows cover four cases: 12 has an argument and a state, 7 has neither, 24 is hidden
  // through its parent and 9 loses its object name. The hidden one is left out, which gives three
  // records.
  windows->addEditor(12, QRect(10, 10, 200, 150), 3, QStringLiteral("state"));
  RecordingEditor* plain = windows->addEditor(7, QRect(30, 30, 200, 150));
  plain->setObjectName(QStringLiteral("7"));
  windows->addEditor(24, QRect(50, 50, 200, 150))->parentWidget()->hide();
  windows->addEditor(9, QRect(70, 70, 200, 150))->setObjectName(QString());
  session->updateUIState();

  const QList<QVariantList> r = records();
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(r[0][0].toString(), QStringLiteral("12"));
  EXPECT_EQ(r[0][1].toRect(), QRect(10, 10, 200, 150));
  EXPECT_EQ(r[0][2].toString(), QStringLiteral("state"));
  EXPECT_EQ(r[0][3].toInt(), 3);
  EXPECT_EQ(r[1][0].toString(), QStringLiteral("7"));
  EXPECT_TRUE(r[1][3].isNull());
  EXPECT_EQ(r[2][0].toString(), QStringLiteral("0"));
  EXPECT_FALSE(ui()->isEmpty());

  // Reopened in the same order; the nameless window ("0") opens nothing.
  ASSERT_TRUE(session->reopenSavedEditorWindows());
  settle();
  // Three records give two openings. A missing argument, stored as a null variant, arrives as -1,
  // as window 7 shows.
  ASSERT_EQ(windows->opened.size(), 2);
  EXPECT_EQ(windows->opened[0].id, 12);
  EXPECT_EQ(windows->opened[0].argument, 3);
  EXPECT_EQ(windows->opened[1].id, 7);
  EXPECT_EQ(windows->opened[1].argument, -1);
}

TEST_F(LayoutTest, EntriesAreCheckedBeforeUse) {
  struct ArgumentCase {
    int editor;
    QVariant argument;
    int expected;
  };
  // The accepted range depends on the editor: 11 takes 2 but not 4, 24 takes 57 but not 58, and 5
  // does not take 2. Everything refused becomes -1. Null and "x" matter because QVariant::toInt()
  // turns both into 0, which could pass for a real argument.
  const ArgumentCase arguments[] = {
      {11, 2, 2},
      {11, 4, -1},
      {33, 3, 3},
      {23, 3, 3},
      {23, 7, -1},
      {24, 57, 57},
      {24, 58, -1},
      {24, -5, -1},
      {5, 2, -1},
      {24, QVariant(), -1},
      {24, QStringLiteral("x"), -1},
  };
  for (const ArgumentCase& c : arguments)
    EXPECT_EQ(TEditorUIState::checkedArgument(c.editor, c.argument), c.expected)
        << c.editor << " " << c.argument.toString().toStdString();

  const QRect screen(0, 0, 1000, 700);
  struct RectCase {
    QVariant geometry;
    QRect expected;
  };
  // A rectangle keeps its size where it fits and is moved inside the screen: for 900,650 with size
  // 300x200, x becomes 1000-300=700 and y becomes 700-200=500. The fourth case has a width beyond
  // the int range (right - left + 1 = 4294967294), so plain int arithmetic would overflow; the
  // whole screen is expected. Zero width and values that are not rectangles give a null QRect.
  const RectCase rects[] = {
      {QRect(10, 20, 300, 200), QRect(10, 20, 300, 200)},
      {QRect(-5000, 900, 300, 200), QRect(0, 500, 300, 200)},
      {QRect(900, 650, 300, 200), QRect(700, 500, 300, 200)},
      {QRect(QPoint(-2147483647, -2147483647), QPoint(2147483646, 2147483646)),
       QRect(0, 0, 1000, 700)},
      {QRect(10, 10, 0, 100), QRect()},
      {QStringLiteral("10,10,20,20"), QRect()},
      {QVariant(), QRect()},
  };
  for (const RectCase& c : rects)
    EXPECT_EQ(TEditorUIState::checkedGeometry(c.geometry, screen), c.expected);

  // A layout from elsewhere: bad identifiers are skipped, a channel out of
  // range becomes "none", a rectangle far away is brought into the area.
  QByteArray bytes;
  {
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(6);
    // Records are four variants long: identifier, geometry, state and argument. Identifiers 36 and
    // "abc" must be skipped without losing step with the record after them.
    s << QVariant(QStringLiteral("36")) << QVariant(QRect(0, 0, 10, 10)) << QVariant()
      << QVariant(1);
    s << QVariant(QStringLiteral("abc")) << QVariant(QRect(0, 0, 10, 10)) << QVariant()
      << QVariant(1);
    s << QVariant(QStringLiteral("24")) << QVariant(QRect(90000, 90000, 300, 200)) << QVariant()
      << QVariant(200);
    s << QVariant() << QVariant() << QVariant() << QVariant();
  }
  ui()->setLayout(bytes);
  ui()->openEditorWindows();
  settle();
  ASSERT_EQ(windows->opened.size(), 1);
  EXPECT_EQ(windows->opened[0].id, 24);
  EXPECT_EQ(windows->opened[0].argument, -1);
  // The area depends on the size of the test window, so containment is checked, not a fixed
  // position.
  const QRect area = windows->documentArea()->viewport()->rect();
  EXPECT_TRUE(area.contains(windows->opened[0].geometry)) << area.width() << "x" << area.height();
}

TEST_F(LayoutTest, BlockWithoutEndMarkerIsReadToTheEnd) {
  QByteArray bytes;
  {
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(6);
    s << QVariant(QStringLiteral("12")) << QVariant(QRect(1, 2, 30, 40)) << QVariant()
      << QVariant(0);
  }
  QDataStream in(bytes);
  in.setVersion(6);
  // Running out of data after a complete record counts as success, and the record is kept.
  EXPECT_EQ(ui()->loadViaStream(in), 0);
  EXPECT_TRUE(in.atEnd());
  ASSERT_EQ(records().size(), 1);
  EXPECT_EQ(records()[0][1].toRect(), QRect(1, 2, 30, 40));

  // The layout still holds the record loaded above, so this also shows that loading an empty
  // stream replaces the old content.
  QByteArray none;
  QDataStream empty(none);
  empty.setVersion(6);
  ui()->loadViaStream(empty);
  EXPECT_TRUE(ui()->isEmpty());
}

}  // namespace
