// Surfaces: window backgrounds, group panels, the channel strip's section panels, tabs,
// drawers and covers. Backgrounds stay quiet, since controls sit on top of them: a faceplate
// with bevels, screws on the add-on editors, and captions only where nothing covers them.
#include <QLinearGradient>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QtMath>

#include "resources/generator/ArtDraw.h"
#include "resources/generator/ArtWindows.h"

namespace artgen {

namespace {

// "SelCHHeronxRight" gives "SEL CH HERONX RIGHT".
QString wordsOf(const QString& stem) {
  QString s = stem;
  s.replace('_', ' ');
  s.replace(QRegularExpression(QStringLiteral("([a-z])([A-Z0-9])")), QStringLiteral("\\1 \\2"));
  return s.simplified().toUpper();
}

// The inner of its two bevels gives way to the captions' halos: a caption near the edge keeps
// a clear row from it.
void faceplate(QPainter& p, const QRect& r, const Theme& th, bool screws,
               const QRegion& halos = QRegion()) {
  p.save();
  fillVertical(p, r, th.surface.lighter(106), th.base);
  bevel(p, r, th.edgeHi, th.edgeLo);
  p.save();
  if (!halos.isEmpty()) p.setClipRegion(QRegion(r) - halos, Qt::IntersectClip);
  bevel(p, r.adjusted(1, 1, -1, -1), mix(th.surface, th.edgeHi, 0.4), mix(th.base, th.edgeLo, 0.5));
  p.restore();
  if (screws && r.width() >= 120 && r.height() >= 50) {
    const double s = 3.5;
    screw(p, QPointF(r.left() + 8, r.top() + 8), s);
    screw(p, QPointF(r.right() - 7, r.top() + 8), s);
    screw(p, QPointF(r.left() + 8, r.bottom() - 7), s);
    screw(p, QPointF(r.right() - 7, r.bottom() - 7), s);
  }
  p.restore();
}

// A header band with a caption at the top of a section.
void header(QPainter& p, const QRect& r, const QString& caption, const Theme& th, const Art& art) {
  const QRect band(r.left() + 2, r.top() + 2, r.width() - 4, 11);
  fillVertical(p, band, th.raised.lighter(110), th.raised);
  p.fillRect(QRect(band.left(), band.bottom() + 1, band.width(), 1), th.edgeLo);
  art.text.draw(p, band.left() + 4, band.top() + 2, caption, th.ink, art.text.mainStyle());
}

QColor stripTone(const QString& stem) {
  if (stem.startsWith(QLatin1String("Bus"))) return QColor(0x3c, 0x6a, 0x4c);
  if (stem.startsWith(QLatin1String("AUX"))) return QColor(0x7a, 0x5c, 0x2c);
  if (stem.startsWith(QLatin1String("Remote"))) return QColor(0x5c, 0x46, 0x7a);
  if (stem.startsWith(QLatin1String("StIn"))) return QColor(0x2c, 0x6a, 0x70);
  return QColor(0x3a, 0x52, 0x72);  // input and the channel strip's own
}

// The seam between two strips. A strip is 38 pixels wide but advances 37 in the layer window,
// so its last column lies under its neighbour's first: the first column is the one line that
// always shows between two strips. It is drawn dark, so that it parts the strips' sections and
// their filled read-outs (which run from the second column to the last but one) alike; beside
// the black channel number fields it is drawn light.
void stripSeam(QPainter& p, const QRect& r, const QString& stem, const Theme& th) {
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()),
             stem.endsWith(QLatin1String("CHID")) ? th.edgeHi : th.edgeLo);
}

// A read-out's rows (from top, height rows) of a strip picture: beside the filled read-outs,
// whose ground is as dark as the dark seam, the seam is drawn light, so that neighbouring
// values read as two and not as one run. With `plate`, the read-out's own field (the second
// column to the last but one) is filled in the read-outs' ground: a value slider draws no
// ground of its own and would otherwise float on the panel.
void readoutSeam(QPainter& p, const QRect& r, int top, int height, const Theme& th, bool plate) {
  if (plate) p.fillRect(QRect(r.left() + 1, r.top() + top, r.width() - 2, height), pal::display());
  p.fillRect(QRect(r.left(), r.top() + top, 1, height), th.inkDim);
}

// The surround editor's mode pictures. The pad (268 x 268 at 47, 114) sits in a recessed frame;
// each preset key of the mode (20 x 13, with its speaker drawn on it) gets a socket, so every
// speaker shows once, on its key. The bus labels' boxes (55 x 16 at y 95 above the pad and at
// y 384 below it, 59 x 16 for LFE) are the window's: nothing is drawn into them, and the frame
// and the sockets keep a pixel of plain face between themselves and a box. Stereo has no keys,
// so its picture draws the two front speakers itself.
void surroundBackground(QPainter& p, const QRect& r, const QString& stem, const Theme& th,
                        const Art& art) {
  faceplate(p, r, th, false);
  const QString mode = stem.section('_', 1);
  const QString title = mode == QLatin1String("St")   ? QStringLiteral("STEREO")
                        : mode == QLatin1String("31") ? QStringLiteral("3-1")
                        : mode == QLatin1String("51") ? QStringLiteral("5.1")
                                                      : QStringLiteral("6.1");
  header(p, r, QStringLiteral("SURROUND ") + title, th, art);
  const QRect pad(47, 114, 268, 268);
  well(p, pad.adjusted(-4, -2, 4, 1), th.base.darker(120));
  // Preset key places: top left, centre, right at y 81; bottom ones at y 401.
  const QPoint topKeys[3] = {{44, 81}, {170, 81}, {296, 81}};
  const QPoint rearKeys[3] = {{44, 401}, {170, 401}, {296, 401}};
  // A socket opens away from the labels: above a front key, below a rear one.
  const auto socket = [&](const QPoint& at) {
    const bool front = at.y() < pad.top();
    well(p, QRect(at.x() - 2, front ? at.y() - 3 : at.y(), 24, 16), th.base.darker(140));
  };
  if (mode == QLatin1String("St")) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Each speaker faces the listener between them: the right one is the left one mirrored.
    for (int k = 0; k < 2; ++k) {
      const QPoint at = topKeys[k * 2];
      const QRectF box(at.x() + 1, at.y(), 18, 13);
      p.save();
      if (k == 1) {
        p.translate(2 * box.center().x(), 0);
        p.scale(-1, 1);
      }
      drawIcon(p, box, QStringLiteral("speaker"), th.accent);
      p.restore();
      art.text.draw(p, k == 0 ? at.x() - 9 : at.x() + 24, at.y() + 3,
                    k == 0 ? QStringLiteral("L") : QStringLiteral("R"), th.ink,
                    art.text.mainStyle());
    }
    p.restore();
  } else {
    for (const QPoint& at : topKeys) socket(at);
    for (const QPoint& at : rearKeys) socket(at);
  }
  // The captions of the mode selector and the knobs on the right come from the caption table.
}

// The reverb editors' faceplate under its mix fader and output meters (the forms lay them out
// alike): the fader (140 x 20 at 351, 425, a 16-pixel thumb) gets a slot along the thumb
// centre's travel, and the two meters (156 x 5 at 102, 430 and 102, 435) a dB scale above
// them. The captions MIX and OUT come from the caption table.
void reverbBack(QPainter& p, const Theme& th, const Art& art) {
  constexpr int kFaderX = 351, kFaderY = 425, kFaderW = 140, kFaderH = 20, kThumbW = 16;
  well(p, QRect(kFaderX + kThumbW / 2 - 2, kFaderY + kFaderH / 2 - 2, kFaderW - kThumbW + 4, 4),
       QColor(0x05, 0x06, 0x07));
  constexpr int kMeterX = 102, kMeterY = 430, kMeterW = 156, kMeterFrames = 51;
  // Frames of the meters' scale (table 1140) lit at these levels: its thresholds step one dB
  // from -48 dB and reach the last frame at 0 dB. The marks stand 12 dB apart at most and no
  // nearer than 6 dB (19 columns), so that the numerals stand a word's width and more apart
  // ("-18 -12 -6" 19 columns apart each read as one run).
  static constexpr MeterMark kMarks[] = {
      {50, "0"}, {44, "-6"}, {32, "-18"}, {20, "-30"}, {2, "-48"}};
  // The numerals in the captions' ink and height, as legible as the MIX and OUT beside them,
  // in the capitals' four-column forms.
  const TextStyle face = art.text.condensedStyle();
  const int h = art.text.capHeight(face);
  for (const MeterMark& m : kMarks) {
    // The bar's last lit column at that level.
    const int x = kMeterX + m.segment * kMeterW / (kMeterFrames - 1) - 1;
    p.fillRect(QRect(x, kMeterY - 3, 1, 2), th.inkDim);
    const QString t = QString::fromLatin1(m.text);
    const int w = art.text.width(t, face);
    // Two clear rows above the tick.
    art.text.draw(p, qMin(x - w / 2, kMeterX + kMeterW - w), kMeterY - 3 - 2 - h, t, th.ink, face);
  }
}

void aboutPicture(QPainter& p, const QRect& r, const Art& art) {
  const Theme th = themeFor(QString());
  p.save();
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, QColor(0x1c, 0x22, 0x2a));
  g.setColorAt(1, QColor(0x0c, 0x0e, 0x11));
  p.fillRect(r, g);
  bevel(p, r, th.edgeHi, th.edgeLo);
  // A meter bridge of LED dots on the left.
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  const int cols = 24;
  for (int c = 0; c < cols; ++c) {
    const double level =
        0.35 + 0.55 * std::fabs(std::sin(c * 0.61 + 0.4)) * (0.6 + 0.4 * std::cos(c * 0.23));
    for (int k = 0; k < 16; ++k) {
      const double f = (k + 0.5) / 16;
      QColor col = f >= 0.88 ? pal::meterRed() : f >= 0.7 ? pal::meterYellow() : pal::meterGreen();
      const bool on = f <= level;
      p.setBrush(on ? col : mix(col, QColor(0x10, 0x12, 0x14), 0.86));
      p.drawEllipse(QPointF(26 + c * 9, 206 - k * 9), 3.0, 3.0);
    }
  }
  p.restore();
  // The name's two words in one style of round dots (a smaller scale draws them as squares),
  // the family line and the edition.
  const TextStyle big = art.text.mainStyle(5, DotShape::Round);
  art.text.draw(p, 262, 34, QStringLiteral("TAMARIN"), pal::white(), big);
  art.text.draw(p, 262, 80, QStringLiteral("EDITOR"), pal::amber(), big);
  const TextStyle small = art.text.mainStyle(2, DotShape::Square);
  art.text.draw(p, 264, 128, QStringLiteral("VIREO CONSOLE FAMILY"), QColor(192, 160, 85), small);
  p.fillRect(QRect(262, 152, 380, 1), th.edgeHi);
}

}  // namespace

void drawSurfaces(const ArtRow& row, QImage& img, const Art& art) {
  const QString stem = stemOf(row.name);
  const Theme th = themeFor(row.name);
  eachFrame(row, img, [&](QPainter& p, const QRect& r, int i) {
    if (row.role == QLatin1String("tab")) {
      drawMeterWindowTabs(p, r, stem, th, art);
      return;
    }
    if (row.role == QLatin1String("cover")) {
      // An even dark veil: the control under it shows through dimmed, its text still legible,
      // as a disabled key does.
      p.fillRect(r, withAlpha(th.base, 150));
      return;
    }
    if (row.role == QLatin1String("drawer")) {
      const bool move = stem.contains(QLatin1String("Move"));
      const bool open = stem.endsWith(QLatin1String("Open"));
      if (!move && !open) {
        // The closed drawer is only its edge with the grip: the drawer keeps the picture's size
        // over the graph, so the rest stays clear and the graph shows through.
        const QRect edge(r.left(), r.top(), r.width(), 12);
        faceplate(p, edge, th, false);
        const QRect grip(r.center().x() - 30, r.top() + 3, 60, 6);
        well(p, grip, th.base);
        drawIcon(p, QRectF(grip.center().x() - 4, grip.top() - 1, 8, 8), QStringLiteral("plus"),
                 th.accent);
        return;
      }
      faceplate(p, r, th, false);
      if (!move) {
        const QRect grip(r.center().x() - 30, open ? r.bottom() - 9 : r.top() + 3, 60, 6);
        well(p, grip, th.base);
        drawIcon(p, QRectF(grip.center().x() - 4, grip.top() - 1, 8, 8),
                 open ? QStringLiteral("minus") : QStringLiteral("plus"), th.accent);
        // The reverbs' open drawer: two columns of five dark wells round the 42 x 9 value
        // fields, whose texts fill them edge to edge: the black runs on three columns and two
        // rows past each field, so that its text stands two clear pixels inside the well's
        // edge. The parameter names before them (from the caption table) stand beside the
        // wells.
        if (open && stem.startsWith(QLatin1String("Reverb"))) {
          for (int col = 0; col < 2; ++col) {
            const int fieldX = r.left() + (col == 0 ? 100 : 237);
            for (int k = 0; k < 5; ++k) {
              const int y = r.top() + 7 + 15 * k;
              well(p, QRect(fieldX, y, 42, 9).adjusted(-3, -2, 3, 2), QColor(0, 0, 0));
            }
          }
        }
      } else {
        for (int y = r.top() + 6; y < r.bottom() - 4; y += 6)
          p.fillRect(QRect(r.left() + 6, y, r.width() - 12, 1), withAlpha(th.edgeHi, 120));
      }
      return;
    }
    if (stem == QLatin1String("About_Tamarin")) {
      aboutPicture(p, r, art);
      return;
    }
    if (QRegularExpression(QStringLiteral("^132\\d\\d_(St|31|51|61)$")).match(stem).hasMatch()) {
      surroundBackground(p, r, stem, th, art);
      return;
    }
    if (drawMeterWindowPage(p, r, stem, th, art) || drawMasterSection(p, r, stem, th, art) ||
        drawEffectMeterPanel(p, r, stem, th, art))
      return;
    if (row.role == QLatin1String("background")) {
      faceplate(p, r, th, th.hardware, captionHalos(row.name, art));
      drawFaderMeterBeds(p, stem);
      if (stem.startsWith(QLatin1String("ReverbBack_"))) reverbBack(p, th, art);
      // The wall-character and pitch graphs draw their dark magenta lines straight on the
      // picture. Their wells take the auto-doppler field's slate blue, lightened only as far
      // as the magenta needs to read at 3:1 (on any darker ground it cannot); their faint
      // lines are lighter still, so the magenta keeps 3:1 where it crosses them.
      const QColor graphWell(116, 138, 158), graphLine(128, 150, 170);
      if (stem == QLatin1String("rmer_bak_all")) {
        // The wall graph's well is no larger than the graph, so that the WALL caption above
        // keeps its gap from the well's edge.
        const QRect graph(532, 63, 116, 114);
        well(p, graph, graphWell);
        for (int k = 1; k < 4; ++k) {
          p.fillRect(
              QRect(graph.left() + k * graph.width() / 4, graph.top() + 1, 1, graph.height() - 2),
              graphLine);
          p.fillRect(
              QRect(graph.left() + 1, graph.top() + k * graph.height() / 4, graph.width() - 2, 1),
              graphLine);
        }
      }
      if (stem == QLatin1String("atdp_bak_all")) {
        // The pitch graph (103 x 78 at 536, 66) draws its curve and its pale transit line over
        // rows 0-64: the well lies under those rows, where the curve stands out over 3:1 and
        // the line still reads; the transit mark below it stays on the panel. The curve puts
        // no change of pitch on row 32 and an octave down or up on rows 0 and 64, the well's
        // edges: a faint line marks row 32. The well's side rims stand a column outside the
        // graph's 103, so the curve runs between them, never over them (its caption above and
        // the transit mark below keep the top and bottom rims on rows 0 and 64).
        const QRect graph(536, 66, 103, 65);
        well(p, graph.adjusted(-1, 0, 1, 0), graphWell);
        p.fillRect(QRect(graph.left(), graph.top() + 32, graph.width(), 1), graphLine);
      }
      if (stem.startsWith(QLatin1String("SSCompback_")))
        vuzeRatioLegends(p, row.name, th.inkDim, art);
      if (stem == QLatin1String("mx1_Back")) zudModeLegends(p, row.name, th.inkDim, art);
      // The Selected Channel's sections ("SC_CompBG", "SC_GateBG_2", "SC_PairsBGAux") carry
      // their name in a header band. The pair sections' title stands over the group keys
      // (the pair indicator reaches into the band's left end), so it names them; the
      // indicator's caption stands under it (the caption table).
      static const QRegularExpression section(QStringLiteral("^SC_(\\w+?)BG(Aux|_\\d)?$"));
      const QRegularExpressionMatch m = section.match(stem);
      if (m.hasMatch()) {
        const QString cap = wordsOf(m.captured(1));
        drawChannelSectionHeader(
            p, r, stem, cap == QLatin1String("PAIRS") ? QStringLiteral("GROUP") : cap, th, art);
        drawChannelSectionMeters(p, stem, th, art);
      } else if (th.hardware && !th.brand.isEmpty()) {
        const TextStyle st = art.text.mainStyle(1);
        const int w = art.text.width(th.brand, st);
        const QColor ink = mix(th.surface, th.ink, 0.35);
        if (stem == QLatin1String("TwBack")) {
          // The tape deck's keys run along its bottom edge: the name goes to the top right,
          // past the right machine's tape menu. The VU-adjust key's caption comes from the
          // caption table.
          art.text.draw(p, r.right() - 22 - w, 6, th.brand, ink, st);
        } else if (stem.startsWith(QLatin1String("ReverbBack_"))) {
          // The mix fader runs to the bottom right corner: the name goes to the top left,
          // before the drawer's label.
          art.text.draw(p, r.left() + 20, 10, th.brand, ink, st);
        } else {
          art.text.draw(p, r.right() - 18 - w, r.bottom() - 11, th.brand, ink, st);
        }
      }
      return;
    }
    // Panels.
    if (stem == QLatin1String("CS_HiLight")) {
      // The strip's top edge, always shown: the lit edge of the panel's bevel, neutral, as the
      // selection colour would read as every strip selected.
      p.fillRect(r, th.edgeHi);
      return;
    }
    if (QRegularExpression(QStringLiteral("^(Input|Bus|AUX|Remote|StIn|CS_)"))
            .match(stem)
            .hasMatch() &&
        r.width() == 38) {
      const QColor tone = stripTone(stem);
      Theme t = th;
      t.surface = mix(th.surface, tone, 0.16);
      // Only input and stereo-input channels have AUX sends: the other strips' send frames
      // and their caption frame stay plain panel, with no empty slots or caption.
      static const QRegularExpression noSends(QStringLiteral("^(AUX|Bus|Remote)"));
      const bool sends = !noSends.match(stem).hasMatch();
      const bool auxCaption = stem.endsWith(QLatin1String("AUXtxt"));
      static const QRegularExpression sendFrame(QStringLiteral("AUX0([123])$"));
      const QRegularExpressionMatch m = sendFrame.match(stem);
      // The send caption and the three send frames stacked under it read as one panel: no
      // edge rows between them (nor under the last), so the send numbers by the frames' top
      // and bottom rows and the caption stand two clear rows from any line.
      const bool sendBlock = sends && (auxCaption || m.hasMatch());
      // A remote strip (a DAW's fader) has none of the mixing sections: its frames, stacked
      // down the strip, read as one plain face, with no edge rows or shading between them
      // (they read as the slivers of empty sections).
      const bool blank =
          stem.startsWith(QLatin1String("Remote")) && !stem.endsWith(QLatin1String("CHID"));
      if (blank)
        p.fillRect(r, t.surface);
      else
        panel(p, sendBlock ? r.adjusted(0, auxCaption ? 0 : -1, 0, 1) : r, t);
      stripSeam(p, r, stem, th);
      // The patch fields (35 x 11 from column 1: the input's at row 10 of the source frame,
      // the direct out's at row 57 of the routing frame) reach the frame's bottom row and hide
      // its edge but for the column after them: that column keeps the face beside the field,
      // so the edge does not stand as a notch at the field's corner.
      const int fieldTop = stem.endsWith(QLatin1String("Source"))    ? 10
                           : stem.endsWith(QLatin1String("Routing")) ? 57
                                                                     : -1;
      if (!blank && fieldTop >= 0 && fieldTop < r.height()) {
        p.save();
        p.setClipRect(QRect(r.left() + 36, r.top() + fieldTop, 1, r.height() - fieldTop));
        fillVertical(p, r, t.surface.lighter(108), t.surface.darker(106));
        p.restore();
      }
      if (stem.endsWith(QLatin1String("CHID")))
        well(p, r.adjusted(2, 1, -2, -1), QColor(0x0c, 0x0e, 0x12));
      // The gate threshold (1, 20, 36 x 10) and delay time (1, 10, 36 x 10) read-outs of the
      // strips that show them stand on a plate like the level's.
      if (stem == QLatin1String("InputGate") && r.height() == 30)
        readoutSeam(p, r, 20, 10, th, true);
      if (QRegularExpression(QStringLiteral("^(Input|Bus|AUX)Delay$")).match(stem).hasMatch() &&
          r.height() == 21)
        readoutSeam(p, r, 10, 10, th, true);
      // The EQ thumbnail's curve (33 x 25 at 2, 11) draws over a box as the compressor's does;
      // a remote strip has no EQ.
      if (stem.endsWith(QLatin1String("Eq")) && !stem.startsWith(QLatin1String("Remote")) &&
          r.height() == 36)
        stripEqBox(p, QRect(r.left() + 2, r.top() + 11, 33, 25));
      else if (!sendBlock && !blank)
        p.fillRect(QRect(r.left() + 1, r.top(), r.width() - 2, 1),
                   mix(tone, QColor(255, 255, 255), 0.2));
      // The caption in the send numbers' micro capitals: the 10-row frame holds no taller
      // face with two clear rows under it.
      if (auxCaption && sends)
        art.text.drawCentred(p, r.adjusted(1, 1, -1, 0), QStringLiteral("AUX"), th.inkDim,
                             art.text.microStyle());
      if (m.hasMatch() && sends) {
        // The four send bars of the strip (25 x 4 at x 10, 7 pixels apart from y 1) show only
        // up to their level: a dark track under each gives the bar its full length, and the
        // send's number stands in the switch zone before it.
        const int first = 4 * (m.captured(1).toInt() - 1) + 1;
        const TextStyle micro = art.text.microStyle();
        for (int k = 0; k < 4; ++k) {
          const QRect track(10, 1 + 7 * k, 25, 4);
          p.fillRect(track, QColor(0x08, 0x09, 0x0b));
          p.fillRect(track.adjusted(1, 1, -1, -1), mix(QColor(0x08, 0x09, 0x0b), tone, 0.35));
          const int n = first + k;
          if (n < 10) {
            art.text.drawCentred(p, QRect(0, track.top(), 10, 4), QString::number(n), th.inkDim,
                                 micro);
            continue;
          }
          // Two digits in micro are seven columns, wider than the five the zone keeps two
          // clear of the seam and the bar: the tens' one is a bare stem, a column before the
          // units, and the pair is logged as the one number it reads as.
          TextLog* log = TextLog::on(p.device());
          const int logged = log ? log->texts.size() : 0;
          const int cap = art.text.capHeight(micro);
          const QRect box(3, track.top(), 5, cap);
          p.fillRect(QRect(box.left(), box.top(), 1, cap), th.inkDim);
          art.text.draw(p, box.left() + 2, box.top(), QString::number(n % 10), th.inkDim, micro);
          if (log) {
            log->texts.resize(logged);
            log->texts.append({QString::number(n), box, th.inkDim});
          }
        }
      }
      return;
    }
    if (stem.startsWith(QLatin1String("Fader")) && stem.contains(QLatin1String("vireo"))) {
      Theme t = th;
      t.surface = mix(th.surface, stripTone(stem.mid(5)), 0.12);
      panel(p, r, t);
      stripSeam(p, r, stem, th);
      // The strip's fader is 20 x 186 at (11, 96) with a 39-pixel cap: the slot and its ticks
      // run along the cap centre's travel only, clear of the pan, the keys and the name field
      // above the fader and of the level field below it. A tick stands at each level mark of
      // the strip's fader, on either side of the slot, two columns clear of it; the remote
      // strip's fader has no levels: even ticks. The cap's body spans x 16-27 (see the cap):
      // the levels stand right-aligned in columns 3-13, two clear columns from the seam, from
      // the cap at any position and from the left tick. Off, 0 dB and the tens the scale must
      // name come first, a level that would crowd them is a tick only.
      // The bare remote strip is the one a remote layer shows without a fader (a DAW target):
      // plain panel, no empty slot or scale.
      constexpr int kFaderX = 11, kFaderY = 96, kFaderW = 20, kFaderH = 186, kCapH = 39;
      const int top = kFaderY + kCapH / 2, bottom = kFaderY + kFaderH - 1 - kCapH / 2;
      const QString type = stem.mid(5);
      // The name field (2, 85, 35 x 11, shown on every strip) is sunk into the panel: a dark
      // edge above and left of it, a light one under it and right of it (the neighbour's
      // seam), so a strip without a name still shows an empty field.
      p.fillRect(QRect(r.left() + 1, r.top() + 84, r.width() - 2, 1), th.edgeLo);
      p.fillRect(QRect(r.left() + 1, r.top() + 84, 1, 13), th.edgeLo);
      p.fillRect(QRect(r.left() + 2, r.top() + kFaderY, r.width() - 2, 1), th.inkDim);
      p.fillRect(QRect(r.right(), r.top() + 85, 1, 12), th.inkDim);
      readoutSeam(p, r, 85, 12, th, false);
      if (type.startsWith(QLatin1String("RemoteBare"))) return;
      // The filled read-outs: the pan value (1, 1, 36 x 11) of the strips with a pan, and the
      // level (1, 281, 36 x 10).
      if (type.startsWith(QLatin1String("Input")) || type.startsWith(QLatin1String("StIn")))
        readoutSeam(p, r, 1, 11, th, false);
      readoutSeam(p, r, 281, 10, th, false);
      const QRect slotRect(kFaderX + kFaderW / 2 - 1, top - 3, 4, bottom - top + 7);
      well(p, slotRect, QColor(0x05, 0x06, 0x07));
      const int slotX = slotRect.left();
      // Ticks a clear column from the slot on either side, three clear columns from the level
      // they mark: two from it, a tick read as the level's last glyph ("-10-").
      auto tick = [&](int y) {
        p.fillRect(QRect(slotX - 3, y, 2, 1), th.inkDim);
        p.fillRect(QRect(slotX + slotRect.width() + 1, y, 2, 1), th.inkDim);
      };
      if (type.startsWith(QLatin1String("Remote"))) {
        // No level to mark: the other strips' ticks, evenly at every eighth of the travel, and
        // no label.
        for (int k = 0; k <= 8; ++k) tick(top + k * (bottom - top) / 8);
      } else {
        const bool toTen =
            !type.startsWith(QLatin1String("AUX")) && !type.startsWith(QLatin1String("Bus"));
        const QVector<FaderMark>& marks = faderMarks(toTen);
        static const char* const kFirst[] = {"-\u221e", "0", "+10", "-10", "-20", "-40"};
        QVector<const FaderMark*> order;
        for (const char* t : kFirst)
          for (const FaderMark& m : marks)
            if (qstrcmp(m.text, t) == 0) order.append(&m);
        for (auto m = marks.crbegin(); m != marks.crend(); ++m)
          if (!order.contains(&*m)) order.append(&*m);
        QVector<ScaleMark> scale;
        for (const FaderMark* m : order) {
          const QString t = QString::fromUtf8(m->text);
          scale.append({t, faderIndexRow(kFaderY, kFaderH, kCapH, m->step),
                        t == QLatin1String("0") ? th.ink : th.inkDim});
        }
        drawScaleMarks(p, art, scale, kFaderX + 3, [&](int y, const QColor&) { tick(y); });
      }
      drawFaderMeterBeds(p, stem);
      return;
    }
    if (stem == QLatin1String("15000_EE_title")) {
      panel(p, r, th);
      well(p, QRect(89, 9, 122, 18), pal::display());
      well(p, QRect(87, 34, 114, 17), pal::display());
      well(p, QRect(203, 34, 58, 17), pal::display());
      // In the captions' ink, as the window's other captions (UNIT): a dim caption reads as a
      // disabled field.
      art.text.draw(p, 10, 15, QStringLiteral("TITLE"), th.ink, art.text.mainStyle());
      art.text.draw(p, 10, 39, QStringLiteral("TYPE"), th.ink, art.text.mainStyle());
      return;
    }
    if (stem == QLatin1String("veqClosedBar")) {
      faceplate(p, r, th, false);
      art.text.draw(p, 10, (r.height() - 7) / 2, th.brand, th.ink, art.text.mainStyle());
      // The handle fills the bar's hot spot (x 200-327, the form's): a flat plate over rows
      // 3-15 with an arrow pointing up, to fold the graph away. The plate reads the same
      // upside down, so the editor turns the arrow down for the folded bar by mirroring
      // those rows.
      const QRect plate(200, 3, 128, 13);
      p.fillRect(plate, th.edgeLo);
      p.fillRect(plate.adjusted(1, 1, -1, -1), mix(th.base, th.edgeLo, 0.5));
      p.save();
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(Qt::NoPen);
      p.setBrush(th.accent);
      const double cx = plate.left() + plate.width() / 2.0, cy = plate.top() + plate.height() / 2.0;
      p.drawPolygon(
          QPolygonF({QPointF(cx - 5, cy + 2.5), QPointF(cx, cy - 2.5), QPointF(cx + 5, cy + 2.5)}));
      p.restore();
      return;
    }
    if (stem == QLatin1String("12061_Tmc_104")) {
      // The strip's surround frame: the panner (27 x 27 at 4, 3) brings its own pad, and the
      // LFE send's bar (32 x 4 at 1, 39) draws nothing at zero, so the frame gives it a dark
      // track of its own size and no empty field between the two. The bar is named over its
      // track in the micro capitals, two clear rows from the pad above and from the track.
      panel(p, r, th);
      p.fillRect(QRect(1, 39, 32, 4), QColor(0x0b, 0x0d, 0x0f));
      p.fillRect(QRect(1, 39, 32, 1), pal::edgeLo());
      const TextStyle micro = art.text.microStyle();
      art.text.drawCentred(p, QRect(1, 32, 32, art.text.capHeight(micro)), QStringLiteral("LFE"),
                           th.inkDim, micro);
      return;
    }
    if (stem == QLatin1String("ambio_bak_srr")) {
      panel(p, r, th);
      const TextStyle micro = art.text.microStyle();
      // The panel's name in the captions' ink: dim ink in the micro face does not read.
      art.text.draw(p, 6, 5, QStringLiteral("SURROUND"), th.ink, micro);
      // No frame names a surround mode: frame 1 shows both in stereo and in 5.1, where a badge
      // would name a mode the console is not in.
      // The knobs' captions (DIV F, DIV R) come from the caption table.
      return;
    }
    if (stem == QLatin1String("15042_EE_31-2")) {
      // The generic effect editor's knob panel: the knob's name and its value field run the
      // panel's width in its two top rows (1, 1 and 1, 15, 44 x 13 in the form), so the
      // recessed field holds only the knob (4, 32, 37 x 37) and no frame line crosses a name.
      panel(p, r, th);
      const QRect inner(r.left() + 2, r.top() + 29, r.width() - 4, r.height() - 31);
      p.fillRect(inner, mix(th.surface, th.base, 0.45));
      bevel(p, inner, mix(th.base, th.edgeLo, 0.6), mix(th.surface, th.edgeHi, 0.5));
      return;
    }
    panel(p, r, th);
    if (r.width() > 20 && r.height() > 20) {
      // Group panels: a recessed field inside the frame, holding the captions that stand
      // where its edge would run.
      const QRect inner = fieldAroundCaptions(r.adjusted(4, 4, -4, -4), row.name, art, r);
      p.fillRect(inner, mix(th.surface, th.base, 0.45));
      bevel(p, inner, mix(th.base, th.edgeLo, 0.6), mix(th.surface, th.edgeHi, 0.5));
    }
    // The effect tiles' names and their knobs' captions come from the caption table.
  });
}

}  // namespace artgen
