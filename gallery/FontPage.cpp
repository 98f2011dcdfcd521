// A sample sheet of the editor's dot-matrix fonts: every glyph of the glyph table in each
// family and style, at the whole-dot sizes (one, two and four pixels a dot) as the windows draw
// them, with sample texts.
#include <QFile>
#include <QFontMetrics>
#include <QPainter>

#include "gallery/Gallery.h"
#include "resources/Resources.h"
#include "resources/generator/DotFont.h"
#include "shell/Fonts.h"

namespace gallery {

// Draws the sheet from top to bottom with one running y, each face in turn and within it each
// size, then crops the image to the rows used. If the glyph table cannot be read it saves nothing,
// so the sheet is missing from context.written().
void renderFontPage(GalleryContext& context) {
  QFile f(QStringLiteral(VIREO_SOURCE_DIR "/resources/glyphs.txt"));
  artgen::GlyphTable table;
  QString error;
  // parse() runs only after a successful open, so a failed open leaves error empty and the warning
  // takes the file's own message instead.
  if (!f.open(QIODevice::ReadOnly) ||
      !table.parse(f.readAll(), QStringLiteral("glyphs.txt"), &error)) {
    qWarning("gallery: glyph table: %s", qPrintable(error.isEmpty() ? f.errorString() : error));
    return;
  }
  QList<uint> codes = table.main().glyphs.keys();
  // Sorted, the rows follow the code points and come out alike in each run, whatever order the
  // table gives its keys in.
  std::sort(codes.begin(), codes.end());
  QStringList lines;
  QString line;
  for (uint c : codes) {
    line += QString::fromUcs4(&c, 1);
    // size() counts UTF-16 units, and a code point above U+FFFF adds two, so a row can step from
    // 31 to 33; the test is therefore >= and not ==.
    if (line.size() >= 32) {
      lines << line;
      line.clear();
    }
  }
  if (!line.isEmpty()) lines << line;

  struct Face {
    const char* family;
    bool bold;
    const char* title;
  };
  const Face faces[] = {
      {NS_Resources::kWindowFontFamily, false, "Orrery Dot Font 1 (window font)"},
      {NS_Resources::kDisplayFontFamily, false, "Orrery Dot Font 3 (display font)"},
      {NS_Resources::kDisplayFontFamily, true, "Orrery Dot Font 3 Bold"},
      {NS_Resources::kBigFontFamily, false, "Orrery Big Font (scene number)"},
      {NS_Resources::kWindowNarrowFontFamily, false, "Orrery Dot Font 1 Narrow (narrow fields)"},
      {NS_Resources::kDisplayNarrowFontFamily, false, "Orrery Dot Font 3 Narrow"},
      {NS_Resources::kDisplayNarrowFontFamily, true, "Orrery Dot Font 3 Narrow Bold"}};
  const QStringList samples = {
      QStringLiteral("PARAMETER  REV TIME 2.6s  -\u20AC dB  \u20AC:1  2.5:1  \u00B115 dB"),
      QStringLiteral(
          "Selected Channel  Library  Patch  Gr\u00FC\u00DF  12\u00B0  5\u00B5s  3\u00D72"),
      QStringLiteral("U+20AC \u20AC  next to  E")};
  const int pixelSizes[] = {10, 20, 40};

  const int width = 1400;
  // The height is working room: painting below it is lost, so it must stay larger than the final y
  // when faces, sizes or samples are added.
  QImage sheet(width, 3600, QImage::Format_RGB32);
  sheet.fill(QColor(0x12, 0x14, 0x17));
  QPainter p(&sheet);
  int y = 12;
  const QFont title =
      EditorFonts::formFont(QString::fromLatin1(NS_Resources::kDisplayFontFamily), 20);
  p.setPen(QColor(0xc8, 0xd0, 0xd8));
  p.setFont(title);
  p.drawText(16, y + 20, QStringLiteral("Fonts: %1 glyphs a style").arg(codes.size()));
  y += 40;
  for (const Face& face : faces) {
    QFont head = EditorFonts::formFont(QString::fromLatin1(NS_Resources::kDisplayFontFamily), 10);
    head.setBold(true);
    p.setFont(head);
    p.setPen(QColor(0xff, 0xb2, 0x3e));
    p.drawText(16, y + 12, QString::fromLatin1(face.title));
    y += 22;
    for (int px : pixelSizes) {
      // Compares addresses, not text, which holds because faces[] takes its pointers from these
      // same constants. Three of the seven faces are drawn at 40 px: the display font, its bold
      // and the big font.
      if (px == 40 && face.family != NS_Resources::kBigFontFamily &&
          face.family != NS_Resources::kDisplayFontFamily)
        continue;
      QFont font = EditorFonts::formFont(QString::fromLatin1(face.family), px);
      font.setBold(face.bold);
      p.setFont(font);
      const QFontMetrics fm(font);
      p.setPen(QColor(0x7d, 0x88, 0x93));
      QFont small = ContactSheet::captionFont();
      p.setFont(small);
      p.drawText(16, y + 10, QStringLiteral("%1 px").arg(px));
      p.setFont(font);
      p.setPen(QColor(0xe8, 0xec, 0xf0));
      for (const QString& l : lines) {
        // drawText() wants the baseline while y is the top of the row, hence the ascent.
        p.drawText(70, y + fm.ascent(), l);
        y += fm.height() + 2;
      }
      if (px <= 20)
        for (const QString& s : samples) {
          p.setPen(QColor(0x46, 0xe0, 0x7a));
          p.drawText(70, y + fm.ascent(), s);
          y += fm.height() + 2;
        }
      y += 8;
    }
    y += 10;
  }
  p.end();
  context.save(sheet.copy(0, 0, width, y + 10), QStringLiteral("fonts.png"));
}

}  // namespace gallery
