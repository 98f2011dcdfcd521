/*
 * Connects the server and the console to the editor windows: opening requests, title and mode
 * changes come in here and are passed to the window manager in m_windows. Opening requests first
 * pass a check that the server exists, is not terminating and that the window is built; an unbuilt
 * one gives a notice to a menu user and a log line to the console. Work requested off the GUI
 * thread comes back through posted marshall events that event() unpacks. The server's recursive
 * mutex guards changes of the document area and the choice of an effect editor, and is released
 * before a notice that waits for the user. setServer has to run before menu or console commands
 * have any effect.
 */
#include "shell/EditorShell.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmapCache>
#include <QtDebug>

#include "documents/SessionDocument.h"
#include "protocol/SysExProtocol.h"
#include "rules/fx/EffectFormat.h"
#include "model/MixerMemory.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/MemProxy.h"
#include "server/Notifiers.h"
#include "shell/ForeignWindowWrapper.h"
#include "shell/MessageBox.h"
#include "shell/WindowRoles.h"
#include "shell/WindowSeam.h"

namespace {

// The editor of each effect type (by the low byte of the type parameter);
// every type not listed is a built-in type of the generic editor.
struct EffectEditorRow {
  int type;
  int id;
};
const EffectEditorRow kEffectEditors[] = {
    {52, eEditorSSComp},     {53, eEditorSSCompSingle},  {54, eEditorRede260},
    {55, eEditorRede260s},   {56, eEditorVeQ},           {57, eEditorTapeTwin},
    {58, eEditorReverbHall}, {59, eEditorReverbRoom},    {60, eEditorReverbPlate},
    {62, eEditorRoomER},     {63, eEditorAutoDoppler},   {64, eEditorFieldRotation},
    {65, eEditorZud100},     {66, eEditorVintagePhaser}, {67, eEditorDualPhaser}};

// The editor identifier that an effect type opens (the generic editor for
// every built-in type).
int effectEditorIdentifier(int type) {
  // A linear search by exact type. Type 57 gives eEditorTapeTwin, while 61, a gap in the table,
  // runs through to the generic editor.
  for (const EffectEditorRow& r : kEffectEditors)
    if (r.type == type) return r.id;
  return eEditorGeneric;
}

}  // namespace

// With no manager given, the shell makes its own, so m_windows is non-null from here on and the
// forwarding methods call it without a check. m_ownedWindows stays null when the caller supplied
// one, so the destructor then deletes nothing and the caller keeps ownership.
TEditorShell::TEditorShell(IEditorWindows* windows, QObject* parent)
    : QObject(parent), m_windows(windows) {
  if (!m_windows) {
    m_ownedWindows = new IEditorWindows();
    m_windows = m_ownedWindows;
  }
}

TEditorShell::~TEditorShell() { delete m_ownedWindows; }

bool TEditorShell::event(QEvent* e) {
  NS_Marshall::acquirePosted();
  if (TMarshallEvent::isMarshallType(int(e->type()))) {
    // The cast is valid only because the type was tested just above. Returning true consumes the
    // event; Qt deletes a posted event after delivery, so nothing may keep a pointer to it.
    static_cast<TMarshallEvent*>(e)->process();
    return true;
  }
  return QObject::event(e);
}

void TEditorShell::fillServices(CoreServices& services) {
  services.windows = this;
  services.state = this;
  services.events = this;
}

void TEditorShell::setServer(TMemAPI* server) {
  // Held in a QPointer, which turns null when the server is destroyed. That is why methods here
  // test server() at each use.
  m_server = server;
  m_windows->setServer(server);
}

// Notifiers destroyed since they were made are left out, so the list can be shorter than the
// number once bound.
QList<CSimpleNotifier*> TEditorShell::menuNotifiers() const {
  QList<CSimpleNotifier*> out;
  for (const QPointer<CSimpleNotifier>& n : m_menuNotifiers)
    if (n) out << n.data();
  return out;
}

void TEditorShell::assignContext(QMdiArea* area) {
  TMemAPI* s = server();
  // Without a server the lock stays empty and unlocks nothing. The mutex is recursive, so a caller
  // already holding it on this thread can come in here.
  std::unique_lock<std::recursive_mutex> g;
  if (s) g = std::unique_lock<std::recursive_mutex>(s->mutex());
  // The same area again changes nothing: the automix indicator and the remembered title are kept.
  if (area == m_area.data()) return;
  if (m_area) disconnect(m_area.data(), nullptr, this, SLOT(windowsMenuActivated()));
  m_area = area;
  // A window that becomes active enables the window commands' keys (Ctrl+W) at once; the menu
  // settles the rest each time it opens.
  if (area)
    connect(area, SIGNAL(subWindowActivated(QMdiSubWindow*)), this, SLOT(windowsMenuActivated()));
  // Has to follow the assignment of m_area, so that the window commands are settled for the new
  // area and not the old one.
  windowsMenuActivated();
  m_automixShown = false;
  m_rememberedTitle.clear();
  m_windows->assignContext(area);
}

QWidget* TEditorShell::mainWindow() const { return m_area ? m_area->window() : nullptr; }

// Takes a plain QObject and checks it, since it runs later from a posted callback: a null or
// foreign target, or a server that is shutting down by then, ends it quietly.
void TEditorShell::startupCallback(QObject* target) {
  auto* shell = qobject_cast<TEditorShell*>(target);
  if (!shell || !shell->server() || shell->server()->isTerminating()) return;
  IEditorWindows* w = shell->m_windows;
  shell->openFromConsole(eEditorMixerLayer, [w] { w->editor_defaultWindow(); });
}

// ------------------------------------------------------------------ names

QString TEditorShell::mainWindowTitle() const {
  QWidget* top = mainWindow();
  if (!top) return QString();
  // A wrapper around a foreign window is asked for that window's title, as the title the user sees
  // is not the wrapper widget's own.
  if (auto* wrapper = qobject_cast<CForeignWindowWrapper*>(top))
    return wrapper->getForeignWindowTitle();
  return top->windowTitle();
}

QString TEditorShell::componentName() const {
  TMemAPI* s = server();
  std::unique_lock<std::recursive_mutex> g;
  if (s) g = std::unique_lock<std::recursive_mutex>(s->mutex());
  const QString title = mainWindowTitle();
  return title.isEmpty() ? moduleName() : title;
}

int TEditorShell::busyDepth() const { return server() ? server()->windowCommandHold() : 0; }

int TEditorShell::syncDepth() const {
  TMemAPI* s = server();
  return s && s->protocol() ? s->protocol()->syncDepth() : 0;
}

// --------------------------------------------------------- unbuilt notice

QString TEditorShell::senderEntryText(const char* fallback) const {
  QString text;
  // sender() is set only while a slot runs from a signal. Called directly, the method uses the
  // fallback. An entry "&Open..." becomes "Open".
  if (auto* action = qobject_cast<QAction*>(sender())) text = action->text();
  if (text.isEmpty()) text = QString::fromLatin1(fallback);
  text.remove(QLatin1Char('&'));
  text.remove(QStringLiteral("..."));
  return text.trimmed();
}

void TEditorShell::notAvailable(const QString& entryText) {
  NS_Shell::messageBox(QMessageBox::Information, mainWindow(), componentName(),
                       tr("\"%1\" is not available yet.").arg(entryText));
}

// Reports an unbuilt window in a message box, since a user has just chosen the entry. The console
// path below must not interrupt, so it logs instead.
void TEditorShell::openFromMenu(int id, const char* fallbackText,
                                const std::function<void()>& open) {
  if (!server() || server()->isTerminating()) return;
  if (!m_windows->isBuilt(id)) {
    notAvailable(senderEntryText(fallbackText));
    return;
  }
  open();
}

void TEditorShell::openFromConsole(int id, const std::function<void()>& open) {
  if (!server() || server()->isTerminating()) return;
  // The shell's own report of a window state, echoed by the notifiers.
  if (m_windows->windowCommandSuppression() > 0) return;
  if (!m_windows->isBuilt(id)) {
    if (!m_loggedUnbuilt.contains(id)) {
      m_loggedUnbuilt.insert(id);
      qInfo("Editor window %d is not available yet: nothing opened", id);
    }
    return;
  }
  open();
}

// -------------------------------------------- IShellWindows: forwarded

void TEditorShell::closeAllEditorWindows() { m_windows->closeAllEditorWindows(); }
void TEditorShell::openPatchLibrary(bool output, int argument) {
  m_windows->openPatchLibrary(output, argument);
}
void TEditorShell::openGEQLibrary(int argument) { m_windows->openGEQLibrary(argument); }
void TEditorShell::openEffectLibrary(int argument) { m_windows->openEffectLibrary(argument); }
void TEditorShell::refreshAllWindows() { m_windows->refreshAllWindows(); }
bool TEditorShell::hasDocumentArea() const { return m_windows->hasDocumentArea(); }
QRect TEditorShell::documentAreaBounds() const { return m_windows->documentAreaBounds(); }
QList<TEditorWindowRecord> TEditorShell::editorWindowRecords() const {
  return m_windows->editorWindowRecords();
}
bool TEditorShell::open_any_editor(int id, const QRect& geometry, int argument,
                                   const QVariant& privateValue) {
  return m_windows->open_any_editor(id, geometry, argument, privateValue);
}
void TEditorShell::window_closeAllAlsoDelete(bool keepLibrary, bool unused) {
  m_windows->window_closeAllAlsoDelete(keepLibrary, unused);
}
bool TEditorShell::libraryWindowOpen() const { return m_windows->libraryWindowOpen(); }
bool TEditorShell::checkForFileAbort(bool insist) { return m_windows->checkForFileAbort(insist); }
void TEditorShell::synchronisationSucceeded() { m_windows->synchronisationSucceeded(); }

// ------------------------------------------------------- console state

bool TEditorShell::actionPossible() {
  TMemAPI* s = server();
  // Blocks only while the indicator is shown and the server is online. Offline, the operation is
  // allowed even if the indicator is still on.
  if (!m_automixShown || !s || !s->onlineSwitch()) return true;
  QWidget* parent = m_area ? m_area->activeSubWindow() : nullptr;
  // The hold spans the modal box, whose event loop would otherwise let console window commands
  // through. Raise and lower must stay paired.
  s->raiseWindowCommandHold();
  NS_Shell::messageBox(QMessageBox::Warning, parent, componentName(),
                       tr("This operation is not allowed during Automix Playback.\n\n"
                          "Please wait until the Automix is done."));
  s->lowerWindowCommandHold();
  return false;
}

void TEditorShell::toggleAutomixOnOffState() {
  TMemAPI* s = server();
  if (!s || s->isTerminating()) return;
  // Running means online, console present and bit 0 of the parameter clear: a value of 2 counts as
  // running, 3 does not.
  const bool running =
      s->onlineSwitch() && s->consolePresent() && (s->getIndParam(343, 0, 0) & 1) == 0;
  // Acts on a change only, so repeated calls cannot append the suffix twice.
  if (running == m_automixShown) return;
  if (QWidget* top = mainWindow()) {
    auto* wrapper = qobject_cast<CForeignWindowWrapper*>(top);
    QString title = wrapper ? wrapper->getForeignWindowTitle() : top->windowTitle();
    if (!title.isEmpty()) {
      const QString suffix = tr(" - [Automix Is Running]");
      if (running) {
        title += suffix;
      } else {
        title.remove(suffix, Qt::CaseSensitive);
        // Keeps the first title restored after assignContext; later ones do not replace it.
        if (m_rememberedTitle.isEmpty()) m_rememberedTitle = title;
      }
      if (wrapper)
        wrapper->setForeignWindowTitle(title);
      else
        top->setWindowTitle(title);
    }
  }
  // Set even when there is no window or its title is empty, because actionPossible relies on this
  // flag and not on the title.
  m_automixShown = running;
}

// Only 1 means surround; every other value means stereo. The preference is written before
// forceSurroundModeChange, which reads it back to decide what to emit.
void TEditorShell::setSoundMode(int mode) {
  TMemAPI* s = server();
  if (!s) return;
  const bool surround = mode == 1;
  if (surround == s->preferences().flag(TSystemPreferences::kFlagSurround)) return;
  s->preferences().setProperty(ePrefSoundMode, surround ? 1 : 0);
  forceSurroundModeChange();
}

void TEditorShell::setSoundMode(ESoundSelector mode) { setSoundMode(int(mode)); }

void TEditorShell::forceSurroundModeChange() {
  TMemAPI* s = server();
  if (!s) return;
  s->emitSoundMode(s->preferences().flag(TSystemPreferences::kFlagSurround) ? eSoundSurround
                                                                            : eSoundStereo);
}

// A pinned unit wins and is returned as it is. Otherwise the console's selection is read and
// bounded to the zero-based units 0 to 3, with 0 when there is no server or the name lookup fails.
int TEditorShell::selectedEffectUnit() const {
  if (m_windows->pinnedEffectUnit() >= 0) return m_windows->pinnedEffectUnit();
  TMemAPI* s = server();
  if (!s) return 0;
  int kind = 0, index = 0, param = 0;
  if (!vireo_lookupName(QStringLiteral("kBackupKeySelect"), QStringLiteral("kKeySelectEffUnit"),
                        kind, index, param))
    return 0;
  const int unit =
      s->getIndParam(unsigned(s->translateElementIndex(kind, index)), unsigned(param), 0);
  return qBound(0, unit, 3);
}

// A static function with plain int arguments, as the marshall event calls it; the last int is
// unused. It carries no menu text, so a request that changed threads reports an unbuilt editor to
// the log.
void TEditorShell::bridgeActivate(QObject* target, int addOnOnly, int unit, int) {
  if (auto* shell = qobject_cast<TEditorShell*>(target))
    shell->activateEffectUnit(addOnOnly != 0, unit, nullptr);
}

void TEditorShell::activateEffectUnitEditor(bool addOnOnly, int unit) {
  activateEffectUnit(addOnOnly, unit, nullptr);
}

void TEditorShell::activateEffectUnit(bool addOnOnly, int unit, const QString* menuText) {
  TMemAPI* s = server();
  if (!s || s->isTerminating()) return;
  // Off the main thread nothing is read yet: the call is posted and starts over there, so unit and
  // type are those at the time it runs.
  if (!mainThreadRunning()) {
    QObject* target = CAppServer::MS();
    TMarshallEvent::post(target ? target : this,
                         new TMarshallEvent(this, &bridgeActivate, addOnOnly ? 1 : 0, unit, 0));
    return;
  }
  std::unique_lock<std::recursive_mutex> g(s->mutex());
  // A negative unit stands for the selected one and must be resolved before the clamp, which would
  // turn -1 into unit 0.
  if (unit < 0) unit = selectedEffectUnit();
  unit = qBound(0, unit, 3);
  // Only the low byte names the type: 0x0139 gives 0x39, which is 57, the tape editor.
  const int type = s->getIndParam(87, 49, unit) & 0xFF;
  const int id = effectEditorIdentifier(type);
  // A caller asking for add-on editors only gets nothing for a built-in type.
  if (id == eEditorGeneric && addOnOnly) return;
  IEditorWindows* w = m_windows;
  std::function<void()> open;
  if (id == eEditorGeneric)
    open = [w, unit] { w->editor_generic_helper(-1, unit); };
  else if (id == eEditorTapeTwin)
    open = [w, unit] { w->editor_tape_deck_helper(-1, unit); };
  else
    open = [w, id, unit] { w->editor_addon_helper(id, -1, unit); };
  if (m_windows->isBuilt(id)) {
    open();
    return;
  }
  // The notice waits for the user: not while the server is held.
  g.unlock();
  if (menuText)
    notAvailable(*menuText);
  else
    openFromConsole(id, open);
}

// Refreshes the first library window in the list and stops there.
void TEditorShell::redrawLibList() {
  for (QWidget* w : m_windows->mainWindowList()) {
    if (auto* library = dynamic_cast<ILibraryWindow*>(w)) {
      library->updateList();
      return;
    }
  }
}

void TEditorShell::updatePatchEditor() {
  TMemAPI* s = server();
  if (!s) return;
  // The cast also yields null when no patch editor exists, so that case needs no test of its own.
  if (auto* editor = dynamic_cast<IPostInitialize*>(m_windows->patchEditor()))
    editor->postInitialize(*s);
}

// Builds one channel strip under the server's mutex and discards it without showing it. The inner
// scope releases the mutex before deleteLater, which leaves the deletion to the event loop.
void TEditorShell::bridgePreload(QObject* target) {
  auto* shell = qobject_cast<TEditorShell*>(target);
  if (!shell || !shell->server()) return;
  QWidget* strip = nullptr;
  {
    std::lock_guard<std::recursive_mutex> g(shell->server()->mutex());
    strip = shell->m_windows->createChannelStrip("preload object");
  }
  if (strip) strip->deleteLater();
}

// Only posts the work and returns, so the strip is not yet built when the caller goes on. The
// const_cast is needed because the event takes a non-const target.
void TEditorShell::preloadResources() const {
  auto* self = const_cast<TEditorShell*>(this);
  QObject* target = CAppServer::MS();
  TMarshallEvent::post(target ? target : self, new TMarshallEvent(self, &bridgePreload));
}
