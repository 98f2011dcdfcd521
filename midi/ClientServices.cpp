/*
 * Records which client uses which MIDI port and under what nickname, and forwards port-list
 * requests to the outer ClientIUnknown. MPAdvisePortName edits the records, portInUse and
 * nickNameForPortId search those of all clients, and advisePortFree drops those of one. The lists
 * own their ClientAdvisedPort objects, and m_mutex guards the map. Clients are keyed by bare
 * pointer, so a client's records have to go before its address can be used again.
 */
#include "midi/ClientServices.h"

#include "midi/ClientObject.h"

namespace Orr2Host {

namespace {
bool sameBytes(const CFUUIDBytes& a, const CFUUIDBytes& b) { return IsEqualIID(a, b); }
}  // namespace

ClientIMPClientServices::ClientIMPClientServices(IUnknown* outer)
    : ComImpl(
          outer,
          &queryOwnInterface<ClientIMPClientServices, IMPClientServices2, IID_IMPClientServices2>) {
}

ClientIMPClientServices::~ClientIMPClientServices() { RemoveAllPortUsages(); }

int ClientIMPClientServices::Init_ClientIMPClientServices() { return 0; }

HRESULT ClientIMPClientServices::MPGetPorts(bool output, tagMPPORTDATA* ports) {
  if (!m_outer) return E_OUTOFMEMORY;
  return static_cast<ClientIUnknown*>(m_outer)->MPGetPorts(output ? 1 : 0, ports);
}

// These calls are stubs; ports are opened and closed through requestPort and releasePort of the
// client object.
HRESULT ClientIMPClientServices::MPRequestPort(UInt32*, CFUUIDBytes*, UniChar**) {
  return E_NOTIMPL;
}
HRESULT ClientIMPClientServices::MPReleasePort(UInt32) { return E_NOTIMPL; }
HRESULT ClientIMPClientServices::MPAudioPortConfig(_MPAUDIOSTATE) { return E_NOTIMPL; }
HRESULT ClientIMPClientServices::MPReserved() { return E_NOTIMPL; }

bool ClientIMPClientServices::isValidPort(int direction, const CFUUIDBytes& port) {
  if (!m_outer) return false;
  const tagMPPORTDATA* list = static_cast<ClientIUnknown*>(m_outer)->MPPortData(direction);
  for (UInt32 i = 0; list->ports && i < list->count; ++i)
    if (sameBytes(list->ports[i].identity, port)) return true;
  return false;
}

// Within one client, a key stands for one use per direction, so an advice matches on key and
// direction even if its port differs. The port comparison serves removal, where the direction is
// -1 and matches no stored one.
ClientAdvisedPort* ClientIMPClientServices::findAdvisedPort(const QList<ClientAdvisedPort*>& list,
                                                            int key, int direction,
                                                            const CFUUIDBytes& port) {
  for (ClientAdvisedPort* advice : list)
    if (advice->key == key && (advice->direction == direction || sameBytes(advice->port, port)))
      return advice;
  return nullptr;
}

HRESULT ClientIMPClientServices::MPAdvisePortName(EIMPPortUsageOp op, CFUUIDBytes port,
                                                  const UniChar* nickname, CFUUIDBytes,
                                                  IUnknown* client, int key) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!m_outer) return E_FAIL;
  int direction = -1;
  // A removal skips the check, so a port that has since left the port lists can still be removed.
  // For the rest, a port found in both lists counts as an input.
  if (op != kMPPortRemove) {
    if (isValidPort(0, port))
      direction = 0;
    else if (isValidPort(1, port))
      direction = 1;
    else
      return E_INVALIDARG;
  }
  auto it = m_advices.find(client);
  if (it == m_advices.end()) {
    // Only an add may introduce a client; other operations on an unknown one fail.
    if (op != kMPPortAdd) return E_INVALIDARG;
    it = m_advices.emplace(client, QList<ClientAdvisedPort*>()).first;
  }
  QList<ClientAdvisedPort*>& list = it->second;
  ClientAdvisedPort* match = findAdvisedPort(list, key, direction, port);
  const QString name = nickname ? QString::fromUtf16(nickname) : QString();
  switch (op) {
    case kMPPortRemove:
      if (!match) return E_FAIL;
      list.removeOne(match);
      delete match;
      return S_OK;
    case kMPPortAdd:
      // With key 0 on input A, adding key 0 on input B fails and needs a change instead, while
      // adding key 0 on an output succeeds.
      if (match) return E_FAIL;
      list.append(new ClientAdvisedPort{port, name, key, direction});
      return S_OK;
    case kMPPortRename:
      // The match may rest on direction alone, so the port is compared again before the name is
      // replaced.
      if (!match || !sameBytes(match->port, port)) return E_FAIL;
      match->nickname = name;
      return S_OK;
    case kMPPortChange:
      if (!match) return E_FAIL;
      // Only the port moves; the nickname stays and the one passed in is ignored.
      match->port = port;
      return S_OK;
  }
  return E_FAIL;
}

bool ClientIMPClientServices::portInUse(const QUuid& port) {
  const CFUUIDBytes bytes = toUUIDBytes(port);
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& entry : m_advices)
    for (const ClientAdvisedPort* advice : entry.second)
      if (sameBytes(advice->port, bytes)) return true;
  return false;
}

QString ClientIMPClientServices::nickNameForPortId(const QUuid& port) {
  const CFUUIDBytes bytes = toUUIDBytes(port);
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  QString text;
  if (!m_outer) return text;
  for (const auto& entry : m_advices)
    for (const ClientAdvisedPort* advice : entry.second) {
      if (!sameBytes(advice->port, bytes)) continue;
      if (!text.isEmpty()) text += QStringLiteral(", ");
      // Each nickname brings its own leading space, so a single user named Synth gives " Synth".
      if (!advice->nickname.isEmpty()) text += QLatin1Char(' ') + advice->nickname;
    }
  return text;
}

// Forgets all uses of one client, whatever their key or direction; an unknown client is ignored.
void ClientIMPClientServices::advisePortFree(IUnknown* client) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto it = m_advices.find(client);
  if (it == m_advices.end()) return;
  ClearPortUsage(it->second);
  m_advices.erase(it);
}

void ClientIMPClientServices::ClearPortUsage(QList<ClientAdvisedPort*>& list) {
  // Deletes the records first, then empties the list so that no dangling pointers stay in it.
  qDeleteAll(list);
  list.clear();
}

void ClientIMPClientServices::RemoveAllPortUsages() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (auto& entry : m_advices) ClearPortUsage(entry.second);
  m_advices.clear();
}

}  // namespace Orr2Host
