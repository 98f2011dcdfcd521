// One look at every screen resolution: every window lays itself out in pixels,
// so each of its widgets has the same place and size whatever the screen's
// dpi. The editor is started in two processes of this program, at 72 and at
// 96 dpi (the platform's font dpi), each opening every window of the Windows
// menu and every add-on editor and writing every widget's geometry; the two
// lists must be the same.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/app/AppFixture.h"

namespace {

const char* const kGeometryOutVariable = "VIREO_GEOMETRY_OUT";

enum : int { kGeometryEffectElement = 87, kGeometryEffectType = 49, kGeometryAddOnElement = 346 };

// The effect types the unit editor is opened with: the generic editor and every add-on editor.
const int kGeometryEffectTypes[] = {0,  41, 49, 52, 53, 54, 55, 56, 57,
                                    58, 59, 60, 62, 63, 64, 65, 66, 67};

class WindowGeometry : public EditorJourney {
 protected:
  // Every widget of window w, by its place in the tree (object names where
  // they are given, else class and index), with its geometry and whether it
  // shows; the window's own size first.
  static void list(QWidget* w, const QString& key, QStringList& out) {
    out << QStringLiteral("%1 = %2 x %3").arg(key).arg(w->width()).arg(w->height());
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
      if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
        out << QStringLiteral("%1 (sub-window) = %2 x %3")
                   .arg(key)
                   .arg(sub->width())
                   .arg(sub->height());
        break;
      }
    const auto walk = [&](const auto& self, QWidget* parent, const QString& path) -> void {
      int index = 0;
      for (QObject* o : parent->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || c->isWindow()) continue;
        // A splitter's first handle never shows (it keeps the size it was made with).
        if (c->inherits("QSplitterHandle") && !c->isVisibleTo(w)) continue;
        const QString name = c->objectName().isEmpty()
                                 ? QStringLiteral("%1#%2")
                                       .arg(QString::fromLatin1(c->metaObject()->className()))
                                       .arg(index)
                                 : c->objectName();
        ++index;
        const QString here = path + QLatin1Char('/') + name;
        const QRect g = c->geometry();
        out << QStringLiteral("%1 = %2,%3 %4 x %5%6")
                   .arg(here)
                   .arg(g.x())
                   .arg(g.y())
                   .arg(g.width())
                   .arg(g.height())
                   .arg(c->isVisibleTo(w) ? QString() : QStringLiteral(" hidden"));
        self(self, c, here);
      }
    };
    walk(walk, w, key);
  }
};

// Run only as the child of the test below: writes the geometry list to the
// file the variable names.
TEST_F(WindowGeometry, ListedForTheComparison) {
  const QString out = qEnvironmentVariable(kGeometryOutVariable);
  if (out.isEmpty()) GTEST_SKIP() << "run by EveryWindowIsLaidOutAlikeAt72And96Dpi";
  startEditor();
  // Room for every window at its own size: the document area (which the menu bar's
  // desktop font leaves to it) never squeezes one.
  mainWindow()->resize(2400, 1800);
  settle();
  const QString windowsMenu = QStringLiteral("&Windows");
  QStringList lines;
  for (const QStringList& path : windowEntries(menu(windowsMenu), {windowsMenu})) trigger(path);
  for (QWidget* w : shownWindows())
    list(w, w->objectName() + QLatin1Char(' ') + w->windowTitle(), lines);
  for (int type : kGeometryEffectTypes) {
    consoleWrites(kGeometryAddOnElement, 0, type, 1);
    consoleWrites(kGeometryEffectElement, kGeometryEffectType, 0, type);
    const QStringList entry = effectEditorEntry(1);
    ASSERT_FALSE(entry.isEmpty()) << type;
    trigger(entry);
    for (QWidget* w : shownWindows())
      if (w->windowTitle().contains(QLatin1String("[Unit 1]")))
        list(w, QStringLiteral("type %1 ").arg(type) + w->objectName(), lines);
  }
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(lines.join(QLatin1Char('\n')).toUtf8());
}

TEST(WindowGeometryAtTwoDpis, EveryWindowIsLaidOutAlikeAt72And96Dpi) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QMap<int, QStringList> lists;
  for (int dpi : {72, 96}) {
    const QString out = dir.filePath(QStringLiteral("geometry-%1.txt").arg(dpi));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_FONT_DPI"), QString::number(dpi));
    env.insert(QString::fromLatin1(kGeometryOutVariable), out);
    // The child runs its one test whole, and writes no report over this run's.
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT"})
      env.remove(QString::fromLatin1(name));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WindowGeometry.ListedForTheComparison")});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForFinished(240000));
    ASSERT_EQ(child.exitCode(), 0) << dpi << " dpi:\n" << child.readAll().toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << dpi;
    lists.insert(dpi, QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')));
  }
  const QStringList& a = lists[72];
  const QStringList& b = lists[96];
  ASSERT_GT(a.size(), 1000);
  ASSERT_EQ(a.size(), b.size());
  QStringList differ;
  for (int i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) differ << QStringLiteral("72 dpi: %1\n96 dpi: %2").arg(a[i], b[i]);
  EXPECT_TRUE(differ.isEmpty()) << differ.size() << " widgets differ:\n"
                                << differ.mid(0, 40).join(QLatin1Char('\n')).toStdString();
}

}  // namespace
