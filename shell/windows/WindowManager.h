#pragma once
// The window manager: the window seam's implementation. It opens, raises
// and closes every editor window through one operation (open-or-raise),
// builds them through the factory table, keeps the main windows and the
// pinned " [Locked]" views apart, reopens a saved layout with the windows'
// private values, and builds and runs the application's dialogs.
//
// A console window command reaches its opening slot twice while the window
// is open (through the menu bar's notifier and the window's own), one call
// right after the other on the GUI thread: the second call with the same
// command for the same window class is dropped until the event loop turns,
// and a window that a command closed is never raised or replaced while its
// deletion is pending. One command therefore opens, raises or closes once.
#include <QList>
#include <QMdiArea>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <functional>

#include "shell/WindowSeam.h"
#include "shell/windows/EditorWindowFactory.h"

class QDialog;
class QMetaObject;
class SystemSetup;
class consoleSetup;

class TWindowManager : public QObject, public IEditorWindows {
  Q_OBJECT
 public:
  // Window flags of editor windows and of the two setup dialogs.
  static const Qt::WindowFlags kEditorFlags;
  static const Qt::WindowFlags kDialogFlags;
  // The window-command notifier a window with a command address carries.
  static const char* const kNotifierName;   // "OrrMgr Notifier Object"
  static const char* const kSubWindowIcon;  // ":/images/icon_trans_32.png"

  explicit TWindowManager(QObject* parent = nullptr);
  ~TWindowManager() override;

  TEditorWindowFactories& factories() { return m_factories; }
  const TEditorWindowFactories& factories() const { return m_factories; }

  // The shell's help command, run by the System Setup dialog's Help button.
  void setHelpCommand(std::function<void()> help) { m_help = std::move(help); }

  // ---- IEditorWindows ----
  bool isBuilt(int id) const override;
  bool isDialogBuilt(int dialog) const override;
  void assignContext(QMdiArea* area) override;
  QList<QWidget*> mainWindowList() const override;
  QList<QWidget*> additionalWindowList() const override;
  QWidget* patchEditor() const override { return m_patchEditor.data(); }
  QWidget* createChannelStrip(const char* name) override {
    return m_factories.channelStrip ? m_factories.channelStrip(name) : nullptr;
  }

  QWidget* editor_SceneLibrary_helper(int value) override;
  QWidget* editor_library_helper(int id, int value) override;
  QWidget* editor_addon_helper(int id, int value, int unit) override;
  QWidget* editor_stereo_helper(int value) override;
  QWidget* editor_mixer_helper(int value, int* layer) override;
  QWidget* editor_mixer_additionalView_helper(int value, int* layer) override;
  QWidget* editor_selectedChannel_helper(int value) override;
  QWidget* editor_selectedChannel_additionalView_helper(int value, int* channel) override;
  QWidget* editor_selectedChannel_helper2(int channel) override;
  QWidget* editor_patch_helper(int value) override;
  QWidget* editor_surround_helper(int value) override;
  QWidget* editor_meterWindow_helper(int value) override;
  QWidget* editor_generic_helper(int value, int unit) override;
  QWidget* open_any_editor(int id, const QRect& geometry, int argument) override;
  using IEditorWindows::open_any_editor;

  void askUser2systemSetup() override;
  void askUser2consoleSetup() override;
  void doAbout() override;
  void doLegal() override;

  // ---- IShellWindows (the window-level ones) ----
  QList<QWidget*> editorWindows() const override;
  QList<TEditorWindowRecord> editorWindowRecords() const override;
  void redrawLibList() override;
  bool libraryWindowOpen() const override;
  // The open Library window's question about its unsaved file; false
  // without one.
  bool checkForFileAbort(bool insist) override;
  void refreshAllWindows() override;
  // An open patch editor binds itself again (its matrix follows the new memory).
  void synchronisationSucceeded() override;

  // ---- the open-or-raise operation ----
  // unit: null for no particular window; n >= 0 the main window with n to
  // select; -1 - n a pinned view of n. value: -1 from the computer, else a
  // console command. address and slot: the window-command notifier (both
  // or neither). The window opened or raised, else null.
  QWidget* editor_window_helper(int* unit, int identifier, int value, QWidget* parent = nullptr,
                                const QString* address = nullptr, const char* slot = nullptr,
                                bool dontShow = false);
  // Registers a new window in the main or the additional list.
  bool justBornHelper(QWidget* window, bool slave);
  // Builds a window of the entry, wrapped in its sub-window (a dialog is
  // built bare); slave marks the hidden server widget pinned.
  QWidget* create_editor_window(const TEditorWindowEntry& entry, QWidget* parent, bool slave,
                                Qt::WindowFlags windowFlags = kEditorFlags);

  // The two setup dialogs, built and prepared but not run; null when
  // refused (no document area, raised counter, off the GUI thread).
  SystemSetup* createSystemSetup();
  consoleSetup* createConsoleSetup();

  // The pairing conversation of the Selected Channel window's button.
  void doPairingDialog(int channel, QWidget* parent) override;
  // The synchronisation question (IShellDialogs).
  bool synchronizationDialog(QWidget* parent, const QString& title, bool* toConsole, bool* allLibs);

  // The mixer size (996 x 716 until set).
  void change_editor_mixer_size(const QSize& size) { m_mixerSize = size; }
  QSize editor_mixer_size();
  // Disconnects a locked window's hidden server widget from the console's
  // channel selection.
  void baptise(QWidget* window, QObject*, bool locked) const;

  using IEditorWindows::window_close;
  using IEditorWindows::window_closeAll;

  // Identifiers whose missing entry was reported (once each).
  QSet<int> warnedIdentifiers() const { return m_warned; }

 public slots:
  void editor_mixer() override { editor_mixer_helper(-1, nullptr); }
  void editor_SceneLibrary() { editor_SceneLibrary_helper(-1); }
  void editor_SceneLibrary(int value) { editor_SceneLibrary_helper(value); }
  void editor_ChannelLibrary() { editor_ChannelLibrary_helper(-1); }
  void editor_GateLibrary() { editor_GateLibrary_helper(-1); }
  void editor_CompLibrary() { editor_CompLibrary_helper(-1); }
  void editor_EqLibrary() { editor_EqLibrary_helper(-1); }
  void editor_InPatchLibrary() { editor_InPatchLibrary_helper(-1); }
  void editor_OutPatchLibrary() { editor_OutPatchLibrary_helper(-1); }
  void editor_EffectLibrary() { editor_EffectLibrary_helper(-1); }
  void editor_GEQLibrary() { editor_GEQLibrary_helper(-1); }
  void editor_AutomixLibrary() { editor_AutomixLibrary_helper(-1); }
  void editor_tape_deck() { editor_tape_deck_helper(-1, -1); }
  void editor_veq() { editor_veq_helper(-1, -1); }
  void editor_rede260() { editor_rede260_helper(-1, -1); }
  void editor_rede260s() { editor_rede260s_helper(-1, -1); }
  void editor_sscomp() { editor_sscomp_helper(-1, -1); }
  void editor_sscomps() { editor_sscomps_helper(-1, -1); }
  void editor_reverb_hall() { editor_reverb_hall_helper(-1, -1); }
  void editor_reverb_room() { editor_reverb_room_helper(-1, -1); }
  void editor_reverb_plate() { editor_reverb_plate_helper(-1, -1); }
  void editor_stereo() { editor_stereo_helper(-1); }
  void editor_stereo(int value) { editor_stereo_helper(value); }
  void editor_mixer(int value) { editor_mixer_helper(value, nullptr); }
  void editor_mixer_additionalView() { editor_mixer_additionalView_helper(-1, nullptr); }
  void editor_selectedChannel() { editor_selectedChannel_helper(-1); }
  void editor_selectedChannel(int value) { editor_selectedChannel_helper(value); }
  void editor_selectedChannel_additionalView() {
    editor_selectedChannel_additionalView_helper(-1, nullptr);
  }
  void editor_patch() { editor_patch_helper(-1); }
  void editor_patch(int value) { editor_patch_helper(value); }
  void editor_surround() { editor_surround_helper(-1); }
  void editor_surround(int value) { editor_surround_helper(value); }
  void editor_meterWindow() { editor_meterWindow_helper(-1); }
  void editor_meterWindow(int value) { editor_meterWindow_helper(value); }
  void editor_generic() { editor_generic_helper(-1, -1); }
  void editor_generic(int value) { editor_generic_helper(value, -1); }
  void editor_timecode() { editor_timecode_helper(-1); }
  void editor_timecode(int value) { editor_timecode_helper(value); }
  void editor_geq() { editor_geq_helper(-1); }
  void editor_geq(int value) { editor_geq_helper(value); }
  void editor_history() { editor_history_helper(-1); }

  void window_close(int) { IEditorWindows::window_close(); }
  void doCloseWindow() { IEditorWindows::window_close(); }
  void window_closeAll(int) { IEditorWindows::window_closeAll(); }
  void doCloseAllWindows() { IEditorWindows::window_closeAll(); }
  void doTile() override { IEditorWindows::doTile(); }
  void doCascade() override { IEditorWindows::doCascade(); }

  void removeEditor(QObject* object);

 private:
  struct Command {
    const QMetaObject* windowClass;
    int value;
    bool operator==(const Command& o) const {
      return windowClass == o.windowClass && value == o.value;
    }
  };
  const TEditorWindowEntry* entryOrWarn(int identifier);
  QWidget* openOrRaise(const TEditorWindowEntry& entry, int* unit, int identifier, int value,
                       QWidget* parent, const QString* address, const char* slot, bool dontShow);
  QWidget* raise(const TEditorWindowEntry& entry, QWidget* window, int identifier, int* unit,
                 bool pinned, int n, const QString* address, const char* slot, bool dontShow);
  QWidget* findMain(const QMetaObject* windowClass) const;
  QWidget* findPinned(const QMetaObject* windowClass, int n) const;
  bool isClosing(QWidget* window) const;
  bool closingPending(const QMetaObject* windowClass) const;
  bool isActive(QWidget* window, int identifier) const;
  void closeWindow(QWidget* window, int identifier);
  void broadcastSoundMode();
  void postInitialize(const TEditorWindowEntry& entry, QWidget* window);
  bool rememberCommand(const Command& command);
  QWidget* mainWindow() const;
  // The console's current layer (kBackupKeySelect / kKeySelectLayer).
  int consoleLayer() const;
  // The built-in entry of a setup dialog.
  TEditorWindowEntry dialogEntry(const QMetaObject& type);

  TEditorWindowFactories m_factories;
  QList<QWidget*> m_main;
  QList<QWidget*> m_additional;
  QList<QPointer<QWidget>> m_closing;
  QList<Command> m_commands;
  bool m_commandsClearPosted = false;
  QPointer<QWidget> m_patchEditor;
  QSize m_mixerSize = QSize(-1, -1);
  QSet<int> m_warned;
  std::function<void()> m_help;
};

// The link to a window's hidden server widget (NS_Binding::Server): its
// "pinned" property marks a view that keeps its own channel, and its slot
// setConnectionState(bool) cuts it from the console's channel selection.
namespace NS_ServerWidgetLink {
bool markPinned(QWidget* window);
bool disconnectChannelSelection(QWidget* window);
}  // namespace NS_ServerWidgetLink
