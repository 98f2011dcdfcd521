#pragma once
// The object that reports the console's sampling rate through its signal
// valueChanged(int): the server's rate notifier (fsNotifier) when the server
// hands one out, otherwise one notifier on "00kBackupCurrentFs/kCurrentFs"
// made for the caller and owned by owner.
#include <QObject>
#include <type_traits>

#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"

namespace NS_Graphs {

template <typename Server>
QObject* rateNotifier(Server& server, QObject* owner, QObject*& made) {
  if constexpr (std::is_convertible_v<decltype(server.fsNotifier()), QObject*>) {
    (void)owner;
    (void)made;
    return server.fsNotifier();
  } else {
    if (!made)
      made = CSimpleNotifier::Create(server, owner, QStringLiteral("00kBackupCurrentFs/kCurrentFs"),
                                     0, nullptr);
    return made;
  }
}

}  // namespace NS_Graphs
