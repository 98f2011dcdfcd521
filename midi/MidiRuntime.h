#pragma once
// The MIDI share of the editor's start-up and shutdown, in the order the
// application needs it:
//
//   TMidiRuntime midi;
//   midi.start();                    // MIDI client, host client object, adapter
//   server = MemAPIBasicInstance(midi.adapter());        // port accessor side
//   server->assignTransport(midi.adapter());             // server owns it now
//   midi.adapter()->connect(server);
//   midi.openPorts();                // select and open every port, thru off
//   midi.attachServer(server);       // SysEx filter for the server
//   ... event loop ...
//   midi.stopInput();                // no more MIDI reaches the server
//   ... server terminates (joins its threads, deletes the adapter) ...
//   midi.shutdown();                 // outputs, client object, backend thread
//
// Without a sequencer the virtual backend is used: no ports, no error.

#include "midi/ClientObject.h"
#include "midi/EditorAdapter.h"
#include "midi/PortSelection.h"

#include <QPointer>

#include <memory>

class TMidiRuntime {
 public:
  TMidiRuntime();
  ~TMidiRuntime();
  TMidiRuntime(const TMidiRuntime&) = delete;
  TMidiRuntime& operator=(const TMidiRuntime&) = delete;

  // Makes the process's MIDI client (unless one is installed), the host
  // client object and the editor adapter.
  void start();
  // Creates the port selection layer, selects and opens every system source
  // and destination with MIDI thru off, and lets the adapter re-read its lists.
  void openPorts();
  // Makes the SysEx filter for the server and attaches it to the open inputs.
  void attachServer(TMIDIServerSink* server);

  // Shutdown, first step: detaches the filter and closes every input, so no
  // pusher thread runs and nothing reaches the server any more.
  void stopInput();
  // Shutdown, last step (after the server has ended): cuts a remaining
  // adapter off, closes the outputs, releases the client object and stops
  // the backend's thread.
  void shutdown();

  TInputOutput_Editor* adapter() const { return m_adapter.data(); }
  Orr2Host::ClientIUnknown* client() const { return m_client; }
  Orr2Host::TVirtualMIDIPortAccessor* portSelection() const { return m_layer.get(); }
  CompIMPEventFilter* filter() const { return m_filter.get(); }

 private:
  Orr2Host::ClientIUnknown* m_client = nullptr;
  QPointer<TInputOutput_Editor> m_adapter;
  std::unique_ptr<Orr2Host::TVirtualMIDIPortAccessor> m_layer;
  std::unique_ptr<CompIMPEventFilter> m_filter;
  bool m_ownsBackend = false;
};
