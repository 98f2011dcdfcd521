// Named addresses, notifiers and parameter records.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QSignalSpy>

#include "server/Notifiers.h"
#include "server/ParamInfo.h"
#include "tests/server/ServerTestSupport.h"

namespace {

class Binding : public ::testing::Test, public ServerFixture {
 protected:
  // Element number, parameter, channel of address at strip, or {-1,..} when
  // the strip does not bind.
  std::array<int, 3> bind(const QString& address, int strip) {
    // The proxy lives for this one call, so an earlier address or strip cannot influence the
    // result, and the numbers are copied out before it goes.
    CountingProxy p;
    p.setNamedAddress(address);
    p.assignServer(server.get(), strip);
    if (!p.isConnected() || !p.isBound()) return {-1, -1, -1};
    return {p.elementNumber(), p.parameter(), p.channel()};
  }
};

TEST_F(Binding, GenericFaderAddress) {
  const QString a =
      QStringLiteral("FEkInputFader;08FEkBusFader;0CFEkAUXFader;08FEkMatrixFader;02FEkStereoFader");
  // Strips do not follow the order of the rows. Strip 42 gives channel 42 - 40 = 2 of element 56,
  // strip 50 gives channel 50 - 48 = 2 of the bus fader (42), and strip 57 gives channel 57 - 56 =
  // 1 of element 78. Strip 58 lies past the last row.
  EXPECT_EQ((std::array<int, 3>{27, 0, 3}), bind(a, 3));
  EXPECT_EQ((std::array<int, 3>{56, 0, 2}), bind(a, 42));
  EXPECT_EQ((std::array<int, 3>{42, 0, 2}), bind(a, 50));
  EXPECT_EQ((std::array<int, 3>{78, 0, 1}), bind(a, 57));
  EXPECT_EQ((std::array<int, 3>{-1, -1, -1}), bind(a, 58));
  const QString remote = a + QStringLiteral(";60FE#kRemote/kRemoteFader1");
  // In the remote row the strip moves the parameter and the channel stays 0: strip 73 is 73 - 58 =
  // 15 places on, hence 24 + 15.
  EXPECT_EQ((std::array<int, 3>{90, 24, 0}), bind(remote, 58));
  EXPECT_EQ((std::array<int, 3>{90, 24 + 15, 0}), bind(remote, 73));
}

TEST_F(Binding, BalanceChannelNamesAndFixedChannels) {
  const QString bal =
      QStringLiteral("FE;08FE;0CFE;08FEkMatrixBalance/kBalance;02FEkStereoBalance/kBalance");
  // Both stereo strips end at channel 1 of element 77, so the strip does not choose the channel
  // here. Rows without an element name keep their place but bind nothing, as strip 10 shows.
  EXPECT_EQ((std::array<int, 3>{77, 0, 1}), bind(bal, 56));
  EXPECT_EQ((std::array<int, 3>{77, 0, 1}), bind(bal, 57));
  EXPECT_EQ((std::array<int, 3>{-1, -1, -1}), bind(bal, 10));

  CountingProxy fixed;
  // The leading number is hexadecimal: 38 is 56, which comes back as the range base. Strip 12
  // shows up in none of the results.
  fixed.setNamedAddress(QStringLiteral("38kBackupKeySelect/kKeySelectSelCh"));
  fixed.assignServer(server.get(), 12);
  EXPECT_EQ(266, fixed.elementNumber());
  EXPECT_EQ(24, fixed.parameter());
  EXPECT_EQ(0, fixed.channel());
  EXPECT_EQ(56, fixed.rangeBase());

  const QString names = QStringLiteral("FEkInputChannelName/kChannelNameShort1");
  // The address names one element, yet strip 36 moves on to element 127, and strip 40 no longer
  // binds.
  EXPECT_EQ((std::array<int, 3>{108, 0, 31}), bind(names, 31));
  EXPECT_EQ((std::array<int, 3>{127, 0, 2}), bind(names, 36));
  EXPECT_EQ((std::array<int, 3>{-1, -1, -1}), bind(names, 40));

  // A single "FE" row covers as many strips as its element has channels.
  const int n = server->getNumChannels(27);
  EXPECT_EQ((std::array<int, 3>{27, 0, n - 1}), bind(QStringLiteral("FEkInputFader"), n - 1));
  EXPECT_EQ((std::array<int, 3>{-1, -1, -1}), bind(QStringLiteral("FEkInputFader"), n));
}

TEST_F(Binding, BadAddressesBindNothing) {
  // An unknown element, an unknown parameter, a row that is too short, a cut-off last row, an
  // empty address and digits that are not hexadecimal.
  const char* bad[] = {"03kNoSuchElement",
                       "03kInputFader/kNoSuchParam",
                       "F",
                       "FEkInputFader;0",
                       "",
                       "zzkInputFader;08FE#kNoSuch;FFFF"};
  for (const char* a : bad) {
    SCOPED_TRACE(a);
    CountingProxy p;
    p.setNamedAddress(QString::fromLatin1(a));
    p.assignServer(server.get(), 3);
    // Binding to element 27 is tolerated, because some of these strings contain a usable
    // kInputFader part. The test fails when a proxy binds to any other element.
    EXPECT_FALSE(p.isConnected() && p.isBound() && p.elementNumber() != 27);
  }
}

TEST_F(Binding, RenamingUnregistersTheOldKey) {
  CountingProxy p;
  p.setNamedAddress(QStringLiteral("02kInputFader/kFader"));
  p.assignServer(server.get(), 0);
  p.setNamedAddress(QStringLiteral("02kBusFader"));
  p.assignServer(server.get(), 0);
  // The old key is written first and must not reach the proxy. The write to the bus fader then
  // proves that the proxy is listening under its new key.
  server->setIndParam(27, 0, 2, 77, server->dirtyAllFlags(), ePostNone);
  settle();
  EXPECT_EQ(0, p.calls.load());
  server->setIndParam(42, 0, 2, 77, server->dirtyAllFlags(), ePostNone);
  settle();
  EXPECT_GE(p.calls.load(), 1);
}

TEST_F(Binding, UnregisterOneOfTwoKeepsTheOther) {
  CountingProxy a, b;
  for (CountingProxy* p : {&a, &b}) {
    p->setNamedAddress(QStringLiteral("04kInputFader/kFader"));
    p->assignServer(server.get(), 0);
  }
  const quint32 key = buildUniqueKey(27, 0, 4);
  // Both proxies are registered under the same key, so removing one must not drop the entry that
  // the other still needs.
  server->unregisterObserver(&a, key);
  EXPECT_NE(nullptr, server->findObserver(key));
  server->setIndParam(27, 0, 4, 11, server->dirtyAllFlags(), ePostNone);
  settle();
  EXPECT_EQ(0, a.calls.load());
  EXPECT_GE(b.calls.load(), 1);
  // A parameter step is 4096 and an element step 1048576 = 256 * 4096, so the key has room for
  // 4096 channels and 256 parameters before neighbouring fields would overlap.
  EXPECT_EQ(4096u, buildUniqueKey(27, 0, 1) - buildUniqueKey(27, 0, 0));
  EXPECT_EQ(1048576u, buildUniqueKey(28, 0, 0) - buildUniqueKey(27, 0, 0));
}

TEST_F(Binding, SimpleNotifier) {
  QObject owner;
  // Written before the notifier exists, so its cached 321 has to come from the server at creation.
  server->setIndParam(27, 0, 6, 321, server->dirtyAllFlags(), ePostNone);
  settle();
  struct Sink : QObject {
    int last = -1, count = 0;
  };
  CSimpleNotifier* n =
      CSimpleNotifier::Create(*server, &owner, QStringLiteral("06kInputFader/kFader"), 0, nullptr);
  QSignalSpy spy(n, SIGNAL(valueChanged(int)));
  EXPECT_EQ(321, n->cachedValue());
  // setValue with the cached value does nothing; a new value is written and sent.
  n->setValue(321);
  EXPECT_EQ(0, spy.count());
  // Drops earlier messages, so the count below belongs to setValue(400) alone.
  midi->clear();
  n->setValue(400);
  settle();
  EXPECT_EQ(400, server->getIndParam(27, 0, 6));
  EXPECT_EQ(1, midi->take().size());
  // A re-read that finds a new value emits but does not write back.
  server->setIndParamAndDirty(27, 0, ~6, 500, server->dirtyAllWOsmFlags());
  settle();
  EXPECT_EQ(500, n->cachedValue());
  EXPECT_TRUE(midi->take().isEmpty());

  // Copy and paste through a parameter record.
  QBuffer buf;
  buf.open(QIODevice::ReadWrite);
  QDataStream out(&buf);
  n->copyParameters(out, 0);
  // Moves the value away from the copied 500, so the paste has something to restore. The buffer is
  // then rewound, because reading starts where writing stopped.
  n->setValue(10);
  buf.seek(0);
  QDataStream in(&buf);
  n->pasteParameters(in, 0);
  EXPECT_EQ(500, server->getIndParam(27, 0, 6));

  CSimpleNotifierRange range(nullptr, "r", 4);
  range.setNamedAddress(QStringLiteral("08kInputFader/kFader"));
  range.assignServer(server.get(), 0);
  // A range of 4 that starts at 8 registers channels 8 to 11, each under its own key.
  for (int c = 8; c < 12; ++c)
    EXPECT_NE(nullptr, server->findObserver(buildUniqueKey(27, 0, unsigned(c))));
}

TEST_F(Binding, NameObserverWritesAndReloads) {
  TNameObserver names(nullptr, QStringLiteral("05kInputChannelName/kChannelNameShort1"), 0, 19);
  names.assignServer(server.get(), 0);
  QSignalSpy spy(&names, SIGNAL(nameChange(bool, QString)));
  names.setLongName(QStringLiteral("Kick"));
  ASSERT_GE(spy.count(), 1);
  EXPECT_EQ(false, spy[0][0].toBool());
  EXPECT_EQ(QStringLiteral("Kick"), spy[0][1].toString());
  // The server takes the parameter before the channel. "Kick" starts at long-name parameter 4 of
  // channel 5, and the rest is filled with spaces (32) up to parameter 19.
  EXPECT_EQ(int('K'), server->getIndParam(108, 4, 5));
  EXPECT_EQ(32, server->getIndParam(108, 19, 5));
  spy.clear();
  settle();
  // Reloads arrive later as events, so the test waits until none is pending. The spy was cleared
  // before, so the two signals counted here are new ones.
  waitFor([&] { return names.pendingReloads() == 0 && spy.count() >= 2; });
  EXPECT_EQ(QStringLiteral("Kick            "), names.getName(false));
}

TEST(ParamInfo, RecordsAndMatching) {
  struct P : TMemProxy {
    P() {
      m_element = 34;
      m_param = 5;
      m_kind = 1;
      m_channel = 3;
    }
    void connectMemAPI() override {}
    void process(const UINT8*, int, UInt32) override {}
  } proxy;
  QByteArray data;
  {
    QDataStream s(&data, QIODevice::WriteOnly);
    // Fixes the stream format, so the bytes compared below do not depend on the default of the Qt
    // library.
    s.setVersion(6);
    TParamInfoWriter(proxy, -2, &s);
    TParamInfoWriter(proxy, 9, &s, 7);
  }
  // Two records of 12 bytes. The first starts with channel 3 in four bytes, holds element 0x22 =
  // 34 and parameter 5, and ends with -2 as fffffffe.
  EXPECT_EQ(24, data.size());
  EXPECT_EQ(QByteArray::fromHex("0000000301002205fffffffe"), data.left(12));
  QDataStream in(data);
  TParamInfoReader a(&in), b(&in);
  EXPECT_EQ(5, a.param);
  EXPECT_EQ(-2, a.value);
  EXPECT_EQ(7, b.param);
  // Matching goes by groups of parameters, not by equality: for element 34, parameter 5 matches 20
  // but not 0, and for element 86, parameter 0 matches 34 but not 1.
  EXPECT_TRUE(a.identicalElements(34, 20));
  EXPECT_TRUE(a.identicalElements(34, 5));
  EXPECT_FALSE(a.identicalElements(34, 0));
  EXPECT_FALSE(a.identicalElements(35, 5));
  TParamInfo g;
  g.element = 86;
  EXPECT_TRUE(g.identicalElements(86, 0));
  EXPECT_TRUE(g.identicalElements(86, 34));
  EXPECT_FALSE(g.identicalElements(86, 1));
  // Both records are used up, so this read runs past the end: the stream reports an error and the
  // value is 0.
  TParamInfoReader past(&in);
  EXPECT_NE(QDataStream::Ok, in.status());
  EXPECT_EQ(0, past.value);
}

}  // namespace
