#pragma once
// CEffectDisp: the effect parameter display library. Presents each of the
// four effect units as display positions (0-31 main parameters in the type's
// layout, 64-131 sub-parameters) with names, ranges, value texts and defaults,
// and applies the per-type write rules of the console when one parameter
// changes. It keeps no state but the element table: every call reads the
// memory afresh. Callers hold the parameter server's lock.

#include <cstdint>

#include "model/Element.h"
#include "rules/fx/EffectTables.h"
#include "rules/fx/EffectTypes.h"

// Factory presets of the effect types: `count` entries of 88 bytes in the
// collection blob form (32 parameters big-endian at bytes 20-83, mix at 84,
// type at 85). By default (null) the presets of the memory root's effect
// library are used; a table installed here replaces them (tests).
void fx_SetDefaultPresets(const uint8_t* entries, uint32_t count);

class CEffectDisp {
 public:
  explicit CEffectDisp(ElementTable table);
  virtual ~CEffectDisp();

  virtual void Initialize(ElementTable table);
  virtual int GetParam(int unit, int pos, FX_PRMINFO* info, uint32_t flags);
  virtual int SetParam(int unit, int pos, int32_t value, DirtyMask mask);
  // Relative write: current value plus delta.
  virtual int SetParam2(int unit, int pos, int32_t delta, DirtyMask mask);
  // Switch write: 1 turns a 0 on, 0 turns a 1 off, anything else rewrites.
  virtual int SetParam3(int unit, int pos, int32_t on, DirtyMask mask);
  virtual int GetParamDirty(int unit, int pos, DirtyMask mask, uint8_t clear);
  virtual int SetParamDirty(int unit, int pos, DirtyMask mask);
  virtual int ResetParamDirty(int unit, int pos, DirtyMask mask);
  virtual int UpdateMemory(int unit, const FX_PRM* buffer, DirtyMask mask);
  virtual int InitTempoPrmBase(int unit);

  virtual int GetMainParam(int unit, int type, int pos, FX_PRMINFO* info, uint32_t flags);
  virtual int GetSubParam(int unit, int type, int pos, FX_PRMINFO* info, uint32_t flags);
  virtual int SetMainParam(int unit, int type, int pos, int32_t value, DirtyMask mask);
  virtual int SetSubParam(int unit, int type, int pos, int32_t value, DirtyMask mask);
  virtual int SetBPMData(int unit, int32_t bpm, DirtyMask mask);
  virtual int SetAutoTimeData(int unit, int type, int pos, int32_t time, DirtyMask mask);
  // Sub-position writes, one per kind of sub-parameter (SetSubParam picks
  // the one for the position after checking that the type shows it).
  virtual int SetDynSoloData(int unit, int pos, int32_t value, DirtyMask mask);
  virtual int SetSwtEQAlgoTypeData(int unit, int pos, int32_t value, DirtyMask mask);
  virtual int SetJoyStickCtrlData(int unit, int32_t value, DirtyMask mask);
  virtual int SetAutoStatusData(int unit, int type, int pos, int32_t value, DirtyMask mask);
  virtual int SetAutoTrigData(int unit, int type, int32_t value, DirtyMask mask);
  virtual int SetAutoPBModeData(int unit, int type, int32_t value, DirtyMask mask);
  virtual int SetAutoAutomuteData(int unit, int32_t value, DirtyMask mask);
  virtual int SetFrotRotModeData(int unit, int pos, int32_t value, DirtyMask mask);
  virtual int SetErxHiddenParamData(int unit, int pos, int32_t value, DirtyMask mask);
  virtual int SetAdopHiddenParamData(int unit, int pos, int32_t value, DirtyMask mask);
  virtual int SetFrotHiddenParamData(int unit, int value, DirtyMask mask);

  // Change flags of a main position (0-31) or a sub-position (64-131) of a
  // unit running `type`; the ...ParamDirty entry points dispatch to these.
  virtual int GetMainParamDirty(int unit, int type, int pos, DirtyMask mask, uint8_t clear);
  virtual int GetSubParamDirty(int unit, int type, int pos, DirtyMask mask, uint8_t clear);
  virtual int SetMainParamDirty(int unit, int type, int pos, DirtyMask mask);
  virtual int SetSubParamDirty(int unit, int type, int pos, DirtyMask mask);
  virtual int ResetMainParamDirty(int unit, int type, int pos, DirtyMask mask);
  virtual int ResetSubParamDirty(int unit, int type, int pos, DirtyMask mask);

  virtual void SetPrmBuf(int unit, FX_PRM* buffer);
  virtual int GetDispPrmName(int type, int a, char* name);
  virtual int GetDispPrmData(int type, int a, const FX_PRM* buffer, char* text);
  virtual int32_t GetDispPrmMax(int type, int a);
  virtual int32_t GetDispPrmValue(int type, int a, const FX_PRM* buffer);
  virtual int UpdateDispPrmData(int unit, int a, int32_t value, FX_PRM* buffer);
  virtual void SyncStart(int unit, FX_PRM* buffer);
  virtual int32_t CheckTempoPrm(int unit, int a, int32_t value, FX_PRM* buffer);
  virtual int UpdateTempoData(int unit, int32_t bpm, FX_PRM* buffer);
  virtual void UpdateErxDispPrmData(int unit, int a, FX_PRM* buffer);
  virtual void UpdateAdopDispPrmData(int unit, int a, FX_PRM* buffer);
  virtual void UpdateFrotDispPrmData(int unit, int a, FX_PRM* buffer);
  virtual int ambio_Atan2(int y, int x);
  virtual void ambio_setAdopTime(int unit, int a, FX_PRM* buffer);
  virtual void ambio_setAdopPos(int unit, FX_PRM* buffer);
  virtual double ambio_cuberoot(double x);
  virtual double ambio_lcuberoot(double x);
  virtual int GetDefaultTblIndex(int type, int* index);

  ElementTable GetElementTable() const { return mTable; }

 private:
  struct SubPlace;
  bool SubPlaceOf(int type, int pos, SubPlace* place) const;
  int32_t FreezeLimit() const;
  int32_t ReadValue(int type, int a, const FX_PRM* buffer, int32_t limit) const;
  int WriteMem(uint32_t element, uint32_t channel, uint32_t param, int32_t value, DirtyMask mask);
  int MainDirtyParams(int type, int a, uint32_t* params, bool* freeze) const;
  // Sets (set) or clears the change flags of a display position's values.
  int ChangeParamDirty(int unit, int type, int pos, DirtyMask mask, bool set);
  void LinkDiv(int a, int first, FX_PRM* buffer);
  const uint8_t* PresetEntry(int index) const;
  bool PresetBuffer(int index, FX_PRM* buffer) const;

  ElementTable mTable;
};

// Creates one CEffectDisp over the element table, stores it through `out`.
CEffectDisp* fx_displibInit(CEffectDisp** out, ElementTable table);
