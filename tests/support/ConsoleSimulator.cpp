/*
 * Plays the console end of a MIDI link for tests. receive() takes what the tested side writes,
 * records it, updates the tables and queues any answer; one worker thread hands the queued
 * messages to the sink in order. A single mutex guards the tables, the queue and the callbacks,
 * and it is released while the sink and the chunk hook run. Time comes from the steady clock or
 * from a Clock the worker moves on itself, and a baud rate spaces messages as a serial line would.
 * SimulatorTransport connects the tested side's writes to receive().
 */
#include "tests/support/ConsoleSimulator.h"

#include <chrono>
#include <climits>

namespace {

long long steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Bytes are read as unsigned; with a signed char, 0xF0 would compare as a negative number.
inline int u(const QByteArray& m, int i) { return uint8_t(m.at(i)); }

// Eight characters without the terminator, hence the explicit length 8 wherever it is written or
// compared.
const char kTag[] = "LM  8C93";

}  // namespace

// The device number shares a byte with the message type and has only the low four bits. The thread
// starts in the body, when the members it uses are already initialised.
ConsoleSimulator::ConsoleSimulator(int device) : m_device(device & 0x0F) {
  m_thread = std::thread([this] { run(); });
}

ConsoleSimulator::~ConsoleSimulator() { stop(); }

// May be called again, as the destructor does after an explicit stop: joinable() is then false. It
// must not be called from the sink or the chunk hook, since the worker would wait for itself.
void ConsoleSimulator::stop() {
  {
    std::lock_guard<std::mutex> g(m_mutex);
    m_stop = true;
  }
  m_cv.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void ConsoleSimulator::setClock(Clock* clock) {
  std::lock_guard<std::mutex> g(m_mutex);
  m_clock = clock;
  // Times of the old clock mean nothing on the new one. Messages already queued keep their old due
  // time, so the clock is best changed while the queue is empty.
  m_wireFree = 0;
}

// Callers hold m_mutex, which guards m_clock.
long long ConsoleSimulator::nowMs() const { return m_clock ? m_clock->now() : steadyMs(); }

long long ConsoleSimulator::wireMs(int bytes) const {
  const int baud = m_baud.load();
  if (baud <= 0) return 0;
  // Ten bits per byte, rounded up to whole milliseconds: 8 bytes at 31250 baud take 2.56 ms and
  // count as 3.
  return (static_cast<long long>(bytes) * 10 * 1000 + baud - 1) / baud;
}

long long ConsoleSimulator::nextDue() const {
  std::lock_guard<std::mutex> g(m_mutex);
  // A message being delivered may still bring an answer, so the simulator counts as due now.
  // LLONG_MAX stands for nothing queued.
  if (m_busy) return nowMs();
  return m_queue.empty() ? LLONG_MAX : m_queue.front().due;
}

void ConsoleSimulator::setSink(Sink sink) {
  std::lock_guard<std::mutex> g(m_mutex);
  // The worker copies the sink before calling it, so the old one can still get a message that was
  // already taken from the queue.
  m_sink = std::move(sink);
}

void ConsoleSimulator::setChunkHook(std::function<void(int)> hook) {
  std::lock_guard<std::mutex> g(m_mutex);
  m_chunkHook = std::move(hook);
}

// ------------------------------------------------------------------ tables

void ConsoleSimulator::setPayload(char letter, int wireEntry, const QByteArray& data) {
  std::lock_guard<std::mutex> g(m_mutex);
  // Empty data deletes the entry, so hasPayload() is true only for entries with content.
  if (data.isEmpty())
    m_payloads.remove(qMakePair(letter, wireEntry));
  else
    m_payloads[qMakePair(letter, wireEntry)] = data;
}

QByteArray ConsoleSimulator::payload(char letter, int wireEntry) const {
  std::lock_guard<std::mutex> g(m_mutex);
  return m_payloads.value(qMakePair(letter, wireEntry));
}

bool ConsoleSimulator::hasPayload(char letter, int wireEntry) const {
  std::lock_guard<std::mutex> g(m_mutex);
  return m_payloads.contains(qMakePair(letter, wireEntry));
}

QMap<QPair<char, int>, QByteArray> ConsoleSimulator::payloads() const {
  std::lock_guard<std::mutex> g(m_mutex);
  return m_payloads;
}

void ConsoleSimulator::setValue(int kind, int index, int param, int channel, int v) {
  std::lock_guard<std::mutex> g(m_mutex);
  m_values[Address(kind, index, param, channel)] = v;
}

int ConsoleSimulator::value(int kind, int index, int param, int channel) const {
  std::lock_guard<std::mutex> g(m_mutex);
  return m_values.value(Address(kind, index, param, channel), 0);
}

void ConsoleSimulator::setShape(int kind, int index, int params, int channels) {
  std::lock_guard<std::mutex> g(m_mutex);
  m_shapes[qMakePair(kind, index)] = qMakePair(params, channels);
}

void ConsoleSimulator::setIndexTable(int position, const QByteArray& table) {
  std::lock_guard<std::mutex> g(m_mutex);
  m_indexTables[position] = table;
}

QByteArray ConsoleSimulator::indexTable(int position) const {
  std::lock_guard<std::mutex> g(m_mutex);
  return m_indexTables.value(position);
}

QList<QByteArray> ConsoleSimulator::received() const {
  std::lock_guard<std::mutex> g(m_mutex);
  return m_received;
}

QList<QByteArray> ConsoleSimulator::takeReceived() {
  std::lock_guard<std::mutex> g(m_mutex);
  QList<QByteArray> r;
  // Swapping under the lock means no message can arrive between the copy and the clearing and get
  // lost.
  r.swap(m_received);
  return r;
}

QList<QPair<char, int>> ConsoleSimulator::dumpsReceived() const {
  std::lock_guard<std::mutex> g(m_mutex);
  return m_dumps;
}

QList<QPair<char, int>> ConsoleSimulator::bulkRequests() const {
  std::lock_guard<std::mutex> g(m_mutex);
  return m_requests;
}

// ------------------------------------------------------------------ coding

QByteArray ConsoleSimulator::pack(const QByteArray& data) {
  // Seven data bytes become eight: a head byte with their top bits, the first byte's at bit 6,
  // then the low seven bits of each. 80 01 FF gives 50 00 01 7F. A short last group keeps its own
  // head.
  QByteArray out;
  for (int g = 0; g < data.size(); g += 7) {
    const int k = qMin(7, data.size() - g);
    char head = 0;
    QByteArray body;
    for (int j = 0; j < k; ++j) {
      const int b = uint8_t(data.at(g + j));
      if (b & 0x80) head = char(head | (1 << (6 - j)));
      body.append(char(b & 0x7F));
    }
    out.append(head).append(body);
  }
  return out;
}

QByteArray ConsoleSimulator::unpack(const QByteArray& packed) {
  QByteArray out;
  for (int g = 0; g < packed.size(); g += 8) {
    const int head = uint8_t(packed.at(g));
    // Bit 7 - j of the head belongs to byte j, the reverse of pack(). The last group may be short.
    for (int j = 1; j < 8 && g + j < packed.size(); ++j) {
      int b = uint8_t(packed.at(g + j)) & 0x7F;
      if (head & (1 << (7 - j))) b |= 0x80;
      out.append(char(b));
    }
  }
  return out;
}

int ConsoleSimulator::checksum(const char* bytes, int count) {
  int sum = 0;
  for (int i = 0; i < count; ++i) sum += uint8_t(bytes[i]);
  // Chosen so that data and checksum add up to a multiple of 128. The outer mask turns 128 into 0
  // when the sum is already a multiple.
  return (128 - (sum & 0x7F)) & 0x7F;
}

QList<QByteArray> ConsoleSimulator::dumpChunks(int device, char letter, int entry,
                                               const QByteArray& data) {
  QList<QByteArray> chunks;
  // Rounded up, so 3073 bytes need two chunks. Empty data still gives one chunk, which the
  // receiving side takes as a deletion.
  const int n = data.isEmpty() ? 1 : (data.size() + 3071) / 3072;
  for (int c = 0; c < n; ++c) {
    const QByteArray packed = pack(data.mid(c * 3072, 3072));
    QByteArray body;  // from offset 6
    body.append(kTag, 8)
        .append(letter)
        .append(char((entry >> 7) & 0x7F))
        .append(char(entry & 0x7F));
    // Two layouts that onDumpChunk() has to mirror. Letters a and N send the chunk number and then
    // the last number, two bytes each; the others send the last number first, one byte each, which
    // limits them to 128 chunks. The four extra bytes of N move its data from offset 21 to 25.
    if (letter == 'a' || letter == 'N') {
      body.append(char((c >> 7) & 0x7F)).append(char(c & 0x7F));
      body.append(char(((n - 1) >> 7) & 0x7F)).append(char((n - 1) & 0x7F));
      if (letter == 'N') body.append(QByteArray(4, '\0'));
    } else {
      body.append(char((n - 1) & 0x7F)).append(char(c & 0x7F));
    }
    body.append(packed);
    QByteArray m;
    m.append(char(0xF0)).append(char(0x43)).append(char(device & 0x0F)).append(char(0x7E));
    // The count and the checksum both cover the body from offset 6 up to the checksum.
    m.append(char((body.size() >> 7) & 0x7F)).append(char(body.size() & 0x7F));
    m.append(body).append(char(checksum(body.constData(), body.size()))).append(char(0xF7));
    chunks << m;
  }
  return chunks;
}

// Keeps the low 28 bits, seven per byte: 300 becomes 00 00 02 2C and -1 becomes 7F 7F 7F 7F. The
// conversion to unsigned keeps the shifts well defined for negative values.
QByteArray ConsoleSimulator::encodeValue(int v) {
  const unsigned x = unsigned(v);
  QByteArray b;
  b.append(char((x >> 21) & 0x7F))
      .append(char((x >> 14) & 0x7F))
      .append(char((x >> 7) & 0x7F))
      .append(char(x & 0x7F));
  return b;
}

// ---------------------------------------------------------------- delivery

void ConsoleSimulator::enqueue(const QByteArray& m, int delayMs, int chunk) {
  {
    std::lock_guard<std::mutex> g(m_mutex);
    enqueueLocked(m, delayMs, chunk);
  }
  m_cv.notify_all();
}

// The caller holds m_mutex and wakes the worker afterwards. At 31250 baud two messages of 125
// bytes queued at time 0 are due at 40 and 80 ms. The queue is not sorted by due time: a message
// without delay still waits for a delayed one ahead of it.
void ConsoleSimulator::enqueueLocked(const QByteArray& m, int delayMs, int chunk) {
  long long due = nowMs() + delayMs;
  if (m_baud.load() > 0) {
    // One message after the other: this one starts when the wire is free
    // and arrives whole once its last byte has crossed it.
    due = qMax(due, m_wireFree) + wireMs(m.size());
    m_wireFree = due;
  }
  m_queue.push_back(Queued{m, due, chunk});
}

void ConsoleSimulator::run() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_cv.wait(lock, [this] { return m_stop || !m_queue.empty(); });
    if (m_stop) break;
    const long long due = m_queue.front().due;
    const long long now = nowMs();
    if (due > now) {
      if (!m_clock) {
        // After any wake-up the front is looked at anew, because a stop or a released chunk may
        // have come in meanwhile.
        m_cv.wait_for(lock, std::chrono::milliseconds(due - now));
        continue;
      }
      // A driven clock: what waits for an earlier time goes first.
      if (m_clock->earliestWait() < due) {
        m_cv.wait_for(lock, std::chrono::milliseconds(1));
        continue;
      }
      // The clock is called with m_mutex held, so on this thread it must not call back into
      // functions that lock it, such as nextDue().
      m_clock->advanceTo(due);
    }
    const Queued q = m_queue.front();
    m_queue.pop_front();
    // The message has left the queue but is not delivered yet; without this mark flush() would
    // return too early.
    m_busy = true;
    Sink sink = m_sink;
    std::function<void(int)> hook = m_chunkHook;
    // The sink may lead back into receive(), which locks the same mutex and may queue an answer.
    lock.unlock();
    m_bytesOut.fetch_add(q.message.size());
    if (sink) sink(q.message);
    if (hook && q.chunk >= 0) hook(q.chunk);
    lock.lock();
    m_busy = false;
    // Checked after the sink has run, since its answers may have filled the queue again.
    if (m_queue.empty()) m_idle.notify_all();
  }
  // On a stop undelivered messages are dropped, and waiting flush() calls are woken.
  m_queue.clear();
  m_busy = false;
  m_idle.notify_all();
}

// The timeout is real time even with a driven clock. False means the time ran out; a stopped
// simulator counts as flushed.
bool ConsoleSimulator::flush(int timeoutMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                         [this] { return m_stop || (m_queue.empty() && !m_busy); });
}

// ------------------------------------------------------------- own sending

void ConsoleSimulator::send(const QByteArray& message) { enqueue(message, 0); }

void ConsoleSimulator::sendHeartbeat() {
  QByteArray m;
  m.append(char(0xF0)).append(char(0x43)).append(char(0x10 | m_device)).append(char(0x3E));
  m.append(char(0x1A)).append(char(0x7F)).append(char(0xF7));
  enqueue(m, 0);
}

void ConsoleSimulator::sendParamChange(int kind, int index, int param, int channel,
                                       const QList<int>& values) {
  QByteArray m;
  m.append(char(0xF0)).append(char(0x43)).append(char(0x10 | m_device)).append(char(0x3E));
  m.append(char(kind == 1 ? 0x7F : 0x1A)).append(char(kind));
  // Numbers go out from 1, because 0 announces the long form. Index 299 gives n = 300, which does
  // not fit in seven bits, so 00 is followed by 300 - 127 = 173 as 01 2D.
  const int n = index + 1;
  if (n < 128)
    m.append(char(n));
  else
    m.append(char(0)).append(char(((n - 127) >> 7) & 0x7F)).append(char((n - 127) & 0x7F));
  m.append(char(param)).append(char(channel));
  for (int v : values) m.append(encodeValue(v));
  m.append(char(0xF7));
  enqueue(m, 0);
}

void ConsoleSimulator::sendFunction(int codeHigh, int codeLow, int position, int entry,
                                    const QByteArray& operands) {
  QByteArray m;
  m.append(char(0xF0))
      .append(char(0x43))
      .append(char(0x10 | m_device))
      .append(char(0x3E))
      .append(char(0x7F));
  // Function and position share a byte, so the position may only use bits that are clear in
  // codeLow.
  m.append(char(codeHigh)).append(char(codeLow | position));
  m.append(char((entry >> 7) & 0x7F)).append(char(entry & 0x7F));
  m.append(operands).append(char(0xF7));
  enqueue(m, 0);
}

void ConsoleSimulator::sendIndexTable(int position) {
  // Copied through indexTable(), which has released the mutex before enqueue() takes it.
  const QByteArray table = indexTable(position);
  QByteArray m;
  m.append(char(0xF0)).append(char(0x43)).append(char(0x10 | m_device)).append(char(0x3E));
  m.append(char(0x1A)).append(char(0x13)).append(char(position));
  m.append(pack(table)).append(char(0xF7));
  enqueue(m, m_delayMs.load());
}

void ConsoleSimulator::sendDump(char letter, int wireEntry) {
  queueDump(letter, wireEntry, payload(letter, wireEntry));
}

void ConsoleSimulator::queueDump(char letter, int entry, const QByteArray& data) {
  QList<QByteArray> chunks = dumpChunks(m_device, letter, entry, data);
  // Reading each setting also resets it to -1, so it affects this one dump and the next goes out
  // whole.
  const int drop = m_dropChunk.exchange(-1);
  const int corrupt = m_corruptChunk.exchange(-1);
  const int hold = m_holdChunk.exchange(-1);
  const int delay = m_delayMs.load();
  for (int c = 0; c < chunks.size(); ++c) {
    if (c == drop) continue;
    QByteArray m = chunks[c];
    // One flipped bit inside the checksummed part makes the sum wrong. A dump of 21 bytes is left
    // alone, as its byte 20 is the closing F7.
    if (c == corrupt && m.size() > 21) m[20] = char((uint8_t(m[20]) ^ 0x01) & 0x7F);
    if (c == hold) {
      // The chunks behind it go on, so the held one arrives out of order once releaseHeld() sends
      // it.
      std::lock_guard<std::mutex> g(m_mutex);
      m_held = m;
      continue;
    }
    enqueue(m, delay, c);
  }
}

void ConsoleSimulator::releaseHeld(int pauseMs) {
  {
    std::lock_guard<std::mutex> g(m_mutex);
    if (m_held.isEmpty()) return;
    if (m_baud.load() > 0) {
      // With a baud rate the held chunk goes behind everything on the wire, after the pause.
      // Without one it jumps the queue and the pause has no effect. Its chunk number -1 keeps the
      // hook from being called.
      m_wireFree = qMax(m_wireFree, nowMs()) + pauseMs;
      enqueueLocked(m_held, 0, -1);
    } else {
      m_queue.push_front(Queued{m_held, nowMs(), -1});
    }
    m_held.clear();
  }
  m_cv.notify_all();
}

// ----------------------------------------------------------------- receive

void ConsoleSimulator::receive(const QByteArray& m) {
  m_bytesIn.fetch_add(m.size());
  {
    // Recorded before any check, so messages for other devices and malformed ones show up in
    // received() too.
    std::lock_guard<std::mutex> g(m_mutex);
    m_received << m;
  }
  if (m.size() < 5 || u(m, 0) != 0xF0 || u(m, 1) != 0x43) return;
  // The high half of this byte selects the message: 3 a request, 1 a change, 2 a bulk request and
  // 0 a dump chunk.
  const int status = u(m, 2) & 0xF0;
  if ((u(m, 2) & 0x0F) != m_device) return;
  if (status == 0x30 && u(m, 3) == 0x3E) {
    if (m.size() == 8 && u(m, 4) == 0x1A && u(m, 5) == 0x13) {
      if (!m_silent.load()) sendIndexTable(u(m, 6));
      return;
    }
    if (u(m, 4) == 0x1A && (u(m, 5) == 0x21 || u(m, 5) == 0x22))
      return;  // meter and time-code requests: recorded only
    onParamRequest(m);
  } else if (status == 0x10 && u(m, 3) == 0x3E) {
    if (u(m, 4) == 0x1A && u(m, 5) == 0x13 && m.size() >= 8) {
      std::lock_guard<std::mutex> g(m_mutex);
      m_indexTables[u(m, 6)] = unpack(m.mid(7, m.size() - 8));
      return;
    }
    if (u(m, 4) == 0x7F && (u(m, 5) == 0x10 || u(m, 5) == 0x14)) {
      // Library function: a clear empties the entry on this side too.
      if (u(m, 5) == 0x10 && (u(m, 6) & 0xE0) == 0x60 && m.size() == 10) {
        static const char kLetters[12] = {'m', 'Q', 'G', 'Y', 'E', 0, 'H', 'R', 'O', 0, 0, 'a'};
        const int pos = u(m, 6) & 0x1F;
        const int j = (u(m, 7) << 7) | u(m, 8);
        if (pos < 12 && kLetters[pos]) {
          const char letter = kLetters[pos];
          // Library functions count these four kinds from 1, the stored payloads from 0: clearing
          // entry 5 of Q removes payload 4, while entry 5 of m removes payload 5. 8192 is used
          // unchanged for all letters.
          const bool oneBased = letter == 'Q' || letter == 'G' || letter == 'Y' || letter == 'E';
          const int w = (j == 8192 || !oneBased) ? j : j - 1;
          std::lock_guard<std::mutex> g(m_mutex);
          m_payloads.remove(qMakePair(letter, w));
        }
      }
      return;
    }
    if (u(m, 4) == 0x7F || u(m, 4) == 0x1A) onParamChange(m);
  } else if (status == 0x20 && u(m, 3) == 0x7E) {
    onBulkRequest(m);
  } else if (status == 0x00 && u(m, 3) == 0x7E) {
    onDumpChunk(m);
  }
}

void ConsoleSimulator::onParamRequest(const QByteArray& m) {
  if (m.size() < 10) return;
  const int kind = u(m, 5);
  int i = 6;
  int n = u(m, i++);
  if (n == 0) {
    if (m.size() < 12) return;
    n = ((u(m, i) << 7) | u(m, i + 1)) + 127;
    i += 2;
  }
  const int index = n - 1, p = u(m, i), c = u(m, i + 1);
  QList<int> values;
  {
    std::lock_guard<std::mutex> g(m_mutex);
    // A number of 7F asks for all parameters or all channels, and the shape tells how many to
    // send. Without one a single value goes out.
    const QPair<int, int> shape = m_shapes.value(qMakePair(kind, index), qMakePair(1, 1));
    if (p == 0x7F && c == 0x7F) return;
    if (p == 0x7F)
      for (int k = 0; k < shape.first; ++k) values << m_values.value(Address(kind, index, k, c), 0);
    else if (c == 0x7F)
      for (int k = 0; k < shape.second; ++k)
        values << m_values.value(Address(kind, index, p, k), 0);
    else
      values << m_values.value(Address(kind, index, p, c), 0);
  }
  if (m_silent.load()) return;
  QByteArray a;
  a.append(char(0xF0)).append(char(0x43)).append(char(0x10 | m_device));
  // The answer repeats the request's address, from offset 3 up to the channel byte, and then adds
  // the values.
  a.append(m.mid(3, i + 2 - 3));
  for (int v : values) a.append(encodeValue(v));
  a.append(char(0xF7));
  enqueue(a, m_delayMs.load());
}

void ConsoleSimulator::onParamChange(const QByteArray& m) {
  // Nine address bytes, one value of four bytes and the closing F7 make 14.
  if (m.size() < 14) return;
  const int kind = u(m, 5);
  int i = 6;
  int n = u(m, i++);
  if (n == 0) {
    n = ((u(m, i) << 7) | u(m, i + 1)) + 127;
    i += 2;
  }
  const int index = n - 1, p = u(m, i), c = u(m, i + 1);
  i += 2;
  std::lock_guard<std::mutex> g(m_mutex);
  for (int k = 0; i + 4 < m.size(); ++k, i += 4) {
    unsigned v = (unsigned(u(m, i)) << 21) | (unsigned(u(m, i + 1)) << 14) |
                 (unsigned(u(m, i + 2)) << 7) | unsigned(u(m, i + 3));
    // Bit 27 is the sign of a 28 bit value; copying it upwards turns 7F 7F 7F 7F back into -1.
    if (v & 0x8000000u) v |= 0xF0000000u;
    const int pp = p == 0x7F ? k : p, cc = (p != 0x7F && c == 0x7F) ? k : c;
    m_values[Address(kind, index, pp, cc)] = int(v);
  }
}

void ConsoleSimulator::onBulkRequest(const QByteArray& m) {
  if (m.size() != 16 || m.mid(4, 8) != QByteArray(kTag, 8)) return;
  const char letter = char(u(m, 12));
  const int entry = (u(m, 13) << 7) | u(m, 14);
  {
    // Released before sendDump(), which locks the mutex again. The request is noted even when the
    // simulator is silent.
    std::lock_guard<std::mutex> g(m_mutex);
    m_requests << qMakePair(letter, entry);
  }
  if (!m_silent.load()) sendDump(letter, entry);
}

void ConsoleSimulator::onDumpChunk(const QByteArray& m) {
  if (m.size() < 21) {
    m_badChunks.fetch_add(1);
    return;
  }
  const int count = (u(m, 4) << 7) | u(m, 5);
  // Six bytes before the counted part and two after it. The length is compared first, so the
  // checksum stays inside the message.
  if (count + 8 != m.size() || checksum(m.constData() + 6, count) != u(m, 6 + count)) {
    m_badChunks.fetch_add(1);
    return;
  }
  const char letter = char(u(m, 14));
  const int entry = (u(m, 15) << 7) | u(m, 16);
  int index, total, start;
  if (letter == 'a' || letter == 'N') {
    index = (u(m, 17) << 7) | u(m, 18);
    total = ((u(m, 19) << 7) | u(m, 20)) + 1;
    start = letter == 'N' ? 25 : 21;
  } else {
    total = u(m, 17) + 1;
    index = u(m, 18);
    start = 19;
  }
  const QByteArray data = unpack(m.mid(start, 6 + count - start));
  std::lock_guard<std::mutex> g(m_mutex);
  // Chunk 0 starts afresh at any time, dropping a dump that was left incomplete.
  if (index == 0) {
    m_assembly.clear();
    m_asmLetter = letter;
    m_asmEntry = entry;
    m_asmNext = 0;
  }
  if (letter != m_asmLetter || entry != m_asmEntry || index != m_asmNext) {
    m_badChunks.fetch_add(1);
    // No real entry is -1, so the remaining chunks of this dump are counted as bad too until a
    // chunk 0 arrives.
    m_asmEntry = -1;
    return;
  }
  m_assembly.append(data);
  ++m_asmNext;
  if (m_asmNext == total) {
    if (m_assembly.isEmpty())
      m_payloads.remove(qMakePair(letter, entry));
    else
      m_payloads[qMakePair(letter, entry)] = m_assembly;
    m_dumps << qMakePair(letter, entry);
    m_asmEntry = -1;
  }
}

// -------------------------------------------------------------- transport

bool SimulatorTransport::write(int length, const void* bytes) {
  // Refused writes count too. The count starts at 0, so a limit of 3 lets three writes through and
  // refuses from the fourth on; a negative limit refuses none.
  const int n = m_writes.fetch_add(1);
  if (!m_online.load() || !m_hasOutput.load()) return false;
  const int refuse = m_refuseFrom.load();
  if (refuse >= 0 && n >= refuse) return false;
  m_sim->receive(QByteArray(static_cast<const char*>(bytes), length));
  return true;
}
