#pragma once
// A text a widget paints itself: the text, its face, the rectangle it is
// drawn into and the alignment there. A widget that paints texts of its own
// lists them through TDrawnTextSource, and its paint code draws each one
// from the same description, so what a check reads is what is drawn.
#include <QFont>
#include <QRect>
#include <QString>
#include <QTransform>
#include <QVector>
#include <utility>

class QPainter;

struct TDrawnText {
  QString text;
  QFont font;
  QRect field;  // in the coordinates of the transform below
  int align = Qt::AlignCenter;
  // From the field's coordinates to the widget's (a name written upwards);
  // the identity for most texts.
  QTransform transform;
};

// The rectangle a text is drawn into to take its alignment in field: the
// field itself, except that a text centred across it starts on a whole
// pixel (EditorFonts::wholePixelRect). Half a pixel of room left over would
// set the text between two pixels, and every dot of the dot faces would
// show as two half-bright ones.
QRect wholePixelField(const QRect& field, int align, const QFont& font, const QString& text);

// Draws one listed text in its face, field and alignment (with the
// painter's pen), centred on a whole pixel.
void drawListedText(QPainter& painter, const TDrawnText& text);

// The face for a text set right in a field of the given width: f when the
// ink of the text fits, else a narrower face as the console's display has
// (a dot face's narrow face, another face condensed; the space after the
// last glyph counted, as setting right keeps it).
QFont faceSetRightToFit(const QFont& f, const QString& text, int width);
// The same for a text centred in its field as drawListedText sets it: f
// when its ink lies inside the field, else the first narrower face whose
// ink does with its glyphs apart (f when none does).
QFont faceCentredToFit(const QFont& f, const QString& text, int width);

// The text a centred field shows for a value and its face: the value, or
// when it cannot be shown whole with its glyphs apart, the first shorter
// form of the same value that can ("20.0kHz" as "20.0k").
std::pair<QString, QFont> valueCentredToFit(const QFont& f, const QString& text, int width);

// A widget that paints texts of its own: every text it draws in its present
// state.
class TDrawnTextSource {
 public:
  virtual ~TDrawnTextSource() = default;
  virtual QVector<TDrawnText> drawnTexts() const = 0;
};
