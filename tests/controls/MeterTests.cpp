// Segment meters, their rows, the threshold meter and the image-strip meter,
// driven by meter data through the real server and its meter hub.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <climits>
#include <memory>

#include "controls/Meter.h"
#include "controls/PixmapMeter.h"
#include "controls/ThresholdMeter.h"
#include "model/ElementIds.h"
#include "protocol/MeterHub.h"
#include "tests/controls/MeterTestSupport.h"

namespace {

const QColor kLevelColour(220, 60, 40);
const QColor kReductionColour(60, 200, 80);
const QString kChannelMeter = QStringLiteral("FEkMeterInputRaw/kMeterChannel");
const QString kCompGR = QStringLiteral("FEkMeterInputRaw/kMeterCompGR");
const QString kGateGR = QStringLiteral("FEkMeterInputRaw/kMeterGateGR");
// These rows go into the meter messages, while meters are bound by the address names above; both
// must mean the same meter or a delivery never arrives.
enum { kInputMeters = elem::kMeterInputRaw, kChannelRow = 0, kCompGRRow = 3, kGateGRRow = 5 };

// Both ends are included, and a start beyond the end gives an empty list: range(72, 71) stands for
// a meter with no lit row.
QVector<int> range(int from, int to) {
  QVector<int> v;
  for (int i = from; i <= to; ++i) v << i;
  return v;
}

// Builds bound segment meters on the window of a MeterFixture, which is their parent and deletes
// those a test has not deleted itself.
class Meters : public ::testing::Test {
 protected:
  CMeter* meter(const QString& address, int strip, const QPixmap& image,
                CMeter::meterChMode mode = CMeter::anyCh) {
    auto* m = new CMeter(f.window.get(), "meter");
    m->setMeterImage(image);
    m->setChMode(mode);
    m->setNamedAddress(address);
    // Binding comes last because it subscribes with the address and mode set by then, and a
    // connected meter ignores a later setChMode.
    f.server->assignServerChannel(m, strip);
    return m;
  }
  MeterFixture f;
};

TEST_F(Meters, TwelveSegmentsLightByTheirThresholds) {
  CMeter* m = meter(kChannelMeter, 3, solid(7, 72, kLevelColour));
  EXPECT_TRUE(m->isVertical());
  EXPECT_EQ(m->size(), QSize(7, 72));
  EXPECT_EQ(m->maximum(), 12);
  // Twelve segments share 72 rows, 6 each, and fill from the bottom: 11 lit segments leave 72 - 11
  // * 6 = 6 rows dark, so the first lit row is 6. Levels 2051 and 2052 sit on either side of the
  // first threshold.
  const struct {
    int level, lit, firstRow;
  } cases[] = {{2051, 0, 72}, {2052, 1, 66}, {4095, 11, 6}, {8191, 12, 0}};
  for (const auto& c : cases) {
    f.deliver(kInputMeters, kChannelRow, 3, c.level);
    EXPECT_EQ(m->value(), c.lit) << c.level;
    EXPECT_EQ(litRows(m->picture(), kLevelColour), range(c.firstRow, 71)) << c.level;
  }
}

TEST_F(Meters, HorizontalAndPoints32MetersHaveThirtyTwoSegments) {
  // A picture wider than tall makes the meter horizontal and gives it 32 segments; 320 columns are
  // 10 to a segment, so one lit segment covers columns 0 to 9.
  CMeter* h = meter(kChannelMeter, 0, solid(320, 7, kLevelColour));
  EXPECT_FALSE(h->isVertical());
  EXPECT_EQ(h->maximum(), 32);
  f.deliver(kInputMeters, kChannelRow, 0, 1031);
  EXPECT_EQ(h->value(), 1);
  EXPECT_EQ(litColumns(h->picture(), kLevelColour), range(0, 9));
  f.deliver(kInputMeters, kChannelRow, 0, 1030);
  EXPECT_EQ(h->value(), 0);

  CMeter* v = meter(kChannelMeter, 1, solid(10, 100, kLevelColour));
  EXPECT_EQ(v->size(), QSize(10, 100));
  EXPECT_EQ(v->maximum(), 12);
  // A vertical meter starts with 12 segments, and this mode swaps in the 32-segment thresholds:
  // 1031 lights one segment here, while the 12-segment table needs 2052.
  v->setPoints32Mode(true);
  EXPECT_EQ(v->maximum(), 32);
  f.deliver(kInputMeters, kChannelRow, 1, 1031);
  EXPECT_EQ(v->value(), 1);
}

TEST_F(Meters, ReductionModeLightsFromTheTopAndSwapsItsImage) {
  auto* m = new CMeter(f.window.get(), "gr");
  m->setMeterImage(solid(7, 72, kLevelColour));
  m->setReductionImage(solid(7, 72, kReductionColour));
  m->setReductionMode(true);
  m->setNamedAddress(kCompGR);
  f.server->assignServerChannel(m, 2);
  // Reset: the resting level 65535 lights nothing (the top segment never is).
  EXPECT_EQ(m->value(), 12);
  EXPECT_TRUE(litRows(m->picture(), kReductionColour).isEmpty());
  f.deliver(kInputMeters, kCompGRRow, 2, 8191);  // no reduction
  EXPECT_EQ(m->value(), 11);
  EXPECT_TRUE(litRows(m->picture(), kReductionColour).isEmpty());
  // In this mode the value falls as the reduction grows: 12 at rest, 11 at 8191 and 0 at 3330,
  // where rows 7 to 71 are lit and the seven rows above stay dark.
  f.deliver(kInputMeters, kCompGRRow, 2, 3330);
  EXPECT_EQ(m->value(), 0);
  EXPECT_EQ(litRows(m->picture(), kReductionColour), range(7, 71));
  EXPECT_TRUE(m->classifyState().endsWith(QLatin1String("reduction")));

  // Leaving reduction mode brings the level image and the 12-point table back.
  m->setReductionMode(false);
  EXPECT_EQ(m->table(), CMeter::s_db48);
  EXPECT_EQ(m->value(), 0);
  // A null data pointer comes first to show that the meter still takes the real delivery after it,
  // where 4095 lights 11 segments, rows 6 to 71.
  m->process(nullptr, eProcessChanged, 0);
  UINT8 d[4];
  MeterFixture::bytes(4095, 0, d);
  m->process(d, eProcessChanged, 0);
  EXPECT_EQ(litRows(m->picture(), kLevelColour), range(6, 71));
  EXPECT_TRUE(litRows(m->picture(), kReductionColour).isEmpty());
}

TEST_F(Meters, HeldPeakMarksOneSegment) {
  f.server->setIndParam(elem::kSetupMeterSetup, 6, 0, 1, f.server->dirtyAllFlags(), ePostNone);
  f.settle();
  CMeter* m = meter(kChannelMeter, 4, solid(7, 72, kLevelColour));
  f.deliver(kInputMeters, kChannelRow, 4, 3074);
  f.deliver(kInputMeters, kChannelRow, 4, 2563);
  EXPECT_EQ(m->level(), 2563);
  EXPECT_EQ(m->peak(), 3074);
  EXPECT_EQ(m->peakCount(), 4);
  // 3074 reaches four segments and 2563 two. The level fills rows 60 to 71, the peak marks only
  // the fourth segment, rows 48 to 53, and the third, rows 54 to 59, stays dark.
  EXPECT_EQ(litRows(m->picture(), kLevelColour), range(48, 53) + range(60, 71));

  // A peak below the level draws no mark.
  UINT8 d[4];
  MeterFixture::bytes(3074, 2563, d);
  m->process(d, eProcessChanged, 0);
  EXPECT_EQ(litRows(m->picture(), kLevelColour), range(48, 71));
}

TEST_F(Meters, ChannelModeChoosesThePairsChannel) {
  // Each mode picks its own channel of the pair 4 and 5, whichever of the two strips is assigned:
  // evenCh turns strip 5 into 4, oddCh turns strip 4 into 5.
  CMeter* even = meter(kChannelMeter, 5, solid(7, 72, kLevelColour), CMeter::evenCh);
  CMeter* odd = meter(kChannelMeter, 4, solid(7, 72, kLevelColour), CMeter::oddCh);
  EXPECT_EQ(even->subscribedChannel(), 4);
  EXPECT_EQ(odd->subscribedChannel(), 5);
  f.deliver(kInputMeters, kChannelRow, 4, 4095);
  EXPECT_EQ(even->value(), 11);
  EXPECT_EQ(odd->value(), 0);
  // A connected meter keeps its mode.
  even->setChMode(CMeter::anyCh);
  EXPECT_EQ(even->chMode(), CMeter::evenCh);
}

TEST_F(Meters, OnlineChangesEmptyAndEndedSubscriptionsReturnToZero) {
  TMeterObserverProxy* hub = f.hub();
  ASSERT_NE(hub, nullptr);
  const int before = hub->subscriptions();
  std::vector<CMeter*> meters;
  for (int ch = 0; ch < 3; ++ch)
    meters.push_back(meter(kChannelMeter, ch, solid(7, 72, kLevelColour)));
  auto* gr = new CMeter(f.window.get(), "gr");
  gr->setReductionMode(true);
  gr->setNamedAddress(kCompGR);
  f.server->assignServerChannel(gr, 0);
  EXPECT_EQ(hub->subscriptions(), before + 4);
  for (int ch = 0; ch < 3; ++ch) f.send(kInputMeters, kChannelRow, ch, 4095);
  f.send(kInputMeters, kCompGRRow, 0, 3330);
  f.update();
  for (CMeter* m : meters) EXPECT_EQ(m->value(), 11);
  EXPECT_EQ(gr->value(), 0);

  f.server->setOnline(false);
  for (CMeter* m : meters) EXPECT_EQ(m->value(), 0);
  // Going offline returns the meters to rest, and rest differs by mode: 0 for the level meters, 12
  // for the reduction meter, which lights nothing there.
  EXPECT_EQ(gr->value(), 12);

  // Binding again to another strip moves the subscription; destruction ends it.
  f.server->assignServerChannel(meters[0], 7);
  EXPECT_EQ(meters[0]->subscribedChannel(), 7);
  // The old subscription must go when the new one comes; a leftover would make this before + 5.
  EXPECT_EQ(hub->subscriptions(), before + 4);
  for (CMeter* m : meters) delete m;
  delete gr;
  EXPECT_EQ(hub->subscriptions(), before);
}

TEST_F(Meters, UnresolvedStripsKeepTheMeterUpToStrip58) {
  // The input meter element has 40 channels: strip 45 does not resolve.
  CMeter* shown = meter(kChannelMeter, 45, solid(7, 72, kLevelColour));
  // An unresolved strip leaves the meter connected and visible with channel -1, so no channel
  // feeds it; strip 60 is beyond the limit and hides the meter.
  EXPECT_TRUE(shown->isConnected());
  EXPECT_FALSE(shown->isHidden());
  EXPECT_EQ(shown->subscribedChannel(), -1);
  CMeter* hidden = meter(kChannelMeter, 60, solid(7, 72, kLevelColour));
  EXPECT_TRUE(hidden->isHidden());
}

TEST_F(Meters, OtherOperationsAndTheWheelChangeNothing) {
  CMeter* m = meter(kChannelMeter, 6, solid(7, 72, kLevelColour));
  f.deliver(kInputMeters, kChannelRow, 6, 3074);
  ASSERT_EQ(m->value(), 4);
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  QDataStream s(&buffer);
  // For these operations the data pointer leads to a stream instead of four level bytes; the
  // buffer staying empty shows that copying wrote nothing.
  for (int op : {eProcessDefault, eProcessPaste, eProcessCopy, eProcessAltDefault}) {
    m->process(reinterpret_cast<const UINT8*>(&s), op, 0);
    EXPECT_EQ(m->value(), 4);
  }
  EXPECT_EQ(buffer.size(), 0);
  EXPECT_FALSE(sendWheel(m, 120, QPoint(3, 30)));
  EXPECT_EQ(m->value(), 4);
  EXPECT_EQ(m->numDefaultKind(), 0);
  EXPECT_FALSE(m->isUndoEnable());
}

// x positions and bound channels of the meters in a row, template first.
std::vector<std::pair<int, int>> rowOf(QWidget* parent) {
  std::vector<std::pair<int, int>> row;
  for (CMeter* m : parent->findChildren<CMeter*>(QString(), Qt::FindDirectChildrenOnly))
    row.emplace_back(m->x(), m->subscribedChannel());
  std::sort(row.begin(), row.end());
  return row;
}

// Leaves the template unbound, for the helper under test to bind and copy; its y of 11 is what the
// clones are checked against.
CMeter* templateIn(QWidget* parent, int x, int width, const QString& address) {
  auto* t = new CMeter(parent, "template");
  t->setMeterImage(solid(width, 72, kLevelColour));
  t->move(x, 11);
  t->setNamedAddress(address);
  return t;
}

TEST_F(Meters, RowHelpersPlaceAndBindTheirClones) {
  QWidget input(f.window.get()), master(f.window.get()), effect(f.window.get()),
      nine(f.window.get());
  NS_MeterCommon::input_helper(&nine, f.server.get(), templateIn(&nine, 20, 9, kChannelMeter), 0,
                               16);
  std::vector<std::pair<int, int>> row = rowOf(&nine);
  ASSERT_EQ(row.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    // The pitch is the width plus 6, here 15, with 6 more after each eight meters: meter 7 stands
    // at 20 + 105 = 125 and meter 8 at 20 + 120 + 6 = 146.
    EXPECT_EQ(row[size_t(i)].first, 20 + 15 * i + (i / 8) * 6) << i;
    EXPECT_EQ(row[size_t(i)].second, i) << i;
  }
  EXPECT_EQ(row[8].first, 20 + 126);
  for (CMeter* m : nine.findChildren<CMeter*>()) {
    EXPECT_EQ(m->y(), 11);
    EXPECT_EQ(m->namedAddress(), kChannelMeter);
  }

  // The meter window's rows: templates of width 7 at x 62.
  NS_MeterCommon::input_helper(&input, f.server.get(), templateIn(&input, 62, 7, kChannelMeter), 16,
                               16);
  NS_MeterCommon::master_helper(&master, f.server.get(), templateIn(&master, 62, 7, QString()), 40,
                                8, 4);
  NS_MeterCommon::effect_ch_helper(&effect, f.server.get(), templateIn(&effect, 62, 7, QString()),
                                   0, 4, 2, 0);
  row = rowOf(&input);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(row[size_t(i)].first, 62 + 13 * i + 6 * (i / 8));
    EXPECT_EQ(row[size_t(i)].second, 16 + i);
  }
  row = rowOf(&master);
  ASSERT_EQ(row.size(), 8u);
  // Master meters stand 16 apart with 6 more after each four, so meter 4 is at 62 + 64 + 6 = 132.
  // Their template has no address, so only the places are checked.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(row[size_t(i)].first, 62 + 16 * i + 6 * (i / 4));
  row = rowOf(&effect);
  ASSERT_EQ(row.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(row[size_t(i)].first, 62 + 28 * i);

  // A count below 2 binds only the template.
  QWidget single(f.window.get());
  NS_MeterCommon::master_helper(&single, f.server.get(), templateIn(&single, 62, 7, kChannelMeter),
                                6, 1, 4);
  EXPECT_EQ(rowOf(&single), (std::vector<std::pair<int, int>>{{62, 6}}));
}

TEST_F(Meters, EffectIndexHelperNumbersTheAddresses) {
  QWidget row(f.window.get());
  CMeter* t = templateIn(&row, 10, 7, QStringLiteral("FEkMeterEffectRaw/kMeterOut%1"));
  // The %1 in the template's address becomes 3, 4 and 5, one number for each meter, while the
  // channel is 2 for the three of them.
  NS_MeterCommon::effect_index_helper(&row, f.server.get(), t, 2, 3, 3, 1);
  QStringList addresses;
  for (CMeter* m : row.findChildren<CMeter*>()) addresses << m->namedAddress();
  addresses.sort();
  EXPECT_EQ(addresses, (QStringList{"FEkMeterEffectRaw/kMeterOut3", "FEkMeterEffectRaw/kMeterOut4",
                                    "FEkMeterEffectRaw/kMeterOut5"}));
  for (CMeter* m : row.findChildren<CMeter*>()) EXPECT_EQ(m->subscribedChannel(), 2);
}

// ---------------------------------------------------------- threshold meter

class Pictures {
 public:
  // Writes a picture of one colour per name into a temporary folder.
  QString prefix() const { return m_dir.path() + QLatin1Char('/'); }
  QString add(const QString& name, const QImage& image) {
    image.save(m_dir.filePath(name));
    return name;
  }
  QString add(const QString& name, int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return add(name, image);
  }

 private:
  QTemporaryDir m_dir;
};

// Adds gate indicators to the meter fixture. An indicator follows the gate switch, the reduction
// level and a threshold, which is either a fixed level or a parameter looked up in a meter table.
class GateIndicator : public Meters {
 protected:
  CThresholdMeter* indicator(int strip, int level, int tableId, const QString& threshold) {
    pictures.add("off.png", 21, 5, Qt::black);
    pictures.add("green.png", 21, 5, Qt::green);
    pictures.add("red.png", 21, 5, Qt::red);
    auto* g = new CThresholdMeter(f.window.get(), "gate");
    g->setPathPrefix(pictures.prefix());
    // The place in the list is the number currentImage gives: 0 for a gate that is off, 1 for a
    // gate that is on with the level at or above the threshold, 2 for a level below it.
    g->setImageList(QStringLiteral("off.png;green.png;red.png"));
    g->setThresholdLevel(level);
    g->setMeterThresholdTableId(tableId);
    g->setStateNamedAddress(QStringLiteral("FEkInputGate/kGateOn"));
    g->setThresholdNamedAddress(threshold);
    g->setNamedAddress(kGateGR);
    f.server->assignServerChannel(g, strip);
    return g;
  }
  Pictures pictures;
};

TEST_F(GateIndicator, FollowsTheGateAndTheReduction) {
  CThresholdMeter* g = indicator(2, 4095, 0, QString());
  EXPECT_EQ(g->size(), QSize(21, 5));
  EXPECT_EQ(g->currentImage(), 0);  // gate off
  f.consoleWrite(elem::kInputGate, 0, 2, 1);
  // The hub's delivery cycle (run every 100 ms, and maybe already while the
  // write settled) brings the reduction meter's rest level: no reduction.
  f.update();
  EXPECT_EQ(g->currentImage(), 1);
  const int cases[][2] = {{8191, 1}, {4094, 2}, {4095, 1}};
  for (const auto& c : cases) {
    f.deliver(kInputMeters, kGateGRRow, 2, c[0]);
    EXPECT_EQ(g->currentImage(), c[1]) << c[0];
  }
  EXPECT_EQ(pixelOf(g, QPoint(10, 2)), QColor(Qt::green));
  f.consoleWrite(elem::kInputGate, 0, 2, 0);
  EXPECT_EQ(g->currentImage(), 0);

  f.consoleWrite(elem::kInputGate, 0, 2, 1);
  f.server->setOnline(false);
  EXPECT_EQ(g->currentImage(), 0);
  f.deliver(kInputMeters, kGateGRRow, 2, 8191);
  EXPECT_EQ(g->currentImage(), 0);
  f.server->setOnline(true);
  // The gate is still on, so a picture other than 0 returns at once; it is 2 until a level of 4095
  // or more arrives.
  EXPECT_EQ(g->currentImage(), 2);
  f.deliver(kInputMeters, kGateGRRow, 2, 4000);
  EXPECT_EQ(g->currentImage(), 2);
  f.deliver(kInputMeters, kGateGRRow, 2, 4095);
  EXPECT_EQ(g->currentImage(), 1);

  // Deleting the indicator ends its subscription and its notifiers.
  const int subscriptions = f.hub()->subscriptions();
  delete g;
  EXPECT_EQ(f.hub()->subscriptions(), subscriptions - 1);
}

TEST_F(GateIndicator, ThresholdFromAMeterTable) {
  // Switch and threshold are written before the indicator exists, so it has to pick up both values
  // when it is bound.
  f.consoleWrite(elem::kInputGate, 0, 3, 1);
  f.consoleWrite(elem::kInputGate, 7, 3, -3);
  CThresholdMeter* g = indicator(3, 0, 1130, QStringLiteral("FEkInputGate/kGateRange"));
  ASSERT_EQ(g->thresholdValue(), -3);
  // Through table 1130 the value -3 becomes the level 3180, so 3179 shows picture 2 and 3180
  // picture 1.
  f.deliver(kInputMeters, kGateGRRow, 3, 3179);
  EXPECT_EQ(g->currentImage(), 2);
  f.deliver(kInputMeters, kGateGRRow, 3, 3180);
  EXPECT_EQ(g->currentImage(), 1);
  // -20 lies beyond the table's allowed indexes: its last allowed entry, 4095.
  f.consoleWrite(elem::kInputGate, 7, 3, -20);
  ASSERT_EQ(g->thresholdValue(), -20);
  f.deliver(kInputMeters, kGateGRRow, 3, 4094);
  EXPECT_EQ(g->currentImage(), 2);
  f.deliver(kInputMeters, kGateGRRow, 3, 4095);
  EXPECT_EQ(g->currentImage(), 1);
  // The most negative threshold value is bounded like any other.
  g->changeThreshold(INT_MIN);
  EXPECT_EQ(g->state(), 1);
}

TEST_F(GateIndicator, ImageListsKeepEmptyNamesAsNullPictures) {
  pictures.add("a.png", 21, 5, Qt::blue);
  CThresholdMeter g(nullptr, "g");
  g.setPathPrefix(pictures.prefix());
  g.setImageList(QStringLiteral("a.png;;missing.png"));
  // Empty and unloadable names keep their places, so a picture's number stays its place in the
  // list; the size comes from the one that loaded.
  ASSERT_EQ(g.images().size(), 3);
  EXPECT_FALSE(g.images()[0].isNull());
  EXPECT_TRUE(g.images()[1].isNull());
  EXPECT_TRUE(g.images()[2].isNull());
  EXPECT_EQ(g.size(), QSize(21, 5));
  // A state without picture leaves the image unchanged.
  g.setCurrentImage(1);
  g.setCurrentImage(3);
  EXPECT_EQ(g.currentImage(), 1);
}

// ------------------------------------------------------- image-strip meter

// A strip of frames of one colour each, frame k coloured (k * 20, 0, 0).
QImage strip(int frameW, int frameH, int frames, CPixmapMeter::SubDirection direction) {
  const bool row = direction == CPixmapMeter::RowImages;
  QImage image(row ? frameW * frames : frameW, row ? frameH : frameH * frames,
               QImage::Format_RGB32);
  // The step of 20 keeps the frames apart in the red channel, and twelve frames end at 11 * 20 =
  // 220; from frame 13 on the red would pass 255.
  QPainter p(&image);
  for (int k = 0; k < frames; ++k)
    p.fillRect(row ? k * frameW : 0, row ? 0 : k * frameH, frameW, frameH, QColor(k * 20, 0, 0));
  return image;
}

int frameShown(const CPixmapMeter& m) {
  return QColor::fromRgba(m.picture().pixel(0, 0)).red() / 20;
}

// Feeds image-strip meters either through the hub or, with feed, by a direct call to process,
// which needs no address or server binding.
class StripMeters : public Meters {
 protected:
  void feed(CPixmapMeter& m, int level) {
    UINT8 d[4];
    MeterFixture::bytes(level, 0, d);
    m.process(d, eProcessChanged, 0);
  }
  Pictures pictures;
};

TEST_F(StripMeters, TwelveFramesFromMeterTable1130) {
  pictures.add("bar.png", strip(11, 75, 12, CPixmapMeter::ColImages));
  auto* m = new CPixmapMeter(f.window.get(), "vu");
  m->setPathPrefix(pictures.prefix());
  m->setImageList(QStringLiteral("bar.png"));
  m->setnSubImages(12);
  m->setMeterTableId(1130);
  m->setNamedAddress(QStringLiteral("FEkMeterEffectRaw/kMeterVU1"));
  f.server->assignServerChannel(m, 0);
  EXPECT_EQ(m->size(), QSize(11, 75));
  // Twelve frames need eleven thresholds, and the frame is the number of thresholds reached: 2817
  // is below the first, 2818 meets it, and 4095 meets the last.
  const int cases[][2] = {{2817, 0}, {2818, 1}, {4094, 10}, {4095, 11}};
  for (const auto& c : cases) {
    f.deliver(elem::kMeterEffectRaw, 24, 0, c[0]);
    EXPECT_EQ(m->currentFrame(), c[1]) << c[0];
    EXPECT_EQ(frameShown(*m), c[1]) << c[0];
  }
  f.server->setOnline(false);
  EXPECT_EQ(m->currentFrame(), 0);
}

TEST_F(StripMeters, BoundListThresholds) {
  CPixmapMeter m(nullptr, "m");
  m.setnSubImages(4);
  // The parts are hexadecimal: 1024, 2048 and 3072. Reaching a threshold already moves on, so 1023
  // shows frame 0 and 1024 frame 1.
  m.setBoundList(QStringLiteral("400;800;C00"));
  const int cases[][2] = {{0, 0},    {1023, 0}, {1024, 1}, {2047, 1},
                          {2048, 2}, {3072, 3}, {16383, 3}};
  for (const auto& c : cases) {
    feed(m, c[0]);
    EXPECT_EQ(m.currentFrame(), c[1]) << c[0];
  }
  // Parts that are no hexadecimal number give 0; missing parts stay 65535.
  m.setBoundList(QStringLiteral("zz;;800"));
  EXPECT_EQ(m.searchTable(), (std::vector<quint16>{0, 0, 0x800}));
  m.setBoundList(QStringLiteral("100"));
  // A shorter list replaces only its own parts; the 0 and 0x800 remain from the list before.
  EXPECT_EQ(m.searchTable(), (std::vector<quint16>{0x100, 0, 0x800}));

  // Twelve frames and no list: every threshold is 65535, every level frame 0.
  CPixmapMeter empty(nullptr, "e");
  empty.setnSubImages(12);
  EXPECT_EQ(empty.searchTable(), std::vector<quint16>(11, 65535));
  feed(empty, 16383);
  EXPECT_EQ(empty.currentFrame(), 0);
  empty.setnSubImages(0);
  // A count below 1 becomes 1, and a single frame has no threshold to search.
  EXPECT_EQ(empty.nSubImages(), 1);
  EXPECT_TRUE(empty.searchTable().empty());
  empty.setnSubImages(-5);
  EXPECT_EQ(empty.nSubImages(), 1);
}

TEST_F(StripMeters, RowImagesCutOneFrame) {
  pictures.add("row.png", strip(11, 75, 4, CPixmapMeter::RowImages));
  pictures.add("other.png", 30, 75, Qt::blue);
  CPixmapMeter m(nullptr, "m");
  m.setSubDirection(CPixmapMeter::RowImages);
  m.setnSubImages(4);
  m.setBoundList(QStringLiteral("400;800;C00"));
  m.setPathPrefix(pictures.prefix());
  m.setImageList(QStringLiteral("row.png;other.png"));
  EXPECT_EQ(m.size(), QSize(11, 75));
  feed(m, 2048);
  ASSERT_EQ(m.currentFrame(), 2);
  const QImage shown = m.picture();
  // Frame 2 of frames 11 wide starts at x = 22. The shown picture is converted below because
  // images of different formats do not compare equal.
  const QImage source = strip(11, 75, 4, CPixmapMeter::RowImages).copy(22, 0, 11, 75);
  EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), source);

  m.setCurrentImage(2);  // one past the last strip: ignored
  EXPECT_EQ(m.currentImage(), 0);
  m.setCurrentImage(1);
  EXPECT_EQ(m.currentImage(), 1);
  // The size follows the strip in use: 30 columns over 4 frames give 7, the remainder dropped.
  EXPECT_EQ(m.size(), QSize(7, 75));
}

TEST_F(StripMeters, ConnectedMeterSearchesTheThresholdsInForce) {
  auto* m = new CPixmapMeter(f.window.get(), "vu");
  m->setnSubImages(4);
  m->setBoundList(QStringLiteral("400;800;C00"));
  m->setNamedAddress(QStringLiteral("FEkMeterEffectRaw/kMeterVU2"));
  f.server->assignServerChannel(m, 1);
  f.deliver(elem::kMeterEffectRaw, 25, 1, 3072);
  EXPECT_EQ(m->currentFrame(), 3);
  // Fewer frames while connected: the old thresholds are gone, not searched.
  m->setnSubImages(2);
  EXPECT_EQ(m->searchTable(), (std::vector<quint16>{0x400}));
  f.deliver(elem::kMeterEffectRaw, 25, 1, 3072);
  EXPECT_EQ(m->currentFrame(), 1);
  // More frames: the list's three thresholds again, the rest 65535.
  m->setnSubImages(40);
  f.deliver(elem::kMeterEffectRaw, 25, 1, 3072);
  EXPECT_EQ(m->currentFrame(), 3);
  // A table id takes effect at once as well.
  m->setMeterTableId(1130);
  // The table's eleven thresholds take the place of the 39 that 40 frames had, so 4095 now shows
  // frame 11.
  EXPECT_EQ(m->searchTable().size(), 11u);
  f.deliver(elem::kMeterEffectRaw, 25, 1, 4095);
  EXPECT_EQ(m->currentFrame(), 11);
  // Operations 1 to 4 do nothing.
  for (int op : {eProcessDefault, eProcessPaste, eProcessCopy, eProcessAltDefault}) {
    UINT8 d[4];
    // A level of 0 would bring frame 0 if one of these operations were taken as new data, so frame
    // 11 shows that none was.
    MeterFixture::bytes(0, 0, d);
    m->process(d, op, 0);
  }
  EXPECT_EQ(m->currentFrame(), 11);
  const int subscriptions = f.hub()->subscriptions();
  m->disconnectMemAPI();
  EXPECT_EQ(f.hub()->subscriptions(), subscriptions - 1);
}

}  // namespace
