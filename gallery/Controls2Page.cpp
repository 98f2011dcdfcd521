#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPainterPath>
#include <cmath>

#include "controls/AnimMenu.h"
#include "controls/DecorationPanel.h"
#include "controls/NameEditor.h"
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
#include "shell/Fonts.h"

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

QImage lamp(int size, int state) {
  QImage image = blank(size, size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kDark, 1));
  p.setBrush(state == 0 ? kOff : QColor::fromHsv((30 + 35 * (state - 1)) % 360, 200, 255));
  p.drawEllipse(QRectF(1.5, 1.5, size - 3, size - 3));
  if (state > 1) {
    p.setPen(kDark);
    p.setFont(pixelFont(size - 6));
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::number(state));
  }
  return image;
}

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

// A two-position switch frame: lever at fraction t from off (left) to on.
QImage switchFrame(int w, int h, double t, bool vertical) {
  QImage image = blank(w, h);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kDark, 1));
  p.setBrush(QColor(0x30, 0x33, 0x37));
  p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
  const QColor lever = t >= 1.0 ? kOn : (t <= 0.0 ? kOff : kPressed);
  p.setBrush(lever);
  if (vertical) {
    const double lh = h * 0.45, y = (h - lh - 2) * (1.0 - t) + 1;
    p.drawRoundedRect(QRectF(2, y, w - 4, lh), 2, 2);
  } else {
    const double lw = w * 0.45, x = (w - lw - 2) * t + 1;
    p.drawRoundedRect(QRectF(x, 2, lw, h - 4), 2, 2);
  }
  return image;
}

QImage drawerPicture(int w, int h, int kind) {
  // kind 0 closed, 1 moving, 2 open
  QImage image = blank(w, h);
  QPainter p(&image);
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0, kind == 1 ? QColor(0x6a, 0x6e, 0x76) : QColor(0x44, 0x48, 0x4f));
  g.setColorAt(1, kind == 1 ? QColor(0x3a, 0x3d, 0x43) : QColor(0x2a, 0x2d, 0x31));
  p.fillRect(image.rect(), g);
  p.setPen(kDark);
  p.drawRect(0, 0, w - 1, h - 1);
  p.setPen(kind == 2 ? kOn : kText);
  p.setFont(pixelFont(12));
  const char* text[] = {"PARAMETERS  \xe2\x96\xbe", "", "PARAMETERS  \xe2\x96\xb4"};
  p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, QString::fromUtf8(text[kind]));
  if (kind == 1) {
    p.setPen(QPen(kOn, 2));
    p.drawLine(6, h - 3, w - 6, h - 3);
  }
  return image;
}

QImage tapePicture(const QString& text, int hue) {
  QImage image = blank(74, 18);
  QPainter p(&image);
  p.setPen(kDark);
  p.setBrush(QColor::fromHsv(hue, 90, 110));
  p.drawRect(0, 0, 73, 17);
  p.setPen(kText);
  p.setFont(pixelFont(10));
  p.drawText(QRect(0, 0, 64, 18), Qt::AlignCenter, text);
  p.drawText(QRect(62, 0, 10, 18), Qt::AlignCenter, QString::fromUtf8("\xe2\x96\xbe"));
  return image;
}

QImage surroundLayout(const QString& name, int speakers) {
  QImage image = blank(430, 482);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(image.rect(), QColor(0x52, 0x5d, 0x73));
  p.setPen(kText);
  p.setFont(pixelFont(14));
  p.drawText(QRect(0, 10, 430, 20), Qt::AlignCenter, name);
  const QPointF c(215, 260);
  p.setPen(QPen(QColor(0x2a, 0x2d, 0x31), 2));
  p.setBrush(QColor(0x3a, 0x40, 0x4e));
  p.drawEllipse(c, 170, 170);
  static const double angles[] = {-30, 30, 0, -110, 110, 180};
  for (int i = 0; i < speakers && i < 6; ++i) {
    const double a = angles[i] * M_PI / 180.0;
    const QPointF s = c + QPointF(std::sin(a) * 170, -std::cos(a) * 170);
    p.setBrush(kOn);
    p.drawRect(QRectF(s.x() - 9, s.y() - 7, 18, 14));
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

void statePage(TMemAPI& server, gallery::GalleryContext& context) {
  Page page;
  QStringList two, nine;
  for (int i = 0; i < 9; ++i)
    nine << pictureFile(QStringLiteral(":/images/gallery_lamp_%1.png").arg(i),
                        [i] { return lamp(15, i); });
  two << nine[0] << nine[1];
  struct State {
    const char* caption;
    bool logic;
    bool nineNames;
    int value;
  } states[] = {{"bool 0", true, false, 0},     {"bool 1", true, false, 1},
                {"bool 7", true, false, 7},     {"bool -3", true, false, -3},
                {"plain -3", false, false, -3}, {"12: empty 8", false, false, 12},
                {"nine: 4", false, true, 4},    {"nine: 12", false, true, 12}};
  int channel = 0;
  for (const State& s : states) {
    Cell cell(60, 30);
    auto* w = new StateDisplayWidget(cell.widget.get(), "state");
    w->setImageList((s.nineNames ? nine : two).join(QLatin1Char(';')));
    w->setBooleanLogic(s.logic);
    w->setNamedAddress(QStringLiteral("FEkInputFader"));
    w->setGeometry(22, 7, 15, 15);
    server.assignServerChannel(cell.widget.get(), channel);
    w->setValue(s.value);
    ++channel;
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
  const QPixmap ghost =
      picture(QStringLiteral(":/images/gallery_pad_ghost.png"), [] { return marker(13, true); });
  struct State {
    const char* caption;
    int x, y;
    bool trail;
  } states[] = {{"centre", 0, 0, false},
                {"L20 C", -20, 0, false},
                {"R5 F63", 5, -63, false},
                {"edge: 63, 63", 63, 63, false},
                {"trail", 30, 20, true}};
  int channel = 8;
  for (const State& s : states) {
    Cell cell(276, 292);
    CLabelDisplay* label = cell.label(274, 120);
    auto* pad = new CSurround(cell.widget.get(), "pad");
    pad->setPixmapBgnd(field);
    pad->setPixmapMain(main);
    pad->setPixmapGhst(ghost);
    pad->move(4, 4);
    QObject::connect(pad, SIGNAL(textualPositionChange(QString)), label, SLOT(setText(QString)));
    pad->setNamedAddress(QStringLiteral("FEkInputSurround/kSurroundX"));
    write(server, 36, 5, channel, 0);
    write(server, 36, 6, channel, 0);
    server.assignServerChannel(cell.widget.get(), channel);
    cell.widget->show();
    if (s.trail) {
      pad->setGhosts(6);
      for (int i = 0; i <= 24; ++i) {
        write(server, 36, 5, channel, -40 + i * 3);
        write(server, 36, 6, channel, -(-30 + i * 2));
        pad->reloadMemoryAPIValues();
      }
    } else {
      write(server, 36, 5, channel, s.x);
      write(server, 36, 6, channel, -s.y);
      pad->reloadMemoryAPIValues();
    }
    ++channel;
    page.add(cell.widget.get(), QString::fromLatin1(s.caption));
    cell.widget->hide();
  }
  // The small pads: an effect pan field and a marker as large as its field.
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
    Cell cell(60, 40);
    auto* pad = new CSurround(cell.widget.get(), "strip");
    pad->setPixmapBgnd(
        picture(QStringLiteral(":/images/12062_Tmc_102.png"), [] { return padField(27); }));
    pad->setPixmapMain(
        picture(QStringLiteral(":/images/gallery_marker_27.png"), [] { return marker(27, true); }));
    pad->move(16, 6);
    page.add(cell.widget.get(), QStringLiteral("27 x 27 marker: no travel"));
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
                {"musical position", {1, 1, 5, 2, 96}, 0, 60},
                {"bar 16383", {1, 127, 127, 4, 0}, 0, 60},
                {"12 pt", {0, 23, 59, 59, 29}, 1, 12}};
  for (const State& s : states) {
    write(server, 210, 4, 0, s.frames);
    auto* d = new CTimeDisplay(nullptr, "timeDisplay");
    d->setFont(EditorFonts::formFont(QStringLiteral("Orrery Dot Font 3"), s.points));
    QPalette pal = d->palette();
    pal.setColor(QPalette::Window, QColor(0x0c, 0x0d, 0x0e));
    pal.setColor(QPalette::WindowText, kOn);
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

void labelsPage(gallery::GalleryContext& context) {
  Page page;
  QStringList decks;
  const char* faces[] = {"OLD", "OLD REC", "NEW", "NEW REC"};
  for (int g = 0; g < 2; ++g)
    for (int i = 0; i < 4; ++i) {
      const QString text = QStringLiteral("%1 %2").arg(QLatin1String(faces[i])).arg(g ? "B" : "A");
      decks << pictureFile(QStringLiteral(":/images/gallery_deck_%1_%2.png").arg(g).arg(i),
                           [text, i] { return keyPicture(64, 28, text, i % 2); });
    }
  struct State {
    const char* caption;
    bool group;
    int id;
  } states[] = {
      {"group 0, id 2", false, 2}, {"group 1, id 2: image 6", true, 2}, {"group 1, id 0", true, 0}};
  for (const State& s : states) {
    Cell cell(100, 40);
    auto* sw = new CPixmapSwitcher(cell.widget.get(), "deck");
    sw->setImageList(decks.join(QLatin1Char(';')));
    sw->move(18, 6);
    sw->setImageGroup(s.group);
    sw->setCurrentImage(s.id == 0 ? 1 : 0);
    sw->setCurrentImage(s.id);
    sw->updateDimensions();
    page.add(cell.widget.get(), QString::fromLatin1(s.caption));
  }
  {
    // A tabbed switcher: four tab pictures, the press at x = 60 chose id 2.
    QStringList tabs;
    for (int i = 0; i < 4; ++i)
      tabs << pictureFile(QStringLiteral(":/images/gallery_tabs_%1.png").arg(i), [i] {
        QImage image = blank(100, 16);
        QPainter p(&image);
        for (int t = 0; t < 4; ++t) {
          const QImage key = keyPicture(24, 16, QString::number(t + 1), t == i ? 1 : 0);
          p.drawImage(t * 25, 0, key);
        }
        return image;
      });
    Cell cell(120, 40);
    auto* sw = new CPixmapSwitcher(cell.widget.get(), "tabbed");
    sw->setImageList(tabs.join(QLatin1Char(';')));
    sw->setTabbed(true);
    sw->setTabArea(QRect(0, 0, 100, 16));
    sw->setGeometry(10, 12, 100, 16);
    press(sw, QPoint(60, 8));
    page.add(cell.widget.get(), QStringLiteral("tabbed: press at 60"));
  }
  {
    Cell cell(110, 40);
    auto* hot = new CHotspotLabel(cell.widget.get(), "hot");
    hot->setGeometry(10, 8, 90, 24);
    hot->setText(QStringLiteral("click the box"));
    hot->setFont(pixelFont(10));
    hot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hot->setHotSpot(QRect(2, 2, 20, 20));
    QPalette pal = hot->palette();
    pal.setColor(QPalette::WindowText, kText);
    hot->setPalette(pal);
    auto* box = new QWidget(hot);
    box->setGeometry(2, 2, 20, 20);
    box->setAutoFillBackground(true);
    pal.setColor(QPalette::Window, kOff);
    box->setPalette(pal);
    page.add(cell.widget.get(), QStringLiteral("hot-spot label"));
  }
  {
    Cell cell(540, 45);
    auto* movie = new CMovieWidget(cell.widget.get(), "tapeMovie");
    movie->setGeometry(5, 4, 530, 37);
    movie->setImageFileNameList(QStringLiteral("tapeAnimOld.gif;tapeAnimNew.gif"));
    movie->setPathPrefix(CMovieWidget::platformPrefix());
    movie->init();
    const bool shown = movie->movie() != nullptr;
    if (!shown) {
      movie->setText(QStringLiteral("tapeAnimOld.gif: the animation arrives with the artwork"));
      movie->setAlignment(Qt::AlignCenter);
      movie->setFont(pixelFont(11));
      QPalette pal = movie->palette();
      pal.setColor(QPalette::WindowText, kText);
      movie->setPalette(pal);
    }
    page.add(cell.widget.get(), shown ? QStringLiteral("movie 0 playing")
                                      : QStringLiteral("movie widget (no GIF yet)"));
  }
  page.save(context, QStringLiteral("controls2-labels.png"));
}

void drawerPage(gallery::GalleryContext& context) {
  Page page;
  const QPixmap closed = picture(QStringLiteral(":/images/gallery_drawer_closed.png"),
                                 [] { return drawerPicture(298, 92, 0); });
  const QPixmap moving = picture(QStringLiteral(":/images/gallery_drawer_moving.png"),
                                 [] { return drawerPicture(298, 92, 1); });
  const QPixmap open = picture(QStringLiteral(":/images/gallery_drawer_open.png"),
                               [] { return drawerPicture(298, 92, 2); });
  struct State {
    const char* caption;
    int openingSteps;  // -1 closed, 99 open
    int closingSteps;
  } states[] = {{"closed", -1, 0},
                {"opening, 30 rows", 15, 0},
                {"open", 99, 0},
                {"closing, 60 rows", 99, 16}};
  for (const State& s : states) {
    Cell cell(306, 100);
    auto* d = new CAnimMenu(cell.widget.get(), "drawer");
    d->setOpenImage(open);
    d->setMoveImage(moving);
    d->setCloseImage(closed);
    d->move(4, 4);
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

void pullDownPage(TMemAPI& server, gallery::GalleryContext& context) {
  Page page;
  const char* items[] = {"Swiss 70", "Swiss 78", "Swiss 85", "America 70"};
  QStringList pictures, names;
  for (int i = 0; i < 4; ++i) {
    const QString text = QLatin1String(items[i]);
    names << text;
    pictures << pictureFile(QStringLiteral(":/images/gallery_tape_%1.png").arg(i),
                            [text, i] { return tapePicture(text, 20 + 50 * i); });
  }
  const QString strip = pictureFile(QStringLiteral(":/images/gallery_tape_strip.png"), [&] {
    QImage image = blank(74, 72);
    QPainter p(&image);
    for (int i = 0; i < 4; ++i) p.drawImage(0, 18 * i, tapePicture(names[i], 200 + 30 * i));
    return image;
  });
  for (int value : {0, 2}) {
    Cell cell(90, 30);
    auto* m = new CPullDownMenu(cell.widget.get(), "tapeType");
    m->setImageList(pictures.join(QLatin1Char(';')));
    m->setMenuItemList(names.join(QLatin1Char(';')));
    m->setNamedAddress(QStringLiteral("FEkInputFader"));
    m->setGeometry(8, 6, 74, 18);  // the form's geometry
    write(server, 27, 0, 20 + value, value);
    server.assignServerChannel(cell.widget.get(), 20 + value);
    page.add(cell.widget.get(), QStringLiteral("item %1").arg(value));
  }
  {
    Cell cell(90, 30);
    auto* m = new CPullDownMenu(cell.widget.get(), "strip");
    m->setImageList(strip);
    m->setnSubImages(4);
    m->setMenuItemList(names.join(QLatin1Char(';')));
    m->setCurrentImage(3);
    m->move(8, 6);
    page.add(cell.widget.get(), QStringLiteral("strip, item 3"));
  }
  {
    // The menu dropped over the label's last row.
    Cell cell(160, 130);
    auto* m = new CPullDownMenu(cell.widget.get(), "open");
    m->setImageList(pictures.join(QLatin1Char(';')));
    m->setMenuItemList(names.join(QLatin1Char(';')));
    m->indexChanged(1);
    m->move(8, 6);
    m->menu()->setFont(pixelFont(10));
    QPalette pal = m->menu()->palette();
    pal.setColor(QPalette::Window, QColor(0x3a, 0x3d, 0x43));
    pal.setColor(QPalette::WindowText, kText);
    pal.setColor(QPalette::ButtonText, kText);
    pal.setColor(QPalette::Base, QColor(0x3a, 0x3d, 0x43));
    pal.setColor(QPalette::Text, kText);
    pal.setColor(QPalette::Highlight, kOn);
    m->menu()->setPalette(pal);
    cell.widget->show();
    m->popup();
    QApplication::processEvents();
    const QImage popup = m->menu()->grab().toImage();
    m->menu()->hide();
    QPixmap composed = cell.widget->grab();
    QPainter p(&composed);
    p.drawImage(m->pos() + QPoint(0, m->height() - 1), popup);
    QLabel holder;
    holder.setPixmap(composed);
    holder.resize(composed.size());
    page.add(&holder, QStringLiteral("menu open"));
    cell.widget->hide();
  }
  page.save(context, QStringLiteral("controls2-pulldown.png"));
}

void togglePage(TMemAPI& server, gallery::GalleryContext& context) {
  Page page;
  QStringList horizontal, vertical;
  for (int i = 0; i < 5; ++i)
    horizontal << pictureFile(QStringLiteral(":/images/gallery_switch_h%1.png").arg(i),
                              [i] { return switchFrame(40, 16, i / 4.0, false); });
  for (int i = 0; i < 2; ++i)
    vertical << pictureFile(QStringLiteral(":/images/gallery_switch_v%1.png").arg(i),
                            [i] { return switchFrame(16, 34, i, true); });
  QStringList keys;
  for (int i = 0; i < 2; ++i)
    keys << pictureFile(QStringLiteral(":/images/gallery_rec_%1.png").arg(i),
                        [i] { return keyPicture(30, 16, QStringLiteral("REC"), i); });
  const QPixmap keyDown = picture(QStringLiteral(":/images/gallery_rec_down.png"),
                                  [] { return keyPicture(30, 16, QStringLiteral("REC"), 2); });
  auto add = [&](const QString& list, CToggleControl::operMode mode, const QString& caption,
                 const std::function<void(CToggleControl*)>& act) {
    Cell cell(70, 44);
    auto* t = new CToggleControl(cell.widget.get(), "toggle");
    t->setOperation(mode);
    t->setImageList(list);
    t->setTrackingState(keyDown);
    t->move(8, 6);
    if (act) act(t);
    page.add(cell.widget.get(), caption);
  };
  const QString h = horizontal.join(QLatin1Char(';'));
  add(h, CToggleControl::HorizontalSwitch, QStringLiteral("switch off"), nullptr);
  add(h, CToggleControl::HorizontalSwitch, QStringLiteral("dragged to 2"), [](CToggleControl* t) {
    press(t, QPoint(2, 8));
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 8), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(t, &move);
  });
  add(h, CToggleControl::HorizontalSwitch, QStringLiteral("animating: 3"), [](CToggleControl* t) {
    press(t, QPoint(38, 8));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(38, 8), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(t, &release);
    for (int i = 0; i < 3; ++i) t->animProc();
  });
  add(h, CToggleControl::HorizontalSwitch, QStringLiteral("switch on"),
      [](CToggleControl* t) { t->setState(true); });
  const QString v = vertical.join(QLatin1Char(';'));
  add(v, CToggleControl::VerticalSwitch, QStringLiteral("vertical off"), nullptr);
  add(v, CToggleControl::VerticalSwitch, QStringLiteral("vertical on"),
      [](CToggleControl* t) { t->setState(true); });
  const QString k = keys.join(QLatin1Char(';'));
  add(k, CToggleControl::Simple, QStringLiteral("Simple pressed"),
      [](CToggleControl* t) { press(t, QPoint(5, 5)); });
  add(k, CToggleControl::Push, QStringLiteral("Push held"),
      [](CToggleControl* t) { press(t, QPoint(5, 5)); });
  add(h, CToggleControl::Simple2, QStringLiteral("Simple2 tracking"), [](CToggleControl* t) {
    t->setTrackingStateIndex(2);
    press(t, QPoint(5, 5));
    for (int i = 0; i < 2; ++i) t->animProcToTrackingState();
  });
  (void)server;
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
  } states[] = {
      {"value 0", 0, -1}, {"value 1", 1, -1}, {"pressed SURROUND", 0, 1}, {"no match: 7", 7, -1}};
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
    window.resize(600, 80);
    auto* tabs = new COrrTabWidget(&window, "eight");
    tabs->setGeometry(0, 0, 600, 80);
    tabs->setTitleString(QStringLiteral("SCENE;CHANNEL;GATE;COMP;EQ;EFFECT;IN PATCH;OUT PATCH"));
    tabs->setEnblFontColor(QColor(0xf0, 0xf0, 0xf0));
    tabs->setDisablFontColor(QColor(0x9a, 0x9e, 0xa4));
    QPalette pal = tabs->palette();
    pal.setColor(QPalette::Window, QColor(0x3a, 0x40, 0x4e));
    tabs->setPalette(pal);
    tabs->setTabWidth(100);
    tabs->changeTab(5);
    page.add(tabs, QStringLiteral("eight tabs of 100, clipped"));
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
      // Switches sit in the slots, each in its guard.
      for (int row : panel->slotRows()) {
        auto* guard = new CSwGuard(panel, "guard");
        guard->setGuardPixType(CSwGuard::BigGuard);
        guard->move(260 - 54, row);
        auto* key = new QLabel(guard);
        key->setPixmap(QPixmap::fromImage(keyPicture(47, 15, QStringLiteral("STORE"), row == 190)));
        key->move(3, 3);
      }
    }
    auto* small = new CSwGuard(panel, "small");
    small->setGeometry(20, 250, 90, 14);
    page.add(panel, QString::fromLatin1(s.caption));
  }
  page.save(context, QStringLiteral("controls2-frames.png"));
}

void surroundPanelPage(gallery::GalleryContext& context) {
  Page page;
  const char* names[] = {"STEREO", "3-1", "5-1", "6-1"};
  const int speakers[] = {2, 3, 5, 6};
  for (int mode = 0; mode < 4; ++mode) {
    CSurroundPanel panel(nullptr, "surroundPanel");
    const QPixmap image =
        picture(QStringLiteral(":/images/gallery_surround_panel_%1.png").arg(mode),
                [&] { return surroundLayout(QLatin1String(names[mode]), speakers[mode]); });
    panel.setImageSt(mode == 0 ? image : QPixmap());
    panel.setImage31(mode == 1 ? image : QPixmap());
    panel.setImage51(mode == 2 ? image : QPixmap());
    panel.setImage61(mode == 3 ? image : QPixmap());
    panel.changeSurroundMode(mode);
    page.add(&panel, QStringLiteral("mode %1").arg(mode));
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
  struct Slider {
    const char* caption;
    int value;
    int rangeDiv;
    bool table;
  } sliders[] = {{"123: 12.3ms", 123, 10, false},
                 {"441 samples at 44.1 kHz", 441, -1, false},
                 {"table -10", 57, 10, true}};
  write(server, 293, 0, 0, 0);
  for (const Slider& s : sliders) {
    Cell cell(60, 24);
    auto* t = new CTextSlider(cell.widget.get(), "slider");
    t->setGeometry(13, 5, 33, 14);
    t->setFont(pixelFont(8));
    colours(t, kOn);
    t->setRange(0, 20000);
    t->setRangeDiv(s.rangeDiv);
    t->setUseTableId(s.table);
    t->setTableId(-10);
    server.assignServerChannel(t, 0);
    t->setValue(s.value);
    page.add(cell.widget.get(), QString::fromLatin1(s.caption));
  }
  {
    Cell cell(130, 26);
    auto* name = new CNameEditor(cell.widget.get(), "name");
    name->setGeometry(8, 4, 114, 18);
    colours(name, kText);
    name->setMaxLength(16);
    name->setText(QStringLiteral("Lead Vocal    "));
    page.add(cell.widget.get(), QStringLiteral("name, trailing spaces cut"));
  }
  {
    Cell cell(60, 26);
    auto* name = new CNameEditor(cell.widget.get(), "short");
    name->setGeometry(8, 4, 44, 18);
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
    page.add(cell.widget.get(), QStringLiteral("item 3 chosen"));
  }
  page.save(context, QStringLiteral("controls2-text.png"));
}

}  // namespace

namespace gallery {

void renderControls2Pages(GalleryContext& context) {
  gallery::PageServer pageServer;
  TMemAPI& server = pageServer.server();
  statePage(server, context);
  surroundPage(server, context);
  timePage(server, context);
  labelsPage(context);
  drawerPage(context);
  pullDownPage(server, context);
  togglePage(server, context);
  radioPage(server, context);
  tabsPage(context);
  framesPage(context);
  surroundPanelPage(context);
  textPage(server, context);
}

}  // namespace gallery
