/*
 * Connects the server to the effect display, automix and scene layers through thin adapters that
 * check some arguments, convert types and forward the call. The srv_New functions hand a new
 * adapter to the caller. The effect and automix adapters delete the library object they wrap,
 * whereas the scene adapter only borrows its scene memory, which must therefore outlive it. Preset
 * lookup needs no adapter and reads the memory's library table directly.
 */
#include "server/ServerWiring.h"
#include "model/ElementIds.h"

#include <cstring>
#include <mutex>

#include "model/Library.h"
#include "model/MixerMemory.h"
#include "rules/fx/EffectDisp.h"
#include "rules/fx/EffectRules.h"
#include "rules/RulesInstall.h"
#include "rules/link/LinkRules.h"
#include "stores/AutomixLibrary.h"
#include "stores/SceneMemory.h"
#include "stores/SceneStores.h"

namespace {

constexpr unsigned kPrmEffectType = 49;
constexpr int kNumUnits = 4;

}  // namespace

void srv_InstallModelLayers() {
  // Threads that arrive during the first call wait in call_once until both installs are done, so
  // none goes on with half of the hooks.
  static std::once_flag once;
  std::call_once(once, [] {
    mem_InstallSceneStores();
    rules_InstallModelHooks();
  });
}

// ------------------------------------------------------------ effect display

TEffectDisplayAdapter::TEffectDisplayAdapter(CMixerMemory* memory) : m_memory(memory) {
  // Sets m_disp through its address; without a memory the library gets a null element table, and
  // position() then answers -1 for everything.
  fx_displibInit(&m_disp, memory ? memory->GetElementTable() : nullptr);
}

// Defined here because delete needs the complete CEffectDisp, which the header only
// forward-declares.
TEffectDisplayAdapter::~TEffectDisplayAdapter() { delete m_disp; }

// Maps the parameter to its display position, then maps the candidates back to find which one
// really shows it. The effect type is read from the model at each call, so the answer follows a
// change of type.
int TEffectDisplayAdapter::position(unsigned param, int unit) const {
  if (!m_memory || unit < 0 || unit >= kNumUnits) return -1;
  CElement* el = m_memory->GetElement(elem::kEffect);
  // The element may have fewer channels than kNumUnits, so the unit must pass both limits before
  // it is used as a channel.
  if (!el || uint32_t(unit) >= el->GetNumChannels()) return -1;
  const int type = el->GetIndParam(uint32_t(unit), kPrmEffectType);
  FX_MEMAPI_ADR adr{elem::kEffect, param};
  FX_ADR2POS pos{};
  // 0xFF marks a position that is not there: in pos1 it means not mapped, in pos2 that there is no
  // second place.
  if (fx_cnvAdrToDispPos(type, &adr, &pos) != 1 || pos.pos1 == 0xFF) return -1;
  // The second position wins only if the first does not map back to param and the second does.
  // With pos1 5 and pos2 6, where 5 maps back to another parameter and 6 to this one, the answer
  // is 6; if both map back, it is 5.
  if (pos.pos2 != 0xFF) {
    FX_MEMAPI_ADR first{};
    FX_MEMAPI_ADR second{};
    if (!(fx_cnvDispToAdrOfs(type, pos.pos1, &first) == 1 && first.param == param) &&
        fx_cnvDispToAdrOfs(type, pos.pos2, &second) == 1 && second.element == adr.element &&
        second.param == param)
      return pos.pos2;
  }
  return pos.pos1;
}

int TEffectDisplayAdapter::getParam(int unit, int position, unsigned request,
                                    TFxDisplayInfo& out) const {
  FX_PRMINFO info;
  // Zeroed so that a field the library leaves unfilled is copied as 0 or as an empty text.
  std::memset(&info, 0, sizeof info);
  // The request bits of the interface are those of the effect layer.
  const int r = m_disp->GetParam(unit, position, &info, request);
  // Only requested fields of out are written; the others keep the caller's values. A request of 5
  // (value 1 plus minimum 4) changes value and minimum alone. The copying does not depend on r, so
  // the caller has to judge the result by the returned bits.
  if (request & kFxValue) out.value = info.value;
  if (request & kFxMax) out.maximum = info.max;
  if (request & kFxMin) out.minimum = info.min;
  if (request & kFxDefault) out.defaultValue = info.defValue;
  if (request & kFxVisible) out.visible = info.visible != 0;
  // The length is bounded by the array, since a text that fills it may have no terminating null.
  if (request & kFxName)
    out.name = QString::fromLatin1(info.name, int(strnlen(info.name, sizeof info.name)));
  if (request & kFxText)
    out.text = QString::fromLatin1(info.text, int(strnlen(info.text, sizeof info.text)));
  return r;
}

int TEffectDisplayAdapter::setParam(int unit, int position, int value, unsigned mask) {
  return m_disp->SetParam(unit, position, value, mask);
}

IEffectDisplay* srv_NewEffectDisplay(CMixerMemory* memory) {
  return new TEffectDisplayAdapter(memory);
}

// ----------------------------------------------------------- automix library

TAutomixLibraryAdapter::TAutomixLibraryAdapter(CMixerMemory* memory)
    : m_library(new CAutomixLibrary()) {
  m_library->Initialize(memory ? memory->GetElementTable() : nullptr);
}

TAutomixLibraryAdapter::~TAutomixLibraryAdapter() { delete m_library; }

void TAutomixLibraryAdapter::setDefaults() { m_library->SetToDefault(); }

MemStatus TAutomixLibraryAdapter::Recall(uint16_t entry) { return m_library->Recall(entry); }

MemStatus TAutomixLibraryAdapter::GetData(uint16_t entry, void* out, uint32_t length) {
  return m_library->GetData(entry, static_cast<uint8_t*>(out), length);
}

MemStatus TAutomixLibraryAdapter::SetData(uint16_t entry, const void* data, uint32_t length,
                                          bool useConsoleFigures, uint8_t force) {
  return m_library->SetData(entry, static_cast<const uint8_t*>(data), length,
                            useConsoleFigures ? 1 : 0, force);
}

MemStatus TAutomixLibraryAdapter::Clear(uint16_t entry) { return m_library->Clear(entry); }

MemStatus TAutomixLibraryAdapter::SetTitle(uint16_t entry, const char* title16) {
  if (!title16) return kMemOutOfRange;
  // The caller's title is 16 bytes with no terminator needed; the 17th byte stays zero and ends
  // the string. All 16 bytes are read, so a shorter title must be padded.
  char title[17] = {};
  std::memcpy(title, title16, 16);
  return m_library->SetTitle(entry, title);
}

MemStatus TAutomixLibraryAdapter::GetTitle(uint16_t entry, char* out16) {
  char title[17] = {};
  const MemStatus st = m_library->GetTitle(entry, title);
  // Copies 16 bytes without a terminator, even when the status is an error; a null out16 still
  // yields the status.
  if (out16) std::memcpy(out16, title, 16);
  return st;
}

MemStatus TAutomixLibraryAdapter::SetProtect(uint16_t entry, bool on) {
  return m_library->SetProtect(entry, on ? 1 : 0);
}
bool TAutomixLibraryAdapter::GetProtect(uint16_t entry) {
  return m_library->GetProtect(entry) != 0;
}
bool TAutomixLibraryAdapter::HasValidData(uint16_t entry) { return m_library->HasValidData(entry); }

MemStatus TAutomixLibraryAdapter::SwapLibrary(uint16_t first, uint16_t second, uint16_t count,
                                              uint32_t mask) {
  return m_library->SwapLibrary(first, second, count, mask);
}

uint32_t TAutomixLibraryAdapter::GetLibIndexTableSize() const {
  return m_library->GetLibIndexTableSize();
}

MemStatus TAutomixLibraryAdapter::GetLibIndexTable(uint8_t* out) {
  if (!out) return kMemOutOfRange;
  // This call's outcome is not passed on, so a null buffer is the one error reported here.
  m_library->GetLibIndexTable(out);
  return kMemNoError;
}

MemStatus TAutomixLibraryAdapter::SetLibIndexTable(const uint8_t* table) {
  return m_library->SetLibIndexTable(table);
}
void TAutomixLibraryAdapter::SetOnLine(bool on) { m_library->SetOnLine(on ? 1 : 0); }
MemStatus TAutomixLibraryAdapter::CheckRemoteMemCapacity() {
  return m_library->CheckRemoteMemCapacity();
}

IAutomixLibrary* srv_NewAutomixLibrary(CMixerMemory* memory) {
  return new TAutomixLibraryAdapter(memory);
}

// ------------------------------------------------------------- scene memory

uint32_t TSceneStoreOpsAdapter::indexTableSize() const { return m_scenes->GetLibIndexTableSize(); }

MemStatus TSceneStoreOpsAdapter::getIndexTable(uint8_t* out) {
  return out ? m_scenes->GetLibIndexTable(out) : MemStatus(kMemOutOfRange);
}

MemStatus TSceneStoreOpsAdapter::setIndexTable(const uint8_t* table) {
  return m_scenes->SetLibIndexTable(table);
}

MemStatus TSceneStoreOpsAdapter::sortScene(uint16_t first, uint16_t second, uint32_t mask) {
  return m_scenes->SortScene(first, second, mask);
}

MemStatus TSceneStoreOpsAdapter::setInPatch(uint16_t entry, uint16_t number, uint32_t mask) {
  return m_scenes->SetInPatch(entry, number, mask);
}

MemStatus TSceneStoreOpsAdapter::setOutPatch(uint16_t entry, uint16_t number, uint32_t mask) {
  return m_scenes->SetOutPatch(entry, number, mask);
}

MemStatus TSceneStoreOpsAdapter::getInPatch(uint16_t entry, uint16_t* number) {
  return number ? m_scenes->GetInPatch(entry, number) : MemStatus(kMemOutOfRange);
}

MemStatus TSceneStoreOpsAdapter::getOutPatch(uint16_t entry, uint16_t* number) {
  return number ? m_scenes->GetOutPatch(entry, number) : MemStatus(kMemOutOfRange);
}

// The smallest buffer that collectCurrentCompressed accepts, whatever the data shrinks to.
uint32_t TSceneStoreOpsAdapter::compressedCapacity() const { return m_scenes->GetWorkSize(); }

MemStatus TSceneStoreOpsAdapter::collectCurrentCompressed(uint16_t module, uint16_t channel,
                                                          uint8_t* out, uint32_t capacity,
                                                          uint32_t* length) {
  // Cleared before the checks, so that a refused or failed call leaves a length of 0.
  if (length) *length = 0;
  // The compressor writes up to the work size: a smaller buffer is refused.
  if (!out || capacity < m_scenes->GetWorkSize()) return kMemBufferTooSmall;
  const uint32_t n = m_scenes->CollectParamsCompressToBuffer(module, channel, out);
  // Nothing written counts as a failure, so success always comes with a length above 0.
  if (n == 0) return kMemWrongDataSize;
  if (length) *length = n;
  return kMemNoError;
}

MemStatus TSceneStoreOpsAdapter::deliverCurrentCompressed(uint16_t module, uint16_t channel,
                                                          const uint8_t* data, uint32_t length,
                                                          uint32_t mask) {
  return m_scenes->DeliverParamsExpandFromBuffer(module, channel, 0, mask, data, length, 0);
}

ISceneStoreOps* srv_NewSceneStoreOps(CSceneMemoryBase* scenes) {
  // The cast also gives null for a null pointer, so a missing scene memory and one of another
  // class both end in a null result.
  CSceneMemory* s = dynamic_cast<CSceneMemory*>(scenes);
  return s ? new TSceneStoreOpsAdapter(s) : nullptr;
}

// ---------------------------------------------------------- library presets

bool srv_LookupPresetValue(CMixerMemory* memory, int kind, int preset, unsigned element,
                           unsigned param, int channel, int* out) {
  // Cleared first, so a failed lookup leaves 0 rather than an old value.
  if (out) *out = 0;
  // The limits protect the table index and the 16-bit casts below: preset 65536 would otherwise
  // wrap to entry 0.
  if (!memory || !out || kind < 0 || kind >= int(memory->GetNumLibraries()) || preset < 0 ||
      preset > 0xFFFF || channel < 0 || channel > 0xFFFF)
    return false;
  CLibraryBase* lib = memory->GetLibraryTable()[kind];
  // A slot of the table may be empty even when kind is in range.
  if (!lib) return false;
  // Received in a local, so *out keeps its 0 if the library reports an error.
  int32_t v = 0;
  if (lib->ExtractIndParam(uint16_t(preset), element, param, uint16_t(channel), &v) != kMemNoError)
    return false;
  *out = v;
  return true;
}
