#pragma once
// XPM text of the decoration panel's and the switch guard's pictures.
namespace NS_DecorationArt {
extern const char* const kHeaderTexture[];       // 8 x 8
extern const char* const kFooterTexture[];       // 8 x 9
extern const char* const kSwitchSlot[];          // 53 x 21
extern const char* const kColumnHeaderCorner[];  // 3 x 8
extern const char* const kColumnFooterCorner[];  // 3 x 9
extern const char* const kGuardEndCap[];         // 3 x 12
}  // namespace NS_DecorationArt
