#pragma once
// The automix playback write of one value: clamped and compared like an
// edit, channel on switches go through the mute group master rule, the
// plug-in knobs through the element's link rule, everything else straight
// into the store. Marks no change flags.

#include "model/Element.h"

MemStatus mem_SetIndParamAmx(CElement& element, uint32_t channel, uint32_t param, int32_t value);
