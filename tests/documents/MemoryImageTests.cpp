// The memory image: what a console file holds, its round trip, and refusing
// a damaged image without touching the memory.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QSet>
#include <mutex>

#include "model/Library.h"
#include "model/MixerMemory.h"
#include "protocol/SysExProtocol.h"
#include "stores/PakData.h"
#include "tests/documents/DocumentFixture.h"

using namespace NS_Utilities;

namespace {

// Reads four bytes, highest first; at + 3 must lie inside the array. The quint8 casts come before
// widening because char may be signed: bytes 00 00 01 80 give 384, while a sign-extended 80 would
// set all the upper bits.
quint32 be32(const QByteArray& b, int at) {
  return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 |
         quint32(quint8(b[at + 2])) << 8 | quint8(b[at + 3]);
}

class MemoryImageTest : public ::testing::Test, public DocumentFixture {
 protected:
  // Indexes an image by category and id, with payloads copied out of it. A repeated key would keep
  // the last payload, and iteration follows key order, not file order.
  static QMap<QPair<int, int>, QByteArray> records(const QByteArray& image) {
    QMap<QPair<int, int>, QByteArray> m;
    CPakDataDecoder r;
    r.Start(kPakFormatWord, reinterpret_cast<const uint8_t*>(image.constData()),
            uint32_t(image.size()), 0);
    uint8_t c;
    int32_t id;
    uint32_t l;
    while (const uint8_t* p = r.GetData(c, id, l))
      m.insert(qMakePair(int(c), int(id)), QByteArray(reinterpret_cast<const char*>(p), int(l)));
    return m;
  }
  // Callers hold the server mutex while they use the returned library.
  CLibraryBase* library(int kind) const { return server->memory()->GetLibraryTable()[kind]; }

  // Changes that reach every kind of record: current values, a channel
  // library entry, a stored scene and the plug-in card data. The memory task
  // runs meanwhile: the model is changed under the server mutex, as the
  // library window and the protocol change it.
  void editMemory() {
    // Slot 5 is stored while the fader is at 512, and the current value then moves to 600. The two
    // scenes differ, so a load that mixed them up would show.
    setValue("kInputFader", "", 3, 512);
    {
      std::lock_guard<std::recursive_mutex> g(server->mutex());
      // A failed ASSERT leaves this helper but not the test that called it. Entry numbers start at
      // 1 here while record ids start at 0, so entry 3 becomes id 2 and slot 5 becomes id 4.
      ASSERT_EQ(library(1)->Store(0, 0, 3, kDirtyAll), 0);
      ASSERT_EQ(library(0)->Store(0, 0, 5, kDirtyAll), 0);
    }
    setValue("kInputFader", "", 3, 600);
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    *TConsoleProtocol::of(server.get())->pluginCardData() = QByteArray("card data");
  }
  QByteArray consoleFile() {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(6);
    // EXPECT, not ASSERT, because ASSERT macros need a function that returns void.
    EXPECT_EQ(session->saveViaStream(s, TMemoryImage::kFormatConsoleFile), kDocSuccess);
    return bytes;
  }
  int loadConsoleFile(const QByteArray& bytes) {
    // QBuffer takes a pointer to a non-const array, and the copy has to outlive the buffer and the
    // stream.
    QByteArray copy = bytes;
    QBuffer b(&copy);
    b.open(QIODevice::ReadOnly);
    QDataStream s(&b);
    s.setVersion(6);
    return session->loadViaStream(s, TMemoryImage::kFormatConsoleFile);
  }
};

TEST_F(MemoryImageTest, ConsoleFileRecordsAndRoundTrip) {
  editMemory();
  const QByteArray file = consoleFile();
  EXPECT_EQ(file.left(12).toHex(), QByteArray("010000000000000801000080"));

  QSet<QPair<int, int>> written;
  QList<int> order;
  CPakDataDecoder reader;
  ASSERT_TRUE(reader.Start(kPakFormatWord, reinterpret_cast<const uint8_t*>(file.constData()),
                           uint32_t(file.size()), 0));
  uint8_t category;
  int32_t id;
  uint32_t length;
  while (reader.GetData(category, id, length)) {
    written.insert(qMakePair(int(category), int(id)));
    // Notes a category when it differs from the one before, so runs of the same category collapse
    // into one entry.
    if (order.isEmpty() || order.last() != category) order << category;
  }
  // The loop ends at a null pointer, so this check is needed to tell a complete read from one
  // stopped by an error.
  EXPECT_FALSE(reader.HasError());
  EXPECT_TRUE(written.contains(qMakePair(0x35, 2)));    // channel library entry 3
  EXPECT_FALSE(written.contains(qMakePair(0x35, 3)));   // an empty entry has no record
  EXPECT_TRUE(written.contains(qMakePair(0x10, 4)));    // scene slot 5
  EXPECT_TRUE(written.contains(qMakePair(0x10, 256)));  // the current scene
  EXPECT_TRUE(written.contains(qMakePair(0x50, 256)));
  EXPECT_TRUE(written.contains(qMakePair(0xF0, 0)));
  ASSERT_FALSE(order.isEmpty());
  EXPECT_EQ(order.first(), 0x50);  // setup memory first, card data last
  EXPECT_EQ(order.last(), 0xF0);

  const QByteArray before = fingerprint();
  server->reset2defaults();
  {
    // Emptied by hand so that the card data found after the load can only have come from the file.
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    *TConsoleProtocol::of(server.get())->pluginCardData() = QByteArray();
  }
  // Without a real difference here, the comparison after loading would prove nothing.
  ASSERT_NE(fingerprint(), before);
  ASSERT_EQ(loadConsoleFile(file), kDocSuccess);
  // Every stored entry comes back byte for byte; the current scene is
  // delivered through the link and effect rules, so its values are checked.
  QMap<QPair<int, int>, QByteArray> was = records(before), now = records(fingerprint());
  was.remove(qMakePair(0x10, 256));
  now.remove(qMakePair(0x10, 256));
  // Comparing the keys first separates a missing or extra record from one whose payload changed.
  EXPECT_EQ(was.keys(), now.keys());
  EXPECT_TRUE(was == now);
  EXPECT_EQ(value("kInputFader", "", 3), 600);  // the current scene, not slot 5
  {
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    EXPECT_TRUE(library(1)->HasValidData(3));
    EXPECT_TRUE(library(0)->HasValidData(5));
    EXPECT_EQ(*TConsoleProtocol::of(server.get())->pluginCardData(), QByteArray("card data"));
  }
  // Posted events have to run before the count is read. One successful load gives one mixer call;
  // the refused loads of the next test give none.
  settle();
  EXPECT_EQ(windows->mixerCalls, 1);
}

TEST_F(MemoryImageTest, DamagedImagesAreRefusedWhole) {
  editMemory();
  const QByteArray good = consoleFile();
  // Follows two stored positions, both used as offsets from the start of the image: the first
  // leads to the setup file record, the second to a record inside it. The assertion on the
  // category byte stops the test if the format moves, before the cases below damage the wrong
  // bytes.
  const int setupFile = int(be32(good, 28));
  const int setupRecord = int(be32(good, setupFile + 28));
  ASSERT_EQ(good[setupFile + 10], char(0x50));

  struct Case {
    const char* what;
    QByteArray bytes;
  };
  QList<Case> cases;
  cases << Case{"empty", QByteArray()}
        << Case{"foreign", QByteArray("Version;1.00;Console;Tamarin, not a file")}
        << Case{"header only", good.left(11)} << Case{"cut in half", good.left(good.size() / 2)}
        << Case{"last byte missing", good.left(good.size() - 1)};
  QByteArray b = good;
  // An intact file begins with 1, as the round-trip test checks.
  b[0] = 2;
  cases << Case{"not a file record", b};
  b = good;
  b[setupFile + 10] = char(0x36);
  cases << Case{"category without memory", b};
  b = good;
  // XOR with a nonzero mask changes the byte whatever it held, while the record header stays as it
  // was.
  b[setupRecord + 8 + 40] = char(b[setupRecord + 8 + 40] ^ 0x5A);
  cases << Case{"payload checksum", b};
  b = good;
  // The payload is left alone here; its stated size no longer matches it.
  b[setupRecord + 7] = char(b[setupRecord + 7] - 2);
  cases << Case{"payload size", b};
  b.clear();
  {
    QDataStream s(&b, QIODevice::WriteOnly);
    s.setVersion(6);
    // This image is well formed and saved without error, but in the other format, so it must be
    // refused for its kind and not for damage.
    ASSERT_EQ(session->saveViaStream(s, 0), kDocSuccess);
  }
  cases << Case{"a session document", b};

  // The damaged copies carry 600 for this fader and the memory now holds 100, so a load that
  // applied even part of an image could show up in the fingerprint.
  setValue("kInputFader", "", 3, 100);
  const QByteArray before = fingerprint();
  for (const Case& c : cases) {
    EXPECT_EQ(loadConsoleFile(c.bytes), kDocFailed) << c.what;
    EXPECT_EQ(fingerprint(), before) << c.what;
  }
  settle();
  EXPECT_EQ(windows->mixerCalls, 0);
}

// A card record of length 0 (a bare record header) is an empty card.
TEST_F(MemoryImageTest, AnEmptyCardRecordStoresEmptyCardData) {
  editMemory();
  const QByteArray file = consoleFile();
  CPakDataEncoder writer;
  writer.Start(kPakFormatWord, 0);
  bool card = false;
  const QMap<QPair<int, int>, QByteArray> all = records(file);
  // The map yields category 0x10 before 0x50, while a saved file starts with 0x50, so the load
  // below also has to cope with a different record order.
  for (auto it = all.cbegin(); it != all.cend(); ++it) {
    const bool isCard = it.key().first == 0xF0;
    card = card || isCard;
    const QByteArray payload = isCard ? QByteArray() : it.value();
    writer.SetData(uint8_t(it.key().first), it.key().second,
                   reinterpret_cast<const uint8_t*>(payload.constData()), uint32_t(payload.size()));
  }
  // Makes sure that the source file had a card record to empty; otherwise the test would pass
  // without testing it.
  ASSERT_TRUE(card);
  uint32_t size = 0;
  const uint8_t* bytes = writer.End(size);
  ASSERT_NE(bytes, nullptr);
  const QByteArray withEmptyCard(reinterpret_cast<const char*>(bytes), int(size));
  // value() also returns an empty array for a missing key, so the record count on the next line is
  // what shows that the empty record was really written.
  EXPECT_EQ(records(withEmptyCard).value(qMakePair(0xF0, 0)), QByteArray());
  EXPECT_EQ(records(withEmptyCard).size(), all.size());

  ASSERT_EQ(loadConsoleFile(withEmptyCard), kDocSuccess);
  std::lock_guard<std::recursive_mutex> g(server->mutex());
  // editMemory() had put "card data" here, so an empty result means that the load replaced it and
  // did not skip the record.
  EXPECT_TRUE(TConsoleProtocol::of(server.get())->pluginCardData()->isEmpty());
  EXPECT_TRUE(library(1)->HasValidData(3));
}

// Opening a damaged console file: the critical box, and the document keeps
// its content, name and path.
TEST_F(MemoryImageTest, OpeningADamagedFileChangesNothing) {
  const QByteArray good = consoleFile();
  const QString damaged = path(QStringLiteral("damaged.TMF"));
  ASSERT_TRUE(writeFile(damaged, good.left(good.size() - 9)));
  // Gives the document a path, a value set after the file was saved and the modified flag, so that
  // all three can be checked after the failed load.
  server->updateDocumentStatus(path(QStringLiteral("mine.VRX")));
  setValue("kInputFader", "", 0, 77);
  server->setModified(true);
  const QByteArray before = fingerprint();

  // Answers are queued in advance because load() asks while it runs: No to the question, then the
  // damaged file with the console filter.
  dialogs.questionAnswers << IShellDialogs::kAnswerNo;
  dialogs.openAnswers << qMakePair(damaged, kConsoleFilter);
  EXPECT_EQ(server->load(nullptr, 0), kDocFailed);
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(dialogs.messages[0].box, IShellDialogs::kBoxCritical);
  EXPECT_EQ(dialogs.messages[0].text,
            QStringLiteral(
                "Could not open '%1' for reading: The file is damaged or is not a Tamarin file.")
                .arg(damaged));
  // The fingerprint covers the memory, while path and flags are kept outside it and are checked
  // separately.
  EXPECT_EQ(fingerprint(), before);
  EXPECT_EQ(server->documentPath(), path(QStringLiteral("mine.VRX")));
  EXPECT_TRUE(server->documentDirty());
  EXPECT_TRUE(server->documentSaved());
  EXPECT_EQ(windows->closeAllCalls, 0);  // not erased
}

}  // namespace
