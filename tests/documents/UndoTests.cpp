// Undo, redo and the clipboard through the server's undo store.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <thread>

#include "server/Notifiers.h"
#include "documents/UndoStore.h"
#include "tests/documents/DocumentFixture.h"
#include "tests/support/EventLoopWait.h"

namespace {

// Tests the undo store mostly through the server, which pushes snapshots held in buffers, restores
// them on undo and redo, and passes one along as the clipboard. A snapshot is taken from a control
// before the value changes; undoing writes it back and leaves a counterpart on the redo side. Some
// effects arrive later, through the event loop or the memory task, so the tests settle or wait
// before they look.
class UndoTest : public ::testing::Test, public DocumentFixture {
 protected:
  TUndoStore* undo() const { return session->undo(); }
  static QBuffer* snapshot(const QByteArray& bytes) {
    auto* b = new QBuffer;
    b->setData(bytes);
    return b;
  }
  CSimpleNotifier* control(const char* address) {
    return CSimpleNotifier::Create(*server, &m_owner, QString::fromLatin1(address), 0, nullptr);
  }
  // Handed to the controls as their owner. As a member of the derived class it is destroyed before
  // the members of DocumentFixture.
  QObject m_owner;
};

TEST_F(UndoTest, IdenticalTopIsReplacedAndTheStackIsBounded) {
  EXPECT_TRUE(server->pushUndoObject(snapshot("a"), true, true, true));
  // The same bytes again are reported as not added, and the stack keeps one entry.
  EXPECT_FALSE(server->pushUndoObject(snapshot("a"), true, true, true));
  EXPECT_EQ(undo()->undoData().size(), 1);
  // With "a" already there, this makes one push more than the limit. The oldest entry drops out,
  // so "0" is first and the last number pushed is on top.
  for (int i = 0; i < TUndoStore::kMaxSnapshots; ++i)
    server->pushUndoObject(snapshot(QByteArray::number(i)), true, false, false);
  ASSERT_EQ(undo()->undoData().size(), TUndoStore::kMaxSnapshots);
  EXPECT_EQ(undo()->undoData().first()->data(), QByteArray("0"));
  EXPECT_EQ(undo()->undoData().last()->data(), QByteArray::number(TUndoStore::kMaxSnapshots - 1));
  // The redo side starts empty, so the loop runs once more than the one above to exceed the limit;
  // this time "0" drops out and "1" is first.
  for (int i = 0; i <= TUndoStore::kMaxSnapshots; ++i)
    server->pushUndoObject(snapshot(QByteArray::number(i)), false, false, false);
  ASSERT_EQ(undo()->redoData().size(), TUndoStore::kMaxSnapshots);
  EXPECT_EQ(undo()->redoData().first()->data(), QByteArray("1"));

  // Emptied from another thread: the work moves to the GUI thread.
  std::thread([this] { server->killUndo(); }).join();
  // Still filled although the other thread has ended: killUndo() has only handed the work over,
  // and settle() lets the GUI thread do it.
  EXPECT_FALSE(undo()->undoData().isEmpty());
  settle();
  EXPECT_TRUE(undo()->undoData().isEmpty());
}

TEST_F(UndoTest, UndoAndRedoRestoreValuesAndSendThem) {
  CSimpleNotifier* fader = control("03kInputFader");
  setValue("kInputFader", "", 3, 100);
  QSignalSpy flushed(undo(), SIGNAL(undoStackFlushRedo()));
  QSignalSpy changed(undo(), SIGNAL(undoStackChange(bool, bool)));
  server->performUndoRedo(true);  // empty: nothing happens
  EXPECT_EQ(changed.count(), 0);

  // Saved while the fader is at 100, before 200 is written. The push must flush the redo side, as
  // a new edit makes the old redo steps meaningless.
  server->pushUndoObject(TUndoStore::save4undo(fader, 0), true, true, true);
  EXPECT_EQ(flushed.count(), 1);
  // A write's message may be sent by the memory task's scan rather than by
  // the writing thread, so the tests wait for it instead of looking at once.
  const auto sent = [this] { return !midi->messages().isEmpty(); };
  setValue("kInputFader", "", 3, 200);
  ASSERT_TRUE(waitFor(sent));
  // Forgets the message for 200, so the next wait can end only with one sent by the undo.
  midi->clear();
  server->performUndoRedo(true);
  EXPECT_EQ(value("kInputFader", "", 3), 100);
  EXPECT_TRUE(waitFor(sent));
  EXPECT_TRUE(undo()->undoData().isEmpty());
  ASSERT_EQ(undo()->redoData().size(), 1);

  server->performUndoRedo(false);
  EXPECT_EQ(value("kInputFader", "", 3), 200);
  EXPECT_TRUE(undo()->redoData().isEmpty());
  EXPECT_EQ(undo()->undoData().size(), 1);
}

TEST_F(UndoTest, UndoingTheSelectedChannelAnnouncesIt) {
  CSimpleNotifier* selection = control("00kBackupKeySelect/kKeySelectSelCh");
  server->setCurrentChannel(2);
  server->pushUndoObject(TUndoStore::save4undo(selection, 0), true, true, true);
  server->setCurrentChannel(6);
  // Lets the announcements of channels 2 and 6 pass before the spy starts, so what it records
  // comes from the undo.
  settle();
  QSignalSpy announced(server.get(), SIGNAL(channelChanged(int)));
  server->performUndoRedo(true);
  settle();
  EXPECT_EQ(server->currentChannel(), 2);
  ASSERT_GE(announced.count(), 1);
  EXPECT_EQ(announced.last().value(0).toInt(), 2);
}

TEST_F(UndoTest, ParametersTravelThroughTheClipboard) {
  CSimpleNotifier* source = control("03kInputFader");
  CSimpleNotifier* target = control("05kInputFader");
  setValue("kInputFader", "", 3, 345);
  QBuffer* copied = TUndoStore::save4undo(source, 0);
  server->killClipboard();
  server->pushClipboard(copied);
  // Compares pointers: the store keeps the very buffer it was given.
  ASSERT_EQ(undo()->clipboard(), copied);

  // A second buffer over the same bytes has its own read position, so pasting does not move the
  // clipboard's. It must not be read after killClipboard().
  QBuffer reader(&undo()->clipboard()->buffer());
  reader.open(QIODevice::ReadOnly);
  QDataStream s(&reader);
  s.setVersion(6);
  target->pasteParameters(s, 0);
  EXPECT_EQ(value("kInputFader", "", 5), 345);

  server->killClipboard();
  EXPECT_EQ(undo()->clipboard(), nullptr);
}

}  // namespace
