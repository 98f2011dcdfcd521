#pragma once
// How the console's knobs light their value: a ring round the cap that lights from the minimum
// (a level, a time, a frequency) or from the centre (a signed value: gain, pan, balance, none
// lit at its centre value). Decided per strip from the values the dials that show it hold; a
// strip named by dials of both kinds is lit from the minimum, and its signed dials show the
// knob of the same look lit from the centre (CDial::stripForValues).
#include <QString>
#include <QStringList>

namespace artgen {

enum class KnobRing { FromMinimum, FromCentre, PointerOnly, Undecided };

// The ring of a strip of ring knobs by its stem ("SC_gaindial"); Undecided for a strip not in
// the table (the add-on editors' hardware knobs carry a tick scale instead).
KnobRing knobStripRing(const QString& stem);

// The Zud100 mode knob's position texts, one a value of its MODE parameter (0 to 3), as the
// console writes them (the plain value): the legends round the knob and its pop-up's pictures.
inline QStringList zudModeTexts() {
  return {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
}

}  // namespace artgen
