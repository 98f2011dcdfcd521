/*
 * Builds and reads the MIDI System Exclusive messages exchanged with the console: parameter
 * changes, library functions, bulk dumps, and meter, time code and heartbeat messages. Builders
 * fill a caller's buffer and return the length, or return a QByteArray sized up front; everything
 * after the opening F0 must stay below 0x80. Bulk data passes through convert8to7 on the way out
 * and convert7to8 on the way in, with parseBulkChunk mirroring the layout of buildBulkSendMsg. The
 * code keeps no state between calls.
 */
#include "protocol/SysExMessages.h"

#include <cstring>

#include "model/ElementDesc.h"

namespace NS_SysEx {

namespace {

// Exactly eight characters go on the wire; the ninth byte is only the string terminator.
const char kFormatTag[9] = "LM  8C93";
// Library kind at each position for the four 0x10 codes (positions 0-11).
const int kPositions10[12] = {0, 4, 2, 3, 6, 5, 1, 7, 8, 9, 10, 11};

// Splits a number into two 7-bit halves, so it must lie in 0 to 16383: 300 becomes 2 and 44.
inline uint8_t hi7(int v) { return uint8_t((v >> 7) & 0x7F); }
inline uint8_t lo7(int v) { return uint8_t(v & 0x7F); }

// Index is sent one-based because a leading zero marks the long form. Index 126 gives 7F; index
// 127 gives 00 00 01. A negative index must not get here: -1 would write a lone zero, which reads
// as that marker.
int writeAddress(uint8_t* out, int i, int index) {
  const int n = index + 1;
  if (n < 128) {
    out[i++] = uint8_t(n);
  } else {
    out[i++] = 0x00;
    out[i++] = hi7(n - 127);
    out[i++] = lo7(n - 127);
  }
  return i;
}

// Returns the offset of the parameter byte, 7 with a short address and 9 with a long one. The
// status must already hold the device number in its low four bits.
int writeParamHead(uint8_t* out, uint8_t status, int kind, int index) {
  int i = 0;
  out[i++] = 0xF0;
  out[i++] = 0x43;
  out[i++] = status;
  out[i++] = 0x3E;
  out[i++] = kind == 1 ? 0x7F : 0x1A;
  out[i++] = uint8_t(kind);
  return writeAddress(out, i, index);
}

// Keeps the low 28 bits in two's complement, high group first, so -1 becomes 7F 7F 7F 7F.
// decodeValue restores the sign.
int writeValue(uint8_t* out, int i, int value) {
  const uint32_t v = uint32_t(value);
  out[i++] = uint8_t((v >> 21) & 0x7F);
  out[i++] = uint8_t((v >> 14) & 0x7F);
  out[i++] = uint8_t((v >> 7) & 0x7F);
  out[i++] = uint8_t(v & 0x7F);
  return i;
}

// Header bytes that the byte count and checksum cover, from offset 6 up to the data: 11 for tag,
// letter and entry, plus the chunk fields, plus four zero bytes for 'N'.
int headerCounted(char letter) { return letter == 'a' ? 15 : letter == 'N' ? 19 : 13; }

}  // namespace

int kindBase(int kind) { return kind >= 1 && kind <= 5 ? int(mem_KindBase(uint32_t(kind))) : -1; }

// 0 means no address, whether the element is negative, not found or of a kind above 4.
int kindOfElement(int element) {
  // The editor window element (kind 5) has no wire address of its own here.
  uint8_t kind = 0;
  uint16_t index = 0;
  if (element < 0 || !mem_KindFromElement(uint32_t(element), &kind, &index)) return 0;
  return kind <= 4 ? kind : 0;
}

// Inverse of libraryKindAt: kind 1 sits at position 6 for the 0x10 codes. Check for -1 before
// building a message, since buildFunction would mask it to position 31.
int libraryPosition(uint16_t code, int kind) {
  switch (code & 0xFF00) {
    case 0x1000:
      for (int p = 0; p < 12; ++p)
        if (kPositions10[p] == kind) return p;
      return -1;
    case 0x1400:
      if ((code & 0xE0) == 0x00 || (code & 0xE0) == 0x40)  // protect, sort
        return kind == 0 ? 0 : kind == 11 ? 11 : -1;
      if ((code & 0xE0) == 0x20)  // patch link
        return kind == 0 ? 0 : -1;
      return -1;
    default:
      return -1;
  }
}

// Positions have five bits on the wire, hence the limit of 31. For 0x14 codes the top three bits
// of the low byte choose the function, and with it the positions that exist.
int libraryKindAt(uint16_t code, int position) {
  if (position < 0 || position > 31) return -1;
  switch (code & 0xFF00) {
    case 0x1000:
      return position < 12 ? kPositions10[position] : -1;
    case 0x1400:
      if ((code & 0xE0) == 0x20) return position == 0 ? 0 : -1;
      if ((code & 0xE0) == 0x00 || (code & 0xE0) == 0x40)
        return position == 0 ? 0 : position == 11 ? 11 : -1;
      return -1;
    default:
      return -1;
  }
}

// ------------------------------------------------------------------ packing

int packedLength(int length) { return length <= 0 ? 0 : length + (length + 6) / 7; }

// A last group of r bytes holds one head byte and r - 1 data bytes, so 10 packed bytes give 7 + 1
// = 8. A head byte alone yields nothing.
int unpackedLength(int packed) {
  if (packed <= 0) return 0;
  const int groups = packed / 8, rest = packed % 8;
  return groups * 7 + (rest > 0 ? rest - 1 : 0);
}

// Each group of up to seven bytes is preceded by a head byte collecting their top bits, bit 6 for
// the first. A single 0x80 becomes 40 00. The last group is not padded, so the result matches
// packedLength.
int convert8to7(const uint8_t* src, int length, uint8_t* dst) {
  int o = 0;
  for (int g = 0; g < length; g += 7) {
    const int k = length - g < 7 ? length - g : 7;
    uint8_t head = 0;
    for (int j = 0; j < k; ++j)
      if (src[g + j] & 0x80) head |= uint8_t(0x40 >> j);
    dst[o++] = head;
    for (int j = 0; j < k; ++j) dst[o++] = uint8_t(src[g + j] & 0x7F);
  }
  return o;
}

// Without dst the result overwrites src, which must then be writable memory. A negative capacity
// means no limit; otherwise surplus bytes are dropped but still counted, so a return value above
// capacity reveals truncation.
int convert7to8(const uint8_t* src, int length, uint8_t* dst, int capacity) {
  uint8_t* out = dst ? dst : const_cast<uint8_t*>(src);
  int o = 0;
  for (int g = 0; g < length; g += 8) {
    // The head is copied out first because in place the first output byte lands on it.
    const uint8_t head = src[g];
    const int k = length - g < 8 ? length - g - 1 : 7;
    for (int j = 0; j < k; ++j) {
      // The output index never passes the input index, so in place is safe.
      const uint8_t b = uint8_t((src[g + 1 + j] & 0x7F) | ((head & (0x40 >> j)) ? 0x80 : 0));
      if (capacity < 0 || o < capacity) out[o] = b;
      ++o;
    }
  }
  return o;
}

// Chosen so that the bytes plus the checksum add up to zero in the low seven bits: a sum of 133
// gives 123, and 256 is a multiple of 128.
int calcChecksum(const uint8_t* bytes, int count) {
  unsigned sum = 0;
  for (int i = 0; bytes && i < count; ++i) sum += bytes[i];
  return int((0u - sum) & 0x7F);
}

// ------------------------------------------------------------------ builders

int buildParamChange(uint8_t* out, uint8_t device, int kind, int index, int param, int channel,
                     int value) {
  // Needs room for 16 bytes; a short address uses 14.
  int i = writeParamHead(out, uint8_t(0x10 | device), kind, index);
  out[i++] = uint8_t(param & 0x7F);
  out[i++] = uint8_t(channel & 0x7F);
  i = writeValue(out, i, value);
  out[i++] = 0xF7;
  return i;
}

QByteArray buildParamChangeRun(uint8_t device, int kind, int index, int param, int channel,
                               const QList<int>& values) {
  // Sized for the long address: six head bytes, three address bytes, parameter, channel and F7
  // make 12. The truncate below removes the two spare bytes when the address is short.
  QByteArray m(12 + 4 * values.size(), '\0');
  uint8_t* out = reinterpret_cast<uint8_t*>(m.data());
  int i = writeParamHead(out, uint8_t(0x10 | device), kind, index);
  out[i++] = uint8_t(param & 0x7F);
  out[i++] = uint8_t(channel & 0x7F);
  for (int v : values) i = writeValue(out, i, v);
  out[i++] = 0xF7;
  m.truncate(i);
  return m;
}

// Same address as a change but with status 0x30 and no value, so 10 or 12 bytes.
int buildParamRequest(uint8_t* out, uint8_t device, int kind, int index, int param, int channel) {
  int i = writeParamHead(out, uint8_t(0x30 | device), kind, index);
  out[i++] = uint8_t(param & 0x7F);
  out[i++] = uint8_t(channel & 0x7F);
  out[i++] = 0xF7;
  return i;
}

// One byte carries the function in its top three bits and the position in the low five: code
// 0x1440 at position 11 sends 14 4B. Operands are copied unmasked and must already be below 0x80.
// The length is 10 plus the operand count.
int buildFunction(uint8_t* out, uint8_t device, uint16_t code, int position, int entryNumber,
                  const uint8_t* operands, int operandCount) {
  int i = 0;
  out[i++] = 0xF0;
  out[i++] = 0x43;
  out[i++] = uint8_t(0x10 | device);
  out[i++] = 0x3E;
  out[i++] = 0x7F;
  out[i++] = uint8_t(code >> 8);
  out[i++] = uint8_t((code & 0xE0) | (position & 0x1F));
  out[i++] = hi7(entryNumber);
  out[i++] = lo7(entryNumber);
  for (int k = 0; k < operandCount; ++k) out[i++] = operands[k];
  out[i++] = 0xF7;
  return i;
}

int buildLibraryClear(uint8_t* out, uint8_t device, int position, int entryNumber) {
  return buildFunction(out, device, LibFuncClear, position, entryNumber, nullptr, 0);
}

int buildProtectOff(uint8_t* out, uint8_t device, int position, int entryNumber) {
  const uint8_t ops[2] = {0, 0};
  return buildFunction(out, device, LibFuncProtect, position, entryNumber, ops, 2);
}

int buildPair(uint8_t* out, uint8_t device, int mode, int first, int second) {
  int i = 0;
  out[i++] = 0xF0;
  out[i++] = 0x43;
  out[i++] = uint8_t(0x10 | device);
  out[i++] = 0x3E;
  out[i++] = 0x7F;
  out[i++] = 0x11;
  out[i++] = uint8_t(mode & 0x7F);
  out[i++] = hi7(first);
  out[i++] = lo7(first);
  out[i++] = hi7(second);
  out[i++] = lo7(second);
  out[i++] = 0xF7;
  return i;
}

// Unlike a bulk chunk this carries neither byte count nor checksum, only seven header bytes, the
// packed table and F7.
QByteArray buildIndexTable(uint8_t device, int position, const uint8_t* table, int length) {
  QByteArray m(8 + packedLength(length), '\0');
  uint8_t* out = reinterpret_cast<uint8_t*>(m.data());
  out[0] = 0xF0;
  out[1] = 0x43;
  out[2] = uint8_t(0x10 | device);
  out[3] = 0x3E;
  out[4] = 0x1A;
  out[5] = 0x13;
  out[6] = uint8_t(position & 0x7F);
  const int n = convert8to7(table, length, out + 7);
  out[7 + n] = 0xF7;
  return m;
}

int buildIndexTableRequest(uint8_t* out, uint8_t device, int position) {
  const uint8_t m[8] = {0xF0, 0x43, uint8_t(0x30 | device),   0x3E,
                        0x1A, 0x13, uint8_t(position & 0x7F), 0xF7};
  std::memcpy(out, m, 8);
  return 8;
}

// Writes 16 bytes. A tag passed in must have at least eight readable characters; null selects the
// default.
int buildBulkRequestMsg(uint8_t* out, uint8_t device, char letter, int entry, const char* tag) {
  out[0] = 0xF0;
  out[1] = 0x43;
  out[2] = uint8_t(0x20 | device);
  out[3] = 0x7E;
  std::memcpy(out + 4, tag ? tag : kFormatTag, 8);
  out[12] = uint8_t(letter);
  out[13] = hi7(entry);
  out[14] = lo7(entry);
  out[15] = 0xF7;
  return kBulkRequestLength;
}

// Returns the offset where packed data starts, always 6 more than headerCounted gives for the
// letter. byteCount runs from the tag to the end of the data, without checksum and F7.
int buildBulkSendMsg(uint8_t* out, uint8_t device, char letter, int entry, int chunkIndex,
                     int chunkCountMinus1, int byteCount, const char* tag) {
  out[0] = 0xF0;
  out[1] = 0x43;
  out[2] = device;
  out[3] = 0x7E;
  out[4] = hi7(byteCount);
  out[5] = lo7(byteCount);
  std::memcpy(out + 6, tag ? tag : kFormatTag, 8);
  out[14] = uint8_t(letter);
  out[15] = hi7(entry);
  out[16] = lo7(entry);
  // These two letters send 14-bit chunk numbers, index first. The others send 7-bit numbers with
  // the count first, which limits them to 128 chunks.
  if (letter == 'a' || letter == 'N') {
    out[17] = hi7(chunkIndex);
    out[18] = lo7(chunkIndex);
    out[19] = hi7(chunkCountMinus1);
    out[20] = lo7(chunkCountMinus1);
    if (letter == 'a') return 21;
    out[21] = out[22] = out[23] = out[24] = 0;
    return 25;
  }
  out[17] = uint8_t(chunkCountMinus1 & 0x7F);
  out[18] = uint8_t(chunkIndex & 0x7F);
  return 19;
}

// Empty data still counts as one chunk, so buildBulkDump always sends a message for the entry.
int chunkCount(int length) {
  return length <= 0 ? 1 : (length + kBulkChunkBytes - 1) / kBulkChunkBytes;
}

QByteArray buildBulkChunk(uint8_t device, char letter, int entry, int chunkIndex,
                          int chunkCountValue, const uint8_t* data, int length) {
  const int counted = headerCounted(letter);
  const int packed = packedLength(length);
  // The extra 8 are the six bytes before the counted part, the checksum and F7. With a 13-byte
  // header, 70 data bytes pack to 80 and the message is 101 bytes long.
  QByteArray m(counted + packed + 8, '\0');
  uint8_t* out = reinterpret_cast<uint8_t*>(m.data());
  const int header = buildBulkSendMsg(out, device, letter, entry, chunkIndex, chunkCountValue - 1,
                                      counted + packed);
  convert8to7(data, length, out + header);
  // Must follow the packing, as the sum covers the data as sent.
  out[header + packed] = uint8_t(calcChecksum(out + 6, counted + packed));
  out[header + packed + 1] = 0xF7;
  return m;
}

QList<QByteArray> buildBulkDump(uint8_t device, char letter, int entry, const uint8_t* data,
                                int length) {
  QList<QByteArray> chunks;
  const int n = chunkCount(length);
  for (int c = 0; c < n; ++c) {
    const int off = c * kBulkChunkBytes;
    const int len = length - off < kBulkChunkBytes ? length - off : kBulkChunkBytes;
    chunks << buildBulkChunk(device, letter, entry, c, n, len > 0 ? data + off : nullptr,
                             len > 0 ? len : 0);
  }
  return chunks;
}

int buildMeterRequest(uint8_t* out, uint8_t device, int groupType, int row, int firstChannel,
                      int count) {
  const uint8_t m[12] = {0xF0,
                         0x43,
                         uint8_t(0x30 | device),
                         0x3E,
                         0x1A,
                         0x21,
                         uint8_t(groupType & 0x7F),
                         uint8_t(row & 0x7F),
                         uint8_t(firstChannel & 0x7F),
                         0x00,
                         uint8_t(count & 0x7F),
                         0xF7};
  std::memcpy(out, m, 12);
  return 12;
}

// Same layout as a meter request, with 0x7F in place of the group type and zeros for the rest.
int buildMeterStop(uint8_t* out, uint8_t device) {
  const uint8_t m[12] = {0xF0, 0x43, uint8_t(0x30 | device), 0x3E, 0x1A, 0x21, 0x7F, 0, 0, 0,
                         0,    0xF7};
  std::memcpy(out, m, 12);
  return 12;
}

int buildTimeCodeRequest(uint8_t* out, uint8_t device, bool on) {
  const uint8_t m[8] = {0xF0, 0x43, uint8_t(0x30 | device),    0x3E,
                        0x1A, 0x22, uint8_t(on ? 0x00 : 0x7F), 0xF7};
  std::memcpy(out, m, 8);
  return 8;
}

int buildHeartbeat(uint8_t* out, uint8_t device) {
  const uint8_t m[7] = {0xF0, 0x43, uint8_t(0x10 | (device & 0x0F)), 0x3E, 0x1A, 0x7F, 0xF7};
  std::memcpy(out, m, 7);
  return 7;
}

// ------------------------------------------------------------------- parsers

bool isParamHeader(const uint8_t* m, int length, uint8_t device) {
  // The minimum of five bytes also lets callers read m[4] after a match.
  return m && length >= 5 && m[0] == 0xF0 && m[1] == 0x43 && m[2] == uint8_t(0x10 | device) &&
         m[3] == 0x3E;
}

bool isDumpHeader(const uint8_t* m, int length, uint8_t device) {
  return m && length >= 5 && m[0] == 0xF0 && m[1] == 0x43 && m[2] == uint8_t(device & 0x0F) &&
         m[3] == 0x7E;
}

bool isHeartbeat(const uint8_t* m, int length, uint8_t device) {
  return length == kHeartbeatLength && isParamHeader(m, length, device) && m[4] == 0x1A &&
         m[5] == 0x7F && m[6] == 0xF7;
}

// Reads both address forms of writeAddress: 00 00 01 gives 1 + 127 = 128, so index 127. A false
// return may leave out partly filled. On success valuesOffset can equal length, so check that four
// bytes remain before calling decodeValue.
bool parseParamAddress(const uint8_t* m, int length, ParamAddress& out) {
  if (!m || length < 9) return false;
  out.kind = m[5];
  int i = 6;
  int n = m[i++];
  if (n == 0) {
    if (length < i + 2) return false;
    n = ((m[i] << 7) | m[i + 1]) + 127;
    i += 2;
  }
  if (length < i + 2) return false;
  out.index = n - 1;
  out.param = m[i++];
  out.channel = m[i++];
  out.valuesOffset = i;
  return true;
}

int decodeValue(const uint8_t* g) {
  uint32_t v = (uint32_t(g[0] & 0x7F) << 21) | (uint32_t(g[1] & 0x7F) << 14) |
               (uint32_t(g[2] & 0x7F) << 7) | uint32_t(g[3] & 0x7F);
  // Bit 6 of the first group is bit 27 of the value, the sign; copying it into the top four bits
  // turns 7F 7F 7F 7F back into -1.
  if (g[0] & 0x40) v |= 0xF0000000u;
  return int(v);
}

// Expects a message that isDumpHeader has matched. On any result but kBulkOk, out may be partly
// filled.
EBulkParse parseBulkChunk(const uint8_t* m, int length, BulkChunk& out) {
  if (!m || length < 17 + 2) return kBulkTooShort;
  const int count = (m[4] << 7) | m[5];
  // Has to come before the checksum test, because it proves that m[6 + count] is the byte before
  // F7.
  if (count + 8 != length) return kBulkBadCount;
  if (m[length - 1] != 0xF7) return kBulkBadTerminator;
  out.letter = char(m[14]);
  const int counted = headerCounted(out.letter);
  // Guarantees that the chunk fields read below lie inside the message, since 'a' and 'N' have
  // longer headers than the minimum length allows for.
  if (count < counted) return kBulkBadCount;
  if (calcChecksum(m + 6, count) != m[6 + count]) return kBulkBadChecksum;
  out.entry = (m[15] << 7) | m[16];
  if (out.letter == 'a' || out.letter == 'N') {
    out.chunkIndex = (m[17] << 7) | m[18];
    out.chunkCount = ((m[19] << 7) | m[20]) + 1;
  } else {
    out.chunkCount = (m[17] & 0x7F) + 1;
    out.chunkIndex = m[18] & 0x7F;
  }
  out.dataOffset = 6 + counted;
  out.packedLength = count - counted;
  return kBulkOk;
}

}  // namespace NS_SysEx
