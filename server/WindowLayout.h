#pragma once
// The saved editor window layout: which editor windows were open, where,
// what each showed and the private value each keeps, recorded from the
// document area, written into a session and reopened through the window
// manager.
//
// Layout (version-6 data stream): per window four variants (identifier text,
// frame rectangle, private value, argument), closed by four null variants.
#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QList>
#include <QObject>
#include <QRect>
#include <QVariant>

class QMdiArea;
class QWidget;
class TMemAPIBasic;

// Editor windows that keep private state in the saved layout.
class IPersistPrivateData {
 public:
  virtual ~IPersistPrivateData() = default;
  virtual void ppd_save(QVariant& value) = 0;
  virtual void ppd_load(const QVariant& value) = 0;
};

// What the documents need of the shell's window manager. The shell installs
// one; tests use a recording one.
class IEditorWindowManager {
 public:
  virtual ~IEditorWindowManager() = default;
  // The document area holding the editor sub-windows; null for none.
  virtual QMdiArea* documentArea() const = 0;
  // The server's editor windows beside the sub-windows (docked tools).
  virtual QList<QWidget*> editorWindows() const { return QList<QWidget*>(); }
  // Opens or raises editor `id` at geometry (null: keep its place) with the
  // argument (layer, channel or effect unit; -1 none); the window or null.
  virtual QWidget* open_any_editor(int id, const QRect& geometry, int argument) = 0;
  // Closes the sub-windows of the document area (keepLibrary: all but the
  // Library window).
  virtual void window_closeAllAlsoDelete(bool keepLibrary, bool unused) = 0;
  // False (after its warning) while an action is not allowed now.
  virtual bool actionPossible() { return true; }
  // Opens or raises the mixer layer window.
  virtual void editor_mixer() {}
  // Refreshes the lists of the open Library windows.
  virtual void redrawLibList() {}
  // The Library window: whether one is open and its file-abort question.
  virtual bool libraryWindowOpen() const { return false; }
  virtual bool checkForFileAbort(bool insist) {
    (void)insist;
    return true;
  }
};

class TEditorUIState : public QObject {
  Q_OBJECT
 public:
  enum { kMinEditor = 1, kMaxEditor = 35, kFieldsPerRecord = 4 };

  TEditorUIState(TMemAPIBasic* server, IEditorWindowManager* windows, QObject* parent = nullptr);
  ~TEditorUIState() override;

  void setWindowManager(IEditorWindowManager* windows) { m_windows = windows; }
  IEditorWindowManager* windowManager() const { return m_windows; }

  bool initUIState();
  bool isEmpty() const;
  // Records the windows now open.
  void updateUIState();
  void saveEditorWindowInfo(QWidget* window, QDataStream& stream);
  static QVariant saveEditorWindowInfoProperty(QWidget* window);
  int saveViaStream(QDataStream& stream);
  int loadViaStream(QDataStream& stream);
  // Copies records up to and including the end marker; returns the number
  // of records copied (end marker included). Stops at a record it cannot read.
  static int copyStream(QDataStream& from, QDataStream& to);
  void openEditorWindows();

  // The layout bytes (a version-6 stream).
  QByteArray layout() const;
  void setLayout(const QByteArray& bytes);
  // Number of records waiting to be opened.
  int pendingCount() const;

  // The checks made before a record is opened: the argument an editor may
  // take (-1 when it takes none or the value is outside its range) and the
  // rectangle brought inside bounds (null for no usable rectangle).
  static int checkedArgument(int editor, const QVariant& argument);
  static QRect checkedGeometry(const QVariant& geometry, const QRect& bounds);

 public slots:
  void openPendingEditorWindows();

 private:
  void resetBuffer(bool emptyLayout);
  QRect screenBounds() const;

  TMemAPIBasic* m_server;
  IEditorWindowManager* m_windows;
  QByteArray m_bytes;
  QList<QVariant> m_pending;
};
