// The gallery's one registration point. To add a page (a later control or window issue):
//   1. write gallery/<Name>Page.cpp with a function void render<Name>Pages(GalleryContext&)
//      that draws its sheets with ContactSheet (or QWidget::grab() of real controls and
//      windows in representative states) and saves them as <name>-*.png;
//   2. declare it in Gallery.h and add one line to the list below;
//   3. add the file to gallery/CMakeLists.txt and link the library it shows.
// scripts/gallery then renders it with every other page into build/gallery/.
#include "gallery/Gallery.h"

namespace gallery {

const std::vector<GalleryPage>& galleryPages() {
  static const std::vector<GalleryPage> pages = {
      {QStringLiteral("artwork"), QStringLiteral("every picture of :/images/, by role"),
       renderArtworkPages},
      {QStringLiteral("fonts"), QStringLiteral("the dot-matrix fonts with their whole glyph table"),
       renderFontPage},
      {QStringLiteral("curves"),
       QStringLiteral("compressor, gate, EQ and graphic-EQ curves; segment, threshold and "
                      "image-strip meters"),
       renderCurvesPages},
      {QStringLiteral("graphs"),
       QStringLiteral("vintage-EQ curve editor and reverb picture with its knobs"),
       renderGraphsPages},
  };
  return pages;
}

}  // namespace gallery
