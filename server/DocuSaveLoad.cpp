#include "server/DocuSaveLoad.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>
#include <cmath>
#include <limits>

#include "stores/BoundedRead.h"

namespace NS_Utilities {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("TDocuSaveLoad", text); }

// The most a file of a type without a limit may hold: what one byte array takes.
constexpr qint64 kNoFileLimit = std::numeric_limits<int>::max();

// The beginning of a regular file, which tells its kind; empty when it
// cannot be read.
QByteArray headOf(const QString& path) {
  QFile file(path);
  QString reason;
  return openRegularFile(file, &reason) ? file.read(kFileKindHeadBytes) : QByteArray();
}

}  // namespace

IShellDialogs& TDocuSaveLoad::dialogs() const {
  static IShellDialogs headless;
  IShellDialogs* d = shellDialogs();
  return d ? *d : headless;
}

QString damagedFileText() { return tr("The file is damaged or is not a Tamarin file."); }

QString tooLargeText(const QString& kind) {
  return tr("The file is larger than any Tamarin %1 can be.").arg(kind);
}

QString replaceFileText(const QString& path) {
  return tr("'%1' already exists.\nDo you want to replace it?").arg(path);
}

// ------------------------------------------------------------ file types

int TDocuSaveLoad::RegisterExtension(const QString& extension, const QString& description) {
  m_extensions << extension;
  m_descriptions << description;
  return m_extensions.size() - 1;
}

void TDocuSaveLoad::ReplaceExtension(int index, const QString& extension) {
  if (index >= 0 && index < m_extensions.size()) m_extensions[index] = extension;
}

QString TDocuSaveLoad::prompt() const {
  QStringList parts;
  for (int i = 0; i < m_extensions.size(); ++i)
    parts << m_descriptions.value(i) + QStringLiteral("( *") + m_extensions[i] + QLatin1Char(')');
  return parts.join(QStringLiteral(";;"));
}

int TDocuSaveLoad::appendExt(QString& name, const QString& filter) const {
  int type = 0;
  if (!filter.isNull())
    for (int i = 0; i < m_extensions.size(); ++i)
      if (filter.contains(m_extensions[i], Qt::CaseInsensitive)) {
        type = i;
        break;
      }
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  const bool hasExtension = dot >= 0 && dot > name.lastIndexOf(QLatin1Char('/'));
  // A name with the type's extension in another case keeps its spelling: on
  // a case-sensitive file system that is another file, the one chosen.
  if (hasExtension && type < m_extensions.size() &&
      name.midRef(dot).compare(m_extensions[type], Qt::CaseInsensitive) == 0)
    return type;
  if (hasExtension) name.truncate(dot);
  if (m_extensions.isEmpty()) return 0;
  name += m_extensions[type];
  return type;
}

int TDocuSaveLoad::typeOfName(const QString& name) const {
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0 || dot < name.lastIndexOf(QLatin1Char('/'))) return -1;
  for (int i = 0; i < m_extensions.size(); ++i)
    if (name.midRef(dot).compare(m_extensions[i], Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString TDocuSaveLoad::otherTypeText(const QString& name, int type) {
  QString kind = fileLimit(type).kind;
  if (kind.isEmpty()) kind = m_descriptions.value(type).toLower();
  const bool vowel = QStringLiteral("aeiou").contains(kind.left(1), Qt::CaseInsensitive);
  return tr("'%1' is %2 %3: choose Files of type %4.")
      .arg(QFileInfo(name).fileName(), vowel ? tr("an") : tr("a"), kind,
           m_descriptions.value(type));
}

void TDocuSaveLoad::reportOtherKind(QWidget* parent, int captionIndex, const QString& path,
                                    int fileKind, int format) {
  if (m_handler) {
    m_handler->reportOtherKind(path, fileKind, format);
    return;
  }
  dialogs().message(parent, IShellDialogs::kBoxCritical, makeDialogCaption(parent, captionIndex),
                    tr("Could not open '%1' for reading: '%2' is %3: %4.")
                        .arg(path, QFileInfo(path).fileName(), editorFileKindName(fileKind),
                             editorFileAdvice(fileKind)));
}

QString TDocuSaveLoad::captionSuffix(int captionIndex) {
  static const char* const kSuffixes[] = {"",
                                          " - Library",
                                          " - Scene",
                                          " - Channel",
                                          " - Gate",
                                          " - Compressor",
                                          " - Equalizer",
                                          " - GEQ",
                                          " - Effect",
                                          " - Input Patch",
                                          " - Output Patch",
                                          " - Bus To Stereo",
                                          " - Surround Monitor",
                                          " - Automix"};
  if (captionIndex < 0 || captionIndex >= int(sizeof(kSuffixes) / sizeof(kSuffixes[0])))
    return QString();
  return QString::fromLatin1(kSuffixes[captionIndex]);
}

QString TDocuSaveLoad::makeDialogCaption(QWidget* parent, int captionIndex) const {
  QString title = parent ? dialogs().windowTitleOf(parent) : QString();
  if (title.isEmpty()) title = moduleName();
  return title + captionSuffix(captionIndex);
}

// ------------------------------------------------------------------ checks

bool TDocuSaveLoad::checkFileFormat(const QString& name, const QVariant& header) {
  const QStringList fields = header.toString().split(QLatin1Char(';'));
  return fields.size() >= 4 && fields[3] == name;
}

bool TDocuSaveLoad::checkFileFormat(double version, const QVariant& header) {
  const QStringList fields = header.toString().split(QLatin1Char(';'));
  if (fields.size() < 4) return false;
  bool ok = false;
  const double d = fields[1].toDouble(&ok);
  if (!ok || !std::isfinite(d)) return false;
  const double whole = std::floor(d);
  return std::floor(version) == whole && version >= whole;
}

bool TDocuSaveLoad::removeFile(const QString& path, QWidget*, int) {
  QFile f(path);
  return !f.exists() || f.remove();
}

void TDocuSaveLoad::updateDocumentStatus(const QString& path) {
  m_path = path;
  setModified(false);
  setNamed(true);
}

// ---------------------------------------------------------------- discard

int TDocuSaveLoad::discardCurrentDocument(QWidget* parent, int captionIndex, bool insist) {
  if (!dialogs().cancelPopupWidgets()) return kDocCancelled;
  if (!documentDirty()) return kDocSuccess;
  QString text = tr("Save changes");
  if (!m_path.isEmpty()) text += tr(" to ") + m_path;
  text += QLatin1Char('?');
  const QString caption = makeDialogCaption(parent, captionIndex);
  for (;;) {
    const int answer = dialogs().question(parent, caption, text, !insist);
    if (answer == IShellDialogs::kAnswerYes) {
      const int r = save(parent, 0);
      if (insist && r != kDocSuccess) continue;
      return r;
    }
    if (answer == IShellDialogs::kAnswerNo) {
      setModified(false);
      setNamed(false);
      return kDocSuccess;
    }
    if (answer == IShellDialogs::kAnswerCancel) return kDocCancelled;
    return kDocSuccess;
  }
}

// ------------------------------------------------------------------- save

int TDocuSaveLoad::save(QWidget* parent, int captionIndex) {
  QString path;
  QString filter = m_selectedType;
  const QString caption = makeDialogCaption(parent, captionIndex);
  if (documentSaved()) {
    path = m_path;
  } else {
    QString proposal = m_path.isNull() ? tr("Untitled") : m_path;
    appendExt(proposal, m_selectedType);
    for (;;) {
      if (parent) dialogs().activateWindow(parent);
      QString chosen = m_selectedType;
      path = dialogs().getSaveFileName(tr("Choose a filename to save under"), proposal, prompt(),
                                       &chosen);
      if (path.isEmpty()) return kDocCancelled;
      filter = chosen;
      appendExt(path, filter);
      // The question is about the file that is written, with the extension
      // of its type (the dialog saw the name as typed). The old file is not
      // removed here: the new one replaces it only once written completely.
      if (!QFileInfo::exists(path) ||
          dialogs().questionDefaultNo(parent, caption, replaceFileText(path)) ==
              IShellDialogs::kAnswerYes)
        break;
      proposal = path;  // declined: choose again
    }
  }
  if (path.isEmpty()) return kDocFailed;
  const int type = appendExt(path, filter);

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    dialogs().message(
        parent, IShellDialogs::kBoxCritical, caption,
        tr("Could not open '%1' for writing: %2")
            .arg(path, QCoreApplication::translate("QFile", qPrintable(file.errorString()))));
    return kDocFailed;
  }
  int result;
  {
    QDataStream stream(&file);
    stream.setVersion(6);
    result = saveViaStream(stream, type);
    if (result == kDocSuccess &&
        (stream.status() != QDataStream::Ok || file.error() != QFileDevice::NoError))
      result = kDocFailed;
  }
  if (result == kDocSuccess && !file.commit()) result = kDocFailed;
  if (result != kDocSuccess) {
    qWarning("Document %s not saved: %s", qPrintable(path), qPrintable(file.errorString()));
    file.cancelWriting();
    dialogs().message(parent, IShellDialogs::kBoxCritical, caption,
                      tr("Document \"%1\" not saved.").arg(path));
    setModified(true);
    setNamed(false);
    return result;
  }
  m_selectedType = filter;
  updateDocumentStatus(path);
  return kDocSuccess;
}

int TDocuSaveLoad::saveAs(QWidget* parent, int captionIndex) {
  const bool wasNamed = documentSaved();
  setNamed(false);
  const int r = save(parent, captionIndex);
  if (r < 0) setNamed(wasNamed);
  return r;
}

// ------------------------------------------------------------------- load

int TDocuSaveLoad::load(QWidget* parent, int captionIndex) {
  const bool wasModified = documentDirty();
  const bool wasNamedBefore = documentSaved();
  int r = discardCurrentDocument(parent, captionIndex, false);
  if (r != kDocSuccess) return r;
  if (parent) dialogs().activateWindow(parent);
  QString chosenFilter = m_selectedType;
  const QString chosen =
      dialogs().getOpenFileName(tr("Choose a document to load"), m_path, prompt(), &chosenFilter);
  if (chosen.isEmpty()) {
    setModified(wasModified && !documentSaved());
    return kDocCancelled;
  }
  QString path = chosen;
  const int type = appendExt(path, chosenFilter);
  const QString caption = makeDialogCaption(parent, captionIndex);
  const int own = fileKindOf(type);
  if (path != chosen && QFileInfo::exists(chosen)) {
    // A file named as another of the types is refused as that type, rather
    // than read as the chosen filter's (and called damaged); its kind is
    // told by what it holds when that is known.
    const int named = typeOfName(chosen);
    if (named >= 0) {
      int held = own == kNoEditorFile ? kNoEditorFile : editorFileKind(headOf(chosen), false);
      if (held == kNoEditorFile || held == own) held = fileKindOf(named);
      if (held != kNoEditorFile && held != own)
        reportOtherKind(parent, captionIndex, chosen, held, type);
      else
        dialogs().message(
            parent, IShellDialogs::kBoxCritical, caption,
            tr("Could not open '%1' for reading: %2").arg(chosen, otherTypeText(chosen, named)));
      setModified(wasModified);
      setNamed(wasNamedBefore);
      return kDocFailed;
    }
    // A name of no registered type is read as the filter's type when no
    // file has the name with the type's extension.
    if (!QFileInfo::exists(path)) path = chosen;
  }

  // Never more than the largest file of the type is read: a larger one is
  // refused by its size, before any of it is in memory. Only a regular file
  // is opened, so that nothing waits for a writer or reads without end.
  const TFileLimit limit = fileLimit(type);
  QFile file(path);
  QByteArray bytes;
  bool tooLarge = false;
  QString reason;
  bool readable = openRegularFile(file, &reason);
  if (readable) {
    readable = readAtMost(&file, limit.bytes < 0 ? kNoFileLimit : limit.bytes, bytes, &tooLarge);
    if (!readable && !tooLarge)
      reason = QCoreApplication::translate("QFile", qPrintable(file.errorString()));
  }
  if (tooLarge) {
    qWarning("Document %s refused: %lld bytes, the largest %s is %lld", qPrintable(path),
             file.size(), qPrintable(limit.kind), limit.bytes);
    // A file of another kind is told as such, by its beginning.
    const int held = own == kNoEditorFile ? kNoEditorFile
                     : file.seek(0)       ? editorFileKind(file.read(kFileKindHeadBytes), false)
                                          : kNoEditorFile;
    if (held != kNoEditorFile && held != own) {
      reportOtherKind(parent, captionIndex, chosen, held, type);
      setModified(wasModified);
      setNamed(wasNamedBefore);
      return kDocFailed;
    }
    dialogs().message(
        parent, IShellDialogs::kBoxCritical, caption,
        tr("Could not open '%1' for reading: %2").arg(chosen, tooLargeText(limit.kind)));
    setModified(wasModified);
    setNamed(wasNamedBefore);
    return kDocFailed;
  }
  if (!readable) {
    dialogs().message(parent, IShellDialogs::kBoxCritical, caption,
                      tr("Could not open '%1' for reading: %2").arg(chosen, reason));
    setModified(wasModified);
    return kDocCancelled;
  }
  file.close();

  // The whole file is read and checked before the current document is given
  // up: a file that is not good changes nothing.
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    stream.setVersion(6);
    const int check = checkViaStream(stream, type);
    if (check != kDocSuccess) {
      // A sound file of another kind is named for what it holds; only what
      // no reader takes is called damaged.
      const int held = own == kNoEditorFile || check == kDocRefusedReported
                           ? kNoEditorFile
                           : editorFileKind(bytes, true);
      if (held != kNoEditorFile && held != own)
        reportOtherKind(parent, captionIndex, chosen, held, type);
      else if (check != kDocRefusedReported)
        dialogs().message(parent, IShellDialogs::kBoxCritical, caption,
                          tr("Could not open '%1' for reading: %2").arg(chosen, damagedFileText()));
      setModified(wasModified);
      setNamed(wasNamedBefore);
      return kDocFailed;
    }
  }

  eraseCurrentDocument();
  QCoreApplication::processEvents();
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    stream.setVersion(6);
    r = loadViaStream(stream, type);
  }
  if (r != kDocSuccess) {
    updateDocumentStatus(QString());
    setModified(true);
    setNamed(false);
    return r;
  }
  m_selectedType = chosenFilter;
  updateDocumentStatus(path);
  // A file read under a name of no registered type is not where Save would
  // write: the next Save asks for a file rather than write a second one.
  QString saved = path;
  appendExt(saved, chosenFilter);
  if (saved != path) setNamed(false);
  return kDocSuccess;
}

}  // namespace NS_Utilities
