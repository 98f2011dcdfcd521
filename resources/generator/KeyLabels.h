#pragma once
// The words on the generated keys and how they are set: what a key shows, where its label may
// stand, and the one face each family of keys (drawn side by side) sets its labels in, with a
// clear column between glyphs and two between a label and the key's bevel.
#include <QHash>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QVector>

#include "resources/generator/ArtManifest.h"
#include "resources/generator/DotFont.h"

namespace artgen {

// What a key shows: a word, or an icon; a round key with neither shows a lamp; a toggle is a
// slide switch.
struct KeyFace {
  QString text;
  QString icon;
  bool round = false;
  bool toggle = false;
  bool flat = false;  // drawn without a bevel, as the tiny keys are
};
KeyFace keyFace(const ArtRow& row);

// Whether the row's frames are drawn as keys (single states or key strips).
bool drawnAsKey(const ArtRow& row);
// The key in a frame of the row: the frame, but the master section's stacked layer keys leave
// their last row clear for the key below.
QRect keyRect(const ArtRow& row, const QRect& frame);
// The switch slot a key's picture brings where its window draws none (empty for none).
QRect keySlot(const ArtRow& row, const QRect& frame);
// A key too small for a bevel and a label a row clear of it: its face fills it inside its rim.
bool tinyKey(const QRect& key);
// A tiny key too short for a label of the micro capitals with a clear row above and below it
// inside a rim: its rim keeps only its top row, and its face reaches its other edges.
bool openKey(const QRect& key);
// Where a key's label may stand: a rectangular key's face two columns clear of its bevel; a
// tiny key's face two columns and a row clear of its rim, a flat key's a column and a row (an
// open key's a column clear of its sides and a row clear of its rim and bottom); a round key's
// face.
QRect keyLabelArea(const QRect& key, const KeyFace& face);
// The face a key's label is read on: inside a rectangular key's bevel (a tiny or flat key's
// rim, an open key's top rim), a round key's disc.
QRegion keyFaceRegion(const QRect& key, const KeyFace& face);
// The family a key belongs to: keys of one size in one window's folder (and keys standing in a
// row with them), whose labels share one face.
QString keyFamily(const ArtRow& row);
// A word and the shorter forms it falls back to where no face fits it.
QStringList keyWordForms(const QString& word);

// The faces of the key families, chosen once from every key of the table.
class KeyLabelFaces {
 public:
  KeyLabelFaces(const QVector<ArtRow>& rows, const DotText& text);
  struct Label {
    QString text;
    TextStyle style;
    bool fits = false;  // false: no form fits spaced; set as tightly as DotText::fit can
  };
  // The text and style of a key's label in an area of the size.
  Label label(const ArtRow& row, const QString& word, const QSize& area) const;

 private:
  // The spaced styles of a face, widest first.
  QVector<TextStyle> spacedStyles(const GlyphSet* set, const QString& text) const;
  bool fits(const QString& text, const TextStyle& style, const QSize& area) const;
  bool fitsSpaced(const GlyphSet* set, const QString& word, const QSize& area) const;

  const DotText& m_text;
  QHash<QString, const GlyphSet*> m_faces;
};

}  // namespace artgen
