/*
 * Copies one channel's parameters into a work buffer and pastes them to another channel of the
 * same module, in the edit buffer or in a stored scene. Initialize must succeed first, since it
 * allocates the buffer; a copy then has to succeed before a paste is accepted. The library chosen
 * by index does the collecting and delivering. For a stored scene, the same core steps run while
 * an expanded image of that scene is set as the one in use.
 */
#include "model/ChannelCopy.h"
#include "model/ElementIds.h"

#include <cstring>
#include <initializer_list>

#include "model/Library.h"
#include "model/LibraryKinds.h"
#include "model/MemUtil.h"
#include "model/MixerMemory.h"
#include "model/SceneMemoryBase.h"

namespace {
constexpr uint32_t kParamSelCh = 24;

bool IsOneOf(uint32_t e, std::initializer_list<uint32_t> list) {
  for (uint32_t x : list)
    if (x == e) return true;
  return false;
}

// Relies on entry 0 of the library table being the scene memory; the cast is unchecked.
CSceneMemoryBase* Scenes(CLibraryBase** libs) { return static_cast<CSceneMemoryBase*>(libs[0]); }
}  // namespace

// Returns 1 for a parameter that an enabled preference picks out, otherwise 0. Preference 23
// overrides the others by handing the whole decision to the channel library's filter.
uint8_t mem_CopyFilter(ElementTable table, uint32_t element, uint32_t param, uint32_t channel,
                       int32_t value, DirtyMask mask) {
  auto pref = [&](uint32_t n) { return table[elem::kSetupPreference]->GetIndParam(n, 0) != 0; };
  if (pref(23)) return mem_ChLibFilter(table, element, param, channel, value, mask);
  // 24: faders
  if (pref(24) && param == 0 && IsOneOf(element, {27, 42, 56, 68, 78})) return 1;
  // 25: channel on switches
  if (pref(25) && param == 0 && IsOneOf(element, {25, 40, 53, 66, 76})) return 1;
  // 26: pan and balance
  if (pref(26) && param == 0 && IsOneOf(element, {26, 41, 55, 67, 77})) return 1;
  // 27: surround
  if (pref(27) && element == elem::kInputSurround) return 1;
  // 28: send levels and pans
  if (pref(28)) {
    // Parameters run in groups of three with the on switch first: 0, 3 and 6 are switches, while
    // 1, 2, 4 and 5 fall under this preference.
    if (element == elem::kInputAUX && param % 3 != 0) return 1;
    if (IsOneOf(element, {47, 61, 83}) && (param & 1)) return 1;
    if (IsOneOf(element, {48, 62, 84})) return 1;
    // These pans need preferences 26 and 28 together, and the scene pan link parameter of the same
    // number must read 0.
    if (element == elem::kInputAUXPan && pref(26) && param <= 5 &&
        table[elem::kScenePanLink]->GetIndParam(0, param) == 0)
      return 1;
  }
  // 29: send on switches
  if (pref(29)) {
    if (element == elem::kInputAUX && param % 3 == 0 && param <= 33) return 1;
    // Even parameters 0 to 14 are the switches here, eight in all; the odd ones belong to
    // preference 28 above.
    if (IsOneOf(element, {47, 61, 83}) && !(param & 1) && param <= 14) return 1;
  }
  // 30: EQ
  if (pref(30) && IsOneOf(element, {31, 45, 59, 71, 81})) return 1;
  return 0;
}

CChCopy::CChCopy(CMixerMemory* root, uint32_t libraryIndex, DeliverFilter filter)
    : mRoot(root),
      mTable(root->GetElementTable()),
      mLibraries(root->GetLibraryTable()),
      mLibraryIndex(libraryIndex),
      mFilter(filter) {}

CChCopy::~CChCopy() = default;

// The constructor stores the index unchecked, so an index out of range shows up here as null and
// callers must test for it.
CLibraryBase* CChCopy::Library() const {
  return mLibraryIndex < CMixerMemory::kNumLibraries ? mLibraries[mLibraryIndex] : nullptr;
}

MemStatus CChCopy::Initialize() {
  CLibraryBase* lib = Library();
  if (!lib || !lib->GetDataSize()) return kMemNotAvailable;
  mBufferSize = lib->GetDataSize();
  // The size is rounded up to whole units of four: 10 bytes ask for 3 units. The buffer comes from
  // the root's work area, and the destructor does not give it back.
  mBuffer = static_cast<uint8_t*>(
      mRoot->AllocateMemory((mBufferSize + 3) / 4, 2, CMixerMemory::kAreaWork));
  return mBuffer ? kMemNoError : kMemNotAvailable;
}

MemStatus CChCopy::Copy() { return ChannelCopy(GetSelKeyChannel(), SourceIsScene()); }

MemStatus CChCopy::Paste() { return ChannelPaste(GetSelKeyChannel(), DstIsScene(), kDirtyAll); }

// Returns 1 when nothing is held, with the module set to 0. Otherwise the module comes from byte
// 19 of the buffer, the same byte ChannelPaste compares.
int CChCopy::IsEmpty(uint16_t* module) const {
  *module = 0;
  if (!mHasData || !mBuffer) return 1;
  *module = mBuffer[19];
  return 0;
}

// Keys 1 and 2 select slots 0 and 1; another key is refused with 0. A null callback empties its
// slot.
int CChCopy::SetPasteCallbackProc(uint32_t key, PasteCallbackProc callback) {
  if (key != 1 && key != 2) return 0;
  mCallbacks[key - 1] = callback;
  return 1;
}

// Splits a serial channel number into module and channel within it. The module numbers do not
// follow serial order: 40 to 47 are module 2 and 48 to 55 module 1, so serial 50 gives module 1,
// channel 2.
MemStatus CChCopy::GetModuleCh(uint16_t serial, uint16_t* module, uint16_t* channel) const {
  *module = 0;
  *channel = 0;
  if (serial < 40) {
    *module = 0;
    *channel = serial;
  } else if (serial < 48) {
    *module = 2;
    *channel = uint16_t(serial - 40);
  } else if (serial < 56) {
    *module = 1;
    *channel = uint16_t(serial - 48);
  } else if (serial < 58) {
    *module = 4;
    *channel = uint16_t(serial - 56);
  } else
    return kMemOutOfRange;
  return kMemNoError;
}

// The source is a stored scene when the first two parameters of the scene element differ; the
// first is then the scene number to read.
uint8_t CChCopy::SourceIsScene() const {
  const CElement* ms = mTable[elem::kBackupMemoryScene];
  return ms->GetIndParam(0, 0) != ms->GetIndParam(0, 1) ? 1 : 0;
}

uint16_t CChCopy::GetSelKeyChannel() const {
  return uint16_t(mTable[elem::kBackupKeySelect]->GetIndParam(0, kParamSelCh));
}

MemStatus CChCopy::ChannelCopy(uint16_t serial, uint8_t fromScene) {
  if (!mBuffer) return kMemNotAvailable;
  uint16_t module, channel;
  MemStatus st = GetModuleCh(serial, &module, &channel);
  if (st == kMemNoError) {
    st = fromScene ? CopyFromScene(uint16_t(mTable[elem::kBackupMemoryScene]->GetIndParam(0, 0)),
                                   module, channel)
                   : CopyFromEditBuffer(module, channel);
  }
  // A failed copy also discards what an earlier copy held, even when the serial number was
  // rejected and the buffer was not touched.
  if (st) mHasData = 0;
  return st;
}

MemStatus CChCopy::CopyFromEditBuffer(uint16_t module, uint16_t channel) {
  return CopyCore(module, channel);
}

// Runs work with a temporary expanded image of the scene in use. The scene base is put back
// whether or not work succeeds, and before the image is freed, so the root is not left pointing at
// released memory. The image is stored back only after success, so a failed paste leaves the
// stored scene as it was.
template <class Work>
MemStatus CChCopy::WithSceneImage(CSceneMemoryBase* scenes, uint16_t scene, bool storeBack,
                                  Work work) {
  uint8_t* image = static_cast<uint8_t*>(mem_MallocTemp(scenes->GetDataSize()));
  if (!image) return kMemBufferTooSmall;
  uint8_t converted = 0;
  MemStatus st = scenes->GetDataWithExpand(scene, image, &converted);
  if (st == kMemNoError) {
    mRoot->SetSceneImageInUse(image);
    st = work();
    mRoot->SetSceneImageInUse(mRoot->GetSceneBase());
    if (st == kMemNoError && storeBack) st = scenes->SetDataWithCompress(scene, image);
  }
  mem_FreeTemp(image);
  return st;
}

MemStatus CChCopy::CopyFromScene(uint16_t scene, uint16_t module, uint16_t channel) {
  CSceneMemoryBase* scenes = Scenes(mLibraries);
  if (!scenes || !scenes->HasValidData(scene)) return kMemNotAvailable;
  return WithSceneImage(scenes, scene, false, [&] { return CopyCore(module, channel); });
}

MemStatus CChCopy::CopyCore(uint16_t module, uint16_t channel) {
  CLibraryBase* lib = Library();
  if (!lib || !mBuffer) return kMemNotAvailable;
  // Clearing first keeps bytes of an earlier copy from surviving where the library writes nothing.
  std::memset(mBuffer, 0, mBufferSize);
  MemStatus st = lib->CollectParamsToBuffer(module, channel, mBuffer, 1);
  mHasData = st == kMemNoError;
  return st;
}

MemStatus CChCopy::ChannelPaste(uint16_t serial, uint8_t toScene, DirtyMask mask) {
  if (!mBuffer || !mHasData) return kMemNotAvailable;
  uint16_t module, channel;
  if (GetModuleCh(serial, &module, &channel)) return kMemOutOfRange;
  // A copy taken from serial 3 (module 0) cannot go to serial 45 (module 2).
  if (mBuffer[19] != module) return kMemDifferentKind;
  if (!toScene) return PasteToEditBuffer(module, channel, mask);
  MemStatus st =
      PasteToScene(uint16_t(mTable[elem::kBackupMemoryScene]->GetIndParam(0, 0)), module, channel);
  if (st) return st;
  // Only a successful paste into a stored scene clears the global copy's undo; a paste to the edit
  // buffer leaves it alone.
  if (CGlobalCopy* global = mRoot->GetGlobalCopy()) global->ClearUndo();
  return kMemNoError;
}

MemStatus CChCopy::PasteToEditBuffer(uint16_t module, uint16_t channel, DirtyMask mask) {
  MemStatus st = PasteCore(module, channel, mask);
  if (st == kMemNoError) {
    // Both callbacks run after the parameters are in place, slot 0 first. Scene pastes do not call
    // them.
    if (mCallbacks[0]) mCallbacks[0](module, channel, 0);
    if (mCallbacks[1]) mCallbacks[1](module, channel, 0);
  }
  return st;
}

MemStatus CChCopy::PasteToScene(uint16_t scene, uint16_t module, uint16_t channel) {
  CSceneMemoryBase* scenes = Scenes(mLibraries);
  if (!scenes || !scenes->HasValidData(scene)) return kMemNotAvailable;
  if (scenes->IsReadOnly(scene)) return kMemReadOnly;
  if (scenes->GetProtect(scene)) return kMemProtected;
  // The refusals above come before the image is allocated. The dirty mask is 0 here because the
  // change goes to a stored scene, not to the edit buffer.
  return WithSceneImage(scenes, scene, true, [&] { return PasteCore(module, channel, 0); });
}

MemStatus CChCopy::PasteCore(uint16_t module, uint16_t channel, DirtyMask mask) {
  CLibraryBase* lib = Library();
  if (!lib || !mBuffer) return kMemNotAvailable;
  // The library's own filter is swapped out for this delivery and restored even when it fails, so
  // no return may be added between the two calls.
  const DeliverFilter saved = lib->GetDeliverFilter();
  lib->SetDeliverFilter(mFilter);
  MemStatus st = lib->DeliverParamsFromBuffer(module, channel, mask, mBuffer);
  lib->SetDeliverFilter(saved);
  return st;
}
