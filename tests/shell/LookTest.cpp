// The editor's one look: after applyEditorLook, the document area, a
// dialog of the shell, Qt's message box, menus, combo lists and list views
// are dark; a widget's own palette colours stay.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QMap>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <memory>

#include "resources/Resources.h"
#include "shell/EditorMdiArea.h"
#include "shell/Fonts.h"
#include "shell/Look.h"
#include "shell/dialogs/consoleSetup.h"
#include "tests/support/Contrast.h"

namespace {

// Applies the look for one test and gives the application its palette and
// style back afterwards, so that other tests see Qt's defaults.
class LookScope {
 public:
  LookScope()
      : m_palette(QApplication::palette()),
        m_font(QApplication::font()),
        m_style(QApplication::style()->objectName()) {}
  ~LookScope() {
    QApplication::setPalette(m_palette);
    QApplication::setFont(m_font);
    if (QStyle* s = QStyleFactory::create(m_style)) QApplication::setStyle(s);
  }

 private:
  QPalette m_palette;
  QFont m_font;
  QString m_style;
};

bool dark(const QColor& c) { return c.lightness() < 64; }

bool light(const QColor& c) { return c.lightness() > 150; }

TEST(EditorLook, PaletteIsDarkWithLightInkInEveryGroup) {
  const QPalette p = editorPalette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    for (QPalette::ColorRole back : {QPalette::Window, QPalette::Base, QPalette::Button,
                                     QPalette::ToolTipBase, QPalette::Dark})
      EXPECT_TRUE(dark(p.color(g, back))) << back;
    for (QPalette::ColorRole ink : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                    QPalette::ToolTipText, QPalette::HighlightedText})
      EXPECT_TRUE(light(p.color(g, ink))) << ink;
  }
  // Disabled text stays readable but dimmer than enabled text.
  EXPECT_LT(p.color(QPalette::Disabled, QPalette::Text).lightness(),
            p.color(QPalette::Active, QPalette::Text).lightness());
  EXPECT_GT(p.color(QPalette::Disabled, QPalette::Text).lightness(),
            p.color(QPalette::Disabled, QPalette::Base).lightness());
  // Greyed menu entries and dialog texts can still be read at 1:1.
  EXPECT_GE(contrastRatio(p.color(QPalette::Disabled, QPalette::WindowText),
                          p.color(QPalette::Disabled, QPalette::Window)),
            3.0);
  EXPECT_GE(contrastRatio(p.color(QPalette::Disabled, QPalette::Text),
                          p.color(QPalette::Disabled, QPalette::Base)),
            3.0);
  // A grid pop-up's current choice (bright text on the highlight darkened by half) reads as
  // plainly as the lists' texts: red on the dark navy was hard to read.
  EXPECT_GE(contrastRatio(p.color(QPalette::Active, QPalette::BrightText),
                          p.color(QPalette::Active, QPalette::Highlight).darker(200)),
            7.0);
}

TEST(EditorLook, DialogsMenusListsAndTheDocumentAreaTakeIt) {
  LookScope scope;
  EditorMdiArea before;  // made before the look: given it as well
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  QWidget own;
  QPalette ownPalette = own.palette();
  ownPalette.setColor(QPalette::Window, QColor(82, 93, 115));
  own.setPalette(ownPalette);

  applyEditorLook(*app);
  const QPalette look = editorPalette();
  EditorMdiArea after;
  for (EditorMdiArea* area : {&before, &after}) {
    EXPECT_EQ(area->background().color(), look.color(QPalette::Dark));
    EXPECT_TRUE(dark(area->background().color()));
  }

  consoleSetup dialog(nullptr, "consoleSetup", true);
  QMessageBox box(QMessageBox::Question, QStringLiteral("Tamarin"), QStringLiteral("Save?"),
                  QMessageBox::Yes | QMessageBox::No);
  QMenu menu;
  QComboBox combo;
  combo.addItems({QStringLiteral("km/h"), QStringLiteral("m/s"), QStringLiteral("mph")});
  QListView list;
  for (QWidget* w :
       {static_cast<QWidget*>(&dialog), static_cast<QWidget*>(&box), static_cast<QWidget*>(&menu),
        static_cast<QWidget*>(combo.view()), static_cast<QWidget*>(&list)}) {
    SCOPED_TRACE(w->metaObject()->className());
    EXPECT_EQ(w->palette().color(QPalette::Window), look.color(QPalette::Window));
    EXPECT_EQ(w->palette().color(QPalette::Base), look.color(QPalette::Base));
    EXPECT_TRUE(dark(w->palette().color(w->backgroundRole())));
    EXPECT_TRUE(light(w->palette().color(w->foregroundRole())));
  }
  // What a window sets for itself stays; the rest follows the look.
  EXPECT_EQ(own.palette().color(QPalette::Window), QColor(82, 93, 115));
  EXPECT_EQ(own.palette().color(QPalette::Text), look.color(QPalette::Text));
  EXPECT_EQ(QApplication::style()->objectName().toLower(), QStringLiteral("fusion"));
}

// The message boxes' icons are drawn in the look: a disc (a triangle) of the
// raised colour marked in an accent, with none of the base style's white
// highlights drawn for a light desktop; in whole dots as the dot faces are,
// unsmoothed (every pixel is clear or solid in one of the two colours), and
// in the panels' warm accents or ink, never a cold blue.
TEST(EditorLook, MessageBoxIconsTakeIt) {
  LookScope scope;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  applyEditorLook(*app);
  const QColor raised = editorPalette().color(QPalette::Button);
  for (QMessageBox::Icon kind : {QMessageBox::Question, QMessageBox::Information,
                                 QMessageBox::Warning, QMessageBox::Critical}) {
    SCOPED_TRACE(int(kind));
    QMessageBox box(kind, QStringLiteral("Tamarin"), QStringLiteral("Save?"), QMessageBox::Ok);
    const QImage icon = box.iconPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull());
    int white = 0, face = 0, partial = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y)
      for (int x = 0; x < icon.width(); ++x) {
        const QRgb c = icon.pixel(x, y);
        partial += qAlpha(c) != 0 && qAlpha(c) != 255;
        if (qAlpha(c) < 250) continue;
        colours.insert(c);
        white += qRed(c) > 0xe0 && qGreen(c) > 0xe0 && qBlue(c) > 0xe0;
        face += QColor(c) == raised;
      }
    EXPECT_EQ(white, 0);
    EXPECT_GT(face, icon.width() * icon.height() / 8);
    EXPECT_EQ(partial, 0);
    EXPECT_EQ(colours.size(), 2);
    for (QRgb c : colours) EXPECT_LT(qBlue(c) - qRed(c), 0x40) << std::hex << c;
  }
}

// Check boxes and radio buttons read on or off at a glance under the look:
// the indicator's edge stands out from the dialog's background; off, it holds
// no pixel of the ink, on, a mark of it.
TEST(EditorLook, CheckBoxesAndRadioButtonsReadOnOrOff) {
  LookScope scope;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  applyEditorLook(*app);
  const QPalette look = editorPalette();
  QCheckBox check(QStringLiteral("Fader"));
  QRadioButton radio(QStringLiteral("PC -> Console"));
  QCheckBox disabled(QStringLiteral("Recall"));
  disabled.setEnabled(false);
  struct Case {
    QAbstractButton* button;
    QStyle::SubElement indicator;
    QPalette::ColorGroup group;
  } cases[] = {{&check, QStyle::SE_CheckBoxIndicator, QPalette::Active},
               {&radio, QStyle::SE_RadioButtonIndicator, QPalette::Active},
               {&disabled, QStyle::SE_CheckBoxIndicator, QPalette::Disabled}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button->text().toStdString());
    const QColor back = look.color(c.group, QPalette::Window);
    const QColor mark = look.color(c.group, QPalette::Text);
    c.button->ensurePolished();
    c.button->resize(c.button->sizeHint());
    QStyleOptionButton option;
    option.initFrom(c.button);
    const QRect r = QApplication::style()->subElementRect(c.indicator, &option, c.button);
    ASSERT_GE(r.width(), 7);
    for (bool on : {false, true}) {
      c.button->setChecked(on);
      const QImage picture = c.button->grab().toImage();
      double edge = 0;
      int inked = 0;
      for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y) {
          const QColor pixel = picture.pixelColor(x, y);
          edge = std::max(edge, contrastRatio(pixel, back));
          inked += contrastRatio(pixel, mark) < 1.5;
        }
      if (c.group == QPalette::Active) {
        EXPECT_GE(edge, 3.0) << "on " << on;
      }
      if (on)
        EXPECT_GE(inked, r.width()) << "on";
      else
        EXPECT_EQ(inked, 0) << "off";
    }
  }
}

// Dialogs, menus and message boxes without a font of their own share the
// windows' dot face, set in pixels.
TEST(EditorLook, DialogsAndMenusTakeTheWindowsFace) {
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  LookScope scope;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  applyEditorLook(*app);
  QMessageBox box(QMessageBox::Question, QStringLiteral("Tamarin"), QStringLiteral("Save?"),
                  QMessageBox::Yes | QMessageBox::No);
  QMenu menu;
  for (QWidget* w : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&menu)}) {
    SCOPED_TRACE(w->metaObject()->className());
    EXPECT_TRUE(EditorFonts::isDotFace(w->font()));
    EXPECT_EQ(w->font().pixelSize(), 10);
  }
  // A form's other face (the legal notice's) is sized by the same rule and
  // drawn smoothed and hinted, not the dot face's way it would inherit.
  QLabel text(&box);
  QFont sans = text.font();
  sans.setFamily(QStringLiteral("Sans Serif"));
  EditorFonts::setFormSize(sans, 12);
  text.setFont(sans);
  EXPECT_EQ(text.font().pixelSize(), 12);
  EXPECT_FALSE(text.font().styleStrategy() & QFont::NoAntialias);
  EXPECT_NE(text.font().hintingPreference(), QFont::PreferNoHinting);
}

// An editor window's active title is drawn once, in the regular dot face:
// every pixel of its label is the bar's colour or the title's white (Fusion
// draws it twice a pixel apart, and the sub-window asks for bold, which run
// the dots of M and W together).
TEST(EditorLook, AnActiveTitleIsDrawnOnceInWholeDots) {
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  LookScope scope;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  applyEditorLook(*app);
  EditorMdiArea area;
  area.resize(400, 300);
  auto* window = new QWidget;
  window->setMinimumSize(200, 100);
  QMdiSubWindow* sub = area.addSubWindow(window);
  sub->setWindowTitle(QStringLiteral("Meter MW"));
  area.show();
  sub->show();
  area.setActiveSubWindow(sub);
  ASSERT_TRUE(sub->windowState() & Qt::WindowActive);
  const QImage bar = sub->grab().toImage();
  QStyleOptionTitleBar opt;
  opt.initFrom(sub);
  opt.titleBarState = sub->windowState();
  opt.titleBarFlags = sub->windowFlags();
  opt.text = sub->windowTitle();
  opt.rect =
      QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub));
  const QRect label =
      sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarLabel, sub);
  // The system menu draws no icon: the title's room starts where it does, so a title
  // stands centred in the bar, not pushed against the close key.
  EXPECT_EQ(label.left(),
            sub->style()
                ->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarSysMenu, sub)
                .left());
  // The rows a 10-pixel face inks about the label's middle, clear of the
  // bar's rounded corners.
  const int middle = label.center().y();
  // The columns the title takes, centred in its label, and one more each side.
  QFont face = sub->font();
  face.setBold(false);
  const QRect text = QFontMetrics(face)
                         .boundingRect(label, Qt::AlignCenter, sub->windowTitle())
                         .adjusted(-2, 0, 2, 0);
  int ink = 0;
  for (int y = middle - 5; y <= middle + 5; ++y) {
    // The bar is shaded from top to bottom: each row's own colour is the one
    // most of it has.
    QMap<QRgb, int> count;
    for (int x = text.left(); x <= text.right(); ++x) ++count[bar.pixel(x, y)];
    const QRgb back = std::max_element(count.constBegin(), count.constEnd()).key();
    for (int x = text.left(); x <= text.right(); ++x) {
      const QRgb p = bar.pixel(x, y);
      if (p == back) continue;
      EXPECT_EQ(QColor(p), QColor(Qt::white)) << "at " << x << "," << y;
      if (p != qRgb(255, 255, 255)) return;
      ++ink;
    }
  }
  EXPECT_GT(ink, 0);
}

// A disabled text is drawn once in the dimmed ink, not etched; a scroll
// bar's thumb stands off its groove; a checked menu item shows its tick and
// an unchecked one no box.
TEST(EditorLook, DisabledTextsScrollThumbsAndMenuMarks) {
  LookScope scope;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  applyEditorLook(*app);
  QStyle* style = QApplication::style();
  EXPECT_EQ(style->styleHint(QStyle::SH_EtchDisabledText), 0);

  QScrollBar bar(Qt::Vertical);
  bar.setRange(0, 100);
  bar.setPageStep(20);
  bar.resize(bar.sizeHint().width(), 300);
  const QImage picture = bar.grab().toImage();
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.orientation = Qt::Vertical;
  option.minimum = 0;
  option.maximum = 100;
  option.pageStep = 20;
  option.sliderPosition = option.sliderValue = 0;
  option.subControls = QStyle::SC_All;
  const QRect thumb =
      style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
  const QRect groove =
      style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &bar);
  ASSERT_GT(groove.bottom(), thumb.bottom() + 20);
  const QPoint inThumb = thumb.center();
  const QPoint inGroove(groove.center().x(), (thumb.bottom() + groove.bottom()) / 2);
  EXPECT_GE(contrastRatio(picture.pixelColor(inThumb), picture.pixelColor(inGroove)), 2.0);

  QMenu menu;
  QAction* on = menu.addAction(QStringLiteral("Swiss 85"));
  QAction* off = menu.addAction(QStringLiteral("America 70"));
  for (QAction* a : {on, off}) a->setCheckable(true);
  on->setChecked(true);
  menu.ensurePolished();
  menu.resize(menu.sizeHint());
  const QImage shown = menu.grab().toImage();
  const QColor back = shown.pixelColor(menu.actionGeometry(off).topRight() + QPoint(-3, 2));
  // Inked pixels left of the text, where Fusion puts the mark.
  auto marked = [&](QAction* a) {
    const QRect r = menu.actionGeometry(a);
    int inked = 0;
    for (int x = r.left(); x < r.left() + r.height() + 4; ++x)
      for (int y = r.top(); y <= r.bottom(); ++y)
        inked += contrastRatio(shown.pixelColor(x, y), back) > 2;
    return inked;
  };
  EXPECT_GT(marked(on), 3);
  EXPECT_EQ(marked(off), 0);

  // An enabled submenu's arrow is drawn in its item's ink, as bright as the item's text.
  QMenu parent;
  QAction* sub = parent.addMenu(QStringLiteral("Layer"))->menuAction();
  parent.ensurePolished();
  parent.resize(parent.sizeHint());
  const QImage withArrow = parent.grab().toImage();
  const QRect item = parent.actionGeometry(sub);
  auto brightest = [&](int from, int to) {
    int most = 0;
    for (int x = from; x < to; ++x)
      for (int y = item.top(); y <= item.bottom(); ++y)
        most = qMax(most, withArrow.pixelColor(x, y).lightness());
    return most;
  };
  const int text = brightest(item.left(), item.left() + item.width() / 2);
  EXPECT_GE(brightest(item.right() - item.height(), item.right() + 1), text * 9 / 10);
}

// A menu bar title whose menu is open stands out from the bar, as on any desktop: its cell
// takes the highlight, the other titles keep the bar's ground.
TEST(EditorLook, AnOpenMenusTitleStandsOutInTheMenuBar) {
  LookScope scope;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  applyEditorLook(*app);
  QMainWindow window;
  QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("New Session"));
  QMenu* edit = window.menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->addAction(QStringLiteral("Undo"));
  window.resize(400, 200);
  window.show();
  QApplication::processEvents();
  QMenuBar* bar = window.menuBar();
  const QImage closed = bar->grab().toImage();
  bar->setActiveAction(file->menuAction());
  QApplication::processEvents();
  ASSERT_TRUE(file->isVisible());
  const QImage open = bar->grab().toImage();
  file->hide();
  // Pixels of a title's cell in the highlight, open and closed.
  const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  auto lit = [&](const QImage& shown, QMenu* m) {
    const QRect r = bar->actionGeometry(m->menuAction());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += shown.pixelColor(x, y) == highlight;
    return std::make_pair(n, r.width() * r.height());
  };
  const auto [fileLit, fileArea] = lit(open, file);
  EXPECT_GT(fileLit, fileArea / 2) << "the open title's cell is not highlighted";
  EXPECT_EQ(lit(closed, file).first, 0);
  EXPECT_EQ(lit(open, edit).first, 0);
}

// An option as a widget on a screen of `dpi` makes it: its font metrics
// carry that dpi.
QStyleOption optionAt(const QWidget& w, int dpi) {
  QImage device(1, 1, QImage::Format_ARGB32);
  device.setDotsPerMeterX(qRound(dpi / 0.0254));
  device.setDotsPerMeterY(qRound(dpi / 0.0254));
  QStyleOption o;
  o.initFrom(&w);
  o.fontMetrics = QFontMetrics(w.font(), &device);
  return o;
}

// Fusion scales its sizes by the dpi of the option's font. Under the
// editor's look a widget whose font is set in pixels measures as at 96 dpi
// on any screen, while a widget on the desktop's point-sized font (Qt's own
// dialogs) still follows the screen.
TEST(EditorLook, WidgetsWithPixelFontsMeasureAsAt96Dpi) {
  LookScope scope;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  applyEditorLook(*app);
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  ASSERT_TRUE(fusion);
  QWidget inPixels, inPoints;
  QFont pixels = inPixels.font();
  pixels.setPixelSize(10);
  inPixels.setFont(pixels);
  QFont points = inPoints.font();
  points.setPointSize(10);
  inPoints.setFont(points);
  QStyle* style = QApplication::style();
  for (QStyle::PixelMetric m : {QStyle::PM_ScrollBarExtent, QStyle::PM_IndicatorWidth,
                                QStyle::PM_ExclusiveIndicatorHeight, QStyle::PM_SliderThickness}) {
    const QStyleOption option96 = optionAt(inPixels, 96);
    const int at96 = fusion->pixelMetric(m, &option96, nullptr);
    for (int dpi : {72, 120, 144}) {
      const QStyleOption pixelOption = optionAt(inPixels, dpi);
      EXPECT_EQ(style->pixelMetric(m, &pixelOption, &inPixels), at96) << m << " at " << dpi;
      // The caller's option is given back as it was.
      EXPECT_EQ(pixelOption.fontMetrics.fontDpi(), dpi);
      const QStyleOption pointOption = optionAt(inPoints, dpi);
      EXPECT_EQ(style->pixelMetric(m, &pointOption, &inPoints),
                fusion->pixelMetric(m, &pointOption, nullptr))
          << m << " at " << dpi;
    }
  }
  // A push button's size from its contents, the same way.
  QStyleOptionButton button;
  button.initFrom(&inPixels);
  button.text = QStringLiteral("OK");
  const QSize contents(20, 10);
  button.fontMetrics = optionAt(inPixels, 96).fontMetrics;
  const QSize at96 = fusion->sizeFromContents(QStyle::CT_PushButton, &button, contents, nullptr);
  button.fontMetrics = optionAt(inPixels, 144).fontMetrics;
  EXPECT_EQ(style->sizeFromContents(QStyle::CT_PushButton, &button, contents, &inPixels), at96);
  EXPECT_NE(fusion->sizeFromContents(QStyle::CT_PushButton, &button, contents, nullptr), at96);
}

}  // namespace
