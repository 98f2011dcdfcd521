/*
 * Decides value by value whether a recall or a global paste may write a parameter. An index built
 * on first use turns element and parameter into a row of gRecallSafeTable, and
 * mem_RecallSafeSettingTest checks that row's category and module flag against the setting
 * elements a list names. A passed test means opposite things to the two filters: the recall filter
 * returns 0 to keep the value, the paste filter returns 1 to write it. The recall filter also
 * consults the linked partner channel and may itself write to the element.
 */
#include "stores/RecallSafe.h"
#include "model/ElementIds.h"

#include <cstring>

namespace {
constexpr uint32_t kPrefGlobalRecallSafe = 43;

// Index: row number + 1 per (element, parameter); 0 = no row. Elements and
// parameters of the table stay below these bounds.
constexpr uint32_t kIndexElements = 128;
constexpr uint32_t kIndexParams = 128;

struct RowIndex {
  // Holds the row number plus 1 in a byte. The 161 rows fit; a table of more than 254 rows would
  // need a wider type.
  uint8_t row[kIndexElements][kIndexParams];
  RowIndex() {
    std::memset(row, 0, sizeof row);
    for (uint32_t i = 0; i < kRecallSafeRowCount; ++i) {
      const RecallSafeRow& r = gRecallSafeTable[i];
      if (r.element >= kIndexElements) continue;
      // Where rows overlap, the first one in the table keeps the parameter.
      for (uint32_t p = r.firstParam; p <= r.lastParam && p < kIndexParams; ++p)
        if (!row[r.element][p]) row[r.element][p] = uint8_t(i + 1);
    }
  }
};

const RowIndex& Index() {
  static const RowIndex index;
  return index;
}

int32_t Value(ElementTable table, uint32_t element, uint32_t channel, uint32_t param) {
  return table[element]->GetIndParam(channel, param);
}

bool IsMirrored(uint32_t element) {
  return element == elem::kInputGroup || element == elem::kBusOutGroup ||
         element == elem::kAUXOutGroup;
}
}  // namespace

const uint32_t mem_BitPattern[32] = {
    0x1u,        0x2u,        0x4u,        0x8u,       0x10u,      0x20u,      0x40u,
    0x80u,       0x100u,      0x200u,      0x400u,     0x800u,     0x1000u,    0x2000u,
    0x4000u,     0x8000u,     0x10000u,    0x20000u,   0x40000u,   0x80000u,   0x100000u,
    0x200000u,   0x400000u,   0x800000u,   0x1000000u, 0x2000000u, 0x4000000u, 0x8000000u,
    0x10000000u, 0x20000000u, 0x40000000u, 0x80000000u};

const RecallSafeRow* mem_FindRecallSafeRow(uint32_t element, uint32_t param) {
  if (element >= kIndexElements || param >= kIndexParams) return nullptr;
  const uint8_t r = Index().row[element][param];
  return r ? &gRecallSafeTable[r - 1] : nullptr;
}

bool mem_RecallSafeSettingTest(ElementTable table, const uint16_t* list, const RecallSafeRow& row,
                               uint32_t channel) {
  // 1. Category.
  const uint32_t category = row.category;
  if (category != 0) {
    // With category 0x23 and the all mode on, the category passes at once. With it off, individual
    // number 3 is tested through bit 2, mask 0x4.
    const bool allMode = (category & 0x20) && Value(table, list[0], 0, list[1]) != 0;
    if (!allMode) {
      const uint32_t individual = category & 0x1F;
      if (individual == 0 || individual > 32) return false;
      const uint32_t bits = uint32_t(Value(table, list[2], 0, list[3]));
      if (!(bits & mem_BitPattern[individual - 1])) return false;
    }
  }
  // 2. Channel flag of the module.
  const uint32_t slot = row.module & 0x0F;
  if (slot > 13) return false;
  uint32_t ch = channel;
  switch (row.module >> 4) {
    case 0:
      break;
    case 1:
      ch = 0;
      break;
    case 2:
      // Two neighbouring channels share one flag: channels 6 and 7 both read flag 3.
      ch = channel / 2;
      break;
    default:
      return false;
  }
  return Value(table, list[4 + slot], ch, list[18]) != 0;
}

uint8_t mem_SceneRecallSafe(ElementTable table, uint32_t element, uint32_t param, uint32_t channel,
                            int32_t, DirtyMask mask) {
  const uint16_t* list = Value(table, elem::kSetupPreference, kPrefGlobalRecallSafe, 0) != 0
                             ? gGlobalRecallSafeList
                             : gSceneRecallSafeList;
  if (Value(table, list[0], 0, 0) == 0) return 1;
  const RecallSafeRow* row = mem_FindRecallSafeRow(element, param);
  if (!row) return 1;
  const bool linked = row->pairCheck && row->pairCheck(table, channel);
  const bool mirror = IsMirrored(element);
  CElement* el = table[element];
  if (mem_RecallSafeSettingTest(table, list, *row, channel)) {
    // Copies the protected channel's assignment to its partner, so that the linked pair stays
    // equal.
    if (mirror && linked)
      el->SetIndParam(channel ^ 1u, param, el->GetIndParam(channel, param), mask);
    return 0;
  }
  if (!linked) return 1;
  // The channel itself is not protected, but its linked partner is, so the value is kept all the
  // same and, for group elements, taken from the partner.
  if (mem_RecallSafeSettingTest(table, list, *row, channel ^ 1u)) {
    if (mirror) el->SetIndParam(channel, param, el->GetIndParam(channel ^ 1u, param), mask);
    return 0;
  }
  return 1;
}

uint8_t mem_GlobalPasteFilterImpl(ElementTable table, uint32_t element, uint32_t param,
                                  uint32_t channel, int32_t, DirtyMask) {
  const RecallSafeRow* row = mem_FindRecallSafeRow(element, param);
  // A parameter without a row is not pasted, whereas the recall filter delivers it.
  if (!row) return 0;
  return mem_RecallSafeSettingTest(table, gGlobalPasteList, *row, channel) ? 1 : 0;
}

uint8_t mem_CheckPasteSettingValidity(ElementTable table) {
  for (uint32_t i = 0; i < kRecallSafeRowCount; ++i) {
    const RecallSafeRow& row = gRecallSafeTable[i];
    uint32_t channels = table[row.element]->GetNumChannels();
    // The input group row that starts at parameter 16 is walked over the channel count of
    // elem::kInputComp instead of its own element's.
    if (row.element == elem::kInputGroup && row.firstParam == 16)
      channels = table[elem::kInputComp]->GetNumChannels();
    for (uint32_t c = 0; c < channels; ++c)
      if (mem_RecallSafeSettingTest(table, gGlobalPasteList, row, c)) return 1;
  }
  return 0;
}
