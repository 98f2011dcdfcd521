// Drives the loaders of the saved MIDI port setting and MIDI thru setting
// with arbitrary records, over a virtual MIDI system with a few ports.

#include "midi/MidiRuntime.h"
#include "tests/support/VirtualMidi.h"

#include <QByteArray>
#include <QDataStream>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
struct World {
  World() {
    auto& b = env.backend();
    b.addSource("Synth", "In 1");
    b.addSource("Synth", "In 2");
    b.addDestination("Synth", "Out 1");
    b.addDestination("Synth", "Out 2");
    runtime.start();
    runtime.openPorts();
  }
  VirtualMidiEnvironment env;
  TMidiRuntime runtime;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World;
  Orr2Host::TVirtualMIDIPortAccessor* layer = world->runtime.portSelection();
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
  {
    QDataStream in(bytes);
    layer->loadMIDISetting(nullptr, in);
    QStringList names;
    QList<int> mapping;
    layer->unavailablePortNames(0, names);
    layer->remapInfo(true, 1, &names, &names, mapping);
  }
  {
    QDataStream in(bytes);
    layer->loadMIDIThruSetting(nullptr, in);
  }
  // Whatever was read, the layer can still save a record of itself.
  QByteArray out;
  QDataStream save(&out, QIODevice::WriteOnly);
  layer->saveMIDISetting(save);
  return 0;
}
