#pragma once
// The memory task: a worker thread that turns change flags into observer
// alerts and parameter-change messages. The element a write touched is
// processed at once on the writing thread; the task then scans every element
// twice so that what link rules changed elsewhere is handled too.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "server/Observer.h"

class MemAPITask : public TMemProxyBasic {
 public:
  MemAPITask();
  ~MemAPITask() override;

  void assignServer(TMemAPIBasic* server, int) override { m_server = server; }
  void process(const UINT8*, int, UInt32) override {}

  void start();
  // Sets the stop flag, wakes the thread and joins it.
  void stop();
  void wake();
  bool isRunning() const { return m_thread.joinable(); }
  bool stopRequested() const { return m_stop.load(); }

  void processSingleElement(int element);
  bool alertProxy(int element, int param, int channel);

  // Completed scans (two passes each); lets tests wait for an idle task.
  unsigned scanCount() const { return m_scans.load(); }
  // One idle pass over all elements on the calling thread (benchmarks).
  void scanOnce();

 private:
  void run();
  // One ascending pass over the elements.
  void scanPass();

  std::thread m_thread;
  std::mutex m_waitMutex;
  std::condition_variable m_wait;
  std::atomic<bool> m_stop{false};
  bool m_wakeFlag = false;  // guarded by m_waitMutex
  std::atomic<unsigned> m_scans{0};
};
