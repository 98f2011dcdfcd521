#pragma once
// Fader laws (index -> 0.01 dB): every row is generated from the step rule of its law; no row is fixed by hand.
// The link rules, the fader level texts and the artwork's fader scales all read these two tables.

#include <cstdint>

namespace fader_law {

struct Segment {
    int lastIndex; // the segment's steps end at this index
    int step;      // 0.01 dB per index
};

struct LawTable {
    int16_t level[1024];
};

// Index 0 is minus infinity, index 1 is -138.00 dB, then the segments' steps.
template <int N>
constexpr LawTable MakeLaw(const Segment (&segments)[N])
{
    LawTable law{};
    law.level[0] = -32768;
    int level = -13800;
    law.level[1] = int16_t(level);
    int index = 1;
    for (int s = 0; s < N; ++s) {
        while (index < segments[s].lastIndex) {
            level += segments[s].step;
            ++index;
            law.level[index] = int16_t(level);
        }
    }
    return law;
}

constexpr Segment kInputSegments[] = {{15, 300}, {33, 100}, {223, 20}, {423, 10}, {1023, 5}};
constexpr Segment kOutputSegments[] = {{3, 200}, {35, 100}, {83, 50}, {223, 20}, {423, 10}, {1023, 5}};

inline constexpr LawTable kInputLaw = MakeLaw(kInputSegments);
inline constexpr LawTable kOutputLaw = MakeLaw(kOutputSegments);

static_assert(kInputLaw.level[823] == 0 && kInputLaw.level[1023] == 1000, "input law end points");
static_assert(kInputLaw.level[15] == -9600 && kInputLaw.level[223] == -4000, "input law steps");
static_assert(kOutputLaw.level[1023] == 0 && kOutputLaw.level[35] == -10200, "output law end points");
static_assert(kOutputLaw.level[83] == -7800 && kOutputLaw.level[423] == -3000, "output law steps");

// Minus infinity, the level of index 0 of both laws.
constexpr int kOff = -32768;

// The index at which law gives exactly level (0.01 dB), or -1 when no index does.
constexpr int IndexOfLevel(const int16_t* law, int level)
{
    for (int i = 0; i < 1024; ++i)
        if (law[i] == level) return i;
    return -1;
}

} // namespace fader_law

// Level in 0.01 dB of each fader index 0-1023 (index 0 = -32768).
inline constexpr const int16_t* _fad_p10dB = fader_law::kInputLaw.level;  // input faders, +10 dB top
inline constexpr const int16_t* _fad_p00dB = fader_law::kOutputLaw.level; // output faders, 0 dB top
