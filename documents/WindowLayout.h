#pragma once
// The saved editor window layout: which editor windows were open, where,
// what each showed and the private value each keeps, as the shell's window
// manager records them (IShellWindows::editorWindowRecords), written into a
// session and reopened through the window manager.
//
// Layout (version-6 data stream): per window four variants (identifier text,
// frame rectangle, private value, argument), closed by four null variants.
#include <QByteArray>
#include <QDataStream>
#include <QList>
#include <QObject>
#include <QRect>
#include <QVariant>

class TMemAPIBasic;
class IShellWindows;

class TEditorUIState : public QObject {
  Q_OBJECT
 public:
  enum { kMinEditor = 1, kMaxEditor = 35, kFieldsPerRecord = 4 };

  TEditorUIState(TMemAPIBasic* server, IShellWindows* windows, QObject* parent = nullptr);
  ~TEditorUIState() override;

  IShellWindows* windowManager() const { return m_windows; }

  bool initUIState();
  bool isEmpty() const;
  // Records the windows now open.
  void updateUIState();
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
  IShellWindows* m_windows;
  QByteArray m_bytes;
  QList<QVariant> m_pending;
};
