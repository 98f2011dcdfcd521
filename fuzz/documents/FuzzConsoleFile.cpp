// Arbitrary bytes as a console file: a file that is refused leaves the
// memory exactly as it was.
#include <cstdlib>

#include "fuzz/documents/FuzzDocuments.h"
#include "documents/MemoryImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TSessionDocument* session = fuzzSession();
  static QByteArray memory = TMemoryImage(*session->server()).assemble();
  if (fuzzLoad(data, size, TMemoryImage::kFormatConsoleFile) == NS_Utilities::kDocSuccess) {
    memory = TMemoryImage(*session->server()).assemble();
  } else if (TMemoryImage(*session->server()).assemble() != memory) {
    abort();
  }
  return 0;
}
