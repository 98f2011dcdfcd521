/*
 * Declares the object through which clients fetch port lists and advise the ports they use, with
 * the advice records held in one map from a client's IUnknown pointer to that client's own list.
 */
#pragma once
// The client object's client services: port lists, and advice records in
// which clients say which ports they use under a nickname of their own.

#include "midi/HostUtilities.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <map>
#include <mutex>

namespace Orr2Host {

// Port, direction and key together are what findAdvisedPort searches by, so one client can hold
// several records side by side.
struct ClientAdvisedPort {
  CFUUIDBytes port;
  QString nickname;
  int key = 0;
  int direction = 0;
};

class ClientIMPClientServices : public ComImpl<IMPClientServices2> {
 public:
  explicit ClientIMPClientServices(IUnknown* outer);
  ~ClientIMPClientServices() override;
  int Init_ClientIMPClientServices();

  HRESULT MPGetPorts(bool output, tagMPPORTDATA* ports) override;
  HRESULT MPRequestPort(UInt32* portId, CFUUIDBytes* identity, UniChar** name) override;
  HRESULT MPReleasePort(UInt32 portId) override;
  HRESULT MPAudioPortConfig(_MPAUDIOSTATE state) override;
  HRESULT MPAdvisePortName(EIMPPortUsageOp op, CFUUIDBytes port, const UniChar* nickname,
                           CFUUIDBytes clientIdentity, IUnknown* client, int key) override;
  virtual HRESULT MPReserved();

  bool isValidPort(int direction, const CFUUIDBytes& port);
  bool portInUse(const QUuid& port);
  QString nickNameForPortId(const QUuid& port);
  void advisePortFree(IUnknown* client);
  void RemoveAllPortUsages();

  static void ClearPortUsage(QList<ClientAdvisedPort*>& list);
  static ClientAdvisedPort* findAdvisedPort(const QList<ClientAdvisedPort*>& list, int key,
                                            int direction, const CFUUIDBytes& port);

 private:
  // Recursive, so a method that already holds the lock can call another one that takes it.
  std::recursive_mutex m_mutex;
  // The lists hold plain pointers: erasing an entry does not delete its records, so they must be
  // deleted first.
  std::map<IUnknown*, QList<ClientAdvisedPort*>> m_advices;
};

}  // namespace Orr2Host
