// The reverb graph bound to effect unit 0 holding a reverb (type 58): knob
// positions, drags through the real server, zoom rules, copy, paste and
// reset through the knob under the mouse, and console values anywhere in
// the stored range.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QSignalSpy>

#include "controls/TextSlider.h"
#include "graphs/ReverbGraph.h"
#include "graphs/ReverbUtils.h"
#include "tests/graphs/GraphWidgetSupport.h"

namespace {

using G = CReverbGraph;

struct ReverbGraph : ::testing::Test, GraphFixture {
  ReverbGraph() : GraphFixture(58) {
    graph = new CReverbGraph(window.get(), "reverb");
    graph->setGeometry(0, 0, 530, 450);
    QPalette pal = graph->palette();
    pal.setBrush(QPalette::All, graph->backgroundRole(), QBrush(QPixmap(530, 450)));
    graph->setPalette(pal);
    for (ReverbKnob* k : graph->knobs()) k->setImage(colourStrip(12, 8, k->frames()));
    graph->setNamedAddress(QStringLiteral("FEkEffect/"));
  }
  // The console holding the Large_Hall values.
  void largeHall() {
    const int values[10] = {26, 200, 7, 11, 10, 30, 51, 31, 0, 9};
    for (int i = 0; i < 10; ++i) effect(16 + i, values[i]);
  }
  void bind() {
    server->assignServerChannel(window.get(), 0);
    sent();
  }
  QPoint centre(long id) { return graph->knob(id)->knobRect().center(); }
  int x(long id) { return graph->knob(id)->knobRect().left(); }
  ReverbKnob* k(long id) { return graph->knob(id); }
  CReverbGraph* graph;
};

TEST_F(ReverbGraph, LargeHallDefaultsPlaceTheKnobs) {
  EXPECT_EQ(graph->reverbType(), G::Large_Hall);
  EXPECT_EQ(graph->zoom(), 4);  // 2920 ms
  struct Place {
    long id;
    int x;
  } places[] = {{G::kTime, 240},      {G::kInitialDelay, 47}, {G::kHighRatio, 290},
                {G::kLowRatio, 371},  {G::kRoomSize, 240},    {G::kDecay, 50},
                {G::kDiffusion, 406}, {G::kHPF, 36},          {G::kLPF, 64},
                {G::kLowFreq, 368}};
  for (const Place& p : places) EXPECT_EQ(x(p.id), p.x) << p.id;
  // A knob is its strip's width by one frame, three-frame strips too.
  EXPECT_EQ(k(G::kHighRatio)->knobRect().size(), QSize(12, 8));
  EXPECT_EQ(k(G::kTime)->knobRect().size(), QSize(12, 8));
  EXPECT_EQ(graph->GetParameter(G::kTime), 26);
  EXPECT_EQ(graph->GetParameter(G::kLPF), 43);
  EXPECT_EQ(graph->GetParameter(0), 0);
  EXPECT_EQ(graph->GetParameter(13), 0);
  // Without a server the knobs read "None".
  EXPECT_EQ(k(G::kTime)->valueText(), QStringLiteral("None"));
  // The band baselines and reference points.
  EXPECT_EQ(graph->bandBaselineStart(0), QPoint(59, 273));
  EXPECT_EQ(graph->bandBaselineStart(2), QPoint(119, 213));
  EXPECT_EQ(graph->timeMarks().size(), 42u);
  EXPECT_EQ(graph->levelMarks().size(), 26u);
  EXPECT_EQ(graph->frequencyMarks()[15], QPoint(39 + 50, 209 - 50));  // 1 kHz at the wall's top
}

TEST_F(ReverbGraph, BindingGivesEachKnobItsParameter) {
  largeHall();
  bind();
  for (int i = 0; i < G::kKnobs; ++i)
    EXPECT_EQ(graph->knobs()[i]->namedAddress(),
              QStringLiteral("FEkEffect/kEffectParam%1").arg(i + 1));
  EXPECT_EQ(k(G::kInitialDelay)->upperLimit(), 1250);
  EXPECT_EQ(k(G::kInitialDelay)->value(), 200);
  EXPECT_EQ(k(G::kHighRatio)->value(), 8);
  EXPECT_EQ(k(G::kLPF)->value(), 43);
  EXPECT_EQ(x(G::kTime), 240);
  // The console's texts of the stored values.
  EXPECT_EQ(k(G::kTime)->valueText(), QStringLiteral("2.90s"));
  EXPECT_EQ(k(G::kInitialDelay)->valueText(), QStringLiteral("20.0ms"));
  // A console change moves the knob.
  effect(16, 17);
  EXPECT_EQ(graph->GetParameter(G::kTime), 17);
  EXPECT_EQ(x(G::kTime), 36 + 280 * 2020 / 4000);
}

TEST_F(ReverbGraph, TimeKnobDragWritesTheNearestReverbTime) {
  largeHall();
  bind();
  drag(graph, centre(G::kTime), {QPoint(28, 0)});
  EXPECT_EQ(sent(), (QList<QPair<int, int>>{{16, 30}}));
  EXPECT_EQ(graph->GetParameter(G::kTime), 30);
  EXPECT_EQ(graph->editedId(), -1);
  EXPECT_TRUE(graph->isIdle());
}

TEST_F(ReverbGraph, LowPassKnobFromOneKilohertzToTheEnd) {
  largeHall();
  effect(25, 0);
  bind();
  EXPECT_EQ(graph->GetParameter(G::kLPF), 34);
  EXPECT_EQ(x(G::kLPF), 50);
  // The stored 0 is the graph's index 34: 1 kHz in the text as on the curve.
  EXPECT_EQ(k(G::kLPF)->valueText(), QStringLiteral("1.00kHz"));
  drag(graph, centre(G::kLPF), {QPoint(20, -20), QPoint(40, -40)});
  const auto writes = sent();
  ASSERT_FALSE(writes.isEmpty());
  EXPECT_EQ(writes.last(), qMakePair(25, 26));
  // A console value beyond the range draws at the model's end; the text is the console's.
  effect(25, 16383);
  EXPECT_EQ(graph->GetParameter(G::kLPF), 60);
  EXPECT_EQ(k(G::kLPF)->valueText(), QStringLiteral("Thru"));
}

TEST_F(ReverbGraph, InitialDelayKnobShowsHalfASecondWhileHeld) {
  largeHall();
  bind();
  graph->setZoom(6);
  QSignalSpy zoom(graph, SIGNAL(zoomUpdated(int)));
  sendMouse(graph, QEvent::MouseButtonPress, centre(G::kInitialDelay));
  EXPECT_EQ(graph->zoom(), 0);
  EXPECT_EQ(ReverbKnob::m_sSavedZoom, 6);
  sendMouse(graph, QEvent::MouseMove, centre(G::kInitialDelay) + QPoint(28, 0));
  // The knob's left edge 47 + 28 px on a 280 px path of 500 ms: 69 ms.
  EXPECT_EQ(sent().last(), qMakePair(17, 690));
  sendMouse(graph, QEvent::MouseButtonRelease, centre(G::kInitialDelay) + QPoint(28, 0));
  ASSERT_EQ(zoom.count(), 2);
  EXPECT_EQ(zoom[0][0].toInt(), 0);
  EXPECT_EQ(zoom[1][0].toInt(), 6);
  EXPECT_EQ(ReverbKnob::m_sSavedZoom, -1);
}

TEST_F(ReverbGraph, RatioKnobBeyondTheSpanIsDisabled) {
  largeHall();
  effect(16, 57);  // 10 s
  bind();
  graph->setZoom(0);
  ReverbKnob* hr = k(G::kHighRatio);
  EXPECT_FALSE(hr->IsEnabled());
  EXPECT_FALSE(k(G::kLowRatio)->IsEnabled());
  EXPECT_FALSE(k(G::kRoomSize)->IsEnabled());  // no room puts it inside 500 ms
  EXPECT_TRUE(k(G::kDecay)->IsEnabled());
  // Drawn with its third frame (blue in the test strip).
  const QPoint c = centre(G::kHighRatio);
  EXPECT_EQ(render(graph).pixelColor(c), QColor(Qt::blue));
  drag(graph, c, {QPoint(-50, 0), QPoint(-80, 0)});
  EXPECT_TRUE(sent().isEmpty());
  // In view again: enabled, first frame.
  graph->setZoom(8);
  EXPECT_TRUE(hr->IsEnabled());
  EXPECT_EQ(render(graph).pixelColor(centre(G::kHighRatio)), QColor(Qt::red));
}

TEST_F(ReverbGraph, RoomAndDecayLeftOfTheDelayWriteZero) {
  largeHall();
  bind();
  drag(graph, centre(G::kRoomSize), {QPoint(-100, 0), QPoint(-230, 0)});
  EXPECT_EQ(sent().last(), qMakePair(21, 0));
  drag(graph, centre(G::kDecay), {QPoint(-30, 0)});
  EXPECT_EQ(sent().last(), qMakePair(22, 0));
  EXPECT_EQ(graph->GetParameter(G::kDecay), 0);
}

TEST_F(ReverbGraph, AutoZoomRules) {
  largeHall();
  bind();
  QSignalSpy zoom(graph, SIGNAL(zoomUpdated(int)));
  effect(16, 50);  // 7 s: with auto zoom off the zoom stays
  EXPECT_EQ(graph->zoom(), 4);
  graph->setAutoZoom(true);
  effect(16, 55);  // 9 s + 20 ms
  EXPECT_EQ(graph->zoom(), 6);
  effect(21, 5);  // a smaller room: 3.7 s
  EXPECT_EQ(graph->zoom(), 4);
  // While a knob is held nothing zooms; the release does.
  sendMouse(graph, QEvent::MouseButtonPress, centre(G::kDiffusion));
  effect(16, 2);
  EXPECT_EQ(graph->zoom(), 4);
  sendMouse(graph, QEvent::MouseButtonRelease, centre(G::kDiffusion));
  EXPECT_EQ(graph->zoom(), 0);
  // A family change chooses the zoom whatever the switch says.
  graph->setAutoZoom(false);
  graph->setReverbType(G::Plate_1);  // 2.8 s
  EXPECT_EQ(graph->zoom(), 3);
  EXPECT_EQ(graph->shape()->family(), 2);
  EXPECT_EQ(zoom.count(), 4);
  // Plate_2 after Plate_1 changes nothing one can see.
  const int before = graph->GetParameter(G::kTime);
  graph->setReverbType(G::Plate_2);
  EXPECT_EQ(graph->GetParameter(G::kTime), before);
  EXPECT_EQ(graph->zoom(), 3);
  EXPECT_TRUE(sent().isEmpty());  // defaults are not sent
}

TEST_F(ReverbGraph, OpeningAutoZoomMapsTheDelayAsItsKnob) {
  largeHall();
  effect(16, 17);  // 2.0 s + 20 ms
  bind();
  graph->setZoom(8);
  graph->OpeningAutoZoom(0);
  EXPECT_EQ(graph->zoom(), 3);
  effect(17, 1000);  // 100 ms
  graph->setZoom(8);
  graph->OpeningAutoZoom(0);
  EXPECT_EQ(graph->shape()->initialDelay(), 1000);
  EXPECT_EQ(graph->shape()->initialDelay(), k(G::kInitialDelay)->value());
  EXPECT_EQ(graph->zoom(), 3);  // 2.0 s + 100 ms
}

TEST_F(ReverbGraph, CopyPasteAndResetActOnTheKnobUnderTheMouse) {
  largeHall();
  bind();
  QMouseEvent at(QEvent::MouseButtonPress, QPointF(centre(G::kRoomSize)), Qt::LeftButton,
                 Qt::LeftButton, Qt::NoModifier);
  TMemProxy* proxy = graph->realMemoryProxy(&at);
  ASSERT_EQ(proxy, k(G::kRoomSize));
  QMouseEvent nowhere(QEvent::MouseButtonPress, QPointF(500, 440), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
  EXPECT_EQ(graph->realMemoryProxy(&nowhere), nullptr);
  EXPECT_EQ(graph->realMemoryProxy(nullptr), nullptr);

  QByteArray bytes;
  {
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QDataStream s(&b);
    proxy->copyParameters(s, 0);
  }
  effect(21, 12);
  {
    QDataStream s(bytes);
    proxy->pasteParameters(s, 0);
  }
  EXPECT_EQ(model(21), 30);
  // A short record or one of another parameter changes nothing.
  effect(21, 12);
  {
    QDataStream s(bytes.left(7));
    proxy->pasteParameters(s, 0);
  }
  {
    QDataStream s(bytes);
    k(G::kDecay)->pasteParameters(s, 0);
  }
  EXPECT_EQ(model(21), 12);
  EXPECT_EQ(model(22), 51);
  proxy->reset2defaults(0);
  EXPECT_EQ(model(21), server->getIndParamDefault(87, 21, 0));
}

TEST_F(ReverbGraph, EditMarkersDrawForEveryKnobAlsoAtThePathEnds) {
  largeHall();
  bind();
  graph->setZoom(0);  // the reverb time lies beyond the span: its knob at the end
  EXPECT_EQ(x(G::kTime), 316);
  for (ReverbKnob* kn : graph->knobs()) {
    const QPoint c = kn->knobRect().center();
    sendMouse(graph, QEvent::MouseButtonPress, c);
    ASSERT_EQ(graph->heldKnob(), kn);
    const QImage image = render(graph);
    // The held knob's value reads in the marker's colour too: its field does not count.
    const TDrawnText value = kn->drawnValue(CReverbGraph::valueFont());
    const QRect text = value.transform.mapRect(value.field).adjusted(-2, -2, 2, 2);
    bool marker = false;
    for (int y = 0; y < image.height() && !marker; ++y)
      for (int x0 = 0; x0 < image.width() && !marker; ++x0)
        marker = !text.contains(x0, y) && image.pixelColor(x0, y) == QColor(204, 255, 0);
    // Every knob but the diffusion marks its edit while it can be edited.
    EXPECT_EQ(marker, kn->id() != G::kDiffusion && kn->IsEnabled())
        << kn->objectName().toStdString();
    sendMouse(graph, QEvent::MouseButtonRelease, c);
  }
  // Knobs at the far ends of their paths.
  effect(25, 60);
  effect(24, 52);
  effect(23, 58);
  graph->setZoom(0);
  for (long id : {G::kLPF, G::kHPF, G::kLowFreq, G::kTime}) {
    sendMouse(graph, QEvent::MouseButtonPress, centre(id));
    render(graph);
    sendMouse(graph, QEvent::MouseButtonRelease, centre(id));
  }
}

TEST_F(ReverbGraph, DiffusionSetsTheSliceColours) {
  graph->SetParameter(G::kDiffusion, 0);
  EXPECT_EQ(graph->fillColour(0), QColor(7, 29, 43));
  EXPECT_EQ(graph->outlineColour(0), QColor(0, 0, 255));
  EXPECT_EQ(graph->outlineColour(2), QColor(0, 204, 255));
  graph->SetParameter(G::kDiffusion, 5);
  EXPECT_EQ(graph->fillColour(1), QColor(6, 64, 110));
  EXPECT_EQ(graph->fillColour(2), QColor(6, 85, 110));
  graph->SetParameter(G::kDiffusion, 99);  // clamped to 10
  EXPECT_EQ(graph->fillColour(0), QColor(6, 10, 176));
}

TEST_F(ReverbGraph, EveryConsoleValueDrawsAndStaysInRange) {
  bind();
  const int values[] = {0, 1, 9, 10, 26, 34, 52, 60, 69, 1250, 5000, 8191, 16383, 32767, -1};
  for (int p = 16; p <= 26; ++p) {
    for (int v : values) {
      effect(p, v);
      render(graph);
    }
  }
  for (int v = 0; v <= 16383; v += 211) {
    for (int p = 16; p <= 26; ++p) effect(p, v);
    render(graph);
  }
  struct Range {
    long id;
    int lo, hi;
  } ranges[] = {{G::kTime, 0, 69},     {G::kInitialDelay, 0, 1250}, {G::kHighRatio, 1, 10},
                {G::kLowRatio, 1, 14}, {G::kDiffusion, 0, 10},      {G::kRoomSize, 0, 31},
                {G::kDecay, 0, 63},    {G::kLowFreq, 1, 59},        {G::kHPF, 0, 52},
                {G::kLPF, 34, 60}};
  for (const Range& r : ranges) {
    EXPECT_GE(graph->GetParameter(r.id), r.lo);
    EXPECT_LE(graph->GetParameter(r.id), r.hi);
    const QRect rect = k(r.id)->knobRect();
    EXPECT_TRUE(QRect(0, 0, 530, 450).contains(rect.topLeft())) << r.id;
  }
}

// The filter and ratio knobs hold the stored value offset (the low-pass index
// from 34, the ratios and the low-shelf index from 1): the text a knob shows
// names the frequency or ratio the graph draws for the same stored value.
TEST(ReverbGraphTexts, FilterAndRatioTextsNameWhatTheGraphDraws) {
  const struct {
    long id;
    int stored;
    int index;  // the graph's value
    float hz;   // the frequency the curve takes (0: a ratio)
    const char* text;
  } cases[] = {
      {G::kLPF, 0, 34, 1000.0f, "1.00kHz"},    {G::kLPF, 9, 43, 2800.0f, "2.80kHz"},
      {G::kLPF, 25, 59, 18000.0f, "18.0kHz"},  {G::kLPF, 26, 60, 20000.0f, "Thru"},
      {G::kHPF, 0, 0, 20.0f, "Thru"},          {G::kHPF, 8, 8, 50.0f, "50.0 Hz"},
      {G::kHPF, 52, 52, 8000.0f, "8.00kHz"},   {G::kLowFreq, 0, 1, 22.0f, "22.0 Hz"},
      {G::kLowFreq, 31, 32, 800.0f, "800 Hz"}, {G::kLowFreq, 58, 59, 18000.0f, "18.0kHz"},
      {G::kHighRatio, 0, 1, 0.0f, "0.1"},      {G::kHighRatio, 7, 8, 0.0f, "0.8"},
      {G::kHighRatio, 9, 10, 0.0f, "1.0"},     {G::kLowRatio, 11, 12, 0.0f, "1.2"},
      {G::kLowRatio, 13, 14, 0.0f, "1.4"},
  };
  for (int type : {58, 59, 60}) {
    GraphFixture f(type);
    auto* graph = new CReverbGraph(f.window.get(), "reverb");
    graph->setNamedAddress(QStringLiteral("FEkEffect/"));
    f.server->assignServerChannel(f.window.get(), 0);
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message()
                   << "type " << type << " knob " << c.id << " stored " << c.stored);
      ReverbKnob* knob = graph->knob(c.id);
      const int param = 16 + int(graph->knobs().indexOf(knob));
      // The stored range is the graph's.
      EXPECT_LE(c.stored, f.server->getIndParamMax(87, unsigned(param), 0));
      f.effect(param, c.stored);
      ASSERT_EQ(f.model(param), c.stored);
      EXPECT_EQ(graph->GetParameter(c.id), c.index);
      if (c.hz > 0) {
        const float hz = c.id == G::kLPF   ? ReverbUtils::ConvKLIBtoDisp_LPF(float(c.index))
                         : c.id == G::kHPF ? ReverbUtils::ConvKLIBtoDisp_HPF(float(c.index))
                                           : ReverbUtils::ConvKLIBtoDisp_LowFreq(float(c.index));
        EXPECT_EQ(hz, c.hz);
      }
      EXPECT_EQ(knob->valueText(), QLatin1String(c.text));
    }
    // The top of each filter row is the graph's top: no stored value the graph would clamp.
    for (const auto& top : {std::pair{G::kHPF, 52}, {G::kLPF, 26}, {G::kLowFreq, 58}}) {
      const int param = 16 + int(graph->knobs().indexOf(graph->knob(top.first)));
      EXPECT_EQ(f.server->getIndParamMax(87, unsigned(param), 0), top.second) << top.first;
    }
  }
}

// The initial delay of the three reverbs is stored as the graph keeps it, 0-125.0 ms in
// tenths of a millisecond: the generic editor's text at the row's top, the handle at that
// top, the handle's own text of every stored value and the factory preset all name one time.
TEST(ReverbGraphTexts, InitialDelayRowIsTheGraphsRange) {
  const auto ms = [](QString text) {
    text = text.trimmed();
    EXPECT_TRUE(text.endsWith(QLatin1String("ms"))) << text.toStdString();
    text.chop(2);
    return text.toDouble();
  };
  for (int type : {58, 59, 60}) {
    SCOPED_TRACE(type);
    GraphFixture f(type);
    auto* graph = new CReverbGraph(f.window.get(), "reverb");
    graph->setNamedAddress(QStringLiteral("FEkEffect/"));
    f.server->assignServerChannel(f.window.get(), 0);
    ReverbKnob* knob = graph->knob(G::kInitialDelay);
    const unsigned param = 16 + unsigned(graph->knobs().indexOf(knob));
    EXPECT_EQ(f.server->getIndParamMin(87, param, 0), 0);
    ASSERT_EQ(f.server->getIndParamMax(87, param, 0), 1250);
    // The console's text of the top (the generic editor's), and the handle there: at 125 ms
    // of its 500 ms path.
    f.effect(int(param), 1250);
    QString top;
    QPixmap unused;
    f.server->getDisplayStringForEffectValue(87, param, 0, top, unused, 1250);
    EXPECT_EQ(top, QStringLiteral("125.0ms"));
    EXPECT_EQ(graph->GetParameter(G::kInitialDelay), 1250);
    EXPECT_EQ(knob->knobRect().left(), 36 + 280 * 125 / 500);
    EXPECT_EQ(knob->valueText(), QStringLiteral("125.0ms"));
    // Every stored value is the graph's, both ways.
    int misread = 0;
    for (int v = 0; v <= 1250; ++v) {
      f.effect(int(param), v);
      misread += graph->GetParameter(G::kInitialDelay) != v || knob->toConsole(float(v)) != v;
    }
    EXPECT_EQ(misread, 0);
    // The factory preset, as a recall leaves the unit, lies inside the row.
    const int preset = f.server->getIndParamDefault(87, param, 0);
    EXPECT_GT(preset, 0);
    EXPECT_LE(preset, 1250);
    for (int v : {0, 1, 5, 55, 99, 100, 642, 1249, 1250, preset}) {
      SCOPED_TRACE(v);
      f.effect(int(param), v);
      char own[32];
      ReverbUtils::Float2InitDlyStr(float(graph->GetParameter(G::kInitialDelay)), own,
                                    int(sizeof own));
      EXPECT_DOUBLE_EQ(ms(knob->valueText()), ms(QString::fromLatin1(own)));
      EXPECT_DOUBLE_EQ(ms(knob->valueText()), v / 10.0);
    }
  }
}

// Each knob shows the text its value field in the editor's drawer shows:
// the console's text of the stored value (the fields of decay, room size and
// diffusion show the stored number), for every parameter of the three reverb
// types and values across each parameter's range.
TEST(ReverbGraphTexts, EveryKnobShowsTheTextOfItsField) {
  for (int type : {58, 59, 60}) {
    GraphFixture f(type);
    auto* graph = new CReverbGraph(f.window.get(), "reverb");
    graph->setNamedAddress(QStringLiteral("FEkEffect/"));
    QList<CTextSlider*> fields;
    for (int n = 1; n <= G::kKnobs; ++n) {
      auto* field = new CTextSlider(f.window.get(), "field");
      if (n >= 5 && n <= 7) {
        field->setValueLabel(QString());
        field->setFormatLabel(QStringLiteral("%3.0f"));
        field->setRangeDiv(1);
      } else {
        field->setTableId(-100 - n);
        field->setUseTableId(true);
      }
      field->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam%1").arg(n));
      fields << field;
    }
    f.server->assignServerChannel(f.window.get(), 0);
    for (int i = 0; i < G::kKnobs; ++i) {
      ReverbKnob* knob = graph->knobs()[i];
      const int raw = 16 + i;
      ASSERT_EQ(knob->namedAddress(), fields[i]->namedAddress());
      const int lo = f.server->getIndParamMin(87, unsigned(raw), 0);
      const int hi = f.server->getIndParamMax(87, unsigned(raw), 0);
      for (int v : {lo, lo + 1, (lo + hi) / 3, (lo + hi) / 2, hi - 1, hi}) {
        f.effect(raw, v);
        ASSERT_EQ(v, f.model(raw));
        EXPECT_EQ(knob->valueText(), fields[i]->valueText().trimmed())
            << "type " << type << " kEffectParam" << i + 1 << " value " << v;
      }
    }
  }
}

}  // namespace
