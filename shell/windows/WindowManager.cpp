/*
 * Opens, raises and closes editor windows. The per-window helpers choose an identifier, a unit
 * argument and a notifier address; editor_window_helper finds the factory entry, and openOrRaise
 * decides between closing, raising and building. A new window is created, bound to its channel,
 * post-initialised, registered by justBornHelper and handed to raise, which also serves windows
 * already open. The two window lists hold raw pointers that removeEditor drops on destruction,
 * while m_closing covers the time between a close and that deletion.
 */
#include "shell/windows/WindowManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPixmapCache>
#include <QTimer>
#include <QtDebug>
#include <mutex>

#include "binding/WidgetUtilities.h"
#include "shell/Fonts.h"
#include "model/NameTable.h"
#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "server/Utilities.h"
#include "shell/EditorMdiSubWindow.h"
#include "shell/WindowRoles.h"
#include "shell/dialogs/About.h"
#include "shell/dialogs/Legal.h"
#include "shell/dialogs/SelectedEffectUnit.h"
#include "shell/dialogs/SystemSetup.h"
#include "shell/dialogs/consoleSetup.h"

const Qt::WindowFlags TWindowManager::kEditorFlags =
    Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
const Qt::WindowFlags TWindowManager::kDialogFlags =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
    Qt::WindowShadeButtonHint | Qt::WindowCloseButtonHint;
const char* const TWindowManager::kNotifierName = "OrrMgr Notifier Object";
const char* const TWindowManager::kSubWindowIcon = ":/images/icon_trans_32.png";

namespace {

// The console window-command addresses of element 415.
const QString kAddrLibrary = QStringLiteral("00kOrrMgrWindow/kOrrMgrWinLibrary");
const QString kAddrMaster = QStringLiteral("00kOrrMgrWindow/kOrrMgrWinMasterSection");
const QString kAddrLayer = QStringLiteral("00kOrrMgrWindow/kOrrMgrWinLayer");
const QString kAddrSelCh = QStringLiteral("00kOrrMgrWindow/kOrrMgrWinSelCh");
const QString kAddrPatch = QStringLiteral("00kOrrMgrWindow/kOrrMgrWinPatch");
const QString kAddrSurround = QStringLiteral("00kOrrMgrWindow/kOrrMgrWinSurround");
const QString kAddrEffect = QStringLiteral("00kOrrMgrWindow/kOrrMgrWinEffect");
const QString kAddrMeter = QStringLiteral("00kOrrMgrWindow/kOrrMgrWinMeter");

// Highest zero-based values: four layers, 58 channels and four effect units can be addressed.
constexpr int kLastLayer = 3;
constexpr int kLastChannel = 57;
constexpr int kLastUnit = 3;

// The version line of the About box.
const char* const kModelName = "Tamarin";
const char* const kVersionText = "V1.1.1";

// Forces a unit into 0..3: -1 becomes 0 and 9 becomes 3.
int clampUnit(int unit) { return unit < 0 ? 0 : unit > kLastUnit ? kLastUnit : unit; }

}  // namespace

// ------------------------------------------------------- server widget link

namespace NS_ServerWidgetLink {

// False means that the window has no server widget, so nothing was marked.
bool markPinned(QWidget* window) {
  QWidget* hardware = NS_Binding::Server(window);
  if (!hardware) return false;
  hardware->setProperty("pinned", true);
  return true;
}

bool disconnectChannelSelection(QWidget* window) {
  QWidget* hardware = NS_Binding::Server(window);
  if (!hardware) return false;
  // The slot is called by name, so the server widget's class need not be known here. The direct
  // connection runs it before this function returns; a widget without such a slot gives false.
  return QMetaObject::invokeMethod(hardware, "setConnectionState", Qt::DirectConnection,
                                   Q_ARG(bool, false));
}

}  // namespace NS_ServerWidgetLink

// ------------------------------------------------------------- construction

TWindowManager::TWindowManager(QObject* parent) : QObject(parent) {}

// Cuts the connections while the lists still exist, so a window that outlives the manager no
// longer reaches removeEditor when it is destroyed.
TWindowManager::~TWindowManager() {
  for (QWidget* w : m_main + m_additional) QObject::disconnect(w, nullptr, this, nullptr);
}

bool TWindowManager::isBuilt(int id) const { return m_factories.has(id); }

// Judged by the identifier's range alone; the factory table is not asked.
bool TWindowManager::isDialogBuilt(int dialog) const {
  return dialog >= eDialogSystemSetup && dialog <= eDialogPairing;
}

// Assigning the area already in use does nothing. With a server present, the comparison and the
// change both happen under its mutex.
void TWindowManager::assignContext(QMdiArea* area) {
  if (TMemAPIBasic* s = server()) {
    std::lock_guard<std::recursive_mutex> g(s->mutex());
    if (area != documentArea()) IEditorWindows::assignContext(area);
    return;
  }
  if (area != documentArea()) IEditorWindows::assignContext(area);
}

QList<QWidget*> TWindowManager::mainWindowList() const { return m_main; }
QList<QWidget*> TWindowManager::additionalWindowList() const { return m_additional; }
QList<QWidget*> TWindowManager::editorWindows() const { return m_main + m_additional; }

// A missing entry gives null on each request, but m_warned keeps the warning to the first one for
// that identifier.
const TEditorWindowEntry* TWindowManager::entryOrWarn(int identifier) {
  const TEditorWindowEntry* e = m_factories.entry(identifier);
  if (!e && !m_warned.contains(identifier)) {
    m_warned.insert(identifier);
    qWarning("Window manager: editor %d (%s) is not available yet", identifier,
             qPrintable(NS_EditorIdentifiers::name(identifier)));
  }
  return e;
}

// ------------------------------------------------------------------ factory

QWidget* TWindowManager::create_editor_window(const TEditorWindowEntry& entry, QWidget* parent,
                                              bool slave, Qt::WindowFlags windowFlags) {
  if (!entry.isValid()) return nullptr;
  if (!parent) parent = documentArea();
  QWidget* window = entry.create(parent, windowFlags);
  if (!window) return nullptr;
  // Closing therefore deletes the window, and its destroyed() signal makes removeEditor take it
  // off the lists.
  window->setAttribute(Qt::WA_DeleteOnClose);
  Qt::WindowFlags flags = window->windowFlags() | windowFlags;
  // Equal minimum and maximum sizes mean a window of fixed size: it loses the maximise button and
  // gets a frame that cannot be dragged. Otherwise the maximise button is added.
  if (window->minimumSize() == window->maximumSize())
    flags = (flags & ~Qt::WindowMaximizeButtonHint) | Qt::MSWindowsFixedSizeDialogHint;
  else
    flags |= Qt::WindowMaximizeButtonHint;
  window->setWindowFlags(flags);

  auto* sub = new EditorMdiSubWindow(nullptr, flags);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // Copied before setWidget(), which reparents the window: a change of parent resets a widget's
  // window flags, and the sub-window would then miss them.
  sub->setWindowFlags(window->windowFlags() | sub->windowFlags());
  sub->setWidget(window);
  if (auto* area = qobject_cast<QMdiArea*>(parent)) {
    sub->setWindowIcon(QIcon(NS_Utilities::loadPixmap(QString::fromLatin1(kSubWindowIcon))));
    area->addSubWindow(sub, sub->windowFlags());
  }
  if (slave) NS_ServerWidgetLink::markPinned(window);
  return window;
}

// Builds an entry in place so that a setup dialog can go through openOrRaise like an editor. A
// type other than SystemSetup gets the consoleSetup entry, so a further dialog needs a branch of
// its own.
TEditorWindowEntry TWindowManager::dialogEntry(const QMetaObject& type) {
  TEditorWindowEntry e;
  e.dialog = true;
  e.windowClass = &type;
  if (&type == &SystemSetup::staticMetaObject) {
    e.create = [](QWidget* parent, Qt::WindowFlags flags) -> QWidget* {
      return new SystemSetup(parent, nullptr, true, flags);
    };
    e.postInitialize = [this](QWidget* w, TMemAPIBasic& server) {
      // The cast relies on postInitialize being given a window that this same entry's create
      // function made.
      auto* dialog = static_cast<SystemSetup*>(w);
      dialog->postInitialize(server);
      // Connected once per dialog, because openOrRaise post-initialises a dialog only when it
      // builds it. m_help is read when the signal arrives, so a command set after the dialog was
      // built is still used.
      connect(dialog, &SystemSetup::helpRequested, this, [this] {
        if (m_help) m_help();
      });
    };
  } else {
    e.create = [](QWidget* parent, Qt::WindowFlags flags) -> QWidget* {
      return new consoleSetup(parent, nullptr, true, flags);
    };
    e.postInitialize = [](QWidget* w, TMemAPIBasic& server) {
      static_cast<consoleSetup*>(w)->postInitialize(server);
    };
  }
  return e;
}

// ------------------------------------------------------------ registration

bool TWindowManager::justBornHelper(QWidget* window, bool slave) {
  if (!window) return false;
  if (slave) {
    // A locked view must not follow the console's channel selection, so it is cut off before it is
    // listed.
    NS_ServerWidgetLink::disconnectChannelSelection(window);
    m_additional << window;
  } else {
    m_main << window;
  }
  connect(window, &QObject::destroyed, this, &TWindowManager::removeEditor);
  // Added after any unit suffix from openOrRaise, so a pinned view of unit 1 ends in " [Unit 2]
  // [Locked]".
  if (slave) window->setWindowTitle(window->windowTitle() + tr(" [Locked]"));
  return true;
}

// When destroyed() arrives, only the QObject part of the window is left. The entries are therefore
// compared as QObject pointers and nothing is called on the object. justBornHelper puts a window
// in one list, so the first match ends the search.
void TWindowManager::removeEditor(QObject* object) {
  for (int i = 0; i < m_main.size(); ++i) {
    if (static_cast<QObject*>(m_main[i]) == object) {
      m_main.removeAt(i);
      return;
    }
  }
  for (int i = 0; i < m_additional.size(); ++i) {
    if (static_cast<QObject*>(m_additional[i]) == object) {
      m_additional.removeAt(i);
      return;
    }
  }
}

void TWindowManager::baptise(QWidget* window, QObject*, bool locked) const {
  if (locked) NS_ServerWidgetLink::disconnectChannelSelection(window);
}

QSize TWindowManager::editor_mixer_size() {
  // One negative side is enough to count as unset: a stored (-1, 500) is replaced as a whole by
  // the default, which is then kept.
  if (m_mixerSize.width() >= 0 && m_mixerSize.height() >= 0) return m_mixerSize;
  m_mixerSize = QSize(996, 716);
  return m_mixerSize;
}

// ------------------------------------------------------------ window lookup

bool TWindowManager::isClosing(QWidget* window) const {
  // The guarded pointers turn null when their window is deleted, so an old entry cannot match a
  // new window that happens to get the same address.
  for (const QPointer<QWidget>& w : m_closing)
    if (w == window) return true;
  return false;
}

bool TWindowManager::closingPending(const QMetaObject* windowClass) const {
  // Entries whose window is already gone are null and must be passed over before the class is
  // asked. A subclass of windowClass matches too.
  for (const QPointer<QWidget>& w : m_closing)
    if (w && w->metaObject()->inherits(windowClass)) return true;
  return false;
}

QWidget* TWindowManager::findMain(const QMetaObject* windowClass) const {
  // A closing window is passed over. A request from the computer made while the deletion is
  // pending therefore builds a new window instead of raising the dying one.
  for (QWidget* w : m_main)
    if (w->metaObject()->inherits(windowClass) && !isClosing(w)) return w;
  return nullptr;
}

// Finds an open view by its effectUnitId property, main windows first. A window without that
// property does not match, so for such a class a pinned request goes on to build another view.
QWidget* TWindowManager::findPinned(const QMetaObject* windowClass, int n) const {
  for (const QList<QWidget*>* list : {&m_main, &m_additional}) {
    for (QWidget* w : *list) {
      if (!w->metaObject()->inherits(windowClass) || isClosing(w)) continue;
      const QVariant unit = w->property("effectUnitId");
      bool ok = false;
      // A failed conversion gives 0 and would pass for unit 0, hence the test of ok as well.
      if (unit.isValid() && unit.toInt(&ok) == n && ok) return w;
    }
  }
  return nullptr;
}

bool TWindowManager::isActive(QWidget* window, int identifier) const {
  if (identifier == eEditorMaster) return true;  // an inactive master panel counts as active
  // A window outside a sub-window is not active by this test, so a console command raises it where
  // it would close an active one.
  QMdiArea* area = documentArea();
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  return area && sub && area->activeSubWindow() == sub;
}

void TWindowManager::closeWindow(QWidget* window, int identifier) {
  // Recorded before close(), so that lookups made while the close events run already pass over
  // this window.
  m_closing << QPointer<QWidget>(window);
  // The master panel closes its dock window when it has one; a window in a
  // sub-window closes with it.
  QWidget* target = window;
  QWidget* parent = window->parentWidget();
  if (identifier == eEditorMaster && qobject_cast<QDockWidget*>(parent))
    target = parent;
  else if (qobject_cast<QMdiSubWindow*>(parent))
    target = parent;
  target->close();
}

QWidget* TWindowManager::mainWindow() const {
  QMdiArea* area = documentArea();
  return area ? area->window() : nullptr;
}

// Gives -1 when there is no server or the element is not found; editor_mixer_additionalView_helper
// then opens nothing.
int TWindowManager::consoleLayer() const {
  TMemAPIBasic* s = server();
  NS_LookupUtility::element_s e;
  if (!s || !NS_LookupUtility::lookup(e, "kBackupKeySelect", "kKeySelectLayer")) return -1;
  return s->getIndParam(unsigned(s->translateElementIndex(e.kind, e.index)), e.param, 0);
}

// ------------------------------------------------------ console commands

bool TWindowManager::rememberCommand(const Command& command) {
  if (m_commands.contains(command)) return false;
  m_commands << command;
  // One queued call empties the whole list, and the flag keeps later commands from posting more.
  // The call waits for the event loop, so a second delivery made directly after the first still
  // finds its command. With this object as context, the call is dropped if the manager is
  // destroyed first.
  if (!m_commandsClearPosted) {
    m_commandsClearPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          m_commands.clear();
          m_commandsClearPosted = false;
        },
        Qt::QueuedConnection);
  }
  return true;
}

void TWindowManager::broadcastSoundMode() {
  if (TMemAPIBasic* s = server())
    s->emitSoundMode(s->preferences().flag(TSystemPreferences::kFlagSurround) ? eSoundSurround
                                                                              : eSoundStereo);
}

void TWindowManager::postInitialize(const TEditorWindowEntry& entry, QWidget* window) {
  TMemAPIBasic* s = server();
  if (!s) return;
  // The entry's own function comes before the window's interface; a window with neither is left as
  // it is.
  if (entry.postInitialize)
    entry.postInitialize(window, *s);
  else if (auto* p = dynamic_cast<IPostInitialize*>(window))
    p->postInitialize(*s);
}

// ------------------------------------------------------- open-or-raise

QWidget* TWindowManager::editor_window_helper(int* unit, int identifier, int value, QWidget* parent,
                                              const QString* address, const char* slot,
                                              bool dontShow) {
  const TEditorWindowEntry* entry = entryOrWarn(identifier);
  if (!entry) return nullptr;
  return openOrRaise(*entry, unit, identifier, value, parent, address, slot, dontShow);
}

QWidget* TWindowManager::openOrRaise(const TEditorWindowEntry& entry, int* unit, int identifier,
                                     int value, QWidget* parent, const QString* address,
                                     const char* slot, bool dontShow) {
  TMemAPIBasic* s = server();
  if (!s) return nullptr;
  // Held until the return. The blocks below and raise() lock the same mutex again on this thread,
  // which works only because it is recursive.
  std::unique_lock<std::recursive_mutex> lock(s->mutex());
  // While the counter is raised, every request is dropped, those from the computer included.
  // raise() and refreshAllWindows() use this to keep a notifier's own deliveries from acting as
  // commands.
  if (windowCommandSuppression() != 0) return nullptr;
  if (!mainThreadRunning() || !documentArea()) return nullptr;

  const bool pinned = unit && *unit < 0;
  // A pinned request skips this lookup, so the closing branch below does not apply to it: a
  // console command for a pinned view raises or opens it.
  QWidget* window = pinned ? nullptr : findMain(entry.windowClass);
  const bool fromConsole = value != -1;
  if (fromConsole) {
    // One console command acts once: its second delivery is dropped, and
    // nothing acts on a window class whose closed window awaits deletion.
    if (closingPending(entry.windowClass)) return nullptr;
    if (!rememberCommand(Command{entry.windowClass, value})) return nullptr;
    if (window && isActive(window, identifier)) {
      // A false result leaves the window open. The command is already remembered, so its second
      // delivery cannot close the window either.
      if (!NS_Utilities::cancelPopupWidgets()) return nullptr;
      closeWindow(window, identifier);
      return nullptr;
    }
  }
  // A unit of -3 asks for the pinned view of 2, as -1 - (-3) = 2. A unit of 2 gives the main
  // window with n = 2, and a null unit gives n = 0.
  const int n = pinned ? -1 - *unit : (unit && *unit >= 0 ? *unit : 0);
  if (window) return raise(entry, window, identifier, unit, pinned, n, address, slot, dontShow);

  QWidget* existing = findMain(entry.windowClass);
  if (pinned) {
    if (QWidget* found = findPinned(entry.windowClass, n))
      return raise(entry, found, identifier, unit, pinned, n, address, slot, dontShow);
  }
  NS_Utilities::checkSystemResources();
  CAppServer::PrepareForBusyAction(nullptr);
  bool slave = (existing && unit) || pinned;
  if (entry.dialog) {
    // Steps 1, 2 and 7 of the factory: no sub-window, no self-deletion.
    window = entry.create(parent ? parent : mainWindow(), kDialogFlags);
    if (window && slave) NS_ServerWidgetLink::markPinned(window);
  } else {
    // The master panel is passed no extra flags, so it starts from those its own create function
    // gave it.
    window = create_editor_window(entry, parent, slave,
                                  identifier == eEditorMaster ? Qt::WindowFlags() : kEditorFlags);
  }
  if (!window) return nullptr;

  if (window->windowFlags() & Qt::WindowStaysOnTopHint)
    window->setWindowFlags(window->windowFlags() & ~Qt::WindowStaysOnTopHint);
  // The new window is not registered until justBornHelper runs, so this can find only another open
  // window of the class.
  existing = findMain(entry.windowClass);
  const bool generic = identifier == eEditorGeneric;
  // n counts from 0 and the title from 1: a unit of -2 gives n = 1 and " [Unit 2]". The generic
  // window is left out and is told its unit through handleUnitChange below.
  if (pinned && !generic && window->property("effectUnitId").isValid())
    window->setWindowTitle(window->windowTitle() + tr(" [Unit %1]").arg(n + 1));

  slave = existing || pinned;
  // A mixer layer window is not bound to a channel here. It is told only whether it is a slave,
  // and raise() then sets the layer of a pinned one.
  if (identifier == eEditorMixerLayer) {
    if (entry.setSlave) entry.setSlave(window, slave);
  } else {
    s->assignServerChannel(window, n);
  }

  if (pinned && generic && entry.setSlaveWindow) entry.setSlaveWindow(window, true);
  {
    std::lock_guard<std::recursive_mutex> nested(s->mutex());
    // The unit is set just around postInitialize and put back to -1, so that it does not carry
    // over to the next window. An early return between the two calls would leave it set.
    if (pinned) setPinnedEffectUnit(n);
    postInitialize(entry, window);
    if (pinned) setPinnedEffectUnit(-1);
    EditorFonts::raiseWindowFonts(window);
  }
  // Runs after postInitialize, so the window is already prepared when it is given its unit.
  if (pinned && generic && entry.handleUnitChange) entry.handleUnitChange(window, n);
  slave = slave || pinned;

  justBornHelper(window, slave);
  window->installEventFilter(s);
  // editorWindowRecords() recognises the master panel by this name.
  window->setObjectName(NS_EditorIdentifiers::objectName(identifier));

  broadcastSoundMode();
  resizeSubWindow(window);
  keepSubWindowInsideArea(window);
  broadcastSoundMode();
  return raise(entry, window, identifier, unit, pinned, n, address, slot, dontShow);
}

QWidget* TWindowManager::raise(const TEditorWindowEntry& entry, QWidget* window, int identifier,
                               int* unit, bool pinned, int n, const QString* address,
                               const char* slot, bool dontShow) {
  TMemAPIBasic* s = server();
  // A main window asked for with a channel moves the current channel to it; a pinned view has a
  // negative unit and leaves the current channel alone.
  if (unit && *unit >= 0 && identifier == eEditorSelectedChannel) s->setCurrentChannel(*unit);
  // A pinned mixer view showing another layer is switched to n. The entry's functions are
  // optional, so each is tested before it is called.
  if (identifier == eEditorMixerLayer && pinned && entry.isSlave && entry.isSlave(window) &&
      entry.layer && entry.setLayer && entry.layer(window) != n) {
    CAppServer::PrepareForBusyAction(nullptr);
    entry.setLayer(window, n);
  }
  // Setup dialogs are not shown here, because askUser2systemSetup() and askUser2consoleSetup() run
  // them afterwards. The cast also leaves out an editor window that is itself a QDialog.
  if (!dontShow && !entry.dialog && !qobject_cast<QDialog*>(window)) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
      sub->show();
      if (sub->isMinimized()) sub->showNormal();
      if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    }
    window->show();
    window->showNormal();
    window->setFocus(Qt::OtherFocusReason);
  }
  if (address && slot) {
    CSimpleNotifier* notifier = nullptr;
    // Takes the first notifier found. A window raised again keeps the one it has, so its slot is
    // not connected twice.
    for (CSimpleNotifier* c :
         window->findChildren<CSimpleNotifier*>(QString::fromLatin1(kNotifierName)))
      notifier = notifier ? notifier : c;
    if (!notifier) {
      notifier = new CSimpleNotifier(window, kNotifierName);
      // The slot arrives as text from SLOT(), which needs the string form of connect. It must name
      // a slot of this class that takes an int, or the connection fails at run time.
      connect(notifier, SIGNAL(valueChanged(int)), this, slot);
      notifier->setNamedAddress(*address);
      {
        std::lock_guard<std::recursive_mutex> g(s->mutex());
        // Binding the notifier can deliver its value at once. With the counter raised, openOrRaise
        // drops that delivery, which could otherwise close the window that is just being opened.
        raiseWindowCommandSuppression();
      }
      s->assignServerChannel(notifier, 0);
      {
        std::lock_guard<std::recursive_mutex> g(s->mutex());
        lowerWindowCommandSuppression();
      }
    }
  }
  return window;
}

// ------------------------------------------------------- opening functions

QWidget* TWindowManager::editor_SceneLibrary_helper(int value) {
  QWidget* w = editor_window_helper(nullptr, eEditorSceneLibrary, value, nullptr, &kAddrLibrary,
                                    SLOT(editor_SceneLibrary(int)));
  // The tab is set on a raised window too, so asking for the scene library turns an open Library
  // window back to tab 0.
  const TEditorWindowEntry* e = m_factories.entry(eEditorSceneLibrary);
  if (w && e && e->changeTab) e->changeTab(w, 0);
  return w;
}

QWidget* TWindowManager::editor_library_helper(int id, int value) {
  if (id == eEditorSceneLibrary) return editor_SceneLibrary_helper(value);
  if (id < eEditorChannelLibrary || id > eEditorAutomixLibrary) return nullptr;
  QWidget* w = editor_window_helper(nullptr, id, value);
  const TEditorWindowEntry* e = m_factories.entry(id);
  // The tab number is the identifier less one. Identifiers above eEditorEffectLibrary open their
  // window without a tab change.
  if (w && e && e->changeTab && id <= eEditorEffectLibrary) e->changeTab(w, id - 1);
  return w;
}

QWidget* TWindowManager::editor_addon_helper(int id, int value, int unit) {
  // The add-on identifiers form two separate ranges; an identifier outside both opens nothing.
  const bool addon = (id >= eEditorTapeTwin && id <= eEditorReverbPlate) ||
                     (id >= eEditorRoomER && id <= eEditorDualPhaser);
  if (!addon) return nullptr;
  TMemAPIBasic* s = server();
  if (unit < 0) unit = s ? s->selectedEffectUnit() : 0;
  // The unit is made negative, so an add-on window is opened as a pinned view: unit 2 becomes -3,
  // and unit 9 is first clamped to 3 and becomes -4.
  int pinnedUnit = -1 - clampUnit(unit);
  QWidget* w = editor_window_helper(&pinnedUnit, id, value);
  const TEditorWindowEntry* e = m_factories.entry(id);
  if (!w || !e) return w;
  if (id == eEditorTapeTwin) {
    w->show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->show();
  }
  // Runs for a raised window as well as a new one, so an open view is brought up to date with its
  // effect.
  if (e->effectChanged) e->effectChanged(w);
  if (id >= eEditorReverbHall && id <= eEditorReverbPlate && e->openingAutoZoom)
    e->openingAutoZoom(w);
  return w;
}

QWidget* TWindowManager::editor_stereo_helper(int value) {
  return editor_window_helper(nullptr, eEditorMaster, value, nullptr, &kAddrMaster,
                              SLOT(editor_stereo(int)));
}

QWidget* TWindowManager::editor_mixer_helper(int value, int* layer) {
  return editor_window_helper(layer, eEditorMixerLayer, value, nullptr, &kAddrLayer,
                              SLOT(editor_mixer(int)));
}

QWidget* TWindowManager::editor_mixer_additionalView_helper(int value, int* layer) {
  // A null pointer means the console's current layer. If that cannot be read, the -1 fails the
  // range test and no window opens.
  const int l = layer ? *layer : consoleLayer();
  if (l < 0 || l > kLastLayer) return nullptr;
  int pinned = -1 - l;
  return editor_window_helper(&pinned, eEditorMixerLayer, value);
}

QWidget* TWindowManager::editor_selectedChannel_helper(int value) {
  return editor_window_helper(nullptr, eEditorSelectedChannel, value, nullptr, &kAddrSelCh,
                              SLOT(editor_selectedChannel(int)));
}

QWidget* TWindowManager::editor_selectedChannel_additionalView_helper(int value, int* channel) {
  TMemAPIBasic* s = server();
  // Without a channel the current one is used; without a server the result is -1, which the range
  // test refuses.
  const int ch = channel ? *channel : s ? s->currentChannel() : -1;
  if (ch < 0 || ch > kLastChannel) return nullptr;
  // Channel 57 becomes -58, which openOrRaise turns back into 57.
  int pinned = -1 - ch;
  return editor_window_helper(&pinned, eEditorSelectedChannel, value);
}

QWidget* TWindowManager::editor_selectedChannel_helper2(int channel) {
  // A channel outside the Selected Channel window's range opens it unchanged.
  int ch = channel;
  return editor_window_helper(channel >= 0 && channel <= kLastChannel ? &ch : nullptr,
                              eEditorSelectedChannel, -1, nullptr, &kAddrSelCh,
                              SLOT(editor_selectedChannel(int)));
}

QWidget* TWindowManager::editor_patch_helper(int value) {
  QWidget* w = editor_window_helper(nullptr, eEditorPatch, value, nullptr, &kAddrPatch,
                                    SLOT(editor_patch(int)));
  // A refused request (the window-command notifier's own first delivery
  // among them) keeps the editor known; a closed one is forgotten with it.
  if (w) m_patchEditor = w;
  const TEditorWindowEntry* e = m_factories.entry(eEditorPatch);
  if (w && e && e->initTabs) e->initTabs(w, 0);
  return w;
}

QWidget* TWindowManager::editor_surround_helper(int value) {
  return editor_window_helper(nullptr, eEditorSurround, value, nullptr, &kAddrSurround,
                              SLOT(editor_surround(int)));
}

QWidget* TWindowManager::editor_meterWindow_helper(int value) {
  return editor_window_helper(nullptr, eEditorMeter, value, nullptr, &kAddrMeter,
                              SLOT(editor_meterWindow(int)));
}

QWidget* TWindowManager::editor_generic_helper(int value, int unit) {
  TMemAPIBasic* s = server();
  int argument = 0;
  int* u = nullptr;
  // Three cases. A given unit opens a pinned view, so 5 is limited to 3 and passed as -4. A
  // computer request without a unit opens the main window on the selected unit. A console command
  // without a unit passes null.
  if (unit >= 0) {
    argument = -1 - (unit > kLastUnit ? kLastUnit : unit);
    u = &argument;
  } else if (value == -1) {
    argument = clampUnit(s ? s->selectedEffectUnit() : 0);
    u = &argument;
  }
  return editor_window_helper(u, eEditorGeneric, value, nullptr, &kAddrEffect,
                              SLOT(editor_generic(int)));
}

// ------------------------------------------------------- reopening

QWidget* TWindowManager::open_any_editor(int id, const QRect& geometry, int argument) {
  // 4 and above become 3, while a negative argument passes through and means no particular unit.
  // The mixer and channel branches use the unlimited argument instead.
  const int a = argument < 4 ? argument : kLastUnit;
  // Guarded because processEvents() below may delete the window before it is placed.
  QPointer<QWidget> window;
  if (id == eEditorSceneLibrary) {
    window = editor_SceneLibrary_helper(-1);
  } else if (id >= eEditorChannelLibrary && id <= eEditorAutomixLibrary) {
    window = editor_library_helper(id, -1);
  } else if (id == eEditorGeneric) {
    window = editor_generic_helper(-1, a);
  } else if ((id >= eEditorTapeTwin && id <= eEditorReverbPlate) ||
             (id >= eEditorRoomER && id <= eEditorDualPhaser)) {
    window = editor_addon_helper(id, -1, a);
  } else if (id == eEditorMaster) {
    window = editor_stereo_helper(-1);
  } else if (id == eEditorPatch) {
    window = editor_patch_helper(-1);
  } else if (id == eEditorSurround) {
    window = editor_surround_helper(-1);
  } else if (id == eEditorMeter) {
    window = editor_meterWindow_helper(-1);
  } else if (id == eEditorMixerLayer) {
    int layer = argument;
    // A negative argument opens the main window and 0 to 3 a pinned view of that layer; a higher
    // one opens nothing.
    if (argument < 0)
      window = editor_mixer_helper(-1, nullptr);
    else if (argument <= kLastLayer)
      window = editor_mixer_additionalView_helper(-1, &layer);
  } else if (id == eEditorSelectedChannel) {
    int channel = argument;
    // Works as for layers, with 57 as the last channel.
    if (argument < 0)
      window = editor_selectedChannel_helper(-1);
    else if (argument <= kLastChannel)
      window = editor_selectedChannel_additionalView_helper(-1, &channel);
  }
  // Posted events (the new window's own included) run before it is placed;
  // user input waits.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Covers both a refused request and a window deleted while the events ran.
  if (!window) return nullptr;
  // A null rectangle, with width and height both 0, leaves the window where opening put it.
  if (!geometry.isNull()) {
    window->updateGeometry();
    // The frame is the sub-window, not the editor inside it. The master panel is neither moved nor
    // resized here, and the editors named below are moved but keep their size.
    if (id != eEditorMaster) {
      if (QWidget* frame = window->parentWidget()) {
        if (id != eEditorVeQ && id != eEditorSelectedChannel && id != 27)
          frame->resize(geometry.size());
        frame->move(geometry.topLeft());
      }
    }
  }
  return window;
}

QList<TEditorWindowRecord> TWindowManager::editorWindowRecords() const {
  QList<TEditorWindowRecord> out;
  QMdiArea* area = documentArea();
  if (!area) return out;
  auto record = [&out](QWidget* window) {
    TEditorWindowRecord r;
    if (!saveEditorWindowInfo(window, r)) return;
    // The argument a window keeps: its layer, channel or effect unit.
    bool ok = false;
    // An identifier that is not a number falls back to effectUnitId.
    const int id = r.id.toInt(&ok);
    const char* property = !ok                            ? "effectUnitId"
                           : id == eEditorMixerLayer      ? "layerId"
                           : id == eEditorSelectedChannel ? "channelId"
                                                          : "effectUnitId";
    // A window without the property yields an invalid variant, and the record is still kept.
    r.argument = window->property(property);
    out << r;
  };
  // Stacking order puts the topmost window last, so reopening the records in order rebuilds the
  // same overlap.
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
    if (sub->widget()) record(sub->widget());
  // A docked master panel is not among the sub-windows above and is added here. The parent test
  // keeps a master panel inside a sub-window from being recorded twice.
  for (QWidget* w : m_main + m_additional) {
    if (w->objectName() == NS_EditorIdentifiers::objectName(eEditorMaster) &&
        !qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
      record(w);
      break;
    }
  }
  return out;
}

// ------------------------------------------------------- window-level roles

void TWindowManager::redrawLibList() {
  // Pinned views are not searched, and the first library window found is the one updated.
  for (QWidget* w : m_main) {
    if (auto* library = dynamic_cast<ILibraryWindow*>(w)) {
      library->updateList();
      return;
    }
  }
}

bool TWindowManager::libraryWindowOpen() const {
  // Unlike redrawLibList() this also counts pinned views, but not a window that is closing.
  for (QWidget* w : m_main + m_additional)
    if (dynamic_cast<ILibraryWindow*>(w) && !isClosing(w)) return true;
  return false;
}

bool TWindowManager::checkForFileAbort(bool insist) {
  // A closing library window is passed over, so its file is not asked about again.
  for (QWidget* w : m_main)
    if (auto* library = dynamic_cast<ILibraryWindow*>(w))
      if (!isClosing(w)) return library->checkForFileAbort(insist);
  return false;
}

void TWindowManager::refreshAllWindows() {
  TMemAPIBasic* s = server();
  if (!s) return;
  // A window-command notifier that re-reads a changed value is no console
  // command.
  raiseWindowCommandSuppression();
  for (QWidget* w : m_main + m_additional) {
    // Rebinds the window's widgets before the repaint is requested, so the paint that follows
    // shows the refreshed values.
    s->assignServerChannel(TMemAPIBasic::eRefresh, w, -1);
    w->update();
  }
  lowerWindowCommandSuppression();
}

void TWindowManager::synchronisationSucceeded() {
  // The console's libraries came over: the Library window shows them again.
  redrawLibList();
  QWidget* patch = m_patchEditor.data();
  const TEditorWindowEntry* e = m_factories.entry(eEditorPatch);
  // The open editor is prepared a second time rather than rebuilt, so its postInitialize must bear
  // repeated calls.
  if (patch && e && !isClosing(patch)) postInitialize(*e, patch);
}

// ------------------------------------------------------- dialogs

SystemSetup* TWindowManager::createSystemSetup() {
  // With no unit and a value of -1 this is a plain computer request, so a setup dialog that is
  // already open is returned instead of a second one. The cast holds because openOrRaise both
  // looks up and builds by this entry.
  const TEditorWindowEntry e = dialogEntry(SystemSetup::staticMetaObject);
  return static_cast<SystemSetup*>(
      openOrRaise(e, nullptr, eEditorDialogs, -1, mainWindow(), nullptr, nullptr, false));
}

consoleSetup* TWindowManager::createConsoleSetup() {
  const TEditorWindowEntry e = dialogEntry(consoleSetup::staticMetaObject);
  return static_cast<consoleSetup*>(
      openOrRaise(e, nullptr, eEditorDialogs, -1, mainWindow(), nullptr, nullptr, false));
}

void TWindowManager::askUser2systemSetup() {
  // The guarded pointer turns null if the dialog is deleted while it runs, and the delete at the
  // end then does nothing.
  QPointer<SystemSetup> dialog = createSystemSetup();
  if (!dialog) return;
  TMemAPIBasic* s = server();
  dialog->execute(s ? s->portAccessor() : nullptr);
  // A dialog is built without deletion on close, so it must be deleted here; its destroyed()
  // signal also takes it off the main list.
  delete dialog;
}

void TWindowManager::askUser2consoleSetup() {
  QPointer<consoleSetup> dialog = createConsoleSetup();
  if (!dialog) return;
  dialog->exec();
  delete dialog;
}

void TWindowManager::doAbout() {
  QPixmapCache::clear();
  QMdiArea* area = documentArea();
  // Lives on the stack and does not pass through openOrRaise, so it is not in the window lists and
  // a raised suppression counter does not stop it.
  About about(area ? area->parentWidget() : nullptr, nullptr, true, kDialogFlags);
  about.showVersion(QString::fromLatin1(kModelName), QString::fromLatin1(kVersionText));
  about.exec();
}

void TWindowManager::doLegal() {
  QPixmapCache::clear();
  QMdiArea* area = documentArea();
  Legal legal(area ? area->parentWidget() : nullptr, nullptr, true, kDialogFlags);
  legal.exec();
}

void TWindowManager::doPairingDialog(int channel, QWidget* parent) {
  // The leading :: selects the free function; without it the name would resolve to this member,
  // which takes no server. Without a server no dialog appears.
  if (TMemAPIBasic* s = server()) ::doPairingDialog(*s, channel, parent);
}
