// What the console sends: the server's read entry and everything it applies.
#include <QtDebug>
#include <cstring>
#include <vector>

#include "model/ElementIds.h"
#include "model/Library.h"
#include "model/MixerMemory.h"
#include "protocol/BulkCategories.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "protocol/MeterHub.h"
#include "server/StoreSeams.h"
#include "protocol/SyncTask.h"
#include "protocol/SysExMessages.h"
#include "protocol/SysExProtocol.h"

namespace {

// Highest global element of each memory kind 1-5.
const int kKindLast[6] = {-1, 104, 127, 257, 414, 415};

// Runs when a posted event is delivered, possibly long after it was posted, so the server, its
// protocol and the terminating flag are all checked here again.
void bridgeEffectEditor(QObject* r, int unit) {
  auto* s = qobject_cast<TMemAPI*>(r);
  TConsoleProtocol* p = s ? TConsoleProtocol::of(s) : nullptr;
  if (p && !s->isTerminating()) p->activateEffectUnitEditor(unit);
}

// Stores an automix entry by fetching it: a selective synchronisation is started with just this
// entry marked under the letter of kind 11, "a". The windows are refreshed here because the
// posting side does not ask for it.
void bridgeAutomixStore(QObject* r, int entry) {
  auto* s = qobject_cast<TMemAPI*>(r);
  TConsoleProtocol* p = s ? TConsoleProtocol::of(s) : nullptr;
  if (!p || s->isTerminating()) return;
  auto* desc = new TSelectiveDesc;
  (*desc)[getBulkCategoryID(11)][entry] = true;
  p->selectiveSync(false, desc);
  p->refreshWindows();
}

}  // namespace

// Filters and dispatches one message from the console. The return value is the given length on
// every path, so a dropped message counts as consumed just like an applied one.
long TConsoleProtocol::read(int length, const void* bytes) {
  if (m_server->isTerminating() || m_shutdown.load() || !bytes || length < 5) return length;
  const uint8_t* m = static_cast<const uint8_t*>(bytes);
  const uint8_t dev = uint8_t(device() & 0x0F);
  const bool paramHeader = NS_SysEx::isParamHeader(m, length, dev);
  // Tested before the online switch, so a heartbeat marks the console as present even while the
  // switch is off and everything else is dropped.
  if (paramHeader && NS_SysEx::isHeartbeat(m, length, dev)) setHardOnline();
  if (!m_server->onlineSwitch()) return length;
  if (m[length - 1] != 0xF7) return length;
  // Between F0 and F7 every byte carries seven bits.
  for (int i = 1; i < length - 1; ++i)
    if (m[i] & 0x80) return length;
  if (paramHeader) {
    if (m[4] == 0x7F) {
      processParamChngMsg(m, length);
    } else if (m[4] == 0x1A) {
      // m[5] exists here: the last byte is F7 and m[4] is 0x1A, so the message has at least 6
      // bytes. At exactly 6, m[5] is the F7 itself and falls to the default case, which rejects
      // it.
      switch (m[5]) {
        case 0x13:
          processIndexTable(m, length);
          break;
        case 0x21:
          if (m_meterHub && m_server->findObserver(kMeterObserverKey))
            m_meterHub->activate(m, length);
          break;
        case 0x22:
          // Status and four counter bytes must be there before F7.
          if (length >= 12)
            if (TObserverProxy* o = m_server->findObserver(kTimeCodeObserverKey)) o->activate(m);
          break;
        case 0x7F:
          break;
        default:
          processParamChngMsg(m, length);
          break;
      }
    }
  } else if (NS_SysEx::isDumpHeader(m, length, dev)) {
    processBulkChunk(m, length);
  }
  return length;
}

// Applies a parameter change to the model, or hands library functions on. Returns 1 once the
// address was valid and the model present, even if every value was dropped; library functions
// return 0.
int TConsoleProtocol::processParamChngMsg(const uint8_t* m, int length) {
  if (length < 6) return 0;
  if (m[5] == 0x10 || m[5] == 0x14) {
    processLibraryFunction(m, length);
    return 0;
  }
  if (m[5] < 1 || m[5] > 5) return 0;
  NS_SysEx::ParamAddress a;
  if (!NS_SysEx::parseParamAddress(m, length, a)) return 0;
  const int e = NS_SysEx::kindBase(a.kind) + a.index;
  // Element numbers are bounded by their kind (kind 5 holds only 415).
  if (a.index < 0 || e > kKindLast[a.kind]) return 0;
  const int P = m_server->getNumParams(unsigned(e));
  const int C = m_server->getNumChannels(unsigned(e));
  const int valuesEnd = length - 1;  // the F7
  // Each value takes four bytes. With values from offset 10 in a 15-byte message, F7 is at 14 and
  // (14 - 10) / 4 gives one value; an incomplete group at the end is ignored.
  const int nValues = (valuesEnd - a.valuesOffset) / 4;
  bool answered = false;
  {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    CMixerMemory* root = m_server->memory();
    if (!root) return 0;
    // Set before any value is looked at, so a message whose values are missing, out of range or
    // filtered still ends the wait for it.
    answered = true;
    int p0 = a.param, c0 = a.channel, pCount = 1, cCount = 1;
    // 0x7F means "all" only where it cannot be a real number: with 128 or more parameters, 127 is
    // an ordinary parameter. The same holds for channels. A message with "all" in both places is
    // dropped, so at most one of the two loops below runs over a range.
    if (a.param == 0x7F && P < 128) {
      if ((a.channel == 0x7F && C < 128) || P == 0) goto done;
      p0 = 0;
      pCount = P;
    } else if (a.channel == 0x7F && C < 128) {
      c0 = 0;
      cCount = C;
    }
    {
      // The inner block ends before the label: C++ forbids a goto that jumps past these
      // initialisations while the variables are still in scope.
      const quint8 prefs = m_server->preferences().flags();
      // The values come from the console, so the smFlags bits are taken out of the mask, as in the
      // clear of an empty dump.
      const unsigned mask = m_server->dirtyAllFlags() & ~m_server->smFlags();
      int k = 0;
      bool channelMoved = false;
      for (int p = p0; p < p0 + pCount; ++p) {
        // k advances in the loop header, so a value skipped with continue still uses up its four
        // bytes and the following values stay matched to their channels.
        for (int c = c0; c < c0 + cCount; ++c, ++k) {
          if (k >= nValues) goto done;
          // Values outside the element's parameters or channels are dropped.
          if (p >= P || c >= C) continue;
          const int value = NS_SysEx::decodeValue(m + a.valuesOffset + 4 * k);
          // This one preference is written without touching SetGroupPairEnable; every other value
          // is written between a call with 0 and a call with 1.
          const bool keepRules = e == elem::kSetupPreference && p == 0 && c == 17;
          bool apply = true, channelSelect = false;
          // The user's preferences decide whether the console may move the channel selection (24
          // to 28), the layer (23) or the windows. A value refused here is dropped, not kept for
          // later.
          if (e == elem::kBackupKeySelect && p >= 24 && p <= 28) {
            apply = prefs & TSystemPreferences::kFlagChannelRx;
            channelSelect = apply;
          } else if (e == elem::kBackupKeySelect && p == 23) {
            apply = prefs & TSystemPreferences::kFlagLayerRx;
          } else if (e == elem::kOrrMgrWindow) {
            apply = (prefs & TSystemPreferences::kFlagWindowControl) &&
                    m_server->windowCommandHold() == 0;
          }
          if (!apply) continue;
          if (!keepRules) root->SetGroupPairEnable(0);
          // The channel is passed as its bitwise complement: channel 0 as -1, channel 5 as -6.
          m_server->setIndParamAndDirty(unsigned(e), unsigned(p), ~c, value, mask);
          if (!keepRules) root->SetGroupPairEnable(1);
          channelMoved = channelMoved || channelSelect;
        }
      }
      if (channelMoved) m_server->emitChannelChanged();
    }
  done:;
  }
  // Called after the lock above has been given up. The key is the address as the message carried
  // it, with 0x7F left as it is and not expanded to a range.
  if (answered) releaseWaiter(TParamChangeResponeHandler::kModeParam, e, a.param, a.channel);
  return 1;
}

// Carries out a library function sent by the console: checks length and kind, runs it under the
// server mutex on either a library or the automix operations, and leaves window work until the
// lock is released. A status of 0 means success.
void TConsoleProtocol::processLibraryFunction(const uint8_t* m, int length) {
  using namespace NS_SysEx;
  if (length < 10 || m[6] >= 0x80) return;
  // The function code is m[5] plus the top three bits of m[6]; the low five bits select the
  // library. For 0x10 0x43 the code is 0x1040 and the library index 3.
  const uint16_t code = uint16_t((m[5] << 8) | (m[6] & 0xE0));
  // Smallest whole message, F7 included. A title has 9 bytes before it, 16 characters and F7,
  // giving 26; a clear ends after the entry number, giving 10.
  int needed;
  switch (code) {
    case LibFuncRecall:
    case LibFuncStore:
    case LibFuncProtect:
    case LibFuncSort:
      needed = 12;
      break;
    case LibFuncTitle:
      needed = 26;
      break;
    case LibFuncClear:
      needed = 10;
      break;
    case LibFuncPatchLink:
      needed = 14;
      break;
    default:
      return;
  }
  if (length < needed) return;
  const int kind = libraryKindAt(code, m[6] & 0x1F);
  if (kind < 0) return;
  const unsigned mask = m_server->dirtyAllFlags();
  bool refresh = false, modified = false;
  int openEffectEditor = -1;
  {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    CMixerMemory* root = m_server->memory();
    CLibraryBase* lib = nullptr;
    IAutomixProtocolOps* amx = nullptr;
    // Automix is not in the library table. Past this branch exactly one of amx and lib is set,
    // which the "amx ?" choices below rely on.
    if (kind == 11) {
      amx = automixOps();
      if (!amx) return;
    } else {
      lib =
          root && kind < int(CMixerMemory::kNumLibraries) ? root->GetLibraryTable()[kind] : nullptr;
      if (!lib || !lib->IsReady()) return;
    }
    // Two seven-bit bytes form the number, high part first: 1 and 5 give 133.
    const int wireEntry = (m[7] << 7) | m[8];
    const uint16_t entry = uint16_t(m_server->convertIndexFromParamChng(kind, uint16_t(wireEntry)));
    // A clear may be only 10 bytes long, where m[9] is F7 and m[10] lies outside the message, so
    // the source is read only from 12 bytes up.
    const int source = length >= 12 ? (m[9] << 7) | m[10] : 0;
    unsigned short module = 0, channel = (unsigned short)source;
    m_server->convertChFromParamChng(kind, &module, &channel);
    int st = 0;
    switch (code) {
      case LibFuncRecall:
        st = amx ? amx->Recall(entry) : lib->Recall(module, channel, entry, mask);
        if (st == 0) {
          m_server->killUndo();
          // Only remembered here; the editor is opened after the mutex scope ends.
          if (kind == 6) openEffectEditor = int(channel);
        }
        modified = st == 0;
        break;
      case LibFuncStore:
        // 0x3FFF is both source bytes at 0x7F and names no channel. It is tested before the
        // automix case, so it applies to automix entries too.
        if (source == 0x3FFF) {
          pushSelectiveGroupElement(kind, entry);
          modified = true;
        } else if (amx) {
          // The fetch is posted rather than started here under the server mutex. The bridge
          // refreshes the windows itself, so refresh stays false.
          TMarshallEvent::post(m_server,
                               new TMarshallEvent(m_server, &bridgeAutomixStore, int(entry)));
          modified = true;
        } else {
          st = lib->Store(module, channel, entry, mask);
          refresh = true;
          modified = st == 0;
        }
        break;
      case LibFuncTitle: {
        // One byte longer than the 16 copied, so the title is terminated even when all 16
        // characters are used.
        char title[17] = {};
        std::memcpy(title, m + 9, 16);
        st = amx ? amx->SetTitle(entry, title) : lib->SetTitle(entry, title, mask);
        refresh = true;
        modified = st == 0;
        break;
      }
      case LibFuncClear:
        st = amx ? amx->Clear(entry) : lib->Clear(entry, mask);
        refresh = true;
        modified = st == 0;
        break;
      case LibFuncProtect: {
        const bool on = m[9] != 0 || m[10] != 0;
        st = amx ? amx->SetProtect(entry, on) : lib->SetProtect(entry, on ? 1 : 0, mask);
        refresh = true;
        modified = st == 0;
        break;
      }
      case LibFuncPatchLink: {
        ISceneStoreOps* s = sceneOps();
        // Stays the result for any library but kind 0, so nothing is then marked as modified. Each
        // patch number has eight bits, the top one in the low bit of the first byte: 1 and 2 give
        // 130.
        st = kMemNotAvailable;
        if (s && kind == 0) {
          st = s->setInPatch(entry, uint16_t(((m[9] & 1) << 7) | m[10]), mask);
          if (st == 0) st = s->setOutPatch(entry, uint16_t(((m[11] & 1) << 7) | m[12]), mask);
        }
        refresh = true;
        modified = st == 0;
        break;
      }
      case LibFuncSort: {
        // Both numbers are used as they came over the wire; the converted entry of the other
        // functions is not used for a sort.
        const uint16_t second = uint16_t(source);
        if (amx) {
          st = amx->SwapLibrary(uint16_t(wireEntry), second, 1, 8191);
        } else {
          ISceneStoreOps* s = sceneOps();
          st = s && kind == 0 ? s->sortScene(uint16_t(wireEntry), second, mask)
                              : MemStatus(kMemNotAvailable);
        }
        refresh = true;
        modified = st == 0;
        break;
      }
    }
    if (modified) m_server->setModified(true);
  }
  if (refresh) refreshWindows();
  if (openEffectEditor >= 0) activateEffectUnitEditor(openEffectEditor);
  m_server->notifyTaskObject(-1, false);
}

// When mainThreadRunning() is false, the call is posted and comes back through bridgeEffectEditor,
// which calls this method again.
void TConsoleProtocol::activateEffectUnitEditor(int unit) {
  if (m_server->isTerminating()) return;
  if (!mainThreadRunning()) {
    TMarshallEvent::post(m_server, new TMarshallEvent(m_server, &bridgeEffectEditor, unit));
    return;
  }
  if (IShellWindows* windows = m_server->services().windows)
    windows->activateEffectUnitEditor(true, unit);
}

// Takes the whole index table of the scenes (position 0) or of automix (position 11) from one
// message.
void TConsoleProtocol::processIndexTable(const uint8_t* m, int length) {
  if (length < 8) return;
  const int position = m[6];
  // Seven bytes come before the table and F7 follows it.
  const int packed = length - 8;
  if (position == 0 || position == 11) {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    // Stays 0 when neither store is available. The size > 0 test below therefore also guarantees
    // that s or amx is set when the table is handed over.
    uint32_t size = 0;
    ISceneStoreOps* s = position == 0 ? sceneOps() : nullptr;
    IAutomixProtocolOps* amx = position == 11 ? automixOps() : nullptr;
    if (s)
      size = s->indexTableSize();
    else if (amx)
      size = amx->GetLibIndexTableSize();
    // Refuse a table that does not unpack to exactly the store's size (and
    // never more than the receive buffer).
    const int unpacked = NS_SysEx::unpackedLength(packed);
    if (size > 0 && unpacked == int(size) && unpacked <= NS_SysEx::kIndexTableBufferSize) {
      std::vector<uint8_t> buffer(static_cast<size_t>(NS_SysEx::kIndexTableBufferSize), 0);
      NS_SysEx::convert7to8(m + 7, packed, buffer.data(), int(buffer.size()));
      const MemStatus st =
          s ? s->setIndexTable(buffer.data()) : amx->SetLibIndexTable(buffer.data());
      if (st != kMemNoError)
        qWarning("Index table of library position %d refused (%d)", position, int(st));
    }
  }
  // Also reached when the table was refused or the position is not handled, so the waiting task
  // does not sit out its time-out.
  releaseWaiter(TParamChangeResponeHandler::kModeIndexTable, position, 0, 0);
  m_server->setModified(true);
  refreshWindows();
}

// Unpacks one chunk of a bulk dump and either applies it at once or adds it to the category's
// assembly, which is applied after the last chunk. Paths that drop a chunk return without
// releasing the waiter.
void TConsoleProtocol::processBulkChunk(const uint8_t* m, int length) {
  NS_SysEx::BulkChunk c;
  if (NS_SysEx::parseBulkChunk(m, length, c) != NS_SysEx::kBulkOk) return;
  const QChar letter = QChar::fromLatin1(c.letter);
  // The local index is used only towards the model; assembly, guard and waiter are all keyed by
  // the wire number c.entry.
  const int local = localFromWire(letter, c.entry);
  bool release = false;
  {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    TLibraryInfo* info = libMapper(false)->find(letter);
    if (!info || info->number < 0 || !info->accessor) return;
    const qint64 now = clock()->nowMs();
    // Must come before the size and order checks: a chunk dropped by those has still arrived and
    // must not count as owed when the answer is abandoned.
    if (info->takeChunk(c.entry, c.chunkIndex, c.chunkCount, now)) {
      // A held answer met a chunk of another one: the waiting task fails it.
      if (m_bulkTask) m_bulkTask->nudge();
      return;
    }
    const unsigned limit = info->accessor->maxEntrySize();
    if (unsigned(NS_SysEx::unpackedLength(c.packedLength)) > limit) {
      info->resetAssembly();
      return;
    }
    // Unpacked in place over a copy of the packed bytes.
    QByteArray data(reinterpret_cast<const char*>(m + c.dataOffset), c.packedLength);
    // Unpacking seven-bit data never yields more bytes than it reads, so the output cannot
    // overtake the input in the shared buffer.
    const int n =
        NS_SysEx::convert7to8(reinterpret_cast<const uint8_t*>(data.constData()), data.size(),
                              reinterpret_cast<uint8_t*>(data.data()), data.size());
    data.truncate(n);
    TBulkTaskThread* task = m_bulkTask;
    // An entry the model refuses counts against the running synchronisation
    // from the console, which carries on and ends with a failure.
    auto apply = [&](const uint8_t* bytes, int n) {
      if (applyChunkPayload(info, local, c.entry, bytes, n) != 0 && task && task->fromConsole())
        task->recordRefused(info->name);
    };
    if (c.chunkCount == 1) {
      // A one-chunk dump also discards a partly assembled one of the same category, since each
      // category has a single assembly.
      info->resetAssembly();
      if (c.chunkIndex != 0) return;
      apply(reinterpret_cast<const uint8_t*>(data.constData()), data.size());
      release = true;
    } else {
      if (c.chunkIndex == 0) {
        // A fresh assembly for this (letter, entry, count).
        info->resetAssembly();
        info->assemblyEntry = c.entry;
        info->assemblyCount = c.chunkCount;
        // The number of chunks is first known here; every chunk accepted into the assembly then
        // adds one to the done count below.
        if (task) task->addTotal(c.chunkCount);
      } else if (info->assemblyEntry != c.entry || info->assemblyCount != c.chunkCount ||
                 c.chunkIndex != info->chunksReceived) {
        // Chunks must arrive without a gap. With 0 and 1 received, chunk 3 does not match the
        // expected 2, so the whole assembly is dropped and only a new chunk 0 starts another.
        info->resetAssembly();
        return;
      }
      // The earlier check covers one chunk alone; this one keeps the sum of the chunks within the
      // category's largest entry.
      if (unsigned(info->assembly.size()) + unsigned(data.size()) > limit) {
        info->resetAssembly();
        return;
      }
      info->assembly.append(data);
      ++info->chunksReceived;
      if (c.chunkIndex == c.chunkCount - 1) {
        // Taken before the reset empties the assembly. QByteArray shares its data, so this does
        // not copy the bytes.
        const QByteArray whole = info->assembly;
        info->resetAssembly();
        if (!info->guarded(c.entry, now)) {
          apply(reinterpret_cast<const uint8_t*>(whole.constData()), whole.size());
          release = true;
        } else if (task && task->fromConsole()) {
          // Late chunks of an abandoned answer of this entry may still come:
          // the waiting task applies the answer once it stayed quiet. Without
          // a task to wait it out, the answer is not taken.
          info->holdAnswer(c.entry, whole, now, m_timing.quietMs());
          // The waiter is released although nothing is applied yet, because the task has to wake
          // up to wait out the quiet interval.
          release = true;
        }
      }
      if (task) {
        task->addDone(1);
        task->updateTimer();
      }
    }
  }
  // Done outside the lock. A refused entry releases the waiter too, as its answer did arrive.
  if (release)
    releaseWaiter(TParamChangeResponeHandler::kModeBulk, int(letter.unicode()), c.entry, 0);
}

// Applies an answer that was held for its quiet interval. A refusal is counted as for a direct
// answer: only against a synchronisation from the console.
void TConsoleProtocol::applyHeldAnswer(TLibraryInfo* info, int local, int wire,
                                       const QByteArray& data) {
  if (!info || !info->accessor) return;
  if (applyChunkPayload(info, local, wire, reinterpret_cast<const uint8_t*>(data.constData()),
                        data.size()) != 0 &&
      m_bulkTask && m_bulkTask->fromConsole())
    m_bulkTask->recordRefused(info->name);
}

// Writes one complete, unpacked entry into the model. Returns 0 when it was stored or was an empty
// dump dealt with here, otherwise the accessor's status, which the callers count as a refusal.
int TConsoleProtocol::applyChunkPayload(TLibraryInfo* info, int local, int, const uint8_t* data,
                                        int length) {
  bool current;
  int first, second;
  info->arguments(local, current, first, second);
  // An empty dump of current data changes nothing and still counts as applied. Categories whose
  // regularCase() is false get the empty dump through setData instead.
  if (length == 0 && info->accessor->regularCase()) {
    // Received data is never sent back: the clear marks without the send flag.
    // Only a library category clears: a collection's number is no library
    // kind, and clearing by it would empty an entry of another library.
    if (!current && info->position < 0x80 && hasValidData(info->number, (unsigned short)first))
      clear(info->number, (unsigned short)first, m_server->dirtyAllWOsmFlags());
    return 0;
  }
  const int st = info->accessor->setData(current, (unsigned short)first, (unsigned short)second,
                                         data, unsigned(length), true);
  if (st != 0) qWarning("Bulk dump %c %d not applied (%d)", info->letter.toLatin1(), local, st);
  return st;
}
