/*
 * Checks the lh5 compressor and decompressor in three ways: against each other, against liblhasa
 * as an independent decoder, and against streams written bit by bit. A stream is a 4-byte
 * big-endian expanded length followed by the lh5 bits; liblhasa is given the bits alone. The
 * wrappers compress and expand size the buffers, and expand puts guard bytes behind the
 * destination so that a write past the end shows. Hand-made streams let the damage tests alter one
 * field at a time.
 */
#include "stores/Lh5.h"
#include "model/MemStatus.h"
#include "tests/stores/FactoryScene.h"
#include "tests/stores/MixedData.h"

#include <gtest/gtest.h>

extern "C" {
#include <lha_decoder.h>
}

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes compress(const Bytes& in) {
  Bytes out(size_t(mem_Lh5CompBound(int32_t(in.size()))));
  const int32_t n = mem_Lh5Comp(in.data(), int32_t(in.size()), out.data());
  EXPECT_GE(n, 0);
  // For empty input the compressor returns 0 although it writes the 4-byte length, so that header
  // is kept by hand.
  out.resize(in.empty() ? 4 : size_t(n));
  return out;
}

// Decodes the bit stream after the 4-byte length with liblhasa's lh5 decoder.
Bytes lhasaExpand(const Bytes& stream, size_t n) {
  struct Feed {
    const Bytes* s;
    size_t pos;
  } feed{&stream, 4};
  auto callback = [](void* buf, size_t len, void* user) -> size_t {
    auto* f = static_cast<Feed*>(user);
    // At the end of the stream this gives 0, which tells liblhasa that the input is used up.
    const size_t k = std::min(len, f->s->size() - f->pos);
    std::memcpy(buf, f->s->data() + f->pos, k);
    f->pos += k;
    return k;
  };
  char name[] = "-lh5-";
  LHADecoderType* type = lha_decoder_for_name(name);
  EXPECT_NE(type, nullptr);
  LHADecoder* dec = lha_decoder_new(type, callback, &feed, n);
  Bytes out(n);
  size_t got = 0;
  while (got < n) {
    const size_t r = lha_decoder_read(dec, out.data() + got, n - got);
    // A decoder that stops early returns 0; the output is then cut to what arrived, so the
    // caller's comparison fails instead of the loop hanging.
    if (r == 0) break;
    got += r;
  }
  lha_decoder_free(dec);
  out.resize(got);
  return out;
}

Bytes randomData(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(n);
  for (auto& b : out) b = uint8_t(rng());
  return out;
}

// MSB-first bit writer for hand-made streams.
struct Bits {
  Bytes bytes;
  int used = 0;
  void put(int n, uint32_t v) {
    for (int i = n - 1; i >= 0; --i) {
      // A new byte starts whenever the bit position has wrapped to 0. From there put(3, 5) sets
      // 0x80 and 0x20, giving 0xA0.
      if (used == 0) bytes.push_back(0);
      if ((v >> i) & 1) bytes.back() |= uint8_t(0x80 >> used);
      used = (used + 1) & 7;
    }
  }
  // Writes n as the expanded length whatever the bits really hold, which lets a test claim a wrong
  // one. One zero byte follows the bits, as in the compressor's own output.
  Bytes stream(uint32_t n) const {
    // Sized at once: gcc misreads an insert after a four-byte initialiser list
    // as an overflow.
    Bytes s(4 + bytes.size() + 1, 0);
    for (int i = 0; i < 4; ++i) s[size_t(i)] = uint8_t(n >> (24 - 8 * i));
    std::copy(bytes.begin(), bytes.end(), s.begin() + 4);
    return s;
  }
};

int32_t expand(const Bytes& stream, Bytes& out, int32_t capacity) {
  // 16 bytes of 0xEE lie beyond the capacity the decoder is told about.
  out.assign(size_t(capacity) + 16, 0xEE);
  return mem_Lh5Decomp(stream.data(), int32_t(stream.size()), out.data(), capacity);
}

}  // namespace

TEST(Lh5, EmptyInputIsTheBareHeader) {
  uint8_t out[8];
  std::memset(out, 0xEE, sizeof out);
  EXPECT_EQ(mem_Lh5Comp(nullptr, 0, out), 0);
  // The fifth byte is still 0xEE, so no more than the length was written.
  EXPECT_EQ(Bytes(out, out + 5), (Bytes{0, 0, 0, 0, 0xEE}));

  uint8_t dst[4] = {1, 2, 3, 4};
  EXPECT_EQ(mem_Lh5Decomp(out, 4, dst, 4), 0);
  EXPECT_EQ(Bytes(dst, dst + 4), (Bytes{1, 2, 3, 4}));
}

TEST(Lh5, SingleByteIsOneBlockWithOneSymbol) {
  // 16 bits item count 1, 5+5 bits 0, 9 bits 0, 9 bits b, 4+4 bits 0, the
  // padded byte and 0x00.
  EXPECT_EQ(compress({0x41}), (Bytes{0, 0, 0, 1, 0x00, 0x01, 0x00, 0x00, 0x04, 0x10, 0x00, 0x00}));
  // A table with one symbol names it directly, so the literal itself takes no further bits: 16 + 5
  // + 5 + 9 + 9 + 8 = 52 bits, padded to 7 bytes.
  for (int b : {0x00, 0x20, 0xFF}) {
    Bits bits;
    bits.put(16, 1);
    bits.put(5, 0);
    bits.put(5, 0);
    bits.put(9, 0);
    bits.put(9, uint32_t(b));
    bits.put(8, 0);
    EXPECT_EQ(compress({uint8_t(b)}), bits.stream(1)) << b;
  }
}

TEST(Lh5, RoundTripsAndLhasaAgreesAtEveryBoundary) {
  // Most lengths sit just below, on and just above 256, 1024, 1280 and 2048.
  const size_t lengths[] = {1,    2,    3,    4,    254,  255,  256,  1023, 1024, 1025,
                            1278, 1279, 1280, 2047, 2048, 2049, 2303, 3072, 5522, 20000};
  for (size_t n : lengths) {
    const Bytes inputs[] = {mixedData(n, uint32_t(n)), Bytes(n, 0x20), Bytes(n, 0x00),
                            randomData(n, uint32_t(n) + 7)};
    for (const Bytes& in : inputs) {
      const Bytes s = compress(in);
      ASSERT_LE(s.size(), size_t(mem_Lh5CompBound(int32_t(n))));
      Bytes out;
      ASSERT_EQ(expand(s, out, int32_t(n)), int32_t(n)) << n;
      EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin())) << n;
      EXPECT_EQ(out[n], 0xEE) << "wrote past N at " << n;
      // An error shared by both halves would survive the round trip; a foreign decoder exposes it.
      EXPECT_EQ(lhasaExpand(s, n), in) << "liblhasa disagrees at " << n;
    }
  }
}

TEST(Lh5, FactorySceneStreamRoundTripsThroughLhasa) {
  // A stored scene compresses bytes 20 to L − 3 of the scene image.
  const Bytes image = factorySceneImage();
  ASSERT_EQ(image.size(), 5544u);
  // 5544 − 20 − 2 = 5522 bytes.
  const Bytes in(image.begin() + 20, image.end() - 2);
  ASSERT_EQ(in.size(), 5522u);
  const Bytes s = compress(in);
  EXPECT_LT(s.size(), in.size() / 4);
  Bytes out;
  ASSERT_EQ(expand(s, out, 5522), 5522);
  EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin()));
  EXPECT_EQ(lhasaExpand(s, in.size()), in);
}

TEST(Lh5, LongRunCompressesToMaximalMatches) {
  const Bytes run(65536, 0x5A);
  const Bytes s = compress(run);
  // One literal and 257 matches of 255 (the last cut): a few bits each.
  EXPECT_LT(s.size(), 120u);
  // 120 bytes for 258 items is under four bits an item, length and tables included.
  EXPECT_EQ(lhasaExpand(s, run.size()), run);
}

TEST(Lh5, IncompressibleDataGrowsOnlySlightly) {
  const Bytes in = randomData(8192, 3);
  const Bytes s = compress(in);
  EXPECT_GT(s.size(), in.size());
  // Allows 8192 / 16 = 512 bytes of growth.
  EXPECT_LT(s.size(), in.size() + in.size() / 16);
  EXPECT_EQ(lhasaExpand(s, in.size()), in);
}

TEST(Lh5, DecoderRefusesTooSmallDestinationAndShortInput) {
  const Bytes in = mixedData(3000, 1);
  const Bytes s = compress(in);
  Bytes out;
  // Leaves out with 2999 + 16 = 3015 bytes, enough for the direct calls below that pass 3000.
  EXPECT_EQ(expand(s, out, 2999), kMemBufferTooSmall);
  EXPECT_EQ(mem_Lh5Decomp(s.data(), 3, out.data(), 3000), kMemWrongDataSize);
  // The trailing 0x00 is padding; anything shorter lacks coded bits.
  EXPECT_EQ(mem_Lh5Decomp(s.data(), int32_t(s.size() - 1), out.data(), 3000), 3000);
  // The bound keeps at least five bytes, so the length word is whole and the refusal is due to
  // missing bits.
  for (size_t cut = 3; cut < s.size() - 4; cut += 97)
    EXPECT_EQ(mem_Lh5Decomp(s.data(), int32_t(s.size() - cut), out.data(), 3000), kMemWrongDataSize)
        << cut;
}

namespace {
// A block of a literal 'A' then a match of length 3 at distance 1:
// code-length code {0: 1 bit, 3: 1 bit}; literal/length lengths 1 for 'A' and
// for symbol 256; a single position symbol 0.
Bits literalThenMatch(uint32_t items, std::initializer_list<int> tLens, int zeroRun) {
  Bits b;
  b.put(16, items);
  b.put(5, uint32_t(tLens.size()));
  int i = 0;
  for (int l : tLens) {
    b.put(3, uint32_t(l));
    // The format puts a 2-bit count of further zero lengths after the third length. With four
    // lengths announced, a run of 3 overshoots.
    if (++i == 3) b.put(2, uint32_t(zeroRun));
  }
  // Lengths follow for symbols 0 to 256.
  b.put(9, 257);
  for (int k = 0; k < 65; ++k) b.put(1, 0);  // zero lengths 0-64
  // The 1 bit selects code-length symbol 3, which stands for length 3 − 2 = 1.
  b.put(1, 1);                               // 'A': length 1
  for (int k = 66; k < 256; ++k) b.put(1, 0);
  b.put(1, 1);  // symbol 256: length 1
  // No position lengths, then the single symbol 0, so the match needs no position bits.
  b.put(4, 0);
  b.put(4, 0);
  b.put(1, 0);  // 'A'
  b.put(1, 1);  // match of 3, distance 1
  return b;
}
}  // namespace

TEST(Lh5, DecoderRejectsDamagedStreams) {
  Bytes out;
  // Two items give 1 + 3 = 4 bytes.
  const Bits good = literalThenMatch(2, {1, 0, 0, 1}, 0);
  ASSERT_EQ(expand(good.stream(4), out, 4), 4);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), Bytes(4, 'A'));

  // The overrun is measured against the stream's own length, not the destination: a length of 3
  // fails even with 1,024 bytes of room. Of one-bit codes exactly two fit, so four are too many
  // and one is too few.
  struct Case {
    const char* what;
    Bytes stream;
    int32_t capacity;
  } cases[] = {
      {"final match runs past N", good.stream(2), 2},
      {"final match runs past N at the flush", good.stream(3), 1024},
      {"oversubscribed code-length code", literalThenMatch(2, {1, 1, 1, 1}, 0).stream(4), 4},
      {"incomplete code-length code", literalThenMatch(2, {1, 0, 0, 0}, 0).stream(4), 4},
      {"zero run beyond the count", literalThenMatch(2, {1, 0, 0, 1}, 3).stream(4), 4},
      {"block of no items", literalThenMatch(0, {1, 0, 0, 1}, 0).stream(4), 4},
      {"items beyond the input", literalThenMatch(3, {1, 0, 0, 1}, 0).stream(7), 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(expand(c.stream, out, c.capacity), kMemWrongDataSize) << c.what;

  // Counts outside their tables.
  Bits b;
  b.put(16, 1);
  b.put(5, 20);
  EXPECT_EQ(expand(b.stream(1), out, 1), kMemWrongDataSize);
  Bits s;
  s.put(16, 1);
  s.put(5, 0);
  s.put(5, 0);
  s.put(9, 0);
  // Symbol 256 is a match of 3, so 508 is one of 255, the longest; 509 still fits the 9-bit field
  // and has to be refused.
  s.put(9, 509);  // single literal/length symbol outside the alphabet
  s.put(8, 0);
  EXPECT_EQ(expand(s.stream(1), out, 1), kMemWrongDataSize);
}
