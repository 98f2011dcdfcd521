#pragma once
// The captions the backgrounds carry for the controls laid over them. The caption table
// (resources/captions.tsv) names, per caption, the picture, the window's form (.ui file), the
// form widget whose corner is the picture's corner, the control and the side of it the caption
// goes on; the control's place is read from the form, so a caption follows its control.
#include <QByteArray>
#include <QHash>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include "resources/generator/DotFont.h"

namespace artgen {

enum class CaptionSide { Above, Below, Left, Right };

struct CaptionRow {
  int line = 0;
  QString picture;  // name in the picture table
  QString form;     // .ui path below the source root
  QString origin;   // form widget drawn at the picture's corner
  QString control;  // form widget the caption names
  CaptionSide side = CaptionSide::Above;
  // Clear columns between a caption beside its control and the control ("left:6"); 0 when the
  // side column gives none: the standard gap.
  int clear = 0;
  // Set in the micro face whatever room it has ("left:3/micro"): a knob's detent legends.
  bool micro = false;
  QString text;
  // Form widgets the window hides while the control shows (e.g. the meters a knob replaces):
  // the caption may lie under them. Optional seventh column, comma-separated; may be empty
  // when an eighth column follows.
  QStringList hides;
  // The frames of a strip that carry the caption (e.g. only the frame of the mode in which
  // the window shows the control); empty: every frame. Optional eighth column, frame numbers
  // from 0, comma-separated.
  QVector<int> frames;
};

// A caption ready to draw: its text, the style it fits in and the box of its capitals.
struct PlacedCaption {
  QString text;
  TextStyle style;
  QRect box;            // where the text is drawn, in picture coordinates
  QRect control;        // the control's rect, in picture coordinates
  int clear = 0;        // clear columns to the control beside it; 0: the standard gap
  QVector<int> frames;  // the frames that carry it; empty: every frame
  // True when frame f of the picture carries the caption.
  bool inFrame(int f) const { return frames.isEmpty() || frames.contains(f); }
};

// Reads the table; false with a message naming the table and line on a malformed row.
bool parseCaptions(const QByteArray& text, const QString& tableName, QVector<CaptionRow>* rows,
                   QString* error);

// The rect of every named widget of a form relative to the top-left corner of the widget
// `origin` (geometries summed through the parents), or of a part of it ("name[x,y,w,h]", see
// controlRect: a picture the window moves to a place of its own). False with a message when
// the form cannot be read or has no such widget or part. `bare`, when given, receives the
// widgets that draw nothing over the picture: plain QWidget and QFrame without an edge (the
// invisible frames that group keys, the pages of a stack).
bool formRects(const QByteArray& uiText, const QString& origin, QHash<QString, QRect>* rects,
               QString* error, QSet<QString>* bare = nullptr);

// The rect a caption's control column names, in the origin's coordinates: a widget of the form
// ("name"), or a part of one that the widget draws itself, given in the widget's own
// coordinates ("name[x,y,w,h]", e.g. a read-out painted at a fixed place). False with a message
// when the widget is missing or the part is malformed or reaches outside the widget.
bool controlRect(const QHash<QString, QRect>& rects, const QString& control, QRect* rect,
                 QString* error);

// Where a caption of this text goes beside a control: centred above or below it with a gap of
// 2 pixels, or level with its middle 3 pixels left or right of it (`clear` when given), in the
// largest style that
// fits a room as wide as the control plus 24 pixels (above, below) or 60 pixels (left, right)
// and, when maxHeight is given, no higher than it; when maxWidth is given, no wider than it.
PlacedCaption placeCaption(const DotText& text, const QString& caption, const QRect& control,
                           CaptionSide side, int maxHeight = 0, int maxWidth = 0, int clear = 0,
                           bool micro = false);

// A caption that is a lone degree sign is drawn as a ring of dots four across and four high,
// at the top of the capitals: the glyph table's three-dot sign reads as a diamond at one pixel
// a dot. The caption's width in its style, and the drawing of a placed caption with its box's
// top-left corner at `at` (logged as the text it stands for).
int captionWidth(const DotText& text, const QString& caption, const TextStyle& style);
void drawCaption(QPainter& p, const DotText& text, const QPoint& at, const PlacedCaption& c,
                 const QColor& ink);

// Every caption of the table, placed, by picture name, in the table's order. Captions beside a
// column of controls centred on one line are centred on one line; one beside its control that
// would read as one with a caption of another control steps up or down, within its control's
// rows, until three clear rows part them. Forms are read below
// sourceRoot. With the pictures' frame sizes, a caption above or below its control keeps two
// clear rows from the frame's outermost row (an edge line), and one beside it two clear columns
// from the frame's two edge lines, in a smaller face where it must.
bool placeCaptions(const QVector<CaptionRow>& rows, const QString& sourceRoot, const DotText& text,
                   QHash<QString, QVector<PlacedCaption>>* out, QString* error,
                   const QHash<QString, QSize>* frames = nullptr);

}  // namespace artgen
