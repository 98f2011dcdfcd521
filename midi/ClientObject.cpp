/*
 * Opens and closes MIDI ports for the editor and carries events both ways. An incoming event
 * enters TAppMIDIIn::midiIn, fills the input's single queue slot and is offered to the attached
 * filters, which pull it with the MPQGet calls. An outgoing event goes from MPOutput to
 * midiOutDispatch, which finds the open port by portId, and TAppMIDIOut::midiOut turns it into
 * bytes. A port has to be requested before events can pass. Where an output's own lock and
 * m_mapMutex are both held, the port lock is taken first; the reverse order could deadlock.
 */
#include "midi/ClientObject.h"

#include "midi/ClientServices.h"
#include "midi/ConnectionPoints.h"
#include "midi/PortRegistry.h"
#include "midi/PortSelection.h"
#include "midi/ThruFilter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Orr2Host {

// Shared by the inputs of all clients, so a stamp gives the order of arrival and not a clock time.
std::atomic<UInt64> ClientIUnknown::s_timeCounter{0};

// --- event queue ---

ClientIMPEventQueue::ClientIMPEventQueue(IUnknown* outer)
    : ComImpl(outer, &queryOwnInterface<ClientIMPEventQueue, IMPEventQueue, IID_IMPEventQueue>) {
  m_event.type = kMPEventIdle;
}

ClientIMPEventQueue::~ClientIMPEventQueue() = default;

HRESULT ClientIMPEventQueue::MPQSetFilter(const tagMPIDLIST* ports, const tagMPIDLIST* ids) {
  // Both lists are checked before either filter is cleared, so a bad argument leaves the old
  // filters in force. A null or empty list removes its filter, which then lets everything pass.
  if ((ports && ports->count > 0 && !ports->ids) || (ids && ids->count > 0 && !ids->ids))
    return E_POINTER;
  m_portFilter.clear();
  m_idFilter.clear();
  if (ports && ports->count) m_portFilter.assign(ports->ids, ports->ids + ports->count);
  if (ids && ids->count) m_idFilter.assign(ids->ids, ids->ids + ids->count);
  return S_OK;
}

// Both filters have to agree. With ports {3, 5} and no ids, an event from port 5 passes whatever
// its filterId, and one from port 4 does not.
bool ClientIMPEventQueue::checkFilter(UInt32 portId, UInt32 filterId) const {
  if (!m_portFilter.empty() &&
      std::find(m_portFilter.begin(), m_portFilter.end(), portId) == m_portFilter.end())
    return false;
  if (!m_idFilter.empty() &&
      std::find(m_idFilter.begin(), m_idFilter.end(), filterId) == m_idFilter.end())
    return false;
  return true;
}

HRESULT ClientIMPEventQueue::MPQGetFirstEvent(UInt64* number, tagMPEVENT* event, UInt32* more,
                                              UInt32 mask) {
  if (!number || !event || !more) return E_FAIL;
  *number = 0;
  *more = 0;
  // Finding nothing is not an error: the result is S_OK with number 0 when the mask or the filters
  // exclude the stored event.
  if (!(m_event.type & mask)) return S_OK;
  if (!checkFilter(m_event.portId, m_event.filterId)) return S_OK;
  *number = 1;
  std::memcpy(event, &m_event, sizeof(tagMPEVENT));
  event->reserved4 = 0;
  if (isLongEvent(m_event.type)) {
    event->length = 0;
    event->longData = nullptr;
    if (m_event.length > 0 && m_event.longData) {
      // The stored pointer is only borrowed during a delivery, so the reader gets its own malloc
      // copy, which it has to free.
      auto* copy = static_cast<std::uint8_t*>(std::malloc(m_event.length));
      if (!copy) {
        *number = 0;
        return E_OUTOFMEMORY;
      }
      std::memcpy(copy, m_event.longData, m_event.length);
      event->length = m_event.length;
      event->longData = copy;
    }
  }
  return S_OK;
}

// The queue holds one event at most, so there is none after the first, and none before it either.
HRESULT ClientIMPEventQueue::MPQGetNextEvent(UInt64* number, tagMPEVENT*, UInt32* more, UInt32) {
  if (number) *number = 0;
  if (more) *more = 0;
  return S_OK;
}

HRESULT ClientIMPEventQueue::MPQGetPrevEvent(UInt64* number, tagMPEVENT* event, UInt32* more,
                                             UInt32 mask) {
  return MPQGetNextEvent(number, event, more, mask);
}

HRESULT ClientIMPEventQueue::MPQGetEvent(UInt64 number, tagMPEVENT* event, UInt32 mask) {
  if (!event) return E_POINTER;
  if (number != 1) return E_INVALIDARG;
  UInt64 n = 0;
  UInt32 more = 0;
  const HRESULT r = MPQGetFirstEvent(&n, event, &more, mask);
  if (r != S_OK) return r;
  // Here an event hidden by the mask or the filters is an error: number 0 from MPQGetFirstEvent
  // becomes E_INVALIDARG.
  return n == 1 ? S_OK : E_INVALIDARG;
}

HRESULT ClientIMPEventQueue::MPQSetEvent(UInt64 number, const tagMPEVENT* event) {
  // A flat copy: longData still points at the caller's buffer, which has to outlive the stored
  // event. Numbers other than 1 are ignored with S_OK.
  if (number == 1 && event) std::memcpy(&m_event, event, sizeof(tagMPEVENT));
  return S_OK;
}

HRESULT ClientIMPEventQueue::MPQInsertEvent(UInt64, const tagMPEVENT*) { return E_FAIL; }
HRESULT ClientIMPEventQueue::MPQDeleteEvent(UInt64) { return E_FAIL; }

// --- input port ---

TAppMIDIIn::TAppMIDIIn() = default;

TAppMIDIIn::~TAppMIDIIn() {
  // The transport goes before the queue, because its thread may call midiIn, which uses the queue,
  // until it is stopped.
  delete m_transport;  // disconnects and stops the pusher thread
  m_transport = nullptr;
  if (m_queue) m_queue->Release();
}

bool TAppMIDIIn::openPort(UInt32 portId) {
  // The queue and the port id are set before the transport opens, since midiIn may run from then
  // on; it would drop events without a queue and stamp them with a wrong id.
  if (!m_queue) {
    m_queue = new ClientIMPEventQueue;
    m_queue->Init_ClientIMPEventQueue();
  }
  if (!m_transport) m_transport = MIDITransportInstance();
  m_portId = portId;
  return m_transport->openInput(portId, this);
}

// Keeps the bare pointer and takes no reference, so a filter has to be detached before it is
// destroyed. A null or already attached filter changes nothing.
void TAppMIDIIn::attachEventFilter(IMPEventFilter* filter) {
  if (!filter) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (std::find(m_filters.begin(), m_filters.end(), filter) == m_filters.end())
    m_filters.push_back(filter);
}

void TAppMIDIIn::detachEventFilter(IMPEventFilter* filter) {
  // Waits for a delivery running on another thread, so a filter detached from outside its own
  // callback gets no further calls from this input.
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto it = std::find(m_filters.begin(), m_filters.end(), filter);
  if (it != m_filters.end()) m_filters.erase(it);
}

bool TAppMIDIIn::hasEventFilter(IMPEventFilter* filter) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return std::find(m_filters.begin(), m_filters.end(), filter) != m_filters.end();
}

void TAppMIDIIn::midiIn(tagMPEVENT* event) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_filters.empty() || !event || !m_queue) return;
  event->portId = m_portId;
  event->timeStamp = ClientIUnknown::s_timeCounter.fetch_add(1);
  event->timeFormat = 1;
  m_queue->MPQSetEvent(1, event);
  tagMPQSTATUS status{event->timeStamp, event->timeStamp + 1, 1, kMPQStatusLive};
  // The recursive lock lets a filter attach or detach filters from inside its callback. An index
  // checked against the current size survives that; an iterator might not.
  for (size_t i = 0; i < m_filters.size(); ++i) {
    IMPEventFilter* filter = m_filters[i];
    if (!filter) continue;
    // Drops the filter lists a previous receiver may have set, so that each one starts with the
    // event visible.
    m_queue->MPQSetFilter(nullptr, nullptr);
    filter->MPOnEvents(m_queue, &status);
  }
  // The stored event's long data belongs to the transport: forget it.
  tagMPEVENT idle{};
  idle.type = kMPEventIdle;
  m_queue->MPQSetEvent(1, &idle);
}

// --- output port ---

TAppMIDIOut::~TAppMIDIOut() { delete m_transport; }

bool TAppMIDIOut::openPort(UInt32 portId) {
  // A transport passed to the constructor is kept and owned; one is created only when there is
  // none.
  if (!m_transport) m_transport = MIDITransportInstance();
  return m_transport->openOutput(portId);
}

bool TAppMIDIOut::midiOut(UInt32 channel, std::uint8_t status, std::uint8_t data1,
                          std::uint8_t data2, int length) {
  if (!m_transport) return false;
  const std::uint8_t data[2] = {data1, data2};
  // Only the low four bits of the channel count: status 0x90 with channel 17 sends 0x91. The
  // length is the number of data bytes, without the status.
  return m_transport->outputData(std::clamp(length, 0, 2), data,
                                 std::uint8_t(status | (channel & 0x0F)));
}

HRESULT TAppMIDIOut::midiOut(const tagMPEVENT* event) {
  if (!m_transport || !event) return E_FAIL;
  const std::uint8_t n = std::uint8_t(event->channel & 0x0F);
  const std::uint8_t* d = event->shortData;
  auto send = [&](std::uint8_t status, std::uint8_t a, std::uint8_t b, int count) {
    const std::uint8_t data[2] = {a, b};
    return m_transport->outputData(count, data, status);
  };
  auto cc = [&](std::uint8_t controller, std::uint8_t value) {
    return send(std::uint8_t(0xB0 | n), controller, value, 2);
  };
  bool ok = false;
  switch (event->type) {
    case kMPEventSysEx:
    case kMPEventSysExContinuation:
      // An empty long event may have a null buffer, but a length without a buffer is refused.
      if (event->length > 0 && !event->longData) return E_FAIL;
      ok = m_transport->outputData(int(event->length), event->longData,
                                   event->type == kMPEventSysEx ? 0xF0 : 0xF7);
      break;
    case kMPEventNoteOff:
      ok = send(std::uint8_t(0x80 | n), d[0], d[1], 2);
      break;
    case kMPEventNoteOn:
      // Nothing here sends a note-off later, so a note-on that carries a length is refused.
      if (event->length != 0) return E_FAIL;
      ok = send(std::uint8_t(0x90 | n), d[0], d[1], 2);
      break;
    case kMPEventPolyPressure:
      ok = send(std::uint8_t(0xA0 | n), d[0], d[1], 2);
      break;
    case kMPEventControlChange:
      ok = send(std::uint8_t(0xB0 | n), d[0], d[1], 2);
      break;
    case kMPEventProgramChange:
      ok = send(std::uint8_t(0xC0 | n), d[0], 0, 1);
      break;
    case kMPEventChannelPressure:
      ok = send(std::uint8_t(0xD0 | n), d[0], 0, 1);
      break;
    case kMPEventPitchBend:
      ok = send(std::uint8_t(0xE0 | n), d[0], d[1], 2);
      break;
    case kMPEventNRPN:
      // Parameter number first, then its value, high byte before low. On channel 2, data {1, 8,
      // 64, 0} sends B2 63 01, B2 62 08, B2 06 40 and B2 26 00. A failed send stops the chain, but
      // the messages before it are already out.
      ok = cc(0x63, d[0]) && cc(0x62, d[1]) && cc(0x06, d[2]) && cc(0x26, d[3]);
      break;
    case kMPEventRPN:
      ok = cc(0x65, d[0]) && cc(0x64, d[1]) && cc(0x06, d[2]) && cc(0x26, d[3]);
      break;
    case kMPEventBankProgram:
      // A bank select takes effect with the program change that follows it, so both bank bytes
      // have to go first.
      ok = cc(0x00, d[0]) && cc(0x20, d[1]) && send(std::uint8_t(0xC0 | n), d[2], 0, 1);
      break;
    default:
      return E_FAIL;
  }
  return ok ? S_OK : E_FAIL;
}

// --- asynchronous output ---

ClientIMPAsyncOutput::ClientIMPAsyncOutput(IUnknown* outer)
    : ComImpl(outer, &queryOwnInterface<ClientIMPAsyncOutput, IMPAsyncOutput, IID_IMPAsyncOutput>) {
}

HRESULT ClientIMPAsyncOutput::MPOutput(const tagMPEVENT* event, _MPASYNC_MODE mode) {
  if (!m_outer) return E_FAIL;
  // The cast needs the outer object to be a ClientIUnknown, as it is when Init_ClientIUnknown
  // creates this part.
  return static_cast<ClientIUnknown*>(m_outer)->midiOutDispatch(event, mode);
}

// --- client object ---

ClientIUnknown::ClientIUnknown(IUnknown* outer, const CFUUIDBytes& identity, bool registerInstance)
    : ComImpl(outer, &ClientIUnknown::query) {
  if (registerInstance) {
    m_factoryId = fromUUIDBytes(identity);
    plugInRegisterInstance(m_factoryId, true);
  }
  Init_ClientIUnknown();
}

// Each part gets this object as its outer and calls back through it. The container has to exist
// before its two connection points are added. With m_layer null, the port lists stay empty until
// setPortSelection supplies a source.
int ClientIUnknown::Init_ClientIUnknown() {
  m_asyncOutput = new ClientIMPAsyncOutput(this);
  m_asyncOutput->Init_ClientIMPAsyncOutput();
  m_services = new ClientIMPClientServices(this);
  m_services->Init_ClientIMPClientServices();
  m_container = new ClientIConnectionPointContainer(this);
  m_container->Init_ClientIConnectionPointContainer();
  m_container->AddAvailableConnectionPoint(&IID_IMPNotifySink);
  m_container->AddAvailableConnectionPoint(&IID_IMPNotifySource);
  m_portData[0] = tagMPPORTDATA{};
  m_portData[1] = tagMPPORTDATA{};
  m_registry = MIDIPortAccessor();
  m_layer = nullptr;
  return 0;
}

ClientIUnknown::~ClientIUnknown() {
  // Ports go before their locks: releasePort returns early for an output without a lock, which
  // would leave that output open. Closing the inputs also ends delivery to the thru filters before
  // their references are dropped.
  releaseAllPorts();
  {
    std::lock_guard<std::recursive_mutex> lock(m_mapMutex);
    for (auto& [id, mutex] : m_outputLocks) delete mutex;
    m_outputLocks.clear();
  }
  for (MIDIThroughFilter* filter : m_thruFilters)
    filter->Release();  // the map's reference; the inputs are closed
  m_thruFilters.clear();
  disposeMPPortData();
  delete m_registry;
  m_registry = nullptr;
  delete m_container;
  delete m_services;
  delete m_asyncOutput;
}

HRESULT ClientIUnknown::query(ComObject* self, const CFUUIDBytes& iid, void** out) {
  if (!out) return E_POINTER;
  auto* client = static_cast<ClientIUnknown*>(self);
  // IUnknown is answered by the client itself and not by a part, since COM identifies an object by
  // this pointer. Other ids go to the parts, and a failure leaves a null result.
  if (IsEqualIID(iid, IID_IUnknown)) {
    client->AddRef();
    *out = static_cast<IUnknown*>(client);
    return S_OK;
  }
  if (client->AggrQueryInterface(iid, out) == S_OK) return S_OK;
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT ClientIUnknown::AggrQueryInterface(const CFUUIDBytes& iid, void** out) {
  if (m_asyncOutput && m_asyncOutput->queryFunction()(m_asyncOutput, iid, out) == S_OK) return S_OK;
  if (m_services && m_services->queryFunction()(m_services, iid, out) == S_OK) return S_OK;
  // The services part is set up to answer IID_IMPClientServices2, so the id of its base interface
  // is matched here, with the reference added by hand.
  if (m_services && IsEqualIID(iid, IID_IMPClientServices)) {
    m_services->AddRef();
    *out = static_cast<IMPClientServices*>(m_services);
    return S_OK;
  }
  if (!m_container) return E_NOINTERFACE;
  return m_container->queryFunction()(m_container, iid, out);
}

IMPAsyncOutput* ClientIUnknown::asyncOutput() const { return m_asyncOutput; }

// Requests are not counted: asking for an open port succeeds without opening it again, so two
// requests for output 7 are undone by one release. Port id 0 is refused.
bool ClientIUnknown::requestPort(int direction, UInt32 portId) {
  if (portId == 0) return false;
  if (direction == 0) {
    if (m_inputs.count(portId)) return true;
    auto* input = new TAppMIDIIn;
    if (!input->openPort(portId)) {
      delete input;
      return false;
    }
    m_inputs[portId] = input;
    return true;
  }
  std::recursive_mutex* lockMade = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mapMutex);
    if (m_outputs.count(portId)) return true;
    // A lock left by an earlier opening of this port is used again, since releasePort keeps it.
    if (!m_outputLocks.count(portId)) lockMade = new std::recursive_mutex;
  }
  auto* output = new TAppMIDIOut(MIDITransportInstance());
  // Opened without m_mapMutex, so sends to other ports need not wait for it. The output enters the
  // map only after success; on failure, deleting it also deletes its transport.
  if (!output->transport()->openOutput(portId)) {
    delete output;
    delete lockMade;
    return false;
  }
  std::lock_guard<std::recursive_mutex> lock(m_mapMutex);
  m_outputs[portId] = output;
  if (lockMade) m_outputLocks[portId] = lockMade;
  return true;
}

void ClientIUnknown::releasePort(int direction, UInt32 portId) {
  if (direction == 0) {
    auto it = m_inputs.find(portId);
    if (it == m_inputs.end()) return;
    TAppMIDIIn* input = it->second;
    m_inputs.erase(it);
    delete input;
    return;
  }
  // The lock is looked up first and m_mapMutex let go, because the port lock has to be taken
  // before the map lock. The mutex stays in m_outputLocks after the release, so a sender already
  // waiting on it does not wait on freed memory.
  std::recursive_mutex* portLock = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mapMutex);
    auto lockIt = m_outputLocks.find(portId);
    if (!m_outputs.count(portId) || lockIt == m_outputLocks.end()) return;
    portLock = lockIt->second;
  }
  TAppMIDIOut* output = nullptr;
  {
    std::lock_guard<std::recursive_mutex> port(*portLock);
    std::lock_guard<std::recursive_mutex> lock(m_mapMutex);
    auto it = m_outputs.find(portId);
    if (it == m_outputs.end()) return;
    output = it->second;
    m_outputs.erase(it);
  }
  // The output is out of the map and no send is using it, as a send holds the port lock
  // throughout. It can therefore be closed with both locks free.
  delete output;
}

bool ClientIUnknown::isPortActive(int direction, UInt32 portId) const {
  if (direction == 0) return m_inputs.count(portId) != 0;
  std::lock_guard<std::recursive_mutex> lock(m_mapMutex);
  return m_outputs.count(portId) != 0;
}

QList<UInt32> ClientIUnknown::openPorts(int direction) const {
  QList<UInt32> ids;
  if (direction == 0) {
    for (const auto& entry : m_inputs) ids.append(entry.first);
  } else {
    std::lock_guard<std::recursive_mutex> lock(m_mapMutex);
    for (const auto& entry : m_outputs) ids.append(entry.first);
  }
  return ids;
}

void ClientIUnknown::releaseAllPorts() {
  // openPorts returns a copy of the ids, so releasePort can erase from the map during the loop.
  for (UInt32 id : openPorts(0)) releasePort(0, id);
  for (UInt32 id : openPorts(1)) releasePort(1, id);
}

TAppMIDIIn* ClientIUnknown::inputPort(UInt32 portId) const {
  auto it = m_inputs.find(portId);
  return it == m_inputs.end() ? nullptr : it->second;
}

// Reaches only the inputs open at this moment; one opened later has to be given the filter
// separately.
void ClientIUnknown::attachEventFilter(IMPEventFilter* filter) {
  if (!filter) return;
  for (auto& entry : m_inputs) entry.second->attachEventFilter(filter);
}

void ClientIUnknown::detachEventFilter(IMPEventFilter* filter) {
  for (auto& entry : m_inputs) entry.second->detachEventFilter(filter);
}

HRESULT ClientIUnknown::midiOutDispatch(const tagMPEVENT* event, _MPASYNC_MODE mode) {
  // Without the send bit there is nothing to do, and this counts as success even for a null event.
  if (!(mode & kMPAsyncSend)) return S_OK;
  if (!event) return E_POINTER;
  std::recursive_mutex* portLock = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mapMutex);
    auto it = m_outputLocks.find(event->portId);
    if (it == m_outputLocks.end()) return E_FAIL;
    portLock = it->second;
  }
  // Held during the whole send, which keeps releasePort from deleting the output and keeps the
  // messages of one event together. Other ports are not held up.
  std::lock_guard<std::recursive_mutex> port(*portLock);
  TAppMIDIOut* output = nullptr;
  {
    // Looked up only now, because the port may have been released while this thread waited for its
    // lock.
    std::lock_guard<std::recursive_mutex> lock(m_mapMutex);
    auto it = m_outputs.find(event->portId);
    if (it == m_outputs.end()) return E_FAIL;
    output = it->second;
  }
  return output->midiOut(event);
}

// Fills the cached list on first use and asks again as long as it is empty. The result points into
// this object and is not the caller's to free. Only the lowest bit of direction counts.
tagMPPORTDATA* ClientIUnknown::MPPortData(int direction) {
  tagMPPORTDATA& cache = m_portData[direction & 1];
  if (cache.count == 0 && m_layer) m_layer->MPGetPorts(direction & 1, &cache);
  return &cache;
}

HRESULT ClientIUnknown::MPGetPorts(int direction, tagMPPORTDATA* out) {
  if (!out) return E_POINTER;
  out->count = 0;
  out->ports = nullptr;
  std::lock_guard<std::recursive_mutex> lock(m_portDataMutex);
  const tagMPPORTDATA* cache = MPPortData(direction);
  if (cache->count == 0 || !cache->ports) return S_OK;
  auto* array = static_cast<tagMPPORTENTRY*>(std::calloc(cache->count, sizeof(tagMPPORTENTRY)));
  if (!array) return S_OK;
  for (UInt32 i = 0; i < cache->count; ++i) {
    array[i] = cache->ports[i];
    // The entry copied above still shares its name with the cache. A string of its own keeps the
    // caller's list valid after disposeMPPortData; the caller has to free the names and the array.
    array[i].name = CreateOLEString(cache->ports[i].name);
  }
  out->count = cache->count;
  out->ports = array;
  return S_OK;
}

void ClientIUnknown::disposeMPPortData() {
  std::lock_guard<std::recursive_mutex> lock(m_portDataMutex);
  freePortData(&m_portData[0]);
  freePortData(&m_portData[1]);
}

HRESULT ClientIUnknown::ProxyMPNotify(const tagMPMSG& message) {
  ConnectionList* connections =
      m_container ? m_container->GetConnections(&IID_IMPNotifySink) : nullptr;
  if (!connections) return E_FAIL;
  // A sink may connect or disconnect during its callback, so the loop runs over a copy of the
  // list.
  const ConnectionList snapshot = *connections;
  for (ClientConnection* c : snapshot)
    if (c && c->sink) static_cast<IMPNotifySink*>(c->sink)->MPOnNotify(message);
  return S_OK;
}

bool ClientIUnknown::portInUse(const QUuid& port) {
  return m_services && m_services->portInUse(port);
}

QString ClientIUnknown::nickNameForPortId(const QUuid& port) {
  return m_services ? m_services->nickNameForPortId(port) : QString();
}

void ClientIUnknown::advisePortFree(IUnknown* client) {
  if (m_services) m_services->advisePortFree(client);
}

}  // namespace Orr2Host
