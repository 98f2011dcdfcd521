#include "tests/support/CoreComposition.h"

#include "server/SessionDocument.h"
#include "server/SysExProtocol.h"

CoreServices withCoreParts(CoreServices services) {
  services.protocol = &TConsoleProtocol::create;
  services.documents = &TSessionDocument::create;
  return services;
}
