#include "tests/support/TextFit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>

#include "controls/DrawnText.h"
#include "shell/Fonts.h"
#include "controls/LabelDisplay.h"
#include "controls/OrrTabWidget.h"
#include "controls/Popup.h"
#include "controls/TextSlider.h"
#include "controls/strip/ComboBoxImages.h"
#include "controls/strip/EditSlider.h"
#include "controls/strip/Indicator.h"
#include "controls/strip/ShowDigit.h"
#include "tests/support/WholeDots.h"

namespace {

// The ink of a text as the raster engine draws it, relative to the start of
// its baseline: the box of the pixels it covers (faint antialiasing fringes
// below a quarter of full cover do not count).
QRect renderedInk(const QFont& font, const QString& text) {
  const QFontMetrics fm(font);
  const int pad = fm.height() + 4;
  QImage image(fm.horizontalAdvance(text) + 2 * pad, fm.height() + 2 * pad,
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPoint(pad, pad + fm.ascent()), text);
  }
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(line[x]) < 64) continue;
      left = qMin(left, x);
      right = qMax(right, x);
      top = qMin(top, y);
      bottom = qMax(bottom, y);
    }
  }
  if (right < 0) return QRect();
  return QRect(QPoint(left, top), QPoint(right, bottom)).translated(-pad, -pad - fm.ascent());
}

// The same, remembered by face and text: windows show the same texts in the
// same faces many times over.
QRect rasterInk(const QFont& font, const QString& text) {
  static QHash<EditorFonts::TFaceKey<QString>, QRect> known;
  const EditorFonts::TFaceKey<QString> key{font, text, QString()};
  auto it = known.constFind(key);
  if (it != known.constEnd()) return *it;
  const QRect ink = renderedInk(font, text);
  known.insert(key, ink);
  return ink;
}

// The whole-dot fault of a dot-face text drawn with
// QPainter::drawText(rect, align, text) from a whole-pixel origin, as the
// widgets that draw their own texts do. (Remembered by face, rectangle and
// text: windows draw the same texts many times over.)
QString drawnShadeFault(const QFont& font, const QRect& rect, int align, const QString& text) {
  if (!EditorFonts::isDotFace(font)) return QString();
  static QHash<EditorFonts::TFaceKey<QString>, QString> known;
  const EditorFonts::TFaceKey<QString> key{
      font, text, QStringLiteral("%1x%2|%3").arg(rect.width()).arg(rect.height()).arg(align)};
  auto it = known.constFind(key);
  if (it != known.constEnd()) return *it;
  const int pad = QFontMetrics(font).height();
  QImage image = WholeDots::clearImage(rect.size() + QSize(2 * pad, 2 * pad));
  {
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(QPoint(pad, pad), rect.size()), align, text);
  }
  const QString fault = WholeDots::shadeFault(image, image.rect());
  known.insert(key, fault);
  return fault;
}

// The whole-dot fault of a label's text as the label paints it itself
// (nothing but its own paint event, over a transparent ground, within the
// field its text is drawn in). (Remembered by what the painting depends on.)
QString paintedShadeFault(QLabel& label, const QRect& field) {
  static QHash<EditorFonts::TFaceKey<QString>, QString> known;
  auto* display = qobject_cast<CLabelDisplay*>(&label);
  const QFont face = display ? display->drawingFont() : label.font();
  if (!EditorFonts::isDotFace(face)) return QString();
  const EditorFonts::TFaceKey<QString> key{
      face, display ? display->drawnText() : label.text(),
      QStringLiteral("%1|%2x%3|%4|%5|%6|%7|")
              .arg(QString::fromLatin1(label.metaObject()->className()))
              .arg(label.width())
              .arg(label.height())
              .arg(int(label.alignment()))
              .arg(QStringLiteral("%1,%2,%3")
                       .arg(label.margin())
                       .arg(label.indent())
                       .arg(label.frameWidth()))
              .arg(QStringLiteral("%1,%2").arg(int(label.focusPolicy())).arg(label.isEnabled()))
              .arg(field.x()) +
          QStringLiteral("%1,%2,%3").arg(field.y()).arg(field.width()).arg(field.height())};
  auto it = known.constFind(key);
  if (it != known.constEnd()) return *it;
  const bool filled = label.autoFillBackground();
  if (filled) label.setAutoFillBackground(false);
  QImage image = WholeDots::clearImage(label.size());
  label.render(&image, QPoint(), QRegion(field), QWidget::RenderFlags());
  if (filled) label.setAutoFillBackground(true);
  const QString fault = WholeDots::shadeFault(image, field);
  known.insert(key, fault);
  return fault;
}

// A face whose glyphs are kept apart by design: a dot face, or any face
// condensed.
bool separatedFace(const QFont& font) {
  return (font.stretch() > 0 && font.stretch() < 100) ||
         font.family().startsWith(QLatin1String("Orrery"));
}

// Each glyph of a text drawn alone at its place in the line, its ink
// columns (fringes below a quarter of full cover do not count) set against
// its neighbours'.
QString renderedGlyphFault(const QFont& font, const QString& text) {
  const std::vector<EditorFonts::TGlyphInk> glyphs = EditorFonts::glyphInks(font, text);
  const bool oneEach = int(glyphs.size()) == text.size();
  const auto letter = [&](size_t i) { return oneEach ? QString(text[int(i)]) : QString(); };
  for (size_t i = 0; oneEach && i < glyphs.size(); ++i)
    if ((!glyphs[i].inked || glyphs[i].notdef) && !text[int(i)].isSpace())
      return QStringLiteral("glyph '%1' missing").arg(letter(i));
  size_t last = glyphs.size();
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (!glyphs[i].inked) continue;
    if (last < glyphs.size() && glyphs[i].left - glyphs[last].right < 2)
      return QStringLiteral("glyphs '%1' and '%2' touch").arg(letter(last), letter(i));
    last = i;
  }
  return QString();
}

QString pathOf(const QWidget* w, const QWidget* root) {
  QStringList parts;
  for (const QWidget* p = w; p && p != root; p = p->parentWidget())
    parts.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                            : p->objectName());
  return parts.join(QLatin1Char('/'));
}

bool oneLine(const QString& text) {
  return !text.isEmpty() && !text.contains(QLatin1Char('\n')) && !Qt::mightBeRichText(text);
}

// The rectangle a QLabel draws its text into (QLabel's own arithmetic).
QRect labelField(const QLabel& l, Qt::Alignment& align) {
  QRect r = l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin());
  align = QStyle::visualAlignment(l.layoutDirection(), l.alignment());
  int m = l.indent();
  if (m < 0 && l.frameWidth())
    m = l.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - l.margin();
  if (m > 0) {
    if (align & Qt::AlignLeft) r.setLeft(r.left() + m);
    if (align & Qt::AlignRight) r.setRight(r.right() - m);
    if (align & Qt::AlignTop) r.setTop(r.top() + m);
    if (align & Qt::AlignBottom) r.setBottom(r.bottom() - m);
  }
  return r;
}

// CLabelDisplay's own drawing of a one-line value: a text layout as wide as
// the field (a dot face's line placed by its alignment from a whole pixel),
// at the top when the line is taller than the field, clipped to the field
// moved down by the centring.
bool labelDisplayInk(const CLabelDisplay& l, QRect& field, QRect& ink) {
  if (l.focusPolicy() == Qt::NoFocus || l.frameWidth() != 0 || l.wordWrap()) return false;
  const QString text = l.drawnText();
  if (text.isEmpty()) return false;
  Qt::Alignment align;
  const QRect r = labelField(l, align);
  QTextLayout layout(text, l.drawingFont());
  const bool whole = EditorFonts::isDotFace(l.drawingFont());
  QTextOption option(whole ? Qt::Alignment(Qt::AlignLeft) : (align & Qt::AlignHorizontal_Mask));
  option.setWrapMode(QTextOption::ManualWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) return false;
  line.setLineWidth(r.width());
  if (line.naturalTextWidth() > r.width()) line.setLineWidth(line.naturalTextWidth());
  line.setPosition(QPointF(
      whole ? EditorFonts::wholePixelOffset(r.width(), line.naturalTextWidth(), int(align)) : 0,
      0));
  layout.endLayout();
  qreal top = 0;
  if (align & Qt::AlignVCenter)
    top = qMax((r.height() - line.height()) / 2, qreal(0));
  else if (align & Qt::AlignBottom)
    top = qMax(r.height() - line.height(), qreal(0));
  field = QRectF(r.x(), r.y() + top, r.width(), r.height()).toAlignedRect() & l.rect();
  const QPoint origin(field.x() + qRound(line.cursorToX(0)), field.y() + qRound(line.ascent()));
  ink = rasterInk(l.drawingFont(), text).translated(origin);
  return true;
}

// A text's ink against its field, and its glyphs.
void judge(const QString& where, const QFont& font, const QString& text, const QRect& field,
           const QRect& ink, std::vector<TextFitMiss>& out) {
  if (!ink.isNull() && !field.contains(ink)) out.push_back({where, text, field, ink, QString()});
  const QString fault = glyphFault(font, text);
  if (!fault.isEmpty()) out.push_back({where, text, field, ink, fault});
}

// One text drawn with drawText(field, align, text) in font, checked; the
// painter's rectangle is `drawnInto` when it is given and differs from the
// field (a centred text set on a whole pixel). Returns the ink and the field
// it was held to.
std::pair<QRect, QRect> checkText(const QString& where, const QFont& font, const QRect& field,
                                  int align, const QString& text, const QRect& clip,
                                  std::vector<TextFitMiss>& out, const QRect& drawnInto = QRect()) {
  if (!oneLine(text)) return {};
  const QRect drawn = drawnInto.isNull() ? field : drawnInto;
  const QRect ink = inkOfDrawnText(font, drawn, align, text);
  const QRect inside = field & clip;
  judge(where, font, text, inside, ink, out);
  const QString shade = drawnShadeFault(font, drawn, align, text);
  if (!shade.isEmpty()) out.push_back({where, text, inside, ink, shade});
  return {inside, ink};
}

// A text whose field may have neighbours, in the checked root's coordinates.
struct TPlaced {
  QString where;
  QString text;
  QRect field;
  QRect ink;
};

// Fields this close side by side (in pixels between them) are neighbours.
constexpr int kNeighbourGap = 3;

// Every two neighbouring fields of a row: each text keeps a clear pixel
// column at the edge its field shares with the other.
void checkNeighbours(std::vector<TPlaced>& placed, std::vector<TextFitMiss>& out) {
  std::sort(placed.begin(), placed.end(),
            [](const TPlaced& a, const TPlaced& b) { return a.field.left() < b.field.left(); });
  for (size_t i = 0; i < placed.size(); ++i) {
    const TPlaced& a = placed[i];
    bool leftShared = false;
    bool rightShared = false;
    for (size_t j = 0; j < placed.size(); ++j) {
      if (j == i) continue;
      const TPlaced& b = placed[j];
      const int rows =
          qMin(a.field.bottom(), b.field.bottom()) - qMax(a.field.top(), b.field.top()) + 1;
      if (2 * rows < qMin(a.field.height(), b.field.height())) continue;
      const int after = b.field.left() - a.field.right() - 1;
      const int before = a.field.left() - b.field.right() - 1;
      if (after >= 0 && after <= kNeighbourGap) rightShared = true;
      if (before >= 0 && before <= kNeighbourGap) leftShared = true;
    }
    if ((rightShared && a.ink.right() >= a.field.right()) ||
        (leftShared && a.ink.left() <= a.field.left()))
      out.push_back({a.where, a.text, a.field, a.ink,
                     QStringLiteral("ink meets the edge its field shares with a neighbour")});
  }
}

// The texts a widget paints itself, each in its field, and the widget's
// rectangle (both in the text's own coordinates, a name written upwards
// turned back); a miss is reported in the widget's coordinates.
void checkDrawnTexts(const TDrawnTextSource& source, const QWidget& w, const QString& where,
                     std::vector<TextFitMiss>& out, std::vector<TPlaced>& placed,
                     const QPoint& offset) {
  for (const TDrawnText& t : source.drawnTexts()) {
    std::vector<TextFitMiss> misses;
    const auto held =
        checkText(where, t.font, t.field, t.align, t.text, t.transform.inverted().mapRect(w.rect()),
                  misses, wholePixelField(t.field, t.align, t.font, t.text));
    if (t.transform.isIdentity() && !held.second.isNull())
      placed.push_back(
          {where, t.text, held.first.translated(offset), held.second.translated(offset)});
    for (TextFitMiss m : misses) {
      m.field = t.transform.mapRect(m.field);
      m.ink = t.transform.mapRect(m.ink);
      out.push_back(m);
    }
  }
}

// A class exactly, not a subclass that paints itself.
template <typename T>
bool exactly(const QWidget* w) {
  return w->metaObject() == &T::staticMetaObject;
}

// The cells of a grid popup as it opens: each choice in its fixed-size cell.
// (Remembered by the popup's choices, cell size and face: a window shows
// the same popup many times over.)
void checkPopupCells(CPopup& popup, const QString& where, std::vector<TextFitMiss>& out) {
  if (popup.labelList().isEmpty()) return;
  static QHash<QString, std::vector<TextFitMiss>> known;
  const QString key =
      popup.labels() + QLatin1Char('\n') + popup.font().toString() +
      QString::number(popup.font().stretch()) +
      QStringLiteral("\n%1x%2").arg(popup.labelSize().width()).arg(popup.labelSize().height());
  auto it = known.find(key);
  if (it == known.end()) {
    std::vector<TextFitMiss> cells;
    CPopupItem item(&popup, popup.labelList(), nullptr);
    for (int i = 0; i < item.labelCount(); ++i) {
      CPopupLabel* cell = item.label(i);
      if (!cell) continue;
      // The cells of a grid lie side by side: each text keeps a pixel
      // clear of both sides of its cell.
      const QRect r(QPoint(0, 0), cell->size());
      const QString where = QStringLiteral("/cell %1").arg(i);
      const QString text = cell->drawnText();
      const QRect ink =
          checkText(where, cell->font(), r, Qt::AlignCenter, text, r, cells,
                    EditorFonts::wholePixelRect(r, Qt::AlignCenter, cell->font(), text))
              .second;
      if (!ink.isNull() && r.contains(ink) && (ink.left() <= r.left() || ink.right() >= r.right()))
        cells.push_back({where, text, r, ink,
                         QStringLiteral("ink meets the side of its cell beside the next")});
    }
    it = known.insert(key, cells);
  }
  for (TextFitMiss m : *it) {
    m.widget.prepend(where);
    out.push_back(m);
  }
}

// A text of a button as the style lays out a plain push button, check box
// or radio button.
void checkStyledButton(QAbstractButton& b, const QString& where, std::vector<TextFitMiss>& out) {
  if (b.text().isEmpty() || !b.icon().isNull()) return;
  QStyleOptionButton option;
  option.initFrom(&b);
  option.text = b.text();
  QRect r;
  int align = Qt::AlignCenter;
  if (qobject_cast<QPushButton*>(&b)) {
    r = b.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &b);
  } else if (qobject_cast<QCheckBox*>(&b)) {
    r = b.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &b);
    align = Qt::AlignLeft | Qt::AlignVCenter;
  } else {
    r = b.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &b);
    align = Qt::AlignLeft | Qt::AlignVCenter;
  }
  QString text = b.text();
  text.remove(QLatin1Char('&'));
  checkText(where, b.font(), r, align, text, b.rect(), out);
}

void check(QWidget* w, QWidget* root, std::vector<TextFitMiss>& out, std::vector<TPlaced>& placed) {
  if (!w->isVisibleTo(root) && w != root) return;
  // Widgets that draw no text of their own are passed through to their
  // children (naming every widget of a window would take most of the time).
  if (!qobject_cast<QLabel*>(w) && !qobject_cast<CTextSlider*>(w) &&
      !qobject_cast<CEditSlider*>(w) && !qobject_cast<CShowDigit*>(w) &&
      !qobject_cast<QAbstractButton*>(w) && !qobject_cast<COrrTabBar*>(w) &&
      !qobject_cast<QComboBox*>(w) && !qobject_cast<CComboBoxImages*>(w) &&
      !qobject_cast<CIndicator*>(w) && !dynamic_cast<const TDrawnTextSource*>(w)) {
    for (QObject* c : w->children())
      if (c->isWidgetType()) check(static_cast<QWidget*>(c), root, out, placed);
    return;
  }
  QRect field, ink;
  QString text;
  QFont face;
  QString shade;  // what keeps the text's dots from being whole
  const QString where = pathOf(w, root);
  const QPoint offset = w == root ? QPoint() : w->mapTo(root, QPoint());
  // A text held to its field that may have neighbours.
  const auto place = [&](const std::pair<QRect, QRect>& held, const QString& t) {
    if (!held.second.isNull())
      placed.push_back({where, t, held.first.translated(offset), held.second.translated(offset)});
  };
  if (auto* display = qobject_cast<CLabelDisplay*>(w)) {
    // The text as drawn: the value's, or its shorter form.
    text = display->drawnText();
    face = display->drawingFont();
    if (oneLine(text) && display->pixmap(Qt::ReturnByValue).isNull() &&
        !labelDisplayInk(*display, field, ink)) {
      Qt::Alignment align;
      const QRect r = labelField(*display, align);
      field = r & display->rect();
      ink = inkOfDrawnText(face, EditorFonts::wholePixelRect(r, int(align), face, text), int(align),
                           text);
    }
    if (!ink.isNull()) shade = paintedShadeFault(*display, field);
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    text = label->text();
    face = label->font();
    if (oneLine(text) && label->pixmap(Qt::ReturnByValue).isNull() && !label->wordWrap()) {
      Qt::Alignment align;
      const QRect r = labelField(*label, align);
      field = r & label->rect();
      // The editor's style sets a dot face's text from a whole pixel.
      ink = inkOfDrawnText(
          face,
          EditorFonts::isDotFace(face) ? EditorFonts::wholePixelRect(r, int(align), face, text) : r,
          int(align), text);
      if (!ink.isNull()) shade = paintedShadeFault(*label, field);
    }
  } else if (auto* slider = qobject_cast<CTextSlider*>(w)) {
    text = slider->drawnText();
    face = slider->drawingFont();
    if (oneLine(text)) {
      field = slider->rect();
      ink = inkOfDrawnText(face, slider->textRect(), CTextSlider::kTextAlignment, text);
      shade = drawnShadeFault(face, slider->textRect(), CTextSlider::kTextAlignment, text);
    }
  } else if (auto* edit = qobject_cast<CEditSlider*>(w)) {
    // The value as painted (a digit or centre picture draws no text).
    auto* digit = qobject_cast<CEditDigit*>(w);
    auto* pan = qobject_cast<CEditPan*>(w);
    const bool picture =
        (digit && !digit->digitImage().isNull()) ||
        (pan && !pan->centerImage().isNull() && qint64(pan->value()) + pan->rangeOffset() == 0);
    if (!picture)
      place(checkText(where, edit->drawingFont(), edit->textRect(),
                      Qt::AlignRight | Qt::AlignVCenter, edit->displayText(), edit->rect(), out),
            edit->displayText());
  } else if (auto* digits = qobject_cast<CShowDigit*>(w)) {
    if (digits->digitImage().isNull())
      place(checkText(where, digits->font(), digits->rect(), Qt::AlignRight | Qt::AlignVCenter,
                      digits->text(), digits->rect(), out),
            digits->text());
  } else if (auto* popup = qobject_cast<CPopup*>(w)) {
    place(checkText(where, popup->drawingFont(), popup->rect(), Qt::AlignCenter, popup->drawnText(),
                    popup->rect(), out,
                    EditorFonts::wholePixelRect(popup->rect(), Qt::AlignCenter,
                                                popup->drawingFont(), popup->drawnText())),
          popup->drawnText());
    checkPopupCells(*popup, where, out);
  } else if (auto* bar = qobject_cast<COrrTabBar*>(w)) {
    // Every caption as the selected tab and as a lower one, in the form and
    // face it is drawn in.
    for (int i = 0; i < bar->titles().size(); ++i)
      for (bool selected : {true, false}) {
        const EditorFonts::TFittedText caption = bar->fittedCaption(i, selected);
        checkText(where + QStringLiteral("/tab %1%2").arg(i).arg(selected ? "" : " (lower)"),
                  caption.font, bar->captionRect(i, selected), Qt::AlignHCenter | Qt::AlignTop,
                  caption.text, bar->rect(), out);
      }
  } else if (auto* images = qobject_cast<CComboBoxImages*>(w)) {
    const QStringList items = ComboPopup::itemTexts();
    for (int i = 0; i < items.size(); ++i) {
      const QRect r = ComboPopup::itemRect(i, images->size());
      checkText(where + QStringLiteral("/item %1").arg(i), ComboPopup::itemFont(), r,
                Qt::AlignCenter, items[i], r, out,
                EditorFonts::wholePixelRect(r, Qt::AlignCenter, ComboPopup::itemFont(), items[i]));
    }
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // Every item as the current one, in the edit field the style gives it.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect r = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                   QStyle::SC_ComboBoxEditField, combo);
    for (int i = 0; i < combo->count(); ++i)
      checkText(where + QStringLiteral("/item %1").arg(i), combo->font(), r,
                Qt::AlignLeft | Qt::AlignVCenter, combo->itemText(i), combo->rect(), out);
  } else if (exactly<QPushButton>(w) || exactly<QCheckBox>(w) || exactly<QRadioButton>(w)) {
    checkStyledButton(*static_cast<QAbstractButton*>(w), where, out);
  }
  if (!ink.isNull()) {
    judge(where, face, text, field, ink, out);
    if (!shade.isEmpty()) out.push_back({where, text, field, ink, shade});
    place({field, ink}, text);
  }
  if (auto* source = dynamic_cast<const TDrawnTextSource*>(w))
    checkDrawnTexts(*source, *w, where, out, placed, offset);
  if (auto* pop = qobject_cast<CIndicator*>(w)) {
    // A character copied from a bitmap font is whole when its cell lies
    // inside the frame.
    const QRect frame = pop->contentsRect();
    for (const CIndicator::TGlyphCell& g : pop->bitmapGlyphs())
      if (!frame.contains(g.cell))
        out.push_back({where + QStringLiteral("/cell '%1'").arg(g.letter), pop->displayText(),
                       frame, g.cell, QString()});
  }
  for (QObject* c : w->children())
    if (c->isWidgetType()) check(static_cast<QWidget*>(c), root, out, placed);
}

QString rectText(const QRect& r) {
  return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

QRect inkOfDrawnText(const QFont& font, const QRect& field, int align, const QString& text) {
  const QFontMetrics fm(font);
  // Where drawText lays the line out (QStyle::itemTextRect is that layout).
  const QRect laid = fm.boundingRect(field, align, text);
  return rasterInk(font, text).translated(laid.left(), laid.top() + fm.ascent());
}

bool inkFits(const QFont& font, const QRect& field, int align, const QString& text) {
  return field.contains(inkOfDrawnText(font, field, align, text));
}

QString glyphFault(const QFont& font, const QString& text) {
  if (!separatedFace(font) || !oneLine(text)) return QString();
  static QHash<EditorFonts::TFaceKey<QString>, QString> known;
  const EditorFonts::TFaceKey<QString> key{font, text, QString()};
  auto it = known.constFind(key);
  if (it != known.constEnd()) return *it;
  const QString fault = renderedGlyphFault(font, text);
  known.insert(key, fault);
  return fault;
}

std::vector<TextFitMiss> textFitMisses(QWidget* root) {
  std::vector<TextFitMiss> out;
  std::vector<TPlaced> placed;
  if (root) check(root, root, out, placed);
  checkNeighbours(placed, out);
  return out;
}

QString describe(const std::vector<TextFitMiss>& misses) {
  QStringList lines;
  for (const TextFitMiss& m : misses)
    lines << (m.problem.isEmpty()
                  ? QStringLiteral("%1 '%2' ink %3 outside field %4")
                        .arg(m.widget, m.text, rectText(m.ink), rectText(m.field))
                  : QStringLiteral("%1 '%2' %3: ink %4 in field %5")
                        .arg(m.widget, m.text, m.problem, rectText(m.ink), rectText(m.field)));
  return lines.join(QLatin1Char('\n'));
}
