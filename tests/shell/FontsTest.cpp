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

// A face that is not one of the dot faces: its sizes are taken as they are.
const QString kPlainFamily = QStringLiteral("DejaVu Sans");

QFont sized(int size, bool pixels, const QString& family = QStringLiteral("Orrery Dot Font 1")) {
  QFont f(family);
  if (pixels)
    f.setPixelSize(size);
  else
    f.setPointSize(size);
  return f;
}

TEST(FontRule, FormPointsArePixelsAndTheWindowRaiseAppliesToBoth) {
  // A dot face takes the whole-dot size nearest to the form's (ten pixels a
  // dot row, at least one pixel a dot); any other face the form's own.
  const struct {
    bool dots;
    int size;
    bool pixels;
    int raised;  // after the window raise
    int plain;   // after the rule without the raise
  } cases[] = {
      {false, 8, false, 10, 8},   {false, 8, true, 10, 8},   {false, 14, false, 20, 14},
      {false, 14, true, 20, 14},  {false, 7, false, 7, 7},   {false, 10, false, 10, 10},
      {false, 12, false, 12, 12}, {false, 20, true, 20, 20}, {false, 60, false, 60, 60},
      {true, 8, false, 10, 10},   {true, 8, true, 10, 10},   {true, 14, false, 20, 10},
      {true, 14, true, 20, 10},   {true, 7, false, 10, 10},  {true, 10, true, 10, 10},
      {true, 12, false, 10, 10},  {true, 13, true, 10, 10},  {true, 20, true, 20, 20},
      {true, 60, false, 60, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.dots ? "dots " : "plain ") << c.size << (c.pixels ? " px" : " pt"));
    const QString family = c.dots ? QStringLiteral("Orrery Dot Font 1") : kPlainFamily;
    QWidget window;
    auto* label = new QLabel(QStringLiteral("-26.0dB"), &window);
    label->setFont(sized(c.size, c.pixels, family));
    QWidget copy;
    auto* plainLabel = new QLabel(&copy);
    plainLabel->setFont(sized(c.size, c.pixels, family));

    EditorFonts::raiseWindowFonts(&window);
    EXPECT_EQ(label->font().pixelSize(), c.raised);
    EXPECT_EQ(EditorFonts::formSize(label->font()), c.raised);
    // The font the screen gets has that many pixels, whatever its dpi.
    EXPECT_EQ(QFontInfo(label->font()).pixelSize(), c.raised);
    // A dot face is drawn from its own dots, unhinted.
    EXPECT_EQ(label->font().hintingPreference() == QFont::PreferNoHinting, c.dots);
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
  const QFont g = EditorFonts::formFont(kPlainFamily, 12);
  EXPECT_EQ(g.family(), kPlainFamily);
  EXPECT_EQ(g.pixelSize(), 12);
  // Twelve points of a dot face are its whole-dot ten pixels.
  const QFont d = EditorFonts::formFont(QStringLiteral("Orrery Dot Font 3"), 12);
  EXPECT_EQ(d.family(), QStringLiteral("Orrery Dot Font 3"));
  EXPECT_EQ(d.pixelSize(), 10);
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
  a->setFont(sized(8, true, kPlainFamily));
  b->setFont(sized(9, false, kPlainFamily));
  EditorFonts::changeFontSize(9, 11, &root);
  EXPECT_EQ(a->font().pixelSize(), 8);
  EXPECT_EQ(b->font().pixelSize(), 11);
  EditorFonts::changeFontSize(0, 13, &root);
  EXPECT_EQ(a->font().pixelSize(), 13);
  EXPECT_EQ(b->font().pixelSize(), 13);
}

TEST(FontRule, ANarrowFieldGetsTheNarrowDotFaceNeverAStretchedOne) {
  const QFont f = dotFace();
  const QString text = QStringLiteral("-26.0dB");
  const int advance = QFontMetrics(f).horizontalAdvance(text);
  ASSERT_GT(advance, 20);
  // Wide enough: the face as it is.
  EXPECT_EQ(EditorFonts::stretchToFit(f, {text}, advance), 100);
  EXPECT_EQ(EditorFonts::condensedToFit(f, {text}, advance), f);
  // Narrower: the narrow face at the same size and stretch while every text
  // fits it with its glyphs apart, else the face as it is (the field shows
  // a shorter form). A dot face is never stretched. The clear column a dot
  // face leaves after its last glyph takes no room of the field.
  const QFont narrow = EditorFonts::narrowFace(f);
  ASSERT_EQ(QFontInfo(narrow).family(), QStringLiteral("Orrery Dot Font 1 Narrow"));
  const int narrowAdvance = QFontMetrics(narrow).horizontalAdvance(text);
  ASSERT_LT(narrowAdvance, advance);
  const struct {
    int width;
    bool narrowed;
  } cases[] = {{advance - 2, true},
               {narrowAdvance, true},
               {narrowAdvance - 1, true},
               {narrowAdvance - 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(EditorFonts::stretchToFit(f, {text}, c.width), 100);
    const QFont g = EditorFonts::condensedToFit(f, {QStringLiteral("0ms"), text}, c.width);
    EXPECT_EQ(g, c.narrowed ? narrow : f);
    EXPECT_EQ(g.pixelSize(), 10);
    EXPECT_EQ(g.stretch(), f.stretch());
    EXPECT_TRUE(EditorFonts::glyphsApart(g, text));
  }
  // The dots condensed to four fifths run the glyphs together.
  QFont squeezed = f;
  squeezed.setStretch(80);
  EXPECT_TRUE(EditorFonts::glyphsApart(f, text));
  EXPECT_FALSE(EditorFonts::glyphsApart(squeezed, text));
  // Nothing is narrower than a narrow face, and a face not ours has none.
  EXPECT_TRUE(EditorFonts::narrowFace(narrow).family().isEmpty());
  EXPECT_TRUE(EditorFonts::narrowFace(QFont(kPlainFamily)).family().isEmpty());
}

TEST(FontRule, AFaceCondensedAlreadyIsNeverWidened) {
  QFont f = EditorFonts::formFont(kPlainFamily, 10);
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
  const QFont narrow = EditorFonts::narrowFace(f);
  // The strip's level field (36 pixels, one kept free on each side), and
  // narrower fields: the value whole in the face, else whole in the narrow
  // face, else the first shorter form that fits either.
  const struct {
    const char* text;
    int width;
    const char* shown;
    bool narrowed;
  } cases[] = {
      {"-108.90dB", 34, "-108.90", true}, {"-121.90dB", 34, "-121.90", true},
      {"-25.00dB", 34, "-25.00", false},  {"-9.95dB", 34, "-9.95dB", true},
      {"0.00dB", 34, "0.00dB", false},    {"-INF", 34, "-INF", false},
      {"16.00", 19, "16", false},         {"20.0kHz", 30, "20.0k", false},
      {"1000km/h", 42, "1000km/h", true}, {"1000km/h", 36, "1000", false},
      {"H.SHELF", 32, "H.SHELF", true},   {"H.SHELF", 31, "HSHELF", true},
      {"H.SHELF", 28, "HSHLF", true},     {"-26.0dB", 32, "-26.0dB", true},
      {"-26.0dB", 29, "-26.0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " in " << c.width);
    const EditorFonts::TFittedText shown =
        EditorFonts::fitValueText(f, QString::fromLatin1(c.text), c.width);
    EXPECT_EQ(shown.text, QString::fromLatin1(c.shown));
    EXPECT_EQ(shown.font, c.narrowed ? narrow : f);
    // The advance may end in the clear column after the last glyph, one
    // past the field's free pixel.
    EXPECT_LE(QFontMetrics(shown.font).horizontalAdvance(shown.text), c.width + 1);
    EXPECT_TRUE(EditorFonts::glyphsApart(shown.font, shown.text));
  }
  // A word that fits the whole field, the pixels kept free included, stays.
  EXPECT_EQ(EditorFonts::fitValueText(f, QStringLiteral("Center"), 34).text,
            QStringLiteral("Center"));
}

TEST(FontRule, ANameTooWideForItsFieldIsAbbreviatedNeverSqueezed) {
  const QFont f = dotFace();
  const QFont narrow = EditorFonts::narrowFace(f);
  const struct {
    const char* name;
    int width;
    const char* shown;
    bool narrowed;
  } cases[] = {{"GATE LVL", 60, "GATE LVL", false},  {"GATE LVL", 42, "GATE LVL", true},
               {"GATE LVL", 36, "GATELVL", true},    {"ROOMSIZE", 42, "ROOMSIZE", true},
               {"ROOMSIZE", 36, "ROOMSIZ", true},    {"HI.RATIO", 36, "HI.RATIO", true},
               {"HI.RATIO", 32, "HIRATIO", true},    {"HI.RATIO", 30, "HIRATI", true},
               {"JOYSTICK", 42, "JOYSTICK", true},   {"Post Fader", 54, "Post Fader", true},
               {"Post Fader", 46, "PostFader", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " in " << c.width);
    const EditorFonts::TFittedText shown =
        EditorFonts::fitNameText(f, QString::fromLatin1(c.name), c.width);
    EXPECT_EQ(shown.text, QString::fromLatin1(c.shown));
    EXPECT_EQ(shown.font, c.narrowed ? narrow : f);
    // The advance may end in the clear column after the last glyph, one
    // past the field's free pixel.
    EXPECT_LE(QFontMetrics(shown.font).horizontalAdvance(shown.text), c.width + 1);
    EXPECT_TRUE(EditorFonts::glyphsApart(shown.font, shown.text));
  }
}

}  // namespace
