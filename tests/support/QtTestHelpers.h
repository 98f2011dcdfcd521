#pragma once
// Small helpers for tests of Qt code: readable QString values in failure
// messages, and a trap that collects Qt warnings while it is alive.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Collects warnings and critical messages while alive.
struct WarningTrap {
  static QStringList& list() {
    static QStringList l;
    return l;
  }
  static void handler(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtWarningMsg || type == QtCriticalMsg) list() << msg;
  }
  WarningTrap() {
    list().clear();
    previous = qInstallMessageHandler(&WarningTrap::handler);
  }
  ~WarningTrap() { qInstallMessageHandler(previous); }
  QtMessageHandler previous;
};
