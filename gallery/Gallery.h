#pragma once
// The gallery: renders pictures, fonts, and (as later pages are added) controls and windows
// to PNG sheets for a person to look at. scripts/gallery builds and runs it.
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace gallery {

// Where the sheets go, and which pages were asked for.
class GalleryContext {
 public:
  // What save() does with a sheet: writes it as a PNG; writes its digest (digestName) in
  // place of the picture, for a comparison of two runs that needs no image coding; or
  // only counts it.
  enum class Output { Png, Digest, None };
  explicit GalleryContext(const QString& outDir, Output output = Output::Png)
      : m_outDir(outDir), m_output(output) {}
  const QString& outDir() const { return m_outDir; }
  // Writes one sheet as outDir/<fileName>; false after a warning when it cannot be written.
  bool save(const QImage& sheet, const QString& fileName);
  const QStringList& written() const { return m_written; }
  // A sheet not written because it would show a picture the editor does not have; the run
  // fails naming it.
  void leaveOut(const QString& fileName) { m_leftOut << fileName; }
  const QStringList& leftOut() const { return m_leftOut; }

 private:
  QString m_outDir;
  Output m_output = Output::Png;
  QStringList m_written, m_leftOut;
};

// The digest of a sheet: "<width> <height>", then one line per band of kDigestRows rows with
// the hash of the band's pixels (ARGB32). Two sheets with the same digest have, to any
// practical certainty, the same pixels; the lines that differ name the rows that do.
constexpr int kDigestRows = 16;
QByteArray sheetDigest(const QImage& sheet);
// The file a sheet's digest is written to, beside where the sheet would be.
inline QString digestName(const QString& fileName) { return fileName + QStringLiteral(".digest"); }

// A contact sheet: titled sections of captioned tiles, flowing left to right and wrapping;
// pages past the height limit continue in <base>-2.png, <base>-3.png...
class ContactSheet {
 public:
  ContactSheet(GalleryContext& context, const QString& baseName, const QString& title,
               int width = 1400);
  ~ContactSheet();
  void section(const QString& title);
  // A tile: the picture at 1:1 with a caption of up to two lines under it.
  void tile(const QImage& picture, const QString& caption, const QString& detail = QString());
  void finish();

  static QFont captionFont();  // the editor's own window font at one pixel a dot
  static const int kMaxHeight = 4000;

 private:
  struct Item;
  void flush();
  GalleryContext& m_context;
  QString m_base, m_title;
  int m_width;
  std::vector<Item>* m_items;
  bool m_finished = false;
};

// One page family of the gallery.
struct GalleryPage {
  QString name;  // selects it on the command line: vireo-gallery --only artwork
  QString description;
  std::function<void(GalleryContext&)> render;
};

// Every page, in the order they are rendered. Defined in GalleryPages.cpp, the one place a
// new page is registered.
const std::vector<GalleryPage>& galleryPages();

// The pages of this folder.
void renderArtworkPages(GalleryContext& context);
void renderFontPage(GalleryContext& context);
// The curve displays and meters (CurvesPage.cpp).
void renderCurvesPages(GalleryContext& context);
// The auxiliary windows (AuxPage.cpp).
void renderAuxPages(GalleryContext& context);
// The editor as users start it, through the one composition (AppPage.cpp).
void renderAppPages(GalleryContext& context);
// The main window, its menus and the frame widget (ShellPage.cpp).
void renderShellPages(GalleryContext& context);
// The application's dialogs (DialogsPage.cpp).
void renderDialogsPages(GalleryContext& context);
// The bound controls and the second control set (ControlsPage.cpp, Controls2Page.cpp).
void renderControlsPages(GalleryContext& context);
void renderControls2Pages(GalleryContext& context);
// The patch matrices and the grid popup selector (PatchPage.cpp).
void renderPatchPages(GalleryContext& context);
// The library lists and panels (LibraryPage.cpp).
void renderLibraryPages(GalleryContext& context);
// The room early-reflection editor (RoomPage.cpp).
void renderRoomPages(GalleryContext& context);
// The auto-doppler editor (AutoDopplerPage.cpp).
void renderAutoDopplerPages(GalleryContext& context);
// The Selected Channel window (ChannelPage.cpp).
void renderChannelPages(GalleryContext& context);
// The mixer windows (MixerPage.cpp).
void renderMixerPages(GalleryContext& context);
// The image-strip controls (ImageStripPage.cpp).
void renderImageStripPages(GalleryContext& context);
// The generic effect editor (EffectsPage.cpp).
void renderEffectsPages(GalleryContext& context);
// The vintage-EQ and reverb graphs of the add-on effects (GraphsPage.cpp).
void renderGraphsPages(GalleryContext& context);
// The add-on effect editors (AddonsPage.cpp).
void renderAddonsPages(GalleryContext& context);
// The modulation pedal editors (PedalsPage.cpp).
void renderPedalsPages(GalleryContext& context);
// The Library window (LibraryWindowPage.cpp).
void renderLibraryWindowPages(GalleryContext& context);
// The vintage EQ editor (VeqPage.cpp).
void renderVeqPages(GalleryContext& context);
// The reverb editors (ReverbPage.cpp).
void renderReverbPages(GalleryContext& context);

// The patch editor window (PatchEditorPage.cpp).
void renderPatchEditorPages(GalleryContext& context);
// The field-rotation editor (FieldRotationPage.cpp).
void renderFieldRotationPages(GalleryContext& context);

}  // namespace gallery
