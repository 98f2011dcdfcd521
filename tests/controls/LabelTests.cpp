// The value label: infinity glyph, picture names, unit stripping and the
// alternative display that returns after its hold.
#include <gtest/gtest.h>

#include <QPalette>

#include "controls/LabelDisplay.h"
#include "resources/Resources.h"
#include "shell/Fonts.h"
#include "tests/support/ControlsTestSupport.h"
#include "tests/support/WholeDots.h"

namespace {

struct Label : ::testing::Test {
  Label() { CLabelDisplay::setAltDisplayHoldForTesting(5); }
  ~Label() override { CLabelDisplay::setAltDisplayHoldForTesting(0); }
  CLabelDisplay label;
};

TEST_F(Label, TextsGlyphsAndPictures) {
  EXPECT_TRUE(label.alignment() & Qt::AlignHCenter);
  struct Case {
    const char* in;
    QString shown;
  } cases[] = {{"-INF", QStringLiteral("-") + QChar(0x20AC)},
               {"INF:1", QChar(0x20AC) + QStringLiteral(":1")},
               {"INF INF", QChar(0x20AC) + QStringLiteral(" INF")},
               {"inf", QStringLiteral("inf")}};
  for (const Case& c : cases) {
    label.setText(QString::fromLatin1(c.in));
    EXPECT_EQ(c.shown, label.text()) << c.in;
  }
  label.setTextNoUnit(QStringLiteral("12dB"));
  EXPECT_EQ(QStringLiteral("12"), label.text());
  label.setTextNoUnit(QStringLiteral("x"));
  EXPECT_EQ(QString(), label.text());

  // A picture name shows that picture (none when it does not load) and leaves the texts.
  label.setText(QStringLiteral("before"));
  label.setText(QStringLiteral("EE_NoSuchPicture.png"));
  EXPECT_TRUE(label.pictureShown());
  EXPECT_EQ(QStringLiteral("before"), label.normalText());
  // The same text again after a picture is shown again.
  label.setText(QStringLiteral("before"));
  EXPECT_FALSE(label.pictureShown());
  EXPECT_EQ(QStringLiteral("before"), label.text());
}

TEST_F(Label, AlternativeDisplayReturnsAfterItsHold) {
  EXPECT_EQ(700, int(CLabelDisplay::kAltDisplayHoldMs));
  label.setText(QStringLiteral("CH 1"));
  label.altDisplayBegin();
  label.setText(QStringLiteral("-10dB"));
  EXPECT_EQ(QStringLiteral("-10dB"), label.text());
  EXPECT_EQ(QStringLiteral("CH 1"), label.normalText());
  label.altDisplayEnd();
  EXPECT_EQ(QStringLiteral("-10dB"), label.text());
  EXPECT_TRUE(waitFor([&] { return label.text() == QStringLiteral("CH 1"); }));
  EXPECT_EQ(0, label.alternativeDepth());

  // Ends without begins (a right-button release) never push the depth below 0.
  label.altDisplayEnd();
  label.altDisplayEnd();
  waitFor([] { return false; }, 30);  // let both hold timers run out
  EXPECT_EQ(0, label.alternativeDepth());
  label.altDisplayBegin();
  label.setText(QStringLiteral("drag"));
  EXPECT_EQ(QStringLiteral("drag"), label.text());
  label.altDisplayEnd();
  EXPECT_TRUE(waitFor([&] { return label.text() == QStringLiteral("CH 1"); }));

  // A picture in the normal slot comes back after the alternative display.
  label.setPixmap(solid(4, 4, Qt::red));
  label.altDisplayBegin();
  label.setText(QStringLiteral("x"));
  label.altDisplayEnd();
  EXPECT_TRUE(waitFor([&] { return label.pictureShown(); }));
}

// A label showing text in white, in the face and alignment, at the size given.
void setUpWhiteLabel(CLabelDisplay& label, const QFont& face, Qt::Alignment align,
                     const QSize& size, const QString& text) {
  label.setFont(face);
  QPalette pal = label.palette();
  pal.setColor(QPalette::WindowText, Qt::white);
  label.setPalette(pal);
  label.setAlignment(align);
  label.resize(size);
  label.setText(text);
}

// The columns of a label's rendering, white text over a dark ground, that hold a lit pixel.
QVector<int> litColumns(CLabelDisplay& label) {
  QImage image(label.size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  label.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  QVector<int> lit;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) > 150) {
        lit << x;
        break;
      }
  return lit;
}

// Value texts in the window font, white over a transparent ground, in
// fields of both parities and either alignment, at the window's 10 pixels
// and at the 8 form points some fields are given: every lit pixel is as
// bright as the text's dots, and each glyph keeps its own columns ("-12.5dB"
// keeps its decimal point).
TEST(LabelWholeDots, ValueTextsAreWholeDotsInEveryFieldAndAlignment) {
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  const char* texts[] = {"-12.5dB", "-26.0", "-56dB", "0.50ms",        "125Hz",
                         "LSHELF",  "+15.0", "10.0k", "-\xe2\x82\xac", "L63"};
  const int widths[] = {36, 37, 44, 45};
  const Qt::Alignment aligns[] = {Qt::AlignHCenter | Qt::AlignVCenter,
                                  Qt::AlignRight | Qt::AlignVCenter};
  for (int points : {10, 8})
    for (const char* t : texts)
      for (int width : widths)
        for (Qt::Alignment align : aligns) {
          const QString text = QString::fromUtf8(t);
          SCOPED_TRACE(testing::Message() << t << " in " << width << " at " << points << " points, "
                                          << (align & Qt::AlignRight ? "right" : "centred"));
          CLabelDisplay label;
          setUpWhiteLabel(label, EditorFonts::formFont(QStringLiteral("Orrery Dot Font 1"), points),
                          align, QSize(width, 12), text);
          ASSERT_EQ(label.drawnText(), text);
          QImage image = WholeDots::clearImage(label.size());
          label.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
          const QString fault = WholeDots::shadeFault(image, image.rect());
          EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
          EXPECT_EQ(WholeDots::litColumnRuns(image, image.rect()), text.size());
        }
}

// A centred value as wide as its field, its blank lead column included a column wider (the
// compressor's attack read-out: "10.15" in 25 pixels, set at the top in the 8-point form face):
// set a column left of the field, so that every dot shows; the texts narrower than the field
// keep their centred place.
TEST(LabelWholeDots, ATextAsWideAsItsFieldKeepsItsLastColumn) {
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  const QFont face = EditorFonts::formFont(QStringLiteral("Orrery Dot Font 1"), 8);
  const Qt::Alignment align = Qt::AlignTop | Qt::AlignHCenter;
  // The lit columns of a text set in a field of the width given, white over black.
  auto columns = [&](const QString& text, int width) {
    CLabelDisplay label;
    setUpWhiteLabel(label, face, align, QSize(width, 8), text);
    return litColumns(label);
  };
  for (const char* t : {"10.15", "199.8", "4.00", "0.0"}) {
    SCOPED_TRACE(t);
    const QString text = QString::fromLatin1(t);
    const QVector<int> field = columns(text, 25), room = columns(text, 45);
    ASSERT_FALSE(room.isEmpty());
    // The same columns, moved as a whole.
    ASSERT_EQ(field.size(), room.size());
    for (int i = 0; i < field.size(); ++i)
      EXPECT_EQ(field[i] - field[0], room[i] - room[0]) << "column " << i;
  }
  // "10.15" fills the field edge to edge.
  const QVector<int> whole = columns(QStringLiteral("10.15"), 25);
  ASSERT_FALSE(whole.isEmpty());
  EXPECT_EQ(whole.first(), 0);
  EXPECT_EQ(whole.last(), 24);
}

// A value on its own ground keeps two clear columns from the field's edges where its whole
// form fits so (the narrow face if need be), and one where two would cost it its unit or the
// space between its words.
TEST(LabelWholeDots, AValueOnItsGroundKeepsTwoClearColumnsWhereItsFormAllows) {
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  const QFont face = EditorFonts::formFont(QStringLiteral("Orrery Dot Font 1"), 10);
  const struct {
    const char* text;
    int width;
    int clear;  // the least clear columns at each side
  } cases[] = {{"1.00", 21, 2}, {"-2.50dB", 36, 2}, {"0.00dB", 36, 2}, {"L30 F40", 36, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " in " << c.width);
    CLabelDisplay label;
    label.setAutoFillBackground(true);
    QPalette pal = label.palette();
    pal.setColor(QPalette::Window, Qt::black);
    label.setPalette(pal);
    setUpWhiteLabel(label, face, Qt::AlignCenter, QSize(c.width, 12), QString::fromLatin1(c.text));
    EXPECT_EQ(label.drawnText(), QString::fromLatin1(c.text));
    const QVector<int> lit = litColumns(label);
    ASSERT_FALSE(lit.isEmpty());
    const int first = lit.first(), last = lit.last();
    EXPECT_GE(first, c.clear);
    EXPECT_LE(last, c.width - 1 - c.clear);
  }
}

}  // namespace
