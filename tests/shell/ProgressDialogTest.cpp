// The shell's synchronisation progress dialog: reports from the task thread
// reach the GUI thread coalesced, and cancelling reaches the abort hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <thread>

#include "server/Marshall.h"
#include "shell/ProgressDialog.h"
#include "shell/dialogs/synchronization.h"

namespace {

TEST(ShellConcurrency, ProgressReportsFromTheTaskThreadCoalesce) {
  QList<int> aborts;
  PrivateIMPClientProgressHandler dialog(nullptr, QStringLiteral("Tamarin - Synchronization..."),
                                         [&aborts](int code) { aborts << code; });
  std::thread task([&] {
    const QString a = QStringLiteral("Gate Library"), b = QStringLiteral("Comp Library");
    dialog.MPProgress(nullptr, 3, 10, &a);
    dialog.MPProgress(nullptr, 4, 10, &b);
  });
  task.join();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(dialog.shownReports(), 1);
  EXPECT_EQ(dialog.value(), 4);
  EXPECT_EQ(dialog.labelShown(), QStringLiteral("Comp Library"));
  EXPECT_TRUE(aborts.isEmpty());
  // An abort of the task and the user's cancel reach the abort hook.
  dialog.MPAbort(nullptr, 1460);
  QPushButton* cancel = dialog.findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  EXPECT_EQ(aborts, QList<int>({1460, 1223}));
}

// The progress dialog follows the synchronisation dialog on screen in the
// same size of text, set in pixels (the desktop's font would be larger and
// follow the screen's dpi).
TEST(ProgressDialogLook, ItsTextsTakeTheSynchronisationDialogsSize) {
  synchronization ask;
  const int size = ask.font().pixelSize();
  ASSERT_GT(size, 0);
  PrivateIMPClientProgressHandler dialog(nullptr, QStringLiteral("Tamarin - Synchronization..."),
                                         {});
  dialog.setLabelText(QStringLiteral("Gate Library"));
  QLabel* label = dialog.findChild<QLabel*>();
  QPushButton* cancel = dialog.findChild<QPushButton*>();
  ASSERT_NE(label, nullptr);
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(label->font().pixelSize(), size);
  EXPECT_EQ(cancel->font().pixelSize(), size);
}

// A report still on its way when the user cancels is not shown: showing it
// would bring the cancelled modal dialog back on screen. Cancelled by the
// button (the abort hook is told at once) or by cancel() (told when the
// report comes).
TEST(ShellConcurrency, AReportAfterCancelLeavesTheDialogClosed) {
  for (bool byButton : {true, false}) {
    SCOPED_TRACE(byButton ? "button" : "cancel()");
    QList<int> aborts;
    PrivateIMPClientProgressHandler dialog(nullptr, QStringLiteral("Tamarin - Synchronization..."),
                                           [&aborts](int code) { aborts << code; });
    // Long enough shown that a report would show it again at once.
    dialog.setMinimumDuration(0);
    dialog.show();
    const QString text = QStringLiteral("Control Collection");
    std::thread first([&] { dialog.MPProgress(nullptr, 3, 10, &text); });
    first.join();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(dialog.shownReports(), 1);
    std::thread late([&] { dialog.MPProgress(nullptr, 4, 10, &text); });
    late.join();
    QPushButton* cancel = dialog.findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    if (byButton)
      cancel->click();
    else
      dialog.cancel();
    ASSERT_FALSE(dialog.isVisible());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.shownReports(), 1);
    EXPECT_EQ(aborts, QList<int>({1223}));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Kept to the end of the process as the other fixtures keep theirs.
  new QApplication(argc, argv);
  CAppServer::Instance();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
