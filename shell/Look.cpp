#include "shell/Look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMenu>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QMdiArea>
#include <QScrollBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <optional>

#include "shell/Fonts.h"

namespace {

// The colours of the editor's artwork: panels, raised parts, edges, ink.
const QColor kBase(0x15, 0x18, 0x1c);
const QColor kSurface(0x1e, 0x23, 0x29);
const QColor kRaised(0x2b, 0x32, 0x3a);
const QColor kEdgeHigh(0x44, 0x4e, 0x59);
const QColor kEdgeLow(0x0a, 0x0c, 0x0f);
const QColor kInk(0xc8, 0xd0, 0xd8);
const QColor kInkDim(0x7d, 0x88, 0x93);
const QColor kInkOff(0x6b, 0x74, 0x7f);
const QColor kSelection(0x31, 0x32, 0x77);
const QColor kSelectionInk(0xf0, 0xf3, 0xf5);
const QColor kLink(0x4c, 0xc8, 0xff);
const QColor kWarning(0xf0, 0xb4, 0x3c);
const QColor kCritical(0xe0, 0x4a, 0x3c);
// A scroll bar's thumb and arrows, a step above the raised parts, in a
// groove of the panel colour: the thumb reads at a glance on the dark lists.
const QColor kThumb(0x5a, 0x66, 0x73);
// The application's face where a form sets none: the windows' dot face at
// one pixel a dot, so that dialogs, menus and message boxes read as one
// family with the console.
const char* const kApplicationFamily = "Orrery Dot Font 1";
constexpr int kApplicationPixels = 10;

// The message boxes' icons as dot-matrix pictures in the look's colours: a
// ring (a triangle for a warning) and its mark in one accent, the inside
// the raised colour, in place of the base style's pictures drawn for a light
// desktop. A grid of 15 x 15 dots; each dot a whole square of side / 16
// pixels, unsmoothed, as the dot faces draw theirs.
const char* const kRing[15] = {
    ".....#####.....", "...##.....##...", "..#.........#..", ".#...........#.", ".#...........#.",
    "#.............#", "#.............#", "#.............#", "#.............#", "#.............#",
    ".#...........#.", ".#...........#.", "..#.........#..", "...##.....##...", ".....#####....."};
const char* const kTriangle[15] = {
    ".......#.......", "......#.#......", "......#.#......", ".....#...#.....", ".....#...#.....",
    "....#.....#....", "....#.....#....", "...#.......#...", "...#.......#...", "..#.........#..",
    "..#.........#..", ".#...........#.", ".#...........#.", "#.............#", "###############"};
// The marks, centred on column 7 of the grid, from the row given.
struct Mark {
  int top;
  const char* rows[8];
};
const Mark kQuestion = {4, {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}};
const Mark kInformation = {4, {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}};
const Mark kExclamation = {6, {"..#..", "..#..", "..#..", "..#..", ".....", "..#.."}};
const Mark kCross = {5, {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"}};

QPixmap messagePixmap(QStyle::StandardPixmap which, int side) {
  const bool warning = which == QStyle::SP_MessageBoxWarning;
  const QColor accent = which == QStyle::SP_MessageBoxCritical              ? kCritical
                        : which == QStyle::SP_MessageBoxQuestion || warning ? kWarning
                                                                            : kInk;
  const Mark& mark = which == QStyle::SP_MessageBoxQuestion      ? kQuestion
                     : which == QStyle::SP_MessageBoxInformation ? kInformation
                     : warning                                   ? kExclamation
                                                                 : kCross;
  const char* const* outline = warning ? kTriangle : kRing;
  const int dot = qMax(1, side / 16);
  const int inset = (side - 15 * dot) / 2;
  QPixmap pm(side, side);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  for (int r = 0; r < 15; ++r) {
    const QByteArray row(outline[r]);
    const int first = row.indexOf('#');
    const int last = row.lastIndexOf('#');
    const int m = r - mark.top;
    const QByteArray marked =
        m >= 0 && m < 8 && mark.rows[m] ? QByteArray(mark.rows[m]) : QByteArray();
    for (int c = first; c <= last; ++c) {
      const bool inMark = c >= 5 && c - 5 < marked.size() && marked[c - 5] == '#';
      p.fillRect(inset + c * dot, inset + r * dot, dot, dot,
                 row[c] == '#' || inMark ? accent : kRaised);
    }
  }
  return pm;
}

// Fusion scales its sizes (scroll bars, check marks, button margins, frames)
// by the dpi of the option's font metrics, so a window whose fonts are set
// in pixels would still grow and shrink with the screen's dpi. For a widget
// whose font is set in pixels this style measures and draws as at 96 dpi;
// every other widget (Qt's own dialogs and menus on the desktop's font)
// keeps following the screen.
class EditorStyle : public QProxyStyle {
 public:
  explicit EditorStyle(QStyle* base) : QProxyStyle(base) {
    setObjectName(base ? base->objectName() : QString());
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (!option && inPixels(widget)) {
      QStyleOption own;
      own.initFrom(widget);
      own.fontMetrics = metrics96(widget->font());
      return QProxyStyle::pixelMetric(metric, &own, widget);
    }
    AtDpi96 scope(option, widget);
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto* groupFrame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element == PE_FrameGroupBox && groupFrame && inPixels(widget)) {
      // Fusion places a group box's frame below the taller of its title and
      // a radio mark sized at the screen's dpi: moved to where it lies at 96.
      QStyleOptionFrame frame(*groupFrame);
      frame.fontMetrics = metrics96(widget->font());
      const int title = frame.fontMetrics.height();
      const int at96 = qMax(title, QProxyStyle::pixelMetric(PM_ExclusiveIndicatorHeight, &frame));
      const int here = qMax(title, baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight));
      frame.rect.setTop(frame.rect.top() + at96 - here);
      QProxyStyle::drawPrimitive(element, &frame, painter, widget);
      return;
    }
    if ((element == PE_IndicatorArrowRight || element == PE_IndicatorArrowLeft) && option &&
        painter && qobject_cast<const QMenu*>(widget) && (option->state & State_Enabled)) {
      // A submenu's arrow in its item's full ink, a triangle of whole pixels: Fusion draws it
      // half transparent, so an enabled submenu read as disabled. A highlighted item has put
      // its highlighted text in the window text role.
      QColor ink = option->palette.color(QPalette::WindowText);
      if (ink != option->palette.color(QPalette::HighlightedText))
        ink = option->palette.color(QPalette::Text);
      const QRect r = option->rect;
      const int half = qMax(2, r.height() / 4);
      const int cy = r.center().y();
      const int x0 = r.center().x() - half / 2;
      painter->save();
      for (int i = 0; i <= half; ++i) {
        const int x = element == PE_IndicatorArrowRight ? x0 + i : x0 + half - i;
        painter->fillRect(x, cy - (half - i), 1, 2 * (half - i) + 1, ink);
      }
      painter->restore();
      return;
    }
    if ((element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) && option) {
      if (qobject_cast<const QMenu*>(widget))
        drawMenuMark(element == PE_IndicatorRadioButton, *option, painter);
      else
        drawIndicator(element == PE_IndicatorRadioButton, *option, painter);
      return;
    }
    AtDpi96 scope(option, widget);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    AtDpi96 scope(option, widget);
    QProxyStyle::drawControl(element, option, painter, widget);
  }
  // A label's or button's text in a dot face is centred from a whole pixel,
  // so that its dots stay whole.
  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal,
                    bool enabled, const QString& text,
                    QPalette::ColorRole role = QPalette::NoRole) const override {
    const QRect at =
        painter && EditorFonts::isDotFace(painter->font()) && !text.contains(QLatin1Char('\n'))
            ? EditorFonts::wholePixelRect(rect, flags, painter->font(), text)
            : rect;
    QProxyStyle::drawItemText(painter, at, flags, pal, enabled, text, role);
  }
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    AtDpi96 scope(option, widget);
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control == CC_ScrollBar && bar && painter) {
      // Fusion draws the groove a shade below the thumb's own colour, which
      // on the dark palette leaves the thumb grey on grey: the groove is
      // drawn here in the panel colour, the thumb and arrows in kThumb.
      QStyleOptionSlider own(*bar);
      if (own.subControls & SC_ScrollBarGroove) {
        painter->fillRect(own.rect, kBase);
        own.subControls &= ~SC_ScrollBarGroove;
      }
      own.palette.setColor(QPalette::Button, kThumb);
      QProxyStyle::drawComplexControl(control, &own, painter, widget);
      return;
    }
    const auto* title = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
    if (control == CC_TitleBar && title && painter && (title->subControls & SC_TitleBarLabel)) {
      // Fusion draws an active title twice, a pixel apart, which runs a dot
      // face's glyphs together: the bar is drawn without its label, and the
      // label once, whole-pixel placed in the regular face.
      QStyleOptionTitleBar own(*title);
      own.text.clear();
      QProxyStyle::drawComplexControl(control, &own, painter, widget);
      const QRect room = subControlRect(CC_TitleBar, title, SC_TitleBarLabel, widget);
      const bool active = title->titleBarState & State_Active;
      painter->save();
      // The sub-window gives its active title a bold font: a bold dot face
      // fills the gaps of M and W.
      QFont face = painter->font();
      face.setBold(false);
      painter->setFont(face);
      painter->setPen(active ? QColor(Qt::white) : title->palette.text().color());
      const QString text =
          painter->fontMetrics().elidedText(title->text, Qt::ElideRight, room.width() - 14);
      const int align = Qt::AlignHCenter | Qt::AlignVCenter;
      painter->drawText(EditorFonts::isDotFace(painter->font())
                            ? EditorFonts::wholePixelRect(room, align, painter->font(), text)
                            : room,
                        align, text);
      painter->restore();
      return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    // A disabled text is drawn once in the dimmed ink; etched (a light copy
    // a pixel below it) it reads doubled on the dark palette.
    if (hint == SH_EtchDisabledText || hint == SH_DitherDisabledText) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                     const QWidget* widget) const override {
    switch (which) {
      case SP_MessageBoxQuestion:
      case SP_MessageBoxInformation:
      case SP_MessageBoxWarning:
      case SP_MessageBoxCritical: {
        QIcon icon;
        for (int side : {16, 32, 48, 64}) icon.addPixmap(messagePixmap(which, side));
        return icon;
      }
      default:
        return QProxyStyle::standardIcon(which, option, widget);
    }
  }
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    AtDpi96 scope(option, widget);
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  }
  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget) const override {
    AtDpi96 scope(option, widget);
    return QProxyStyle::subElementRect(element, option, widget);
  }
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override {
    AtDpi96 scope(option, widget);
    QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
    const auto* title = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
    if (control == CC_TitleBar && sub == SC_TitleBarLabel && title &&
        (title->titleBarFlags & Qt::WindowSystemMenuHint)) {
      // The system menu keeps its click area but draws no icon: the title takes the
      // blank there, so it stands centred in the bar beside the close key, not pushed
      // against it.
      const QRect menu = QProxyStyle::subControlRect(control, option, SC_TitleBarSysMenu, widget);
      if (menu.isValid() && menu.left() < rect.left()) rect.setLeft(menu.left());
    }
    return rect;
  }
  SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   const QPoint& pos, const QWidget* widget) const override {
    AtDpi96 scope(option, widget);
    return QProxyStyle::hitTestComplexControl(control, option, pos, widget);
  }

 private:
  // A widget set in pixels, and an editor window's frame (a sub-window, whose title bar
  // takes its font in pixels as it shows but is measured before): measured as at 96 dpi.
  static bool inPixels(const QWidget* widget) {
    return widget && (widget->font().pixelSize() > 0 || widget->inherits("QMdiSubWindow"));
  }

  // Check boxes and radio buttons drawn so that off and on read apart on any
  // background: off an empty well of the text background with an edge of
  // half-bright ink, on the same well holding a mark in the full ink. Fusion's
  // own indicators are a dark well with a dark edge, which on a dark palette
  // is a black square or disc that reads as on.
  static void drawIndicator(bool radio, const QStyleOption& option, QPainter* painter) {
    const QPalette& pal = option.palette;
    const QColor ink = pal.color(QPalette::Text);
    const QColor well =
        pal.color((option.state & State_Sunken) ? QPalette::Button : QPalette::Base);
    const QColor edge = QColor::fromRgbF(ink.redF() * 0.6 + well.redF() * 0.4,
                                         ink.greenF() * 0.6 + well.greenF() * 0.4,
                                         ink.blueF() * 0.6 + well.blueF() * 0.4);
    const bool on = option.state & State_On;
    const bool partly = option.state & State_NoChange;
    const int side = qMin(option.rect.width(), option.rect.height());
    const QRectF box(option.rect.x() + (option.rect.width() - side) / 2,
                     option.rect.y() + (option.rect.height() - side) / 2, side, side);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, radio);
    painter->setPen(QPen(on || partly ? ink : edge, 1));
    painter->setBrush(well);
    const QRectF outline = box.adjusted(0.5, 0.5, -0.5, -0.5);
    if (radio)
      painter->drawEllipse(outline);
    else
      painter->drawRect(outline);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ink);
    if (radio && on) {
      const double d = side * 0.5;
      painter->drawEllipse(QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d));
    } else if (!radio && partly) {
      painter->drawRect(box.adjusted(3, side / 2 - 1, -3, -(side - side / 2 - 1)));
    } else if (!radio && on) {
      painter->setRenderHint(QPainter::Antialiasing, true);
      painter->setPen(QPen(ink, qMax(1.5, side / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter->setBrush(Qt::NoBrush);
      const QPointF mark[] = {{box.left() + side * 0.24, box.top() + side * 0.52},
                              {box.left() + side * 0.43, box.top() + side * 0.72},
                              {box.left() + side * 0.76, box.top() + side * 0.28}};
      painter->drawPolyline(mark, 3);
    }
    painter->restore();
  }

  // A menu item's mark: a flat tick (a dot for one of a group) in the
  // item's ink when it is checked, nothing when it is not; a menu lists
  // choices, not a form's boxes.
  static void drawMenuMark(bool radio, const QStyleOption& option, QPainter* painter) {
    if (!(option.state & State_On)) return;
    const QColor ink = option.palette.color(
        (option.state & State_Enabled) ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    const int side = qMin(option.rect.width(), option.rect.height());
    const QRectF box(option.rect.x() + (option.rect.width() - side) / 2,
                     option.rect.y() + (option.rect.height() - side) / 2, side, side);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (radio) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(ink);
      const double d = side * 0.4;
      painter->drawEllipse(QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d));
    } else {
      painter->setPen(QPen(ink, qMax(1.5, side / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter->setBrush(Qt::NoBrush);
      const QPointF mark[] = {{box.left() + side * 0.2, box.top() + side * 0.52},
                              {box.left() + side * 0.42, box.top() + side * 0.76},
                              {box.left() + side * 0.8, box.top() + side * 0.26}};
      painter->drawPolyline(mark, 3);
    }
    painter->restore();
  }

  static QFontMetrics metrics96(const QFont& font) {
    // 3780 dots a metre: 96 dots an inch.
    static const QImage device = [] {
      QImage image(1, 1, QImage::Format_ARGB32);
      image.setDotsPerMeterX(3780);
      image.setDotsPerMeterY(3780);
      return image;
    }();
    return QFontMetrics(font, &device);
  }

  // While it lives, the option (made by the caller for this call) carries
  // font metrics at 96 dpi when the widget's font is set in pixels.
  class AtDpi96 {
   public:
    AtDpi96(const QStyleOption* option, const QWidget* widget)
        : m_option(inPixels(widget) && option ? const_cast<QStyleOption*>(option) : nullptr),
          m_saved(m_option ? std::optional<QFontMetrics>(m_option->fontMetrics) : std::nullopt) {
      if (m_option) m_option->fontMetrics = metrics96(widget->font());
    }
    ~AtDpi96() {
      if (m_option) m_option->fontMetrics = *m_saved;
    }
    AtDpi96(const AtDpi96&) = delete;
    AtDpi96& operator=(const AtDpi96&) = delete;

   private:
    QStyleOption* m_option;
    std::optional<QFontMetrics> m_saved;
  };
};

}  // namespace

QPalette editorPalette() {
  QPalette p;
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool off = g == QPalette::Disabled;
    p.setColor(g, QPalette::Window, kSurface);
    p.setColor(g, QPalette::WindowText, off ? kInkOff : kInk);
    p.setColor(g, QPalette::Base, kBase);
    p.setColor(g, QPalette::AlternateBase, kSurface);
    p.setColor(g, QPalette::ToolTipBase, kRaised);
    p.setColor(g, QPalette::ToolTipText, kInk);
    p.setColor(g, QPalette::PlaceholderText, kInkDim);
    p.setColor(g, QPalette::Text, off ? kInkOff : kInk);
    p.setColor(g, QPalette::Button, kRaised);
    p.setColor(g, QPalette::ButtonText, off ? kInkOff : kInk);
    p.setColor(g, QPalette::BrightText, QColor(0x5f, 0xd4, 0xff));
    p.setColor(g, QPalette::Light, kEdgeHigh);
    p.setColor(g, QPalette::Midlight, kRaised.lighter(120));
    p.setColor(g, QPalette::Mid, kRaised.darker(130));
    p.setColor(g, QPalette::Dark, kEdgeLow);
    p.setColor(g, QPalette::Shadow, Qt::black);
    p.setColor(g, QPalette::Highlight, off ? kRaised : kSelection);
    p.setColor(g, QPalette::HighlightedText, off ? kInkDim : kSelectionInk);
    p.setColor(g, QPalette::Link, kLink);
    p.setColor(g, QPalette::LinkVisited, kLink.darker(130));
  }
  return p;
}

QFont applicationFont() {
  const QString family = QString::fromLatin1(kApplicationFamily);
  if (!QFontDatabase().families().contains(family)) return QFont();
  return EditorFonts::formFont(family, kApplicationPixels);
}

void applyEditorLook(QApplication& app) {
  // Fusion draws every Qt widget from the palette; a desktop theme's style
  // would keep its own light colours.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
    app.setStyle(new EditorStyle(fusion));
  const QPalette palette = editorPalette();
  app.setPalette(palette);
  const QFont face = applicationFont();
  if (face.family() == QLatin1String(kApplicationFamily)) {
    // The editor windows' title bars take the same dot face.
    app.setFont(face);
    app.setFont(face, "QMdiSubWindowTitleBar");
  }
  for (QWidget* w : QApplication::allWidgets())
    if (auto* area = qobject_cast<QMdiArea*>(w)) area->setBackground(palette.brush(QPalette::Dark));
}
