/*
 * Holds the process's one MIDI backend behind a mutex, choosing it on first creation and shutting
 * it down when it is replaced. The pointers handed out do not own it and end with the next install
 * or dispose.
 */
#include "platform/midi/MidiBackend.h"

#include "platform/midi/AlsaMidiBackend.h"
#include "platform/midi/VirtualMidiBackend.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace vireo::pmidi {

namespace {
std::mutex g_clientMutex;
std::unique_ptr<Backend> g_client;
}  // namespace

Backend* client() {
  std::lock_guard<std::mutex> lock(g_clientMutex);
  return g_client.get();
}

Backend* createClient(const char* name) {
  std::lock_guard<std::mutex> lock(g_clientMutex);
  if (g_client) return g_client.get();
  const char* forced = std::getenv("VIREO_MIDI_BACKEND");
  if (!forced || std::strcmp(forced, "virtual") != 0) g_client = openAlsaBackend(name);
  if (!g_client) g_client = std::make_unique<VirtualBackend>();
  return g_client.get();
}

void installClient(std::unique_ptr<Backend> backend) {
  std::unique_ptr<Backend> old;
  {
    std::lock_guard<std::mutex> lock(g_clientMutex);
    old = std::move(g_client);
    g_client = std::move(backend);
  }
  // Done after the lock is released: shutdown waits for the backend's thread, and a callback there
  // that asks for client() would otherwise block for good.
  if (old) old->shutdown();
}

void disposeClient() { installClient(nullptr); }

}  // namespace vireo::pmidi
