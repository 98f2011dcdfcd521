/*
 * Makes a server through the caller's constructor or the default one, then puts it in its start
 * state.
 */
#include "server/MemAPIInstance.h"

#include "server/MemAPI.h"

TMemAPI* MemAPIBasicInstance(IMIDIPortAccessor* accessor, const CoreServices& services,
                             const ServerConstructor& construct) {
  TMemAPI* server = construct ? construct(accessor, services) : new TMemAPI(accessor, services);
  if (!server) return nullptr;
  // kBackupCurrentFs: 1 is 48 kHz; written to the local model only.
  server->setIndParam(293, 0, 0, 1, server->dirtyAllWOsmFlags(), ePostNone);
  // Comes after the write above, so any modified mark that write leaves is cleared too.
  server->setModified(false);
  return server;
}
