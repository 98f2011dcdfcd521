// The one rule for font sizes: a size the forms give in points is that many
// pixels, whatever the screen's dpi, and the window raise (8 to 10, 14 to
// 20) applies to point- and pixel-sized fonts alike.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include "resources/Resources.h"
#include "shell/Fonts.h"

namespace {

// The editor's fonts, registered before any test makes a font (a family
// looked up before it is registered stays resolved to the fallback).
class RegisteredFonts : public ::testing::Environment {
 public:
  void SetUp() override { NS_Resources::registerEditorFonts(); }
};
const ::testing::Environment* const kRegisteredFonts =
    ::testing::AddGlobalTestEnvironment(new RegisteredFonts);

// The editor's dot face at ten pixels, one pixel a dot.
QFont dotFace() {
  const QFont f = EditorFonts::formFont(QStringLiteral("Orrery Dot Font 1"), 10);
  EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Orrery Dot Font 1"));
  return f;
}

QFont sized(int size, bool pixels) {
  QFont f(QStringLiteral("Orrery Dot Font 1"));
  if (pixels)
    f.setPixelSize(size);
  else
    f.setPointSize(size);
  return f;
}

TEST(FontRule, FormPointsArePixelsAndTheWindowRaiseAppliesToBoth) {
  const struct {
    int size;
    bool pixels;
    int raised;  // after the window raise
    int plain;   // after the rule without the raise
  } cases[] = {
      {8, false, 10, 8},  {8, true, 10, 8},    {14, false, 20, 14}, {14, true, 20, 14},
      {7, false, 7, 7},   {10, false, 10, 10}, {10, true, 10, 10},  {12, false, 12, 12},
      {20, true, 20, 20}, {60, false, 60, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << (c.pixels ? " px" : " pt"));
    QWidget window;
    auto* label = new QLabel(QStringLiteral("-26.0dB"), &window);
    label->setFont(sized(c.size, c.pixels));
    QWidget copy;
    auto* plainLabel = new QLabel(&copy);
    plainLabel->setFont(sized(c.size, c.pixels));

    EditorFonts::raiseWindowFonts(&window);
    EXPECT_EQ(label->font().pixelSize(), c.raised);
    EXPECT_EQ(EditorFonts::formSize(label->font()), c.raised);
    // The font the screen gets has that many pixels, whatever its dpi.
    EXPECT_EQ(QFontInfo(label->font()).pixelSize(), c.raised);
    // A second raise changes nothing: 10 and 20 are not raised again.
    EditorFonts::raiseWindowFonts(&window);
    EXPECT_EQ(label->font().pixelSize(), c.raised);

    EditorFonts::setFormFonts(&copy);
    EXPECT_EQ(plainLabel->font().pixelSize(), c.plain);
  }
}

TEST(FontRule, ScreenDpiDoesNotChangeAFormSize) {
  // A 10-point font follows the screen's dpi (13 pixels at 96 dpi); the
  // same size given as form points is 10 pixels at any dpi.
  QFont f(QStringLiteral("Orrery Dot Font 1"));
  EditorFonts::setFormSize(f, 10);
  EXPECT_EQ(f.pixelSize(), 10);
  EXPECT_EQ(f.pointSize(), -1);
  EXPECT_EQ(QFontInfo(f).pixelSize(), 10);
  const QFont g = EditorFonts::formFont(QStringLiteral("Orrery Dot Font 3"), 12);
  EXPECT_EQ(g.family(), QStringLiteral("Orrery Dot Font 3"));
  EXPECT_EQ(g.pixelSize(), 12);
  // Sizes of no meaning leave the font alone.
  EditorFonts::setFormSize(f, 0);
  EditorFonts::setFormSize(f, -3);
  EXPECT_EQ(f.pixelSize(), 10);
}

TEST(FontRule, InheritedFontsKeepInheritingAndNullIsHarmless) {
  QWidget window;
  window.setFont(sized(8, false));
  auto* inner = new QWidget(&window);
  auto* own = new QLabel(inner);
  own->setFont(sized(14, false));
  auto* inheriting = new QLabel(inner);

  EditorFonts::raiseWindowFonts(&window);
  EXPECT_EQ(window.font().pixelSize(), 10);
  EXPECT_EQ(own->font().pixelSize(), 20);
  EXPECT_FALSE(inner->testAttribute(Qt::WA_SetFont));
  EXPECT_FALSE(inheriting->testAttribute(Qt::WA_SetFont));
  EXPECT_EQ(inheriting->font().pixelSize(), 10);

  EditorFonts::raiseWindowFonts(nullptr);
  EditorFonts::changeFontSize(8, 10, nullptr);
  EditorFonts::setFormFonts(nullptr);
}

TEST(FontRule, ChangeMatchesOneFormSizeOrEvery) {
  QWidget root;
  auto* a = new QLabel(&root);
  auto* b = new QLabel(&root);
  a->setFont(sized(8, true));
  b->setFont(sized(9, false));
  EditorFonts::changeFontSize(9, 11, &root);
  EXPECT_EQ(a->font().pixelSize(), 8);
  EXPECT_EQ(b->font().pixelSize(), 11);
  EditorFonts::changeFontSize(0, 13, &root);
  EXPECT_EQ(a->font().pixelSize(), 13);
  EXPECT_EQ(b->font().pixelSize(), 13);
}

TEST(FontRule, ANarrowFieldGetsTheFaceCondensedOnlyWhileItsGlyphsStayApart) {
  const QFont f = dotFace();
  const QString text = QStringLiteral("-26.0dB");
  const int advance = QFontMetrics(f).horizontalAdvance(text);
  ASSERT_GT(advance, 20);
  // Wide enough: the face as it is.
  EXPECT_EQ(EditorFonts::stretchToFit(f, {text}, advance), 100);
  EXPECT_EQ(EditorFonts::condensedToFit(f, {text}, advance).stretch(), f.stretch());
  // Narrower: condensed only as far as every text keeps its glyphs apart,
  // else the face as it is (the field shows a shorter form).
  for (int width : {advance - 2, advance - 4, advance * 8 / 10}) {
    SCOPED_TRACE(width);
    const QFont g = EditorFonts::condensedToFit(f, {QStringLiteral("0ms"), text}, width);
    EXPECT_EQ(g.pixelSize(), 10);
    if (g.stretch() == f.stretch()) continue;
    EXPECT_LE(QFontMetrics(g).tightBoundingRect(text).width(), width);
    EXPECT_TRUE(EditorFonts::glyphsApart(g, text));
  }
  // The dots condensed to four fifths run the glyphs together.
  QFont squeezed = f;
  squeezed.setStretch(80);
  EXPECT_TRUE(EditorFonts::glyphsApart(f, text));
  EXPECT_FALSE(EditorFonts::glyphsApart(squeezed, text));
}

TEST(FontRule, AFaceCondensedAlreadyIsNeverWidened) {
  QFont f = dotFace();
  f.setStretch(74);
  const QString text = QStringLiteral("-89.80dB");
  const int ink = QFontMetrics(f).tightBoundingRect(text).width();
  // A field wider than the text at the face's own stretch keeps that stretch
  // (a wider face could reach the field's edge).
  EXPECT_EQ(EditorFonts::stretchToFit(f, {text}, ink + 6), 74);
  EXPECT_EQ(EditorFonts::condensedToFit(f, {text}, ink + 6).stretch(), 74);
  // Narrower: never wider than its own.
  EXPECT_LE(EditorFonts::condensedToFit(f, {text}, ink - 2).stretch(), 74);
}

TEST(FontRule, AValueShortensToTheSameValue) {
  const struct {
    const char* text;
    QStringList forms;
  } cases[] = {
      {"-108.90dB", {"-108.90", "-108.9"}},
      {"-10.00dB", {"-10.00", "-10"}},
      {"12dB", {"12"}},
      {"0.02ms", {"0.02"}},
      {"16.00", {"16"}},
      {"20.0kHz", {"20.0k", "20k"}},
      {"100", {}},
      {"Center", {}},
      {"-INF", {}},
      {"L63", {}},
      {"1000km/h", {"1000"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EditorFonts::shorterForms(QString::fromLatin1(c.text)), c.forms) << c.text;
}

TEST(FontRule, AValueTooWideForItsFieldShowsAShorterFormNeverASqueezedOne) {
  const QFont f = dotFace();
  // The strip's level field (36 pixels, one kept free on each side), and
  // narrower fields.
  const struct {
    const char* text;
    int width;
    const char* shown;
  } cases[] = {
      {"-108.90dB", 34, "-108.90"}, {"-121.90dB", 34, "-121.90"}, {"-25.00dB", 34, "-25.00"},
      {"-9.95dB", 34, "-9.95"},     {"0.00dB", 34, "0.00dB"},     {"-INF", 34, "-INF"},
      {"16.00", 19, "16"},          {"20.0kHz", 30, "20.0k"},     {"1000km/h", 42, "1000"},
      {"H.SHELF", 31, "HSHELF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const EditorFonts::TFittedText shown =
        EditorFonts::fitValueText(f, QString::fromLatin1(c.text), c.width);
    EXPECT_EQ(shown.text, QString::fromLatin1(c.shown));
    EXPECT_LE(QFontMetrics(shown.font).horizontalAdvance(shown.text), c.width);
    EXPECT_TRUE(EditorFonts::glyphsApart(shown.font, shown.text));
  }
  // A word that fits the whole field, the pixels kept free included, stays.
  EXPECT_EQ(EditorFonts::fitValueText(f, QStringLiteral("Center"), 34).text,
            QStringLiteral("Center"));
}

TEST(FontRule, ANameTooWideForItsFieldIsAbbreviatedNeverSqueezed) {
  const QFont f = dotFace();
  const struct {
    const char* name;
    int width;
    const char* shown;
  } cases[] = {{"GATE LVL", 60, "GATE LVL"}, {"GATE LVL", 42, "GATELVL"},
               {"ROOMSIZE", 42, "ROOMSIZ"},  {"HI.RATIO", 36, "HIRATIO"},
               {"JOYSTICK", 42, "JOYSTCK"},  {"Post Fader", 54, "PostFader"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const EditorFonts::TFittedText shown =
        EditorFonts::fitNameText(f, QString::fromLatin1(c.name), c.width);
    if (shown.font.stretch() == f.stretch()) {
      EXPECT_EQ(shown.text, QString::fromLatin1(c.shown));
    }
    EXPECT_LE(QFontMetrics(shown.font).horizontalAdvance(shown.text), c.width);
    EXPECT_TRUE(EditorFonts::glyphsApart(shown.font, shown.text));
  }
}

}  // namespace
