#pragma once
// The document base: registered file types, the document path, the modified
// and named bits, and the user-facing steps of saving and loading (the
// question about unsaved changes, the file dialogs, opening the file, the
// version-6 data stream and the error boxes). The derived object supplies the
// stream operations and the shell's dialogs; the parameter server hands the
// stream operations to its document part.
//
// Files are written through a temporary file that replaces the old one only
// when everything was written, and only after the user agreed to replace the
// very file that is written (its extension is the file type's, spelt as typed
// when it was typed in any case). Only a regular file is read, never beyond
// the largest its kind can be, and it is checked completely before the
// current document is given up.
#include <QDataStream>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>

#include "server/FileKinds.h"
#include "server/ShellSeam.h"

class QWidget;

namespace NS_Utilities {

// Result codes of the document operations.
enum : int {
  kDocSuccess = 0,
  kDocCancelled = int(0x80000007u),
  kDocFailed = int(0x80000008u),
  // From checkViaStream only: the file is damaged or of another kind; the
  // document base tells the user.
  kDocDamaged = int(0x8000000Du),
  // From checkViaStream only: refused, and the handler told the user itself.
  kDocRefusedReported = int(0x8000000Eu)
};

// The texts of the document base.
QString damagedFileText();  // "The file is damaged or is not a Tamarin file."
// "The file is larger than any Tamarin <kind> can be."
QString tooLargeText(const QString& kind);
// "'<path>' already exists.\nDo you want to replace it?"
QString replaceFileText(const QString& path);

// The largest file of one file type that its reader takes, and the name of
// that kind of file in the refusal of a larger one ("session"); a negative
// size: no limit.
struct TFileLimit {
  qint64 bytes = -1;
  QString kind;
};

class TDocuSaveLoad;

// The stream operations of a document kept by an object that delegates them
// (the parameter server hands its sessions and console files to one).
class IDocumentHandler {
 public:
  virtual ~IDocumentHandler() = default;
  virtual bool newSession() = 0;
  virtual int saveViaStream(QDataStream& stream, int format) = 0;
  virtual int loadViaStream(QDataStream& stream, int format) = 0;
  virtual int checkViaStream(QDataStream& stream, int format) = 0;
  virtual void eraseCurrentDocument() = 0;
  virtual TFileLimit fileLimit(int format) {
    (void)format;
    return TFileLimit();
  }
  // The kind of file (server/FileKinds.h) that file type `format` holds;
  // kNoEditorFile: files of other kinds are not told apart.
  virtual int fileKindOf(int format) {
    (void)format;
    return kNoEditorFile;
  }
  // Tells the user that `path`, opened as file type `format`, holds a file
  // of kind fileKind, and where that opens.
  virtual void reportOtherKind(const QString& path, int fileKind, int format) {
    (void)path;
    (void)fileKind;
    (void)format;
  }
};

class TDocuSaveLoad {
 public:
  enum { kFlagModified = 1, kFlagNamed = 2 };
  TDocuSaveLoad() = default;
  virtual ~TDocuSaveLoad() = default;

  // ---- file types ----
  // Appends a file type; its number is the count of types registered before.
  int RegisterExtension(const QString& extension, const QString& description);
  int registerDocumentKind(const QString& extension, const QString& description) {
    return RegisterExtension(extension, description);
  }
  // Replaces the extension of an existing type; other indexes change nothing.
  void ReplaceExtension(int index, const QString& extension);
  QStringList extensions() const { return m_extensions; }
  QStringList descriptions() const { return m_descriptions; }
  QString defaultExt() const { return m_extensions.value(0); }
  // "Description( *.EXT)" per type, joined by ";;".
  QString prompt() const;
  // The type is the first whose extension occurs in filter (case ignored),
  // else type 0; returns its number. A name whose extension (after its last
  // "/") is the type's, case ignored, is kept as it is; otherwise name is
  // cut at a last "." after its last "/" and the type's extension appended.
  int appendExt(QString& name, const QString& filter) const;
  // The type whose extension name ends in (case ignored); -1 for none.
  int typeOfName(const QString& name) const;
  QString makeDialogCaption(QWidget* parent, int captionIndex) const;
  static QString captionSuffix(int captionIndex);

  // ---- state ----
  bool isModified() const { return m_flags.load() & kFlagModified; }
  void setModified(bool on) { setFlag(kFlagModified, on); }
  void setNamed(bool on) { setFlag(kFlagNamed, on); }
  quint32 docFlags() const { return m_flags.load(); }
  QString documentPath() const { return m_path; }
  QString selectedFileType() const { return m_selectedType; }
  void setSelectedFileType(const QString& filter) { m_selectedType = filter; }

  // ---- user-facing steps ----
  int discardCurrentDocument(QWidget* parent, int captionIndex, bool insist);
  static bool checkFileFormat(const QString& name, const QVariant& header);
  static bool checkFileFormat(double version, const QVariant& header);
  bool removeFile(const QString& path, QWidget* parent, int captionIndex);

  // ---- virtual operations ----
  virtual QString moduleName() const { return QString(); }
  virtual bool newSession() { return m_handler ? m_handler->newSession() : false; }
  virtual int save(QWidget* parent, int captionIndex);
  virtual int load(QWidget* parent, int captionIndex);
  virtual int saveAs(QWidget* parent, int captionIndex);
  virtual bool documentDirty() const { return isModified(); }
  virtual bool documentSaved() const { return m_flags.load() & kFlagNamed; }
  // Writes the document in the format of file type `format`; 0 on success.
  virtual int saveViaStream(QDataStream& stream, int format) {
    return m_handler ? m_handler->saveViaStream(stream, format) : kDocFailed;
  }
  // Reads the document; a document that is not good changes nothing.
  virtual int loadViaStream(QDataStream& stream, int format) {
    return m_handler ? m_handler->loadViaStream(stream, format) : kDocFailed;
  }
  // Reads the whole document and checks it without applying anything: 0
  // when it can be loaded, kDocDamaged or kDocRefusedReported otherwise.
  virtual int checkViaStream(QDataStream& stream, int format) {
    return m_handler ? m_handler->checkViaStream(stream, format) : kDocSuccess;
  }
  virtual void eraseCurrentDocument() {
    if (m_handler) m_handler->eraseCurrentDocument();
  }
  // The largest file of file type `format` that can be good: a larger one
  // is refused by its size before it is read.
  virtual TFileLimit fileLimit(int format) {
    return m_handler ? m_handler->fileLimit(format) : TFileLimit();
  }
  // The kind of file that file type `format` holds; kNoEditorFile: files of
  // other kinds are not told apart, and a file that cannot be read is damaged.
  virtual int fileKindOf(int format) {
    return m_handler ? m_handler->fileKindOf(format) : kNoEditorFile;
  }
  // Tells the user that `path`, opened as file type `format`, is a file of
  // kind fileKind (another than the type's), and where it opens.
  virtual void reportOtherKind(QWidget* parent, int captionIndex, const QString& path, int fileKind,
                               int format);
  // The path becomes path; modified cleared, named set.
  virtual void updateDocumentStatus(const QString& path);
  virtual QString hostAppName() const = 0;

  // "'<file name>' is a console file: choose Files of type Console File.":
  // why a file named as type is not read as another.
  QString otherTypeText(const QString& name, int type);

  void setDocumentHandler(IDocumentHandler* handler) { m_handler = handler; }
  IDocumentHandler* documentHandler() const { return m_handler; }

  // The dialogs and message boxes of the shell; null: headless ones (no
  // file chosen, every question cancelled, messages logged).
  virtual IShellDialogs* shellDialogs() const { return nullptr; }
  IShellDialogs& dialogs() const;

 private:
  void setFlag(quint32 bit, bool on) {
    if (on)
      m_flags.fetch_or(bit);
    else
      m_flags.fetch_and(~bit);
  }

  std::atomic<quint32> m_flags{0};
  QString m_path;
  QString m_selectedType;
  QStringList m_extensions;
  QStringList m_descriptions;
  IDocumentHandler* m_handler = nullptr;
};

}  // namespace NS_Utilities
