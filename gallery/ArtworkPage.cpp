// Contact sheets of every picture of ":/images/", loaded the way the windows load them
// (NS_Utilities::loadPixmap), grouped by role family; strips show sampled frames side by side.
#include <QFile>
#include <QMovie>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

#include "gallery/Gallery.h"
#include "resources/generator/ArtManifest.h"
#include "server/Utilities.h"

namespace gallery {

namespace {

struct Family {
  const char* file;
  const char* title;
  QStringList roles;
};

const std::vector<Family>& families() {
  static const std::vector<Family> list = {
      {"buttons",
       "Buttons: at rest, pressed, on, disabled",
       {"button-off", "button-on", "button-down", "button-disabled"}},
      {"switches", "Button strips and switches", {"button-strip", "switch-strip", "switch-frame"}},
      {"knobs", "Knobs", {"knob-strip", "knob-frame", "knob-disabled"}},
      {"meters",
       "Meters",
       {"meter", "meter-background", "meter-reduction", "meter-strip", "level-bar"}},
      {"faders", "Faders", {"fader-cap", "fader-track", "fader-scale", "fader-strip"}},
      {"panels", "Panels, tabs, drawers", {"panel", "tab", "drawer", "cover"}},
      {"backgrounds", "Backgrounds", {"background"}},
      {"graphs", "Graph backgrounds and scales", {"graph-background", "graph-scale"}},
      {"marks",
       "Lamps, indicators, markers, handles",
       {"led", "indicator", "marker", "handle", "cursor", "icon"}},
      {"text",
       "Captions, read-out strips, menus, value pictures",
       {"caption", "digit-strip", "font-strip", "menu-strip", "menu-face", "popup-background",
        "popup-picture", "value-picture"}},
      {"tape", "Tape deck and animations", {"picture", "animation-frame", "animation"}},
  };
  return list;
}

// Up to `count` frame indexes spread evenly from the first to the last.
QVector<int> samples(int frames, int count) {
  QVector<int> out;
  count = qMin(frames, count);
  for (int k = 0; k < count; ++k)
    out << (count == 1 ? 0 : qRound(double(k) * (frames - 1) / (count - 1)));
  return out;
}

QImage composite(const QVector<QImage>& parts, bool stacked) {
  int w = 0, h = 0;
  for (const QImage& p : parts) {
    w = stacked ? qMax(w, p.width()) : w + p.width() + 3;
    h = stacked ? h + p.height() + 3 : qMax(h, p.height());
  }
  QImage out(qMax(1, w), qMax(1, h), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  int at = 0;
  for (const QImage& p : parts) {
    painter.drawImage(stacked ? QPoint(0, at) : QPoint(at, 0), p);
    at += (stacked ? p.height() : p.width()) + 3;
  }
  return out;
}

// The picture as a tile: whole when single, else sampled frames.
QImage tileFor(const artgen::ArtRow& row, const QImage& img, int maxWidth) {
  if (row.isGif()) {
    QMovie movie(QStringLiteral(":/images/") + row.name);
    QVector<QImage> frames;
    for (int i = 0; i < movie.frameCount() && i < 8; ++i) {
      movie.jumpToFrame(i);
      frames << movie.currentImage();
    }
    return composite(frames, true);
  }
  if (row.frames == 1) return img;
  const int fw = row.frameWidth(), fh = row.frameHeight();
  const bool stacked = fw > 2 * fh;
  QVector<QImage> parts;
  if (row.layout == artgen::Layout::Grid) {
    // One sampled column per category, side by side.
    const int perColumn = row.rows();
    QVector<QImage> columns;
    for (int c = 0; c < artgen::kGridColumns; ++c) {
      QVector<QImage> col;
      for (int k : samples(perColumn, 5)) col << img.copy(row.frameRect(c * perColumn + k));
      columns << composite(col, true);
    }
    return composite(columns, false);
  }
  // A short strip (a digit strip's ten digits) and a font strip, whose frames are the glyphs
  // its caption lists, show every frame; a long one a sample of nine.
  const bool glyphs = row.role == QLatin1String("font-strip");
  int count = row.frames <= 12 || glyphs ? row.frames : 9;
  if (!stacked) count = qMax(2, qMin(count, (maxWidth - 16) / (fw + 3)));
  if (stacked) count = qMax(2, qMin(count, 600 / (fh + 3)));
  for (int k : samples(row.frames, count)) parts << img.copy(row.frameRect(k));
  return composite(parts, stacked);
}

// The button a state picture belongs to: its name without the state, so that the off, pressed,
// on and disabled pictures of one button sort next to each other.
QString buttonKey(const QString& name) {
  QString s = name.left(name.lastIndexOf('.'));
  static const QRegularExpression numbered(
      QStringLiteral("^\\d+_([A-Za-z]+_\\d+(-\\d+)?)-\\d+(ATT)?(_2)?$"));
  const QRegularExpressionMatch m = numbered.match(s);
  if (m.hasMatch()) return m.captured(1) + m.captured(4);
  static const QRegularExpression state(
      QStringLiteral("(_?(Off|On|ON|Down\\d?|Up|[Tt]rack(ing)?|Push|OnGray|_dis|_down|_Down))(?=(_"
                     "big|_2|\\d)?$)"));
  s.replace(state, QString());
  return s;
}

int stateOrder(const QString& role) {
  const QStringList order = {"button-off", "button-down", "button-on", "button-disabled"};
  return order.indexOf(role);
}

}  // namespace

void renderArtworkPages(GalleryContext& context) {
  QFile f(QStringLiteral(VIREO_SOURCE_DIR "/resources/manifest.tsv"));
  if (!f.open(QIODevice::ReadOnly)) {
    qWarning("gallery: cannot read %s", qPrintable(f.fileName()));
    return;
  }
  QVector<artgen::ArtRow> rows;
  QString error;
  if (!artgen::parseManifest(f.readAll(), QStringLiteral("manifest.tsv"), &rows, &error)) {
    qWarning("gallery: %s", qPrintable(error));
    return;
  }
  std::sort(rows.begin(), rows.end(), [](const artgen::ArtRow& a, const artgen::ArtRow& b) {
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
  });
  const int width = 1400;
  for (const Family& fam : families()) {
    ContactSheet sheet(context, QStringLiteral("artwork-") + QLatin1String(fam.file),
                       QStringLiteral("Artwork: ") + QLatin1String(fam.title), width);
    if (QLatin1String(fam.file) == QLatin1String("buttons")) {
      // Button states side by side: each button's off, pressed, on and disabled pictures.
      QVector<artgen::ArtRow> buttons;
      for (const artgen::ArtRow& row : rows)
        if (fam.roles.contains(row.role)) buttons << row;
      std::stable_sort(buttons.begin(), buttons.end(),
                       [](const artgen::ArtRow& a, const artgen::ArtRow& b) {
                         const QString ka = buttonKey(a.name), kb = buttonKey(b.name);
                         if (ka != kb) return ka.compare(kb, Qt::CaseInsensitive) < 0;
                         return stateOrder(a.role) < stateOrder(b.role);
                       });
      sheet.section(QStringLiteral(
          "each button: at rest, pressed, on, disabled (a push key rests on its list's first "
          "picture, whatever its name)"));
      for (const artgen::ArtRow& row : buttons) {
        const QPixmap pm = NS_Utilities::loadPixmap(QStringLiteral(":/images/") + row.name);
        // The state the picture shows (a push key's first picture is its look at rest, whatever
        // its name says), and the label's note where it has one ("on (grey)").
        const QString state = row.role == QLatin1String("button-off")    ? QStringLiteral("at rest")
                              : row.role == QLatin1String("button-down") ? QStringLiteral("pressed")
                                                                         : row.role.mid(7);
        const int note = row.label.indexOf(QLatin1Char('('));
        const QString noted = note >= 0 ? state + QLatin1Char(' ') + row.label.mid(note) : state;
        sheet.tile(pm.toImage(), row.name,
                   QStringLiteral("%1 %2x%3").arg(noted).arg(pm.width()).arg(pm.height()));
      }
      sheet.finish();
      continue;
    }
    for (const QString& role : fam.roles) {
      bool any = false;
      for (const artgen::ArtRow& row : rows) {
        if (row.role != role) continue;
        if (!any) sheet.section(role);
        any = true;
        const QPixmap pm = NS_Utilities::loadPixmap(QStringLiteral(":/images/") + row.name);
        const QImage img = pm.toImage();
        QString detail = QStringLiteral("%1x%2").arg(pm.width()).arg(pm.height());
        if (row.frames > 1)
          detail += QStringLiteral("  %1 frames %2x%3")
                        .arg(row.frames)
                        .arg(row.frameWidth())
                        .arg(row.frameHeight());
        if (!row.label.isEmpty()) detail += QStringLiteral("  \"%1\"").arg(row.label);
        sheet.tile(tileFor(row, img, width - 40), row.name, detail);
      }
    }
    sheet.finish();
  }
}

}  // namespace gallery
