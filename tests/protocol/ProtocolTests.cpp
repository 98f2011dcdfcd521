#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>
#include <cstring>
#include <chrono>
#include <random>
#include <thread>

#include "model/Collection.h"
#include "model/ElementIds.h"
#include "model/Library.h"
#include "model/MixerMemory.h"
#include "model/NameTable.h"
#include "protocol/MeterHub.h"
#include "server/StoreSeams.h"
#include "protocol/SyncTask.h"
#include "protocol/SysExMessages.h"
#include "protocol/TimeCode.h"
#include "tests/protocol/ProtocolSupport.h"
#include "tests/support/CoreComposition.h"

using namespace NS_SysEx;

namespace {

QByteArray msg(const uint8_t* m, int n) { return QByteArray(reinterpret_cast<const char*>(m), n); }

int unpackedChunkSize(const QByteArray& chunk) {
  const int count = (uint8_t(chunk[4]) << 7) | uint8_t(chunk[5]);
  return ConsoleSimulator::unpack(chunk.mid(19, count - 13)).size();
}

}  // namespace

// ------------------------------------------------------------ message set

TEST(SysExMessages, BuildsTheMessageVectors) {
  uint8_t m[32];
  struct Case {
    int n;
    QByteArray expected;
  };
  const Case cases[] = {
      // Element index 126 in one byte, 127 in the long form; -1 as 7F 7F 7F 7F.
      {buildParamChange(m, 0, 1, 126, 2, 3, -1),
       bytes({0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x7F, 0x02, 0x03, 0x7F, 0x7F, 0x7F, 0x7F, 0xF7})},
      {0, {}},
  };
  EXPECT_EQ(msg(m, cases[0].n), cases[0].expected);
  EXPECT_EQ(msg(m, buildParamChange(m, 1, 4, 127, 0, 0, 5)),
            bytes({0xF0, 0x43, 0x11, 0x3E, 0x1A, 0x04, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
                   0x00, 0x05, 0xF7}));
  // The two requests of the online transition.
  EXPECT_EQ(msg(m, buildParamRequest(m, 0, 4, 85, 0, 0)),
            bytes({0xF0, 0x43, 0x30, 0x3E, 0x1A, 0x04, 0x56, 0x00, 0x00, 0xF7}));
  EXPECT_EQ(msg(m, buildParamRequest(m, 0, 4, 35, 0, 0)),
            bytes({0xF0, 0x43, 0x30, 0x3E, 0x1A, 0x04, 0x24, 0x00, 0x00, 0xF7}));
  EXPECT_EQ(msg(m, buildBulkRequestMsg(m, 2, 'S', 256)),
            bytes({0xF0, 0x43, 0x22, 0x7E, 'L', 'M', ' ', ' ', '8', 'C', '9', '3', 'S', 0x02, 0x00,
                   0xF7}));
  EXPECT_EQ(msg(m, buildPair(m, 0, 1, 3 + 256, 4 + 256)),
            bytes({0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x11, 0x01, 0x02, 0x03, 0x02, 0x04, 0xF7}));
  EXPECT_EQ(msg(m, buildMeterStop(m, 0)),
            bytes({0xF0, 0x43, 0x30, 0x3E, 0x1A, 0x21, 0x7F, 0, 0, 0, 0, 0xF7}));
  EXPECT_EQ(msg(m, buildTimeCodeRequest(m, 0, true)),
            bytes({0xF0, 0x43, 0x30, 0x3E, 0x1A, 0x22, 0x00, 0xF7}));
  EXPECT_EQ(msg(m, buildTimeCodeRequest(m, 0, false)),
            bytes({0xF0, 0x43, 0x30, 0x3E, 0x1A, 0x22, 0x7F, 0xF7}));
  // The library clear carries the entry as hi, lo.
  EXPECT_EQ(msg(m, buildLibraryClear(m, 0, 2, 128)),
            bytes({0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x10, 0x62, 0x01, 0x00, 0xF7}));
  EXPECT_EQ(msg(m, buildProtectOff(m, 0, 0, 4)),
            bytes({0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x14, 0x00, 0x00, 0x04, 0x00, 0x00, 0xF7}));
}

TEST(SysExMessages, ParsesAddressesAndValues) {
  const QByteArray longForm = bytes(
      {0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x04, 0x00, 0x00, 0x01, 0x02, 0x03, 0x40, 0, 0, 0, 0xF7});
  ParamAddress a;
  ASSERT_TRUE(parseParamAddress(reinterpret_cast<const uint8_t*>(longForm.constData()),
                                longForm.size(), a));
  EXPECT_EQ(a.index, 127);
  EXPECT_EQ(a.param, 2);
  EXPECT_EQ(a.channel, 3);
  const uint8_t neg[4] = {0x40, 0, 0, 0};
  EXPECT_EQ(decodeValue(neg), int(0xF8000000u));
  const uint8_t minus1[4] = {0x7F, 0x7F, 0x7F, 0x7F};
  EXPECT_EQ(decodeValue(minus1), -1);
  // A truncated long form is refused.
  EXPECT_FALSE(parseParamAddress(reinterpret_cast<const uint8_t*>(longForm.constData()), 9, a));
  const uint8_t hb8[8] = {0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x7F, 0x00, 0xF7};
  EXPECT_FALSE(isHeartbeat(hb8, 8, 0));
  EXPECT_TRUE(isHeartbeat(hb8, 7, 0) == false);
  const uint8_t hb[7] = {0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x7F, 0xF7};
  EXPECT_TRUE(isHeartbeat(hb, 7, 0));
}

TEST(SysExMessages, PacksAndUnpacksSevenBitGroups) {
  uint8_t src[64], packed[80], out[64];
  for (int i = 0; i < 64; ++i) src[i] = uint8_t(i * 37 + 128);
  EXPECT_EQ(convert8to7(src, 7, packed), 8);
  EXPECT_EQ(convert8to7(src, 8, packed), 10);
  const int n = convert8to7(src, 64, packed);
  EXPECT_EQ(QByteArray(reinterpret_cast<char*>(packed), n),
            ConsoleSimulator::pack(QByteArray(reinterpret_cast<char*>(src), 64)));
  EXPECT_EQ(convert7to8(packed, n, out), 64);
  EXPECT_EQ(std::memcmp(src, out, 64), 0);
  // In place, and bounded by the capacity.
  EXPECT_EQ(convert7to8(packed, n, nullptr), 64);
  EXPECT_EQ(std::memcmp(src, packed, 64), 0);
  uint8_t small[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  convert8to7(src, 7, packed);
  EXPECT_EQ(convert7to8(packed, 8, small, 3), 7);
  EXPECT_EQ(small[3], 0xAA);
  // A trailing header alone yields nothing.
  EXPECT_EQ(unpackedLength(9), 7);
  EXPECT_EQ(calcChecksum(nullptr, 0), 0);
  const uint8_t sum[3] = {0x10, 0x20, 0x30};
  EXPECT_EQ(calcChecksum(sum, 3), (0 - 0x60) & 0x7F);
}

TEST(SysExMessages, ChunksEntriesAndChecksDumps) {
  const QByteArray data(7000, char(0x85));
  const auto* d = reinterpret_cast<const uint8_t*>(data.constData());
  EXPECT_EQ(buildBulkDump(0, 'm', 1, d, 3072).size(), 1);
  const QList<QByteArray> two = buildBulkDump(0, 'm', 1, d, 3073);
  ASSERT_EQ(two.size(), 2);
  EXPECT_EQ((uint8_t(two[1][4]) << 7 | uint8_t(two[1][5])) - 13, 2);
  const QList<QByteArray> three = buildBulkDump(0, 'm', 1, d, 7000);
  ASSERT_EQ(three.size(), 3);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(uint8_t(three[c][17]), 2);
    EXPECT_EQ(uint8_t(three[c][18]), c);
    EXPECT_EQ(unpackedChunkSize(three[c]), c < 2 ? 3072 : 856);
    EXPECT_EQ(three[c], ConsoleSimulator::dumpChunks(0, 'm', 1, data).at(c));
    BulkChunk bc;
    EXPECT_EQ(
        parseBulkChunk(reinterpret_cast<const uint8_t*>(three[c].constData()), three[c].size(), bc),
        kBulkOk);
  }
  // The "a" and "N" forms carry 14-bit chunk fields.
  uint8_t h[32];
  EXPECT_EQ(buildBulkSendMsg(h, 0, 'a', 0, 129, 200, 100), 21);
  EXPECT_EQ(h[17], 1);
  EXPECT_EQ(h[18], 1);
  EXPECT_EQ(h[19], 1);
  EXPECT_EQ(h[20], 72);
  EXPECT_EQ(buildBulkSendMsg(h, 0, 'N', 0, 0, 0, 19), 25);
  // A byte count that disagrees with the length, or a bad checksum, is refused.
  QByteArray bad = three[2];
  BulkChunk bc;
  EXPECT_EQ(parseBulkChunk(reinterpret_cast<const uint8_t*>(bad.constData()), bad.size() - 1, bc),
            kBulkBadCount);
  bad[5] = char(0);
  bad[4] = char(0);
  EXPECT_EQ(parseBulkChunk(reinterpret_cast<const uint8_t*>(bad.constData()), bad.size(), bc),
            kBulkBadCount);
  bad = three[2];
  bad[30] = char(uint8_t(bad[30]) ^ 1);
  EXPECT_EQ(parseBulkChunk(reinterpret_cast<const uint8_t*>(bad.constData()), bad.size(), bc),
            kBulkBadChecksum);
}

TEST(SysExMessages, LibraryPositions) {
  EXPECT_EQ(libraryPosition(LibFuncStore, 2), 2);
  EXPECT_EQ(libraryPosition(LibFuncRecall, 1), 6);
  EXPECT_EQ(libraryPosition(LibFuncProtect, 4), -1);
  EXPECT_EQ(libraryPosition(LibFuncPatchLink, 11), -1);
  EXPECT_EQ(libraryKindAt(LibFuncSort, 11), 11);
  EXPECT_EQ(libraryKindAt(LibFuncClear, 12), -1);
  EXPECT_EQ(getBulkCategoryID(0), QChar('m'));
  EXPECT_EQ(getBulkCategoryID(12), QChar('m'));
  EXPECT_EQ(getBulkCategoryID(2), QChar('G'));
  EXPECT_EQ(localFromWire('Q', 40), 41);
  EXPECT_EQ(localFromWire('Q', 8448 + 5), 8453);
  EXPECT_EQ(localFromWire('S', 256), 256);
  EXPECT_EQ(getIndexForCurrentDataBulk(4, 0, 5, true), 8192 + 256 + 5);
}

// ------------------------------------------------------- online and input

TEST(OnlineState, HeartbeatsBringTheEditorOnlineAndSilenceTakesItOffline) {
  SimServer s;
  QSignalSpy states(s.server.get(), SIGNAL(onlineStateChanged(bool)));
  s.heartbeat();
  ASSERT_TRUE(waitFor([&] { return s.server->consolePresent(); }));
  ASSERT_EQ(states.count(), 1);
  EXPECT_TRUE(states.at(0).at(0).toBool());
  const QList<QByteArray> req = s.receivedWithStatus(0x30);
  ASSERT_EQ(req.size(), 2);
  EXPECT_EQ(req[0], bytes({0xF0, 0x43, 0x30, 0x3E, 0x1A, 0x04, 0x56, 0x00, 0x00, 0xF7}));
  EXPECT_EQ(req[1], bytes({0xF0, 0x43, 0x30, 0x3E, 0x1A, 0x04, 0x24, 0x00, 0x00, 0xF7}));
  // Silence for the time-out (run out at once here): offline, announced once.
  QTimer* heartbeat = s.protocol()->hardOnlineTimer();
  ASSERT_TRUE(heartbeat->isActive());
  EXPECT_TRUE(heartbeat->isSingleShot());
  EXPECT_EQ(heartbeat->interval(), s.protocol()->timing().heartbeatTimeoutMs);
  heartbeat->start(0);
  ASSERT_TRUE(waitFor([&] { return !s.server->consolePresent(); }));
  EXPECT_EQ(states.count(), 2);
  EXPECT_FALSE(states.at(1).at(0).toBool());
  // Switch off and on while present: false, true and the requests again.
  s.heartbeat();
  ASSERT_TRUE(waitFor([&] { return s.server->consolePresent(); }));
  s.sim.takeReceived();
  s.server->setOnline(false);
  s.server->setOnline(true);
  EXPECT_EQ(s.receivedWithStatus(0x30).size(), 2);
}

// A heartbeat makes the shared 512 ms blink timer run (made on first use,
// started again when it was stopped).
TEST(OnlineState, HeartbeatStartsTheBlinkTimer) {
  SimServer s;
  auto blinkTimers = [&] {
    int n = 0;
    for (QTimer* t : s.server->findChildren<QTimer*>())
      if (t->interval() == 512 && t->isActive()) ++n;
    return n;
  };
  EXPECT_EQ(blinkTimers(), 0);
  s.heartbeat();
  ASSERT_TRUE(waitFor([&] { return s.server->consolePresent(); }));
  EXPECT_EQ(blinkTimers(), 1);
  QTimer* blink = s.server->blinkingTimer();
  EXPECT_TRUE(blink->isActive());
  blink->stop();
  QSignalSpy beats(s.server.get(), SIGNAL(mixerOnline()));
  s.heartbeat();
  ASSERT_TRUE(waitFor([&] { return beats.count() > 0; }));
  EXPECT_TRUE(blink->isActive());
  EXPECT_EQ(s.server->blinkingTimer(), blink);
}

TEST(OnlineState, SysexIntervalTakesOnlyItsRange) {
  SimServer s;
  s.protocol()->setSysexInterval(120);
  s.protocol()->setSysexInterval(301);
  s.protocol()->setSysexInterval(-1);
  EXPECT_EQ(s.server->sysExInterval(), 120u);
  s.protocol()->setSysexInterval(0);
  EXPECT_EQ(s.server->sysExInterval(), 0u);
}

TEST(Incoming, ParameterChangesAndRunsApplyWithoutEcho) {
  SimServer s;
  // Element 27 (input fader, kind 1 index 27): single value.
  s.sim.sendParamChange(1, 27, 0, 5, {700});
  s.sim.flush();
  EXPECT_EQ(s.server->getIndParam(27, 0, 5), 700);
  // Channel 7F run over an element of many channels: only the values sent.
  const int C = s.server->getNumChannels(27);
  ASSERT_GE(C, 10);
  QList<int> ten;
  for (int c = 0; c < 10; ++c) ten << 100 + c;
  s.sim.sendParamChange(1, 27, 0, 0x7F, ten);
  s.sim.flush();
  for (int c = 0; c < 10; ++c) EXPECT_EQ(s.server->getIndParam(27, 0, c), 100 + c);
  EXPECT_NE(s.server->getIndParam(27, 0, 10), 110);
  // Parameter 7F together with channel 7F changes nothing.
  s.sim.sendParamChange(1, 27, 0x7F, 0x7F, {1, 2, 3});
  s.sim.flush();
  EXPECT_EQ(s.server->getIndParam(27, 0, 0), 100);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(s.receivedWithStatus(0x10).isEmpty());
  // Offline: only heartbeats are read.
  s.server->setOnline(false);
  s.sim.sendParamChange(1, 27, 0, 5, {300});
  s.heartbeat();
  EXPECT_EQ(s.server->getIndParam(27, 0, 5), 105);
  EXPECT_TRUE(waitFor([&] { return s.server->consolePresent(); }));
}

TEST(Incoming, SelectionAndWindowCommandsFollowThePreferences) {
  SimServer s;
  QSignalSpy changed(s.server.get(), SIGNAL(channelChanged(int)));
  s.server->preferences().setProperty(3, false);
  const int before = s.server->getIndParam(266, 24, 0);
  s.sim.sendParamChange(4, 266 - 258, 24, 0, {before + 3});
  s.sim.flush();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(s.server->getIndParam(266, 24, 0), before);
  EXPECT_EQ(changed.count(), 0);
  s.server->preferences().setProperty(3, true);
  s.sim.sendParamChange(4, 266 - 258, 24, 0, {before + 3});
  s.sim.flush();
  EXPECT_TRUE(waitFor([&] { return changed.count() == 1; }));
  EXPECT_EQ(s.server->getIndParam(266, 24, 0), before + 3);
  // Window commands wait while an editor operation runs; kind 5 holds only 415.
  s.server->preferences().setProperty(11, true);
  ASSERT_TRUE(s.server->preferences().flag(TSystemPreferences::kFlagWindowControl));
  const int w0 = s.server->getIndParam(415, 0, 0);
  s.server->raiseWindowCommandHold();
  s.sim.sendParamChange(5, 0, 0, 0, {w0 + 1});
  s.sim.flush();
  EXPECT_EQ(s.server->getIndParam(415, 0, 0), w0);
  s.server->lowerWindowCommandHold();
  s.sim.sendParamChange(5, 1, 0, 0, {w0 + 1});
  s.sim.flush();
  EXPECT_EQ(s.server->getIndParam(415, 0, 0), w0);
}

// ------------------------------------------------------ library functions

TEST(LibraryFunctions, MessagesToTheConsole) {
  SimServer s;
  TConsoleProtocol* p = s.protocol();
  p->postFunctionRequest(2, 0, 3, 7, LibFuncStore);
  p->postFunctionRequest(0, 0, 0, 5, LibFuncRecall);
  p->postFunctionRequest(4, 0, 0, 41, LibFuncTitle);
  p->postFunctionRequest(4, 0, 0, 41, LibFuncPatchLink);  // EQ has no patch link: nothing
  p->postSetLibIndexTable(4);                             // nothing
  p->postSetLibIndexTable(0);
  p->postPairMessage(38, 1, 2, 0);
  p->postPairMessage(27, 1, 2, 0);  // not a pair element: nothing
  const QList<QByteArray> m = s.sim.received();
  ASSERT_EQ(m.size(), 5);
  EXPECT_EQ(m[0], bytes({0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x10, 0x22, 0x00, 0x07, 0x00, 0x03, 0xF7}));
  EXPECT_EQ(m[1], bytes({0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x10, 0x00, 0x00, 0x04, 0x02, 0x00, 0xF7}));
  EXPECT_EQ(m[2].size(), 26);
  EXPECT_EQ(m[3].size(), 8 + packedLength(202));
  EXPECT_EQ(s.sim.indexTable(0), FakeSceneOps::last->table);
  EXPECT_EQ(m[4], bytes({0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x11, 0x00, 0x01, 0x01, 0x01, 0x02, 0xF7}));
}

TEST(LibraryFunctions, PatchPresetsAreSetAndSent) {
  SimServer s;
  TConsoleProtocol* p = s.protocol();
  p->inPatchAutoSetup();
  p->outPatchAutoSetup();
  s.sim.flush();
  const int in[40] = {1,  2,  3,  4,  5,   6,   7,   8,   9,   10,  11,  12, 13, 14,
                      15, 16, 41, 42, 43,  44,  45,  46,  47,  48,  25,  26, 27, 28,
                      29, 30, 31, 32, 121, 122, 129, 130, 137, 138, 139, 140};
  for (int c = 0; c < 40; ++c) {
    EXPECT_EQ(s.server->getIndParam(105, 0, c), in[c]) << c;
    EXPECT_EQ(s.sim.value(2, 0, 0, c), in[c]) << c;
  }
  for (int c = 0; c < 2; ++c)
    for (int q = 0; q < 16; ++q) EXPECT_EQ(s.sim.value(2, 109 - 105, q, c), (q & 7) + 1);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(s.sim.value(2, 110 - 105, 0, c), 9 + c);
  EXPECT_EQ(s.sim.value(2, 116 - 105, 0, 1), 30);
}

// The shell's part: an effect recall from the console opens the unit's
// editor; the synchronisation command asks whether it may run and tells the
// shell when it succeeded.
TEST(LibraryFunctions, ShellServicesOfRecallAndSynchronisationCommand) {
  SimServer s;
  RecordingShell& shell = s.shell;
  CLibraryBase* fx = s.server->memory()->GetLibraryTable()[6];
  {
    std::lock_guard<std::recursive_mutex> g(s.server->mutex());
    ASSERT_EQ(fx->Store(0, 2, 60, 8191), 0);
  }
  const int wire = s.server->convertIndexToParamChng(6, 60);
  s.sim.sendFunction(0x10, 0x00, 4, wire, bytes({0x00, 0x02}));
  s.sim.flush();
  EXPECT_TRUE(waitFor([&] {
    QCoreApplication::processEvents();
    return !shell.windows->effectEditors.isEmpty();
  }));
  EXPECT_EQ(shell.windows->effectEditors, QList<int>({2}));

  shell.dialogs.syncAnswers << RecordingDialogs::SyncAnswer{true, false, false};
  shell.state.possible = false;
  s.protocol()->askUser2sync();
  EXPECT_TRUE(shell.dialogs.syncTitles.isEmpty());
  shell.state.possible = true;
  s.protocol()->askUser2sync();
  EXPECT_EQ(shell.dialogs.syncTitles.size(), 1);
  EXPECT_EQ(shell.state.asked, 2);
  EXPECT_EQ(shell.windows->syncSucceeded, 1);
}

TEST(LibraryFunctions, ConsoleFunctionsApplyLocally) {
  SimServer s;
  CLibraryBase* gate = s.server->memory()->GetLibraryTable()[kLibGate];
  {
    std::lock_guard<std::recursive_mutex> g(s.server->mutex());
    ASSERT_EQ(gate->Store(0, 3, 7, 8191), 0);
  }
  ASSERT_TRUE(gate->HasValidData(7));
  // Protect, then a clear that the protection refuses, then unprotect and clear.
  s.sim.sendFunction(0x14, 0x00, 0, 4, bytes({0, 1}));  // scene protect: applies to the scene store
  s.sim.sendFunction(0x10, 0x60, 2, 7, QByteArray());
  s.sim.flush();
  EXPECT_FALSE(gate->HasValidData(7));
  // Title of a short message is dropped; sort and patch links reach the scene store.
  s.sim.sendFunction(0x10, 0x40, 2, 7, bytes({'A', 'B'}));
  s.sim.sendFunction(0x14, 0x40, 0, 3, bytes({0, 9}));
  s.sim.sendFunction(0x14, 0x20, 0, 4, bytes({1, 2, 0, 7}));
  s.sim.flush();
  ASSERT_EQ(FakeSceneOps::last->sorts.size(), 1);
  EXPECT_EQ(FakeSceneOps::last->sorts[0], qMakePair(3, 9));
  EXPECT_EQ(FakeSceneOps::last->patches.value(5), qMakePair(130, 7));
  // An index table that unpacks beyond the store's table is refused.
  const QByteArray before = FakeSceneOps::last->table;
  QByteArray big = bytes({0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x13, 0x00});
  big.append(ConsoleSimulator::pack(QByteArray(7000, char(1)))).append(char(0xF7));
  s.sim.send(big);
  s.sim.flush();
  EXPECT_EQ(FakeSceneOps::last->table, before);
  QByteArray good(202, char(0));
  good[3] = 5;
  s.sim.setIndexTable(0, good);
  s.sim.sendIndexTable(0);
  s.sim.flush();
  EXPECT_EQ(FakeSceneOps::last->table, good);
}

TEST(LibraryFunctions, StoreWithoutSourceResynchronisesTheEntry) {
  SimServer s;
  // Two stores within the delay end in one description and one synchronisation.
  s.sim.sendFunction(0x10, 0x20, 2, 7, bytes({0x7F, 0x7F}));
  s.sim.sendFunction(0x10, 0x20, 2, 9, bytes({0x7F, 0x7F}));
  s.sim.flush();
  EXPECT_TRUE(waitFor([&] { return s.sim.bulkRequests().size() >= 2; }));
  EXPECT_TRUE(waitFor([&] { return !s.protocol()->bulkTaskRunning(); }));
  const QList<QPair<char, int>> r = s.sim.bulkRequests();
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r[0], qMakePair('G', 6));
  EXPECT_EQ(r[1], qMakePair('G', 8));
  EXPECT_EQ(s.protocol()->queuedDescriptions(), 0);
}

// ------------------------------------------------------------- bulk input

TEST(BulkInput, ChunksAssembleOnlyInOrderAndNeverSplice) {
  SimServer s;
  auto* store = new ByteStoreAccessor(s.server.get());
  s.protocol()->libMapper(false)->replaceAccessor('m', store);
  QByteArray a(7000, 'a'), b(7000, 'b');
  for (int i = 0; i < a.size(); ++i) a[i] = char(i * 7);
  const QList<QByteArray> ca = ConsoleSimulator::dumpChunks(0, 'm', 1, a);
  const QList<QByteArray> cb = ConsoleSimulator::dumpChunks(0, 'm', 2, b);
  // Chunk 1 first: dropped; then chunk 0 of entry 1, chunk 1 of entry 2: the
  // assembly is discarded, nothing spliced.
  for (const QByteArray& m : {ca[1], ca[0], cb[1], ca[2], cb[0], cb[1], cb[2]}) s.sim.send(m);
  s.sim.flush();
  // Keys are local indexes: wire 1 is scene slot 2.
  EXPECT_FALSE(store->entries.contains(2));
  ASSERT_TRUE(store->entries.contains(3));
  EXPECT_EQ(store->entries[3], b);
  for (const QByteArray& m : ca) s.sim.send(m);
  s.sim.flush();
  EXPECT_EQ(store->entries[2], a);
  // A truncated or corrupted chunk changes nothing.
  QByteArray bad = ConsoleSimulator::dumpChunks(0, 'm', 3, QByteArray(10, 'x')).at(0);
  s.sim.send(bad.left(bad.size() - 3).append(char(0xF7)));
  bad[22] = char(uint8_t(bad[22]) ^ 1);
  s.sim.send(bad);
  s.sim.flush();
  EXPECT_FALSE(store->entries.contains(4));
  EXPECT_EQ(store->writes.size(), 2);
}

TEST(BulkInput, EmptyDumpClearsALibraryEntry) {
  SimServer s;
  CLibraryBase* gate = s.server->memory()->GetLibraryTable()[kLibGate];
  {
    std::lock_guard<std::recursive_mutex> g(s.server->mutex());
    ASSERT_EQ(gate->Store(0, 3, 7, 8191), 0);
  }
  s.sim.sendDump('G', 6);  // the simulator holds no data: an empty dump
  s.sim.flush();
  EXPECT_FALSE(gate->HasValidData(7));
  // An empty dump of a collection entry clears no library entry of the same
  // number (user keys carry the number 8, that of the output patch library).
  CLibraryBase* outPatch = s.server->memory()->GetLibraryTable()[8];
  {
    std::lock_guard<std::recursive_mutex> g(s.server->mutex());
    ASSERT_EQ(outPatch->Store(0, 0, 2, 8191), 0);
  }
  s.sim.sendDump('V', 2);
  s.sim.flush();
  EXPECT_TRUE(outPatch->HasValidData(2));
}

TEST(BulkInput, AssemblyBeyondTheLargestEntryIsDropped) {
  SimServer s;
  auto* store = new ByteStoreAccessor(s.server.get());  // largest entry 64 KiB
  s.protocol()->libMapper(false)->replaceAccessor('m', store);
  // Every chunk fits, the whole does not.
  for (const QByteArray& m :
       ConsoleSimulator::dumpChunks(0, 'm', 1, QByteArray(64 * 1024 + 1, 'x')))
    s.sim.send(m);
  const QByteArray fits(64 * 1024, 'y');
  for (const QByteArray& m : ConsoleSimulator::dumpChunks(0, 'm', 2, fits)) s.sim.send(m);
  s.sim.flush();
  EXPECT_FALSE(store->entries.contains(2));
  EXPECT_EQ(store->entries.value(3), fits);
}

TEST(Incoming, LibraryFunctionsShortOfTheirOperandsAreDropped) {
  SimServer s;
  CLibraryBase* scenes = s.server->memory()->GetLibraryTable()[0];
  const uint16_t local = uint16_t(s.server->convertIndexFromParamChng(0, 4));
  {
    std::lock_guard<std::recursive_mutex> g(s.server->mutex());
    ASSERT_EQ(scenes->Store(0, 0, local, 8191), 0);
  }
  struct Case {
    int high, low;
    QByteArray operands;
  };
  // Each one byte short: protect on, sort, patch link.
  const Case cases[] = {
      {0x14, 0x00, bytes({0})}, {0x14, 0x40, bytes({0})}, {0x14, 0x20, bytes({1, 2, 0})}};
  for (const Case& c : cases) s.sim.sendFunction(c.high, c.low, 0, 4, c.operands);
  s.sim.flush();
  EXPECT_TRUE(FakeSceneOps::last->sorts.isEmpty());
  EXPECT_TRUE(FakeSceneOps::last->patches.isEmpty());
  const uint8_t protectBefore = scenes->GetProtect(local);
  s.sim.sendFunction(0x14, 0x00, 0, 4, bytes({0}));
  s.sim.flush();
  EXPECT_EQ(scenes->GetProtect(local), protectBefore);
  // Whole messages still apply.
  s.sim.sendFunction(0x14, 0x40, 0, 3, bytes({0, 9}));
  s.sim.sendFunction(0x14, 0x20, 0, 4, bytes({1, 2, 0, 7}));
  s.sim.sendFunction(0x14, 0x00, 0, 4, bytes({0, protectBefore ? 0 : 1}));
  s.sim.flush();
  EXPECT_EQ(FakeSceneOps::last->sorts.size(), 1);
  EXPECT_EQ(FakeSceneOps::last->patches.size(), 1);
  EXPECT_NE(scenes->GetProtect(local), protectBefore);
}

// ---------------------------------------------------------- synchronisation

namespace {

QList<QPair<char, int>> expectedFull(bool allLibs) {
  QList<QPair<char, int>> e;
  if (allLibs)
    for (char l : {'m', 'Q', 'G', 'Y', 'H', 'E', 'R', 'O'}) e << qMakePair(l, 8192);
  e << qMakePair('S', 256);
  auto range = [&](char l, int first, int last) {
    for (int i = first; i <= last; ++i) e << qMakePair(l, i);
  };
  if (allLibs) {
    range('m', 1, 99);
    range('m', 101, 199);
  }
  e << qMakePair('m', 256);
  if (allLibs) {
    range('Q', 40, 199);
    range('G', 4, 127);
    range('Y', 36, 127);
    range('H', 2, 128);
    range('E', 56, 127);
    range('R', 1, 32);
  }
  e << qMakePair('R', 256);
  if (allLibs) range('O', 1, 32);
  e << qMakePair('O', 256);
  range('L', 0, 3);
  range('V', 0, 7);
  range('U', 0, 3);
  e << qMakePair('P', 256) << qMakePair('C', 256) << qMakePair('N', 0);
  return e;
}

}  // namespace

TEST(Synchronisation, FromTheConsoleRequestsExactlyTheListedEntries) {
  for (bool allLibs : {false, true}) {
    SimServer s;
    ASSERT_EQ(s.protocol()->syncPcWithConsole(allLibs, nullptr, nullptr), 0);
    EXPECT_EQ(s.sim.bulkRequests(), expectedFull(allLibs)) << allLibs;
    // Prologue and epilogue rows, less those whose element has no
    // parameters or channels for the row.
    int rows = 0;
    for (const TSyncListRow& r : kSyncPrologue) {
      const int P = r.param == -1 ? s.server->getNumParams(unsigned(r.element)) : 1;
      const int C = r.channel == -1 ? s.server->getNumChannels(unsigned(r.element)) : 1;
      rows += P >= 1 && P <= 127 && C >= 1 && C <= 127 && !(P > 1 && C > 1);
    }
    EXPECT_EQ(rows, 54);
    int params = 0, indexRequests = 0;
    for (const QByteArray& m : s.receivedWithStatus(0x30)) {
      if (uint8_t(m[5]) == 0x13)
        ++indexRequests;
      else if (uint8_t(m[5]) != 0x21)  // not the meter stop around the transfer
        ++params;
    }
    EXPECT_EQ(params, rows + 27);
    EXPECT_EQ(indexRequests, allLibs ? 1 : 0);
  }
}

TEST(Synchronisation, ToTheConsoleDumpsChunksAndClearsEmptyEntries) {
  SimServer s;
  auto* scenes = new ByteStoreAccessor(s.server.get());
  QByteArray scene(7000, char(0));
  for (int i = 0; i < scene.size(); ++i) scene[i] = char(i * 13);
  scenes->entries[2] = scene;  // scene 1: local index 2, wire 1
  s.protocol()->libMapper(false)->replaceAccessor('m', scenes);
  s.protocol()->pluginCardData()->append("card");
  ASSERT_EQ(s.protocol()->syncConsoleWithPc(true, nullptr, nullptr), 0);
  EXPECT_EQ(s.sim.payload('m', 1), scene);
  EXPECT_EQ(s.sim.payload('N', 0), QByteArray("card"));
  QList<QByteArray> sceneChunks;
  for (const QByteArray& m : s.receivedWithStatus(0x00))
    if (m[14] == 'm' && uint8_t(m[16]) == 1) sceneChunks << m;
  ASSERT_EQ(sceneChunks.size(), 3);
  EXPECT_EQ(unpackedChunkSize(sceneChunks[0]), 3072);
  EXPECT_EQ(unpackedChunkSize(sceneChunks[2]), 856);
  // The empty gate entry 128 gets the 10-byte clear with its full number.
  const QByteArray clear128 = bytes({0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x10, 0x62, 0x01, 0x00, 0xF7});
  EXPECT_TRUE(s.sim.received().contains(clear128));
  // Protect-off before the scene, the index table once, pass 0 requests of 8192.
  EXPECT_TRUE(s.sim.received().contains(
      bytes({0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x14, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7})));
  int tables = 0;
  for (const QByteArray& m : s.receivedWithStatus(0x10))
    tables += uint8_t(m[4]) == 0x1A && uint8_t(m[5]) == 0x13;
  EXPECT_EQ(tables, 1);
  EXPECT_EQ(s.sim.bulkRequests().size(), 8);
  // The 27 epilogue rows go out as parameter changes.
  int changes = 0;
  for (const QByteArray& m : s.receivedWithStatus(0x10))
    changes += uint8_t(m[5]) >= 1 && uint8_t(m[5]) <= 5;
  EXPECT_EQ(changes, 27);
}

TEST(Synchronisation, RoundTripLeavesBothSidesHoldingTheSameContent) {
  SimServer s;
  auto editorEntry = [&](char letter, int local) {
    return editorBulkEntry(*s.server, letter, local).value();
  };
  const QList<QPair<char, int>> moved = {{'S', 256}, {'L', 0},   {'L', 3},   {'V', 7},
                                         {'U', 1},   {'P', 256}, {'C', 256}, {'N', 0}};
  const QByteArray initialSetup = editorEntry('S', 256);
  // One editor changes its setup side and writes it to the console.
  for (unsigned e = 128; e <= 257; ++e)
    if (s.server->getNumParams(e) > 0)
      s.server->setIndParam(int(e), 0, 0, s.server->getIndParamMax(e, 0, 0),
                            s.server->dirtyAllFlags(), ePostNone);
  s.protocol()->pluginCardData()->append(QByteArray(5000, 'p'));
  ASSERT_EQ(s.protocol()->syncConsoleWithPc(false, nullptr, nullptr), 0);
  for (const auto& e : moved) {
    ASSERT_TRUE(s.sim.hasPayload(e.first, e.second)) << e.first << e.second;
    EXPECT_EQ(s.sim.payload(e.first, e.second), editorEntry(e.first, e.second))
        << e.first << e.second;
  }
  EXPECT_NE(s.sim.payload('S', 256), initialSetup);
  // The console changes the card data; a fresh editor reads everything back.
  QByteArray card = s.sim.payload('N', 0);
  card[10] = 'x';
  s.sim.setPayload('N', 0, card);
  s.replaceServer();
  ASSERT_EQ(editorEntry('S', 256), initialSetup);
  ASSERT_EQ(s.protocol()->syncPcWithConsole(false, nullptr, nullptr), 0);
  for (const auto& e : moved) {
    const QByteArray mine = editorEntry(e.first, e.second),
                     theirs = s.sim.payload(e.first, e.second);
    EXPECT_EQ(mine, theirs) << e.first << e.second;
    for (int i = 0; i < qMin(mine.size(), theirs.size()); ++i)
      if (mine[i] != theirs[i])
        ADD_FAILURE() << "offset " << i << " " << int(uint8_t(mine[i])) << " "
                      << int(uint8_t(theirs[i]));
  }
}

TEST(Synchronisation, FailuresReportTheirOwnResult) {
  {
    SimServer s;
    s.sim.setSilent(true);
    s.protocol()->timing().requestTimeoutMs = 50;
    EXPECT_EQ(s.protocol()->syncPcWithConsole(false, nullptr, nullptr), kResultTimeout);
  }
  {
    SimServer s;
    s.transport->refuseFrom(3);
    EXPECT_EQ(s.protocol()->syncConsoleWithPc(false, nullptr, nullptr), kResultWriteFailed);
  }
  {
    SimServer s;
    s.server->assignTransport(nullptr);
    EXPECT_EQ(s.protocol()->syncConsoleWithPc(false, nullptr, nullptr), kResultNoOutput);
  }
  {
    // Through the progress dialog: a silent console ends with 1460, the
    // dialog closes by itself and the user is told.
    SimServer s;
    s.sim.setSilent(true);
    s.protocol()->timing().requestTimeoutMs = 50;
    s.shell.dialogs.syncAnswers << RecordingDialogs::SyncAnswer{true, false, false};
    s.protocol()->askUser2sync();
    const QList<RecordingDialogs::Message>& shown = s.shell.dialogs.messages;
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].box, IShellDialogs::kBoxWarning);
    EXPECT_EQ(shown[0].text, syncFailureText(kResultTimeout));
    EXPECT_TRUE(syncFailureText(kResultNoAutomixRoom).contains("Automix"));
    EXPECT_TRUE(syncFailureText(kResultCancelled).isEmpty());
  }
}

TEST(Synchronisation, CancelEndsWith1223AndAppliesOnlyWholeEntries) {
  SimServer s;
  auto* scenes = new ByteStoreAccessor(s.server.get());
  s.protocol()->libMapper(false)->replaceAccessor('m', scenes);
  s.sim.setPayload('m', 8192, QByteArray(7000, 'z'));
  TConsoleProtocol* p = s.protocol();
  s.sim.setChunkHook([p](int chunk) {
    if (chunk == 0) p->terminateBulkTask(kResultCancelled);
  });
  s.sim.setAnswerDelay(5);
  EXPECT_EQ(p->spawnSyncJob(false, true, nullptr), kResultCancelled);
  s.sim.setChunkHook(nullptr);
  s.sim.flush();
  for (int w : scenes->writes) EXPECT_EQ(w, 7000);
  EXPECT_EQ(s.sim.bulkRequests().size(), 1);
}

// A collection dump loses its chunk 1 and the wait for it ends. A retry
// started at once (the user presses Re-Synchronize again) takes every entry
// the console sends at the wire's pace, once each held answer stayed quiet
// (on a driven clock).
TEST(Synchronisation, ARetryAtOnceAfterALostChunkTakesEveryEntry) {
  SimServer s;
  s.drivenClock();
  s.sim.setBaud(31250);
  TConsoleProtocol* p = s.protocol();
  auto editorEntry = [&](char letter, int local) {
    return editorBulkEntry(*s.server, letter, local).value();
  };
  const QList<QPair<char, int>> entries = {{'S', 256}, {'L', 0},   {'V', 7},
                                           {'U', 1},   {'P', 256}, {'C', 256}};
  auto collections = [&] {
    auto* d = new TSelectiveDesc;
    for (const auto& e : entries) (*d)[QChar::fromLatin1(e.first)][e.second] = true;
    return d;
  };
  // The console holds what another editor wrote: every entry differs from
  // a fresh editor's.
  for (unsigned e = 128; e <= 257; ++e)
    if (s.server->getNumParams(e) > 0)
      s.server->setIndParam(int(e), 0, 0, s.server->getIndParamMax(e, 0, 0),
                            s.server->dirtyAllFlags(), ePostNone);
  ASSERT_EQ(p->syncConsoleWithPc(false, nullptr, nullptr), 0);
  s.replaceServer();
  p = s.protocol();
  int differ = 0;
  for (const auto& e : entries)
    differ += editorEntry(e.first, e.second) != s.sim.payload(e.first, e.second);
  ASSERT_GE(differ, 4);
  ASSERT_NE(editorEntry('C', 256), s.sim.payload('C', 256));
  // The control collection's dump has two chunks; its chunk 1 is lost.
  ASSERT_GT(s.sim.payload('C', 256).size(), 3072);
  auto* control = new TSelectiveDesc;
  (*control)['C'][256] = true;
  s.sim.dropChunk(1);
  s.sim.setChunkHook([p](int chunk) {
    if (chunk == 0) p->terminateBulkTask(kResultTimeout);  // the wait ends as its time-out would
  });
  EXPECT_EQ(p->syncPcWithConsole(false, nullptr, control), kResultTimeout);
  s.sim.setChunkHook(nullptr);
  s.sim.flush();

  EXPECT_EQ(p->syncPcWithConsole(false, nullptr, collections()), 0);
  for (const auto& e : entries)
    EXPECT_EQ(editorEntry(e.first, e.second), s.sim.payload(e.first, e.second))
        << e.first << e.second;
}

// The console's answer to an entry loses its chunk 1 and the wait times out;
// the console sends that chunk late, in its answer to the retry right after
// that answer's chunk 0, and the retry's own chunk 1 follows on the wire at
// 31,250 baud, at once or after a pause. With the timing that ships, on a
// clock the test drives, the entry is never assembled from the two answers:
// the retry fails and leaves the entry as it was, and the next answer is
// taken whole.
TEST(Synchronisation, ALateChunkNeverJoinsTheRetriedEntry) {
  struct Case {
    char letter;
    int wire, local;
    int pauseMs;  // between the late chunk and the retry's own chunk 1
  };
  const Case cases[] = {{'m', 1, 2, 0},       {'m', 1, 2, 250}, {'C', 256, 256, 0},
                        {'C', 256, 256, 300}, {'N', 0, 0, 0},   {'N', 0, 0, 300}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.letter << " " << k.wire << " pause " << k.pauseMs);
    SimServer s;
    s.drivenClock();
    s.sim.setBaud(31250);
    TConsoleProtocol* p = s.protocol();
    const TProtocolTiming shipped;
    p->timing().requestTimeoutMs = shipped.requestTimeoutMs;
    p->timing().settleMs = shipped.settleMs;
    ByteStoreAccessor* store = nullptr;
    if (k.letter != 'N') {
      store = new ByteStoreAccessor(s.server.get());
      p->libMapper(false)->replaceAccessor(QChar::fromLatin1(k.letter), store);
    }
    auto entry = [&] {
      std::lock_guard<std::recursive_mutex> g(s.server->mutex());
      return store ? store->entries.value(k.local - (k.letter == 'C' ? 256 : 0))
                   : *p->pluginCardData();
    };
    auto once = [&] {
      auto* d = new TSelectiveDesc;
      (*d)[QChar::fromLatin1(k.letter)][k.local] = true;
      return d;
    };
    const QByteArray oldData(6000, 'o'), newData(6000, 'n');  // two chunks each
    s.sim.setPayload(k.letter, k.wire, oldData);
    s.sim.dropChunk(1);
    EXPECT_EQ(p->syncPcWithConsole(true, nullptr, once()), kResultTimeout);
    s.sim.flush();
    EXPECT_TRUE(entry().isEmpty());

    s.sim.setPayload(k.letter, k.wire, newData);
    const QByteArray lateChunk = ConsoleSimulator::dumpChunks(0, k.letter, k.wire, oldData).at(1);
    s.sim.holdChunk(1);
    s.sim.setChunkHook([&](int chunk) {
      if (chunk != 0) return;
      s.sim.send(lateChunk);
      s.sim.releaseHeld(k.pauseMs);
    });
    EXPECT_EQ(p->syncPcWithConsole(true, nullptr, once()), kResultTimeout);
    s.sim.setChunkHook(nullptr);
    s.sim.flush();
    // Neither the mix nor anything else was applied.
    EXPECT_TRUE(entry().isEmpty());

    // The next answer of the entry, quiet after its last chunk, is taken.
    EXPECT_EQ(p->syncPcWithConsole(true, nullptr, once()), 0);
    EXPECT_TRUE(entry() == newData);
    if (store) {
      EXPECT_EQ(store->writes, QList<int>{6000});
    }
  }
}

// Once the settle interval has passed, nothing is owed any more: the answer
// is applied as it comes, without waiting for a quiet interval.
TEST(Synchronisation, AfterTheSettleIntervalAnswersAreAppliedAtOnce) {
  SimServer s;
  ManualClock& clock = s.drivenClock();
  auto* scenes = new ByteStoreAccessor(s.server.get());
  s.protocol()->libMapper(false)->replaceAccessor('m', scenes);
  TConsoleProtocol* p = s.protocol();
  auto* once = new TSelectiveDesc;
  (*once)['m'][2] = true;
  s.sim.setPayload('m', 1, QByteArray(6000, 'n'));
  s.sim.holdChunk(1);
  s.sim.setChunkHook([p](int chunk) {
    if (chunk == 0) p->terminateBulkTask(kResultTimeout);
  });
  EXPECT_EQ(p->syncPcWithConsole(true, nullptr, once), kResultTimeout);
  s.sim.setChunkHook(nullptr);
  clock.advance(p->timing().settleMs);
  const int64_t settled = clock.nowMs();
  auto* again = new TSelectiveDesc;
  (*again)['m'][2] = true;
  EXPECT_EQ(p->syncPcWithConsole(true, nullptr, again), 0);
  EXPECT_EQ(scenes->writes, QList<int>{6000});
  EXPECT_EQ(clock.nowMs(), settled);
}

// A setup dump whose own blob is damaged is refused by the model: the
// transfer carries on and then fails, naming what was refused.
TEST(Synchronisation, RefusedEntriesFailTheSynchronisationAndAreNamed) {
  SimServer s;
  TLibraryInfo* setup = s.protocol()->libMapper(false)->find('S');
  bool current;
  int first, second;
  setup->arguments(256, current, first, second);
  unsigned size = setup->accessor->getDataInfo(current, ushort(first), ushort(second));
  QByteArray damaged(int(size), '\0');
  ASSERT_EQ(setup->accessor->getData(current, ushort(first), ushort(second), damaged.data(), size,
                                     0, true),
            0);
  damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
  s.sim.setPayload('S', 256, damaged);
  s.sim.setPayload('N', 0, QByteArray("card"));
  EXPECT_EQ(s.protocol()->syncPcWithConsole(false, nullptr, nullptr), kResultEntriesRefused);
  const TRefusedEntries refused = s.protocol()->lastRefused();
  EXPECT_EQ(refused, TRefusedEntries({{QStringLiteral("Setup Memory"), 1}}));
  // Carried on: the card data (the last category) and the epilogue.
  EXPECT_EQ(*s.protocol()->pluginCardData(), QByteArray("card"));
  NS_LookupUtility::element_s a;
  ASSERT_TRUE(s.server->getLibBaseInfo(267, 0, a));
  uint8_t last[12];
  const int n = NS_SysEx::buildParamRequest(last, 0, a.kind, a.index, 2, 0);
  EXPECT_TRUE(s.sim.received().contains(QByteArray(reinterpret_cast<const char*>(last), n)));
  EXPECT_EQ(syncFailureText(kResultEntriesRefused, refused),
            QStringLiteral("Synchronization failed.\n\nThe editor refused 1 of the entries "
                           "received from the console (1 Setup Memory).\nAll other entries "
                           "were synchronized."));

  // Through the command the user is told; a clean transfer clears the list.
  const QList<RecordingDialogs::Message>& shown = s.shell.dialogs.messages;
  s.shell.dialogs.syncAnswers << RecordingDialogs::SyncAnswer{true, false, false};
  s.protocol()->askUser2sync();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].text, syncFailureText(kResultEntriesRefused, refused));
  s.sim.setPayload('S', 256, QByteArray());
  s.shell.dialogs.syncAnswers << RecordingDialogs::SyncAnswer{true, false, false};
  s.protocol()->askUser2sync();
  EXPECT_EQ(shown.size(), 1);
  EXPECT_TRUE(s.protocol()->lastRefused().isEmpty());
}

TEST(Synchronisation, SecondRequestWhileOneRunsIsQueuedOrRefused) {
  SimServer s;
  TConsoleProtocol* p = s.protocol();
  std::atomic<int> busyResult{0}, queuedResult{-1};
  s.sim.setAnswerDelay(3);
  s.sim.setChunkHook([&](int) {
    if (busyResult.load() == 0) {
      busyResult.store(p->spawnSyncJob(true, false, nullptr));
      auto* d = new TSelectiveDesc;
      (*d)['G'][7] = true;
      queuedResult.store(p->spawnSyncJob(false, true, d));
    }
  });
  EXPECT_EQ(p->syncPcWithConsole(false, nullptr, nullptr), 0);
  s.sim.setChunkHook(nullptr);
  EXPECT_EQ(busyResult.load(), kResultBusy);
  EXPECT_EQ(queuedResult.load(), 0);
  // The queued read runs later, from the console.
  s.sim.setAnswerDelay(0);
  EXPECT_TRUE(waitFor([&] { return s.sim.bulkRequests().contains(qMakePair('G', 6)); }));
  EXPECT_TRUE(waitFor([&] { return !p->bulkTaskRunning(); }));
  EXPECT_TRUE(s.receivedWithStatus(0x00).isEmpty());
}

TEST(Synchronisation, SelectiveAutomixTransfersNothing) {
  SimServer s;
  auto* d = new TSelectiveDesc;
  (*d)['a'][256] = true;
  EXPECT_EQ(s.protocol()->spawnSyncJob(false, true, d), 0);
  EXPECT_TRUE(s.sim.bulkRequests().isEmpty());
}

// ------------------------------------------------------ meters, time code

class MeterControl : public QObject, public TMemProxyBasic {
  Q_OBJECT
 public:
  void assignServer(TMemAPIBasic*, int) override {}
  QList<QByteArray> got;
 public slots:
  void process(const UINT8* data, int, UInt32) override {
    got << QByteArray(reinterpret_cast<const char*>(data), 4);
  }
};

namespace {
// The peak the hub holds for one meter (its snapshot's last two bytes).
QPair<int, int> heldPeak(TMeterObserverProxy* hub, int element, int param, int channel) {
  UINT8 snap[4];
  hub->element(TMeterObserverProxy::slotOf(element, param, channel))->snapshot(snap);
  return QPair<int, int>(snap[2], snap[3]);
}
}  // namespace

TEST(Meters, RequestsAndDataMatchTheVectors) {
  SimServer s;
  TMeterObserverProxy* hub = s.protocol()->meterHub();
  MeterControl a, b;
  hub->reqMeterData(true, &a, 370, 0, 20);
  hub->reqMeterData(true, &b, 370, 0, 21);  // same group: nothing new
  QList<QByteArray> req = s.receivedWithStatus(0x30);
  ASSERT_EQ(req.size(), 1);
  EXPECT_EQ(req[0],
            bytes({0xF0, 0x43, 0x30, 0x3E, 0x1A, 0x21, 0x00, 0x00, 0x10, 0x00, 0x10, 0xF7}));
  // Row 1 data from channel 16: slots 56, 57 ...; rows 0 for channels 20, 21.
  hub->reqMeterData(true, &b, 370, 1, 17);
  s.sim.send(
      bytes({0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x21, 0x00, 0x01, 0x10, 0x05, 0x01, 0x06, 0x02, 0xF7}));
  s.sim.send(
      bytes({0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x21, 0x00, 0x00, 0x14, 0x03, 0x00, 0x02, 0x00, 0xF7}));
  s.sim.send(bytes({0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x21, 0x00, 0x00, 0x14, 0x01, 0x00, 0xF7}));
  s.sim.send(
      bytes({0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x21, 0x09, 0x00, 0x14, 0x01, 0x00, 0xF7}));  // type > 6
  s.sim.flush();
  UINT8 snap[4];
  hub->element(TMeterObserverProxy::slotOf(370, 1, 17))->snapshot(snap);
  EXPECT_EQ(snap[0], 6);
  EXPECT_EQ(snap[1], 2);
  hub->element(20)->snapshot(snap);
  EXPECT_EQ(snap[0], 3);  // the highest since the last update
  EXPECT_TRUE(waitFor([&] { return !a.got.isEmpty(); }));
  // Halted twice, resumed once: still halted; the second resume requests again.
  s.sim.takeReceived();
  hub->halt();
  hub->halt();
  hub->resume();
  EXPECT_EQ(s.receivedWithStatus(0x30).size(), 1);  // the stop request only
  hub->resume();
  EXPECT_EQ(s.receivedWithStatus(0x30).size(), 3);
  hub->reqMeterData(false, &a, 370, 0, 20);
  hub->reqMeterData(false, &b, 370, 0, 21);
  hub->reqMeterData(false, &b, 370, 1, 17);
  EXPECT_EQ(hub->subscriptions(), 0);
}

// With peak hold on, a held peak stays while controls come and go on its value: a second
// control of the same channel (the Selected Channel moved onto it, a meter window opened)
// and the first one's leaving (a window closed) keep it.
TEST(Meters, AHeldPeakSurvivesSubscribersComingAndGoing) {
  SimServer s;
  TMeterObserverProxy* hub = s.protocol()->meterHub();
  s.server->setIndParam(elem::kSetupMeterSetup, 6, 0, 1, s.server->dirtyAllFlags(), ePostNone);
  MeterControl strip, window;
  const int slot = TMeterObserverProxy::slotOf(370, 0, 5);
  const auto peak = [&] { return heldPeak(hub, 370, 0, 5); };
  hub->reqMeterData(true, &strip, 370, 0, 5);
  s.sim.send(bytes({0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x21, 0x00, 0x00, 0x05, 0x28, 0x11, 0xF7}));
  s.sim.flush();
  ASSERT_EQ(peak(), qMakePair(0x28, 0x11));
  hub->reqMeterData(true, &window, 370, 0, 5);
  EXPECT_EQ(peak(), qMakePair(0x28, 0x11)) << "a second subscriber wiped the peak";
  EXPECT_TRUE(hub->element(slot)->isDirty());  // shown again to both
  hub->reqMeterData(false, &strip, 370, 0, 5);
  EXPECT_EQ(peak(), qMakePair(0x28, 0x11)) << "the first one's leaving wiped the peak";
  // The control that stays is given the held peak.
  window.got.clear();
  EXPECT_TRUE(waitFor([&] { return !window.got.isEmpty(); }));
  EXPECT_EQ(uint8_t(window.got.last()[2]), 0x28);
  EXPECT_EQ(uint8_t(window.got.last()[3]), 0x11);
  hub->reqMeterData(false, &window, 370, 0, 5);
  EXPECT_EQ(hub->subscriptions(), 0);
}

// With the console's peak hold off no peak is held: the meters show the level alone; switching
// hold off clears a peak held before.
TEST(Meters, NoPeakIsHeldWhilePeakHoldIsOff) {
  SimServer s;
  TMeterObserverProxy* hub = s.protocol()->meterHub();
  s.server->setIndParam(elem::kSetupMeterSetup, 6, 0, 0, s.server->dirtyAllFlags(), ePostNone);
  MeterControl strip;
  const auto peak = [&] { return heldPeak(hub, 370, 0, 5); };
  hub->reqMeterData(true, &strip, 370, 0, 5);
  const QByteArray data =
      bytes({0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x21, 0x00, 0x00, 0x05, 0x28, 0x11, 0xF7});
  s.sim.send(data);
  s.sim.flush();
  EXPECT_EQ(peak(), qMakePair(0, 0));
  s.server->setIndParam(elem::kSetupMeterSetup, 6, 0, 1, s.server->dirtyAllFlags(), ePostNone);
  s.sim.send(data);
  s.sim.flush();
  ASSERT_TRUE(waitFor([&] { return peak() == qMakePair(0x28, 0x11); }));
  s.server->setIndParam(elem::kSetupMeterSetup, 6, 0, 0, s.server->dirtyAllFlags(), ePostNone);
  EXPECT_TRUE(waitFor([&] { return peak() == qMakePair(0, 0); }));
  hub->reqMeterData(false, &strip, 370, 0, 5);
}

TEST(Meters, GainReductionShowsTheLowestPair) {
  CMeterObserverElement e(true);
  const UINT8 p1[2] = {20, 0}, p2[2] = {10, 5}, p3[2] = {30, 0};
  e.activatePair(p1);
  e.activatePair(p2);
  e.activatePair(p3);
  UINT8 snap[4];
  e.snapshot(snap);
  EXPECT_EQ(snap[0], 10);
  EXPECT_EQ(snap[1], 5);
}

TEST(TimeCode, CounterMessagesEmitOnChangeAndRenewTheRequest) {
  SimServer s;
  CCurrentTime::setTiming(20, 8000);
  auto* t = new CCurrentTime(*s.server, nullptr);
  QSignalSpy values(t, SIGNAL(valueChanged(int)));
  EXPECT_TRUE(s.sim.received().contains(bytes({0xF0, 0x43, 0x30, 0x3E, 0x1A, 0x22, 0x00, 0xF7})));
  const QByteArray tc =
      bytes({0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x22, 0x00, 0x01, 0x02, 0x03, 0x04, 0xF7});
  s.sim.send(tc);
  s.sim.send(tc);
  s.sim.send(bytes({0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x22, 0x01, 0x01, 0x02, 0x03, 0x04, 0xF7}));
  s.sim.send(bytes({0xF0, 0x43, 0x10, 0x3E, 0x1A, 0x22, 0x00, 0x01, 0xF7}));  // too short: dropped
  s.sim.flush();
  ASSERT_EQ(values.count(), 2);
  EXPECT_EQ(values.at(0).at(0).toInt(), 16909060);
  EXPECT_EQ(values.at(1).at(0).toInt(), 0);
  // Silent console: the request is renewed every timer period.
  s.sim.takeReceived();
  EXPECT_TRUE(waitFor([&] { return s.receivedWithStatus(0x30).size() >= 2; }));
  delete t;
  CCurrentTime::setTiming(1000, 8000);
}

#include "ProtocolTests.moc"
