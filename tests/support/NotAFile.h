#pragma once
// Paths that hold no regular file, for the tests that open them: a named
// pipe with a writer that releases a reader waiting for one (so that a test
// of a reader that waits fails rather than hangs), and a socket.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace NS_TestFiles {

// A named pipe at path while it lives. A writer thread looks for a reader
// and, when one has the pipe open, writes a few bytes and closes it once,
// so a reader never waits for ever.
class FeedingFifo {
 public:
  explicit FeedingFifo(const QString& path) : m_path(QFile::encodeName(path)) {
    m_made = ::mkfifo(m_path.constData(), 0600) == 0;
    if (!m_made) return;
    // A standard thread: its join orders the writer's last use of the path
    // before the path's release, as the thread checker sees it.
    m_writer = std::thread([this] {
      while (!m_stop.load()) {
        const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          const char bytes[] = "not a document";
          [[maybe_unused]] const ssize_t n = ::write(fd, bytes, sizeof bytes);
          ::close(fd);
          m_fed.store(true);
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~FeedingFifo() {
    m_stop.store(true);
    if (m_writer.joinable()) m_writer.join();
    if (m_made) ::unlink(m_path.constData());
  }
  bool made() const { return m_made; }
  // Whether a reader had the pipe open long enough to be fed.
  bool fed() const { return m_fed.load(); }

 private:
  QByteArray m_path;
  bool m_made = false;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_fed{false};
  std::thread m_writer;
};

// Leaves a bound local socket's file at path; false when it cannot.
inline bool makeSocketFile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  sockaddr_un address{};
  if (name.size() >= int(sizeof address.sun_path)) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

}  // namespace NS_TestFiles
