// The image-strip controls over the generated artwork, each in the states its behaviour
// turns on: picture and round buttons (off, on, pressed, reversed, blank), radio sets,
// multi-state switches, the combo box and its open list, knobs and the switch knob at
// their ends and the off detent, value pop-ups (bitmap font, fallback, picture), digit
// displays, the surround panel in every mode, edit, pan and digit fields (shown and
// typing) and the image faders.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <memory>

#include "controls/strip/ComboBoxImages.h"
#include "controls/strip/DialHighPrecision.h"
#include "controls/strip/EditSlider.h"
#include "controls/strip/FaderImages.h"
#include "controls/strip/Indicator.h"
#include "controls/strip/OnOffButtonImages.h"
#include "controls/strip/RadioButtonImages.h"
#include "controls/strip/ShowDigit.h"
#include "controls/strip/SurroundPanel2.h"
#include "controls/strip/ToggleControlImages.h"
#include "gallery/Gallery.h"
#include "resources/Resources.h"
#include "server/Utilities.h"
#include "shell/Fonts.h"

namespace gallery {

namespace {

// Draws three contact sheets of small picture-based controls by building each control in one fixed
// state and grabbing it. Nearly every tile follows the same path: a new Host gives a dark parent,
// the control is created as its child, pictures and ranges are set before the value, and
// Host::grab lays it out, shows it and returns the image for the sheet. Fresh hosts keep tiles
// independent, so no pressed or checked state leaks into the next one. The control must have its
// final size before the grab, because the picture is cut to that size.
const QColor kPanel(0x2a, 0x2d, 0x31);
const QColor kText(0xd8, 0xdc, 0xe0);

// The name is a path below :/images/, folder included, in Latin-1.
QPixmap art(const char* name) {
  return NS_Utilities::loadPixmap(QStringLiteral(":/images/") + QLatin1String(name));
}

// A host on the editor's dark panel; the control is laid at 8, 8 and the host grabbed.
class Host {
 public:
  // Colours and font are set on the parent before any control exists, so that children without
  // settings of their own inherit them.
  Host() : m_host(new QWidget) {
    QPalette pal = m_host->palette();
    pal.setColor(QPalette::Window, kPanel);
    pal.setColor(QPalette::WindowText, kText);
    pal.setColor(QPalette::Text, kText);
    m_host->setPalette(pal);
    m_host->setAutoFillBackground(true);
    // The editor's window font, as the windows give their controls: pixels, whatever the dpi.
    m_host->setFont(
        EditorFonts::formFont(QString::fromLatin1(NS_Resources::kWindowFontFamily), 10));
  }
  // The host keeps ownership. Controls created with this widget as parent are deleted with it,
  // which is why the callers use plain new and no delete.
  QWidget* widget() const { return m_host.get(); }
  // Adds a margin of 8 pixels on each side, so a control of 42 x 18 gives a picture of 58 x 34.
  // The extra size can only enlarge this; the default QSize() is invalid and is skipped. Any
  // position the control had is replaced by the move.
  QImage grab(QWidget* control, const QSize& extra = QSize()) {
    control->move(8, 8);
    QSize s = control->size() + QSize(16, 16);
    if (extra.isValid()) s = s.expandedTo(extra);
    m_host->resize(s);
    m_host->show();
    // Lets the show, resize and other pending events reach the control before it is painted into
    // the picture.
    QApplication::processEvents();
    // A top-level host may be wider than asked: grab the asked part only.
    return m_host->grab(QRect(QPoint(0, 0), s)).toImage();
  }

 private:
  std::unique_ptr<QWidget> m_host;
};

// The point is in the widget's own coordinates. No release is sent, so a control pressed this way
// is still down when it is grabbed.
void press(QWidget* w, const QPoint& p, Qt::MouseButton b = Qt::LeftButton) {
  QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), b, b, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void buttons(ContactSheet& sheet) {
  sheet.section(QStringLiteral("COnOffButtonImages: 3 frames (off 0, pressed 1, on 2)"));
  {
    const struct {
      const char* caption;
      bool checked, pressed;
    } states[] = {{"off", false, false}, {"on", true, false}, {"pressed (off)", false, true}};
    for (const auto& s : states) {
      Host host;
      auto* b = new COnOffButtonImages(host.widget(), "play");
      b->setImage(art("AutoDoppler/atdp_psw_ply.png"));
      b->setChecked(s.checked);
      // Pressing comes after the checked state is set, so the tile shows the pressed frame over a
      // known starting state.
      if (s.pressed) press(b, QPoint(5, 5));
      sheet.tile(host.grab(b), QString::fromLatin1(s.caption), QStringLiteral("atdp_psw_ply"));
    }
  }
  sheet.section(
      QStringLiteral("COnOffButtonImages: 4 frames (off 0, on 2), reversed (on 0, off 2); blank"));
  // Four frames must be announced explicitly here, while the three-frame strip above is used
  // without a count.
  for (bool checked : {false, true}) {
    Host host;
    auto* b = new COnOffButtonImages(host.widget(), "foot");
    b->setImage(art("Zud100/mx1_Sw_Foot4.png"));
    b->setnSubImages(4);
    b->setChecked(checked);
    sheet.tile(host.grab(b),
               checked ? QStringLiteral("on: frame 2") : QStringLiteral("off: frame 0"),
               QStringLiteral("mx1_Sw_Foot4"));
  }
  // Same strip and same two states as the loop before, so the pairs can be compared directly:
  // reversing swaps frames 0 and 2 between on and off.
  for (bool checked : {false, true}) {
    Host host;
    auto* b = new COnOffButtonImages(host.widget(), "foot");
    b->setImage(art("Zud100/mx1_Sw_Foot4.png"));
    b->setReverse(true);
    b->setnSubImages(4);
    b->setChecked(checked);
    sheet.tile(host.grab(b),
               checked ? QStringLiteral("on: frame 0") : QStringLiteral("off: frame 2"),
               QStringLiteral("mx1_Sw_Foot4, reverse"));
  }
  {
    Host host;
    auto* b = new COnOffButtonImages(host.widget(), "blank");
    b->setImage(art("AutoDoppler/atdp_psw_ply.png"));
    b->setnSubImages(0);
    sheet.tile(host.grab(b), QStringLiteral("nSubImages 0"), QStringLiteral("whole size, blank"));
  }
  sheet.section(QStringLiteral("CCircleButton: style 4 sectors (offset key)"));
  {
    const struct {
      const char* caption;
      // A negative x marks the idle state, in which no press is sent. The other points lie about
      // 20 pixels above, below, left and right of (34, 36), one in each sector.
      QPoint p;
    } presses[] = {{"idle", QPoint(-1, -1)},
                   {"up 1", QPoint(34, 16)},
                   {"down 2", QPoint(34, 54)},
                   {"left 3", QPoint(14, 36)},
                   {"right 4", QPoint(54, 36)}};
    for (const auto& s : presses) {
      Host host;
      auto* b = new CCircleButton(host.widget(), "offset");
      b->setImage(art("FieldRotation/frot_psw_ofs.png"));
      // One idle frame plus one for each of the four sectors, in the order of the numbers in the
      // captions.
      b->setnSubImages(5);
      b->setBtnStyle(4);
      b->setCheckable(false);
      if (s.p.x() >= 0) press(b, s.p);
      sheet.tile(host.grab(b), QString::fromLatin1(s.caption), QStringLiteral("frot_psw_ofs"));
    }
  }
  sheet.section(QStringLiteral("CRadioButtonImages: a set of three, the middle one checked"));
  {
    Host host;
    const char* names[] = {"RoomER/rmer_psw_sdc_nar.png", "RoomER/rmer_psw_sdc_omn.png",
                           "RoomER/rmer_psw_sdc_wid.png"};
    // The three buttons share this plain parent, so they form one set and can be grabbed as a
    // single control.
    auto* row = new QWidget(host.widget());
    for (int i = 0; i < 3; ++i) {
      auto* r = new CRadioButtonImages(row, "shape");
      r->setImage(art(names[i]));
      r->setOnValue(i);
      r->move(i * 35, 0);
      if (i == 1) r->setChecked(true);
    }
    // The row has no layout to size it, and Host::grab relies on its size. Three buttons at a step
    // of 35 pixels start at 0, 35 and 70, which gives a width of 105.
    row->resize(3 * 35, 18);
    sheet.tile(host.grab(row), QStringLiteral("narrow / omni / wide"),
               QStringLiteral("checked: frame 2"));
  }
}

void switches(ContactSheet& sheet) {
  sheet.section(
      QStringLiteral("CToggleControlImages: vertical 3-frame switch, 2-frame mode switch"));
  const struct {
    const char* caption;
    int frame;
  } lever[] = {{"off", 0}, {"moving", 1}, {"on", 2}};
  for (const auto& s : lever) {
    Host host;
    auto* t = new CToggleControlImages(host.widget(), "lfo");
    t->setImage(art("DualPhaser/dph_Sw_onoff_A.png"));
    t->setnSubImages(3);
    t->setOperation(CToggleControlImages::VerticalSwitch);
    // Chooses the frame directly, because the middle one is a passing stage of the movement. The
    // mode switch below goes through setState, which can only say on or off.
    t->repaintImage(s.frame);
    sheet.tile(host.grab(t), QString::fromLatin1(s.caption), QStringLiteral("dph_Sw_onoff_A"));
  }
  for (bool on : {false, true}) {
    Host host;
    auto* t = new CToggleControlImages(host.widget(), "mode");
    t->setImage(art("VintagePhaser/vph_Sw_Mode.png"));
    t->setnSubImages(2);
    t->setState(on);
    sheet.tile(host.grab(t), on ? QStringLiteral("on") : QStringLiteral("off"),
               QStringLiteral("vph_Sw_Mode"));
  }
  sheet.section(QStringLiteral("CComboBoxImages: the three faces and the open list"));
  // A closed face uses the odd frames of the strip: items 0, 1 and 2 give frames 1, 3 and 5.
  for (int item = 0; item < 3; ++item) {
    Host host;
    auto* c = new CComboBoxImages(host.widget(), "unit");
    c->resize(42, 18);
    c->setItemImage(art("AutoDoppler/atdp_pdm_kmh.png"));
    c->setCurrentItem(item);
    sheet.tile(host.grab(c), ComboPopup::itemTexts()[item],
               QStringLiteral("frame %1").arg(2 * item + 1));
  }
  {
    Host host;
    auto* c = new CComboBoxImages(host.widget(), "unit");
    c->resize(42, 18);
    c->setItemImage(art("AutoDoppler/atdp_pdm_kmh.png"));
    c->setCurrentItem(1);
    // Called only for its effect; the image is dropped. The box has to be placed and shown before
    // its list can open against it.
    host.grab(c);
    c->popupList()->popup(c);
    QApplication::processEvents();
    // The open list is grabbed on its own, since it is a separate pop-up and not part of the
    // host's picture.
    sheet.tile(c->popupList()->grab().toImage(), QStringLiteral("open list"),
               QStringLiteral("current m/sec"));
    // Closed by hand so that no pop-up stays open while the following tiles are made.
    c->popupList()->hide();
  }
}

void knobs(ContactSheet& sheet) {
  sheet.section(
      QStringLiteral("CDialHighPrecision: 101-frame and 51-frame strips at min, middle, max"));
  const struct {
    const char* image;
    int frames;
  } strips[] = {{"Ambio/ambio_knb_dif.png", 101}, {"VintagePhaser/vph_Vo_Depth.png", 51}};
  // Over the range 0 to 100, 101 frames are enough for one per value, and 51 for one per two
  // values, so both densities are covered at the same three values.
  for (const auto& s : strips) {
    for (int v : {0, 50, 100}) {
      Host host;
      auto* k = new CDialHighPrecision(host.widget(), "knob");
      k->setImageLookup(true);
      k->setnSubImages(s.frames);
      k->setImageList(QStringLiteral(":/images/") + QLatin1String(s.image));
      // The range has to be in place before the value, so that 100 is inside it.
      k->setRange(0, 100);
      k->setValue(v);
      // Drops the folder from the caption: "Ambio/ambio_knb_dif.png" becomes "ambio_knb_dif.png".
      sheet.tile(host.grab(k), QStringLiteral("value %1").arg(v),
                 QString::fromLatin1(s.image).section(QLatin1Char('/'), 1));
    }
  }
  sheet.section(QStringLiteral("CDialSwitch: speed knob 0-251, 52 frames (off, 1, 126, 251)"));
  for (int v : {0, 1, 126, 251}) {
    Host host;
    auto* k = new CDialSwitch(host.widget(), "speed");
    k->setImageLookup(true);
    k->setnSubImages(52);
    k->setImageList(QStringLiteral(":/images/Zud100/mx1_Vo_Speed.png"));
    k->setMinDegree(-132);
    k->setMaxDegree(150);
    // The off position lies 24 degrees before the start of the travel, which runs from -132 to
    // 150, so off is clearly apart from value 1.
    k->setOffDegree(-156);
    k->setRange(0, 251);
    // For the off tile the knob is first set to 1 and then to 0, so that 0 arrives as a real
    // change even if the knob already starts there.
    k->setValue(v == 0 ? 1 : v);
    if (v == 0) k->setValue(0);
    sheet.tile(host.grab(k), v == 0 ? QStringLiteral("off") : QStringLiteral("value %1").arg(v),
               QStringLiteral("frame %1").arg(k->currentIndex()));
  }
}

// Ignores the value it is given and supplies a fixed text. Its true result goes with that text on
// every call.
bool kiloLookup(QString& text, int) {
  // Five cells, as the speed texts fill them: the k stands against the unit ("1.5kHz").
  text = QStringLiteral(" 1.5k");
  return true;
}

void displays(ContactSheet& sheet) {
  sheet.section(
      QStringLiteral("CIndicator: bitmap font over its backdrop, fallback glyph, picture"));
  const struct {
    const char* caption;
    // Means different things by row: a number to be divided and formatted, a value the lookup
    // ignores, or the index of a picture frame.
    int value;
    bool lookup, picture;
  } pops[] = {{"%5.2f of 12 / 25", 12, false, false},
              {"lookup 1.5k (k from the widget font)", 0, true, false},
              {"picture frame 2", 2, false, true}};
  for (const auto& s : pops) {
    Host host;
    auto* pop = new CIndicator(host.widget(), "pop");
    pop->setGeometry(QRect(0, 0, s.picture ? 72 : 44, s.picture ? 13 : 13));
    if (s.picture) {
      QPixmap strip = art("Zud100/mx1_Fontback_Mode.png");
      pop->setImage(strip);
      pop->setnSubImages(4);
      // Replaces the provisional size set above with that of one frame, a quarter of the strip's
      // height.
      pop->setGeometry(QRect(0, 0, strip.width(), strip.height() / 4));
    } else {
      pop->setFontBackPixmap(art("Zud100/mx1_Fontback_hz.png"));
      pop->setFontImage(art("Zud100/mx1_Font.png"));
      // The Zud100 form's offset: the text clear of the backdrop's unit.
      pop->setFontOffset(QPoint(4, 2));
      // Value 12 divided by 25 is 0.48, which the format pads to the five characters " 0.48".
      pop->setValueDiv(25);
      pop->setValueFormat(QStringLiteral("%5.2f"));
      if (s.lookup) pop->setLookupFunc(kiloLookup);
    }
    pop->setValue(s.value);
    // Follows setValue so that the display begins with the value already in place.
    pop->absDisplayBegin();
    sheet.tile(host.grab(pop), QString::fromLatin1(s.caption), QStringLiteral("mx1 pop-up"));
  }
  sheet.section(QStringLiteral("CShowDigit: digit strip 07 and 59, text without strip"));
  for (int v : {7, 59}) {
    Host host;
    auto* d = new CShowDigit(host.widget(), "tc");
    d->setDigitImage(art("RoomER/rmer_txt_tcd.png"));
    d->resize(16, 12);
    d->setValue(v);
    // Calls the timer's step directly, so the tile does not have to wait for a timer to fire
    // before the grab.
    d->timerUpdate();
    sheet.tile(host.grab(d), QStringLiteral("value %1").arg(v), QStringLiteral("rmer_txt_tcd"));
  }
  {
    Host host;
    auto* d = new CShowDigit(host.widget(), "tc");
    d->resize(24, 14);
    // No digit strip is set here, so the value is drawn as text, padded with a blank where the
    // strip version shows a zero.
    d->setValue(7);
    sheet.tile(host.grab(d), QStringLiteral("text \" 7\""), QStringLiteral("no strip"));
  }
  sheet.section(QStringLiteral("CSurroundPanel2: stereo, 3-1, 5.1, 6.1"));
  const char* modes[] = {"stereo (frame 1)", "3-1 (frame 0)", "5.1 (frame 1)", "6.1 (frame 2)"};
  // The index is the surround mode itself and not the frame: stereo and 5.1 both use frame 1,
  // while 3-1 uses frame 0.
  for (int m = 0; m < 4; ++m) {
    Host host;
    auto* p = new CSurroundPanel2(host.widget(), "surround");
    p->setImage(art("Ambio/ambio_bak_srr.png"));
    p->changeSurroundMode(m);
    sheet.tile(host.grab(p), QString::fromLatin1(modes[m]), QStringLiteral("ambio_bak_srr"));
  }
}

void fields(ContactSheet& sheet) {
  sheet.section(QStringLiteral("CEditSlider, CEditPan, CEditDigit"));
  // Takes the base type, so the pan and digit fields can be passed as well. It sets the text
  // colour, font and size that the host's inherited settings do not give.
  auto style = [](CEditSlider* e) {
    QPalette pal = e->palette();
    pal.setColor(QPalette::WindowText, kText);
    e->setPalette(pal);
    e->setFont(EditorFonts::formFont(QStringLiteral("Orrery Dot Font 1"), 10));
    e->resize(52, 14);
  };
  {
    Host host;
    auto* e = new CEditSlider(host.widget(), "time");
    style(e);
    e->setRange(0, 1000);
    // The value counts tenths, so 23 is shown as 2.3 ms.
    e->setValue(23);
    sheet.tile(host.grab(e), QStringLiteral("23: 2.3ms"), QStringLiteral("default format"));
  }
  for (int v : {51, 63, 68}) {
    Host host;
    auto* p = new CEditPan(host.widget(), "pan");
    style(p);
    // Reaches 63 by way of 62, so that the second call is a real change even if the field already
    // stands at 63. For the other values the second call simply repeats the first.
    p->setValue(v == 63 ? 62 : v);
    p->setValue(v);
    sheet.tile(host.grab(p), QStringLiteral("pan %1").arg(v), p->displayText());
  }
  // Tries the limits of a three-digit field: a short number, a negative one and one with four
  // digits.
  for (int v : {7, -5, 1234}) {
    Host host;
    auto* d = new CEditDigit(host.widget(), "count");
    style(d);
    d->setDigits(3);
    d->setDigitImage(art("RoomER/rmer_txt_tcd.png"));
    d->setValue(v);
    // The caption asks the field which number it shows instead of assuming it, then pads it to
    // three places, so 7 reads 007.
    sheet.tile(host.grab(d), QStringLiteral("digits of %1").arg(v),
               QStringLiteral("shows %1").arg(d->shownNumber(), 3, 10, QLatin1Char('0')));
  }
  sheet.section(QStringLiteral("CFaderImages and CFaderTune: ends, middle, centre detent"));
  {
    const QPixmap strip = art("RoomER/rmer_sld_aab.png");
    // Tests both ends and the middle; the captions take the frame and the frame count from the
    // fader, so they follow the strip actually loaded.
    for (int v : {0, 50, 100}) {
      Host host;
      auto* f = new CFaderImages(host.widget(), "distance");
      f->setOrientation(Qt::Horizontal);
      f->resize(174, 25);
      f->setThumbImage(strip);
      f->setSliderRange(QRect(0, 0, 174, 25));
      // Set before the value, so that the upper end of 100 is accepted as it is.
      f->setRange(0, 100);
      f->setValue(v);
      sheet.tile(host.grab(f), QStringLiteral("value %1").arg(v),
                 QStringLiteral("frame %1 of %2").arg(f->frameForValue()).arg(f->frameCount()));
    }
  }
  {
    const QPixmap strip = art("FieldRotation/frot_sld_ofs.png");
    // Covers both ends, the centre point 61 set below and its neighbour 62, so the detent can be
    // told from the first step beside it. The centre is given explicitly and is not the arithmetic
    // middle of 0 to 127.
    for (int v : {0, 61, 62, 127}) {
      Host host;
      auto* t = new CFaderTune(host.widget(), "offset");
      t->resize(110, 19);
      t->setThumbImage(strip);
      t->setSliderRange(QRect(0, 0, 110, 19));
      t->setRange(0, 127);
      t->setcenterPoint(61);
      t->setValue(v);
      sheet.tile(host.grab(t), QStringLiteral("tune %1").arg(v),
                 QStringLiteral("frame %1 of %2").arg(t->frameForValue()).arg(t->frameCount()));
    }
  }
}

}  // namespace

// The first two sheets sit in blocks of their own, so each one ends before the next is created on
// the same context; the last lives until the function returns. A QApplication must already exist,
// since every tile builds real widgets.
void renderImageStripPages(GalleryContext& context) {
  {
    ContactSheet sheet(context, QStringLiteral("imagestrip-buttons"),
                       QStringLiteral("Image-strip buttons, round key, radio set"));
    buttons(sheet);
  }
  {
    ContactSheet sheet(context, QStringLiteral("imagestrip-switches"),
                       QStringLiteral("Image-strip switches, combo box, knobs"));
    switches(sheet);
    knobs(sheet);
  }
  ContactSheet sheet(
      context, QStringLiteral("imagestrip-displays"),
      QStringLiteral("Value pop-ups, digit displays, surround panel, fields, faders"));
  displays(sheet);
  fields(sheet);
}

}  // namespace gallery
