/*
 * Draws one picture of the table: the start of the row's role picks a family of drawing functions,
 * which paints every frame into one transparent image, and the placed captions are then lettered
 * over the result. The three field and halo functions read the same caption table as that last
 * step, so the shapes they return agree with where the lettering lands. Without a caption table
 * they return the field unchanged or an empty region.
 */
#include "resources/generator/ArtDraw.h"

#include "resources/generator/ArtCaptions.h"

namespace artgen {

QImage drawPicture(const ArtRow& row, const Art& art, QVector<DrawnText>* texts) {
  // A GIF row ends here, with no captions lettered and `texts` left as the caller passed it;
  // value(0) gives a null image if the animation has no frames.
  if (row.isGif()) return drawAnimationFrames(row, art).value(0);
  QImage img(row.width, row.height, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  TextLog log(&img);
  const QString& r = row.role;
  // The strip's role also begins with "button-", so it has to be excluded here to reach the
  // switches below. A role that matches no branch falls through to drawTexts.
  if (r.startsWith(QLatin1String("button-")) && r != QLatin1String("button-strip"))
    drawButtons(row, img, art);
  else if (r == QLatin1String("button-strip") || r.startsWith(QLatin1String("switch-")))
    drawSwitches(row, img, art);
  else if (r.startsWith(QLatin1String("knob-")))
    drawKnobs(row, img, art);
  else if (r.startsWith(QLatin1String("meter")) || r == QLatin1String("level-bar"))
    drawMeters(row, img, art);
  else if (r.startsWith(QLatin1String("fader-")))
    drawFaders(row, img, art);
  else if (r == QLatin1String("panel") || r == QLatin1String("background") ||
           r == QLatin1String("tab") || r == QLatin1String("drawer") || r == QLatin1String("cover"))
    drawSurfaces(row, img, art);
  else if (r.startsWith(QLatin1String("graph-")))
    drawGraphs(row, img, art);
  else if (r == QLatin1String("led") || r == QLatin1String("indicator") ||
           r == QLatin1String("marker") || r == QLatin1String("handle") ||
           r == QLatin1String("cursor") || r == QLatin1String("icon"))
    drawMarks(row, img, art);
  else if (r == QLatin1String("picture") || r.startsWith(QLatin1String("animation")))
    drawTape(row, img, art);
  else
    drawTexts(row, img, art);
  if (art.captions && art.captions->contains(row.name)) {
    // The captions of the controls the picture lies under.
    // The tape deck's faces are lettered in each machine's own engraving colour.
    const QColor ink =
        row.role == QLatin1String("picture") && row.name.startsWith(QLatin1String("Tw"))
            ? tapeEngraving(row.name)
            : themeFor(row.name).ink;
    // A caption that lies on a dark well where that lettering would not read (the tape deck's
    // VU-adjust knob sits in the meter well) takes the light ink.
    const auto readable = [&](const PlacedCaption& c) {
      // The box is taken without a frame's offset, so the one ink chosen here serves every frame
      // of a strip.
      const QRect box = c.box & img.rect();
      if (box.isEmpty()) return ink;
      qint64 sum = 0;
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) sum += qGray(img.pixel(x, y));
      const int ground = int(sum / (qint64(box.width()) * box.height()));
      // With an ink of grey 120 on a ground of 40 the difference is 80, under 90, so the theme's
      // ink is used; an ink of grey 140 stays.
      const bool dark = ground < 96 && qGray(ink.rgb()) - ground < 90;
      return dark ? themeFor(row.name).ink : ink;
    };
    const QVector<PlacedCaption> captions = art.captions->value(row.name);
    QVector<QColor> inks;
    // The inks are settled before any caption is drawn, so no lettering counts towards the ground
    // measured for another caption.
    for (const PlacedCaption& c : captions) inks.append(readable(c));
    QPainter p(&img);
    // Every frame of a strip carries them (or the frames a caption names), at the same place
    // in the frame.
    for (int f = 0; f < row.frames; ++f) {
      const QPoint at = row.frameRect(f).topLeft();
      for (int i = 0; i < captions.size(); ++i) {
        const PlacedCaption& c = captions[i];
        if (!c.inFrame(f)) continue;
        drawCaption(p, art.text, at + c.box.topLeft(), c, inks[i]);
      }
    }
  }
  if (texts) *texts = log.texts;
  return img;
}

// The halo's outer ring becomes the field's edge: a box starting at column 10 moves the edge to 7
// and leaves 8 and 9 clear. Each caption is tested against the field as grown by those before it.
QRect fieldAroundCaptions(const QRect& field, const QString& picture, const Art& art,
                          const QRect& limit) {
  QRect out = field;
  if (!art.captions) return out;
  for (const PlacedCaption& c : art.captions->value(picture)) {
    const QRect halo = c.box.adjusted(-3, -3, 3, 3);
    if (halo.intersects(out) && !out.contains(halo)) out = out.united(halo) & limit;
  }
  return out;
}

QRect fieldClearOfCaptions(const QRect& field, const QString& picture, const Art& art) {
  QRect out = field;
  if (!art.captions) return out;
  for (const PlacedCaption& c : art.captions->value(picture)) {
    const QRect halo = c.box.adjusted(-3, -3, 3, 3);
    // A caption wholly inside the field belongs to it and cuts nothing.
    if (!halo.intersects(out) || out.contains(c.box)) continue;
    // Only a caption reaching at most two pixels into a side cuts that side, rows before columns.
    // With the field's bottom at 50 and a caption's top at 52, the halo starts at 49 and the
    // bottom moves to 48.
    if (c.box.top() > out.bottom() - 2)
      out.setBottom(halo.top() - 1);
    else if (c.box.bottom() < out.top() + 2)
      out.setTop(halo.bottom() + 1);
    else if (c.box.left() > out.right() - 2)
      out.setRight(halo.left() - 1);
    else if (c.box.right() < out.left() + 2)
      out.setLeft(halo.right() + 1);
  }
  return out;
}

QRegion captionHalos(const QString& picture, const Art& art) {
  QRegion halos;
  if (!art.captions) return halos;
  for (const PlacedCaption& c : art.captions->value(picture)) halos += c.box.adjusted(-2, -2, 2, 2);
  return halos;
}

QVector<QImage> drawAnimationFrames(const ArtRow& row, const Art& art) {
  return tapeAnimation(row, art);
}

}  // namespace artgen
