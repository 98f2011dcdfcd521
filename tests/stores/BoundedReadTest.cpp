#include "stores/BoundedRead.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <QFile>
#include <thread>
#include <vector>

namespace {

// A pipe whose writer thread writes count bytes and closes its end. Both ends
// block, so a reader sees every byte and then the end, however the threads
// are scheduled; a reader that stops early and closes its end ends the writer
// with a refused write, never with a signal.
class FedPipe {
 public:
  explicit FedPipe(qint64 count) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    m_read = fds[0];
    const int writeEnd = fds[1];
    m_writer = std::thread([writeEnd, count] {
      sigset_t pipeSignal;
      sigemptyset(&pipeSignal);
      sigaddset(&pipeSignal, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
      std::vector<char> block(4096);
      for (qint64 sent = 0; sent < count;) {
        for (size_t i = 0; i < block.size(); ++i) block[i] = char((sent + qint64(i)) * 7);
        const ssize_t n = ::write(writeEnd, block.data(), size_t(qMin<qint64>(4096, count - sent)));
        if (n <= 0) break;
        sent += n;
      }
      ::close(writeEnd);
    });
  }
  ~FedPipe() {
    file.close();
    if (m_read >= 0 && !m_opened) ::close(m_read);
    if (m_writer.joinable()) m_writer.join();
  }
  // The reading end as an opened file; false when no pipe was made.
  bool open() {
    m_opened = m_read >= 0 && file.open(m_read, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    return m_opened;
  }
  QFile file;

 private:
  int m_read = -1;
  bool m_opened = false;
  std::thread m_writer;
};

// A device without a size is read in steps up to its end and refused as soon
// as it passes the limit, with nothing kept and the bytes beyond the limit's
// first left unread.
TEST(BoundedRead, ADeviceWithoutEndIsRefusedAtTheLimit) {
  const qint64 limit = 200 * 1000;  // several read steps
  struct Case {
    qint64 written;
    bool read;
  };
  const Case cases[] = {
      {0, true}, {1, true}, {limit, true}, {limit + 1, false}, {8 * limit, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    FedPipe pipe(c.written);
    ASSERT_TRUE(pipe.open());
    ASSERT_TRUE(pipe.file.isSequential());
    QByteArray out("left over");
    bool tooLarge = !c.read;
    EXPECT_EQ(readAtMost(&pipe.file, limit, out, &tooLarge), c.read);
    EXPECT_EQ(tooLarge, !c.read);
    if (c.read) {
      ASSERT_EQ(out.size(), c.written);
      for (qint64 i = 0; i < c.written; i += 997) ASSERT_EQ(out.at(int(i)), char(i * 7)) << i;
    } else {
      EXPECT_TRUE(out.isEmpty());
      EXPECT_EQ(pipe.file.readAll().size(), c.written - limit - 1);
    }
  }
}

// A file that reports no size (as those of /proc) is read in steps too: whole
// under the limit, refused above it.
TEST(BoundedRead, AFileThatReportsNoSizeIsReadUpToTheLimit) {
  QFile file(QStringLiteral("/proc/self/status"));
  if (!file.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no /proc/self/status";
  ASSERT_FALSE(file.isSequential());
  ASSERT_EQ(file.size(), 0);
  QByteArray out;
  bool tooLarge = false;
  EXPECT_FALSE(readAtMost(&file, 16, out, &tooLarge));
  EXPECT_TRUE(tooLarge);
  EXPECT_TRUE(out.isEmpty());
  ASSERT_TRUE(file.seek(0));
  EXPECT_TRUE(readAtMost(&file, 1 << 20, out, &tooLarge));
  EXPECT_FALSE(tooLarge);
  EXPECT_TRUE(out.startsWith("Name:")) << out.left(40).toStdString();
}

}  // namespace
