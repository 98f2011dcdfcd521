/*
 * Lets clients register notification sinks per interface, using plain pointer lists. The container
 * owns the points, a point owns its connections, and a connection owns one reference on a sink.
 * Advise adds a connection and issues a cookie, Unadvise removes it by that cookie, and
 * GetConnections gives direct access to the list for one interface. Enumerators walk these same
 * live lists by position and keep their outer object referenced meanwhile.
 */
#include "midi/ConnectionPoints.h"

namespace Orr2Host {

// --- connection ---

ClientConnection::~ClientConnection() {
  // Gives back the reference that Advise obtained, so deleting a connection is all that Unadvise
  // and the list teardown have to do.
  if (sink) sink->Release();
}

// The fields are set before the sink test, so a caller that gets E_FAIL still finds a null pUnk.
// On success the caller owns the new reference in pUnk and must release it.
HRESULT ClientConnection::FillConnectData(CONNECTDATA* data) const {
  if (!data) return E_POINTER;
  data->dwCookie = cookie;
  data->reserved = 0;
  data->pUnk = nullptr;
  if (!sink) return E_FAIL;
  return sink->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&data->pUnk));
}

void sc_safe_delete1(ConnectionList*& list) {
  ConnectionList* doomed = list;
  // Cleared before the deletions, because releasing a sink can run foreign code; anything that
  // looks at the member meanwhile finds null instead of a half-deleted list.
  list = nullptr;
  if (!doomed) return;
  qDeleteAll(*doomed);
  delete doomed;
}

void sc_safe_delete1(ConnectionPointList*& list) {
  ConnectionPointList* doomed = list;
  list = nullptr;
  if (!doomed) return;
  // The points act on the container's count, so they are freed directly.
  qDeleteAll(*doomed);
  delete doomed;
}

// --- container ---

ClientIConnectionPointContainer::ClientIConnectionPointContainer(IUnknown* outer)
    : ComImpl(outer, &queryOwnInterface<ClientIConnectionPointContainer, IConnectionPointContainer,
                                        IID_IConnectionPointContainer>) {}

ClientIConnectionPointContainer::~ClientIConnectionPointContainer() { sc_safe_delete1(m_points); }

// Creates the list only when it is missing, so the repeated call from AddAvailableConnectionPoint
// keeps the points added earlier.
int ClientIConnectionPointContainer::Init_ClientIConnectionPointContainer() {
  if (!m_points) m_points = new ConnectionPointList;
  return 0;
}

HRESULT ClientIConnectionPointContainer::AddAvailableConnectionPoint(const CFUUIDBytes* iid) {
  if (!iid) return E_POINTER;
  Init_ClientIConnectionPointContainer();
  // The container becomes the point's outer object, which is how GetConnectionPointContainer later
  // finds its way back.
  auto* point = new ClientIConnectionPoint(this, *iid);
  point->Init_ClientIConnectionPoint();
  // No check for an equal IID is made; with duplicates, FindConnectionPoint and GetConnections
  // both settle on the first one added.
  m_points->append(point);
  return S_OK;
}

HRESULT ClientIConnectionPointContainer::FindConnectionPoint(CFUUIDBytes iid,
                                                             IConnectionPoint** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (m_points)
    for (ClientIConnectionPoint* point : *m_points)
      if (IsEqualIID(point->connectionIID(), iid)) {
        // This reference counts on the container, so a client holding a point keeps the whole
        // container alive.
        point->AddRef();
        *out = point;
        return S_OK;
      }
  return E_NOINTERFACE;
}

HRESULT ClientIConnectionPointContainer::EnumConnectionPoints(IEnumConnectionPoints** out) {
  if (!out) return E_POINTER;
  // The new enumerator starts with its own count at 1 and one reference on the container; the
  // caller's single Release gives back both.
  auto* e = new ClientIEnumConnectionPoints(this);
  e->Init_ClientIEnumConnectionPoints();
  *out = e;
  return S_OK;
}

// Returns the point's own list, not a copy and without a reference, so it may be used only while
// the point lives. Null means that no point has this IID.
ConnectionList* ClientIConnectionPointContainer::GetConnections(const CFUUIDBytes* iid) const {
  if (!iid || !m_points) return nullptr;
  for (ClientIConnectionPoint* point : *m_points)
    if (IsEqualIID(point->connectionIID(), *iid)) return point->connections();
  return nullptr;
}

// --- connection point ---

ClientIConnectionPoint::ClientIConnectionPoint(IUnknown* outer, const CFUUIDBytes& iid)
    : ComImpl(outer,
              &queryOwnInterface<ClientIConnectionPoint, IConnectionPoint, IID_IConnectionPoint>),
      m_iid(iid) {}

// Connections that were not unadvised are deleted here, which releases their sinks.
ClientIConnectionPoint::~ClientIConnectionPoint() { sc_safe_delete1(m_connections); }

int ClientIConnectionPoint::Init_ClientIConnectionPoint() {
  if (!m_connections) m_connections = new ConnectionList;
  m_lastCookie = 0;
  return 0;
}

HRESULT ClientIConnectionPoint::GetConnectionInterface(CFUUIDBytes* iid) {
  if (!iid) return E_POINTER;
  *iid = m_iid;
  return S_OK;
}

HRESULT ClientIConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
  if (!out) return E_POINTER;
  if (!m_outer) return E_FAIL;
  // The downcast is unchecked and relies on the outer object being a container, as
  // AddAvailableConnectionPoint passes it.
  auto* container = static_cast<ClientIConnectionPointContainer*>(
      static_cast<IConnectionPointContainer*>(m_outer));
  container->AddRef();
  *out = container;
  return S_OK;
}

// Advising the same sink twice makes two connections with separate cookies. Cookies count up and
// are not reused after Unadvise: with 1 and 2 issued and 1 removed, the next is 3.
HRESULT ClientIConnectionPoint::Advise(IUnknown* sink, UInt32* cookie) {
  if (!sink || !cookie) return E_POINTER;
  void* iface = nullptr;
  // The reference obtained here passes to the ClientConnection below, so no further AddRef is
  // needed.
  if (sink->QueryInterface(m_iid, &iface) != S_OK || !iface)
    return E_NOINTERFACE;  // the sink does not offer this point's interface
  if (!m_connections) m_connections = new ConnectionList;
  *cookie = ++m_lastCookie;
  // Every sink interface derives from IUnknown alone, so the interface
  // pointer is also its IUnknown pointer.
  m_connections->append(new ClientConnection(static_cast<IUnknown*>(iface), *cookie));
  return S_OK;
}

HRESULT ClientIConnectionPoint::Unadvise(UInt32 cookie) {
  if (m_connections)
    for (int i = 0; i < m_connections->size(); ++i)
      if (m_connections->at(i)->cookie == cookie) {
        // takeAt removes the entry before the delete releases the sink, so code run by that
        // release no longer finds the connection in the list.
        delete m_connections->takeAt(i);
        return S_OK;
      }
  return E_FAIL;
}

HRESULT ClientIConnectionPoint::EnumConnections(IEnumConnections** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  auto* e = new ClientIEnumConnections(this);
  e->Init_ClientIEnumConnections();
  *out = e;
  return S_OK;
}

// --- enumerators ---

ClientIEnumConnectionPoints::ClientIEnumConnectionPoints(ClientIConnectionPointContainer* outer)
    : ComImpl(outer, &queryOwnInterface<ClientIEnumConnectionPoints, IEnumConnectionPoints,
                                        IID_IEnumConnectionPoints>),
      m_list(outer) {
  // Keeps m_list valid, since it is the same object as m_outer; Release gives this reference back.
  if (m_outer) m_outer->AddRef();
}

ClientIEnumConnectionPoints::~ClientIEnumConnectionPoints() = default;

int ClientIEnumConnectionPoints::Init_ClientIEnumConnectionPoints() {
  m_position = 0;
  return 0;
}

// Both counts rise together: m_own decides when the enumerator is deleted, the other keeps the
// outer object alive.
ULONG ClientIEnumConnectionPoints::AddRef() {
  m_own.fetch_add(1);
  return comAddRef();
}

ULONG ClientIEnumConnectionPoints::Release() {
  IUnknown* outer = m_outer;
  // The result is the outer object's count, so it does not tell whether this enumerator has just
  // been deleted.
  const ULONG result = outer ? outer->Release() : 0;
  if (m_own.fetch_sub(1) == 1) delete this;
  return result;
}

// Returns S_OK only when the full count was delivered. With three points and count 2, the first
// call yields two and S_OK, the second yields one and S_FALSE.
HRESULT ClientIEnumConnectionPoints::Next(ULONG count, IConnectionPoint** points, ULONG* fetched) {
  if (!m_outer || !m_list) return E_FAIL;
  if (fetched) *fetched = 0;
  if (count == 0) return S_OK;
  if (!points) return E_POINTER;
  const ConnectionPointList* list = m_list->points();
  ULONG n = 0;
  while (list && n < count && int(m_position) < list->size()) {
    ClientIConnectionPoint* point = list->at(int(m_position++));
    // Each point handed out carries a reference that the caller must release.
    point->AddRef();
    points[n++] = point;
  }
  if (fetched) *fetched = n;
  return n == count ? S_OK : S_FALSE;
}

// Does not compare the position with the list size; that test is left to Next.
HRESULT ClientIEnumConnectionPoints::Skip(ULONG n) {
  m_position += n;
  return S_OK;
}

HRESULT ClientIEnumConnectionPoints::Reset() {
  m_position = 0;
  return S_OK;
}

HRESULT ClientIEnumConnectionPoints::Clone(IEnumConnectionPoints**) { return E_NOTIMPL; }

ClientIEnumConnections::ClientIEnumConnections(ClientIConnectionPoint* outer)
    : ComImpl(outer,
              &queryOwnInterface<ClientIEnumConnections, IEnumConnections, IID_IEnumConnections>),
      m_list(outer) {
  if (m_outer) m_outer->AddRef();
}

ClientIEnumConnections::~ClientIEnumConnections() = default;

int ClientIEnumConnections::Init_ClientIEnumConnections() {
  m_position = 0;
  return 0;
}

ULONG ClientIEnumConnections::AddRef() {
  m_own.fetch_add(1);
  return comAddRef();
}

ULONG ClientIEnumConnections::Release() {
  IUnknown* outer = m_outer;
  const ULONG result = outer ? outer->Release() : 0;
  if (m_own.fetch_sub(1) == 1) delete this;
  return result;
}

// Works like the point enumerator's Next, but fills caller-owned structures; each filled pUnk is a
// reference the caller has to release.
HRESULT ClientIEnumConnections::Next(ULONG count, CONNECTDATA* connections, ULONG* fetched) {
  if (!m_outer || !m_list) return E_FAIL;
  if (fetched) *fetched = 0;
  if (count == 0) return S_OK;
  if (!connections) return E_POINTER;
  const ConnectionList* list = m_list->connections();
  ULONG n = 0;
  while (list && n < count && int(m_position) < list->size()) {
    list->at(int(m_position++))->FillConnectData(&connections[n]);
    ++n;
  }
  if (fetched) *fetched = n;
  return n == count ? S_OK : S_FALSE;
}

HRESULT ClientIEnumConnections::Skip(ULONG n) {
  m_position += n;
  return S_OK;
}

HRESULT ClientIEnumConnections::Reset() {
  m_position = 0;
  return S_OK;
}

HRESULT ClientIEnumConnections::Clone(IEnumConnections**) { return E_NOTIMPL; }

}  // namespace Orr2Host
