// Journeys through the editor as users start it: start-up, the Windows menu,
// the strip's double click, the editors of effect types only a console
// brings, controls against the console, quitting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QFontInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QMenu>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cmath>

#include "app/EditorApp.h"
#include "model/ElementDesc.h"
#include "protocol/BulkCategories.h"
#include "protocol/SysExProtocol.h"
#include "controls/BoundControl.h"
#include "controls/Dial.h"
#include "controls/Fader.h"
#include "resources/Resources.h"
#include "server/MemAPI.h"
#include "server/SystemPreferences.h"
#include "server/Utilities.h"
#include "shell/EditorMdiArea.h"
#include "shell/ProgressDialog.h"
#include "shell/WindowSeam.h"
#include "shell/windows/WindowManager.h"
#include "stores/LibraryKindTable.h"
#include "stores/PakData.h"
#include "tests/app/AppFixture.h"
#include "tests/support/EventLoopWait.h"
#include "windows/channel/SelectedChannel.h"
#include "windows/library/Library.h"
#include "windows/library/LibraryList.h"
#include "windows/mixer/ChannelStrip.h"
#include "windows/mixer/MainMixerLayerWindow.h"
#include "tests/support/CoreComposition.h"

namespace {

const QString kWindows = QStringLiteral("&Windows");

class Journey : public EditorJourney {
 protected:
  MainMixerLayerWindow* layerWindow() {
    return qobject_cast<MainMixerLayerWindow*>(editorWindow(eEditorMixerLayer));
  }
  ChannelStrip* strip(int position) {
    MainMixerLayerWindow* w = layerWindow();
    return w ? w->group()->strips().value(position) : nullptr;
  }
  SelectedChannel* selectedChannel() {
    return qobject_cast<SelectedChannel*>(editorWindow(eEditorSelectedChannel));
  }
  // The channel the Selected Channel window's fader is bound to; -1 for none.
  int selectedChannelShown() {
    SelectedChannel* w = selectedChannel();
    if (!w || !w->Fader->isBound()) return -1;
    return NS_Bound::absoluteChannel(*w->Fader);
  }
  QList<QStringList> entries() { return windowEntries(menu(kWindows), {kWindows}); }
  void openEveryWindow() {
    for (const QStringList& path : entries()) trigger(path);
  }
};

// ------------------------------------------------------------ start-up

TEST_F(Journey, StartUpShowsTheLayerWindowInTheEditorsFontsWithEveryPicture) {
  const long long misses = NS_Utilities::missingPictureCount();
  startEditor();
  ASSERT_NE(mainWindow(), nullptr);
  EXPECT_TRUE(mainWindow()->isVisible());
  ASSERT_NE(layerWindow(), nullptr);
  EXPECT_TRUE(layerWindow()->isVisible());
  ChannelStrip* s = strip(0);
  ASSERT_NE(s, nullptr);
  const QString family = QFontInfo(s->chIndex_display->font()).family();
  const QStringList dotFamilies = {QString::fromLatin1(NS_Resources::kWindowFontFamily),
                                   QString::fromLatin1(NS_Resources::kDisplayFontFamily)};
  EXPECT_TRUE(dotFamilies.contains(family)) << family.toStdString();
  openEveryWindow();
  EXPECT_GT(shownWindows().size(), 10);
  EXPECT_EQ(NS_Utilities::missingPictureCount(), misses);
  EXPECT_TRUE(boxes.isEmpty());
}

// ---------------------------------------------------------- Windows menu

TEST_F(Journey, EveryWindowsMenuEntryOpensItsWindowAndRaisesItAgain) {
  startEditor();
  const QList<QStringList> all = entries();
  ASSERT_GE(all.size(), 18);
  for (const QStringList& path : all) {
    SCOPED_TRACE(path.join(QStringLiteral(" > ")).toStdString());
    const bool additional = path.last() == QLatin1String("Additional View");
    const int before = shownWindows().size();
    trigger(path);
    const int first = shownWindows().size();
    EXPECT_GE(first, before);
    if (additional) {
      EXPECT_EQ(first, before + 1);
    }
    trigger(path);
    const int second = shownWindows().size();
    // Open-or-raise: the same window again; an additional view is one more.
    EXPECT_EQ(second, first + (additional ? 1 : 0));
  }
  // Every window group's window is there.
  for (int id : {eEditorMaster, eEditorMixerLayer, eEditorSelectedChannel, eEditorPatch,
                 eEditorSurround, eEditorMeter, eEditorGeneric}) {
    bool found = false;
    for (QWidget* w : shownWindows())
      found = found || w->objectName() == NS_EditorIdentifiers::objectName(id);
    EXPECT_TRUE(found) << id;
  }
  EXPECT_EQ(countOf(eEditorMixerLayer), 3);
  EXPECT_EQ(countOf(eEditorSelectedChannel), 3);
  // No entry told the user it is not there yet.
  for (const ShownBox& b : boxes) ADD_FAILURE() << b.text.toStdString();

  // Cascade: every sub-window at its own place, each one further down.
  EditorMdiArea* area = application().documentArea();
  trigger({kWindows, QStringLiteral("Cascade")});
  QSet<QPair<int, int>> places;
  for (QMdiSubWindow* sub : area->subWindowList())
    if (sub->isVisible()) places.insert({sub->x(), sub->y()});
  EXPECT_EQ(places.size(), editorWindows().size());
  // Tile: every sub-window starts inside the area.
  trigger({kWindows, QStringLiteral("Tile")});
  for (QMdiSubWindow* sub : area->subWindowList()) {
    if (!sub->isVisible()) continue;
    EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry().topLeft()))
        << sub->widget()->objectName().toStdString();
  }

  // Close: the active window goes; Close All: every one.
  const int open = editorWindows().size();
  area->setActiveSubWindow(area->subWindowList().first());
  trigger({kWindows, QStringLiteral("Close")});
  EXPECT_EQ(editorWindows().size(), open - 1);
  trigger({kWindows, QStringLiteral("Close All")});
  EXPECT_TRUE(editorWindows().isEmpty());
}

// ------------------------------------------------- the strip's double click

TEST_F(Journey, DoubleClickOnAStripOpensSelectedChannelOnItsChannel) {
  startEditor();
  ASSERT_EQ(selectedChannel(), nullptr);
  // The channel number of the strip at position 3.
  ChannelStrip* third = strip(3);
  ASSERT_NE(third, nullptr);
  QTest::mouseDClick(third->chIndex_display, Qt::LeftButton);
  settle();
  ASSERT_NE(selectedChannel(), nullptr);
  EXPECT_TRUE(waitFor([&] { return selectedChannelShown() == 3; }));
  EXPECT_EQ(server()->currentChannel(), 3);

  // A place of the strip at position 5 that no child takes: bare strip, or
  // a picture or frame that leaves mouse events to the strip.
  ChannelStrip* fifth = strip(5);
  ASSERT_NE(fifth, nullptr);
  QWidget* target = nullptr;
  QPoint at;
  for (int y = 0; y < fifth->height() && !target; ++y)
    for (int x = 0; x < fifth->width(); ++x) {
      QWidget* child = fifth->childAt(x, y);
      const QByteArray kind = child ? QByteArray(child->metaObject()->className()) : QByteArray();
      if (!child || kind == "QLabel" || kind == "QFrame" || kind == "QWidget") {
        target = child ? child : fifth;
        at = target->mapFrom(fifth, QPoint(x, y));
        break;
      }
    }
  ASSERT_NE(target, nullptr);
  QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
  settle();
  EXPECT_TRUE(waitFor([&] { return selectedChannelShown() == 5; }));

  // The console selects channel 9: the window follows.
  sim.sendParamChange(4, 266 - 258, 24, 0, {9});
  sim.flush();
  EXPECT_TRUE(waitFor([&] { return selectedChannelShown() == 9; }));

  // A double click on a fader opens nothing.
  trigger({kWindows, QStringLiteral("Close All")});
  trigger({kWindows, QStringLiteral("Layer"), QStringLiteral("Main View")});
  ASSERT_EQ(selectedChannel(), nullptr);
  ChannelStrip* seventh = strip(7);
  ASSERT_NE(seventh, nullptr);
  QTest::mouseDClick(seventh->fader, Qt::LeftButton, Qt::NoModifier,
                     seventh->fader->sliderRect().center());
  settle();
  EXPECT_EQ(selectedChannel(), nullptr);
}

// ------------------------------------- effect types that only a console brings

// No library preset holds the surround-field types: a unit runs one only
// when the console reports it. Its Effect Editor entry then opens the type's
// own editor on that unit.
TEST_F(Journey, SurroundFieldTypesFromTheConsoleOpenTheirEditors) {
  startEditor();
  const int unit = 1;
  const struct {
    int type;
    const char* name;
    int id;
    const char* className;
  } cases[] = {{62, "ROOM ER", eEditorRoomER, "RoomER"},
               {63, "AUTO DOPPLER", eEditorAutoDoppler, "AutoDoppler"},
               {64, "FLD ROTATION", eEditorFieldRotation, "FieldRotation"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    uint8_t kind = 0;
    uint16_t index = 0;
    ASSERT_TRUE(mem_KindFromElement(87, &kind, &index));
    sim.sendParamChange(kind, index, 49, unit, {c.type});
    ASSERT_TRUE(sim.flush());
    ASSERT_TRUE(waitFor([&] { return server()->getIndParam(87, 49, unit) == c.type; }));
    settle();
    const QStringList path = effectEditorEntry(unit + 1);  // the entries count from 1
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.last().contains(QLatin1String(c.name))) << path.last().toStdString();
    trigger(path);
    QWidget* w = editorWindow(c.id);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->inherits(c.className));
    EXPECT_EQ(w->property("effectUnitId").toInt(), unit);
    for (const auto& other : cases) {
      if (other.id == c.id) continue;
      EXPECT_EQ(countOf(other.id), 0) << other.className;
    }
    EXPECT_EQ(countOf(eEditorGeneric), 0);
    trigger({kWindows, QStringLiteral("Close All")});
  }
  for (const ShownBox& b : boxes) ADD_FAILURE() << b.text.toStdString();
}

// ---------------------------------------------- controls against the console

TEST_F(Journey, FaderAndKnobReachTheConsoleAndFollowIt) {
  startEditor();
  const int channel = 2;
  ChannelStrip* s = strip(channel);
  ASSERT_NE(s, nullptr);
  CFader* fader = s->fader;
  const int before = server()->getIndParam(27, 0, channel);
  // Drag the fader's knob up.
  const QPoint from = fader->sliderRect().center();
  QTest::mousePress(fader, Qt::LeftButton, Qt::NoModifier, from);
  for (int dy = 4; dy <= 40; dy += 4) {
    QMouseEvent move(QEvent::MouseMove, from - QPoint(0, dy), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(fader, &move);
  }
  QTest::mouseRelease(fader, Qt::LeftButton, Qt::NoModifier, from - QPoint(0, 40));
  settle();
  const int dragged = server()->getIndParam(27, 0, channel);
  EXPECT_NE(dragged, before);
  EXPECT_TRUE(waitFor([&] { return sim.value(1, 27, 0, channel) == dragged; }));

  // Edit > Undo sends the old value back.
  trigger({QStringLiteral("&Edit"), QStringLiteral("Undo")});
  EXPECT_EQ(server()->getIndParam(27, 0, channel), before);
  EXPECT_TRUE(waitFor([&] { return sim.value(1, 27, 0, channel) == before; }));

  // A change from the console moves the fader.
  const int position = fader->value();
  sim.sendParamChange(1, 27, 0, channel, {dragged});
  sim.flush();
  EXPECT_TRUE(waitFor([&] { return server()->getIndParam(27, 0, channel) == dragged; }));
  EXPECT_TRUE(waitFor([&] {
    settle(1);
    return fader->value() != position;
  }));

  // Turn the pan knob clockwise from its centre.
  CDial* pan = s->pan;
  ASSERT_TRUE(pan->isVisible());
  const int panBefore = server()->getIndParam(26, 0, channel);
  const QPoint c = pan->rect().center();
  const int r = pan->width() / 3;
  QTest::mousePress(pan, Qt::LeftButton, Qt::NoModifier, c - QPoint(0, r));
  for (int i = 1; i <= 6; ++i) {
    const double a = i * 0.15;
    QMouseEvent move(QEvent::MouseMove, c + QPoint(int(r * std::sin(a)), -int(r * std::cos(a))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pan, &move);
  }
  QTest::mouseRelease(pan, Qt::LeftButton, Qt::NoModifier,
                      c + QPoint(int(r * std::sin(0.9)), -int(r * std::cos(0.9))));
  settle();
  const int turned = server()->getIndParam(26, 0, channel);
  EXPECT_NE(turned, panBefore);
  EXPECT_TRUE(waitFor([&] { return sim.value(1, 26, 0, channel) == turned; }));
}

// ------------------------------------------------------- synchronisation

class Synchronisation : public Journey {
 protected:
  // The editor started with a console, its pauses shortened: the one between
  // dump chunks (a MIDI setting, 200 ms as shipped) and the protocol's pause
  // after each index table, protect-off and clear (10 ms, about a thousand of
  // them a synchronisation). These tests are about what is moved, not its pace.
  void startPaced() {
    startEditor();
    server()->setSysExInterval(1);
    TConsoleProtocol::of(server())->timing().pauseMs = 1;
  }
  // The editor's bytes of one bulk entry.
  QByteArray editorEntry(char letter, int local) {
    return editorBulkEntry(*server(), letter, local).value();
  }
  // How far the editor has taken a bulk answer of the console: the chunks it
  // has assembled of the entry since the entry was last asked for, and one
  // past the highest chunk index it has taken of the entry's latest answer.
  struct Taken {
    int assembled = 0;
    int next = 0;
  };
  Taken taken(char letter, int wire) {
    std::lock_guard<std::recursive_mutex> g(server()->mutex());
    const TLibraryInfo* info =
        TConsoleProtocol::of(server())->libMapper(false)->find(QChar::fromLatin1(letter));
    Taken t;
    if (info && info->assemblyEntry == wire) t.assembled = info->chunksReceived;
    if (info && info->answerEntry == wire) t.next = info->answerNext;
    return t;
  }
  // Synchronization > Re-Synchronize..., its dialog answered in the given
  // direction; the modal windows seen on the way are recorded.
  void resynchronise(bool toConsole) {
    seen.clear();
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      const QString name = QString::fromLatin1(modal->metaObject()->className());
      if (!seen.contains(name)) seen << name;
      if (answered || name != QLatin1String("synchronization")) return;
      auto* direction = modal->findChild<QRadioButton*>(
          toConsole ? QStringLiteral("pc2console_item") : QStringLiteral("console2pc_item"));
      auto* ok = modal->findChild<QPushButton*>(QStringLiteral("ok_item"));
      if (!direction || !ok) return;
      answered = true;
      QTest::mouseClick(direction, Qt::LeftButton);
      QTest::mouseClick(ok, Qt::LeftButton);
    });
    poll.start(5);
    trigger({QStringLiteral("&Synchronization"), QStringLiteral("Re-Synchronize...")});
    EXPECT_TRUE(answered);
    EXPECT_TRUE(waitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_FALSE(TConsoleProtocol::of(server())->bulkTaskRunning());
  }
  QStringList seen;
};

TEST_F(Synchronisation, BothDirectionsThroughTheMenuLeaveBothSidesEqual) {
  startPaced();
  const QList<QPair<char, int>> entries = {{'S', 256}, {'P', 256}, {'C', 256}, {'L', 0}};
  // A setup value only the editor has, then the editor's memory to the console.
  server()->setIndParam(128, 0, 0, server()->getIndParamMax(128, 0, 0), server()->dirtyAllFlags(),
                        ePostNone);
  resynchronise(true);
  EXPECT_GE(seen.size(), 2) << seen.join(QLatin1Char(' ')).toStdString();
  for (const auto& e : entries) {
    SCOPED_TRACE(std::string(1, e.first) + std::to_string(e.second));
    ASSERT_TRUE(sim.hasPayload(e.first, e.second));
    EXPECT_EQ(sim.payload(e.first, e.second), editorEntry(e.first, e.second));
  }
  // The editor changes again; the console's memory comes back.
  const QByteArray consoleSetup = sim.payload('S', 256);
  server()->setIndParam(128, 0, 0, 0, server()->dirtyAllFlags(), ePostNone);
  EXPECT_NE(editorEntry('S', 256), consoleSetup);
  resynchronise(false);
  for (const auto& e : entries) {
    SCOPED_TRACE(std::string(1, e.first) + std::to_string(e.second));
    EXPECT_EQ(editorEntry(e.first, e.second), sim.payload(e.first, e.second));
  }
  EXPECT_TRUE(boxes.isEmpty());
}

// A progress dialog of a synchronisation that is shown; null for none.
PrivateIMPClientProgressHandler* shownProgressDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<PrivateIMPClientProgressHandler*>(w))
      if (d->isVisible()) return d;
  return nullptr;
}

TEST_F(Synchronisation, CancelInTheMiddleOfAnEntryKeepsEveryEntryWhole) {
  startPaced();
  // The console takes the editor's memory; then the editor changes.
  resynchronise(true);
  for (int channel = 0; channel < 16; ++channel)
    server()->setIndParam(27, 0, channel, server()->getIndParamMin(27, 0, channel) + channel + 1,
                          server()->dirtyAllFlags(), ePostNone);
  for (unsigned e = 128; e <= 257; ++e)
    if (server()->getNumParams(e) > 0)
      server()->setIndParam(int(e), 0, 0, server()->getIndParamMax(e, 0, 0),
                            server()->dirtyAllFlags(), ePostNone);
  const QMap<QPair<char, int>, QByteArray> console = sim.payloads();
  QMap<QPair<char, int>, QByteArray> old;
  QPair<char, int> target{0, -1};
  for (auto it = console.cbegin(); it != console.cend(); ++it) {
    old[it.key()] = editorEntry(it.key().first, it.key().second);
    // The entry cut in the middle: one whose dump takes several chunks and
    // that differs on the two sides.
    if (target.second < 0 && old[it.key()] != it.value() &&
        ConsoleSimulator::dumpChunks(0, it.key().first, it.key().second, it.value()).size() > 1)
      target = it.key();
  }
  ASSERT_GE(target.second, 0);

  // The console holds back the last chunk of the target's dump: the transfer
  // stops in the middle of that entry, and Cancel is clicked there once the
  // editor has taken the dump's chunk 0 (asking for the entry empties its
  // assembly, so a chunk assembled after the request is of this dump). Before
  // that, a Cancel would find nothing of the dump taken, and the whole dump
  // arriving after it would be written, as any dump received in order is.
  const int chunks =
      ConsoleSimulator::dumpChunks(0, target.first, target.second, console[target]).size();
  std::atomic<bool> armed{false};
  // The wait for the held chunk ends only by the Cancel, however slowly the
  // test runs. The cut entry stays guarded after the Cancel, so the closing
  // Re-Synchronize holds its answer until no chunk of it came for twice a
  // chunk's time on the wire: the virtual port's, not the console's MIDI rate.
  TProtocolTiming& timing = TConsoleProtocol::of(server())->timing();
  timing.requestTimeoutMs = 10 * 60 * 1000;
  timing.wireBytesPerSecond = 1000 * 1000;
  setBeforeConsole([&](const QByteArray& m) {
    const auto u = [&m](int i) { return int(uint8_t(m.at(i))); };
    if (m.size() == 16 && (u(2) & 0xF0) == 0x20 && u(3) == 0x7E && m.at(12) == target.first &&
        ((u(13) << 7) | u(14)) == target.second && !armed.load()) {
      sim.holdChunk(chunks - 1);
      armed.store(true);
    }
  });
  bool answered = false, cancelled = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!answered) {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || QByteArray(modal->metaObject()->className()) != "synchronization") return;
      auto* direction = modal->findChild<QRadioButton*>(QStringLiteral("console2pc_item"));
      auto* ok = modal->findChild<QPushButton*>(QStringLiteral("ok_item"));
      if (!direction || !ok) return;
      answered = true;
      QTest::mouseClick(direction, Qt::LeftButton);
      QTest::mouseClick(ok, Qt::LeftButton);
      return;
    }
    if (cancelled || !armed.load() || taken(target.first, target.second).assembled < 1) return;
    PrivateIMPClientProgressHandler* progress = shownProgressDialog();
    auto* button = progress ? progress->findChild<QPushButton*>() : nullptr;
    if (!button || !button->isVisible()) return;
    cancelled = true;
    QTest::mouseClick(button, Qt::LeftButton);
  });
  poll.start(5);
  trigger({QStringLiteral("&Synchronization"), QStringLiteral("Re-Synchronize...")});
  poll.stop();
  setBeforeConsole({});
  ASSERT_TRUE(answered);
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(TConsoleProtocol::of(server())->bulkTaskRunning());
  // The held chunk arrives late, after the transfer has ended; the entries
  // are looked at once the editor has taken it.
  sim.releaseHeld();
  ASSERT_TRUE(sim.flush());
  ASSERT_TRUE(waitFor([&] { return taken(target.first, target.second).next == chunks; }));
  settle();
  // No window of the transfer stays open.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(shownProgressDialog(), nullptr);

  // Each entry is the editor's old one or the console's, never a mix; the
  // one cut in the middle is the old one.
  for (auto it = console.cbegin(); it != console.cend(); ++it) {
    SCOPED_TRACE(std::string(1, it.key().first) + std::to_string(it.key().second));
    const QByteArray now = editorEntry(it.key().first, it.key().second);
    EXPECT_TRUE(now == old[it.key()] || now == it.value());
  }
  EXPECT_EQ(editorEntry(target.first, target.second), old[target]);
  EXPECT_TRUE(boxes.isEmpty());

  // The editor still works: a full Re-Synchronize leaves both sides equal.
  resynchronise(false);
  for (auto it = console.cbegin(); it != console.cend(); ++it) {
    SCOPED_TRACE(std::string(1, it.key().first) + std::to_string(it.key().second));
    EXPECT_EQ(editorEntry(it.key().first, it.key().second), it.value());
  }
  EXPECT_TRUE(boxes.isEmpty());
}

// ------------------------------------------------------------- sessions

class Sessions : public Journey {
 protected:
  void SetUp() override {
    Journey::SetUp();
    ASSERT_TRUE(dir.isValid());
  }
  // The whole model as a session stores it.
  QByteArray model() {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(6);
    EXPECT_EQ(server()->saveViaStream(s, 0), NS_Utilities::kDocSuccess);
    return bytes;
  }
  int fader() { return server()->getIndParam(27, 0, kChannel); }
  void setFader(int value) {
    server()->setIndParam(27, 0, kChannel, value, server()->dirtyAllFlags(), ePostNone);
  }
  // The one file in the temporary directory whose name starts so.
  QString fileStarting(const QString& stem) {
    const QStringList found = QDir(dir.path()).entryList({stem + QLatin1Char('*')}, QDir::Files);
    return found.size() == 1 ? dir.filePath(found.first()) : QString();
  }
  // File > Save Session As... into the temporary directory.
  QString saveAs(const QString& stem) {
    fileAnswers = QStringList{dir.filePath(stem)};
    trigger({kFile, QStringLiteral("Save Session As...")});
    return fileStarting(stem);
  }
  static constexpr int kChannel = 2;
  const QString kFile = QStringLiteral("&File");
  QTemporaryDir dir;
};

TEST_F(Sessions, SaveChangeOpenNewAndCloseWithCancel) {
  startEditor();
  server()->preferences().setAutoSyncOnFileLoad(false);
  const int low = server()->getIndParamMin(27, 0, kChannel);
  const int high = server()->getIndParamMax(27, 0, kChannel);
  const int saved = low + (high - low) / 3;
  setFader(saved);
  const QString path = saveAs(QStringLiteral("first"));
  ASSERT_FALSE(path.isEmpty());
  EXPECT_EQ(fileQuestions, QList<bool>{true});
  EXPECT_TRUE(fileAnswers.isEmpty());
  EXPECT_FALSE(server()->documentDirty());
  EXPECT_TRUE(server()->documentSaved());

  // Another value, then the saved session: asked first whether to save the
  // change (No), then which file.
  setFader(high);
  ASSERT_TRUE(server()->documentDirty());
  fileQuestions.clear();
  boxes.clear();
  answers = {QMessageBox::No};
  fileAnswers = QStringList{path};
  trigger({kFile, QStringLiteral("&Open Session...")});
  EXPECT_EQ(fileQuestions, QList<bool>{false});
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].icon, QMessageBox::Question);
  EXPECT_EQ(fader(), saved);
  EXPECT_FALSE(server()->documentDirty());

  // Cancel in the open dialog changes nothing.
  const QByteArray loaded = model();
  fileQuestions.clear();
  trigger({kFile, QStringLiteral("&Open Session...")});
  EXPECT_EQ(fileQuestions, QList<bool>{false});
  EXPECT_EQ(model(), loaded);

  // New Session: a fresh, unnamed, unmodified document.
  boxes.clear();
  trigger({kFile, QStringLiteral("&New Session")});
  // The new session's Layer window comes up a moment later.
  EXPECT_TRUE(waitFor([&] {
    settle(1);
    return layerWindow() != nullptr;
  }));
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_FALSE(server()->documentSaved());
  EXPECT_FALSE(server()->documentDirty());
  EXPECT_NE(model(), loaded);

  // Closing a modified session asks to save; Cancel keeps the window.
  setFader(low + 1);
  ASSERT_TRUE(server()->documentDirty());
  boxes.clear();
  answers = {QMessageBox::Cancel};
  EXPECT_FALSE(mainWindow()->close());
  settle();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].icon, QMessageBox::Question);
  EXPECT_TRUE(mainWindow()->isVisible());
  EXPECT_TRUE(server()->documentDirty());
  EXPECT_EQ(fader(), low + 1);
  // The editor goes on working.
  setFader(saved);
  EXPECT_EQ(fader(), saved);
  server()->setModified(false);
}

// Offline, New Session and Open take the sample rate from the word-clock
// source: a fresh editor, a new session and the first session saved and
// opened again show the same rate and the same gate times.
TEST_F(Sessions, StartNewAndReopenedSessionShowTheSameTimes) {
  startEditor(false);
  server()->preferences().setAutoSyncOnFileLoad(false);
  // The rate, the word-clock source, and the gate's HOLD and DECAY as shown.
  auto shown = [&] {
    QStringList out;
    out << QString::number(server()->getIndParam(293, 0, 0))
        << QString::number(server()->getIndParam(162, 0, 0));
    for (const auto& t : {std::make_pair(6, 8), std::make_pair(7, 9)}) {
      QString text;
      QPixmap picture;
      server()->getDisplayStringForValue(0, t.first, text, picture,
                                         server()->getIndParam(29, unsigned(t.second), 0), 0);
      out << text;
    }
    return out;
  };
  const QStringList start = shown();
  EXPECT_EQ(start.value(0), QStringLiteral("1"));  // 48 kHz
  EXPECT_EQ(start.value(1), start.value(0));
  const QString path = saveAs(QStringLiteral("fresh"));
  ASSERT_FALSE(path.isEmpty());

  trigger({kFile, QStringLiteral("&New Session")});
  EXPECT_EQ(shown(), start);

  fileAnswers = QStringList{path};
  trigger({kFile, QStringLiteral("&Open Session...")});
  EXPECT_EQ(server()->documentPath(), path);
  EXPECT_EQ(shown(), start);
}

// Every kind of file the editor keeps, opened where each other kind belongs
// (File > Open Session... under either file type, each tab of the Library
// window): the refusal keeps the words of that place, names what the file
// holds and where it opens, and never calls it damaged; where it belongs it
// opens. A damaged file is still called damaged.
TEST_F(Sessions, AFileOfAnotherKindIsNamedWhereverItIsOpened) {
  // The readers log what they refused.
  for (const char* refusal : {"Session document refused", "Memory image refused", "Document "})
    warnings.expect(QString::fromLatin1(refusal));
  startEditor(false);
  server()->preferences().setAutoSyncOnFileLoad(false);
  const QString kSessionType = QStringLiteral("Editor File( *.VRX)");
  const QString kConsoleType = QStringLiteral("Console File( *.TMF)");
  struct Kind {
    int kind;          // library kind; -2 session, -1 console file
    const char* name;  // as the refusal names it
    const char* advice;
    const char* tab;  // the Library window's tab; null: File > Open Session...
  };
  const Kind kinds[] = {
      {-2, "a session", "open it with File > Open Session..., Files of type Editor File", nullptr},
      {-1, "a console file", "open it with File > Open Session..., Files of type Console File",
       nullptr},
      {0, "a Scene library", "open it in the Scene tab of the Library window", "Scene"},
      {1, "a Channel library", "open it in the Channel tab of the Library window", "Channel"},
      {2, "a Gate library", "open it in the Gate tab of the Library window", "Gate"},
      {3, "a Compressor library", "open it in the Compressor tab of the Library window",
       "Compressor"},
      {4, "an Equalizer library", "open it in the Equalizer tab of the Library window",
       "Equalizer"},
      {7, "an Input Patch library", "open it in the Input Patch tab of the Library window",
       "Input Patch"},
      {8, "an Output Patch library", "open it in the Output Patch tab of the Library window",
       "Output Patch"},
      {6, "an Effect library", "open it in the Effect tab of the Library window", "Effect"},
  };
  // One file of each kind: the session and console file as saved, each
  // library with one user entry.
  QStringList files;
  fileTypes = QStringList{kSessionType};
  files << saveAs(QStringLiteral("show"));
  fileTypes = QStringList{kConsoleType};
  files << saveAs(QStringLiteral("desk"));
  for (const Kind& k : kinds) {
    if (k.kind < 0) continue;
    CPakDataEncoder encoder;
    ASSERT_TRUE(encoder.Start(kPakFormatWord, libraryCategory(k.kind)));
    const QByteArray entry(64, 'e');
    ASSERT_EQ(encoder.SetData(libraryCategory(k.kind), libraryReadOnlyCount(k.kind),
                              reinterpret_cast<const uint8_t*>(entry.constData()), 64),
              64u);
    uint32_t size = 0;
    const uint8_t* bytes = encoder.End(size);
    // Each of its own name: a name typed with another extension opens the
    // file of that name with the tab's extension when there is one.
    QFile f(dir.filePath(QStringLiteral("lib%1").arg(k.kind) + CLibraryList::extensionOf(k.kind)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes), qint64(size));
    files << f.fileName();
  }
  ASSERT_EQ(files.size(), 10);
  ASSERT_EQ(files[0], dir.filePath(QStringLiteral("show.VRX")));
  ASSERT_EQ(files[1], dir.filePath(QStringLiteral("desk.TMF")));

  auto capitalised = [](QString text) {
    text[0] = text[0].toUpper();
    return text;
  };
  for (const Kind& place : kinds) {
    SCOPED_TRACE(place.tab ? place.tab : place.name);
    CLibraryList* list = nullptr;
    if (place.tab) {
      trigger({kWindows, QStringLiteral("Library"), QString::fromLatin1(place.tab)});
      Library* library = nullptr;
      for (QWidget* w : editorWindows())
        if (auto* found = qobject_cast<Library*>(w)) library = found;
      ASSERT_NE(library, nullptr);
      list = library->fileList();
      ASSERT_EQ(list->libraryKind(), place.kind);
    }
    for (int i = 0; i < 10; ++i) {
      const Kind& held = kinds[i];
      SCOPED_TRACE(files[i].toStdString());
      boxes.clear();
      fileAnswers = QStringList{files[i]};
      if (list) {
        list->openBtnClick();
      } else {
        server()->setModified(false);
        fileTypes = QStringList{place.kind == -2 ? kSessionType : kConsoleType};
        trigger({kFile, QStringLiteral("&Open Session...")});
      }
      settle();
      if (held.kind == place.kind) {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).text.toStdString();
        continue;
      }
      ASSERT_EQ(boxes.size(), 1);
      const QString name = QString::fromLatin1(held.name);
      const QString advice = QString::fromLatin1(held.advice);
      if (list) {
        EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(boxes[0].text,
                  QStringLiteral("Could not open '%1' for reading: Different kinds "
                                 "of data: %2; this tab holds %3 libraries. %4.")
                      .arg(files[i], name, QString::fromLatin1(place.tab), capitalised(advice)));
      } else {
        EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(boxes[0].text,
                  QStringLiteral("Load operation not complete due to an error.\n\nDifferent Kinds "
                                 "of Data! '%1' is %2: %3.")
                      .arg(QFileInfo(files[i]).fileName(), name, advice));
      }
    }
  }

  // A damaged file, where its kind belongs or where another does.
  QFile in(files[2]);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray scenes = in.readAll();
  const QString cut = dir.filePath(QStringLiteral("cut.HRL"));
  QFile out(cut);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(scenes.left(scenes.size() - 9));
  out.close();
  trigger({kWindows, QStringLiteral("Library"), QStringLiteral("Scene")});
  for (bool inLibrary : {true, false}) {
    SCOPED_TRACE(inLibrary ? "Scene tab" : "File > Open Session...");
    boxes.clear();
    fileAnswers = QStringList{cut};
    if (inLibrary) {
      Library* library = nullptr;
      for (QWidget* w : editorWindows())
        if (auto* found = qobject_cast<Library*>(w)) library = found;
      ASSERT_NE(library, nullptr);
      library->fileList()->openBtnClick();
    } else {
      server()->setModified(false);
      fileTypes = QStringList{kSessionType};
      trigger({kFile, QStringLiteral("&Open Session...")});
    }
    settle();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral(
                  "Could not open '%1' for reading: The file is damaged or is not a Tamarin file.")
                  .arg(cut));
  }
  server()->setModified(false);
}

TEST_F(Sessions, ABadFileIsRefusedWithAMessageAndChangesNothing) {
  warnings.expect(QStringLiteral("Session document refused"));
  startEditor();
  server()->preferences().setAutoSyncOnFileLoad(false);
  const QString good = saveAs(QStringLiteral("good"));
  ASSERT_FALSE(good.isEmpty());
  QFile goodFile(good);
  ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
  const QByteArray session = goodFile.readAll();
  goodFile.close();
  ASSERT_GT(session.size(), 16);
  QByteArray noise(4096, '\0');
  quint32 x = 0x9e3779b9u;
  for (char& c : noise) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = char(x);
  }
  const QList<QPair<QString, QByteArray>> cases = {
      {QStringLiteral("empty"), QByteArray()},
      {QStringLiteral("noise"), noise},
      {QStringLiteral("truncated"), session.left(session.size() / 2)},
      {QStringLiteral("header only"), session.left(12)}};
  // A value after the save, which no refused file takes back.
  setFader(server()->getIndParamMax(27, 0, kChannel));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first.toStdString());
    const QString path = dir.filePath(c.first + QFileInfo(good).fileName().mid(4));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.second);
    f.close();
    const QByteArray before = model();
    boxes.clear();
    fileQuestions.clear();
    fileAnswers = QStringList{path};
    server()->setModified(false);
    trigger({kFile, QStringLiteral("&Open Session...")});
    EXPECT_EQ(fileQuestions, QList<bool>{false});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes[0].text.contains(QFileInfo(path).fileName())) << boxes[0].text.toStdString();
    EXPECT_EQ(model(), before);
    EXPECT_FALSE(server()->documentDirty());
  }
  server()->setModified(false);
}

// Save Session As... under the name of an existing session, typed without
// its extension or with another: the question names the file that would be
// replaced; No keeps it byte for byte and offers the dialog again, Yes
// replaces it.
TEST_F(Sessions, SaveAsOverAnExistingSessionAsksAboutIt) {
  startEditor();
  server()->preferences().setAutoSyncOnFileLoad(false);
  const QString show = saveAs(QStringLiteral("show"));
  ASSERT_EQ(show, dir.filePath(QStringLiteral("show.VRX")));
  auto bytesOf = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray saved = bytesOf(show);
  ASSERT_FALSE(saved.isEmpty());
  setFader(server()->getIndParamMax(27, 0, kChannel));
  for (const char* typed : {"show", "show.txt"}) {
    SCOPED_TRACE(typed);
    boxes.clear();
    fileQuestions.clear();
    answers = {QMessageBox::No};
    fileAnswers = QStringList{dir.filePath(QString::fromLatin1(typed))};
    trigger({kFile, QStringLiteral("Save Session As...")});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Question);
    EXPECT_TRUE(boxes[0].text.contains(show)) << boxes[0].text.toStdString();
    EXPECT_EQ(fileQuestions, (QList<bool>{true, true}));
    EXPECT_EQ(bytesOf(show), saved);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("show.VRX")});
  }
  boxes.clear();
  answers = {QMessageBox::Yes};
  fileAnswers = QStringList{dir.filePath(QStringLiteral("show"))};
  trigger({kFile, QStringLiteral("Save Session As...")});
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_NE(bytesOf(show), saved);
  EXPECT_FALSE(server()->documentDirty());
}

// ---------------------------------------------------------------- quitting

TEST_F(Journey, QuitEndsTheApplicationWithStatusZero) {
  startEditor();
  QPointer<QWidget> main = mainWindow();
  QAction* quit = action({QStringLiteral("&File"), QStringLiteral("&Quit")});
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_Q));
  // The session the console filled may be modified: the user does not save it.
  answers = {QMessageBox::No};
  QTimer::singleShot(0, quit, &QAction::trigger);
  // Bounds the wait should the editor never end.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  guard.start(20000);
  const int status = QApplication::exec();
  EXPECT_EQ(status, 0);
  // At most the save question, answered No.
  for (const ShownBox& b : boxes) EXPECT_EQ(b.text, QStringLiteral("Save changes to a file ?"));
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible())
      ADD_FAILURE() << "still shown: " << w->metaObject()->className() << " "
                    << w->objectName().toStdString();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(main.isNull());
  editor().shutdown();
  EXPECT_EQ(application().server(), nullptr);
  EXPECT_EQ(application().midi().adapter(), nullptr);
  env.backend().flush();
}

// ------------------------------------------------------------ picture loader

TEST(PictureLoader, CountsEveryMissingPicture) {
  const long long before = NS_Utilities::missingPictureCount();
  EXPECT_TRUE(NS_Utilities::loadPixmap(QString()).isNull());
  EXPECT_EQ(NS_Utilities::missingPictureCount(), before);
  QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  EXPECT_TRUE(NS_Utilities::loadPixmap(QStringLiteral("no_such_picture.png")).isNull());
  EXPECT_TRUE(NS_Utilities::loadPixmap(QStringLiteral("no_such_picture.png")).isNull());
  qInstallMessageHandler(previous);
  EXPECT_EQ(NS_Utilities::missingPictureCount(), before + 2);
}

}  // namespace
