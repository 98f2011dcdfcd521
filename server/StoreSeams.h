#pragma once
// What the console protocol needs of the scene memory and the automix
// library beyond the model's library base. By default the protocol works on
// the scene stores' scene memory (server/ServerWiring.h); a factory in the
// server's CoreServices replaces that (tests). Without either, the scene index table, scene
// sort, patch links and the compressed current scene are not available; an
// automix library that lacks these operations takes no part in library
// functions or synchronisation.
#include <cstdint>

#include "model/MemStatus.h"

class CSceneMemoryBase;
class IAutomixLibrary;

class ISceneStoreOps {
 public:
  virtual ~ISceneStoreOps() = default;
  virtual uint32_t indexTableSize() const = 0;
  virtual MemStatus getIndexTable(uint8_t* out) = 0;
  // Takes a table of indexTableSize() bytes; a refused table changes nothing.
  virtual MemStatus setIndexTable(const uint8_t* table) = 0;
  virtual MemStatus sortScene(uint16_t first, uint16_t second, uint32_t mask) = 0;
  virtual MemStatus setInPatch(uint16_t entry, uint16_t number, uint32_t mask) = 0;
  virtual MemStatus setOutPatch(uint16_t entry, uint16_t number, uint32_t mask) = 0;
  virtual MemStatus getInPatch(uint16_t entry, uint16_t* number) = 0;
  virtual MemStatus getOutPatch(uint16_t entry, uint16_t* number) = 0;
  // Largest compressed current scene; the buffer size the protocol reserves.
  virtual uint32_t compressedCapacity() const = 0;
  // The current scene collected and compressed into out; length returns its size.
  virtual MemStatus collectCurrentCompressed(uint16_t module, uint16_t channel, uint8_t* out,
                                             uint32_t capacity, uint32_t* length) = 0;
  // A compressed scene delivered into the current scene.
  virtual MemStatus deliverCurrentCompressed(uint16_t module, uint16_t channel, const uint8_t* data,
                                             uint32_t length, uint32_t mask) = 0;
};
typedef ISceneStoreOps* (*SceneStoreOpsFactory)(CSceneMemoryBase* scenes);

// Implemented by the automix library object beside IAutomixLibrary; the
// protocol finds it with dynamic_cast.
class IAutomixProtocolOps {
 public:
  virtual ~IAutomixProtocolOps() = default;
  virtual MemStatus Recall(uint16_t entry) = 0;
  virtual MemStatus GetData(uint16_t entry, void* out, uint32_t length) = 0;
  // data is an entry in the compressed form; useConsoleFigures: while online
  // the room is checked against the console's automix figures; force: a
  // protected entry is overwritten.
  virtual MemStatus SetData(uint16_t entry, const void* data, uint32_t length,
                            bool useConsoleFigures, uint8_t force) = 0;
  virtual MemStatus Clear(uint16_t entry) = 0;
  virtual MemStatus SetTitle(uint16_t entry, const char* title16) = 0;
  virtual MemStatus GetTitle(uint16_t entry, char* out16) = 0;
  virtual MemStatus SetProtect(uint16_t entry, bool on) = 0;
  virtual bool GetProtect(uint16_t entry) = 0;
  virtual bool HasValidData(uint16_t entry) = 0;
  virtual MemStatus SwapLibrary(uint16_t first, uint16_t second, uint16_t count, uint32_t mask) = 0;
  virtual uint32_t GetLibIndexTableSize() const = 0;
  virtual MemStatus GetLibIndexTable(uint8_t* out) = 0;
  virtual MemStatus SetLibIndexTable(const uint8_t* table) = 0;
  virtual void SetOnLine(bool on) = 0;
  // 0 when the console's automix memory can take the library, else -15.
  virtual MemStatus CheckRemoteMemCapacity() = 0;
};
