// The document base: file types, the question about unsaved changes, saving
// through a temporary file and refusing files that are not good.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>

#include "tests/documents/DocumentFixture.h"
#include "tests/support/NotAFile.h"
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
      {"show", kSessionFilter, "show.VRX"},     {"show.txt", kSessionFilter, "show.VRX"},
      {"show.VRX", kSessionFilter, "show.VRX"}, {"desk", kConsoleFilter, "desk.TMF"},
      {"desk.VRX", kConsoleFilter, "desk.TMF"}, {"show.vrx", kSessionFilter, "show.vrx"},
      {"desk.tmf", kConsoleFilter, "desk.tmf"},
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
  // Opens file with the type of filter: refused with reason (the peak
  // memory then grows by less than limit, when a limit is given); the
  // document and memory unchanged. A reason that starts with the session's
  // refusal is the message's whole text.
  void refused(const QString& file, const QString& filter, const QString& reason, qint64 limit,
               int result = kDocFailed) {
    dialogs.messages.clear();
    dialogs.openAnswers << qMakePair(file, filter);
    int r;
    qint64 growth;
    {
      NS_TestMemory::PeakGrowth peak;
      r = server->load(nullptr, 0);
      growth = peak.bytes();
    }
    EXPECT_EQ(r, result);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text,
              reason.startsWith(QStringLiteral("Load operation"))
                  ? reason
                  : QStringLiteral("Could not open '%1' for reading: %2").arg(file, reason));
    if (limit > 0) {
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
    refused(file, c.filter, c.kind ? tooLargeText(QString::fromLatin1(c.kind)) : damagedFileText(),
            c.kind ? c.limit : -1);
    QFile::remove(file);
  }
}

// What is not a regular file is refused at once, unread, without waiting
// for a writer of a named pipe or reading a device without end.
TEST_F(FileSizeTest, WhatIsNotAFileIsRefusedAtOnce) {
  NS_TestFiles::FeedingFifo fifo(path(QStringLiteral("fifo.VRX")));
  ASSERT_TRUE(fifo.made());
  ASSERT_TRUE(NS_TestFiles::makeSocketFile(path(QStringLiteral("socket.VRX"))));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.VRX")));
  struct Case {
    QString file;
    const char* reason;
  };
  const Case cases[] = {
      {path(QStringLiteral("fifo.VRX")), "It is a named pipe, not a file."},
      {path(QStringLiteral("socket.VRX")), "It is a socket, not a file."},
      {path(QStringLiteral("folder.VRX")), "It is a folder, not a file."},
      {QStringLiteral("/dev/zero"), "It is a device, not a file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    refused(c.file, kSessionFilter, QString::fromLatin1(c.reason), -1, kDocCancelled);
  }
  // The pipe was never opened waiting for a writer.
  EXPECT_FALSE(fifo.fed());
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

// Saves the present document as file (through a name the mended and the
// old naming agree on, then renamed), as the given type.
void saveAsFile(DocumentFixture& f, const QString& file, const QString& filter) {
  const QString written =
      f.path(QStringLiteral("written") + (filter == DocumentFixture::kSessionFilter
                                              ? QStringLiteral(".VRX")
                                              : QStringLiteral(".TMF")));
  f.dialogs.saveAnswers << qMakePair(written, filter);
  ASSERT_EQ(f.server->saveAs(nullptr, 0), kDocSuccess);
  QFile::remove(file);
  ASSERT_TRUE(QFile::rename(written, file));
}

// A file named as another of the dialog's types is refused naming its kind
// (what it holds, or else its name's) and where it opens, never read as the
// chosen type and called damaged; under its own type it opens.
TEST_F(FileSizeTest, AFileNamedAsAnotherTypeIsRefusedByItsKind) {
  saveAsFile(*this, path(QStringLiteral("cons.TMF")), kConsoleFilter);
  saveAsFile(*this, path(QStringLiteral("cons.tmf")), kConsoleFilter);
  saveAsFile(*this, path(QStringLiteral("show.VRX")), kSessionFilter);
  // A session of the other name beside it does not change the refusal.
  saveAsFile(*this, path(QStringLiteral("both.TMF")), kConsoleFilter);
  saveAsFile(*this, path(QStringLiteral("both.VRX")), kSessionFilter);
  server->updateDocumentStatus(path(QStringLiteral("current.VRX")));
  struct Case {
    const char* name;
    QString filter;
    const char* reason;
  };
  // A file that holds no kind is told by its name.
  ASSERT_TRUE(writeFile(path(QStringLiteral("text.TMF")), QByteArray("not a console file")));
  const QString refusal = QStringLiteral(
      "Load operation not complete due to an error.\n\nDifferent Kinds of Data! '%1' is %2: open "
      "it with File > Open Session..., Files of type %3.");
  const Case cases[] = {
      {"cons.TMF", kSessionFilter, "a console file"},
      {"cons.tmf", kSessionFilter, "a console file"},
      {"both.TMF", kSessionFilter, "a console file"},
      {"show.VRX", kConsoleFilter, "a session"},
      {"text.TMF", kSessionFilter, "a console file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QString::fromLatin1(c.name);
    refused(path(name), c.filter,
            refusal.arg(name, QString::fromLatin1(c.reason),
                        c.filter == kSessionFilter ? QStringLiteral("Console File")
                                                   : QStringLiteral("Editor File")),
            -1);
  }
  for (const char* name : {"cons.TMF", "cons.tmf"}) {
    dialogs.openAnswers << qMakePair(path(QString::fromLatin1(name)), kConsoleFilter);
    EXPECT_EQ(server->load(nullptr, 0), kDocSuccess);
    EXPECT_EQ(server->documentPath(), path(QString::fromLatin1(name)));
  }
}

// The file picked is the file read, and Save writes the file that was read,
// whatever the case of its extension.
TEST_F(DocumentBaseTest, TheFilePickedIsTheFileReadAndSaved) {
  const QString lower = path(QStringLiteral("lower.vrx"));
  setValue("kInputFader", "", 2, 111);
  saveAsFile(*this, lower, kSessionFilter);
  setValue("kInputFader", "", 2, 0);
  server->setModified(false);

  // Only lower.vrx: it opens, and Save writes it, not a new lower.VRX.
  dialogs.openAnswers << qMakePair(lower, kSessionFilter);
  ASSERT_EQ(server->load(nullptr, 0), kDocSuccess);
  EXPECT_EQ(value("kInputFader", "", 2), 111);
  EXPECT_EQ(server->documentPath(), lower);
  const QByteArray before = readFile(lower);
  setValue("kInputFader", "", 2, 222);
  server->setModified(true);
  dialogs.proposals.clear();
  ASSERT_EQ(server->save(nullptr, 0), kDocSuccess);
  EXPECT_TRUE(dialogs.proposals.isEmpty());
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("lower.VRX"))));
  EXPECT_NE(readFile(lower), before);
  setValue("kInputFader", "", 2, 0);
  server->setModified(false);
  dialogs.openAnswers << qMakePair(lower, kSessionFilter);
  ASSERT_EQ(server->load(nullptr, 0), kDocSuccess);
  EXPECT_EQ(value("kInputFader", "", 2), 222);

  // pick.vrx and pick.VRX: each opens as itself.
  setValue("kInputFader", "", 2, 333);
  saveAsFile(*this, path(QStringLiteral("pick.vrx")), kSessionFilter);
  setValue("kInputFader", "", 2, 444);
  saveAsFile(*this, path(QStringLiteral("pick.VRX")), kSessionFilter);
  const QByteArray upper = readFile(path(QStringLiteral("pick.VRX")));
  const struct {
    const char* name;
    int fader;
  } picks[] = {{"pick.vrx", 333}, {"pick.VRX", 444}};
  for (const auto& p : picks) {
    SCOPED_TRACE(p.name);
    setValue("kInputFader", "", 2, 0);
    server->setModified(false);
    dialogs.openAnswers << qMakePair(path(QString::fromLatin1(p.name)), kSessionFilter);
    ASSERT_EQ(server->load(nullptr, 0), kDocSuccess);
    EXPECT_EQ(value("kInputFader", "", 2), p.fader);
    EXPECT_EQ(server->documentPath(), path(QString::fromLatin1(p.name)));
  }
  // Saving pick.VRX's document leaves pick.vrx as it was.
  const QByteArray lowerPick = readFile(path(QStringLiteral("pick.vrx")));
  setValue("kInputFader", "", 2, 555);
  server->setModified(true);
  ASSERT_EQ(server->save(nullptr, 0), kDocSuccess);
  EXPECT_EQ(readFile(path(QStringLiteral("pick.vrx"))), lowerPick);
  EXPECT_NE(readFile(path(QStringLiteral("pick.VRX"))), upper);

  // A session under a name of no type opens; Save then asks for a file
  // rather than write show.VRX beside it.
  saveAsFile(*this, path(QStringLiteral("show.txt")), kSessionFilter);
  dialogs.proposals.clear();
  dialogs.openAnswers << qMakePair(path(QStringLiteral("show.txt")), kSessionFilter);
  ASSERT_EQ(server->load(nullptr, 0), kDocSuccess);
  server->setModified(true);
  EXPECT_EQ(server->save(nullptr, 0), kDocCancelled);  // no answer given
  EXPECT_EQ(dialogs.proposals, QStringList{path(QStringLiteral("show.VRX"))});
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("show.VRX"))));
}

}  // namespace
