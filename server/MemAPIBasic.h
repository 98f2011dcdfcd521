#pragma once
// The parameter server: the one object through which windows, controls,
// notifiers, library operators and the MIDI adapter reach the console memory.
// TMemAPIBasic holds the state shared by every console model (observer
// registry, memory task, transport, preferences, counters); TMemAPI is the
// concrete server of this console.
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "server/CoreServices.h"
#include "server/DocuSaveLoad.h"
#include "server/MidiInterfaces.h"
#include "server/Observer.h"
#include "server/ServerSeams.h"
#include "server/ServerTypes.h"
#include "server/SystemPreferences.h"

class CSimpleNotifier;
class TMemAPI;
class MemAPITask;
class QBuffer;
class QTimer;
class QWidget;
class IMPClientProgressHandler;
namespace NS_LookupUtility {
struct element_s;
}

enum EPostAction { ePostNone = 0, ePostSend = 1 };

typedef QMap<QChar, QMap<int, bool>> TSelectiveDesc;

class TMemAPIBasic : public QObject, public TMIDIServerSink, public NS_Utilities::TDocuSaveLoad {
  Q_OBJECT
 public:
  enum EActionMode { eBlockSignals = 0, eUnblockSignals = 1, eAssign = 2, eRefresh = 3 };

  TMemAPIBasic(const char* moduleName, IMIDIPortAccessor* accessor,
               const CoreServices& services = CoreServices());
  ~TMemAPIBasic() override;

  // --- channel copy and addressing (concrete server) ---
  virtual bool hasChannelCopyBuffer() const = 0;
  virtual int copyChannel(int channel) = 0;
  virtual int pasteChannel(int channel) = 0;
  virtual int new_translateChannel(int serial) const = 0;
  virtual int new_normalizeCh(int serial) const = 0;
  virtual int new_layerPos2Channel(int layer, int position, int* type, int* index) const = 0;
  virtual int new_channel2LayerPos2(int channel, int* type, int* layer) const = 0;
  virtual int new_getChType(int channel, int* index) const = 0;
  virtual bool meterState() const = 0;
  virtual void setMeterState(bool on) = 0;
  // Subscribes (on) or unsubscribes the observer's process slot to the meter
  // of (global element, parameter, channel); nothing without a meter hub.
  virtual void reqMeterData(bool on, TMemProxyBasic* observer, unsigned element, unsigned parameter,
                            int channel) = 0;
  virtual int translateChannel(int serial) const = 0;
  virtual int normalizeCh(int serial) const = 0;

  QString moduleName() const override { return m_moduleName; }
  virtual IAutomixLibrary* automixLibrary() const = 0;
  virtual void reset2defaults();

  // --- undo and clipboard (kept by the document part's IUndoStore) ---
  virtual void killClipboard() {
    if (m_undo) m_undo->killClipboard();
  }
  virtual void pushClipboard(QBuffer* buffer) { IUndoStore::pushClipboard(m_undo, buffer); }
  virtual bool pushUndoObject(QBuffer* snapshot, bool toUndo, bool flushRedo, bool notify) {
    return IUndoStore::pushUndoObject(m_undo, snapshot, toUndo, flushRedo, notify);
  }
  virtual void performUndoRedo(bool undo) {
    if (m_undo) m_undo->performUndoRedo(undo);
  }

  // --- values, limits and display texts ---
  virtual double frequency() const = 0;
  virtual const unsigned short* meterTable(int id, int& max) const = 0;
  virtual const char* const* stringTable(int id) const = 0;
  virtual int maxStringIndex(int id) const = 0;
  // Replaces out with the texts of values 0 to maxStringIndex(id) - 1 as
  // getDisplayStringForValue gives them for channel 0; false for an unknown id.
  bool stringTable(int id, QStringList& out) const;
  virtual bool getDisplayStringForValue(int channel, int type, QString& text, QPixmap& picture,
                                        int value, unsigned int flags) const = 0;
  virtual bool getDisplayStringForEffectValue(int unit, int param, QString& text, QPixmap& picture,
                                              int value) const = 0;
  virtual bool getDisplayStringForEffectValue(unsigned int element, unsigned int param, int channel,
                                              QString& text, QPixmap& picture, int value) const = 0;
  virtual int translateElementIndex(int kind, int index) const = 0;
  virtual bool getLibBaseInfo(unsigned int element, unsigned int param,
                              NS_LookupUtility::element_s& out) const = 0;
  unsigned int lcdFlags() const { return 8; }
  unsigned int smFlags() const { return 32; }
  unsigned int dirtyAllFlags() const { return 8191; }
  unsigned int dirtyAllWOsmFlags() const { return 8159; }
  virtual int calcChecksum(const unsigned char* bytes, int count) const;
  virtual void assignTransport(TMIDIProxyInOut* transport);

  virtual void setOnline(bool on);
  virtual void broadcastOnlineStateTransition();

  virtual int currentChannel() const = 0;
  virtual void setCurrentChannel(int serial) = 0;
  virtual void nextChannel() = 0;
  virtual void prevChannel() = 0;
  virtual void resolveSerialChannelNumber(int serial, unsigned short& module,
                                          unsigned short& channel) const = 0;
  virtual int convertChToParamChng(int kind, unsigned short module,
                                   unsigned short channel) const = 0;
  virtual int convertIndexToParamChng(int kind, unsigned short entry) const = 0;
  virtual bool convertChFromParamChng(int kind, unsigned short* module,
                                      unsigned short* channel) const = 0;
  virtual int convertIndexFromParamChng(int kind, unsigned short entry) const = 0;

  virtual short FaderConvertLinearToNonLinear(short element, short unused, int position) = 0;
  virtual short FaderConvertNonLinearToLinear(short element, short unused, int value) = 0;
  virtual int selectedEffectUnit() const;

  virtual int getIndParamMin(unsigned int element, unsigned int param, int channel) const = 0;
  virtual int getIndParamMax(unsigned int element, unsigned int param, int channel) const = 0;
  virtual int getIndParamDefault(unsigned int element, unsigned int param, int channel) const = 0;
  virtual bool getIndParamAltDefault(unsigned int element, unsigned int param, int channel,
                                     int* out) const = 0;
  virtual int getIndParam(unsigned int element, unsigned int param, int channel,
                          unsigned char flag = 0) const = 0;
  virtual int getIndParamDirectMemAPI(unsigned int element, unsigned int param, int channel,
                                      unsigned char flag = 0) const = 0;
  virtual int setIndParam(int element, int param, int channel, int value, unsigned int mask,
                          EPostAction post) = 0;
  virtual bool getIndParamDirty(unsigned int element, unsigned int param, int channel,
                                unsigned int mask, unsigned char clear) = 0;
  virtual bool getElementDirty(unsigned int element, unsigned int mask) = 0;
  // A parameter whose send or display flag a scan found (and cleared).
  struct TDirtyParam {
    int param, channel;
    bool send;
  };
  // The elements holding a flag of mask, ascending.
  virtual void dirtyElements(unsigned int mask, std::vector<int>& out) = 0;
  // Under one holding of the mutex: when the element holds a flag of display
  // or send, tests and clears both flags of every parameter on every channel
  // (getNumChannels), parameters outermost, as getIndParamDirty would one by
  // one (send first), and appends each parameter that had either.
  virtual void takeDirtyParams(unsigned int element, unsigned int display, unsigned int send,
                               std::vector<TDirtyParam>& out) = 0;
  virtual int setIndParamAndDirty(unsigned int element, unsigned int param, int channel, int value,
                                  unsigned int mask) = 0;
  virtual int pairCopy(unsigned int element, unsigned int channelA, unsigned int channelB,
                       unsigned char mode) = 0;
  virtual int getNumElements() const = 0;
  virtual int getNumParams(unsigned int element) const = 0;
  virtual int getNumChannels(unsigned int element) const = 0;

  // Sends one parameter-change message with value (no message while offline
  // or for elements without wire address).
  virtual void postParamChangeMIDImsg(int element, int param, int channel, int value) = 0;

  // --- the byte sink of the MIDI adapter ---
  long read(int length, const void* bytes) override = 0;
  bool isOnline() const override;
  QString hostAppName() const override = 0;

  // --- lock ---
  void lock() const { m_mutex.lock(); }
  void unlock() const { m_mutex.unlock(); }
  std::recursive_mutex& mutex() const { return m_mutex; }

  // --- observer registry ---
  void registerObserver(TMemProxyBasic* observer, quint32 key, TObserverProxy* proxy = nullptr,
                        bool direct = false);
  void unregisterObserver(TMemProxyBasic* observer, quint32 key);
  TObserverProxy* findObserver(quint32 key) const;
  void postObserverEvent(TMemProxyBasic* observer);
  int observerCount() const;

  // --- memory task ---
  void notifyTaskObject(int element, bool direct);
  void trigerMemAPITask(int element, int param, int channel);
  void terminateMemApiTaskObject();
  bool alertProxy(int element, int param, int channel);
  MemAPITask* memTask() const;

  // Counters: while the deferred-trigger counter is above 0 writes post their
  // memory-task trigger to the GUI thread; while the trigger-suppress counter
  // is above 0 they trigger nothing.
  int raiseDeferredTrigger() { return ++m_deferredTrigger; }
  int lowerDeferredTrigger() { return --m_deferredTrigger; }
  int deferredTrigger() const { return m_deferredTrigger.load(); }
  int raiseTriggerSuppress() { return ++m_triggerSuppress; }
  int lowerTriggerSuppress() { return --m_triggerSuppress; }
  int triggerSuppress() const { return m_triggerSuppress.load(); }

  // --- binding ---
  void assignServerChannel(QObject* root, int strip) const;
  void assignServerChannel(EActionMode mode, QObject* obj, int strip) const;

  // --- lifecycle ---
  void threadedConstructor();
  void requestTermination();
  bool isTerminating() const { return m_terminating.load(); }
  CSimpleNotifier* layerNotifier();
  // The sample-rate notifier, made on first use together with the ten other
  // notifiers whose change empties undo (modes of surround, pairs, pans and
  // delay); null once the server terminates.
  QObject* fsNotifier();
  // Those ten notifiers, in the order they were made.
  const QList<QObject*>& undoKillNotifiers() const { return m_undoKillNotifiers; }
  // Asks for one channelChanged(int) on the GUI thread; calls made before it
  // is emitted are merged into it.
  void emitChannelChanged();
  static void emitChannelChanged_bridge(QObject* target);

  // --- transport, online state, preferences ---
  TMIDIProxyInOut* transport() const { return m_transport; }
  IMIDIPortAccessor* portAccessor() const { return m_accessor; }
  // Writes one message to the transport; false without one or when refused.
  bool writeMidi(const unsigned char* bytes, int length) const;
  bool onlineSwitch() const { return m_online.load(); }
  bool consolePresent() const { return m_consolePresent.load(); }
  TSystemPreferences& preferences() { return m_preferences; }
  const TSystemPreferences& preferences() const { return m_preferences; }
  quint8 deviceNumber() const { return m_preferences.deviceNumber(); }
  unsigned int sysExInterval() const { return m_sysExInterval; }
  void setSysExInterval(unsigned int ms) { m_sysExInterval = ms > 300 ? 300 : ms; }
  int windowCommandHold() const { return m_windowCommandHold.load(); }
  void raiseWindowCommandHold() { ++m_windowCommandHold; }
  void lowerWindowCommandHold() { --m_windowCommandHold; }

  // --- composition ---
  // The record the server was made with (server/CoreServices.h).
  const CoreServices& services() const { return m_services; }
  // The document part (null when the record made none).
  IServerDocuments* documents() const { return m_documents; }
  IUndoStore* undoStore() const { return m_undo; }
  // The shell's answer whether an action is allowed now; true headless.
  bool actionPossible();
  void killUndo();
  QString componentName() const;
  IShellDialogs* shellDialogs() const override { return m_services.dialogs; }

  bool event(QEvent* e) override;
  // Bound controls have the server as event filter; the shell handles them.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The global event filter called directly by a control with the packed
  // index of the part the event acts on; true when the shell consumed it.
  bool doEventFilter(QObject* control, QEvent* event, unsigned int packed);
  // The Library window opened or raised on its Input Patch or Output Patch
  // tab through the window manager (nothing headless).
  void editor_InPatchLibrary_helper(int argument);
  void editor_OutPatchLibrary_helper(int argument);
  // The Library window opened or raised on its graphic EQ tab (nothing headless).
  void editor_GEQLibrary_helper(int argument);
  // The Library window opened or raised on its Effect tab (nothing headless).
  void editor_EffectLibrary_helper(int argument);
  // The shared 512 ms blink timer, made and started on first use (never
  // once the server terminates): each tick flips the blink phase and updates
  // the automix indicator.
  QTimer* blinkingTimer();
  // The phase blinking buttons read to choose their on or off picture.
  bool blinkOnOffState() const { return m_blinkPhase.load(); }
  // Tells every window the sound mode (the shell's sound-mode broadcast).
  void emitSoundMode(ESoundSelector mode);

  // The time display whose slot updateIfNeeded runs after each delivered
  // observer event (guarded: a deleted display is forgotten); null for none.
  void setTimeDisplay(QObject* display) { m_timeDisplay = display; }
  QObject* timeDisplay() const { return m_timeDisplay.data(); }

 public slots:
  virtual void setInternalLayer(int layer) = 0;
  void killUndo(int) { killUndo(); }
  void toggleBlinkOnOffState() { m_blinkPhase.store(!m_blinkPhase.load()); }
  // The shell's automix indicator (GUI thread; posted there from elsewhere).
  void toggleAutomixOnOffState();

 signals:
  void onlineChanged(bool on);
  void onlineStateChanged(bool on);
  void mixerOnline();
  void channelChanged(int channel);
  // The sound mode: the mode, then surroundModeActivated() or stereoModeActivated().
  void surroundModeChanged(ESoundSelector mode);
  void surroundModeActivated();
  void stereoModeActivated();
  // An effect was loaded into a unit; effect windows that follow the
  // console rebuild on it (may be emitted on any thread).
  void effectLoaded();
  void effectLoaded(int unit);

 protected:
  // Deletes the layer notifier, the sample-rate notifier and the undo-kill notifiers.
  void deleteNotifiers();
  // Stops MIDI input reaching the server and cuts the link to the transport.
  void detachTransport();
  // Makes the document part through the record's factory; deletes it.
  void createDocuments(TMemAPI* server);
  void deleteDocuments();

  // The server mutex. Lock order of the server, outermost first; a thread
  // holding one of these locks takes only locks listed after it:
  //  1. the protocol's bulk mutex (one whole synchronisation; its task thread
  //     needs the server mutex, so no synchronisation starts under it);
  //  2. a response waiter's mutex (held by the synchronisation thread from
  //     making the waiter until it waits, while the request is written);
  //  3. this server mutex (memory, observer registry, documents, transport);
  //  4. the protocol's queue mutex, the meter hub's request mutex (sending a
  //     meter request writes to the transport, so the hub takes the server
  //     mutex first) and a bulk task's counter mutex;
  //  5. a meter element's mutex, a progress dialog's mutex, an observer
  //     proxy's mutex, the memory task's wake mutex, the protocol's waiter
  //     slot mutex;
  //  6. the MIDI transport's own locks (the host client's order), reached
  //     through writeMidi.
  mutable std::recursive_mutex m_mutex;
  QString m_moduleName;
  QHash<quint32, TObserverProxy*> m_observers;
  TMIDIProxyInOut* m_transport = nullptr;
  CSimpleNotifier* m_layerNotifier = nullptr;
  CSimpleNotifier* m_fsNotifier = nullptr;
  QList<QObject*> m_undoKillNotifiers;
  std::shared_ptr<MemAPITask> m_memTask;
  unsigned int m_sysExInterval = 200;
  std::atomic<bool> m_terminating{false};
  std::atomic<int> m_deferredTrigger{0};
  std::atomic<int> m_triggerSuppress{0};
  IMIDIPortAccessor* m_accessor;
  std::atomic<bool> m_online{true};
  std::atomic<bool> m_consolePresent{false};
  std::atomic<int> m_windowCommandHold{0};
  TSystemPreferences m_preferences;
  std::atomic<bool> m_channelChangedPending{false};
  const CoreServices m_services;
  IServerDocuments* m_documents = nullptr;
  IUndoStore* m_undo = nullptr;
  QTimer* m_blinkTimer = nullptr;
  std::atomic<bool> m_blinkPhase{false};

  QPointer<QObject> m_timeDisplay;
};
