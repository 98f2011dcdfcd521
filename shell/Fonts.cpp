#include "shell/Fonts.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QWidget>
#include <QtDebug>
#include <algorithm>
#include <cmath>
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

void setFormSize(QFont& f, int points) {
  if (points > 0) f.setPixelSize(points);
}

QFont formFont(const QString& family, int points) {
  QFont f(family);
  setFormSize(f, points);
  return f;
}

void changeFontSize(int from, int to, QWidget* root) {
  if (!root) return;
  for (QObject* child : root->children())
    if (child->isWidgetType()) changeFontSize(from, to, static_cast<QWidget*>(child));
  if (!root->testAttribute(Qt::WA_SetFont)) return;
  QFont f = root->font();
  const int size = formSize(f);
  const int wanted = (to > 0 && (from == 0 || size == from)) ? to : size;
  if (wanted <= 0 || (f.pixelSize() == wanted)) return;
  f.setPixelSize(wanted);
  root->setFont(f);
}

void raiseWindowFonts(QWidget* window) {
  changeFontSize(8, 10, window);
  changeFontSize(14, 20, window);
}

void setFormFonts(QWidget* root) { changeFontSize(0, 0, root); }

int stretchWhere(const QFont& f, const std::function<bool(const QFont&)>& fits, int minStretch) {
  // From the face's own stretch down: a face condensed already is never widened.
  const int own = f.stretch() > 0 ? qMin(f.stretch(), 100) : 100;
  const int floor = qBound(1, minStretch, own);
  for (int stretch = own; stretch > floor; stretch -= 2) {
    QFont g = f;
    g.setStretch(stretch);
    if (fits(g)) return stretch;
  }
  return floor;
}

std::vector<TGlyphInk> glyphInks(const QFont& f, const QString& text, int* advance) {
  std::vector<TGlyphInk> glyphs;
  if (advance) *advance = 0;
  QTextLayout layout(text, f);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  if (!line.isValid()) return glyphs;
  if (advance) *advance = int(std::ceil(line.naturalTextWidth()));
  const int pad = QFontMetrics(f).height() + 4;
  QImage image(int(std::ceil(line.naturalTextWidth())) + 2 * pad,
               int(std::ceil(line.height())) + 2 * pad, QImage::Format_ARGB32_Premultiplied);
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QVector<quint32> indexes = run.glyphIndexes();
    const QVector<QPointF> positions = run.positions();
    for (int i = 0; i < indexes.size() && i < positions.size(); ++i) {
      image.fill(Qt::transparent);
      QGlyphRun one;
      one.setRawFont(run.rawFont());
      one.setGlyphIndexes({indexes[i]});
      one.setPositions({positions[i]});
      {
        QPainter p(&image);
        p.setPen(Qt::black);
        p.drawGlyphRun(QPointF(pad, pad), one);
      }
      // Only the columns around the glyph's place can hold its ink.
      const int from = qMax(0, pad + int(positions[i].x()) - pad / 2);
      const int to = qMin(image.width(), pad + int(positions[i].x()) + 3 * pad / 2);
      int left = image.width(), right = -1;
      for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = from; x < to; ++x)
          if (qAlpha(row[x]) >= 64) {
            left = qMin(left, x);
            right = qMax(right, x);
          }
      }
      TGlyphInk g;
      g.x = positions[i].x();
      g.notdef = indexes[i] == 0;
      if (right >= 0) {
        g.inked = true;
        g.left = left - pad;
        g.right = right - pad;
      }
      glyphs.push_back(g);
    }
  }
  std::stable_sort(glyphs.begin(), glyphs.end(),
                   [](const TGlyphInk& a, const TGlyphInk& b) { return a.x < b.x; });
  return glyphs;
}

namespace {

int ownStretch(const QFont& f) { return f.stretch() > 0 ? qMin(f.stretch(), 100) : 100; }

// The ink of a text as the raster engine draws it, glyph by glyph: the
// width of the whole ink in pixels and whether its glyphs are apart.
struct TInk {
  int width = 0;
  int advance = 0;  // rounded up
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
  return ink;
}

// The same, remembered by face and text (fields show the same values many
// times over; the strips are built off the GUI thread too).
TInk inkOf(const QFont& f, const QString& text) {
  static QMutex mutex;
  static QHash<QString, TInk> known;
  const QString key = QStringLiteral("%1|%2|%3|%4\n")
                          .arg(f.key())
                          .arg(f.stretch())
                          .arg(f.letterSpacing())
                          .arg(int(f.hintingPreference())) +
                      text;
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

// The face f at the widest stretch, from its own down, at which every text's
// ink and advance fit width (a text centred by its advance from a whole
// pixel then keeps the pixel either side of width free in a field two
// wider), condensed only with its glyphs apart; false when none.
bool legibleStretch(const QFont& f, const QStringList& texts, int width, int minStretch,
                    int& stretch) {
  const int own = ownStretch(f);
  const int floor = qBound(1, minStretch, own);
  for (int s = own; s >= floor; s -= 2) {
    QFont g = f;
    if (s != own) g.setStretch(s);
    bool fits = true;
    const QFontMetricsF fm(g);
    for (const QString& t : texts) {
      // The advance first: it needs no drawing.
      if (int(std::ceil(fm.horizontalAdvance(t))) > width) {
        fits = false;
        break;
      }
      const TInk ink = inkOf(g, t);
      if (ink.width > width || ink.advance > width || (s != own && !ink.apart)) {
        fits = false;
        break;
      }
    }
    if (fits) {
      stretch = s;
      return true;
    }
    if (s != own && s - 2 < floor) break;
  }
  return false;
}

}  // namespace

int stretchToFit(const QFont& f, const QStringList& texts, int width, int minStretch) {
  int stretch = 0;
  if (legibleStretch(f, texts, width, minStretch, stretch)) return stretch;
  // No face condensed that far keeps its glyphs apart: the face's own.
  return ownStretch(f);
}

QFont condensedToFit(const QFont& f, const QStringList& texts, int width) {
  const int stretch = stretchToFit(f, texts, width);
  if (stretch >= ownStretch(f)) return f;
  QFont g = f;
  g.setStretch(stretch);
  return g;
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
TFittedText fitFormsNow(const QFont& f, const QStringList& forms, int width) {
  for (const QString& form : forms) {
    int stretch = 0;
    if (!legibleStretch(f, {form}, width, 60, stretch)) continue;
    QFont g = f;
    if (stretch < ownStretch(f)) g.setStretch(stretch);
    return {form, g};
  }
  return {forms.last(), f};
}
}  // namespace

TFittedText fitNameText(const QFont& f, const QString& text, int width) {
  return fitFormsNow(f, QStringList{text} + shorterNames(text), width);
}

TFittedText fitValueText(const QFont& f, const QString& text, int width) {
  // Remembered: a field asks for its face and text several times a paint.
  static QMutex mutex;
  static QHash<QString, TFittedText> known;
  const QString key = QStringLiteral("%1|%2|%3|%4|%5\n")
                          .arg(f.key())
                          .arg(f.stretch())
                          .arg(f.letterSpacing())
                          .arg(int(f.hintingPreference()))
                          .arg(width) +
                      text;
  {
    QMutexLocker lock(&mutex);
    auto it = known.constFind(key);
    if (it != known.constEnd()) return *it;
  }
  TFittedText fitted = fitFormsNow(f, QStringList{text} + shorterForms(text), width);
  // A word (no number) that does not fit even the whole field, a pixel more
  // on each side, is abbreviated as a name is.
  static const QRegularExpression digit(QStringLiteral("\\d"));
  if (fitted.text == text && fitted.font == f && !text.contains(digit) &&
      inkOf(f, text).width > width + 2)
    fitted = fitFormsNow(f, QStringList{text} + shorterNames(text), width);
  QMutexLocker lock(&mutex);
  if (known.size() > 20000) known.clear();
  known.insert(key, fitted);
  return fitted;
}

}  // namespace EditorFonts
