#pragma once
// The shell's side of the parameter server: the menu bar and its commands,
// the console state that acts on the shell (automix indicator, sound mode,
// the effect editor of a unit, the message-box title) and the global event
// filter of bound controls and editor windows. It fills the window, state
// and events roles of the server's shell seam; what concerns the editor
// windows themselves goes through the window seam (shell/WindowSeam.h),
// and a window or dialog the seam does not build says so when its menu
// command is chosen.
//
// Everything here runs on the GUI thread; activateEffectUnitEditor and the
// automix indicator move themselves there.
#include <QAction>
#include <QHash>
#include <QList>
#include <QMdiArea>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>

#include "server/MemAPI.h"
#include "server/ServerTypes.h"
#include "server/ShellSeam.h"

class CSimpleNotifier;
class IChannelGroup;
class IEditorWindows;
class QMenuBar;
class QPoint;
class TMemProxy;
struct CoreServices;

class TEditorShell : public QObject, public IShellWindows, public IShellState, public IShellEvents {
  Q_OBJECT
 public:
  // windows: the window manager (not owned); null: one with nothing built.
  explicit TEditorShell(IEditorWindows* windows = nullptr, QObject* parent = nullptr);
  ~TEditorShell() override;

  // Names this object as the window, state and events roles of a record.
  void fillServices(CoreServices& services);
  // The server, once made (not owned); the window manager gets it too.
  void setServer(TMemAPI* server);
  TMemAPI* server() const { return m_server.data(); }
  IEditorWindows* editorWindows() const { return m_windows; }
  // IShellWindows: the window manager the shell was given.
  IEditorWindows* windowManager() override { return m_windows; }

  // ---- start-up ----
  // Gives the shell and the window manager the document area; the automix
  // indicator starts again (shown off, nothing remembered).
  void assignContext(QMdiArea* area);
  QMdiArea* documentArea() const { return m_area.data(); }
  // Builds the six menus and the empty-titled one into bar (submenus get
  // parent); the first call also binds the eleven console window-command
  // notifiers of the menu bar.
  void insertMenuBarElements(QWidget* parent, QMenuBar* bar);
  // The posted start-up callback: the default editor window (mixer layer).
  static void startupCallback(QObject* target);

  // ---- names ----
  QString moduleName() const { return QStringLiteral("Tamarin"); }
  // The title of every message box: the main window's title, else "Tamarin".
  QString componentName() const;

  // ---- console state ----
  bool automixIndicatorShown() const { return m_automixShown; }
  QString rememberedTitle() const { return m_rememberedTitle; }
  // Raised while a modal message of the shell or a session command runs;
  // console window commands wait meanwhile (the server's window-command hold).
  int busyDepth() const;
  // Above 0 while a synchronisation dialog runs.
  int syncDepth() const;
  QMenu* viewMenu() const { return m_viewMenu.data(); }
  QMenu* syncMenu() const { return m_syncMenu.data(); }
  QMenu* effectMenu() const { return m_effectMenu.data(); }
  QAction* resyncAction() const { return m_resyncAction.data(); }
  QAction* offlineAction() const { return m_offlineAction.data(); }
  // The menu bar's window-command notifiers, in the order they were made.
  QList<CSimpleNotifier*> menuNotifiers() const;

  // ---- the global event filter ----
  // selector goes to the control's snapshot (the patch grid names a cell).
  bool doEventFilter(QObject* obj, QEvent* event, unsigned int selector);
  // The group of strips for obj: a descendant named "ChGroup Unique Name",
  // else the nearest group among obj and its ancestors; null for none.
  static QObject* findChannelGroup(QObject* obj);
  // The control whose key and wheel edits make up the present undo step.
  QObject* undoGroupControl() const;

  // Runs a context menu at a global position and returns the chosen action;
  // Qt's QMenu::exec unless replaced (tests, benchmarks).
  using PopupFunction = std::function<QAction*(QMenu& menu, const QPoint& at)>;
  void setPopupFunction(PopupFunction f) { m_popup = std::move(f); }
  // Opens an address in the system browser; QDesktopServices unless replaced.
  using UrlOpener = std::function<bool(const QUrl&)>;
  void setUrlOpener(UrlOpener f) { m_openUrl = std::move(f); }
  // The online manual's address: the setting "help/manualAddress", else the
  // default address.
  static QString manualAddress();
  static const char* const kDefaultManualAddress;

  // ---- IShellWindows (what the core asks of the windows) ----
  QString mainWindowTitle() const override;
  void closeAllEditorWindows() override;
  void refreshAllWindows() override;
  bool hasDocumentArea() const override;
  QRect documentAreaBounds() const override;
  QList<TEditorWindowRecord> editorWindowRecords() const override;
  bool open_any_editor(int id, const QRect& geometry, int argument,
                       const QVariant& privateValue) override;
  void window_closeAllAlsoDelete(bool keepLibrary, bool unused) override;
  bool libraryWindowOpen() const override;
  bool checkForFileAbort(bool insist) override;
  void activateEffectUnitEditor(bool addOnOnly, int unit) override;
  void synchronisationSucceeded() override;
  void openPatchLibrary(bool output, int argument) override;
  void openGEQLibrary(int argument) override;
  void openEffectLibrary(int argument) override;

  // ---- IShellState ----
  bool actionPossible() override;
  int selectedEffectUnit() const override;
  void setSoundMode(int mode) override;
  void toggleAutomixOnOffState() override;

  bool event(QEvent* e) override;

  // ---- IShellEvents ----
  bool doEventFilter(QObject* obj, QEvent* event) override { return doEventFilter(obj, event, 0); }
  bool doPackedEventFilter(QObject* obj, QEvent* event, unsigned int packed) override {
    return doEventFilter(obj, event, packed);
  }

 public slots:
  // File menu.
  void doNewSession();
  void openSession();
  void saveSession();
  void saveSessionAs();
  void askUser2systemSetup();
  void askUser2consoleSetup();
  // Closes the main window (File > Quit, Ctrl+Q).
  void quitEditor();
  // Edit menu.
  void doUndo();
  void doRedo();
  // Windows menu.
  void doCloseWindow();
  void doCloseAllWindows();
  void doTile();
  void doCascade();
  void editor_stereo();
  void editor_stereo(int value);
  void editor_mixer() override;
  void editor_mixer(int value);
  void editor_mixer_additionalView();
  void editor_selectedChannel();
  void editor_selectedChannel(int value);
  void editor_selectedChannel_additionalView();
  void editor_SceneLibrary();
  void editor_SceneLibrary(int value);
  void editor_ChannelLibrary();
  void editor_GateLibrary();
  void editor_CompLibrary();
  void editor_EqLibrary();
  void editor_InPatchLibrary();
  void editor_OutPatchLibrary();
  void editor_EffectLibrary();
  void editor_GEQLibrary();
  void editor_AutomixLibrary();
  void editor_patch();
  void editor_patch(int value);
  void editor_surround();
  void editor_surround(int value);
  void editor_meterWindow();
  void editor_meterWindow(int value);
  void editor_generic();
  void editor_generic(int value);
  // The graphic-EQ, undo-history and time-display windows are never opened.
  void editor_timecode() {}
  void editor_timecode(int) {}
  void editor_geq() {}
  void editor_geq(int) {}
  void editor_history() {}
  // Console commands closing the active editor window, or all of them.
  void window_close(int);
  void window_closeAll(int);
  // Effect Editor submenu: the editor of unit n (units 5-8 open unit 4's).
  void editor_open_unit1();
  void editor_open_unit2();
  void editor_open_unit3();
  void editor_open_unit4();
  void editor_open_unit5();
  void editor_open_unit6();
  void editor_open_unit7();
  void editor_open_unit8();
  // Synchronization menu.
  void askUser2sync();
  void toggleOnlineState();
  // Help menu.
  void doAbout();
  void doLegal();
  void doHelp();
  // Menus rebuilt as they open.
  void effectMenuActivated();
  void syncMenuActivated();
  void viewMenuActivated();
  // Close, Close All, Tile and Cascade are enabled while the document area holds a window.
  void windowsMenuActivated();
  // Fills a View menu: one checkable entry per section of the group's first
  // strip, or the fixed list of nine disabled entries without a group.
  void populateViewMenu(QObject* group, QMenu& menu);
  // Shows or hides one section in every strip of the active mixer window.
  void changeLayer(QAction* action);

  // Console state.
  void setSoundMode(ESoundSelector mode);
  void forceSurroundModeChange();
  void redrawLibList() override;
  void updatePatchEditor();
  void preloadResources() const;

 private:
  struct Entry;
  QWidget* mainWindow() const;
  // A menu command: runs open when the identifier is built, else the notice.
  void openFromMenu(int id, const char* fallbackText, const std::function<void()>& open);
  // A console command or start-up: runs open when built, else a log note
  // once per identifier.
  void openFromConsole(int id, const std::function<void()>& open);
  // "\"%1\" is not available yet." titled componentName().
  void notAvailable(const QString& entryText);
  QString senderEntryText(const char* fallback) const;
  void activateEffectUnit(bool addOnOnly, int unit, const QString* menuText);
  void openUnitFromMenu(int unit);
  void bindMenuNotifiers();
  bool contextMenu(QObject* obj, QEvent* event);
  bool controlEvent(TMemProxy* control, QObject* obj, QEvent* event, unsigned int selector);
  void windowStateEvent(QObject* obj, int value);
  void showFailure(QWidget* parent, const QString& text);
  static void bridgeActivate(QObject* target, int addOnOnly, int unit, int);
  static void bridgePreload(QObject* target);

  IEditorWindows* m_windows;
  IEditorWindows* m_ownedWindows = nullptr;
  QPointer<TMemAPI> m_server;
  QPointer<QMdiArea> m_area;
  QPointer<QMenu> m_viewMenu;
  QPointer<QMenu> m_syncMenu;
  QPointer<QMenu> m_effectMenu;
  QPointer<QAction> m_resyncAction;
  QPointer<QAction> m_offlineAction;
  QList<QPointer<QAction>> m_windowCommands;  // Close, Close All, Tile, Cascade
  QList<QPointer<CSimpleNotifier>> m_menuNotifiers;
  bool m_menuNotifiersMade = false;
  bool m_automixShown = false;
  QString m_rememberedTitle;
  QSet<int> m_loggedUnbuilt;
  PopupFunction m_popup;
  UrlOpener m_openUrl;
};
