#pragma once
// How the parameter server meets MIDI. The server knows nothing of the host
// runtime: it sends and receives SysEx through `TMIDIProxyInOut`, lists ports
// through `IMIDIPortAccessor`, and is reached by incoming SysEx through
// `TMIDIServerSink`. The editor's MIDI adapter (`TInputOutput_Editor`, in
// midi/) implements the first two; the server implements the third.

#include <QMap>
#include <QString>
#include <QUuid>

// Receives one complete message (F0 ... F7).
class TMIDIReaderRefConInterface {
 public:
  virtual long read(int length, const void* bytes) = 0;

 protected:
  virtual ~TMIDIReaderRefConInterface() = default;
};

// The editor's MIDI transport. The server owns the object it is given and
// deletes it through this destructor.
class TMIDIProxyInOut : public TMIDIReaderRefConInterface {
 public:
  ~TMIDIProxyInOut() override = default;
  // Sends one complete SysEx message, F0 to F7, on the selected output port,
  // on the caller's thread. False (and nothing sent) while the server is
  // offline, no output port is selected, or the send failed.
  virtual bool write(int length, const void* bytes) = 0;
  // The selected port identity of a direction (0 input, 1 output); null when
  // none was selected.
  virtual QUuid portIdentity(int direction) = 0;
  // Selects the input port and then the output port by their identities.
  virtual void selectPorts(const QUuid& input, const QUuid& output) = 0;
};

// Lists the MIDI ports by identity and name. Direction: false input, true output.
class IMIDIPortAccessor {
 public:
  // Deletes the accessor.
  virtual void Release() = 0;
  // The identity whose text ("<port id>;<name>") equals `text` exactly.
  virtual QUuid portIdentity(const QString& text, bool output) = 0;
  // The text of an identity, inputs searched first; "<unknown port name>"
  // when it is not listed.
  virtual QString portName(const QUuid& identity) = 0;
  virtual int numberOfPlugs(bool output) = 0;
  virtual QMap<QUuid, QString> plugs(bool output) = 0;

 protected:
  virtual ~IMIDIPortAccessor() = default;
};

// What the MIDI adapter needs of the parameter server once it is connected
// (`TInputOutput_Editor::connect`): the server's read entry for one complete
// incoming SysEx message (called on a MIDI pusher thread; the result is not
// used) and its online switch (read on the sending thread).
class TMIDIServerSink : public TMIDIReaderRefConInterface {
 public:
  virtual bool isOnline() const = 0;

 protected:
  ~TMIDIServerSink() override = default;
};

// Atomic addition on a 32-bit integer; returns the value after the addition.
inline int InterlockedExchangeAdd(int* target, int delta) {
  return __atomic_add_fetch(target, delta, __ATOMIC_SEQ_CST);
}
