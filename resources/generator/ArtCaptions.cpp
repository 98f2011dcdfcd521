#include "resources/generator/ArtCaptions.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <climits>

namespace artgen {

namespace {

bool sideFrom(QString s, CaptionSide* side, int* clear) {
  // "left:N" and "right:N": N clear columns to the control (2 to 9) in place of the standard gap.
  *clear = 0;
  const int colon = s.indexOf(QLatin1Char(':'));
  if (colon >= 0) {
    bool ok = false;
    *clear = s.mid(colon + 1).toInt(&ok);
    s.truncate(colon);
    if (!ok || *clear < 2 || *clear > 9 ||
        (s != QLatin1String("left") && s != QLatin1String("right")))
      return false;
  }
  if (s == QLatin1String("above"))
    *side = CaptionSide::Above;
  else if (s == QLatin1String("below"))
    *side = CaptionSide::Below;
  else if (s == QLatin1String("left"))
    *side = CaptionSide::Left;
  else if (s == QLatin1String("right"))
    *side = CaptionSide::Right;
  else
    return false;
  return true;
}

}  // namespace

bool parseCaptions(const QByteArray& text, const QString& tableName, QVector<CaptionRow>* rows,
                   QString* error) {
  rows->clear();
  const QList<QByteArray> lines = text.split('\n');
  for (int i = 0; i < lines.size(); ++i) {
    const QString line = QString::fromUtf8(lines[i]).remove(QLatin1Char('\r'));
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QStringList cols = line.split(QLatin1Char('\t'));
    const auto fail = [&](const QString& why) {
      *error = QStringLiteral("%1:%2: %3").arg(tableName).arg(i + 1).arg(why);
      return false;
    };
    if (cols.size() < 6 || cols.size() > 8)
      return fail(QStringLiteral("%1 columns, 6 to 8 needed (picture, form, origin, control, "
                                 "side, text[, hides[, frames]])")
                      .arg(cols.size()));
    if (cols[0] == QLatin1String("picture")) continue;  // the header
    CaptionRow r;
    r.line = i + 1;
    r.picture = cols[0];
    r.form = cols[1];
    r.origin = cols[2];
    r.control = cols[3];
    r.text = cols[5];
    if (cols.size() >= 7 && !(cols.size() == 8 && cols[6].isEmpty())) {
      for (const QString& w : cols[6].split(QLatin1Char(','))) {
        if (w.trimmed().isEmpty()) return fail(QStringLiteral("an empty widget in 'hides'"));
        r.hides.append(w.trimmed());
      }
    }
    if (cols.size() == 8) {
      for (const QString& f : cols[7].split(QLatin1Char(','))) {
        bool ok = false;
        const int n = f.trimmed().toInt(&ok);
        if (!ok || n < 0) return fail(QStringLiteral("'%1' is not a frame number").arg(f));
        r.frames.append(n);
      }
    }
    if (r.picture.isEmpty() || r.form.isEmpty() || r.origin.isEmpty() || r.control.isEmpty() ||
        r.text.isEmpty())
      return fail(QStringLiteral("an empty column"));
    if (r.form.contains(QLatin1String("..")) || r.form.startsWith(QLatin1Char('/')))
      return fail(QStringLiteral("form '%1' is not a plain path").arg(r.form));
    QString side = cols[4];
    r.micro = side.endsWith(QLatin1String("/micro"));
    if (r.micro) side.chop(6);
    if (!sideFrom(side, &r.side, &r.clear))
      return fail(
          QStringLiteral("unknown side '%1' (above, below, left[:N], right[:N])").arg(cols[4]));
    rows->append(r);
  }
  return true;
}

bool formRects(const QByteArray& uiText, const QString& origin, QHash<QString, QRect>* rects,
               QString* error, QSet<QString>* bare) {
  QHash<QString, QRect> absolute;
  QSet<QString> framed;  // frames that draw an edge
  QSet<QString> plain;   // QFrame and QWidget: nothing drawn but a possible edge
  struct Open {
    QString name;
    QPoint corner;  // of the widget in the form's top widget
    bool widget;
  };
  QVector<Open> stack;
  QXmlStreamReader xml(uiText);
  QString property;
  int depthOfTop = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QString tag = xml.name().toString();
      if (tag == QLatin1String("widget")) {
        const QPoint parent = stack.isEmpty() ? QPoint() : stack.last().corner;
        const QString name = xml.attributes().value(QLatin1String("name")).toString();
        const QStringRef cls = xml.attributes().value(QLatin1String("class"));
        if (cls == QLatin1String("QFrame") || cls == QLatin1String("QWidget")) plain.insert(name);
        stack.append({name, parent, true});
        if (stack.size() == 1) depthOfTop = 1;
      } else if (tag == QLatin1String("property")) {
        property = xml.attributes().value(QLatin1String("name")).toString();
        stack.append({QString(), stack.isEmpty() ? QPoint() : stack.last().corner, false});
      } else if (tag == QLatin1String("enum") && property == QLatin1String("frameShape") &&
                 stack.size() >= 2 && stack[stack.size() - 2].widget) {
        if (xml.readElementText() != QLatin1String("QFrame::NoFrame"))
          framed.insert(stack[stack.size() - 2].name);
        continue;
      } else if (tag == QLatin1String("rect") && property == QLatin1String("geometry") &&
                 stack.size() >= 2 && stack[stack.size() - 2].widget) {
        int v[4] = {0, 0, 0, 0};
        const char* const keys[4] = {"x", "y", "width", "height"};
        while (!(xml.isEndElement() && xml.name() == QLatin1String("rect")) && !xml.atEnd()) {
          xml.readNext();
          if (xml.isStartElement())
            for (int k = 0; k < 4; ++k)
              if (xml.name() == QLatin1String(keys[k])) v[k] = xml.readElementText().toInt();
        }
        Open& w = stack[stack.size() - 2];
        const QPoint parentCorner = stack.size() >= 3 ? stack[stack.size() - 3].corner : QPoint();
        // The top widget's own geometry is its place on the screen, not in the form.
        const bool top = stack.size() - 2 == 0;
        w.corner = top ? QPoint() : parentCorner + QPoint(v[0], v[1]);
        if (!w.name.isEmpty()) absolute.insert(w.name, QRect(w.corner, QSize(v[2], v[3])));
      }
    } else if (xml.isEndElement()) {
      const QString tag = xml.name().toString();
      if ((tag == QLatin1String("widget") || tag == QLatin1String("property")) && !stack.isEmpty())
        stack.removeLast();
    }
  }
  Q_UNUSED(depthOfTop);
  if (xml.hasError()) {
    *error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return false;
  }
  QRect originRect;
  if (!controlRect(absolute, origin, &originRect, error)) return false;
  const QPoint o = originRect.topLeft();
  rects->clear();
  for (auto it = absolute.cbegin(); it != absolute.cend(); ++it)
    rects->insert(it.key(), it.value().translated(-o));
  if (bare) {
    bare->clear();
    for (const QString& name : plain)
      if (!framed.contains(name) && absolute.contains(name)) bare->insert(name);
  }
  return true;
}

bool controlRect(const QHash<QString, QRect>& rects, const QString& control, QRect* rect,
                 QString* error) {
  const int open = control.indexOf(QLatin1Char('['));
  const QString name = open < 0 ? control : control.left(open);
  if (!rects.contains(name)) {
    *error = QStringLiteral("no widget '%1'").arg(name);
    return false;
  }
  const QRect widget = rects.value(name);
  if (open < 0) {
    *rect = widget;
    return true;
  }
  const QStringList v =
      control.mid(open + 1).chopped(control.endsWith(QLatin1Char(']')) ? 1 : 0).split(',');
  int n[4] = {0, 0, 0, 0};
  bool ok = control.endsWith(QLatin1Char(']')) && v.size() == 4;
  for (int k = 0; ok && k < 4; ++k) n[k] = v[k].trimmed().toInt(&ok);
  const QRect part(widget.topLeft() + QPoint(n[0], n[1]), QSize(n[2], n[3]));
  if (!ok || part.isEmpty() || !widget.contains(part)) {
    *error = QStringLiteral("'%1' is not a part x,y,w,h inside the widget").arg(control);
    return false;
  }
  *rect = part;
  return true;
}

namespace {

bool isDegreeSign(const QString& caption) { return caption == QStringLiteral("\u00b0"); }

// The degree ring: its rows from the top, '#' a dot.
const char* const kDegreeRing[] = {".##.", "#..#", "#..#", ".##."};
constexpr int kDegreeRingSize = 4;

}  // namespace

int captionWidth(const DotText& text, const QString& caption, const TextStyle& style) {
  return isDegreeSign(caption) ? kDegreeRingSize * style.scale : text.width(caption, style);
}

void drawCaption(QPainter& p, const DotText& text, const QPoint& at, const PlacedCaption& c,
                 const QColor& ink) {
  if (!isDegreeSign(c.text)) {
    text.draw(p, at.x(), at.y(), c.text, ink, c.style);
    return;
  }
  const int sc = c.style.scale;
  for (int row = 0; row < kDegreeRingSize; ++row)
    for (int col = 0; col < kDegreeRingSize; ++col)
      if (kDegreeRing[row][col] == '#')
        p.fillRect(at.x() + col * sc, at.y() + row * sc, sc, sc, ink);
  if (TextLog* log = TextLog::on(p.device())) {
    const QRect box(at, QSize(kDegreeRingSize * sc, kDegreeRingSize * sc));
    log->texts.append({c.text, p.deviceTransform().mapRect(QRectF(box)).toAlignedRect(), ink});
  }
}

PlacedCaption placeCaption(const DotText& text, const QString& caption, const QRect& control,
                           CaptionSide side, int maxHeight, int maxWidth, int clear, bool micro) {
  PlacedCaption c;
  c.text = caption;
  c.control = control;
  c.clear = clear;
  const int gap = clear > 0 ? clear : 3;  // clear columns beside the control
  const bool vertical = side == CaptionSide::Above || side == CaptionSide::Below;
  const TextStyle probe = text.mainStyle();
  const int height = maxHeight > 0 ? qMin(maxHeight, probe.set->capHeight) : probe.set->capHeight;
  const int room = vertical ? control.width() + 24 : 60;
  const int across = maxWidth > 0 ? qMin(room, maxWidth) : room;
  c.style = text.fit(caption, across, height);
  // A caption the frame's edge narrows keeps the capitals' height in their four-column forms
  // where they fit, as its neighbours' captions stand.
  const TextStyle condensed = text.condensedStyle();
  if (across < room && c.style.set == text.microStyle().set &&
      text.capHeight(condensed) <= height && text.width(caption, condensed) <= across)
    c.style = condensed;
  if (micro) c.style = text.microStyle();
  const int w = captionWidth(text, caption, c.style);
  const int h = text.capHeight(c.style);
  switch (side) {
    case CaptionSide::Above:
      c.box = QRect(control.center().x() + 1 - (w + 1) / 2, control.top() - 2 - h, w, h);
      break;
    case CaptionSide::Below:
      c.box = QRect(control.center().x() + 1 - (w + 1) / 2, control.bottom() + 3, w, h);
      break;
    case CaptionSide::Left:
      c.box = QRect(control.left() - gap - w, control.center().y() + 1 - (h + 1) / 2, w, h);
      break;
    case CaptionSide::Right:
      c.box = QRect(control.right() + 1 + gap, control.center().y() + 1 - (h + 1) / 2, w, h);
      break;
  }
  return c;
}

namespace {

// A caption beside its control keeps two clear columns from the frame's two edge lines (the
// bevel's outer and inner line).
constexpr int kSideMargin = 4;

// Captions beside a column of controls that stand on one centre line but not on one edge (an
// EQ band's knobs and key, of different widths) stand on one centre line too, as near the
// controls as leaves every caption two clear columns from its own control (the gap the
// captions above and below keep). Captions beside controls that share their near edge (a
// column of fields) already share theirs.
// A column's captions share one face, the smallest any of them needed; and with the frame's
// width known (frameWidth > 0) the line stays inside the columns kSideMargin leaves at each edge.
void centreColumns(QVector<PlacedCaption>* placed, const QVector<CaptionSide>& sides,
                   const DotText& text, int frameWidth) {
  QVector<bool> done(placed->size(), false);
  for (int i = 0; i < placed->size(); ++i) {
    const CaptionSide side = sides[i];
    if (done[i] || (side != CaptionSide::Left && side != CaptionSide::Right)) continue;
    const bool right = side == CaptionSide::Right;
    const int centre = (*placed)[i].control.center().x();
    QVector<int> column;
    bool oneEdge = true;
    for (int j = i; j < placed->size(); ++j) {
      const QRect& c = (*placed)[j].control;
      if (done[j] || sides[j] != side || qAbs(c.center().x() - centre) > 2) continue;
      column.append(j);
      const QRect& first = (*placed)[i].control;
      oneEdge = oneEdge && (right ? c.right() == first.right() : c.left() == first.left());
    }
    for (int j : column) done[j] = true;
    if (column.size() < 2 || oneEdge) continue;
    // One face for the column: the one that sets the longest caption narrowest.
    QString longest;
    for (int j : column)
      if ((*placed)[j].text.size() > longest.size()) longest = (*placed)[j].text;
    TextStyle face = (*placed)[column.first()].style;
    for (int j : column)
      if (text.width(longest, (*placed)[j].style) < text.width(longest, face))
        face = (*placed)[j].style;
    for (int j : column) {
      PlacedCaption& c = (*placed)[j];
      c.style = face;
      const int h = text.capHeight(face);
      c.box = QRect(c.box.left(), c.control.center().y() + 1 - (h + 1) / 2,
                    captionWidth(text, c.text, face), h);
    }
    // The line: the nearest to the controls that every caption allows, inside the frame's
    // margins.
    int line = right ? INT_MIN : INT_MAX;
    for (int j : column) {
      const PlacedCaption& c = (*placed)[j];
      const int half = (c.box.width() - 1) / 2;
      const int gap = c.clear > 0 ? c.clear : 2;
      line = right ? qMax(line, c.control.right() + 1 + gap + half)
                   : qMin(line, c.control.left() - 1 - gap - (c.box.width() - 1 - half));
    }
    if (frameWidth > 0)
      for (int j : column) {
        const PlacedCaption& c = (*placed)[j];
        const int half = (c.box.width() - 1) / 2;
        line = right ? qMin(line, frameWidth - 1 - kSideMargin - (c.box.width() - 1 - half))
                     : qMax(line, kSideMargin + half);
      }
    for (int j : column) {
      PlacedCaption& c = (*placed)[j];
      c.box.moveLeft(line - (c.box.width() - 1) / 2);
    }
  }
}

// A row of captions above controls that stand side by side (their rects share rows) reads on
// one baseline, the highest of the row: a caption rises at most kRowRise rows from its own place
// for it, so a row never joins captions of controls far apart in height, and never so far that
// it crowds a caption above it (a column of labels stays spaced). A column of captions
// above controls of one width stacked one under another (left edges at most 4 apart) starts at
// one left edge, the one most of them have.
constexpr int kRowRise = 10;

void alignRows(QVector<PlacedCaption>* placed, const QVector<CaptionSide>& sides) {
  QVector<int> above;
  for (int i = 0; i < placed->size(); ++i)
    if (sides[i] == CaptionSide::Above) above.append(i);
  // Highest first, so each row takes its first member's baseline.
  std::sort(above.begin(), above.end(),
            [&](int a, int b) { return (*placed)[a].box.bottom() < (*placed)[b].box.bottom(); });
  const auto sideBySide = [](const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
  };
  QVector<bool> done(placed->size(), false);
  for (int i : above) {
    if (done[i]) continue;
    done[i] = true;
    const PlacedCaption& first = (*placed)[i];
    QVector<QRect> row{first.control};
    for (int j : above) {
      PlacedCaption& c = (*placed)[j];
      if (done[j] || c.frames != first.frames || c.box.bottom() - first.box.bottom() > kRowRise)
        continue;
      if (!std::any_of(row.begin(), row.end(),
                       [&](const QRect& r) { return sideBySide(r, c.control); }))
        continue;
      // Nor does it rise to crowd a caption standing above it.
      const QRect risen = c.box.translated(0, first.box.bottom() - c.box.bottom());
      const QRect room = risen.adjusted(-2, -9, 2, 0);
      if (std::any_of(placed->begin(), placed->end(), [&](const PlacedCaption& o) {
            return &o != &c && o.box.bottom() < c.box.top() && o.box.intersects(room);
          }))
        continue;
      done[j] = true;
      row.append(c.control);
      c.box = risen;
    }
  }
  QVector<bool> inColumn(placed->size(), false);
  for (int i : above) {
    if (inColumn[i]) continue;
    QVector<int> column;
    for (int j : above) {
      const QRect& a = (*placed)[i].control;
      const QRect& b = (*placed)[j].control;
      if (!inColumn[j] && a.width() == b.width() && qAbs(a.left() - b.left()) <= 4 &&
          (*placed)[i].box.width() == (*placed)[j].box.width() && (i == j || !sideBySide(a, b)))
        column.append(j);
    }
    for (int j : column) inColumn[j] = true;
    if (column.size() < 3) continue;
    QHash<int, int> votes;
    for (int j : column) ++votes[(*placed)[j].box.left()];
    int left = (*placed)[column.first()].box.left();
    for (auto it = votes.cbegin(); it != votes.cend(); ++it)
      if (it.value() > votes.value(left)) left = it.key();
    for (int j : column) (*placed)[j].box.moveLeft(left);
  }
}

// Two captions of one row (above or below controls side by side) keep this many clear
// columns between them, well over a word space, so that they read as two captions and not
// one phrase.
constexpr int kRowGap = 8;

// Captions of one row that stand closer than kRowGap both step down to the next smaller face
// that sets them, each still centred over its own control, until they stand apart (or no face
// is smaller).
// Sets the caption in the next smaller face that holds it (the capitals' four-column forms
// first, which keep the row's height), centred over its control on the same baseline (above) or
// top row (below); false when no face is smaller.
bool stepDown(const DotText& text, CaptionSide side, PlacedCaption* c) {
  const int w = c->box.width();
  const TextStyle condensed = text.condensedStyle();
  const bool keepHeight = c->style.set == text.mainStyle().set && c->style.spacing == 1 &&
                          text.width(c->text, condensed) < w;
  const TextStyle smaller = keepHeight ? condensed : text.fit(c->text, w - 1, c->box.height());
  const int sw = captionWidth(text, c->text, smaller);
  if (sw >= w) return false;
  const int h = text.capHeight(smaller);
  const int x = c->control.center().x() + 1 - (sw + 1) / 2;
  const int top = side == CaptionSide::Above ? c->box.bottom() + 1 - h : c->box.top();
  c->box = QRect(x, top, sw, h);
  c->style.set = smaller.set;
  c->style.spacing = smaller.spacing;
  c->style.narrow = smaller.narrow;
  c->style.wordSpace = smaller.wordSpace;
  return true;
}

void separateRows(QVector<PlacedCaption>* placed, const QVector<CaptionSide>& sides,
                  const DotText& text) {
  for (bool again = true; again;) {
    again = false;
    for (int i = 0; i < placed->size(); ++i)
      for (int j = i + 1; j < placed->size(); ++j) {
        PlacedCaption& a = (*placed)[i];
        PlacedCaption& b = (*placed)[j];
        if (sides[i] != sides[j] ||
            (sides[i] != CaptionSide::Above && sides[i] != CaptionSide::Below))
          continue;
        if (a.box.top() > b.box.bottom() || b.box.top() > a.box.bottom()) continue;
        if (!a.frames.isEmpty() && !b.frames.isEmpty() && a.frames != b.frames) continue;
        const int gap = qMax(a.box.left(), b.box.left()) - qMin(a.box.right(), b.box.right()) - 1;
        if (gap >= kRowGap) continue;
        // Captions that overlap their own controls' neighbours are not a row's pair.
        if (a.control.intersects(b.control)) continue;
        const bool shrunkA = stepDown(text, sides[i], &a);
        const bool shrunkB = stepDown(text, sides[j], &b);
        again = again || shrunkA || shrunkB;
      }
  }
}

// Two captions of different controls that stand fewer than kRowGap clear columns apart keep
// this many clear rows between them: closer, stacked or one a little higher than the other, they
// read as one caption ("OFF" at a lever's lower end over the unit "dB" of the read-out beside it
// read "OFF dB").
constexpr int kStackGap = 3;

// Whether two captions that show in one frame stand so near that they read as one.
bool readAsOne(const PlacedCaption& a, const PlacedCaption& b) {
  if (!a.frames.isEmpty() && !b.frames.isEmpty() &&
      std::none_of(a.frames.begin(), a.frames.end(), [&](int f) { return b.frames.contains(f); }))
    return false;
  const int across = qMax(a.box.left(), b.box.left()) - qMin(a.box.right(), b.box.right()) - 1;
  const int down = qMax(a.box.top(), b.box.top()) - qMin(a.box.bottom(), b.box.bottom()) - 1;
  return across < kRowGap && down < kStackGap;
}

// Of two such captions, the one beside its control (left or right) with the more room in its
// control's rows steps up or down, away from the other, as far as it takes: no further than its
// control's rows, and only to a place that reads apart from every other caption. The captions
// beside controls on the same rows that stand on its rows (the same end of a row of levers)
// step with it, so that they stay one row.
void separateNeighbours(QVector<PlacedCaption>* placed, const QVector<CaptionSide>& sides) {
  const auto beside = [&](int k) {
    return sides[k] == CaptionSide::Left || sides[k] == CaptionSide::Right;
  };
  const auto apartFromAll = [&](int i, const QRect& box) {
    PlacedCaption moved = (*placed)[i];
    moved.box = box;
    for (int k = 0; k < placed->size(); ++k)
      if (k != i && (*placed)[k].control != moved.control && readAsOne(moved, (*placed)[k]))
        return false;
    return true;
  };
  const auto room = [&](int i) {
    return (*placed)[i].control.height() - (*placed)[i].box.height();
  };
  for (int i = 0; i < placed->size(); ++i)
    for (int j = i + 1; j < placed->size(); ++j) {
      if ((*placed)[i].control == (*placed)[j].control || !readAsOne((*placed)[i], (*placed)[j]))
        continue;
      for (int k : room(i) >= room(j) ? QVector<int>{i, j} : QVector<int>{j, i}) {
        if (!beside(k)) continue;
        const PlacedCaption& c = (*placed)[k];
        const PlacedCaption& o = (*placed)[k == i ? j : i];
        const int down = qMax(c.box.top(), o.box.top()) - qMin(c.box.bottom(), o.box.bottom()) - 1;
        const int dy = (c.box.center().y() <= o.box.center().y() ? -1 : 1) * (kStackGap - down);
        QVector<int> row;
        for (int m = 0; m < placed->size(); ++m) {
          const PlacedCaption& p = (*placed)[m];
          if (beside(m) && p.box.top() == c.box.top() && p.box.height() == c.box.height() &&
              p.control.top() == c.control.top() && p.control.height() == c.control.height())
            row.append(m);
        }
        const bool fits = std::all_of(row.begin(), row.end(), [&](int m) {
          const PlacedCaption& p = (*placed)[m];
          const QRect moved = p.box.translated(0, dy);
          return moved.top() >= p.control.top() && moved.bottom() <= p.control.bottom() &&
                 apartFromAll(m, moved);
        });
        if (!fits) continue;
        for (int m : row) (*placed)[m].box.translate(0, dy);
        break;
      }
    }
}

}  // namespace

bool placeCaptions(const QVector<CaptionRow>& rows, const QString& sourceRoot, const DotText& text,
                   QHash<QString, QVector<PlacedCaption>>* out, QString* error,
                   const QHash<QString, QSize>* frames) {
  out->clear();
  QHash<QString, QVector<CaptionSide>> sides;
  QHash<QString, QByteArray> forms;
  for (const CaptionRow& r : rows) {
    if (!forms.contains(r.form)) {
      QFile f(sourceRoot + QLatin1Char('/') + r.form);
      if (!f.open(QIODevice::ReadOnly)) {
        *error =
            QStringLiteral("captions:%1: form %2: %3").arg(r.line).arg(r.form, f.errorString());
        return false;
      }
      forms.insert(r.form, f.readAll());
    }
    QHash<QString, QRect> rects;
    QString why;
    if (!formRects(forms.value(r.form), r.origin, &rects, &why)) {
      *error = QStringLiteral("captions:%1: form %2: %3").arg(r.line).arg(r.form, why);
      return false;
    }
    QRect control;
    if (!controlRect(rects, r.control, &control, &why)) {
      *error = QStringLiteral("captions:%1: form %2: %3").arg(r.line).arg(r.form, why);
      return false;
    }
    // Between the control and the frame's edge row, two clear rows from each; beside it, two
    // clear columns from both of the frame's edge lines.
    int room = 0;
    int across = 0;
    if (frames && frames->contains(r.picture)) {
      const QSize frame = frames->value(r.picture);
      if (r.side == CaptionSide::Below)
        room = frame.height() - 1 - 2 - (control.bottom() + 3);
      else if (r.side == CaptionSide::Above)
        room = control.top() - 2 - 3;
      const int gap = r.clear > 0 ? r.clear : 3;
      if (r.side == CaptionSide::Right)
        across = frame.width() - kSideMargin - (control.right() + 1 + gap);
      else if (r.side == CaptionSide::Left)
        across = control.left() - gap - kSideMargin;
    }
    PlacedCaption placed = placeCaption(text, r.text, control, r.side, room > 0 ? room : 0,
                                        across > 0 ? across : 0, r.clear, r.micro);
    placed.frames = r.frames;
    (*out)[r.picture].append(placed);
    sides[r.picture].append(r.side);
  }
  for (auto it = out->begin(); it != out->end(); ++it) {
    const int frameWidth =
        frames && frames->contains(it.key()) ? frames->value(it.key()).width() : 0;
    centreColumns(&it.value(), sides[it.key()], text, frameWidth);
    alignRows(&it.value(), sides[it.key()]);
    separateRows(&it.value(), sides[it.key()], text);
    separateNeighbours(&it.value(), sides[it.key()]);
  }
  return true;
}

}  // namespace artgen
