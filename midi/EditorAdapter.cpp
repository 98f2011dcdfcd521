/*
 * Carries SysEx between the parameter server and the host client object. On the way out, write
 * strips the leading F0 and dispatches the rest as an event to the selected output. On the way in,
 * MPOnEvents drains the host's queue, keeps SysEx of the selected input, puts F0 back and passes
 * it through the adapter to the server. Selections are resolved against copied port lists, so
 * updatePortInformation must run before selectPort can see a new port. detachClient has to be
 * called before the client object goes.
 */
#include "midi/EditorAdapter.h"

#include "midi/HostUtilities.h"

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Orr2Host;

namespace {
const QString kUnknown = QStringLiteral("<unknown port name>");
}

TInputOutput_Editor::TInputOutput_Editor(IMPAsyncOutput* output, ClientIUnknown* client)
    : m_output(output), m_client(client) {
  // Id 0 means no port: write refuses it and the event filter forwards nothing while the input has
  // it.
  m_portId[0] = 0;
  m_portId[1] = 0;
  updatePortInformation();
}

TInputOutput_Editor::~TInputOutput_Editor() {
  freePortData(&m_ports[0]);
  freePortData(&m_ports[1]);
  m_plugs[0].clear();
  m_plugs[1].clear();
  m_core = nullptr;
  if (m_services) m_services->Release();
}

// Index 0 is input and 1 is output. The old copies go before the client is tested, so without a
// client both lists end up empty. Selected ids are left alone; selectPort must run again to pick
// up a changed id.
void TInputOutput_Editor::updatePortInformation() {
  for (int d = 0; d < 2; ++d) {
    freePortData(&m_ports[d]);
    m_plugs[d].clear();
  }
  ClientIUnknown* client = m_client.load();
  if (!client) return;
  client->MPGetPorts(0, &m_ports[0]);
  client->MPGetPorts(1, &m_ports[1]);
  for (int d = 0; d < 2; ++d)
    for (UInt32 i = 0; m_ports[d].ports && i < m_ports[d].count; ++i) {
      const tagMPPORTENTRY& e = m_ports[d].ports[i];
      // The text is the port id, a semicolon and the name: port 3 named Synth becomes "3;Synth".
      m_plugs[d].insert(fromUUIDBytes(e.identity),
                        QStringLiteral("%1;%2").arg(e.portId).arg(
                            e.name ? QString::fromUtf16(e.name) : QString()));
    }
}

bool TInputOutput_Editor::referPort(const QUuid& identity, int direction, UInt32* portId) {
  const CFUUIDBytes bytes = toUUIDBytes(identity);
  const tagMPPORTDATA& list = m_ports[direction & 1];
  for (UInt32 i = 0; list.ports && i < list.count; ++i)
    if (Orr2Host::IsEqualIID(list.ports[i].identity, bytes)) {
      if (portId) *portId = list.ports[i].portId;
      return true;
    }
  if (portId) *portId = 0;
  return false;
}

// Resolves the identity to the host's port id and tells the client services what changed: add for
// the first port found, change when another one replaces it, remove when the new identity is not
// in the list.
UInt32 TInputOutput_Editor::selectPort(const QUuid& identity, int direction) {
  const int d = direction & 1;
  UInt32 id = 0;
  const bool found = referPort(identity, d, &id);
  const QUuid old = m_identity[d];
  if (m_services) {
    const CFUUIDBytes port = toUUIDBytes(identity);
    const CFUUIDBytes none{};
    // The output interface stands for this client in each advice, so add, change and remove all
    // refer to the same one.
    IUnknown* me = m_output;
    if (found && !m_advised[d]) {
      // Marked only on success, so a refused add is tried again at the next selection.
      m_advised[d] = m_services->MPAdvisePortName(kMPPortAdd, port, nullptr, none, me, 0) == S_OK;
    } else if (found && m_advised[d] && old != identity) {
      m_services->MPAdvisePortName(kMPPortChange, port, nullptr, none, me, 0);
    } else if (!found && m_advised[d]) {
      // The removal names the old identity, because that is the one advised earlier.
      m_services->MPAdvisePortName(kMPPortRemove, toUUIDBytes(old), nullptr, none, me, 0);
      m_advised[d] = false;
    }
  } else {
    m_advised[d] = found;
  }
  // Stored even when the port was not found: portIdentity still reports the choice, while id 0
  // blocks sending.
  m_identity[d] = identity;
  m_portId[d].store(id);
  return id;
}

void TInputOutput_Editor::selectPorts(const QUuid& input, const QUuid& output) {
  selectPort(input, 0);
  selectPort(output, 1);
}

QUuid TInputOutput_Editor::portIdentity(int direction) { return m_identity[direction & 1]; }

// Expects the whole text including the id, such as "3;Synth", and gives a null identity when
// nothing matches.
QUuid TInputOutput_Editor::portIdentity(const QString& text, bool output) {
  const QMap<QUuid, QString>& map = m_plugs[output ? 1 : 0];
  for (auto it = map.cbegin(); it != map.cend(); ++it)
    if (it.value() == text) return it.key();
  return QUuid();
}

QString TInputOutput_Editor::portName(const QUuid& identity) {
  for (int d = 0; d < 2; ++d) {
    auto it = m_plugs[d].constFind(identity);
    if (it != m_plugs[d].cend()) return it.value();
  }
  return kUnknown;
}

int TInputOutput_Editor::numberOfPlugs(bool output) { return m_plugs[output ? 1 : 0].size(); }

QMap<QUuid, QString> TInputOutput_Editor::plugs(bool output) { return m_plugs[output ? 1 : 0]; }

// There is no count behind this: one call destroys the adapter.
void TInputOutput_Editor::Release() { delete this; }

void TInputOutput_Editor::connect(TMIDIServerSink* core) { m_core.store(core); }

void TInputOutput_Editor::setClientServices(IMPClientServices2* services) {
  if (m_services) m_services->Release();
  m_services = services;
}

void TInputOutput_Editor::detachClient() {
  // Cleared first, so a write that begins from here on is refused while the rest is taken down.
  // The chosen identities in m_identity are kept.
  m_client.store(nullptr);
  // A client-services interface holds a reference on the client object:
  // drop it, so the client object can end now.
  setClientServices(nullptr);
  m_advised[0] = m_advised[1] = false;
  for (int d = 0; d < 2; ++d) {
    freePortData(&m_ports[d]);
    m_plugs[d].clear();
    m_portId[d].store(0);
  }
}

long TInputOutput_Editor::read(int length, const void* bytes) {
  TMIDIServerSink* core = m_core.load();
  return core ? core->read(length, bytes) : 0;
}

bool TInputOutput_Editor::write(int length, const void* bytes) {
  TMIDIServerSink* core = m_core.load();
  if (!core) return false;
  const UInt32 port = m_portId[1].load();
  if (port == 0 || !core->isOnline()) return false;
  // A message must at least hold its F0 and something after it.
  if (length < 2 || !bytes) return false;
  ClientIUnknown* client = m_client.load();
  if (!client) return false;
  tagMPEVENT event{};
  event.type = kMPEventSysEx;
  event.portId = port;
  event.channel = 0;
  // A running number, not a clock time.
  event.timeStamp = m_counter.fetch_add(1);
  event.timeFormat = 1;
  // The event omits the leading F0: the four bytes F0 43 10 F7 give length 3, with longData at the
  // 43. It points into the caller's buffer, not at a copy.
  event.length = UInt32(length - 1);
  event.longData = const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(bytes) + 1);
  return client->midiOutDispatch(&event, kMPAsyncSend) == S_OK;
}

// --- SysEx filter ---

CompIMPEventFilter::CompIMPEventFilter(TMIDIServerSink* core) : m_core(core) {}

CompIMPEventFilter::~CompIMPEventFilter() = default;

void CompIMPEventFilter::setAdapter(TInputOutput_Editor* adapter) {
  // MPOnEvents holds the same lock during delivery, so when another thread sets null here, the old
  // adapter is no longer in use once this returns.
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_adapter.store(adapter);
}

HRESULT CompIMPEventFilter::MPOnEvents(IMPEventQueue* queue, const tagMPQSTATUS* status) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  TInputOutput_Editor* adapter = m_adapter.load();
  TMIDIServerSink* core = m_core.load();
  if (queue && core && adapter && status && (status->flags & kMPQStatusLive)) {
    UInt64 number = 0;
    UInt32 more = 0;
    tagMPEVENT event{};
    HRESULT r = queue->MPQGetFirstEvent(&number, &event, &more, kMPEventLongMask);
    std::vector<std::uint8_t> buffer;
    while (r == S_OK && number != 0) {
      // Read anew for each event, so a selection changed during the drain applies from the next
      // event on.
      const UInt32 selected = adapter->selectedPortId(0);
      if (selected != 0 && event.portId == selected && event.type == kMPEventSysEx) {
        // One byte more than the event holds, for the F0 that write leaves off: length 3 makes a
        // buffer of 4.
        buffer.resize(size_t(event.length) + 1);
        buffer[0] = 0xF0;
        if (event.length && event.longData)
          std::memcpy(buffer.data() + 1, event.longData, event.length);
        adapter->read(int(buffer.size()), buffer.data());
      }
      // Long data is freed for each long event pulled, forwarded or not; clearing the pointer then
      // keeps it from being carried into the next fetch.
      if (isLongEvent(event.type)) std::free(event.longData);
      event.longData = nullptr;
      if (!more) break;
      r = queue->MPQGetNextEvent(&number, &event, &more, kMPEventLongMask);
    }
  }
  return core ? S_OK : E_FAIL;
}

HRESULT CompIMPEventFilter::MPGetSupportedTimeFormats(_MPTIME_FORMAT* a, _MPTIME_FORMAT* b,
                                                      UInt32* mask) {
  if (a) *a = kMPTimeFormat2;
  if (b) *b = kMPTimeFormat2;
  if (mask) *mask = 7;
  return 0;
}

HRESULT CompIMPEventFilter::MPSetTimeFormat(_MPTIME_FORMAT format) {
  // Accepts a format that shares a bit with the mask 7 reported above: 4 passes, while 8 and 0 are
  // refused.
  return (format & 7) ? 0 : E_FAIL;
}
