/*
 * Maps a picture onto an indexed image. The distinct colours are counted and sorted, then either
 * taken over unchanged or divided into boxes whose weighted averages become the colour table. The
 * colour-to-slot index filled alongside that table drives the last pass over the pixels. A box
 * must go through measure before its range, widest channel or population is read, and the boxes
 * cover separate stretches of the one entry list.
 */
#include "resources/generator/Palette.h"

#include <QHash>
#include <QVector>
#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

struct Entry {
  QRgb colour;
  int count;
};

int channel(QRgb c, int k) {
  switch (k) {
    case 0:
      return qAlpha(c);
    case 1:
      return qRed(c);
    case 2:
      return qGreen(c);
    default:
      return qBlue(c);
  }
}

// A box of the median cut: a range of the sorted entries.
struct Box {
  int begin, end;  // entries [begin, end)
  int widestChannel = 0;
  int range = 0;
  qint64 population = 0;
};

void measure(Box& b, const QVector<Entry>& e) {
  int lo[4] = {255, 255, 255, 255}, hi[4] = {0, 0, 0, 0};
  b.population = 0;
  for (int i = b.begin; i < b.end; ++i) {
    b.population += e[i].count;
    for (int k = 0; k < 4; ++k) {
      lo[k] = std::min(lo[k], channel(e[i].colour, k));
      hi[k] = std::max(hi[k], channel(e[i].colour, k));
    }
  }
  // Starting below zero lets the first channel win even in a box of one colour, which ends with
  // range 0; on a tie the earlier channel stays.
  b.range = -1;
  for (int k = 0; k < 4; ++k)
    if (hi[k] - lo[k] > b.range) {
      b.range = hi[k] - lo[k];
      b.widestChannel = k;
    }
}

QRgb average(const Box& b, const QVector<Entry>& e) {
  qint64 sum[4] = {0, 0, 0, 0}, n = 0;
  for (int i = b.begin; i < b.end; ++i) {
    for (int k = 0; k < 4; ++k) sum[k] += qint64(channel(e[i].colour, k)) * e[i].count;
    n += e[i].count;
  }
  // Adding n / 2 rounds to nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3.
  auto v = [&](int k) { return int((sum[k] + n / 2) / n); };
  return qRgba(v(1), v(2), v(3), v(0));
}

}  // namespace

QImage toPalette(const QImage& picture) {
  const QImage src = picture.convertToFormat(QImage::Format_ARGB32);
  QHash<QRgb, int> counts;
  for (int y = 0; y < src.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    // Fully transparent pixels count as one colour, 0, whatever their hidden red, green and blue.
    // The final lookup must fold them the same way, or they would miss the index.
    for (int x = 0; x < src.width(); ++x) ++counts[qAlpha(line[x]) == 0 ? 0u : line[x]];
  }
  QVector<Entry> entries;
  entries.reserve(counts.size());
  for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
    entries.append({it.key(), it.value()});
  // Sorted by colour, so nothing depends on the hash's order.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.colour < b.colour; });

  QVector<QRgb> table;
  QHash<QRgb, int> index;
  if (entries.size() <= 256) {
    for (const Entry& e : entries) {
      index.insert(e.colour, table.size());
      table.append(e.colour);
    }
  } else {
    QVector<Box> boxes{Box{0, int(entries.size())}};
    measure(boxes[0], entries);
    while (boxes.size() < 256) {
      // Split the box with the widest channel range, weighted by how much of the picture it
      // covers, at the median of its population along that channel.
      int pick = -1;
      double best = 0;
      for (int i = 0; i < boxes.size(); ++i) {
        if (boxes[i].end - boxes[i].begin < 2 || boxes[i].range == 0) continue;
        // A range of 50 over 2500 pixels scores 2500 and is split before a range of 100 over 400
        // pixels, which scores 2000.
        const double score = double(boxes[i].range) * std::sqrt(double(boxes[i].population));
        if (score > best) best = score, pick = i;
      }
      if (pick < 0) break;
      Box b = boxes[pick];
      const int k = b.widestChannel;
      // The sort stays inside this box, so the begin and end of the other boxes remain valid.
      std::stable_sort(entries.begin() + b.begin, entries.begin() + b.end,
                       [k](const Entry& x, const Entry& y) {
                         const int cx = channel(x.colour, k), cy = channel(y.colour, k);
                         return cx != cy ? cx < cy : x.colour < y.colour;
                       });
      qint64 half = b.population / 2, run = 0;
      int cut = b.begin + 1;
      // Stopping before the last entry leaves at least one colour for the upper half, even when
      // that colour holds most of the pixels.
      for (int i = b.begin; i < b.end - 1; ++i) {
        run += entries[i].count;
        cut = i + 1;
        if (run >= half) break;
      }
      Box lo{b.begin, cut}, hi{cut, b.end};
      measure(lo, entries);
      measure(hi, entries);
      boxes[pick] = lo;
      boxes.append(hi);
    }
    for (const Box& b : boxes) {
      const int slot = table.size();
      table.append(average(b, entries));
      for (int i = b.begin; i < b.end; ++i) index.insert(entries[i].colour, slot);
    }
  }
  QImage out(src.size(), QImage::Format_Indexed8);
  out.setColorTable(table);
  for (int y = 0; y < src.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    uchar* dst = out.scanLine(y);
    for (int x = 0; x < src.width(); ++x)
      dst[x] = uchar(index.value(qAlpha(line[x]) == 0 ? 0u : line[x]));
  }
  return out;
}

}  // namespace artgen
