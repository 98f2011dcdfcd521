/*
 * Turns the picture, glyph and caption tables into picture files, a resource list and a table of
 * the texts drawn. generateArtwork reads and checks its input tables first, then lets several
 * threads take rows from a shared counter, each passing its row to writePicture. Every output goes
 * through writeIfChanged, and the list and text table follow only when no picture has failed. A
 * failing helper puts its message in `error` and returns false, which ends the run.
 */
#include "resources/generator/ArtGenerator.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "resources/generator/ArtCaptions.h"
#include "resources/generator/ArtDraw.h"
#include "resources/generator/ArtManifest.h"
#include "resources/generator/DotFont.h"
#include "resources/generator/GifWriter.h"
#include "resources/generator/KeyLabels.h"
#include "resources/generator/Palette.h"

namespace artgen {

namespace {

bool readFile(const QString& path, QByteArray* out, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("%1: %2").arg(path, f.errorString());
    return false;
  }
  *out = f.readAll();
  return true;
}

// Writes only when the bytes differ, so an unchanged picture keeps its time stamp.
bool writeIfChanged(const QString& path, const QByteArray& bytes, QString* error) {
  QFile old(path);
  // Sizes are compared first, so a file of another length is not read.
  if (old.open(QIODevice::ReadOnly) && old.size() == bytes.size() && old.readAll() == bytes)
    return true;
  // Closed before the replacement, since Windows does not let an open file be renamed over.
  old.close();
  // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write leaves
  // the old picture whole.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
    *error = QStringLiteral("%1: %2").arg(path, f.errorString());
    return false;
  }
  return true;
}

bool writePicture(const ArtRow& row, const Art& art, const QString& path, QVector<DrawnText>* texts,
                  QString* error) {
  if (row.isGif()) {
    const QVector<QImage> frames = drawAnimationFrames(row, art);
    // The GIF is written beside its target and read back, so that its bytes can be compared like
    // any other picture's. `texts` stays empty for such a row.
    const QString tmp = path + QStringLiteral(".part");
    if (!writeGif(tmp, frames, 10, error)) return false;
    QByteArray bytes;
    if (!readFile(tmp, &bytes, error)) return false;
    QFile::remove(tmp);
    return writeIfChanged(path, bytes, error);
  }
  const QImage img = drawPicture(row, art, texts);
  if (img.size() != QSize(row.width, row.height)) {
    *error =
        QStringLiteral("%1: drawn at %2 x %3").arg(row.name).arg(img.width()).arg(img.height());
    return false;
  }
  // The PNG is encoded in memory, because the comparison with the file on disk needs the finished
  // bytes.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(toPalette(img))) {
    *error = QStringLiteral("%1: %2").arg(row.name, writer.errorString());
    return false;
  }
  return writeIfChanged(path, bytes, error);
}

}  // namespace

// The list is taken by value and sorted, so the output does not depend on the order of the picture
// table and the caller's list keeps its own.
QByteArray resourceFileText(QStringList names) {
  names.sort();
  QByteArray out = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/images\">\n";
  for (const QString& n : names)
    out += "  <file alias=\"" + n.toUtf8() + "\">images/" + n.toUtf8() + "</file>\n";
  out += "</qresource>\n</RCC>\n";
  return out;
}

// texts[i] holds what was drawn for rows[i], in picture coordinates; both must have the same
// length.
QByteArray textTableText(const QVector<ArtRow>& rows,
                         const std::vector<QVector<DrawnText>>& texts) {
  QByteArray out =
      "# Every text drawn on a picture: picture, frame, x, y, width, height of its dots in "
      "the frame, colour, text\n";
  for (int i = 0; i < rows.size(); ++i) {
    for (const DrawnText& t : texts[size_t(i)]) {
      for (int f = 0; f < rows[i].frames; ++f) {
        const QRect fr = rows[i].frameRect(f);
        // A text belongs to the frame that holds its box's centre, and one centred in no frame is
        // left out. In a frame spanning columns 40 to 59, a box at 45, 10 wide, has its centre at
        // 49 and is listed at x 5.
        if (!fr.contains(t.box.center())) continue;
        const QRect b = t.box.translated(-fr.topLeft()) & QRect(QPoint(), fr.size());
        QString text = t.text;
        // Tabs and line ends separate the table's columns and rows, so they may not stand inside a
        // text.
        text.replace(QLatin1Char('\t'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        // The text goes in last, in one call with the colour, so a percent sign and digit in it
        // are not taken for a place marker.
        out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\n")
                   .arg(rows[i].name)
                   .arg(f)
                   .arg(b.x())
                   .arg(b.y())
                   .arg(b.width())
                   .arg(b.height())
                   .arg(t.colour.name(QColor::HexArgb), text)
                   .toUtf8();
        break;
      }
    }
  }
  return out;
}

bool generateArtwork(const GenerateOptions& o, QString* error, int* count) {
  QByteArray manifestText, glyphText;
  if (!readFile(o.manifestPath, &manifestText, error) || !readFile(o.glyphPath, &glyphText, error))
    return false;
  QVector<ArtRow> rows;
  if (!parseManifest(manifestText, QFileInfo(o.manifestPath).fileName(), &rows, error))
    return false;
  GlyphTable glyphs;
  if (!glyphs.parse(glyphText, QFileInfo(o.glyphPath).fileName(), error)) return false;

  const QDir out(o.outDir);
  QStringList names;
  // The folders are made here, before the threads start, so that the workers only have to write
  // files.
  for (const ArtRow& r : rows) {
    names << r.name;
    if (!out.mkpath(QFileInfo(QStringLiteral("images/") + r.name).path())) {
      *error = QStringLiteral("%1: cannot make the folder for %2").arg(o.outDir, r.name);
      return false;
    }
  }

  const DotText text(glyphs);
  QHash<QString, QVector<PlacedCaption>> captions;
  QHash<QString, QSize> frames;
  for (const ArtRow& r : rows) frames.insert(r.name, QSize(r.frameWidth(), r.frameHeight()));
  // Without a caption table `captions` stays empty, and the pictures are drawn without captions.
  if (!o.captionsPath.isEmpty()) {
    QByteArray captionText;
    QVector<CaptionRow> captionRows;
    if (!readFile(o.captionsPath, &captionText, error) ||
        !parseCaptions(captionText, QFileInfo(o.captionsPath).fileName(), &captionRows, error) ||
        !placeCaptions(captionRows, o.sourceRoot, text, &captions, error, &frames))
      return false;
    // Drawing looks captions up by picture name and frame, so a wrong name or frame would simply
    // never show; here it stops the run with the table's line. A strip of 4 frames takes numbers
    // up to 3.
    for (const CaptionRow& c : captionRows) {
      const auto row = std::find_if(rows.cbegin(), rows.cend(),
                                    [&](const ArtRow& r) { return r.name == c.picture; });
      const auto fail = [&](const QString& why) {
        *error = QStringLiteral("%1:%2: %3")
                     .arg(QFileInfo(o.captionsPath).fileName())
                     .arg(c.line)
                     .arg(why);
        return false;
      };
      if (row == rows.cend())
        return fail(QStringLiteral("picture '%1' is not in the picture table").arg(c.picture));
      for (int f : c.frames)
        if (f >= row->frames)
          return fail(QStringLiteral("picture '%1' has no frame %2").arg(c.picture).arg(f));
    }
  }
  const KeyLabelFaces keyFaces(rows, text);
  // All threads share this one const object, which points at locals of this function; they must be
  // joined before it returns.
  const Art art{text, &captions, &keyFaces};
  // One slot per row, sized beforehand: each worker writes only the slots of its own rows, so no
  // lock is needed, and the text table keeps the rows' order whichever thread finishes first.
  std::vector<QVector<DrawnText>> texts(size_t(rows.size()));
  std::atomic<int> next{0};
  std::mutex failMutex;
  QString firstError;
  auto work = [&] {
    // The atomic increment gives each row to exactly one worker.
    for (int i = next++; i < rows.size(); i = next++) {
      QString e;
      if (!writePicture(rows[i], art, out.filePath(QStringLiteral("images/") + rows[i].name),
                        &texts[size_t(i)], &e)) {
        std::lock_guard<std::mutex> g(failMutex);
        if (firstError.isEmpty()) firstError = e;
        // Moving the counter to the end lets the other workers finish the picture in hand and take
        // no more. Of several failures, the first to get the lock is reported.
        next = int(rows.size());
      }
    }
  };
  const int jobs = qBound(1, o.jobs, 16);
  std::vector<std::thread> pool;
  // The calling thread works too, so 4 jobs start 3 threads and 1 job starts none.
  for (int j = 1; j < jobs; ++j) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  if (!firstError.isEmpty()) {
    *error = firstError;
    return false;
  }
  if (!writeIfChanged(out.filePath(QStringLiteral("images.qrc")), resourceFileText(names), error) ||
      !writeIfChanged(out.filePath(QStringLiteral("texts.tsv")), textTableText(rows, texts), error))
    return false;
  // Counts the rows of the table, including pictures whose files were already up to date.
  if (count) *count = rows.size();
  return true;
}

}  // namespace artgen
