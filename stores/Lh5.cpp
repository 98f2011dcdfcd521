#include "stores/Lh5.h"

#include "model/MemStatus.h"
#include "model/MemUtil.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr int kDicSize = 1024;                         // dictionary (window)
constexpr int kMaxMatch = 255;                         // longest match
constexpr int kThreshold = 3;                          // shortest match
constexpr int kTextSize = 2 * kDicSize + kMaxMatch;    // 2,303-byte text buffer
constexpr int kTextStart = kDicSize + kMaxMatch;       // 1,279: first coding position
constexpr int kNC = 256 + kMaxMatch + 1 - kThreshold;  // 509 literal/length symbols
constexpr int kNP = 11;                                // position symbols
constexpr int kNT = 19;                                // code-length symbols
constexpr int kCBit = 9;
constexpr int kPBit = 4;
constexpr int kTBit = 5;
constexpr int kBlockBufSize = 2048;
constexpr int kBlockSendAt = kBlockBufSize - 24;  // 2,024
constexpr int kMaxCodeLen = 16;

// Length of the common prefix of a and b from `len` on, at most kMaxMatch.
// Both may be read up to 8 bytes past kMaxMatch.
inline int matchLength(const uint8_t* a, const uint8_t* b, int len) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  while (len < kMaxMatch) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a + len, 8);
    std::memcpy(&y, b + len, 8);
    if (const uint64_t d = x ^ y) {
      len += __builtin_ctzll(d) >> 3;
      break;
    }
    len += 8;
  }
  return len < kMaxMatch ? len : kMaxMatch;
#else
  while (len < kMaxMatch && a[len] == b[len]) ++len;
  return len;
#endif
}

// ---------------------------------------------------------------------------
// Encoder

struct Encoder {
  // Text buffer and match finder. Positions are absolute (buffer index plus
  // `base`). Every position joins a chain of the window's positions that
  // start with the same three bytes, newest first; the chain is searched
  // only where the parse uses the match (not inside a match being emitted),
  // for the longest match of at most 255 bytes, the most recent of equally
  // long ones. Matches shorter than three bytes never decide anything and
  // are reported as none.
  uint8_t text[kTextSize + 8];  // 8 spare bytes for word-wise comparison
  uint32_t prevPos[kDicSize];   // previous position of the same chain
  uint32_t head[1 << 13];       // newest position per hash of three bytes
  uint32_t base;                // absolute position of buffer index 0
  uint32_t pos;                 // absolute coding position
  int32_t remainder;            // look-ahead count
  int32_t matchLen;
  uint32_t matchPos;
  const uint8_t* src;
  int32_t srcLeft;

  // Block buffer and statistics.
  uint8_t buf[kBlockBufSize];
  int outputPos;
  int outputMask;
  int flagPos;
  uint32_t cFreq[2 * kNC - 1];
  uint32_t pFreq[2 * kNP - 1];
  uint32_t tFreq[2 * kNT - 1];
  uint8_t cLen[kNC];
  uint16_t cCode[kNC];
  uint8_t pLen[kNP];
  uint16_t pCode[kNP];
  uint8_t tLen[kNT];
  uint16_t tCode[kNT];

  // Huffman construction scratch.
  int heap[kNC + 1];
  int heapSize;
  int left[2 * kNC - 1];
  int right[2 * kNC - 1];
  int sortList[kNC];
  int lenCount[kMaxCodeLen + 1];

  // Bit writer.
  uint8_t* out;
  int32_t outPos;
  uint32_t bitBuf;
  int bitCount;

  void putBits(int n, uint32_t x) {
    if (n == 0) return;
    bitBuf = (bitBuf << n) | (x & ((1u << n) - 1));
    bitCount += n;
    while (bitCount >= 8) {
      bitCount -= 8;
      out[outPos++] = uint8_t(bitBuf >> bitCount);
    }
  }

  // --- match finder -------------------------------------------------------

  const uint8_t* at(uint32_t p) const { return text + (p - base); }

  static uint32_t hash3(const uint8_t* s) {
    return ((uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2]) * 2654435761u) >> 19;
  }

  void insertOnly(uint32_t p) {
    const uint32_t h = hash3(at(p));
    prevPos[p & (kDicSize - 1)] = head[h];
    head[h] = p;
  }

  // Sets matchLen/matchPos for position `p` among the previous 1,023
  // positions, then inserts `p`.
  void insert(uint32_t p) {
    const uint8_t* s = at(p);
    const uint32_t h = hash3(s);
    int best = 2;
    uint32_t bestPos = 0;
    // Chain entries of 0 or older than the window end the search.
    for (uint32_t cur = head[h]; p - cur < uint32_t(kDicSize);) {
      const uint8_t* t = at(cur);
      if (t[best] == s[best] && t[0] == s[0] && t[1] == s[1] && t[2] == s[2]) {
        const int len = matchLength(s, t, 3);
        if (len > best) {
          best = len;
          bestPos = cur;
          if (len == kMaxMatch) break;
        }
      }
      cur = prevPos[cur & (kDicSize - 1)];
    }
    prevPos[p & (kDicSize - 1)] = head[h];
    head[h] = p;
    matchLen = best < kThreshold ? 0 : best;
    matchPos = bestPos;
  }

  // Advances one position; `search` asks for its match as well.
  void nextMatch(bool search = true) {
    --remainder;
    ++pos;
    if (pos - base == uint32_t(2 * kDicSize)) {
      mem_copy_byte(text + kDicSize, text, kTextSize - kDicSize);
      const int n = std::min<int32_t>(srcLeft, kDicSize);
      mem_copy_byte(src, text + kTextStart, uint32_t(n));
      src += n;
      srcLeft -= n;
      remainder += n;
      base += kDicSize;
    }
    if (search)
      insert(pos);
    else
      insertOnly(pos);
  }

  // --- Huffman codes ------------------------------------------------------

  void downHeap(int i, const uint32_t* freq) {
    const int k = heap[i];
    int j;
    while ((j = 2 * i) <= heapSize) {
      if (j < heapSize && freq[heap[j]] > freq[heap[j + 1]]) ++j;
      if (freq[k] <= freq[heap[j]]) break;
      heap[i] = heap[j];
      i = j;
    }
    heap[i] = k;
  }

  void countLen(int rootNode, int n) {
    // Iterative walk; depths above 16 count as 16.
    struct Item {
      int node;
      int depth;
    };
    Item stack[2 * kNC];
    int sp = 0;
    stack[sp++] = {rootNode, 0};
    while (sp) {
      const Item it = stack[--sp];
      if (it.node < n) {
        ++lenCount[std::min(it.depth, kMaxCodeLen)];
      } else {
        stack[sp++] = {right[it.node], it.depth + 1};
        stack[sp++] = {left[it.node], it.depth + 1};
      }
    }
  }

  void makeLen(int rootNode, int n, uint8_t* len) {
    std::fill(lenCount, lenCount + kMaxCodeLen + 1, 0);
    countLen(rootNode, n);
    // Blocks of at most 2,048 buffered bytes never need a code longer
    // than 16 bits; this only guards that the counts form a valid code.
    uint32_t cum = 0;
    for (int i = kMaxCodeLen; i > 0; --i) cum += uint32_t(lenCount[i]) << (kMaxCodeLen - i);
    while (cum > (1u << kMaxCodeLen)) {
      --lenCount[kMaxCodeLen];
      for (int i = kMaxCodeLen - 1; i > 0; --i) {
        if (lenCount[i]) {
          --lenCount[i];
          lenCount[i + 1] += 2;
          break;
        }
      }
      --cum;
    }
    int sp = 0;
    for (int i = kMaxCodeLen; i > 0; --i) {
      int k = lenCount[i];
      while (k-- > 0) len[sortList[sp++]] = uint8_t(i);
    }
  }

  static void makeCode(int n, const uint8_t* len, uint16_t* code) {
    uint16_t count[kMaxCodeLen + 1] = {};
    for (int i = 0; i < n; ++i) ++count[len[i]];
    uint16_t start[kMaxCodeLen + 2] = {};
    for (int i = 1; i <= kMaxCodeLen; ++i) start[i + 1] = uint16_t((start[i] + count[i]) << 1);
    for (int i = 0; i < n; ++i) code[i] = len[i] ? start[len[i]]++ : 0;
  }

  // Builds the code of the n symbols from freq (which must have room for
  // 2n − 1 entries) and returns the root: a symbol (< n) when fewer than
  // two symbols occur, else an inner node (>= n).
  int makeTree(int n, uint32_t* freq, uint8_t* len, uint16_t* code) {
    heapSize = 0;
    heap[1] = 0;
    for (int i = 0; i < n; ++i) {
      len[i] = 0;
      if (freq[i]) heap[++heapSize] = i;
    }
    if (heapSize < 2) {
      code[heap[1]] = 0;
      return heap[1];
    }
    for (int i = heapSize / 2; i >= 1; --i) downHeap(i, freq);
    int sp = 0;
    int avail = n;
    int k;
    do {
      const int i = heap[1];
      if (i < n) sortList[sp++] = i;
      heap[1] = heap[heapSize--];
      downHeap(1, freq);
      const int j = heap[1];
      if (j < n) sortList[sp++] = j;
      k = avail++;
      freq[k] = freq[i] + freq[j];
      heap[1] = k;
      downHeap(1, freq);
      left[k] = i;
      right[k] = j;
    } while (heapSize > 1);
    makeLen(k, n, len);
    makeCode(n, len, code);
    return k;
  }

  // --- block output -------------------------------------------------------

  int lastNonZero(const uint8_t* len, int n) const {
    while (n > 0 && len[n - 1] == 0) --n;
    return n;
  }

  // The code-length list as the T symbols that encode it, in order: a length
  // k is symbol k + 2; a run of zeros is symbol 0 once per zero (one or two),
  // symbol 1 with 4 bits of count - 3 (3-18), symbol 0 and then symbol 1 with
  // 4 bits of 15 (19), or symbol 2 with kCBit bits of count - 20 (20 on).
  // `visit(symbol, extraBits, extra)` receives each symbol.
  template <class Visit>
  void forEachCLenSymbol(Visit visit) const {
    const int n = lastNonZero(cLen, kNC);
    int i = 0;
    while (i < n) {
      const int k = cLen[i++];
      if (k != 0) {
        visit(k + 2, 0, 0u);
        continue;
      }
      int count = 1;
      while (i < n && cLen[i] == 0) {
        ++i;
        ++count;
      }
      if (count <= 2) {
        for (int z = 0; z < count; ++z) visit(0, 0, 0u);
      } else if (count <= 18) {
        visit(1, 4, uint32_t(count - 3));
      } else if (count == 19) {
        visit(0, 0, 0u);
        visit(1, 4, 15u);
      } else {
        visit(2, kCBit, uint32_t(count - 20));
      }
    }
  }

  void countTFreq() {
    std::fill(tFreq, tFreq + kNT, 0u);
    forEachCLenSymbol([&](int sym, int, uint32_t) { ++tFreq[sym]; });
  }

  void writePtLen(const uint8_t* len, int n, int nbit, int special) {
    n = lastNonZero(len, n);
    putBits(nbit, uint32_t(n));
    int i = 0;
    while (i < n) {
      const int k = len[i++];
      if (k <= 6)
        putBits(3, uint32_t(k));
      else
        putBits(k - 3, (1u << (k - 3)) - 2);
      if (i == special) {
        while (i < 6 && len[i] == 0) ++i;
        putBits(2, uint32_t(i - 3));
      }
    }
  }

  void putT(int sym) { putBits(tLen[sym], tCode[sym]); }

  void writeCLen() {
    putBits(kCBit, uint32_t(lastNonZero(cLen, kNC)));
    forEachCLenSymbol([&](int sym, int extraBits, uint32_t extra) {
      putT(sym);
      if (extraBits) putBits(extraBits, extra);
    });
  }

  void encodeP(uint32_t p) {
    int c = 0;
    for (uint32_t q = p; q; q >>= 1) ++c;
    putBits(pLen[c], pCode[c]);
    if (c > 1) putBits(c - 1, p & ((1u << (c - 1)) - 1));
  }

  void sendBlock() {
    int r = makeTree(kNC, cFreq, cLen, cCode);
    const uint32_t size = cFreq[r];
    putBits(16, size);
    if (r >= kNC) {
      countTFreq();
      const int t = makeTree(kNT, tFreq, tLen, tCode);
      if (t >= kNT) {
        writePtLen(tLen, kNT, kTBit, 3);
      } else {
        putBits(kTBit, 0);
        putBits(kTBit, uint32_t(t));
      }
      writeCLen();
    } else {
      putBits(kTBit, 0);
      putBits(kTBit, 0);
      putBits(kCBit, 0);
      putBits(kCBit, uint32_t(r));
    }
    r = makeTree(kNP, pFreq, pLen, pCode);
    if (r >= kNP) {
      writePtLen(pLen, kNP, kPBit, -1);
    } else {
      putBits(kPBit, 0);
      putBits(kPBit, uint32_t(r));
    }
    int bp = 0;
    unsigned flags = 0;
    for (uint32_t i = 0; i < size; ++i) {
      if (i % 8 == 0)
        flags = buf[bp++];
      else
        flags <<= 1;
      if (flags & 0x80) {
        const int c = buf[bp++] + 256;
        putBits(cLen[c], cCode[c]);
        uint32_t k = uint32_t(buf[bp++]) << 8;
        k += buf[bp++];
        encodeP(k);
      } else {
        const int c = buf[bp++];
        putBits(cLen[c], cCode[c]);
      }
    }
    std::fill(cFreq, cFreq + kNC, 0u);
    std::fill(pFreq, pFreq + kNP, 0u);
  }

  // c: a byte (< 256) or a match length + 253; p: the coded distance.
  void output(int c, uint32_t p) {
    outputMask >>= 1;
    if (outputMask == 0) {
      outputMask = 0x80;
      if (outputPos >= kBlockSendAt) {
        sendBlock();
        outputPos = 0;
      }
      flagPos = outputPos++;
      buf[flagPos] = 0;
    }
    buf[outputPos++] = uint8_t(c);
    ++cFreq[c];
    if (c >= 256) {
      buf[flagPos] |= uint8_t(outputMask);
      buf[outputPos++] = uint8_t(p >> 8);
      buf[outputPos++] = uint8_t(p);
      int bits = 0;
      for (uint32_t q = p; q; q >>= 1) ++bits;
      ++pFreq[bits];
    }
  }

  int32_t run(const uint8_t* source, int32_t length, uint8_t* destination) {
    out = destination;
    outPos = 4;
    src = source;
    srcLeft = length;
    mem_fill_byte(text + kTextStart, kTextSize - kTextStart, 0x20);
    const int first = std::min<int32_t>(length, kDicSize);
    mem_copy_byte(src, text + kTextStart, uint32_t(first));
    src += first;
    srcLeft -= first;
    remainder = first;
    base = 0;
    pos = kTextStart;
    insertOnly(pos);  // nothing to match yet
    matchLen = 0;
    while (remainder > 0) {
      int lastLen = matchLen;
      const uint32_t lastPos = matchPos;
      nextMatch();
      if (matchLen > remainder) matchLen = remainder;
      if (matchLen > lastLen || lastLen < kThreshold) {
        output(at(pos - 1)[0], 0);
      } else {
        output(lastLen + (256 - kThreshold), (pos - lastPos - 2) & (kDicSize - 1));
        while (--lastLen > 0) nextMatch(lastLen == 1);
        if (matchLen > remainder) matchLen = remainder;
      }
    }
    sendBlock();
    // The partly filled byte (or 0x00 when none is pending), then 0x00.
    out[outPos++] = bitCount ? uint8_t(bitBuf << (8 - bitCount)) : 0;
    out[outPos++] = 0;
    return outPos;
  }
};

// ---------------------------------------------------------------------------
// Decoder

struct BitReader {
  const uint8_t* src;
  uint32_t size;  // bytes of input
  uint32_t next;  // next byte to load
  uint64_t bits;  // loaded bits, most significant first
  int count;      // number of loaded bits

  void init(const uint8_t* s, uint32_t n) {
    src = s;
    size = n;
    next = 0;
    bits = 0;
    count = 0;
    refill();
  }
  // Bytes beyond the input load as zero; overrun() tells whether any of
  // them has been consumed.
  void refill() {
    while (count <= 56) {
      const uint64_t b = next < size ? src[next] : 0;
      ++next;
      bits |= b << (56 - count);
      count += 8;
    }
  }
  uint32_t peek(int n) const { return n ? uint32_t(bits >> (64 - n)) : 0; }
  void skip(int n) {
    bits <<= n;
    count -= n;
    if (count <= 56) refill();
  }
  uint32_t get(int n) {
    const uint32_t v = peek(n);
    skip(n);
    return v;
  }
  bool overrun() const { return uint64_t(next) * 8 - uint64_t(count) > uint64_t(size) * 8; }
};

// Canonical Huffman decoder: a primary table on the first kBits bits and, for
// longer codes, a canonical walk over lengths kBits+1..16.
template <int kSymbols, int kBits>
struct HuffTable {
  static constexpr uint16_t kLong = 0xFFFF;
  uint16_t table[1 << kBits];  // symbol << 5 | length, or kLong
  uint8_t len[kSymbols];
  uint16_t firstCode[kMaxCodeLen + 2];
  uint16_t firstIndex[kMaxCodeLen + 2];
  uint16_t countOf[kMaxCodeLen + 1];
  uint16_t sorted[kSymbols];

  void single(int sym) {
    const uint16_t e = uint16_t(sym << 5);
    std::fill(table, table + (1 << kBits), e);
  }

  // False for an incomplete or oversubscribed code.
  bool build() {
    std::fill(countOf, countOf + kMaxCodeLen + 1, uint16_t(0));
    for (int i = 0; i < kSymbols; ++i) ++countOf[len[i]];
    uint32_t kraft = 0;
    for (int l = 1; l <= kMaxCodeLen; ++l) kraft += uint32_t(countOf[l]) << (kMaxCodeLen - l);
    if (kraft != (1u << kMaxCodeLen)) return false;
    uint32_t code = 0;
    uint16_t index = 0;
    for (int l = 1; l <= kMaxCodeLen; ++l) {
      firstCode[l] = uint16_t(code);
      firstIndex[l] = index;
      index = uint16_t(index + countOf[l]);
      code = (code + countOf[l]) << 1;
    }
    uint16_t fill[kMaxCodeLen + 1];
    std::copy(firstIndex, firstIndex + kMaxCodeLen + 1, fill);
    for (int i = 0; i < kSymbols; ++i)
      if (len[i]) sorted[fill[len[i]]++] = uint16_t(i);
    std::fill(table, table + (1 << kBits), kLong);
    for (int l = 1; l <= kBits; ++l) {
      for (int k = 0; k < countOf[l]; ++k) {
        const int sym = sorted[firstIndex[l] + k];
        const uint32_t c = firstCode[l] + uint32_t(k);
        const uint32_t lo = c << (kBits - l);
        const uint32_t hi = lo + (1u << (kBits - l));
        const uint16_t e = uint16_t(sym << 5 | l);
        for (uint32_t x = lo; x < hi; ++x) table[x] = e;
      }
    }
    return true;
  }

  int decode(BitReader& br) const {
    const uint16_t e = table[br.peek(kBits)];
    if (e != kLong) {
      br.skip(e & 31);
      return e >> 5;
    }
    const uint32_t window = br.peek(kMaxCodeLen);
    for (int l = kBits + 1; l <= kMaxCodeLen; ++l) {
      const uint32_t c = window >> (kMaxCodeLen - l);
      const uint32_t d = c - firstCode[l];
      if (c >= firstCode[l] && d < countOf[l]) {
        br.skip(l);
        return sorted[firstIndex[l] + d];
      }
    }
    return -1;  // unreachable for a complete code
  }
};

struct Decoder {
  BitReader br;
  HuffTable<kNT, 8> t;
  HuffTable<kNC, 12> c;
  HuffTable<kNP, 8> p;

  // Code-length or position lengths; `special` is the index after which a
  // 2-bit run of zero lengths follows (-1 for none).
  // The count of lengths that opens every table: a count of 0 is followed
  // by the one symbol the table then codes. Returns the count with the
  // lengths cleared (0 once the one-symbol table is set), -1 when invalid.
  template <int kSymbols, int kBits>
  int readCount(HuffTable<kSymbols, kBits>& table, int nbit) {
    const int n = int(br.get(nbit));
    if (n == 0) {
      const int s = int(br.get(nbit));
      if (s >= kSymbols) return -1;
      table.single(s);
      return 0;
    }
    if (n > kSymbols) return -1;
    std::fill(table.len, table.len + kSymbols, uint8_t(0));
    return n;
  }

  template <int kSymbols, int kBits>
  bool readPtLen(HuffTable<kSymbols, kBits>& table, int nbit, int special) {
    const int n = readCount(table, nbit);
    if (n <= 0) return n == 0;
    int i = 0;
    while (i < n) {
      int k = int(br.get(3));
      if (k == 7) {
        while (br.get(1)) {
          if (++k > kMaxCodeLen) return false;
        }
      }
      table.len[i++] = uint8_t(k);
      if (i == special) {
        const int z = int(br.get(2));
        if (i + z > n) return false;
        i += z;
      }
    }
    return table.build();
  }

  bool readCLen() {
    const int n = readCount(c, kCBit);
    if (n <= 0) return n == 0;
    int i = 0;
    while (i < n) {
      const int k = t.decode(br);
      if (k < 0) return false;
      if (k <= 2) {
        int run = 1;
        if (k == 1)
          run = int(br.get(4)) + 3;
        else if (k == 2)
          run = int(br.get(kCBit)) + 20;
        if (i + run > n) return false;
        i += run;  // already zero
      } else {
        c.len[i++] = uint8_t(k - 2);
      }
    }
    return c.build();
  }

  bool readBlockHeader(uint32_t& items) {
    items = br.get(16);
    if (items == 0) return false;
    if (!readPtLen(t, kTBit, 3) || !readCLen() || !readPtLen(p, kPBit, -1)) return false;
    return !br.overrun();
  }

  int32_t run(const uint8_t* stream, uint32_t streamLength, uint8_t* dst, uint32_t n) {
    br.init(stream, streamLength);
    uint32_t o = 0;
    uint32_t items = 0;
    while (o < n) {
      if (items == 0 && !readBlockHeader(items)) return kMemWrongDataSize;
      --items;
      const int sym = c.decode(br);
      if (sym < 0) return kMemWrongDataSize;
      if (sym < 256) {
        dst[o++] = uint8_t(sym);
        continue;
      }
      const uint32_t length = uint32_t(sym) - (256 - kThreshold);
      const int j = p.decode(br);
      if (j < 0) return kMemWrongDataSize;
      uint32_t dist = uint32_t(j);
      if (j > 1) dist = (1u << (j - 1)) + br.get(j - 1);
      if (length > n - o) return kMemWrongDataSize;
      const uint32_t back = dist + 1;
      uint32_t k = 0;
      // Before the first 1,024 bytes the dictionary holds spaces.
      for (; k < length && o < back; ++k, ++o) dst[o] = 0x20;
      if (back >= length - k) {
        std::memcpy(dst + o, dst + o - back, length - k);
        o += length - k;
      } else {
        for (; k < length; ++k, ++o) dst[o] = dst[o - back];
      }
    }
    return br.overrun() ? int32_t(kMemWrongDataSize) : int32_t(n);
  }
};

}  // namespace

void mem_fill_byte(uint8_t* destination, uint32_t count, uint8_t value) {
  mem_Fill(destination, count, value);
}

void mem_copy_byte(const uint8_t* source, uint8_t* destination, uint32_t count) {
  mem_Copy(source, destination, count);
}

int32_t mem_Lh5CompBound(int32_t length) {
  if (length < 0) return 0;
  // Items take at most 16 bits per byte; every full block covers at least
  // 1,799 source bytes and its tables take at most 1,645 bytes.
  const int64_t n = length;
  const int64_t bound = 4 + 2 * n + (n / 1799 + 1) * 1645 + 2;
  return bound > INT32_MAX ? INT32_MAX : int32_t(bound);
}

int32_t mem_Lh5Comp(const uint8_t* source, int32_t length, uint8_t* destination) {
  if (length < 0) return kMemOutOfRange;
  mem_PutBE32(destination, uint32_t(length));
  if (length == 0) return 0;
  std::unique_ptr<Encoder> work(new Encoder());
  return work->run(source, length, destination);
}

int32_t mem_Lh5Decomp(const uint8_t* source, int32_t sourceLength, uint8_t* destination,
                      int32_t capacity) {
  if (!source || sourceLength < 4) return kMemWrongDataSize;
  const uint32_t n =
      uint32_t(source[0]) << 24 | uint32_t(source[1]) << 16 | uint32_t(source[2]) << 8 | source[3];
  if (n == 0) return 0;
  if (n > uint32_t(INT32_MAX)) return kMemWrongDataSize;
  if (!destination || capacity < 0 || n > uint32_t(capacity)) return kMemBufferTooSmall;
  std::unique_ptr<Decoder> work(new Decoder());
  return work->run(source + 4, uint32_t(sourceLength - 4), destination, n);
}
