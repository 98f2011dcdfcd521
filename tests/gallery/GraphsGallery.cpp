/*
 * Renders the vintage-EQ graph and the reverb graph in chosen states and lays the pictures out on
 * captioned sheets, one PNG per sheet. For each picture a state function writes the parameters
 * into the server, builds a new graph in a window that is never shown, binds it, applies zoom or
 * mouse input and copies the pixels. All pictures share one server, so values written for one are
 * still there for the next; the state functions therefore write their parameters again each time.
 * Sheets that could not be saved come back as empty names and are removed at the end.
 */
#include "tests/gallery/GraphsGallery.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <memory>

#include "graphs/ReverbGraph.h"
#include "graphs/VEQGraph.h"
#include "server/MemAPI.h"
#include "server/MemAPITask.h"

namespace {

const QColor kPanel(0x2a, 0x2d, 0x31);
const QColor kCaption(0xb8, 0xbe, 0xc6);

// ------------------------------------------------------------ stand-ins
// Until the generated artwork is built in, the pictures that do not load
// from the resource tree are drawn here in a plain look.

QPixmap loaded(const char* resource) { return QPixmap(QString::fromLatin1(resource)); }

QPixmap veqBackground() {
  QImage image(530, 185, QImage::Format_RGB32);
  image.fill(QColor(0x1c, 0x20, 0x25));
  QPainter g(&image);
  g.fillRect(QRect(QPoint(29, 22), QPoint(500, 159)), QColor(0x10, 0x14, 0x18));
  g.setPen(QColor(0x26, 0x2d, 0x34));
  for (int i = 1; i < 8; ++i) g.drawLine(29, 22 + i * 139 / 8, 500, 22 + i * 139 / 8);
  return QPixmap::fromImage(image);
}

// Prefers the picture from the resources and draws a strip only when that fails to load. The strip
// has twelve 11-pixel frames, one below the other: 0 to 5 are the six bands unselected, 6 to 11
// the same bands selected. Frame 8, for instance, starts at y = 88 and shows band 3 (8 % 6 + 1)
// filled in yellow.
QPixmap veqMarkers() {
  QPixmap p = loaded(":/images/VEQPointer.png");
  if (!p.isNull()) return p;
  static const QColor kBright[6] = {{255, 0, 0}, {255, 152, 0}, {255, 255, 0},
                                    {0, 255, 0}, {0, 255, 255}, {204, 0, 255}};
  const int s = 11;
  QImage image(s, s * 12, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter g(&image);
  g.setRenderHint(QPainter::Antialiasing);
  QFont font;
  font.setPixelSize(7);
  font.setBold(true);
  g.setFont(font);
  for (int f = 0; f < 12; ++f) {
    const QColor c = kBright[f % 6];
    const bool selected = f >= 6;
    g.setPen(QPen(selected ? QColor(Qt::white) : c.darker(130), 1.2));
    g.setBrush(selected ? c : QColor(0x10, 0x14, 0x18));
    g.drawEllipse(QRectF(1.5, f * s + 1.5, s - 3, s - 3));
    g.setPen(selected ? QColor(Qt::black) : c);
    g.drawText(QRect(0, f * s, s, s), Qt::AlignCenter, QString::number(f % 6 + 1));
  }
  return QPixmap::fromImage(image);
}

// The picture's floor, wall and time grid, as the reverb editors' grids show it.
QPixmap reverbBackground() {
  // Floor and wall are drawn in oblique projection: depth runs 90 pixels right and 90 up, so each
  // back edge is its front edge moved by (90, -90).
  QImage image(530, 450, QImage::Format_RGB32);
  image.fill(QColor(0x16, 0x1a, 0x1f));
  QPainter g(&image);
  const QPolygon floor({QPoint(39, 293), QPoint(319, 293), QPoint(409, 203), QPoint(129, 203)});
  const QPolygon wall({QPoint(39, 293), QPoint(39, 209), QPoint(129, 119), QPoint(129, 203)});
  g.setBrush(QColor(0x1f, 0x25, 0x2c));
  g.setPen(QColor(0x3a, 0x44, 0x4f));
  g.drawPolygon(floor);
  g.setBrush(QColor(0x1b, 0x21, 0x27));
  g.drawPolygon(wall);
  g.setPen(QColor(0x2b, 0x33, 0x3c));
  // The 280-pixel front edge of the floor is cut into 20 steps of 14, and the 84-pixel wall edge
  // into 12 steps of 7. The loops leave out the first and last lines because the polygon outlines
  // already draw them.
  for (int k = 1; k < 20; ++k) g.drawLine(39 + 14 * k, 293, 129 + 14 * k, 203);
  for (int k = 1; k < 12; ++k) g.drawLine(39, 209 + 7 * k, 129, 119 + 7 * k);
  // Knob tracks.
  g.setPen(QColor(0x30, 0x38, 0x41));
  // y + 5 is the middle row of an 11-pixel handle whose top is at y, the height knobStrip() draws.
  for (int y : {317, 331, 345, 359}) g.drawLine(36, y + 5, 316, y + 5);
  for (int y : {94, 108, 122}) g.drawLine(126, y + 5, 406, y + 5);
  g.drawLine(320, 299, 410, 209);
  g.drawLine(36, 130, 126, 40);
  g.drawLine(0, 95, 90, 5);
  QFont font;
  font.setPixelSize(8);
  g.setFont(font);
  g.setPen(QColor(0x6a, 0x74, 0x79));
  const char* freqs[] = {"100", "1k", "10k"};
  const int steps[] = {20, 50, 80};
  // The labels follow the diagonal track up and to the right, 30 pixels for each factor of ten, so
  // 1k stands at (372, 248).
  for (int i = 0; i < 3; ++i)
    g.drawText(QPoint(322 + steps[i], 298 - steps[i]), QString::fromLatin1(freqs[i]));
  return QPixmap::fromImage(image);
}

// A handle: a caption tag with a pointer at its hot column; frames normal,
// pressed and disabled.
QPixmap knobStrip(const QString& caption, int width, int frames) {
  // Frames are stacked downwards at 11 pixels each. The colour tables below have three entries, so
  // frames must not be more than 3.
  const int h = 11;
  QImage image(width, h * frames, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter g(&image);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor fills[3] = {QColor(0x4a, 0x56, 0x62), QColor(0x7d, 0x8f, 0x2a),
                           QColor(0x2a, 0x30, 0x36)};
  const QColor texts[3] = {QColor(0xe8, 0xec, 0xf0), QColor(0xff, 0xff, 0xff),
                           QColor(0x6a, 0x74, 0x79)};
  QFont font;
  font.setPixelSize(8);
  font.setBold(true);
  g.setFont(font);
  for (int f = 0; f < frames; ++f) {
    QPainterPath tag;
    // The half-pixel inset puts the one-pixel outline on whole pixels and keeps it inside its own
    // frame, so that it does not bleed into the neighbour.
    tag.addRoundedRect(QRectF(0.5, f * h + 0.5, width - 1, h - 1), 2, 2);
    g.fillPath(tag, fills[f]);
    g.setPen(QColor(0x0c, 0x0e, 0x10));
    g.drawPath(tag);
    g.fillRect(QRect(2, f * h + 2, 3, h - 4), texts[f]);
    g.setPen(texts[f]);
    g.drawText(QRect(7, f * h, width - 8, h), Qt::AlignVCenter | Qt::AlignLeft, caption);
  }
  return QPixmap::fromImage(image);
}

void giveKnobPictures(CReverbGraph* graph) {
  struct Tag {
    long id;
    const char* caption;
    int width;
  } tags[] = {{CReverbGraph::kTime, "REV TIME", 86},
              {CReverbGraph::kInitialDelay, "INI DLY", 80},
              {CReverbGraph::kHighRatio, "HI RATIO", 58},
              {CReverbGraph::kLowRatio, "LO RATIO", 70},
              {CReverbGraph::kDiffusion, "DIFFUSION", 68},
              {CReverbGraph::kRoomSize, "ROOM SIZE", 72},
              {CReverbGraph::kDecay, "DECAY", 51},
              {CReverbGraph::kLowFreq, "LO F", 28},
              {CReverbGraph::kHPF, "HPF", 26},
              {CReverbGraph::kLPF, "LPF", 26}};
  for (const Tag& t : tags) {
    // Only a knob that exists and has no picture yet gets a drawn strip, so artwork that did load
    // is kept.
    ReverbKnob* k = graph->knob(t.id);
    if (k && k->image().isNull())
      k->setImage(knobStrip(QString::fromLatin1(t.caption), t.width, k->frames()));
  }
}

// ------------------------------------------------------------ pages

class Page {
 public:
  void add(const QImage& image, const QString& caption) { m_cells << qMakePair(image, caption); }
  // The first picture sets the cell size for the whole sheet, so all pictures on a page should be
  // equally large; columns must be at least 1. Rows are rounded up: six cells in two columns give
  // (6 + 1) / 2 = 3. A row takes 28 pixels more than its picture: 18 for the caption above it and
  // 10 as a gap. Returns an empty string for an empty page or a failed save.
  QString save(const QString& folder, const QString& name, int columns) const {
    if (m_cells.isEmpty()) return QString();
    const int cw = m_cells.first().first.width(), ch = m_cells.first().first.height();
    const int rows = (m_cells.size() + columns - 1) / columns;
    QImage sheet(12 + columns * (cw + 12), 12 + rows * (ch + 28), QImage::Format_RGB32);
    sheet.fill(kPanel);
    QPainter p(&sheet);
    QFont font;
    font.setPixelSize(12);
    p.setFont(font);
    for (int i = 0; i < m_cells.size(); ++i) {
      const int x = 12 + (i % columns) * (cw + 12), y = 12 + (i / columns) * (ch + 28);
      p.setPen(kCaption);
      p.drawText(QRect(x, y, cw, 16), Qt::AlignLeft | Qt::AlignVCenter, m_cells[i].second);
      p.drawImage(x, y + 18, m_cells[i].first);
    }
    p.end();
    const QString path = QDir(folder).filePath(name);
    return sheet.save(path) ? path : QString();
  }

 private:
  QList<QPair<QImage, QString>> m_cells;
};

// render() also works on a widget that was never shown, which these windows are not. Spots the
// widget leaves unpainted stay black.
QImage grab(QWidget* w) {
  QImage image(w->size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  w->render(&image);
  return image;
}

// Delivers the event at once, without the queue. As Qt expects, a move names no button of its own
// but reports the left one as held, which is what makes it a drag; a release reports no button as
// held any more.
void mouse(QWidget* w, QEvent::Type type, const QPoint& pos) {
  QMouseEvent e(type, QPointF(pos), w->mapToGlobal(pos),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Effect unit 0 as the console reports it: written locally, not sent.
void console(TMemAPI& server, int param, int value) {
  server.setIndParamAndDirty(87, unsigned(param), ~0, value, server.dirtyAllWOsmFlags());
}

// The arrays are indexed by band number, 1 to 6, and slot 0 is unused. Level 24 in every band is
// the flat curve. The q values of bands 1 and 6 are not written to the server.
struct VEQSetUp {
  int kind1 = 2, kind6 = 2;
  int freq[7] = {0, 20, 60, 80, 96, 110, 120};
  int level[7] = {0, 24, 24, 24, 24, 24, 24};
  int q[7] = {0, 0, 12, 12, 12, 12, 0};
  int rate = 0;
};

QImage veqState(TMemAPI& server, const VEQSetUp& s, int zoomIns, int selectBand) {
  // reverbState() writes this same parameter with other values, so it is set for every picture and
  // not taken over from the one before.
  server.setIndParam(87, 49, 0, 56, server.dirtyAllWOsmFlags(), ePostNone);
  server.setIndParamAndDirty(293, 0, ~0, s.rate, server.dirtyAllWOsmFlags());
  console(server, 16, s.kind1);
  console(server, 36, s.kind6);
  // Each band owns four parameters from 16 + 4 * (b - 1): band 3 has q at 24, frequency at 25,
  // level at 26, and 27 is set to 1. For bands 1 and 6 the first of the four is 16 and 36, which
  // already hold kind1 and kind6; writing q there would overwrite them, hence the condition.
  for (int b = 1; b <= 6; ++b) {
    console(server, 17 + 4 * (b - 1), s.freq[b]);
    console(server, 18 + 4 * (b - 1), s.level[b]);
    console(server, 19 + 4 * (b - 1), 1);
    if (b >= 2 && b <= 5) console(server, 16 + 4 * (b - 1), s.q[b]);
  }
  QWidget window;
  auto* graph = new CVEQGraph(&window, "veq");
  const QPixmap back = veqBackground();
  graph->setPixmap(back);
  graph->resize(back.size());
  window.resize(back.size());
  graph->setMarkerPixmap(veqMarkers());
  graph->setNamedAddress(QStringLiteral("FEkEffect/"));
  // The parameters are in the server before the graph is bound, so the reload that follows finds
  // the finished state.
  server.assignServerChannel(&window, 0);
  graph->InitialiseEffect(server);
  graph->reloadMemoryAPIValues();
  graph->setG1Status(s.kind1);
  graph->setG6Status(s.kind6);
  for (int i = 0; i < zoomIns; ++i) graph->doZoomIn();
  if (selectBand) {
    // The press point comes from the graph's own mapping and its current level range, so it meets
    // the band's marker at whatever zoom was set above. No release follows, and the picture shows
    // the band held down.
    const QRect r = graph->graphRect();
    const double f = graph->model().GetEqFreqValue(short(selectBand));
    const double l = graph->model().GetEqLevValue(short(selectBand));
    const QPoint at(
        r.left() + CVEQGraph::FreqToBin(f, 20, graph->maxFrequency(), r.width() + 1),
        r.top() + CVEQGraph::LevToBin(l, graph->levelTop(), graph->levelBottom(), r.height() + 1));
    mouse(graph, QEvent::MouseButtonPress, at);
  }
  return grab(graph);
}

// Later set-ups copy shaped and change a few fields, so an edit to shaped also alters the
// cut-filter, 96 kHz and selected-band pictures.
QStringList veqPages(TMemAPI& server, const QString& folder) {
  Page page;
  VEQSetUp flat;
  page.add(veqState(server, flat, 0, 0), QStringLiteral("flat, 44.1 kHz"));
  VEQSetUp shaped;
  shaped.level[1] = 33;
  shaped.level[2] = 36;
  shaped.level[3] = 10;
  shaped.q[3] = 40;
  shaped.level[4] = 30;
  shaped.level[5] = 14;
  shaped.level[6] = 30;
  page.add(veqState(server, shaped, 0, 0), QStringLiteral("boosted and cut, 44.1 kHz"));
  VEQSetUp cuts = shaped;
  cuts.kind1 = 0;
  cuts.kind6 = 1;
  cuts.freq[1] = 36;
  cuts.freq[6] = 116;
  page.add(veqState(server, cuts, 0, 0), QStringLiteral("low and high cut filters"));
  VEQSetUp gentle;
  gentle.level[2] = 26;
  gentle.level[4] = 21;
  gentle.q[4] = 30;
  page.add(veqState(server, gentle, 3, 0), QStringLiteral("zoomed to +/-2.25 dB"));
  VEQSetUp fast = shaped;
  fast.rate = 3;
  page.add(veqState(server, fast, 0, 0), QStringLiteral("96 kHz: the axis ends at 40k"));
  page.add(veqState(server, shaped, 0, 3), QStringLiteral("band 3 selected (pressed)"));
  return {page.save(folder, QStringLiteral("graphs_veq.png"), 2)};
}

// -1 keeps the opening zoom or the type's default value, and a dragKnob of 0 means no drag.
struct ReverbSetUp {
  CReverbGraph::revType type = CReverbGraph::Large_Hall;
  int zoom = -1;  // -1: the opening zoom
  int diffusion = -1;
  long dragKnob = 0;
  QPoint dragBy;
  int time = -1;
};

QImage reverbState(TMemAPI& server, const ReverbSetUp& s) {
  // The integer division gives two neighbouring types one value: types 2 and 3 both write 59.
  server.setIndParam(87, 49, 0, 58 + int(s.type) / 2, server.dirtyAllWOsmFlags(), ePostNone);
  QWidget window;
  window.resize(530, 450);
  auto* graph = new CReverbGraph(&window, "reverb");
  graph->setGeometry(0, 0, 530, 450);
  QPalette pal = graph->palette();
  pal.setBrush(QPalette::All, graph->backgroundRole(), QBrush(reverbBackground()));
  graph->setPalette(pal);
  giveKnobPictures(graph);
  // The type has to be set before the loop below, which reads the resulting values back from the
  // knobs.
  graph->setReverbType(s.type);
  // The console holds the type's defaults, in the console's own numbers.
  const long ids[10] = {1, 3, 7, 8, 2, 6, 9, 12, 4, 5};
  // The position in ids decides the parameter: knob 2 stands at index 4 and goes to 20, knob 1 at
  // index 0 goes to 16. Knob 3 bypasses toConsole() and is written as four times its value, so 10
  // becomes 40.
  for (int i = 0; i < 10; ++i) {
    const ReverbKnob* k = graph->knob(ids[i]);
    console(server, 16 + i, ids[i] == 3 ? k->value() * 4 : k->toConsole(float(k->value())));
  }
  // These overrides must come after the loop, or the defaults would replace them.
  if (s.diffusion >= 0) console(server, 20, s.diffusion);
  if (s.time >= 0) console(server, 16, s.time);
  graph->setNamedAddress(QStringLiteral("FEkEffect/"));
  server.assignServerChannel(&window, 0);
  // The automatic zoom comes first, so that an explicit zoom has the last word.
  graph->OpeningAutoZoom(0);
  if (s.zoom >= 0) graph->setZoom(s.zoom);
  if (s.dragKnob) {
    // The handle's place is read only after zooming, so that the press lands where it is now. The
    // drag is one move without a release, so the picture shows the knob still held; the initial
    // delay caption relies on that.
    const QPoint at = graph->knob(s.dragKnob)->knobRect().center();
    mouse(graph, QEvent::MouseButtonPress, at);
    mouse(graph, QEvent::MouseMove, at + s.dragBy);
  }
  return grab(graph);
}

QStringList reverbPages(TMemAPI& server, const QString& folder) {
  QStringList files;
  {
    Page page;
    const struct {
      CReverbGraph::revType type;
      const char* name;
    } families[] = {{CReverbGraph::Large_Hall, "hall (Large_Hall)"},
                    {CReverbGraph::Warm_Room, "room (Warm_Room)"},
                    {CReverbGraph::Plate_1, "plate (Plate_1)"}};
    // With three columns and three families, each row is one zoom and each column one family.
    // Another family would need the column count below changed too.
    for (int zoom : {0, 8})
      for (const auto& f : families) {
        ReverbSetUp s;
        s.type = f.type;
        s.zoom = zoom;
        page.add(reverbState(server, s),
                 QStringLiteral("%1, zoom %2 (%3)")
                     .arg(QString::fromLatin1(f.name))
                     .arg(zoom)
                     .arg(zoom ? QStringLiteral("50 s") : QStringLiteral("500 ms")));
      }
    files << page.save(folder, QStringLiteral("graphs_reverb_families.png"), 3);
  }
  {
    Page page;
    ReverbSetUp d0;
    d0.diffusion = 0;
    page.add(reverbState(server, d0), QStringLiteral("hall, diffusion 0 (opening zoom)"));
    ReverbSetUp d10;
    d10.diffusion = 10;
    page.add(reverbState(server, d10), QStringLiteral("hall, diffusion 10"));
    ReverbSetUp off;
    off.time = 57;
    off.zoom = 0;
    page.add(reverbState(server, off),
             QStringLiteral("10 s at 500 ms: ratios and room size disabled"));
    files << page.save(folder, QStringLiteral("graphs_reverb_diffusion.png"), 3);
  }
  {
    // The first seven handles are dragged sideways. The last three move equally in x and y, along
    // the diagonal tracks of the background.
    Page page;
    const struct {
      long id;
      QPoint by;
      const char* name;
    } drags[] = {{CReverbGraph::kTime, {40, 0}, "reverb time"},
                 {CReverbGraph::kInitialDelay, {30, 0}, "initial delay (500 ms while held)"},
                 {CReverbGraph::kHighRatio, {-30, 0}, "high ratio"},
                 {CReverbGraph::kLowRatio, {-30, 0}, "low ratio"},
                 {CReverbGraph::kDiffusion, {-100, 0}, "diffusion"},
                 {CReverbGraph::kRoomSize, {30, 0}, "room size"},
                 {CReverbGraph::kDecay, {20, 0}, "decay"},
                 {CReverbGraph::kLowFreq, {-20, 20}, "low-shelf frequency"},
                 {CReverbGraph::kHPF, {25, -25}, "high pass"},
                 {CReverbGraph::kLPF, {-15, 15}, "low pass"}};
    // Every drag starts from a new graph with the defaults written again, so no drag builds on the
    // one before.
    for (const auto& d : drags) {
      ReverbSetUp s;
      s.dragKnob = d.id;
      s.dragBy = d.by;
      page.add(reverbState(server, s),
               QStringLiteral("%1 dragged").arg(QString::fromLatin1(d.name)));
    }
    files << page.save(folder, QStringLiteral("graphs_reverb_knobs.png"), 5);
  }
  return files;
}

}  // namespace

QStringList renderGraphsGallery(const QString& folder) {
  QDir().mkpath(folder);
  TMemAPI server(nullptr);
  // Writes reach the controls once the server's memory task runs.
  QElapsedTimer started;
  // The wait gives up after three seconds, and the pages are then drawn all the same.
  started.start();
  while (!server.memTask() && started.elapsed() < 3000) QCoreApplication::processEvents();
  QStringList files = veqPages(server, folder);
  files << reverbPages(server, folder);
  files.removeAll(QString());
  return files;
}
