#pragma once
// The part of the scene memory (library 0) that the memory root, the patch
// libraries and the channel copy rely on. The scene memory layer derives the
// full scene memory from this class and installs it with
// mem_SetSceneMemoryFactory (model/Seams.h). This base has the scene layout
// (the blob is the scene region image, 5544 bytes) but keeps no slots: every
// slot operation reports the slot out of range or without data.

#include "model/Library.h"

class CSceneMemoryBase : public CLibraryBase {
 public:
  explicit CSceneMemoryBase(CMixerMemory* root);
  MemStatus Initialize() override;

  virtual void SetMemoryBaseAddr(uint8_t* address) { mBaseAddress = address; }
  uint8_t* GetMemoryBaseAddr() const { return mBaseAddress; }
  // Empties the scene file store.
  virtual void FileInitialize() {}
  // Resets the slot-to-file index table to the identity.
  virtual void LibIndexTableInitialize() {}
  // Current linked patch numbers (0 = none).
  virtual MemStatus SetCurrentInPatch(uint16_t number);
  virtual MemStatus SetCurrentOutPatch(uint16_t number);
  virtual MemStatus GetCurrentInPatch(uint16_t* number) const;
  virtual MemStatus GetCurrentOutPatch(uint16_t* number) const;
  // Expands a stored scene into an uncompressed scene blob of the data size.
  virtual MemStatus GetDataWithExpand(uint16_t slot, uint8_t* out, uint8_t* converted);
  // Compresses a scene blob of the data size into a slot.
  virtual MemStatus SetDataWithCompress(uint16_t slot, const uint8_t* blob);

 protected:
  uint8_t* mBaseAddress = nullptr;
  uint16_t mCurrentInPatch = 0;
  uint16_t mCurrentOutPatch = 0;
};
