#pragma once
// The synchronisation task: copies console memory between the editor and the
// console with bulk dumps in either direction, with the prologue and
// epilogue of single parameters around a full synchronisation.
#include <QList>
#include <QPair>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "server/MemAPIBasic.h"

class TConsoleProtocol;
class TBulkCategoryTable;
struct TLibraryInfo;
class IMPClientProgressHandler;

struct TSyncListRow {
  short element;
  short param;    // -1: all parameters
  short channel;  // -1: all channels
};
// The prologue (55 rows) and the epilogue (27 rows).
extern const TSyncListRow kSyncPrologue[55];
extern const TSyncListRow kSyncEpilogue[27];

class TBulkTaskThread {
 public:
  enum EFlags { kFromConsole = 1, kAllLibs = 2, kTerminate = 4, kCancelled = 8 };
  TBulkTaskThread(TConsoleProtocol* protocol, IMPClientProgressHandler* handler, unsigned flags,
                  TSelectiveDesc* desc);
  ~TBulkTaskThread();
  void start();
  void join();
  void run();
  // Reports done, total and the status text to the progress handler.
  void updateTimer();
  // Ends the task early: 1223 cancels, any other non-zero code becomes the result.
  bool terminate(int code);

  int result() const { return m_result.load(); }
  bool fromConsole() const { return m_flags & kFromConsole; }
  bool stopped() const { return m_cancel.load() || m_terminate.load() || m_result.load() != 0; }
  void addTotal(int n);
  void addDone(int n);
  int done() const;
  int total() const;
  void setStatus(const QString& text);
  // An entry of this kind (category name) was received whole and refused.
  void recordRefused(const QString& kind);
  QList<QPair<QString, int>> refused() const;
  // Wakes the task waiting out a held answer (a chunk discarded it).
  void nudge();

 private:
  bool runEntry(TBulkCategoryTable* table, int categoryIndex, int rowIndex, int index, int pass,
                unsigned char* buffer, int bufferSize);
  void sleepMs(int ms);
  // After the answer of a guarded entry came whole: waits until it stayed
  // quiet and applies it; 0, 1460 when another chunk discarded it, 1223
  // when the task stopped meanwhile.
  int awaitHeld(TLibraryInfo* category, int local, int wire);

  TConsoleProtocol* m_protocol;
  IMPClientProgressHandler* m_handler;
  const unsigned m_flags;
  TSelectiveDesc* m_desc;  // owned
  std::thread m_thread;
  std::atomic<bool> m_cancel{false};
  std::atomic<bool> m_terminate{false};
  std::atomic<int> m_result{0};
  mutable std::recursive_mutex m_mutex;  // done, total, status
  int m_done = 0;
  int m_total = 0;
  QString m_status;
  QList<QPair<QString, int>> m_refused;
  std::mutex m_sleepMutex;
  std::condition_variable m_sleepCv;
  bool m_nudged = false;  // under m_sleepMutex
};
