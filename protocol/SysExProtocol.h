#pragma once
// The parameter server's side of the console protocol: the read entry and
// what it applies, the online state and heartbeat, library functions and
// index tables towards the console, entry access by library kind, the
// deferred selective re-synchronisation, the request/response waiter and the
// synchronisation task. One object per server (TMemAPI::protocol()).
#include <QByteArray>
#include <QChar>
#include <QList>
#include <QMap>
#include <QPair>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "protocol/ProtocolClock.h"
#include "server/CoreServices.h"
#include "server/MemAPIBasic.h"

class TMemAPI;
class QTimer;
class QProgressDialog;
class QWidget;
class TBulkCategoryTable;
struct TLibraryInfo;
class TBulkTaskThread;
class TMeterObserverProxy;
class ISceneStoreOps;
class IAutomixProtocolOps;
class IMPClientProgressHandler;
class IShellProgress;

// Results of a synchronisation besides 0 and model status codes.
enum : int {
  kResultCancelled = 1223,
  kResultTimeout = 1460,
  kResultNoAutomixRoom = -15,
  kResultWriteFailed = int(0x80000008u),
  kResultNoOutput = int(0x8000FFFFu),
  // The model refused entries received whole from the console (the others
  // were taken).
  kResultEntriesRefused = int(0x8007000Du),
  // A synchronisation asked for while one runs, that cannot be queued.
  kResultBusy = int(0x800700AAu)
};

// Timing of the protocol; tests shorten them.
struct TProtocolTiming {
  int heartbeatTimeoutMs = 10000;
  int requestTimeoutMs = 5000;
  int resyncDelayMs = 3000;
  int pauseMs = 10;  // after index tables, protect-offs and clears
  // After a wait for an entry ended without its whole answer, how long the
  // chunks it still owes may arrive late.
  int settleMs = 5000;
  // The console's MIDI rate in bytes per second: 31,250 baud at ten bits a
  // byte.
  int wireBytesPerSecond = 3125;
  // An answer of that entry taken meanwhile is applied only after this long
  // without a further chunk of the entry: twice the time the largest dump
  // chunk takes on the wire, so that the next chunk of any answer, which
  // needs that long to arrive, always comes within it.
  int quietMs() const;
};

// Entries refused by kind (category name, count), in the order they came.
typedef QList<QPair<QString, int>> TRefusedEntries;
// The failure text of a synchronisation result (empty for 0 and 1223); the
// refused entries name what kResultEntriesRefused refers to.
QString syncFailureText(int result, const TRefusedEntries& refused = TRefusedEntries());

// Waits for one answer of the console. Construction locks its mutex, so an
// answer is recorded only once the request has gone out and the wait began.
class TParamChangeResponeHandler {
 public:
  enum EMode { kModeParam = 0, kModeBulk = 1, kModeIndexTable = 2 };
  TParamChangeResponeHandler(int element, int param, int channel, int mode);
  // Writes the message and waits; 0 answered, 1460 no answer in time,
  // 0x80000008 refused write, or the code a termination passed.
  int wait(TMemAPIBasic* server, const uint8_t* message, int length, int timeoutMs,
           TProtocolClock* clock = TProtocolClock::steady());
  void msgReceived(int code);
  bool expects(int mode, int element, int param, int channel) const {
    return m_mode == mode && m_element == element && m_param == param && m_channel == channel;
  }
  int mode() const { return m_mode; }

 private:
  const int m_element, m_param, m_channel, m_mode;
  std::mutex m_mutex;
  std::unique_lock<std::mutex> m_lock;
  std::condition_variable m_cv;
  bool m_done = false;
  int m_result = kResultTimeout;
};

class TConsoleProtocol : public QObject, public IServerProtocol {
  Q_OBJECT
 public:
  explicit TConsoleProtocol(TMemAPI* server);
  ~TConsoleProtocol() override;
  // The factory of the server's CoreServices record.
  static IServerProtocol* create(TMemAPI* server);
  // The protocol of a server (null when it has none).
  static TConsoleProtocol* of(const TMemAPI* server);
  // Cancels and joins a running synchronisation and stops the timers; run
  // before the model is freed.
  void shutdown() override;

  TMemAPI* server() const { return m_server; }
  TProtocolTiming& timing() { return m_timing; }
  // The clock of the protocol's waits and stamps (the steady clock unless a
  // test sets another; set before any transfer, not owned).
  TProtocolClock* clock() const { return m_clock.load(); }
  void setClock(TProtocolClock* clock) { m_clock.store(clock ? clock : TProtocolClock::steady()); }
  QByteArray* pluginCardData() { return &m_pluginCard; }
  ISceneStoreOps* sceneOps() const { return m_sceneOps.get(); }
  IAutomixProtocolOps* automixOps() const;
  // The category table, built on first use; reset empties every assembly.
  TBulkCategoryTable* libMapper(bool reset);
  TMeterObserverProxy* meterHub() const { return m_meterHub; }
  bool meterState() const override;
  void setMeterState(bool on) override;
  int syncDepth() const override { return m_syncReentry; }

  void reqMeterData(bool on, TMemProxyBasic* observer, unsigned element, unsigned parameter,
                    int channel) override;

  // ---- read entry ----
  long read(int length, const void* bytes) override;
  // A parameter change or library function (the whole message); 1 after a
  // processed parameter change, else 0.
  int processParamChngMsg(const uint8_t* m, int length);

  // ---- online state ----
  void setHardOnline();
  void setHardOffline();
  QTimer* hardOnlineTimer();
  // Called by the server's broadcast with the combined state.
  void onlineStateBroadcast(bool online) override;
  void reqAutomixSeqStatus();
  void reqSampleFreq();
  void setupSampleFreq();
  // 0-300 ms are taken; anything else is ignored.
  void setSysexInterval(int ms);
  void toggleOnlineState();
  // The checked state of the online menu item: the online switch.
  bool onlineOfflineStatus() const;
  // Connects the server's onlineChanged(bool) to the receiver's slot.
  bool connectOnlineOfflineMenuItem(QObject* receiver, const char* slot);

  // ---- messages to the console ----
  void postParamRequest(int element, int param, int channel);
  int postFunctionRequest(int kind, unsigned short module, unsigned short channel,
                          unsigned short entry, unsigned short code);
  int postSetLibIndexTable(int kind);
  int postPairMessage(int element, unsigned short first, unsigned short second,
                      unsigned char mode) override;
  // Patch presets of the patch editor; every value is also sent to the console.
  void inPatchAutoSetup();
  void outPatchAutoSetup();

  // ---- entry access by library kind (11 = automix) ----
  int getData(int kind, unsigned short entry, void* buffer, unsigned int length);
  int setData(int kind, unsigned short entry, const void* data, unsigned int length,
              unsigned int mask, unsigned char a, unsigned char b);
  int clear(int kind, unsigned short entry, unsigned int mask);
  bool hasValidData(int kind, unsigned short entry);

  // ---- deferred selective re-synchronisation ----
  void pushSelectiveGroupElement(int kind, int entry);
  // Takes ownership of desc.
  void pushSelectiveDesc(TSelectiveDesc* desc);
  void externStoreProcess() override;
  void resetQueue() override;
  int queuedDescriptions() const;
  QTimer* resyncTimer() const;

  // ---- synchronisation ----
  int sync(bool fromConsole, bool allLibs, IMPClientProgressHandler* handler, TSelectiveDesc* desc);
  int syncPcWithConsole(bool allLibs, IMPClientProgressHandler* handler, TSelectiveDesc* desc);
  int syncConsoleWithPc(bool allLibs, IMPClientProgressHandler* handler, TSelectiveDesc* desc);
  bool bulkTaskRunning() const;
  void terminateBulkTask(int code);
  // GUI entry with the modal progress dialog; takes ownership of desc.
  int spawnSyncJob(bool toConsole, bool allLibs, TSelectiveDesc* desc);
  int selectiveSync(bool toConsole, TSelectiveDesc* desc);
  int syncCurrentData(bool toConsole, int kind, unsigned short module, unsigned short channel,
                      bool flag) override;
  int prepareForBulkTransfer(bool toConsole, bool prologue, bool countOnly);
  // The progress display of the running job (GUI thread); null for none.
  IShellProgress* progressDialog() const;
  // The entries the model refused in the last synchronisation (from the console).
  TRefusedEntries lastRefused() const;

  // ---- waiter ----
  std::shared_ptr<TParamChangeResponeHandler> installWaiter(int element, int param, int channel,
                                                            int mode);
  void removeWaiter(const std::shared_ptr<TParamChangeResponeHandler>& w);
  // Releases the pending waiter when it expects this answer.
  void releaseWaiter(int mode, int element, int param, int channel, int code = 0);
  void releaseAnyWaiter(int code);

  // Applies an answer the running task held for its quiet interval (under
  // the server mutex); a refusal counts against the task.
  void applyHeldAnswer(TLibraryInfo* info, int local, int wire, const QByteArray& data);
  // Running bulk task (under the server mutex).
  TBulkTaskThread* bulkTask() const { return m_bulkTask; }
  // Refreshes every editor window (posted to the GUI thread when needed).
  void refreshWindows();
  // Opens the editor of an effect unit through the shell (on the GUI thread).
  void activateEffectUnitEditor(int unit);

 public slots:
  void askUser2sync();
  void cancelSyncrohnization();

 signals:
  void syncStarted();

 private:
  void processLibraryFunction(const uint8_t* m, int length);
  void processIndexTable(const uint8_t* m, int length);
  void processBulkChunk(const uint8_t* m, int length);
  // 0, or the status with which the model refused the entry.
  int applyChunkPayload(TLibraryInfo* info, int local, int wire, const uint8_t* data, int length);
  bool writeMidi(const uint8_t* bytes, int length) const;
  uint8_t device() const;

  TMemAPI* m_server;
  TProtocolTiming m_timing;
  std::atomic<TProtocolClock*> m_clock{TProtocolClock::steady()};
  QByteArray m_pluginCard;
  std::unique_ptr<ISceneStoreOps> m_sceneOps;
  TBulkCategoryTable* m_categories = nullptr;
  TMeterObserverProxy* m_meterHub = nullptr;
  QTimer* m_heartbeatTimer = nullptr;

  // Waiter.
  mutable std::mutex m_waiterMutex;
  std::shared_ptr<TParamChangeResponeHandler> m_waiter;

  // Selective queue.
  mutable std::recursive_mutex m_queueMutex;
  std::vector<TSelectiveDesc*> m_queue;

  // Synchronisation.
  mutable std::recursive_mutex m_bulkMutex;
  TBulkTaskThread* m_bulkTask = nullptr;  // under the server mutex
  IShellProgress* m_dialog = nullptr;     // GUI thread
  int m_syncReentry = 0;
  TRefusedEntries m_lastRefused;  // under the server mutex
  std::atomic<bool> m_shutdown{false};
  std::atomic<bool> m_jobActive{false};      // a spawned job runs
  std::atomic<bool> m_cancelPending{false};  // cancelled before its task existed
};
