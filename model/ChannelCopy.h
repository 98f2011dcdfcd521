#pragma once
// Channel copy and paste: one strip (input, bus, AUX or stereo) is copied
// into a buffer as a channel-library blob and pasted onto a strip of the same
// kind, in the edit buffer or inside a stored scene, through a filter that
// lets through only what the console's copy preferences select.

#include <cstdint>

#include "model/Collection.h"

class CMixerMemory;
class CLibraryBase;
class CSceneMemoryBase;

// Paste filter of the preferences 23-30 of kSetupPreference.
uint8_t mem_CopyFilter(ElementTable table, uint32_t element, uint32_t param, uint32_t channel,
                       int32_t value, DirtyMask mask);

using PasteCallbackProc = void (*)(uint16_t module, uint16_t channel, uint8_t flag);

class CChCopy {
 public:
  CChCopy(CMixerMemory* root, uint32_t libraryIndex, DeliverFilter filter);
  virtual ~CChCopy();
  CChCopy(const CChCopy&) = delete;
  CChCopy& operator=(const CChCopy&) = delete;

  virtual MemStatus Initialize();
  virtual MemStatus Copy();
  virtual MemStatus ChannelCopy(uint16_t serial, uint8_t fromScene);
  virtual MemStatus Paste();
  virtual MemStatus ChannelPaste(uint16_t serial, uint8_t toScene, DirtyMask mask);
  // 1 when no copy is held (module 0); otherwise 0 and the copy's module.
  virtual int IsEmpty(uint16_t* module) const;
  virtual uint8_t HasCopyData() const { return mHasData; }
  virtual int SetPasteCallbackProc(uint32_t key, PasteCallbackProc callback);
  // Serial channel number (0-57) to module and channel; -1 above 57.
  virtual MemStatus GetModuleCh(uint16_t serial, uint16_t* module, uint16_t* channel) const;
  virtual uint8_t SourceIsScene() const;
  virtual uint8_t DstIsScene() const { return SourceIsScene(); }
  virtual uint16_t GetSelKeyChannel() const;
  virtual MemStatus CopyFromEditBuffer(uint16_t module, uint16_t channel);
  virtual MemStatus CopyFromScene(uint16_t scene, uint16_t module, uint16_t channel);
  virtual MemStatus CopyCore(uint16_t module, uint16_t channel);
  virtual MemStatus PasteToEditBuffer(uint16_t module, uint16_t channel, DirtyMask mask);
  virtual MemStatus PasteToScene(uint16_t scene, uint16_t module, uint16_t channel);
  virtual MemStatus PasteCore(uint16_t module, uint16_t channel, DirtyMask mask);

  const uint8_t* Buffer() const { return mBuffer; }

 protected:
  CLibraryBase* Library() const;
  // Runs work with a stored scene expanded and in use as the scene image;
  // storeBack compresses the image into the scene again when work succeeds.
  template <class Work>
  MemStatus WithSceneImage(CSceneMemoryBase* scenes, uint16_t scene, bool storeBack, Work work);

  CMixerMemory* mRoot;
  ElementTable mTable;
  CLibraryBase** mLibraries;
  uint32_t mLibraryIndex;
  uint8_t* mBuffer = nullptr;
  uint32_t mBufferSize = 0;
  uint8_t mHasData = 0;
  DeliverFilter mFilter;
  PasteCallbackProc mCallbacks[2] = {};
};

// The global paste object: a channel copy over the scene memory. The scene
// memory layer extends it (paste of selected settings into a range of scenes
// and its undo backups).
class CGlobalCopy : public CChCopy {
 public:
  CGlobalCopy(CMixerMemory* root, DeliverFilter filter) : CChCopy(root, 0, filter) {}
  // Drops the undo backups of the last global paste.
  virtual void ClearUndo() {}
};
