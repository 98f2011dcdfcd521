/*
 * Carries the server's side of the console traffic that is not reading or bulk transfer: online
 * state, outgoing requests and functions, entry access by library kind, and the queue of deferred
 * re-synchronisations. Model data is read under the server mutex into a local buffer, and the
 * message is built and written after that lock is released. Kind 11 is the automix and is reached
 * through automixOps(); other kinds index the model's library table. Work that belongs to the main
 * thread posts itself there as an event and runs again on arrival. Descriptions pushed to the
 * queue start the resync timer, and externStoreProcess() later takes one and synchronises it from
 * the console.
 */
#include "protocol/SysExProtocol.h"

#include <QTimer>
#include <QtDebug>
#include <cstring>

#include "model/ElementIds.h"
#include "model/Library.h"
#include "model/MixerMemory.h"
#include "model/NameTable.h"
#include "model/SceneMemoryBase.h"
#include "protocol/BulkCategories.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "protocol/MeterHub.h"
#include "server/StoreSeams.h"
#include "server/ServerWiring.h"
#include "protocol/SyncTask.h"
#include "protocol/SysExMessages.h"
#include "server/Utilities.h"

namespace {

// Posted events look the protocol up when they are delivered instead of carrying its pointer. A
// receiver that is no TMemAPI, is terminating, or has another protocol yields null, and the bridge
// functions below then do nothing.
TConsoleProtocol* protocolOf(QObject* r) {
  auto* s = qobject_cast<TMemAPI*>(r);
  return s && !s->isTerminating() ? TConsoleProtocol::of(s) : nullptr;
}

void bridgeHardOnline(QObject* r) {
  if (TConsoleProtocol* p = protocolOf(r)) p->setHardOnline();
}

void bridgeHardOffline(QObject* r) {
  if (TConsoleProtocol* p = protocolOf(r)) p->setHardOffline();
}

void bridgeRestartResyncTimer(QObject* r) {
  if (TConsoleProtocol* p = protocolOf(r))
    if (QTimer* t = p->resyncTimer()) {
      // Each posted push begins the full delay again with the timing now in force: at 3000 ms,
      // pushes handled at 0 and 2 s put the expiry at 5 s.
      t->stop();
      t->start(p->timing().resyncDelayMs);
    }
}

void bridgeRefresh(QObject* r) {
  if (TConsoleProtocol* p = protocolOf(r)) p->refreshWindows();
}

}  // namespace

// ------------------------------------------------------------- lifecycle

IServerProtocol* TConsoleProtocol::create(TMemAPI* server) { return new TConsoleProtocol(server); }

// Null for a null server, for a server without a protocol, and for one whose protocol is another
// implementation of the interface.
TConsoleProtocol* TConsoleProtocol::of(const TMemAPI* server) {
  return server ? dynamic_cast<TConsoleProtocol*>(server->protocol()) : nullptr;
}

// Without a model m_sceneOps stays null, so users of sceneOps() have to test it, as the patch link
// and index table code does.
TConsoleProtocol::TConsoleProtocol(TMemAPI* server) : QObject(nullptr), m_server(server) {
  // The scene memory's operations: the record's factory's, else the real
  // scene memory's (none when library 0 is not the scene stores' own).
  if (server->memory()) {
    auto* scenes = static_cast<CSceneMemoryBase*>(server->memory()->GetLibraryTable()[kLibScene]);
    const SceneStoreOpsFactory f = server->services().sceneStoreOps;
    m_sceneOps.reset(f ? f(scenes) : srv_NewSceneStoreOps(scenes));
  }
  m_meterHub = new TMeterObserverProxy(server);
}

// The order matters: shutdown() waits out a running synchronisation before the queue, the category
// table and the meter hub go. The heartbeat timer is a child object and is deleted by QObject.
TConsoleProtocol::~TConsoleProtocol() {
  shutdown();
  resetQueue();
  delete m_categories;
  delete m_meterHub;
}

void TConsoleProtocol::shutdown() {
  // Set before the cancel: externStoreProcess() tests this flag after taking a description, and
  // then deletes it instead of starting a new synchronisation.
  m_shutdown.store(true);
  terminateBulkTask(kResultCancelled);
  // sync() owns the task and joins it; taking the bulk mutex waits it out.
  std::lock_guard<std::recursive_mutex> g(m_bulkMutex);
  // A QTimer may be stopped only from its own thread, so a shutdown on another thread leaves it
  // alone.
  if (m_heartbeatTimer && mainThreadRunning()) m_heartbeatTimer->stop();
}

bool TConsoleProtocol::meterState() const { return m_meterHub && m_meterHub->state(); }

void TConsoleProtocol::setMeterState(bool on) {
  if (m_meterHub) m_meterHub->setState(on);
}

void TConsoleProtocol::reqMeterData(bool on, TMemProxyBasic* observer, unsigned element,
                                    unsigned parameter, int channel) {
  if (m_meterHub) m_meterHub->reqMeterData(on, observer, element, parameter, channel);
}

// The result is borrowed, not owned. It is null when there is no automix library or it does not
// implement this interface, so callers test it.
IAutomixProtocolOps* TConsoleProtocol::automixOps() const {
  return dynamic_cast<IAutomixProtocolOps*>(m_server->automixLibrary());
}

// The server mutex keeps two threads from both building the table on first use. The table stays
// owned by this object until its destructor.
TBulkCategoryTable* TConsoleProtocol::libMapper(bool reset) {
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  if (!m_categories) m_categories = new TBulkCategoryTable(m_server);
  if (reset) m_categories->resetAssemblies();
  return m_categories;
}

uint8_t TConsoleProtocol::device() const { return uint8_t(m_server->deviceNumber()); }

bool TConsoleProtocol::writeMidi(const uint8_t* bytes, int length) const {
  return m_server->writeMidi(bytes, length);
}

void TConsoleProtocol::refreshWindows() {
  if (m_server->isTerminating()) return;
  if (!mainThreadRunning()) {
    TMarshallEvent::post(m_server, new TMarshallEvent(m_server, &bridgeRefresh));
    return;
  }
  if (IShellWindows* windows = m_server->services().windows) windows->refreshAllWindows();
}

// ---------------------------------------------------------- online state

QTimer* TConsoleProtocol::hardOnlineTimer() {
  // Built on first use; setHardOnline() gets here only on the main thread, so the timer lives
  // there. Single shot means one silence gives one call of setHardOffline(). With the default
  // 10000 ms, signs of life at 0 and 4 s and none after lead to offline at 14 s.
  if (!m_heartbeatTimer) {
    m_heartbeatTimer = new QTimer(this);
    m_heartbeatTimer->setSingleShot(true);
    connect(m_heartbeatTimer, &QTimer::timeout, this, &TConsoleProtocol::setHardOffline);
  }
  return m_heartbeatTimer;
}

void TConsoleProtocol::setHardOnline() {
  if (!mainThreadRunning()) {
    TMarshallEvent::post(m_server, new TMarshallEvent(m_server, &bridgeHardOnline));
    return;
  }
  QTimer* t = hardOnlineTimer();
  // Stopped before the termination test, so that a terminating server is not left with a running
  // timeout.
  t->stop();
  if (m_server->isTerminating()) return;
  emit m_server->mixerOnline();
  t->start(m_timing.heartbeatTimeoutMs);
  // Blinking buttons read the shared blink timer: it runs once the console is heard.
  QTimer* blink = m_server->blinkingTimer();
  if (!blink->isActive()) blink->start();
  // Only the change from absent to present is broadcast; later heartbeats just restart the
  // timeout. The flag is set before the broadcast because onlineStateBroadcast() reads
  // consolePresent() back.
  if (!m_server->consolePresent()) {
    m_server->setConsolePresent(true);
    m_server->broadcastOnlineStateTransition();
  }
}

void TConsoleProtocol::setHardOffline() {
  if (!mainThreadRunning()) {
    TMarshallEvent::post(m_server, new TMarshallEvent(m_server, &bridgeHardOffline));
    return;
  }
  // Does nothing when the console is already marked absent, so a repeated call causes no second
  // broadcast.
  if (m_server->consolePresent()) {
    m_server->setConsolePresent(false);
    m_server->broadcastOnlineStateTransition();
  }
}

void TConsoleProtocol::onlineStateBroadcast(bool online) {
  if (online) {
    reqAutomixSeqStatus();
    reqSampleFreq();
  }
  // The automix is told on both transitions, with the state worked out again from the switch and
  // the console's presence, whereas the two requests above go out only when online.
  if (IAutomixProtocolOps* a = automixOps())
    a->SetOnLine(m_server->onlineSwitch() && m_server->consolePresent());
}

void TConsoleProtocol::reqAutomixSeqStatus() { postParamRequest(elem::kAutomixInfo, 0, 0); }
void TConsoleProtocol::reqSampleFreq() { postParamRequest(elem::kBackupCurrentFs, 0, 0); }

void TConsoleProtocol::setupSampleFreq() {
  // With the console connected, its answer to reqSampleFreq() is the source of this value. Only
  // otherwise is it derived from the setup parameter, where anything outside 0-3 becomes 1, and
  // stored with ePostNone.
  if (m_server->onlineSwitch() && m_server->consolePresent()) return;
  int v = m_server->getIndParamDirectMemAPI(elem::kSetupDIOParam, 0, 0);
  if (v < 0 || v > 3) v = 1;
  m_server->setIndParam(elem::kBackupCurrentFs, 0, 0, v, m_server->dirtyAllWOsmFlags(), ePostNone);
}

void TConsoleProtocol::setSysexInterval(int ms) {
  // The range test comes before the cast, since a negative value would turn into a huge unsigned
  // one.
  if (ms >= 0 && ms <= 300) m_server->setSysExInterval(unsigned(ms));
}

void TConsoleProtocol::toggleOnlineState() { m_server->setOnline(!m_server->onlineSwitch()); }

bool TConsoleProtocol::onlineOfflineStatus() const { return m_server->onlineSwitch(); }

bool TConsoleProtocol::connectOnlineOfflineMenuItem(QObject* receiver, const char* slot) {
  // The connection is resolved by signature text at run time, so slot must come from the SLOT()
  // macro. The result is false for a null argument or a slot that Qt cannot find.
  return receiver && slot && connect(m_server, SIGNAL(onlineChanged(bool)), receiver, slot);
}

// ------------------------------------------------------ messages outward

void TConsoleProtocol::postParamRequest(int element, int param, int channel) {
  NS_LookupUtility::element_s addr;
  // The sign is tested before the cast to unsigned. An element the server cannot resolve to a kind
  // and an index within it sends nothing.
  if (element < 0 || !m_server->getLibBaseInfo(unsigned(element), unsigned(param), addr)) return;
  uint8_t m[12];
  const int n = NS_SysEx::buildParamRequest(m, device(), addr.kind, addr.index, param, channel);
  writeMidi(m, n);
}

// Sends one library function for an entry, with operands that depend on the code. The result is 0
// in every case, including those where nothing is sent, so it does not tell whether a message went
// out.
int TConsoleProtocol::postFunctionRequest(int kind, unsigned short module, unsigned short channel,
                                          unsigned short entry, unsigned short code) {
  using namespace NS_SysEx;
  if (code == LibFuncSort) return 0;
  const int position = libraryPosition(code, kind);
  // A negative position means that this function does not exist for this kind.
  if (position < 0) return 0;
  const int j = m_server->convertIndexToParamChng(kind, entry);
  uint8_t ops[16] = {};
  int nops = 0;
  {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    CMixerMemory* root = m_server->memory();
    // Kind 11 has no slot in the library table, so lib stays null for it and the automix
    // operations are used instead.
    CLibraryBase* lib = kind != 11 && root && kind >= 0 && kind < int(CMixerMemory::kNumLibraries)
                            ? root->GetLibraryTable()[kind]
                            : nullptr;
    IAutomixProtocolOps* amx = kind == 11 ? automixOps() : nullptr;
    switch (code) {
      case LibFuncRecall:
      case LibFuncStore: {
        // The target travels as two 7-bit halves, high one first: 300 becomes 2 and 44, since 2 *
        // 128 + 44 = 300.
        const int t = m_server->convertChToParamChng(kind, module, channel);
        ops[0] = uint8_t((t >> 7) & 0x7F);
        ops[1] = uint8_t(t & 0x7F);
        nops = 2;
        break;
      }
      case LibFuncTitle: {
        char title[40] = {};
        if (amx)
          amx->GetTitle(entry, title);
        else if (lib)
          lib->GetTitle(entry, title);
        else
          return 0;
        // A SysEx body carries seven bits per byte.
        for (int k = 0; k < 16; ++k) ops[k] = uint8_t(title[k] & 0x7F);
        // All 16 bytes are sent whatever the title's length. The buffer starts zeroed, so bytes
        // GetTitle() does not write go out as 0.
        nops = 16;
        break;
      }
      case LibFuncClear:
        break;
      case LibFuncProtect: {
        bool on = false;
        if (amx)
          on = amx->GetProtect(entry);
        else if (lib)
          on = lib->GetProtect(entry) != 0;
        ops[0] = 0;
        ops[1] = on ? 1 : 0;
        nops = 2;
        break;
      }
      case LibFuncPatchLink: {
        ISceneStoreOps* s = sceneOps();
        uint16_t in = 0, out = 0;
        if (!s || s->getInPatch(entry, &in) != kMemNoError ||
            s->getOutPatch(entry, &out) != kMemNoError)
          return 0;
        // Patch numbers are split at bit 7, and the high byte keeps a single bit, which covers
        // 0-255: 200 becomes 1 and 72.
        ops[0] = uint8_t((in >> 7) & 1);
        ops[1] = uint8_t(in & 0x7F);
        ops[2] = uint8_t((out >> 7) & 1);
        ops[3] = uint8_t(out & 0x7F);
        nops = 4;
        break;
      }
      default:
        return 0;
    }
  }
  // Room for the longest case: ten bytes of frame, as in the library clear, plus the 16 of a title
  // make 26.
  uint8_t m[32];
  const int n = buildFunction(m, device(), code, position, j, ops, nops);
  writeMidi(m, n);
  return 0;
}

// Only the scene library (0) and the automix (11) have an index table to send here. The buffer is
// sized first, then filled under the same lock, so the size still fits the contents. If the table
// cannot be read nothing is sent, and the result is 0 all the same.
int TConsoleProtocol::postSetLibIndexTable(int kind) {
  QByteArray table;
  {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    if (kind == 0) {
      ISceneStoreOps* s = sceneOps();
      if (!s) return 0;
      table.resize(int(s->indexTableSize()));
      if (s->getIndexTable(reinterpret_cast<uint8_t*>(table.data())) != kMemNoError) return 0;
    } else if (kind == 11) {
      IAutomixProtocolOps* a = automixOps();
      if (!a) return 0;
      table.resize(int(a->GetLibIndexTableSize()));
      if (a->GetLibIndexTable(reinterpret_cast<uint8_t*>(table.data())) != kMemNoError) return 0;
    } else {
      return 0;
    }
  }
  const QByteArray m =
      NS_SysEx::buildIndexTable(device(), kind == 0 ? 0 : 11,
                                reinterpret_cast<const uint8_t*>(table.constData()), table.size());
  writeMidi(reinterpret_cast<const uint8_t*>(m.constData()), m.size());
  return 0;
}

int TConsoleProtocol::postPairMessage(int element, unsigned short first, unsigned short second,
                                      unsigned char mode) {
  // Pairs of the five elements share one number range on the wire, 128 numbers for each element.
  // Element 51 with channels 3 and 4 goes out as 259 and 260; another element sends nothing.
  int base;
  switch (element) {
    case 23:
      base = 0;
      break;
    case 38:
      base = 128;
      break;
    case 51:
      base = 256;
      break;
    case 64:
      base = 384;
      break;
    case 74:
      base = 512;
      break;
    default:
      return 0;
  }
  uint8_t m[12];
  const int n = NS_SysEx::buildPair(m, device(), mode, first + base, second + base);
  writeMidi(m, n);
  return 0;
}

// ----------------------------------------------------------- entry access

namespace {
// Callers hold the server mutex and have dealt with kind 11 before. Null stands for no model or a
// kind outside the table, and callers turn it into kMemNotAvailable or false.
CLibraryBase* libraryOf(TMemAPI* server, int kind) {
  CMixerMemory* root = server->memory();
  if (!root || kind < 0 || kind >= int(CMixerMemory::kNumLibraries)) return nullptr;
  return root->GetLibraryTable()[kind];
}
}  // namespace

// ------------------------------------------------------- patch presets

void TConsoleProtocol::inPatchAutoSetup() {
  // Input patch of the 40 input channels: 1-16, 41-48, 25-32, then the
  // digital and two-track inputs.
  static const int kPorts[40] = {1,  2,  3,  4,  5,   6,   7,   8,   9,   10,  11,  12, 13, 14,
                                 15, 16, 41, 42, 43,  44,  45,  46,  47,  48,  25,  26, 27, 28,
                                 29, 30, 31, 32, 121, 122, 129, 130, 137, 138, 139, 140};
  // Held over all 40 writes, so a thread that takes the server mutex does not see the patch half
  // set.
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  for (int c = 0; c < 40; ++c)
    m_server->setIndParam(elem::kChannelInput, 0, c, kPorts[c], m_server->dirtyAllFlags(),
                          ePostSend);
}

void TConsoleProtocol::outPatchAutoSetup() {
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  const unsigned mask = m_server->dirtyAllFlags();
  // Slot outputs repeat 1-8 in both halves of a slot: p = 1 and p = 9 both give 2. The omni
  // outputs then get 9-12 and the digital two-track outputs 29 and 30.
  for (int c = 0; c < 2; ++c)
    for (int p = 0; p < 16; ++p)
      m_server->setIndParam(elem::kSlotOutput, p, c, (p & 7) + 1, mask, ePostSend);
  for (int c = 0; c < 4; ++c)
    m_server->setIndParam(elem::kOmniOutput, 0, c, 9 + c, mask, ePostSend);
  for (int c = 0; c < 2; ++c)
    m_server->setIndParam(elem::kDigital2trOut, 0, c, 29 + c, mask, ePostSend);
}

// Returns the library's or the automix's own status, or kMemNotAvailable when the kind has no
// store behind it. The mutex is held for the whole copy.
int TConsoleProtocol::getData(int kind, unsigned short entry, void* buffer, unsigned int length) {
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  if (kind == 11) {
    IAutomixProtocolOps* a = automixOps();
    return a ? a->GetData(entry, buffer, length) : MemStatus(kMemNotAvailable);
  }
  CLibraryBase* lib = libraryOf(m_server, kind);
  return lib ? lib->GetData(entry, buffer, length) : MemStatus(kMemNotAvailable);
}

// The arguments serve the two stores differently: the automix ignores mask and takes b as a flag
// that is true for 0, while the libraries take mask and ignore b. Both receive a.
int TConsoleProtocol::setData(int kind, unsigned short entry, const void* data, unsigned int length,
                              unsigned int mask, unsigned char a, unsigned char b) {
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  m_server->setModified(true);
  if (kind == 11) {
    IAutomixProtocolOps* amx = automixOps();
    return amx ? amx->SetData(entry, data, length, b == 0, a) : MemStatus(kMemNotAvailable);
  }
  CLibraryBase* lib = libraryOf(m_server, kind);
  return lib ? lib->SetData(entry, data, length, mask, a) : MemStatus(kMemNotAvailable);
}

// Takes the protection off first and clears only if that succeeded; otherwise the status of the
// failed step is returned and the contents are left as they are.
int TConsoleProtocol::clear(int kind, unsigned short entry, unsigned int mask) {
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  if (kind == 11) {
    IAutomixProtocolOps* amx = automixOps();
    if (!amx) return kMemNotAvailable;
    const int st = amx->SetProtect(entry, false);
    return st != kMemNoError ? st : amx->Clear(entry);
  }
  CLibraryBase* lib = libraryOf(m_server, kind);
  if (!lib) return kMemNotAvailable;
  const int st = lib->SetProtect(entry, 0, mask);
  return st != kMemNoError ? st : lib->Clear(entry, mask);
}

bool TConsoleProtocol::hasValidData(int kind, unsigned short entry) {
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  if (kind == 11) {
    IAutomixProtocolOps* amx = automixOps();
    return amx && amx->HasValidData(entry);
  }
  CLibraryBase* lib = libraryOf(m_server, kind);
  // IsReady() is asked first, so an unready library counts as having no valid data and its entries
  // are not examined.
  return lib && lib->IsReady() && lib->HasValidData(entry);
}

// ------------------------------------------------------ selective queue

void TConsoleProtocol::pushSelectiveGroupElement(int kind, int entry) {
  if (m_server->isTerminating()) return;
  std::lock_guard<std::recursive_mutex> g(m_queueMutex);
  // Adds the entry to the newest waiting description, so entries stored in quick succession share
  // one synchronisation. A repeated entry just sets the same mark again. The timer is not
  // restarted on this path; it runs on from the push of that description.
  if (!m_queue.empty()) {
    (*m_queue.back())[getBulkCategoryID(kind)][entry] = true;
    return;
  }
  auto* desc = new TSelectiveDesc;
  (*desc)[getBulkCategoryID(kind)][entry] = true;
  // The queue mutex is still held here and is locked again inside, which works only because it is
  // recursive. Holding it keeps another thread from queueing a second description in between.
  pushSelectiveDesc(desc);
}

void TConsoleProtocol::pushSelectiveDesc(TSelectiveDesc* desc) {
  if (!desc) return;
  {
    std::lock_guard<std::recursive_mutex> g(m_queueMutex);
    m_queue.push_back(desc);
  }
  // The timer is restarted through an event because this may run on a thread that does not own it.
  TMarshallEvent::post(m_server, new TMarshallEvent(m_server, &bridgeRestartResyncTimer));
}

QTimer* TConsoleProtocol::resyncTimer() const { return m_server->resyncTimer(); }

// Takes at most one description per call and synchronises it from the console.
void TConsoleProtocol::externStoreProcess() {
  TSelectiveDesc* desc = nullptr;
  {
    // The server mutex guards m_bulkTask and the queue mutex guards m_queue. Code that needs both
    // must take them in this order, or two threads could block each other.
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    std::lock_guard<std::recursive_mutex> q(m_queueMutex);
    // While a transfer runs, the queue stays untouched and the timer is started again to retry
    // after the delay.
    if (m_bulkTask) {
      if (QTimer* t = resyncTimer()) t->start(m_timing.resyncDelayMs);
      return;
    }
    if (m_queue.empty()) return;
    // This is the description pushSelectiveGroupElement() would still add to. Removing it under
    // the lock ensures that no entry is added once its synchronisation begins.
    desc = m_queue.back();
    m_queue.pop_back();
  }
  // The description has left the queue, so resetQueue() can no longer free it and it has to be
  // deleted here.
  if (m_server->isTerminating() || m_shutdown.load()) {
    delete desc;
    return;
  }
  selectiveSync(false, desc);
  refreshWindows();
}

// Frees the waiting descriptions, which the queue owns. The timer is left as it is: should it
// still expire, externStoreProcess() finds the queue empty and returns.
void TConsoleProtocol::resetQueue() {
  std::lock_guard<std::recursive_mutex> g(m_queueMutex);
  for (TSelectiveDesc* d : m_queue) delete d;
  m_queue.clear();
}

int TConsoleProtocol::queuedDescriptions() const {
  std::lock_guard<std::recursive_mutex> g(m_queueMutex);
  return int(m_queue.size());
}
