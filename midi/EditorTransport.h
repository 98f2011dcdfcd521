#pragma once
// The editor side's own copy of the byte transport and of a port accessor
// base, written against the editor-side interfaces. Of these the System
// Setup dialog uses `TMIDITransport::MIDIPorts`, which turns the adapter's
// port map into a sorted port list; the transport and accessor classes are
// offered complete for code that wants them.

#include "midi/CircularBuffer.h"
#include "midi/HostTypes.h"
#include "midi/MidiParser.h"
#include "server/MidiInterfaces.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class TMIDITransport;

class TMIDIEventPushThread {
 public:
  static constexpr int kRingBytes = 512 * int(sizeof(Orr2Host::tagMPEVENT));

  explicit TMIDIEventPushThread(TMIDITransport* transport);
  ~TMIDIEventPushThread();

  void start();
  // Sets the stop flag, wakes the thread and waits for it.
  void stop();
  // Queues one record when there is room for it; false otherwise.
  bool queue(const Orr2Host::tagMPEVENT& record);
  CircularBuffer& ring() { return m_ring; }

 private:
  void run();

  TMIDITransport* m_transport;
  bool m_stop = false;  // under m_waitMutex
  std::mutex m_waitMutex;
  std::condition_variable m_wake;
  CircularBuffer m_ring;
  std::thread m_thread;
};

// Abstract: the port operations belong to a platform class.
class TMIDITransport : public TMIDIReaderRefConInterface, protected Orr2Host::TMIDIByteParser {
 public:
  explicit TMIDITransport(IMIDIPortAccessor* accessor);
  ~TMIDITransport() override;
  TMIDITransport(const TMIDITransport&) = delete;
  TMIDITransport& operator=(const TMIDITransport&) = delete;

  virtual bool openInput(int portId) = 0;
  virtual void closeInput() = 0;
  virtual bool openOutput(int portId) = 0;
  virtual void closeOutput() = 0;
  virtual bool outputData(int length, const std::uint8_t* bytes, std::uint8_t status) = 0;

  // Parses one packet of raw bytes; 0.
  long read(int length, const void* bytes) override;

  int AddRef();
  // Deletes the transport when the count reaches 0.
  int Release();

  // The identifier of a port of the accessor (outputs searched first), or
  // the identity's text when it has none.
  QString friendlyName(const QUuid& identity);
  int getInpDescriptorPort(const QUuid& identity);
  int getOutDescriptorPort(const QUuid& identity);
  using Orr2Host::TMIDIByteParser::midi_msg_length;

  void registerMIDIobserver(TMIDIReaderRefConInterface* observer);
  void startPusherThread();
  void stopPusherThread();
  // Hands one event to every observer as read(0, event), then frees its long data.
  void doEvent(Orr2Host::tagMPEVENT* event, bool raw);

  std::uint64_t droppedEvents() const { return m_dropped.load(); }

  // Fills `list` (a tagMPPORTDATA) with the accessor's ports of one
  // direction, sorted by their text; nothing when the accessor is null or
  // the list already holds entries. The caller owns the result.
  static void MIDIPorts(IMIDIPortAccessor* accessor, bool output, void* list);

 protected:
  void pushEvent(Orr2Host::tagMPEVENT& event) override;

 private:
  IMIDIPortAccessor* m_accessor;
  std::atomic<int> m_refCount{1};
  std::atomic<bool> m_closing{false};
  std::mutex m_observerMutex;
  QList<TMIDIReaderRefConInterface*> m_observers;
  TMIDIEventPushThread* m_pusher = nullptr;
  std::atomic<std::uint64_t> m_dropped{0};
};

// A port accessor base over two platform operations; the identities are
// read from the settings store and persisted when the accessor is released.
class UniIMIDIPortAccessor : public IMIDIPortAccessor {
 public:
  void Release() override;
  QUuid portIdentity(const QString& text, bool output) override;
  QString portName(const QUuid& identity) override;
  int numberOfPlugs(bool output) override;
  QMap<QUuid, QString> plugs(bool output) override;

  void init();

 protected:
  UniIMIDIPortAccessor() = default;
  ~UniIMIDIPortAccessor() override = default;

  virtual QString identifierForIndex(int direction, int index) = 0;
  virtual int getNumPorts(int direction) = 0;

  QMap<QUuid, QString> m_ports[2];
};
