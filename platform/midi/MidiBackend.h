#pragma once
// The process's MIDI system: a small interface over the platform's MIDI
// service, shaped by what the host runtime needs of it and nothing more.
//
// - One client per process (`client()`), made once by `createClient`.
// - Sources and destinations are listed from one snapshot, taken by
//   `snapshot()` when the port lists are built; indexes and endpoints stay
//   valid until the next snapshot.
// - Device and endpoint names are UTF-8.
// - An input connection delivers packets on a thread of the backend, with the
//   connection's own context.
// - A send hands over one packet and returns a status.
//
// Two backends implement it: the ALSA sequencer (used when the sequencer
// device opens) and an in-process virtual backend (tests, and machines
// without a sequencer, where the editor then lists no ports).

#include <cstdint>
#include <memory>
#include <string>

namespace vireo::pmidi {

// Opaque endpoint reference; 0 means "no endpoint".
using Endpoint = std::uint32_t;

// Status of a backend operation: 0 is success, every failure is negative.
using Status = int;
enum : Status {
  kOk = 0,
  kErrNoEndpoint = -10830,    // the endpoint is not (or no longer) there
  kErrInvalidArgs = -10831,   // null callback, empty packet, bad length
  kErrSendFailed = -10832,    // the platform refused the packet
  kErrNotConnected = -10833,  // disconnect of a connection that does not exist
  kErrShutDown = -10834,      // the backend has been shut down
};

// Names of one endpoint. A missing name has its flag cleared.
struct EndpointNames {
  std::string device;
  bool hasDevice = false;
  std::string endpoint;
  bool hasEndpoint = false;
};

// Receives the packets of one input connection, on a backend thread. The
// bytes stay valid only for the duration of the call.
using ReadProc = void (*)(void* connectionContext, const std::uint8_t* bytes, int length);

class Backend {
 public:
  virtual ~Backend() = default;

  // "alsa" or "virtual".
  virtual const char* kind() const = 0;

  // Takes a new snapshot of the system's sources and destinations.
  virtual void snapshot() = 0;
  virtual int sourceCount() const = 0;
  virtual int destinationCount() const = 0;
  // Endpoint at a 0-based index of the snapshot; 0 when out of range.
  virtual Endpoint source(int index) const = 0;
  virtual Endpoint destination(int index) const = 0;
  // Names of an endpoint of the snapshot; false when the endpoint is unknown.
  virtual bool names(Endpoint endpoint, EndpointNames* out) const = 0;

  // Connects a source: every packet it delivers reaches `proc(context, ...)`
  // on a backend thread. One (source, context) pair connects once.
  virtual Status connect(Endpoint source, ReadProc proc, void* context) = 0;
  // Ends a connection. When it returns, `proc` is no longer running for that
  // context and will not be called for it again.
  virtual Status disconnect(Endpoint source, void* context) = 0;

  // Sends one packet of raw MIDI bytes to a destination, on the caller's thread.
  virtual Status send(Endpoint destination, const std::uint8_t* bytes, int length) = 0;

  // Stops the backend's thread and drops every connection. Called once when
  // the process's MIDI ends; the object may then be destroyed.
  virtual void shutdown() = 0;
};

// The process-wide client; null until `createClient` or `installClient`.
Backend* client();

// Makes the process-wide client once: the ALSA sequencer when its device
// opens (the client is named `name`), otherwise an empty virtual backend.
// The environment variable VIREO_MIDI_BACKEND=virtual forces the virtual one.
// A second call returns the client already made.
Backend* createClient(const char* name);

// Replaces the process-wide client (tests install a virtual backend). The
// previous client, if any, is shut down and destroyed.
void installClient(std::unique_ptr<Backend> backend);

// Shuts down and destroys the process-wide client.
void disposeClient();

}  // namespace vireo::pmidi
