// The editor executable started as a process on a display it cannot reach,
// or on a platform that cannot start: a plain message and status 2, never
// Qt's abort. The child's environment is
// made here whole, so the tests do not depend on the X server or Qt platform
// of the machine that runs them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

QString editorPath() {
  const QString fromCtest = qEnvironmentVariable("VIREO_EDITOR");
  if (!fromCtest.isEmpty()) return fromCtest;
  // Started by hand: the editor of the same build tree (tests/app/ -> app/).
  const QFileInfo self(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
  return QDir(self.absolutePath()).filePath(QStringLiteral("../../app/vireo-editor"));
}

// An X display number that no server listens on: neither its socket file nor
// its abstract socket exists.
QString unservedDisplay() {
  QFile sockets(QStringLiteral("/proc/net/unix"));
  const QByteArray listed = sockets.open(QIODevice::ReadOnly) ? sockets.readAll() : QByteArray();
  for (int n = 4711;; ++n) {
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
    if (!QFile::exists(socket) && !listed.contains((socket + QLatin1Char('\n')).toLatin1()))
      return QStringLiteral(":%1").arg(n);
  }
}

struct StartCase {
  const char* name;
  const char* platform;  // QT_QPA_PLATFORM of the child, or null for none
  bool display;          // whether DISPLAY names the unserved display
  const char* message;   // what stderr says; %1 is the display
  const char* absent;    // what it must not say
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class EditorStart : public testing::TestWithParam<StartCase> {};

TEST_P(EditorStart, EndsWithAMessageAndStatusTwo) {
  const StartCase& c = GetParam();
  const QString display = unservedDisplay();
  QProcessEnvironment env;
  const QProcessEnvironment here = QProcessEnvironment::systemEnvironment();
  for (const char* keep :
       {"PATH", "HOME", "TMPDIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"})
    if (here.contains(QLatin1String(keep)))
      env.insert(QLatin1String(keep), here.value(QLatin1String(keep)));
  if (c.platform) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(c.platform));
  if (c.display) env.insert(QStringLiteral("DISPLAY"), display);

  QProcess editor;
  editor.setProcessEnvironment(env);
  editor.start(editorPath(), QStringList());
  ASSERT_TRUE(editor.waitForStarted(60000)) << editorPath().toStdString();
  ASSERT_TRUE(editor.waitForFinished(120000));
  const QString err = QString::fromLocal8Bit(editor.readAllStandardError());
  EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << err.toStdString();
  EXPECT_EQ(editor.exitCode(), 2) << err.toStdString();
  QString message = QString::fromLatin1(c.message);
  message.replace(QLatin1String("%1"), display);
  EXPECT_TRUE(err.contains(message)) << err.toStdString();
  EXPECT_FALSE(err.contains(QLatin1String(c.absent))) << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    UnreachableDisplays, EditorStart,
    testing::Values(
        StartCase{"DefaultPlatform", nullptr, true, "cannot open display %1.", "Reinstalling"},
        StartCase{"XcbNamed", "xcb", true, "cannot open display %1.", "Reinstalling"},
        StartCase{"XcbNamedWithoutDisplay", "xcb", false,
                  "cannot open a display: DISPLAY is not set.", "Reinstalling"},
        // A failure that is not about the display is told in Qt's own words.
        StartCase{"MissingPlatformPlugin", "vireo-no-such-platform", true,
                  "The Tamarin editor could not start: This application failed to start because "
                  "no Qt platform plugin could be initialized.",
                  "cannot open"}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
