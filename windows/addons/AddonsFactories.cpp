/*
 * Fills the factory table with one entry per add-on editor type. A template builds the entry for
 * each class, with hooks that turn the passed QWidget back into that class before forwarding the
 * call. The three reverb entries are wrapped once more to carry an opening auto zoom.
 */
#include "windows/addons/AddonsFactories.h"

#include "shell/WindowSeam.h"
#include "shell/windows/EditorWindowFactory.h"
#include "windows/addons/Rede260.h"
#include "windows/addons/SSComp.h"
#include "windows/addons/TapeTwin.h"
#include "windows/addons/Phasers.h"
#include "windows/addons/Zud100.h"
#include "windows/addons/VeQ.h"
#include "windows/addons/ReverbHelpers.h"

namespace {
// An add-on editor's entry: built by the class, bound through the frame's
// postInitialize and checked once more after opening.
template <typename T>
TEditorWindowEntry addOnEntry() {
  TEditorWindowEntry e = NS_EditorWindowEntry::of<T>();
  // The cast is unchecked: it holds only while the widget really is a T, so these hooks must stay
  // with the entry of<T>() made and not be reused for another class.
  e.postInitialize = [](QWidget* w, TMemAPIBasic& server) {
    static_cast<T*>(w)->postInitialize(server);
  };
  e.effectChanged = [](QWidget* w) { static_cast<T*>(w)->effectChanged(); };
  return e;
}
}  // namespace

void registerAddonsWindows(TEditorWindowFactories& factories) {
  factories.registerEditor(eEditorTapeTwin, addOnEntry<TapeTwin>());
  factories.registerEditor(eEditorRede260, addOnEntry<Rede260>());
  factories.registerEditor(eEditorRede260s, addOnEntry<Rede260s>());
  factories.registerEditor(eEditorSSComp, addOnEntry<SSComp>());
  factories.registerEditor(eEditorSSCompSingle, addOnEntry<SSCompSingle>());
  factories.registerEditor(eEditorZud100, addOnEntry<Zud100>());
  factories.registerEditor(eEditorVintagePhaser, addOnEntry<VintagePhaser>());
  factories.registerEditor(eEditorDualPhaser, addOnEntry<DualPhaser>());
  factories.registerEditor(eEditorVeQ, addOnEntry<VeqHelper>());
  // The class and its zoom member are named separately here, so both must belong to the same
  // reverb editor.
  factories.registerEditor(
      eEditorReverbHall,
      withOpeningAutoZoom(addOnEntry<ReverbHallHelper>(), &ReverbHallHelper::HallOpeningAutoZoom));
  factories.registerEditor(
      eEditorReverbRoom,
      withOpeningAutoZoom(addOnEntry<ReverbRoomHelper>(), &ReverbRoomHelper::RoomOpeningAutoZoom));
  factories.registerEditor(eEditorReverbPlate,
                           withOpeningAutoZoom(addOnEntry<ReverbPlateHelper>(),
                                               &ReverbPlateHelper::PlateOpeningAutoZoom));
}
