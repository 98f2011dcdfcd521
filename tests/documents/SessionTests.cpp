// Session documents: the full round trip, header and damage refusals, the
// reserved blocks and the New command.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QMdiSubWindow>
#include <functional>

#include "model/Library.h"
#include "model/MixerMemory.h"
#include "documents/WindowLayout.h"
#include "tests/documents/DocumentFixture.h"

using namespace NS_Utilities;

namespace {

// Checks that a session document written by the server brings back the same state when opened, and
// that a wrong, damaged or reordered one changes nothing. The tests take the document's bytes from
// the server, rearrange or cut them, write them to a file and open it through the scripted
// dialogs. Refusals are judged by the message shown and by a fingerprint taken before the open and
// compared after it. Edits made between saving and opening matter throughout: without them a load
// that did nothing would look the same as one that worked. The last test compares the console's
// memory value by value and area by area.
const QString kPortA = QStringLiteral("{0000000a-0000-0000-0000-000000000000}");
const QString kPortB = QStringLiteral("{0000000b-0000-0000-0000-000000000000}");

class SessionTest : public ::testing::Test, public DocumentFixture {
 protected:
  // Stream version 6 has to match wherever these bytes are read or extended, because QDataStream
  // encodes a QVariant differently from version to version. EXPECT is used because ASSERT returns
  // without a value and does not compile in a function that returns one.
  QByteArray sessionBytes() {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(6);
    EXPECT_EQ(server->saveViaStream(s, 0), kDocSuccess);
    return bytes;
  }
  // The document with its header variant replaced.
  static QByteArray withHeader(const QByteArray& session, const QString& header) {
    // The old header is read just to move the buffer past it: in.pos() then marks where the rest
    // of the document starts. The new header may therefore be longer or shorter than the old one,
    // and the bytes after it stay exactly as saved.
    QBuffer in;
    in.setData(session);
    in.open(QIODevice::ReadOnly);
    QDataStream s(&in);
    s.setVersion(6);
    QVariant old;
    s >> old;
    QByteArray out;
    QDataStream o(&out, QIODevice::WriteOnly);
    o.setVersion(6);
    o << QVariant(header);
    return out + session.mid(int(in.pos()));
  }
  // Both answers are queued before load() because it consumes them while it runs: No for the
  // question about the current document, then the file to open. Callers look at the state after
  // settle(), not straight after load().
  int open(const QString& file) {
    dialogs.questionAnswers << IShellDialogs::kAnswerNo;
    dialogs.openAnswers << qMakePair(file, kSessionFilter);
    const int r = server->load(nullptr, 0);
    settle();
    return r;
  }
};

TEST_F(SessionTest, FullSessionRoundTrip) {
  shell.state.effectUnit = 2;
  server->preferences().setProperty(ePrefPatchConfirmation, 1);
  // The two ports differ so that the check after the open can tell them apart. Port A goes into
  // the saved state and port B is set afterwards; B must survive, while the patch confirmation
  // goes back from 0 to the saved 1.
  server->preferences().setProperty(ePrefInputPortId, kPortA);
  server->setCurrentChannel(5);
  setValue("kInputFader", "", 7, 321);
  {
    // The library table is reached directly through the memory, so the server's mutex is held
    // here. The block ends the lock before the save, also when the ASSERT returns early.
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    ASSERT_EQ(server->memory()->GetLibraryTable()[1]->Store(0, 0, 3, kDirtyAll), 0);
  }
  windows->addEditor(12, QRect(10, 20, 300, 200), 2, QStringLiteral("tab 3"));
  // An invalid QVariant removes a dynamic property, so this editor has no effect unit to save and
  // must come back with the argument -1.
  windows->addEditor(23, QRect(40, 50, 500, 300))->setProperty("effectUnitId", QVariant());
  // The editor's parent is its sub-window, and hiding that makes the layout skip editor 25. Two of
  // the three editors are left to reopen.
  windows->addEditor(25, QRect(0, 0, 100, 100))->parentWidget()->hide();
  const QString file = path(QStringLiteral("show.VRX"));
  dialogs.saveAnswers << qMakePair(file, kSessionFilter);
  ASSERT_EQ(server->save(nullptr, 0), kDocSuccess);
  // Changed after the save, so the effect unit 2 expected below has to come from the file.
  shell.state.effectUnit = 0;

  server->preferences().setProperty(ePrefPatchConfirmation, 0);
  server->preferences().setProperty(ePrefInputPortId, kPortB);
  server->setCurrentChannel(9);
  setValue("kInputFader", "", 7, 0);
  windows->window_closeAllAlsoDelete(false, false);
  // Reset after the test's own closing, so that the count checked later covers closings made by
  // the load.
  windows->closeAllCalls = 0;

  ASSERT_EQ(open(file), kDocSuccess);
  EXPECT_EQ(server->preferences().getProperty(ePrefPatchConfirmation).toInt(), 1);
  EXPECT_EQ(server->preferences().getProperty(ePrefInputPortId).toString(), kPortB);  // ports kept
  EXPECT_EQ(server->currentChannel(), 5);
  EXPECT_EQ(value("kBackupKeySelect", "kKeySelectEffUnit", 0), 2);
  EXPECT_EQ(value("kInputFader", "", 7), 321);
  {
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    EXPECT_TRUE(server->memory()->GetLibraryTable()[1]->HasValidData(3));
  }
  EXPECT_EQ(server->documentPath(), file);
  EXPECT_FALSE(server->documentDirty());
  EXPECT_TRUE(server->documentSaved());

  // The layout: the hidden window was not kept; the others reopen in order.
  EXPECT_GE(windows->closeAllCalls, 1);
  // ASSERT, because the lines below index both entries and would read past the end of a shorter
  // list.
  ASSERT_EQ(windows->opened.size(), 2);
  EXPECT_EQ(windows->opened[0].id, 12);
  EXPECT_EQ(windows->opened[0].geometry, QRect(10, 20, 300, 200));
  EXPECT_EQ(windows->opened[0].argument, 2);
  EXPECT_EQ(windows->opened[1].id, 23);
  EXPECT_EQ(windows->opened[1].argument, -1);
  // Creation order makes subs[0] the editor that was reopened first, number 12, the one saved with
  // "tab 3".
  QList<QMdiSubWindow*> subs = windows->documentArea()->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(subs.size(), 2);
  auto* editor = qobject_cast<RecordingEditor*>(subs[0]->widget());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->loaded.toString(), QStringLiteral("tab 3"));
}

TEST_F(SessionTest, OtherModelsAndVersionsAreRefused) {
  // Taken before the fader edit, so the accepted file at the end must change the fingerprint,
  // while the refused ones must leave the edit and the document's path as they are.
  const QByteArray good = sessionBytes();
  setValue("kInputFader", "", 2, 222);
  server->updateDocumentStatus(path(QStringLiteral("mine.VRX")));
  const QByteArray before = fingerprint();
  // Each header breaks one thing: a higher version, another console name, a missing fourth field,
  // a lower version. The 1.50 header further down differs from 1.00 as well but must open, so the
  // version is not compared for equality.
  const char* refused[] = {"Version;2.00;Console;Tamarin", "Version;1.00;Console;Osprey",
                           "Version;1.00;Console", "Version;0.90;Console;Tamarin"};
  for (const char* header : refused) {
    // Cleared for each file, so that exactly one message has to come from this open.
    dialogs.messages.clear();
    const QString file = path(QStringLiteral("other.VRX"));
    ASSERT_TRUE(writeFile(file, withHeader(good, QString::fromLatin1(header))));
    EXPECT_EQ(open(file), kDocFailed) << header;
    ASSERT_EQ(dialogs.messages.size(), 1) << header;
    EXPECT_EQ(dialogs.messages[0].box, IShellDialogs::kBoxWarning);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tamarin"));
    EXPECT_EQ(
        dialogs.messages[0].text,
        QStringLiteral("Load operation not complete due to an error.\n\nDifferent Kinds of Data!"));
    EXPECT_EQ(fingerprint(), before);
    EXPECT_EQ(server->documentPath(), path(QStringLiteral("mine.VRX")));
  }
  const QString later = path(QStringLiteral("later.VRX"));
  ASSERT_TRUE(writeFile(later, withHeader(good, QStringLiteral("Version;1.50;Console;Tamarin"))));
  EXPECT_EQ(open(later), kDocSuccess);
  EXPECT_NE(fingerprint(), before);  // the saved memory came back
}

TEST_F(SessionTest, TruncatedDocumentsAreRefused) {
  // Puts a window into the saved layout. If a cut document got as far as reopening windows, the
  // list checked at the end would no longer be empty.
  windows->addEditor(12, QRect(10, 20, 300, 200), 1);
  const QByteArray good = sessionBytes();
  setValue("kInputFader", "", 2, 222);
  const QByteArray before = fingerprint();
  // The cuts run from inside the header's four-byte type number (3) to a document short of its
  // last byte. At size() - 20 the cut falls among the three empty reserved blocks at the end: each
  // takes 8 bytes, a type and a length, 24 together, so just the first block's type is left.
  const int cuts[] = {3, 40, 120, 200, good.size() / 2, good.size() - 20, good.size() - 1};
  for (int cut : cuts) {
    dialogs.messages.clear();
    const QString file = path(QStringLiteral("cut.VRX"));
    ASSERT_TRUE(writeFile(file, good.left(cut)));
    EXPECT_EQ(open(file), kDocFailed) << cut;
    ASSERT_EQ(dialogs.messages.size(), 1) << cut;
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral(
                  "Could not open '%1' for reading: The file is damaged or is not a Tamarin file.")
                  .arg(file));
    // Even the longest cut, which has nearly the whole document to read, must leave the memory
    // untouched, so nothing may be applied before the end has been read.
    EXPECT_EQ(fingerprint(), before) << cut;
  }
  EXPECT_TRUE(windows->opened.isEmpty());
}

// Foreign and reordered files opened as sessions: refused, nothing changes.
TEST_F(SessionTest, ForeignAndReorderedFilesAreRefused) {
  const QByteArray good = sessionBytes();
  QByteArray consoleFile;
  {
    QDataStream s(&consoleFile, QIODevice::WriteOnly);
    s.setVersion(6);
    ASSERT_EQ(session->saveViaStream(s, TMemoryImage::kFormatConsoleFile), kDocSuccess);
  }
  // The header and the three empty blocks are encoded separately to find the seams of the saved
  // document. The ASSERT below proves that it starts and ends with them; without that, the
  // subtraction for the middle would cut at the wrong places.
  QByteArray header, blobs;
  {
    QDataStream h(&header, QIODevice::WriteOnly);
    h.setVersion(6);
    h << QVariant(TSessionDocument::headerText());
    QDataStream b(&blobs, QIODevice::WriteOnly);
    b.setVersion(6);
    b << QVariant(QByteArray()) << QVariant(QByteArray()) << QVariant(QByteArray());
  }
  ASSERT_TRUE(good.startsWith(header) && good.endsWith(blobs));
  const QByteArray middle = good.mid(header.size(), good.size() - header.size() - blobs.size());
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  // The two reordered cases hold exactly the bytes of a good document, so neither the length nor
  // the contents give them away, just the order.
  const Case cases[] = {
      {"empty", QByteArray()},
      {"text", QByteArray("Version;1.00;Console;Tamarin\n")},
      {"blocks after the header moved to the end", header + blobs + middle},
      {"header last", middle + blobs + header},
  };
  setValue("kInputFader", "", 2, 222);
  server->updateDocumentStatus(path(QStringLiteral("mine.VRX")));
  const QByteArray before = fingerprint();
  const QString damaged =
      QStringLiteral("Load operation not complete due to an error.\n\nDifferent Kinds of Data!");
  for (const Case& c : cases) {
    dialogs.messages.clear();
    const QString file = path(QStringLiteral("foreign.VRX"));
    ASSERT_TRUE(writeFile(file, c.bytes));
    EXPECT_EQ(open(file), kDocFailed) << c.what;
    ASSERT_EQ(dialogs.messages.size(), 1) << c.what;
    const QString& text = dialogs.messages[0].text;
    // Either text will do, since the cases fail at different points: some as unreadable data,
    // others as data of another kind.
    EXPECT_TRUE(
        text == damaged ||
        text ==
            QStringLiteral(
                "Could not open '%1' for reading: The file is damaged or is not a Tamarin file.")
                .arg(file))
        << c.what << ": " << text.toStdString();
    EXPECT_EQ(fingerprint(), before) << c.what;
    EXPECT_EQ(server->documentPath(), path(QStringLiteral("mine.VRX"))) << c.what;
  }
  EXPECT_TRUE(windows->opened.isEmpty());

  // A console file under a session's name is named for what it is.
  dialogs.messages.clear();
  // The console file was written by the same session object in its other format, before the fader
  // edit. The message must name the file without its folder and tell the user which file type to
  // pick.
  const QString file = path(QStringLiteral("foreign.VRX"));
  ASSERT_TRUE(writeFile(file, consoleFile));
  EXPECT_EQ(open(file), kDocFailed);
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(dialogs.messages[0].box, IShellDialogs::kBoxWarning);
  EXPECT_EQ(dialogs.messages[0].text,
            QStringLiteral("Load operation not complete due to an error.\n\nDifferent Kinds of "
                           "Data! 'foreign.VRX' is a console file: open it with File > Open "
                           "Session..., Files of type Console File."));
  EXPECT_EQ(fingerprint(), before);
}

// A value that claims more list entries than the file holds is refused
// before anything is reserved for it.
TEST_F(SessionTest, ImplausibleValuesAreRefused) {
  const QByteArray good = sessionBytes();
  QByteArray bytes;
  {
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(6);
    s << QVariant(TSessionDocument::headerText());
    // Written as raw numbers, because a real list of that length would have to be built first. At
    // 8 bytes an integer entry, 2^30 entries need 8 GiB, and the whole good document that follows
    // supplies far less.
    s << quint32(2) << quint32(0x40000000) << quint32(16) << qint32(1);  // a list of 2^30 integers
  }
  const QString file = path(QStringLiteral("huge.VRX"));
  ASSERT_TRUE(writeFile(file, bytes + good));
  const QByteArray before = fingerprint();
  EXPECT_EQ(open(file), kDocFailed);
  ASSERT_EQ(dialogs.messages.size(), 1);
  // This refusal uses the critical box, unlike the warning shown for a wrong header.
  EXPECT_EQ(dialogs.messages[0].box, IShellDialogs::kBoxCritical);
  EXPECT_EQ(fingerprint(), before);
}

TEST_F(SessionTest, ReservedBlocksAreKeptAndWrittenBack) {
  const QByteArray fresh = sessionBytes();
  QByteArray emptyBlobs;
  {
    QDataStream s(&emptyBlobs, QIODevice::WriteOnly);
    s.setVersion(6);
    s << QVariant(QByteArray()) << QVariant(QByteArray()) << QVariant(QByteArray());
  }
  ASSERT_TRUE(fresh.endsWith(emptyBlobs));

  // Drops the three empty blocks, after the ASSERT has shown that the document ends with them, so
  // that filled ones can take their place.
  QByteArray withBlob = fresh.left(fresh.size() - emptyBlobs.size());
  {
    // Append starts writing behind the existing bytes; WriteOnly would start at position 0 and
    // overwrite the header.
    QDataStream s(&withBlob, QIODevice::Append);
    s.setVersion(6);
    s << QVariant(QByteArray("kept")) << QVariant(QByteArray()) << QVariant(QByteArray("too"));
  }
  const QString file = path(QStringLiteral("blobs.VRX"));
  ASSERT_TRUE(writeFile(file, withBlob));
  ASSERT_EQ(open(file), kDocSuccess);
  EXPECT_EQ(session->reservedBlob(0), QByteArray("kept"));

  // A new session must not drop the blocks that came with the opened file: they have to be there
  // afterwards and be written again by the next save.
  dialogs.questionAnswers << IShellDialogs::kAnswerNo;
  ASSERT_TRUE(session->performNewSession());
  EXPECT_TRUE(session->reservedValue(0).isNull());
  EXPECT_EQ(session->reservedBlob(2), QByteArray("too"));
  // The length picks out the three new blocks. They take 12, 8 and 11 bytes, 31 together, in place
  // of the 24 empty ones, so the difference in size is 7 and 7 + 24 gives 31.
  EXPECT_TRUE(
      sessionBytes().endsWith(withBlob.right(withBlob.size() - fresh.size() + emptyBlobs.size())));
}

TEST_F(SessionTest, NewSessionNamesUntitledAndCanBeCancelled) {
  setValue("kInputFader", "", 1, 111);
  server->setModified(true);
  windows->addEditor(12, QRect(0, 0, 200, 100));
  const QByteArray edited = fingerprint();
  // Cancel must stop the command before anything is touched: memory, modified state and open
  // editor stay, and the mixer window is not asked for.
  dialogs.questionAnswers << IShellDialogs::kAnswerCancel;
  session->doNewSession();
  settle();
  EXPECT_EQ(fingerprint(), edited);
  EXPECT_TRUE(server->documentDirty());
  EXPECT_EQ(windows->openEditorCount(), 1);
  EXPECT_EQ(windows->mixerCalls, 0);

  dialogs.questionAnswers << IShellDialogs::kAnswerNo;
  session->doNewSession();
  settle();
  EXPECT_NE(fingerprint(), edited);
  EXPECT_EQ(windows->openEditorCount(), 0);
  EXPECT_EQ(server->documentPath(), QStringLiteral("Untitled 1"));
  EXPECT_FALSE(server->documentSaved());
  EXPECT_EQ(windows->mixerCalls, 1);
  EXPECT_EQ(windows->libListCalls, 2);
  // The hold on window commands must be back at zero once the command has finished.
  EXPECT_EQ(server->windowCommandHold(), 0);

  // An answer without a file name is enough, because the test looks at the name proposed to the
  // user: the untitled name with the session extension added.
  dialogs.saveAnswers << qMakePair(QString(), QString());
  server->save(nullptr, 0);
  EXPECT_EQ(dialogs.proposals.value(0), QStringLiteral("Untitled 1.VRX"));
}

}  // namespace

namespace {

// Every value of the memory by element, parameter and channel.
QMap<QString, int> memoryValues(TMemAPI& server) {
  // The key spells out the position, so "25/0/5" is element 25, parameter 0, channel 5, and a
  // failed comparison can name it.
  QMap<QString, int> v;
  // The bounds are asked per element, since the numbers of parameters and channels may differ
  // between elements.
  for (int e = 0; e < server.getNumElements(); ++e)
    for (int p = 0; p < server.getNumParams(unsigned(e)); ++p)
      for (int c = 0; c < server.getNumChannels(unsigned(e)); ++c)
        v[QStringLiteral("%1/%2/%3").arg(e).arg(p).arg(c)] =
            server.getIndParam(unsigned(e), unsigned(p), c);
  return v;
}

// The memory areas that hold the console's memory: the values of every
// region, the scene index table and store, the library entries and the play
// buffers (not the tables of pointers, work buffers and change flags).
const uint32_t kMemoryAreas[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10};

QByteArray memoryAreas(TMemAPI& server) {
  // Held for the whole copy, so that the areas belong to one moment and no write falls between two
  // of them.
  std::lock_guard<std::recursive_mutex> g(server.mutex());
  CMixerMemory* m = server.memory();
  QByteArray all;
  // GetMemorySize takes an address rather than an area number: the area sits in the top four bits,
  // so area 9 becomes 0x90000000. Areas without data are skipped.
  for (uint32_t area : kMemoryAreas)
    if (const uint8_t* d = m->GetAreaData(area))
      all.append(reinterpret_cast<const char*>(d), int(m->GetMemorySize(area << 28)));
  return all;
}

// Names the values that differ (element/parameter/channel: before -> after).
QStringList differences(const QMap<QString, int>& before, const QMap<QString, int>& after) {
  // An empty list means equal. The keys of before are walked, and one missing from after counts as
  // 0. A changed value reads like "25/0/5: 1 -> 0".
  QStringList out;
  for (auto it = before.begin(); it != before.end(); ++it)
    if (after.value(it.key()) != it.value())
      out << QStringLiteral("%1: %2 -> %3")
                 .arg(it.key())
                 .arg(it.value())
                 .arg(after.value(it.key()));
  return out;
}

class SessionMemoryTest : public SessionTest {
 protected:
  void saveAs(const QString& file) {
    dialogs.saveAnswers << qMakePair(file, kSessionFilter);
    // A failed ASSERT here leaves just this helper; the calling test goes on.
    ASSERT_EQ(server->saveAs(nullptr, 0), kDocSuccess);
  }
  // The effective on state of every input, bus, AUX send and stereo
  // output, which picks the on button's picture, as the channel on says.
  void expectOnStatesFollowChannelOn() {
    // The first number in each comparison is the element of the effective state, the second that
    // of the channel on. Together the loops compare 40 + 8 + 8 + 2 = 58 channels.
    for (int c = 0; c < 40; ++c)
      EXPECT_EQ(server->getIndParam(347, 0, c), server->getIndParam(25, 0, c)) << "input " << c;
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(server->getIndParam(348, 0, c), server->getIndParam(40, 0, c)) << "bus " << c;
      EXPECT_EQ(server->getIndParam(349, 0, c), server->getIndParam(53, 0, c)) << "AUX " << c;
    }
    for (int c = 0; c < 2; ++c)
      EXPECT_EQ(server->getIndParam(351, 0, c), server->getIndParam(76, 0, c)) << "stereo " << c;
  }
};

// A save and an open of the same file restore exactly the memory that was
// saved, from the start-up state, after New Session and after edits; and
// start-up, New Session and the opened file agree on every value, the sample
// rate included, which New Session and Open take from the word-clock source.
TEST_F(SessionMemoryTest, SaveAndOpenRestoreExactlyTheSavedMemory) {
  // Has to be read before any edit, as the new-session case is compared with it.
  const QMap<QString, int> startValues = memoryValues(*server);
  const QByteArray startAreas = memoryAreas(*server);
  expectOnStatesFollowChannelOn();
  // Fixes one state at 1, so the comparison above cannot pass merely because everything reads 0.
  EXPECT_EQ(server->getIndParam(347, 0, 0), 1);

  struct Case {
    const char* name;
    std::function<void()> prepare;
  };
  // The cases run in this order on one server, each starting from what the one before left. The
  // lambdas refer to locals of this test and must not outlive it.
  const QList<Case> cases = {
      {"start-up", [] {}},
      {"new session",
       [&] {
         // Gives New Session something to undo; otherwise the comparison with the start-up values
         // would prove nothing.
         setValue("kInputFader", "", 3, 500);
         dialogs.questionAnswers << IShellDialogs::kAnswerNo;
         session->doNewSession();
         settle();
         EXPECT_EQ(differences(startValues, memoryValues(*server)), QStringList());
         // Compared inside EXPECT_TRUE, so a failure does not print whole memory areas; the line
         // above names the values that differ.
         EXPECT_TRUE(memoryAreas(*server) == startAreas);
       }},
      {"edited",
       [&] {
         // Switches one input and one bus off, so the check of the on states also sees zeros.
         setValue("kInputChannelOn", "", 5, 0);
         setValue("kBusChannelOn", "", 2, 0);
         setValue("kInputChannelPan", "", 7, -21);
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    expectOnStatesFollowChannelOn();
    const QMap<QString, int> saved = memoryValues(*server);
    const QByteArray savedAreas = memoryAreas(*server);
    // Each case gets its own file, memory0.VRX to memory2.VRX, so none can read what an earlier
    // one saved.
    const QString file = path(QStringLiteral("memory%1.VRX").arg(n++));
    saveAs(file);
    setValue("kInputFader", "", 9, 700);  // changed after the save, then read back
    ASSERT_EQ(open(file), kDocSuccess);
    EXPECT_EQ(differences(saved, memoryValues(*server)), QStringList());
    EXPECT_TRUE(memoryAreas(*server) == savedAreas);
  }
}

}  // namespace
