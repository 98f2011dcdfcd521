/*
 * Renders sheets of the mixer's controls in their typical states and saves one PNG per kind of
 * control. A sheet is built cell by cell: a control gets its pictures and geometry, its value is
 * written to the memory server, the cell's widget is assigned to that channel, and the control is
 * then pressed or the cell disabled before the page takes it. The label sheet needs no server and
 * sets its texts directly. The other sheets share one server and keep apart by writing different
 * elements, with a channel for each cell; the router sheet also switches the surround mode between
 * its cells.
 */
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QWidget>
#include <cmath>
#include <functional>
#include <memory>

#include "controls/Aux.h"
#include "controls/CompositeAux.h"
#include "controls/CompositeRouter.h"
#include "controls/Dial.h"
#include "controls/Fader.h"
#include "controls/LabelDisplay.h"
#include "controls/OnOffButton.h"
#include "server/MemAPI.h"
#include "gallery/ControlsPageKit.h"
#include "gallery/PageSupport.h"

namespace {

using namespace NS_Gallery;

// Drawing function handed to picture() together with the cap's resource path. The body covers
// columns 2 to 17, leaving two clear columns on either side, and the light line lies on row 19,
// the middle of the 39 rows.
QImage faderCap() {
  QImage image = blank(20, 39);
  QPainter p(&image);
  QLinearGradient g(0, 0, 0, 39);
  g.setColorAt(0, QColor(0x9a, 0x9e, 0xa4));
  g.setColorAt(0.5, QColor(0x55, 0x59, 0x5e));
  g.setColorAt(1, QColor(0x30, 0x33, 0x37));
  p.fillRect(2, 0, 16, 39, g);
  p.setPen(QColor(0xf0, 0xf0, 0xf0));
  p.drawLine(3, 19, 16, 19);
  return image;
}

QImage barPicture(int w, QColor colour, bool outline) {
  QImage image = blank(w, 4);
  QPainter p(&image);
  if (outline) {
    p.setPen(colour);
    // A one-pixel pen makes drawRect cover one column and one row more than the size given, so w -
    // 1 and 3 fill the image exactly: with w = 25 the outline runs over columns 0 to 24 and rows 0
    // to 3.
    p.drawRect(0, 0, w - 1, 3);
  } else {
    p.fillRect(0, 0, w, 4, colour);
  }
  return image;
}

// The string form of connect lets one helper serve different control classes through a plain
// QObject pointer. The signatures are matched only at run time, so a misspelt or renamed signal
// still compiles and merely leaves the label unconnected. Callers connect before they bind, so
// that text emitted during binding also reaches the label.
void connectLabel(QObject* control, CLabelDisplay* label) {
  QObject::connect(control, SIGNAL(textualValueChange(QString)), label, SLOT(setText(QString)));
  QObject::connect(control, SIGNAL(alternativeDisplayBegin()), label, SLOT(altDisplayBegin()));
  QObject::connect(control, SIGNAL(alternativeDisplayEnd()), label, SLOT(altDisplayEnd()));
}

// ------------------------------------------------------------- controls

// A control's state in one cell of a row: its value, pressed, disabled. Every control is
// bound, as the editor shows it (a control whose address covers no channel hides itself).
struct State {
  const char* caption;
  // Raw number as the server stores it, so its range depends on the parameter: up to 1023 for the
  // fader, signed for the pan, 0 or 1 for the button.
  int value;
  // The two flags act at different levels: pressed sends a press to the control itself, while
  // disabled switches off the whole cell, read-out included.
  bool pressed, disabled;
};

// Binds a cell's control to a channel of its own that holds value at element/param, and moves
// on to the next channel.
template <typename C>
void bindValue(TMemAPI& server, Cell& cell, C* control, const QString& address, int element,
               int param, int value, int& channel) {
  // Address and value are both in place before the channel is assigned, so the control finds its
  // value as soon as it is bound.
  control->setNamedAddress(address);
  write(server, element, param, channel, value);
  // The channel goes to the cell's widget, not to the control, which must therefore already be a
  // child of it. The counter is taken by reference and stepped after use, so a later cell cannot
  // change the value an earlier one shows.
  server.assignServerChannel(cell.widget.get(), channel++);
}

// The Selected Channel's fader as its form makes it (256 steps through the level table, its
// cap picture), on its scale picture, the +10 dB one an input channel shows.
void faderPage(TMemAPI& server, gallery::GalleryContext& context) {
  Page page;
  const QPixmap cap = picture(QStringLiteral(":/images/4320_CH_23-2.png"), faderCap);
  const QPixmap scale(QStringLiteral(":/images/SC_faderScale10.png"));
  // Values of the 1024-step law: -inf, step 128 of 255, +10 dB, 0 dB, -20 dB.
  const State states[] = {{"minimum", 0, false, false},
                          {"middle", 584, false, false},
                          {"maximum", 1023, false, false},
                          {"pressed", 823, true, false},
                          {"disabled", 381, false, true}};
  // Counting from 0 on several pages is harmless because their elements differ: 27 here, 26 for
  // the pan, 31 for the button.
  int channel = 0;
  for (const State& s : states) {
    Cell cell(53, 262);
    CLabelDisplay* label = cell.label(2, 50);
    // Created before the fader because Qt stacks later siblings on top; the other way round, the
    // scale would cover the cap.
    auto* back = new QLabel(cell.widget.get());
    back->setPixmap(scale);
    back->setGeometry(3, 17, 47, 242);
    auto* fader = new CFader(cell.widget.get(), "fader");
    // The slider works in 256 steps while the server holds 0 to 1023, and the table set below
    // translates between them: the "middle" value 584 corresponds to step 128.
    fader->setMaximum(255);
    fader->setThumbImage(cap);
    fader->setFlipValues(true);
    fader->setTableId(5);
    fader->setNumDefaultKind(2);
    // Written as the scale's origin (3, 17) plus an offset of (19, 7), which gives (22, 24). If
    // the scale moves, the first terms have to move with it.
    fader->setGeometry(3 + 19, 17 + 7, 22, 229);
    connectLabel(fader, label);
    bindValue(server, cell, fader, QStringLiteral("FEkInputFader"), 27, 0, s.value, channel);
    // The cap's place depends on the value, so its rectangle is read only after binding.
    if (s.pressed) press(fader, fader->sliderRect().center());
    // Disabling a parent widget in Qt disables its children too, so this one call reaches the
    // fader, its scale and its label.
    cell.widget->setEnabled(!s.disabled);
    page.add(cell.widget.get(), QString::fromLatin1(s.caption));
  }
  page.save(context, QStringLiteral("controls-fader.png"));
}

// The mixer strip's pan knob as its form makes it: the strip of 31 pictures, pan texts, bound
// to the input channel's pan. The forms give their knobs no disabled picture: a disabled knob
// (the surround editor's rear divergence outside 6.1) is not drawn.
void knobPage(TMemAPI& server, gallery::GalleryContext& context) {
  Page page;
  enum : int { kPan = 26 };
  // The end positions are asked from the server, so the two "hard" cells follow the parameter's
  // real limits instead of repeating them here.
  const int left = server.getIndParamMin(kPan, 0, 0), right = server.getIndParamMax(kPan, 0, 0);
  const State states[] = {{"hard left", left, false, false},
                          {"L20", -20, false, false},
                          {"centre", 0, false, false},
                          {"R35", 35, false, false},
                          {"hard right", right, false, false},
                          {"pressed", 12, true, false},
                          {"disabled: not drawn", 30, false, true}};
  int channel = 0;
  for (const State& s : states) {
    Cell cell(44, 50);
    CLabelDisplay* label = cell.label(34, 44);
    auto* knob = new CDial(cell.widget.get(), "pan");
    knob->setMaximum(127);
    knob->setTableId(4);
    knob->setImageLookup(true);
    knob->setnSubImages(31);
    knob->setPathPrefix(QStringLiteral(":/images/"));
    knob->setImageList(QStringLiteral("layer_pan_dial.png"));
    knob->setGeometry(8, 4, 27, 27);
    // Only the text is connected, not the alternative display pair that connectLabel() adds, so
    // pressing the knob does not switch this label over.
    QObject::connect(knob, SIGNAL(textualValueChange(QString)), label, SLOT(setText(QString)));
    bindValue(server, cell, knob, QStringLiteral("FEkInputChannelPan"), kPan, 0, s.value, channel);
    // (13, 13) is the centre pixel of the 27 x 27 knob.
    if (s.pressed) press(knob, QPoint(13, 13));
    // Disabled as the fader's cell is: the knob with its read-out, which greys.
    cell.widget->setEnabled(!s.disabled);
    page.add(cell.widget.get(), QString::fromLatin1(s.caption));
  }
  page.save(context, QStringLiteral("controls-knob.png"));
}

void buttonPage(TMemAPI& server, gallery::GalleryContext& context) {
  Page page;
  // State 0 is off, 1 is on and 2 is tracking, the look while held down. The inner lambda copies
  // the number, so it does not depend on this call's parameter staying alive.
  auto key = [](const char* name, int state) {
    return picture(QStringLiteral(":/images/%1").arg(QLatin1String(name)),
                   [state] { return keyPicture(38, 14, QStringLiteral("ON"), state); });
  };
  const QPixmap off = key("4310_CH_22-1.png", 0), on = key("4312_CH_22-3.png", 1),
                track = key("4311_CH_22-2.png", 2);
  const State states[] = {{"off", 0, false, false},
                          {"on", 1, false, false},
                          {"pressed", 0, true, false},
                          {"disabled", 1, false, true}};
  int channel = 0;
  for (const State& s : states) {
    Cell cell(50, 22);
    auto* button = new COnOffButton(cell.widget.get(), "eqOn");
    button->setOffState(off);
    button->setOnState(on);
    button->setTrackingState(track);
    button->move(6, 4);
    bindValue(server, cell, button, QStringLiteral("FEkInputEQ/kEQOn"), 31, 15, s.value, channel);
    if (s.pressed) press(button, QPoint(5, 5));
    cell.widget->setEnabled(!s.disabled);
    page.add(cell.widget.get(), QString::fromLatin1(s.caption));
  }
  page.save(context, QStringLiteral("controls-button.png"));
}

void labelPage(gallery::GalleryContext& context) {
  Page page;
  struct Text {
    const char* caption;
    const char* text;
    bool noUnit;
  } texts[] = {{"-INF", "-INF", false},
               {"setTextNoUnit 12dB", "12dB", true},
               {"text", "CH 1", false},
               {"picture: a delay's note", "003.png", false}};
  for (const Text& t : texts) {
    Cell cell(70, 16);
    CLabelDisplay* label = cell.label(2, 66);
    if (t.noUnit)
      label->setTextNoUnit(QString::fromLatin1(t.text));
    else
      label->setText(QString::fromLatin1(t.text));
    page.add(cell.widget.get(), QString::fromLatin1(t.caption));
  }
  Cell alt(70, 16);
  CLabelDisplay* label = alt.label(2, 66);
  label->setText(QStringLiteral("CH 1"));
  // The order makes the cell: the normal text comes first, then the alternative display begins,
  // then the second text arrives. altDisplayEnd() is left out so that the page takes the label
  // while the alternative is still active.
  label->altDisplayBegin();
  label->setText(QStringLiteral("-12.5dB"));
  page.add(alt.widget.get(), QStringLiteral("alternative"));
  page.save(context, QStringLiteral("controls-label.png"));
}

void auxPage(TMemAPI& server, gallery::GalleryContext& context) {
  Page page;
  const QPixmap lfe = picture(QStringLiteral(":/images/3151_OVc_103-2.png"),
                              [] { return barPicture(32, QColor(0x4f, 0xb4, 0xff), false); });
  // This send's values run from 0 to 255, unlike the AUX levels further down, which go up to 1023.
  const State states[] = {{"minimum", 0, false, false},
                          {"middle", 128, false, false},
                          {"maximum", 255, false, false},
                          {"pressed", 200, true, false},
                          {"disabled", 90, false, true}};
  int channel = 0;
  for (const State& s : states) {
    Cell cell(48, 26);
    CLabelDisplay* label = cell.label(2, 46);
    auto* aux = new CAux(cell.widget.get(), "lfe");
    aux->setThumbImage(lfe);
    aux->setTableId(508);  // the strips' LFE send
    aux->move(8, 18);
    connectLabel(aux, label);
    bindValue(server, cell, aux, QStringLiteral("FEkInputSurround/kSurroundLFE"), 36, 3, s.value,
              channel);
    if (s.pressed) press(aux, QPoint(25, 2));
    cell.widget->setEnabled(!s.disabled);
    page.add(cell.widget.get(), QStringLiteral("LFE ") + QString::fromLatin1(s.caption));
  }

  // A send has four looks, on or off combined with pre or post, but only three state pictures are
  // set. The thumb is the fourth, for on and post, in the same orange as the off/post outline.
  const QPixmap thumb = picture(QStringLiteral(":/images/2911_OVc_26-2.png"),
                                [] { return barPicture(25, QColor(0xff, 0x9a, 0x1f), false); });
  const QPixmap offPre = picture(QStringLiteral(":/images/AUX_greenoutline.png"),
                                 [] { return barPicture(25, QColor(0x5c, 0xd6, 0x5c), true); });
  const QPixmap onPre = picture(QStringLiteral(":/images/AUX_solidgreen.png"),
                                [] { return barPicture(25, QColor(0x5c, 0xd6, 0x5c), false); });
  const QPixmap offPost = picture(QStringLiteral(":/images/AUX_orangeoutline.png"),
                                  [] { return barPicture(25, QColor(0xff, 0x9a, 0x1f), true); });
  struct Bars {
    const char* caption;
    int levels[4];
    bool pressed;
  } composites[] = {{"AUX 1-4: four states", {1023, 700, 1023, 700}, false},
                    {"minimum", {0, 0, 0, 0}, false},
                    {"middle", {512, 512, 512, 512}, false},
                    {"maximum", {1023, 1023, 1023, 1023}, false},
                    {"pressed", {300, 600, 800, 1000}, true}};
  // The channel count carries on from the LFE cells, so these five composites use channels 5 to 9.
  for (const Bars& b : composites) {
    Cell cell(96, 46);
    CLabelDisplay* label = cell.label(2, 60);
    auto* c = new CCompositeAux(cell.widget.get(), "aux");
    c->setGeometry(30, 14, 40, 30);
    c->setNumChildren(4);
    // With four children counted from 1, the %1 in both addresses stands for 1 to 4, from
    // kAUX1Level to kAUX4Level.
    c->setChildIndexStart(1);
    c->setAltNamedAddress(QStringLiteral("FEkInputAUX/kAUX%1On"));
    c->setHeaderSpace(1);
    c->setSeparation(7);
    c->setThumbImage(thumb);
    c->setOffPreFader(offPre);
    c->setOnPreFader(onPre);
    c->setOffPostFader(offPost);
    c->setNamedAddress(QStringLiteral("FEkInputAUX/kAUX%1Level"));
    connectLabel(c, label);
    // Sends 1-4: off/post, off/pre, on/post, on/pre.
    for (int n = 0; n < 4; ++n) {
      // Each send takes three consecutive parameters: on, pre, level. For n = 2 these are 6, 7 and
      // 8, written as 1, 0 and levels[2], which makes send 3 on and post. Since bindValue() writes
      // just one value, the channel is assigned by hand after the loop.
      write(server, 34, 3 * n, channel, n >= 2 ? 1 : 0);
      write(server, 34, 3 * n + 1, channel, n % 2);
      write(server, 34, 3 * n + 2, channel, b.levels[n]);
    }
    server.assignServerChannel(cell.widget.get(), channel++);
    // Rows start at 1 + 7 * n, the header space plus the separation, so y = 18 lies three pixels
    // into the third row, the send with level 800.
    if (b.pressed) press(c, QPoint(10 + 18, 1 + 7 * 2 + 3));
    page.add(cell.widget.get(), QString::fromLatin1(b.caption));
  }
  page.save(context, QStringLiteral("controls-aux.png"));
}

void routerPage(TMemAPI& server, gallery::GalleryContext& context) {
  Page page;
  auto lists = [](const char* stem, const QStringList& texts, const QStringList& states) {
    QStringList out[3];
    for (int s = 0; s < 3; ++s)
      for (int i = 0; i < texts.size(); ++i) {
        // The inner name is completed before it goes into the path. arg() fills the
        // lowest-numbered marker first, so text "3" and state "On" give CS_Routing3On.png.
        const QString name = QStringLiteral(":/images/%1")
                                 .arg(QString::fromLatin1(stem).arg(texts[i]).arg(states[s]));
        const QString text = texts[i];
        out[s] << pictureFile(name, [text, s] { return keyPicture(9, 8, text, s == 2 ? 2 : s); });
      }
    // One string per state, in the order off, on, tracking. makeRouter() picks them by index, so
    // the other picture lists must keep this order too.
    return QStringList{out[0].join(';'), out[1].join(';'), out[2].join(';')};
  };
  const QStringList plain =
      lists("CS_Routing%1%2.png", {"1", "2", "3", "4", "5", "6", "7", "8"}, {"Off", "On", "track"});
  // The surround lists as the strip's form gives them (L's lit picture is "LY_RLON.png").
  const QStringList surround = {
      QStringLiteral(":/images/LY_RLOff.png;:/images/LY_RROff.png;:/images/LY_RLsOff.png;"
                     ":/images/LY_RRsOff.png;:/images/LY_RCOff.png;:/images/LY_RBsOff.png;"
                     ":/images/LY_RLfeOff.png;:/images/LY_RSOff.png"),
      QStringLiteral(":/images/LY_RLON.png;:/images/LY_RROn.png;:/images/LY_RLsOn.png;"
                     ":/images/LY_RRsOn.png;:/images/LY_RCOn.png;:/images/LY_RBsOn.png;"
                     ":/images/LY_RLfeOn.png;:/images/LY_RSOn.png"),
      QStringLiteral(":/images/LY_RLDown.png;:/images/LY_RRDown.png;:/images/LY_RLsDown.png;"
                     ":/images/LY_RRsDown.png;:/images/LY_RCDown.png;:/images/LY_RBsDown.png;"
                     ":/images/LY_RLfeDown.png;:/images/LY_RSDown.png")};
  // The Selected Channel's router: 13 x 12 pictures, wider gaps.
  const auto joined = [](const char* const* names) {
    // The array arrives as a bare pointer without its length, so each table passed in must hold at
    // least eight names.
    QStringList out;
    for (int i = 0; i < 8; ++i)
      out << QStringLiteral(":/images/%1.png").arg(QLatin1String(names[i]));
    return out.join(';');
  };
  const char* const bigOff[] = {"4120_CH_6-1",  "4130_CH_7-1",  "4140_CH_8-1",  "4150_CH_9-1",
                                "4160_CH_10-1", "4170_CH_11-1", "4180_CH_12-1", "4190_CH_13-1"};
  const char* const bigOn[] = {"4122_CH_6-3",  "4132_CH_7-3",  "4142_CH_8-3",  "4152_CH_9-3",
                               "4162_CH_10-3", "4172_CH_11-3", "4182_CH_12-3", "4192_CH_13-3"};
  const char* const bigDown[] = {"4121_CH_6-2",  "4131_CH_7-2",  "4141_CH_8-2",  "4151_CH_9-2",
                                 "4161_CH_10-2", "4171_CH_11-2", "4181_CH_12-2", "4191_CH_13-2"};
  // Ordered by state, not by the files' numbering, where the down pictures end in -2 and the lit
  // ones in -3.
  const QStringList bigPlain = {joined(bigOff), joined(bigOn), joined(bigDown)};
  QStringList bigSurround;
  // replace() changes the string in place, hence the copy of the const entry. It affects every
  // name in the joined list, so LY_RLOff.png becomes LY_RLOff_big.png, and so on up to the eighth.
  for (const QString& list : surround)
    bigSurround << QString(list).replace(QStringLiteral(".png"), QStringLiteral("_big.png"));
  // On buses 1, 4 and 7, or on every bus.
  auto makeRouter = [&](QWidget* parent, int channel, bool big = false, bool allOn = false) {
    auto* r = new CCompositeRouter(parent, "routing");
    r->setNumChildren(8);
    r->setNumColumns(2);
    r->setHeaderSpace(1);
    r->setMargin(5);
    r->setPaddingH(big ? 12 : 9);
    r->setPaddingV(big ? 2 : 1);
    const QStringList& p = big ? bigPlain : plain;
    const QStringList& s = big ? bigSurround : surround;
    // Every router gets both sets, the numbered pictures and the surround ones; the cells below
    // differ in the mode written to the server, not in the lists.
    r->setOffImageList(p[0]);
    r->setOnImageList(p[1]);
    r->setTrackingImageList(p[2]);
    r->setOffImageList2(s[0]);
    r->setOnImageList2(s[1]);
    r->setTrackingImageList2(s[2]);
    r->setChildNamedAddressPrefix(QStringLiteral("kRoutingBus%1"));
    r->setNamedAddress(QStringLiteral("FEkInputRouting/"));
    r->move(4, 4);
    // The condition groups as (allOn || bus % 3 == 0), so without allOn the indices 0, 3 and 6 are
    // on. The eight switches occupy parameters 3 to 10.
    for (int bus = 0; bus < 8; ++bus)
      write(server, 33, 3 + bus, channel, allOn || bus % 3 == 0 ? 1 : 0);
    server.assignServerChannel(parent, channel);
    return r;
  };
  // The routers take channels 20 to 26, one each.
  const int channel = 20;
  // The surround mode sits on channel 0 and applies to all routers, whatever their own channel. It
  // is therefore written before a cell is built, and the cell is added to the page before the mode
  // changes again.
  write(server, 19, 0, 0, 0);
  {
    Cell cell(45, 44);
    makeRouter(cell.widget.get(), channel);
    page.add(cell.widget.get(), QStringLiteral("stereo"));
  }
  {
    Cell cell(45, 44);
    CCompositeRouter* r = makeRouter(cell.widget.get(), channel + 1);
    press(r, r->switches()[1]->rect().center());
    page.add(cell.widget.get(), QStringLiteral("pressed"));
  }
  write(server, 19, 0, 0, 2);  // 5.1: buses 1-6 carry L R Ls Rs C LFE
  const int roles[8] = {0, 1, 2, 3, 4, 5, 0, 0};
  // Role numbers belong to their mode: 5 means LFE here but Bs in 6.1, which has its own
  // parameter, 2 instead of 1. Buses 7 and 8 carry nothing in 5.1 and are filled with 0.
  for (int bus = 0; bus < 8; ++bus) write(server, 219, 1, bus, roles[bus]);
  {
    Cell cell(45, 44);
    makeRouter(cell.widget.get(), channel + 2);
    page.add(cell.widget.get(), QStringLiteral("5.1"));
  }
  {
    Cell cell(45, 44);
    makeRouter(cell.widget.get(), channel + 3, false, true);
    page.add(cell.widget.get(), QStringLiteral("5.1, all on"));
  }
  write(server, 19, 0, 0, 3);  // 6.1: buses 1-7 carry L R Ls Rs C Bs LFE
  for (int bus = 0; bus < 8; ++bus) write(server, 219, 2, bus, bus < 7 ? bus : 0);
  {
    Cell cell(45, 44);
    makeRouter(cell.widget.get(), channel + 4, false, true);
    page.add(cell.widget.get(), QStringLiteral("6.1, all on"));
  }
  {
    Cell cell(60, 68);
    makeRouter(cell.widget.get(), channel + 5, true, true);
    page.add(cell.widget.get(), QStringLiteral("Sel. Ch. 6.1"));
  }
  // Same size and same lit buses as the cell before; only the mode goes back to stereo.
  write(server, 19, 0, 0, 0);
  {
    Cell cell(60, 68);
    makeRouter(cell.widget.get(), channel + 6, true, true);
    page.add(cell.widget.get(), QStringLiteral("Sel. Ch. stereo"));
  }
  page.save(context, QStringLiteral("controls-router.png"));
}

}  // namespace

namespace gallery {

void renderControlsPages(GalleryContext& context) {
  // Declared ahead of the pages so that it outlives the controls bound to it, which are gone when
  // each page function returns.
  gallery::PageServer pageServer;
  TMemAPI& server = pageServer.server();
  faderPage(server, context);
  knobPage(server, context);
  buttonPage(server, context);
  labelPage(context);
  auxPage(server, context);
  routerPage(server, context);
}

}  // namespace gallery
