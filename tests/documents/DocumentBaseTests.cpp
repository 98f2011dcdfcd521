// The document base: file types, the question about unsaved changes, saving
// through a temporary file and refusing files that are not good.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QFile>

#include "tests/documents/DocumentFixture.h"
#include "tests/support/PeakMemory.h"

using namespace NS_Utilities;

namespace {

class DocumentBaseTest : public ::testing::Test, public DocumentFixture {};

TEST_F(DocumentBaseTest, FileTypesAndNames) {
  EXPECT_EQ(server->prompt(), QStringLiteral("Editor File( *.VRX);;Console File( *.TMF)"));
  EXPECT_EQ(server->defaultExt(), QStringLiteral(".VRX"));
  struct Case {
    const char* name;
    QString filter;
    const char* expected;
    int type;
  };
  const Case cases[] = {
      {"show.txt", kSessionFilter, "show.VRX", 0},
      {"show.VRX", kConsoleFilter, "show.TMF", 1},
      {"/folder.v2/show", QString(), "/folder.v2/show.VRX", 0},
      {"/a/b.c/d.e", QStringLiteral("console file( *.tmf)"), "/a/b.c/d.TMF", 1},
  };
  for (const Case& c : cases) {
    QString name = QString::fromLatin1(c.name);
    EXPECT_EQ(server->appendExt(name, c.filter), c.type) << c.name;
    EXPECT_EQ(name, QString::fromLatin1(c.expected));
  }
  const QVariant good = QStringLiteral("Version;1.50;Console;Tamarin");
  EXPECT_TRUE(TDocuSaveLoad::checkFileFormat(QStringLiteral("Tamarin"), good));
  EXPECT_TRUE(TDocuSaveLoad::checkFileFormat(1.0, good));
  EXPECT_FALSE(TDocuSaveLoad::checkFileFormat(1.0, QStringLiteral("Version;2.00;Console;Tamarin")));
  EXPECT_FALSE(TDocuSaveLoad::checkFileFormat(1.0, QStringLiteral("Version;0.9;Console;Tamarin")));
  EXPECT_FALSE(TDocuSaveLoad::checkFileFormat(QStringLiteral("Tamarin"),
                                              QStringLiteral("Version;1.00;Console")));
  EXPECT_FALSE(TDocuSaveLoad::checkFileFormat(QStringLiteral("Tamarin"),
                                              QStringLiteral("Version;1.00;Console;tamarin")));
}

TEST_F(DocumentBaseTest, SaveProposesUntitledAndWritesTheChosenType) {
  dialogs.saveAnswers << qMakePair(path(QStringLiteral("show.txt")), kSessionFilter);
  ASSERT_EQ(server->save(nullptr, 0), kDocSuccess);
  EXPECT_EQ(dialogs.proposals.value(0), QStringLiteral("Untitled.VRX"));
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("show.VRX"))));
  EXPECT_TRUE(server->documentSaved());
  EXPECT_FALSE(server->documentDirty());

  // The console file type writes the console file even for a name ending in .VRX.
  dialogs.saveAnswers << qMakePair(path(QStringLiteral("desk.VRX")), kConsoleFilter);
  ASSERT_EQ(server->saveAs(nullptr, 0), kDocSuccess);
  const QByteArray tmf = readFile(path(QStringLiteral("desk.TMF")));
  EXPECT_EQ(tmf.left(12).toHex(), QByteArray("010000000000000801000080"));
  EXPECT_EQ(server->documentPath(), path(QStringLiteral("desk.TMF")));

  // Named now: Save writes the same file again without a dialog.
  setValue("kInputFader", "", 4, 700);
  server->setModified(true);
  ASSERT_EQ(server->save(nullptr, 0), kDocSuccess);
  EXPECT_EQ(dialogs.proposals.size(), 2);
  EXPECT_NE(readFile(path(QStringLiteral("desk.TMF"))), tmf);
}

TEST_F(DocumentBaseTest, QuestionTextAndCancelledOpenKeepTheModifiedBit) {
  server->setModified(true);
  dialogs.questionAnswers << IShellDialogs::kAnswerNo;
  EXPECT_EQ(server->load(nullptr, 0), kDocCancelled);  // no file chosen
  EXPECT_EQ(dialogs.questions.value(0), QStringLiteral("Save changes?"));
  EXPECT_TRUE(server->documentDirty());

  server->updateDocumentStatus(QStringLiteral("/a/b.VRX"));
  server->setModified(true);
  dialogs.questionAnswers << IShellDialogs::kAnswerCancel;
  EXPECT_EQ(server->load(nullptr, 0), kDocCancelled);
  EXPECT_EQ(dialogs.questions.value(1), QStringLiteral("Save changes to /a/b.VRX?"));
  EXPECT_TRUE(server->documentDirty());
  EXPECT_TRUE(server->documentSaved());
}

// A write that fails (here: the file size limit, as on a full disk) is
// reported, leaves the document modified and the old file as it was.
TEST_F(DocumentBaseTest, FailedWriteKeepsThePreviousFile) {
  const QString file = path(QStringLiteral("show.VRX"));
  dialogs.saveAnswers << qMakePair(file, kSessionFilter);
  ASSERT_EQ(server->save(nullptr, 0), kDocSuccess);
  const QByteArray before = readFile(file);
  ASSERT_GT(before.size(), 4096);

  setValue("kInputFader", "", 1, 300);
  server->setModified(true);
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const int r = server->save(nullptr, 0);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(r, kDocFailed);
  EXPECT_EQ(readFile(file), before);
  EXPECT_TRUE(server->documentDirty());
  ASSERT_FALSE(dialogs.messages.isEmpty());
  EXPECT_EQ(dialogs.messages.last().box, IShellDialogs::kBoxCritical);
  EXPECT_EQ(dialogs.messages.last().text, QStringLiteral("Document \"%1\" not saved.").arg(file));

  // A folder that does not exist: the file cannot be opened for writing.
  dialogs.saveAnswers << qMakePair(path(QStringLiteral("missing/show.VRX")), kSessionFilter);
  EXPECT_EQ(server->save(nullptr, 0), kDocFailed);
  EXPECT_TRUE(
      dialogs.messages.last().text.startsWith(QStringLiteral("Could not open '%1' for writing: ")
                                                  .arg(path(QStringLiteral("missing/show.VRX")))));
  EXPECT_TRUE(server->documentDirty());
}

// Saving under a name whose file exists asks about the file that is
// written, whose extension is the chosen type's whatever was typed;
// declining leaves that file as it was and offers the dialog again.
TEST_F(DocumentBaseTest, SaveOverAnExistingFileAsksAboutTheFileWritten) {
  struct Case {
    const char* typed;
    QString filter;
    const char* written;
  };
  const Case cases[] = {
      {"show", kSessionFilter, "show.VRX"},
      {"show.txt", kSessionFilter, "show.VRX"},
      {"show.VRX", kSessionFilter, "show.VRX"},
      {"desk", kConsoleFilter, "desk.TMF"},
      {"desk.VRX", kConsoleFilter, "desk.TMF"},
  };
  const QByteArray old("the file that was there");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const QString written = path(QString::fromLatin1(c.written));
    ASSERT_TRUE(writeFile(written, old));
    dialogs.questions.clear();
    dialogs.proposals.clear();

    dialogs.saveAnswers << qMakePair(path(QString::fromLatin1(c.typed)), c.filter);
    dialogs.questionAnswers << IShellDialogs::kAnswerNo;
    EXPECT_EQ(server->saveAs(nullptr, 0), kDocCancelled);
    EXPECT_EQ(readFile(written), old);
    EXPECT_EQ(dialogs.questions, QStringList{replaceFileText(written)});
    // The dialog comes back with the name that was declined.
    EXPECT_EQ(dialogs.proposals.value(1), written);

    dialogs.saveAnswers << qMakePair(path(QString::fromLatin1(c.typed)), c.filter);
    dialogs.questionAnswers << IShellDialogs::kAnswerYes;
    EXPECT_EQ(server->saveAs(nullptr, 0), kDocSuccess);
    EXPECT_NE(readFile(written), old);
    EXPECT_EQ(server->documentPath(), written);
  }
  // A name whose file does not exist is written without a question.
  dialogs.questions.clear();
  dialogs.saveAnswers << qMakePair(path(QStringLiteral("fresh")), kSessionFilter);
  EXPECT_EQ(server->saveAs(nullptr, 0), kDocSuccess);
  EXPECT_TRUE(dialogs.questions.isEmpty());
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("fresh.VRX"))));
}

// Opening a file as a session or console file whose size is compared with
// the largest its type can be.
class FileSizeTest : public DocumentBaseTest {
 protected:
  void SetUp() override {
    server->updateDocumentStatus(path(QStringLiteral("current.VRX")));
    setValue("kInputFader", "", 3, 456);
    server->setModified(false);
    memory = fingerprint();
  }
  // Opens file with the type of filter: refused, with the size named when
  // kind is given (the peak memory then grows by less than limit, when a
  // limit is given), else as damaged; the document and memory unchanged.
  void refused(const QString& file, const QString& filter, const QString& kind, qint64 limit) {
    dialogs.messages.clear();
    dialogs.openAnswers << qMakePair(file, filter);
    int r;
    qint64 growth;
    {
      NS_TestMemory::PeakGrowth peak;
      r = server->load(nullptr, 0);
      growth = peak.bytes();
    }
    EXPECT_EQ(r, kDocFailed);
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QString reason = kind.isEmpty() ? damagedFileText() : tooLargeText(kind);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("Could not open '%1' for reading: %2").arg(file, reason));
    if (!kind.isEmpty() && limit > 0) {
      EXPECT_GE(growth, 0);
      EXPECT_LT(growth, limit);
    }
    EXPECT_EQ(fingerprint(), memory);
    EXPECT_EQ(server->documentPath(), path(QStringLiteral("current.VRX")));
  }
  QByteArray memory;
};

// A file larger than any of its type can be is refused by its size before
// it is read: at once, without taking its size in memory. A file at the
// largest size is read (and here refused as damaged: it holds zeros).
TEST_F(FileSizeTest, FilesLargerThanTheirTypeCanBeAreRefusedUnread) {
  const qint64 sessionLimit = session->largestSessionSize();
  const qint64 consoleLimit = TMemoryImage(*server).largestSize();
  ASSERT_GT(consoleLimit, 0);
  ASSERT_GT(sessionLimit, consoleLimit);
  const qint64 huge = qint64(2) << 30;
  struct Case {
    const char* name;
    QString filter;
    qint64 size;
    const char* kind;  // null: not refused for its size
    qint64 limit;
  };
  const Case cases[] = {
      {"huge.VRX", kSessionFilter, huge, "session", sessionLimit},
      {"zeros.VRX", kSessionFilter, qint64(200) << 20, "session", sessionLimit},
      {"over.VRX", kSessionFilter, sessionLimit + 1, "session", sessionLimit},
      {"most.VRX", kSessionFilter, sessionLimit, nullptr, sessionLimit},
      {"huge.TMF", kConsoleFilter, huge, "console file", consoleLimit},
      {"over.TMF", kConsoleFilter, consoleLimit + 1, "console file", consoleLimit},
      {"most.TMF", kConsoleFilter, consoleLimit, nullptr, consoleLimit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = path(QString::fromLatin1(c.name));
    ASSERT_TRUE(NS_TestMemory::makeSparseFile(file, c.size));
    refused(file, c.filter, c.kind ? QString::fromLatin1(c.kind) : QString(), c.limit);
    QFile::remove(file);
  }
}

// A device without an end is read only until it passes the limit.
TEST_F(FileSizeTest, ADeviceWithoutEndIsRefusedAtTheLimit) {
  const QString zero = QStringLiteral("/dev/zero");
  if (!QFile::exists(zero)) GTEST_SKIP() << "no /dev/zero";
  refused(zero, kSessionFilter, QStringLiteral("session"), -1);
}

TEST_F(DocumentBaseTest, UnreadableFileIsReportedAndChangesNothing) {
  server->updateDocumentStatus(path(QStringLiteral("current.VRX")));
  dialogs.openAnswers << qMakePair(path(QStringLiteral("none.VRX")), kSessionFilter);
  EXPECT_EQ(server->load(nullptr, 0), kDocCancelled);
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].text.startsWith(
      QStringLiteral("Could not open '%1' for reading: ").arg(path(QStringLiteral("none.VRX")))));
  EXPECT_EQ(server->documentPath(), path(QStringLiteral("current.VRX")));
}

}  // namespace
