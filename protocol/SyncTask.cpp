/*
 * Transfers the editor's data to or from the console, either all of it or chosen entries.
 * spawnSyncJob is the way in: where a progress dialog can be shown it runs sync on a worker
 * thread, otherwise directly. sync publishes one TBulkTaskThread in m_bulkTask, starts it and
 * waits for its end. The task runs prologue, library entries and epilogue; each request installs a
 * waiter, sends and blocks until the answer or a timeout. Cancelling sets flags on the task and
 * wakes its waits. m_bulkTask changes only under the server mutex.
 */
#include "protocol/SyncTask.h"

#include <QCoreApplication>
#include <QStringList>

#include "model/ElementIds.h"
#include "model/NameTable.h"
#include "protocol/BulkCategories.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "protocol/MeterHub.h"
#include "server/StoreSeams.h"
#include "protocol/SysExMessages.h"
#include "protocol/SysExProtocol.h"

// Element, parameter and channel, worked through in this order; -1 stands for all parameters or
// all channels. The length 55 is repeated as a number in prepareForBulkTransfer and in the total
// of run, so a new row means changing those too.
const TSyncListRow kSyncPrologue[55] = {{elem::kBackupCurrentFs, 0, 0},
                                        {elem::kBackupCurrentFs, 1, 0},
                                        {elem::kBackupMemoryScene, 3, 0},
                                        {elem::kBackupMemoryScene, 4, 0},
                                        {elem::kBackupMemoryScene, 5, 0},
                                        {elem::kBackupEffect, 2, -1},
                                        {elem::kBackupEffect, 3, -1},
                                        {elem::kBackupEffect, 4, -1},
                                        {elem::kBackupEffect, 6, -1},
                                        {elem::kBackupEffect, 0, -1},
                                        {elem::kBackupEffect, 10, -1},
                                        {elem::kBackupSolo, 0, 0},
                                        {elem::kBackupSolo, 1, 0},
                                        {elem::kBackupSolo, 2, 0},
                                        {elem::kBackupSolo, 3, 0},
                                        {elem::kBackupSolo, 4, 0},
                                        {elem::kSetupOrreryMgrPort, 0, 0},
                                        {elem::kSetupOrreryMgrPort, 1, 0},
                                        {elem::kSetupOrreryMgrPort, 2, 0},
                                        {elem::kSetupToHostSerial, 0, 0},
                                        {elem::kSetupMIDIRx, 0, 0},
                                        {elem::kSetupMIDIRx, 1, 0},
                                        {elem::kSetupMIDIRx, 2, 0},
                                        {elem::kSetupMIDITx, 0, 0},
                                        {elem::kSetupMIDITx, 1, 0},
                                        {elem::kSetupMIDITx, 2, 0},
                                        {elem::kSetupMIDIThruPort, 0, -1},
                                        {elem::kSetupMIDIThruPort, 1, -1},
                                        {elem::kSetupProToolsPort, 0, 0},
                                        {elem::kSetupProToolsPort, 1, 0},
                                        {elem::kSetupRemote, 7, -1},
                                        {elem::kSetupRemote, 8, -1},
                                        {elem::kSetupPluginUDTPort, 0, -1},
                                        {elem::kSetupPluginUDTPort, 1, -1},
                                        {elem::kSetupTimeReference, 0, 0},
                                        {elem::kSetupTimeReference, 1, 0},
                                        {elem::kSetupTimeReference, 2, 0},
                                        {elem::kSetupTimeReference, 3, 0},
                                        {elem::kSetupTimeReference, 4, 0},
                                        {elem::kSetupMachineConfig, 0, -1},
                                        {elem::kSetupMachineConfig, 1, -1},
                                        {elem::kSetupMachineConfig, 2, -1},
                                        {elem::kSetupMachineConfig, 3, -1},
                                        {elem::kSetupMachineConfig, 4, -1},
                                        {elem::kSetupMachineConfig, 5, -1},
                                        {elem::kSetupMachineConfig, 6, -1},
                                        {elem::kInputAutoStatus, 0, -1},
                                        {elem::kBusAutoStatus, 0, -1},
                                        {elem::kAUXAutoStatus, 0, -1},
                                        {elem::kMatrixAutoStatus, 0, -1},
                                        {elem::kStereoAutoStatus, 0, -1},
                                        {elem::kRemoteAutoStatus, 0, -1},
                                        {elem::kInGrpMasterAutoStatus, 0, -1},
                                        {elem::kOutGrpMasterAutoStatus, 0, -1},
                                        {elem::kEffectAddOnEnable, 0, -1}};

// The closing list, with its length 27 repeated in the same two places. Unlike the prologue it
// follows the direction of the transfer: it is requested from the console or sent to it.
const TSyncListRow kSyncEpilogue[27] = {
    {elem::kSetupSoloChOn, 0, -1},          {elem::kSetupSoloChOn, 1, -1},
    {elem::kSetupSoloMasterOn, 0, -1},      {elem::kSetupSoloMasterOn, 1, -1},
    {elem::kSetupGroupSoloChOn, 0, -1},     {elem::kSetupGroupSoloMasterOn, 0, -1},
    {elem::kSetupGroupSoloMasterOn, 1, -1}, {elem::kBackupEffect, 45, -1},
    {elem::kBackupEffect, 46, -1},          {elem::kBackupKeySelect, 5, 0},
    {elem::kBackupKeySelect, 6, 0},         {elem::kBackupKeySelect, 23, 0},
    {elem::kBackupKeySelect, 24, 0},        {elem::kBackupKeySelect, 25, 0},
    {elem::kBackupKeySelect, 26, 0},        {elem::kBackupKeySelect, 27, 0},
    {elem::kBackupKeySelect, 28, 0},        {elem::kBackupInPatchTitle, -1, 0},
    {elem::kBackupOutPatchTitle, -1, 0},    {elem::kBackupChLibraryTitle, -1, 0},
    {elem::kBackupEQLibraryTitle, -1, 0},   {elem::kBackupGtLibraryTitle, -1, 0},
    {elem::kBackupCoLibraryTitle, -1, 0},   {elem::kBackupEfLibraryTitle, -1, 0},
    {elem::kBackupMemoryScene, 0, 0},       {elem::kBackupMemoryScene, 1, 0},
    {elem::kBackupMemoryScene, 2, 0}};

namespace {

void bridgeAskUser(QObject* r) {
  auto* s = qobject_cast<TMemAPI*>(r);
  TConsoleProtocol* p = s ? TConsoleProtocol::of(s) : nullptr;
  // The event may be delivered late, when the server is already shutting down; no dialog may open
  // then.
  if (p && !s->isTerminating()) p->askUser2sync();
}

// Closes the progress display of a finished job.
void bridgeJobFinished(QObject* r) {
  auto* s = qobject_cast<TMemAPI*>(r);
  TConsoleProtocol* p = s ? TConsoleProtocol::of(s) : nullptr;
  if (!p) return;
  if (IShellProgress* d = p->progressDialog()) d->finish();
}

inline bool letterHasIndexTable(QChar l) { return l == QLatin1Char('m') || l == QLatin1Char('a'); }

}  // namespace

int TProtocolTiming::quietMs() const {
  // The longest dump chunk: the longest heading, the packed data of a full
  // chunk, the checksum and F7.
  const int64_t bytes =
      NS_SysEx::kMaxHeaderLength + NS_SysEx::packedLength(NS_SysEx::kBulkChunkBytes) + 2;
  // Twice the time the longest chunk takes on the wire, rounded up. With 1000 bytes at 3000 bytes
  // per second it is 334 ms, doubled to 668. The lower bound of 1 keeps a rate of 0 from dividing
  // by zero.
  const int64_t rate = qMax(1, wireBytesPerSecond);
  return int(2 * ((bytes * 1000 + rate - 1) / rate));
}

QString syncFailureText(int result, const TRefusedEntries& refused) {
  // An empty text tells the caller to show no message, which holds for success and for a cancel by
  // the user.
  if (result == 0 || result == kResultCancelled) return QString();
  if (result == kResultEntriesRefused) {
    int count = 0;
    QStringList kinds;
    for (const auto& r : refused) {
      count += r.second;
      // Two refused entries of kind A and one of kind B give the count 3 and the list "2 A, 1 B".
      kinds << QStringLiteral("%1 %2").arg(r.second).arg(r.first);
    }
    if (count == 0)
      return QCoreApplication::translate("TMemAPI",
                                         "Synchronization failed.\n\nThe editor refused entries "
                                         "received from the console.\nAll other entries were "
                                         "synchronized.");
    return QCoreApplication::translate("TMemAPI",
                                       "Synchronization failed.\n\nThe editor refused %1 of the "
                                       "entries received from the console (%2).\nAll other "
                                       "entries were synchronized.")
        .arg(count)
        .arg(kinds.join(QStringLiteral(", ")));
  }
  if (result == kResultNoAutomixRoom)
    return QCoreApplication::translate("TMemAPI",
                                       "Synchronization failed.\n\nNot enough Automix memory is "
                                       "available on the console.\nPlease clear some "
                                       "Automix data in the Library window and try again.");
  // Every other non-zero code ends up here, whatever its cause.
  return QCoreApplication::translate(
      "TMemAPI", "Synchronization failed.\n\nPlease ensure that your cables are connected.");
}

// ------------------------------------------------------------------ waiter

TParamChangeResponeHandler::TParamChangeResponeHandler(int element, int param, int channel,
                                                       int mode)
    : m_element(element), m_param(param), m_channel(channel), m_mode(mode), m_lock(m_mutex) {}

int TParamChangeResponeHandler::wait(TMemAPIBasic* server, const uint8_t* message, int length,
                                     int timeoutMs, TProtocolClock* clock) {
  // The constructor has already locked m_mutex, and the lock is given up only while waiting. An
  // answer that arrives between the write and the wait therefore blocks in msgReceived and is not
  // lost. Each path unlocks before it returns, so one handler serves one wait, on the thread that
  // made it.
  m_result = kResultTimeout;
  if (!server->writeMidi(message, length)) {
    m_lock.unlock();
    return kResultWriteFailed;
  }
  if (!clock) clock = TProtocolClock::steady();
  clock->waitUntil(m_lock, m_cv, clock->nowMs() + timeoutMs, [this] { return m_done; });
  // The predicate may still be false after the wait, which means that the time ran out.
  const int r = m_done ? m_result : kResultTimeout;
  m_lock.unlock();
  return r;
}

void TParamChangeResponeHandler::msgReceived(int code) {
  {
    std::lock_guard<std::mutex> g(m_mutex);
    // The first code wins; a late answer or a cancel after it changes nothing.
    if (m_done) return;
    m_done = true;
    m_result = code;
  }
  m_cv.notify_all();
}

std::shared_ptr<TParamChangeResponeHandler> TConsoleProtocol::installWaiter(int element, int param,
                                                                            int channel, int mode) {
  // There is room for one waiter only, and a new one replaces the old. It must be installed before
  // its message is sent, which wait does, or a quick answer would find nobody.
  auto w = std::make_shared<TParamChangeResponeHandler>(element, param, channel, mode);
  std::lock_guard<std::mutex> g(m_waiterMutex);
  m_waiter = w;
  return w;
}

void TConsoleProtocol::removeWaiter(const std::shared_ptr<TParamChangeResponeHandler>& w) {
  std::lock_guard<std::mutex> g(m_waiterMutex);
  // Removes the waiter only if it is still the installed one, so that a newer one stays in place.
  if (m_waiter == w) m_waiter.reset();
}

void TConsoleProtocol::releaseWaiter(int mode, int element, int param, int channel, int code) {
  std::shared_ptr<TParamChangeResponeHandler> w;
  {
    std::lock_guard<std::mutex> g(m_waiterMutex);
    if (!m_waiter || !m_waiter->expects(mode, element, param, channel)) return;
    w = m_waiter;
  }
  // Called after m_waiterMutex is released, because msgReceived can block until the sender starts
  // to wait. The shared pointer keeps the waiter alive even if it is removed in the meantime.
  w->msgReceived(code);
}

// Wakes the present waiter whatever it expects. A cancel uses this so that the task need not sit
// out its timeout.
void TConsoleProtocol::releaseAnyWaiter(int code) {
  std::shared_ptr<TParamChangeResponeHandler> w;
  {
    std::lock_guard<std::mutex> g(m_waiterMutex);
    w = m_waiter;
  }
  if (w) w->msgReceived(code);
}

// --------------------------------------------------------------- the task

TBulkTaskThread::TBulkTaskThread(TConsoleProtocol* protocol, IMPClientProgressHandler* handler,
                                 unsigned flags, TSelectiveDesc* desc)
    : m_protocol(protocol), m_handler(handler), m_flags(flags), m_desc(desc) {}

TBulkTaskThread::~TBulkTaskThread() {
  // The thread reads m_desc while it runs, so it has to end before the description, which the task
  // owns, is deleted.
  join();
  delete m_desc;
}

void TBulkTaskThread::start() {
  m_thread = std::thread([this] { run(); });
}

void TBulkTaskThread::join() {
  if (m_thread.joinable()) m_thread.join();
}

void TBulkTaskThread::addTotal(int n) {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  // The total also grows during the transfer, since the number of chunks of an entry is known only
  // when its dump is built.
  m_total += n;
}

void TBulkTaskThread::addDone(int n) {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  m_done += n;
}

int TBulkTaskThread::done() const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  return m_done;
}

int TBulkTaskThread::total() const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  return m_total;
}

void TBulkTaskThread::setStatus(const QString& text) {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  m_status = text;
}

void TBulkTaskThread::recordRefused(const QString& kind) {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  // One pair per kind in the order of first appearance: A, B, A gives (A, 2), (B, 1).
  for (auto& r : m_refused)
    if (r.first == kind) {
      ++r.second;
      return;
    }
  m_refused << qMakePair(kind, 1);
}

QList<QPair<QString, int>> TBulkTaskThread::refused() const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  return m_refused;
}

void TBulkTaskThread::updateTimer() {
  if (!m_handler || m_cancel.load() || m_terminate.load()) return;
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  const QString text = m_status.size() > 511 ? QString() : m_status;
  // The handler runs with m_mutex held. It must not wait for another thread that needs the task's
  // counters or status.
  m_handler->MPProgress(nullptr, m_done, m_total, &text);
}

bool TBulkTaskThread::terminate(int code) {
  // Only the first request takes effect, and the return value tells the caller whether it did. A
  // cancel sets m_cancel and gets its result code at the end of run; other non-zero codes become
  // the result at once.
  if (m_terminate.load() || m_cancel.load() || m_result.load() != 0) return false;
  if (code == kResultCancelled)
    m_cancel.store(true);
  else if (code != 0)
    m_result.store(code);
  m_terminate.store(true);
  m_sleepCv.notify_all();
  return true;
}

void TBulkTaskThread::sleepMs(int ms) {
  if (ms <= 0) return;
  TProtocolClock* clock = m_protocol->clock();
  std::unique_lock<std::mutex> lock(m_sleepMutex);
  // A pause on the protocol's clock that a cancel or termination cuts short.
  clock->waitUntil(lock, m_sleepCv, clock->nowMs() + ms,
                   [this] { return m_cancel.load() || m_terminate.load(); });
}

void TBulkTaskThread::nudge() {
  {
    std::lock_guard<std::mutex> g(m_sleepMutex);
    // Set under m_sleepMutex, so that it cannot slip in between awaitHeld's test of the flag and
    // its sleep.
    m_nudged = true;
  }
  m_sleepCv.notify_all();
}

// Waits until the held answer for wire number w is settled. Each round looks at the category under
// the server mutex and then sleeps without it, so that the receiving side can go on working. It
// ends when the answer was applied, was discarded, became due, or when the task stops.
int TBulkTaskThread::awaitHeld(TLibraryInfo* cat, int local, int w) {
  TMemAPI* server = m_protocol->server();
  for (;;) {
    {
      std::lock_guard<std::mutex> g(m_sleepMutex);
      // Cleared before the state is read. A nudge that comes after the reading leaves the flag set
      // and ends the sleep below at once; clearing it later would lose that nudge.
      m_nudged = false;
    }
    TProtocolClock* clock = m_protocol->clock();
    qint64 due;
    {
      std::lock_guard<std::recursive_mutex> g(server->mutex());
      if (cat->heldEntry != w) return 0;  // applied as it came
      if (cat->heldDiscarded) {
        cat->clearHeld();
        return kResultTimeout;
      }
      if (m_cancel.load() || m_terminate.load()) {
        cat->clearHeld();
        return kResultCancelled;
      }
      due = cat->heldDue;
      if (clock->nowMs() >= due) {
        // The data is copied out first, because the held state is cleared before the answer is
        // applied.
        const QByteArray data = cat->held;
        cat->clearHeld();
        m_protocol->applyHeldAnswer(cat, local, w, data);
        return 0;
      }
    }
    std::unique_lock<std::mutex> lock(m_sleepMutex);
    // The due time may have moved while sleeping, so waking only leads to another round. With the
    // clock at 4900 and due at 5000 it sleeps up to 100 ms, then reads heldDue again.
    clock->waitUntil(lock, m_sleepCv, due,
                     [this] { return m_nudged || m_cancel.load() || m_terminate.load(); });
  }
}

void TBulkTaskThread::run() {
  TMemAPI* server = m_protocol->server();
  TMeterObserverProxy* hub = m_protocol->meterHub();
  // Meter traffic stays off for the whole transfer. The matching resume is the last statement, so
  // this method must not return early.
  if (hub) hub->halt();
  TBulkCategoryTable* table = m_protocol->libMapper(false);
  const bool full = m_desc == nullptr;
  const bool fromConsole = m_flags & kFromConsole;
  const bool allLibs = m_flags & kAllLibs;
  const QList<TLibraryInfo*> cats = table->ordered();
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    m_done = m_total = 0;
    for (TLibraryInfo* cat : cats) {
      // A full transfer counts all indices of the closed rows: 1 to 99 adds 99. A selective one
      // counts the marked entries that lie in such a row.
      if (full) {
        for (const TIndexRange* r = cat->ranges; r->first >= 0; ++r)
          if (r->last != -1) m_total += r->last - r->first + 1;
      } else {
        const QMap<int, bool> entries = m_desc->value(cat->letter);
        for (auto it = entries.begin(); it != entries.end(); ++it) {
          const TIndexRange* r = cat->rowOf(it.key());
          if (it.value() && r && r->last != -1) ++m_total;
        }
      }
    }
  }
  setStatus(QStringLiteral("Configuring console: Prologue"));
  if (!full) {
    setStatus(QStringLiteral("Library Synchronization..."));
  } else {
    // One step for each row of the two lists; prepareForBulkTransfer reports them as done one by
    // one, including rows it skips.
    addTotal(55 + 27);
    const int r = m_protocol->prepareForBulkTransfer(!fromConsole, true, false);
    if (r != 0 && m_result.load() == 0) m_result.store(r);
    // Only a full transfer to the console needs this check, and it comes before any library entry
    // is sent.
    if (m_result.load() == 0 && !fromConsole && !m_cancel.load())
      if (IAutomixProtocolOps* amx = m_protocol->automixOps()) {
        int st;
        {
          std::lock_guard<std::recursive_mutex> g(server->mutex());
          st = amx->CheckRemoteMemCapacity();
        }
        if (st != 0) m_result.store(st);
      }
  }
  addTotal(1);
  const int bufferSize = fromConsole ? 32 : 3639;
  std::vector<unsigned char> buffer(size_t(bufferSize), 0);

  // Pass 0 handles only the entry-zero rows of a full transfer, for all categories, before pass 1
  // goes through the others. A selective transfer skips entry zero in both passes.
  for (int pass = 0; pass < 2 && !stopped(); ++pass) {
    for (int ci = 0; ci < cats.size() && !stopped(); ++ci) {
      TLibraryInfo* cat = cats[ci];
      for (int ri = 0; cat->ranges[ri].first >= 0 && !stopped(); ++ri) {
        const TIndexRange& row = cat->ranges[ri];
        const bool zeroRow = row.first == kRowEntryZero;
        if (pass == 0 && (!full || !zeroRow)) continue;
        if (pass == 1 && zeroRow) {
          // In a full transfer the entry-zero row ends the category, so rows listed after it would
          // not be transferred. It has to stand last.
          if (full) break;
          continue;
        }
        const int last = zeroRow ? kRowEntryZero : row.last;
        for (int i = row.first; i <= last; ++i) {
          // A failure in an earlier entry ends all loops through the cancel flag. Its code stays,
          // since kResultCancelled is stored only where the result is still 0.
          if (m_result.load() != 0) m_cancel.store(true);
          if (!full) {
            if (!m_desc->value(cat->letter).value(i, false)) continue;
            addDone(1);
          } else {
            addDone(1);
            // A full transfer counts the current-data rows as done but leaves them out; a
            // selective one transfers those that are marked.
            if (row.flags & kRowCurrent) continue;
          }
          updateTimer();
          if (m_cancel.load() || m_terminate.load()) break;
          // Without allLibs a row needs both flag bits of 6: flags 2 or 4 alone are skipped, 6 and
          // 7 pass.
          if (!(allLibs || (row.flags & 6) == 6)) continue;
          if (!runEntry(table, ci, ri, i, pass, buffer.data(), bufferSize)) break;
        }
      }
    }
  }

  setStatus(QStringLiteral("Configuring console: Epilogue"));
  // The epilogue is left out after a failure or a cancel, so it follows only library passes that
  // ran to their end.
  if (full && m_result.load() == 0 && !m_cancel.load() && !m_terminate.load()) {
    const int r = m_protocol->prepareForBulkTransfer(!fromConsole, false, false);
    if (r != 0 && m_result.load() == 0) m_result.store(r);
  }
  setStatus(QString());
  if (m_result.load() == 0 && !m_cancel.load()) {
    {
      std::lock_guard<std::recursive_mutex> g(m_mutex);
      // The steps counted on the way need not add up to the total, so success sets the display to
      // full.
      m_done = m_total;
    }
    updateTimer();
  }
  if (m_cancel.load() && m_result.load() == 0) m_result.store(kResultCancelled);
  // Entries the model refused did not stop the transfer; they fail it now.
  if (m_result.load() == 0 && !refused().isEmpty()) m_result.store(kResultEntriesRefused);
  if (hub) hub->resume();
}

// Transfers one local index; false ends the row (the task failed or stopped).
bool TBulkTaskThread::runEntry(TBulkCategoryTable* table, int categoryIndex, int rowIndex, int i,
                               int pass, unsigned char*, int) {
  TMemAPI* server = m_protocol->server();
  TLibraryInfo* cat = table->ordered().at(categoryIndex);
  const TIndexRange& firstRow = cat->ranges[0];
  (void)rowIndex;
  const bool full = m_desc == nullptr;
  const bool fromConsole = m_flags & kFromConsole;
  const QChar letter = cat->letter;
  const char l = char(letter.toLatin1());
  const uint8_t dev = uint8_t(server->deviceNumber());
  const int timeout = m_protocol->timing().requestTimeoutMs;
  const int pause = m_protocol->timing().pauseMs;
  setStatus(cat->name);
  // Three numbers for one entry: i is the local index used with the model, w the number in bulk
  // messages and j the number in the protect and clear messages.
  const int w = wireFromLocal(letter, i);
  const int j = server->convertIndexToParamChng(cat->number, (unsigned short)i);

  // Keeps an earlier code if there is one, tells the handler and returns false, so that the caller
  // can end the row with it. run then stops the other rows as well.
  auto fail = [this](int code) {
    if (m_result.load() == 0) m_result.store(code);
    if (m_handler) m_handler->MPAbort(nullptr, code);
    return false;
  };
  auto write = [&](const uint8_t* m, int n) { return server->writeMidi(m, n); };

  // In a full transfer the index table goes ahead of the category's entries, so it is tied to the
  // first index of the first row. From the console it is requested and awaited; to the console it
  // is posted in pass 1 only.
  if (letterHasIndexTable(letter) && full && i == firstRow.first) {
    if (fromConsole) {
      uint8_t req[8];
      const int n = NS_SysEx::buildIndexTableRequest(req, dev, cat->position);
      auto waiter = m_protocol->installWaiter(cat->position, 0, 0,
                                              TParamChangeResponeHandler::kModeIndexTable);
      const int r = waiter->wait(server, req, n, timeout, m_protocol->clock());
      m_protocol->removeWaiter(waiter);
      if (r != 0) return fail(r);
    } else if (pass == 1) {
      m_protocol->postSetLibIndexTable(letter == QLatin1Char('m') ? 0 : 11);
      sleepMs(pause);
    }
  }

  // Pass 0 reads from the console in both directions, so entry zero is not sent even when the
  // transfer goes to the console.
  if (pass == 0 || fromConsole) {
    {
      std::lock_guard<std::recursive_mutex> g(server->mutex());
      // Leftovers of an earlier answer must be gone before the request is sent, or its chunks
      // would be joined to them.
      cat->resetAssembly();
      cat->clearHeld();
    }
    uint8_t req[16];
    const int n = NS_SysEx::buildBulkRequestMsg(req, dev, l, w);
    auto waiter = m_protocol->installWaiter(int(letter.unicode()), w, 0,
                                            TParamChangeResponeHandler::kModeBulk);
    int r = waiter->wait(server, req, n, timeout, m_protocol->clock());
    m_protocol->removeWaiter(waiter);
    // The waiter's success does not yet mean that the entry is in the model: the answer may be
    // held back, and awaitHeld returns 0 only when that is settled.
    if (r == 0) r = awaitHeld(cat, i, w);
    if (r == 0) return true;
    {
      // Chunks of this answer may still come: they must not join the next one.
      const qint64 now = m_protocol->clock()->nowMs();
      std::lock_guard<std::recursive_mutex> g(server->mutex());
      cat->abandonAnswer(w, now, m_protocol->timing().settleMs);
    }
    // A cancel is no failure: it ends the row without MPAbort, and run supplies the code. A
    // timeout fails the whole task.
    return r == kResultCancelled ? false : fail(r);
  }

  // To the console.
  bool current;
  int first, second;
  cat->arguments(i, current, first, second);
  const unsigned size =
      cat->accessor ? cat->accessor->getDataInfo(current, ushort(first), ushort(second)) : 0;
  // At least one byte, so that the vector has storage even for an entry without data.
  std::vector<uint8_t> data(size > 0 ? size : 1);
  unsigned length = size;
  if (size > 0) {
    const int st = cat->accessor->getData(current, ushort(first), ushort(second), data.data(),
                                          length, 0, true);
    if (st != 0) return fail(st);
    // The dump reads length bytes from the buffer, so the length must not exceed what was
    // allocated.
    if (length > size) length = size;
  }
  if (letterHasIndexTable(letter) && w <= 255) {
    uint8_t m[12];
    const int n = NS_SysEx::buildProtectOff(m, dev, cat->position, j);
    if (!write(m, n)) return fail(kResultWriteFailed);
    // The protect-off message gets its own pause, so that it does not run straight into the first
    // chunk.
    sleepMs(pause);
  }
  if (length > 0) {
    const QList<QByteArray> chunks = NS_SysEx::buildBulkDump(dev, l, w, data.data(), int(length));
    // Each chunk is a progress step of its own: a dump of three chunks adds 3 to the total here
    // and 1 to the done count after each write.
    addTotal(chunks.size());
    for (const QByteArray& c : chunks) {
      // Tested before each chunk, so a cancel stops between two messages and never inside one.
      if (m_cancel.load() || m_terminate.load()) return false;
      if (!write(reinterpret_cast<const uint8_t*>(c.constData()), c.size()))
        return fail(kResultWriteFailed);
      addDone(1);
      updateTimer();
      // Leaves the console the configured time between chunks; the sleep ends early on a cancel.
      sleepMs(int(server->sysExInterval()));
    }
  } else if (cat->position < 0x80) {
    // The library clear with the full entry number (hi, lo), so that entries
    // of 128 and above clear themselves and not another entry.
    uint8_t m[12];
    // No data for this entry, so the console's entry is cleared. Categories at position 0x80 and
    // above send nothing here and still succeed.
    const int n = NS_SysEx::buildLibraryClear(m, dev, cat->position, j);
    if (!write(m, n)) return fail(kResultWriteFailed);
    sleepMs(pause);
  }
  return true;
}

// --------------------------------------------------- prologue, epilogue

int TConsoleProtocol::prepareForBulkTransfer(bool toConsole, bool prologue, bool countOnly) {
  // Tested before countOnly, so even the bare count needs a transport.
  if (!m_server->transport()) return kResultWriteFailed;
  const TSyncListRow* rows = prologue ? kSyncPrologue : kSyncEpilogue;
  const int count = prologue ? 55 : 27;
  if (countOnly) return count;
  // The prologue is requested from the console in both directions. Only the epilogue of a transfer
  // to the console sends values.
  const bool request = prologue || !toConsole;
  const uint8_t dev = device();
  for (int k = 0; k < count; ++k) {
    const TSyncListRow& row = rows[k];
    TBulkTaskThread* task;
    {
      std::lock_guard<std::recursive_mutex> g(m_server->mutex());
      // Null when no bulk task is running; the list then runs without progress and cannot be
      // stopped on the way.
      task = m_bulkTask;
    }
    if (task) {
      task->addDone(1);
      task->updateTimer();
      // After a cancel the result can still be 0, so run tests m_cancel itself and does not rely
      // on this return value.
      if (task->stopped()) return task->result();
    }
    const int P = row.param == -1 ? m_server->getNumParams(unsigned(row.element)) : 1;
    const int C = row.channel == -1 ? m_server->getNumChannels(unsigned(row.element)) : 1;
    // A message can run over all parameters or all channels, not both, and counts have to fit 1 to
    // 127. Rows outside these limits are passed over without an error.
    if (P < 1 || P > 127 || C < 1 || C > 127 || (P > 1 && C > 1)) continue;
    NS_LookupUtility::element_s addr;
    if (!m_server->getLibBaseInfo(unsigned(row.element), 0, addr)) continue;
    // 0x7F is the wildcard on the wire. The row (kBackupEffect, 2, -1) asks for parameter 2 of all
    // channels, and one answer with the same wildcard releases the waiter.
    const int pw = row.param == -1 ? 0x7F : row.param;
    const int cw = row.channel == -1 ? 0x7F : row.channel;
    if (request) {
      uint8_t m[12];
      const int n = NS_SysEx::buildParamRequest(m, dev, addr.kind, addr.index, pw, cw);
      auto waiter = installWaiter(row.element, pw, cw, TParamChangeResponeHandler::kModeParam);
      const int r = waiter->wait(m_server, m, n, m_timing.requestTimeoutMs, clock());
      removeWaiter(waiter);
      if (r != 0) return r;
    } else {
      QList<int> values;
      // P or C is 1 here, so the two loops give one plain run, ordered by parameter or by channel.
      for (int p = 0; p < P; ++p)
        for (int c = 0; c < C; ++c)
          values << m_server->getIndParam(unsigned(row.element),
                                          unsigned(row.param == -1 ? p : row.param),
                                          row.channel == -1 ? c : row.channel);
      const QByteArray m =
          NS_SysEx::buildParamChangeRun(dev, addr.kind, addr.index, pw, cw, values);
      if (!writeMidi(reinterpret_cast<const uint8_t*>(m.constData()), m.size()))
        return kResultWriteFailed;
    }
  }
  return 0;
}

// ------------------------------------------------------------ the entries

int TConsoleProtocol::sync(bool fromConsole, bool allLibs, IMPClientProgressHandler* handler,
                           TSelectiveDesc* desc) {
  // One transfer at a time. This method takes over desc: it deletes it when it refuses to start,
  // and otherwise the task's destructor does.
  std::lock_guard<std::recursive_mutex> bulk(m_bulkMutex);
  if (!m_server->transport() || m_shutdown.load()) {
    delete desc;
    return m_shutdown.load() ? kResultCancelled : kResultNoOutput;
  }
  libMapper(true);
  auto* task = new TBulkTaskThread(this, handler,
                                   (fromConsole ? unsigned(TBulkTaskThread::kFromConsole) : 0u) |
                                       (allLibs ? unsigned(TBulkTaskThread::kAllLibs) : 0u),
                                   desc);
  {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    // Published before the thread starts, so that a cancel from another thread can find the task
    // and prepareForBulkTransfer can report to it.
    m_bulkTask = task;
  }
  // Picks up a cancel that came while the job was active but no task existed yet. The task then
  // starts with the flag set, skips the entries and ends as cancelled.
  if (m_cancelPending.exchange(false)) task->terminate(kResultCancelled);
  task->start();
  task->join();
  const int r = task->result();
  {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    // Taken back under the mutex before the delete, so that terminateBulkTask cannot reach a
    // deleted task. The refused entries are copied out because the message text needs them later.
    m_bulkTask = nullptr;
    m_lastRefused = task->refused();
  }
  delete task;
  return r;
}

int TConsoleProtocol::syncPcWithConsole(bool allLibs, IMPClientProgressHandler* handler,
                                        TSelectiveDesc* desc) {
  m_server->killUndo();
  const int r = sync(true, allLibs, handler, desc);
  // Also after a failure, since entries received before it have already changed the model.
  refreshWindows();
  return r;
}

int TConsoleProtocol::syncConsoleWithPc(bool allLibs, IMPClientProgressHandler* handler,
                                        TSelectiveDesc* desc) {
  return sync(false, allLibs, handler, desc);
}

bool TConsoleProtocol::bulkTaskRunning() const {
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  return m_bulkTask != nullptr;
}

void TConsoleProtocol::terminateBulkTask(int code) {
  bool acted = false;
  {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    // A running task is told directly. Between the start of a job and the creation of its task
    // only a cancel is remembered, for sync to pick up; other codes have no effect then.
    if (m_bulkTask)
      acted = m_bulkTask->terminate(code);
    else if (m_jobActive.load() && code == kResultCancelled)
      m_cancelPending.store(true);
  }
  // Outside the server mutex, because releasing the waiter can block for a moment on the waiter's
  // own lock.
  if (acted) releaseAnyWaiter(code);
}

void TConsoleProtocol::cancelSyncrohnization() { terminateBulkTask(kResultCancelled); }

IShellProgress* TConsoleProtocol::progressDialog() const { return m_dialog; }

TRefusedEntries TConsoleProtocol::lastRefused() const {
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  return m_lastRefused;
}

int TConsoleProtocol::spawnSyncJob(bool toConsole, bool allLibs, TSelectiveDesc* desc) {
  {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    // The test and the setting of m_jobActive share one locked section, so two callers cannot both
    // start a job. In every outcome desc is taken over: queued, deleted or passed on to sync.
    if (m_bulkTask || m_jobActive.load()) {
      // Only a selective read from the console can wait in the queue, which
      // runs from the console; anything else is refused.
      if (!toConsole && desc) {
        pushSelectiveDesc(desc);
        return 0;
      }
      delete desc;
      return kResultBusy;
    }
    m_jobActive.store(true);
  }
  IShellDialogs* dialogs = m_server->services().dialogs;
  IShellProgress* dialog = nullptr;
  // The dialog needs the main thread, a running application and a shell that supplies dialogs.
  if (mainThreadRunning() && QCoreApplication::instance() && dialogs)
    dialog = dialogs->createSyncProgress(
        dialogs->dialogParent(),
        m_server->componentName() + QCoreApplication::translate("TMemAPI", " - Synchronization..."),
        [this](int code) { terminateBulkTask(code); });
  if (!dialog) {
    // No GUI thread or no shell to show progress: run the job here.
    const int r = toConsole ? syncConsoleWithPc(allLibs, nullptr, desc)
                            : syncPcWithConsole(allLibs, nullptr, desc);
    m_jobActive.store(false);
    // A cancel that no task picked up must not stop the next job.
    m_cancelPending.store(false);
    return r;
  }
  m_dialog = dialog;
  std::atomic<int> jobResult{0};
  // The transfer runs on its own thread while exec keeps the main thread's events going. The
  // references to locals stay valid because the join comes before this method returns.
  std::thread job([&] {
    const int r = toConsole ? syncConsoleWithPc(allLibs, dialog, desc)
                            : syncPcWithConsole(allLibs, dialog, desc);
    jobResult.store(r);
    // The dialog belongs to the main thread, so the worker posts an event whose bridge finishes it
    // there.
    TMarshallEvent::post(m_server, new TMarshallEvent(m_server, &bridgeJobFinished));
  });
  dialog->exec();
  const bool cancelled = dialog->wasCanceled();
  // After a cancel the worker may still be busy; it has to be told before the join. If the
  // callback has already done so, the second call changes nothing.
  if (cancelled) terminateBulkTask(kResultCancelled);
  job.join();
  int r = jobResult.load();
  // A cancel that came too late to stop the transfer is still reported as one.
  if (r == 0 && cancelled) r = kResultCancelled;
  m_jobActive.store(false);
  m_cancelPending.store(false);
  m_dialog = nullptr;
  // If the user closed the dialog, the finish event may still be queued. It is delivered now,
  // while m_dialog is null and it has no effect; later it could finish the dialog of the next job.
  QCoreApplication::sendPostedEvents(m_server);
  dialog->release();
  return r;
}

int TConsoleProtocol::selectiveSync(bool toConsole, TSelectiveDesc* desc) {
  // allLibs is set so that the row flags do not filter out entries that the description marks.
  return spawnSyncJob(toConsole, true, desc);
}

int TConsoleProtocol::syncCurrentData(bool toConsole, int kind, unsigned short module,
                                      unsigned short channel, bool flag) {
  // A description with a single marked entry, for example index 5 under one category letter;
  // ownership passes to selectiveSync.
  auto* desc = new TSelectiveDesc;
  (*desc)[getBulkCategoryID(kind)][getIndexForCurrentDataBulk(kind, module, channel, flag)] = true;
  return selectiveSync(toConsole, desc);
}

void TConsoleProtocol::askUser2sync() {
  if (!mainThreadRunning()) {
    TMarshallEvent::post(m_server, new TMarshallEvent(m_server, &bridgeAskUser));
    return;
  }
  IShellDialogs* dialogs = m_server->services().dialogs;
  // The dialogs run their own event loops, in which another posted question can arrive. The
  // counter keeps it from opening a second dialog on top.
  if (m_syncReentry > 0 || !dialogs || !m_server->actionPossible()) return;
  ++m_syncReentry;
  const QString title =
      m_server->componentName() + QCoreApplication::translate("TMemAPI", " - Synchronization");
  QWidget* parent = dialogs->dialogParent();
  bool toConsole = false, allLibs = false;
  if (dialogs->synchronizationDialog(parent, title, &toConsole, &allLibs)) {
    const int r = spawnSyncJob(toConsole, allLibs, nullptr);
    const QString text = syncFailureText(r, lastRefused());
    if (!text.isEmpty())
      dialogs->message(parent, IShellDialogs::kBoxWarning, title, text);
    else if (r == 0 && m_server->services().windows)
      m_server->services().windows->synchronisationSucceeded();
    // The argument is ignored; the call sends the cached hold setting to the meter elements again
    // and marks them for redrawing, whatever the result was.
    if (m_meterHub) m_meterHub->handlePeakHoldChanged(0);
  }
  --m_syncReentry;
}
