// The editor as users start it (app/EditorComposition.h), timed on the
// offscreen platform:
//
//   bench_app                run every measurement below and print a table
//   bench_app --first-paint  start the editor, print a line once the default
//                            Layer window has painted, quit
//
// (a) start-up: a driver forks this program with --first-paint and times from
//     the fork to the marker line on its output, as a user waits for the
//     window; each run in a fresh HOME, then runs in one warm HOME;
// (b) resident memory with every Windows-menu window open;
// (c) a full synchronisation from the console simulator paced at the wire's
//     rate (31,250 baud, 3,125 bytes a second) with every Windows-menu window
//     open: the GUI thread's steps (event-loop wake-up to going idle), and the
//     time from the last message to the last repaint.
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/EditorApp.h"
#include "app/EditorComposition.h"
#include "midi/MidiTransport.h"
#include "protocol/SysExProtocol.h"
#include "server/MemAPI.h"
#include "shell/EditorMdiArea.h"
#include "shell/ForeignWindowWrapper.h"
#include "shell/windows/EditorWindowFactory.h"
#include "shell/windows/WindowManager.h"
#include "tests/support/ConsoleSimulator.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/VirtualMidi.h"

namespace {

using Clock = std::chrono::steady_clock;
const char kMarker[] = "FIRST-PAINT";

double msSince(Clock::time_point t0, Clock::time_point t1) {
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// True when w is the default Layer window or inside it.
bool inLayerWindow(QObject* o) {
  static const QString name = NS_EditorIdentifiers::objectName(eEditorMixerLayer);
  for (; o; o = o->parent())
    if (o->objectName() == name) return true;
  return false;
}

// ------------------------------------------------------------ first paint

class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!m_seen && e->type() == QEvent::Paint && inLayerWindow(o)) {
      m_seen = true;
      // Once the whole paint pass (and its flush) is over.
      QTimer::singleShot(0, [] {
        // The process's processor time so far (from its exec), beside the marker:
        // on a loaded machine the wall time waits for the cores as well.
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        const double cpuMs = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0 +
                             (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
        std::printf("%s %.1f\n", kMarker, cpuMs);
        std::fflush(stdout);
        QCoreApplication::quit();
      });
    }
    return false;
  }

 private:
  bool m_seen = false;
};

int runFirstPaint(int argc, char** argv) {
  QApplication app(argc, argv);
  FirstPaint watcher;
  app.installEventFilter(&watcher);
  return runComposedEditor();
}

struct StartUp {
  double wallMs = -1;  // from the fork to the marker line
  double cpuMs = -1;   // the child's processor time up to its marker
};

// Forks this program with --first-paint and HOME set; its time to the marker
// line (negative on failure).
StartUp timeFirstPaint(const char* self, const QString& home) {
  int pipeFds[2];
  StartUp out;
  if (pipe(pipeFds) != 0) return out;
  const Clock::time_point t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    const QByteArray h = home.toLocal8Bit();
    setenv("HOME", h.constData(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CACHE_HOME");
    unsetenv("XDG_DATA_HOME");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    execl(self, "bench_app", "--first-paint", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    return out;
  }
  std::string line;
  char c;
  while (read(pipeFds[0], &c, 1) == 1) {
    if (c != '\n') {
      line += c;
      continue;
    }
    if (line.rfind(kMarker, 0) == 0) {
      out.wallMs = msSince(t0, Clock::now());
      out.cpuMs = std::atof(line.c_str() + std::strlen(kMarker));
      break;
    }
    line.clear();
  }
  // The rest of its output, until it ends.
  while (read(pipeFds[0], &c, 1) == 1) {
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return out;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, size_t(p * double(v.size())));
  return v[i];
}

void report(const char* what, const std::vector<StartUp>& runs) {
  std::vector<double> wall, cpu;
  for (const StartUp& r : runs) {
    wall.push_back(r.wallMs);
    cpu.push_back(r.cpuMs);
  }
  std::printf(
      "start-up to the Layer window's first paint, %s: wall median %.0f ms, max %.0f ms;"
      " processor time median %.0f ms (%zu runs)\n",
      what, median(wall), *std::max_element(wall.begin(), wall.end()), median(cpu), runs.size());
}

void measureStartUp(const char* self) {
  const int kRuns = 7;
  std::vector<StartUp> fresh, warm;
  for (int i = 0; i < kRuns; ++i) {
    QTemporaryDir home;
    fresh.push_back(timeFirstPaint(self, home.path()));
  }
  QTemporaryDir warmHome;
  timeFirstPaint(self, warmHome.path());  // the first run fills the home
  for (int i = 0; i < kRuns; ++i) warm.push_back(timeFirstPaint(self, warmHome.path()));
  report("fresh HOME", fresh);
  report("warm HOME", warm);
}

// ------------------------------------------------- windows and synchronisation

long residentKiB() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

void settle() {
  for (int i = 0; i < 8; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

// The entries of a menu that open windows, as actions.
QList<QAction*> windowEntries(QMenu* menu) {
  static const QSet<QString> kCommands = {QStringLiteral("Close"), QStringLiteral("Close All"),
                                          QStringLiteral("Tile"), QStringLiteral("Cascade")};
  QList<QAction*> out;
  emit menu->aboutToShow();
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || kCommands.contains(a->text())) continue;
    if (a->menu())
      out << windowEntries(a->menu());
    else
      out << a;
  }
  return out;
}

// Times of the GUI thread's steps and of its paints.
class StepClock : public QObject {
 public:
  void start() {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(qApp->thread());
    m_connections << connect(d, &QAbstractEventDispatcher::awake, [this] {
      if (!m_awake) {
        m_awake = true;
        m_wake = Clock::now();
      }
    });
    m_connections << connect(d, &QAbstractEventDispatcher::aboutToBlock, [this] {
      if (!m_awake) return;
      m_awake = false;
      steps.push_back(msSince(m_wake, Clock::now()));
    });
    qApp->installEventFilter(this);
  }
  void stop() {
    for (const auto& c : m_connections) disconnect(c);
    qApp->removeEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) lastPaint = Clock::now();
    return false;
  }
  std::vector<double> steps;
  Clock::time_point lastPaint;

 private:
  QList<QMetaObject::Connection> m_connections;
  bool m_awake = false;
  Clock::time_point m_wake;
};

void measureWindowsAndSynchronisation() {
  VirtualMidiEnvironment env;
  ConsoleSimulator sim;
  const vireo::pmidi::Endpoint source = env.backend().addSource("Tamarin", "Port1");
  QMutex assemblyMutex;
  QByteArray assembly;
  env.backend().addDestination("Tamarin", "Port1", [&](const std::uint8_t* bytes, int length) {
    QList<QByteArray> complete;
    {
      QMutexLocker lock(&assemblyMutex);
      for (int i = 0; i < length; ++i) {
        const std::uint8_t c = bytes[i];
        if (c == 0xF0) {
          assembly = QByteArray(1, char(c));
        } else if (!assembly.isEmpty()) {
          assembly.append(char(c));
          if (c == 0xF7) {
            complete << assembly;
            assembly.clear();
          }
        }
      }
    }
    for (const QByteArray& m : complete) sim.receive(m);
  });
  // The console's messages leave at the wire's rate when paced: each byte
  // takes 320 µs (ten bits at 31,250 baud).
  std::atomic<bool> paced{false};
  Clock::time_point wireFree = Clock::now();
  std::atomic<long long> lastMessageNs{0};
  std::atomic<bool> recordLast{false};
  sim.setSink([&](const QByteArray& m) {
    if (paced.load()) {
      wireFree = std::max(wireFree, Clock::now()) + std::chrono::microseconds(320) * m.size();
      std::this_thread::sleep_until(wireFree);
    }
    env.backend().inject(source, reinterpret_cast<const std::uint8_t*>(m.constData()), m.size());
    if (recordLast.load()) lastMessageNs.store(Clock::now().time_since_epoch().count());
  });

  TComposedEditor editor;
  editor.start();
  TEditorApplication& application = editor.application();
  TMemAPI* server = application.server();
  QList<QUuid> inputs, outputs;
  application.midi().portSelection()->qUuids(0, inputs);
  application.midi().portSelection()->qUuids(1, outputs);
  if (inputs.isEmpty() || outputs.isEmpty()) {
    std::printf("no virtual port pair\n");
    return;
  }
  application.midi().adapter()->selectPorts(inputs[0], outputs[0]);
  sim.sendHeartbeat();
  QTimer heartbeat;
  QObject::connect(&heartbeat, &QTimer::timeout, [&] { sim.sendHeartbeat(); });
  heartbeat.start(500);
  if (!waitFor([&] { return server->consolePresent(); })) {
    std::printf("the console did not come online\n");
    return;
  }
  settle();

  // (b) every Windows-menu window open.
  QMenu* windowsMenu = nullptr;
  for (QAction* a : application.mainWindow()->menuBar()->actions())
    if (a->text() == QLatin1String("&Windows")) windowsMenu = a->menu();
  if (!windowsMenu) {
    std::printf("no Windows menu\n");
    return;
  }
  const long before = residentKiB();
  int opened = 0;
  for (QAction* a : windowEntries(windowsMenu)) {
    a->trigger();
    settle();
    ++opened;
  }
  settle();
  const long after = residentKiB();
  std::printf(
      "resident memory: %.0f MB with the main window, %.0f MB with all %d Windows-menu "
      "entries opened\n",
      before / 1024.0, after / 1024.0, opened);

  // (c) the console takes the editor's memory unpaced; then the editor's
  // values change, so the paced synchronisation back changes every window.
  TConsoleProtocol* protocol = TConsoleProtocol::of(server);
  if (protocol->spawnSyncJob(true, true, nullptr) != 0) std::printf("first transfer failed\n");
  settle();
  for (int channel = 0; channel < 16; ++channel)
    server->setIndParam(27, 0, channel, server->getIndParamMin(27, 0, channel) + channel + 1,
                        server->dirtyAllFlags(), ePostNone);
  for (unsigned e = 128; e <= 257; ++e)
    if (server->getNumParams(e) > 0)
      server->setIndParam(int(e), 0, 0, server->getIndParamMax(e, 0, 0), server->dirtyAllFlags(),
                          ePostNone);
  settle();
  const long long bytesBefore = sim.bytesSent();
  paced.store(true);
  recordLast.store(true);
  StepClock clock;
  clock.start();
  const Clock::time_point t0 = Clock::now();
  const int result = protocol->spawnSyncJob(false, true, nullptr);
  const Clock::time_point t1 = Clock::now();
  recordLast.store(false);
  heartbeat.stop();
  // The windows settle after the last message; a second of quiet follows.
  QElapsedTimer quiet;
  quiet.start();
  while (quiet.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  clock.stop();
  paced.store(false);
  const Clock::time_point lastMessage{Clock::duration(lastMessageNs.load())};
  const double settled = clock.lastPaint > lastMessage ? msSince(lastMessage, clock.lastPaint) : 0;
  const double quietAtEnd = msSince(clock.lastPaint, Clock::now());
  std::printf(
      "paced synchronisation from the console: result %d, %.1f s, %lld bytes from the "
      "console\n",
      result, msSince(t0, t1) / 1000.0, sim.bytesSent() - bytesBefore);
  std::printf("GUI-thread steps: %zu, longest %.2f ms, 99th percentile %.2f ms, median %.3f ms\n",
              clock.steps.size(), *std::max_element(clock.steps.begin(), clock.steps.end()),
              percentile(clock.steps, 0.99), median(clock.steps));
  std::printf("last repaint %.1f ms after the last message; no repaint in the %.0f ms after it\n",
              settled, quietAtEnd);
  editor.shutdown();
  sim.stop();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--first-paint") == 0) return runFirstPaint(argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // This very program, however it was found.
  measureStartUp("/proc/self/exe");
  QApplication app(argc, argv);
  measureWindowsAndSynchronisation();
  return 0;
}
