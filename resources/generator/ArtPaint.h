#pragma once
// The shared look of the artwork: palette, themes and the geometry helpers every family of
// pictures is drawn with, so that the whole set reads as one product.
#include <QColor>
#include <QHash>
#include <QVector>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include "resources/generator/ArtManifest.h"
#include "resources/generator/DotFont.h"

namespace artgen {

namespace pal {
// The console surface, darkest to lightest.
inline QColor base() { return QColor(0x15, 0x18, 0x1c); }
inline QColor surface() { return QColor(0x1e, 0x23, 0x29); }
inline QColor raised() { return QColor(0x2b, 0x32, 0x3a); }
inline QColor edgeHi() { return QColor(0x44, 0x4e, 0x59); }
inline QColor edgeLo() { return QColor(0x0a, 0x0c, 0x0f); }
inline QColor ink() { return QColor(0xc8, 0xd0, 0xd8); }
inline QColor inkDim() { return QColor(0x7d, 0x88, 0x93); }
inline QColor inkOff() { return QColor(0x4a, 0x53, 0x5c); }
// Lamp colours.
inline QColor amber() { return QColor(0xff, 0xb2, 0x3e); }
inline QColor green() { return QColor(0x46, 0xe0, 0x7a); }
inline QColor red() { return QColor(0xff, 0x4a, 0x3d); }
inline QColor yellow() { return QColor(0xff, 0xdc, 0x4a); }
inline QColor orange() { return QColor(0xff, 0x86, 0x2a); }
inline QColor cyan() { return QColor(0x4c, 0xc8, 0xff); }
inline QColor blue() { return QColor(0x4a, 0x7c, 0xff); }
inline QColor purple() { return QColor(0xb0, 0x7c, 0xff); }
inline QColor white() { return QColor(0xf0, 0xf3, 0xf5); }
// The value displays of the effect editor.
inline QColor display() { return QColor(49, 50, 119); }
inline QColor displayInk() { return QColor(165, 207, 211); }
// Meter segments.
inline QColor meterGreen() { return QColor(0x3d, 0xdc, 0x6a); }
inline QColor meterYellow() { return QColor(0xff, 0xd2, 0x3f); }
inline QColor meterRed() { return QColor(0xff, 0x43, 0x38); }
// The one colour law of every level meter: red over the top of the scale only, amber from
// -6 dB up to 0 dB, green below. Segments count from the bottom; zero and minus6 are the
// segments that the meter's scale labels 0 and -6.
inline QColor meterSegment(int segment, int zero, int minus6) {
  return segment > zero ? meterRed() : segment >= minus6 ? meterYellow() : meterGreen();
}
}  // namespace pal

// Colours of one editor family: the console itself and the add-on editors, which keep the dark
// surface but tint it and light their lamps in their own colour.
struct Theme {
  QColor base, surface, raised, edgeHi, edgeLo, ink, inkDim, accent;
  QString brand;  // engraved name on hardware-like faceplates, empty for console windows
  bool hardware = false;
};
Theme themeFor(const QString& name);

QColor mix(const QColor& a, const QColor& b, double t);
QColor withAlpha(QColor c, int alpha);
// WCAG's contrast ratio of two colours, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);
// A key's label reads on its face at least this well (WCAG's level for text).
constexpr double kLabelContrast = 4.5;
// The ink nearest the preferred one, towards black or white, that reads on every face colour.
QColor readableInk(const QColor& preferred, const QVector<QColor>& face);
// The end of a face's gradient from `from` towards `to`, drawn back towards `from` as far as it
// takes for black or white to read on the whole gradient: a lit face never spans the middle
// greys where no ink reads.
QColor readableEnd(const QColor& from, const QColor& to);
// The lamp colour a label or name asks for (ON green, SOLO yellow, REC red...), else fallback.
QColor litColourFor(const QString& name, const QString& label, const QColor& fallback);

// Everything a drawing family needs.
struct PlacedCaption;
class KeyLabelFaces;
struct Art {
  const DotText& text;
  // The captions of the controls, by picture name; null for none.
  const QHash<QString, QVector<PlacedCaption>>* captions = nullptr;
  // The faces the families of keys set their labels in; null: each key fits its own.
  const KeyLabelFaces* keyFaces = nullptr;
};

enum class KeyState { Off, On, Down, Disabled };

void fillVertical(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom);
// One-pixel bevel inside r: light top and left, dark bottom and right.
void bevel(QPainter& p, const QRect& r, const QColor& hi, const QColor& lo);
// A console key in one of its states; the label box is returned (shifted when pressed).
// A flat key has no bevel, as a tiny one.
QRect key(QPainter& p, const QRect& r, KeyState s, const Theme& th, const QColor& lit,
          bool flat = false);
QRect roundKey(QPainter& p, const QRectF& r, KeyState s, const Theme& th, const QColor& lit);
QColor keyInk(KeyState s, const Theme& th, const QColor& lit);
// A round lamp; lit glows, unlit shows the dark lens.
void lamp(QPainter& p, const QPointF& c, double radius, const QColor& colour, bool lit);
// A raised panel and a recessed well.
void panel(QPainter& p, const QRect& r, const Theme& th);
void well(QPainter& p, const QRect& r, const QColor& fill);
void screw(QPainter& p, const QPointF& c, double radius);
// A dark display window with an unlit dot grid behind where text goes.
void dotDisplay(QPainter& p, const QRect& r, const QColor& back, const QColor& dots);

// Angle of a knob pointer for t in 0..1, in degrees clockwise from twelve o'clock.
double knobAngle(double t, double sweep = 270.0);
QPointF polar(const QPointF& c, double radius, double angleDeg);

}  // namespace artgen
