// The menu bar of the main window and its commands.
#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmapCache>
#include <QSettings>
#include <QUrl>

#include "documents/SessionDocument.h"
#include "model/MixerMemory.h"
#include "protocol/SysExProtocol.h"
#include "rules/fx/EffectFormat.h"
#include "server/MemAPI.h"
#include "server/Notifiers.h"
#include "shell/EditorShell.h"
#include "shell/MessageBox.h"
#include "shell/WindowRoles.h"
#include "shell/WindowSeam.h"

namespace {

// Texts the server class translates.
QString serverText(const char* text) { return QCoreApplication::translate("TMemAPIBasic", text); }

// Appends one entry. A key of 0 means no shortcut; any other value is a Qt key code with its
// modifier bits. The separator goes above the new entry, so it parts it from those added earlier.
QAction* add(QMenu* menu, const QString& text, QObject* receiver, const char* slot, int key,
             bool separatorBefore = false) {
  QAction* a = menu->addAction(text, receiver, slot, key ? QKeySequence(key) : QKeySequence());
  if (separatorBefore) menu->insertSeparator(a);
  return a;
}

// The console's window-command addresses of the menu bar and their slots.
struct MenuNotifierRow {
  const char* address;
  const char* slot;
};
// SLOT turns each signature into text that Qt matches at run time, so a renamed slot still
// compiles and only fails to connect. Every slot here takes the int that valueChanged delivers.
const MenuNotifierRow kMenuNotifiers[] = {
    {"00kOrrMgrWindow/kOrrMgrWinLayer", SLOT(editor_mixer(int))},
    {"00kOrrMgrWindow/kOrrMgrWinMasterSection", SLOT(editor_stereo(int))},
    {"00kOrrMgrWindow/kOrrMgrWinSelCh", SLOT(editor_selectedChannel(int))},
    {"00kOrrMgrWindow/kOrrMgrWinLibrary", SLOT(editor_SceneLibrary(int))},
    {"00kOrrMgrWindow/kOrrMgrWinPatch", SLOT(editor_patch(int))},
    {"00kOrrMgrWindow/kOrrMgrWinSurround", SLOT(editor_surround(int))},
    {"00kOrrMgrWindow/kOrrMgrWinTime", SLOT(editor_timecode(int))},
    {"00kOrrMgrWindow/kOrrMgrWinEffect", SLOT(editor_generic(int))},
    {"00kOrrMgrWindow/kOrrMgrWinMeter", SLOT(editor_meterWindow(int))},
    {"00kOrrMgrWindow/kOrrMgrWinClose", SLOT(window_close(int))},
    {"00kOrrMgrWindow/kOrrMgrWinCloseAll", SLOT(window_closeAll(int))}};

}  // namespace

// Used by manualAddress when the user's settings hold no address or only blanks.
const char* const TEditorShell::kDefaultManualAddress =
    "https://www.korvane.com/support/tamarin-editor/manual";

// Looks the setting up on each call instead of keeping it, and trims it first, so an entry of
// spaces counts as missing and gives the default.
QString TEditorShell::manualAddress() {
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("korvane.com"),
                     QStringLiteral("Korvane Orrery"));
  const QString address = settings.value(QStringLiteral("help/manualAddress")).toString().trimmed();
  return address.isEmpty() ? QString::fromLatin1(kDefaultManualAddress) : address;
}

// ------------------------------------------------------------ the menu bar

void TEditorShell::bindMenuNotifiers() {
  TMemAPI* s = server();
  // Without a server the flag stays false and a later call can still bind. Once it is set,
  // building another menu bar adds no second set of notifiers, which would run each console
  // command twice.
  if (!s || m_menuNotifiersMade) return;
  m_menuNotifiersMade = true;
  for (const MenuNotifierRow& row : kMenuNotifiers) {
    auto* n = new COrrMngrNotifier(s, "OrrMgr Notifier Object");
    n->setNamedAddress(QString::fromLatin1(row.address));
    // Bound before it is connected: binding reads the value and emits.
    s->assignServerChannel(n, 0);
    connect(n, SIGNAL(valueChanged(int)), this, row.slot);
    m_menuNotifiers << n;
  }
}

// Fills the bar from left to right. The entries that change later are kept in members, because the
// slots run on aboutToShow find them there; the others are fixed once added.
void TEditorShell::insertMenuBarElements(QWidget* parent, QMenuBar* bar) {
  if (!bar) return;
  bindMenuNotifiers();

  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  add(file, QStringLiteral("&New Session"), this, SLOT(doNewSession()), 0x0400004E);
  add(file, QStringLiteral("&Open Session..."), this, SLOT(openSession()), 0x0400004F);
  add(file, QStringLiteral("&Save Session"), this, SLOT(saveSession()), 0x04000053);
  add(file, QStringLiteral("Save Session As..."), this, SLOT(saveSessionAs()), 0);
  add(file, QStringLiteral("System Setup..."), this, SLOT(askUser2systemSetup()), 0, true);
  add(file, QStringLiteral("Console Setup..."), this, SLOT(askUser2consoleSetup()), 0);
  // Linux desktops keep Quit in the File menu.
  add(file, QStringLiteral("&Quit"), this, SLOT(quitEditor()), 0x04000051, true);

  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  add(edit, QStringLiteral("Undo"), this, SLOT(doUndo()), 0x0400005A);
  add(edit, QStringLiteral("Redo"), this, SLOT(doRedo()), 0x04000059);

  QMenu* windows = bar->addMenu(QStringLiteral("&Windows"));
  // These four entries make sense only with a window open, so they are collected for
  // windowsMenuActivated to switch together. The order of the additions is the order in the menu.
  m_windowCommands << add(windows, QStringLiteral("Close"), this, SLOT(doCloseWindow()), 0x04000057)
                   << add(windows, QStringLiteral("Close All"), this, SLOT(doCloseAllWindows()),
                          0x0C000057)
                   << add(windows, QStringLiteral("Tile"), this, SLOT(doTile()), 0x04000054, true)
                   << add(windows, QStringLiteral("Cascade"), this, SLOT(doCascade()), 0x0C000054);
  // Called once by hand because aboutToShow has not fired yet: the shortcuts work without opening
  // the menu, and a disabled action ignores its shortcut.
  windowsMenuActivated();
  connect(windows, SIGNAL(aboutToShow()), this, SLOT(windowsMenuActivated()));
  add(windows, serverText("Master"), this, SLOT(editor_stereo()), 0x04000031, true);

  auto* layer = new QMenu(QStringLiteral("Layer"), parent);
  add(layer, serverText("Main View"), this, SLOT(editor_mixer()), 0x04000032, true);
  add(layer, serverText("Additional View"), this, SLOT(editor_mixer_additionalView()), 0);
  windows->addMenu(layer);

  auto* selected = new QMenu(QStringLiteral("Selected Channel"), parent);
  add(selected, serverText("Main View"), this, SLOT(editor_selectedChannel()), 0x04000033, true);
  add(selected, serverText("Additional View"), this, SLOT(editor_selectedChannel_additionalView()),
      0);
  windows->addMenu(selected);

  auto* library = new QMenu(serverText("Library"), parent);
  add(library, QStringLiteral("Scene"), this, SLOT(editor_SceneLibrary()), 0x04000034);
  add(library, QStringLiteral("Channel"), this, SLOT(editor_ChannelLibrary()), 0);
  add(library, QStringLiteral("Gate"), this, SLOT(editor_GateLibrary()), 0);
  add(library, QStringLiteral("Compressor"), this, SLOT(editor_CompLibrary()), 0);
  add(library, QStringLiteral("Equalizer"), this, SLOT(editor_EqLibrary()), 0);
  add(library, QStringLiteral("Input Patch"), this, SLOT(editor_InPatchLibrary()), 0);
  add(library, QStringLiteral("Output Patch"), this, SLOT(editor_OutPatchLibrary()), 0);
  add(library, QStringLiteral("Effect"), this, SLOT(editor_EffectLibrary()), 0);
  windows->addMenu(library);

  add(windows, serverText("Patch Editor"), this, SLOT(editor_patch()), 0x04000035);
  add(windows, serverText("Surround Editor"), this, SLOT(editor_surround()), 0x04000036);

  auto* effect = new QMenu(serverText("Effect Editor"), parent);
  // The member has to be set before the call below, which reads the menu from it and returns at
  // once when it is null. That first call also makes the Generic Editor shortcut available before
  // the menu is ever opened.
  m_effectMenu = effect;
  effectMenuActivated();
  connect(effect, SIGNAL(aboutToShow()), this, SLOT(effectMenuActivated()));
  windows->addMenu(effect);

  add(windows, serverText("Meter"), this, SLOT(editor_meterWindow()), 0x04000039);

  QMenu* sync = bar->addMenu(QStringLiteral("&Synchronization"));
  m_syncMenu = sync;
  m_resyncAction = add(sync, QStringLiteral("Re-Synchronize..."), this, SLOT(askUser2sync()), 0);
  QAction* offline = add(sync, QStringLiteral("Offline Edit"), this, SLOT(toggleOnlineState()), 0);
  offline->setCheckable(true);
  // Kept because the check mark follows the server's online switch, which can change without this
  // entry being used; syncMenuActivated sets it right on each opening.
  m_offlineAction = offline;
  connect(sync, SIGNAL(aboutToShow()), this, SLOT(syncMenuActivated()));

  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  m_viewMenu = view;
  // An empty entry keeps the menu from being empty until viewMenuActivated clears and refills it
  // on the first opening.
  view->addAction(QString());
  connect(view, SIGNAL(aboutToShow()), this, SLOT(viewMenuActivated()));

  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  add(help, QStringLiteral("Manual"), this, SLOT(doHelp()), 0x01000030);
  add(help, QStringLiteral("Info for Tamarin Editor"), this, SLOT(doAbout()), 0, true);
  add(help, QStringLiteral("Legal"), this, SLOT(doLegal()), 0);

  bar->addMenu(QString());
}

// ------------------------------------------------------ rebuilt on opening

void TEditorShell::effectMenuActivated() {
  QMenu* menu = m_effectMenu.data();
  if (!menu) return;
  // The old actions belong to the menu and are deleted with this call, so no pointer to an entry
  // of this menu may be kept between two openings.
  menu->clear();
  add(menu, QStringLiteral("Generic Editor"), this, SLOT(editor_generic()), 0x04000038, true);
  static const char* const unitSlots[4] = {SLOT(editor_open_unit1()), SLOT(editor_open_unit2()),
                                           SLOT(editor_open_unit3()), SLOT(editor_open_unit4())};
  TMemAPI* s = server();
  for (int unit = 0; unit < 4; ++unit) {
    // An unknown effect type leaves the name empty.
    char name[32] = {0};
    // The type is read from the live memory, so the server mutex is held for the read; it is taken
    // per unit and released before the entry is added. On failure the buffer is emptied, as it may
    // have been partly written, and the last byte is always set to end the string.
    if (s && s->memory()) {
      std::lock_guard<std::recursive_mutex> g(s->mutex());
      if (fx_getTypeName2(s->memory()->GetElementTable(), unit, name) != kFxOk) name[0] = 0;
      name[sizeof name - 1] = 0;
    }
    // Unit 0 with the name " Hall  Reverb " reads "1 - Hall Reverb", and without a name just "1 -
    // ". The name is inserted last, so a percent sign in it is not taken for a placeholder.
    const QString text =
        QStringLiteral("%1 - %2").arg(unit + 1).arg(QString::fromLatin1(name).simplified());
    add(menu, text, this, unitSlots[unit], 0);
  }
}

void TEditorShell::windowsMenuActivated() {
  // No document area counts as no window, which disables the commands.
  const bool any = m_area && !m_area->subWindowList().isEmpty();
  for (const QPointer<QAction>& a : m_windowCommands)
    if (a) a->setEnabled(any);
}

void TEditorShell::syncMenuActivated() {
  TMemAPI* s = server();
  if (!s) return;
  // A new synchronisation needs the online switch on, a console present and no synchronisation
  // already running, which is a depth of 0 or less.
  if (m_resyncAction)
    m_resyncAction->setEnabled(s->onlineSwitch() && s->consolePresent() && syncDepth() <= 0);
  // The entry says offline while the switch says online, hence the negation.
  if (m_offlineAction) m_offlineAction->setChecked(!s->onlineSwitch());
}

// Takes the first channel group of the mixer in the active sub-window, by the same search as
// changeLayer, so the check marks describe the group that a click will change. With any other
// window, or none, the group stays null and populateViewMenu lists its fixed, disabled entries.
void TEditorShell::viewMenuActivated() {
  QMenu* menu = m_viewMenu.data();
  if (!menu) return;
  QObject* group = nullptr;
  QMdiSubWindow* active = m_area ? m_area->activeSubWindow() : nullptr;
  QWidget* window = active ? active->widget() : nullptr;
  if (dynamic_cast<IMixerLayerWindow*>(window)) {
    for (QObject* c :
         window->findChildren<QObject*>(QLatin1String(IChannelGroup::kChannelGroupName)))
      if (dynamic_cast<IChannelGroup*>(c)) {
        group = c;
        break;
      }
  }
  populateViewMenu(group, *menu);
}

// -------------------------------------------------------------- commands

void TEditorShell::doNewSession() {
  // The session commands look the document up on each call and do nothing when there is no server
  // or it has no document.
  if (TSessionDocument* d = server() ? TSessionDocument::of(server()) : nullptr) d->doNewSession();
}
void TEditorShell::openSession() {
  if (TSessionDocument* d = server() ? TSessionDocument::of(server()) : nullptr) d->openSession();
}
void TEditorShell::saveSession() {
  if (TSessionDocument* d = server() ? TSessionDocument::of(server()) : nullptr) d->saveSession();
}
void TEditorShell::saveSessionAs() {
  if (TSessionDocument* d = server() ? TSessionDocument::of(server()) : nullptr) d->saveSessionAs();
}

void TEditorShell::askUser2systemSetup() {
  if (!server()) return;
  // A dialog that is not built is reported under the text of the entry that was used; the text
  // given here is the one handed to senderEntryText for it.
  if (!m_windows->isDialogBuilt(eDialogSystemSetup))
    notAvailable(senderEntryText("System Setup"));
  else
    m_windows->askUser2systemSetup();
}

void TEditorShell::askUser2consoleSetup() {
  if (!server()) return;
  if (!m_windows->isDialogBuilt(eDialogConsoleSetup))
    notAvailable(senderEntryText("Console Setup"));
  else
    m_windows->askUser2consoleSetup();
}

void TEditorShell::quitEditor() {
  // Closing the main window instead of ending the application sends it a close event, which its
  // handler can still refuse.
  if (QWidget* top = mainWindow()) top->close();
}

void TEditorShell::doUndo() {
  // One server call serves both directions: true undoes, false redoes.
  if (server()) server()->performUndoRedo(true);
}
void TEditorShell::doRedo() {
  if (server()) server()->performUndoRedo(false);
}

void TEditorShell::doCloseWindow() { m_windows->window_close(); }
void TEditorShell::doCloseAllWindows() { m_windows->window_closeAll(); }
void TEditorShell::doTile() { m_windows->doTile(); }
void TEditorShell::doCascade() { m_windows->doCascade(); }
// The console's value is not looked at: whatever number arrives, the window is closed.
void TEditorShell::window_close(int) { m_windows->window_close(); }
void TEditorShell::window_closeAll(int) { m_windows->window_closeAll(); }

// A command of a menu entry (its action is the sender) or of the core.
#define VIREO_OPEN(id, text, call)              \
  do {                                          \
    IEditorWindows* w = m_windows;              \
    if (qobject_cast<QAction*>(sender()))       \
      openFromMenu(id, text, [w] { w->call; }); \
    else                                        \
      openFromConsole(id, [w] { w->call; });    \
  } while (0)
// The lambda captures a variable called value, so this works only in a slot whose parameter has
// that name. There is no test of the sender, because the slots with an int are the ones connected
// to the console's notifiers.
#define VIREO_CONSOLE(id, call)                   \
  do {                                            \
    IEditorWindows* w = m_windows;                \
    openFromConsole(id, [w, value] { w->call; }); \
  } while (0)

// The overload without a parameter serves the menu and direct calls, the one with an int the
// console. The helper gets -1 where the console would pass its value, and this pattern holds for
// the editors below.
void TEditorShell::editor_stereo() {
  VIREO_OPEN(eEditorMaster, "Master", editor_stereo_helper(-1));
}
void TEditorShell::editor_stereo(int value) {
  VIREO_CONSOLE(eEditorMaster, editor_stereo_helper(value));
}
void TEditorShell::editor_mixer() {
  VIREO_OPEN(eEditorMixerLayer, "Main View", editor_mixer_helper(-1, nullptr));
}
void TEditorShell::editor_mixer(int value) {
  VIREO_CONSOLE(eEditorMixerLayer, editor_mixer_helper(value, nullptr));
}
// Shares its window id with the main view, so both entries are available or unavailable together;
// only the helper differs.
void TEditorShell::editor_mixer_additionalView() {
  VIREO_OPEN(eEditorMixerLayer, "Additional View", editor_mixer_additionalView_helper(-1, nullptr));
}
void TEditorShell::editor_selectedChannel() {
  VIREO_OPEN(eEditorSelectedChannel, "Main View", editor_selectedChannel_helper(-1));
}
void TEditorShell::editor_selectedChannel(int value) {
  VIREO_CONSOLE(eEditorSelectedChannel, editor_selectedChannel_helper(value));
}
void TEditorShell::editor_selectedChannel_additionalView() {
  VIREO_OPEN(eEditorSelectedChannel, "Additional View",
             editor_selectedChannel_additionalView_helper(-1, nullptr));
}
void TEditorShell::editor_SceneLibrary() {
  VIREO_OPEN(eEditorSceneLibrary, "Scene", editor_SceneLibrary_helper(-1));
}
void TEditorShell::editor_SceneLibrary(int value) {
  VIREO_CONSOLE(eEditorSceneLibrary, editor_SceneLibrary_helper(value));
}
void TEditorShell::editor_ChannelLibrary() {
  // The id appears twice: the first tells the opening routine which window is meant, the second
  // tells the helper that the libraries share which one to open. The two must agree. The scene
  // library has a helper of its own.
  VIREO_OPEN(eEditorChannelLibrary, "Channel", editor_library_helper(eEditorChannelLibrary, -1));
}
void TEditorShell::editor_GateLibrary() {
  VIREO_OPEN(eEditorGateLibrary, "Gate", editor_library_helper(eEditorGateLibrary, -1));
}
void TEditorShell::editor_CompLibrary() {
  VIREO_OPEN(eEditorCompLibrary, "Compressor", editor_library_helper(eEditorCompLibrary, -1));
}
void TEditorShell::editor_EqLibrary() {
  VIREO_OPEN(eEditorEqLibrary, "Equalizer", editor_library_helper(eEditorEqLibrary, -1));
}
void TEditorShell::editor_InPatchLibrary() {
  VIREO_OPEN(eEditorInPatchLibrary, "Input Patch",
             editor_library_helper(eEditorInPatchLibrary, -1));
}
void TEditorShell::editor_OutPatchLibrary() {
  VIREO_OPEN(eEditorOutPatchLibrary, "Output Patch",
             editor_library_helper(eEditorOutPatchLibrary, -1));
}
void TEditorShell::editor_EffectLibrary() {
  VIREO_OPEN(eEditorEffectLibrary, "Effect", editor_library_helper(eEditorEffectLibrary, -1));
}
// The menu bar built above has no entry for this library or for the automix one.
void TEditorShell::editor_GEQLibrary() {
  VIREO_OPEN(eEditorGEQLibrary, "GEQ Library", editor_library_helper(eEditorGEQLibrary, -1));
}
void TEditorShell::editor_AutomixLibrary() {
  VIREO_OPEN(eEditorAutomixLibrary, "Automix Library",
             editor_library_helper(eEditorAutomixLibrary, -1));
}
void TEditorShell::editor_patch() {
  VIREO_OPEN(eEditorPatch, "Patch Editor", editor_patch_helper(-1));
}
void TEditorShell::editor_patch(int value) {
  VIREO_CONSOLE(eEditorPatch, editor_patch_helper(value));
}
void TEditorShell::editor_surround() {
  VIREO_OPEN(eEditorSurround, "Surround Editor", editor_surround_helper(-1));
}
void TEditorShell::editor_surround(int value) {
  VIREO_CONSOLE(eEditorSurround, editor_surround_helper(value));
}
void TEditorShell::editor_meterWindow() {
  VIREO_OPEN(eEditorMeter, "Meter", editor_meterWindow_helper(-1));
}
void TEditorShell::editor_meterWindow(int value) {
  VIREO_CONSOLE(eEditorMeter, editor_meterWindow_helper(value));
}
void TEditorShell::editor_generic() {
  VIREO_OPEN(eEditorGeneric, "Generic Editor", editor_generic_helper(-1, -1));
}
// The console's value fills only the first argument; the second stays at -1, as it does from the
// menu.
void TEditorShell::editor_generic(int value) {
  VIREO_CONSOLE(eEditorGeneric, editor_generic_helper(value, -1));
}

#undef VIREO_OPEN
#undef VIREO_CONSOLE

// Called as a plain function from the slots below, so sender() still names the action that
// triggered them. The text is a local variable and its pointer is good only during the call; null
// tells activateEffectUnit that no menu entry was used.
void TEditorShell::openUnitFromMenu(int unit) {
  if (qobject_cast<QAction*>(sender())) {
    const QString text = senderEntryText("Effect Editor");
    activateEffectUnit(false, unit, &text);
  } else {
    activateEffectUnit(false, unit, nullptr);
  }
}

// Slots count from 1, units from 0, so editor_open_unit1 opens unit 0.
void TEditorShell::editor_open_unit1() { openUnitFromMenu(0); }
void TEditorShell::editor_open_unit2() { openUnitFromMenu(1); }
void TEditorShell::editor_open_unit3() { openUnitFromMenu(2); }
void TEditorShell::editor_open_unit4() { openUnitFromMenu(3); }
// The Effect Editor menu lists units 1 to 4 only; from here on the slots have no entry in it.
void TEditorShell::editor_open_unit5() { openUnitFromMenu(4); }
void TEditorShell::editor_open_unit6() { openUnitFromMenu(5); }
void TEditorShell::editor_open_unit7() { openUnitFromMenu(6); }
void TEditorShell::editor_open_unit8() { openUnitFromMenu(7); }

void TEditorShell::askUser2sync() {
  TMemAPI* s = server();
  // Without a protocol there is nothing to synchronise with and the command ends silently, before
  // the test that could report a missing dialog.
  if (!s || !s->protocol()) return;
  if (!m_windows->isDialogBuilt(eDialogSynchronization)) {
    notAvailable(senderEntryText("Re-Synchronize"));
    return;
  }
  if (TConsoleProtocol* p = TConsoleProtocol::of(s)) p->askUser2sync();
}

void TEditorShell::toggleOnlineState() {
  // The new state comes from the server's switch, not from the check mark, which Qt has already
  // flipped when this slot runs.
  if (TMemAPI* s = server()) s->setOnline(!s->onlineSwitch());
}

void TEditorShell::doAbout() {
  if (!m_windows->isDialogBuilt(eDialogAbout)) {
    notAvailable(senderEntryText("Info for Tamarin Editor"));
    return;
  }
  m_windows->doAbout();
}

void TEditorShell::doLegal() {
  if (!m_windows->isDialogBuilt(eDialogLegal)) {
    notAvailable(senderEntryText("Legal"));
    return;
  }
  m_windows->doLegal();
}

void TEditorShell::doHelp() {
  const QString address = manualAddress();
  QUrl url(address, QUrl::TolerantMode);
  // An address without a scheme is taken as a file path, so a setting such as
  // /usr/share/doc/manual.html becomes a file URL.
  if (url.scheme().isEmpty()) url = QUrl::fromLocalFile(address);
  const QString scheme = url.scheme().toLower();
  // Only a web page or an existing local file is handed to the browser.
  bool allowed =
      url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
  // Replaces the decision made for web addresses: a local URL passes only if it names an existing
  // file, and a directory does not.
  if (url.isLocalFile()) allowed = QFileInfo(url.toLocalFile()).isFile();
  bool opened = false;
  // An installed m_openUrl takes the place of the desktop service and its result is trusted in the
  // same way.
  if (allowed) opened = m_openUrl ? m_openUrl(url) : QDesktopServices::openUrl(url);
  // A refused address and a browser that did not start end in the same message.
  if (!opened)
    NS_Shell::messageBox(QMessageBox::Warning, nullptr, QStringLiteral("Tamarin"),
                         tr("Failed to open a web browser.\n"));
}
