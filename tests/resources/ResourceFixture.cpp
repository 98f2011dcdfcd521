/*
 * Finds drawn text in rendered pictures, measures colour contrast, reads the picture and glyph
 * tables from the source tree and collects Qt warnings for the resource tests. A global test
 * environment first provides a Qt application and sets up the editor artwork. The two tables are
 * parsed on first use and then kept, so tests share one copy; the text search draws its pattern
 * from that same glyph table. Warning capture works through two file-level pointers, the live
 * collector and the handler it displaced.
 */
#include "tests/resources/ResourceFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "resources/Resources.h"

namespace {
class ResourceEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Static because QGuiApplication keeps references to argc and argv, which must stay valid as
    // long as the application lives.
    static int argc = 1;
    static char name[] = "test_resources";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
    NS_Resources::initEditorArtwork();
  }
};
// The variable exists for its initializer: registration has to happen before RUN_ALL_TESTS, and
// googletest then owns the environment.
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new ResourceEnvironment);

restest::WarningCapture* g_capture = nullptr;
QtMessageHandler g_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Only warnings are collected; other message types still reach the handler that was installed
  // before.
  if (g_capture && type == QtWarningMsg)
    g_capture->warnings << text;
  else if (g_previous)
    g_previous(type, context, text);
}
}  // namespace

namespace restest {

bool findText(const QImage& picture, const QString& text, const artgen::TextStyle& style,
              FoundText* found, const QRect& within) {
  // The text is drawn once on a transparent mask, and its dots become a pattern that is tried at
  // each possible origin.
  const artgen::DotText dots(glyphTable());
  const int w = dots.width(text, style);
  const int h = style.set->height * style.scale;
  if (w <= 0) return false;
  QImage mask(w, h, QImage::Format_ARGB32);
  mask.fill(Qt::transparent);
  {
    QPainter p(&mask);
    dots.draw(p, 0, style.set->capTop * style.scale, text, Qt::black, style);
  }
  QVector<QPoint> inked;
  QSet<quint64> inkedSet;
  // Packs x into the high half and y into the low half. The quint32 cast keeps a negative y, as in
  // a neighbour above row 0, from spilling into the x bits.
  auto key = [](const QPoint& q) { return (quint64(quint32(q.x())) << 32) | quint32(q.y()); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (qAlpha(mask.pixel(x, y)) > 0) {
        inked.append(QPoint(x, y));
        inkedSet.insert(key(QPoint(x, y)));
      }
  if (inked.isEmpty()) return false;
  // The pixels directly beside a dot that are not dots themselves; they may lie outside the mask.
  QVector<QPoint> around;
  for (const QPoint& d : inked)
    for (const QPoint& n : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
      if (!inkedSet.contains(key(d + n))) around.append(d + n);
  const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
  // The intersection keeps the direct pixel reads below inside the picture.
  const QRect inside = within.isNull() ? img.rect() : within & img.rect();
  // Pixels read straight from the bits: the search visits every origin whose first dot lies
  // inside, and QImage::pixel's checks would take most of its time.
  const auto* bits = reinterpret_cast<const QRgb*>(img.constBits());
  const int stride = img.bytesPerLine() / 4;
  const auto at = [&](int x, int y) { return bits[y * stride + x]; };
  // Rows were scanned from the top, so this is the leftmost dot of the highest inked row. Its
  // pixel sets the colour the other dots must have.
  const QPoint first = inked.first();
  for (int oy = inside.top() - first.y(); oy <= inside.bottom() - first.y(); ++oy)
    for (int ox = inside.left() - first.x(); ox <= inside.right() - first.x(); ++ox) {
      const QPoint o(ox, oy);
      const QRgb ink = at(ox + first.x(), oy + first.y());
      if (qAlpha(ink) == 0) continue;
      bool match = true;
      for (const QPoint& d : inked)
        if (!inside.contains(o + d) || at(ox + d.x(), oy + d.y()) != ink) {
          match = false;
          break;
        }
      // Neighbours beyond the search area are ignored, so text touching its edge can still match.
      for (int k = 0; match && k < around.size(); ++k)
        if (inside.contains(o + around[k]) && at(ox + around[k].x(), oy + around[k].y()) == ink)
          match = false;
      // A whole text: no dot of its colour in the column either side.
      for (int y = oy; match && y < oy + h; ++y)
        for (const int x : {ox - 1, ox + w})
          if (inside.contains(x, y) && at(x, y) == ink) match = false;
      if (!match) continue;
      found->dots.clear();
      found->box = QRect();
      for (const QPoint& d : inked) {
        found->dots.append(o + d);
        found->box |= QRect(o + d, QSize(1, 1));
      }
      found->ink = ink;
      return true;
    }
  return false;
}

double contrast(QRgb a, QRgb b) {
  auto luminance = [](QRgb c) {
    // Undoes the sRGB curve; channel values up to 10 take the linear branch, since 10 / 255 is
    // about 0.0392.
    auto lin = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
  };
  const double la = luminance(a), lb = luminance(b);
  // Taking max and min makes the argument order irrelevant. Black and white give 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QByteArray readSourceFile(const QString& relativePath) {
  QFile f(QStringLiteral(VIREO_SOURCE_DIR "/") + relativePath);
  // An unreadable file and an empty one look the same to the caller.
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

const QVector<artgen::ArtRow>& manifestRows() {
  static const QVector<artgen::ArtRow> rows = [] {
    QVector<artgen::ArtRow> r;
    QString error;
    // A parse error is reported once, in the test that asks first; later callers get the same
    // stored rows.
    if (!artgen::parseManifest(readSourceFile(QStringLiteral("resources/manifest.tsv")),
                               QStringLiteral("manifest.tsv"), &r, &error))
      ADD_FAILURE() << error.toStdString();
    return r;
  }();
  return rows;
}

const artgen::GlyphTable& glyphTable() {
  static const artgen::GlyphTable table = [] {
    artgen::GlyphTable t;
    QString error;
    if (!t.parse(readSourceFile(QStringLiteral("resources/glyphs.txt")),
                 QStringLiteral("glyphs.txt"), &error))
      ADD_FAILURE() << error.toStdString();
    return t;
  }();
  return table;
}

WarningCapture::WarningCapture() {
  // Set before the handler is installed, so the first warning already finds its collector. There
  // is one slot, so captures must not overlap.
  g_capture = this;
  g_previous = qInstallMessageHandler(capture);
}

WarningCapture::~WarningCapture() {
  qInstallMessageHandler(g_previous);
  g_capture = nullptr;
}

}  // namespace restest
