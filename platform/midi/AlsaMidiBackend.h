#pragma once
// MIDI through the ALSA sequencer. Kept thin: it lists the sequencer's
// readable and writable ports (client name = device, port name = endpoint;
// our own client and the system client are left out), subscribes our one
// input port to the sources that are connected, delivers each received event
// as one packet of raw bytes on its own thread, and sends packets through our
// one output port.

#include "platform/midi/MidiBackend.h"

#include <memory>

namespace vireo::pmidi {

// Opens the sequencer as a client named `name`; null when the sequencer
// device is not there or does not open.
std::unique_ptr<Backend> openAlsaBackend(const char* name);

}  // namespace vireo::pmidi
