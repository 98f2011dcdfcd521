/*
 * Turns a list of equally sized images into one looping GIF whose frames share a single colour
 * table. The frames are brought to one 32-bit format, the palette is built from all of them
 * together, and giflib then writes the screen descriptor, the loop extension and, for each frame,
 * a timing block, an image descriptor and its pixel rows. The first failed write stops the rest,
 * but the file is still closed and the colour map freed.
 */
#include "resources/generator/GifWriter.h"

#include <gif_lib.h>

#include <QFile>
#include <QHash>
#include <algorithm>
#include <vector>

namespace artgen {

namespace {

// The palette: every colour of the frames when there are at most 256, sorted so that the file
// does not depend on the order the colours were met in; otherwise a 6 x 7 x 6 colour cube.
struct Palette {
  std::vector<QRgb> colours;
  QHash<QRgb, int> index;
  bool cube = false;

  int of(QRgb c) const {
    if (!cube) return index.value(c);
    // Rounds each channel to its nearest cube step: red 200 gives (1000 + 127) / 255 = 4, which
    // the table holds as 204. The highest index is (5 * 7 + 6) * 6 + 5 = 251, so the cube fits in
    // 256 entries.
    const int r = (qRed(c) * 5 + 127) / 255, g = (qGreen(c) * 6 + 127) / 255,
              b = (qBlue(c) * 5 + 127) / 255;
    return (r * 7 + g) * 6 + b;
  }
};

Palette paletteFor(const QVector<QImage>& frames) {
  Palette pal;
  QHash<QRgb, int> seen;
  for (const QImage& f : frames)
    for (int y = 0; y < f.height(); ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(f.constScanLine(y));
      // The hash serves as a set. Alpha is forced opaque here and again at lookup, so both sides
      // form the same key; a key not found would silently read as index 0.
      for (int x = 0; x < f.width(); ++x) seen.insert(line[x] | 0xFF000000u, 0);
    }
  if (seen.size() <= 256) {
    pal.colours.assign(seen.keyBegin(), seen.keyEnd());
    std::sort(pal.colours.begin(), pal.colours.end());
    for (int i = 0; i < int(pal.colours.size()); ++i) pal.index.insert(pal.colours[size_t(i)], i);
    return pal;
  }
  pal.cube = true;
  // Red outermost and blue innermost matches the index arithmetic in of(): r = 1, g = 0, b = 0
  // lands at entry 42.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 7; ++g)
      for (int b = 0; b < 6; ++b)
        pal.colours.push_back(qRgb(r * 255 / 5, g * 255 / 6, b * 255 / 5));
  return pal;
}

QString gifError(int code) { return QString::fromLatin1(GifErrorString(code)); }

}  // namespace

bool writeGif(const QString& path, const QVector<QImage>& input, int delayCentiseconds,
              QString* error) {
  if (input.isEmpty()) {
    *error = QStringLiteral("%1: no frames").arg(path);
    return false;
  }
  QVector<QImage> frames;
  for (const QImage& f : input) {
    if (f.size() != input.first().size()) {
      *error = QStringLiteral("%1: frames of different sizes").arg(path);
      return false;
    }
    frames.append(f.convertToFormat(QImage::Format_RGB32));
  }
  const Palette pal = paletteFor(frames);
  // Always the full 256 entries, matching the 8-bit pixels; those past the palette stay black.
  std::vector<GifColorType> colours(256);
  for (size_t i = 0; i < pal.colours.size(); ++i)
    colours[i] =
        GifColorType{GifByteType(qRed(pal.colours[i])), GifByteType(qGreen(pal.colours[i])),
                     GifByteType(qBlue(pal.colours[i]))};
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  if (!map) {
    *error = QStringLiteral("%1: out of memory").arg(path);
    return false;
  }
  int code = 0;
  const QByteArray file = QFile::encodeName(path);
  GifFileType* gif = EGifOpenFileName(file.constData(), false, &code);
  if (!gif) {
    GifFreeMapObject(map);
    *error = QStringLiteral("%1: %2").arg(path, gifError(code));
    return false;
  }
  const int w = frames.first().width();
  const int h = frames.first().height();
  bool ok = true;
  // Must precede the screen descriptor, which writes the version into the header; extensions need
  // GIF89.
  EGifSetGifVersion(gif, true);
  ok = ok && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
  // Loop for ever (the application extension every browser and Qt understand).
  static const unsigned char kNetscape[] = "NETSCAPE2.0";
  static const unsigned char kLoop[] = {1, 0, 0};
  ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK;
  // 11 leaves out the string's closing zero byte.
  ok = ok && EGifPutExtensionBlock(gif, 11, kNetscape) == GIF_OK;
  ok = ok && EGifPutExtensionBlock(gif, 3, kLoop) == GIF_OK;
  ok = ok && EGifPutExtensionTrailer(gif) == GIF_OK;
  std::vector<GifPixelType> line(size_t(w), 0);
  for (const QImage& f : frames) {
    if (!ok) break;
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delayCentiseconds;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    const size_t len = EGifGCBToExtension(&gcb, ext);
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext) == GIF_OK;
    ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y) {
      const QRgb* src = reinterpret_cast<const QRgb*>(f.constScanLine(y));
      for (int x = 0; x < w; ++x) line[size_t(x)] = GifPixelType(pal.of(src[x] | 0xFF000000u));
      ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
    }
  }
  // Read before closing, which frees gif.
  if (!ok) *error = QStringLiteral("%1: %2").arg(path, gifError(gif->Error));
  if (EGifCloseFile(gif, &code) != GIF_OK && ok) {
    ok = false;
    *error = QStringLiteral("%1: %2").arg(path, gifError(code));
  }
  GifFreeMapObject(map);
  return ok;
}

}  // namespace artgen
