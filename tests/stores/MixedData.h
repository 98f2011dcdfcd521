#pragma once
// Reproducible sample data of the kinds memory images hold, for the
// compression tests and benchmarks: names, runs of zeros and full-scale
// bytes, small parameter values, repeated phrases and a little noise.

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

inline std::vector<uint8_t> mixedData(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  static const char* words[] = {"Input", "Fader", "Reverb Hall", "  ", "AUX", "Stereo", "EQ "};
  std::vector<uint8_t> out;
  while (out.size() < n) {
    switch (rng() % 5) {
      case 0: {
        const char* w = words[rng() % 7];
        out.insert(out.end(), w, w + std::strlen(w));
        break;
      }
      case 1:
        out.insert(out.end(), 3 + rng() % 40, uint8_t(rng() % 3 ? 0 : 0xFF));
        break;
      case 2:
        for (int i = 0; i < 8; ++i) out.push_back(uint8_t(rng() % 16));
        break;
      case 3:
        out.push_back(uint8_t(rng()));
        break;
      default:
        if (out.size() > 300) {
          const size_t from = out.size() - 1 - rng() % 300;
          const size_t len = 3 + rng() % 200;
          for (size_t i = 0; i < len; ++i) out.push_back(out[from + i]);
        }
    }
  }
  out.resize(n);
  return out;
}
