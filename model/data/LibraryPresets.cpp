// The built-in library presets: titles, and the gate, compressor and EQ
// presets' values as an engineer would start from for each title (ours to
// choose; every value lies inside its parameter's limits). The channel
// presets set only their faders (see the library kinds); the effect presets'
// parameters come from EffectPresetValues.cpp.

#include "model/data/LibraryPresets.h"

const char gChLibPresetTitles[2][17] = {"Reset(-oodB)    ", "Reset (0dB)     "};

// Gates. "Gate" holds the gate element's own defaults, since it is also the
// default a type-0 gate resets to; the drum gates open at once and close fast
// enough to cut the bleed between hits, the snare's less deep to keep its
// room; the ducker lowers by a moderate range and waits through short pauses.
const GatePreset gGatePresets[4] = {
    //                  type threshold range attack  hold  decay
    //                          dB      dB    ms      ms     ms
    {"Gate            ", 0,  -26.0,  -56,    0,   2.45,   296},  // the gate element's defaults
    {"Ducking         ", 1,  -30.0,  -18,   20,   1020,  1460},  // lowers music under a voice by 18 dB
    {"A.Dr.BD         ", 0,  -15.0,  -50,    0,   20.3,   120},  // kick: closes fully between beats
    {"A.Dr.SN         ", 0,  -20.0,  -35,    1,   15.0,   192},  // snare: keeps some of the room
};

// Compressors. "Comp" holds the compressor element's own defaults (a gentle
// 2.5:1), since it is also the default a type-0 compressor resets to; drums
// and percussion get short attacks and releases, sustained sources (strings,
// pads, piano) longer ones and low ratios, the limiters the highest ratios
// with no attack; the mix-bus presets stay mild. Companders show their out
// gain from -18 dB to 0 dB and their width in dB in the knee column.
const CompPreset gCompPresets[36] = {
    //                  type threshold  ratio  attack release gain knee
    //                          dB              ms      ms     dB
    {"Comp            ", 0,   -8.0,       2.5,  60,   219,  0.0,  2},  // the compressor element's defaults
    {"Expand          ", 1,  -40.0,       2.0,   1,   249,  0.0,  2},  // lowers noise below -40 dB
    {"Compander(H)    ", 2,  -10.0,       3.0,   1,   148,  0.0,  6},  // narrow width, firm
    {"Compander(S)    ", 3,   -8.0,       2.0,   1,   249,  0.0, 30},  // wide width, gentle
    {"A.Dr.BD         ", 0,  -12.0,       4.0,  15,   100,  3.0,  2},  // beater click passes the slow attack
    {"A.Dr.BD         ", 0,  -18.0,       5.0,   5,    80,  4.5,  0},  // tighter, punchier
    {"A.Dr.SN         ", 0,  -12.0,       3.0,   8,   148,  2.0,  2},  // light: body kept
    {"A.Dr.SN         ", 0,  -16.0,       4.0,   3,   100,  3.5,  1},  // medium
    {"A.Dr.SN         ", 0,  -20.0,       6.0,   1,    60,  5.0,  0},  // heavy: fat and short
    {"A.Dr.Tom        ", 0,  -14.0,       3.0,  12,   192,  2.5,  2},  // toms ring longer than snare
    {"A.Dr.OverTop    ", 0,  -16.0,       2.0,  15,   296,  2.0,  3},  // overheads: mild, slow release
    {"E.B.Finger      ", 0,  -14.0,       3.5,  15,   249,  3.0,  2},  // evens out the notes
    {"E.B.Slap        ", 0,  -12.0,       5.0,   2,   148,  4.0,  1},  // catches the slap peaks
    {"Syn.Bass        ", 0,  -10.0,       3.5,   8,   296,  2.5,  2},  // steady low end
    {"Piano1          ", 0,  -10.0,       2.0,  30,   497,  1.5,  3},  // light, keeps the dynamics
    {"Piano2          ", 0,  -16.0,       3.0,   8,   296,  3.0,  2},  // firmer, for a busy mix
    {"E.Guitar        ", 0,  -12.0,       3.0,  10,   296,  2.5,  3},  // evens out the picking
    {"A.Guitar        ", 0,  -14.0,       2.5,  15,   249,  2.0,  3},  // smooths the strums
    {"Strings1        ", 0,  -10.0,       1.7,  40,   834,  1.0,  4},  // sustained: slow, low ratio
    {"Strings2        ", 0,  -14.0,       2.0,  30,   590,  2.0,  3},  // medium
    {"Strings3        ", 0,  -18.0,       3.0,  20,   400,  3.0,  3},  // firmer, for a dense mix
    {"BrassSection    ", 0,  -12.0,       3.5,   5,   200,  2.5,  2},  // fast attack for the bite
    {"Syn.Pad         ", 0,  -16.0,       2.0,  50,  1230,  2.0,  4},  // slow enough not to pump
    {"SamplingPerc    ", 0,  -14.0,       4.0,   1,   100,  3.0,  1},  // sampled sources: peaks only
    {"Sampling BD     ", 0,  -12.0,       5.0,   3,    80,  4.0,  0},  // sampled kick: punch
    {"Sampling SN     ", 0,  -12.0,       4.0,   2,   100,  3.5,  0},  // sampled snare: snap
    {"Hip Comp        ", 0,  -22.0,       8.0,   1,    60,  7.0,  0},  // heavy, fast, pumping
    {"Solo Vocal1     ", 0,  -14.0,       2.5,  10,   200,  2.0,  3},  // lead voice: natural
    {"Solo Vocal2     ", 0,  -18.0,       4.0,   5,   148,  4.0,  2},  // firmer, for a dense mix
    {"Chorus          ", 0,  -10.0,       2.0,  15,   296,  1.5,  4},  // backing voices: gentle
    {"Click Erase     ", 1,  -33.0,       4.0,   1,    60,  0.0,  1},  // expander: drops click bleed
    {"Announcer       ", 2,  -14.0,       4.0,   1,   249,  0.0, 20},  // levels speech, ducks room noise
    {"Limiter1        ", 0,   -6.0,      20.0,   0,   148,  0.0,  0},  // peak limiter
    {"Limiter2        ", 0,   -2.0, kRatioInf,   0,    80,  0.0,  0},  // brick wall
    {"Total Comp1     ", 0,  -12.0,       1.5,  30,   400,  1.0,  4},  // mix bus: glue
    {"Total Comp2     ", 0,  -16.0,       3.0,  10,   249,  3.0,  2},  // mix bus: denser
};

// EQs: each source's usual moves. Low-mid cuts take out mud and boxiness
// (200-800 Hz), high-mid lifts bring out attack and presence (1.6-5 kHz),
// shelves add weight or air; voices and bright sources get a high-pass filter
// below their range, dull-sounding or noisy ones a low-pass filter. The mix
// presets ("Total EQ") stay broad and mild.
const EQPreset gEQPresets[40] = {
    //                   low band: Q, Hz, dB     low-mid          high-mid            high band
    // kick: weight, less box, beater click
    {"Bass Drum 1     ", {1.4,        80,   3.5}, {2.2, 355,  -6.0}, {2.8,  3150,   5.0}, {kEQShelf,  8000,  -2.0}},
    // kick: shelf weight, deep narrow box cut
    {"Bass Drum 2     ", {kEQShelf,   63,   3.0}, {4.0, 250,  -8.0}, {2.0,  2500,   4.0}, {kEQPass,  12500,   0.0}},
    // snare: less ring, crack and air
    {"Snare Drum 1    ", {kEQPass,    80,   0.0}, {2.8, 630,  -4.0}, {1.4,  4000,   3.5}, {kEQShelf, 10000,   2.0}},
    // snare: body and crack
    {"Snare Drum 2    ", {2.0,       200,   3.0}, {4.0, 800,  -5.0}, {2.0,  2500,   4.0}, {kEQShelf,  8000,   3.0}},
    // tom: body, less box, stick attack, dull cymbal bleed
    {"Tom-tom 1       ", {1.4,       100,   3.0}, {2.5, 400,  -6.0}, {2.0,  4000,   3.0}, {kEQShelf, 10000,  -3.0}},
    // cymbals: drums filtered out, less harshness, more shimmer
    {"Cymbal          ", {kEQPass,   200,   0.0}, {1.4, 500,  -3.0}, {2.0,  3150,  -2.0}, {kEQShelf, 12500,   4.0}},
    // hi-hat: drums filtered out, less clang
    {"High Hat        ", {kEQPass,   250,   0.0}, {2.5, 630,  -4.0}, {1.8,  5000,   2.0}, {kEQShelf, 10000,   3.0}},
    // hand percussion: attack and air
    {"Percussion      ", {kEQPass,   100,   0.0}, {2.0, 400,  -3.0}, {1.4,  3150,   3.0}, {kEQShelf,  8000,   2.0}},
    // bass: weight, less mud, growl
    {"E.Bass 1        ", {kEQShelf,  100,   3.0}, {2.2, 250,  -4.0}, {2.0,  1000,   2.5}, {kEQShelf,  5000,  -3.0}},
    // bass: deep, string click, no hiss
    {"E.Bass 2        ", {1.4,        80,   4.0}, {2.8, 400,  -5.0}, {1.6,  2500,   4.0}, {kEQPass,  10000,   0.0}},
    // synth bass: sub lift, dull top
    {"Syn.Bass 1      ", {1.0,        50,   4.0}, {2.5, 315,  -3.0}, {1.8,  1600,   2.0}, {kEQShelf,  6300,  -4.0}},
    // synth bass: mid growl, top filtered
    {"Syn.Bass 2      ", {kEQShelf,   80,   2.5}, {1.8, 200,  -2.5}, {2.2,   800,   3.0}, {kEQPass,   5000,   0.0}},
    // piano: natural, a little air
    {"Piano 1         ", {kEQShelf,  100,   2.0}, {1.6, 400,  -2.0}, {1.2,  2500,   2.0}, {kEQShelf, 10000,   2.5}},
    // piano: brighter, thinner for a band
    {"Piano 2         ", {kEQShelf,  125,  -2.0}, {2.0, 250,  -3.0}, {1.4,  3150,   3.0}, {kEQShelf,  8000,   3.0}},
    // clean guitar: sparkle
    {"E.G.Clean       ", {kEQPass,    80,   0.0}, {2.0, 315,  -2.0}, {1.4,  2500,   2.5}, {kEQShelf,  8000,   2.0}},
    // crunch guitar: mids forward, fizz down
    {"E.G.Crunch 1    ", {kEQPass,   100,   0.0}, {1.6, 250,  -2.0}, {1.6,  1600,   3.0}, {kEQShelf,  6300,  -2.0}},
    // crunch guitar: weight and bite
    {"E.G.Crunch 2    ", {1.4,       125,   2.0}, {2.5, 500,  -3.0}, {1.6,  2500,   3.0}, {kEQPass,  10000,   0.0}},
    // distorted guitar: fizz filtered out
    {"E.G.Dist. 1     ", {kEQPass,   100,   0.0}, {2.2, 400,  -3.0}, {1.4,  1800,   2.0}, {kEQPass,   8000,   0.0}},
    // distorted guitar: scooped mids
    {"E.G.Dist. 2     ", {1.2,       100,   2.5}, {3.5, 630,  -4.0}, {2.0,  2000,   3.0}, {kEQShelf,  6300,  -3.0}},
    // strummed acoustic: less boom, brighter
    {"A.G.Stroke 1    ", {kEQPass,    80,   0.0}, {2.0, 200,  -3.0}, {1.4,  2500,   2.0}, {kEQShelf, 10000,   3.0}},
    // strummed acoustic: thin and airy
    {"A.G.Stroke 2    ", {kEQShelf,  100,  -3.0}, {1.6, 800,  -2.0}, {1.2,  3150,   2.5}, {kEQShelf, 12500,   3.5}},
    // picked acoustic: clear notes
    {"A.G.Arpeg. 1    ", {kEQPass,    63,   0.0}, {2.5, 250,  -2.5}, {1.6,  2000,   2.0}, {kEQShelf,  8000,   2.0}},
    // picked acoustic: warm
    {"A.G.Arpeg. 2    ", {1.4,       125,   1.5}, {2.2, 400,  -2.0}, {1.2,  4000,   2.5}, {kEQShelf, 10000,   2.0}},
    // brass: less honk, bite
    {"Brass Sec.      ", {kEQPass,   100,   0.0}, {2.0, 500,  -2.0}, {1.4,  2000,   2.5}, {kEQShelf,  8000,   1.5}},
    // voice: low cut, presence, air
    {"Male Vocal 1    ", {kEQPass,   100,   0.0}, {2.0, 250,  -2.5}, {1.4,  3150,   3.0}, {kEQShelf, 10000,   2.0}},
    // voice: less boom, presence higher up
    {"Male Vocal 2    ", {kEQPass,    80,   0.0}, {1.6, 400,  -3.0}, {1.2,  4000,   2.5}, {kEQShelf, 12500,   2.0}},
    // voice: higher low cut and presence
    {"Female Vo. 1    ", {kEQPass,   125,   0.0}, {2.0, 315,  -2.0}, {1.4,  5000,   3.0}, {kEQShelf, 12500,   2.5}},
    // voice: less nasal, air
    {"Female Vo. 2    ", {kEQPass,   160,   0.0}, {2.5, 630,  -2.5}, {1.2,  3150,   2.0}, {kEQShelf, 10000,   3.0}},
    // backing voices: held back behind the lead
    {"Chorus&Harmo    ", {kEQPass,   125,   0.0}, {1.6, 400,  -3.0}, {1.4,  2500,  -1.5}, {kEQShelf, 10000,   2.0}},
    // mix: mild smile
    {"Total EQ 1      ", {kEQShelf,   80,   2.0}, {1.0, 315,  -1.0}, {1.0,  3150,   1.0}, {kEQShelf, 12500,   2.0}},
    // mix: broader smile
    {"Total EQ 2      ", {kEQShelf,   63,   3.0}, {0.7, 500,  -2.0}, {0.7,  4000,   1.5}, {kEQShelf, 10000,   3.0}},
    // mix: rumble filtered, a little air
    {"Total EQ 3      ", {kEQPass,  31.5,   0.0}, {1.4, 250,  -1.5}, {1.0,  2500,   1.0}, {kEQShelf, 16000,   2.5}},
    // kick: heavy scoop, hard click
    {"Bass Drum 3     ", {2.0,        63,   5.0}, {5.0, 400, -10.0}, {2.2,  4000,   6.0}, {kEQPass,  10000,   0.0}},
    // snare: fat body, ring cut, snap
    {"Snare Drum 3    ", {kEQPass,   100,   0.0}, {1.4, 250,   2.5}, {4.0,  1000,  -4.0}, {kEQShelf,  6300,   4.0}},
    // floor tom: deep, less box
    {"Tom-tom 2       ", {1.8,        80,   4.0}, {2.8, 315,  -5.0}, {1.6,  3150,   3.0}, {kEQPass,   8000,   0.0}},
    // piano: rumble filtered, presence
    {"Piano 3         ", {kEQPass,    40,   0.0}, {1.4, 200,  -2.0}, {1.0,  1600,   2.0}, {kEQShelf,  8000,   1.5}},
    // piano, low strings: warmth, dull top
    {"Piano Low       ", {kEQShelf,  100,   2.0}, {1.8, 250,  -3.0}, {1.4,  1250,   1.5}, {kEQShelf,  5000,  -3.0}},
    // piano, high strings: sparkle
    {"Piano High      ", {kEQPass,   125,   0.0}, {1.6, 500,  -2.0}, {1.4,  2500,   2.0}, {kEQShelf, 10000,   3.0}},
    // cassette: top restored, hiss filtered
    {"Fine-EQ Cass    ", {kEQShelf,   80,   2.0}, {1.0, 250,  -1.5}, {0.7,  5000,   3.0}, {kEQPass,  16000,   0.0}},
    // speech: less proximity boom, clarity, softer sibilance
    {"Narrator        ", {kEQPass,   100,   0.0}, {2.0, 250,  -3.0}, {1.4,  3150,   3.0}, {3.5,       6300,  -2.5}},
};

const char gEffectPresetTitles[56][17] = {
    "Reverb Hall     ",
    "Reverb Room     ",
    "Reverb Stage    ",
    "Reverb Plate    ",
    "Early Ref.      ",
    "Gate Reverb     ",
    "Reverse Gate    ",
    "Mono Delay      ",
    "Stereo Delay    ",
    "Mod.Delay       ",
    "Delay LCR       ",
    "Echo            ",
    "Chorus          ",
    "Flange          ",
    "Symphonic       ",
    "Phaser          ",
    "Auto Pan        ",
    "Tremolo         ",
    "HQ.Pitch        ",
    "Dual Pitch      ",
    "Rotary          ",
    "Ring Mod.       ",
    "Mod.Filter      ",
    "Distortion      ",
    "Amp Simulate    ",
    "Dyna.Filter     ",
    "Dyna.Flange     ",
    "Dyna.Phaser     ",
    "Rev+Chorus      ",
    "Rev->Chorus     ",
    "Rev+Flange      ",
    "Rev->Flange     ",
    "Rev+Sympho.     ",
    "Rev->Sympho.    ",
    "Rev->Pan        ",
    "Delay+ER.       ",
    "Delay->ER.      ",
    "Delay+Rev       ",
    "Delay->Rev      ",
    "Dist->Delay     ",
    "Multi Filter    ",
    "Freeze          ",
    "Stereo Reverb   ",
    "M.Band Dyna.    ",
    "Vuze276         ",
    "Vuze276S        ",
    "Rede260         ",
    "Rede260S        ",
    "Wren601         ",
    "TapeTwin        ",
    "Lumen Hall      ",
    "Lumen Room      ",
    "Lumen Plate     ",
    "Zud100          ",
    "Vintage Phaser  ",
    "Dual Phaser     ",
};
const char gPatchPresetTitle[17] = "Initial Data    ";
