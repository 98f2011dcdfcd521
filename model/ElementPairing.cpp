// Pair copy and link copy: the operations of CElement that act across
// channels and elements when two channels are paired or a link group forms.

#include "model/Element.h"

#include "model/MixerMemory.h"
#include "model/data/PairCopyTables.h"

namespace {

// Element numbers as GetElement takes them. PairCopy accepts these five pair elements and returns
// kMemOutOfRange for any other number before it changes anything.
constexpr uint32_t kInputPair = 23, kBusPair = 38, kAUXPair = 51, kMatrixPair = 64,
                   kStereoPair = 74;
constexpr uint32_t kInputChannelPan = 26, kInputGate = 29, kInputComp = 30, kInputEQ = 31;
constexpr uint32_t kInputRouting = 33, kInputAUX = 34, kInputAUXPan = 35, kInputGroup = 37;
constexpr uint32_t kScenePanLink = 17, kAUXType = 54, kSetupPreference = 128;
constexpr uint32_t kSetupSoloMasterOn = 174;

// Restores the pair-copying switch however the copy ends.
class PairCopying {
 public:
  // Keeps the value the switch had on entry, so a copy started while the switch was already 1
  // leaves it at 1 afterwards instead of ending the outer copy early.
  explicit PairCopying(CMixerMemory* root) : mRoot(root), mBefore(root->GetPairCopying()) {
    mRoot->SetPairCopying(1);
  }
  ~PairCopying() { mRoot->SetPairCopying(mBefore); }

 private:
  CMixerMemory* mRoot;
  uint8_t mBefore;
};

// Element numbers belonging to one kind of output. outGroup also supplies the channel count with
// which LinkCopy numbers outputs across the four kinds.
struct OutputModule {
  uint32_t comp, eq, outGroup;
};
// Output modules in the order their channels are numbered across modules.
constexpr OutputModule kOutputModules[4] = {{44, 45, 50}, {58, 59, 63}, {70, 71, 73}, {80, 81, 85}};

}  // namespace

// Runs one copy table. Word 0 is the row count, followed by rows of four words: element, first
// parameter, last parameter (inclusive) and write mode. A null table returns 0; otherwise the
// result is the row count, which includes rows skipped because their element does not exist.
uint32_t CElement::PairCopyCore(const uint16_t* table, uint32_t sourceChannel,
                                uint32_t destinationChannel, uint8_t reset, DirtyMask mask) {
  if (!table) return 0;
  const uint32_t rows = table[0];
  for (uint32_t r = 0; r < rows; ++r) {
    // The count word shifts the rows by one: row 0 starts at word 1 and row 2 at word 9.
    const uint16_t* row = table + 1 + 4 * r;
    CElement* target = mRoot->GetElement(row[0]);
    if (!target) continue;
    for (uint32_t p = row[1]; p <= row[2]; ++p) {
      auto write = [&](uint32_t channel, int32_t value) {
        // Mode 1 writes straight to the element; other modes go through SetRelatedParam, which
        // takes the element number instead of the pointer.
        if (row[3] == 1)
          target->SetIndParamAndDirty(channel, p, value, mask);
        else
          SetRelatedParam(row[0], channel, p, value, mask);
      };
      // A reset ignores the source's values and gives both channels the default; a plain copy
      // leaves the source untouched.
      if (reset) {
        const int32_t d = target->GetIndParamDefault(p);
        write(sourceChannel, d);
        write(destinationChannel, d);
      } else {
        write(destinationChannel, target->GetIndParam(sourceChannel, p));
      }
    }
  }
  return rows;
}

// Applies the table of the chosen pair element first and the special cases after it, so the later
// writes win over what the table wrote. Source and destination are expected to be the two halves
// of one pair; this is not checked.
MemStatus CElement::PairCopy(uint32_t element, uint32_t sourceChannel, uint32_t destinationChannel,
                             uint8_t reset, DirtyMask mask) {
  if (element != kInputPair && element != kBusPair && element != kAUXPair &&
      element != kMatrixPair && element != kStereoPair)
    return kMemOutOfRange;
  PairCopying copying(mRoot);
  // Even and odd come from the source alone and do not depend on the copy direction: source 5 and
  // source 4 both give even 4 and odd 5.
  const uint32_t even = sourceChannel & ~1u;
  const uint32_t odd = sourceChannel | 1u;
  auto E = [this](uint32_t n) { return mRoot->GetElement(n); };
  // Puts parameter 0 of element n at its two extremes, minimum on the even channel and maximum on
  // the odd one, whichever of them is the source.
  auto balance = [&](uint32_t n) {
    SetRelatedParam(n, even, 0, E(n)->GetIndParamMin(0), mask);
    SetRelatedParam(n, odd, 0, E(n)->GetIndParamMax(0), mask);
  };

  switch (element) {
    case kInputPair: {
      PairCopyCore(gInputPairCopyTable, sourceChannel, destinationChannel, reset, mask);
      // AUX On switches of AUX 1-8, unless the AUX is of the other type.
      for (uint32_t k = 0; k < 8; ++k) {
        // Each AUX takes three consecutive parameters in kInputAUX, with the On switch first: AUX
        // index 7 has its switch at 21.
        const uint32_t on = 3 * k;
        const int32_t type = E(kAUXType)->GetIndParam(k, 0);
        if (reset) {
          // On reset an AUX of nonzero type is switched off instead of taking the default. On a
          // plain copy such an AUX is passed over, so the destination keeps its own switch.
          const int32_t v = type ? 0 : E(kInputAUX)->GetIndParamDefault(on);
          SetRelatedParam(kInputAUX, sourceChannel, on, v, mask);
          SetRelatedParam(kInputAUX, destinationChannel, on, v, mask);
        } else if (type == 0) {
          SetRelatedParam(kInputAUX, destinationChannel, on,
                          E(kInputAUX)->GetIndParam(sourceChannel, on), mask);
        }
      }
      if (reset) {
        balance(kInputChannelPan);
        // Spreads the AUX pans of the input pair for AUXes that are paired and whose pan link is
        // on. Two AUXes share one pan parameter: k = 4 writes -63 to parameter 2 of the even
        // input, k = 5 writes 63 to the same parameter of the odd input.
        for (uint32_t k = 0; k < 8; ++k) {
          if (E(kAUXPair)->GetIndParam(k, 0) != 1 || E(kScenePanLink)->GetIndParam(0, k / 2) != 1)
            continue;
          if (k & 1)
            SetRelatedParam(kInputAUXPan, odd, k / 2, 63, mask);
          else
            SetRelatedParam(kInputAUXPan, even, k / 2, -63, mask);
        }
      }
      // Runs for copy and reset alike, after the table, so both channels end with 1 here whatever
      // the table wrote.
      for (uint32_t c : {sourceChannel, destinationChannel}) {
        SetRelatedParam(kInputGate, c, 1, 1, mask);
        SetRelatedParam(kInputComp, c, 2, 1, mask);
      }
      // This copy depends on the preference alone: even on a reset the destination takes the
      // source's routing value.
      if (E(kSetupPreference)->GetIndParam(46, 0) == 1)
        SetRelatedParam(kInputRouting, destinationChannel, 0,
                        E(kInputRouting)->GetIndParam(sourceChannel, 0), mask);
      break;
    }
    case kBusPair:
      PairCopyCore(gBusPairCopyTable, sourceChannel, destinationChannel, reset, mask);
      if (reset) balance(41);
      for (uint32_t c : {sourceChannel, destinationChannel}) SetRelatedParam(44, c, 2, 1, mask);
      break;
    case kAUXPair: {
      CElement* sends = E(kInputAUX);
      if (E(kAUXType)->GetIndParam(sourceChannel, 0) == 0 &&
          E(kAUXType)->GetIndParam(destinationChannel, 0) == 1) {
        // Marks the destination AUX's send levels that stand at 823 without changing them. It has
        // to come before PairCopyChAUX, which overwrites those levels. Destination 3 gives
        // parameter 11.
        const uint32_t level = 3 * destinationChannel + 2;
        for (uint32_t i = 0; i < sends->GetNumChannels(); ++i)
          if (sends->GetIndParam(i, level) == 823) sends->SetIndParamDirty(i, level, kDirtyAll);
      }
      PairCopyCore(gAUXPairCopyTable, sourceChannel, destinationChannel, reset, mask);
      PairCopyChAUX(sourceChannel, destinationChannel, reset, mask);
      CElement* solo = E(kSetupSoloMasterOn);
      if (reset) {
        const int32_t d = solo->GetIndParamDefault(0);
        // AUX channels start at channel 8 of the solo master element, so AUX 2 is channel 10.
        solo->SetIndParamAndDirty(sourceChannel + 8, 0, d, mask);
        solo->SetIndParamAndDirty(destinationChannel + 8, 0, d, mask);
        balance(55);
      } else {
        solo->SetIndParamAndDirty(destinationChannel + 8, 0,
                                  solo->GetIndParam(sourceChannel + 8, 0), mask);
      }
      for (uint32_t c : {sourceChannel, destinationChannel}) SetRelatedParam(58, c, 2, 1, mask);
      break;
    }
    case kMatrixPair:
      // Matrix pairs, like stereo pairs below, copy no values: without a reset the call succeeds
      // and writes nothing.
      if (reset) balance(67);
      break;
    case kStereoPair:
      if (reset) balance(77);
      break;
  }
  return kMemNoError;
}

// Does the part of an AUX pairing that touches each input channel: it sets the pair flag on the
// source AUX, then copies or resets the sends and their shared pan. PairCopy calls it after the
// AUX table has run.
MemStatus CElement::PairCopyChAUX(uint32_t sourceChannel, uint32_t destinationChannel,
                                  uint8_t reset, DirtyMask mask) {
  CElement* sends = mRoot->GetElement(kInputAUX);
  CElement* panLink = mRoot->GetElement(kScenePanLink);
  CElement* inputPair = mRoot->GetElement(kInputPair);
  SetRelatedParam(kAUXPair, sourceChannel, 0, 1, mask);
  // Index of the AUX pair, the same in either direction: AUXes 4 and 5 give 9 / 4 = 2. It holds
  // only when the two channels are halves of one pair.
  const uint32_t k = (sourceChannel + destinationChannel) / 4;
  if (reset) SetRelatedParam(kScenePanLink, 0, k, 0, mask);
  for (uint32_t i = 0; i < sends->GetNumChannels(); ++i) {
    if (reset) {
      for (uint32_t aux : {sourceChannel, destinationChannel})
        for (uint32_t q = 0; q < 3; ++q)
          SetRelatedParam(kInputAUX, i, 3 * aux + q, sends->GetIndParamDefault(3 * aux + q), mask);
      // A reset also respects input pairing: in a paired input the odd channel gets 63 and the
      // even one -63, while an unpaired input gets 0.
      const int32_t pan = inputPair->GetIndParam(i, 0) == 1 ? ((i & 1) ? 63 : -63) : 0;
      SetRelatedParam(kInputAUXPan, i, k, pan, mask);
    } else {
      for (uint32_t q = 0; q < 3; ++q)
        SetRelatedParam(kInputAUX, i, 3 * destinationChannel + q,
                        sends->GetIndParam(i, 3 * sourceChannel + q), mask);
      // Without a pan link the shared pan is set to 0; with a link the existing pan is kept.
      if (panLink->GetIndParam(0, k) == 0) SetRelatedParam(kInputAUXPan, i, k, 0, mask);
    }
  }
  return kMemNoError;
}

// Gives a channel the compressor or EQ settings of the first other member of a link group (0 to
// 3). If the group has no other member nothing is written and the call still succeeds.
MemStatus CElement::LinkCopy(uint32_t element, uint32_t channel, uint32_t linkGroup,
                             DirtyMask mask) {
  if (linkGroup > 3) return kMemOutOfRange;
  CElement* target = mRoot->GetElement(element);
  if (!target) return kMemOutOfRange;

  // Writes parameters first..last of `from` (an element of the same layout)
  // on channel `sourceChannel` to the target's channel.
  auto copy = [&](CElement* from, uint32_t sourceChannel, uint32_t first, uint32_t last) {
    for (uint32_t p = first; p <= last; ++p) {
      // A parameter that cannot be written is not marked, and the loop goes on with the next one.
      // A zero mask skips the marking.
      const MemStatus st =
          target->SetIndParam(channel, p, from->GetIndParam(sourceChannel, p), kDirtyAll);
      if (mask && st == kMemNoError) target->SetIndParamDirty(channel, p, mask);
    }
  };

  if (element == kInputComp || element == kInputEQ) {
    if (target->GetNumChannels() == 0) return kMemNoError;
    CElement* group = mRoot->GetElement(kInputGroup);
    const bool dynamics = element == kInputComp;
    // Membership flags in kInputGroup: parameters 16 to 19 for compressor links, 20 to 23 for EQ
    // links. Compressor group 2 is parameter 18.
    const uint32_t member = (dynamics ? 16 : 20) + linkGroup;
    const uint32_t channels = dynamics ? target->GetNumChannels() : group->GetNumChannels();
    for (uint32_t c = 0; c < channels; ++c) {
      if (c == channel || group->GetIndParam(c, member) != 1) continue;
      copy(target, c, 0, dynamics ? 9 : 15);
      break;
    }
    return kMemNoError;
  }

  // Finds which output kind the element belongs to, and whether it is that kind's compressor or
  // EQ: element 59 gives module 1 with dynamics false. An element in neither column is refused.
  int module = -1;
  bool dynamics = false;
  for (int m = 0; m < 4; ++m) {
    if (kOutputModules[m].comp == element) {
      module = m;
      dynamics = true;
    }
    if (kOutputModules[m].eq == element) {
      module = m;
      dynamics = false;
    }
  }
  if (module < 0) return kMemOutOfRange;
  if (target->GetNumChannels() == 0) return kMemNoError;

  // Output channels are numbered across the modules: buses, AUX, matrix, stereo.
  uint32_t base = 0;
  for (int m = 0; m < module; ++m)
    base += mRoot->GetElement(kOutputModules[m].outGroup)->GetNumChannels();
  // Running number of the target channel over all output kinds. If the bus group had 8 channels,
  // AUX channel 2 would be number 10.
  const uint32_t self = base + channel;
  uint32_t number = 0;
  // The search covers all four kinds, so an AUX can take its settings from a bus. The running
  // number advances with each channel, skipped ones too, so that comparing it with self stays
  // right.
  for (const OutputModule& m : kOutputModules) {
    CElement* outGroup = mRoot->GetElement(m.outGroup);
    const uint32_t member = (dynamics ? 8 : 12) + linkGroup;
    for (uint32_t c = 0; c < outGroup->GetNumChannels(); ++c, ++number) {
      if (number == self || outGroup->GetIndParam(c, member) != 1) continue;
      // An output compressor is copied from parameter 1, so its parameter 0 stays as it was; the
      // input compressor above is copied from 0.
      copy(mRoot->GetElement(dynamics ? m.comp : m.eq), c, dynamics ? 1 : 0, dynamics ? 9 : 15);
      return kMemNoError;
    }
  }
  return kMemNoError;
}
