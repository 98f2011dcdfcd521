#pragma once
// The host client object and the open MIDI ports it owns.
//
// `ClientIUnknown` is the one object through which the editor reaches MIDI:
// it aggregates the asynchronous output, the client services and the
// connection-point container, owns the open input and output ports (one lock
// per output port), the port registry, the cached port lists and the MIDI
// thru filters. `TAppMIDIIn` is an open input that hands each event to its
// attached filters through a one-event queue; `TAppMIDIOut` is an open output
// that turns an event into MIDI bytes.

#include "midi/HostUtilities.h"
#include "midi/MidiTransport.h"

#include <QMap>
#include <QString>
#include <QUuid>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace Orr2Host {

class ClientIMPClientServices;
class ClientIConnectionPointContainer;
class ClientIUnknown;
class MIDIThroughFilter;
class TMIDIPortAccessor;
class TVirtualMIDIPortAccessor;

// The one-event queue through which an input hands an event to its filters.
class ClientIMPEventQueue : public ComImpl<IMPEventQueue> {
 public:
  explicit ClientIMPEventQueue(IUnknown* outer = nullptr);
  ~ClientIMPEventQueue() override;
  // Second construction step; the queue needs no further set-up.
  int Init_ClientIMPEventQueue() { return 0; }

  HRESULT MPQSetFilter(const tagMPIDLIST* ports, const tagMPIDLIST* ids) override;
  HRESULT MPQGetFirstEvent(UInt64* number, tagMPEVENT* event, UInt32* more, UInt32 mask) override;
  HRESULT MPQGetNextEvent(UInt64* number, tagMPEVENT* event, UInt32* more, UInt32 mask) override;
  HRESULT MPQGetPrevEvent(UInt64* number, tagMPEVENT* event, UInt32* more, UInt32 mask) override;
  // Event 1 in the form MPQGetFirstEvent gives it; other numbers: no event.
  HRESULT MPQGetEvent(UInt64 number, tagMPEVENT* event, UInt32 mask) override;
  HRESULT MPQSetEvent(UInt64 number, const tagMPEVENT* event) override;
  HRESULT MPQInsertEvent(UInt64 number, const tagMPEVENT* event) override;
  HRESULT MPQDeleteEvent(UInt64 number) override;

  bool checkFilter(UInt32 portId, UInt32 filterId) const;

 private:
  std::vector<UInt32> m_portFilter;
  std::vector<UInt32> m_idFilter;
  tagMPEVENT m_event{};
};

class TAppMIDIIn : public TMIDIReaderRefConInterface {
 public:
  TAppMIDIIn();
  ~TAppMIDIIn() override;

  bool openPort(UInt32 portId);
  void attachEventFilter(IMPEventFilter* filter);
  void detachEventFilter(IMPEventFilter* filter);
  bool hasEventFilter(IMPEventFilter* filter);
  void midiIn(tagMPEVENT* event) override;

  UInt32 portId() const { return m_portId; }
  TMIDITransport* transport() const { return m_transport; }
  // Guards the filter list; held while events are delivered.
  std::recursive_mutex& filterMutex() { return m_mutex; }

 private:
  UInt32 m_portId = 0;
  TMIDITransport* m_transport = nullptr;
  std::recursive_mutex m_mutex;
  std::vector<IMPEventFilter*> m_filters;
  ClientIMPEventQueue* m_queue = nullptr;
};

class TAppMIDIOut {
 public:
  TAppMIDIOut() = default;
  explicit TAppMIDIOut(TMIDITransport* transport) : m_transport(transport) {}
  ~TAppMIDIOut();
  TAppMIDIOut(const TAppMIDIOut&) = delete;
  TAppMIDIOut& operator=(const TAppMIDIOut&) = delete;

  bool openPort(UInt32 portId);
  // Converts the event into bytes and sends them; S_OK when the last send
  // succeeded, E_FAIL otherwise or for an event that cannot be converted.
  HRESULT midiOut(const tagMPEVENT* event);
  bool midiOut(UInt32 channel, std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
               int length);
  TMIDITransport* transport() const { return m_transport; }

 private:
  TMIDITransport* m_transport = nullptr;
};

class ClientIMPAsyncOutput : public ComImpl<IMPAsyncOutput> {
 public:
  explicit ClientIMPAsyncOutput(IUnknown* outer);
  // Second construction step; the output needs no further set-up.
  int Init_ClientIMPAsyncOutput() { return 0; }
  HRESULT MPOutput(const tagMPEVENT* event, _MPASYNC_MODE mode) override;
};

class ClientIUnknown : public ComImpl<IUnknown> {
 public:
  ClientIUnknown(IUnknown* outer, const CFUUIDBytes& identity, bool registerInstance);
  ~ClientIUnknown() override;

  // --- ports ---
  bool requestPort(int direction, UInt32 portId);
  void releasePort(int direction, UInt32 portId);
  bool isPortActive(int direction, UInt32 portId) const;
  // Closes every open input, then every open output (shutdown).
  void releaseAllPorts();
  QList<UInt32> openPorts(int direction) const;
  TAppMIDIIn* inputPort(UInt32 portId) const;

  void attachEventFilter(IMPEventFilter* filter);
  void detachEventFilter(IMPEventFilter* filter);

  // Sends one event to the output port named by its portId; the result of
  // the send is passed through.
  HRESULT midiOutDispatch(const tagMPEVENT* event, _MPASYNC_MODE mode);

  // --- port lists ---
  tagMPPORTDATA* MPPortData(int direction);
  HRESULT MPGetPorts(int direction, tagMPPORTDATA* out);
  void disposeMPPortData();

  HRESULT ProxyMPNotify(const tagMPMSG& message);

  TMIDIPortAccessor* portAccessor() const { return m_registry; }
  TVirtualMIDIPortAccessor* portSelection() const { return m_layer; }
  void setPortSelection(TVirtualMIDIPortAccessor* layer) { m_layer = layer; }

  bool portInUse(const QUuid& port);
  QString nickNameForPortId(const QUuid& port);
  void advisePortFree(IUnknown* client);

  IMPAsyncOutput* asyncOutput() const;
  ClientIMPClientServices* clientServices() const { return m_services; }
  ClientIConnectionPointContainer* connectionPointContainer() const { return m_container; }

  // --- MIDI thru ---
  bool setMIDIThroughPort(UInt32 inPort, UInt32 outPort);
  bool unsetMIDIThroughPort(UInt32 inPort, UInt32 outPort);
  void enableAllMIDIThroughFilter();
  void disableAllMIDIThroughFilter();
  void changeConvertedChAllMIDIThroughFilter(int channel);
  MIDIThroughFilter* throughFilter(UInt32 inPort) const { return m_thruFilters.value(inPort); }

  HRESULT AggrQueryInterface(const CFUUIDBytes& iid, void** out);

  static std::atomic<UInt64> s_timeCounter;

 private:
  int Init_ClientIUnknown();
  static HRESULT query(ComObject* self, const CFUUIDBytes& iid, void** out);

  ClientIMPAsyncOutput* m_asyncOutput = nullptr;
  ClientIMPClientServices* m_services = nullptr;
  ClientIConnectionPointContainer* m_container = nullptr;
  TMIDIPortAccessor* m_registry = nullptr;
  TVirtualMIDIPortAccessor* m_layer = nullptr;
  tagMPPORTDATA m_portData[2] = {};
  std::map<UInt32, TAppMIDIIn*> m_inputs;                 // GUI thread only
  std::map<UInt32, TAppMIDIOut*> m_outputs;               // under m_mapMutex
  std::map<UInt32, std::recursive_mutex*> m_outputLocks;  // under m_mapMutex
  mutable std::recursive_mutex m_mapMutex;
  std::recursive_mutex m_portDataMutex;
  QMap<UInt32, MIDIThroughFilter*> m_thruFilters;
};

}  // namespace Orr2Host
