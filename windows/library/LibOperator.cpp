/*
 * Lets library lists read, edit, copy, swap and move entries in one way, whether the entries lie
 * in the editor's mixer memory or in an open file. The base operator builds the multi-entry
 * actions from small virtual steps, which the console and file operators supply. Edits that can be
 * undone push a record of the old state before they write, and executing that record goes back
 * through the same operator. Writes of several entries run between replaceRawDataPre and
 * replaceRawDataPost: in between, a console operator holds back its single requests and collects
 * the touched entries, then sends them together. Direct calls into the console libraries hold the
 * api mutex, which is released before signals and messages go out.
 */
#include "windows/library/LibOperator.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "model/Library.h"
#include "model/MixerMemory.h"
#include "protocol/BulkCategories.h"
#include "protocol/SysExProtocol.h"
#include "server/MemAPI.h"
#include "server/MemAPITask.h"
#include "server/ServerWiring.h"
#include "stores/AutomixLibrary.h"
#include "stores/LibraryDiskData.h"
#include "stores/SceneMemory.h"
#include "windows/library/LibUndoObjects.h"
#include "windows/library/LibraryList.h"

namespace NS_Library {

// Forces a title into the fixed 16-byte field: longer text is cut and shorter text is padded with
// spaces, so "Kick" becomes four letters and twelve spaces. Callers copy exactly 16 bytes from the
// result, so the length must not vary.
QByteArray titleBytes(const QString& title) {
  QByteArray bytes = title.toLatin1().left(16);
  while (bytes.size() < 16) bytes.append(' ');
  return bytes;
}

// Takes exactly 16 bytes, so the source needs no terminating zero, and any zero bytes inside the
// field stay in the string. displayTitle deals with those.
QString titleText(const char* bytes16) { return QString::fromLatin1(bytes16, 16); }

// Cuts the title at its first zero character and turns the remaining control characters into
// spaces: the characters A, B, zero, C give "AB". The argument itself is left unchanged, so this
// form is for showing and not for writing back.
QString displayTitle(const QString& title) {
  QString shown = title.left(title.indexOf(QChar(0)) < 0 ? title.size() : title.indexOf(QChar(0)));
  for (QChar& c : shown)
    if (c.unicode() < 32 || c.unicode() == 127) c = QLatin1Char(' ');
  return shown;
}

}  // namespace NS_Library

namespace {
const QString& noDataTitle() {
  // Built once on first use and then shared, because the callers return it for every entry without
  // a readable title.
  static const QString t = QString::fromLatin1(defaultLibString, 16);
  return t;
}
}  // namespace

// ============================================================= operator base

CLibOperatorBasic::CLibOperatorBasic(CLibraryList* list, unsigned kind)
    : QObject(nullptr), m_kind(kind), m_list(list) {}

CLibOperatorBasic::~CLibOperatorBasic() = default;

// Packs the destination into one number, with the channel in the upper 16 bits and the module in
// the lower 16. The current data methods of the console operators take it apart the same way. Zero
// is both the fallback and a real target, module 0 channel 0, so callers can't tell the two apart.
CLibOperatorBasic::TTargetModule CLibOperatorBasic::targetModule() {
  if (!m_server) return 0;
  auto make = [](unsigned module, unsigned channel) {
    return TTargetModule(channel << 16 | module);
  };
  switch (m_kind) {
    case 1:
    case 2:
    case 3:
    case 4: {
      // One running index covers four groups of channels, and each group restarts at channel 0 in
      // its own module. Index 42 gives module 2, channel 2, packed as 0x00020002; index 50 gives
      // module 1, channel 2, packed as 0x00020001. An index outside 0 to 57 falls back to 0.
      const int c = m_server->getIndParam(266, 24, 0);
      if (c >= 0 && c <= 39) return make(0, unsigned(c));
      if (c >= 40 && c <= 47) return make(2, unsigned(c - 40));
      if (c >= 48 && c <= 55) return make(1, unsigned(c - 48));
      if (c >= 56 && c <= 57) return make(4, unsigned(c - 56));
      return 0;
    }
    case 5: {
      const int unit = m_server->getIndParam(266, 6, 0);
      // A negative unit is raised to 0 first; shifted as an unsigned value it would spill into a
      // meaningless channel number.
      return make(0, unsigned(std::max(0, unit)));
    }
    case 6:
      return make(0, unsigned(std::max(0, m_server->selectedEffectUnit())));
    default:
      return 0;
  }
}

MemStatus CLibOperatorBasic::recallLibrary(int entry, unsigned mask) {
  return recallLibraryToModule(targetModule(), entry, mask);
}

// The signal goes out after a successful store, because the console operators'
// storeLibraryFromModule writes the entry without announcing it.
MemStatus CLibOperatorBasic::storeLibrary(int entry) {
  const MemStatus st = storeLibraryFromModule(targetModule(), entry);
  if (st == kMemNoError) emitLibraryChanged(entry);
  return st;
}

// The range includes both ends and may be given in either order, so 7 and 3 test entries 3 to 7.
bool CLibOperatorBasic::readOnlyExists(int a, int b) {
  for (int e = std::min(a, b); e <= std::max(a, b); ++e)
    if (isReadOnly(e)) return true;
  return false;
}

bool CLibOperatorBasic::protectedExists(int a, int b) {
  for (int e = std::min(a, b); e <= std::max(a, b); ++e)
    if (getProtect(e)) return true;
  return false;
}

// Just the number of entries matters here, since they land on consecutive places from first. Three
// entries copied to 10 end at 12, so the library needs at least 13 places; otherwise the answer is
// -1 and nothing is shortened. limitNumCopyLibrary is the call that shortens.
MemStatus CLibOperatorBasic::checkCopyLibrary(QVector<int>& entries, int first) {
  const int last = first + entries.size() - 1;
  if (getNumLibrary() <= last) return -1;
  return checkROnlyOrPro(entries, first);
}

// The read-only pass finishes before the protection pass starts, so a read-only entry is reported
// even when a protected one stands before it.
MemStatus CLibOperatorBasic::checkROnlyOrPro(QVector<int>& entries, int first) {
  const int last = first + entries.size() - 1;
  for (int e = first; e <= last; ++e)
    if (isReadOnly(e)) return kMemReadOnly;
  for (int e = first; e <= last; ++e)
    if (getProtect(e)) return kMemProtected;
  return kMemNoError;
}

// Drops the entries that would run past the end: with 100 places, five entries copied to 98 are
// cut to two. If first already lies past the end, the list becomes empty.
void CLibOperatorBasic::limitNumCopyLibrary(QVector<int>& entries, int first) {
  const int last = first + entries.size() - 1;
  if (last >= getNumLibrary()) entries.resize(std::max(0, getNumLibrary() - first));
}

// An empty array stands for an entry without data, for one of size zero and for one that could not
// be read. writeEntry turns an empty array into a clear, so a pair of these calls carries
// emptiness from one place to another.
QByteArray CLibOperatorBasic::readEntry(int entry) {
  if (!hasValidData(entry)) return QByteArray();
  const unsigned size = getDataSize(entry);
  if (size == 0) return QByteArray();
  QByteArray bytes(int(size), '\0');
  if (getLibData(entry, reinterpret_cast<quint8*>(bytes.data()), size) != kMemNoError)
    return QByteArray();
  return bytes;
}

// Counterpart of readEntry: no bytes means clear the entry. With force set, the console operators
// also overwrite or clear an entry that is protected.
MemStatus CLibOperatorBasic::writeEntry(int entry, const QByteArray& bytes, bool force) {
  if (bytes.isEmpty()) return clearLibrary(entry, force);
  return setLibData(entry, reinterpret_cast<const quint8*>(bytes.constData()),
                    unsigned(bytes.size()), force);
}

// Copies the source entries to consecutive places from first. The whole destination range is
// checked up front, so a refusal there changes nothing. A write that fails later doesn't stop the
// loop, and the last such failure is returned.
MemStatus CLibOperatorBasic::copyLibrary(CLibOperatorBasic* source, QVector<int>& entries,
                                         int first) {
  if (!source) return -1;
  const MemStatus check = checkCopyLibrary(entries, first);
  if (check != kMemNoError) return check;
  // Every source is read before anything is written: an overlapping copy
  // inside one library uses the old contents.
  QVector<QByteArray> kept;
  kept.reserve(entries.size());
  for (int e : entries) kept << source->readEntry(e);
  // The macro opens before the first write so that the records pushed by the writes below fall
  // inside it and form one undo step.
  startUndoMacroForReplaceRawData(nullptr);
  replaceRawDataPre();
  MemStatus failure = kMemNoError;
  for (int i = 0; i < kept.size(); ++i) {
    if (kept[i].isEmpty()) {
      // An empty source empties its destination too. The status is not counted as a failure,
      // because a file operator answers kMemNoData when the place was empty already.
      clearLibrary(first + i, false);
    } else {
      const MemStatus st =
          setLibData(first + i, reinterpret_cast<const quint8*>(kept[i].constData()),
                     unsigned(kept[i].size()), false);
      if (st != kMemNoError) failure = st;
    }
  }
  // The entries written beside a refused one are sent all the same.
  replaceRawDataPost(true);
  endUndoMacroForReplaceRawData(nullptr);
  // Reports the destination as a row, since entry numbers and rows can differ, and does so even
  // when a write was refused.
  emit libraryMoved(libraryNumberToRow(first), kept.size());
  return failure;
}

// Writes one entry to several places, which need not be neighbours.
MemStatus CLibOperatorBasic::duplicateLibrary(CLibOperatorBasic* source, int entry,
                                              QVector<int>& destinations) {
  if (!source) return -1;
  if (destinations.isEmpty()) return kMemNoError;
  // Every destination is checked before the first write, so a refusal leaves them all untouched. A
  // destination without data is passed over, as there is nothing in it to protect.
  for (int d : destinations) {
    if (!hasValidData(d)) continue;
    if (isReadOnly(d)) return kMemReadOnly;
    if (getProtect(d)) return kMemProtected;
  }
  MemStatus result = kMemNoError;
  QByteArray bytes;
  if (source->hasValidData(entry) && source->getDataSize(entry) != 0) {
    bytes = QByteArray(int(source->getDataSize(entry)), '\0');
    result =
        source->getLibData(entry, reinterpret_cast<quint8*>(bytes.data()), unsigned(bytes.size()));
  }
  replaceRawDataPre();
  for (int d : destinations) {
    // The entry already holds its own contents, so it is skipped when it appears among its own
    // destinations.
    if (source == this && d == entry) continue;
    if (bytes.isEmpty()) {
      clearLibrary(d, false);
    } else {
      const MemStatus st = setLibData(d, reinterpret_cast<const quint8*>(bytes.constData()),
                                      unsigned(bytes.size()), false);
      if (st != kMemNoError) result = st;
    }
  }
  // Sent whatever failed: the entries that were written reach the console.
  replaceRawDataPost(true);
  return result;
}

// Entry a belongs to the other operator and entry b to this one. Read-only entries block a swap in
// any case. Protection blocks it just between two libraries, because inside one library the
// protection moves along with the data.
MemStatus CLibOperatorBasic::checkSwapLibrary(CLibOperatorBasic* other, int a, int b) {
  if (!other) return -1;
  if (other->isReadOnly(a) || isReadOnly(b)) return kMemReadOnly;
  if (other == this) return kMemNoError;
  if ((other->hasValidData(a) && other->getProtect(a)) || (hasValidData(b) && getProtect(b)))
    return kMemProtected;
  // Automix entries differ in size, so the file item may not fit where the console entry was. The
  // file side can be either operand, so the two entry numbers are sorted out first: if this
  // operator is the file, b is the file entry and a the console entry.
  if (m_kind == 11) {
    CLibOperatorBasic* file = isFileOperator() ? this : other;
    CLibOperatorBasic* console = file == this ? other : this;
    const int fileEntry = file == this ? b : a;
    const int consoleEntry = file == this ? a : b;
    auto* api = dynamic_cast<TMemAPI*>(m_server);
    auto* adapter = api ? dynamic_cast<TAutomixLibraryAdapter*>(api->automixLibrary()) : nullptr;
    (void)console;
    if (adapter) {
      // The mutex is recursive, so code that already holds it on this thread can still run this
      // check.
      std::lock_guard<std::recursive_mutex> g(api->mutex());
      if (adapter->library().GetFreeMemSizeOverwriteLibrary(uint16_t(consoleEntry), 1) <
          file->getDataSize(fileEntry))
        return kMemNoRoom;
    }
  }
  return kMemNoError;
}

// Runs the check, then the virtual executeSwap, which the scene and automix operators replace with
// a swap of their own. The moved signal names the row of b, the entry on this operator's side.
MemStatus CLibOperatorBasic::swapLibrary(CLibOperatorBasic* other, int a, int b) {
  if (!other) return -1;
  MemStatus st = checkSwapLibrary(other, a, b);
  if (st != kMemNoError) return st;
  st = executeSwap(other, a, b);
  if (st != kMemNoError) return st;
  emit libraryMoved(libraryNumberToRow(b), 1);
  return kMemNoError;
}

// General swap by contents: both entries are read before either is written, since the first write
// destroys the only other copy of a.
MemStatus CLibOperatorBasic::executeSwap(CLibOperatorBasic* other, int a, int b) {
  const QByteArray oldA = other->readEntry(a);
  const QByteArray oldB = readEntry(b);
  // Inside one library protection travels with the data: written with force.
  const bool force = other == this;
  // Stays null for a swap inside one library, so the bracket is opened and closed once for that
  // operator and not twice.
  CLibOperatorBasic* second = other == this ? nullptr : other;
  startUndoMacroForReplaceRawData(second);
  replaceRawDataPre();
  if (second) second->replaceRawDataPre();
  MemStatus st = other->writeEntry(a, oldB, force);
  if (st == kMemNoError) {
    st = writeEntry(b, oldA, force);
    // A swap never stops half done: the first write is taken back.
    if (st != kMemNoError) other->writeEntry(a, oldA, true);
  }
  // A failed swap passes false, which throws away the collected entries, so the console isn't sent
  // contents that were just taken back.
  replaceRawDataPost(st == kMemNoError);
  if (second) second->replaceRawDataPost(st == kMemNoError);
  endUndoMacroForReplaceRawData(second);
  return st;
}

// The target is a gap between entries and not an entry, so it may equal the number of entries,
// meaning behind the last one. Moving 2 entries from 2 to gap 6 touches entries 2 to 5; moving 2
// entries from 6 to gap 2 touches 2 to 7. A read-only entry anywhere in that range blocks the
// move, as its contents would shift. Protection doesn't block it.
MemStatus CLibOperatorBasic::checkInsertLibrary(int from, int to, int count) {
  if (count <= 0 || from < 0 || to < 0 || from + count > getNumLibrary() || to > getNumLibrary())
    return -1;
  const int end = from < to ? to : from + count;
  for (int e = std::min(from, to); e < end; ++e)
    if (isReadOnly(e)) return kMemReadOnly;
  return kMemNoError;
}

// executeInsert does the move, and the change signals are sent from here for the whole touched
// range, so the scene and automix versions don't send them themselves.
MemStatus CLibOperatorBasic::insertLibrary(int from, int to, int count) {
  MemStatus st = checkInsertLibrary(from, to, count);
  if (st != kMemNoError) return st;
  st = executeInsert(from, to, count);
  if (st != kMemNoError) return st;
  // A downward move closes the gap it leaves, so the block lands count places before the target: 2
  // entries moved from 2 to gap 6 end up at 4 and 5.
  const int first = from < to ? to - count : to;
  emit libraryMoved(libraryNumberToRow(first), count);
  const int end = from < to ? to : from + count;
  for (int e = std::min(from, to); e < end; ++e) emitLibraryChanged(e);
  return kMemNoError;
}

// Reads the touched range, works out its new order in memory and writes it all back, so no write
// can destroy an entry that is still needed.
MemStatus CLibOperatorBasic::executeInsert(int from, int to, int count) {
  const int start = std::min(from, to);
  const int end = from < to ? to : from + count;
  QVector<QByteArray> items;
  for (int e = start; e < end; ++e) items << readEntry(e);
  // Where each read item lands, by position in the touched range.
  QVector<QByteArray> order(items.size());
  // Moving down: the block goes to the end and the rest closes up. With entries 2 to 5 holding A B
  // C D, from 2, to 6 and count 2, A and B go to positions 2 and 3, C and D to 0 and 1, which
  // gives C D A B.
  if (from < to) {
    for (int i = 0; i < count; ++i) order[to - count - start + i] = items[i];
    for (int i = count; i < to - from; ++i) order[i - count] = items[i];
  } else if (to < from) {
    // Moving up: the entries in between slide back by count and the block goes to the front. With
    // entries 2 to 7 holding P Q R S T U, from 6, to 2 and count 2, the result is T U P Q R S.
    for (int i = 0; i < from - to; ++i) order[count + i] = items[i];
    for (int i = 0; i < count; ++i) order[i] = items[from - to + i];
  } else {
    order = items;
  }
  startUndoMacroForReplaceRawData(nullptr);
  replaceRawDataPre();
  // A move stays inside one library: protection travels with the data.
  for (int i = 0; i < order.size(); ++i) writeEntry(start + i, order[i], true);
  replaceRawDataPost(true);
  endUndoMacroForReplaceRawData(nullptr);
  return kMemNoError;
}

// Converts in place, so the vector holds entry numbers afterwards and must not be passed in a
// second time.
void CLibOperatorBasic::convertID(QVector<int>& rows) {
  for (int& r : rows) r = libraryRowToNumber(r);
}

// Takes ownership of the record in every case: the store receives it, or it is deleted here when
// there is no store. Callers must not touch the record after the call.
void CLibOperatorBasic::pushUndo(undoObject* record) {
  if (!record) return;
  if (!m_store) {
    delete record;
    return;
  }
  m_store->pushUndo(std::unique_ptr<undoObject>(record));
}

// Opens a macro and puts a record in it that calls replaceRawDataPre again when executed, so that
// an undo is sent to the console in bulk like the first change. A second operator gets its own
// record, unless it is this one. Must be paired with endUndoMacroForReplaceRawData.
void CLibOperatorBasic::startUndoMacroForReplaceRawData(CLibOperatorBasic* other) {
  if (!m_store) return;
  m_store->startUndoMacro();
  pushUndo(new InternalUndoPreProcObject(this));
  if (other && other != this) pushUndo(new InternalUndoPreProcObject(other));
}

void CLibOperatorBasic::endUndoMacroForReplaceRawData(CLibOperatorBasic* other) {
  if (!m_store) return;
  // The closing records have to go in before the macro ends, or they would fall outside the step
  // they belong to.
  pushUndo(new InternalUndoPostProcObject(this));
  if (other && other != this) pushUndo(new InternalUndoPostProcObject(other));
  m_store->endUndoMacro();
}

// The operator of the opposite list, or null if there is none. File operators use it to reach the
// console's current data.
CLibOperatorBasic* CLibOperatorBasic::partner() {
  CLibraryList* p = m_list ? m_list->partner() : nullptr;
  return p ? p->libOperator() : nullptr;
}

void CLibOperatorBasic::emitLibraryChanged(int entry) {
  emit libraryChanged(libraryNumberToRow(entry));
}

// ============================================================== undo records

InternalUndoObject::InternalUndoObject(CLibOperatorBasic* op, int entry)
    : undoObject(QStringLiteral("Int_SetDataUndo")), m_op(op), m_entry(entry) {
  // The contents are saved here, in the constructor, so the record must be created before the
  // entry is changed. For an entry that is empty or can't be read nothing is assigned.
  m_saved = LibItemData::empty(false);
  if (op && op->hasValidData(entry) && op->getDataSize(entry) != 0) {
    std::vector<uint8_t> bytes(op->getDataSize(entry));
    if (op->getLibData(entry, bytes.data(), unsigned(bytes.size())) == kMemNoError)
      m_saved.assign(bytes.data(), uint32_t(bytes.size()));
  }
}

// Writes with force, since the entry may have become protected in the meantime. In the console
// operators the write pushes a new record of the contents it replaces, and that record makes the
// redo possible.
void InternalUndoObject::execute() {
  CLibOperatorBasic* op = m_op.data();
  if (!op) return;
  if (m_saved.valid)
    op->setLibData(m_entry, m_saved.data.data(), m_saved.length, true);
  else
    op->clearLibrary(m_entry, true);
}

void InternalUndoPreProcObject::execute() {
  CLibOperatorBasic* op = m_op.data();
  if (!op) return;
  // Puts an equal record back, so the opposite step is bracketed as well.
  op->pushUndo(new InternalUndoPreProcObject(op));
  op->replaceRawDataPre();
}

// Closes the bracket that the matching record opened; passing true sends the entries restored in
// between. It then puts an equal record back for the opposite step.
void InternalUndoPostProcObject::execute() {
  CLibOperatorBasic* op = m_op.data();
  if (!op) return;
  op->replaceRawDataPost(true);
  op->pushUndo(new InternalUndoPostProcObject(op));
}

// Keeps the flag as it is at construction, so it has to be created before the protection changes.
LibProtectUndoObject::LibProtectUndoObject(CLibOperatorBasic* op, int entry)
    : undoObject(QStringLiteral("Protect")),
      m_op(op),
      m_entry(entry),
      m_flag(op && op->getProtect(entry) ? 1 : 0) {}

void LibProtectUndoObject::execute() {
  if (CLibOperatorBasic* op = m_op.data()) op->setProtect(m_entry, m_flag != 0);
}

LibTitleUndoObject::LibTitleUndoObject(CLibOperatorBasic* op, int entry)
    : undoObject(QStringLiteral("Title")), m_op(op), m_entry(entry) {
  // Reads the old title now, before the caller overwrites it.
  if (op) m_title = op->getTitle(entry);
}

void LibTitleUndoObject::execute() {
  if (CLibOperatorBasic* op = m_op.data()) op->setTitle(m_entry, m_title);
}

// The value 0 for which selects the input patch link and 1 the output patch link, the same coding
// that setLink in the console scene operator uses.
LibLinkUndoObject::LibLinkUndoObject(CLibOperatorBasic* op, int entry, int which)
    : undoObject(QStringLiteral("PatchLink")),
      m_op(op),
      m_entry(entry),
      m_which(which),
      m_value(0) {
  if (op && which == 0) m_value = op->getPatchLinkIn(entry);
  if (op && which == 1) m_value = op->getPatchLinkOut(entry);
}

void LibLinkUndoObject::execute() {
  CLibOperatorBasic* op = m_op.data();
  if (!op) return;
  if (m_which == 0) op->setPatchLinkIn(m_entry, quint8(m_value));
  if (m_which == 1) op->setPatchLinkOut(m_entry, quint8(m_value));
}

// The record holds the target but no contents: it undoes a recall by recalling entry 0 into the
// same module and channel. That recall pushes another record of this kind, which serves as the
// redo. The memory task is woken only if the recall succeeded.
void InternalRecallUndoObject::execute() {
  CLibOperatorBasic* op = m_op.data();
  if (!op || !op->server()) return;
  if (op->recallLibraryToModule(m_target, 0, op->server()->dirtyAllWOsmFlags()) == kMemNoError)
    if (MemAPITask* task = op->server()->memTask()) task->wake();
}

InternalLibTableUndoObject::InternalLibTableUndoObject(CLibOperatorBasic* op)
    : undoObject(QStringLiteral("LibIndexTable")), m_op(op) {
  m_saved = LibItemData::empty(false);
  m_saved.valid = 0;
  // A table size of 0 leaves the record invalid, and executing it then does nothing.
  const unsigned size = op ? op->getLibIndexTableSize() : 0;
  if (size) {
    std::vector<uint8_t> table(size);
    op->getLibIndexTable(table.data());
    m_saved.assign(table.data(), uint32_t(size));
  }
}

void InternalLibTableUndoObject::execute() {
  CLibOperatorBasic* op = m_op.data();
  // A saved table is put back only if its length still equals the current table size, because
  // setLibIndexTable receives no length and reads as many bytes as it expects.
  if (!op || !m_saved.valid || m_saved.length != op->getLibIndexTableSize()) return;
  op->setLibIndexTable(m_saved.data.data());
}

// ========================================================= console operators

CLibOperatorIntGen::CLibOperatorIntGen(CLibraryList* list, unsigned kind)
    : CLibOperatorBasic(list, kind) {}

CLibOperatorIntGen::~CLibOperatorIntGen() = default;

// Null when there is no server or when the server is of another type, so the result has to be
// tested before use.
TMemAPI* CLibOperatorIntGen::api() const { return dynamic_cast<TMemAPI*>(m_server); }

// Kind 11 has no place in this table: the automix library is reached through its adapter in
// CLibOperatorIntAmx. The range test guards the table index. A result that isn't null also proves
// that api() is not null, which the callers rely on when they lock its mutex.
CLibraryBase* CLibOperatorIntGen::library() const {
  TMemAPI* s = api();
  if (!s || !s->memory() || m_kind == 11 || m_kind >= CMixerMemory::kNumLibraries) return nullptr;
  return s->memory()->GetLibraryTable()[m_kind];
}

// Online: the online switch is on and the console is present.
bool CLibOperatorIntGen::online() const {
  return m_server && m_server->onlineSwitch() && m_server->consolePresent();
}

// Tells the console which operation to perform on which entry, without sending the entry's
// contents. Inside a replace bracket callers leave this out, since the bulk job covers the touched
// entries.
void CLibOperatorIntGen::postFunction(int module, int channel, int entry, int code) {
  if (TConsoleProtocol* p = api() ? TConsoleProtocol::of(api()) : nullptr)
    p->postFunctionRequest(int(m_kind), quint16(module), quint16(channel), quint16(entry),
                           quint16(code));
}

void CLibOperatorIntGen::postIndexTable() {
  if (TConsoleProtocol* p = api() ? TConsoleProtocol::of(api()) : nullptr)
    p->postSetLibIndexTable(int(m_kind));
}

void CLibOperatorIntGen::markSessionModified() {
  if (m_server) m_server->setModified(true);
}

void CLibOperatorIntGen::wakeMemoryTask() {
  if (MemAPITask* task = m_server ? m_server->memTask() : nullptr) task->wake();
}

int CLibOperatorIntGen::getNumLibrary() {
  CLibraryBase* lib = library();
  if (!lib) return 0;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  return int(lib->GetNumLibrary());
}

// The range is tested before the cast to 16 bits; without that, entry 65536 would wrap round and
// be answered as entry 0.
bool CLibOperatorIntGen::hasValidData(int entry) {
  CLibraryBase* lib = library();
  if (!lib || entry < 0 || entry > 0xFFFF) return false;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  return entry < int(lib->GetNumLibrary()) && lib->HasValidData(uint16_t(entry));
}

bool CLibOperatorIntGen::isReadOnly(int entry) {
  CLibraryBase* lib = library();
  if (!lib || entry < 0 || entry > 0xFFFF) return false;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  return lib->IsReadOnly(uint16_t(entry));
}

bool CLibOperatorIntGen::getProtect(int entry) {
  if (!hasValidData(entry)) return false;
  // hasValidData has already shown that the library exists and the entry is in range, so library()
  // can be used here without another test.
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  return library()->GetProtect(uint16_t(entry)) != 0;
}

QString CLibOperatorIntGen::getTitle(int entry) {
  CLibraryBase* lib = library();
  if (!lib || !validEntry(entry)) return noDataTitle();
  char buffer[17];
  // The buffer starts with the default title, so that text is returned if GetTitle leaves the
  // buffer alone. The copy includes a seventeenth byte after the 16 of the title.
  std::memcpy(buffer, defaultLibString, 17);
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  lib->GetTitle(uint16_t(entry), buffer);
  return NS_Library::titleText(buffer);
}

MemStatus CLibOperatorIntGen::extractIndParam(int* value, int entry, unsigned element,
                                              unsigned param, int channel) {
  // The result is set to 0 first, so a caller that ignores the status still reads a defined value.
  if (value) *value = 0;
  CLibraryBase* lib = library();
  if (!lib || !value) return kMemNoError;
  if (!hasValidData(entry)) return kMemNoData;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  int32_t v = 0;
  const MemStatus st = lib->ExtractIndParam(uint16_t(entry), element, param, uint16_t(channel), &v);
  *value = v;
  return st;
}

// Reads through the protocol object and not from the library directly. If the library, the
// protocol or the entry is missing, the answer is kMemNoError and the buffer stays as it was, so
// the status alone doesn't prove that bytes were delivered.
MemStatus CLibOperatorIntGen::getLibData(int entry, quint8* buffer, unsigned size) {
  TMemAPI* s = api();
  if (!s || !library() || !validEntry(entry)) return kMemNoError;
  TConsoleProtocol* p = TConsoleProtocol::of(s);
  return p ? MemStatus(p->getData(int(m_kind), uint16_t(entry), buffer, size))
           : MemStatus(kMemNoError);
}

// Entries of these libraries share one size, so the entry number is ignored. The scene and automix
// operators override this, as their entries vary in length.
unsigned CLibOperatorIntGen::getDataSize(int) {
  CLibraryBase* lib = library();
  if (!lib) return 0;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  return lib->GetDataSize();
}

unsigned CLibOperatorIntGen::getCurrentSize() { return getDataSize(0); }

MemStatus CLibOperatorIntGen::getCurrentData(TTargetModule target, quint8* buffer,
                                             unsigned capacity, unsigned* size) {
  CLibraryBase* lib = library();
  if (!lib) {
    if (size) *size = 0;
    return kMemNoError;
  }
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    st = lib->GetCurrentData(uint16_t(target & 0xFFFF), uint16_t(target >> 16), buffer, capacity);
  }
  // The full size is reported even if the read failed or the buffer was smaller, so callers have
  // to check the status and limit the size to their own capacity.
  if (size) *size = getCurrentSize();
  return st;
}

// Replaces the live data of one module and channel, then tells the console if it is online. The
// undo record is pushed before the write, and a failed write returns before any further step.
MemStatus CLibOperatorIntGen::setCurrentData(TTargetModule target, const quint8* data,
                                             unsigned size, unsigned mask, bool recordUndo) {
  CLibraryBase* lib = library();
  if (!lib) return kMemNoError;
  if (recordUndo) pushUndo(new InternalRecallUndoObject(this, target));
  // Undoes the packing of targetModule: 0x00020001 is module 1, channel 2.
  const int module = int(target & 0xFFFF), channel = int(target >> 16);
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    st = lib->SetCurrentData(uint16_t(module), uint16_t(channel), mask, data, size, recordUndo);
  }
  if (st != kMemNoError) return st;
  m_server->killUndo();
  // For kind 6 the channel half of the target is the effect unit, so the editor of the unit that
  // was just changed is brought up.
  if (m_kind == 6) {
    if (IShellWindows* w = m_server->services().windows) w->activateEffectUnitEditor(true, channel);
  }
  if (online())
    if (TConsoleProtocol* p = TConsoleProtocol::of(api()))
      p->syncCurrentData(true, int(m_kind), quint16(module), quint16(channel), recordUndo);
  return kMemNoError;
}

MemStatus CLibOperatorIntGen::storeLibraryFromModule(TTargetModule target, int entry) {
  CLibraryBase* lib = library();
  if (!lib) return kMemNoError;
  if (!validEntry(entry)) return kMemOutOfRange;
  // Has to come before Store, because the record reads the old contents of the entry when it is
  // built.
  pushUndo(new InternalUndoObject(this, entry));
  const int module = int(target & 0xFFFF), channel = int(target >> 16);
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    st = lib->Store(uint16_t(module), uint16_t(channel), uint16_t(entry), 8191);
  }
  if (st != kMemNoError) return st;
  // Inside a replace bracket no single request is sent.
  if (m_replaceDepth == 0) postFunction(module, channel, entry, LibFuncStore);
  return kMemNoError;
}

// Copies an entry into the live data, limited by the mask. An entry outside the library is refused
// before an undo record is pushed.
MemStatus CLibOperatorIntGen::recallLibraryToModule(TTargetModule target, int entry,
                                                    unsigned mask) {
  CLibraryBase* lib = library();
  if (!lib) return kMemNoError;
  if (!validEntry(entry)) return kMemOutOfRange;
  pushUndo(new InternalRecallUndoObject(this, target));
  const int module = int(target & 0xFFFF), channel = int(target >> 16);
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    st = lib->Recall(uint16_t(module), uint16_t(channel), uint16_t(entry), mask);
  }
  if (st != kMemNoError) return st;
  markSessionModified();
  m_server->killUndo();
  if (m_kind == 6)
    if (IShellWindows* w = m_server->services().windows) w->activateEffectUnitEditor(true, channel);
  if (m_replaceDepth == 0) postFunction(module, channel, entry, LibFuncRecall);
  return kMemNoError;
}

// Clearing an entry that holds nothing counts as success and leaves no undo record, no signal and
// no request.
MemStatus CLibOperatorIntGen::clearLibrary(int entry, bool force) {
  CLibraryBase* lib = library();
  if (!lib || !hasValidData(entry)) return kMemNoError;
  pushUndo(new InternalUndoObject(this, entry));
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    // Protection is lifted first and under the same lock, so Clear finds an unprotected entry and
    // nobody sees the state in between.
    if (force) lib->SetProtect(uint16_t(entry), 0, 8191);
    st = lib->Clear(uint16_t(entry), 8191);
  }
  if (st == kMemNoError) {
    emitLibraryChanged(entry);
    if (m_replaceDepth == 0) postFunction(0, 0, entry, LibFuncClear);
  }
  // Has an effect just inside a replace bracket; outside one there is no job to add the entry to.
  pushBulkJob(entry);
  return st;
}

// Only entries with data can be protected; for an empty one the call succeeds without doing
// anything. The record keeps the old flag, so it is pushed before the change.
MemStatus CLibOperatorIntGen::setProtect(int entry, bool on) {
  CLibraryBase* lib = library();
  if (!lib || !hasValidData(entry)) return kMemNoError;
  pushUndo(new LibProtectUndoObject(this, entry));
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    st = lib->SetProtect(uint16_t(entry), on ? 1 : 0, 8191);
  }
  if (st == kMemNoError) {
    emitLibraryChanged(entry);
    if (m_replaceDepth == 0) postFunction(0, 0, entry, LibFuncProtect);
  }
  return st;
}

// Unlike setProtect, this needs just a valid entry number and not an entry with data. A successful
// change also wakes the memory task.
MemStatus CLibOperatorIntGen::setTitle(int entry, const QString& title) {
  CLibraryBase* lib = library();
  if (!lib || !validEntry(entry)) return kMemNoError;
  pushUndo(new LibTitleUndoObject(this, entry));
  const QByteArray bytes = NS_Library::titleBytes(title);
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    st = lib->SetTitle(uint16_t(entry), bytes.constData(), 8191);
  }
  if (st == kMemNoError) {
    emitLibraryChanged(entry);
    wakeMemoryTask();
    if (m_replaceDepth == 0) postFunction(0, 0, entry, LibFuncTitle);
  }
  return st;
}

// Writes raw contents through the protocol object, and without one the answer is kMemNotAvailable.
// The old contents are saved and the entry is added to the bulk job before the write, so a refused
// entry is part of the job too.
MemStatus CLibOperatorIntGen::setLibData(int entry, const quint8* data, unsigned size, bool force) {
  TMemAPI* s = api();
  if (!s || !library()) return kMemNoError;
  if (!validEntry(entry)) return kMemOutOfRange;
  pushUndo(new InternalUndoObject(this, entry));
  pushBulkJob(entry);
  TConsoleProtocol* p = TConsoleProtocol::of(s);
  const MemStatus st = p ? MemStatus(p->setData(int(m_kind), uint16_t(entry), data, size,
                                                s->dirtyAllFlags(), force ? 1 : 0, 0))
                         : MemStatus(kMemNotAvailable);
  if (st == kMemNoError) emitLibraryChanged(entry);
  return st;
}

// Console entries belong to the session, so this version also marks the session as modified before
// it signals the row.
void CLibOperatorIntGen::emitLibraryChanged(int entry) {
  markSessionModified();
  emit libraryChanged(libraryNumberToRow(entry));
}

// The existence of the map is the switch: while it is set, pushBulkJob records entries, and
// otherwise pushBulkJob does nothing.
void CLibOperatorIntGen::initBulkJob() { m_bulkJob = std::make_unique<std::map<int, bool>>(); }
void CLibOperatorIntGen::abandonBulkJob() { m_bulkJob.reset(); }
void CLibOperatorIntGen::pushBulkJob(int entry) {
  // A map keeps each entry once, so an entry written several times in one bracket is sent once.
  if (m_bulkJob) (*m_bulkJob)[entry] = true;
}

void CLibOperatorIntGen::executeBulkJob() {
  if (!m_bulkJob) return;
  // The job is moved out before any test, so the collecting ends even if the console is offline or
  // there is nothing to send.
  std::unique_ptr<std::map<int, bool>> job = std::move(m_bulkJob);
  TMemAPI* s = api();
  TConsoleProtocol* p = s ? TConsoleProtocol::of(s) : nullptr;
  if (!p || !online() || job->empty()) return;
  // Created after the early returns, because selectiveSync receives it as a plain pointer and
  // nothing here deletes it.
  auto* desc = new TSelectiveDesc;
  QMap<int, bool>& entries = (*desc)[getBulkCategoryID(int(m_kind))];
  for (const auto& e : *job) entries[e.first] = true;
  p->selectiveSync(true, desc);
}

void CLibOperatorIntGen::txCurrentDataBulk(int module, int channel, bool flag) {
  if (!online()) return;
  if (TConsoleProtocol* p = TConsoleProtocol::of(api()))
    p->syncCurrentData(true, int(m_kind), quint16(module), quint16(channel), flag);
}

// Starts collecting touched entries and raises the depth that silences the single requests. A
// matching replaceRawDataPost must follow on every path, or later edits would stay silent.
void CLibOperatorIntGen::replaceRawDataPre() {
  initBulkJob();
  ++m_replaceDepth;
}

// True sends the collected entries, false forgets them; the data already written to memory stays
// either way. The depth is kept from falling below zero.
void CLibOperatorIntGen::replaceRawDataPost(bool send) {
  if (m_replaceDepth > 0) --m_replaceDepth;
  if (send)
    executeBulkJob();
  else
    abandonBulkJob();
}

// ----------------------------------------------------------------- scenes

CSceneMemory* CLibOperatorIntScene::scenes() const {
  return m_kind == 0 ? dynamic_cast<CSceneMemory*>(library()) : nullptr;
}

MemStatus CLibOperatorIntScene::getCurrentData(TTargetModule, quint8* buffer, unsigned capacity,
                                               unsigned* size) {
  CSceneMemory* s = scenes();
  // Cleared before the first return, so a caller sees size 0 whenever no scene was written to the
  // buffer.
  if (size) *size = 0;
  if (!s) return kMemNoError;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  // The buffer must hold a compressed scene: twice the scene size.
  if (capacity < 2 * s->GetDataSize()) return kMemBufferTooSmall;
  const uint32_t length = s->CollectParamsCompressToBuffer(0, 0, buffer);
  if (size) *size = length;
  // A length of 0 means that no scene could be compressed, which is reported as not available.
  return length ? kMemNoError : kMemNotAvailable;
}

// A scene has no module or channel of its own, so zeros go to the library and the console, and the
// target is kept just for the undo record.
MemStatus CLibOperatorIntScene::setCurrentData(TTargetModule target, const quint8* data,
                                               unsigned size, unsigned mask, bool recordUndo) {
  CSceneMemory* s = scenes();
  if (!s) return kMemNoError;
  if (recordUndo) pushUndo(new InternalRecallUndoObject(this, target));
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    st = s->DeliverParamsExpandFromBuffer(0, 0, 0, mask, data, size, recordUndo);
  }
  if (st != kMemNoError) return st;
  if (online())
    if (TConsoleProtocol* p = TConsoleProtocol::of(api()))
      p->syncCurrentData(true, 0, 0, 0, recordUndo);
  return kMemNoError;
}

// Stored scenes are compressed and differ in length, so the size is looked up for the entry. An
// invalid entry or a failed lookup gives 0, which readEntry takes as empty.
unsigned CLibOperatorIntScene::getDataSize(int entry) {
  CSceneMemory* s = scenes();
  if (!s || !validEntry(entry)) return 0;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  const uint8_t* pointer = nullptr;
  uint32_t size = 0;
  return s->GetDataInfo(uint16_t(entry), &pointer, &size) == kMemNoError ? size : 0;
}

quint8 CLibOperatorIntScene::getPatchLinkIn(int entry) {
  CSceneMemory* s = scenes();
  if (!s || !validEntry(entry)) return 0;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  uint16_t n = 0;
  // The library counts in 16 bits while the link is kept in 8, so just the low byte is returned. A
  // failed read looks the same as link 0.
  return s->GetInPatch(uint16_t(entry), &n) == kMemNoError ? quint8(n) : 0;
}

quint8 CLibOperatorIntScene::getPatchLinkOut(int entry) {
  CSceneMemory* s = scenes();
  if (!s || !validEntry(entry)) return 0;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  uint16_t n = 0;
  return s->GetOutPatch(uint16_t(entry), &n) == kMemNoError ? quint8(n) : 0;
}

// Shared by both link setters: 0 for which sets the input patch and 1 the output patch. The undo
// record receives the same code, so it restores the link that was changed.
MemStatus CLibOperatorIntScene::setLink(int entry, quint8 value, int which) {
  CSceneMemory* s = scenes();
  if (!s || !validEntry(entry)) return kMemNoError;
  pushUndo(new LibLinkUndoObject(this, entry, which));
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    st = which == 0 ? s->SetInPatch(uint16_t(entry), value, 8191)
                    : s->SetOutPatch(uint16_t(entry), value, 8191);
  }
  if (st == kMemNoError) {
    emitLibraryChanged(entry);
    if (m_replaceDepth == 0) postFunction(0, 0, entry, LibFuncPatchLink);
  }
  return st;
}

MemStatus CLibOperatorIntScene::setPatchLinkIn(int entry, quint8 value) {
  return setLink(entry, value, 0);
}
MemStatus CLibOperatorIntScene::setPatchLinkOut(int entry, quint8 value) {
  return setLink(entry, value, 1);
}

unsigned CLibOperatorIntScene::getLibIndexTableSize() {
  CSceneMemory* s = scenes();
  if (!s) return 0;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  return s->GetLibIndexTableSize();
}

void CLibOperatorIntScene::getLibIndexTable(quint8* table) {
  CSceneMemory* s = scenes();
  if (!s || !table) return;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  s->GetLibIndexTable(table);
}

// The record saves the current table first. Undo calls this method again with the saved table,
// which in turn saves the one being replaced, so redo works the same way.
void CLibOperatorIntScene::setLibIndexTable(const quint8* table) {
  CSceneMemory* s = scenes();
  if (!s || !table) return;
  pushUndo(new InternalLibTableUndoObject(this));
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    s->SetLibIndexTable(table);
  }
  markSessionModified();
  if (m_replaceDepth == 0) postIndexTable();
}

// Between two libraries the contents have to be exchanged, so the general version runs. Inside the
// scene memory the library swaps the entries itself, and a single copy of the index table is
// enough to undo it; no contents are saved.
MemStatus CLibOperatorIntScene::executeSwap(CLibOperatorBasic* other, int a, int b) {
  if (other != this) return CLibOperatorIntGen::executeSwap(other, a, b);
  CSceneMemory* s = scenes();
  if (!s) return kMemNoError;
  pushUndo(new InternalLibTableUndoObject(this));
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    st = s->SwapLibrary(uint16_t(a), uint16_t(b), 1, 8191);
  }
  if (st == kMemNoError) {
    emitLibraryChanged(a);
    emitLibraryChanged(b);
    // The console receives the new index table in place of the two scenes' contents.
    postIndexTable();
  }
  return st;
}

// Leaves the reordering to the scene memory and saves the index table as its one undo record. The
// change signals come from insertLibrary afterwards.
MemStatus CLibOperatorIntScene::executeInsert(int from, int to, int count) {
  CSceneMemory* s = scenes();
  if (!s) return kMemNoError;
  pushUndo(new InternalLibTableUndoObject(this));
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    st = s->InsertLibrary(uint16_t(from), uint16_t(to), uint16_t(count), 8191);
  }
  if (st == kMemNoError) postIndexTable();
  return st;
}

// ----------------------------------------------------------------- automix

CAutomixLibrary* CLibOperatorIntAmx::automix() const {
  TMemAPI* s = api();
  if (!s || m_kind != 11) return nullptr;
  // The automix library isn't one of the table's libraries, so it is fetched from the server
  // through its adapter. Any other kind, or another type of adapter, gives null.
  auto* adapter = dynamic_cast<TAutomixLibraryAdapter*>(s->automixLibrary());
  return adapter ? &adapter->library() : nullptr;
}

int CLibOperatorIntAmx::getNumLibrary() {
  return automix() ? int(CAutomixLibrary::kNumEntries) : 0;
}

bool CLibOperatorIntAmx::hasValidData(int entry) {
  CAutomixLibrary* a = automix();
  if (!a || !validEntry(entry)) return false;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  return a->HasValidData(uint16_t(entry));
}

bool CLibOperatorIntAmx::getProtect(int entry) {
  if (!hasValidData(entry)) return false;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  return automix()->GetProtect(uint16_t(entry)) != 0;
}

QString CLibOperatorIntAmx::getTitle(int entry) {
  CAutomixLibrary* a = automix();
  if (!a || !validEntry(entry)) return noDataTitle();
  char buffer[17];
  std::memcpy(buffer, defaultLibString, 17);
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  a->GetTitle(uint16_t(entry), buffer);
  return NS_Library::titleText(buffer);
}

// Automix entries vary in length, so the size is asked for per entry; an invalid entry gives 0.
unsigned CLibOperatorIntAmx::getDataSize(int entry) {
  CAutomixLibrary* a = automix();
  if (!a || !validEntry(entry)) return 0;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  return a->GetDataSize(uint16_t(entry));
}

unsigned CLibOperatorIntAmx::getCurrentSize() {
  CAutomixLibrary* a = automix();
  if (!a) return 0;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  return a->GetCurrentDataSize();
}

MemStatus CLibOperatorIntAmx::getLibData(int entry, quint8* buffer, unsigned size) {
  CAutomixLibrary* a = automix();
  if (!a || !validEntry(entry)) return kMemNoError;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  return a->GetData(uint16_t(entry), buffer, size);
}

MemStatus CLibOperatorIntAmx::getCurrentData(TTargetModule, quint8* buffer, unsigned capacity,
                                             unsigned* size) {
  CAutomixLibrary* a = automix();
  if (size) *size = 0;
  if (!a) return kMemNoError;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  uint32_t length = 0;
  // The length starts at 0 and is passed on whatever the status, so the caller can trust it to be
  // set even after an error.
  const MemStatus st = a->GetCurrentDataWithCompress(buffer, &length, capacity);
  if (size) *size = length;
  return st;
}

// There is one current automix, so target and mask are ignored. The undo flag is handed to the
// library and to the console, and no record is pushed here.
MemStatus CLibOperatorIntAmx::setCurrentData(TTargetModule, const quint8* data, unsigned size,
                                             unsigned, bool recordUndo) {
  CAutomixLibrary* a = automix();
  if (!a) return kMemNoError;
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    st = a->SetCurrentDataWithExpand(data, size, 1, recordUndo);
  }
  if (st == kMemNoError && online())
    if (TConsoleProtocol* p = TConsoleProtocol::of(api()))
      p->syncCurrentData(true, 11, 0, 0, recordUndo);
  return st;
}

// Target and mask play no part, as there is one current automix to recall into. Unlike the general
// recall, this one pushes no undo record.
MemStatus CLibOperatorIntAmx::recallLibraryToModule(TTargetModule, int entry, unsigned) {
  CAutomixLibrary* a = automix();
  if (!a) return kMemNoError;
  if (!validEntry(entry)) return kMemOutOfRange;
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    st = a->Recall(uint16_t(entry));
  }
  if (st != kMemNoError) return st;
  markSessionModified();
  if (m_replaceDepth == 0) postFunction(0, 0, entry, LibFuncRecall);
  return kMemNoError;
}

MemStatus CLibOperatorIntAmx::storeLibraryFromModule(TTargetModule, int entry) {
  // The console stores its own automix; the editor's copy follows by synchronisation.
  if (m_replaceDepth != 0 || !m_server || !automix() || !validEntry(entry)) return kMemNoError;
  // The editor still holds the old contents at this point, so they are saved before the console is
  // asked to store and the new ones arrive.
  pushUndo(new InternalUndoObject(this, entry));
  postFunction(0, 0, entry, LibFuncStore);
  return kMemNoError;
}

MemStatus CLibOperatorIntAmx::clearLibrary(int entry, bool force) {
  CAutomixLibrary* a = automix();
  if (!a || !hasValidData(entry)) return kMemNoError;
  pushUndo(new InternalUndoObject(this, entry));
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    // Lifts the protection first, under the same lock as the clear that follows.
    if (force) a->SetProtect(uint16_t(entry), 0);
    st = a->Clear(uint16_t(entry));
  }
  if (st == kMemNoError) {
    emitLibraryChanged(entry);
    if (m_replaceDepth == 0) postFunction(0, 0, entry, LibFuncClear);
  }
  pushBulkJob(entry);
  return st;
}

MemStatus CLibOperatorIntAmx::setProtect(int entry, bool on) {
  CAutomixLibrary* a = automix();
  if (!a || !hasValidData(entry)) return kMemNoError;
  pushUndo(new LibProtectUndoObject(this, entry));
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    st = a->SetProtect(uint16_t(entry), on ? 1 : 0);
  }
  if (st == kMemNoError) {
    emitLibraryChanged(entry);
    if (m_replaceDepth == 0) postFunction(0, 0, entry, LibFuncProtect);
  }
  return st;
}

// Here the entry must hold data, whereas the general setTitle accepts any valid entry number.
MemStatus CLibOperatorIntAmx::setTitle(int entry, const QString& title) {
  CAutomixLibrary* a = automix();
  if (!a || !hasValidData(entry)) return kMemNoError;
  pushUndo(new LibTitleUndoObject(this, entry));
  const QByteArray bytes = NS_Library::titleBytes(title);
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    st = a->SetTitle(uint16_t(entry), bytes.constData());
  }
  if (st == kMemNoError) {
    emitLibraryChanged(entry);
    if (m_replaceDepth == 0) postFunction(0, 0, entry, LibFuncTitle);
  }
  return st;
}

unsigned CLibOperatorIntAmx::getLibIndexTableSize() {
  CAutomixLibrary* a = automix();
  if (!a) return 0;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  return a->GetLibIndexTableSize();
}

void CLibOperatorIntAmx::getLibIndexTable(quint8* table) {
  CAutomixLibrary* a = automix();
  if (!a || !table) return;
  std::lock_guard<std::recursive_mutex> g(api()->mutex());
  a->GetLibIndexTable(table);
}

// Works like the scene version: the record takes a copy of the current table before the new one
// replaces it.
void CLibOperatorIntAmx::setLibIndexTable(const quint8* table) {
  CAutomixLibrary* a = automix();
  if (!a || !table) return;
  pushUndo(new InternalLibTableUndoObject(this));
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    a->SetLibIndexTable(table);
  }
  markSessionModified();
  if (m_replaceDepth == 0) postIndexTable();
}

// Inside the automix library the entries are swapped by the library itself and undone through the
// saved index table. A swap with a file falls back to exchanging contents.
MemStatus CLibOperatorIntAmx::executeSwap(CLibOperatorBasic* other, int a, int b) {
  if (other != this) return CLibOperatorIntGen::executeSwap(other, a, b);
  CAutomixLibrary* lib = automix();
  if (!lib) return kMemNoError;
  pushUndo(new InternalLibTableUndoObject(this));
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    st = lib->SwapLibrary(uint16_t(a), uint16_t(b), 1, 8191);
  }
  if (st == kMemNoError) {
    emitLibraryChanged(a);
    emitLibraryChanged(b);
    postIndexTable();
  }
  return st;
}

MemStatus CLibOperatorIntAmx::executeInsert(int from, int to, int count) {
  CAutomixLibrary* lib = automix();
  if (!lib) return kMemNoError;
  pushUndo(new InternalLibTableUndoObject(this));
  MemStatus st;
  {
    std::lock_guard<std::recursive_mutex> g(api()->mutex());
    st = lib->InsertLibrary(uint16_t(from), uint16_t(to), uint16_t(count), 8191);
  }
  if (st == kMemNoError) postIndexTable();
  return st;
}

// ============================================================ file operators

CLibraryBase* CLibOperatorFileGen::library() const {
  // File operators use the mixer's library for its knowledge of the data format, calling it on
  // item bytes. The items themselves live in m_store, not in this library.
  auto* s = dynamic_cast<TMemAPI*>(m_server);
  if (!s || !s->memory() || m_kind == 11 || m_kind >= CMixerMemory::kNumLibraries) return nullptr;
  return s->memory()->GetLibraryTable()[m_kind];
}

int CLibOperatorFileGen::getNumLibrary() {
  if (!m_store || !m_store->currentDisk()) return 0;
  const int items = int(m_store->currentDisk()->items.size());
  // The list may show fewer rows than the file has items, or more, so the smaller number counts:
  // 120 items with 100 rows give 100.
  return m_list ? std::min(items, m_list->rowNumber()) : items;
}

bool CLibOperatorFileGen::hasValidData(int entry) { return m_store && m_store->isValidItem(entry); }

unsigned CLibOperatorFileGen::getDataSize(int entry) {
  return hasValidData(entry) ? m_store->getItemSize(entry) : 0;
}

MemStatus CLibOperatorFileGen::getLibData(int entry, quint8* buffer, unsigned size) {
  if (!hasValidData(entry)) return kMemNoData;
  // At most the item: items may be shorter than the library's entries.
  const unsigned n = std::min(size, m_store->getItemSize(entry));
  // If the caller asks for 100 bytes and the item has 60, 60 are copied and the rest of the buffer
  // keeps its old contents, still with kMemNoError.
  if (buffer && n) std::memcpy(buffer, m_store->getItemData(entry), n);
  return kMemNoError;
}

// The force flag is ignored: protection of file items is tested by the checks before a copy or
// swap and not in this write.
MemStatus CLibOperatorFileGen::setLibData(int entry, const quint8* data, unsigned size, bool) {
  if (!m_store || !validEntry(entry)) return kMemNoError;
  m_store->setItemData(entry, data, size);
  emitLibraryChanged(entry);
  return kMemNoError;
}

// Answers kMemNoData for an empty item, where the console operators answer kMemNoError. Code that
// clears entries on both sides has to accept either.
MemStatus CLibOperatorFileGen::clearLibrary(int entry, bool) {
  if (!hasValidData(entry)) return kMemNoData;
  m_store->setItemData(entry, nullptr, 0);
  emitLibraryChanged(entry);
  return kMemNoError;
}

bool CLibOperatorFileGen::getProtect(int entry) {
  CLibraryBase* lib = library();
  // An item shorter than the smallest valid block counts as unprotected, so the flag is not read
  // beyond its end.
  if (!lib || !hasValidData(entry) || m_store->getItemSize(entry) < kBlobMinSize) return false;
  return lib->GetProtectFromBuffer(m_store->getItemData(entry)) != 0;
}

MemStatus CLibOperatorFileGen::setProtect(int entry, bool on) {
  if (!hasValidData(entry)) return kMemNoData;
  CLibraryBase* lib = library();
  if (!lib) return kMemNoError;
  const unsigned size = getDataSize(entry);
  uint8_t* buffer = m_store->getRawItemDataForWrite(entry);
  const MemStatus st = lib->SetProtectToBuffer(buffer, size, on ? 1 : 0);
  emitLibraryChanged(entry);
  return st;
}

QString CLibOperatorFileGen::getTitle(int entry) {
  CLibraryBase* lib = library();
  // The title takes 16 bytes, so a shorter item is shown with the default title.
  if (!lib || !hasValidData(entry) || m_store->getItemSize(entry) < 16) return noDataTitle();
  char buffer[17] = {};
  lib->GetTitleFromBuffer(m_store->getItemData(entry), buffer);
  return NS_Library::titleText(buffer);
}

MemStatus CLibOperatorFileGen::setTitle(int entry, const QString& title) {
  if (!hasValidData(entry)) return kMemNoData;
  CLibraryBase* lib = library();
  if (!lib) return kMemNoError;
  const unsigned size = getDataSize(entry);
  if (size < kBlobMinSize) return kMemWrongDataSize;
  const QByteArray bytes = NS_Library::titleBytes(title);
  // Asked for after the checks, so a refused title doesn't touch the item.
  uint8_t* buffer = m_store->getRawItemDataForWrite(entry);
  // The checksum is renewed over the item's own length, not the library's.
  std::memcpy(buffer, bytes.constData(), 16);
  lib->SetCheckSumToBuffer(buffer, size);
  emitLibraryChanged(entry);
  return kMemNoError;
}

// Reads the parameter straight from the item's bytes, with the item's own length as the limit,
// without loading the item into the mixer.
MemStatus CLibOperatorFileGen::extractIndParam(int* value, int entry, unsigned element,
                                               unsigned param, int channel) {
  if (value) *value = 0;
  if (!hasValidData(entry)) return kMemNoData;
  CLibraryBase* lib = library();
  if (!lib || !value) return kMemNoError;
  int32_t v = 0;
  const MemStatus st = lib->ExtractIndParamCore(element, param, uint16_t(channel), &v,
                                                m_store->getItemData(entry), getDataSize(entry));
  *value = v;
  return st;
}

// A file has no live data, so the item goes to the console operator of the opposite list as its
// new current data. Passing true makes that operator push the undo record.
MemStatus CLibOperatorFileGen::recallLibraryToModule(TTargetModule target, int entry,
                                                     unsigned mask) {
  if (!hasValidData(entry)) return kMemNoData;
  CLibOperatorBasic* console = partner();
  if (!m_store || !console || !m_server) return kMemNoError;
  const MemStatus st = console->setCurrentData(
      target, m_store->getItemData(entry), getDataSize(entry), mask & ~m_server->smFlags(), true);
  if (st == kMemNoError) m_server->setModified(true);
  return st;
}

// Takes the live data from the console operator of the opposite list and keeps it as the item's
// new contents. An empty result leaves the old item in place.
MemStatus CLibOperatorFileGen::storeLibraryFromModule(TTargetModule target, int entry) {
  CLibOperatorBasic* console = partner();
  if (!m_store || !console) return kMemNoError;
  if (!validEntry(entry)) return kMemOutOfRange;
  // Twice the current size, because the scene operator refuses a smaller buffer for its compressed
  // data. The vector gets at least one byte, so its pointer is usable even when the size is 0.
  const unsigned capacity = 2 * console->getCurrentSize();
  std::vector<quint8> buffer(std::max(1u, capacity));
  unsigned size = 0;
  const MemStatus st = console->getCurrentData(target, buffer.data(), capacity, &size);
  if (st == kMemNoError && size != 0) {
    // Limited to the capacity, since the general getCurrentData reports the full size whatever the
    // buffer could hold.
    m_store->setItemData(entry, buffer.data(), std::min(size, capacity));
    emitLibraryChanged(entry);
  }
  return st;
}

// ------------------------------------------------------------ file scenes

CSceneMemory* CLibOperatorFileScene::scenes() const {
  return m_kind == 0 ? dynamic_cast<CSceneMemory*>(library()) : nullptr;
}

quint8 CLibOperatorFileScene::getPatchLinkIn(int entry) {
  // The static readers below receive no length, so the item's size has to be checked here first.
  if (!hasValidData(entry) || getDataSize(entry) < kBlobMinSize || !scenes()) return 0;
  uint16_t n = 0;
  return CSceneMemory::GetInPatchFromBuffer(m_store->getItemData(entry), &n) == kMemNoError
             ? quint8(n)
             : 0;
}

quint8 CLibOperatorFileScene::getPatchLinkOut(int entry) {
  if (!hasValidData(entry) || getDataSize(entry) < kBlobMinSize || !scenes()) return 0;
  uint16_t n = 0;
  return CSceneMemory::GetOutPatchFromBuffer(m_store->getItemData(entry), &n) == kMemNoError
             ? quint8(n)
             : 0;
}

MemStatus CLibOperatorFileScene::setLink(int entry, quint8 value, bool input) {
  if (!hasValidData(entry)) return kMemNoData;
  CSceneMemory* s = scenes();
  if (!s) return kMemNoError;
  const unsigned size = getDataSize(entry);
  if (size < kBlobMinSize) return kMemWrongDataSize;
  uint8_t* buffer = m_store->getRawItemDataForWrite(entry);
  if (input)
    CSceneMemory::SetInPatchToBuffer(buffer, value);
  else
    CSceneMemory::SetOutPatchToBuffer(buffer, value);
  // Must follow the change of the link, because the checksum covers the item's bytes and would no
  // longer match them.
  s->SetCheckSumToBuffer(buffer, size);
  emitLibraryChanged(entry);
  return kMemNoError;
}

MemStatus CLibOperatorFileScene::setPatchLinkIn(int entry, quint8 value) {
  return setLink(entry, value, true);
}
MemStatus CLibOperatorFileScene::setPatchLinkOut(int entry, quint8 value) {
  return setLink(entry, value, false);
}

// Scene items are compressed, so the title is set through the scene memory's own function and not
// copied to the front as in the general version.
MemStatus CLibOperatorFileScene::setTitle(int entry, const QString& title) {
  if (!hasValidData(entry)) return kMemNoData;
  CSceneMemory* s = scenes();
  if (!s) return kMemNoError;
  pushUndo(new LibTitleUndoObject(this, entry));
  const QByteArray bytes = NS_Library::titleBytes(title);
  // Written in place: the title record is this change's only undo record.
  m_store->writeItemInPlace(entry, [&](uint8_t* data, uint32_t length) {
    s->SetTitleToCompressedBuffer(data, length, bytes.constData());
  });
  emitLibraryChanged(entry);
  return kMemNoError;
}

// ------------------------------------------------------------ file automix

CAutomixLibrary* CLibOperatorFileAmx::automix() const {
  // As with the general file operator, the automix library is used here to interpret item bytes
  // that belong to the store.
  auto* s = dynamic_cast<TMemAPI*>(m_server);
  if (!s || m_kind != 11) return nullptr;
  auto* adapter = dynamic_cast<TAutomixLibraryAdapter*>(s->automixLibrary());
  return adapter ? &adapter->library() : nullptr;
}

bool CLibOperatorFileAmx::getProtect(int entry) {
  CAutomixLibrary* a = automix();
  // An item shorter than the header has no flag to read and counts as unprotected.
  if (!a || !hasValidData(entry) || getDataSize(entry) < CAutomixLibrary::kHeaderSize) return false;
  return a->GetProtectFromBuffer(m_store->getItemData(entry)) != 0;
}

MemStatus CLibOperatorFileAmx::setProtect(int entry, bool on) {
  if (!hasValidData(entry)) return kMemNoData;
  CAutomixLibrary* a = automix();
  if (!a) return kMemNoError;
  // SetProtectToBuffer receives no length, so this test is what keeps the write inside the item.
  if (getDataSize(entry) < CAutomixLibrary::kHeaderSize) return kMemWrongDataSize;
  const MemStatus st = a->SetProtectToBuffer(m_store->getRawItemDataForWrite(entry), on ? 1 : 0);
  emitLibraryChanged(entry);
  return st;
}

QString CLibOperatorFileAmx::getTitle(int entry) {
  CAutomixLibrary* a = automix();
  if (!a || !hasValidData(entry) || getDataSize(entry) < CAutomixLibrary::kHeaderSize)
    return noDataTitle();
  char buffer[17] = {};
  a->GetTitleFromBuffer(m_store->getItemData(entry), buffer);
  return NS_Library::titleText(buffer);
}

MemStatus CLibOperatorFileAmx::setTitle(int entry, const QString& title) {
  if (!hasValidData(entry)) return kMemNoData;
  CAutomixLibrary* a = automix();
  if (!a) return kMemNoError;
  // The title lies in the header, and SetTitleToBuffer isn't told the item's length, so short
  // items are refused before write access is requested.
  if (getDataSize(entry) < CAutomixLibrary::kHeaderSize) return kMemWrongDataSize;
  const QByteArray bytes = NS_Library::titleBytes(title);
  const MemStatus st =
      a->SetTitleToBuffer(m_store->getRawItemDataForWrite(entry), bytes.constData());
  emitLibraryChanged(entry);
  return st;
}

// Has the current automix synchronised from the console first, so the file receives its present
// state, and then stores it like any other item.
MemStatus CLibOperatorFileAmx::storeLibraryFromModule(TTargetModule target, int entry) {
  auto* s = dynamic_cast<TMemAPI*>(m_server);
  if (!s) return kMemNoError;
  TConsoleProtocol* p = TConsoleProtocol::of(s);
  // False asks for the data, where the sending calls pass true. Without a protocol the answer is 0
  // and the editor's own copy is stored.
  const int answer = p ? p->syncCurrentData(false, 11, 0, 0, false) : 0;
  // This one answer ends the call with the file item unchanged and no error reported. Other
  // answers are not examined, and the store goes ahead.
  if (answer == int(0x80000008u)) return kMemNoError;
  return CLibOperatorFileGen::storeLibraryFromModule(target, entry);
}
