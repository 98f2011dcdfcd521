/*
 * Delivers incoming MIDI events to observers on a separate thread, and gives ports lasting
 * identities. Bytes given to read go to the inherited parser; pushEvent puts an event into a ring
 * buffer, the pusher thread takes it out, and doEvent calls the observers. Long data travels by
 * pointer inside the record, so whoever ends a record's journey must free it: doEvent after
 * delivery, pushEvent on refusal, stop for leftovers. The port accessor matches present ports with
 * stored identities in init and saves new ones in Release.
 */
#include "midi/EditorTransport.h"

#include "midi/HostUtilities.h"
#include "midi/PortRegistry.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>

using Orr2Host::tagMPEVENT;

namespace {
// The ring is read and written in whole records of this size, so a reader does not meet half an
// event.
constexpr int kRecord = int(sizeof(tagMPEVENT));
const char* const kMarkers[2] = {"<[Inp]>", "<[Out]>"};
}  // namespace

// --- pusher thread ---

TMIDIEventPushThread::TMIDIEventPushThread(TMIDITransport* transport)
    : m_transport(transport), m_ring(kRingBytes) {}

TMIDIEventPushThread::~TMIDIEventPushThread() { stop(); }

void TMIDIEventPushThread::start() {
  if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
}

void TMIDIEventPushThread::stop() {
  {
    std::lock_guard<std::mutex> lock(m_waitMutex);
    // Set under the waiting lock, so the thread cannot test the flag, miss the notification and
    // then sleep on. The join comes before the drain below, which leaves no other reader.
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
  // Records never delivered: free their long data.
  std::lock_guard<CircularBuffer> ring(m_ring);
  tagMPEVENT rest;
  while (m_ring.read(&rest, kRecord) == kRecord)
    if (Orr2Host::isLongEvent(rest.type)) delete Orr2Host::TMIDIByteParser::takeLongData(rest);
}

bool TMIDIEventPushThread::queue(const tagMPEVENT& record) {
  {
    std::lock_guard<CircularBuffer> ring(m_ring);
    // All or nothing: without room for a full record nothing is written, and the long data stays
    // the caller's to free.
    if (m_ring.space() < kRecord) return false;
    m_ring.write(&record, kRecord);
  }
  // Notify under the waiting lock, so the thread cannot miss it between its
  // test and its wait.
  std::lock_guard<std::mutex> lock(m_waitMutex);
  m_wake.notify_all();
  return true;
}

void TMIDIEventPushThread::run() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_waitMutex);
      m_wake.wait(lock, [this] { return m_stop || m_ring.avail() >= kRecord; });
      // Stopping wins over waiting records; stop() cleans those up.
      if (m_stop) return;
    }
    for (;;) {
      tagMPEVENT record;
      {
        // Held only while one record is copied, so queue() can add more while observers are busy.
        std::lock_guard<CircularBuffer> ring(m_ring);
        if (m_ring.read(&record, kRecord) != kRecord) break;
      }
      m_transport->doEvent(&record, false);
    }
  }
}

// --- transport ---

TMIDITransport::TMIDITransport(IMIDIPortAccessor* accessor)
    : Orr2Host::TMIDIByteParser(true), m_accessor(accessor) {}

// The thread calls doEvent on this object, so it must be joined before the members go.
TMIDITransport::~TMIDITransport() { stopPusherThread(); }

int TMIDITransport::AddRef() { return m_refCount.fetch_add(1) + 1; }

int TMIDITransport::Release() {
  const int left = m_refCount.fetch_sub(1) - 1;
  if (left == 0) {
    // Makes read, pushEvent and doEvent stop their work while the destructor waits for the thread.
    m_closing = true;
    delete this;
  }
  return left;
}

// The result is 0 in every case, so it does not say how many bytes were used.
long TMIDITransport::read(int length, const void* bytes) {
  if (length <= 0 || !bytes || m_closing) return 0;
  parse(static_cast<const std::uint8_t*>(bytes), length);
  return 0;
}

void TMIDITransport::pushEvent(tagMPEVENT& event) {
  if (!m_pusher || m_closing || !m_pusher->queue(event)) {
    delete takeLongData(event);
    // Only losses with a pusher present are counted, from a full ring or during closing; events
    // arriving without a pusher are freed uncounted.
    if (m_pusher) m_dropped.fetch_add(1);
  }
}

void TMIDITransport::startPusherThread() {
  if (m_pusher) return;
  m_pusher = new TMIDIEventPushThread(this);
  m_pusher->start();
}

void TMIDITransport::stopPusherThread() {
  if (!m_pusher) return;
  m_pusher->stop();
  delete m_pusher;
  // Null lets startPusherThread create a fresh thread object later.
  m_pusher = nullptr;
}

void TMIDITransport::registerMIDIobserver(TMIDIReaderRefConInterface* observer) {
  std::lock_guard<std::mutex> lock(m_observerMutex);
  if (observer && !m_observers.contains(observer)) m_observers.append(observer);
}

void TMIDITransport::doEvent(tagMPEVENT* event, bool raw) {
  LongData* owner = nullptr;
  if (Orr2Host::isLongEvent(event->type) && !raw) {
    owner = takeLongData(*event);
    if (owner) {
      // Skips the first stored byte, so observers get four stored bytes as length 3. The data is
      // deleted after the last observer returns, so an observer that needs it longer must copy it.
      event->longData = owner->data() + 1;
      event->length = Orr2Host::UInt32(owner->size() - 1);
    }
  }
  if (!m_closing) {
    QList<TMIDIReaderRefConInterface*> observers;
    {
      std::lock_guard<std::mutex> lock(m_observerMutex);
      // Observers are called from a copy, without the lock, so one of them may register another
      // during delivery.
      observers = m_observers;
    }
    for (TMIDIReaderRefConInterface* observer : observers) observer->read(0, event);
  }
  delete owner;
}

// Looks among outputs first, then inputs, and strips the markers: "3;Synth<[Inp]>" gives "Synth".
QString TMIDITransport::friendlyName(const QUuid& identity) {
  if (m_accessor)
    for (bool output : {true, false}) {
      const QMap<QUuid, QString> map = m_accessor->plugs(output);
      auto it = map.constFind(identity);
      if (it == map.cend()) continue;
      QString name = it.value().section(QLatin1Char(';'), 1, 1);
      name.remove(QLatin1String(kMarkers[0])).remove(QLatin1String(kMarkers[1]));
      if (!name.isEmpty()) return name;
      // An entry whose name comes out empty ends the search; the identity text is returned without
      // trying the inputs.
      break;
    }
  return identity.toString();
}

// Returns 0 when there is no accessor or the identity is not among the inputs.
int TMIDITransport::getInpDescriptorPort(const QUuid& identity) {
  if (!m_accessor) return 0;
  const QMap<QUuid, QString> map = m_accessor->plugs(false);
  auto it = map.constFind(identity);
  return it == map.cend() ? 0 : int(Orr2Host::TMIDIPortAccessor::portIdOf(it.value()));
}

int TMIDITransport::getOutDescriptorPort(const QUuid& identity) {
  if (!m_accessor) return 0;
  const QMap<QUuid, QString> map = m_accessor->plugs(true);
  auto it = map.constFind(identity);
  return it == map.cend() ? 0 : int(Orr2Host::TMIDIPortAccessor::portIdOf(it.value()));
}

void TMIDITransport::MIDIPorts(IMIDIPortAccessor* accessor, bool output, void* out) {
  auto* list = static_cast<Orr2Host::tagMPPORTDATA*>(out);
  // A list that already has an array is left untouched, so that array is not lost.
  if (!accessor || !list || list->ports) return;
  const QMap<QUuid, QString> map = accessor->plugs(output);
  QStringList texts;
  for (auto it = map.cbegin(); it != map.cend(); ++it)
    texts.append(it.value() + QStringLiteral("<;>") + it.key().toString());
  // Sorts as text, not by number, so "10;B" comes before "2;A". The identity is part of the string
  // and so moves along with its port.
  texts.sort(Qt::CaseSensitive);
  list->count = 0;
  if (texts.isEmpty()) return;
  auto* array = static_cast<Orr2Host::tagMPPORTENTRY*>(
      std::calloc(size_t(texts.size()), sizeof(Orr2Host::tagMPPORTENTRY)));
  if (!array) return;
  for (int i = 0; i < texts.size(); ++i) {
    // Searched from the end, so a name that contains the separator itself does not disturb the
    // identity.
    const int sep = texts.at(i).lastIndexOf(QStringLiteral("<;>"));
    const QString text = texts.at(i).left(sep);
    array[i].identity = Orr2Host::toUUIDBytes(QUuid(texts.at(i).mid(sep + 3)));
    const QStringList parts = text.split(QLatin1Char(';'));
    bool ok = false;
    const int id = parts.at(0).toInt(&ok);
    array[i].portId = ok ? Orr2Host::UInt32(id) : 0;
    array[i].name = Orr2Host::CreateOLEString(parts.size() > 1 ? parts.at(1) : QString());
  }
  // Set only once the array is filled; an empty map or a failed allocation leaves count 0 and no
  // array. The array and its names pass to the caller.
  list->count = Orr2Host::UInt32(texts.size());
  list->ports = array;
}

// --- port accessor base ---

void UniIMIDIPortAccessor::init() {
  QStringList names[2], ids[2];
  Orr2Host::loadPortIdentityLists(names, ids);
  for (int d = 0; d < 2; ++d) {
    m_ports[d].clear();
    const int n = getNumPorts(d);
    for (int i = 0; i < n; ++i) {
      const QString identifier = identifierForIndex(d, i);
      if (identifier.isEmpty()) continue;
      // Position and name both count: the first port, Synth, is "1;Synth", and the same device
      // found second becomes "2;Synth" and matches only an entry stored in that form.
      const QString encoded =
          QStringLiteral("%1%2%3").arg(i + 1).arg(QLatin1Char(';')).arg(identifier);
      const int k = names[d].indexOf(encoded);
      // A stored names list longer than its ids list: the extra names have no identity.
      QUuid identity = k >= 0 && k < ids[d].size() ? QUuid(ids[d].at(k)) : QUuid();
      // Covers ports not stored yet as well as stored ids that do not parse.
      if (identity.isNull()) identity = QUuid::createUuid();
      m_ports[d].insert(identity, encoded);
    }
  }
}

// Adds identities not yet stored and keeps the old entries, so a port absent today gets its
// identity back later. Names and ids are appended in pairs because init matches them by index. The
// object is gone afterwards.
void UniIMIDIPortAccessor::Release() {
  QStringList names[2], ids[2];
  Orr2Host::loadPortIdentityLists(names, ids);
  for (int d = 0; d < 2; ++d)
    for (auto it = m_ports[d].cbegin(); it != m_ports[d].cend(); ++it) {
      const QString id = it.key().toString();
      if (ids[d].contains(id)) continue;
      names[d].append(it.value());
      ids[d].append(id);
    }
  Orr2Host::savePortIdentityLists(names, ids);
  delete this;
}

// Compares the name part alone, so "Synth" finds "1;Synth"; the direction is ignored and inputs
// are searched first.
QUuid UniIMIDIPortAccessor::portIdentity(const QString& text, bool) {
  for (int d = 0; d < 2; ++d)
    for (auto it = m_ports[d].cbegin(); it != m_ports[d].cend(); ++it)
      if (it.value().section(QLatin1Char(';'), 1, 1) == text) return it.key();
  return QUuid();
}

QString UniIMIDIPortAccessor::portName(const QUuid& identity) {
  for (int d = 0; d < 2; ++d) {
    auto it = m_ports[d].constFind(identity);
    if (it != m_ports[d].cend()) return it.value();
  }
  return QStringLiteral("<unknown port name>");
}

int UniIMIDIPortAccessor::numberOfPlugs(bool output) { return m_ports[output ? 1 : 0].size(); }

QMap<QUuid, QString> UniIMIDIPortAccessor::plugs(bool output) { return m_ports[output ? 1 : 0]; }
