#pragma once
// A stand-in for the console on the far side of the MIDI cable. It speaks the
// SysEx protocol from its own tables (raw bulk payloads per category letter
// and wire entry, values per wire address, index tables per library
// position) and never uses the editor's model or protocol code, so a mistake
// on the editor's side cannot cancel itself out here.
//
// Answers go out on the simulator's own delivery thread, like a MIDI input's
// pusher thread. Faults on request: stay silent, drop, corrupt or hold back
// one chunk of the next dump, answer late, refuse writes.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <tuple>

#include "server/MidiInterfaces.h"

class ConsoleSimulator {
 public:
  typedef std::function<void(const QByteArray&)> Sink;
  // Wire address: memory kind 1-5, element index within the kind (from 0),
  // parameter, channel.
  typedef std::tuple<int, int, int, int> Address;

  // A clock the wire runs on instead of the steady clock, for tests that
  // drive time themselves: the simulator moves it on to the next message's
  // time once nothing on the editor's side waits for an earlier one.
  class Clock {
   public:
    virtual ~Clock() = default;
    virtual long long now() = 0;
    virtual void advanceTo(long long ms) = 0;
    // The earliest time something waits for on the clock (none: LLONG_MAX).
    virtual long long earliestWait() = 0;
  };

  explicit ConsoleSimulator(int device = 0);
  ~ConsoleSimulator();

  // Where the simulator's messages go (the editor's read entry).
  void setSink(Sink sink);
  // Stops the delivery thread after the queued messages were delivered or dropped.
  void stop();
  // Runs the wire on the clock (null: the steady clock); set while idle.
  void setClock(Clock* clock);
  // Paces messages to the editor at this rate in baud, ten bits a byte, one
  // after the other on the wire (0: no pacing, every message at once).
  void setBaud(int baud) { m_baud.store(baud); }
  // The time the next queued message is due on the wire's clock, now while
  // one is being delivered, LLONG_MAX when nothing is queued.
  long long nextDue() const;
  // Wire time of a message of n bytes at the set rate.
  long long wireMs(int bytes) const;

  // ---- tables ----
  void setPayload(char letter, int wireEntry, const QByteArray& data);
  QByteArray payload(char letter, int wireEntry) const;
  bool hasPayload(char letter, int wireEntry) const;
  QMap<QPair<char, int>, QByteArray> payloads() const;
  void setValue(int kind, int index, int param, int channel, int value);
  int value(int kind, int index, int param, int channel) const;
  // Number of parameters and channels of an element (for the 7F run forms);
  // unknown elements answer one value.
  void setShape(int kind, int index, int params, int channels);
  void setIndexTable(int position, const QByteArray& table);
  QByteArray indexTable(int position) const;

  // ---- what arrived from the editor ----
  QList<QByteArray> received() const;
  QList<QByteArray> takeReceived();
  // Dumps assembled from the editor, in order: (letter, entry).
  QList<QPair<char, int>> dumpsReceived() const;
  // Bulk requests received, in order: (letter, entry).
  QList<QPair<char, int>> bulkRequests() const;
  long long bytesReceived() const { return m_bytesIn.load(); }
  long long bytesSent() const { return m_bytesOut.load(); }
  int badChunks() const { return m_badChunks.load(); }

  // ---- faults ----
  void setSilent(bool on) { m_silent.store(on); }
  void setAnswerDelay(int ms) { m_delayMs.store(ms); }
  // The next dump sent drops / corrupts its chunk of this index (-1: none).
  void dropChunk(int index) { m_dropChunk.store(index); }
  void corruptChunk(int index) { m_corruptChunk.store(index); }
  // The next dump holds back its chunk of this index until releaseHeld(),
  // which sends it ahead of every message queued, or, when pacing, after
  // them with a pause of pauseMs before it.
  void holdChunk(int index) { m_holdChunk.store(index); }
  void releaseHeld(int pauseMs = 0);
  // Called (on the delivery thread) after each chunk of a dump to the editor.
  void setChunkHook(std::function<void(int index)> hook);

  // ---- sending on its own ----
  void sendHeartbeat();
  // Sends raw bytes as they are.
  void send(const QByteArray& message);
  void sendParamChange(int kind, int index, int param, int channel, const QList<int>& values);
  void sendFunction(int codeHigh, int codeLow, int position, int entry, const QByteArray& operands);
  void sendIndexTable(int position);
  void sendDump(char letter, int wireEntry);
  // Waits until every queued message was delivered.
  bool flush(int timeoutMs = 60000);

  // The editor's side calls this with every message it writes.
  void receive(const QByteArray& message);

  // Own protocol helpers (independent of the editor's).
  static QByteArray pack(const QByteArray& data);
  static QByteArray unpack(const QByteArray& packed);
  static int checksum(const char* bytes, int count);
  static QList<QByteArray> dumpChunks(int device, char letter, int entry, const QByteArray& data);

 private:
  void enqueue(const QByteArray& m, int delayMs, int chunk = -1);
  // Under m_mutex.
  void enqueueLocked(const QByteArray& m, int delayMs, int chunk);
  long long nowMs() const;
  void run();
  void onParamRequest(const QByteArray& m);
  void onParamChange(const QByteArray& m);
  void onBulkRequest(const QByteArray& m);
  void onDumpChunk(const QByteArray& m);
  void queueDump(char letter, int entry, const QByteArray& data);
  static QByteArray encodeValue(int v);

  const int m_device;
  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  std::condition_variable m_idle;
  struct Queued {
    QByteArray message;
    long long due;  // ms on the steady clock
    int chunk;      // chunk index of a dump, -1 otherwise
  };
  std::deque<Queued> m_queue;
  bool m_busy = false;
  bool m_stop = false;
  std::thread m_thread;
  Sink m_sink;
  std::function<void(int)> m_chunkHook;

  QMap<QPair<char, int>, QByteArray> m_payloads;
  QMap<Address, int> m_values;
  QMap<QPair<int, int>, QPair<int, int>> m_shapes;
  QMap<int, QByteArray> m_indexTables;
  QList<QByteArray> m_received;
  QList<QPair<char, int>> m_dumps;
  QList<QPair<char, int>> m_requests;
  // Assembly of a dump from the editor.
  QByteArray m_assembly;
  char m_asmLetter = 0;
  int m_asmEntry = -1;
  int m_asmNext = 0;

  std::atomic<bool> m_silent{false};
  std::atomic<int> m_delayMs{0};
  std::atomic<int> m_dropChunk{-1};
  std::atomic<int> m_corruptChunk{-1};
  std::atomic<int> m_holdChunk{-1};
  QByteArray m_held;  // under m_mutex
  Clock* m_clock = nullptr;
  std::atomic<int> m_baud{0};
  long long m_wireFree = 0;  // when the wire is free again (under m_mutex)
  std::atomic<long long> m_bytesIn{0};
  std::atomic<long long> m_bytesOut{0};
  std::atomic<int> m_badChunks{0};
};

// The editor's MIDI transport wired to a simulator: every message the server
// writes goes to the simulator (no port and offline refuse, as a real adapter).
class SimulatorTransport : public TMIDIProxyInOut {
 public:
  explicit SimulatorTransport(ConsoleSimulator* sim) : m_sim(sim) {}
  long read(int length, const void*) override { return length; }
  bool write(int length, const void* bytes) override;
  QUuid portIdentity(int) override { return QUuid(); }
  void selectPorts(const QUuid&, const QUuid&) override {}
  void setOnline(bool on) { m_online.store(on); }
  void setHasOutput(bool on) { m_hasOutput.store(on); }
  // Refuses every write from the n-th on (counted from 0; -1 never).
  void refuseFrom(int n) { m_refuseFrom.store(n); }
  int writes() const { return m_writes.load(); }

 private:
  ConsoleSimulator* m_sim;
  std::atomic<bool> m_online{true};
  std::atomic<bool> m_hasOutput{true};
  std::atomic<int> m_refuseFrom{-1};
  std::atomic<int> m_writes{0};
};
