/*
 * Three reverb windows that follow one course. Each constructor passes its own constant to
 * ReverbEditor, builds its form, hands the widgets over through adoptForm and then runs init.
 * After that the slots only forward to the shared base, so behaviour common to the three belongs
 * there.
 */
#include "windows/addons/reverbEffect.h"

namespace {
// SLOT turns the slot's signature into text, so renaming HallRSizeChanged in the class alone still
// compiles but the name no longer matches at run time.
const ReverbTwin kHall{reverbEffect::kOwnType, "Hall", 4, QColor(220, 221, 215),
                       SLOT(HallRSizeChanged(int))};
const ReverbTwin kRoom{reverbRoomEffect::kOwnType, "Room", 1, QColor(0, 204, 255),
                       SLOT(RoomRSizeChanged(int))};
const ReverbTwin kPlate{reverbPlateEffect::kOwnType, "Plate", 3, QColor(255, 0, 0),
                        SLOT(PlateRSizeChanged(int))};

// The widgets of a twin's form: the same roles under the twin's own names.
#define REVERB_PARTS(P, DEC, METER)        \
  [&] {                                    \
    ReverbParts parts;                     \
    parts.background = P##BG;              \
    parts.params = P##Params;              \
    parts.grid = P##Graph;                 \
    parts.graph = P##ReverbGraph;          \
    parts.zoomMenu = P##ZoomPDMenu;        \
    parts.incZoom = P##IncZoomTgl;         \
    parts.decZoom = DEC;                   \
    parts.autoZoom = P##AutoZoomButton;    \
    parts.drawer = P##AnimMenu;            \
    parts.title = P##OpenCloseLabel;       \
    parts.mix = P##MixFader;               \
    parts.dial = P##AnimDial;              \
    parts.reverbTime = P##ParamReverbTime; \
    parts.meterL = METER##_L;              \
    parts.meterR = METER##_R;              \
    return parts;                          \
  }()

QString nameOf(const char* name) { return name ? QString::fromLatin1(name) : QString(); }
}  // namespace

reverbEffect::reverbEffect(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : ReverbEditor(kHall, parent, flags) {
  setupUi(this);
  setObjectName(nameOf(name));
  // Must follow setupUi, which fills in the pointers being copied. The macro joins names:
  // largeHall gives largeHallBG, and LumenHallMeter gives LumenHallMeter_L and _R.
  adoptForm(REVERB_PARTS(largeHall, largeHallDecZoomTgl, LumenHallMeter));
  // Although init is virtual, a call from the constructor runs this class's version, even when a
  // derived class overrides it.
  init();
}

void reverbEffect::init() { initReverb(); }
void reverbEffect::HallRSizeChanged(int) { reloadReverbTime(); }
void reverbEffect::HallOpeningAutoZoom() { openingAutoZoom(); }

reverbRoomEffect::reverbRoomEffect(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : ReverbEditor(kRoom, parent, flags) {
  setupUi(this);
  setObjectName(nameOf(name));
  // The decrease-zoom button is passed by its full name because this form spells it DecZom, which
  // joining the prefix to a common ending would not produce.
  adoptForm(REVERB_PARTS(warmRoom, warmRoomDecZomTgl, LumenRoomMeter));
  init();
}

void reverbRoomEffect::init() { initReverb(); }
void reverbRoomEffect::RoomRSizeChanged(int) { reloadReverbTime(); }
void reverbRoomEffect::RoomOpeningAutoZoom() { openingAutoZoom(); }

reverbPlateEffect::reverbPlateEffect(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : ReverbEditor(kPlate, parent, flags) {
  setupUi(this);
  setObjectName(nameOf(name));
  adoptForm(REVERB_PARTS(plate1, plate1DecZoomTgl, LumenPlateMeter));
  init();
}

void reverbPlateEffect::init() { initReverb(); }
// The new size is not passed on; the reload takes no argument.
void reverbPlateEffect::PlateRSizeChanged(int) { reloadReverbTime(); }
void reverbPlateEffect::PlateOpeningAutoZoom() { openingAutoZoom(); }
