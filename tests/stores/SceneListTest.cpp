// Scene memory: titles, attributes, patch links, order and the index table.

#include "SceneFixture.h"

namespace {

// Reads the table back as numbers: the 202 bytes are 101 big-endian 16 bit entries, so slot s sits
// at byte 2 * s.
std::vector<uint16_t> Table(CSceneMemory* s) {
  uint8_t raw[202];
  s->GetLibIndexTable(raw);
  std::vector<uint16_t> out(101);
  for (int i = 0; i < 101; ++i) out[i] = mem_GetBE16(raw + 2 * i);
  return out;
}

// Collects what the library reports. The vectors are static and outlive a test, so a test clears
// them before it looks at the calls.
struct CallbackLog {
  static std::vector<CallbackParams> calls;
  static std::vector<LibCallbackKind> kinds;
  static void Record(LibCallbackKind kind, CallbackParams p) {
    kinds.push_back(kind);
    calls.push_back(p);
  }
};
std::vector<CallbackParams> CallbackLog::calls;
std::vector<LibCallbackKind> CallbackLog::kinds;
}  // namespace

using SceneListTest = SceneFixture;

// Each row starts from the identity table, where slot n holds raw n. Sorting 5 to 10 takes raw 5
// out, moves raw 6 to 10 down one slot and puts raw 5 into slot 10. For an insert the target is
// the gap before that slot: moving 98 and 99 to 101 leaves 100, 98, 99 at the end. So 101 is a
// legal target for an insert but not for a sort, which names a final slot.
TEST_F(SceneListTest, MovesInsertsAndSwaps) {
  struct Case {
    const char* name;
    int op;  // 0 sort, 1 insert, 2 swap
    // Slots are 16 bit numbers, where 0xFFFF + 1 wraps to 0. The row with the largest wire number
    // therefore looks at slot 0 as well.
    uint16_t a, b, count;
    MemStatus expected;
    std::vector<std::pair<uint16_t, uint16_t>> expect;  // slot -> raw afterwards
  } cases[] = {
      {"5 to 10", 0, 5, 10, 1, 0, {{5, 6}, {9, 10}, {10, 5}, {11, 11}}},
      {"10 to 5", 0, 10, 5, 1, 0, {{5, 10}, {6, 5}, {10, 9}, {4, 4}}},
      {"to the last slot", 0, 50, 100, 1, 0, {{50, 51}, {99, 100}, {100, 50}}},
      {"insert past the table", 1, 5, 102, 1, kMemOutOfRange, {{5, 5}}},
      {"sort past the table", 0, 5, 101, 1, kMemOutOfRange, {{5, 5}}},
      {"sort to the largest wire number", 0, 5, 0xFFFF, 1, kMemOutOfRange, {{5, 5}, {0, 0}}},
      {"insert ending at 101", 1, 98, 101, 2, 0, {{98, 100}, {99, 98}, {100, 99}}},
      {"block beyond the table", 1, 100, 5, 2, kMemOutOfRange, {}},
      {"touches slot 1", 0, 5, 1, 1, kMemReadOnly, {{5, 5}}},
      {"moves slot 0", 1, 0, 5, 1, kMemReadOnly, {}},
      {"swap blocks", 2, 2, 10, 3, 0, {{2, 10}, {4, 12}, {10, 2}, {12, 4}}},
      {"overlapping swap", 2, 2, 4, 3, kMemOutOfRange, {{2, 2}}},
      {"swap with slot 1", 2, 1, 10, 1, kMemReadOnly, {}},
      {"same position", 1, 7, 7, 1, kMemOutOfRange, {}},
      {"count 0", 2, 7, 9, 0, kMemOutOfRange, {}},
  };
  for (const Case& c : cases) {
    S()->LibIndexTableInitialize();
    MemStatus st = c.op == 0   ? S()->SortScene(c.a, c.b, kDirtyAll)
                   : c.op == 1 ? S()->InsertLibrary(c.a, c.b, c.count, kDirtyAll)
                               : S()->SwapLibrary(c.a, c.b, c.count, kDirtyAll);
    EXPECT_EQ(st, c.expected) << c.name;
    const auto t = Table(S());
    for (auto [slot, raw] : c.expect) EXPECT_EQ(t[slot], raw) << c.name << " slot " << slot;
    // Whatever the result, the table must still hold each raw number from 0 to 100 once. A lost or
    // doubled entry shows here even for rows that expect no particular slots.
    std::vector<uint16_t> sorted = t;
    std::sort(sorted.begin(), sorted.end());
    for (uint16_t i = 0; i < 101; ++i) ASSERT_EQ(sorted[i], i) << c.name;
  }
}

TEST_F(SceneListTest, IndexTableFromOutsideMustBeAPermutation) {
  ASSERT_EQ(S()->Store(0, 0, 4, kDirtyAll), 0);
  uint8_t table[202];
  S()->GetLibIndexTable(table);
  mem_PutBE16(table + 2 * 9, 4);  // slot 9 -> raw 4 as well
  EXPECT_EQ(S()->SetLibIndexTable(table), kMemOutOfRange);
  EXPECT_EQ(Table(S())[9], 9);
  EXPECT_FALSE(S()->HasValidData(9));

  // The refused edit is still in the local copy, so the table is read again before each new
  // change.
  S()->GetLibIndexTable(table);
  // Exchanging 1 and 7 still gives a permutation; it is refused because slot 1 has to keep raw 1.
  mem_PutBE16(table + 2 * 1, 7);  // initial data moved away
  mem_PutBE16(table + 2 * 7, 1);
  EXPECT_EQ(S()->SetLibIndexTable(table), kMemOutOfRange);
  S()->GetLibIndexTable(table);
  mem_PutBE16(table + 2 * 3, 101);
  EXPECT_EQ(S()->SetLibIndexTable(table), kMemOutOfRange);

  CallbackLog::calls.clear();
  S()->SetLibraryCallbackProc(8, CallbackLog::Record);
  S()->GetLibIndexTable(table);
  // A legal exchange of 4 and 9. The data stays with its raw number and so appears in slot 9. One
  // call comes for each of the two changed slots, the lower one first.
  mem_PutBE16(table + 2 * 4, 9);
  mem_PutBE16(table + 2 * 9, 4);
  EXPECT_EQ(S()->SetLibIndexTable(table), 0);
  EXPECT_TRUE(S()->HasValidData(9));
  EXPECT_FALSE(S()->HasValidData(4));
  ASSERT_EQ(CallbackLog::calls.size(), 2u);
  EXPECT_EQ(CallbackLog::calls[0].entry, 4);
  EXPECT_EQ(CallbackLog::calls[1].entry, 9);
}

TEST_F(SceneListTest, TitlesAttributesAndPatchLinks) {
  ASSERT_EQ(S()->Store(0, 0, 5, kDirtyAll), 0);
  ASSERT_EQ(S()->Store(0, 0, 6, kDirtyAll), 0);
  // The recall makes 5 the current scene, so a new title for 5 must reach the current title and
  // one for 6 must not.
  ASSERT_EQ(S()->Recall(0, 0, 5, kDirtyAll), 0);
  char title[17];
  ASSERT_EQ(S()->SetTitle(6, "Other scene     ", kDirtyAll), 0);
  S()->GetCurrentTitle(title);
  EXPECT_STRNE(title, "Other scene     ");
  ASSERT_EQ(S()->SetTitle(5, "Current scene   ", kDirtyAll), 0);
  S()->GetCurrentTitle(title);
  EXPECT_STREQ(title, "Current scene   ");
  S()->GetTitle(5, title);
  EXPECT_STREQ(title, "Current scene   ");
  EXPECT_EQ(S()->SetTitle(1, "x               ", kDirtyAll), kMemReadOnly);
  EXPECT_EQ(S()->SetTitle(9, "x               ", kDirtyAll), kMemNotAvailable);

  CallbackLog::calls.clear();
  CallbackLog::kinds.clear();
  S()->SetLibraryCallbackProc(2, CallbackLog::Record);
  // The output link goes first, so that the last callback, raised by the input link, has to carry
  // both numbers.
  ASSERT_EQ(S()->SetOutPatch(6, 5, kDirtyAll), 0);
  ASSERT_EQ(S()->SetInPatch(6, 3, kDirtyAll), 0);
  ASSERT_FALSE(CallbackLog::calls.empty());
  EXPECT_EQ(CallbackLog::kinds.back(), kLibCbPatchLink);
  EXPECT_EQ(CallbackLog::calls.back().module, 3);
  EXPECT_EQ(CallbackLog::calls.back().channel, 5);
  uint16_t n = 0;
  S()->GetOutPatch(6, &n);
  EXPECT_EQ(n, 5);
  S()->GetInPatch(6, &n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(S()->SetInPatch(6, 34, kDirtyAll), kMemOutOfRange);
  EXPECT_EQ(S()->SetInPatch(1, 3, kDirtyAll), kMemReadOnly);
  EXPECT_TRUE(S()->CheckCheckSumBuf(6, S()->FileSize(6), FileBytes(6).data()));

  // A stored number above 33 reads 0; every bit combination round-trips.
  uint8_t blob[22] = {};
  // The input link sits in the word at offset 18. Setting it may change bits 7 and 10 to 15; the
  // mask 0x037F covers the others, which must stay 0x0123.
  mem_PutBE16(blob + 18, 0x0123);
  for (uint16_t in = 0; in <= 33; ++in) {
    CSceneMemory::SetInPatchToBuffer(blob, in);
    CSceneMemory::GetInPatchFromBuffer(blob, &n);
    ASSERT_EQ(n, in);
    EXPECT_EQ(mem_GetBE16(blob + 18) & 0x037F, 0x0123 & 0x037F);
  }
  CSceneMemory::SetOutPatchToBuffer(blob, 35);
  CSceneMemory::GetOutPatchFromBuffer(blob, &n);
  EXPECT_EQ(n, 0);

  // Protect: attribute bit 0; a protected scene refuses changes.
  ASSERT_EQ(S()->SetProtect(6, 1, kDirtyAll), 0);
  EXPECT_EQ(S()->GetProtect(6), 1);
  uint8_t attribute = 0;
  S()->GetLibAttribute(6, &attribute);
  EXPECT_EQ(attribute, 1);
  EXPECT_EQ(S()->SetTitle(6, "x               ", kDirtyAll), kMemProtected);
  EXPECT_EQ(S()->SetInPatch(6, 1, kDirtyAll), kMemProtected);
  EXPECT_EQ(S()->GetProtect(150), 0);
  EXPECT_EQ(S()->GetProtect(201), 1);
}

TEST_F(SceneListTest, RecallBringsLinkedPatches) {
  ASSERT_EQ(Lib(7)->Store(0, 0, 2, kDirtyAll), 0);
  // Starting from patch entry 1 makes the later change to entry 2 visible.
  ASSERT_EQ(Lib(7)->Recall(0, 0, 1, kDirtyAll), 0);
  ASSERT_EQ(V(268, 0, 1), 1);
  ASSERT_EQ(S()->Store(0, 0, 5, kDirtyAll), 0);
  ASSERT_EQ(S()->SetInPatch(5, 2, kDirtyAll), 0);
  ASSERT_EQ(S()->Store(0, 0, 6, kDirtyAll), 0);
  ASSERT_EQ(S()->SetInPatch(6, 0, kDirtyAll), 0);
  ASSERT_EQ(S()->Recall(0, 0, 5, kDirtyAll), 0);
  uint16_t n = 0;
  S()->GetCurrentInPatch(&n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(V(268, 0, 1), 2);  // the input patch library recalled entry 2
  ASSERT_EQ(S()->Recall(0, 0, 6, kDirtyAll), 0);
  S()->GetCurrentInPatch(&n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(V(268, 0, 1), 2);  // not touched for number 0
}
