/*
 * Starts and stops the MIDI side: backend, client, adapter, port layer and server filter. start
 * must come first, because the other steps do nothing without a client. shutdown may be repeated,
 * as it clears what it has released.
 */
#include "midi/MidiRuntime.h"

#include "platform/midi/MidiBackend.h"

using namespace Orr2Host;

TMidiRuntime::TMidiRuntime() = default;

TMidiRuntime::~TMidiRuntime() { shutdown(); }

void TMidiRuntime::start() {
  if (m_client) return;
  recordMainThread();
  // An existing backend client is reused, and only one created here is disposed of in shutdown.
  if (!vireo::pmidi::client()) {
    createMIDIClient();
    m_ownsBackend = true;
  }
  m_client = new ClientIUnknown(nullptr, IID_IUnknown, false);
  m_adapter = new TInputOutput_Editor(m_client->asyncOutput(), m_client);
}

void TMidiRuntime::openPorts() {
  if (!m_client || !m_client->portAccessor()) return;
  if (!m_layer) {
    m_layer = std::make_unique<TVirtualMIDIPortAccessor>(m_client, m_client->portAccessor());
    m_client->setPortSelection(m_layer.get());
  }
  QList<int> selection[2];
  for (int d = 0; d < 2; ++d) {
    QList<QUuid> ids;
    QStringList names;
    QList<int> selected;
    int thru = 0;
    m_layer->sysPortsInfo(d, ids, names, selected, thru);
    // Selects every listed port by its index, replacing the selection just read.
    for (int i = 0; i < names.size(); ++i) selection[d].append(i);
  }
  m_layer->updateSelectedPorts_Custom(nullptr, selection, true, false, false, 0, 0);
  if (m_adapter) m_adapter->updatePortInformation();
}

void TMidiRuntime::attachServer(TMIDIServerSink* server) {
  if (!m_client) return;
  // The old filter is detached before the assignment below destroys it.
  if (m_filter) m_client->detachEventFilter(m_filter.get());
  m_filter = std::make_unique<CompIMPEventFilter>(server);
  m_filter->setAdapter(m_adapter.data());
  m_client->attachEventFilter(m_filter.get());
}

void TMidiRuntime::stopInput() {
  if (!m_client) return;
  if (m_filter) m_client->detachEventFilter(m_filter.get());
  for (UInt32 id : m_client->openPorts(0)) m_client->releasePort(0, id);
}

void TMidiRuntime::shutdown() {
  if (m_client) {
    stopInput();
    if (m_adapter) m_adapter->detachClient();
    // The client lets go of the layer before m_layer is destroyed further down.
    m_client->setPortSelection(nullptr);
    m_client->Release();  // closes the outputs and frees the thru filters
    m_client = nullptr;
  }
  m_layer.reset();
  m_filter.reset();
  if (m_ownsBackend) {
    vireo::pmidi::disposeClient();
    m_ownsBackend = false;
  }
}
