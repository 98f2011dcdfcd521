/*
 * Tells from its bytes which kind of editor file something is, and turns that kind into texts for
 * the user. A session is recognised by its header string; otherwise the bytes are tried as a
 * record container, whose category gives the kind. The container is either decoded to its end or
 * judged by its leading headers alone, so a short head of a file is enough for a quick answer.
 */
#include "server/FileKinds.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QStringList>
#include <QVariant>

#include "model/MemUtil.h"
#include "server/DocuSaveLoad.h"
#include "stores/LibraryKindTable.h"
#include "stores/PakData.h"

namespace NS_Utilities {

namespace {

QString kindText(const char* text) { return QCoreApplication::translate("TDocuSaveLoad", text); }

// The longest session header looked at, in bytes of its text.
constexpr quint32 kMaxHeaderBytes = 512;

// A session starts with its header, a string variant whose fields are
// "Version;<version>;Console;<model>".
bool isSessionHeader(const QByteArray& bytes) {
  // Serializing a sample string yields the four-byte type tag that such a variant starts with in
  // stream version 6. The text's byte length follows at offset 4 and its big-endian UTF-16 units
  // at offset 8.
  static const QByteArray stringVariant = [] {
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s.setVersion(6);
    s << QVariant(QStringLiteral("Version"));
    return b.left(4);
  }();
  if (bytes.size() < 8 || !bytes.startsWith(stringVariant)) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
  const quint32 length = mem_GetBE32(p + 4);
  // The upper limit is tested before 8 + length is computed, so that sum cannot wrap. An odd
  // length cannot be whole two-byte units.
  if (length == 0 || length > kMaxHeaderBytes || (length & 1) || quint32(bytes.size()) < 8 + length)
    return false;
  QString text;
  for (quint32 i = 0; i < length; i += 2) text += QChar(mem_GetBE16(p + 8 + i));
  const QStringList fields = text.split(QLatin1Char(';'));
  return fields.size() >= 4 && fields[0] == QLatin1String("Version") &&
         fields[2] == QLatin1String("Console") && fields[3] == QLatin1String("Tamarin");
}

// The kind of a record container of `category` whose first record (for a
// container of nested files, its first nested file's) is of `first`.
int containerKind(int category, int first) {
  const int kind = libraryKindOfCategory(category != 0 ? category : first);
  if (kind >= 0) return kind;
  // A container of category 0 counts as a console file when its first record maps to no library
  // kind; with any other category, an unmapped one stays unknown.
  return category == 0 ? kConsoleFile : kNoEditorFile;
}

// Every record of the whole file read without a fault.
int wholeContainerKind(const QByteArray& bytes) {
  CPakDataDecoder decoder;
  if (!decoder.Start(kPakFormatWord, reinterpret_cast<const uint8_t*>(bytes.constData()),
                     uint32_t(bytes.size()), 0))
    return kNoEditorFile;
  uint8_t category = 0;
  int32_t id = 0;
  uint32_t length = 0;
  int first = -1;
  while (decoder.GetData(category, id, length))
    if (first < 0) first = category;
  // GetData ending the loop does not tell the end of the data from a fault, so the error state is
  // asked afterwards.
  if (decoder.HasError()) return kNoEditorFile;
  return containerKind(decoder.Category(), first);
}

// The file's own header and, for a container, its first nested file's.
int headContainerKind(const QByteArray& bytes) {
  const auto* f = reinterpret_cast<const uint8_t*>(bytes.constData());
  const qint64 size = bytes.size();
  auto header = [&](qint64 at, int& category, qint64& end) {
    if (at + 24 > size) return false;
    const uint8_t* h = f + at;
    if (h[0] != kPakFileRecord || mem_GetBE32(h + 4) != 8 || mem_GetBE16(h + 8) > kPakInfoVersion ||
        mem_GetBE16(h + 14) != kPakFormatWord || h[16] != kPakIndexRecord ||
        mem_GetBE32(h + 20) != 8u * mem_GetBE16(h + 12))
      return false;
    category = h[10];
    if ((category == 0) != (h[11] == kPakContainerFlag)) return false;
    // The index holds 8 bytes per entry: with 3 entries at offset 0, it takes 24 bytes and end
    // becomes 48, where the first nested file is looked for.
    end = at + 24 + qint64(mem_GetBE32(h + 20));
    return true;
  };
  int category = 0, first = -1;
  qint64 index = 0;
  if (!header(0, category, index)) return kNoEditorFile;
  qint64 unused = 0;
  // The nested header may have set first before failing a later check, so first is reset.
  if (category == 0 && !header(index, first, unused)) first = -1;
  return containerKind(category, first);
}

}  // namespace

int editorFileKind(const QByteArray& bytes, bool whole) {
  if (isSessionHeader(bytes)) return kSessionFile;
  return whole ? wholeContainerKind(bytes) : headContainerKind(bytes);
}

QString editorFileKindName(int kind) {
  if (kind == kSessionFile) return kindText("a session");
  if (kind == kConsoleFile) return kindText("a console file");
  const QString name = TDocuSaveLoad::captionSuffix(kind + 2).mid(3);
  // A negative kind needs its own test: -1 would pick the caption " - Library". Kind 4 picks entry
  // 6, " - Equalizer", and mid(3) drops the dash, giving "an Equalizer library".
  if (kind < 0 || name.isEmpty()) return kindText("another kind of data");
  const bool vowel = QStringLiteral("AEIOU").contains(name.left(1));
  return (vowel ? kindText("an %1 library") : kindText("a %1 library")).arg(name);
}

QString editorFileAdvice(int kind) {
  if (kind == kSessionFile)
    return kindText("open it with File > Open Session..., Files of type Editor File");
  if (kind == kConsoleFile)
    return kindText("open it with File > Open Session..., Files of type Console File");
  const QString name = TDocuSaveLoad::captionSuffix(kind + 2).mid(3);
  // A tab is named only for a kind whose table entry has items.
  for (const LibraryDiskLayout& disk : kLibraryWindowDisks)
    if (disk.kind == kind && disk.items > 0 && !name.isEmpty())
      return kindText("open it in the %1 tab of the Library window").arg(name);
  return kindText("the editor has no library of this kind");
}

}  // namespace NS_Utilities
