/*
 * Writes starting values into the elements of the table it is given. mem_SetDefault runs the
 * factory steps for names, remote banks, user keys and MIDI tables; mem_ProcessInitially clears
 * run-time state such as solo. Both rest on small helpers that turn text, port names and remote
 * messages into single parameter writes. The one state shared between calls is the lock code,
 * which the password step reads when it runs, so a replacement code must be set before that. In
 * mem_ProcessInitially the reset of non-backup elements runs last and wins over earlier steps on
 * those elements.
 */
#include "model/FactoryDefaults.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "model/ElementIds.h"
#include "model/MemUtil.h"
#include "model/data/FactoryTables.h"

namespace {

// Guards gLockCode. Both accessors hold it, and the getter returns a copy, so no caller keeps a
// reference to the string.
std::mutex gLockCodeMutex;
// Must stay exactly four characters long, because setDefault_OpeLockPassword reads indexes 0 to 3
// without checking the length.
std::string gLockCode = "0000";

// Writes `count` characters of text (blank padded) from parameter `first`.
void WriteText(CElement* el, uint32_t channel, uint32_t first, const char* text, uint32_t count,
               bool dirty = false) {
  // Text longer than count is cut off without a terminator; shorter text is filled with blanks.
  // The int8_t cast stores characters above 127 as negative values.
  const size_t len = std::strlen(text);
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t c = i < len ? int8_t(text[i]) : ' ';
    if (dirty)
      el->SetIndParamAndDirty(channel, first + i, c, kDirtyAll);
    else
      el->SetIndParam(channel, first + i, c, kDirtyAll);
  }
}

// One port name element: short names (4 characters) and long names (16).
template <class ShortFn, class LongFn>
void WritePortNames(ElementTable table, uint32_t element, uint32_t count, ShortFn shortName,
                    LongFn longName) {
  CElement* el = table[element];
  char buf[32];
  for (uint32_t ch = 0; ch < count; ++ch) {
    // The formatters get a number counted from 1 while channels count from 0. The short name fills
    // parameters 0 to 3 and the long name 4 to 19; WriteText pads both.
    shortName(ch + 1, buf);
    WriteText(el, ch, 0, buf, 4);
    longName(ch + 1, buf);
    WriteText(el, ch, 4, buf, 16);
  }
}

// Keeps the name at four characters by giving up the dash for two digits: 9 gives "S1-9" and 10
// gives "S110".
void SlotShort(uint32_t n, char* buf) {
  if (n < 10)
    std::snprintf(buf, 32, "S1-%u", n);
  else
    std::snprintf(buf, 32, "S1%02u", n);
}

// Gives all channels of an element the plain default of each parameter, so values that differ per
// channel must be written after it.
void AllDefaults(CElement* el) {
  for (uint32_t p = 0; p < el->GetNumParams(); ++p) {
    const int32_t d = el->GetIndParamDefault(p);
    for (uint32_t c = 0; c < el->GetNumChannels(); ++c) el->SetIndParam(c, p, d, kDirtyAll);
  }
}

// A remote format: the message words from position 0, then 258 and 257s.
void WriteFormat(CElement* el, uint32_t channel, uint32_t first,
                 std::initializer_list<int32_t> words) {
  // Fills all 16 positions first and then lays the words over them, so nothing of an older message
  // survives. Four words replace positions 0 to 3 and leave 257 in 4 to 15; an empty list leaves
  // 258 and fifteen 257s. A list must not exceed 16 words, as the array has no bounds check.
  int32_t format[16];
  format[0] = 258;
  for (int i = 1; i < 16; ++i) format[i] = 257;
  int i = 0;
  for (int32_t w : words) format[i++] = w;
  for (uint32_t k = 0; k < 16; ++k) el->SetIndParam(channel, first + k, format[k], kDirtyAll);
}

}  // namespace

std::string mem_OperationLockFactoryCode() {
  std::lock_guard<std::mutex> lock(gLockCodeMutex);
  return gLockCode;
}

void mem_SetOperationLockFactoryCode(const std::string& code) {
  if (code.size() != 4) return;
  // The whole code is checked before the lock is taken, so a rejected code leaves the previous one
  // in place.
  for (char c : code)
    if (c < '0' || c > '9') return;
  std::lock_guard<std::mutex> lock(gLockCodeMutex);
  gLockCode = code;
}

void setDefault_Preference(ElementTable table) {
  for (const PreferenceDefault& p : gPreferenceDefaults)
    table[elem::kSetupPreference]->SetIndParam(p.channel, 0, p.value, kDirtyAll);
}

void setDefault_InPortName(ElementTable table) {
  // The format adds a blank for one digit so that the short name is always four characters: 9
  // gives "AD9 " and 16 gives "AD16".
  WritePortNames(
      table, 155, 16,
      [](uint32_t n, char* b) { std::snprintf(b, 32, n < 10 ? "AD%u " : "AD%u", n); },
      [](uint32_t n, char* b) { std::snprintf(b, 32, "AD IN %u", n); });
  WritePortNames(table, 156, 16, SlotShort,
                 [](uint32_t n, char* b) { std::snprintf(b, 32, "Slot1 CH%u IN", n); });
  // Two channels only: number 1 is the left side and 2 the right.
  WritePortNames(
      table, 157, 2, [](uint32_t n, char* b) { std::snprintf(b, 32, "2D %c", n == 1 ? 'L' : 'R'); },
      [](uint32_t n, char* b) { std::snprintf(b, 32, "2TR IN Dig %c", n == 1 ? 'L' : 'R'); });
}

void setDefault_OutPortName(ElementTable table) {
  WritePortNames(table, 159, 16, SlotShort,
                 [](uint32_t n, char* b) { std::snprintf(b, 32, "Slot1 CH%u OUT", n); });
  WritePortNames(
      table, 160, 4, [](uint32_t n, char* b) { std::snprintf(b, 32, "OMN%u", n); },
      [](uint32_t n, char* b) { std::snprintf(b, 32, "OMNI OUT %u", n); });
  WritePortNames(
      table, 161, 2, [](uint32_t n, char* b) { std::snprintf(b, 32, "2D %c", n == 1 ? 'L' : 'R'); },
      [](uint32_t n, char* b) { std::snprintf(b, 32, "2TR OUT Dig %c", n == 1 ? 'L' : 'R'); });
}

// Fills one of the four remote banks: its title, then names and three message formats for 16
// channels, then the latch switch. A bank above 3 is ignored.
void setDefault_RemoteUDEFBank(ElementTable table, uint32_t bank) {
  if (bank > 3) return;
  CElement* banks = table[elem::kSetupRemoteUDFBank];
  CElement* names = table[elem::kSetupRemoteUDFBCName];
  CElement* forms = table[elem::kSetupRemoteUDFBDForm];
  static const char* const kTitles[3] = {"General MIDI 1  ", "General MIDI 2  ",
                                         "ZQ Parameter 1  "};
  // Titles are 16 characters and take parameters 0 to 15 of the bank, which leaves 16 for the
  // latch switch written at the end.
  WriteText(banks, bank, 0, bank < 3 ? kTitles[bank] : gRemoteDawTitle, 16);
  char buf[32];
  for (int32_t n = 0; n < 16; ++n) {
    // Banks lie one after another in the name and format elements: bank 2 with n = 5 is channel
    // 37.
    const uint32_t ch = bank * 16 + uint32_t(n);
    // MIDI control change status for channel n + 1: 176 for the first channel, 191 for the
    // sixteenth.
    const int32_t status = 176 + n;
    switch (bank) {
      case 0:
      case 1:
      case 2: {
        const char* prefix = bank == 2 ? "ZQ" : "GM";
        std::snprintf(buf, 32, n + 1 < 10 ? "%s%d " : "%s%d", prefix, n + 1);
        WriteText(names, ch, 0, buf, 4);
        char head[16];
        std::snprintf(head, sizeof head, "%s-CH%d", prefix, n + 1);
        // The left part is padded to 8 characters and the right part is 8 long, so bank 0 yields
        // exactly 16: "GM-CH1  VOLUME  ".
        std::snprintf(buf, 32, "%-8s%s", head, bank == 1 ? "EFFECT1 " : "VOLUME  ");
        WriteText(names, ch, 4, buf, 16);
        break;
      }
      default:
        std::snprintf(buf, 32, n + 1 < 10 ? "CH%d " : "CH%d", n + 1);
        WriteText(names, ch, 0, buf, 4);
        WriteText(names, ch, 4, gRemoteDawChannelNames[n], 16);
        break;
    }
    switch (bank) {
      case 0:
        // Each channel holds three formats of 16 parameters, at 0, 16 and 32. Banks 0 to 2 leave
        // the first one empty. Controllers 7 and 10 are volume and pan in the MIDI standard.
        WriteFormat(forms, ch, 0, {});
        WriteFormat(forms, ch, 16, {status, 7, 256, 258});
        WriteFormat(forms, ch, 32, {status, 10, 256, 258});
        break;
      case 1:
        WriteFormat(forms, ch, 0, {});
        WriteFormat(forms, ch, 16, {status, 91, 256, 258});
        WriteFormat(forms, ch, 32, {status, 91, 256, 258});
        break;
      case 2:
        WriteFormat(forms, ch, 0, {});
        // 240 and 247 open and close a MIDI system exclusive message. The two messages differ only
        // in the seventh word, 11 or 14, and n sets the channel's own sixth word.
        WriteFormat(forms, ch, 16, {240, 67, 16, 76, 8, n, 11, 256, 247, 258});
        WriteFormat(forms, ch, 32, {240, 67, 16, 76, 8, n, 14, 256, 247, 258});
        break;
      default:
        // The last bank is the one that fills the first format as well, with controller 64.
        WriteFormat(forms, ch, 0, {status, 64, 256, 258});
        WriteFormat(forms, ch, 16, {status, 7, 256, 258});
        WriteFormat(forms, ch, 32, {status, 10, 256, 258});
        break;
    }
  }
  // The on-latch switch last; a change is marked.
  if (banks->SetIndParam(bank, 16, 1, kDirtyAll) == kMemNoError)
    banks->SetIndParamDirty(bank, 16, kDirtyAll);
}

void setDefault_RemoteUDEF(ElementTable table) {
  for (uint32_t b = 0; b < 4; ++b) setDefault_RemoteUDEFBank(table, b);
}

void setDefault_UndoTitle(ElementTable table) {
  // Walks the title elements by number, both ends included, so it depends on these element numbers
  // staying consecutive.
  for (uint32_t e = elem::kBackupInPatchTitle; e <= elem::kBackupMonLibraryTitle; ++e)
    WriteText(table[e], 0, 0, "   New Data     ", 16);
}

// Writes one user key bank: functions to parameters 0 to 7, values to 16 to 23 and the name to 32
// to 47. All of them are marked as changed, unlike most steps here. A bank of 8 or more is
// ignored.
void setDefault_SetupUserDefine(ElementTable table, uint32_t bank) {
  if (bank >= 8) return;
  CElement* el = table[elem::kSetupUserDefine];
  const UserKeyBankDefault& d = gUserKeyBankDefaults[bank];
  WriteText(el, bank, 32, d.name, 16, true);
  for (uint32_t k = 0; k < 8; ++k) {
    el->SetIndParamAndDirty(bank, k, d.functions[k], kDirtyAll);
    el->SetIndParamAndDirty(bank, 16 + k, d.values[k], kDirtyAll);
  }
  // Bank 6 also has parameters 24 to 27 cleared; the other banks leave them alone.
  if (bank == 6)
    for (uint32_t k = 8; k < 12; ++k) el->SetIndParamAndDirty(bank, 16 + k, 0, kDirtyAll);
}

void setDefault_StereoOut(ElementTable table) {
  table[elem::kStereoOut]->SetIndParam(0, 0, 9, kDirtyAll);
  table[elem::kStereoOut]->SetIndParam(1, 0, 10, kDirtyAll);
}

void setDefault_SetupRemote(ElementTable table) {
  table[elem::kSetupRemote]->SetIndParam(0, 0, 2, kDirtyAll);
}

void setDefault_CursorPosition(ElementTable table) {
  CElement* el = table[elem::kBackupLCDCursorPos];
  for (uint32_t ch = 0; ch < el->GetNumChannels(); ++ch) {
    const int32_t cursor = mem_GetLCDInitCursor(ch);
    // A cursor of 0 is not written, so such a channel keeps the value it already has.
    if (cursor != 0) el->SetIndParam(ch, 0, cursor, kDirtyAll);
  }
}

void setDefault_RemoteTarget(ElementTable table) {
  table[elem::kRemote]->SetIndParam(0, 72, 2, kDirtyAll);
}

void setDefault_OpeLockPassword(ElementTable table) {
  // The code is fetched once before the loop, so all four digits come from the same code even if
  // another thread replaces it meanwhile.
  const std::string code = mem_OperationLockFactoryCode();
  for (uint32_t i = 0; i < 4; ++i)
    table[elem::kOperationLock]->SetIndParam(0, i, code[i], kDirtyAll);
}

void setDefault_SurrBusSetup(ElementTable table) {
  CElement* el = table[elem::kSetupSurrBusAssign];
  // Assigns each bus to itself in three separate sets: parameter 0 covers 4 buses, parameter 1
  // covers 6 and parameter 2 covers 7. Channels beyond each count are not written.
  for (uint32_t b = 0; b < 4; ++b) el->SetIndParam(b, 0, int32_t(b), kDirtyAll);
  for (uint32_t b = 0; b < 6; ++b) el->SetIndParam(b, 1, int32_t(b), kDirtyAll);
  for (uint32_t b = 0; b < 7; ++b) el->SetIndParam(b, 2, int32_t(b), kDirtyAll);
}

void setDefault_MidiPrgChng(ElementTable table) {
  CElement* el = table[elem::kSetupPGMChangeTable];
  for (uint32_t p = 0; p < 128; ++p) {
    // Programs 0 to 98 select scenes 1 to 99, program 99 selects 0, and 100 to 127 all select 100.
    const int32_t scene = p < 99 ? int32_t(p) + 1 : (p == 99 ? 0 : 100);
    el->SetIndParamAndDirty(p, 0, scene, kDirtyAll);
  }
}

// Fills one of the 16 control change sets. Each set takes three parameters on each channel, so t =
// 5 uses 15 to 17. A t above 15 is ignored.
void setDefault_MidiCntrlChngChannel(ElementTable table, uint32_t t) {
  if (t > 15) return;
  CElement* el = table[elem::kSetupCntrlChangeTable];
  for (uint32_t c = 0; c < el->GetNumChannels(); ++c) {
    uint8_t e[3];
    mem_ControlChangeEntry(t, c, e);
    for (uint32_t k = 0; k < 3; ++k) el->SetIndParamAndDirty(c, 3 * t + k, e[k], kDirtyAll);
  }
}

void setDefault_MidiCntrlChng(ElementTable table) {
  for (uint32_t t = 0; t < 16; ++t) setDefault_MidiCntrlChngChannel(table, t);
}

void setDefault_StereoToMatrixPan(ElementTable table) {
  // Channel 0 goes to the minimum and channel 1 to the maximum of each parameter. mem_SetDefault
  // does not run this step.
  CElement* el = table[elem::kStereoToMatrixPan];
  for (uint32_t p = 0; p < el->GetNumParams(); ++p) {
    el->SetIndParam(0, p, el->GetIndParamMin(p), kDirtyAll);
    el->SetIndParam(1, p, el->GetIndParamMax(p), kDirtyAll);
  }
}

void setDefault_PluginUDEF(ElementTable) {}
void setDefault_PluginUDEFBank(ElementTable, uint32_t) {}

void mem_SetDefault(ElementTable table) {
  setDefault_Preference(table);
  setDefault_InPortName(table);
  setDefault_OutPortName(table);
  setDefault_RemoteUDEF(table);
  setDefault_UndoTitle(table);
  for (uint32_t b = 0; b < 8; ++b) setDefault_SetupUserDefine(table, b);
  setDefault_StereoOut(table);
  setDefault_SetupRemote(table);
  setDefault_CursorPosition(table);
  setDefault_RemoteTarget(table);
  setDefault_OpeLockPassword(table);
  setDefault_SurrBusSetup(table);
  setDefault_MidiPrgChng(table);
  setDefault_MidiCntrlChng(table);
  // The defaults changed scene values; that is not an edit.
  table[elem::kBackupMemoryScene]->SetIndParamCoreComp(0, 2, 0, 0);
}

// ---- initial values ----------------------------------------------------------------------

void initial_SurrMonitor(ElementTable table) {
  // Marks the parameter with mask 1 and leaves its value as it is.
  table[elem::kBackupMonitor]->SetIndParamDirty(0, 19, 1);
}

void initial_SpeakerOsc(ElementTable table) {
  table[elem::kSetupSurrMonitor]->SetIndParam(0, 26, 0, kDirtyAll);
  table[elem::kSetupSurrMonitor]->SetIndParam(0, 27, 0, kDirtyAll);
}

// Switches off every solo the loops reach. Parameter 1 of the 40 channel solos is left out on
// purpose of the loop's two writes, so its value stays.
void initial_Solo(ElementTable table) {
  for (uint32_t c = 0; c < 40; ++c) {
    table[elem::kSetupSoloChOn]->SetIndParam(c, 0, 0, kDirtyAll);
    table[elem::kSetupSoloChOn]->SetIndParam(c, 2, 0, kDirtyAll);
  }
  for (uint32_t c = 0; c < 16; ++c)
    for (uint32_t p = 0; p < 3; ++p)
      table[elem::kSetupSoloMasterOn]->SetIndParam(c, p, 0, kDirtyAll);
  for (uint32_t c = 0; c < 8; ++c)
    table[elem::kSetupGroupSoloChOn]->SetIndParam(c, 0, 0, kDirtyAll);
  for (uint32_t c = 0; c < 4; ++c) {
    table[elem::kSetupGroupSoloMasterOn]->SetIndParam(c, 0, 0, kDirtyAll);
    table[elem::kSetupGroupSoloMasterOn]->SetIndParam(c, 1, 0, kDirtyAll);
  }
  table[elem::kSetupSurrMonitor]->SetIndParam(0, 22, 0, kDirtyAll);
}

void initial_CardFiler(ElementTable table) {
  table[elem::kCardFiler]->SetIndParam(0, 0, 0, kDirtyAll);
}
void initial_TouchSense(ElementTable table) {
  table[elem::kTouchSenseSel]->SetIndParam(0, 0, 0, kDirtyAll);
}
void initial_Panel(ElementTable) {}

void initial_SetDefaultElement(ElementTable table, uint32_t element) {
  // A number outside the table is ignored, which keeps the index into the table within bounds.
  if (element < kNumElements) AllDefaults(table[element]);
}

void initial_NonBackupParams(ElementTable table) {
  // Picks elements by their own IsNonBackup flag, so a new element of that kind is covered without
  // a change here.
  for (uint32_t e = 0; e < kNumElements; ++e)
    if (table[e]->IsNonBackup()) AllDefaults(table[e]);
}

void mem_ProcessInitially(ElementTable table) {
  initial_SurrMonitor(table);
  initial_SpeakerOsc(table);
  initial_Solo(table);
  initial_CardFiler(table);
  initial_TouchSense(table);
  initial_NonBackupParams(table);
}
