/*
 * Gathers captioned pictures, arranges them on pages and puts the finished pages on disk. A
 * ContactSheet only stores what section() and tile() give it; finish(), called directly or by the
 * destructor, runs flush(), which first works out every position and then paints page by page.
 * Each painted page goes to GalleryContext::save(), which writes the picture or its digest, or
 * only notes the path. The sheet holds a reference to its context, so the context must outlive it.
 */
#include "gallery/Gallery.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QSaveFile>
#include <QtGlobal>

#include "resources/Resources.h"

namespace gallery {

bool GalleryContext::save(const QImage& sheet, const QString& fileName) {
  const QString path = QDir(m_outDir).filePath(fileName);
  // Returns before mkpath(), so this mode leaves the disk alone; the path still counts as written,
  // since main() fails a run whose list is empty.
  if (m_output == Output::None) {
    m_written << path;
    return true;
  }
  QDir().mkpath(m_outDir);
  const bool png = m_output == Output::Png;
  // QSaveFile writes to a temporary file and replaces the target only at commit(), so a failed
  // write leaves an earlier sheet as it was.
  QSaveFile f(png ? path : digestName(path));
  // zlib's fastest level (Qt's PNG quality 80): the same pixels for a quarter less of the
  // program's time, and files about half as large again.
  if (!f.open(QIODevice::WriteOnly) ||
      !(png ? sheet.save(&f, "png", 80) : f.write(sheetDigest(sheet)) >= 0) || !f.commit()) {
    qWarning("gallery: cannot write %s", qPrintable(f.fileName()));
    return false;
  }
  m_written << f.fileName();
  return true;
}

// Converting first keeps the hash independent of the format the sheet was painted in. A sheet 1400
// by 40 gives "1400 40" and three hashes, for rows 0-15, 16-31 and 32-39; compareDigests() turns
// line numbers back into rows by this layout.
QByteArray sheetDigest(const QImage& sheet) {
  const QImage image = sheet.convertToFormat(QImage::Format_ARGB32);
  QByteArray out = QByteArray::number(image.width()) + ' ' + QByteArray::number(image.height());
  const int rowBytes = image.width() * 4;
  for (int top = 0; top < image.height(); top += kDigestRows) {
    QCryptographicHash band(QCryptographicHash::Md5);
    for (int row = top; row < qMin(top + kDigestRows, image.height()); ++row)
      band.addData(reinterpret_cast<const char*>(image.constScanLine(row)), rowBytes);
    out += '\n' + band.result().toHex();
  }
  return out + '\n';
}

// Either a section heading, which uses title alone, or a tile, which uses picture, caption and
// detail.
struct ContactSheet::Item {
  bool header = false;
  QString title;
  QImage picture;
  QString caption, detail;
};

namespace {
const QColor kBack(0x12, 0x14, 0x17);
const QColor kTile(0x1c, 0x1f, 0x23);
const QColor kCaption(0xc8, 0xd0, 0xd8);
const QColor kDetail(0x7d, 0x88, 0x93);
const int kMargin = 16;
const int kGap = 10;
const int kPad = 4;
const int kLine = 12;
const int kHeader = 34;
const int kTitle = 40;
}  // namespace

QFont ContactSheet::captionFont() {
  QFont f(QString::fromLatin1(NS_Resources::kWindowFontFamily));
  f.setPixelSize(10);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

ContactSheet::ContactSheet(GalleryContext& context, const QString& baseName, const QString& title,
                           int width)
    : m_context(context),
      m_base(baseName),
      m_title(title),
      m_width(width),
      m_items(new std::vector<Item>) {}

ContactSheet::~ContactSheet() {
  finish();
  delete m_items;
}

void ContactSheet::section(const QString& title) {
  Item it;
  it.header = true;
  it.title = title;
  m_items->push_back(it);
}

void ContactSheet::tile(const QImage& picture, const QString& caption, const QString& detail) {
  Item it;
  it.picture = picture;
  it.caption = caption;
  it.detail = detail;
  m_items->push_back(it);
}

void ContactSheet::finish() {
  if (m_finished) return;
  // Set before flush(), so a later finish(), such as the destructor's, does not write the pages
  // twice; items added after this are not drawn.
  m_finished = true;
  flush();
}

void ContactSheet::flush() {
  const QFont font = captionFont();
  const QFontMetrics fm(font);
  QFont titleFont(QString::fromLatin1(NS_Resources::kDisplayFontFamily));
  titleFont.setPixelSize(20);
  QFont headerFont(QString::fromLatin1(NS_Resources::kDisplayFontFamily));
  headerFont.setPixelSize(12);
  headerFont.setBold(true);

  // Lay out pages: each entry a position; a page ends before the item that would pass the limit.
  struct Placed {
    // Null stands for the "(continued)" heading; other pointers refer into m_items, which must not
    // grow during flush().
    const Item* item;
    QRect box;
  };
  std::vector<std::vector<Placed>> pages(1);
  std::vector<int> heights(1, 0);
  int x = kMargin, y = kTitle, rowH = 0;
  QString currentSection;
  auto newPage = [&] {
    heights.back() = y + rowH + kMargin;
    pages.emplace_back();
    heights.push_back(0);
    x = kMargin;
    y = kTitle;
    rowH = 0;
  };
  for (const Item& it : *m_items) {
    if (it.header) {
      currentSection = it.title;
      if (x > kMargin || rowH > 0) {
        y += rowH + kGap;
        x = kMargin;
        rowH = 0;
      }
      if (y + kHeader > kMaxHeight && !pages.back().empty()) newPage();
      pages.back().push_back({&it, QRect(kMargin, y, m_width - 2 * kMargin, kHeader)});
      y += kHeader;
      continue;
    }
    const int capW = qMax(fm.horizontalAdvance(it.caption), fm.horizontalAdvance(it.detail));
    // A 100 by 50 picture with a 150-pixel caption and a shorter detail gets w = max(108, 152) =
    // 152 and h = 50 + 8 + 24 + 2 = 84.
    const int w = qMin(m_width - 2 * kMargin, qMax(it.picture.width() + 2 * kPad, capW + 2));
    const int h = it.picture.height() + 2 * kPad + (it.detail.isEmpty() ? 1 : 2) * kLine + 2;
    if (x + w > m_width - kMargin && x > kMargin) {
      x = kMargin;
      y += rowH + kGap;
      rowH = 0;
    }
    // A tile taller than the limit is still placed: after a page break it goes in unchecked, so
    // its page simply grows past kMaxHeight.
    if (y + h > kMaxHeight && !pages.back().empty()) {
      newPage();
      pages.back().push_back({nullptr, QRect(kMargin, y, m_width - 2 * kMargin, kHeader)});
      y += kHeader;
    }
    pages.back().push_back({&it, QRect(x, y, w, h)});
    x += w + kGap;
    rowH = qMax(rowH, h);
  }
  // newPage() sets the height of the page it closes, so the last page gets its own here. With no
  // items this is 40 + 0 + 16 = 56, a sheet with just the title.
  heights.back() = y + rowH + kMargin;

  for (size_t pg = 0; pg < pages.size(); ++pg) {
    QImage sheet(m_width, qMax(heights[pg], kTitle + kMargin), QImage::Format_RGB32);
    sheet.fill(kBack);
    QPainter p(&sheet);
    p.setFont(titleFont);
    p.setPen(kCaption);
    QString title = m_title;
    if (pages.size() > 1) title += QStringLiteral("  (%1/%2)").arg(pg + 1).arg(pages.size());
    p.drawText(QRect(kMargin, 8, m_width - 2 * kMargin, 26), Qt::AlignLeft | Qt::AlignVCenter,
               title);
    QString lastHeader;
    for (const Placed& pl : pages[pg]) {
      if (!pl.item || pl.item->header) {
        const QString t = pl.item ? pl.item->title : QStringLiteral("(continued)");
        p.setFont(headerFont);
        p.setPen(QColor(0xff, 0xb2, 0x3e));
        p.drawText(pl.box.adjusted(0, 10, 0, 0), Qt::AlignLeft | Qt::AlignTop, t);
        p.fillRect(QRect(pl.box.left(), pl.box.bottom() - 4, pl.box.width(), 1),
                   QColor(0x3a, 0x40, 0x48));
        continue;
      }
      const Item& it = *pl.item;
      const QRect pic(pl.box.left() + kPad, pl.box.top() + kPad, it.picture.width(),
                      it.picture.height());
      p.fillRect(QRect(pl.box.left(), pl.box.top(), pl.box.width(), it.picture.height() + 2 * kPad),
                 kTile);
      p.drawImage(pic.topLeft(), it.picture);
      // Headings change the font and pen and details the pen, so both are set again for each tile.
      p.setFont(font);
      p.setPen(kCaption);
      const int ty = pl.box.top() + it.picture.height() + 2 * kPad + 2;
      p.drawText(QRect(pl.box.left(), ty, pl.box.width() + kGap, kLine),
                 Qt::AlignLeft | Qt::AlignTop, it.caption);
      if (!it.detail.isEmpty()) {
        p.setPen(kDetail);
        p.drawText(QRect(pl.box.left(), ty + kLine, pl.box.width() + kGap, kLine),
                   Qt::AlignLeft | Qt::AlignTop, it.detail);
      }
    }
    p.end();
    const QString name = pg == 0 ? m_base + QStringLiteral(".png")
                                 : QStringLiteral("%1-%2.png").arg(m_base).arg(pg + 1);
    m_context.save(sheet, name);
  }
}

}  // namespace gallery
