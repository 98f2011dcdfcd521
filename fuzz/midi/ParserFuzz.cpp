// Drives the MIDI byte parser with arbitrary packets: the first byte of each
// chunk gives the length of the packet that follows.

#include "midi/MidiParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
class CheckingParser : public Orr2Host::TMIDIByteParser {
 public:
  using TMIDIByteParser::TMIDIByteParser;

 protected:
  void pushEvent(Orr2Host::tagMPEVENT& event) override {
    LongData* owner = takeLongData(event);
    if (Orr2Host::isLongEvent(event.type)) {
      // Each long message holds its opening byte and ends at its first F7.
      if (!owner || owner->size() < 2 || owner->back() != 0xF7 || event.length != owner->size() - 1)
        std::abort();
      for (size_t i = 1; i + 1 < owner->size(); ++i)
        if ((*owner)[i] >= 0x80) std::abort();
    } else if (owner || event.shortData[0] >= 0x80 || event.shortData[1] >= 0x80) {
      std::abort();
    }
    delete owner;
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckingParser host(false);
  CheckingParser editor(true);
  host.setMaxSysExLength(512);
  std::size_t pos = 0;
  while (pos < size) {
    const std::size_t length = std::size_t(data[pos++]) + 1;
    const std::size_t n = length < size - pos ? length : size - pos;
    host.parse(data + pos, int(n));
    editor.parse(data + pos, int(n));
    pos += n;
  }
  return 0;
}
