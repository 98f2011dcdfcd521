/*
 * Declares the container, its points, their connections and the two enumerators as a chain of
 * ownership. The container makes points, a point turns each advised sink into a connection with a
 * cookie, and the enumerators read both levels through the accessors points() and connections().
 * Those accessors expose the live lists, so a change to a list shows up in an enumeration already
 * under way.
 */
#pragma once
// Connection points of the client object: clients advise notification sinks
// per sink interface and get a cookie; the client object notifies every sink
// advised at the IMPNotifySink point.

#include "midi/HostUtilities.h"

#include <QList>

#include <memory>
#include <vector>

namespace Orr2Host {

// Needed ahead of its definition because the list aliases below name it.
class ClientIConnectionPoint;

// Not copyable: a copy would release the same sink reference a second time.
struct ClientConnection {
  // Takes over the reference passed in and does not add one.
  ClientConnection(IUnknown* sink, UInt32 cookie) : sink(sink), cookie(cookie) {}
  ~ClientConnection();
  ClientConnection(const ClientConnection&) = delete;
  ClientConnection& operator=(const ClientConnection&) = delete;
  HRESULT FillConnectData(CONNECTDATA* data) const;

  IUnknown* sink;  // one reference
  // Identifies the connection within its own point only; two points can issue the same number.
  UInt32 cookie;
};

using ConnectionList = QList<ClientConnection*>;
using ConnectionPointList = QList<ClientIConnectionPoint*>;

// Takes the pointer by reference so the caller's member becomes null; a null list is accepted.
void sc_safe_delete1(ConnectionList*& list);
void sc_safe_delete1(ConnectionPointList*& list);

class ClientIConnectionPointContainer : public ComImpl<IConnectionPointContainer> {
 public:
  explicit ClientIConnectionPointContainer(IUnknown* outer);
  ~ClientIConnectionPointContainer() override;
  int Init_ClientIConnectionPointContainer();

  HRESULT EnumConnectionPoints(IEnumConnectionPoints** out) override;
  HRESULT FindConnectionPoint(CFUUIDBytes iid, IConnectionPoint** out) override;
  virtual HRESULT AddAvailableConnectionPoint(const CFUUIDBytes* iid);

  ConnectionList* GetConnections(const CFUUIDBytes* iid) const;
  // Null until the container's Init method or the first added point creates the list; the
  // enumerator treats that as empty.
  const ConnectionPointList* points() const { return m_points; }

 private:
  ConnectionPointList* m_points = nullptr;
};

class ClientIConnectionPoint : public ComImpl<IConnectionPoint> {
 public:
  ClientIConnectionPoint(IUnknown* outer, const CFUUIDBytes& iid);
  ~ClientIConnectionPoint() override;
  int Init_ClientIConnectionPoint();

  HRESULT GetConnectionInterface(CFUUIDBytes* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) override;
  HRESULT Advise(IUnknown* sink, UInt32* cookie) override;
  HRESULT Unadvise(UInt32 cookie) override;
  HRESULT EnumConnections(IEnumConnections** out) override;

  const CFUUIDBytes& connectionIID() const { return m_iid; }
  ConnectionList* connections() const { return m_connections; }

 private:
  // Serves both as the search key for the container and as the interface that Advise demands from
  // a sink.
  CFUUIDBytes m_iid;
  ConnectionList* m_connections = nullptr;
  // Raised before use, so the first cookie is 1.
  UInt32 m_lastCookie = 0;
};

// Enumerators act on their outer object's count (which they hold while they
// live) and keep a count of their own, freeing themselves at its end.
class ClientIEnumConnectionPoints : public ComImpl<IEnumConnectionPoints> {
 public:
  explicit ClientIEnumConnectionPoints(ClientIConnectionPointContainer* outer);
  ~ClientIEnumConnectionPoints() override;
  int Init_ClientIEnumConnectionPoints();
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT Next(ULONG count, IConnectionPoint** points, ULONG* fetched) override;
  HRESULT Skip(ULONG n) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumConnectionPoints** out) override;

 private:
  // The same object as the outer one, kept under its concrete type so that Next can reach
  // points().
  ClientIConnectionPointContainer* m_list;
  // Index of the next element to deliver, counted in the live list.
  UInt32 m_position = 0;
  // Starts at 1 for the creator, who therefore calls Release without an AddRef.
  std::atomic<std::int32_t> m_own{1};
};

class ClientIEnumConnections : public ComImpl<IEnumConnections> {
 public:
  explicit ClientIEnumConnections(ClientIConnectionPoint* outer);
  ~ClientIEnumConnections() override;
  int Init_ClientIEnumConnections();
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT Next(ULONG count, CONNECTDATA* connections, ULONG* fetched) override;
  HRESULT Skip(ULONG n) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumConnections** out) override;

 private:
  ClientIConnectionPoint* m_list;
  UInt32 m_position = 0;
  std::atomic<std::int32_t> m_own{1};
};

}  // namespace Orr2Host
