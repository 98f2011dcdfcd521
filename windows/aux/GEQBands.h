#pragma once
// The graphic EQ's 31 bands as the console names them: the ISO third-octave
// centres from 20 Hz (band 1) to 20 kHz (band 31).
namespace NS_GEQBands {

constexpr int kBands = 31;
// Band N's centre frequency at index N - 1, in hertz with "k" for thousands.
extern const char* const kBandTexts[kBands];

}  // namespace NS_GEQBands
