#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPainterPath>
#include <cmath>

#include "controls/AnimMenu.h"
#include "controls/DecorationPanel.h"
#include "controls/NameEditor.h"
#include "controls/OnOffButton.h"
#include "controls/OrrTabWidget.h"
#include "controls/PatchEffect.h"
#include "controls/PixmapSwitcher.h"
#include "controls/PullDownMenu.h"
#include "controls/RadioButton.h"
#include "controls/StateDisplayWidget.h"
#include "controls/Surround.h"
#include "controls/TextSlider.h"
#include "controls/TimeDisplay.h"
#include "controls/ToggleControl.h"
#include "gallery/ControlsPageKit.h"
#include "gallery/PageSupport.h"
#include "server/MemAPI.h"
#include "shell/Fonts.h"
#include "windows/addons/ReverbHelpers.h"

namespace {

using namespace NS_Gallery;

const QColor kOff(0x50, 0x54, 0x5a);
const QColor kOn(0xff, 0x9a, 0x1f);
const QColor kPressed(0xff, 0xd9, 0x8a);
const QColor kDark(0x18, 0x19, 0x1b);
const QColor kText(0xc8, 0xcc, 0xd2);

QFont pixelFont(int px, const QString& family = QString()) {
  QFont f = family.isEmpty() ? QApplication::font() : QFont(family);
  f.setPixelSize(px);
  return f;
}

// ------------------------------------------------------------ stand-ins

QImage padField(int size) {
  QImage image = blank(size, size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(image.rect(), QColor(0x22, 0x25, 0x29));
  p.setPen(QPen(QColor(0x3a, 0x3e, 0x44), 1));
  for (int i = 1; i < 8; ++i) {
    const double v = i * size / 8.0;
    p.drawLine(QPointF(v, 0), QPointF(v, size));
    p.drawLine(QPointF(0, v), QPointF(size, v));
  }
  p.setPen(QPen(QColor(0x60, 0x66, 0x6e), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(size / 2.0, size / 2.0), size * 0.38, size * 0.38);
  p.setPen(QPen(kDark, 2));
  p.drawRect(QRectF(1, 1, size - 2, size - 2));
  if (size >= 60) {
    p.setPen(kText);
    p.setFont(pixelFont(size >= 200 ? 12 : 8));
    p.drawText(QRect(0, 3, size, 14), Qt::AlignHCenter, QStringLiteral("F"));
    p.drawText(QRect(0, size - 17, size, 14), Qt::AlignHCenter, QStringLiteral("R"));
  }
  return image;
}

QImage marker(int size, bool ghost) {
  QImage image = blank(size, size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QColor c = kOn;
  if (ghost) c.setAlpha(90);
  p.setPen(QPen(ghost ? QColor(0, 0, 0, 60) : kDark, 1));
  p.setBrush(c);
  p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
  if (!ghost && size >= 9) {
    p.setBrush(kPressed);
    p.drawEllipse(QPointF(size / 2.0, size / 2.0), size / 6.0, size / 6.0);
  }
  return image;
}

// A captioned widget inside a cell, with a label under it for texts.
struct Framed {
  Framed(int w, int h) : cell(w, h) {}
  Cell cell;
  QWidget* parent() { return cell.widget.get(); }
};

// ---------------------------------------------------------------- pages

// The lamps of the editor's forms, at their forms' sizes: the Selected Channel's AUX pair lamp
// (on when a pair is paired), the Rede260's knee lamps and its link LED.
void statePage(gallery::GalleryContext& context) {
  Page page;
  const QString pair = QStringLiteral(":/images/4770_CHax_1-3.png;:/images/4770_CHax_1-2.png");
  const QString knee = QStringLiteral(
      ":/images/rede_kneenone.png;:/images/rede_kneeyellow.png;:/images/rede_kneered.png");
  const QString link =
      QStringLiteral(":/images/Rede260LinkBlackLED.png;:/images/Rede260LinkRedLED.png");
  const struct State {
    const char* caption;
    const QString& list;
    QSize size;
    bool logic;
    int value;
  } states[] = {{"AUX 1-2 not paired", pair, {13, 13}, true, 0},
                {"AUX 1-2 paired", pair, {13, 13}, true, 1},
                {"knee: none", knee, {9, 21}, false, 0},
                {"knee: yellow", knee, {9, 21}, false, 1},
                {"knee: red", knee, {9, 21}, false, 2},
                {"link off", link, {9, 9}, false, 0},
                {"link on", link, {9, 9}, false, 1}};
  for (const State& s : states) {
    Cell cell(60, 30);
    auto* w = new StateDisplayWidget(cell.widget.get(), "state");
    w->setImageList(s.list);
    w->setBooleanLogic(s.logic);
    w->setGeometry(QRect(QPoint((60 - s.size.width()) / 2, (30 - s.size.height()) / 2), s.size));
    w->setValue(s.value);
    page.add(cell.widget.get(), QString::fromLatin1(s.caption));
  }
  page.save(context, QStringLiteral("controls2-state.png"));
}

void surroundPage(TMemAPI& server, gallery::GalleryContext& context) {
  Page page;
  const QPixmap field =
      picture(QStringLiteral(":/images/6710_SE_5-1.png"), [] { return padField(268); });
  const QPixmap main =
      picture(QStringLiteral(":/images/6711_SE_5-2.png"), [] { return marker(13, false); });
  struct State {
    const char* caption;
    int x, y;
  } states[] = {{"centre", 0, 0}, {"L20 C", -20, 0}, {"R5 F63", 5, -63}, {"edge: 63, 63", 63, 63}};
  int channel = 8;
  for (const State& s : states) {
    Cell cell(276, 292);
    CLabelDisplay* label = cell.label(274, 120);
    auto* pad = new CSurround(cell.widget.get(), "pad");
    pad->setPixmapBgnd(field);
    pad->setPixmapMain(main);
    pad->move(4, 4);
    QObject::connect(pad, SIGNAL(textualPositionChange(QString)), label, SLOT(setText(QString)));
    pad->setNamedAddress(QStringLiteral("FEkInputSurround/kSurroundX"));
    write(server, 36, 5, channel, 0);
    write(server, 36, 6, channel, 0);
    server.assignServerChannel(cell.widget.get(), channel);
    cell.widget->show();
    write(server, 36, 5, channel, s.x);
    write(server, 36, 6, channel, -s.y);
    pad->reloadMemoryAPIValues();
    ++channel;
    page.add(cell.widget.get(), QString::fromLatin1(s.caption));
    cell.widget->hide();
  }
  // The small pads: an effect pan field and the mixer strip's.
  {
    Cell cell(90, 90);
    CLabelDisplay* label = cell.label(74, 60);
    auto* pad = new CSurround(cell.widget.get(), "fx");
    pad->setPixmapBgnd(
        picture(QStringLiteral(":/images/15060_EE_17-1.png"), [] { return padField(65); }));
    pad->setPixmapMain(
        picture(QStringLiteral(":/images/7310_EE_17-2.png"), [] { return marker(7, false); }));
    pad->setSurroundKind(CSurround::FxSurr);
    pad->move(12, 4);
    QObject::connect(pad, SIGNAL(textualPositionChange(QString)), label, SLOT(setText(QString)));
    pad->setNamedAddress(QStringLiteral("FEkInputGate/kGateHold"));
    write(server, 29, 8, 3, 63 + 40);
    write(server, 29, 9, 3, 63 - 25);
    server.assignServerChannel(cell.widget.get(), 3);
    cell.widget->show();
    page.add(cell.widget.get(), QStringLiteral("FxSurr 65 x 65"));
    cell.widget->hide();
  }
  {
    // The mixer strip's pad, its marker where the surround editor's first tile has it.
    Cell cell(60, 40);
    auto* pad = new CSurround(cell.widget.get(), "strip");
    pad->setPixmapBgnd(QPixmap(QStringLiteral(":/images/12062_Tmc_102.png")));
    pad->setPixmapMain(QPixmap(QStringLiteral(":/images/12063_Tmc_102-2.png")));
    pad->setGeometry(16, 6, 27, 27);
    pad->setNamedAddress(QStringLiteral("FEkInputSurround"));
    write(server, 36, 5, channel, -20);
    write(server, 36, 6, channel, 30);
    server.assignServerChannel(cell.widget.get(), channel);
    cell.widget->show();
    pad->reloadMemoryAPIValues();
    page.add(cell.widget.get(), QStringLiteral("strip pad: L20 F30"));
    cell.widget->hide();
  }
  page.save(context, QStringLiteral("controls2-surround.png"));
}

void timePage(TMemAPI& server, gallery::GalleryContext& context) {
  Page page;
  struct State {
    const char* caption;
    quint8 bytes[5];
    int frames;
    int points;
  } states[] = {{"time code", {0, 1, 2, 3, 4}, 0, 60},
                {"frame setting 3", {0, 1, 2, 3, 4}, 3, 60},
                {"musical position", {1, 1, 5, 2, 48}, 0, 60},
                {"bar 16383", {1, 127, 127, 4, 0}, 0, 60},
                {"12 pt", {0, 23, 59, 59, 29}, 1, 12}};
  for (const State& s : states) {
    write(server, 210, 4, 0, s.frames);
    auto* d = new CTimeDisplay(nullptr, "timeDisplay");
    d->setFont(EditorFonts::formFont(QStringLiteral("Orrery Dot Font 3"), s.points));
    QPalette pal = d->palette();
    pal.setColor(QPalette::Window, QColor(0x0c, 0x0d, 0x0e));
    // The digits in the time display window's green.
    pal.setColor(QPalette::WindowText, QColor(0, 255, 0));
    d->setPalette(pal);
    server.assignServerChannel(d, 0);
    d->resize(d->sizeHint());
    quint8 message[12] = {0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x22, 0, 0, 0, 0, 0, 0xF7};
    for (int i = 0; i < 5; ++i) message[6 + i] = s.bytes[i];
    d->process(message, 0, 0);
    page.add(d, QString::fromLatin1(s.caption));
    delete d;
  }
  write(server, 210, 4, 0, 0);
  page.save(context, QStringLiteral("controls2-timecode.png"));
}

// Picture switchers, a hot-spot label and the movie as the editor's forms set them: the meter
// window's tabs, a reverb drawer's caption, the graphic EQ's fader track, the tape machine's
// right deck (its record pictures in the second group), the vintage EQ's bar and the tape reels.
void labelsPage(gallery::GalleryContext& context) {
  Page page;
  const QString images = QStringLiteral(":/images/");
  auto switcher = [&](const QString& list, QSize cell, const QString& caption,
                      const std::function<void(CPixmapSwitcher*)>& act) {
    Cell c(cell.width(), cell.height());
    auto* sw = new CPixmapSwitcher(c.widget.get(), "switcher");
    sw->setImageList(list);
    sw->setPathPrefix(images);
    sw->move(6, 6);
    act(sw);
    sw->updateDimensions();
    page.add(c.widget.get(), caption);
  };
  const QString tabs = QStringLiteral(
      "MeterVireoInputCH_tab.png;MeterVireoST_IN_tab.png;MeterVireoMaster_tab.png;"
      "MeterVireoEffect1-4_tab.png;MeterVireoStereo_tab.png");
  auto tabbed = [](CPixmapSwitcher* sw) {
    sw->setUsesPalleteBitmap(false);
    sw->setTabbed(true);
    sw->setTabArea(QRect(18, 27, 384, 13));
    sw->setGeometry(6, 6, 422, 41);
  };
  switcher(tabs, {434, 53}, QStringLiteral("meter tabs: CH1-32"), [&](CPixmapSwitcher* sw) {
    tabbed(sw);
    sw->setCurrentImage(0);
  });
  switcher(tabs, {434, 53}, QStringLiteral("meter tabs: EFFECT1-4 clicked"),
           [&](CPixmapSwitcher* sw) {
             tabbed(sw);
             sw->setCurrentImage(0);
             press(sw, QPoint(18 + 384 * 7 / 10, 33));
           });
  const QString caption = QStringLiteral(
      "ReverbHallOpenLabel.png;ReverbHallCloseLabel.png;ReverbHallCloseLabel.png;"
      "ReverbHallCloseLabel.png");
  for (int id : {0, 1})
    switcher(caption, {308, 35},
             id == 0 ? QStringLiteral("drawer caption 0") : QStringLiteral("caption 1"),
             [id](CPixmapSwitcher* sw) { sw->setCurrentImage(id); });
  const QString track = QStringLiteral("13314_GEgeq_2-5.png;13315_GEgeq_2-6.png");
  for (int id : {0, 1})
    switcher(track, {40, 92}, QStringLiteral("GEQ track %1").arg(id),
             [id](CPixmapSwitcher* sw) { sw->setCurrentImage(id); });
  const QString deck = QStringLiteral(
      "TwSwiss70_nr_right.png;TwSwiss78_nr_right.png;TwSwiss85_nr_right.png;"
      "TwAmerica70_nr_right.png;TwSwiss70_r_right.png;TwSwiss78_r_right.png;"
      "TwSwiss85_r_right.png;TwAmerica70_r_right.png");
  // The record pictures are wider (317 against 164): the switcher takes the shown picture's
  // size, and the cell is as wide as that.
  for (bool record : {false, true})
    switcher(deck, {record ? 329 : 176, 189},
             record ? QStringLiteral("recording plate, no controls on it")
                    : QStringLiteral("right deck's plate: Swiss 78, no controls on it"),
             [record](CPixmapSwitcher* sw) {
               sw->setImageGroup(record);
               sw->setCurrentImage(1);
             });
  {
    Cell cell(542, 31);
    auto* bar = new CHotspotLabel(cell.widget.get(), "closeBarLabel");
    bar->setGeometry(6, 6, 530, 19);
    bar->setPixmap(QPixmap(QStringLiteral(":/images/veqClosedBar.png")));
    bar->setHotSpot(QRect(199, -1, 130, 22));
    page.add(cell.widget.get(), QStringLiteral("hot-spot label: the vintage EQ's bar"));
  }
  {
    Cell cell(542, 49);
    auto* movie = new CMovieWidget(cell.widget.get(), "tapeMovie");
    movie->setGeometry(6, 6, 530, 37);
    movie->setImageFileNameList(QStringLiteral("tapeAnimOld.gif;tapeAnimNew.gif"));
    movie->setPathPrefix(CMovieWidget::platformPrefix());
    movie->init();
    gallery::stillMovies(cell.widget.get());
    page.add(cell.widget.get(), QStringLiteral("movie 0 at its first frame"));
  }
  page.save(context, QStringLiteral("controls2-labels.png"));
}

// The open drawer as the large hall editor shows it: the window's parameter frame over the
// drawer, its ten fields showing the values of the unit the editor is bound to (the factory
// preset a load of the effect leaves), so that every read-out can be judged in its box.
QPixmap openDrawerInWindow() {
  gallery::PageServer pageServer;
  TMemAPI& server = pageServer.server();
  const gallery::AnyFxType anyType;
  auto hall = gallery::openAddOnEditor<ReverbHallHelper>(
      server, 58, [](ReverbHallHelper& w) { w.HallOpeningAutoZoom(); });
  if (!hall) return QPixmap();
  hall->setMenuStatus(1);
  gallery::deliver(server);
  gallery::settle();
  const ReverbParts& parts = hall->parts();
  QWidget* top = hall->window();
  const QRect drawer(parts.drawer->mapTo(top, QPoint(0, 0)), parts.drawer->size());
  const QRect fields(parts.params->mapTo(top, QPoint(0, 0)), parts.params->size());
  return top->grab(drawer.united(fields));
}

// The large hall editor's parameter drawer with its pictures (the closed cover, the moving one
// and the open drawer, which the window's parameter frame shows beneath it), at set steps of its
// animation; open, as the bound window shows it.
void drawerPage(gallery::GalleryContext& context) {
  Page page;
  const QPixmap closed(QStringLiteral(":/images/ReverbHallParamsClose.png"));
  const QPixmap moving(QStringLiteral(":/images/ReverbParamsMoveHall.png"));
  const QPixmap open(QStringLiteral(":/images/ReverbHallParamsOpen.png"));
  struct State {
    const char* caption;
    int openingSteps;  // -1 closed, 99 open
    int closingSteps;
  } states[] = {{"closed", -1, 0},
                {"opening, 30 rows", 15, 0},
                {"open", 99, 0},
                {"closing, 60 rows", 99, 16}};
  for (const State& s : states) {
    if (s.openingSteps == 99 && s.closingSteps == 0) {
      const QPixmap window = openDrawerInWindow();
      if (!window.isNull()) {
        Cell cell(306, qMax(100, window.height() + 8));
        auto* shown = new QLabel(cell.widget.get());
        shown->setPixmap(window);
        shown->setGeometry(4, 4, window.width(), window.height());
        page.add(cell.widget.get(), QStringLiteral("open, in the bound window"));
        continue;
      }
    }
    Cell cell(306, 100);
    auto* d = new CAnimMenu(cell.widget.get(), "drawer");
    d->setCloseImage(closed);
    d->setMoveImage(moving);
    d->setOpenImage(open);
    d->setGeometry(4, 4, 298, 92);
    if (s.openingSteps >= 0) {
      d->startAnimation();
      for (int i = 0; i < s.openingSteps && d->isAnimating(); ++i) d->animProc();
    }
    if (s.closingSteps > 0) {
      d->startAnimation();
      for (int i = 0; i < s.closingSteps && d->isAnimating(); ++i) d->animProc();
    }
    page.add(cell.widget.get(), QString::fromLatin1(s.caption));
  }
  page.save(context, QStringLiteral("controls2-drawer.png"));
}

// The tape machine's tape-type menus (a picture per item), bound to a channel's parameter as its
// form binds them, the large hall's zoom menu (a strip of nine), and a menu open in the
// editor's look.
void pullDownPage(TMemAPI& server, gallery::GalleryContext& context) {
  Page page;
  const QString images = QStringLiteral(":/images/");
  const QString tapes = QStringLiteral(
      "TwPDMenuSwiss70.png;TwPDMenuSwiss78.png;TwPDMenuSwiss85.png;"
      "TwPDMenuAmerica70.png");
  const QString tapeNames = QStringLiteral("Swiss 70;Swiss 78;Swiss 85;America 70");
  auto tapeMenu = [&](QWidget* parent) {
    // The tape machine's window font (8 form points, 10 as the window opens): the label and its
    // open menu take it from the window.
    parent->setFont(
        EditorFonts::formFont(QString::fromLatin1(NS_Resources::kWindowFontFamily), 10));
    auto* m = new CPullDownMenu(parent, "leftPullDownMenu");
    m->setGeometry(8, 6, 68, 12);  // the form's size
    m->setImageList(tapes);
    m->setPathPrefix(images);
    m->setMenuItemList(tapeNames);
    return m;
  };
  for (int value : {1, 3}) {
    Cell cell(84, 24);
    auto* m = tapeMenu(cell.widget.get());
    m->setNamedAddress(QStringLiteral("FEkInputFader"));
    write(server, 27, 0, 20 + value, value);
    server.assignServerChannel(cell.widget.get(), 20 + value);
    page.add(cell.widget.get(), m->menu()->actions().at(value)->text());
  }
  {
    Cell cell(66, 27);
    auto* m = new CPullDownMenu(cell.widget.get(), "largeHallZoomPDMenu");
    m->setGeometry(8, 6, 50, 15);
    m->setnSubImages(9);
    m->setImageList(QStringLiteral("ReverbHallZoomText.png"));
    m->setPathPrefix(images);
    m->setMenuItemList(QStringLiteral("500ms;1s;2s;3s;4s;5s;10s;25s;50s"));
    m->indexChanged(2);
    page.add(cell.widget.get(), QStringLiteral("zoom: 2s"));
  }
  {
    // The menu dropped under the label, Swiss 85 chosen, in the application's look.
    Cell cell(84, 24);
    auto* m = tapeMenu(cell.widget.get());
    m->indexChanged(2);
    cell.widget->show();
    m->popup();
    QApplication::processEvents();
    const QImage popup = m->menu()->grab().toImage();
    m->menu()->hide();
    const QPoint at = m->pos() + QPoint(0, m->height() - 1);
    QPixmap composed(qMax(cell.widget->width(), at.x() + popup.width() + 6),
                     at.y() + popup.height() + 6);
    composed.fill(kPanel);
    QPainter p(&composed);
    p.drawPixmap(0, 0, cell.widget->grab());
    p.drawImage(at, popup);
    QLabel holder;
    holder.setPixmap(composed);
    holder.resize(composed.size());
    page.add(&holder, QStringLiteral("menu open"));
    cell.widget->hide();
  }
  page.save(context, QStringLiteral("controls2-pulldown.png"));
}

// Toggles as the editor's forms make them: the Vuze276's vertical AUTO switch, the generic
// editor's MIDI clock key (Simple), the Rede260's knee key (Push) and the vintage EQ's band
// switch (Simple2). Every animation is run to its end.
void togglePage(gallery::GalleryContext& context) {
  Page page;
  auto add = [&](const char* list, QSize size, CToggleControl::operMode mode,
                 const QString& caption, const std::function<void(CToggleControl*)>& act) {
    Cell cell(qMax(70, size.width() + 16), size.height() + 12);
    auto* t = new CToggleControl(cell.widget.get(), "toggle");
    t->setGeometry(QRect(QPoint((cell.widget->width() - size.width()) / 2, 6), size));
    t->setImageList(QLatin1String(list));
    t->setPathPrefix(QStringLiteral(":/images/"));
    t->setOperation(mode);
    if (act) act(t);
    while (t->isAnimating()) t->animProc();
    while (t->isTracking()) t->animProcToTrackingState();
    page.add(cell.widget.get(), caption);
  };
  const char* autoSwitch =
      "SSCompSwitchAutoOff.png;SSCompSwitchAutoDown.png;SSCompSwitchAutoOn.png";
  add(autoSwitch, {37, 58}, CToggleControl::VerticalSwitch, QStringLiteral("AUTO off"), nullptr);
  add(autoSwitch, {37, 58}, CToggleControl::VerticalSwitch, QStringLiteral("dragged half way"),
      [](CToggleControl* t) {
        press(t, QPoint(18, 50));
        QMouseEvent move(QEvent::MouseMove, QPointF(18, 29), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(t, &move);
      });
  add(autoSwitch, {37, 58}, CToggleControl::VerticalSwitch, QStringLiteral("AUTO on"),
      [](CToggleControl* t) { t->setState(true); });
  const char* clock = "7220_EE_13-1.png;7222_EE_13-3.png";
  add(clock, {49, 14}, CToggleControl::Simple, QStringLiteral("MIDI clock off"), nullptr);
  add(clock, {49, 14}, CToggleControl::Simple, QStringLiteral("MIDI clock on"),
      [](CToggleControl* t) { t->setState(true); });
  const char* knee = "Rede260SWKneeOn.png;Rede260SWKneeOff.png";
  add(knee, {27, 16}, CToggleControl::Push, QStringLiteral("knee at rest"), nullptr);
  add(knee, {27, 16}, CToggleControl::Push, QStringLiteral("knee held"),
      [](CToggleControl* t) { press(t, QPoint(13, 8)); });
  const char* band = "VEQsw1redOff.png;VEQsw1redDown2.png;VEQsw1redDown1.png;VEQsw1redOn.png";
  auto tracking = [](CToggleControl* t) {
    t->setTrackingState(QPixmap(QStringLiteral(":/images/VEQsw1redDown1.png")));
  };
  add(band, {23, 23}, CToggleControl::Simple2, QStringLiteral("band 1 off"), tracking);
  add(band, {23, 23}, CToggleControl::Simple2, QStringLiteral("band 1 on"), [&](CToggleControl* t) {
    tracking(t);
    t->setState(true);
  });
  page.save(context, QStringLiteral("controls2-toggle.png"));
}

void radioPage(TMemAPI& server, gallery::GalleryContext& context) {
  Page page;
  const char* texts[] = {"STEREO", "SURR"};
  const char* stems[][3] = {{"1310_Tmm_10-1_2.png", "1312_Tmm_10-3_2.png", "1311_Tmm_10-2_2.png"},
                            {"1320_Tmm_11-1_2.png", "1322_Tmm_11-3_2.png", "1321_Tmm_11-2_2.png"}};
  QPixmap pics[2][3];
  for (int b = 0; b < 2; ++b)
    for (int s = 0; s < 3; ++s) {
      const QString text = QLatin1String(texts[b]);
      pics[b][s] = picture(QStringLiteral(":/images/") + QLatin1String(stems[b][s]),
                           [text, s] { return keyPicture(33, 11, text, s); });
    }
  struct State {
    const char* caption;
    int value;
    int pressed;  // -1 none
  } states[] = {{"value 0", 0, -1},
                {"value 1", 1, -1},
                {"pressed SURROUND", 0, 1},
                {"value 7: last key stays", 7, -1}};
  int channel = 30;
  for (const State& s : states) {
    Cell cell(80, 24);
    auto* holder = new QWidget(cell.widget.get());
    holder->setGeometry(6, 6, 70, 11);
    for (int b = 0; b < 2; ++b) {
      auto* r = new CRadioButton(holder, "radio");
      r->setOffState(pics[b][0]);
      r->setOnState(pics[b][1]);
      r->setTrackingState(pics[b][2]);
      r->setOnValue(b);
      r->move(b * 35, 0);
      r->setNamedAddress(QStringLiteral("FEkInputFader"));
    }
    write(server, 27, 0, channel, s.value == 7 ? 0 : s.value);
    server.assignServerChannel(cell.widget.get(), channel);
    if (s.value == 7) write(server, 27, 0, channel, 7);
    if (s.pressed >= 0) {
      auto* r = holder->findChildren<CRadioButton*>()[s.pressed];
      press(r, QPoint(3, 3));
    }
    ++channel;
    page.add(cell.widget.get(), QString::fromLatin1(s.caption));
  }
  page.save(context, QStringLiteral("controls2-radio.png"));
}

void tabsPage(gallery::GalleryContext& context) {
  Page page;
  {
    QWidget window;
    window.resize(680, 140);
    auto* tabs = new COrrTabWidget(&window, "tabs");
    tabs->setFont(pixelFont(11));
    tabs->setGeometry(0, 0, 680, 140);
    QPalette pal = tabs->palette();
    pal.setColor(QPalette::Window, QColor(0x3a, 0x40, 0x4e));
    pal.setColor(QPalette::WindowText, kText);
    tabs->setPalette(pal);
    tabs->setEnblFontColor(QColor(0xf0, 0xf0, 0xf0));
    tabs->setDisablFontColor(QColor(0x9a, 0x9e, 0xa4));
    tabs->changeTab(1);
    page.add(tabs, QStringLiteral("five tabs, OUTPUT selected"));
  }
  {
    QWidget window;
    // The Library window's eight tabs at its tab width, all in view as the window shows them.
    window.resize(660, 80);
    auto* tabs = new COrrTabWidget(&window, "eight");
    tabs->setGeometry(0, 0, 660, 80);
    tabs->setTitleString(QStringLiteral("SCENE;CHANNEL;GATE;COMP;EQ;EFFECT;IN PATCH;OUT PATCH"));
    tabs->setEnblFontColor(QColor(0xf0, 0xf0, 0xf0));
    tabs->setDisablFontColor(QColor(0x9a, 0x9e, 0xa4));
    QPalette pal = tabs->palette();
    pal.setColor(QPalette::Window, QColor(0x3a, 0x40, 0x4e));
    tabs->setPalette(pal);
    tabs->setTabWidth(78);
    tabs->changeTab(5);
    page.add(tabs, QStringLiteral("eight tabs of 78, EFFECT selected"));
  }
  page.save(context, QStringLiteral("controls2-tabs.png"));
}

void framesPage(gallery::GalleryContext& context) {
  Page page;
  struct State {
    const char* caption;
    bool column, store;
  } states[] = {{"column, two slots", true, false},
                {"column, four slots", true, true},
                {"no column", false, false}};
  for (const State& s : states) {
    QWidget window;
    window.resize(260, 300);
    auto* panel = new CDecorationPanel(&window, "panel");
    panel->setAlignClient(true);
    panel->setArea2visible(s.column);
    panel->setStoreSwVisible(s.store);
    if (s.column) {
      // Keys sit in the slots, each in its guard: the Library window's STORE key, at rest, at
      // the size its form gives it.
      for (int row : panel->slotRows()) {
        auto* guard = new CSwGuard(panel, "guard");
        guard->setGuardPixType(CSwGuard::BigGuard);
        guard->move(260 - 54, row);
        auto* key = new COnOffButton(guard, "store_button");
        key->setOffState(QPixmap(QStringLiteral(":/images/Library/lib_btn_store-1.png")));
        key->setTrackingState(QPixmap(QStringLiteral(":/images/Library/lib_btn_store-2.png")));
        key->setOnState(QPixmap(QStringLiteral(":/images/Library/lib_btn_store-3.png")));
        key->setFixedSize(38, 18);
        key->move((guard->width() - key->width()) / 2, (guard->height() - key->height()) / 2);
      }
    }
    // The patch matrix's AUTO SETUP key in its small guard, as its form sets them.
    auto* small = new CSwGuard(panel, "cSwGuard1");
    small->setGeometry(20, 250, 69, 14);
    auto* key = new COnOffButton(small, "autoSetupInputButton");
    key->setGeometry(4, 0, 61, 14);
    key->setOffState(QPixmap(QStringLiteral(":/images/PM_AutoSetupOff.png")));
    key->setTrackingState(QPixmap(QStringLiteral(":/images/PM_AutoSetupOn.png")));
    key->setOnState(QPixmap(QStringLiteral(":/images/PM_AutoSetupOn.png")));
    page.add(panel, QString::fromLatin1(s.caption));
  }
  page.save(context, QStringLiteral("controls2-frames.png"));
}

// The surround editor's background in each surround mode, with its form's four pictures and
// the six preset keys the window shows on it in that mode (their pictures carry the speakers:
// 3-1 one rear speaker, 5.1 two, the other rear places a key without one).
void surroundPanelPage(gallery::GalleryContext& context) {
  Page page;
  const char* captions[] = {"stereo", "3-1", "5.1", "6.1"};
  struct Key {
    int x, y;
    const char* image;
  };
  const Key front[3] = {{44, 81, "speaker"}, {170, 81, "speaker"}, {296, 81, "speaker"}};
  const Key rear[4][3] = {
      {},
      {{43, 401, "NoSpeaker"}, {170, 401, "speaker_rear"}, {297, 401, "NoSpeaker"}},
      {{44, 401, "speaker_rear"}, {170, 401, "NoSpeaker"}, {296, 401, "speaker_rear"}},
      {{44, 401, "speaker_rear"}, {170, 401, "speaker_rear"}, {296, 401, "speaker_rear"}}};
  for (int mode = 0; mode < 4; ++mode) {
    CSurroundPanel panel(nullptr, "se_surroundPanel");
    panel.setImageSt(QPixmap(QStringLiteral(":/images/13201_St.png")));
    panel.setImage31(QPixmap(QStringLiteral(":/images/13202_31.png")));
    panel.setImage51(QPixmap(QStringLiteral(":/images/13203_51.png")));
    panel.setImage61(QPixmap(QStringLiteral(":/images/13204_61.png")));
    panel.changeSurroundMode(mode);
    for (int k = 0; mode > 0 && k < 6; ++k) {
      const Key& at = k < 3 ? front[k] : rear[mode][k - 3];
      auto* key = new COnOffButton(&panel, "preset");
      key->setOffState(QPixmap(QStringLiteral(":/images/%1.png").arg(QLatin1String(at.image))));
      key->setGeometry(at.x, at.y, 20, 13);
    }
    // Only the picture the window's controls sit on: the pad, the knobs and their read-outs
    // are the window's own, and so are the loudspeakers' names of the surround modes (labels
    // that name each one's bus); stereo's picture names its two itself. The surround editor's
    // sheets show them in place.
    const char* caption = mode == 0 ? "%1: the background the window's pad and knobs sit on"
                                    : "%1: the background the window's pad, knobs and "
                                      "loudspeaker names sit on";
    page.add(&panel, QString::fromLatin1(caption).arg(QLatin1String(captions[mode])));
  }
  page.save(context, QStringLiteral("controls2-surround-panel.png"));
}

void textPage(TMemAPI& server, gallery::GalleryContext& context) {
  Page page;
  auto colours = [](QWidget* w, QColor text) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Base, QColor(0x0c, 0x0d, 0x0e));
    w->setPalette(pal);
  };
  // The channel strip's two text sliders as its form sets them and its init colours them: the
  // delay time in samples shown in milliseconds at the console's rate, the gate threshold in
  // tenths shown in dB, each bound to a channel of its own, in the strip's dot face.
  const struct Slider {
    const char* caption;
    const char* address;
    int element, param, value, rangeDiv;
    const char* unit;
  } sliders[] = {
      {"delay 576 samples at 48 kHz", "FEkInputDelay/kInDelayTime", 32, 3, 576, -1, "ms"},
      {"gate threshold", "FEkInputGate/kGateThreshold", 29, 10, -260, 10, "dB"}};
  int channel = 26;
  for (const Slider& s : sliders) {
    Cell cell(60, 20);
    auto* t = new CTextSlider(cell.widget.get(), "slider");
    t->setGeometry(12, 5, 36, 10);
    t->setFont(EditorFonts::formFont(QString::fromLatin1(NS_Resources::kWindowFontFamily), 10));
    colours(t, QColor(165, 207, 211));
    t->setPageStep(10);
    t->setRangeDiv(s.rangeDiv);
    t->setValueLabel(QLatin1String(s.unit));
    t->setNamedAddress(QLatin1String(s.address));
    write(server, s.element, s.param, channel, s.value);
    server.assignServerChannel(cell.widget.get(), channel++);
    page.add(cell.widget.get(), QString::fromLatin1(s.caption));
  }
  // The name fields' font, as the surround editor's form gives it: the display face, 8 form points
  // (10 as the window opens), bold.
  QFont nameFont = EditorFonts::formFont(QString::fromLatin1(NS_Resources::kDisplayFontFamily), 10);
  nameFont.setWeight(QFont::Bold);
  {
    Cell cell(130, 26);
    auto* name = new CNameEditor(cell.widget.get(), "name");
    name->setGeometry(8, 4, 114, 18);
    name->setFont(nameFont);
    colours(name, kText);
    name->setMaxLength(16);
    name->setText(QStringLiteral("Lead Vocal    "));
    page.add(cell.widget.get(), QStringLiteral("name, trailing spaces cut"));
  }
  {
    Cell cell(60, 26);
    auto* name = new CNameEditor(cell.widget.get(), "short");
    name->setGeometry(8, 4, 44, 18);
    name->setFont(nameFont);
    colours(name, kText);
    name->setMaxLength(4);
    name->setText(QStringLiteral("KICK DRUM"));
    page.add(cell.widget.get(), QStringLiteral("4 characters"));
  }
  {
    Cell cell(140, 104);
    auto* list = new CPatchEffect(cell.widget.get(), "items");
    list->setGeometry(10, 6, 120, 92);
    list->setFont(pixelFont(10));
    colours(list, Qt::black);
    page.add(cell.widget.get(), QStringLiteral("item list"));
  }
  {
    Cell cell(140, 104);
    auto* list = new CPatchEffect(cell.widget.get(), "chosen");
    list->setGeometry(10, 6, 120, 92);
    list->setFont(pixelFont(10));
    colours(list, Qt::black);
    list->setItemTitle(QStringLiteral("EFFECT 1"));
    list->setMenuString(QStringLiteral("REV-X HALL;DELAY L,C,R;CHORUS"));
    CPatchEffect::setMenuRunner([](QMenu* menu, const QPoint&) { menu->actions()[1]->trigger(); });
    press(list, QPoint(40, 52));
    CPatchEffect::setMenuRunner(nullptr);
    page.add(cell.widget.get(), QStringLiteral("row 3 set from its menu"));
  }
  page.save(context, QStringLiteral("controls2-text.png"));
}

}  // namespace

namespace gallery {

void renderControls2Pages(GalleryContext& context) {
  gallery::PageServer pageServer;
  TMemAPI& server = pageServer.server();
  statePage(context);
  surroundPage(server, context);
  timePage(server, context);
  labelsPage(context);
  drawerPage(context);
  pullDownPage(server, context);
  togglePage(context);
  radioPage(server, context);
  tabsPage(context);
  framesPage(context);
  surroundPanelPage(context);
  textPage(server, context);
}

}  // namespace gallery
