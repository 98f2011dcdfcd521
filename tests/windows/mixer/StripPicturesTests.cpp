// The channel strips' pictures with the editor's artwork: the EQ thumbnail
// draws its curve over the strip's EQ section picture; the fader frame's scale
// keeps to the fader.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPair>
#include <QSet>
#include <algorithm>
#include <climits>
#include <memory>

#include "controls/LabelDisplay.h"
#include "controls/Popup.h"
#include "controls/TextSlider.h"
#include "graphs/EqCurve.h"
#include "model/ElementIds.h"
#include "resources/Resources.h"
#include "server/MemAPI.h"
#include "server/Utilities.h"
#include "shell/Fonts.h"
#include "tests/support/ControlsTestSupport.h"
#include "tests/support/FaderScaleCheck.h"
#include "tests/support/TextFit.h"
#include "tests/windows/mixer/MixerFixture.h"
#include "windows/aux/GEQCurve.h"
#include "windows/channel/SelectedChannel.h"
#include "windows/library/Library.h"
#include "windows/mixer/MainMixerLayerWindow.h"
#include "windows/mixer/SurroundEditor.h"
#include "windows/mixer/VireoMeterWindow.h"
#include "windows/patch/PatchMatrix.h"
#include "windows/mixer/StereoTool.h"

namespace {

class ArtworkEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { NS_Resources::initEditorArtwork(); }
};
[[maybe_unused]] ::testing::Environment* const g_artwork =
    ::testing::AddGlobalTestEnvironment(new ArtworkEnvironment);

class StripPictures : public MixerWindowFixture {
 protected:
  // The dot faces the strips' texts are drawn in, before any text is
  // measured (measures are remembered by face).
  void SetUp() override { ASSERT_TRUE(NS_Resources::registerEditorFonts()); }
  std::unique_ptr<MainMixerLayerWindow> open() { return MixerWindowFixture::open(true); }
};

// The part of the strip's EQ section picture under the curve.
QImage eqBackgroundOf(ChannelStrip& s) {
  return s.EQ->lookupPixmapInCache().copy(s.eq_curve->geometry()).toImage();
}

// The curve draws over the EQ section's picture of the strip's channel type,
// in a window built before it is shown (as at start-up and when a session is
// opened) as in one opened later, and after the strip changes type.
TEST_F(StripPictures, EqThumbnailsDrawOverTheSectionPicture) {
  auto first = open();
  for (int round = 0; round < 2; ++round) {
    auto w = round == 0 ? std::move(first) : open();
    setLayer(*w, 0);
    w->show();
    drain();
    const QImage eqInput = strip(*w, 0)->EQ->lookupPixmapInCache().toImage();
    for (int p : {0, 5, 16}) {
      ChannelStrip* s = strip(*w, p);
      ASSERT_FALSE(s->EQ->lookupPixmapInCache().isNull());
      EXPECT_EQ(s->eq_curve->backgroundPicture().toImage(), eqBackgroundOf(*s)) << p;
    }
    // Layer 2: AUX and bus strips have their own section pictures.
    setLayer(*w, 2);
    for (int p : {0, 8}) {
      ChannelStrip* s = strip(*w, p);
      EXPECT_EQ(s->eq_curve->backgroundPicture().toImage(), eqBackgroundOf(*s)) << p;
    }
    // Not the input strips' picture.
    EXPECT_NE(strip(*w, 0)->EQ->lookupPixmapInCache().toImage(), eqInput);
  }
}

// Under the curve every EQ section picture with an EQ has a box, as the compressor thumbnail
// has: a dark screen set off from the panel around it, so that a flat curve reads as a graph
// and not as a divider.
TEST_F(StripPictures, EqThumbnailsStandInABox) {
  const QRect field(2, 11, 33, 25);  // the curve's place in the section
  for (const char* name : {"InputEq", "StInEq", "AUXEq", "BusEq", "CS_Eq"}) {
    SCOPED_TRACE(name);
    const QImage eq =
        NS_Utilities::loadPixmap(QStringLiteral(":/images/%1.png").arg(QLatin1String(name)))
            .toImage();
    ASSERT_EQ(eq.size(), QSize(38, 36));
    auto grayAt = [&](int x, int y) { return qGray(eq.pixel(x, y)); };
    // The interior well below the panel beside it (the panel's column 1 and the row above).
    long inside = 0, beside = 0;
    for (int y = field.top() + 1; y < field.bottom(); ++y) {
      for (int x = field.left() + 1; x < field.right(); ++x) inside += grayAt(x, y);
      beside += grayAt(1, y);
    }
    const int rows = field.height() - 2;
    EXPECT_LE(inside / (rows * (field.width() - 2)) + 12, beside / rows);
    // Its frame: the box's top row stands out against the panel row above it.
    int edge = 0;
    for (int x = field.left() + 1; x < field.right(); ++x)
      edge += qAbs(grayAt(x, field.top()) - grayAt(x, field.top() - 1)) >= 12;
    EXPECT_GE(edge, field.width() - 4);
  }
}

// The fader frame's slot and ticks run along the fader's travel, as the fader
// sits in the frame: above the fader (behind the pan, the keys and the name
// field, where the remote layer's "DAW" stands) and below it the fader's
// columns show the plain panel, on every strip type.
TEST_F(StripPictures, FaderScaleKeepsToTheFadersTravel) {
  // The remote layer on the user-defined faders, which it shows.
  f.server->setIndParam(elem::kSetupRemote, 0, 0, 1, f.server->dirtyAllFlags(), ePostNone);
  auto w = open();
  const struct {
    int layer, position;
    const char* kind;
  } strips[] = {
      {0, 0, "input"}, {0, 16, "stereo input"}, {2, 0, "AUX"}, {2, 8, "bus"}, {3, 0, "remote"}};
  for (const auto& c : strips) {
    SCOPED_TRACE(c.kind);
    setLayer(*w, c.layer);
    ChannelStrip* s = strip(*w, c.position);
    const QImage frame = s->Fader->lookupPixmapInCache().toImage();
    ASSERT_EQ(frame.size(), s->Fader->size());
    const QRect fader = s->fader->geometry();
    // The slot is there, darker than the panel beside the fader.
    const QPoint middle = fader.center();
    EXPECT_LT(qGray(frame.pixel(middle)), qGray(frame.pixel(2, middle.y())));
    for (int y = 0; y < frame.height(); ++y) {
      if (y >= fader.top() && y <= fader.bottom()) continue;
      for (int x = fader.left(); x <= fader.right(); ++x)
        ASSERT_EQ(frame.pixel(x, y), frame.pixel(2, y)) << x << "," << y;
    }
  }
}

// A remote strip without a fader (a DAW target) shows neither the empty
// slot nor the scale: along the fader's travel its section is plain panel.
TEST_F(StripPictures, RemoteStripsWithoutAFaderShowNoSlotOrScale) {
  f.server->setIndParam(elem::kSetupRemote, 0, 0, 2, f.server->dirtyAllFlags(), ePostNone);
  auto w = open();
  setLayer(*w, 3);
  for (int p : {0, 15}) {
    SCOPED_TRACE(p);
    ChannelStrip* s = strip(*w, p);
    ASSERT_TRUE(s->fader->isHidden());
    const QImage shown = s->Fader->grab().toImage();
    const QRect fader = s->fader->geometry();
    for (int y = fader.top(); y <= fader.bottom(); ++y)
      for (int x = 3; x <= fader.right(); ++x)
        ASSERT_EQ(shown.pixel(x, y), shown.pixel(2, y)) << x << "," << y;
  }
}

// The remote strips' numbers side by side share one face: "RMT-1" takes the narrow face that
// "RMT-16" needs in its 37-pixel field.
TEST_F(StripPictures, RemoteStripNumbersShareOneFace) {
  f.server->setIndParam(elem::kSetupRemote, 0, 0, 2, f.server->dirtyAllFlags(), ePostNone);
  auto w = open();
  setLayer(*w, 3);
  const QFont wide = strip(*w, 15)->chIndex_display->drawingFont();
  ASSERT_EQ(strip(*w, 15)->chIndex_display->text(), QStringLiteral("RMT-16"));
  for (int p = 0; p < 15; ++p)
    EXPECT_EQ(strip(*w, p)->chIndex_display->drawingFont(), wide)
        << strip(*w, p)->chIndex_display->text().toStdString();
  // Back on an input layer the numbers take their own face again.
  setLayer(*w, 0);
  EXPECT_EQ(strip(*w, 0)->chIndex_display->drawingFont(), strip(*w, 0)->chIndex_display->font());
}

// The strips' scales mark their faders' levels where the caps show them: inputs and stereo
// inputs to +10 dB, AUX and buses to 0 dB. The ticks stand on either side of the slot, the left
// ones across the column four left of the slot.
TEST_F(StripPictures, TheStripScalesMarkEveryLevelWhereTheCapShowsIt) {
  auto w = open();
  // A level whose figure is left out has no tick (on the +10 dB strips -60 stands five rows
  // over off, too near for its figure).
  const fader_scale::Scale toTen = fader_scale::toTen();
  const struct {
    int layer, position;
    const char* kind;
    fader_scale::Scale scale;
  } strips[] = {{0, 0, "input", toTen},
                {0, 16, "stereo input", toTen},
                {2, 0, "AUX", fader_scale::toZero()},
                {2, 8, "bus", fader_scale::toZero()}};
  for (const auto& c : strips) {
    SCOPED_TRACE(c.kind);
    setLayer(*w, c.layer);
    ChannelStrip* s = strip(*w, c.position);
    CFader& fader = *s->fader;
    // Every tick crosses the column three left of the slot, under the cap's path.
    fader_scale::expectIndexLineOnEveryTick(fader, s->Fader->lookupPixmapInCache().toImage(),
                                            fader.pos(), fader.x() + 6, c.scale, *s->fader_display);
  }
}

// The master section's scale marks the stereo fader's levels, 0 dB at its top, where the cap
// shows them.
TEST_F(StripPictures, TheMasterScaleMarksEveryLevelWhereTheCapShowsIt) {
  StereoTool tool(nullptr);
  tool.postInitialize(*f.server);
  drain();
  const QImage background =
      NS_Utilities::loadPixmap(QStringLiteral(":/images/Vireo-master.png")).toImage();
  ASSERT_FALSE(background.isNull());
  const CFader& fader = *tool.master_stereo_fader;
  fader_scale::expectIndexLineOnEveryTick(*tool.master_stereo_fader, background, fader.pos(),
                                          fader.geometry().right() + 2, fader_scale::toZero(),
                                          *tool.fader_display);
}

// Every channel name a strip shows, on every layer (the stereo inputs with
// either key, the remote layer aimed at a DAW and as the user-assignable
// layer of the twelve group masters), as the strip draws it: the whole name,
// its ink two columns clear of each side of its field, so that the names of
// neighbouring strips never run together.
TEST_F(StripPictures, EveryChannelNameIsWholeAndStandsApartFromItsNeighbours) {
  const auto write = [&](int element, int param, int channel, int value) {
    f.server->setIndParam(element, param, channel, value, f.server->dirtyAllFlags(), ePostNone);
  };
  write(elem::kSetupUserAssignLayer, 0, 0, 1);
  for (int p = 0; p < 12; ++p) write(elem::kUserAssignableLayer, p, 1, 125 + p);
  QSet<QString> seen;
  for (int remote : {2, 5})
    for (int key : {0, 1}) {
      write(elem::kSetupRemote, 0, 0, remote);
      for (int k = 38; k <= 41; ++k) write(elem::kBackupKeySelect, k, 0, key);
      auto w = open();
      for (int layer = 0; layer < 4; ++layer) {
        setLayer(*w, layer);
        for (int p = 0; p < 20; ++p) {
          CLabelDisplay* field = strip(*w, p)->chIndex_display;
          const QString name = field->text();
          SCOPED_TRACE(QStringLiteral("layer %1 position %2 '%3'")
                           .arg(layer)
                           .arg(p)
                           .arg(name)
                           .toStdString());
          ASSERT_FALSE(name.isEmpty());
          seen.insert(name);
          EXPECT_EQ(field->drawnText(), name);
          // White dots on black: the columns the name inks.
          const QImage drawn = field->grab().toImage();
          int left = drawn.width(), right = -1;
          for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
              if (qGray(drawn.pixel(x, y)) > 128) {
                left = qMin(left, x);
                right = qMax(right, x);
              }
          ASSERT_GE(right, 0);
          EXPECT_GE(left, 2);
          EXPECT_LE(right, drawn.width() - 3);
        }
      }
    }
  for (const char* name : {"RMT-16", "GroupT", "ST4R", "AUX8", "BUS8", "32"})
    EXPECT_TRUE(seen.contains(QLatin1String(name))) << name;
}

// The columns a text inks in a grabbed picture: the pixels of its own colour.
QPair<int, int> inkColumns(const QImage& img, const QRect& r, QRgb ink) {
  int left = INT_MAX, right = -1;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.pixel(x, y) == ink) {
        left = qMin(left, x);
        right = qMax(right, x);
      }
  return {left, right};
}

// The strips' read-outs side by side, as the layer window lays the strips 37
// pixels apart: every read-out's text keeps two clear columns of its own cell
// on each side (a level three, all sliders of a row in one face) (the cell ends where the
// neighbour's first column lies over it), and the seam between two strips stands out against both
// cells' ground, filled read-outs included.
TEST_F(StripPictures, EveryReadoutStandsInItsOwnCellWithASeamBetween) {
  auto w = open();
  setLayer(*w, 0);
  w->show();
  QWidget* group = w->group();
  const int n = group->findChildren<ChannelStrip*>().size();
  ASSERT_EQ(n, 20);
  // Pan from left to right over the strips (the centre in the middle),
  // faders from off to the top.
  bool centre = false;
  for (int p = 0; p < n; ++p) {
    ChannelStrip* s = strip(*w, p);
    s->pan->setValue(p == 9 ? 63 : p * 127 / (n - 1));
    s->fader->setValue(p * 255 / (n - 1));
    centre = centre || s->display_common->text() == QLatin1String("Center");
    // The gate and delay read-outs at their widest values, side by side: the
    // lowest threshold, the longest delay and the values between.
    CTextSlider* gate = s->routingTextSlider;
    gate->setValue(p % 3 == 0 ? gate->minimum() : (p % 3 == 1 ? -260 : gate->maximum()));
    CTextSlider* delay = s->delayTextSlider;
    delay->setValue(p % 2 == 0 ? delay->maximum() : delay->maximum() - 1);
  }
  EXPECT_TRUE(centre);
  drain();
  const QImage img = group->grab().toImage();
  const char* const readouts[] = {"sourcePopup",     "sourcePopup_2",   "routingTextSlider",
                                  "delayTextSlider", "chIndex_display", "display_common",
                                  "fader_display"};
  int checked = 0;
  for (int p = 0; p < n; ++p) {
    ChannelStrip* s = strip(*w, p);
    // The strip's columns that show: the last lies under the next strip.
    const int shownRight =
        qMin(s->x() + s->width() - 1, p + 1 < n ? strip(*w, p + 1)->x() - 1 : group->width() - 1);
    for (const char* name : readouts) {
      auto* field = s->findChild<QWidget*>(QLatin1String(name));
      ASSERT_NE(field, nullptr) << name;
      if (!field->isVisibleTo(group)) continue;
      QRect cell(field->mapTo(group, QPoint(0, 0)), field->size());
      cell.setRight(qMin(cell.right(), shownRight));
      const QRgb ink = field->palette().color(field->foregroundRole()).rgb();
      const QPair<int, int> cols = inkColumns(img, cell, ink);
      SCOPED_TRACE(QStringLiteral("strip %1 %2").arg(p).arg(QLatin1String(name)).toStdString());
      ASSERT_GE(cols.second, 0);
      ++checked;
      // Every value keeps at least two clear columns, a slider's in the one face its widest
      // value takes, a gate threshold and a level near unity their unit.
      auto* slider = qobject_cast<CTextSlider*>(field);
      const int clear = slider ? CTextSlider::kLeastClearColumns : 2;
      if (field == s->fader_display) {
        auto* level = qobject_cast<CLabelDisplay*>(field);
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(level->drawnText().endsWith(QLatin1String("dB")))
            << level->drawnText().toStdString();
      }
      EXPECT_GE(cols.first, cell.left() + clear);
      EXPECT_LE(cols.second, cell.right() - clear);
      // A value stands centred by its ink: as many clear columns to each frame line, give or
      // take the odd one, not two nearer the left one.
      if (slider || qobject_cast<CLabelDisplay*>(field)) {
        const int lean = (cell.right() - cols.second) - (cols.first - cell.left());
        EXPECT_LE(qAbs(lean), 1) << cols.first << ".." << cols.second;
      }
      if (slider) {
        if (qstrcmp(name, "routingTextSlider") == 0) {
          EXPECT_EQ(slider->drawnText(), slider->valueText());
        }
        auto* first = strip(*w, 0)->findChild<CTextSlider*>(QLatin1String(name));
        EXPECT_EQ(slider->drawingFont(), first->drawingFont());
      }
      // The values (gate, delay, pan and level) stand on a plate of the read-outs' ground,
      // the sliders' as the labels'.
      const bool value = field == s->routingTextSlider || field == s->delayTextSlider ||
                         field == s->display_common || field == s->fader_display;
      if (value) {
        for (int y = cell.top(); y <= cell.bottom(); ++y)
          EXPECT_EQ(QColor(img.pixel(cell.left(), y)), QColor(49, 50, 119))
              << cell.left() << "," << y;
      }
      if (p == 0) continue;
      // The seam: the strip's first column, against the ground on either side; between two
      // values' plates a light rule, as a dark one reads as part of the dark ground.
      const int seam = s->x();
      for (int y = cell.top(); y <= cell.bottom(); ++y) {
        const int line = qGray(img.pixel(seam, y));
        for (int x : {seam - 1, seam + 1}) {
          // A text's dot, or a section's edge line running into the seam.
          if (img.pixel(x, y) == ink || img.pixel(x, y) == img.pixel(seam, y)) continue;
          EXPECT_GE(qAbs(line - qGray(img.pixel(x, y))), 24) << x << "," << y;
          if (value) {
            EXPECT_GE(line - qGray(img.pixel(x, y)), 48) << x << "," << y;
          }
        }
      }
    }
  }
  EXPECT_GE(checked, 7 * 16);
  // The name field, empty or not, is sunk into the panel: a dark edge above it, a light one
  // under it (beside the fader) and right of it, where the next strip's seam runs.
  const int plate = qGray(QColor(49, 50, 119).rgb());
  for (int p = 0; p + 1 < n; ++p) {
    ChannelStrip* s = strip(*w, p);
    const QRect name(s->chName_display->mapTo(group, QPoint(0, 0)), s->chName_display->size());
    const int faderLeft = s->fader->mapTo(group, QPoint(0, 0)).x();
    SCOPED_TRACE(p);
    for (int x = name.left(); x < faderLeft; ++x) {
      EXPECT_LE(qGray(img.pixel(x, name.top() - 1)), plate - 24) << x;
      EXPECT_GE(qGray(img.pixel(x, name.bottom() + 1)), plate + 48) << x;
    }
    for (int y = name.top(); y <= name.bottom(); ++y)
      EXPECT_GE(qGray(img.pixel(strip(*w, p + 1)->x(), y)), plate + 48) << y;
  }
  // The widest texts the two filled read-outs show keep two clear columns of their cell as
  // well: levels and the surround pad's position, a word and numbers that is no single value.
  ChannelStrip* s = strip(*w, 1);
  const char* const widest[] = {"-26.0dB", "-1.00dB", "-96.00dB", "-108.90dB",
                                "L30 F40", "R63 R63", "L63 F63",  "Center"};
  for (CLabelDisplay* field : {s->display_common, s->fader_display}) {
    const QRect cell(field->mapTo(group, QPoint(0, 0)), field->size());
    const QRgb ink = field->palette().color(field->foregroundRole()).rgb();
    for (const char* text : widest) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(field->objectName(), text).toStdString());
      field->setText(QLatin1String(text));
      const QPair<int, int> cols = inkColumns(group->grab().toImage(), cell, ink);
      ASSERT_GE(cols.second, 0);
      EXPECT_GE(cols.first, cell.left() + 2);
      EXPECT_LE(cols.second, cell.right() - 2);
      const int lean = (cell.right() - cols.second) - (cols.first - cell.left());
      EXPECT_LE(qAbs(lean), 1) << cols.first << ".." << cols.second;
      // A position keeps both its words, four clear columns apart or more (a narrower space
      // where a full one does not fit): three more than between its letters, as the surround
      // editor writes it.
      if (!QByteArray(text).contains(' ')) continue;
      EXPECT_EQ(field->drawnText(), QLatin1String(text));
      const QImage img = group->grab().toImage();
      int widestGap = 0;
      for (int x = cols.first, gap = 0; x <= cols.second; ++x) {
        gap = inkColumns(img, QRect(x, cell.top(), 1, cell.height()), ink).second < 0 ? gap + 1 : 0;
        widestGap = qMax(widestGap, gap);
      }
      EXPECT_GE(widestGap, 4);
    }
  }
  // The levels that keep their unit read in one face along the row, with three clear columns
  // at each side: "0.00dB" beside "-1.00dB" in the same face.
  const QRect cell(s->fader_display->mapTo(group, QPoint(0, 0)), s->fader_display->size());
  const QRgb ink = s->fader_display->palette().color(s->fader_display->foregroundRole()).rgb();
  QSet<QString> faces;
  for (const char* text : {"0.00dB", "-1.00dB", "-2.50dB", "10.00dB", "-9.95dB"}) {
    SCOPED_TRACE(text);
    s->fader_display->setText(QLatin1String(text));
    EXPECT_EQ(s->fader_display->drawnText(), QLatin1String(text));
    faces << s->fader_display->drawingFont().family();
    const QPair<int, int> cols = inkColumns(group->grab().toImage(), cell, ink);
    EXPECT_GE(cols.first, cell.left() + 3);
    EXPECT_LE(cols.second, cell.right() - 3);
  }
  EXPECT_EQ(faces.size(), 1);
}

// The master section's scene display keeps a clear row from the sound mode
// keys above it (33 x 11 at y 359): its well does not begin right under them.
TEST_F(StripPictures, TheSceneDisplayKeepsClearOfTheModeKeys) {
  const QImage background =
      NS_Utilities::loadPixmap(QStringLiteral(":/images/Vireo-master.png")).toImage();
  ASSERT_FALSE(background.isNull());
  for (int y : {370, 371})
    for (int x = 4; x <= 72; ++x)
      ASSERT_EQ(background.pixel(x, y), background.pixel(3, y)) << x << "," << y;
}

// The scene display names itself inside its well, under the number: as the
// window draws them (20-pixel digits), two clear rows between the digits and
// the name, and the name inside the display's field, not in the rows
// between it and the SELECT key below, where it would name the key.
TEST_F(StripPictures, TheSceneNumberAndItsNameStandApartInsideTheDisplay) {
  StereoTool tool(nullptr);
  EditorFonts::raiseWindowFonts(&tool);
  tool.postInitialize(*f.server);
  drain();
  const QImage img = tool.m_container->grab().toImage();
  const QRect field = tool.scene_display->geometry();
  const QRgb digit = tool.scene_display->palette().color(QPalette::WindowText).rgb();
  int digitsBottom = -1;
  for (int y = field.top(); y <= field.bottom(); ++y)
    for (int x = field.left(); x <= field.right(); ++x)
      if (img.pixel(x, y) == digit) digitsBottom = y;
  ASSERT_GE(digitsBottom, field.top());
  // The well's ground: the most common colour of the row under the digits.
  const QRgb ground = img.pixel(field.left() + 2, digitsBottom + 1);
  for (int y = digitsBottom + 1; y <= digitsBottom + 2; ++y)
    for (int x = field.left() + 1; x < field.right(); ++x)
      EXPECT_EQ(img.pixel(x, y), ground) << x << "," << y;
  int nameRows = 0;
  for (int y = digitsBottom + 3; y <= field.bottom(); ++y) {
    bool inked = false;
    for (int x = field.left() + 1; x < field.right(); ++x)
      inked = inked || img.pixel(x, y) != ground;
    nameRows += inked;
  }
  EXPECT_GE(nameRows, 5);
}

// The surround editor's bus labels stand centred by their ink in their black
// boxes, across and down, with at least two clear pixels on every side, in
// every mode.
TEST_F(StripPictures, TheSurroundBusLabelsStandInsetInTheirBoxes) {
  for (int layout = 0; layout < 3; ++layout)
    for (int bus = 0; bus < 8; ++bus)
      f.server->setIndParam(elem::kSetupSurrBusAssign, layout, bus, bus < 4 + 2 * layout ? bus : 0,
                            f.server->dirtyAllFlags(), ePostNone);
  SurroundEditor editor;
  EditorFonts::raiseWindowFonts(&editor);
  f.server->assignServerChannel(&editor, 0);
  editor.postInitialize(*f.server);
  int shown = 0;
  for (int mode = 1; mode <= 3; ++mode) {
    f.server->setIndParam(elem::kSceneSurroundMode, 0, 0, mode, f.server->dirtyAllFlags(),
                          ePostNone);
    editor.stereoModeChange(mode);
    drain();
    for (QLabel* l :
         {editor.txt_L, editor.txt_C, editor.txt_R, editor.txt_Ls, editor.txt_Bs, editor.txt_Rs}) {
      if (l->isHidden()) continue;
      SCOPED_TRACE(QStringLiteral("mode %1 '%2'").arg(mode).arg(l->text()).toStdString());
      ++shown;
      const QImage img = l->grab().toImage();
      const QRgb ink = l->palette().color(l->foregroundRole()).rgb();
      const QPair<int, int> cols = inkColumns(img, img.rect(), ink);
      ASSERT_GE(cols.second, 0);
      const int left = cols.first, right = img.width() - 1 - cols.second;
      int top = -1, bottom = -1;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
          if (img.pixel(x, y) == ink) {
            if (top < 0) top = y;
            bottom = img.height() - 1 - y;
          }
      EXPECT_GE(qMin(left, right), 2) << left << " " << right;
      EXPECT_LE(std::abs(left - right), 1) << left << " " << right;
      EXPECT_GE(qMin(top, bottom), 2) << top << " " << bottom;
      EXPECT_LE(std::abs(top - bottom), 1) << top << " " << bottom;
    }
  }
  EXPECT_EQ(shown, 4 + 5 + 6);
}

// The name tables a grid shows besides the list it holds: the tables its
// window gives it by the pair modes of the channels it serves.
QList<int> tablesBesides(const QString& popup) {
  if (popup.startsWith(QLatin1String("ep_")))
    return popup.contains(QLatin1String("insert")) ? QList<int>{20, 21, 22, 23}
                                                   : QList<int>{2100, 2101, 2102, 2103};
  if (popup == QLatin1String("cPopup7")) return {50, 51};
  if (popup == QLatin1String("se_channelPopup")) return {130, 131};
  if (popup == QLatin1String("popupMenu_2")) return {1000, 1001, 1002, 1010, 1011, 1012};
  return {};
}

// Every name of every grid pop-up of every window, at the cell size and in
// the face its window gives it: each window made once (the strips and the
// Selected Channel window bound, as their lists come with the binding), the
// window fonts raised as the window manager raises them, and each grid with
// its own list and every name table its window switches it to. Every cell
// shows its whole name in whole dots, glyphs apart, its ink a clear column
// inside the cell's frame on each side; and no two names of a grid read
// alike. Computed from the fitted cells, not drawn.
TEST_F(StripPictures, EveryNameOfEveryGridShowsWholeInItsCell) {
  auto mixer = open();
  setLayer(*mixer, 0);
  std::vector<std::unique_ptr<QWidget>> windows;
  windows.push_back(std::make_unique<VireoMeterWindow>());
  windows.push_back(std::make_unique<SurroundEditor>());
  windows.push_back(std::make_unique<GEQCurve>());
  windows.push_back(std::make_unique<PatchMatrix>());
  windows.push_back(std::make_unique<Library>());
  auto selected = std::make_unique<SelectedChannel>();
  selected->postInitialize(*f.server);
  windows.push_back(std::move(selected));
  for (auto& w : windows) EditorFonts::raiseWindowFonts(w.get());

  QList<CPopup*> popups = strip(*mixer, 0)->findChildren<CPopup*>();
  for (auto& w : windows) popups += w->findChildren<CPopup*>();
  QSet<QString> checked;
  int grids = 0;
  for (CPopup* popup : popups) {
    QList<QStringList> lists{popup->labelList()};
    for (int table : tablesBesides(popup->objectName())) {
      QStringList names;
      f.server->stringTable(table, names);
      ASSERT_FALSE(names.isEmpty()) << table;
      lists << names;
    }
    for (const QStringList& names : lists) {
      if (names.isEmpty()) continue;
      const QString key = QStringLiteral("%1|%2x%3|")
                              .arg(popup->font().key())
                              .arg(popup->labelSize().width())
                              .arg(popup->labelSize().height()) +
                          names.join(QLatin1Char(';'));
      if (checked.contains(key)) continue;
      checked.insert(key);
      ++grids;
      SCOPED_TRACE(QStringLiteral("%1 in %2, cells %3 x %4")
                       .arg(popup->objectName(), popup->window()->metaObject()->className())
                       .arg(popup->labelSize().width())
                       .arg(popup->labelSize().height())
                       .toStdString());
      CPopupItem grid(popup, names, nullptr);
      ASSERT_EQ(grid.labelCount(), names.size());
      QSet<QString> shown;
      for (int i = 0; i < grid.labelCount(); ++i) {
        CPopupLabel* cell = grid.label(i);
        ASSERT_TRUE(cell);
        const QString text = cell->drawnText();
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_EQ(text, names[i]);
        EXPECT_FALSE(shown.contains(text)) << text.toStdString();
        shown.insert(text);
        const QFont face = cell->font();
        if (EditorFonts::isDotFace(face)) {
          EXPECT_EQ(face.pixelSize() % 10, 0);
        }
        EXPECT_TRUE(EditorFonts::glyphsApart(face, text));
        // The cell's frame is its outer pixel: the ink keeps a clear
        // column inside it on each side.
        const QRect r(QPoint(0, 0), cell->size());
        const QRect ink =
            inkOfDrawnText(face, EditorFonts::wholePixelRect(r, Qt::AlignCenter, face, text),
                           Qt::AlignCenter, text);
        EXPECT_TRUE(r.adjusted(2, 1, -2, -1).contains(ink))
            << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
      }
      // The closed field shows the chosen name, shortened where it must
      // (number and side kept): no two names read alike there either.
      const QString chosen = popup->text();
      QHash<QString, QString> field;
      for (const QString& name : names) {
        popup->setText(name);
        const QString text = popup->drawnText();
        const QFont face = popup->drawingFont();
        SCOPED_TRACE(QStringLiteral("field '%1' as '%2'").arg(name, text).toStdString());
        EXPECT_TRUE(!field.contains(text) || field.value(text) == name)
            << field.value(text).toStdString();
        field.insert(text, name);
        EXPECT_TRUE(EditorFonts::glyphsApart(face, text));
        const QRect r = popup->rect();
        const QRect ink =
            inkOfDrawnText(face, EditorFonts::wholePixelRect(r, Qt::AlignCenter, face, text),
                           Qt::AlignCenter, text);
        EXPECT_TRUE(r.adjusted(1, 0, -1, 0).contains(ink))
            << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
      }
      popup->setText(chosen);
    }
  }
  // The strips' input and direct-out grids, the Selected Channel window's
  // grids, the meter window's, the surround editor's, the graphic EQ's, the
  // effect page's, the library's.
  EXPECT_GE(grids, 20);
}

}  // namespace
