#include "tests/support/TextFit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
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

#include "controls/DrawnText.h"
#include "controls/LabelDisplay.h"
#include "controls/OrrTabWidget.h"
#include "controls/Popup.h"
#include "controls/TextSlider.h"
#include "controls/strip/ComboBoxImages.h"
#include "controls/strip/EditSlider.h"
#include "controls/strip/Indicator.h"
#include "controls/strip/ShowDigit.h"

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
  static QHash<QString, QRect> known;
  // QFont::key() leaves the stretch and spacing out: the key names them.
  const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6\n")
                          .arg(font.key())
                          .arg(font.stretch())
                          .arg(font.letterSpacing())
                          .arg(int(font.letterSpacingType()))
                          .arg(font.wordSpacing())
                          .arg(int(font.hintingPreference())) +
                      text;
  auto it = known.constFind(key);
  if (it != known.constEnd()) return *it;
  const QRect ink = renderedInk(font, text);
  known.insert(key, ink);
  return ink;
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
// the field, at the top when the line is taller than the field, clipped to
// the field moved down by the centring.
bool labelDisplayInk(const CLabelDisplay& l, QRect& field, QRect& ink) {
  if (l.focusPolicy() == Qt::NoFocus || l.frameWidth() != 0 || l.wordWrap()) return false;
  if (l.text().isEmpty()) return false;
  Qt::Alignment align;
  const QRect r = labelField(l, align);
  QTextLayout layout(l.text(), l.drawingFont());
  QTextOption option(align & Qt::AlignHorizontal_Mask);
  option.setWrapMode(QTextOption::ManualWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) return false;
  line.setLineWidth(r.width());
  if (line.naturalTextWidth() > r.width()) line.setLineWidth(line.naturalTextWidth());
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  qreal top = 0;
  if (align & Qt::AlignVCenter)
    top = qMax((r.height() - line.height()) / 2, qreal(0));
  else if (align & Qt::AlignBottom)
    top = qMax(r.height() - line.height(), qreal(0));
  field = QRectF(r.x(), r.y() + top, r.width(), r.height()).toAlignedRect() & l.rect();
  const QPoint origin(field.x() + qRound(line.x() + line.cursorToX(0)),
                      field.y() + qRound(line.ascent()));
  ink = rasterInk(l.drawingFont(), l.text()).translated(origin);
  return true;
}

// One text drawn with drawText(field, align, text) in font, checked; the
// painter's rectangle is `drawnInto` when it is given and differs from the
// field (a centred text set on a whole pixel).
void checkText(const QString& where, const QFont& font, const QRect& field, int align,
               const QString& text, const QRect& clip, std::vector<TextFitMiss>& out,
               const QRect& drawnInto = QRect()) {
  if (!oneLine(text)) return;
  const QRect ink = inkOfDrawnText(font, drawnInto.isNull() ? field : drawnInto, align, text);
  const QRect inside = field & clip;
  if (!ink.isNull() && !inside.contains(ink)) out.push_back({where, text, inside, ink});
}

// The texts a widget paints itself, each in its field, and the widget's
// rectangle (both in the text's own coordinates, a name written upwards
// turned back); a miss is reported in the widget's coordinates.
void checkDrawnTexts(const TDrawnTextSource& source, const QWidget& w, const QString& where,
                     std::vector<TextFitMiss>& out) {
  for (const TDrawnText& t : source.drawnTexts()) {
    std::vector<TextFitMiss> misses;
    checkText(where, t.font, t.field, t.align, t.text, t.transform.inverted().mapRect(w.rect()),
              misses, wholePixelField(t.field, t.align, t.font, t.text));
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
      const QRect r(QPoint(0, 0), cell->size());
      checkText(QStringLiteral("/cell %1").arg(i), cell->font(), r, Qt::AlignCenter, cell->text(),
                r, cells);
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

void check(QWidget* w, QWidget* root, std::vector<TextFitMiss>& out) {
  if (!w->isVisibleTo(root) && w != root) return;
  QRect field, ink;
  QString text;
  const QString where = pathOf(w, root);
  if (auto* display = qobject_cast<CLabelDisplay*>(w)) {
    text = display->text();
    if (oneLine(text) && display->pixmap(Qt::ReturnByValue).isNull() &&
        !labelDisplayInk(*display, field, ink)) {
      Qt::Alignment align;
      field = labelField(*display, align) & display->rect();
      ink = inkOfDrawnText(display->drawingFont(), labelField(*display, align), int(align), text);
    }
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    text = label->text();
    if (oneLine(text) && label->pixmap(Qt::ReturnByValue).isNull() && !label->wordWrap()) {
      Qt::Alignment align;
      const QRect r = labelField(*label, align);
      field = r & label->rect();
      ink = inkOfDrawnText(label->font(), r, int(align), text);
    }
  } else if (auto* slider = qobject_cast<CTextSlider*>(w)) {
    text = slider->valueText();
    if (oneLine(text)) {
      field = slider->rect();
      ink = inkOfDrawnText(slider->drawingFont(), slider->textRect(), CTextSlider::kTextAlignment,
                           text);
    }
  } else if (auto* edit = qobject_cast<CEditSlider*>(w)) {
    // The value as painted (a digit or centre picture draws no text).
    auto* digit = qobject_cast<CEditDigit*>(w);
    auto* pan = qobject_cast<CEditPan*>(w);
    const bool picture =
        (digit && !digit->digitImage().isNull()) ||
        (pan && !pan->centerImage().isNull() && qint64(pan->value()) + pan->rangeOffset() == 0);
    if (!picture)
      checkText(where, edit->drawingFont(), edit->textRect(), Qt::AlignRight | Qt::AlignVCenter,
                edit->displayText(), edit->rect(), out);
  } else if (auto* digits = qobject_cast<CShowDigit*>(w)) {
    if (digits->digitImage().isNull())
      checkText(where, digits->font(), digits->rect(), Qt::AlignRight | Qt::AlignVCenter,
                digits->text(), digits->rect(), out);
  } else if (auto* popup = qobject_cast<CPopup*>(w)) {
    checkText(where, popup->drawingFont(), popup->rect(), Qt::AlignCenter, popup->text(),
              popup->rect(), out);
    checkPopupCells(*popup, where, out);
  } else if (auto* bar = qobject_cast<COrrTabBar*>(w)) {
    // Every caption as the selected tab and as a lower one.
    for (int i = 0; i < bar->titles().size(); ++i)
      for (bool selected : {true, false})
        checkText(where + QStringLiteral("/tab %1%2").arg(i).arg(selected ? "" : " (lower)"),
                  bar->captionFont(), bar->captionRect(i, selected),
                  Qt::AlignHCenter | Qt::AlignTop, bar->titles()[i], bar->rect(), out);
  } else if (auto* images = qobject_cast<CComboBoxImages*>(w)) {
    const QStringList items = ComboPopup::itemTexts();
    for (int i = 0; i < items.size(); ++i) {
      const QRect r = ComboPopup::itemRect(i, images->size());
      checkText(where + QStringLiteral("/item %1").arg(i), ComboPopup::itemFont(), r,
                Qt::AlignCenter, items[i], r, out);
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
  if (!ink.isNull() && !field.contains(ink)) out.push_back({where, text, field, ink});
  if (auto* source = dynamic_cast<const TDrawnTextSource*>(w))
    checkDrawnTexts(*source, *w, where, out);
  if (auto* pop = qobject_cast<CIndicator*>(w)) {
    // A character copied from a bitmap font is whole when its cell lies
    // inside the frame.
    const QRect frame = pop->contentsRect();
    for (const CIndicator::TGlyphCell& g : pop->bitmapGlyphs())
      if (!frame.contains(g.cell))
        out.push_back({where + QStringLiteral("/cell '%1'").arg(g.letter), pop->displayText(),
                       frame, g.cell});
  }
  for (QObject* c : w->children())
    if (c->isWidgetType()) check(static_cast<QWidget*>(c), root, out);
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

std::vector<TextFitMiss> textFitMisses(QWidget* root) {
  std::vector<TextFitMiss> out;
  if (root) check(root, root, out);
  return out;
}

QString describe(const std::vector<TextFitMiss>& misses) {
  QStringList lines;
  for (const TextFitMiss& m : misses)
    lines << QStringLiteral("%1 '%2' ink %3 outside field %4")
                 .arg(m.widget, m.text, rectText(m.ink), rectText(m.field));
  return lines.join(QLatin1Char('\n'));
}
