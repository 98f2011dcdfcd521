#include "tests/support/CoreComposition.h"

#include "documents/SessionDocument.h"
#include "protocol/SysExProtocol.h"

CoreServices withCoreParts(CoreServices services) {
  services.protocol = &TConsoleProtocol::create;
  services.documents = &TSessionDocument::create;
  return services;
}
