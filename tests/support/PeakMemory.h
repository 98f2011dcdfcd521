#pragma once
// The process's resident memory as Linux reports it, to show that a step
// does not take a file's size in memory.
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace NS_TestMemory {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when unknown.
inline qint64 statusKiB(const char* field) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray key = QByteArray(field) + ':';
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

// Measures how far the peak resident size rises above the present resident
// size while it lives. Where the peak cannot be reset, the rise is measured
// from the peak before.
class PeakGrowth {
 public:
  PeakGrowth() {
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    const bool wasReset = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
    reset.close();
    m_start = statusKiB(wasReset ? "VmRSS" : "VmHWM");
  }
  // Bytes the peak rose by; -1 when unknown.
  qint64 bytes() const {
    const qint64 peak = statusKiB("VmHWM");
    return peak < 0 || m_start < 0 ? -1 : qMax<qint64>(0, peak - m_start) * 1024;
  }

 private:
  qint64 m_start = -1;
};

// Makes a file of size bytes that holds no data blocks (reads as zeros).
inline bool makeSparseFile(const QString& path, qint64 size) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(size);
}

}  // namespace NS_TestMemory
