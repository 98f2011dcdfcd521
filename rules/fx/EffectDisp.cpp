// Effect parameter display library.
#include "rules/fx/EffectDisp.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>

#include "model/Library.h"
#include "rules/fx/EffectFormat.h"
#include "rules/fx/EffectFormatTables.h"
#include "rules/fx/EffectMemory.h"
#include "rules/fx/EffectTempo.h"

using namespace fx;

namespace {

// Preset bytes shared by the whole process and only borrowed: nothing here frees them, so they
// must outlive their use. While this is null, PresetEntry reads the presets from the effect
// library of the memory instead.
const uint8_t* gPresets = nullptr;
uint32_t gPresetCount = 0;
constexpr int kPresetSize = 88;

// A write that finds the value already there, or that reports the edit flag as set, counts as
// success, so repeating a setting does not come back as a failure.
bool Accepted(MemStatus s) {
  return s == kMemNoError || s == kMemSameParam || s == kMemEditFlagIsSet;
}

// The row whose name and display a position shows: the row of the entry
// itself ("[SAMPLE]" included), or of the first word for an entry 65535.
const FxCtlRow* DescRow(int type, int a) {
  const uint16_t e = CtlEntry(type, a);
  if (e == kNoRow || e >= kNumCtlRows) return CtlRowOf(type, a);
  return &fx_prmCtl[e];
}

// kNoRow is included because it marks the second word of a freeze pair. It does not tell the type
// by itself, so callers combine this test with type 41.
bool IsFreezeEntry(uint16_t e) { return (e >= kRowFrzStart && e <= kRowSample) || e == kNoRow; }

// Each word carries 14 bits, the high word first: 131000 is stored as 7 and 16312, since 7 * 16384
// + 16312 = 131000. An offset outside the block is ignored, and at the last offset the low word is
// dropped.
void StoreWords(FX_PRM* b, int a, int64_t v, bool two) {
  if (a < 0 || a >= kNumOffsets) return;
  if (two) {
    b->prm[a] = uint16_t((v >> 14) & 0x3FFF);
    if (a + 1 < kNumOffsets) b->prm[a + 1] = uint16_t(v & 0x3FFF);
  } else {
    b->prm[a] = uint16_t(v & 0x3FFF);
  }
}

// Inverse of StoreWords. Bits 14 and 15 are masked off, an offset outside the block reads as 0,
// and a pair that starts at the last offset gets 0 for its low word.
int64_t LoadWords(const FX_PRM* b, int a, bool two) {
  if (a < 0 || a >= kNumOffsets) return 0;
  int64_t v = b->prm[a] & 0x3FFF;
  if (two) v = v << 14 | (a + 1 < kNumOffsets ? (b->prm[a + 1] & 0x3FFF) : 0);
  return v;
}

// 27-bit time of a word pair: bits 12-0 of the first word above the second.
int64_t LoadTime(const FX_PRM* b, int a) {
  // Bit 13 of the first word is left out because it can hold the trigger flag, not time. There is
  // no range check: the word after a must exist.
  return int64_t(b->prm[a] & 0x1FFF) << 14 | (b->prm[a + 1] & 0x3FFF);
}

// With keepBit13 the trigger flag that shares the first word survives a new time; without it the
// bit is cleared. A time of 72000 becomes 4 and 6464.
void StoreTime(FX_PRM* b, int a, int64_t t, bool keepBit13) {
  const uint16_t keep = keepBit13 ? (b->prm[a] & 0x2000) : 0;
  b->prm[a] = uint16_t(keep | ((t >> 14) & 0x1FFF));
  b->prm[a + 1] = uint16_t(t & 0x3FFF);
}

// Cuts to 8 characters plus the terminator, so the target needs 9 bytes.
void SetText(char* text, const char* s) { std::snprintf(text, 9, "%s", s); }

// Names are padded with blanks to 8 characters; a null name gives 8 blanks.
void SetName(char* name, const char* s) { std::snprintf(name, 9, "%-8s", s ? s : ""); }

// The result 0 means either that sync is off or that the type has no sync row; has tells the two
// apart. UpdateTempoData depends on that difference.
int SyncValue(int type, const FX_PRM* b, bool* has) {
  const FxTypeRow* t = TypeRow(type);
  int v = 0;
  *has = false;
  if (!t) return 0;
  for (int i = 0; i < t->numParams && i < kNumOffsets; ++i)
    if (CtlEntry(type, i) == kRowSync) {
      v = b->prm[i] & 0x3FFF;
      *has = true;
    }
  return v;
}

}  // namespace

// A null table forces the count to 0 and brings back the library presets.
void fx_SetDefaultPresets(const uint8_t* entries, uint32_t count) {
  gPresets = entries;
  gPresetCount = entries ? count : 0;
}

// The caller owns the new object, which is handed over both as the result and through out when out
// is given.
CEffectDisp* fx_displibInit(CEffectDisp** out, ElementTable table) {
  CEffectDisp* d = new CEffectDisp(table);
  if (out) *out = d;
  return d;
}

CEffectDisp::CEffectDisp(ElementTable table) : mTable(table) {}
CEffectDisp::~CEffectDisp() = default;

void CEffectDisp::Initialize(ElementTable table) { mTable = table; }

// Depends on the current sampling rate, so it has to be asked for again after a rate change and
// not kept.
int32_t CEffectDisp::FreezeLimit() const { return HighRate(mTable) ? 262000 : 131000; }

// A missing element is reported as a failed write. The value is passed on without limiting, so a
// caller that needs a range must apply it first.
int CEffectDisp::WriteMem(uint32_t element, uint32_t channel, uint32_t param, int32_t value,
                          DirtyMask mask) {
  CElement* el = Elem(mTable, element);
  if (!el) return kFxWriteFailed;
  return Accepted(el->SetIndParamAndDirty(channel, param, value, mask)) ? kFxOk : kFxWriteFailed;
}

// ---- main parameters -----------------------------------------------------------

void CEffectDisp::SetPrmBuf(int unit, FX_PRM* b) {
  // Takes a snapshot of the unit. The parameter rules then work on this copy, and nothing reaches
  // the memory until UpdateMemory writes the words back.
  std::memset(b, 0, sizeof *b);
  for (int i = 0; i < kNumOffsets; ++i)
    b->prm[i] = uint16_t(ReadParam(mTable, elem::kEffect, unit, kPrmEffectParam1 + i));
  b->type = uint8_t(ReadParam(mTable, elem::kEffect, unit, kPrmEffectType));
  b->bypass = uint8_t(ReadParam(mTable, elem::kEffect, unit, kPrmEffectBypass));
  b->mix = uint8_t(ReadParam(mTable, elem::kEffect, unit, kPrmEffectMix));
  b->utility = uint8_t(ReadParam(mTable, elem::kEffect, unit, kPrmEffectUtility));
  b->bpm = uint16_t(ReadParam(mTable, elem::kEffect, unit, kPrmEffectBPM));
}

// Either half of a two-word parameter yields the whole value: the second word steps back one
// offset and loads the pair. A maximum of 16384 or more is what marks a pair, because 14 bits end
// at 16383.
int32_t CEffectDisp::GetDispPrmValue(int type, int a, const FX_PRM* b) {
  const uint16_t e = CtlEntry(type, a);
  const FxCtlRow* row = CtlRowOf(type, a);
  int64_t v;
  if (IsSecondWordEntry(e))
    v = a > 0 ? LoadWords(b, a - 1, true) : 0;
  else
    v = LoadWords(b, a, row && row->max >= 16384);
  // A freeze point set at a high rate may exceed what the lower rate allows; it is shown capped
  // while the stored words stay as they are.
  if (type == 41 && IsFreezeEntry(e) && !HighRate(mTable) && v > 131000) v = 131000;
  return int32_t(v);
}

// Freeze positions take their maximum from the rate instead of the row. An entry with no row has
// maximum 0.
int32_t CEffectDisp::GetDispPrmMax(int type, int a) {
  const FxCtlRow* row = CtlRowOf(type, a);
  if (!row) return 0;
  if (type == 41 && IsFreezeEntry(CtlEntry(type, a))) return FreezeLimit();
  return row->max;
}

// The row's name is copied as exactly 8 characters and terminated here, so the target needs 9
// bytes.
int CEffectDisp::GetDispPrmName(int type, int a, char* name) {
  const FxCtlRow* row = DescRow(type, a);
  if (!row) return kFxNoParam;
  std::memcpy(name, row->name, 8);
  name[8] = 0;
  return kFxOk;
}

// Turns the stored value into text in three steps: limit it, add the row's offset, then let the
// row's format decide how it is written. Some formats leave the text empty and use bits in the
// result to say that the caller has to draw a note or an image. The target needs 9 bytes.
int CEffectDisp::GetDispPrmData(int type, int a, const FX_PRM* b, char* text) {
  const FxCtlRow* row = DescRow(type, a);
  if (!row) return kFxNoParam;
  std::memset(text, ' ', 8);
  text[8] = 0;
  int32_t v = GetDispPrmValue(type, a, b);
  const int32_t lim = GetDispPrmMax(type, a);
  // The limit is applied before the offset, so offset and table lookup start from a value the
  // parameter can really have. With an offset of -12, a stored 0 is shown as -12.
  v = std::max<int32_t>(0, std::min(v, lim));
  const int32_t shown = v + row->offset;
  const uint16_t fmt = row->format;
  switch (FormatKind(fmt)) {
    case kDispNumber:
    case kDispSigned: {
      int64_t n = shown;
      if (FormatTable(fmt)) {
        // The table is indexed by the value after the offset, which can therefore fall outside it
        // even though the stored value was in range.
        const FxNumberTable nt = fxPrmTable(row->func);
        if (shown < 0 || shown >= nt.count)
          return kFxOk;  // nothing to show for a value outside its table
        n = nt.values[shown];
      }
      PutNumber(text, n, FormatDecimals(fmt));
      // The first column holds the sign. Zero gets none, and table values are left as PutNumber
      // wrote them.
      if (FormatKind(fmt) == kDispSigned && !FormatTable(fmt)) {
        if (shown > 0)
          text[0] = '+';
        else if (shown < 0)
          text[0] = '-';
      }
      PutUnit(text, row);
      return kFxOk;
    }
    case kDispFunc:
    case kDispFuncNoUnit: {
      const int r = fxPrmFunc(shown, text, row, mTable);
      // The special result is passed on with an empty text, and no unit is added.
      if (r == kFxInfinite) {
        text[0] = 0;
        return r;
      }
      if (FormatKind(fmt) == kDispFunc) PutUnit(text, row);
      return kFxOk;
    }
    // No text is written for a note. A maximum of 13 or 14 marks the delay notes and 12 the
    // modulation notes; the flag in the result tells the caller which set applies.
    case kDispNote:
      text[0] = 0;
      if (row->max == 13 || row->max == 14) return kFxOk | kFxDelayNote;
      if (row->max == 12) return kFxOk | kFxModNote;
      return kFxOk;
    case kDispImage:
      text[0] = 0;
      return kFxOk | kFxImage;
    case kDispFunc2: {
      const int r = fxPrmFunc2(shown, text, row, b, mTable);
      // Results other than kFxBadType are reported as kFxOk.
      return r == kFxBadType ? r : kFxOk;
    }
    default:
      text[0] = 0;
      return kFxOk;
  }
}

// Index 0 is the first preset in both sources. A null result means the end of the list, an
// unreadable entry or no source at all, and the callers treat these alike.
const uint8_t* CEffectDisp::PresetEntry(int index) const {
  if (index < 0) return nullptr;
  if (gPresets)
    return uint32_t(index) < gPresetCount ? gPresets + size_t(index) * kPresetSize : nullptr;
  // The effect library's read-only presets are entries 1..p.
  CElement* el = Elem(mTable, elem::kEffect);
  CLibraryBase** libs = el ? el->GetLibrary() : nullptr;
  CLibraryBase* lib = libs ? libs[kLibEffect] : nullptr;
  if (!lib || uint32_t(index) >= lib->GetNumPresets()) return nullptr;
  const uint8_t* p = nullptr;
  uint32_t size = 0;
  // Library entries count from 1, hence the + 1. The size must match because callers read fixed
  // offsets up to byte 85.
  if (lib->GetDataInfo(uint16_t(index + 1), &p, &size) != kMemNoError || size != kPresetSize)
    return nullptr;
  return p;
}

// Byte 85 of an entry is its effect type, and the first match wins. The search ends at the first
// null entry. When nothing matches, index is still set, to 0, so the result code has to be
// checked.
int CEffectDisp::GetDefaultTblIndex(int type, int* index) {
  for (int i = 0;; ++i) {
    const uint8_t* p = PresetEntry(i);
    if (!p) break;
    if (p[85] == type) {
      if (index) *index = i;
      return kFxOk;
    }
  }
  if (index) *index = 0;
  return kFxBadType;
}

// The buffer is cleared first, so on failure it holds zeros, and on success the fields a preset
// does not fill, such as bpm and bypass, are 0.
bool CEffectDisp::PresetBuffer(int index, FX_PRM* b) const {
  std::memset(b, 0, sizeof *b);
  const uint8_t* p = PresetEntry(index);
  if (!p) return false;
  // The words are stored high byte first: the bytes 1 and 44 give 1 * 256 + 44 = 300.
  for (int i = 0; i < kNumOffsets; ++i) b->prm[i] = uint16_t(p[20 + 2 * i] << 8 | p[21 + 2 * i]);
  b->mix = p[84];
  b->type = p[85];
  return true;
}

// Answers for the positions 0 to 63. DispToAdrOfs turns the position on the display into an offset
// in the parameter block, and flags selects the fields of info that are filled; the others keep
// what they held.
int CEffectDisp::GetMainParam(int unit, int type, int pos, FX_PRMINFO* info, uint32_t flags) {
  const FxTypeRow* t = TypeRow(type);
  if (!t) return kFxBadType;
  const int a = DispToAdrOfs(type, pos);
  if (a == kNoPos || a >= t->numParams || !CtlRowOf(type, a)) {
    // Asking for visibility turns a missing parameter into a normal answer, visible = 0 with
    // kFxOk, and no other field is written. SetSubParam uses the same convention of GetSubParam as
    // a probe.
    if (flags & kFxVisible) {
      info->visible = 0;
      return kFxOk;
    }
    return kFxNoParam;
  }
  FX_PRM b;
  SetPrmBuf(unit, &b);
  int r = kFxOk;
  if (flags & kFxValue) info->value = GetDispPrmValue(type, a, &b);
  if (flags & kFxMax) info->max = GetDispPrmMax(type, a);
  if (flags & kFxMin) info->min = 0;
  if (flags & kFxName) GetDispPrmName(type, a, info->name);
  // The text call can add note or image bits to the result, so its return value is kept for the
  // caller.
  if (flags & kFxText) r = GetDispPrmData(type, a, &b, info->text);
  if (flags & kFxElement) info->element = elem::kEffect;
  if (flags & kFxChannel) info->channel = uint32_t(unit);
  if (flags & kFxParameter) info->parameter = uint32_t(a) + kPrmEffectParam1;
  if (flags & kFxVisible) info->visible = 1;
  if (flags & kFxKind) info->kind = 0;
  if (flags & kFxType) info->type = uint8_t(type);
  if (flags & kFxDefault) {
    int index = 0;
    // The default comes from the type's first preset, decoded like a live block so that two-word
    // values and the freeze limit work the same way. Without a preset the result becomes
    // kFxBadType, but the fields above are already filled.
    if (GetDefaultTblIndex(type, &index) == kFxOk) {
      FX_PRM d;
      PresetBuffer(index, &d);
      info->defValue = GetDispPrmValue(type, a, &d);
    } else {
      r = kFxBadType;
    }
  }
  return r;
}

// ---- sub-parameters ---------------------------------------------------------------

struct CEffectDisp::SubPlace {
  const char* name = "";
  uint32_t element = elem::kEffect;
  uint32_t param = kPrmEffectReserved;
  bool mem = false;    // has one memory place
  bool onoff = false;  // text "ON"/"OFF"
  // 0 for an ordinary value; other numbers are passed to the caller through kFxKind to tell the
  // special controls apart.
  int kind = 0;
  bool noValue = false;  // shown, but the value does not exist for the type
};

// Describes a position from 64 to 131: its name, its place in memory and how it is shown. The
// result says whether the type has the position. The fields may be filled even when it is false,
// so they must not be used without that check.
bool CEffectDisp::SubPlaceOf(int type, int pos, SubPlace* s) const {
  const FxTypeRow* t = TypeRow(type);
  if (!t) return false;
  const bool tempo = t->tempoIndex != kNoTempo;
  const bool dyn = type >= 49 && type <= 51;
  const bool field2 = type == 62 || type == 63;
  const bool field3 = type >= 62 && type <= 64;
  auto mem = [s](uint32_t e, uint32_t p) {
    s->element = e;
    s->param = p;
    s->mem = true;
  };
  switch (pos) {
    case 64:
      s->name = "MIX BAL.";
      mem(elem::kEffect, kPrmEffectMix);
      return true;
    case 65:
      s->name = "BYPASS";
      mem(elem::kEffect, kPrmEffectBypass);
      s->onoff = true;
      return true;
    case 66:
      s->name = "BPM";
      mem(elem::kEffect, kPrmEffectBPM);
      return tempo;
    case 67:
      s->name = "MIDI CLK";
      mem(elem::kBackupEffect, kPrmMidiClkFlag);
      s->onoff = true;
      return tempo;
    case 68:
      s->name = "TAPTEMPO";
      s->kind = 1;
      return tempo;
    case 69:
      s->name = "PLAY";
      mem(elem::kBackupEffect, kPrmPlayFlag);
      s->onoff = true;
      s->kind = 2;
      return type == 41;
    case 70:
      s->name = "REC";
      mem(elem::kBackupEffect, kPrmRecFlag);
      s->onoff = true;
      s->kind = 3;
      return type == 41;
    case 71:
      s->name = "PROGRESS";
      mem(elem::kBackupEffect, kPrmRecTimer);
      return type == 41;
    case 72:
      s->name = "JOY CTRL";
      mem(elem::kBackupKeySelect, kPrmKeySelectEffLink);
      s->onoff = true;
      return type == 43;
    case 73:
    case 74:
    case 75:
    case 76:
    case 77:
    case 78: {
      static const char* const kNames[6] = {"POS", "POS", "ER", "ER", "REV", "REV"};
      static const int kKinds[6] = {4, 4, 5, 5, 6, 6};
      s->name = kNames[pos - 73];
      s->kind = kKinds[pos - 73];
      return type == 43;
    }
    case 79:
      s->name = "TRIGGER";
      mem(elem::kBackupEffect, kPrmPanTrig);
      s->onoff = true;
      return type == 45;
    case 80:
      s->name = "RESET";
      s->kind = 7;
      return type == 45;
    case 81:
    case 82:
    case 83: {
      static const char* const kNames[3] = {"LOW", "MID", "HIGH"};
      s->name = kNames[pos - 81];
      // One word per band: positions 81, 82 and 83 use parameters 45, 46 and 47.
      mem(elem::kEffect, 45 + (pos - 81));
      s->onoff = true;
      return dyn;
    }
    case 84:
      s->name = "GR METER";
      s->kind = 8;
      return dyn;
    case 85:
      s->name = "GR SEL";
      mem(elem::kBackupEffect, kPrmGRSelect);
      return type == 50 || type == 51;
    case 86:
      s->name = "FLAT";
      s->kind = 11;
      return type == 56;
    case 87:
      s->name = "CLEAN";
      mem(elem::kEffect, 42);
      return type == 56;
    // Shares parameter 42 with position 87; the two are views of one choice.
    case 88:
      s->name = "DRIVE";
      mem(elem::kEffect, 42);
      return type == 56;
    case 89:
      s->kind = 12;
      return type == 56;
    case 90:
      s->name = "GR METER";
      s->kind = 9;
      return type == 53 || type == 55;
    case 91:
      s->name = "GR METER";
      s->kind = 10;
      return type == 52 || type == 54;
    case 92:
      return field2;
    case 93:
      s->name = "JOY CTRL";
      mem(elem::kBackupKeySelect, kPrmKeySelectEffLink);
      s->onoff = true;
      return field3;
    case 94:
    case 95:
    case 96:
      // Three buttons show one status word. GetSubParam compares it with the status that belongs
      // to the button.
      mem(elem::kEffect, type == 62 ? 32 : 24);
      return field3;
    case 97:
      // This is also the first word of the time at position 103 or 104. The trigger is its bit 13,
      // which is why time and trigger writes each have to keep the other's bits.
      mem(elem::kEffect, type == 62 ? 43 : 32);
      return field2;
    case 98:
      mem(elem::kEffect, type == 62 ? 35 : 26);
      return field2;
    case 99:
    case 100:
    case 101:
      return type == 62;
    case 102:
      mem(elem::kEffect, 25);
      return type == 63;
    case 103:
      mem(elem::kEffect, 43);
      s->noValue = type != 62;
      return field2;
    case 104:
    case 105:
    case 106:
      // Three times of two words each: positions 104, 105 and 106 start at parameters 32, 34 and
      // 36.
      mem(elem::kEffect, 32 + 2 * (pos - 104));
      s->noValue = type != 63;
      return field2;
    case 107:
    case 108:
      mem(elem::kEffect, 45);
      return type == 64;
    case 109:
      return type == 62;
    case 110:
      return type == 63;
    case 111:
      return type == 64;
    default:
      break;
  }
  if (pos >= 112 && pos <= 116) {
    // Positions 112 to 116 map to parameters 43 to 47.
    mem(elem::kEffect, uint32_t(pos - 69));
    return type == 62;
  }
  if (pos >= 117 && pos <= 130) {
    // Positions 117 to 130 map to parameters 32 to 45. SubDirtyPlaces spells out the same mapping
    // and has to change with it.
    mem(elem::kEffect, uint32_t(pos - 85));
    return type == 63;
  }
  if (pos == 131) {
    mem(elem::kEffect, 45);
    return type == 64;
  }
  return false;
}

// Fills info for the positions 64 to 131. The place from SubPlaceOf gives the raw word, the
// element gives maximum and default, and the switch then corrects those positions whose shown
// value is only a part or a combination of the stored words.
int CEffectDisp::GetSubParam(int unit, int type, int pos, FX_PRMINFO* info, uint32_t flags) {
  SubPlace s;
  if (!SubPlaceOf(type, pos, &s)) {
    if (flags & kFxVisible) {
      info->visible = 0;
      return kFxOk;
    }
    return kFxBadType;
  }
  int r = kFxOk;
  if (pos >= 73 && pos <= 78) {
    // Views of the REVERB 5.1 position parameters.
    static const int kMainPos[6] = {9, 10, 12, 13, 16, 17};
    // Name, kind, type and visibility are held back from the main call, because this position has
    // its own and they are filled in at the end.
    const uint32_t f = flags & (kFxValue | kFxMax | kFxMin | kFxText | kFxElement | kFxChannel |
                                kFxParameter | kFxDefault);
    r = GetMainParam(unit, type, kMainPos[pos - 73], info, f);
  } else {
    CElement* el = Elem(mTable, s.element);
    // The key select element is addressed at channel 0 for all units, so its joystick switch is
    // shared between them.
    const uint32_t ch = s.element == elem::kBackupKeySelect ? 0 : uint32_t(unit);
    int32_t raw = s.mem ? ReadParam(mTable, s.element, ch, s.param) : 0;
    int32_t value = raw;
    int32_t max = (s.mem && el) ? el->GetIndParamMax(s.param) : 0;
    int32_t min = 0;
    int32_t def = (s.mem && el) ? el->GetIndParamDefault(s.param) : 0;
    switch (pos) {
      case 66:
        // The same lower bound as in UpdateTempoData, which keeps the tempo within 25 to 300.
        min = 25;
        break;
      case 71:
        max = HighRate(mTable) ? 262143 : 131071;
        break;
      case 81:
      case 82:
      case 83:
        // The range of the general parameter word is replaced: here it acts as a switch that is
        // off by default.
        max = 1;
        def = 0;
        break;
      case 87:
      case 88: {
        max = 1;
        int index = 0;
        // The default is taken from the preset of type 56, where offset 26 is parameter 42. A
        // missing preset matters only when the default was asked for.
        if (GetDefaultTblIndex(56, &index) == kFxOk) {
          FX_PRM d;
          PresetBuffer(index, &d);
          def = d.prm[26] & 0x3FFF;
        } else if (flags & kFxDefault) {
          r = kFxBadType;
        }
        break;
      }
      case 94:
      case 95:
      case 96: {
        // A button reads 1 when the status equals its own number: status 0 lights position 95 and
        // leaves 94 and 96 dark. SetAutoStatusData writes with the same order of numbers.
        static const int kWant[3] = {2, 0, 1};
        value = raw == kWant[pos - 94] ? 1 : 0;
        max = 1;
        break;
      }
      case 97:
        // Only the trigger bit is shown; the 13 bits below it belong to the time.
        value = (raw >> 13) & 1;
        max = 1;
        break;
      case 98:
        // GetDispPrmMax expects an offset in the block, so the base of the parameter numbers is
        // taken off.
        max = GetDispPrmMax(type, int(s.param) - kPrmEffectParam1);
        break;
      case 103:
      case 104:
      case 105:
      case 106: {
        // A time is split over two words, 13 bits above 14. The words 4 and 6464 give 4 * 16384 +
        // 6464 = 72000.
        const int32_t second = ReadParam(mTable, elem::kEffect, unit, s.param + 1);
        value = (raw & 0x1FFF) << 14 | (second & 0x3FFF);
        max = (1 << 27) - 1;
        break;
      }
      case 107:
        // Positions 107 and 108 show one word as two buttons. A stored value other than 0 or 1
        // lights neither.
        value = raw == 0 ? 1 : 0;
        max = 1;
        break;
      case 108:
        value = raw == 1 ? 1 : 0;
        max = 1;
        break;
      default:
        break;
    }
    if (flags & kFxValue) {
      // For a position whose value the type does not have, the field is still written and the
      // result code says that it does not count.
      info->value = value;
      if (s.noValue) r = kFxNoParam;
    }
    if (flags & kFxMax) info->max = max;
    if (flags & kFxMin) info->min = min;
    if (flags & kFxText) {
      // Positions that have no text of their own get an empty string.
      info->text[0] = 0;
      if (pos == 64)
        std::snprintf(info->text, 9, "%3d%%", value);
      else if (pos == 66)
        std::snprintf(info->text, 9, "%3d", value);
      else if (pos == 85) {
        static const char* const kSel[4] = {"L + R", "LS+RS", "  C  ", " LFE "};
        SetText(info->text, value >= 0 && value < 4 ? kSel[value] : "");
      } else if (s.onoff)
        SetText(info->text, value == 1 ? "ON" : "OFF");
    }
    if (flags & kFxElement) info->element = s.element;
    if (flags & kFxChannel) info->channel = ch;
    if (flags & kFxParameter) info->parameter = s.param;
    if (flags & kFxDefault) info->defValue = def;
  }
  if (flags & kFxName) SetName(info->name, s.name);
  if (flags & kFxVisible) info->visible = 1;
  if (flags & kFxKind) info->kind = uint32_t(s.kind);
  if (flags & kFxType) info->type = uint8_t(type);
  return r;
}

// ---- entry points ----------------------------------------------------------------------

int CEffectDisp::GetParam(int unit, int pos, FX_PRMINFO* info, uint32_t flags) {
  // Lets a caller pass null for info and use just the result code.
  FX_PRMINFO scratch;
  if (!info) info = &scratch;
  int r;
  // A unit out of range becomes type -1, which then ends as kFxBadType through the missing type
  // row.
  const int type = (unit >= 0 && unit < kNumUnits) ? UnitType(mTable, unit) : -1;
  if (!mTable || !TypeRow(type))
    r = kFxBadType;
  else if (pos >= 0 && pos < 64)
    r = GetMainParam(unit, type, pos, info, flags);
  else if (pos >= 64 && pos <= 131)
    r = GetSubParam(unit, type, pos, info, flags);
  else
    r = kFxNoParam;
  // Written last, so that info also records a failed call.
  if (flags & kFxResult) info->result = r;
  return r;
}

// Positions from 64 up, and negative ones, go to SetSubParam, which refuses what lies outside 64
// to 131.
int CEffectDisp::SetParam(int unit, int pos, int32_t value, DirtyMask mask) {
  const int type = (unit >= 0 && unit < kNumUnits) ? UnitType(mTable, unit) : -1;
  if (!mTable || !TypeRow(type)) return kFxBadType;
  if (pos >= 0 && pos < 64) return SetMainParam(unit, type, pos, value, mask);
  return SetSubParam(unit, type, pos, value, mask);
}

// Reads the whole block, applies the change and writes the block back. One value can move others
// through the type rules, so storing the single word would leave the set inconsistent.
int CEffectDisp::SetMainParam(int unit, int type, int pos, int32_t value, DirtyMask mask) {
  const FxTypeRow* t = TypeRow(type);
  if (!t) return kFxBadType;
  const int a = DispToAdrOfs(type, pos);
  if (a == kNoPos || a >= t->numParams || !CtlRowOf(type, a)) return kFxNoParam;
  FX_PRM b;
  SetPrmBuf(unit, &b);
  const int r = UpdateDispPrmData(unit, a, value, &b);
  if (r != kFxOk) return r;
  return UpdateMemory(unit, &b, mask);
}

int CEffectDisp::SetSubParam(int unit, int type, int pos, int32_t value, DirtyMask mask) {
  // The visibility probe answers whether the type has this position before anything is written.
  FX_PRMINFO probe;
  if (pos < 64 || pos > 131 || GetSubParam(unit, type, pos, &probe, kFxVisible) != kFxOk ||
      !probe.visible)
    return kFxNoParam;
  // The result can be ignored here because the probe has just succeeded for the same type and
  // position.
  SubPlace s;
  SubPlaceOf(type, pos, &s);
  switch (pos) {
    case 64:
    case 65:
    case 67:
    case 79:
    case 85:
      // These values go to the memory as given; no limit is applied on the way.
      return WriteMem(s.element, uint32_t(unit), s.param, value, mask);
    case 72:
    case 93:
      return SetJoyStickCtrlData(unit, value, mask);
    case 66:
      return SetBPMData(unit, value, mask);
    case 81:
    case 82:
    case 83:
      return SetDynSoloData(unit, pos, value, mask);
    case 87:
    case 88:
      return SetSwtEQAlgoTypeData(unit, pos, value, mask);
    case 94:
    case 95:
    case 96:
      return SetAutoStatusData(unit, type, pos, value, mask);
    case 97:
      return SetAutoTrigData(unit, type, value, mask);
    case 98:
      return SetAutoPBModeData(unit, type, value, mask);
    case 102:
      return SetAutoAutomuteData(unit, value, mask);
    case 103:
    case 104:
    case 105:
    case 106:
      return SetAutoTimeData(unit, type, pos, value, mask);
    case 107:
    case 108:
      return SetFrotRotModeData(unit, pos, value, mask);
    case 131:
      return SetFrotHiddenParamData(unit, value, mask);
    default:
      break;
  }
  if (pos >= 112 && pos <= 116) return SetErxHiddenParamData(unit, pos, value, mask);
  if (pos >= 117 && pos <= 130) return SetAdopHiddenParamData(unit, pos, value, mask);
  // Reached by the positions that can be shown but not set, such as the meters, the progress and
  // the reverb views.
  return kFxNoParam;
}

namespace {
int32_t LimitSwitch(int32_t v) { return std::min<int32_t>(std::max<int32_t>(v, 0), 1); }
}  // namespace

int CEffectDisp::SetDynSoloData(int unit, int pos, int32_t value, DirtyMask mask) {
  if (pos < 81 || pos > 83) return kFxNoParam;
  return WriteMem(elem::kEffect, uint32_t(unit), uint32_t(45 + pos - 81), LimitSwitch(value), mask);
}

// The value makes the choice, not the position: writing 1 through either 87 or 88 stores 1 in the
// same word.
int CEffectDisp::SetSwtEQAlgoTypeData(int unit, int pos, int32_t value, DirtyMask mask) {
  if (pos != 87 && pos != 88) return kFxBadPos;
  return WriteMem(elem::kEffect, uint32_t(unit), 42, LimitSwitch(value), mask);
}

// The unit is ignored because the switch is common to all units.
int CEffectDisp::SetJoyStickCtrlData(int, int32_t value, DirtyMask mask) {
  return WriteMem(elem::kBackupKeySelect, 0, kPrmKeySelectEffLink, value, mask);
}

int CEffectDisp::SetAutoStatusData(int unit, int type, int pos, int32_t value, DirtyMask mask) {
  // Only a press (1) is a write: it sets the status of the button.
  if (pos < 94 || pos > 96 || value != 1) return kFxNoParam;
  // The statuses for positions 94, 95 and 96, in the same order as kWant in GetSubParam; if the
  // two differ, a press would light another button.
  static const int kStatus[3] = {2, 0, 1};
  return WriteMem(elem::kEffect, uint32_t(unit), type == 62 ? 32 : 24, kStatus[pos - 94], mask);
}

// Bit 13 is replaced and the 13 time bits are kept: with 5 stored, a value of 1 gives 5 + 8192 =
// 8197. Only the lowest bit of value counts.
int CEffectDisp::SetAutoTrigData(int unit, int type, int32_t value, DirtyMask mask) {
  const uint32_t param = type == 62 ? 43 : 32;
  const int32_t cur = ReadParam(mTable, elem::kEffect, unit, param);
  return WriteMem(elem::kEffect, uint32_t(unit), param, (cur & 0x1FFF) | ((value & 1) << 13), mask);
}

int CEffectDisp::SetAutoPBModeData(int unit, int type, int32_t value, DirtyMask mask) {
  return WriteMem(elem::kEffect, uint32_t(unit), type == 62 ? 35 : 26, value, mask);
}

int CEffectDisp::SetAutoAutomuteData(int unit, int32_t value, DirtyMask mask) {
  return WriteMem(elem::kEffect, uint32_t(unit), 25, value, mask);
}

// The two buttons are opposites on one word. Switching 107 off stores 1 and switching it on stores
// 0, while 108 stores its own state.
int CEffectDisp::SetFrotRotModeData(int unit, int pos, int32_t value, DirtyMask mask) {
  if (pos == 107) return WriteMem(elem::kEffect, uint32_t(unit), 45, value == 0 ? 1 : 0, mask);
  if (pos == 108) return WriteMem(elem::kEffect, uint32_t(unit), 45, value > 0 ? 1 : 0, mask);
  return kFxNoParam;
}

// Goes straight to the memory word and does not run UpdateErxDispPrmData, so coupled values are
// not adjusted here.
int CEffectDisp::SetErxHiddenParamData(int unit, int pos, int32_t value, DirtyMask mask) {
  if (pos < 112 || pos > 116) return kFxNoParam;
  return WriteMem(elem::kEffect, uint32_t(unit), uint32_t(pos - 69), value, mask);
}

// Like the setter above, a direct write: the closest point and the time distances are not worked
// out again.
int CEffectDisp::SetAdopHiddenParamData(int unit, int pos, int32_t value, DirtyMask mask) {
  if (pos < 117 || pos > 130) return kFxNoParam;
  return WriteMem(elem::kEffect, uint32_t(unit), uint32_t(pos - 85), value, mask);
}

int CEffectDisp::SetFrotHiddenParamData(int unit, int value, DirtyMask mask) {
  return WriteMem(elem::kEffect, uint32_t(unit), 45, value, mask);
}

// Rescales the tempo-dependent values in a snapshot and stores them. UpdateMemory writes parameter
// words but not the tempo, which is why the tempo has its own write afterwards; if either fails,
// the call reports it.
int CEffectDisp::SetBPMData(int unit, int32_t bpm, DirtyMask mask) {
  FX_PRM b;
  SetPrmBuf(unit, &b);
  const int r = UpdateTempoData(unit, bpm, &b);
  if (r != kFxOk) return r;
  int result = UpdateMemory(unit, &b, mask);
  if (WriteMem(elem::kEffect, uint32_t(unit), kPrmEffectBPM, b.bpm, mask) != kFxOk)
    result = kFxWriteFailed;
  return result;
}

int CEffectDisp::SetAutoTimeData(int unit, int type, int pos, int32_t time, DirtyMask mask) {
  // Keeps the 27 bits that the two words can hold.
  const int64_t t = int64_t(uint32_t(time)) & ((1 << 27) - 1);
  if (pos == 103) {
    if (type != 62) return kFxNoParam;
    // The current word is read first so that the trigger in bit 13 stays as it is. Both words are
    // written even if the first write fails.
    const int32_t cur = ReadParam(mTable, elem::kEffect, unit, 43);
    int r = WriteMem(elem::kEffect, uint32_t(unit), 43,
                     int32_t((cur & 0x2000) | ((t >> 14) & 0x1FFF)), mask);
    if (WriteMem(elem::kEffect, uint32_t(unit), 44, int32_t(t & 0x3FFF), mask) != kFxOk)
      r = kFxWriteFailed;
    return r;
  }
  if (pos < 104 || pos > 106 || type != 63) return kFxNoParam;
  FX_PRM b;
  SetPrmBuf(unit, &b);
  // Positions 104, 105 and 106 give the offsets 16, 18 and 20, the same words as parameters 32, 34
  // and 36.
  const int a = 16 + 2 * (pos - 104);
  // Only the first of the three times shares its word with the trigger, so only there is bit 13
  // preserved.
  StoreTime(&b, a, t, pos == 104);
  // Must follow the store: it reads the new time from the buffer and brings the other two times
  // and the closest point in line before everything is saved.
  UpdateAdopDispPrmData(unit, a, &b);
  return UpdateMemory(unit, &b, mask);
}

// Changes a value by a step: reads the current one, adds delta and uses the normal setter, so that
// the same rules apply as for an absolute value.
int CEffectDisp::SetParam2(int unit, int pos, int32_t delta, DirtyMask mask) {
  const int type = (unit >= 0 && unit < kNumUnits) ? UnitType(mTable, unit) : -1;
  if (!mTable || !TypeRow(type)) return kFxBadType;
  FX_PRMINFO info;
  if (pos >= 0 && pos < 64) {
    const int r = GetMainParam(unit, type, pos, &info, kFxValue);
    if (r != kFxOk && r != kFxBadType) return r;
    // Added in 64 bits. UpdateDispPrmData limits the result, so a step past either end stops
    // there.
    return SetMainParam(unit, type, pos, int32_t(int64_t(info.value) + delta), mask);
  }
  switch (pos) {
    case 64:
    case 65:
    case 66:
    case 67:
    case 72:
    case 79:
    case 81:
    case 82:
    case 83:
    case 85: {
      SubPlace s;
      if (!SubPlaceOf(type, pos, &s)) return kFxNoParam;
      const uint32_t ch = s.element == elem::kBackupKeySelect ? 0 : uint32_t(unit);
      // The stored word is used and not the displayed value; for the positions allowed here both
      // are the same number.
      const int32_t cur = ReadParam(mTable, s.element, ch, s.param);
      return SetSubParam(unit, type, pos, int32_t(int64_t(cur) + delta), mask);
    }
    default:
      return kFxNoParam;
  }
}

// Switches a parameter on or off. A value that is neither 0 nor 1 is not a switch state and is
// left alone: with 5 stored, on = 1 writes 5 again.
int CEffectDisp::SetParam3(int unit, int pos, int32_t on, DirtyMask mask) {
  const int type = (unit >= 0 && unit < kNumUnits) ? UnitType(mTable, unit) : -1;
  if (!mTable || !TypeRow(type)) return kFxBadType;
  int32_t cur;
  bool main = pos >= 0 && pos < 64;
  if (main) {
    FX_PRMINFO info;
    const int r = GetMainParam(unit, type, pos, &info, kFxValue);
    if (r != kFxOk) return r;
    cur = info.value;
  } else {
    switch (pos) {
      case 65:
      case 67:
      case 72:
      case 79:
      case 81:
      case 82:
      case 83:
      case 85: {
        SubPlace s;
        if (!SubPlaceOf(type, pos, &s)) return kFxNoParam;
        cur = ReadParam(mTable, s.element, s.element == elem::kBackupKeySelect ? 0 : uint32_t(unit),
                        s.param);
        break;
      }
      default:
        return kFxNoParam;
    }
  }
  int32_t v = cur;
  if (on == 1 && cur == 0)
    v = 1;
  else if (on == 0 && cur == 1)
    v = 0;
  return main ? SetMainParam(unit, type, pos, v, mask) : SetSubParam(unit, type, pos, v, mask);
}

// ---- change flags --------------------------------------------------------------------

int CEffectDisp::MainDirtyParams(int type, int a, uint32_t* params, bool* freeze) const {
  // Lists the memory parameters whose change flags stand for one position and returns how many
  // there are, 1 or 2. For a two-word value both are named, whichever half was asked about.
  const uint16_t e = CtlEntry(type, a);
  const FxCtlRow* row = CtlRowOf(type, a);
  *freeze = false;
  params[0] = uint32_t(a) + kPrmEffectParam1;
  if (e >= kRowFrzStart && e <= kRowFrzLoop) {
    *freeze = true;
    params[1] = params[0] + 1;
    return 2;
  }
  // The first word lies just before this one.
  if (IsSecondWordEntry(e)) {
    params[1] = params[0] - 1;
    return 2;
  }
  if (row && row->max >= 16384) {
    params[1] = params[0] + 1;
    return 2;
  }
  return 1;
}

namespace {
// Memory places behind a sub-position for the change-flag calls.
// kind: 0 get/set/reset, 1 get/reset only, 2 get only.
bool SubDirtyPlaces(int type, int pos, uint32_t* element, uint32_t* first, uint32_t* last,
                    int* kind) {
  *kind = 0;
  *element = elem::kEffect;
  auto one = [&](uint32_t e, uint32_t p) {
    *element = e;
    *first = *last = p;
    return true;
  };
  switch (pos) {
    case 64:
      return one(elem::kEffect, 48);
    case 65:
      return one(elem::kEffect, 52);
    case 66:
      return one(elem::kEffect, 50);
    case 67:
      return one(elem::kBackupEffect, 0);
    case 69:
    case 70:
    case 71:
      *kind = 1;
      // Positions 69, 70 and 71 are parameters 2, 3 and 4 of the backup element.
      return one(elem::kBackupEffect, uint32_t(pos - 67));
    case 72:
    case 93:
      return one(elem::kBackupKeySelect, 10);
    case 81:
    case 82:
    case 83:
      return one(elem::kEffect, uint32_t(45 + pos - 81));
    case 85:
      return one(elem::kBackupEffect, 6);
    case 87:
    case 88:
      return one(elem::kEffect, 42);
    // Covers a range of parameters, so it can be read as one combined flag but not set or reset.
    case 89:
      *kind = 2;
      *first = 16;
      *last = 39;
      return true;
    case 94:
    case 95:
    case 96:
      return one(elem::kEffect, type == 62 ? 32 : 24);
    case 97:
      return one(elem::kEffect, type == 62 ? 43 : 32);
    case 98:
      return one(elem::kEffect, type == 62 ? 35 : 26);
    case 102:
      return one(elem::kEffect, 25);
    case 107:
    case 108:
    case 114:
    case 130:
    case 131:
      return one(elem::kEffect, 45);
    case 112:
    case 128:
      return one(elem::kEffect, 43);
    case 113:
    case 129:
      return one(elem::kEffect, 44);
    case 115:
      return one(elem::kEffect, 46);
    case 116:
      return one(elem::kEffect, 47);
    case 127:
      return one(elem::kEffect, 42);
    default:
      // Positions 117 to 126 are parameters 32 to 41; the cases above continue the row with 127 to
      // 130.
      if (pos >= 117 && pos <= 126) return one(elem::kEffect, uint32_t(32 + pos - 117));
      return false;
  }
}
}  // namespace

int CEffectDisp::GetParamDirty(int unit, int pos, DirtyMask mask, uint8_t clear) {
  const int type = (unit >= 0 && unit < kNumUnits) ? UnitType(mTable, unit) : -1;
  if (!mTable || !TypeRow(type)) return kFxBadType;
  // Main positions end at 31 here, not at 63. Those from 32 to 63 have no place in SubDirtyPlaces
  // and come back as kFxNoParam.
  return pos >= 0 && pos < 32 ? GetMainParamDirty(unit, type, pos, mask, clear)
                              : GetSubParamDirty(unit, type, pos, mask, clear);
}

int CEffectDisp::GetMainParamDirty(int unit, int type, int pos, DirtyMask mask, uint8_t clear) {
  const FxTypeRow* t = TypeRow(type);
  if (!t) return kFxBadType;
  const int a = DispToAdrOfs(type, pos);
  if (a == kNoPos || a >= t->numParams) return kFxNoParam;
  uint32_t params[2];
  bool freeze;
  const int n = MainDirtyParams(type, a, params, &freeze);
  CElement* el = Elem(mTable, elem::kEffect);
  if (!el) return kFxWriteFailed;
  // One changed word is enough for the whole value. The freeze points START, END and LOOP are read
  // without clearing, even when clear is set, so their flags remain until they are reset
  // explicitly.
  int any = 0;
  for (int i = 0; i < n; ++i)
    any |= el->GetIndParamDirty(uint32_t(unit), params[i], mask, freeze ? 0 : clear);
  return any ? 1 : 0;
}

int CEffectDisp::GetSubParamDirty(int unit, int type, int pos, DirtyMask mask, uint8_t clear) {
  uint32_t element, first, last;
  int kind;
  if (!SubDirtyPlaces(type, pos, &element, &first, &last, &kind)) return kFxNoParam;
  CElement* el = Elem(mTable, element);
  if (!el) return kFxWriteFailed;
  const uint32_t ch = element == elem::kBackupKeySelect ? 0 : uint32_t(unit);
  int any = 0;
  for (uint32_t p = first; p <= last; ++p) any |= el->GetIndParamDirty(ch, p, mask, clear);
  return any ? 1 : 0;
}

// Sets or resets the flags behind one position. Both words of a wide main parameter are handled
// together, so that a later query does not find half of the value still marked.
int CEffectDisp::ChangeParamDirty(int unit, int type, int pos, DirtyMask mask, bool set) {
  const FxTypeRow* t = TypeRow(type);
  if (!mTable || !t) return kFxBadType;
  uint32_t params[2];
  uint32_t element = elem::kEffect;
  int n = 0;
  if (pos >= 0 && pos < 32) {
    const int a = DispToAdrOfs(type, pos);
    if (a == kNoPos || a >= t->numParams) return kFxNoParam;
    bool freeze;
    n = MainDirtyParams(type, a, params, &freeze);
  } else {
    // Kind 0 may be set and reset, kind 1 only reset (see SubDirtyPlaces).
    uint32_t first, last;
    int kind;
    if (!SubDirtyPlaces(type, pos, &element, &first, &last, &kind) || (set ? kind != 0 : kind == 2))
      return kFxNoParam;
    // One parameter is enough: the kinds that get this far have the same first and last.
    params[0] = first;
    n = 1;
  }
  CElement* el = Elem(mTable, element);
  if (!el) return kFxWriteFailed;
  const uint32_t ch = element == elem::kBackupKeySelect ? 0 : uint32_t(unit);
  int r = kFxOk;
  for (int i = 0; i < n; ++i) {
    const MemStatus st = set ? el->SetIndParamDirty(ch, params[i], mask)
                             : el->ResetIndParamDirty(ch, params[i], mask);
    if (st < 0) r = kFxWriteFailed;
  }
  return r;
}

int CEffectDisp::SetMainParamDirty(int unit, int type, int pos, DirtyMask mask) {
  return pos >= 0 && pos < 32 ? ChangeParamDirty(unit, type, pos, mask, true) : kFxNoParam;
}

int CEffectDisp::SetSubParamDirty(int unit, int type, int pos, DirtyMask mask) {
  return pos >= 64 ? ChangeParamDirty(unit, type, pos, mask, true) : kFxNoParam;
}

int CEffectDisp::ResetMainParamDirty(int unit, int type, int pos, DirtyMask mask) {
  return pos >= 0 && pos < 32 ? ChangeParamDirty(unit, type, pos, mask, false) : kFxNoParam;
}

int CEffectDisp::ResetSubParamDirty(int unit, int type, int pos, DirtyMask mask) {
  return pos >= 64 ? ChangeParamDirty(unit, type, pos, mask, false) : kFxNoParam;
}

namespace {
// The type -1 for a missing table or a bad unit has no type row, which is what the two callers
// test.
int UnitTypeOrBad(ElementTable table, int unit) {
  return (table && unit >= 0 && unit < kNumUnits) ? UnitType(table, unit) : -1;
}
}  // namespace

int CEffectDisp::SetParamDirty(int unit, int pos, DirtyMask mask) {
  const int type = UnitTypeOrBad(mTable, unit);
  if (!TypeRow(type)) return kFxBadType;
  // Positions 32 to 63 go to the main call and are refused there.
  return pos >= 0 && pos < 64 ? SetMainParamDirty(unit, type, pos, mask)
                              : SetSubParamDirty(unit, type, pos, mask);
}

int CEffectDisp::ResetParamDirty(int unit, int pos, DirtyMask mask) {
  const int type = UnitTypeOrBad(mTable, unit);
  if (!TypeRow(type)) return kFxBadType;
  return pos >= 0 && pos < 64 ? ResetMainParamDirty(unit, type, pos, mask)
                              : ResetSubParamDirty(unit, type, pos, mask);
}

// ---- writing ---------------------------------------------------------------------------

int CEffectDisp::UpdateMemory(int unit, const FX_PRM* b, DirtyMask mask) {
  // Writes the block back to the unit and raises the caller's change flags for words that really
  // changed. It carries on after a refused word, so a failure can leave the block partly stored.
  CElement* el = Elem(mTable, elem::kEffect);
  const FxTypeRow* t = TypeRow(b->type);
  if (!el || !t) return kFxWriteFailed;
  int r = kFxOk;
  const int n = std::min<int>(t->numParams, kNumOffsets);
  for (int i = 0; i < n; ++i) {
    // An unchanged word does not return kMemNoError and therefore raises none of the flags below.
    const MemStatus s = el->SetIndParam(uint32_t(unit), kPrmEffectParam1 + i, b->prm[i], kDirtyAll);
    if (s == kMemNoError) {
      const bool second = IsSecondWordEntry(CtlEntry(b->type, i)) && i > 0;
      // Changes to a second word are flagged at the first. Offset 6, the low half of the pair at
      // 5, gives 6 + 15 = 21, the parameter of offset 5, and the line for wide rows then adds 22.
      const uint32_t holder = uint32_t(i) + (second ? 15 : 16);
      el->SetIndParamDirty(uint32_t(unit), holder, mask);
      const FxCtlRow* row = CtlRowOf(b->type, i);
      if (row && row->max >= 16384) el->SetIndParamDirty(uint32_t(unit), holder + 1, mask);
    } else if (!Accepted(s)) {
      r = kFxWriteFailed;
    }
  }
  auto hidden = [&](int a) {
    if (!Accepted(el->SetIndParamAndDirty(uint32_t(unit), kPrmEffectParam1 + a, b->prm[a], mask)))
      r = kFxWriteFailed;
  };
  if (b->type == 49)
    for (int a = 29; a <= 31; ++a) hidden(a);
  else if (b->type == 57) {
    // Offsets 11 and 12 hold the remembered values that the type 57 rule in UpdateDispPrmData
    // compares with at the next edit; unsaved, the link between its two parameters would work from
    // old numbers.
    hidden(11);
    hidden(12);
  } else if (b->type == 63) {
    // The AUTO DOPPLER times and closest point lie beyond the type's
    // parameter count; they are kept in memory so the hidden positions read them.
    for (int a = 16; a <= 21; ++a) hidden(a);
    hidden(26);
    hidden(27);
  }
  return r;
}

int CEffectDisp::InitTempoPrmBase(int unit) {
  // Copies the unit's current values and tempo to the backup element, the base from which
  // UpdateTempoData rescales. A failed word does not stop the rest.
  int r = kFxOk;
  for (int i = 0; i < kNumOffsets; ++i)
    if (WriteMem(elem::kBackupEffect, uint32_t(unit), kPrmTempoBase1 + i,
                 ReadParam(mTable, elem::kEffect, unit, kPrmEffectParam1 + i),
                 kDirtyNoSend) != kFxOk)
      r = kFxWriteFailed;
  if (WriteMem(elem::kBackupEffect, uint32_t(unit), kPrmTempoBaseBPM,
               ReadParam(mTable, elem::kEffect, unit, kPrmEffectBPM), kDirtyNoSend) != kFxOk)
    r = kFxWriteFailed;
  return r;
}

// Couples the values at first and first + 1 while the switch at first + 2 is 1. Turning the switch
// on copies the first value to the second; after that a change to either is copied to the other.
void CEffectDisp::LinkDiv(int a, int first, FX_PRM* b) {
  const int link = first + 2;
  if ((b->prm[link] & 0x3FFF) != 1) return;
  if (a == first || a == link)
    b->prm[first + 1] = b->prm[first];
  else if (a == first + 1)
    b->prm[first] = b->prm[first + 1];
}

// Applies one change to the buffer together with all that follows from it. The order matters:
// limit the value, leave if nothing changed, handle tempo, apply the rules that may still alter
// the value, store it, then apply the rules that read the stored result. The memory parameters
// themselves are written later, by UpdateMemory.
int CEffectDisp::UpdateDispPrmData(int unit, int a, int32_t value, FX_PRM* b) {
  const int type = b->type;
  const FxTypeRow* t = TypeRow(type);
  if (!t) return kFxBadType;
  if (a < 0 || a >= t->numParams || a >= kNumOffsets) return kFxNoParam;
  uint16_t r = CtlEntry(type, a);
  int a1 = a;
  bool two;
  const FxCtlRow* row;
  // A second word is redirected to its first, so the pair is handled as one value and the rules
  // below need to know only the first offset.
  if (IsSecondWordEntry(r)) {
    if (a == 0) return kFxNoParam;
    a1 = a - 1;
    r = CtlEntry(type, a1);
    row = CtlRowOf(type, a1);
    two = true;
  } else {
    row = CtlRowOf(type, a);
    two = row && row->max >= 16384;
  }
  if (!row) return kFxNoParam;
  const bool high = HighRate(mTable);
  const bool freezeRow = type == 41 && IsFreezeEntry(r);
  const int32_t limit = freezeRow ? (high ? 262000 : 131000) : row->max;
  int64_t v = std::max<int64_t>(0, std::min<int64_t>(value, limit));
  int64_t cur = LoadWords(b, a1, two);
  // Compared as it is displayed: setting the capped value that is on show is no change and must
  // not start the rules.
  if (freezeRow && !high && cur > 131000) cur = 131000;
  // Leaving here also avoids refreshing the tempo base for a value that stayed the same.
  if (v == cur) return kFxOk;

  // Changing the sync switch derives the notes from the present times. Any other parameter passes
  // through CheckTempoPrm, which may return a different value to store.
  if (t->tempoIndex != kNoTempo) {
    if (r == kRowSync)
      SyncStart(unit, b);
    else
      v = CheckTempoPrm(unit, a1, int32_t(v), b);
  }

  // Type rules on the buffer before the store.
  if (type == 41 && r >= kRowFrzStart && r <= kRowFrzLoop) {
    // The three freeze points sit in the pairs at 5, 7 and 9. They are capped together, since an
    // old point may lie beyond the limit of the current rate.
    const int32_t lim = high ? 262000 : 131000;
    int64_t start = std::min<int64_t>(LoadWords(b, 5, true), lim);
    int64_t end = std::min<int64_t>(LoadWords(b, 7, true), lim);
    int64_t loop = std::min<int64_t>(LoadWords(b, 9, true), lim);
    if (r == kRowFrzStart)
      start = v;
    else if (r == kRowFrzEnd)
      end = v;
    else
      loop = v;
    // Keeps the loop point between start and end, in whichever order these lie. With start 1000
    // and end 5000, a loop of 6000 becomes 5000; with start 5000 and end 1000 it becomes 5000 as
    // well.
    if (start < end)
      loop = std::min(end, std::max(loop, start));
    else
      loop = std::max(end, std::min(loop, start));
    StoreWords(b, 5, start, true);
    StoreWords(b, 7, end, true);
    StoreWords(b, 9, loop, true);
    // The common store below writes v once more, so it has to take over the corrected point, or a
    // loop just moved would be overwritten with the uncorrected value.
    v = r == kRowFrzStart ? start : (r == kRowFrzEnd ? end : loop);
  }
  if (type >= 49 && type <= 51 && (r == kRowLMXovr || r == kRowMHXovr)) {
    // The lower crossover is at lm and the upper at lm + 1. The one being edited pushes the other
    // along so that they do not cross: an upper value of 30 pulls a lower one of 40 down to 30.
    const int lm = type == 49 ? 20 : (type == 50 ? 11 : 12);
    if (r == kRowMHXovr)
      b->prm[lm] = uint16_t(std::min<int64_t>(b->prm[lm] & 0x3FFF, v));
    else
      b->prm[lm + 1] = uint16_t(std::max<int64_t>(b->prm[lm + 1] & 0x3FFF, v));
  }
  if (type == 49) {
    // The compressor threshold may lie at most 120 steps above the limiter threshold, and the
    // edited one moves the other. Setting it to 300 with the limiter at 100 raises the limiter to
    // 180.
    if (r == kRowCmpThre && (b->prm[14] & 0x3FFF) + 120 <= v)
      b->prm[14] = uint16_t(v - 120);
    else if (r == kRowLimThre && (b->prm[8] & 0x3FFF) >= v + 120)
      b->prm[8] = uint16_t(v + 120);
  }

  StoreWords(b, a1, v, two);

  // A change at offset 5 also raises the display flag of the type's first parameter, whose own
  // value has not changed.
  if (type >= 58 && type <= 60 && a1 == 5) {
    if (CElement* el = Elem(mTable, elem::kEffect))
      el->SetIndParamDirty(uint32_t(unit), kPrmEffectParam1, kDirtyDisplayBit);
  }

  // Type rules after the store.
  switch (type) {
    case 54:
      // Offset 12 links two groups of five, 0 to 4 and 6 to 10. Switching the link on copies the
      // first group over the second; from then on an edit in either group is copied to its
      // counterpart.
      if (a1 == 12 && (b->prm[12] & 0x3FFF) == 1) {
        for (int i = 0; i <= 4; ++i) b->prm[i + 6] = b->prm[i];
      } else if ((b->prm[12] & 0x3FFF) == 1) {
        if (a1 >= 0 && a1 <= 4)
          b->prm[a1 + 6] = b->prm[a1];
        else if (a1 >= 6 && a1 <= 10)
          b->prm[a1 - 6] = b->prm[a1];
      }
      break;
    case 56: {
      // While offset 20 is 2 or 3, offset 21 may not be below 72, so a change to either one checks
      // the pair.
      if ((a1 == 20 || a1 == 21) && ((b->prm[20] & 0x3FFF) == 2 || (b->prm[20] & 0x3FFF) == 3) &&
          (b->prm[21] & 0x3FFF) <= 71)
        b->prm[21] = 72;
      const int rate = RateCode(mTable);
      // The listed frequency offsets have a top that depends on the rate: 136 for rate codes 2 and
      // 3, 124 for 0 and 1.
      for (int i = 0; i < 6; ++i)
        if (fx_wrenFreqOffsets[i] == a1) {
          if (rate == 2 || rate == 3)
            b->prm[a1] = uint16_t(std::min(b->prm[a1] & 0x3FFF, 136));
          else if (rate == 0 || rate == 1)
            b->prm[a1] = uint16_t(std::min(b->prm[a1] & 0x3FFF, 124));
        }
      break;
    }
    case 57:
      if (a1 == 1 || a1 == 5 || a1 == 10) {
        // Offset 12 keeps the sum of offsets 1 and 5, offset 11 the last value of offset 1, and
        // offset 10 is the switch that holds the sum. With 100 and 200 the sum is 300; if the
        // switch is then on, moving offset 1 to 150 sets offset 5 to 150.
        const int rec = b->prm[1] & 0x3FFF;
        const int repr = b->prm[5] & 0x3FFF;
        if ((b->prm[10] & 0x3FFF) == 0) {
          b->prm[12] = uint16_t((rec + repr) & 0x3FFF);
          b->prm[11] = uint16_t(rec);
        } else {
          const int s = std::max(0, std::min(1140, (b->prm[12] & 0x3FFF) - rec));
          // If offset 1 has not moved, the edit came from offset 5 or the switch. An offset 5 that
          // no longer fits the sum, say 180 instead of 150, turns the switch off.
          if (rec != (b->prm[11] & 0x3FFF))
            b->prm[5] = uint16_t(s);
          else if (repr != s)
            b->prm[10] = 0;
          // Remembered for the next edit, which uses it to tell which of the two values moved.
          b->prm[11] = uint16_t(rec);
        }
      }
      break;
    case 62:
      UpdateErxDispPrmData(unit, a1, b);
      break;
    case 63:
      UpdateAdopDispPrmData(unit, a1, b);
      break;
    case 64:
      UpdateFrotDispPrmData(unit, a1, b);
      break;
    default:
      break;
  }
  return kFxOk;
}

// ---- tempo -------------------------------------------------------------------------------

void CEffectDisp::SyncStart(int unit, FX_PRM* b) {
  // Works out the note value that matches each time or speed at the present tempo and saves these
  // times with the tempo as the new base.
  const FxTypeRow* t = TypeRow(b->type);
  if (!t) return;
  const int n = std::min<int>(t->numParams, kNumOffsets);
  for (int i = 0; i < n; ++i) {
    // The high byte tells the role of the parameter, the low byte the offset of its partner: the
    // note for a time, the time for a note.
    const uint16_t e = TempoEntry(b->type, i);
    const int code = e >> 8;
    const int partner = e & 0xFF;
    if (code != kTempoDelay1 && code != kTempoDelay2 && code != kTempoMod1 && code != kTempoMod2)
      continue;
    const bool two = code == kTempoDelay2 || code == kTempoMod2;
    const int64_t v = LoadWords(b, i, two);
    // The delay codes come before the modulation codes, so this comparison picks the conversion.
    const int note = (code <= kTempoDelay2) ? dlyToNote(v, b->bpm) : modToNote(v, b->bpm);
    if (partner < kNumOffsets) b->prm[partner] = uint16_t(note);
    WriteMem(elem::kBackupEffect, uint32_t(unit), kPrmTempoBase1 + i, b->prm[i], kDirtyAll);
    if (two && i + 1 < kNumOffsets)
      WriteMem(elem::kBackupEffect, uint32_t(unit), kPrmTempoBase1 + i + 1, b->prm[i + 1],
               kDirtyAll);
  }
  WriteMem(elem::kBackupEffect, uint32_t(unit), kPrmTempoBaseBPM, b->bpm, kDirtyAll);
}

// Keeps a time or speed and its note in step while sync is on, and makes the current values the
// new tempo base. The returned value is the one to store, because a delay note may be limited on
// the way.
int32_t CEffectDisp::CheckTempoPrm(int unit, int a, int32_t value, FX_PRM* b) {
  const FxTypeRow* t = TypeRow(b->type);
  if (!t) return value;
  bool hasSync;
  const bool sync = SyncValue(b->type, b, &hasSync) != 0;
  const uint16_t e = TempoEntry(b->type, a);
  const int code = e >> 8;
  const int partner = e & 0xFF;
  const int64_t bpm = b->bpm;
  int64_t v = value;
  auto partnerMax = [&]() -> int64_t {
    const FxCtlRow* row = CtlRowOf(b->type, partner);
    return row ? row->max : 0;
  };
  switch (code) {
    case kTempoDelay1:
    case kTempoDelay2:
      if (sync && partner < kNumOffsets) b->prm[partner] = uint16_t(dlyToNote(v, bpm));
      // Stored already here, ahead of the common store, so that the copy to the base at the end
      // contains the new time.
      StoreWords(b, a, v, code == kTempoDelay2);
      break;
    case kTempoDelayNote1:
    case kTempoDelayNote2:
      // Limits the note before it is turned into a time, and does so whether or not sync is on.
      v = checkTempoRange(1, b, v, ReadParam(mTable, elem::kBackupEffect, unit, kPrmTempoBaseBPM));
      // The resulting time is cut to the partner's own maximum, which the conversion does not
      // know.
      if (sync && partner < kNumOffsets)
        StoreWords(b, partner, std::min(noteToDelay(int(v), bpm), partnerMax()),
                   code == kTempoDelayNote2);
      break;
    case kTempoMod1:
    case kTempoMod2:
      if (sync && partner < kNumOffsets) b->prm[partner] = uint16_t(modToNote(v, bpm));
      StoreWords(b, a, v, code == kTempoMod2);
      break;
    case kTempoModNote1:
    case kTempoModNote2:
      if (sync && partner < kNumOffsets)
        StoreWords(b, partner, std::min(noteToMod(int(v), bpm), partnerMax()),
                   code == kTempoModNote2);
      break;
    default:
      // A parameter without a tempo role leaves before the base is touched.
      if (code < 1 || code > 10) return value;
      break;
  }
  // A later tempo change starts from these saved values and not from times that were already
  // rescaled, so rounding does not pile up over several changes.
  const int n = std::min<int>(t->numParams, kNumOffsets);
  for (int i = 0; i < n; ++i)
    WriteMem(elem::kBackupEffect, uint32_t(unit), kPrmTempoBase1 + i, b->prm[i], kDirtyAll);
  WriteMem(elem::kBackupEffect, uint32_t(unit), kPrmTempoBaseBPM, b->bpm, kDirtyAll);
  return int32_t(v);
}

// Applies a new tempo to the buffer. The times are calculated from the saved base and its tempo B,
// not from the present times in b.
int CEffectDisp::UpdateTempoData(int unit, int32_t bpm, FX_PRM* b) {
  const FxTypeRow* t = TypeRow(b->type);
  if (!t || t->tempoIndex == kNoTempo) return kFxBadType;
  // Takes type and the other fields from the live block and then replaces the words with those of
  // the base.
  FX_PRM base = *b;
  for (int i = 0; i < kNumOffsets; ++i)
    base.prm[i] = uint16_t(ReadParam(mTable, elem::kBackupEffect, unit, kPrmTempoBase1 + i));
  const int64_t B = ReadParam(mTable, elem::kBackupEffect, unit, kPrmTempoBaseBPM);
  const int64_t clamped = std::max<int64_t>(25, std::min<int64_t>(300, bpm));
  // Kept inside the BPM range so that the stored BPM and the rescaled times agree.
  const int64_t nb =
      std::max<int64_t>(25, std::min<int64_t>(300, checkTempoRange(0, &base, clamped, B)));
  bool hasSync;
  const int sync = SyncValue(b->type, b, &hasSync);
  // A type that has a sync switch rescales its times only while the switch is 1; otherwise just
  // the tempo changes. A type without the switch is always rescaled.
  if (hasSync && sync != 1) {
    b->bpm = uint16_t(nb);
    return kFxOk;
  }
  const int n = std::min<int>(t->numParams, kNumOffsets);
  for (int i = 0; i < n; ++i) {
    const int code = TempoEntry(b->type, i) >> 8;
    const FxCtlRow* row = CtlRowOf(b->type, i);
    if (!row) continue;
    switch (code) {
      case kTempoDelay1:
      case kTempoDelay2: {
        const bool two = code == kTempoDelay2;
        // The row's maximum caps the rescaled time before it is split into words.
        StoreWords(b, i, std::min<int64_t>(row->max, bpmToDelay(nb, B, LoadWords(&base, i, two))),
                   two);
        break;
      }
      case kTempoMod1:
      case kTempoMod2: {
        const bool two = code == kTempoMod2;
        StoreWords(b, i, std::min<int64_t>(row->max, bpmToMod(nb, B, LoadWords(&base, i, two))),
                   two);
        break;
      }
      default:
        break;
    }
  }
  b->bpm = uint16_t(nb);
  return kFxOk;
}

// ---- surround-field types --------------------------------------------------------------

int CEffectDisp::ambio_Atan2(int y, int x) {
  // Answering y = 0 first also keeps the division below away from zero, since the larger of the
  // two amounts is then at least 1. Two equal points, 0 and 0, give 180.
  if (y == 0) return x <= 0 ? 180 : 0;
  const int64_t ax = std::abs(int64_t(x));
  const int64_t ay = std::abs(int64_t(y));
  const bool xMajor = ax >= ay;
  // The smaller amount over the larger, in steps of 1/128: y = 1 and x = 2 give index 64. The
  // table covers one eighth of the circle, and the signs and the larger axis choose how its angle
  // is placed.
  const int64_t idx = xMajor ? (ay * 128 / ax) : (ax * 128 / ay);
  const int t = fx_atanTable[std::min<int64_t>(idx, 128)];
  if (x > 0 && y > 0) return xMajor ? t : 90 - t;
  if (x <= 0 && y > 0) return xMajor ? 180 - t : 90 + t;
  if (x < 0 && y < 0) return xMajor ? 180 + t : 270 - t;
  // Left for the remaining case, y below 0 with x at or above 0.
  return xMajor ? 360 - t : 270 + t;
}

void CEffectDisp::UpdateErxDispPrmData(int unit, int a, FX_PRM* b) {
  // Keeps key1 <= key2 <= frm. The word in the additional element holds key2 from the previous
  // edit: if key2 still equals it, one of the other two must have moved.
  if (a >= 20 && a <= 22) {
    const int k = ReadParam(mTable, elem::kEffectAdditional, unit, 0);
    int frm = b->prm[20] & 0x3FFF, key1 = b->prm[21] & 0x3FFF, key2 = b->prm[22] & 0x3FFF;
    // With key2 unchanged, key1 was raised above it and takes key2 along; otherwise key2 was
    // lowered and pulls key1 down.
    if (key2 < key1) {
      if (key2 == k)
        key2 = key1;
      else
        key1 = key2;
    }
    // With key2 unchanged, frm was lowered and cuts both keys; otherwise key2 has just gone up and
    // lifts frm. From frm 50 and key2 30, a key1 of 60 moves all three to 60.
    if (frm < key2) {
      if (key2 == k) {
        key2 = frm;
        key1 = std::min(key1, frm);
      } else {
        frm = key2;
      }
    }
    b->prm[20] = uint16_t(frm);
    b->prm[21] = uint16_t(key1);
    b->prm[22] = uint16_t(key2);
    // Saved as the reference for the next edit.
    WriteMem(elem::kEffectAdditional, uint32_t(unit), 0, key2, kDirtyAll);
    return;
  }
  if (a == 0 || a == 1 || a == 4 || a == 5 || a == 9 || a == 12 || a == 13) {
    const int h = b->prm[9] & 0x3FFF;
    auto halfSize = [](int64_t q) {
      // Fixed point with 16 fraction bits, rounded to nearest. For h = 40, q is 10240 / 20 = 512
      // and the result 28, so positions may lie between 63 - 28 = 35 and 63 + 28 = 91.
      const int64_t x = q * 4480 - 459760;
      return x <= 0 ? int64_t(0) : (x + 32768) >> 16;
    };
    // One of the two directions keeps the full half range of 63: the second when h is 30 or more,
    // the first when it is below. Here 40 - h is at least 11, so the division cannot meet zero.
    int64_t halfLR = 63, halfFR = 63;
    if (h >= 30)
      halfLR = h - 20 > 0 ? halfSize(10240 / (h - 20)) : 63;
    else
      halfFR = halfSize(10240 / (40 - h));
    auto clampPos = [](int64_t p, int64_t half) {
      return std::max(63 - half, std::min(63 + half, p));
    };
    const int64_t srcLR = clampPos(b->prm[0] & 0x3FFF, halfLR);
    const int64_t srcFR = clampPos(b->prm[1] & 0x3FFF, halfFR);
    const int64_t lisLR = clampPos(b->prm[4] & 0x3FFF, halfLR);
    const int64_t lisFR = clampPos(b->prm[5] & 0x3FFF, halfFR);
    // Two points in the same place have no direction between them, so the angles then stay as they
    // were.
    if (srcLR != lisLR || srcFR != lisFR) {
      // At setting 2 the source angle follows the listener. Adding 360 before the last remainder
      // keeps the result within 0 to 359: an angle of 0 gives 630 % 360 = 270.
      if ((b->prm[12] & 0x3FFF) == 2)
        b->prm[2] = uint16_t(
            ((630 - ambio_Atan2(int(lisFR - srcFR), int(lisLR - srcLR))) % 360 + 360) % 360);
      // The same for the listener, with the direction reversed so that it points to the source.
      if ((b->prm[13] & 0x3FFF) == 2)
        b->prm[6] = uint16_t(
            ((630 - ambio_Atan2(int(srcFR - lisFR), int(srcLR - lisLR))) % 360 + 360) % 360);
    }
    return;
  }
  if (a >= 24 && a <= 26) LinkDiv(a, 24, b);
}

// Holds the three times at offsets 16, 18 and 20 together. The additional element remembers how
// far the second and third lie from the first, so that moving the first carries them along.
void CEffectDisp::ambio_setAdopTime(int unit, int a, FX_PRM* b) {
  const int frames = ReadParam(mTable, elem::kSetupTimeReference, 0, kPrmTimeRefFrames);
  const int64_t f = (frames == 4 || frames == 5) ? 25 : 20;
  // Makes the upper limits whole multiples of the step f: 51119980 divides by 20, and 51119980 - 5
  // = 51119975 divides by 25.
  const int64_t cut = f == 25 ? 5 : 0;
  int64_t t0 = LoadTime(b, 16);
  const int64_t t1 = LoadTime(b, 18);
  const int64_t t2 = LoadTime(b, 20);
  if (t0 >= 51120000) t0 = 51119980 - cut;
  const int64_t e1 = ReadParam(mTable, elem::kEffectAdditional, unit, 0);
  const int64_t e2 = ReadParam(mTable, elem::kEffectAdditional, unit, 1);
  const bool wroteT0 = a == 16 || a == 17;
  // With the first time at 1000 and a distance of 500, the third goes to 1500. When another time
  // was edited, the values in the buffer are taken.
  int64_t n2 = wroteT0 ? t0 + e2 : t2;
  int64_t n1 = wroteT0 ? t0 + e1 : t1;
  if (n2 < t0) n2 = t0;
  // The third time lies between the first and one step short of 72000 after it.
  if (n2 > t0 + 72000 - f) n2 = t0 + 72000 - f;
  if (n2 < 0) n2 = 0;
  if (n2 > 51191999) n2 = 51191980 - cut;
  // The second time may lie before or after the first, by up to 720000; the limits of the time
  // range are applied afterwards.
  n1 = std::max(t0 - 720000, std::min(t0 + 720000, n1));
  if (n1 < 0) n1 = 0;
  if (n1 > 51839999) n1 = 51839980 - cut;
  // Written only when a distance has changed. UpdateAdopDispPrmData looks at the change flags of
  // these two words, so an unconditional write would be wasted and a skipped one would hide the
  // change.
  if (t0 + e2 != n2 || t0 + e1 != n1) {
    WriteMem(elem::kEffectAdditional, uint32_t(unit), 0, int32_t(n1 - t0), kDirtyAll);
    WriteMem(elem::kEffectAdditional, uint32_t(unit), 1, int32_t(n2 - t0), kDirtyAll);
  }
  // The first time shares its word with the trigger and keeps bit 13; in the other two that bit is
  // cleared.
  StoreTime(b, 16, t0, true);
  StoreTime(b, 18, n1, false);
  StoreTime(b, 20, n2, false);
}

// Halley's iteration on the absolute value, with the sign put back at the end. It starts at or
// above the root and falls towards it: for 8 it goes from 8 to about 4.09 and on to 2. It stops as
// soon as a step no longer gets smaller.
double CEffectDisp::ambio_cuberoot(double x) {
  if (x == 0 || !std::isfinite(x)) return x == 0 ? 0 : x;
  const double m = std::fabs(x);
  double r = std::max(m, 1.0);
  for (int i = 0; i < 2000; ++i) {
    const double next = r + (m - r * r * r) / (m / r + 2 * r * r);
    if (!(next < r)) break;
    r = next;
  }
  return x < 0 ? -r : r;
}

// Adds one Newton step to the result above. A root of 0 returns early because the step divides by
// its square.
double CEffectDisp::ambio_lcuberoot(double x) {
  const double r = ambio_cuberoot(x);
  if (r == 0) return 0;
  return (2 * r + x / (r * r)) / 3;
}

// Finds the point of the source's path that lies closest to the listener and stores it in offsets
// 26 and 27. The path is the parabola y = k * x * x, turned by phi and moved to px, py.
void CEffectDisp::ambio_setAdopPos(int unit, FX_PRM* b) {
  const double kPi = 3.14159265358979323846;
  const double px = double(b->prm[4] & 0x3FFF) - 3200;
  const double py = double(b->prm[5] & 0x3FFF) - 3200;
  const double phi = (180.0 - double(b->prm[6] & 0x3FFF)) * kPi / 180.0;
  const int c = b->prm[7] & 0x3FFF;
  // The bend runs both ways from the straight path at 64: 72 gives 2^-8 / 200 and 56 the same
  // amount with a minus sign.
  double k = 0;
  if (c == 64)
    k = 0;
  else if (c > 63)
    k = std::pow(2.0, (c - 136) / 8.0) / 200.0;
  else
    k = -std::pow(2.0, (-c - 8) / 8.0) / 200.0;
  const double cs = std::cos(phi), sn = std::sin(phi);
  // Listener (origin) in path coordinates.
  const double qx = -(cs * px + sn * py);
  const double qy = sn * px - cs * py;
  double x = 0, y = 0;
  // On a straight path the nearest point is the foot of the perpendicular. This case has to stand
  // apart because the cubic below divides by k * k.
  if (k == 0) {
    x = qx;
  } else {
    // d/dx of the squared distance: 2k^2 x^3 + (1 - 2k qy) x - qx = 0.
    const double p = (1 - 2 * k * qy) / (2 * k * k);
    const double q = -qx / (2 * k * k);
    const double m = -q / 2;
    // Cardano's formula for x^3 + p x + q = 0: from 0 upwards the real solution comes from real
    // cube roots, below 0 there are three real solutions.
    const double disc = m * m + p * p * p / 27;
    auto dist = [&](double xx) {
      const double dx = xx - qx, dy = k * xx * xx - qy;
      return dx * dx + dy * dy;
    };
    if (disc >= 0) {
      const double w = std::sqrt(disc);
      // Subtracting the root of w - m equals adding the root of m - w, since a cube root changes
      // sign with its argument.
      x = ambio_lcuberoot(m + w) - ambio_lcuberoot(w - m);
    } else {
      const std::complex<double> z(m, std::sqrt(-disc));
      const std::complex<double> u0 = std::pow(z, 1.0 / 3.0);
      // Multiplying by this number turns a cube root by 120 degrees, so the loop visits all three.
      const std::complex<double> w1(-0.5, std::sqrt(3.0) / 2);
      bool found = false;
      double bestD = 0;
      std::complex<double> u = u0;
      for (int i = 0; i < 3; ++i, u *= w1) {
        // The two cube roots of a conjugate pair are conjugates: their sum is real.
        const std::complex<double> cand = u + std::conj(u);
        if (std::fabs(cand.imag()) >= 1e-10) continue;
        const double xc = cand.real();
        const double d = dist(xc);
        // Distances within 1 count as equal; then the smaller coordinate wins.
        if (!found || d < bestD - 1 || (std::fabs(d - bestD) < 1 && xc < x)) {
          x = xc;
          bestD = d;
          found = true;
        }
      }
      if (!found) return;
    }
    y = k * x * x;
  }
  // Turns the point back out of path coordinates. The added 6400 places the listener, the origin,
  // at 6400 in both directions.
  const double X = cs * x - sn * y + px + 6400;
  const double Y = sn * x + cs * y + py + 6400;
  auto toWord = [](double v) {
    // Converting a value that is not finite to an integer is undefined, so it becomes 0. Others
    // are limited to the 14 bits of a word and lose their fraction.
    if (!std::isfinite(v)) return uint16_t(0);
    return uint16_t(std::max(0.0, std::min(16383.0, v)));
  };
  b->prm[26] = toWord(X);
  b->prm[27] = toWord(Y);
}

void CEffectDisp::UpdateAdopDispPrmData(int unit, int a, FX_PRM* b) {
  // Has to run first: the test below reads flags that this call raises when a distance changes.
  if (a >= 16 && a <= 21) ambio_setAdopTime(unit, a, b);
  if (a == 16 || a == 17) {
    // Moving the first time alone shifts all three equally and leaves the closest point as it is.
    // It is worked out again only if a distance carries the change flag, which is read without
    // clearing.
    CElement* add = Elem(mTable, elem::kEffectAdditional);
    if (add && (add->GetIndParamDirty(uint32_t(unit), 0, 2, 0) ||
                add->GetIndParamDirty(uint32_t(unit), 1, 2, 0)))
      ambio_setAdopPos(unit, b);
  }
  // The start point, angle and bend shape the path directly, and the second and third times are
  // treated alike.
  switch (a) {
    case 0:
    case 4:
    case 5:
    case 6:
    case 7:
    case 18:
    case 19:
    case 20:
    case 21:
      ambio_setAdopPos(unit, b);
      break;
    default:
      break;
  }
  if (a >= 12 && a <= 14) LinkDiv(a, 12, b);
}

void CEffectDisp::UpdateFrotDispPrmData(int unit, int a, FX_PRM* b) {
  if (a == 0 || a == 1) {
    const int stepIndex = b->prm[1] & 0x3FFF;
    // Keeps the lookup within the step table's 11 indexes.
    if (stepIndex <= 10) {
      const int s = fx_frotDegStep[stepIndex];
      // Adding half a step before cutting rounds to the nearest step, and the remainder wraps a
      // full turn. With a step of 15, 352 becomes 359 and then 345, while 353 becomes 360, which
      // wraps to 0.
      const int d = (s / 2 + (b->prm[0] & 0x3FFF)) % 360;
      b->prm[0] = uint16_t(d - d % s);
    }
  }
  // Offsets 26 and 27 are the coupled pair and 28 is their switch.
  if (a >= 26 && a <= 28) LinkDiv(a, 26, b);
}
