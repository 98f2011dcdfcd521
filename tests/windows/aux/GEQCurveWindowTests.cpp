// The graphic-EQ window on the real server with six stand-in units (this
// console has none): form and labels, the unit popup, limit types, the link
// buttons' visibility and locks, flat with its undo step, the library
// button, a second postInitialize, values anywhere in their stored range,
// and the plain server where nothing of a unit shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>

#include "documents/UndoStore.h"
#include "graphs/CurveMath.h"
#include "graphs/GEQCurve.h"
#include "model/Element.h"
#include "model/ElementIds.h"
#include "model/MixerMemory.h"
#include "resources/Resources.h"
#include "server/Notifiers.h"
#include "server/MemAPIInstance.h"
#include "shell/Fonts.h"
#include "tests/support/ControlsTestSupport.h"
#include "tests/support/FaderScaleCheck.h"
#include "tests/support/GridLines.h"
#include "tests/support/TextFit.h"
#include "windows/aux/GEQCurve.h"
#include "windows/aux/History.h"

namespace {

enum { kGEQ = elem::kGEQ, kLink = 2, kLimit = 35 };
int gain(int band) { return 3 + band; }

QList<QLabel*> valueLabels(GEQCurve& w) {
  return {w.textLabel1,    w.textLabel1_17,
          w.textLabel1_2,  w.textLabel1_17_2,
          w.textLabel1_3,  w.textLabel1_17_3,
          w.textLabel1_4,  w.textLabel1_17_4,
          w.textLabel1_5,  w.textLabel1_17_4_2,
          w.textLabel1_6,  w.textLabel1_17_4_3,
          w.textLabel1_7,  w.textLabel1_17_4_3_2,
          w.textLabel1_8,  w.textLabel1_17_4_3_3,
          w.textLabel1_9,  w.textLabel1_17_4_3_3_2,
          w.textLabel1_10, w.textLabel1_17_4_3_3_3,
          w.textLabel1_11, w.textLabel1_17_4_3_3_3_2,
          w.textLabel1_12, w.textLabel1_17_4_3_3_3_3,
          w.textLabel1_13, w.textLabel1_17_4_3_3_3_4,
          w.textLabel1_14, w.textLabel1_17_4_3_3_3_5,
          w.textLabel1_15, w.textLabel1_17_4_3_3_3_5_2,
          w.textLabel1_16};
}

CFader* fader(GEQCurve& w, int n) {
  return w.findChild<CFader*>(QStringLiteral("fader_%1").arg(n, 2, 10, QLatin1Char('0')));
}
CPixmapSwitcher* faderBackground(GEQCurve& w, int n) {
  return w.findChild<CPixmapSwitcher*>(QStringLiteral("fader%1BG").arg(n));
}

// Answers Yes to the link question.
class LinkYes : public IShellDialogs {
 public:
  int questionDefaultNo(QWidget*, const QString&, const QString& text) override {
    asked << text;
    return kAnswerYes;
  }
  QStringList asked;
};

class GeqWindow : public ::testing::Test, public ControlsFixture {
 protected:
  GeqWindow() : ControlsFixture(true) { NS_Resources::registerEditorFonts(); }
  void put(int param, int unit, int value) { graphicEq->store(param, unit, value); }
  int stored(int param, int unit) const { return graphicEq->value(param, unit); }
  // A window bound to the server, shown.
  std::unique_ptr<GEQCurve> open() {
    auto w = std::make_unique<GEQCurve>(nullptr, "GEQCurve");
    w->postInitialize(*server);
    w->show();
    QApplication::processEvents();
    return w;
  }
  void selectUnit(int unit) {
    server->setIndParam(elem::kBackupKeySelect, 6, 0, unit, server->dirtyAllFlags(), ePostSend);
    QApplication::processEvents();
  }
  TUndoStore* store() const { return dynamic_cast<TUndoStore*>(server->undoStore()); }
  int steps() const { return store()->undoData().size(); }
  QString newestStep() const { return History::caption(store()->undoData().constLast()->data()); }
  void press(QWidget* w, bool releaseInside = true) {
    sendMouse(w, QEvent::MouseButtonPress, QPoint(3, 3));
    sendMouse(w, QEvent::MouseButtonRelease, releaseInside ? QPoint(3, 3) : QPoint(300, 300),
              Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
  }
  // Visible and locked flags of the six link buttons, as "v" / "h" and "L" / "-".
  QString links(GEQCurve& w) const {
    QString out;
    for (int k = 0; k < GEQCurve::kUnits; ++k)
      out += QString(w.linkButton(k)->isHidden() ? "h" : "v") +
             (w.linkButton(k)->disabledUI() ? "L" : "-") + (k < 5 ? " " : "");
    return out;
  }
};

TEST_F(GeqWindow, FormGeometryLabelsAndColours) {
  GEQCurve w(nullptr, nullptr);
  EXPECT_EQ(QSize(699, 337), w.size());
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
  EXPECT_EQ(QStringLiteral("GEQ Editor"), w.windowTitle());
  EXPECT_EQ(QString(), w.objectName());
  EXPECT_EQ(QStringLiteral("GEQCurve"), GEQCurve(nullptr, "GEQCurve").objectName());
  for (int n = 1; n <= 31; ++n) {
    ASSERT_TRUE(faderBackground(w, n) && fader(w, n)) << n;
    EXPECT_EQ(QPoint(41 + 19 * (n - 1), 198), faderBackground(w, n)->pos()) << n;
    EXPECT_EQ(faderBackground(w, n), fader(w, n)->parentWidget());
  }
  const QList<QLabel*> labels = valueLabels(w);
  for (int k = 0; k < 31; ++k) {
    const QPoint at = k % 2 == 0 ? QPoint(32 + 38 * (k / 2), 280) : QPoint(48 + 38 * (k / 2), 296);
    EXPECT_EQ(at, labels[k]->pos()) << k;
    EXPECT_EQ(k % 2 ? QStringLiteral("24.0dB") : QString(), labels[k]->text()) << k;
    EXPECT_EQ(QColor(165, 207, 211),
              labels[k]->palette().color(QPalette::Inactive, labels[k]->foregroundRole()));
  }
  const QPalette popup = w.module_popup->palette();
  EXPECT_EQ(QColor(49, 50, 119), popup.color(w.module_popup->backgroundRole()));
  EXPECT_EQ(QColor(165, 207, 211), popup.color(w.module_popup->foregroundRole()));
  EXPECT_FALSE(w.GEQCurveWidget->backgroundPicture().isNull());
  EXPECT_FALSE(w.GEQCurveWidget->isUndoEnable());
}

// Each fader names its band's centre (the third-octave series, 20 Hz to
// 20 kHz) above it, centred on it, the ink two pixels clear of every other
// widget, of every other text and of every line of the window's picture; a
// band whose fader the model does not have shows no frequency.
TEST_F(GeqWindow, EveryFaderNamesItsBandClearOfEveryLineAndText) {
  const QStringList bands = {"20",  "25",   "31.5",  "40",   "50",    "63",   "80",    "100",
                             "125", "160",  "200",   "250",  "315",   "400",  "500",   "630",
                             "800", "1k",   "1.25k", "1.6k", "2k",    "2.5k", "3.15k", "4k",
                             "5k",  "6.3k", "8k",    "10k",  "12.5k", "16k",  "20k"};
  auto w = open();
  EditorFonts::raiseWindowFonts(w.get());  // as the window manager opens it
  const QImage picture = w->frame3->paletteBackgroundPixmap().toImage();
  ASSERT_FALSE(picture.isNull());
  QVector<QRect> inks;
  for (int n = 1; n <= 31; ++n) {
    QLabel* label = w->bandLabel(n);
    ASSERT_NE(label, nullptr) << n;
    EXPECT_EQ(bands[n - 1], label->text()) << n;
    EXPECT_TRUE(label->isVisibleTo(w.get())) << n;
    const QRect ink =
        inkOfDrawnText(label->font(), label->rect(), int(label->alignment()), label->text())
            .translated(label->mapTo(w->frame3, QPoint(0, 0)));
    ASSERT_TRUE(label->rect().contains(ink.translated(-label->mapTo(w->frame3, QPoint(0, 0)))))
        << n;
    const QRect track = faderBackground(*w, n)->geometry();
    EXPECT_LE(std::abs((ink.left() + ink.right()) - (track.left() + track.right())), 3)
        << qPrintable(bands[n - 1]);  // centred within a pixel and a half
    inks << ink;
  }
  for (int n = 1; n <= 31; ++n) {
    const QRect clear = inks[n - 1].adjusted(-2, -2, 2, 2);
    for (int m = 1; m <= 31; ++m) {
      if (m == n) continue;
      EXPECT_FALSE(clear.intersects(inks[m - 1]))
          << qPrintable(bands[n - 1]) << " " << qPrintable(bands[m - 1]);
    }
    for (QWidget* other :
         w->frame3->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (qobject_cast<QLabel*>(other) || !other->isVisibleTo(w.get())) continue;
      EXPECT_FALSE(clear.intersects(other->geometry()))
          << qPrintable(bands[n - 1]) << " " << qPrintable(other->objectName());
    }
    // No line of the picture within two pixels of the text: the ground
    // there only shades by a step or two.
    const QColor ground = picture.pixelColor(clear.topLeft());
    for (int y = clear.top(); y <= clear.bottom(); ++y)
      for (int x = clear.left(); x <= clear.right(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        ASSERT_LE(std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                      std::abs(c.blue() - ground.blue()),
                  6)
            << qPrintable(bands[n - 1]) << " at " << x << "," << y;
      }
  }
}

TEST_F(GeqWindow, UnitPopupShowsTheUnitsGainsAndLimitType) {
  put(gain(5), 0, -35);
  put(gain(5), 2, 120);
  put(kLimit, 2, 3);
  put(gain(5), 2, -200);
  auto w = open();
  EXPECT_EQ(QStringLiteral("GEQ1"), w->module_popup->text());
  EXPECT_EQ(QStringLiteral("-3.5"), w->textLabel1_3->text());
  EXPECT_EQ(0, fader(*w, 5)->channel());
  EXPECT_EQ(QStringLiteral("vL v- v- v- v- v-"), links(*w));

  QSignalSpy chosen(w->module_popup, SIGNAL(selectionChanged(int)));
  selectUnit(2);  // the console's selection: the popup follows
  ASSERT_EQ(1, chosen.count());
  EXPECT_EQ(2, chosen.at(0).at(0).toInt());
  EXPECT_EQ(QStringLiteral("GEQ3"), w->module_popup->text());
  EXPECT_EQ(2, fader(*w, 5)->channel());
  EXPECT_EQ(QStringLiteral("-20.0"), w->textLabel1_3->text());
  EXPECT_EQ(-240, fader(*w, 5)->minimum());
  EXPECT_EQ(0, fader(*w, 5)->maximum());
  EXPECT_TRUE(w->leftGraphScale->isVisibleTo(w.get()));
  EXPECT_EQ(QStringLiteral("v- v- vL v- v- v-"), links(*w));
  EXPECT_TRUE(midi->messages().isEmpty());  // the console has no unit to tell
}

TEST_F(GeqWindow, LimitTypes) {
  auto w = open();
  const struct {
    int type, min, max;
    bool graphScales;
    int backgrounds, faderScales;
  } cases[] = {
      {0, -150, 150, false, 0, 0},
      {1, -120, 120, false, 1, 1},
      {2, -60, 60, false, 1, 2},
      {3, -240, 0, true, 1, 3},
      // Bulk dumps skip limits: a type the console does not list.
      {7, -150, 150, false, 1, -1},
      {255, -150, 150, false, 1, -1},
      {-3, -150, 150, false, 1, -1},
  };
  for (const auto& c : cases) {
    consoleWrite(kGEQ, kLimit, 0, c.type);
    QApplication::processEvents();
    EXPECT_EQ(c.min, fader(*w, 17)->minimum()) << c.type;
    EXPECT_EQ(c.max, fader(*w, 17)->maximum()) << c.type;
    EXPECT_EQ(c.graphScales, w->leftGraphScale->isVisibleTo(w.get())) << c.type;
    EXPECT_EQ(c.graphScales, w->rightGraphScale->isVisibleTo(w.get())) << c.type;
    for (int n : {1, 31}) EXPECT_EQ(c.backgrounds, faderBackground(*w, n)->shownIndex()) << c.type;
    for (CPixmapSwitcher* s : {w->leftFaderScales, w->rightFaderScales}) {
      if (c.faderScales < 0)
        EXPECT_TRUE(s->shownImage().isNull()) << c.type;
      else
        EXPECT_EQ(c.faderScales, s->shownIndex()) << c.type;
    }
  }
}

// The scales beside the first and last faders follow no fader law: their seven ticks (on the
// edge facing the fader) divide the limit type's range evenly, top to bottom, and at each tick's
// level the fader reads that level (the ends and the middle are the labelled ticks) with its
// cap's index line on the tick.
TEST_F(GeqWindow, TheFaderScalesMarkEveryLevelWhereTheCapShowsIt) {
  auto w = open();
  const struct {
    int type, top, bottom;  // 0.1 dB
  } cases[] = {{0, 150, -150}, {1, 120, -120}, {2, 60, -60}, {3, 0, -240}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    consoleWrite(kGEQ, kLimit, 0, c.type);
    QApplication::processEvents();
    const struct {
      int fader;
      CPixmapSwitcher* scale;
      bool ticksOnLeft;  // the right-hand scales face their fader across the gap
    } sides[] = {{1, w->leftFaderScales, false}, {31, w->rightFaderScales, true}};
    for (const auto& side : sides) {
      SCOPED_TRACE(side.fader);
      CFader& f = *fader(*w, side.fader);
      const QImage picture = side.scale->shownImage().toImage();
      const QVector<int> ticks = fader_scale::tickRows(
          picture, side.ticksOnLeft ? 0 : picture.width() - 1, 0, picture.height() - 1);
      ASSERT_EQ(7, ticks.size());
      const int line = fader_scale::indexLineOf(f.thumbImage().toImage());
      for (int k = 0; k < 7; ++k) {
        const int level = c.top - k * (c.top - c.bottom) / 6;
        f.setValue(f.applyFlipedTransformation(level));
        QApplication::processEvents();
        EXPECT_EQ(QString::number(level / 10.0, 'f', 1), valueLabels(*w)[side.fader - 1]->text());
        const int row = f.mapTo(w.get(), QPoint(0, f.sliderRect().top() + line)).y();
        const int tick = side.scale->mapTo(w.get(), QPoint(0, ticks[k])).y();
        EXPECT_LE(std::abs(row - tick), 1)
            << "level " << level << ": index line at row " << row << ", tick at " << tick;
      }
    }
  }
}

// The grid has a line on every band, on a pixel where the curve draws the band's peak (give or
// take one).
TEST_F(GeqWindow, TheGridStandsOnEveryBandWhereTheCurveDrawsIt) {
  auto w = open();
  const CGEQCurve& curve = *w->GEQCurveWidget;
  const QImage grid = curve.backgroundPicture().toImage();
  ASSERT_EQ(grid.size(), curve.size());
  const QVector<int> lines = verticalGridLines(grid);
  ASSERT_EQ(lines.size(), NS_Curves::kGeqBands);
  for (int b = 0; b < NS_Curves::kGeqBands; ++b) {
    int first = -1, last = -1;
    for (int x = 1; x <= curve.width() - 2; ++x)
      if (NS_Curves::geqPointAtPixel(x, curve.width()) == NS_Curves::geqBandPoint(b)) {
        if (first < 0) first = x;
        last = x;
      }
    ASSERT_GE(first, 0) << b;
    EXPECT_GE(lines[b], first - 1) << "band " << b + 1;
    EXPECT_LE(lines[b], last + 1) << "band " << b + 1;
  }
}

TEST_F(GeqWindow, LinkButtonsFollowEveryUnitsLinkType) {
  put(kLink, 0, 3);
  put(kLink, 1, 3);
  selectUnit(2);
  auto w = open();
  EXPECT_EQ(QStringLiteral("h- h- vL v- v- v-"), links(*w));
  selectUnit(0);
  EXPECT_EQ(QStringLiteral("vL v- v- v- v- v-"), links(*w));
  // Any unit's change re-runs the rule; bits 6 and 7 name no unit.
  consoleWrite(kGEQ, kLink, 4, 0xC0 | 0x30);
  QApplication::processEvents();
  EXPECT_EQ(QStringLiteral("vL v- v- v- h- h-"), links(*w));
  // Indexes the window does not know change nothing.
  w->showHideGEQLinkButton(-1);
  w->showHideGEQLinkButton(6);
  EXPECT_EQ(QStringLiteral("vL v- v- v- h- h-"), links(*w));
  w->lockLinkMyself(9);
  EXPECT_EQ(QStringLiteral("v- v- v- v- h- h-"), links(*w));
}

TEST_F(GeqWindow, LinkClickAsksWithOwnBitAndEmptiesHistory) {
  LinkYes yes;
  dialogs.target = &yes;
  selectUnit(2);
  auto w = open();
  History history(nullptr, "History");
  history.setMemAPI(server.get());
  w->pushUndo();
  ASSERT_EQ(2, history.historyList->count());
  click(w->link_04, QPoint(4, 4));
  QApplication::processEvents();
  EXPECT_EQ(QStringList{QStringLiteral("Link GEQ?")}, yes.asked);
  EXPECT_EQ(0, stored(kLink, 2));  // the element's rule refuses link settings
  EXPECT_EQ(0, steps());
  ASSERT_EQ(1, history.historyList->count());
  EXPECT_EQ(QStringLiteral("History Start"), history.historyList->item(0)->text());
  // What the button asked for: its bit and the shown unit's own.
  w->changeModule(2);
  server->memory()->GetElement(kGEQ)->SetGroupPairEnable(0);
  click(w->link_04, QPoint(4, 4));
  server->memory()->GetElement(kGEQ)->SetGroupPairEnable(1);
  EXPECT_EQ(12, stored(kLink, 2));
  // The shown unit's own button is locked.
  click(w->link_03, QPoint(4, 4));
  EXPECT_EQ(12, stored(kLink, 2));
}

TEST_F(GeqWindow, FlatIsOneUndoStepAndNeedsARelease) {
  auto w = open();
  for (int b = 1; b <= 31; ++b) put(gain(b), 0, b * 4 - 60);
  put(kLimit, 0, 1);
  w->changeModule(0);
  press(w->link_01_2, false);  // released outside: the step, no flat
  EXPECT_EQ(1, steps());
  EXPECT_EQ(QStringLiteral("Channel [1] : GEQ GEQLimitType"), newestStep());
  EXPECT_EQ(-56, stored(gain(1), 0));

  press(w->link_01_2);
  EXPECT_EQ(1, steps());  // an identical snapshot replaces the newest
  for (int b = 1; b <= 31; ++b)
    EXPECT_EQ(server->getIndParamDefault(kGEQ, unsigned(gain(b)), 0), stored(gain(b), 0)) << b;
  EXPECT_TRUE(midi->messages().isEmpty());
  server->performUndoRedo(true);
  for (int b = 1; b <= 31; ++b) EXPECT_EQ(b * 4 - 60, stored(gain(b), 0)) << b;
  EXPECT_EQ(1, stored(kLimit, 0));

  // A limit button records the step before its change.
  click(w->limit_04, QPoint(4, 4));
  EXPECT_EQ(3, stored(kLimit, 0));
  server->performUndoRedo(true);
  EXPECT_EQ(1, stored(kLimit, 0));
}

TEST_F(GeqWindow, PostInitializeOnceAndConfirmationEveryTime) {
  GEQCurve w(nullptr, "GEQCurve");
  // No server: no step, no library call, nothing bound.
  w.pushUndo();
  w.doLibrary();
  w.changeModule(1);
  w.showHideGEQLinkButton(1);
  EXPECT_EQ(0, steps());
  EXPECT_FALSE(fader(w, 1)->server());
  w.postInitialize(*server);
  EXPECT_EQ(700, w.cPopup1_2->confirmKind);
  EXPECT_EQ(7, w.findChildren<CSimpleNotifier*>().size());
  w.cPopup1_2->confirmKind = 0;
  w.postInitialize(*server);
  EXPECT_EQ(700, w.cPopup1_2->confirmKind);
  EXPECT_EQ(7, w.findChildren<CSimpleNotifier*>().size());
  // The insert point has no channels on any model here: hidden.
  EXPECT_TRUE(w.cPopup1_2->isHidden());
}

class WindowsRecorder : public IShellWindows {
 public:
  void openGEQLibrary(int argument) override { calls << argument; }
  QList<int> calls;
};

TEST(GeqWindowLibrary, LibraryButtonOpensTheLibraryOnlyWithAServer) {
  WindowsRecorder windows;
  GraphicEqStandIn units;
  CoreServices services;
  services.windows = &windows;
  services.graphicEq = &units;
  std::unique_ptr<TMemAPI> made(MemAPIBasicInstance(nullptr, services));
  TMemAPI& server = *made;
  GEQCurve w(nullptr, "GEQCurve");
  w.geq_libraryButton->setClickDelay(0);
  click(w.geq_libraryButton, QPoint(4, 4));
  QApplication::processEvents();
  EXPECT_TRUE(windows.calls.isEmpty());
  w.postInitialize(server);
  click(w.geq_libraryButton, QPoint(4, 4));
  EXPECT_EQ(QList<int>{-1}, windows.calls);
}

TEST_F(GeqWindow, ChoiceInTheOpenUnitPopup) {
  auto w = open();
  w->module_popup->dynamicPopup();
  CPopupItem* item = w->module_popup->popupWindow();
  ASSERT_TRUE(item && item->label(4));
  item->label(4)->customPressed();  // rebinds the popup inside its own signal
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(4, graphicEq->selectedUnit());
  EXPECT_EQ(4, fader(*w, 1)->channel());
  EXPECT_EQ(4, w->module_popup->selection());
  EXPECT_TRUE(w->linkButton(4)->disabledUI());
}

TEST_F(GeqWindow, StoredValuesAnywhereInTheirRange) {
  graphicEq->storeSelectedUnit(9);  // a selection no popup choice shows
  for (int b = 1; b <= 31; ++b) put(gain(b), 0, b % 2 ? -32768 : 32767);
  auto w = open();
  EXPECT_EQ(0, fader(*w, 1)->channel());
  EXPECT_EQ(QStringLiteral("GEQ1"), w->module_popup->text());
  w->changeModule(-1);
  w->changeModule(6);
  w->reloadGEQLinkState();
  EXPECT_EQ(0, fader(*w, 1)->channel());
  w->GEQCurveWidget->repaint();
  w->repaint();
  SUCCEED();
}

// This console's own model: no units, so nothing of a unit shows.
class PlainGeqWindow : public ::testing::Test, public ControlsFixture {
 protected:
  PlainGeqWindow() { NS_Resources::registerEditorFonts(); }
};

TEST_F(PlainGeqWindow, NoUnitsNothingShownNothingSent) {
  GEQCurve w(nullptr, "GEQCurve");
  w.postInitialize(*server);
  w.show();
  settle();
  EXPECT_EQ(1, w.findChildren<CSimpleNotifier*>().size());  // no link-type notifiers
  for (int n = 1; n <= 31; ++n) EXPECT_TRUE(fader(w, n)->isHidden()) << n;
  for (int n = 1; n <= 31; ++n) EXPECT_TRUE(w.bandLabel(n)->isHidden()) << n;
  EXPECT_TRUE(w.GEQCurveWidget->isHidden());
  for (int k = 0; k < GEQCurve::kUnits; ++k) EXPECT_TRUE(w.linkButton(k)->isHidden()) << k;
  EXPECT_TRUE(w.on->isHidden());
  EXPECT_FALSE(w.module_popup->isHidden());
  w.doFlat();
  w.reloadGEQLinkState();
  settle();
  for (int k = 0; k < GEQCurve::kUnits; ++k) EXPECT_TRUE(w.linkButton(k)->isHidden()) << k;
  EXPECT_TRUE(midi->messages().isEmpty());
}

}  // namespace
