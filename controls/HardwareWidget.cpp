/*
 * Turns console selections, channel steps and heartbeats into Qt signals for the surrounding
 * window. Selections arrive through process() or the server's channelChanged signal, steps through
 * nextChannel() and prevChannel(), and all lead to changeChannel(), which records the channel,
 * tells the server and has an enclosing surround editor rebound. Called off the main thread,
 * changeChannel() and setMixerOnline() post themselves back through static bridge functions. Until
 * assignServer() has supplied a server, changeChannel() changes nothing.
 */
#include "controls/HardwareWidget.h"

#include <QTimerEvent>

#include "controls/BoundControl.h"
#include "binding/WidgetUtilities.h"
#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"

using namespace NS_ControlAddress;

const char* const CHardwareWidget::kSelectionAddress =
    "00kBackupKeySelect/kKeySelectSelCh;0800kBackupKeySelect/kKeySelectSelCh;"
    "0C00kBackupKeySelect/kKeySelectSelCh;0800kBackupKeySelect/kKeySelectSelCh;"
    "0200kBackupKeySelect/kKeySelectSelCh;1800kBackupKeySelect/kKeySelectSelRmt1;"
    "1800kBackupKeySelect/kKeySelectSelRmt2;1800kBackupKeySelect/kKeySelectSelRmt3;"
    "1800kBackupKeySelect/kKeySelectSelRmt4";

const char* const CHardwareWidget::kNameAddress =
    "FEkInputChannelName;08FEkBusModuleName;0CFEkAUXModuleName;08FEkMatrixModuleName;"
    "02FEkStereoOutModuleName;60FEkSetupRemoteUDFBCName";

namespace {
int g_watchdogMs = CHardwareWidget::kWatchdogMs;

void postToGui(TMarshallEvent* event, QObject* fallback) {
  QObject* target = CAppServer::MS();
  TMarshallEvent::post(target ? target : fallback, event);
}
}  // namespace

// The period is shared by all widgets; a watchdog already running keeps its old period until the
// next heartbeat restarts it.
void CHardwareWidget::setWatchdogForTesting(int ms) {
  g_watchdogMs = ms > 0 ? ms : int(kWatchdogMs);
}

CHardwareWidget::CHardwareWidget(QWidget* parent, const char*)
    : QWidget(parent, Qt::WindowFlags()) {
  setNamedAddress(QString::fromLatin1(kSelectionAddress));
  hide();
  // Names of 4 and 16 characters: parameters 0 to 19.
  m_names = new TNameObserver(this, QString::fromLatin1(kNameAddress), 0, 19);
  connect(m_names, SIGNAL(nameChange(bool, const QString&)), this,
          SLOT(handle_nameChange(bool, const QString&)));
}

CHardwareWidget::~CHardwareWidget() {
  if (m_watchdog) killTimer(m_watchdog);
  delete m_names;
}

// Only the first server is taken; later calls do nothing. A pinned widget just records its
// channel, while any other gets connected to the server's signals, which needs m_server set
// beforehand.
void CHardwareWidget::assignServer(TMemAPIBasic* server, int channel) {
  if (m_server || !server) return;
  m_server = server;
  if (m_pinned)
    m_widgetChannel = channel;
  else
    setConnectionState(true);
}

void CHardwareWidget::setConnectionState(bool on) {
  if (on == m_connected) return;
  m_connected = on;
  if (!m_server) return;
  if (on) {
    if (!m_pinned) {
      connect(m_server, SIGNAL(mixerOnline()), this, SLOT(setMixerOnline()), Qt::UniqueConnection);
      connect(m_server, SIGNAL(channelChanged(int)), this, SLOT(changeChannel(int)),
              Qt::UniqueConnection);
    }
  } else {
    disconnect(m_server, SIGNAL(mixerOnline()), this, SLOT(setMixerOnline()));
    disconnect(m_server, SIGNAL(channelChanged(int)), this, SLOT(changeChannel(int)));
  }
}

void CHardwareWidget::connectMemAPI() {
  if (!isBound() || m_pinned) return;
  NS_Bound::TGuard guard(*this);
  NS_Bound::registerKey(*this);
}

// The delivered data is not read: whichever address changed, the server is asked for its current
// channel, and changeChannel() drops it if it is already shown.
void CHardwareWidget::process(const UINT8*, int operation, UInt32) {
  if (m_pinned || operation != eProcessChanged || !m_server) return;
  if (!mainThreadRunning()) {
    m_server->postObserverEvent(this);
    return;
  }
  changeChannel(m_server->currentChannel());
}

int CHardwareWidget::currentChannel() const {
  if (m_pinned && m_widgetChannel >= 0) return m_widgetChannel;
  return m_server ? m_server->currentChannel() : m_widgetChannel;
}

void CHardwareWidget::handle_nameChange(bool isShort, const QString& name) {
  const QString trimmed = name.trimmed();
  if (isShort)
    emit channelCustomNameShort(trimmed);
  else
    emit channelCustomName(trimmed);
}

void CHardwareWidget::changeChannelBridge(QObject* target, int channel) {
  if (auto* w = qobject_cast<CHardwareWidget*>(target)) w->changeChannel(channel);
}

void CHardwareWidget::changeChannel(int ch) {
  if (ch < 0 || (m_onlyInputs && ch >= 40) || ch >= 58 || ch == m_widgetChannel) return;
  if (!mainThreadRunning()) {
    postToGui(new TMarshallEvent(this, &changeChannelBridge, ch), m_server);
    return;
  }
  if (!m_server) return;
  // Recorded before the server is told: if its channelChanged signal comes back with the same
  // number, the test at the top ends the round.
  m_widgetChannel = ch;
  if (busy() == 0) {
    if (m_connected && !m_pinned) m_server->setCurrentChannel(ch);
    if (busy() == 0) {
      QObject* editor = parent();
      while (editor && !editor->inherits("SurroundEditor")) editor = editor->parent();
      if (editor) postToGui(new TMarshallEvent(editor, &rebindBridge, ch), m_server);
    }
  }
  emit channelChanged(ch);
  QString name;
  QPixmap unused;
  m_server->getDisplayStringForValue(NS_Bound::absoluteChannel(*this), 37, name, unused, ch, 0);
  emit channelRomName(name);
}

// The rebinding uses the server of the hardware widget found for the editor, and does nothing when
// either is absent.
void CHardwareWidget::rebindBridge(QObject* target, int channel) {
  auto* editor = qobject_cast<QWidget*>(target);
  if (!editor) return;
  auto* hardware = qobject_cast<CHardwareWidget*>(NS_Binding::Server(editor));
  if (hardware && hardware->server()) hardware->server()->assignServerChannel(editor, channel);
}

int CHardwareWidget::stepOrigin() const {
  int a = m_pinned && m_widgetChannel >= 0 ? m_widgetChannel : m_server->currentChannel();
  // With inputs only, a console selection of 40 or above is no place to step from: with the
  // console on 45 and 12 recorded here, the step starts at 12.
  if (m_onlyInputs && a >= 40) a = m_widgetChannel;
  return a;
}

void CHardwareWidget::selectAfterStep() {
  if (!m_connected) return;
  m_server->setCurrentChannel(m_pinned && m_widgetChannel >= 0 ? m_widgetChannel
                                                               : m_server->currentChannel());
}

void CHardwareWidget::nextChannel() {
  if (!m_server) return;
  const int a = stepOrigin();
  const bool pairs = m_server->getIndParam(kPairModeElement, 0, 0) != 0;
  int next = 0;
  // Pairs step by two: 0, 2 and so on to 30, then 1, 3 and so on to 31, from where the other
  // branch goes on to 32.
  if (a <= 30) {
    // With vertical pairs the odd channels follow the even ones.
    next = pairs ? (a == 30 ? 1 : a + 2) : a + 1;
  } else {
    next = a + 1;
    if (next > 73) return;
  }
  changeChannel(next);
  selectAfterStep();
}

void CHardwareWidget::prevChannel() {
  if (!m_server) return;
  const int a = stepOrigin();
  const bool pairs = m_server->getIndParam(kPairModeElement, 0, 0) != 0;
  int prev = a - 1;
  if (a <= 32) {
    // The paired order backwards: 32 goes to 31, 31 to 29, 1 to 30, and 0 gives -2, which returns
    // below before anything is selected.
    if (pairs && prev != 31) prev = a == 1 ? 30 : a - 2;
    if (prev < 0) return;
  }
  changeChannel(prev);
  selectAfterStep();
}

void CHardwareWidget::setMixerOnlineBridge(QObject* target) {
  if (auto* w = qobject_cast<CHardwareWidget*>(target)) w->setMixerOnline();
}

void CHardwareWidget::setMixerOnline() {
  if (!mainThreadRunning()) {
    postToGui(new TMarshallEvent(this, &setMixerOnlineBridge), m_server);
    return;
  }
  // Each heartbeat starts the period afresh, so the timer fires only after a full period without
  // one. connectionChanged(1) goes out on every heartbeat, not just when the connection returns.
  if (m_watchdog) killTimer(m_watchdog);
  m_watchdog = startTimer(g_watchdogMs, Qt::CoarseTimer);
  m_online = true;
  emit connectionChanged(1);
}

void CHardwareWidget::timerEvent(QTimerEvent* e) {
  if (e->timerId() != m_watchdog) {
    QWidget::timerEvent(e);
    return;
  }
  // The watchdog keeps running: without heartbeats the loss repeats.
  m_online = false;
  emit connectionChanged(0);
}
