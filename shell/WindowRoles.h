#pragma once
// What the shell needs of the editor windows and their parts, as small
// interfaces the windows implement beside their widget class. The shell
// includes no window header: it finds these roles on widgets with
// dynamic_cast.
#include <QString>

class QAction;
class QWidget;
class TMemAPIBasic;

// A window or widget initialised against the server after it is made.
class IPostInitialize {
 public:
  virtual ~IPostInitialize() = default;
  virtual void postInitialize(TMemAPIBasic& server) = 0;
};

// One channel strip of a mixer layer window (class ChannelStrip).
class IChannelStrip {
 public:
  virtual ~IChannelStrip() = default;
  // The absolute channel the strip shows; -1 for none.
  virtual int stripChannel() const = 0;
  // Sections: their number, object names ("Source", "Routing", ..., "AUX5_8"),
  // whether hidden, and hiding or showing one (the strip restacks).
  virtual int getNumLayers() const = 0;
  virtual QString GetLayerName(int section) const = 0;
  virtual bool isLayerHidden(int section) const = 0;
  virtual void collapseLayer(int section, bool hide) = 0;
};

// The group of strips of a mixer layer window (class ChannelGroup), object
// name kChannelGroupName; its direct children include the strips, the first
// strip added first.
class IChannelGroup {
 public:
  static constexpr const char* kChannelGroupName = "ChGroup Unique Name";
  virtual ~IChannelGroup() = default;
  // The first strip added to the group; null for none.
  virtual IChannelStrip* firstStrip() const = 0;
};

// The mixer layer window (class MainMixerLayerWindow).
class IMixerLayerWindow {
 public:
  virtual ~IMixerLayerWindow() = default;
  // The layer shown, 0-3.
  virtual int layer() const = 0;
  // Takes the action's data as the layer when it differs.
  virtual void setLayerFromMenu(QAction* action) = 0;
};

// The stereo master panel (class VireoStereoPanel): its context menu acts
// on channel 56.
class IStereoPanel {
 public:
  virtual ~IStereoPanel() = default;
};

// A state display (class StateDisplayWidget): never treated as a bound control.
class IStateDisplay {
 public:
  virtual ~IStateDisplay() = default;
};

// The Library window (class Library).
class ILibraryWindow {
 public:
  virtual ~ILibraryWindow() = default;
  // Refreshes the window's lists.
  virtual void updateList() = 0;
  // Whether the window's unsaved library file vetoes what the user asked
  // for (the user is asked; insist: no cancel). False: nothing to keep.
  virtual bool checkForFileAbort(bool insist) {
    (void)insist;
    return false;
  }
};

// An effect editor (generic, add-on, room and rotation editors): re-reads
// its unit's effect after it was opened or the unit's effect changed.
class IEffectEditorWindow {
 public:
  virtual ~IEffectEditorWindow() = default;
  virtual void effectChanged() = 0;
  // The reverb editors choose their graph zoom from the reverb time.
  virtual void openingAutoZoom() {}
};
