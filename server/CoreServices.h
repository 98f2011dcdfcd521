#pragma once
// The composition point of the core. Whoever creates the parameter server
// (the application, a test, a benchmark) fills one CoreServices record and
// hands it to the server's constructor; nothing else wires the layers
// together. The server keeps the record for its whole life.
//
// - The shell's roles (server/ShellSeam.h): null runs the core headless.
// - The parts above the server that it owns: the console protocol and the
//   document part. The server makes them at the end of its construction
//   through the factories here and reaches them only through the two small
//   interfaces below, so the server never includes their headers.
// - The layers below: null takes the defaults of server/ServerWiring.h.
#include <functional>

#include "server/DocuSaveLoad.h"
#include "server/StoreSeams.h"
#include "server/ServerSeams.h"
#include "server/ShellSeam.h"

class TMemAPI;
class TMemProxyBasic;

// What the server reaches of the console protocol (protocol/).
class IServerProtocol {
 public:
  virtual ~IServerProtocol() = default;
  // One complete incoming SysEx message (on a MIDI pusher thread).
  virtual long read(int length, const void* bytes) = 0;
  // Cancels and joins a running synchronisation and stops the timers; run
  // before the model is freed.
  virtual void shutdown() = 0;
  // Empties the selective re-synchronisation queue.
  virtual void resetQueue() = 0;
  // Runs the newest queued selective re-synchronisation.
  virtual void externStoreProcess() = 0;
  // The combined online state (switch and console present) changed.
  virtual void onlineStateBroadcast(bool online) = 0;
  virtual int postPairMessage(int element, unsigned short first, unsigned short second,
                              unsigned char mode) = 0;
  virtual int syncCurrentData(bool toConsole, int kind, unsigned short module,
                              unsigned short channel, bool flag) = 0;
  // Metering: whether it is on, and switching it.
  virtual bool meterState() const = 0;
  virtual void setMeterState(bool on) = 0;
  // Above 0 while a synchronisation dialog runs.
  virtual int syncDepth() const { return 0; }

  // Reference-counted meter subscription of a meter control (the meter hub's).
  virtual void reqMeterData(bool on, TMemProxyBasic* observer, unsigned element, unsigned parameter,
                            int channel) {}
};

// What the server reaches of its document part (documents/): the stream
// operations of sessions and console files, and the undo store.
class IServerDocuments : public NS_Utilities::IDocumentHandler {
 public:
  virtual IUndoStore* undoStore() const = 0;
};

struct CoreServices {
  // ---- the shell's roles (not owned) ----
  IShellWindows* windows = nullptr;
  IShellState* state = nullptr;
  IShellEvents* events = nullptr;
  IShellDialogs* dialogs = nullptr;

  // ---- parts above the server, made and owned by it ----
  std::function<IServerProtocol*(TMemAPI* server)> protocol;
  std::function<IServerDocuments*(TMemAPI* server)> documents;

  // ---- layers below ----
  AutomixLibraryFactory automixLibrary = nullptr;
  EffectDisplayFactory effectDisplay = nullptr;
  PresetValueLookup presetLookup = nullptr;
  SceneStoreOpsFactory sceneStoreOps = nullptr;
  // The graphic-EQ units (not owned); null: this console's model, no units.
  IGraphicEqUnits* graphicEq = nullptr;
};
