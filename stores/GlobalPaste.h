#pragma once
// Global paste: copies the settings selected by the global paste setting
// (modules, channels, categories) from the current scene into a range of
// stored scenes, and takes the whole paste back once from up to 20 backups
// (ten slots and, with scene auto mode on, their ten shadows). The memory
// root holds one; any other change of the stored scenes drops the backups.

#include <cstdint>

#include "model/ChannelCopy.h"

class CSceneMemory;

class CSceneGlobalCopy : public CGlobalCopy {
 public:
  static constexpr uint32_t kNumBackups = 20;
  static constexpr uint16_t kFirstSlot = 2;
  static constexpr uint16_t kLastSlot = 100;
  static constexpr uint16_t kMaxSlots = 10;

  explicit CSceneGlobalCopy(CMixerMemory* root);
  ~CSceneGlobalCopy() override;

  MemStatus Copy() override;
  MemStatus Paste() override { return kMemNotAvailable; }
  int IsEmpty(uint16_t* module) const override;
  uint8_t SourceIsScene() const override { return 0; }
  uint8_t DstIsScene() const override { return 1; }

  // Copies the current scene and pastes it into every writable scene of
  // the range kGlobalPasteDstMin..kGlobalPasteDstMax. A range that is not
  // 2 <= min <= max <= 100 with at most ten slots gives -3.
  MemStatus ExecCopyPaste();
  MemStatus Paste(uint16_t slot);
  MemStatus CheckDstSceneStatus();
  MemStatus CheckDstSceneStatus(uint16_t slot);
  MemStatus BackupToUndo();
  MemStatus BackupToUndoCore(uint16_t index, uint32_t record);
  MemStatus Undo();
  bool HasValidUndo() const;
  void ClearUndo() override;
  MemStatus ClearShodowUndo();

  // The destination range; false when it is not a valid range.
  bool GetRange(uint16_t* first, uint16_t* last) const;
  uint16_t BackupIndex(uint32_t record) const {
    return record < kNumBackups ? mBackups[record].index : 0;
  }
  uint32_t BackupSize(uint32_t record) const {
    return record < kNumBackups ? mBackups[record].size : 0;
  }

 private:
  struct Backup {
    uint16_t index = 0;
    uint8_t* data = nullptr;
    uint32_t size = 0;
  };
  CSceneMemory* Scenes() const;
  void Release(Backup& b);
  MemStatus PasteInto(uint16_t slot);

  Backup mBackups[kNumBackups];
};
