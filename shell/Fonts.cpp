#include "shell/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QWidget>
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {
EditorFontRegistrar g_registrar = nullptr;
}

void setEditorFontRegistrar(EditorFontRegistrar registrar) { g_registrar = registrar; }

bool registerEditorFonts() {
  if (!g_registrar) {
    qInfo("Editor fonts: no font registrar installed; the application font is used");
    return false;
  }
  if (!g_registrar()) {
    qWarning("Editor fonts: registration failed; the application font is used");
    return false;
  }
  return true;
}

namespace EditorFonts {

int formSize(const QFont& f) {
  if (f.pixelSize() > 0) return f.pixelSize();
  return qRound(f.pointSizeF());
}

namespace {
// The dot faces are ours: their families all start so, and each has ten
// dots to the em (resources/fonts/make_fonts.py).
const QLatin1String kDotFamilyPrefix("Orrery ");
constexpr int kDotsPerEm = 10;
// A dot face's narrow face is its family with this after it.
const QLatin1String kNarrowSuffix(" Narrow");
}  // namespace

bool isDotFace(const QFont& f) { return f.family().startsWith(kDotFamilyPrefix); }

int wholeDotPixels(int pixels) {
  return kDotsPerEm * qMax(1, (pixels + kDotsPerEm / 2) / kDotsPerEm);
}

QFont wholeDotFace(const QFont& f) {
  if (!isDotFace(f)) return f;
  QFont g = f;
  const int size = formSize(f);
  if (size > 0 && (f.pixelSize() != wholeDotPixels(size))) g.setPixelSize(wholeDotPixels(size));
  // Hinting would move the dots' edges off the grid they are drawn on.
  if (g.hintingPreference() != QFont::PreferNoHinting)
    g.setHintingPreference(QFont::PreferNoHinting);
  // Unsmoothed: a pixel is lit whole or not at all, in the text's own colour. Smoothed, the
  // raster engine sets each unhinted glyph a 64th of a pixel past its place, and every dot
  // lights its pixel a shade short of the colour and the next one faintly.
  if (!(g.styleStrategy() & QFont::NoAntialias))
    g.setStyleStrategy(
        QFont::StyleStrategy((g.styleStrategy() & ~QFont::PreferAntialias) | QFont::NoAntialias));
  return g;
}

QFont narrowFace(const QFont& f) {
  if (!isDotFace(f) || f.family().endsWith(kNarrowSuffix)) return QFont(QString());
  const QString family = f.family() + kNarrowSuffix;
  // Fields ask at every paint: a family once found is remembered (one not
  // found is asked again, as the fonts may register later).
  static QMutex mutex;
  static QSet<QString> found;
  {
    QMutexLocker lock(&mutex);
    if (!found.contains(family)) {
      if (!QFontDatabase().families().contains(family)) return QFont(QString());
      found.insert(family);
    }
  }
  QFont g = f;
  g.setFamily(family);
  // A font resolved against a widget's also lists its family among its
  // families, which the match would try first.
  g.setFamilies(QStringList{family});
  return g;
}

void setFormSize(QFont& f, int points) {
  if (points <= 0) return;
  f.setPixelSize(points);
  if (isDotFace(f)) {
    f = wholeDotFace(f);
    return;
  }
  // Any other face is drawn hinted and smoothed, as the desktop draws it,
  // even where it would inherit the dot face's way from the application's
  // font.
  // Set explicitly, so that a widget given f does not take them from its parent.
  f.setHintingPreference(f.hintingPreference() == QFont::PreferNoHinting
                             ? QFont::PreferDefaultHinting
                             : f.hintingPreference());
  f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() & ~QFont::NoAntialias));
}

int wholePixelOffset(int room, qreal advance, int align) {
  const int whole = int(std::ceil(advance - 1e-6));
  if (align & Qt::AlignRight) return qMax(0, room - whole);
  // Half a pixel left over goes to the left: a dot face's advance ends in
  // the blank column after its last glyph, so its ink then sits centred.
  if (align & Qt::AlignHCenter) return qMax(0, int(std::ceil((room - whole) / 2.0)));
  return 0;
}

QRect wholePixelRect(const QRect& field, int align, const QFont& font, const QString& text) {
  if ((align & Qt::AlignHorizontal_Mask) != Qt::AlignHCenter) return field;
  const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
  const int whole = int(std::ceil(advance - 1e-6));
  return QRect(field.left() + wholePixelOffset(field.width(), advance, align), field.top(), whole,
               field.height());
}

QFont formFont(const QString& family, int points) {
  QFont f(family);
  setFormSize(f, points);
  return f;
}

namespace {
// For root and every descendant with a font of its own: the font at the
// form size `sized` gives for its own, in pixels (a dot face at its
// whole-dot size). One pass, so that a size is mapped from the form's own.
void resizeFonts(QWidget* root, const std::function<int(int)>& sized) {
  if (!root) return;
  for (QObject* child : root->children())
    if (child->isWidgetType()) resizeFonts(static_cast<QWidget*>(child), sized);
  if (!root->testAttribute(Qt::WA_SetFont)) return;
  const QFont f = root->font();
  const int wanted = sized(formSize(f));
  if (wanted <= 0) return;
  QFont g = f;
  setFormSize(g, wanted);
  if (g == f && g.pixelSize() == f.pixelSize()) return;
  root->setFont(g);
}
}  // namespace

void changeFontSize(int from, int to, QWidget* root) {
  resizeFonts(root, [&](int size) { return (to > 0 && (from == 0 || size == from)) ? to : size; });
}

void raiseWindowFonts(QWidget* window) {
  // The window manager's raise of the forms' sizes.
  static const std::pair<int, int> kRaise[] = {{8, 10}, {14, 20}};
  resizeFonts(window, [](int size) {
    for (const auto& r : kRaise)
      if (size == r.first) return r.second;
    return size;
  });
}

void setFormFonts(QWidget* root) { changeFontSize(0, 0, root); }

std::vector<QFont> condensedFaces(const QFont& f, int minStretch) {
  std::vector<QFont> faces;
  if (isDotFace(f)) {
    // Dots stay on their grid: a narrower design, never a narrower scale.
    const QFont narrow = narrowFace(f);
    if (!narrow.family().isEmpty()) faces.push_back(narrow);
    return faces;
  }
  // From the face's own stretch down: a face condensed already is never widened.
  const int own = f.stretch() > 0 ? qMin(f.stretch(), 100) : 100;
  const int floor = qBound(1, minStretch, own);
  for (int stretch = own - 2; stretch >= floor; stretch -= 2) {
    QFont g = f;
    g.setStretch(stretch);
    faces.push_back(g);
  }
  return faces;
}

int stretchWhere(const QFont& f, const std::function<bool(const QFont&)>& fits, int minStretch) {
  // From the face's own stretch down: a face condensed already is never widened.
  const int own = f.stretch() > 0 ? qMin(f.stretch(), 100) : 100;
  if (isDotFace(f)) return own;
  const int floor = qBound(1, minStretch, own);
  for (int stretch = own; stretch > floor; stretch -= 2) {
    QFont g = f;
    g.setStretch(stretch);
    if (fits(g)) return stretch;
  }
  return floor;
}

QFont condensedWhere(const QFont& f, const std::function<bool(const QFont&)>& fits,
                     int minStretch) {
  for (const QFont& g : condensedFaces(f, minStretch))
    if (fits(g)) return g;
  return f;
}

namespace {
// The columns of one glyph's ink, counted from the whole pixel left of its
// place; inked false when it leaves none. The raster engine draws a glyph
// alike at every whole-pixel offset, so a glyph's ink is measured once for
// its face and the fraction of a pixel it starts at.
struct TGlyphColumns {
  bool inked = false;
  int left = 0, right = 0;
};

struct TGlyphKey {
  QString face;
  quint32 index;
  int fraction;  // of a pixel, in 1/64
  int baseline;  // in 1/64 pixel
  int pad;
  int height;
  bool operator==(const TGlyphKey& o) const {
    return index == o.index && fraction == o.fraction && baseline == o.baseline && pad == o.pad &&
           height == o.height && face == o.face;
  }
};

uint qHash(const TGlyphKey& k, uint seed = 0) {
  return ::qHash(k.face, seed) ^ ::qHash(k.index, seed) ^ ::qHash(k.fraction * 131 + k.baseline);
}

QString faceKey(const QFont& f, const QRawFont& raw) {
  return f.key() + QLatin1Char('|') + QString::number(int(f.styleStrategy())) + QLatin1Char('|') +
         QString::number(int(f.hintingPreference())) + QLatin1Char('|') + raw.familyName() +
         QLatin1Char('|') + raw.styleName() + QLatin1Char('|') + QString::number(raw.pixelSize());
}

// Draws the glyph alone with pad pixels around its place and reads the ink
// of the columns from half a pad before its place to one and a half after.
TGlyphColumns measureGlyph(const QRawFont& raw, quint32 index, const QPointF& at, int pad,
                           int height) {
  QImage image(3 * pad, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QGlyphRun one;
  one.setRawFont(raw);
  one.setGlyphIndexes({index});
  one.setPositions({at});
  {
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawGlyphRun(QPointF(pad, pad), one);
  }
  const int from = pad - pad / 2, to = qMin(image.width(), pad + 3 * pad / 2);
  TGlyphColumns c;
  int left = image.width(), right = -1;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = from; x < to; ++x)
      if (qAlpha(row[x]) >= 64) {
        left = qMin(left, x);
        right = qMax(right, x);
      }
  }
  if (right >= 0) {
    c.inked = true;
    c.left = left - pad;
    c.right = right - pad;
  }
  return c;
}
}  // namespace

std::vector<TGlyphInk> glyphInks(const QFont& f, const QString& text, int* advance) {
  static QMutex mutex;
  static QHash<TGlyphKey, TGlyphColumns> known;
  std::vector<TGlyphInk> glyphs;
  if (advance) *advance = 0;
  QTextLayout layout(text, f);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  if (!line.isValid()) return glyphs;
  if (advance) *advance = int(std::ceil(line.naturalTextWidth()));
  const int pad = QFontMetrics(f).height() + 4;
  const int height = int(std::ceil(line.height())) + 2 * pad;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    const QString face = faceKey(f, raw);
    const QVector<quint32> indexes = run.glyphIndexes();
    const QVector<QPointF> positions = run.positions();
    for (int i = 0; i < indexes.size() && i < positions.size(); ++i) {
      const qreal whole = std::floor(positions[i].x());
      const QPointF at(positions[i].x() - whole, positions[i].y());
      const TGlyphKey key{
          face, indexes[i], int(std::lround(at.x() * 64)), int(std::lround(at.y() * 64)),
          pad,  height};
      TGlyphColumns columns;
      bool found = false;
      {
        QMutexLocker lock(&mutex);
        auto it = known.constFind(key);
        if (it != known.constEnd()) {
          columns = *it;
          found = true;
        }
      }
      if (!found) {
        columns = measureGlyph(raw, indexes[i], at, pad, height);
        QMutexLocker lock(&mutex);
        if (known.size() > 50000) known.clear();
        known.insert(key, columns);
      }
      TGlyphInk g;
      g.x = positions[i].x();
      g.notdef = indexes[i] == 0;
      if (columns.inked) {
        g.inked = true;
        g.left = columns.left + int(whole);
        g.right = columns.right + int(whole);
      }
      glyphs.push_back(g);
    }
  }
  std::stable_sort(glyphs.begin(), glyphs.end(),
                   [](const TGlyphInk& a, const TGlyphInk& b) { return a.x < b.x; });
  return glyphs;
}

namespace {

// The columns from the text's first inked column to its last, relative to its pen start; false
// for a text without ink.
bool inkSpan(const QFont& f, const QString& text, int& left, int& right) {
  bool inked = false;
  for (const TGlyphInk& g : glyphInks(f, text))
    if (g.inked) {
      left = inked ? qMin(left, g.left) : g.left;
      right = inked ? qMax(right, g.right) : g.right;
      inked = true;
    }
  return inked;
}

}  // namespace

int inkWidth(const QFont& f, const QString& text) {
  int left = 0, right = -1;
  return inkSpan(f, text, left, right) ? right - left + 1 : 0;
}

int inkCentredOffset(int room, const QFont& f, const QString& text) {
  int left = 0, right = -1;
  const bool inked = inkSpan(f, text, left, right);
  if (!inked || right - left + 1 > room)
    return wholePixelOffset(room, QFontMetricsF(f).horizontalAdvance(text), Qt::AlignHCenter);
  return (room - (right - left + 1)) / 2 - left;
}

namespace {

int ownStretch(const QFont& f) { return f.stretch() > 0 ? qMin(f.stretch(), 100) : 100; }

// The ink of a text as the raster engine draws it, glyph by glyph: the
// width of the whole ink in pixels and whether its glyphs are apart.
struct TInk {
  int width = 0;
  int first = 0, last = -1;  // the ink's columns from the line's start
  int advance = 0;           // rounded up
  bool apart = true;
};

TInk measureInk(const QFont& f, const QString& text) {
  TInk ink;
  const std::vector<TGlyphInk> glyphs = glyphInks(f, text, &ink.advance);
  // A glyph of each character: one that should leave ink and leaves none
  // is missing.
  if (int(glyphs.size()) == text.size())
    for (int i = 0; i < text.size(); ++i)
      if ((!glyphs[size_t(i)].inked || glyphs[size_t(i)].notdef) && !text[i].isSpace())
        ink.apart = false;
  bool any = false;
  int first = 0, last = 0;
  for (const TGlyphInk& g : glyphs) {
    if (!g.inked) continue;
    if (any && g.left - last < 2) ink.apart = false;
    first = any ? qMin(first, g.left) : g.left;
    last = any ? qMax(last, g.right) : g.right;
    any = true;
  }
  ink.width = any ? last - first + 1 : 0;
  if (any) {
    ink.first = first;
    ink.last = last;
  }
  return ink;
}

// The same, remembered by face and text (fields show the same values many
// times over; the strips are built off the GUI thread too).
TInk inkOf(const QFont& f, const QString& text) {
  static QMutex mutex;
  static QHash<TFaceKey<int>, TInk> known;
  const TFaceKey<int> key{f, text, 0};
  {
    QMutexLocker lock(&mutex);
    auto it = known.constFind(key);
    if (it != known.constEnd()) return *it;
  }
  const TInk ink = measureInk(f, text);
  QMutexLocker lock(&mutex);
  if (known.size() > 20000) known.clear();
  known.insert(key, ink);
  return ink;
}

// Whether every text's ink and advance fit width in g (a text centred by its
// advance from a whole pixel then keeps the pixel either side of width free
// in a field two wider), with its glyphs apart unless g is the face asked
// for.
bool legibleIn(const QFont& g, bool own, const QStringList& texts, int width) {
  const QFontMetricsF fm(g);
  for (const QString& t : texts) {
    // The advance first: it needs no drawing. A dot face's advance ends in
    // the clear column after its last glyph, which needs no room of the
    // field: where its ink falls decides. Another face's smoothing spreads
    // past its ink, so its whole advance keeps to the field.
    const bool dots = isDotFace(g);
    const int room = dots ? width + 2 : width;
    if (int(std::ceil(fm.horizontalAdvance(t))) > room) return false;
    const TInk ink = inkOf(g, t);
    if (ink.width > width || ink.advance > room || (!own && !ink.apart)) return false;
    const int at = wholePixelOffset(width + 2, ink.advance, Qt::AlignHCenter);
    if (dots && ink.width > 0 && (at + ink.first < 1 || at + ink.last > width)) return false;
  }
  return true;
}

// f, or the first of its condensed faces, in which every text is legible in
// width; false when none is.
bool legibleFace(const QFont& f, const QStringList& texts, int width, int minStretch, QFont& face) {
  if (legibleIn(f, true, texts, width)) {
    face = f;
    return true;
  }
  for (const QFont& g : condensedFaces(f, minStretch))
    if (legibleIn(g, false, texts, width)) {
      face = g;
      return true;
    }
  return false;
}

}  // namespace

int stretchToFit(const QFont& f, const QStringList& texts, int width, int minStretch) {
  QFont face;
  if (!isDotFace(f) && legibleFace(f, texts, width, minStretch, face)) return ownStretch(face);
  // No face condensed that far keeps its glyphs apart: the face's own.
  return ownStretch(f);
}

QFont condensedToFit(const QFont& f, const QStringList& texts, int width) {
  QFont face;
  return legibleFace(f, texts, width, 60, face) ? face : f;
}

bool glyphsApart(const QFont& f, const QString& text) { return inkOf(f, text).apart; }

QStringList shorterForms(const QString& text) {
  // A number (sign, digits, a fraction) and a unit of letters after it; a
  // unit that starts with a multiplier ("kHz") keeps the multiplier.
  static const QRegularExpression value(QStringLiteral(
      "^([+-]?\\d+)(?:(\\.\\d*?)(0*))?\\s*(?:([kM])(?=Hz))?([A-Za-z][A-Za-z/]{0,3})?$"));
  const QRegularExpressionMatch m = value.match(text);
  if (!m.hasMatch()) return {};
  const QString multiplier = m.captured(4);
  const QString number = m.captured(1) + m.captured(2) + m.captured(3) + multiplier;
  QString shortest = m.captured(1) + m.captured(2);
  if (shortest.endsWith(QLatin1Char('.'))) shortest.chop(1);
  shortest += multiplier;
  QStringList forms;
  for (const QString& form : {number, shortest})
    if (form.size() < (forms.isEmpty() ? text.size() : forms.last().size())) forms << form;
  return forms;
}

QStringList shorterNames(const QString& text) {
  QStringList forms;
  QString packed = text;
  packed.remove(QLatin1Char(' '));
  if (packed != text) forms << packed;
  packed.remove(QLatin1Char('.'));
  if (!packed.isEmpty() && packed != (forms.isEmpty() ? text : forms.last())) forms << packed;
  // Then the vowels, from the last on, as the console abbreviates ("LVL",
  // "DLY"); the first letter stays.
  static const QString vowels = QStringLiteral("AEIOUaeiou");
  for (int i = packed.size() - 1; i > 0; --i)
    if (vowels.contains(packed[i])) {
      packed.remove(i, 1);
      forms << packed;
    }
  return forms;
}

namespace {
// A dot face is fitted, and drawn, at its whole-dot pixel size: a size in
// points measures differently at each screen dpi, and between whole dots
// its narrow face runs its glyphs together.
TFittedText fitFormsNow(const QFont& f, const QStringList& forms, int width) {
  const QFont own = wholeDotFace(f);
  for (const QString& form : forms) {
    QFont face;
    if (legibleFace(own, {form}, width, 60, face)) return {form, face};
  }
  return {forms.last(), own};
}
}  // namespace

namespace {
// A fitted text remembered by face, text and width: a field asks for its face
// and text several times a paint. fit makes it when it is not known.
TFittedText rememberedFit(QMutex& mutex, QHash<TFaceKey<int>, TFittedText>& known, const QFont& f,
                          const QString& text, int width, const std::function<TFittedText()>& fit) {
  const TFaceKey<int> key{f, text, width};
  {
    QMutexLocker lock(&mutex);
    auto it = known.constFind(key);
    if (it != known.constEnd()) return *it;
  }
  const TFittedText fitted = fit();
  QMutexLocker lock(&mutex);
  if (known.size() > 20000) known.clear();
  known.insert(key, fitted);
  return fitted;
}
}  // namespace

TFittedText fitNameText(const QFont& f, const QString& text, int width) {
  static QMutex mutex;
  static QHash<TFaceKey<int>, TFittedText> known;
  return rememberedFit(mutex, known, f, text, width, [&] {
    return fitFormsNow(f, QStringList{text} + shorterNames(text), width);
  });
}

TFittedText fitValueText(const QFont& f, const QString& text, int width) {
  static QMutex mutex;
  static QHash<TFaceKey<int>, TFittedText> known;
  return rememberedFit(mutex, known, f, text, width, [&] {
    TFittedText fitted = fitFormsNow(f, QStringList{text} + shorterForms(text), width);
    // A word (no number) that does not fit even the whole field, a pixel more
    // on each side, is abbreviated as a name is.
    static const QRegularExpression digit(QStringLiteral("\\d"));
    if (fitted.text == text && fitted.font == wholeDotFace(f) && !text.contains(digit) &&
        inkOf(wholeDotFace(f), text).width > width + 2)
      fitted = fitFormsNow(f, QStringList{text} + shorterNames(text), width);
    return fitted;
  });
}

}  // namespace EditorFonts
