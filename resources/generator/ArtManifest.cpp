/*
 * Turns the tab-separated picture table into checked ArtRow records and works out where a frame
 * lies inside its picture. parseManifest splits the text into lines and passes a data line's
 * columns to checkRow, which fills the row and returns the first problem as text; parseManifest
 * then adds table, line and name to that text and stops. The frame geometry divides by columns()
 * and rows() without testing them, so it relies on rows that have passed checkRow. layoutName
 * alone ties a layout to its word in the table, and parseLayout searches it backwards.
 */
#include "resources/generator/ArtManifest.h"

#include <QSet>

namespace artgen {

QString stemOf(const QString& name) {
  QString s = name.section('/', -1);
  const int dot = s.lastIndexOf('.');
  // Only the last dot counts, so "a/b.c.png" gives "b.c". A dot in first place is no extension:
  // ".png" stays whole.
  return dot > 0 ? s.left(dot) : s;
}

QString plainLabel(const QString& label) {
  if (label.startsWith(QLatin1Char('('))) return {};
  const int b = label.indexOf(QLatin1String(" ("));
  // The space belongs to the search, so "A(b)" is kept as it is, while "A (b) c" loses everything
  // from the space on.
  return b > 0 ? label.left(b) : label;
}

int ArtRow::columns() const {
  switch (layout) {
    case Layout::HorizontalStrip:
      return frames;
    case Layout::Grid:
      return kGridColumns;
    default:
      return 1;
  }
}

int ArtRow::rows() const {
  switch (layout) {
    case Layout::VerticalStrip:
      return frames;
    case Layout::Grid:
      // Whole only because checkRow demands a multiple of kGridColumns. Fewer than 4 frames would
      // give 0 here and a division by zero in frameHeight().
      return frames / kGridColumns;
    default:
      return 1;
  }
}

QRect ArtRow::frameRect(int i) const {
  const int fw = frameWidth();
  const int fh = frameHeight();
  switch (layout) {
    case Layout::VerticalStrip:
      return QRect(0, i * fh, fw, fh);
    case Layout::HorizontalStrip:
      return QRect(i * fw, 0, fw, fh);
    case Layout::Grid:
      // Needs rows() above 0. With 12 frames in 40 x 30 there are 3 rows of 10 x 10 cells, so
      // frame 4 falls in column 1, row 1, at (10, 10).
      return QRect((i / rows()) * fw, (i % rows()) * fh, fw, fh);
    default:
      // Single pictures and animations have the whole picture as their frame, whatever i is.
      return QRect(0, 0, width, height);
  }
}

// Built on the first call and kept for the life of the program, so the reference stays valid.
// checkRow refuses a role that is not in this list, so a new role has to be entered here before
// the table can use it.
const QStringList& knownRoles() {
  static const QStringList roles = {"animation",
                                    "animation-frame",
                                    "background",
                                    "button-disabled",
                                    "button-down",
                                    "button-off",
                                    "button-on",
                                    "button-strip",
                                    "caption",
                                    "cover",
                                    "cursor",
                                    "digit-strip",
                                    "drawer",
                                    "fader-cap",
                                    "fader-scale",
                                    "fader-strip",
                                    "fader-track",
                                    "font-strip",
                                    "graph-background",
                                    "graph-scale",
                                    "handle",
                                    "icon",
                                    "indicator",
                                    "knob-disabled",
                                    "knob-frame",
                                    "knob-strip",
                                    "led",
                                    "level-bar",
                                    "marker",
                                    "menu-face",
                                    "menu-strip",
                                    "meter",
                                    "meter-background",
                                    "meter-reduction",
                                    "meter-strip",
                                    "panel",
                                    "picture",
                                    "popup-background",
                                    "popup-picture",
                                    "switch-frame",
                                    "switch-strip",
                                    "tab",
                                    "value-picture"};
  return roles;
}

QString layoutName(Layout layout) {
  switch (layout) {
    case Layout::Single:
      return QStringLiteral("single");
    case Layout::VerticalStrip:
      return QStringLiteral("vertical-strip");
    case Layout::HorizontalStrip:
      return QStringLiteral("horizontal-strip");
    case Layout::Grid:
      return QStringLiteral("grid");
    case Layout::Animation:
      return QStringLiteral("animation");
  }
  return QString();
}

namespace {

bool parseLayout(const QString& s, Layout* out) {
  // A new layout must be added here as well as in layoutName; otherwise its word is refused as
  // unknown. The comparison is exact, including case.
  static const Layout all[] = {Layout::Single, Layout::VerticalStrip, Layout::HorizontalStrip,
                               Layout::Grid, Layout::Animation};
  for (Layout l : all)
    if (layoutName(l) == s) {
      *out = l;
      return true;
    }
  return false;
}

// A whole number of pixels or frames; empty or anything else is refused.
bool parseCount(const QString& s, int* out) {
  bool ok = false;
  const int v = s.toInt(&ok);
  // toInt accepts a sign, so a leading '+' is turned away here. A negative number passes and is
  // left to the callers' range checks.
  if (!ok || s.isEmpty() || s.startsWith('+')) return false;
  *out = v;
  return true;
}

// The checks of one row; an empty result means the row is good.
QString checkRow(const QStringList& cols, ArtRow* row) {
  // Filled before any check can fail, because parseManifest puts the name in its message.
  // Splitting a line yields at least one column, so index 0 exists.
  row->name = cols[0].trimmed();
  if (row->name.isEmpty()) return QStringLiteral("has no name");
  // Guards the fixed indexes 1 to 5 below; the seventh column, the label, may be missing.
  if (cols.size() < 6) return QStringLiteral("has %1 columns, at least 6 needed").arg(cols.size());
  if (row->name.startsWith('/') || row->name.contains(QLatin1String("..")) ||
      row->name.contains('\\') || row->name.contains(QLatin1String("//")))
    return QStringLiteral("name is not a plain path below :/images/");
  if (!row->name.endsWith(QLatin1String(".png")) && !row->name.endsWith(QLatin1String(".gif")))
    return QStringLiteral("name ends neither in .png nor in .gif");
  if (!parseCount(cols[1], &row->width))
    return QStringLiteral("width '%1' is not a number").arg(cols[1]);
  if (!parseCount(cols[2], &row->height))
    return QStringLiteral("height '%1' is not a number").arg(cols[2]);
  if (row->width < 1 || row->width > kMaxSide || row->height < 1 || row->height > kMaxSide)
    return QStringLiteral("size %1 x %2 is outside 1..%3")
        .arg(row->width)
        .arg(row->height)
        .arg(kMaxSide);
  // Refusing frames below 1 here keeps the remainders further down from dividing by zero.
  if (!parseCount(cols[3], &row->frames) || row->frames < 1)
    return QStringLiteral("frames '%1' is not a positive number").arg(cols[3]);
  if (!parseLayout(cols[4].trimmed(), &row->layout))
    return QStringLiteral("unknown layout '%1'").arg(cols[4]);
  row->role = cols[5].trimmed();
  if (!knownRoles().contains(row->role)) return QStringLiteral("unknown role '%1'").arg(row->role);
  row->label = cols.size() > 6 ? cols[6].trimmed() : QString();

  const bool gif = row->name.endsWith(QLatin1String(".gif"));
  switch (row->layout) {
    case Layout::Single:
      if (row->frames != 1)
        return QStringLiteral("a single picture has %1 frames").arg(row->frames);
      break;
    case Layout::VerticalStrip:
      // As the height is at least 1, an even division also means that every frame is at least one
      // pixel high.
      if (row->height % row->frames != 0)
        return QStringLiteral("frames %1 do not divide height %2")
            .arg(row->frames)
            .arg(row->height);
      break;
    case Layout::HorizontalStrip:
      if (row->width % row->frames != 0)
        return QStringLiteral("frames %1 do not divide width %2").arg(row->frames).arg(row->width);
      break;
    case Layout::Grid:
      // The order matters: once frames is a positive multiple of 4, frames / kGridColumns is at
      // least 1 and can divide the height. With 2 frames the first test already refuses the row,
      // before a division by 0.
      if (row->frames % kGridColumns != 0 || row->width % kGridColumns != 0 ||
          row->height % (row->frames / kGridColumns) != 0)
        return QStringLiteral("frames %1 do not divide %2 x %3 into %4 columns")
            .arg(row->frames)
            .arg(row->width)
            .arg(row->height)
            .arg(kGridColumns);
      break;
    case Layout::Animation:
      if (row->frames < 2) return QStringLiteral("an animation needs at least 2 frames");
      break;
  }
  // Holds in both directions, so ArtRow::isGif(), which looks only at the layout, agrees with the
  // file's extension.
  if (gif != (row->layout == Layout::Animation))
    return gif ? QStringLiteral("a GIF must have the animation layout")
               : QStringLiteral("only a GIF has the animation layout");
  return QString();
}

}  // namespace

bool parseManifest(const QByteArray& text, const QString& tableName, QVector<ArtRow>* rows,
                   QString* error) {
  // Rows left from an earlier call are dropped. After a failure the list still holds the good rows
  // before the bad one, so the return value decides whether it may be used.
  rows->clear();
  QSet<QString> seen;
  bool header = true;
  const QList<QByteArray> lines = text.split('\n');
  for (int i = 0; i < lines.size(); ++i) {
    QString line = QString::fromUtf8(lines[i]);
    if (line.endsWith('\r')) line.chop(1);
    // Skipped lines still count in i, so messages give the true line number. '#' marks a comment
    // only in the first column.
    if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
    const QStringList cols = line.split('\t');
    if (header) {
      // Just the first line that is neither blank nor a comment can be the header. If its first
      // column is not "name", it is read as an ordinary row.
      header = false;
      if (cols.value(0) == QLatin1String("name")) continue;
    }
    ArtRow row;
    row.line = i + 1;
    const QString problem = checkRow(cols, &row);
    if (!problem.isEmpty()) {
      const QString shown = row.name.isEmpty() ? QStringLiteral("row without a name")
                                               : QStringLiteral("'%1'").arg(row.name);
      *error = QStringLiteral("%1:%2: %3: %4").arg(tableName).arg(i + 1).arg(shown, problem);
      return false;
    }
    // Names are compared exactly, so "a.png" and "A.png" count as two pictures.
    if (seen.contains(row.name)) {
      *error = QStringLiteral("%1:%2: '%3': listed twice").arg(tableName).arg(i + 1).arg(row.name);
      return false;
    }
    seen.insert(row.name);
    rows->append(row);
  }
  // A table holding nothing but a header and comments is an error too.
  if (rows->isEmpty()) {
    *error = QStringLiteral("%1: no pictures listed").arg(tableName);
    return false;
  }
  return true;
}

}  // namespace artgen
