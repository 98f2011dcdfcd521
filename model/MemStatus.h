#pragma once
// Result codes of the console memory model: a signed 16-bit value, 0 for
// success and negative for every failure. GetErrorString gives the fixed text.

#include <cstdint>

using MemStatus = int16_t;

enum : MemStatus {
  kMemNoError = 0,
  kMemOutOfRange = -1,            // "MEM:Out Of Range"
  kMemInvalidCheckSum = -2,       // "MEM:Invalid Check Sum"
  kMemNotAvailable = -3,          // "MEM:Not Available"
  kMemSameParam = -4,             // "MEM:Same Param" (also: a link rule refused the write)
  kMemReadOnly = -5,              // "MEM:Read Only"
  kMemWrongDataSize = -6,         // "MEM:Wrong Data Size"
  kMemDifferentKind = -7,         // "MEM:Different Kind"
  kMemCanceled = -8,              // "MEM:Canceled"
  kMemWrongVersion = -9,          // "MEM:Wrong Version"
  kMemEditFlagIsSet = -10,        // "MEM:Edit Flag Is Set"
  kMemProtected = -11,            // "MEM:Protected"
  kEffNotAvailable = -12,         // "EFF:Not Available"
  kEffAddOnNotEnabled = -13,      // no text: add-on effect type not enabled
  kEffUnitUnavailable = -14,      // no text: unit cannot run the type at the sampling rate
  kMemNoRoom = -15,               // no text: scene or automix store full
  kMemBufferTooSmall = -16,       // no text: destination buffer smaller than the data
  kMemNoData = -17,               // no text: library entry without data
  kFileAlreadyOpened = -1001,     // "FILE:Already Opened"
  kFileClosed = -1002,            // "FILE:Closed"
  kFileWrongPermission = -1003,   // "FILE:Wrong Permission"
  kFileWrongFAT = -1004,          // "FILE:Wrong FAT"
  kFileNoRoom = -1005,            // "FILE:No Room"
  kFileOutOfRange = -1006,        // "FILE:Out Of Range"
  kFileInitializedTwice = -1007,  // "FILE:Initialized Twice"
  kFileNoData = -1008,            // "FILE:No Data"
  kFileNotInitialized = -1009,    // "FILE:Not Initialized"
  kFileReadOnly = -1010,          // "FILE:Read Only"
};

// Longest text plus its NUL; GetErrorString needs at least this much room.
constexpr int kMemErrorStringSize = 23;

// Copies the fixed text of `code` with its NUL into `out` (at least
// kMemErrorStringSize bytes); codes without a text write a single NUL.
void GetErrorString(MemStatus code, char* out);

// The fixed text of `code`, "" when it has none.
const char* mem_ErrorText(MemStatus code);
