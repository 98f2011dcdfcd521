// The add-on effects' graphs, real widgets bound to effect unit 0 over the generated artwork:
// the vintage-EQ curve editor flat, boosted and cut, with cut filters, zoomed, at 44.1 and
// 96 kHz and with a band selected; the reverb picture per family at both zoom ends, at
// diffusion 0 and 10, with knobs disabled and with each knob dragged.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>

#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "graphs/ReverbGraph.h"
#include "graphs/VEQGraph.h"
#include "model/ElementIds.h"
#include "server/MemAPI.h"
#include "server/MemAPITask.h"
#include "server/Utilities.h"

namespace gallery {

namespace {

// Renders the two effect graphs as still pictures by putting a server into a chosen state and
// grabbing a fresh widget bound to it. A small set-up struct describes one state; veqState and
// reverbState write it to effect unit 0, build the graph in a temporary window, replay any zoom or
// mouse action and return the image. veqSheet and reverbSheets list the states and lay the images
// out as captioned tiles. The server is shared by all tiles, so each state function sets the
// effect type and its parameters again before it builds its graph.
QPixmap image(const QString& name) {
  return NS_Utilities::loadPixmap(QStringLiteral(":/images/") + name);
}

// Returns an image that is independent of the widget, so the caller may destroy the widget
// straight afterwards.
QImage grabbed(QWidget* w) { return w->grab().toImage(); }

// Follows Qt's rule for the two button arguments: a press has the left button in both, a move has
// no causing button but the left one still held, and a release names the left button with none
// held. sendEvent delivers at once and does not take ownership, so the event can live on the
// stack.
void mouse(QWidget* w, QEvent::Type type, const QPoint& pos) {
  QMouseEvent e(type, QPointF(pos), w->mapToGlobal(pos),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// Must run before the parameters are written, since the slots from 16 up are shared by both
// graphs: slot 20, for instance, is a Q value in veqState and the diffusion in reverbState.
void effectType(TMemAPI& server, int type) {
  server.setIndParam(elem::kEffect, 49, 0, type, server.dirtyAllWOsmFlags(), ePostNone);
}

// ------------------------------------------------------------ vintage EQ

struct VEQSetUp {
  int kind1 = 2, kind6 = 2;
  // Bands count from 1 to 6, so element 0 of the three arrays is a filler that is not written to
  // the server.
  int freq[7] = {0, 20, 60, 80, 96, 110, 120};
  // Stored 36 is 0 dB (0.5 dB a step over 0..72).
  int level[7] = {0, 36, 36, 36, 36, 36, 36};
  // Only elements 2 to 5 are used; the outer bands have a kind in place of a Q.
  int q[7] = {0, 0, 12, 12, 12, 12, 0};
  int rate = 0;  // 0 44.1 kHz, 3 96 kHz
};

QImage veqState(TMemAPI& server, const VEQSetUp& s, int zoomIns, int selectBand) {
  effectType(server, 56);
  server.setIndParamAndDirty(elem::kBackupCurrentFs, 0, ~0, s.rate, server.dirtyAllWOsmFlags());
  writeEffect(server, 16, s.kind1);
  writeEffect(server, 36, s.kind6);
  for (int b = 1; b <= 6; ++b) {
    writeEffect(server, 17 + 4 * (b - 1), s.freq[b]);
    writeEffect(server, 18 + 4 * (b - 1), s.level[b]);
    writeEffect(server, 19 + 4 * (b - 1), 1);
    // Each band takes four slots from 16 + 4 * (b - 1). Band 3 has its Q in 24, frequency in 25,
    // level in 26 and the constant 1 in 27. For bands 1 and 6 the first slot, 16 or 36, holds the
    // kind written above, so a Q written there would overwrite it.
    if (b >= 2 && b <= 5) writeEffect(server, 16 + 4 * (b - 1), s.q[b]);
  }
  QWidget window;
  // The window on the stack owns the graph and deletes it on return, after the image has been
  // taken.
  auto* graph = new CVEQGraph(&window, "VEQGraphBG");
  const QPixmap back = image(QStringLiteral("VEQGraphbackground.png"));
  graph->setPixmap(back);
  graph->setAlignment(Qt::AlignTop);
  graph->resize(512, 179);
  window.resize(graph->size());
  graph->setNamedAddress(QStringLiteral("FEkEffect"));
  server.assignServerChannel(&window, 0);
  graph->InitialiseEffect(server);
  graph->reloadMemoryAPIValues();
  graph->setG1Status(s.kind1);
  graph->setG6Status(s.kind6);
  for (int i = 0; i < zoomIns; ++i) graph->doZoomIn();
  // Band 0 means no selection. The press point is worked out from the model's own frequency and
  // level, after the zoom steps, so that it uses the level limits then in force. No release
  // follows, so the picture shows the band while it is held.
  if (selectBand) {
    const QRect r = graph->graphRect();
    const double f = graph->model().GetEqFreqValue(short(selectBand));
    const double l = graph->model().GetEqLevValue(short(selectBand));
    const QPoint at(
        r.left() + CVEQGraph::FreqToBin(f, 20, graph->maxFrequency(), r.width() + 1),
        r.top() + CVEQGraph::LevToBin(l, graph->levelTop(), graph->levelBottom(), r.height() + 1));
    mouse(graph, QEvent::MouseButtonPress, at);
  }
  return grabbed(graph);
}

void veqSheet(TMemAPI& server, GalleryContext& context) {
  ContactSheet sheet(context, QStringLiteral("graphs-veq"),
                     QStringLiteral("Vintage-EQ curve editor, 512 x 179"));
  sheet.section(QStringLiteral("Six bands over the whole EQ"));
  VEQSetUp flat;
  sheet.tile(veqState(server, flat, 0, 0), QStringLiteral("flat"), QStringLiteral("44.1 kHz"));
  // At half a decibel a step around 36, level 45 is +4.5 dB, 48 is +6 dB and 22 is -7 dB.
  VEQSetUp shaped;
  shaped.level[1] = 45;
  shaped.level[2] = 48;
  shaped.level[3] = 22;
  shaped.q[3] = 40;
  shaped.level[4] = 42;
  shaped.level[5] = 26;
  shaped.level[6] = 42;
  sheet.tile(veqState(server, shaped, 0, 0), QStringLiteral("boosted and cut"),
             QStringLiteral("44.1 kHz"));
  // A copy keeps the boosts and cuts of the inner bands, so this tile differs from the one before
  // only in its outer bands.
  VEQSetUp cuts = shaped;
  cuts.kind1 = 0;
  cuts.kind6 = 1;
  cuts.freq[1] = 36;
  cuts.freq[6] = 116;
  sheet.tile(veqState(server, cuts, 0, 0), QStringLiteral("low and high cut filters"),
             QStringLiteral("band 1 kind 0, band 6 kind 1"));
  VEQSetUp fast = shaped;
  fast.rate = 3;
  sheet.tile(veqState(server, fast, 0, 0), QStringLiteral("96 kHz"),
             QStringLiteral("the axis ends at 40k"));
  sheet.section(QStringLiteral("Zoom and selection"));
  // Small levels are needed here: 38 is +1 dB and 33 is -1.5 dB, both inside the narrow span left
  // after three zoom steps, where the levels of the shaped curve would not fit.
  VEQSetUp gentle;
  gentle.level[2] = 38;
  gentle.level[4] = 33;
  gentle.q[4] = 30;
  sheet.tile(veqState(server, gentle, 3, 0), QStringLiteral("zoomed in three steps"),
             QStringLiteral("+/-2.25 dB"));
  sheet.tile(veqState(server, shaped, 0, 3), QStringLiteral("band 3 selected"),
             QStringLiteral("pressed"));
}

// ------------------------------------------------------------ reverb

struct ReverbSetUp {
  CReverbGraph::revType type = CReverbGraph::Large_Hall;
  int zoom = -1;  // -1: the opening zoom
  // Negative means keep the default, because 0 is a real diffusion setting that the sheet shows.
  int diffusion = -1;
  // Zero means that no knob is dragged; dragBy is then ignored.
  long dragKnob = 0;
  QPoint dragBy;
  int time = -1;
};

QImage reverbState(TMemAPI& server, const ReverbSetUp& s) {
  // The integer division puts two neighbouring reverb types on one effect type: values 0 and 1
  // give 58, values 2 and 3 give 59.
  effectType(server, 58 + int(s.type) / 2);
  QWidget window;
  window.resize(504, 372);
  auto* graph = new CReverbGraph(&window, "largeHallReverbGraph");
  graph->setGeometry(0, 0, 504, 372);
  graph->setReverbType(s.type);
  // The console holds the type's defaults, in the console's own numbers.
  const long ids[10] = {1, 3, 7, 8, 2, 6, 9, 12, 4, 5};
  // The position in ids selects the slot and the entry selects the knob, so knob 1 goes to slot 16
  // and knob 2, fifth in the list, to slot 20. Knob 3 is stored as four times its value, so 20
  // would be written as 80; the others use their own conversion.
  for (int i = 0; i < 10; ++i) {
    const ReverbKnob* k = graph->knob(ids[i]);
    writeEffect(server, 16 + i, ids[i] == 3 ? k->value() * 4 : k->toConsole(float(k->value())));
  }
  // These overrides must follow the loop, which has just written defaults to the same slots 20 and
  // 16.
  if (s.diffusion >= 0) writeEffect(server, 20, s.diffusion);
  if (s.time >= 0) writeEffect(server, 16, s.time);
  graph->setNamedAddress(QStringLiteral("FEkEffect/"));
  server.assignServerChannel(&window, 0);
  graph->OpeningAutoZoom(0);
  // Comes after the automatic zoom so that a requested step has the last word.
  if (s.zoom >= 0) graph->setZoom(s.zoom);
  // The knob's place is read only now, with the values and zoom set. The press without a release
  // leaves the knob held in the picture.
  if (s.dragKnob) {
    const QPoint at = graph->knob(s.dragKnob)->knobRect().center();
    mouse(graph, QEvent::MouseButtonPress, at);
    mouse(graph, QEvent::MouseMove, at + s.dragBy);
  }
  // The window shows the grid of the zoom step behind the graph.
  QPalette pal = graph->palette();
  // The grid pictures count from 1 and the zoom steps from 0, so step 8 uses ReverbGrid9.png.
  // Asking the graph for its zoom also covers the tiles that keep the opening zoom.
  pal.setBrush(QPalette::All, graph->backgroundRole(),
               QBrush(image(QStringLiteral("ReverbGrid%1.png").arg(graph->zoom() + 1))));
  graph->setPalette(pal);
  return grabbed(graph);
}

// Spans from 1000 ms up are given in seconds, so 500 reads "500 ms" and 1000 reads "1 s".
QString zoomText(int step) {
  const float ms = CReverbGraph::zoomSpan(step);
  return ms < 1000 ? QStringLiteral("zoom %1: %2 ms").arg(step).arg(ms)
                   : QStringLiteral("zoom %1: %2 s").arg(step).arg(ms / 1000);
}

void reverbSheets(TMemAPI& server, GalleryContext& context) {
  {
    // The enclosing block ends this sheet before the knob sheet is created on the same context.
    ContactSheet sheet(context, QStringLiteral("graphs-reverb"),
                       QStringLiteral("Reverb picture, 504 x 372: families, zoom, diffusion"));
    const struct {
      CReverbGraph::revType type;
      const char* name;
    } families[] = {{CReverbGraph::Large_Hall, "hall (Large_Hall)"},
                    {CReverbGraph::Warm_Room, "room (Warm_Room)"},
                    {CReverbGraph::Plate_1, "plate (Plate_1)"}};
    for (const auto& f : families) {
      sheet.section(QLatin1String(f.name));
      for (int zoom : {0, 8}) {
        ReverbSetUp s;
        s.type = f.type;
        s.zoom = zoom;
        sheet.tile(reverbState(server, s), QLatin1String(f.name), zoomText(zoom));
      }
    }
    sheet.section(QStringLiteral("Diffusion and disabled knobs"));
    for (int d : {0, 10}) {
      ReverbSetUp s;
      s.diffusion = d;
      sheet.tile(reverbState(server, s), QStringLiteral("hall, diffusion %1").arg(d),
                 QStringLiteral("opening zoom"));
    }
    // Sets a long time against the shortest zoom, so the knobs that depend on the time fall
    // outside the visible span.
    ReverbSetUp off;
    off.time = 57;
    off.zoom = 0;
    sheet.tile(reverbState(server, off), QStringLiteral("10 s at zoom 0"),
               QStringLiteral("ratios and room size beyond the span: disabled"));
  }
  ContactSheet sheet(context, QStringLiteral("graphs-reverb-knobs"),
                     QStringLiteral("Reverb picture: each knob dragged (held, with its marker)"));
  const struct {
    long id;
    QPoint by;
    const char* name;
    const char* detail;
  } drags[] = {{CReverbGraph::kTime, {40, 0}, "reverb time", ""},
               {CReverbGraph::kInitialDelay, {30, 0}, "initial delay", "500 ms while held"},
               {CReverbGraph::kHighRatio, {-30, 0}, "high ratio", ""},
               {CReverbGraph::kLowRatio, {-30, 0}, "low ratio", ""},
               {CReverbGraph::kDiffusion, {-100, 0}, "diffusion", ""},
               {CReverbGraph::kRoomSize, {30, 0}, "room size", ""},
               {CReverbGraph::kDecay, {20, 0}, "decay", ""},
               {CReverbGraph::kLowFreq, {-20, 20}, "low-shelf frequency", ""},
               {CReverbGraph::kHPF, {25, -25}, "high pass", ""},
               {CReverbGraph::kLPF, {-15, 15}, "low pass", ""}};
  // Each pass starts from a new set-up, and reverbState rewrites all ten slots, so one drag does
  // not carry over into the next tile.
  for (const auto& d : drags) {
    ReverbSetUp s;
    s.dragKnob = d.id;
    s.dragBy = d.by;
    sheet.tile(reverbState(server, s), QStringLiteral("%1 dragged").arg(QLatin1String(d.name)),
               QLatin1String(d.detail));
  }
}

}  // namespace

void renderGraphsPages(GalleryContext& context) {
  // Declared first so that it outlives every widget and sheet made below.
  gallery::PageServer pageServer;
  TMemAPI& server = pageServer.server();
  // Writes reach the graphs once the server's memory task runs.
  QElapsedTimer started;
  // The wait keeps processing events, because the task may need the event loop to start. It ends
  // when the task exists or after three seconds, and drawing goes ahead in either case.
  started.start();
  while (!server.memTask() && started.elapsed() < 3000) QCoreApplication::processEvents();
  // reverbState does not write a sampling rate, so the reverb tiles follow the last rate written
  // here, which is 0 for 44.1 kHz.
  veqSheet(server, context);
  reverbSheets(server, context);
}

}  // namespace gallery
