#pragma once
// Checks that texts are drawn whole and legible: the ink of a text (the box
// of the pixels its glyphs cover, placed where the widget draws it at its
// font and alignment) against the rectangle the widget draws it into; in a
// condensed or dot-font text, every glyph leaves ink and two neighbouring
// glyphs keep a clear pixel column between them; and where two fields sit
// side by side, each text keeps a pixel clear of the edge they share, so
// that the two never read as one; and every text in a dot face is whole
// dots (tests/support/WholeDots.h): a label's as the label paints it, any
// other as its widget draws it from a whole pixel. A field shorter than the
// font's line passes as long as the glyphs themselves fit.
#include <QRect>
#include <QString>
#include <vector>

class QFont;
class QWidget;

struct TextFitMiss {
  QString widget;  // object name (or class) path below the checked root
  QString text;
  QRect field;  // where the text is drawn, in the widget's coordinates
  QRect ink;    // where its glyphs land
  // What is wrong; empty when the ink lies outside the field.
  QString problem;
};

// The ink of a one-line text drawn with QPainter::drawText(field, align, text).
QRect inkOfDrawnText(const QFont& font, const QRect& field, int align, const QString& text);
// True when every glyph of the text lies inside the field.
bool inkFits(const QFont& font, const QRect& field, int align, const QString& text);
// What makes a text in a condensed or dot face hard to read, as drawn:
// "glyphs 'a' and 'b' touch", "glyph 'a' missing"; empty when nothing does
// or the face is neither.
QString glyphFault(const QFont& font, const QString& text);

// Every one-line text of root and its visible descendants that does not fit,
// read from each widget's own font, rectangle and alignment: labels (QLabel
// and the value label CLabelDisplay, as it condenses), text sliders, edit
// sliders and digit displays drawing text, grid popup buttons and the cells
// of their open grid, the tab captions of the tab strip (each as the
// selected and as a lower tab), the picture combo box's list items, the
// items of a QComboBox in its edit field, and plain push buttons, check
// boxes and radio buttons with text; and every text a widget paints itself
// and lists as a TDrawnTextSource; and the cells of the characters a value
// pop-up copies from its bitmap font, each inside the pop-up's frame. The
// glyphs of each text, and the gap beside every field that has a neighbour
// (labels, value fields, popup buttons and listed texts whose fields lie
// side by side, and the cells of a popup's grid) are checked too.
std::vector<TextFitMiss> textFitMisses(QWidget* root);
// One line a miss: "widget 'text' ink (x,y wxh) outside field (...)", or
// "widget 'text' <problem>".
QString describe(const std::vector<TextFitMiss>& misses);
