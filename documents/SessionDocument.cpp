/*
 * Saves, loads, checks and clears the editor's session documents and console files, and runs the
 * session commands behind the menus. A session load runs in two phases: parseSession reads and
 * checks the whole stream into a TParsed, and only then does loadSessionDocument apply the parts
 * to the server under its mutex. Saving writes the same parts in the order in which parsing reads
 * them, so the two sides must change together. Format 0 is handled here, while positive formats go
 * to the memory image. Window work that follows a load or a command is delayed by a timer or
 * queued, so that it runs from the event loop afterwards.
 */
#include "documents/SessionDocument.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QTimer>
#include <QtDebug>
#include <mutex>

#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/MemProxy.h"
#include "protocol/MeterHub.h"
#include "documents/StreamChecks.h"
#include "protocol/SysExProtocol.h"
#include "documents/UndoStore.h"
#include "documents/WindowLayout.h"
#include "server/SystemPreferences.h"
#include "stores/BoundedRead.h"

using namespace NS_Utilities;

namespace {

// Raises the server's window-command hold counter while a command runs.
class THold {
 public:
  // The raise here is paired with the destructor's lower, so early returns in a command keep the
  // counter balanced. A null server is accepted and leaves nothing to lower.
  explicit THold(TMemAPI* s) : m_s(s) {
    if (m_s) m_s->raiseWindowCommandHold();
  }
  ~THold() {
    if (m_s) m_s->lowerWindowCommandHold();
  }

 private:
  TMemAPI* m_s;
};

// Turns two names into the element number and parameter index that the server's parameter calls
// take. It fails for a null server, an unknown name or a negative translated number. When the
// lookup fails, number keeps the caller's value, so callers start it at -1 and can test that
// instead of the result.
bool addressOf(TMemAPI* server, const char* element, const char* param, int& number,
               int& paramIndex) {
  int kind = 0, index = 0;
  if (!server || !vireo_lookupName(QString::fromLatin1(element), QString::fromLatin1(param), kind,
                                   index, paramIndex))
    return false;
  number = server->translateElementIndex(kind, index);
  return number >= 0;
}

// Both bounds are inclusive and are tested when a session is applied: units 0 to 3 and channels 0
// to 85 are taken, others are logged and skipped.
constexpr int kMaxEffectUnit = 3;
constexpr int kMaxSerialChannel = 85;

// What a session holds beside its memory image has no size of its own in the
// format; these bounds stand for it, far above what an editor writes.
// One variant of the header, the UI state or the window layout: a text, a
// number or a rectangle, a few dozen bytes as editors write them.
constexpr qint64 kMaxVariantBytes = 4096;
// Saved editor windows: every editor and additional views, more than a
// document area can show.
constexpr qint64 kMaxSavedWindows = 512;
// A reserved blob, kept as loaded: no editor writes more than a small block.
constexpr qint64 kMaxReservedBlobBytes = 65536;

}  // namespace

// The parts of a read session document, checked and ready to apply.
struct TSessionDocument::TParsed {
  QVariant reserved[2];
  QByteArray preferences;  // the preferences block as written
  qint32 effectUnit = 0;
  qint32 channel = 0;
  QByteArray layout;  // the window layout block, end marker included
  // Must stay alive and unmodified until the items have been applied, because they hold raw
  // pointers into these bytes.
  QByteArray image;
  QVector<TMemoryImage::TItem> items;  // point into image
  QByteArray blobs[kReservedBlobs];
};

// The server must not be null, since its services and the image's reference are taken from it at
// once.
TSessionDocument::TSessionDocument(TMemAPI* server, QObject* parent)
    : QObject(parent), m_server(server), m_windows(server->services().windows), m_image(*server) {
  m_uiState = new TEditorUIState(server, m_windows, this);
  m_uiState->initUIState();
  m_undo = new TUndoStore(server, this);
}

TSessionDocument::~TSessionDocument() = default;

IServerDocuments* TSessionDocument::create(TMemAPI* server) { return new TSessionDocument(server); }

// The cast also gives null when the server's document part is of another class.
TSessionDocument* TSessionDocument::of(const TMemAPI* server) {
  return server ? dynamic_cast<TSessionDocument*>(server->documents()) : nullptr;
}

IUndoStore* TSessionDocument::undoStore() const { return m_undo; }

// parseSession tests this text against the server's module name and version 1.0, so an edit here
// must still pass both tests or newly saved sessions will not load.
QString TSessionDocument::headerText() { return QStringLiteral("Version;1.00;Console;Tamarin"); }

// The kind prefix stays outside the translation because showMessage compares it literally. The
// translated text must hold no semicolon, as showMessage would cut it there.
QString TSessionDocument::differentKindsText() {
  return QStringLiteral("warning;") +
         QCoreApplication::translate(
             "TMemAPIBasic",
             "Load operation not complete due to an error.\n\nDifferent Kinds of Data!");
}

// Carries no kind prefix, because it goes straight to the message box and not through showMessage.
// The three values are filled in by one arg call, so a file name that contains "%2" is not itself
// expanded.
QString TSessionDocument::otherKindText(const QString& fileName, int fileKind) {
  return QCoreApplication::translate("TMemAPIBasic",
                                     "Load operation not complete due to an error.\n\nDifferent "
                                     "Kinds of Data! '%1' is %2: %3.")
      .arg(fileName, NS_Utilities::editorFileKindName(fileKind),
           NS_Utilities::editorFileAdvice(fileKind));
}

// Format 2 maps to no file kind, since that block exists only inside a session.
int TSessionDocument::fileKindOf(int format) {
  if (format == 0) return NS_Utilities::kSessionFile;
  if (format == TMemoryImage::kFormatConsoleFile) return NS_Utilities::kConsoleFile;
  return NS_Utilities::kNoEditorFile;
}

void TSessionDocument::reportOtherKind(const QString& path, int fileKind, int format) {
  (void)format;
  if (m_server)
    m_server->dialogs().message(dialogParent(), IShellDialogs::kBoxWarning,
                                m_server->componentName(),
                                otherKindText(QFileInfo(path).fileName(), fileKind));
}

// ----------------------------------------------------------------- streams

int TSessionDocument::saveViaStream(QDataStream& stream, int format) {
  if (!m_server) return kDocFailed;
  if (format == 0) return saveSessionDocument(stream);
  if (format < 0) return kDocFailed;
  return m_image.save(stream, format);
}

// Opens the mixer window only after a console file was applied; a session brings its own saved
// windows instead. The timer has this object as context, so it is dropped if the document is
// destroyed first.
int TSessionDocument::loadViaStream(QDataStream& stream, int format) {
  if (!m_server) return kDocFailed;
  if (format == 0) return loadSessionDocument(stream);
  if (format < 0) return kDocFailed;
  const int r = m_image.load(stream, format);
  if (r == kDocSuccess && format == TMemoryImage::kFormatConsoleFile && m_windows)
    QTimer::singleShot(m_timing.mixerDelayMs, this, [this] {
      if (m_windows) m_windows->editor_mixer();
    });
  return r;
}

// Adds up the upper bound of each part in the order of the format. With four fields per record the
// layout part is 513 * 4 * 4096 = 8404992 bytes, and the three blobs take 3 * (8 + 65536) =
// 196632. A part added to the format needs its term here, or large valid sessions would be
// refused.
qint64 TSessionDocument::largestSessionSize() {
  const qint64 header = kMaxVariantBytes;
  const qint64 reservedValues = 2 * kMaxVariantBytes;
  // A count variant, then per entry a value variant and a 32-bit id.
  const qint64 preferences = kMaxVariantBytes + qint64(TSystemPreferences::kMaxStreamEntries) *
                                                    (kMaxVariantBytes + qint64(sizeof(qint32)));
  const qint64 selection = 2 * qint64(sizeof(qint32));
  // Four variants per window and the end marker's four.
  const qint64 layout =
      (kMaxSavedWindows + 1) * TEditorUIState::kFieldsPerRecord * kMaxVariantBytes;
  // A byte-array variant: type, length, bytes.
  const qint64 blobs = kReservedBlobs * (2 * qint64(sizeof(quint32)) + kMaxReservedBlobBytes);
  return header + reservedValues + preferences + selection + layout + m_image.largestBlockSize() +
         blobs;
}

TFileLimit TSessionDocument::fileLimit(int format) {
  TFileLimit limit;
  if (format == 0) {
    limit.bytes = largestSessionSize();
    limit.kind = QCoreApplication::translate("TMemAPIBasic", "session");
  } else if (format == TMemoryImage::kFormatConsoleFile) {
    limit.bytes = m_image.largestSize();
    limit.kind = QCoreApplication::translate("TMemAPIBasic", "console file");
  }
  return limit;
}

// Runs the same parsing as a load and throws the result away, so the server's memory stays as it
// is. Unlike a load, it passes on kDocRefusedReported, which tells the caller that the header
// warning was already posted.
int TSessionDocument::checkViaStream(QDataStream& stream, int format) {
  if (!m_server || format < 0) return kDocDamaged;
  if (format == 0) {
    TParsed parsed;
    return parseSession(stream, parsed);
  }
  return m_image.check(stream, format);
}

int TSessionDocument::saveSessionDocument(QDataStream& s) {
  // Records the open windows before writing. Without a document area the state from the last
  // update or load is written again.
  if (m_windows && m_windows->hasDocumentArea()) m_uiState->updateUIState();
  int r;
  {
    // Held over the whole write, so that preferences, selection and memory image belong to one
    // moment.
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    s << QVariant(headerText());
    s << m_reserved[0] << m_reserved[1];
    m_server->preferences().saveViaStream(s, false);
    s << qint32(m_server->selectedEffectUnit()) << qint32(m_server->currentChannel());
    m_uiState->saveViaStream(s);
    r = m_image.save(s, TMemoryImage::kFormatSessionBlock);
    for (const QByteArray& b : m_blobs) s << QVariant(b);
  }
  // The image's save reports only its own part; the stream status covers the parts written with
  // plain operators.
  if (r == kDocSuccess && s.status() != QDataStream::Ok) r = kDocFailed;
  return r;
}

int TSessionDocument::parseSession(QDataStream& stream, TParsed& out) {
  // The whole document is read into memory so that its blocks can be kept
  // as written and applied only after everything was checked.
  QByteArray bytes;
  bool tooLarge = false;
  if (!readAtMost(stream.device(), largestSessionSize(), bytes, &tooLarge)) {
    qWarning("Session document refused: %s",
             tooLarge ? "larger than any session can be" : "unreadable");
    return kDocDamaged;
  }
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QDataStream s(&buffer);
  // A new stream starts with the library's latest version, and variants are encoded differently
  // there, so the version must be set before the first read.
  s.setVersion(6);
  auto damaged = [](const char* what) {
    qWarning("Session document refused: %s", what);
    return kDocDamaged;
  };

  QVariant header;
  if (!readCheckedVariant(s, header) || header.userType() != QMetaType::QString)
    return damaged("no header");
  // A readable header of another program or version is the one refusal that is also shown to the
  // user, hence its own return code.
  if (!TDocuSaveLoad::checkFileFormat(m_server->moduleName(), header) ||
      !TDocuSaveLoad::checkFileFormat(1.0, header)) {
    qWarning("Session document refused: header \"%s\"", qPrintable(header.toString()));
    postMessage(differentKindsText());
    return kDocRefusedReported;
  }
  if (!readCheckedVariant(s, out.reserved[0]) || !readCheckedVariant(s, out.reserved[1]))
    return damaged("reserved values");

  // The preferences block: its variants are checked before the preferences'
  // own reader sees them.
  const qint64 start = buffer.pos();
  {
    QVariant count;
    if (!readCheckedVariant(s, count) || count.toInt() < 0 ||
        count.toInt() > TSystemPreferences::kMaxStreamEntries)
      return damaged("preferences block");
    // A dry run over the entries: values and ids are read only to prove that they are well formed,
    // then the buffer goes back to the start of the block.
    for (int i = count.toInt(); i > 0; --i) {
      QVariant value;
      qint32 id = 0;
      if (!readCheckedVariant(s, value)) return damaged("preferences block");
      s >> id;
    }
    if (s.status() != QDataStream::Ok) return damaged("preferences block");
    buffer.seek(start);
    // The real reader runs on a throwaway object, so the server's preferences stay untouched, and
    // it leaves the buffer position at the exact end of the block.
    TSystemPreferences scratch;
    if (!scratch.loadViaStream(s, false) || s.status() != QDataStream::Ok)
      return damaged("preferences block");
  }
  // Cuts the block out by position: with a start of 60 and an end of 200, the 140 bytes from
  // offset 60 are kept for the later load.
  out.preferences = bytes.mid(int(start), int(buffer.pos() - start));
  // Only the presence of the two numbers is checked here. A value out of range does not refuse the
  // document; it is skipped when applied.
  s >> out.effectUnit >> out.channel;
  if (s.status() != QDataStream::Ok) return damaged("selection");

  {
    QDataStream to(&out.layout, QIODevice::WriteOnly);
    to.setVersion(6);
    TEditorUIState::copyStream(s, to);
  }
  // The memory image must still follow, so reaching the end here is an error even with a good
  // status.
  if (s.status() != QDataStream::Ok || s.atEnd()) return damaged("window layout");

  QString why;
  if (!TMemoryImage::readBytes(s, TMemoryImage::kFormatSessionBlock, out.image,
                               m_image.largestSize(), &tooLarge))
    return damaged(tooLarge ? "memory image larger than any can be" : "memory image missing");
  // The items now point into out.image, which must not be altered from here on.
  if (!m_image.parse(out.image, out.items, &why)) {
    qWarning("Session document: memory image: %s", qPrintable(why));
    return kDocDamaged;
  }
  for (QByteArray& b : out.blobs) {
    QVariant v;
    if (!readCheckedVariant(s, v)) return damaged("reserved blobs");
    b = v.toByteArray();
  }
  if (s.status() != QDataStream::Ok) return damaged("reserved blobs");
  return kDocSuccess;
}

int TSessionDocument::loadSessionDocument(QDataStream& stream) {
  TParsed parsed;
  // Everything that can refuse the document happens before the first change to the server, and
  // each refusal becomes kDocFailed.
  const int check = parseSession(stream, parsed);
  if (check != kDocSuccess) return kDocFailed;

  int effectElement = -1, effectParam = 0;
  // The result is not tested here: a failed lookup leaves effectElement negative, which skips the
  // effect unit below.
  addressOf(m_server, "kBackupKeySelect", "kKeySelectEffUnit", effectElement, effectParam);
  {
    // One lock spans all parts, so other threads that take it never see a half-loaded session. The
    // mutex is recursive because the image's apply takes the server lock again.
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    m_reserved[0] = parsed.reserved[0];
    m_reserved[1] = parsed.reserved[1];
    {
      QDataStream ps(parsed.preferences);
      ps.setVersion(6);
      m_server->preferences().loadViaStream(ps, true);
    }
    if (parsed.effectUnit >= 0 && parsed.effectUnit <= kMaxEffectUnit && effectElement >= 0)
      m_server->setIndParam(effectElement, effectParam, 0, parsed.effectUnit,
                            m_server->dirtyAllFlags(), ePostSend);
    else
      qWarning("Session document: effect unit %d ignored", int(parsed.effectUnit));
    if (parsed.channel >= 0 && parsed.channel <= kMaxSerialChannel)
      m_server->setCurrentChannel(parsed.channel);
    else
      qWarning("Session document: channel %d ignored", int(parsed.channel));
    {
      QDataStream ls(parsed.layout);
      ls.setVersion(6);
      m_uiState->loadViaStream(ls);
    }
    // Must follow the loading of the preferences, which supply the two port identifiers.
    if (TMIDIProxyInOut* t = m_server->transport())
      t->selectPorts(m_server->preferences().getGUID(false), m_server->preferences().getGUID(true));
    {
      TConsoleProtocol* p = TConsoleProtocol::of(m_server);
      TMeterObserverProxy* hub = p ? p->meterHub() : nullptr;
      // The meter hub is halted while the image is written, and the resume after apply must always
      // be reached.
      if (hub) hub->halt();
      m_image.apply(parsed.items);
      if (hub) hub->resume();
    }
    for (int i = 0; i < kReservedBlobs; ++i) m_blobs[i] = parsed.blobs[i];
  }
  // Queued, so the windows reopen from the event loop after the lock is released. The slot is
  // found by its name as text, so renaming it would break this call without a compile error.
  if (!m_uiState->isEmpty())
    QMetaObject::invokeMethod(this, "reopenSavedEditorWindows", Qt::QueuedConnection);
  return kDocSuccess;
}

// ------------------------------------------------------------------ erase

void TSessionDocument::eraseCurrentDocument() {
  if (!m_server) return;
  CAppServer::PrepareForBusyAction(nullptr);
  // The user's online setting is kept here and restored at the very end, so the clearing and the
  // reset run offline.
  const bool wasOnline = m_server->onlineSwitch();
  m_server->setOnline(false);
  if (m_windows) m_windows->window_closeAllAlsoDelete(m_libraryFlag, false);
  CAppServer::PrepareForBusyAction(nullptr);
  m_server->terminateMemApiTaskObject();
  {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    m_server->setModified(false);
    m_server->setNamed(false);
    m_reserved[0] = QVariant();
    m_reserved[1] = QVariant();
    m_server->killClipboard();
    m_server->killUndo();
  }
  // The reset stops and restarts the memory task itself, which takes the
  // server lock: it runs after the lock is released.
  m_server->reset2defaults();
  TConsoleProtocol* p = TConsoleProtocol::of(m_server);
  if (TMeterObserverProxy* hub = p ? p->meterHub() : nullptr) hub->handleResetMeter();
  m_server->setOnline(wasOnline);
}

// ------------------------------------------------------------ new session

QWidget* TSessionDocument::dialogParent() const {
  return m_server ? m_server->dialogs().dialogParent() : nullptr;
}

bool TSessionDocument::performNewSession() {
  if (!m_server) return false;
  // Must be set before eraseCurrentDocument, which hands the flag to the call that closes the
  // windows.
  m_libraryFlag =
      m_windows && m_windows->libraryWindowOpen() ? m_windows->checkForFileAbort(false) : false;
  m_server->discardCurrentDocument(dialogParent(), 0, false);
  // Still dirty after the discard step means the old document has to be kept, so nothing is
  // erased.
  if (m_server->documentDirty()) return false;
  eraseCurrentDocument();
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  // Counts only sessions that were really started; the first one is titled "Untitled 1".
  ++m_newSessions;
  m_server->updateDocumentStatus(QCoreApplication::translate("TMemAPIBasic", "Untitled ") +
                                 QString::number(m_newSessions));
  m_server->setNamed(false);
  return true;
}

bool TSessionDocument::newSession() {
  THold hold(m_server);
  if (!m_server->actionPossible()) return false;
  return performNewSession();
}

void TSessionDocument::setSampleRateOffline() {
  int wcElement = -1, wcParam = 0, fsElement = -1, fsParam = 0;
  if (!addressOf(m_server, "kSetupDIOParam", "kDIOWcMaster", wcElement, wcParam) ||
      !addressOf(m_server, "kBackupCurrentFs", "kCurrentFs", fsElement, fsParam))
    return;
  const int v = m_server->getIndParam(unsigned(wcElement), unsigned(wcParam), 0);
  // Values 0 to 3 are copied as they are and others become 1: 2 stays 2, while 7 or -1 gives 1.
  m_server->setIndParam(fsElement, fsParam, 0, v >= 0 && v < 4 ? v : 1,
                        m_server->dirtyAllWOsmFlags(), ePostNone);
}

// ---------------------------------------------------------------- commands

void TSessionDocument::doNewSession() {
  if (!m_server) return;
  THold hold(m_server);
  if (!m_server->actionPossible()) return;
  if (performNewSession()) {
    if (!(m_server->isOnline() && m_server->consolePresent())) setSampleRateOffline();
    QTimer::singleShot(m_timing.mixerDelayMs, this, [this] {
      if (m_windows) m_windows->editor_mixer();
    });
  }
  // Runs whether or not the new session went through, unlike the mixer window above.
  QTimer::singleShot(m_timing.libListDelayMs, this, [this] {
    if (m_windows) m_windows->redrawLibList();
  });
}

void TSessionDocument::openSession() {
  if (!m_server) return;
  {
    // The inner block ends the hold before the sample rate is set below.
    THold hold(m_server);
    if (m_server->actionPossible()) {
      if (m_server->load(dialogParent(), 0) == kDocSuccess)
        QTimer::singleShot(m_timing.autoSyncDelayMs, this, &TSessionDocument::startAutoSyncOnLoad);
      QTimer::singleShot(m_timing.libListDelayMs, this, [this] {
        if (m_windows) m_windows->redrawLibList();
      });
    }
  }
  if (!(m_server->isOnline() && m_server->consolePresent())) setSampleRateOffline();
}

void TSessionDocument::saveSession() {
  if (!m_server) return;
  THold hold(m_server);
  if (!m_server->actionPossible()) return;
  m_server->save(dialogParent(), 0);
}

void TSessionDocument::saveSessionAs() {
  if (!m_server) return;
  THold hold(m_server);
  if (!m_server->actionPossible()) return;
  m_server->saveAs(dialogParent(), 0);
}

// Runs from a timer some time after Open, so the preference, the online switch and the console's
// presence are tested now and not when the file was loaded.
void TSessionDocument::startAutoSyncOnLoad() {
  if (!m_server) return;
  if (m_server->preferences().flag(TSystemPreferences::kFlagOfferSync) &&
      m_server->onlineSwitch() && m_server->consolePresent())
    if (TConsoleProtocol* p = TConsoleProtocol::of(m_server)) p->askUser2sync();
}

int TSessionDocument::updateUIState() {
  if (m_windows && m_windows->hasDocumentArea()) m_uiState->updateUIState();
  return 0;
}

void TSessionDocument::InitDocument() {
  if (m_server) m_server->setModified(false);
}

// ---------------------------------------------------------------- windows

bool TSessionDocument::reopenSavedEditorWindows() {
  if (!m_windows || !m_windows->hasDocumentArea()) return false;
  // Closes what is open first, so that the saved windows replace the current ones and do not add
  // to them.
  m_windows->window_closeAllAlsoDelete(false, false);
  m_uiState->openEditorWindows();
  return true;
}

bool TSessionDocument::triggerSavedUILoading() {
  if (m_uiState->isEmpty()) return false;
  QMetaObject::invokeMethod(this, "reopenSavedEditorWindows", Qt::QueuedConnection);
  return true;
}

// The answer is always true; the library window is only asked to settle its own file state.
bool TSessionDocument::checkForPageDeactivate() {
  if (m_windows && m_windows->libraryWindowOpen()) m_windows->checkForFileAbort(true);
  return true;
}

// --------------------------------------------------------------- messages

void TSessionDocument::showMessage(const QString& message) {
  // "warning;Text" gives a warning box with "Text". A message without a semicolon is shown whole
  // as information, an unknown kind also gives an information box, and fields after the second are
  // dropped.
  const QStringList fields = message.split(QLatin1Char(';'));
  int box = IShellDialogs::kBoxInformation;
  QString text = message;
  if (fields.size() >= 2) {
    text = fields[1];
    if (fields[0] == QLatin1String("warning"))
      box = IShellDialogs::kBoxWarning;
    else if (fields[0] == QLatin1String("critical"))
      box = IShellDialogs::kBoxCritical;
  }
  if (!m_server) return;
  m_server->dialogs().message(dialogParent(), box, m_server->componentName(), text);
}

// The lambda keeps its own copy of the message, and the call is dropped if this object is
// destroyed before it runs. Parsing can therefore report a refusal without opening a box in the
// middle of its work.
void TSessionDocument::postMessage(const QString& message) {
  QMetaObject::invokeMethod(
      this, [this, message] { showMessage(message); }, Qt::QueuedConnection);
}
