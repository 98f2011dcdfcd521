#pragma once
// The one seam between the core (server, protocol, documents) and the
// application shell. The shell implements these roles together, usually in
// one object, and the code that creates the server hands them to it in its
// CoreServices record (server/CoreServices.h). A role left out (null) makes
// the core run headless: every operation then does the least, as the
// defaults below say.
//
// The roles name widgets only as opaque parents (QWidget*): nothing of the
// core ever looks inside one.
#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>
#include <functional>

class IEditorWindows;
class QEvent;
class QObject;
class QWidget;

// One editor window of the saved layout: the identifier text (the window's
// object name after its first ";", "0" for a window without name), the
// frame's geometry, the window's private value (invalid when it keeps none)
// and its argument (layer, channel or effect unit; invalid for none).
struct TEditorWindowRecord {
  QString id;
  QRect geometry;
  QVariant privateValue;
  QVariant argument;
};

// The window manager: the editor windows, the document area that holds them
// and the windows the core asks to open or refresh.
class IShellWindows {
 public:
  virtual ~IShellWindows() = default;
  // The window manager that opens the editor windows (shell/WindowSeam.h);
  // null when the shell has none. Windows reach it only through this.
  virtual IEditorWindows* windowManager() { return nullptr; }
  // Title of the window holding the document area; empty for none.
  virtual QString mainWindowTitle() const { return QString(); }
  // Closes and deletes every editor window and the docked tool window.
  virtual void closeAllEditorWindows() {}
  // Refreshes every editor window (binding refresh pass and repaint).
  virtual void refreshAllWindows() {}
  // Whether the document area exists; the saved layout is recorded and
  // reopened only then.
  virtual bool hasDocumentArea() const { return false; }
  // The rectangle reopened windows are fitted into (the document area's
  // visible part); empty for none.
  virtual QRect documentAreaBounds() const { return QRect(); }
  // The visible editor windows, bottom of the stacking order first, then the
  // docked stereo tool when one is open.
  virtual QList<TEditorWindowRecord> editorWindowRecords() const {
    return QList<TEditorWindowRecord>();
  }
  // Opens or raises editor `id` at geometry (null: keep its place) with the
  // argument (-1 none), then hands a window that keeps private state the
  // saved value. False when nothing was opened.
  virtual bool open_any_editor(int id, const QRect& geometry, int argument,
                               const QVariant& privateValue) {
    (void)id;
    (void)geometry;
    (void)argument;
    (void)privateValue;
    return false;
  }
  // Closes the sub-windows of the document area (keepLibrary: all but the
  // Library window).
  virtual void window_closeAllAlsoDelete(bool keepLibrary, bool unused) {
    (void)keepLibrary;
    (void)unused;
  }
  // Opens or raises the mixer layer window.
  virtual void editor_mixer() {}
  // Refreshes the lists of the open Library windows.
  virtual void redrawLibList() {}
  // Opens or raises the Library window on its Output Patch (output) or
  // Input Patch tab; the argument is the unit or channel, -1 for none.
  virtual void openPatchLibrary(bool output, int argument) {
    (void)output;
    (void)argument;
  }
  // Opens or raises the Library window on its graphic EQ tab; the argument
  // is the unit, -1 for none.
  virtual void openGEQLibrary(int argument) { (void)argument; }
  // Opens or raises the Library window on its Effect tab; the argument is
  // the unit, -1 for none.
  virtual void openEffectLibrary(int argument) { (void)argument; }
  // The Library window: whether one is open and its file-abort question.
  virtual bool libraryWindowOpen() const { return false; }
  virtual bool checkForFileAbort(bool insist) {
    (void)insist;
    return true;
  }
  // Opens or raises the editor of an effect unit (after the console recalled
  // an effect library entry into it).
  virtual void activateEffectUnitEditor(bool raise, int unit) {
    (void)raise;
    (void)unit;
  }
  // A synchronisation succeeded: an open patch editor initialises its matrix again.
  virtual void synchronisationSucceeded() {}
};

// What the shell knows of the editor's state that the core asks about.
class IShellState {
 public:
  virtual ~IShellState() = default;
  // False (after the shell's own warning) while an action is not allowed now.
  virtual bool actionPossible() { return true; }
  // The effect unit (0-3) currently selected.
  virtual int selectedEffectUnit() const { return 0; }
  // Only 1 is surround; any other mode is stereo.
  virtual void setSoundMode(int mode) { (void)mode; }
  // The automix indicator follows the console: run by every tick of the
  // blink timer and at online-state transitions (GUI thread).
  virtual void toggleAutomixOnOffState() {}
};

// The global event filter of bound controls: the server is installed on each
// of them and hands their events here.
class IShellEvents {
 public:
  virtual ~IShellEvents() = default;
  // True when the event was handled.
  virtual bool doEventFilter(QObject* watched, QEvent* event) {
    (void)watched;
    (void)event;
    return false;
  }
  // A control hands an event of one of its parts directly, with the packed
  // index of that part (the patch grid: other index | destination << 16).
  // True when consumed; by default nothing is.
  virtual bool doPackedEventFilter(QObject* watched, QEvent* event, unsigned int packed) {
    (void)watched;
    (void)event;
    (void)packed;
    return false;
  }
};

// The progress handler of a synchronisation: reports come from the task's
// thread; text may be null (no change of the label).
class IMPClientProgressHandler {
 public:
  virtual ~IMPClientProgressHandler() = default;
  virtual void MPProgress(void* caller, int done, int total, const QString* text) = 0;
  virtual void MPAbort(void* caller, int code) = 0;
};

// A modal progress display of one synchronisation job, made by the dialogs
// role. Everything but the progress reports runs on the GUI thread.
class IShellProgress : public IMPClientProgressHandler {
 public:
  // Shows the display modally until finish() or the user cancels.
  virtual int exec() = 0;
  virtual bool wasCanceled() const = 0;
  // The job ended: a visible display closes as accepted.
  virtual void finish() = 0;
  // Deletes the display once control is back in the event loop.
  virtual void release() = 0;
};

// Dialogs and message boxes.
class IShellDialogs {
 public:
  enum EAnswer { kAnswerYes = 0, kAnswerNo = 1, kAnswerCancel = 2, kAnswerOther = 3 };
  enum EBox { kBoxInformation = 0, kBoxWarning = 1, kBoxCritical = 2 };
  // Told the code of the end: 1223 when the user cancelled.
  using AbortProc = std::function<void(int code)>;

  virtual ~IShellDialogs() = default;
  // The parent of the core's dialogs and message boxes: the active editor
  // frame, else the document area; null for none.
  virtual QWidget* dialogParent() const { return nullptr; }
  // The title of the window that holds widget; empty for none.
  virtual QString windowTitleOf(QWidget* widget) const {
    (void)widget;
    return QString();
  }
  // Brings the window of widget to the front before a file dialog.
  virtual void activateWindow(QWidget* widget) { (void)widget; }
  // Closes an open pop-up; false when one stays open.
  virtual bool cancelPopupWidgets() { return true; }
  // Empty for no answer; selectedFilter is the filter shown first and
  // receives the one chosen. The save dialog does not ask about an existing
  // file: the caller asks about the file it will write.
  virtual QString getSaveFileName(const QString& caption, const QString& proposal,
                                  const QString& filter, QString* selectedFilter) {
    (void)caption;
    (void)proposal;
    (void)filter;
    (void)selectedFilter;
    return QString();
  }
  virtual QString getOpenFileName(const QString& caption, const QString& directory,
                                  const QString& filter, QString* selectedFilter) {
    (void)caption;
    (void)directory;
    (void)filter;
    (void)selectedFilter;
    return QString();
  }
  // Yes (default), No and, with withCancel, Cancel; without it No is also
  // the escape button. Headless: Cancel.
  virtual int question(QWidget* parent, const QString& caption, const QString& text,
                       bool withCancel) {
    (void)parent;
    (void)caption;
    (void)text;
    (void)withCancel;
    return kAnswerCancel;
  }
  // Yes and No with No as the default and escape button (a question whose
  // careless Return must change nothing). Headless: Cancel.
  virtual int questionDefaultNo(QWidget* parent, const QString& caption, const QString& text) {
    return question(parent, caption, text, false);
  }
  // A modal box with the single button OK. Headless: a logged warning.
  virtual void message(QWidget* parent, int box, const QString& caption, const QString& text);
  // The synchronisation dialog: fills the direction and "All Libs"; false
  // when it was not accepted.
  virtual bool synchronizationDialog(QWidget* parent, const QString& title, bool* toConsole,
                                     bool* allLibs) {
    (void)parent;
    (void)title;
    (void)toConsole;
    (void)allLibs;
    return false;
  }
  // The progress display of a synchronisation job titled title; abort is
  // called when the user cancels or the task aborts. Null: the job runs
  // without one, on the calling thread.
  virtual IShellProgress* createSyncProgress(QWidget* parent, const QString& title,
                                             AbortProc abort) {
    (void)parent;
    (void)title;
    (void)abort;
    return nullptr;
  }
};
