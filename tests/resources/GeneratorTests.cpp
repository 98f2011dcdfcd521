// The generators refuse malformed tables, naming the row, and the same inputs always give the
// same bytes.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include "resources/generator/ArtManifest.h"
#include "resources/generator/DotFont.h"
#include "tests/resources/ResourceFixture.h"

namespace {

const char* const kHeader =
    "# a "
    "comment\nname\twidth\theight\tframes\tlayout\trole\tlabel\nok."
    "png\t10\t10\t1\tsingle\tpanel\t\n";

// A file that can't be opened reads as empty, the same as an empty file, so a caller comparing two
// files must also check that one of them has content.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A short write counts as failure. The file closes when f goes out of scope, so its bytes are
// flushed before a generator started afterwards reads it.
bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

TEST(PictureTable, RefusesABadRowNamingIt) {
  struct Case {
    const char* row;
    const char* named;
    const char* reason;
  };
  // Each reason is the message text particular to the broken rule. For example, height 25 over 3
  // frames leaves 1 pixel, 16385 is one past the limit, and 6 grid frames don't fill 4 columns
  // evenly.
  const Case cases[] = {
      {"\t10\t10\t1\tsingle\tpanel\t", "row without a name", "has no name"},
      {"a.png\t\t10\t1\tsingle\tpanel\t", "'a.png'", "width '' is not a number"},
      {"a.png\t0\t10\t1\tsingle\tpanel\t", "'a.png'", "size 0 x 10 is outside 1..16384"},
      {"a.png\t10\t16385\t1\tsingle\tpanel\t", "'a.png'", "outside 1..16384"},
      {"a.png\t10\t25\t3\tvertical-strip\tknob-strip\t", "'a.png'",
       "frames 3 do not divide height 25"},
      {"a.png\t25\t10\t3\thorizontal-strip\tfader-strip\t", "'a.png'",
       "frames 3 do not divide width 25"},
      {"a.png\t20\t30\t6\tgrid\tknob-strip\t", "'a.png'", "into 4 columns"},
      {"a.png\t10\t20\t2\tsingle\tpanel\t", "'a.png'", "a single picture has 2 frames"},
      {"a.png\t10\t10\t1\tsingle\tbanana\t", "'a.png'", "unknown role 'banana'"},
      {"a.png\t10\t10\t1\tdiagonal\tpanel\t", "'a.png'", "unknown layout 'diagonal'"},
      {"a.png\t10\t10\t0\tsingle\tpanel\t", "'a.png'", "not a positive number"},
      {"a.gif\t10\t10\t1\tsingle\tanimation\t", "'a.gif'", "animation layout"},
      {"../a.png\t10\t10\t1\tsingle\tpanel\t", "'../a.png'", "not a plain path"},
      {"ok.png\t10\t10\t1\tsingle\tpanel\t", "'ok.png'", "listed twice"},
      {"a.png\t10\t10", "'a.png'", "at least 6 needed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Rows and error are new for each case, so a message left by an earlier row can't satisfy the
    // checks below.
    QVector<artgen::ArtRow> rows;
    QString error;
    EXPECT_FALSE(artgen::parseManifest(QByteArray(kHeader) + c.row + "\n",
                                       QStringLiteral("manifest.tsv"), &rows, &error));
    // The comment line counts towards the number: comment 1, column names 2, ok.png 3, the case's
    // row 4.
    EXPECT_TRUE(error.startsWith(QLatin1String("manifest.tsv:4: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(c.named))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
  }
}

TEST(PictureTable, ReadsLayoutsAndFrameRectangles) {
  QVector<artgen::ArtRow> rows;
  QString error;
  const QByteArray text = QByteArray(kHeader) +
                          "v.png\t10\t30\t3\tvertical-strip\tknob-strip\t\n"
                          "h.png\t30\t10\t3\thorizontal-strip\tfader-strip\t\n"
                          "g.png\t40\t30\t12\tgrid\tknob-strip\t\n"
                          "m.gif\t30\t10\t4\tanimation\tanimation\treels\n";
  ASSERT_TRUE(artgen::parseManifest(text, QStringLiteral("t"), &rows, &error))
      << error.toStdString();
  // Four rows plus ok.png from the prefix, which takes index 0, so v.png is rows[1].
  ASSERT_EQ(rows.size(), 5);
  // Frames count from 0. Three frames in 10 x 30 are 10 x 10 each, so frame 2 starts at y = 2 * 10
  // = 20; in the horizontal strip the same step runs along x.
  EXPECT_EQ(rows[1].frameRect(2), QRect(0, 20, 10, 10));
  EXPECT_EQ(rows[2].frameRect(2), QRect(20, 0, 10, 10));
  // A grid runs down each of its four columns of three: frame 3 starts the second column.
  EXPECT_EQ(rows[3].frameRect(2), QRect(0, 20, 10, 10));
  EXPECT_EQ(rows[3].frameRect(3), QRect(10, 0, 10, 10));
  // The last of 12 frames: 11 / 3 gives column 3 and 11 % 3 gives row 2, hence x = 30 and y = 20.
  EXPECT_EQ(rows[3].frameRect(11), QRect(30, 20, 10, 10));
  // Four frames divide neither 30 nor 10, yet this row is accepted: the strip division rules don't
  // apply to an animation.
  EXPECT_TRUE(rows[4].isGif());
  EXPECT_EQ(rows[4].label, QStringLiteral("reels"));
}

TEST(GlyphTable, RefusesAMalformedGlyphNamingItsLine) {
  // A complete valid table: one section and the 95 printable ASCII characters U+0020 to U+007E,
  // each with ten row tokens. The bad cases append a single line to it, so that line alone causes
  // the refusal.
  const QByteArray ascii = [] {
    QByteArray t = "@main\n";
    for (int c = 0x20; c < 0x7F; ++c)
      t += QStringLiteral("U+%1 - # # # # # # # - -\n").arg(c, 4, 16, QLatin1Char('0')).toLatin1();
    return t;
  }();
  artgen::GlyphTable good;
  QString error;
  // The base table has to parse by itself, or the refusals below would prove nothing about the
  // appended lines.
  ASSERT_TRUE(good.parse(ascii, QStringLiteral("g"), &error)) << error.toStdString();
  const struct {
    QByteArray text;
    const char* reason;
  } cases[] = {
      {ascii + "U+00B0 - # #\n", "3 rows, 10 expected"},
      {ascii + "U+00B0 - ## # # # # # # - -\n", "rows of different widths"},
      {ascii + "U+00B0 - #x # # # # # # - -\n", "neither"},
      {ascii + "U+0041 - # # # # # # # - -\n", "listed twice"},
      {"@main\nU+0041 - # # # # # # # - -\n", "printable ASCII U+0020 is missing"},
      {"U+0041 - # # # # # # # - -\n", "before a section"},
  };
  // The error string is shared by the cases, but each expects a different reason, so a message
  // left from the case before would fail the check.
  for (const auto& c : cases) {
    artgen::GlyphTable t;
    EXPECT_FALSE(t.parse(c.text, QStringLiteral("glyphs.txt"), &error));
    EXPECT_TRUE(error.startsWith(QLatin1String("glyphs.txt"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
  }
}

TEST(DotText, TheMicroSetKeepsSmallLettersOnlyWhenItHasEveryOne) {
  // The surround channels' names keep their small s in the tiny router keys, the reverb graph's
  // units their small d, k and z; a word with a small letter the set lacks is set all in
  // capitals, never half.
  const artgen::DotText text(restest::glyphTable());
  const artgen::TextStyle micro = text.microStyle();
  // Draws a word in the micro style on a small transparent image, so two spellings can be compared
  // pixel by pixel.
  const auto ink = [&](const QString& t) {
    QImage img(40, 8, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels; without the fill, two identical drawings could
    // compare unequal.
    img.fill(Qt::transparent);
    {
      // The inner block ends the painter before the image is returned, as a painter must not
      // outlive or still be active on the image it draws to.
      QPainter p(&img);
      text.draw(p, 1, 1, t, Qt::black, micro);
    }
    return img;
  };
  const struct {
    const char* text;
    const char* capitals;
    bool same;
  } cases[] = {{"Ls", "LS", false},    {"Rs", "RS", false}, {"Bs", "BS", false},
               {"Bass", "BASS", true}, {"dB", "DB", false}, {"10kHz", "10KHZ", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // "Bass" matches "BASS" because the set has no small a, so its s letters become capitals too.
    // "Ls" must differ from "LS", which proves the small s is really drawn.
    EXPECT_EQ(ink(QLatin1String(c.text)) == ink(QLatin1String(c.capitals)), c.same);
    // Width is equal in both kinds of case, so keeping a small letter never changes the room a
    // caption takes.
    EXPECT_EQ(text.width(QLatin1String(c.text), micro),
              text.width(QLatin1String(c.capitals), micro));
  }
}

TEST(Generator, ABadTableStopsTheBuildWithTheRowNamed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString manifest = dir.filePath(QStringLiteral("manifest.tsv"));
  // 100 rows of pixels over 3 frames leave 1 over, so this row is refused.
  ASSERT_TRUE(writeFile(
      manifest, QByteArray(kHeader) + "knob.png\t27\t100\t3\tvertical-strip\tknob-strip\t\n"));
  QProcess gen;
  gen.start(QStringLiteral(VIREO_ARTGEN),
            {QStringLiteral("--manifest"), manifest, QStringLiteral("--glyphs"),
             QStringLiteral(VIREO_SOURCE_DIR "/resources/glyphs.txt"), QStringLiteral("--out"),
             dir.filePath(QStringLiteral("out"))});
  // False means the program never started or ran past 60 seconds; either way there is no exit code
  // worth checking.
  ASSERT_TRUE(gen.waitForFinished(60000));
  // An exit code has meaning only after a normal exit, so a crash is ruled out first.
  EXPECT_EQ(gen.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(gen.exitCode(), 1);
  const QString err = QString::fromLocal8Bit(gen.readAllStandardError());
  EXPECT_TRUE(
      err.contains(QLatin1String("manifest.tsv:4: 'knob.png': frames 3 do not divide height 100")))
      << err.toStdString();
  // A refused table must leave no resource list in the output folder for a later build step to
  // pick up.
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out/images.qrc"))));
}

TEST(Generator, ACaptionOnAFrameThePictureLacksStopsTheBuild) {
  // A caption limited to frames names only frames the strip has.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString manifest = dir.filePath(QStringLiteral("manifest.tsv"));
  // A valid strip: 90 / 3 gives frames of 40 x 30, the size of the form's "back" label below, so
  // the picture row is not what stops the run.
  ASSERT_TRUE(
      writeFile(manifest, QByteArray(kHeader) + "strip.png\t40\t90\t3\tvertical-strip\tpanel\t\n"));
  ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("f.ui")),
                        "<ui><widget class=\"QWidget\" name=\"W\"><widget class=\"QLabel\" "
                        "name=\"back\"><property name=\"geometry\"><rect><x>0</x><y>0</y>"
                        "<width>40</width><height>30</height></rect></property><widget "
                        "class=\"CDial\" name=\"knob\"><property name=\"geometry\"><rect><x>10</x>"
                        "<y>15</y><width>20</width><height>10</height></rect></property></widget>"
                        "</widget></widget></ui>"));
  const QString captions = dir.filePath(QStringLiteral("captions.tsv"));
  // The last field limits the caption to frames 1 and 3. Frames count from 0, so a strip of three
  // has 0 to 2: 1 is allowed and 3 is the first beyond the end.
  ASSERT_TRUE(writeFile(captions, "strip.png\tf.ui\tback\tknob\tabove\tK\t\t1,3\n"));
  QProcess gen;
  // The source root is the temporary folder, where the f.ui named by the caption row was written.
  gen.start(QStringLiteral(VIREO_ARTGEN),
            {QStringLiteral("--manifest"), manifest, QStringLiteral("--glyphs"),
             QStringLiteral(VIREO_SOURCE_DIR "/resources/glyphs.txt"), QStringLiteral("--captions"),
             captions, QStringLiteral("--source-root"), dir.path(), QStringLiteral("--out"),
             dir.filePath(QStringLiteral("out"))});
  ASSERT_TRUE(gen.waitForFinished(60000));
  EXPECT_EQ(gen.exitCode(), 1);
  const QString err = QString::fromLocal8Bit(gen.readAllStandardError());
  EXPECT_TRUE(err.contains(QLatin1String("captions.tsv:1: picture 'strip.png' has no frame 3")))
      << err.toStdString();
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out/images.qrc"))));
}

TEST(Generator, TheSameInputsGiveTheSameBytes) {
  // A second run of both generators into a fresh folder reproduces the build's tree exactly.
  // The generators run as programs built without sanitizers, so a ThreadSanitizer tree has
  // nothing to add to the run every other tree makes.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
  GTEST_SKIP() << "the generators are not instrumented; other trees run this";
#endif
#endif
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcess gen;
  gen.start(
      QStringLiteral(VIREO_ARTGEN),
      {QStringLiteral("--manifest"), QStringLiteral(VIREO_SOURCE_DIR "/resources/manifest.tsv"),
       QStringLiteral("--glyphs"), QStringLiteral(VIREO_SOURCE_DIR "/resources/glyphs.txt"),
       QStringLiteral("--captions"), QStringLiteral(VIREO_SOURCE_DIR "/resources/captions.tsv"),
       QStringLiteral("--source-root"), QStringLiteral(VIREO_SOURCE_DIR), QStringLiteral("--out"),
       dir.path(), QStringLiteral("--jobs"), QStringLiteral("3")});
  ASSERT_TRUE(gen.waitForFinished(240000));
  ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
  QProcess fonts;
  // Writes into the same folder as the picture run, so the list below can draw on both outputs.
  fonts.start(QStringLiteral(VIREO_PYTHON3),
              {QStringLiteral(VIREO_SOURCE_DIR "/resources/fonts/make_fonts.py"),
               QStringLiteral("--glyphs"), QStringLiteral(VIREO_SOURCE_DIR "/resources/glyphs.txt"),
               QStringLiteral("--out"), dir.path()});
  ASSERT_TRUE(fonts.waitForFinished(120000));
  ASSERT_EQ(fonts.exitCode(), 0) << fonts.readAllStandardError().toStdString();

  // Names are relative to the tree's root, so each one can be looked up in the build's tree and in
  // the new one.
  QStringList files = {QStringLiteral("images.qrc"), QStringLiteral("fonts.qrc")};
  for (const artgen::ArtRow& row : restest::manifestRows())
    files << QStringLiteral("images/") + row.name;
  for (const QString& f : QDir(dir.filePath(QStringLiteral("fonts"))).entryList(QDir::Files))
    files << QStringLiteral("fonts/") + f;
  // The two lists and the pictures make rows + 2, so passing needs at least three font files; an
  // empty fonts folder can't slip through.
  ASSERT_GT(files.size(), restest::manifestRows().size() + 4);
  QCryptographicHash built(QCryptographicHash::Sha256), again(QCryptographicHash::Sha256);
  for (const QString& f : files) {
    const QByteArray a = fileBytes(QStringLiteral(VIREO_ARTWORK_DIR "/") + f);
    const QByteArray b = fileBytes(dir.filePath(f));
    // Needed beside the comparison: a file missing from both trees would read as empty twice and
    // compare equal.
    EXPECT_FALSE(a.isEmpty()) << f.toStdString();
    EXPECT_EQ(a, b) << f.toStdString();
    built.addData(a);
    again.addData(b);
  }
  EXPECT_EQ(built.result(), again.result());
}
