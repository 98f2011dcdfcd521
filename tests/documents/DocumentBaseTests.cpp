// The document base: file types, the question about unsaved changes, saving
// through a temporary file and refusing files that are not good.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QFile>

#include "tests/documents/DocumentFixture.h"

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
