#pragma once
// Session documents (".VRX") and console files (".TMF") of the parameter
// server, with the session commands New, Open, Save and Save As.
//
// A session document is a version-6 data stream: the header variant
// "Version;1.00;Console;Tamarin", two reserved variants, the preferences
// block, the selected effect unit and current channel (32-bit), the window
// layout block, the memory image block and three reserved byte-array
// variants. A console file is the memory image container alone.
//
// The server makes it as its document part (CoreServices::documents =
// TSessionDocument::create) and owns it; the shell connects its menus to the
// slots.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include "server/CoreServices.h"
#include "server/DocuSaveLoad.h"
#include "server/MemAPI.h"
#include "documents/MemoryImage.h"

class QWidget;
class TMemAPI;
class TEditorUIState;
class TUndoStore;

// Delays of the session commands (tests shorten them).
struct TSessionTiming {
  int mixerDelayMs = 50;       // mixer window after New and after a console file
  int libListDelayMs = 50;     // Library lists after New and Open
  int autoSyncDelayMs = 1500;  // offer to synchronise after Open
};

class TSessionDocument : public QObject, public IServerDocuments {
  Q_OBJECT
 public:
  enum { kReservedBlobs = 3 };

  // The shell's window manager is the server's (CoreServices::windows).
  explicit TSessionDocument(TMemAPI* server, QObject* parent = nullptr);
  ~TSessionDocument() override;
  // The factory of the server's CoreServices record.
  static IServerDocuments* create(TMemAPI* server);
  // The document part of a server (null when it has none).
  static TSessionDocument* of(const TMemAPI* server);

  static QString headerText();  // "Version;1.00;Console;" + module name
  static QString differentKindsText();
  // The refusal of a file of kind fileKind (server/FileKinds.h) opened as a
  // session or console file: the text above, what the file holds and where
  // it opens.
  static QString otherKindText(const QString& fileName, int fileKind);

  // ---- document handler ----
  bool newSession() override;
  int saveViaStream(QDataStream& stream, int format) override;
  int loadViaStream(QDataStream& stream, int format) override;
  int checkViaStream(QDataStream& stream, int format) override;
  void eraseCurrentDocument() override;
  // Sessions (format 0) and console files (format 1).
  NS_Utilities::TFileLimit fileLimit(int format) override;
  // Format 0 holds a session, format 1 a console file.
  int fileKindOf(int format) override;
  // Shows otherKindText as a warning, as the refusal of a session's header is.
  void reportOtherKind(const QString& path, int fileKind, int format) override;
  // The largest session document the reader takes: the largest memory
  // image block and the bounds of the parts whose size the format leaves
  // open.
  qint64 largestSessionSize();

  bool performNewSession();
  Q_INVOKABLE bool reopenSavedEditorWindows();
  bool triggerSavedUILoading();
  bool checkForPageDeactivate();
  // Shows a message "kind;text" (kind warning, critical or information).
  void showMessage(const QString& message);
  // Posts showMessage to the GUI thread.
  void postMessage(const QString& message);

  TMemAPI* server() const { return m_server; }
  TEditorUIState* uiState() const { return m_uiState; }
  IUndoStore* undoStore() const override;
  TUndoStore* undo() const { return m_undo; }
  IShellWindows* windowManager() const { return m_windows; }
  TSessionTiming& timing() { return m_timing; }
  QVariant reservedValue(int i) const { return i == 0 ? m_reserved[0] : m_reserved[1]; }
  QByteArray reservedBlob(int i) const {
    return i >= 0 && i < kReservedBlobs ? m_blobs[i] : QByteArray();
  }
  int newSessionCount() const { return m_newSessions; }
  bool libraryWindowFlag() const { return m_libraryFlag; }

 public slots:
  void doNewSession();
  void openSession();
  void saveSession();
  void saveSessionAs();
  void startAutoSyncOnLoad();
  int updateUIState();
  void InitDocument();

 private:
  struct TParsed;
  // Reads and checks a whole session document; 0, kDocDamaged, or
  // kDocRefusedReported after posting the header warning.
  int parseSession(QDataStream& stream, TParsed& out);
  int saveSessionDocument(QDataStream& stream);
  int loadSessionDocument(QDataStream& stream);
  QWidget* dialogParent() const;
  void setSampleRateOffline();

  QPointer<TMemAPI> m_server;
  IShellWindows* m_windows;
  TEditorUIState* m_uiState;
  TUndoStore* m_undo;
  TMemoryImage m_image;
  TSessionTiming m_timing;
  QVariant m_reserved[2];
  QByteArray m_blobs[kReservedBlobs];
  int m_newSessions = 0;
  bool m_libraryFlag = false;
};
