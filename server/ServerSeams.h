#pragma once
// Seams through which the parameter server reaches code that later issues
// build. Each has a default that does the least sensible thing.
#include <QString>
#include <QWidget>

class CMixerMemory;
class TMemAPIBasic;
class QBuffer;
class QEvent;

// Application shell (window manager, menus, dialogs). The shell installs one
// with TMemAPIBasic::setShell; without one the server runs headless.
class IServerShell {
 public:
  virtual ~IServerShell() = default;
  // Title of the window holding the document area; empty for none.
  virtual QString mainWindowTitle() const { return QString(); }
  // Closes and deletes every editor window and the docked tool window.
  virtual void closeAllEditorWindows() {}
  // Refreshes every editor window (binding refresh pass and repaint).
  virtual void refreshAllWindows() {}
  virtual int selectedEffectUnit() const { return 0; }
  virtual void setSoundMode(int mode) { (void)mode; }
  // The global event filter of bound controls (the server is installed on
  // each of them); true when the event was handled.
  virtual bool doEventFilter(QObject* watched, QEvent* event) {
    (void)watched;
    (void)event;
    return false;
  }
};

// Automix library. The server constructs it over the element array and resets
// it with the model; by default a CAutomixLibrary (server/ServerWiring.h).
class IAutomixLibrary {
 public:
  virtual ~IAutomixLibrary() = default;
  virtual void setDefaults() = 0;
};
typedef IAutomixLibrary* (*AutomixLibraryFactory)(CMixerMemory* memory);
// Installs the factory used by servers constructed afterwards (null: the default).
void setAutomixLibraryFactory(AutomixLibraryFactory factory);
AutomixLibraryFactory automixLibraryFactory();

// Undo stacks and clipboard (server/UndoStore.h). killUndo empties the
// stacks; the push operations take ownership of the buffer.
class IUndoStore {
 public:
  virtual ~IUndoStore() = default;
  virtual void killUndo() = 0;
  virtual void killClipboard() = 0;
  virtual void pushClipboard(QBuffer* buffer) = 0;
  virtual bool pushUndoObject(QBuffer* snapshot, bool toUndo, bool flushRedo, bool notify) = 0;
  virtual void performUndoRedo(bool undo) = 0;
  // Forwarders for a store that may be missing: the buffer is deleted then.
  static void pushClipboard(IUndoStore* store, QBuffer* buffer);
  static bool pushUndoObject(IUndoStore* store, QBuffer* snapshot, bool toUndo, bool flushRedo,
                             bool notify);
};

// The meter hub: built by the protocol issue. The server routes meter data
// to it and tells it the metering state.
class IMeterHub {
 public:
  virtual ~IMeterHub() = default;
  virtual bool meterState() const = 0;
  virtual void setState(bool on) = 0;
};

// Effect display library: the effect layer's display positions of element 87
// for each unit's effect type. By default a CEffectDisp (server/ServerWiring.h);
// setEffectDisplayFactory installs another for servers constructed afterwards.
struct TFxDisplayInfo {
  int value = 0;
  int minimum = 0;
  int maximum = 0;
  int defaultValue = 0;
  bool visible = true;
  QString text;  // value text (8 characters: value and unit)
};
class IEffectDisplay {
 public:
  enum {
    kReqValue = 1,
    kReqMax = 2,
    kReqMin = 4,
    kReqText = 16,
    kReqVisible = 256,
    kReqDefault = 4096
  };
  virtual ~IEffectDisplay() = default;
  // Display position of (element 87, param) for the unit's current effect
  // type, or -1 when the parameter is not mapped.
  virtual int position(unsigned param, int unit) const = 0;
  // Result bits as the effect layer gives them (1 success; 0x20/0x40/0x80 image values).
  virtual int getParam(int unit, int position, unsigned request, TFxDisplayInfo& out) const = 0;
  virtual int setParam(int unit, int position, int value, unsigned mask) = 0;
};
typedef IEffectDisplay* (*EffectDisplayFactory)(CMixerMemory* memory);
void setEffectDisplayFactory(EffectDisplayFactory factory);
EffectDisplayFactory effectDisplayFactory();

// Preset defaults: the library preset lookup (library kind, preset entry,
// element, parameter, channel) -> value; false when none. By default the
// library's ExtractIndParam (server/ServerWiring.h).
typedef bool (*PresetValueLookup)(CMixerMemory* memory, int kind, int preset, unsigned element,
                                  unsigned param, int channel, int* out);
void setPresetValueLookup(PresetValueLookup lookup);
PresetValueLookup presetValueLookup();
