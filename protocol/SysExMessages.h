#pragma once
// The console's SysEx message set: builders and parsers of every message the
// server sends or reads, the 7-bit packing of bulk data and its checksum.
// Pure byte work: nothing here touches the server or the model.
#include <QByteArray>
#include <QList>
#include <cstdint>

namespace NS_SysEx {

// Status nibbles of byte 2.
enum : uint8_t {
  kStatusDump = 0x00,
  kStatusChange = 0x10,
  kStatusBulkRequest = 0x20,
  kStatusRequest = 0x30
};

// Library function codes.
enum LibraryFunctionCode : uint16_t {
  LibFuncRecall = 0x1000,
  LibFuncStore = 0x1020,
  LibFuncTitle = 0x1040,
  LibFuncClear = 0x1060,
  LibFuncProtect = 0x1400,
  LibFuncPatchLink = 0x1420,
  LibFuncSort = 0x1440
};

enum : int {
  kBulkChunkBytes = 3072,  // data bytes of one dump chunk before packing
  kBulkRequestLength = 16,
  kHeartbeatLength = 7,
  kMaxHeaderLength = 25,
  kIndexTableBufferSize = 6000
};

// Wire bases of the memory kinds 1-5 (global element = base + N - 1).
int kindBase(int kind);
// Memory kind of a global element 0-414 (1 scene .. 4 backup); 0 for none.
int kindOfElement(int element);

// Library position of a library kind for a code's row; -1 when the kind has
// none there. And back: the library kind at a position for a code; -1 for none.
int libraryPosition(uint16_t code, int kind);
int libraryKindAt(uint16_t code, int position);

// ---- packing and checksum ----
// Packs length bytes into dst (at least length + (length + 6) / 7 bytes);
// returns the packed length.
int convert8to7(const uint8_t* src, int length, uint8_t* dst);
// Unpacks; dst may be null (then in place over src) or equal to src. Returns
// the unpacked length. At most `capacity` bytes are written (capacity < 0: no
// bound); bytes beyond the capacity are counted but not written.
int convert7to8(const uint8_t* src, int length, uint8_t* dst, int capacity = -1);
// Unpacked length of a packed length.
int unpackedLength(int packedLength);
int packedLength(int length);
// (0 - sum) & 7F; 0 for an empty range.
int calcChecksum(const uint8_t* bytes, int count);

// ---- builders (each returns the message length written into out) ----
// Element address as on the wire: kind 1-5 and index within the kind (from 0).
int buildParamChange(uint8_t* out, uint8_t device, int kind, int index, int param, int channel,
                     int value);
// Parameter change carrying a run of values (param or channel 0x7F).
QByteArray buildParamChangeRun(uint8_t device, int kind, int index, int param, int channel,
                               const QList<int>& values);
int buildParamRequest(uint8_t* out, uint8_t device, int kind, int index, int param, int channel);
// Library function message with its operands (operandCount bytes).
int buildFunction(uint8_t* out, uint8_t device, uint16_t code, int position, int entryNumber,
                  const uint8_t* operands, int operandCount);
// The 10-byte library clear (F0 43 1n 3E 7F 10 60|position hi lo F7).
int buildLibraryClear(uint8_t* out, uint8_t device, int position, int entryNumber);
// Protect-off before a scene is written: F0 43 1n 3E 7F 14 position hi lo 00 00 F7.
int buildProtectOff(uint8_t* out, uint8_t device, int position, int entryNumber);
int buildPair(uint8_t* out, uint8_t device, int mode, int first, int second);
QByteArray buildIndexTable(uint8_t device, int position, const uint8_t* table, int length);
int buildIndexTableRequest(uint8_t* out, uint8_t device, int position);
int buildBulkRequestMsg(uint8_t* out, uint8_t device, char letter, int entry,
                        const char* tag = nullptr);
// Header of one dump chunk; returns 19, 21 or 25.
int buildBulkSendMsg(uint8_t* out, uint8_t device, char letter, int entry, int chunkIndex,
                     int chunkCountMinus1, int byteCount, const char* tag = nullptr);
// One complete dump chunk of data (at most kBulkChunkBytes bytes).
QByteArray buildBulkChunk(uint8_t device, char letter, int entry, int chunkIndex, int chunkCount,
                          const uint8_t* data, int length);
// Every chunk of one entry (an empty entry is one chunk with an empty payload).
QList<QByteArray> buildBulkDump(uint8_t device, char letter, int entry, const uint8_t* data,
                                int length);
int chunkCount(int length);
// Meter request (12 bytes) and its stop form.
int buildMeterRequest(uint8_t* out, uint8_t device, int groupType, int row, int firstChannel,
                      int count);
int buildMeterStop(uint8_t* out, uint8_t device);
int buildTimeCodeRequest(uint8_t* out, uint8_t device, bool on);
int buildHeartbeat(uint8_t* out, uint8_t device);

// ---- parsers ----
// Header F0 43 1n 3E with n the device's low nibble.
bool isParamHeader(const uint8_t* m, int length, uint8_t device);
// Header F0 43 0n 7E.
bool isDumpHeader(const uint8_t* m, int length, uint8_t device);
bool isHeartbeat(const uint8_t* m, int length, uint8_t device);

struct ParamAddress {
  int kind = 0;
  int index = 0;  // within the kind, from 0
  int param = 0;
  int channel = 0;
  int valuesOffset = 0;  // first value group
};
// Decodes the address of a parameter change or request starting at byte 5;
// false when the message is too short for it.
bool parseParamAddress(const uint8_t* m, int length, ParamAddress& out);
// A 28-bit value from four groups, sign-extended from bit 27.
int decodeValue(const uint8_t* groups);

struct BulkChunk {
  char letter = 0;
  int entry = 0;
  int chunkIndex = 0;
  int chunkCount = 0;  // count (not count - 1)
  int dataOffset = 0;  // first packed byte
  int packedLength = 0;
};
enum EBulkParse { kBulkOk = 0, kBulkTooShort, kBulkBadCount, kBulkBadChecksum, kBulkBadTerminator };
// Checks a dump chunk: length against its byte count, header form by letter,
// checksum and terminator.
EBulkParse parseBulkChunk(const uint8_t* m, int length, BulkChunk& out);

}  // namespace NS_SysEx
