#pragma once
// Seams through which the parameter server reaches the layers below it and
// its undo store. The factories are handed to the server in its CoreServices
// record (server/CoreServices.h); null takes the defaults of
// server/ServerWiring.h.
#include <QString>

class CMixerMemory;
class QBuffer;

// Automix library. The server constructs it over the element array and resets
// it with the model; by default a CAutomixLibrary (server/ServerWiring.h).
class IAutomixLibrary {
 public:
  virtual ~IAutomixLibrary() = default;
  virtual void setDefaults() = 0;
};
typedef IAutomixLibrary* (*AutomixLibraryFactory)(CMixerMemory* memory);

// Undo stacks and clipboard (documents/UndoStore.h). killUndo empties the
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

// The graphic-EQ units: element 86, one channel per unit, and the selected
// unit (element 266, parameter 6). This console has none: its element 86 has
// no channels and the selection holds 0 only. A record that names units
// (server/CoreServices.h) makes the server keep those values here instead of
// in the model: the channel count, reads, writes (limited and checked by the
// element's rule as any edit, the observers alerted, nothing sent, since the
// console has no unit to receive them) and the selection's range 0 to
// units - 1. A plain store: values are kept as given.
class IGraphicEqUnits {
 public:
  virtual ~IGraphicEqUnits() = default;
  virtual int units() const = 0;
  virtual int value(int param, int unit) const = 0;
  virtual void store(int param, int unit, int value) = 0;
  virtual int selectedUnit() const = 0;
  virtual void storeSelectedUnit(int unit) = 0;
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
// for each unit's effect type. By default a CEffectDisp (server/ServerWiring.h).
struct TFxDisplayInfo {
  int value = 0;
  int minimum = 0;
  int maximum = 0;
  int defaultValue = 0;
  bool visible = true;
  QString name;  // display name of the parameter (up to 8 characters)
  QString text;  // value text (8 characters: value and unit)
};
class IEffectDisplay {
 public:
  enum {
    kReqValue = 1,
    kReqMax = 2,
    kReqMin = 4,
    kReqName = 8,
    kReqText = 16,
    kReqVisible = 256,
    kReqDefault = 4096
  };
  virtual ~IEffectDisplay() = default;
  // Display position of (element 87, param) for the unit's current effect
  // type, or -1 when the parameter is not mapped. A parameter shown at two
  // positions answers the one that shows it: the second word of a two-word
  // value answers its own view (FREEZE "[SAMPLE]"), not the value's first.
  virtual int position(unsigned param, int unit) const = 0;
  // Result bits as the effect layer gives them (1 success; 0x20/0x40/0x80 image values).
  virtual int getParam(int unit, int position, unsigned request, TFxDisplayInfo& out) const = 0;
  virtual int setParam(int unit, int position, int value, unsigned mask) = 0;
};
typedef IEffectDisplay* (*EffectDisplayFactory)(CMixerMemory* memory);

// Preset defaults: the library preset lookup (library kind, preset entry,
// element, parameter, channel) -> value; false when none. By default the
// library's ExtractIndParam (server/ServerWiring.h).
typedef bool (*PresetValueLookup)(CMixerMemory* memory, int kind, int preset, unsigned element,
                                  unsigned param, int channel, int* out);
