#pragma once
// The editor's MIDI adapter and SysEx filter. The parameter server sees MIDI
// only through `TMIDIProxyInOut` and `IMIDIPortAccessor`; the adapter
// implements both over the host client object: it keeps copies of both port
// lists, remembers the selected input and output port, sends each outgoing
// SysEx as an event through the client object, and hands incoming SysEx of
// the selected input (through `CompIMPEventFilter`) to the server.

#include "midi/ClientObject.h"
#include "server/MidiInterfaces.h"

#include <QMap>
#include <QObject>
#include <QUuid>

#include <atomic>
#include <mutex>

class TInputOutput_Editor : public QObject, public TMIDIProxyInOut, public IMIDIPortAccessor {
 public:
  TInputOutput_Editor(Orr2Host::IMPAsyncOutput* output, Orr2Host::ClientIUnknown* client);
  ~TInputOutput_Editor() override;

  // --- TMIDIProxyInOut ---
  long read(int length, const void* bytes) override;
  bool write(int length, const void* bytes) override;
  QUuid portIdentity(int direction) override;
  void selectPorts(const QUuid& input, const QUuid& output) override;

  // --- IMIDIPortAccessor ---
  void Release() override;
  QUuid portIdentity(const QString& text, bool output) override;
  QString portName(const QUuid& identity) override;
  int numberOfPlugs(bool output) override;
  QMap<QUuid, QString> plugs(bool output) override;

  // Re-reads both port lists from the client object (GUI thread).
  void updatePortInformation();
  bool referPort(const QUuid& identity, int direction, Orr2Host::UInt32* portId);
  Orr2Host::UInt32 selectPort(const QUuid& identity, int direction);
  // Connects the adapter to the parameter server (its read entry and online switch).
  void connect(TMIDIServerSink* core);
  // Gives the adapter a client-services interface to advise its selections
  // to (it takes over one reference).
  void setClientServices(Orr2Host::IMPClientServices2* services);
  // Cuts the adapter off the client object before that goes: from then on
  // writes are refused and the port lists are empty; a client-services
  // interface it was given is released.
  void detachClient();

  Orr2Host::UInt32 selectedPortId(int direction) const { return m_portId[direction & 1].load(); }

 private:
  Orr2Host::IMPAsyncOutput* m_output;
  Orr2Host::IMPClientServices2* m_services = nullptr;
  std::atomic<TMIDIServerSink*> m_core{nullptr};
  Orr2Host::tagMPPORTDATA m_ports[2] = {};
  // Read by the sending thread and the pusher threads: atomic.
  std::atomic<Orr2Host::UInt32> m_portId[2];
  QUuid m_identity[2];
  bool m_advised[2] = {false, false};
  std::atomic<Orr2Host::ClientIUnknown*> m_client;
  QMap<QUuid, QString> m_plugs[2];
  std::atomic<Orr2Host::UInt64> m_counter{0};
};

class CompIMPEventFilter : public Orr2Host::IMPEventFilter {
 public:
  explicit CompIMPEventFilter(TMIDIServerSink* core);
  virtual ~CompIMPEventFilter();

  // Not reference-counted: it lives as long as its maker keeps it.
  Orr2Host::HRESULT QueryInterface(Orr2Host::CFUUIDBytes, void**) override { return 0; }
  Orr2Host::ULONG AddRef() override { return 0; }
  Orr2Host::ULONG Release() override { return 0; }

  Orr2Host::HRESULT MPOnEvents(Orr2Host::IMPEventQueue* queue,
                               const Orr2Host::tagMPQSTATUS* status) override;
  Orr2Host::HRESULT MPGetSupportedTimeFormats(Orr2Host::_MPTIME_FORMAT* a,
                                              Orr2Host::_MPTIME_FORMAT* b,
                                              Orr2Host::UInt32* mask) override;
  Orr2Host::HRESULT MPSetTimeFormat(Orr2Host::_MPTIME_FORMAT format) override;

  void setAdapter(TInputOutput_Editor* adapter);

 private:
  std::atomic<TInputOutput_Editor*> m_adapter{nullptr};
  std::atomic<TMIDIServerSink*> m_core;
  std::recursive_mutex m_mutex;
};
