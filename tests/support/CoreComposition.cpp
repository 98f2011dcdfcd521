/*
 * Completes a record of shell roles with the protocol and document factories, brings the server's
 * memory task to a known point, and reads bulk entries through the library's accessors. The waits
 * pump or poll from the calling thread, and settleWindows builds on runMemoryScans.
 */
#include "tests/support/CoreComposition.h"

#include <QCoreApplication>

#include "documents/SessionDocument.h"
#include "protocol/BulkCategories.h"
#include "protocol/SysExProtocol.h"
#include "server/MemAPI.h"
#include "server/MemAPITask.h"
#include "tests/support/EventLoopWait.h"

CoreServices withCoreParts(CoreServices services) {
  services.protocol = &TConsoleProtocol::create;
  services.documents = &TSessionDocument::create;
  return services;
}

void runMemoryScans(TMemAPI& server) {
  QCoreApplication::sendPostedEvents();
  waitFor([&] { return server.memTask() != nullptr; });
  MemAPITask* t = server.memTask();
  if (!t) return;
  for (int i = 0; i < 2; ++i) {
    // The count is read before the wake-up; read afterwards, it could already include the scan
    // being waited for.
    const unsigned start = t->scanCount();
    t->wake();
    waitFor([&] { return t->scanCount() > start; });
  }
}

void settleWindows(TMemAPI& server) {
  runMemoryScans(server);
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

std::optional<QByteArray> editorBulkEntry(TMemAPI& server, char letter, int local) {
  TConsoleProtocol* protocol = TConsoleProtocol::of(&server);
  TLibraryInfo* info = protocol ? protocol->libMapper(false)->find(letter) : nullptr;
  if (!info || !info->accessor) return std::nullopt;
  bool current;
  int first, second;
  info->arguments(local, current, first, second);
  // The buffer gets the size the accessor announces, and getData may then lower length, hence the
  // final cut. An entry of size 0 skips getData and yields an empty array, not nullopt.
  QByteArray b(int(info->accessor->getDataInfo(current, ushort(first), ushort(second))), '\0');
  unsigned length = unsigned(b.size());
  if (!b.isEmpty() && info->accessor->getData(current, ushort(first), ushort(second), b.data(),
                                              length, 0, true) != 0)
    return std::nullopt;
  return b.left(int(length));
}
