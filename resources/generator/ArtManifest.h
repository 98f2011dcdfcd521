#pragma once
// The picture table (resources/manifest.tsv): one row per picture of ":/images/", read and
// checked before anything is drawn.
#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

namespace artgen {

enum class Layout { Single, VerticalStrip, HorizontalStrip, Grid, Animation };

// Columns of a grid: one per tape type.
constexpr int kGridColumns = 4;
// Largest side of a picture the table accepts.
constexpr int kMaxSide = 16384;

struct ArtRow {
  int line = 0;  // line in the table, for messages
  QString name;
  int width = 0;
  int height = 0;
  int frames = 1;
  Layout layout = Layout::Single;
  QString role;
  QString label;

  int columns() const;
  int rows() const;
  int frameWidth() const { return width / columns(); }
  int frameHeight() const { return height / rows(); }
  // Frame i in the picture: grids run down each column (one column per category).
  QRect frameRect(int i) const;
  bool isGif() const { return layout == Layout::Animation; }
};

// The file name without folder and extension.
QString stemOf(const QString& name);
// The label without a trailing explanation in brackets ("ON (delay)" gives "ON"); a label that
// is an explanation alone ("(no word: ...)") gives no text.
QString plainLabel(const QString& label);

// Every role the generator draws.
const QStringList& knownRoles();

// Parses the whole table. On the first bad row returns false with a message that names the
// table, the line and the row ("manifest.tsv:52: 'x.png': frames 7 do not divide height 40").
bool parseManifest(const QByteArray& text, const QString& tableName, QVector<ArtRow>* rows,
                   QString* error);

QString layoutName(Layout layout);

}  // namespace artgen
