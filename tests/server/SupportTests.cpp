// Marshalling, preferences and utility functions.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QThread>

#include "server/Marshall.h"
#include "server/SystemPreferences.h"
#include "server/Utilities.h"
#include "tests/server/ServerTestSupport.h"

namespace {

// Checks that the preferences object keeps its values, flag bits and device number in step, marks
// its document on real changes, and carries its state through a QDataStream. Blocks are written by
// saveViaStream or by hand and read by loadViaStream, with the same stream version set on both
// sides, since the encoding of a QVariant depends on it. The marshalling tests post events to a
// dispatcher, run them with sendPostedEvents and read the result from globals that the handlers
// write.
struct Doc : NS_Utilities::TDocuSaveLoad {
  QString hostAppName() const override { return QStringLiteral("t"); }
};

TEST(Preferences, DefaultsFlagsAndModifiedMark) {
  Doc doc;
  TSystemPreferences p(&doc);
  // 0x5F is binary 0101 1111, so bits 0 to 4 and 6 start set and bits 5 and 7 start clear.
  EXPECT_EQ(0x5F, p.flags());
  EXPECT_EQ(QUuid().toString(), p.getProperty(ePrefInputPortId).toString());
  EXPECT_FALSE(p.getProperty(ePrefInputPortName).isValid());
  p.setProperty(ePrefChannelSelectTx, 0);
  EXPECT_FALSE(p.flag(TSystemPreferences::kFlagChannelTx));
  EXPECT_TRUE(doc.isModified());
  // The mark is cleared by hand so that the next write, which repeats the value 0, shows that an
  // unchanged value does not mark the document again.
  doc.setModified(false);
  p.setProperty(ePrefChannelSelectTx, 0);
  EXPECT_FALSE(doc.isModified());
  // Only 1 is surround, and the stored sound mode says what the bit says.
  p.setProperty(ePrefSoundMode, 256);
  EXPECT_EQ(0, p.getProperty(ePrefSoundMode).toInt());
  EXPECT_FALSE(p.flag(TSystemPreferences::kFlagSurround));
  // 5 is odd, so a test of the low bit alone would take it for surround; the whole value has to
  // equal 1.
  p.setProperty(ePrefSoundMode, 5);
  EXPECT_EQ(0, p.getProperty(ePrefSoundMode).toInt());
  EXPECT_FALSE(p.flag(TSystemPreferences::kFlagSurround));
  p.setProperty(ePrefSoundMode, 1);
  EXPECT_TRUE(p.flag(TSystemPreferences::kFlagSurround));
  p.setProperty(ePrefConsoleDeviceId, -4);
  EXPECT_EQ(0, p.deviceNumber());
  p.setProperty(ePrefConsoleDeviceId, 7);
  EXPECT_EQ(7, p.deviceNumber());
}

TEST(Preferences, StreamRoundTripAndKeepPorts) {
  Doc doc;
  TSystemPreferences a(&doc);
  QByteArray empty;
  {
    QDataStream s(&empty, QIODevice::WriteOnly);
    s.setVersion(6);
    a.saveViaStream(s, false);
  }
  {
    QDataStream s(empty);
    s.setVersion(6);
    QVariant n;
    // With nothing set, the block is a count of 0 and no entries after it.
    s >> n;
    EXPECT_EQ(0, n.toInt());
    EXPECT_TRUE(s.atEnd());
  }
  a.setProperty(ePrefConsoleDeviceId, 5);
  a.setProperty(ePrefInputPortId, QStringLiteral("{11111111-1111-1111-1111-111111111111}"));
  a.setProperty(ePrefWindowControl, 0);
  QByteArray block;
  {
    QDataStream s(&block, QIODevice::WriteOnly);
    s.setVersion(6);
    a.saveViaStream(s, false);
  }
  Doc doc2;
  TSystemPreferences b(&doc2);
  QDataStream s(block);
  s.setVersion(6);
  // The true keeps the loader's own ports: the device number and the window flag come from the
  // block, the input port id does not.
  EXPECT_TRUE(b.loadViaStream(s, true));
  EXPECT_FALSE(doc2.isModified());
  EXPECT_EQ(5, b.deviceNumber());
  EXPECT_FALSE(b.flag(TSystemPreferences::kFlagWindowControl));
  EXPECT_EQ(QUuid(), b.getGUID(false));  // kept its own port
  EXPECT_TRUE(b.values().contains(ePrefInputPortId));
  EXPECT_TRUE(b.values().contains(ePrefOutputPortId));

  // A block without preference 1 leaves the device byte alone.
  TSystemPreferences c(&doc2);
  c.setProperty(ePrefConsoleDeviceId, 9);
  QDataStream s2(empty);
  s2.setVersion(6);
  c.loadViaStream(s2, false);
  EXPECT_EQ(9, c.deviceNumber());
  // Loading replaces the stored values, so the property reads 0 again while the device number set
  // earlier stays 9.
  EXPECT_EQ(0, c.getProperty(ePrefConsoleDeviceId).toInt());
}

TEST(Preferences, BadBlocksAreBounded) {
  Doc doc;
  // A huge count with two entries, then the end of the data.
  QByteArray data;
  {
    QDataStream s(&data, QIODevice::WriteOnly);
    s.setVersion(6);
    // The layout is the count, then for each entry the value before its key: here 3 for key 1 and
    // 1 for key 2.
    s << QVariant(2000000000) << QVariant(3) << qint32(1) << QVariant(1) << qint32(2);
  }
  TSystemPreferences p(&doc);
  QDataStream in(data);
  in.setVersion(6);
  EXPECT_FALSE(p.loadViaStream(in, false));
  // Entries read before the data ran out stay applied, even though the load reports failure.
  EXPECT_EQ(3, p.deviceNumber());
  // A device number out of range in a document is clamped.
  QByteArray d2;
  {
    QDataStream s(&d2, QIODevice::WriteOnly);
    s.setVersion(6);
    s << QVariant(1) << QVariant(200) << qint32(1);
  }
  QDataStream in2(d2);
  in2.setVersion(6);
  p.loadViaStream(in2, false);
  EXPECT_EQ(15, p.deviceNumber());
  // Truncated in the middle of the count.
  QDataStream in3(data.left(3));
  in3.setVersion(6);
  // Three bytes are shorter than the four-byte type that starts a streamed QVariant, so not even
  // the count can be read.
  EXPECT_FALSE(p.loadViaStream(in3, false));
}

// Starts as a non-null dummy that is never dereferenced, so a null found later proves that the
// handler ran and was given null.
QObject* g_second = reinterpret_cast<QObject*>(1);
void takeObject(QObject* r, QObject* o) {
  (void)r;
  g_second = o;
}
QObject* g_receiver = nullptr;
void takeReceiver(QObject* r) { g_receiver = r; }

TEST(Marshall, GuardsDispatchersAndOwnedStrings) {
  ServerFixture f;  // records the GUI thread
  EXPECT_TRUE(mainThreadRunning());
  bool other = true;
  std::thread([&] { other = mainThreadRunning(); }).join();
  EXPECT_FALSE(other);

  auto* receiver = new QObject();
  auto* second = new QObject();
  QPointer<CMarshallDispatcher> d = CAppServer::MS();
  TMarshallEvent::post(d, new TMarshallEvent(receiver, &takeObject, second));
  // The argument dies while the event is still queued; the handler then gets null in its place,
  // not a dangling pointer.
  delete second;
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(nullptr, g_second);
  // The dispatcher is gone once its event has been delivered, so a fresh one is fetched for the
  // next post.
  EXPECT_TRUE(d.isNull());

  TMarshallEvent::post(CAppServer::MS(), new TMarshallEvent(receiver, &takeReceiver));
  // A dead receiver does not cancel the call: the handler still runs, with null as its receiver.
  delete receiver;
  g_receiver = reinterpret_cast<QObject*>(1);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(nullptr, g_receiver);

  // An unprocessed string event still frees its string (leak check).
  delete new TMarshallEvent(
      nullptr, [](QObject*, QString*) {}, new QString(QStringLiteral("x")));
  TMarshallEvent::post(nullptr, new TMarshallEvent(
                                    nullptr, [](QObject*, QString*) {}, new QString()));
}

TEST(Marshall, NotRecordedMeansNoGuiThread) {
  // The recorded thread is shared by the whole program, so it is put back at the end for the tests
  // that run later.
  QThread* saved = NS_Marshall::recordedGuiThread();
  NS_Marshall::forgetGuiThread();
  EXPECT_FALSE(mainThreadRunning());
  NS_Marshall::recordGuiThread(saved);
}

}  // namespace
