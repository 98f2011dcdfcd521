#pragma once
// The object that reports the console's sampling rate through its signal
// valueChanged(int): the server's one rate notifier, shared with the shell
// (a rate change also empties undo there). Null once the server terminates.
#include <QObject>

#include "server/MemAPIBasic.h"

namespace NS_Graphs {

inline QObject* rateNotifier(TMemAPIBasic& server) { return server.fsNotifier(); }

}  // namespace NS_Graphs
