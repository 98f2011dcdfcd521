#pragma once
// The layers below the server, wired in: the process-wide hooks of the link
// rules, the scene stores and the effect rules, and the adapters through which
// the server reaches the effect display library, the automix library, the
// library presets and the scene memory. TMemAPI uses these as its defaults;
// the factories of server/ServerSeams.h replace them where a test must.
#include "server/StoreSeams.h"
#include "server/ServerSeams.h"

class CAutomixLibrary;
class CEffectDisp;
class CMixerMemory;
class CSceneMemory;
class CSceneMemoryBase;

// Installs the process-wide hooks of the layers below once, one function per
// layer; later calls do nothing: the scene stores' (mem_InstallSceneStores:
// scene memory as library 0, global paste and its filter, the scene shadow
// calls of the setup rules) and the rules' (rules_InstallModelHooks). Runs
// before any memory root creates its stores.
void srv_InstallModelLayers();

// The effect display library (CEffectDisp) behind the server's effect
// display interface; owns it.
class TEffectDisplayAdapter : public IEffectDisplay {
 public:
  explicit TEffectDisplayAdapter(CMixerMemory* memory);
  ~TEffectDisplayAdapter() override;
  int position(unsigned param, int unit) const override;
  int getParam(int unit, int position, unsigned request, TFxDisplayInfo& out) const override;
  int setParam(int unit, int position, int value, unsigned mask) override;
  CEffectDisp* display() const { return m_disp; }

 private:
  CMixerMemory* m_memory;
  CEffectDisp* m_disp = nullptr;
};

// The automix library (CAutomixLibrary) behind the server's automix interface
// and the protocol's automix operations; owns it.
class TAutomixLibraryAdapter : public IAutomixLibrary, public IAutomixProtocolOps {
 public:
  explicit TAutomixLibraryAdapter(CMixerMemory* memory);
  ~TAutomixLibraryAdapter() override;
  CAutomixLibrary& library() const { return *m_library; }

  void setDefaults() override;

  MemStatus Recall(uint16_t entry) override;
  MemStatus GetData(uint16_t entry, void* out, uint32_t length) override;
  MemStatus SetData(uint16_t entry, const void* data, uint32_t length, bool useConsoleFigures,
                    uint8_t force) override;
  MemStatus Clear(uint16_t entry) override;
  MemStatus SetTitle(uint16_t entry, const char* title16) override;
  MemStatus GetTitle(uint16_t entry, char* out16) override;
  MemStatus SetProtect(uint16_t entry, bool on) override;
  bool GetProtect(uint16_t entry) override;
  bool HasValidData(uint16_t entry) override;
  MemStatus SwapLibrary(uint16_t first, uint16_t second, uint16_t count, uint32_t mask) override;
  uint32_t GetLibIndexTableSize() const override;
  MemStatus GetLibIndexTable(uint8_t* out) override;
  MemStatus SetLibIndexTable(const uint8_t* table) override;
  void SetOnLine(bool on) override;
  MemStatus CheckRemoteMemCapacity() override;

 private:
  CAutomixLibrary* m_library;
};

// The scene memory (CSceneMemory) behind the protocol's scene operations;
// does not own it (the memory root does).
class TSceneStoreOpsAdapter : public ISceneStoreOps {
 public:
  explicit TSceneStoreOpsAdapter(CSceneMemory* scenes) : m_scenes(scenes) {}
  uint32_t indexTableSize() const override;
  MemStatus getIndexTable(uint8_t* out) override;
  MemStatus setIndexTable(const uint8_t* table) override;
  MemStatus sortScene(uint16_t first, uint16_t second, uint32_t mask) override;
  MemStatus setInPatch(uint16_t entry, uint16_t number, uint32_t mask) override;
  MemStatus setOutPatch(uint16_t entry, uint16_t number, uint32_t mask) override;
  MemStatus getInPatch(uint16_t entry, uint16_t* number) override;
  MemStatus getOutPatch(uint16_t entry, uint16_t* number) override;
  uint32_t compressedCapacity() const override;
  MemStatus collectCurrentCompressed(uint16_t module, uint16_t channel, uint8_t* out,
                                     uint32_t capacity, uint32_t* length) override;
  MemStatus deliverCurrentCompressed(uint16_t module, uint16_t channel, const uint8_t* data,
                                     uint32_t length, uint32_t mask) override;

 private:
  CSceneMemory* m_scenes;
};

// Default factories and lookups of the server.
IEffectDisplay* srv_NewEffectDisplay(CMixerMemory* memory);
IAutomixLibrary* srv_NewAutomixLibrary(CMixerMemory* memory);
// Null when library 0 is not the scene stores' scene memory.
ISceneStoreOps* srv_NewSceneStoreOps(CSceneMemoryBase* scenes);
// The library's ExtractIndParam on (kind, preset entry); false when the
// library or the entry is missing or the value is not carried.
bool srv_LookupPresetValue(CMixerMemory* memory, int kind, int preset, unsigned element,
                           unsigned param, int channel, int* out);
