#pragma once
// How the console's knobs light their value: a ring round the cap that lights from the minimum
// (a level, a time, a frequency) or from the centre (a signed value: gain, pan, balance, none
// lit at its centre value), or a pointer alone where one strip serves dials of both kinds.
// Decided per strip from the values every dial that shows the strip holds.
#include <QString>

namespace artgen {

enum class KnobRing { FromMinimum, FromCentre, PointerOnly, Undecided };

// The ring of a strip of ring knobs by its stem ("SC_gaindial"); Undecided for a strip not in
// the table (the add-on editors' hardware knobs carry a tick scale instead).
KnobRing knobStripRing(const QString& stem);

}  // namespace artgen
