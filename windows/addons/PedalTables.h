#pragma once
// The value texts of the modulation pedals' pop-ups, indexed by knob value
// (windows/addons/data/PedalTableData.cpp, written by PedalTablesGen.py).
namespace NS_PedalTables {

// Rate knobs: 0 is tempo sync, 1-251 the rates.
constexpr int kRateCount = 252;
// Continuous knobs: 0-250.
constexpr int kLevelCount = 251;

// Speed of the Zud100 and the vintage phaser: "SYNC ON", "0.100" .. "10.00".
extern const char* const kSpeedTexts[kRateCount];
// value x 0.04: "0.00" .. "10.00".
extern const char* const kLevelTexts[kLevelCount];
// 1.00 + value x 0.036: "1.00" .. "10.00".
extern const char* const kDepthTexts[kLevelCount];
// The dual phaser's LFO rates: "SYNC ON", then "0.067" / "0.111" .. "20.00".
extern const char* const kLfo1Texts[kRateCount];
extern const char* const kLfo2Texts[kRateCount];

}  // namespace NS_PedalTables
