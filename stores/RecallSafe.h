#pragma once
// Recall safe and global paste selection. One table, gRecallSafeTable, maps
// every scene parameter that can be protected from a recall or pasted into
// stored scenes to its module (inputs, buses, AUX, matrix, stereo, effects,
// graphic EQ, converter unit, remote, plug-in, four group masters) and its
// category (fader, on, pan, EQ, dynamics, gate, sends, send on, delay,
// routing). Three setting lists name the elements that hold the engineer's
// choices. The two deliver filters decide per value whether a recall or a
// paste writes it.
//
// Lookups go through a per-element index built once, so a filter call costs
// a few element reads, never a walk over the table.

#include <cstdint>

#include "model/Collection.h"

// True when the channel is linked to its partner (channel XOR 1) for a row.
using RecallSafePairCheck = bool (*)(ElementTable table, uint32_t channel);

struct RecallSafeRow {
  uint16_t element;
  uint8_t firstParam;
  uint8_t lastParam;
  uint8_t category;  // 0x20: follows the all mode; bits 0-4: individual category 1-10 or 0
  uint8_t module;    // bits 0-3: module slot 0-13; bits 4-7: 0 value's channel, 1 channel 0, 2
                     // channel / 2
  uint16_t reserved;
  RecallSafePairCheck pairCheck;  // null: never linked
};

constexpr uint32_t kRecallSafeRowCount = 161;
extern const RecallSafeRow gRecallSafeTable[kRecallSafeRowCount];

// The 32 single-bit masks, indexed by bit number.
extern const uint32_t mem_BitPattern[32];

// Setting list: mode element and parameter, individual-mode element and
// parameter, the 14 per-module elements in slot order, the per-channel flag
// parameter.
constexpr uint32_t kSettingListSize = 19;
extern const uint16_t gSceneRecallSafeList[kSettingListSize];
extern const uint16_t gGlobalRecallSafeList[kSettingListSize];
extern const uint16_t gGlobalPasteList[kSettingListSize];

// The row that holds (element, parameter), or null.
const RecallSafeRow* mem_FindRecallSafeRow(uint32_t element, uint32_t param);

// True when setting list `list` covers `row` for `channel`.
bool mem_RecallSafeSettingTest(ElementTable table, const uint16_t* list, const RecallSafeRow& row,
                               uint32_t channel);

// Recall deliver filter: 1 delivers the value, 0 keeps the current one. For
// linked pairs a channel is kept when its partner is protected; the group
// assignments of such a pair are made equal from the protected side.
uint8_t mem_SceneRecallSafe(ElementTable table, uint32_t element, uint32_t param, uint32_t channel,
                            int32_t value, DirtyMask mask);

// Global paste deliver filter: 1 pastes the value, 0 leaves the destination's.
// Installed as the model's mem_GlobalPasteFilter (model/Seams.h).
uint8_t mem_GlobalPasteFilterImpl(ElementTable table, uint32_t element, uint32_t param,
                                  uint32_t channel, int32_t value, DirtyMask mask);

// 1 when the global paste setting selects at least one value, else 0.
uint8_t mem_CheckPasteSettingValidity(ElementTable table);
