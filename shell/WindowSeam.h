#pragma once
// The window seam: what the shell's menus, console state and event filter
// ask of the window manager. The window manager (open-or-raise, the window
// factories, pinned views, the saved layout, the application's dialogs)
// derives from IEditorWindows and replaces what it builds; IEditorWindows on
// its own is the manager with nothing built: every editor and dialog reports
// itself unbuilt and every opening function returns null, while the window
// commands that need no factory (close, close all, tile, cascade) act on the
// document area.
//
// Everything here runs on the GUI thread.
#include <QList>
#include <QPointer>
#include <QRect>
#include <atomic>

#include "shell/DocumentAreaWindows.h"

class QMdiArea;
class QString;
class QWidget;
class TMemAPIBasic;

// Editor identifiers: the number that names an editor window object
// ("Tamarin;<identifier>") and selects it in a saved layout.
enum EEditorIdentifier {
  eEditorDialogs = 0,
  eEditorSceneLibrary = 1,
  eEditorChannelLibrary = 2,
  eEditorGateLibrary = 3,
  eEditorCompLibrary = 4,
  eEditorEqLibrary = 5,
  eEditorInPatchLibrary = 6,
  eEditorOutPatchLibrary = 7,
  eEditorEffectLibrary = 8,
  eEditorGEQLibrary = 9,
  eEditorAutomixLibrary = 10,
  eEditorGeneric = 11,
  eEditorTapeTwin = 12,
  eEditorVeQ = 13,
  eEditorRede260 = 14,
  eEditorRede260s = 15,
  eEditorSSComp = 16,
  eEditorSSCompSingle = 17,
  eEditorReverbHall = 18,
  eEditorReverbRoom = 19,
  eEditorReverbPlate = 20,
  eEditorMaster = 22,
  eEditorMixerLayer = 23,
  eEditorSelectedChannel = 24,
  eEditorPatch = 25,
  eEditorSurround = 26,
  eEditorMeter = 29,
  eEditorRoomER = 30,
  eEditorAutoDoppler = 31,
  eEditorFieldRotation = 32,
  eEditorZud100 = 33,
  eEditorVintagePhaser = 34,
  eEditorDualPhaser = 35
};

// The application's dialogs, for isDialogBuilt.
enum EShellDialog {
  eDialogSystemSetup = 0,
  eDialogConsoleSetup = 1,
  eDialogAbout = 2,
  eDialogLegal = 3,
  eDialogSynchronization = 4,
  eDialogPairing = 5
};

// Fits the sub-window around editor: fixed to the editor's size plus the
// frame when the editor has a fixed size, else the editor's limits plus the
// frame. False when editor sits in no sub-window.
bool resizeSubWindow(QWidget* editor);
// Moves editor's sub-window, placed by its document area while it was still
// small, so that it lies wholly inside the area's visible part; along an
// axis where it does not fit it starts at the area's edge, so that its title
// bar shows. False when editor sits in no sub-window of a document area.
bool keepSubWindowInsideArea(QWidget* editor);

class IEditorWindows : public TDocumentAreaWindows {
 public:
  IEditorWindows() = default;
  ~IEditorWindows() override;

  // The server the windows are bound to (set once by the composition point).
  virtual void setServer(TMemAPIBasic* server) { m_server = server; }
  TMemAPIBasic* server() const { return m_server; }
  // IShellWindows: a manager installed as the windows role is its own manager.
  IEditorWindows* windowManager() override { return this; }

  // ---- what is built ----
  // Whether an editor identifier has a window factory (1-35); false for the
  // identifiers without window (0, 21, 27, 28) and outside 1-35.
  virtual bool isBuilt(int id) const {
    (void)id;
    return false;
  }
  virtual bool isDialogBuilt(int dialog) const {
    (void)dialog;
    return false;
  }

  // ---- registry ----
  // Gives the manager its document area (also the layout half's area).
  virtual void assignContext(QMdiArea* area) { setDocumentArea(area); }
  // Windows that are not pinned views, in the order they were made, and the
  // pinned views ("additional" windows).
  virtual QList<QWidget*> mainWindowList() const { return QList<QWidget*>(); }
  virtual QList<QWidget*> additionalWindowList() const { return QList<QWidget*>(); }
  // The patch editor last returned by editor_patch_helper (null for none).
  virtual QWidget* patchEditor() const { return nullptr; }
  // A parentless channel strip of the mixer window named name (its pictures
  // load as it is made); null while the mixer window is not built.
  virtual QWidget* createChannelStrip(const char* name) {
    (void)name;
    return nullptr;
  }

  // ---- window-command suppression counter ----
  // While above 0 the open-or-raise operation ignores every request.
  int windowCommandSuppression() const { return m_suppression.load(); }
  void raiseWindowCommandSuppression() { ++m_suppression; }
  void lowerWindowCommandSuppression() { --m_suppression; }

  // ---- pinned effect unit ----
  // The unit a pinned effect editor binds to while its initialisation runs;
  // -1 for none. selectedEffectUnit() answers it first.
  int pinnedEffectUnit() const { return m_pinnedEffectUnit; }
  void setPinnedEffectUnit(int unit) { m_pinnedEffectUnit = unit; }

  // ---- opening functions: value is the console value (-1 from the
  // computer); each returns the window opened or raised, else null ----
  virtual QWidget* editor_SceneLibrary_helper(int value) { return nothing(value); }
  // Identifiers 2-10: the Library window on the identifier's tab.
  virtual QWidget* editor_library_helper(int id, int value) { return nothing(id, value); }
  // Identifiers 12-20 and 30-35 pinned to an effect unit (negative: the
  // selected unit), followed by the editor's refresh after opening.
  virtual QWidget* editor_addon_helper(int id, int value, int unit) {
    return nothing(id, value, unit);
  }
  virtual QWidget* editor_stereo_helper(int value) { return nothing(value); }
  virtual QWidget* editor_mixer_helper(int value, int* layer) { return nothing(value, layer); }
  virtual QWidget* editor_mixer_additionalView_helper(int value, int* layer) {
    return nothing(value, layer);
  }
  virtual QWidget* editor_selectedChannel_helper(int value) { return nothing(value); }
  virtual QWidget* editor_selectedChannel_additionalView_helper(int value, int* channel) {
    return nothing(value, channel);
  }
  // The pairing conversation of the Selected Channel window's button, over
  // the server (nothing without one).
  virtual void doPairingDialog(int channel, QWidget* parent);
  // The main Selected Channel window with channel made current.
  virtual QWidget* editor_selectedChannel_helper2(int channel) { return nothing(channel); }
  virtual QWidget* editor_patch_helper(int value) { return nothing(value); }
  virtual QWidget* editor_surround_helper(int value) { return nothing(value); }
  virtual QWidget* editor_meterWindow_helper(int value) { return nothing(value); }
  virtual QWidget* editor_generic_helper(int value, int unit) { return nothing(value, unit); }
  // The window start-up opens: the main mixer layer window.
  virtual QWidget* editor_defaultWindow() { return editor_mixer_helper(-1, nullptr); }
  // TDocumentAreaWindows: reopening from a saved layout.
  QWidget* open_any_editor(int id, const QRect& geometry, int argument) override {
    return nothing(id, geometry, argument);
  }
  using TDocumentAreaWindows::open_any_editor;

  // One opener per library window kind: each opens the library window of
  // that kind (editor_library_helper with the kind's number) for value v.
  QWidget* editor_ChannelLibrary_helper(int v) { return editor_library_helper(2, v); }
  QWidget* editor_GateLibrary_helper(int v) { return editor_library_helper(3, v); }
  QWidget* editor_CompLibrary_helper(int v) { return editor_library_helper(4, v); }
  QWidget* editor_EqLibrary_helper(int v) { return editor_library_helper(5, v); }
  QWidget* editor_InPatchLibrary_helper(int v) { return editor_library_helper(6, v); }
  QWidget* editor_OutPatchLibrary_helper(int v) { return editor_library_helper(7, v); }
  // IShellWindows: the patch matrix's library buttons.
  void openPatchLibrary(bool output, int v) override {
    if (output)
      editor_OutPatchLibrary_helper(v);
    else
      editor_InPatchLibrary_helper(v);
  }
  QWidget* editor_EffectLibrary_helper(int v) { return editor_library_helper(8, v); }
  // IShellWindows: the patch editor's effect library button.
  void openEffectLibrary(int v) override { editor_EffectLibrary_helper(v); }
  QWidget* editor_GEQLibrary_helper(int v) { return editor_library_helper(9, v); }
  // IShellWindows: the graphic EQ window's library button.
  void openGEQLibrary(int v) override { editor_GEQLibrary_helper(v); }
  QWidget* editor_AutomixLibrary_helper(int v) { return editor_library_helper(10, v); }
  QWidget* editor_tape_deck_helper(int v, int unit) { return editor_addon_helper(12, v, unit); }
  QWidget* editor_veq_helper(int v, int unit) { return editor_addon_helper(13, v, unit); }
  QWidget* editor_rede260_helper(int v, int unit) { return editor_addon_helper(14, v, unit); }
  QWidget* editor_rede260s_helper(int v, int unit) { return editor_addon_helper(15, v, unit); }
  QWidget* editor_sscomp_helper(int v, int unit) { return editor_addon_helper(16, v, unit); }
  QWidget* editor_sscomps_helper(int v, int unit) { return editor_addon_helper(17, v, unit); }
  QWidget* editor_reverb_hall_helper(int v, int unit) { return editor_addon_helper(18, v, unit); }
  QWidget* editor_reverb_room_helper(int v, int unit) { return editor_addon_helper(19, v, unit); }
  QWidget* editor_reverb_plate_helper(int v, int unit) { return editor_addon_helper(20, v, unit); }
  QWidget* editor_roomer_helper(int v, int unit) { return editor_addon_helper(30, v, unit); }
  QWidget* editor_auto_doppler_helper(int v, int unit) { return editor_addon_helper(31, v, unit); }
  QWidget* editor_field_rotation_helper(int v, int unit) {
    return editor_addon_helper(32, v, unit);
  }
  QWidget* editor_zud100_helper(int v, int unit) { return editor_addon_helper(33, v, unit); }
  QWidget* editor_vintage_phaser_helper(int v, int unit) {
    return editor_addon_helper(34, v, unit);
  }
  QWidget* editor_dual_phaser_helper(int v, int unit) { return editor_addon_helper(35, v, unit); }
  // The graphic-EQ, undo-history and time-display windows are never opened.
  QWidget* editor_geq_helper(int) { return nullptr; }
  QWidget* editor_history_helper(int) { return nullptr; }
  QWidget* editor_timecode_helper(int) { return nullptr; }

  // ---- window commands on the document area: refused silently without a
  // document area or while a pop-up stays open ----
  // Closes the active sub-window and gives the area the focus.
  virtual void window_close();
  // Closes every sub-window.
  virtual void window_closeAll() { window_closeAllAlsoDelete(false, false); }
  // Closes every sub-window but the one that holds the Library window.
  virtual void window_closeWithoutLib() { window_closeAllAlsoDelete(true, false); }
  void closeAllEditors() { window_closeAllAlsoDelete(false, false); }
  // The area's own tiling (an EditorMdiArea only) and Qt's cascade.
  virtual void doTile();
  virtual void doCascade();
  // IShellWindows
  void window_closeAllAlsoDelete(bool keepLibrary, bool unused) override;
  void closeAllEditorWindows() override { window_closeAllAlsoDelete(false, false); }

  // ---- the application's dialogs (modal; each returns when closed) ----
  virtual void askUser2systemSetup() {}
  virtual void askUser2consoleSetup() {}
  virtual void doAbout() {}
  virtual void doLegal() {}

 protected:
  // The common precondition of the window commands: a document area and no
  // pop-up left open (the active one is closed first).
  bool windowCommandAllowed() const;

 private:
  template <typename... A>
  static QWidget* nothing(A&&...) {
    return nullptr;
  }

  TMemAPIBasic* m_server = nullptr;
  std::atomic<int> m_suppression{0};
  int m_pinnedEffectUnit = -1;
};
