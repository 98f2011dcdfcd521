// Writes through the server: messages, alerts, limits, addressing and texts.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <climits>
#include <cstdlib>

#include "model/Element.h"
#include "model/MixerMemory.h"
#include "model/MemUtil.h"
#include "resources/data/FaderLaws.h"
#include "server/Marshall.h"
#include "server/Notifiers.h"
#include "tests/server/ServerTestSupport.h"

namespace {

// Takes ints because a value such as 0xF0 does not fit a signed char and would be refused in a
// list of chars.
QByteArray bytes(std::initializer_list<int> b) {
  QByteArray a;
  for (int v : b) a.append(char(v));
  return a;
}

// The fixture has already settled the server and cleared the transport, so what a test takes from
// midi comes from its own writes.
class ServerWrite : public ::testing::Test, public ServerFixture {};

TEST_F(ServerWrite, FaderWriteSendsOneMessageAndAlertsOnce) {
  CountingProxy obs;
  // The leading 03 is the channel, matching the write to element 27, parameter 0, channel 3 below.
  obs.setNamedAddress(QStringLiteral("03kInputFader/kFader"));
  obs.assignServer(server.get(), 0);
  ASSERT_TRUE(obs.isBound());

  EXPECT_EQ(0, server->setIndParam(27, 0, 3, 600, server->dirtyAllFlags(), ePostSend));
  // Sending and alerting are checked only after the memory task has finished its scans, so writes
  // in these tests are followed by settle before the results are read.
  settle();
  // Kind 1, element 27 -> N 28, parameter 0, channel 3, value 600 = 4 x 128 + 88.
  EXPECT_EQ(midi->take(), QList<QByteArray>{bytes({0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x1C, 0x00,
                                                   0x03, 0x00, 0x00, 0x04, 0x58, 0xF7})});
  EXPECT_GE(obs.calls.load(), 1);
  EXPECT_EQ(600, server->getIndParam(27, 0, 3));

  // The same value again: nothing is sent.
  obs.calls = 0;
  EXPECT_EQ(0, server->setIndParam(27, 0, 3, 600, server->dirtyAllFlags(), ePostSend));
  settle();
  EXPECT_TRUE(midi->take().isEmpty());
  EXPECT_EQ(0, obs.calls.load());

  // Without ePostSend the model changes but nothing is sent.
  server->setIndParam(27, 0, 3, 500, server->dirtyAllFlags(), ePostNone);
  settle();
  EXPECT_TRUE(midi->take().isEmpty());
}

// A link rule that mirrors the input fader onto the bus fader of the same
// channel, as the rules layer does for related values.
uint8_t mirrorRule(ElementTable table, ElementParams& p, uint32_t mask) {
  // The mask wraps the channel onto eight buses, so input channel 9 would land on bus channel 1.
  // The dirty mask is passed on so that observers of the bus fader are alerted too.
  table[27]->SetRelatedParam(42, p.channel & 7, 0, p.value, mask);
  return 1;
}

TEST_F(ServerWrite, LinkRuleChangesAreAlertedButNotSent) {
  {
    // The rule is changed under the server's mutex because the memory task may be working on the
    // same memory.
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    server->memory()->GetElement(27)->SetGroupProcPtr(&mirrorRule);
  }
  CountingProxy edited, related;
  edited.setNamedAddress(QStringLiteral("01kInputFader/kFader"));
  related.setNamedAddress(QStringLiteral("01kBusFader"));
  edited.assignServer(server.get(), 0);
  related.assignServer(server.get(), 0);
  ASSERT_TRUE(related.isBound());

  server->setIndParam(27, 0, 1, 700, server->dirtyAllFlags(), ePostSend);
  settle();
  {
    // Removed once the scans are done, so the reads and checks below run without the rule.
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    server->memory()->GetElement(27)->SetGroupProcPtr(nullptr);
  }
  EXPECT_EQ(700, server->getIndParam(42, 0, 1));
  // Two values changed but only the edited fader goes out; the mirrored one reaches its observers
  // without a message of its own.
  EXPECT_EQ(1, midi->take().size());
  EXPECT_GE(edited.calls.load(), 1);
  EXPECT_GE(related.calls.load(), 1);
}

TEST_F(ServerWrite, ChannelSelectionIsSentOnlyWhenPreferenceAllows) {
  server->preferences().setProperty(ePrefChannelSelectTx, 0);
  // Parameter 24 of element 266 holds the selected channel, so a plain write moves currentChannel
  // even when nothing is transmitted.
  server->setIndParam(266, 24, 0, 5, server->dirtyAllFlags(), ePostSend);
  settle();
  EXPECT_EQ(5, server->currentChannel());
  EXPECT_TRUE(midi->take().isEmpty());

  server->preferences().setProperty(ePrefChannelSelectTx, 1);
  // Writes 6 and not 5 again, since an unchanged value would send nothing whatever the preference
  // says.
  server->setIndParam(266, 24, 0, 6, server->dirtyAllFlags(), ePostSend);
  settle();
  EXPECT_EQ(1, midi->take().size());
}

TEST_F(ServerWrite, DeviceNumberIsKeptInTheLowNibble) {
  server->preferences().setProperty(ePrefConsoleDeviceId, 31);
  // 31 is 0x1F, whose low nibble is 15. The stored preference is reduced as well, so reading it
  // back gives 15 and not 31.
  EXPECT_EQ(15, server->deviceNumber());
  EXPECT_EQ(15, server->preferences().getProperty(ePrefConsoleDeviceId).toInt());
  server->setIndParam(27, 0, 0, 100, server->dirtyAllFlags(), ePostSend);
  settle();
  const auto msgs = midi->take();
  ASSERT_EQ(1, msgs.size());
  // The third byte carries the device number in its low nibble on top of 0x10: device 0 sends
  // 0x10, device 15 sends 0x1F.
  EXPECT_EQ(0x1F, quint8(msgs[0][2]));
}

TEST_F(ServerWrite, NothingIsSentWhileTheTransportRefuses) {
  midi->setOnline(false);
  server->setIndParam(27, 0, 2, 333, server->dirtyAllFlags(), ePostSend);
  settle();
  // Being offline stops only the message; the memory takes the new value all the same.
  EXPECT_TRUE(midi->take().isEmpty());
  EXPECT_EQ(333, server->getIndParam(27, 0, 2));
}

TEST_F(ServerWrite, WireElementNumbersUseTheLongFormFrom128) {
  // Sixteen bytes hold the longest form used here. The call returns the length of the message it
  // wrote.
  unsigned char m[16];
  // Element 258 + 126 = index 126 -> N 127, one byte.
  EXPECT_EQ(14, server->buildParamChangeMsg(m, 258 + 126, 0, 0, -1));
  // Byte 6 is the element number, one above the index. Bytes 9 to 12 hold the value in groups of
  // seven bits, highest first, so -1 fills them with 0x7F.
  EXPECT_EQ(127, m[6]);
  EXPECT_EQ(0x7F, m[9]);
  EXPECT_EQ(0x7F, m[12]);
  // Index 127 -> 00 00 01.
  EXPECT_EQ(16, server->buildParamChangeMsg(m, 258 + 127, 0, 0, 0));
  // The long form spends three bytes on the element number instead of one, which makes the message
  // 16 bytes instead of 14.
  EXPECT_EQ(0, m[6]);
  EXPECT_EQ(0, m[7]);
  EXPECT_EQ(1, m[8]);
  // A length of 0 means that no message exists for the element.
  EXPECT_EQ(0, server->buildParamChangeMsg(m, 415, 0, 0, 0));
}

TEST_F(ServerWrite, OutOfRangeAddressesAreRefused) {
  // Writers report a refused address with a non-zero result. Readers have no error code and answer
  // 0 or false, which a caller cannot tell from a real value.
  EXPECT_NE(0, server->setIndParam(-1, 0, 0, 1, server->dirtyAllFlags(), ePostSend));
  EXPECT_NE(0, server->setIndParam(416, 0, 0, 1, server->dirtyAllFlags(), ePostSend));
  EXPECT_EQ(0, server->getIndParam(5000, 0, 0));
  EXPECT_EQ(0, server->getNumChannels(9999));
  EXPECT_FALSE(server->getElementDirty(416, 8));
  EXPECT_NE(0, server->setIndParamAndDirty(416, 0, 0, 1, 8191));
}

TEST_F(ServerWrite, OutOfRangeParametersAndChannelsTouchNothing) {
  // Element 27 (input fader) exists; its parameter or channel is out of range.
  struct Case {
    int param, channel;
  };
  // The limits come from the server, so the first and fourth cases lie exactly one past the end
  // whatever the sizes are.
  const int channels = server->getNumChannels(27), params = server->getNumParams(27);
  const Case cases[] = {{params, 0},     {-1, 0},      {100000, 0}, {0, channels},
                        {0, -(1 << 20)}, {0, 1 << 20}, {0, INT_MIN}};
  // The refused writes carry the value 5. Channel 0 is read before and after to show that none of
  // them fell back to the first fader.
  const int before = server->getIndParam(27, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.param << "/" << c.channel);
    EXPECT_NE(0,
              server->setIndParam(27, c.param, c.channel, 5, server->dirtyAllFlags(), ePostSend));
    // This write takes the parameter as unsigned, so -1 arrives as 4294967295 and has to be caught
    // by the upper limit.
    EXPECT_NE(0, server->setIndParamAndDirty(27, unsigned(c.param), c.channel, 5,
                                             server->dirtyAllFlags()));
    EXPECT_EQ(0, server->getIndParam(27, unsigned(c.param), c.channel));
    (void)server->getIndParamMin(27, unsigned(c.param), c.channel);
    (void)server->getIndParamMax(27, unsigned(c.param), c.channel);
    (void)server->getIndParamDefault(27, unsigned(c.param), c.channel);
    // The results of the limit and default reads are ignored; for a bad address these calls only
    // have to return.
    int alt = 0;
    (void)server->getIndParamAltDefault(27, unsigned(c.param), c.channel, &alt);
    EXPECT_FALSE(
        server->getIndParamDirty(27, unsigned(c.param), c.channel, server->dirtyAllFlags(), 1));
  }
  settle();
  EXPECT_TRUE(midi->take().isEmpty());
  EXPECT_EQ(before, server->getIndParam(27, 0, 0));
}

TEST_F(ServerWrite, LimitsFollowTheirSettings) {
  // (The graphic EQ element has no channels on this console: its range
  // switch reads 0, the widest range.)
  EXPECT_EQ(-150, server->getIndParamMin(86, 10, 0));
  EXPECT_EQ(150, server->getIndParamMax(86, 10, 0));
  server->setIndParam(30, 3, 1, 0, server->dirtyAllFlags(), ePostNone);
  // Type 0, written just above, limits the knee of the same channel to 0-5. The maximum is
  // therefore worked out per channel from the stored type.
  EXPECT_EQ(5, server->getIndParamMax(30, 8, 1));
  int alt = 0;
  EXPECT_TRUE(server->getIndParamAltDefault(34, 35, 0, &alt));
  // In table 5, index 823 is the 0.00dB row.
  EXPECT_EQ(823, alt);
  EXPECT_FALSE(server->getIndParamAltDefault(34, 36, 0, &alt));
  EXPECT_TRUE(server->getIndParamAltDefault(83, 15, 0, &alt));
  // The two conversions are checked at one end each, where the linear and the fader scale meet: 0
  // stays 0 and 1023 stays 1023.
  EXPECT_EQ(0, server->FaderConvertNonLinearToLinear(27, 0, 0));
  EXPECT_EQ(1023, server->FaderConvertLinearToNonLinear(27, 0, 1023));
}

TEST_F(ServerWrite, ChannelAddressing) {
  // Negative channels are raised to 0. The next two results fit 128 + (n - 80) / 2, so 80 gives
  // 128 and 90 gives 133.
  EXPECT_EQ(0, server->translateChannel(-5));
  EXPECT_EQ(133, server->translateChannel(90));
  EXPECT_EQ(128, server->translateChannel(80));
  int t = -1, i = -1;
  EXPECT_EQ(49, server->new_layerPos2Channel(2, 9, &t, &i));
  EXPECT_EQ(3, t);
  EXPECT_EQ(1, i);
  EXPECT_EQ(34, server->new_layerPos2Channel(0, 17, &t, &i));
  EXPECT_EQ(2, t);
  EXPECT_EQ(1, i);
  // With a last argument of 1 these two results lie 15 above the channel, 1 giving 16 and 33
  // giving 48. With 0, channel 33 stays as it is.
  EXPECT_EQ(16, server->translatePairCh(1, false, 1, 1));
  EXPECT_EQ(48, server->translatePairCh(33, false, 1, 1));
  EXPECT_EQ(33, server->translatePairCh(33, false, 1, 0));
  EXPECT_EQ(4, server->convertIndexToParamChng(0, 5));
  EXPECT_EQ(5, server->convertIndexToParamChng(4, 5));
  EXPECT_EQ(8192, server->convertIndexToParamChng(1, 0));
  // The way back from the line above: 8192 was made from index 0 and must return to it.
  EXPECT_EQ(0, server->convertIndexFromParamChng(1, 8192));
  // The channel packs a module above seven bits, so 3 x 128 + 5 splits into 3 and 5. The 9 in mod
  // only shows that the call overwrites it.
  unsigned short mod = 9, ch = 3 * 128 + 5;
  EXPECT_TRUE(server->convertChFromParamChng(2, &mod, &ch));
  EXPECT_EQ(3, mod);
  EXPECT_EQ(5, ch);
  // Serial channels count 48 to a module: 50 is 1 x 48 + 2.
  server->resolveSerialChannelNumber(50, mod, ch);
  EXPECT_EQ(1, mod);
  EXPECT_EQ(2, ch);
  EXPECT_EQ(7, server->new_normalizeCh(81));
  EXPECT_EQ(1, server->new_normalizeCh(83));

  // The spy must exist before the selection, or the signal would be missed.
  QSignalSpy changed(server.get(), SIGNAL(channelChanged(int)));
  server->setCurrentChannel(34);
  EXPECT_EQ(34, server->currentChannel());
  EXPECT_EQ(0, server->getIndParam(266, 39, 0));  // kKeySelectSelStIn2 := 0
  EXPECT_EQ(2, server->internalLayer());
  EXPECT_EQ(1, changed.count());
  // These last moves are not checked and only have to run through, with nextChannel starting from
  // 73.
  server->setCurrentChannel(73);
  server->setCurrentChannel(0);
  server->setCurrentChannel(73);
  server->nextChannel();
}

TEST_F(ServerWrite, DisplayTexts) {
  QString s;
  QPixmap p;
  // Negative table numbers are formats worked out from the value, not lists: -1 shows tenths, so
  // -35 reads "-3.5dB".
  server->getDisplayStringForValue(0, -1, s, p, -35, 0);
  EXPECT_EQ(QStringLiteral("-3.5dB"), s);
  server->getDisplayStringForValue(0, -3, s, p, 0, 1);
  EXPECT_EQ(QStringLiteral("HARD"), s);
  // With flag 0 the knee is a width one above the stored value, so 2 reads "3dB". With flag 1, as
  // before, 0 reads "HARD".
  server->getDisplayStringForValue(0, -3, s, p, 2, 0);
  EXPECT_EQ(QStringLiteral("3dB"), s);
  server->getDisplayStringForValue(0, -8, s, p, 12, 0);
  EXPECT_EQ(QStringLiteral("+12%"), s);
  EXPECT_EQ(16, server->maxStringIndex(8));
  server->getDisplayStringForValue(0, 8, s, p, 15, 0);
  EXPECT_EQ(QStringLiteral("INF:1"), s);
  // Sixteen rows make 15 the last valid index. The first value past either end gives an empty
  // text.
  server->getDisplayStringForValue(0, 8, s, p, 16, 0);
  EXPECT_TRUE(s.isEmpty());
  server->getDisplayStringForValue(0, 8, s, p, -1, 0);
  EXPECT_TRUE(s.isEmpty());
  // The first argument decides the fader law: at the same top index 1023, 45 reads 0.00dB and 3
  // reads 10.00dB.
  server->getDisplayStringForValue(45, 5, s, p, 1023, 0);
  EXPECT_EQ(QStringLiteral("0.00dB"), s);
  server->getDisplayStringForValue(3, 5, s, p, 1023, 0);
  EXPECT_EQ(QStringLiteral("10.00dB"), s);
  // Unknown ids give the pan table.
  EXPECT_EQ(server->stringTable(4), server->stringTable(12345));
  // The count of 0 is what marks an id as unknown, since the list itself is a valid one.
  EXPECT_EQ(0, server->maxStringIndex(12345));
  // The texts of a whole table, through the base class; an unknown id leaves the list alone.
  const TMemAPIBasic& base = *server;
  QStringList texts{QStringLiteral("kept")};
  // The list is passed in already filled, to show that a failed call neither clears it nor appends
  // to it.
  EXPECT_FALSE(base.stringTable(12345, texts));
  EXPECT_EQ(QStringList{QStringLiteral("kept")}, texts);
  ASSERT_TRUE(base.stringTable(8, texts));
  ASSERT_EQ(16, texts.size());
  EXPECT_EQ(QStringLiteral("1:1"), texts.first());
  EXPECT_EQ(QStringLiteral("INF:1"), texts.last());

  // The sample rate selects the time table.
  server->setIndParam(293, 0, 0, 1, server->dirtyAllFlags(), ePostNone);
  // Compares pointers, so table 6 must be the very list of the present rate and not a copy with
  // equal texts.
  EXPECT_EQ(server->stringTable(6480), server->stringTable(6));
  server->setIndParam(293, 0, 0, 3, server->dirtyAllFlags(), ePostNone);
  EXPECT_STREQ("0.01ms", server->stringTable(6)[0]);
  server->setIndParam(293, 0, 0, 0, server->dirtyAllFlags(), ePostNone);
  EXPECT_EQ(server->stringTable(6441), server->stringTable(6));
  int max = 0;
  EXPECT_NE(nullptr, server->meterTable(1130, max));
  // This is the highest index and not the count: the meter table 1130 has 12 entries.
  EXPECT_EQ(11, max);
  EXPECT_EQ(nullptr, server->meterTable(7, max));
  EXPECT_EQ(0, max);
}

TEST(DisplayTables, CountsAndFixedRows) {
  // Made without a server, so ids that depend on the sample rate are named in full, such as 6480.
  TDisplayTables t;
  struct Row {
    int id, count;
    const char* first;
    const char* last;
  };
  // Each row gives the id, the count and the first and last text; a null text is not checked.
  const Row rows[] = {
      {4, 127, "L63", "R63"},         {5, 1024, "-INF", "10.00dB"},
      {509, 1024, "-INF", "10.00dB"}, {15, 1024, "-INF", "0.00dB"},
      {6480, 216, "0.02ms", "1.96s"}, {6441, 216, "0.02ms", "2.13 s"},
      {6882, 216, "0.01ms", "1.06s"}, {6960, 216, "0.01ms", "981ms"},
      {7480, 160, "5ms", "42.3s"},    {7441, 160, "6ms", "46.0s"},
      {7882, 160, "3ms", "23.0s"},    {7960, 160, "3ms", "21.1s"},
      {8, 16, "1:1", "INF:1"},        {9, 361, "-18.0dB", "18.0dB"},
      {91, 361, "-18.0dB", "18.0dB"}, {90, 181, "0.0dB", "18.0dB"},
      {11, 45, "10.0", "HPF"},        {12, 128, "16.0Hz", "23.6kHz"},
      {19, 179, "NONE", "AUX12"},     {20, 155, "NONE", "FX8-2"},
      {21, 155, "NONE", "FX8-2"},     {22, 155, "NONE", "FX8-2"},
      {23, 155, "NONE", "FX8-2"},     {24, 111, "NONE", "2TD3R"},
      {2100, 251, "NONE", "FX8-2"},   {2101, 251, "NONE", "FX8-2"},
      {2102, 251, "NONE", "FX8-2"},   {2103, 251, "NONE", "FX8-2"},
      {50, 58, "CH1", "STEREO-R"},    {51, 58, "CH1", "STEREO-R"},
      {37, 74, "CH1", "RMT-16"},      {38, 82, "CH1", "RMT1-16"},
      {39, 8, "MTX1 L", "MTX4 R"},    {40, 12, "GrpA", "GrpT"},
      {41, 12, "GroupA", "GroupT"},   {42, 8, "ST1L", "ST4R"},
      {130, 40, "CH1", "ST IN 4R"},   {131, 40, "CH1", "ST IN 4R"},
      {138, 56, "CH1", "CH56"},       {148, 28, "BUS 1", "CR R"},
      {508, 256, "-INF", "10.00dB"},  {1000, 21, "Self", "AUX8"},
      {1001, 21, "Self", "AUX8"},     {1002, 17, "Self", "AUX8"},
      {1010, 21, "Self", "AUX8"},     {1011, 21, "Self", "AUX8"},
      {1012, 17, "Self", "AUX8"},     {140, 6, nullptr, "CAS SOLO;2;LR"},
      {141, 7, nullptr, nullptr},     {142, 4, nullptr, nullptr},
      {143, 4, nullptr, nullptr},     {144, 1, nullptr, nullptr},
      {150, 9, nullptr, nullptr},     {151, 5, nullptr, nullptr},
      {152, 9, nullptr, nullptr},     {153, 9, nullptr, nullptr},
      {154, 5, nullptr, nullptr},     {160, 17, nullptr, nullptr},
      {161, 10, nullptr, nullptr},    {162, 17, nullptr, nullptr},
      {163, 12, nullptr, nullptr},    {164, 6, nullptr, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    // The count is asserted first because the following reads index the list with it.
    ASSERT_EQ(r.count, t.count(r.id));
    const char* const* list = t.table(r.id);
    // Lists end with a null pointer just past the last text, which the count leaves out.
    EXPECT_EQ(nullptr, list[r.count]);
    if (r.first) {
      EXPECT_STREQ(r.first, list[0]);
    }
    if (r.last) {
      EXPECT_STREQ(r.last, list[r.count - 1]);
    }
  }
  // The LFE levels open with two -INF steps and -96 dB, then rise step by step.
  EXPECT_STREQ("-INF", t.table(508)[1]);
  EXPECT_STREQ("-96.00dB", t.table(508)[2]);
  // atof stops at "dB", so the texts compare as numbers. Starting at 3 makes row 2, the first with
  // a real level, the first one compared.
  for (int i = 3; i < t.count(508); ++i)
    EXPECT_LT(std::atof(t.table(508)[i - 1]), std::atof(t.table(508)[i])) << i;
  // The 127 pan rows are 63 steps left, the centre at index 63 and 63 steps right.
  EXPECT_STREQ("Center", t.table(4)[63]);
  EXPECT_STREQ("0.00dB", t.table(5)[823]);
  EXPECT_STREQ("CH17", t.table(51)[1]);
  EXPECT_STREQ("INSCH25", t.table(21)[14]);
  EXPECT_STREQ("CH25", t.table(2103)[2]);
  EXPECT_STREQ("CH22", t.table(1010)[12]);
  EXPECT_STREQ("0.10", t.table(11)[40]);
  EXPECT_STREQ("L.SHELF", t.table(11)[41]);

  const int meters[][2] = {{1, 99},    {2, 99},    {11, 13},   {12, 13},   {32, 33},   {1100, 41},
                           {1101, 52}, {1110, 20}, {1120, 18}, {1121, 60}, {1130, 12}, {1140, 51}};
  for (auto& m : meters) {
    int n = 0;
    const unsigned short* v = t.meter(m[0], &n);
    ASSERT_EQ(m[1], n) << m[0];
    // Equal neighbours are allowed, but a falling threshold is not.
    for (int i = 1; i < n; ++i) EXPECT_LE(v[i - 1], v[i]) << m[0];
  }
}

// Every fader level text is its law's level at that index, in 0.01 dB with two decimals: tables
// 5 and 509 the +10 dB law, 15 the 0 dB law, and each of the 256 LFE steps of 508 the +10 dB
// law at the step's up-conversion. Off reads "-INF".
TEST(DisplayTables, FaderLevelTextsAreTheirLawsLevels) {
  TDisplayTables t;
  const QRegularExpression level(QStringLiteral("^-?\\d+\\.\\d\\ddB$"));
  // The lambda returns nothing, so a failed ASSERT inside it ends only the row at hand and the
  // loop carries on with the next.
  const auto expectLevel = [&](const char* text, int centiDb, int index) {
    if (centiDb == fader_law::kOff) {
      EXPECT_STREQ("-INF", text) << index;
      return;
    }
    const QString s = QString::fromLatin1(text);
    ASSERT_TRUE(level.match(s).hasMatch()) << index << ": " << text;
    // Rounded because decimals are not exact in binary: 0.29 times 100 falls just short of 29 and
    // would be cut to 28.
    EXPECT_EQ(centiDb, qRound(s.chopped(2).toDouble() * 100)) << index << ": " << text;
  };
  const struct {
    int id;
    const int16_t* law;
  } tables[] = {{5, _fad_p10dB}, {509, _fad_p10dB}, {15, _fad_p00dB}};
  for (const auto& c : tables) {
    SCOPED_TRACE(c.id);
    ASSERT_EQ(1024, t.count(c.id));
    for (int i = 0; i < 1024; ++i) expectLevel(t.table(c.id)[i], c.law[i], i);
  }
  ASSERT_EQ(256, t.count(508));
  // Two lookups: the step is first raised to an index of the 1024-step fader, then the law gives
  // the level there.
  for (int i = 0; i < 256; ++i) expectLevel(t.table(508)[i], _fad_p10dB[gFaderUp10dB[i]], i);

  // The laws' telling rows, as the fader shows them.
  const struct {
    int id, index;
    const char* text;
  } rows[] = {
      {5, 1, "-138.00dB"},  {5, 15, "-96.00dB"},   {5, 33, "-78.00dB"},   {5, 223, "-40.00dB"},
      {5, 423, "-20.00dB"}, {5, 523, "-15.00dB"},  {5, 823, "0.00dB"},    {15, 1, "-138.00dB"},
      {15, 83, "-78.00dB"}, {15, 423, "-30.00dB"}, {15, 523, "-25.00dB"}, {15, 823, "-10.00dB"},
      {508, 0, "-INF"},     {508, 1, "-INF"},      {508, 2, "-96.00dB"},  {508, 255, "10.00dB"}};
  // The laws differ by 10 dB at the same index: 823 reads 0.00dB in table 5 and -10.00dB in table
  // 15.
  for (const auto& r : rows) EXPECT_STREQ(r.text, t.table(r.id)[r.index]) << r.id << " " << r.index;
}

// Tables known in full: a few inner rows of each.
TEST(DisplayTables, RowsOfTheTablesKnownInFull) {
  TDisplayTables t;
  // Each row is a meter table, an entry in it and the threshold expected there.
  const int meterRows[][3] = {
      {1110, 5, 2415},  {1110, 13, 3435}, {1110, 15, 3690}, {1100, 5, 3197},  {1100, 20, 3695},
      {1100, 36, 4029}, {1101, 5, 2942},  {1101, 33, 3849}, {1101, 49, 4095}, {1101, 50, 8191},
      {11, 5, 3883},    {11, 9, 4055},    {11, 11, 65535},  {12, 5, 3436},    {12, 7, 3691},
      {32, 15, 3396},   {32, 19, 3616},   {32, 26, 3907},   {32, 31, 8191},
  };
  for (auto& r : meterRows) {
    int n = 0;
    const unsigned short* v = t.meter(r[0], &n);
    ASSERT_NE(nullptr, v);
    // Guards the read below, so a shortened table fails here instead of being read past its end.
    ASSERT_LT(r[1], n);
    EXPECT_EQ(r[2], v[r[1]]) << "meter " << r[0] << " entry " << r[1];
  }
  struct Text {
    int id, index;
    const char* text;
  };
  const Text texts[] = {{11, 1, "9.0"},       {11, 18, "1.2"},     {11, 21, "0.90"},
                        {11, 38, "0.12"},     {12, 5, "21.2Hz"},   {12, 36, "125Hz"},
                        {12, 72, "1.00kHz"},  {12, 96, "4.00kHz"}, {12, 112, "10.0kHz"},
                        {12, 124, "20.0kHz"}, {12, 127, "23.6kHz"}};
  for (const Text& r : texts)
    EXPECT_STREQ(r.text, t.table(r.id)[r.index]) << r.id << "/" << r.index;
}

TEST_F(ServerWrite, ResetMakesTheNotifiersAgain) {
  ASSERT_NE(nullptr, server->layerNotifier());
  // Parameter 23 of element 266 holds the layer. The internal layer does not follow the write by
  // itself but through the layer notifier, which needs the settle to run.
  server->setIndParam(266, 23, 0, 2, server->dirtyAllFlags(), ePostNone);
  settle();
  EXPECT_EQ(2, server->internalLayer());

  server->reset2defaults();
  settle();
  EXPECT_FALSE(server->resyncTimer()->isActive());
  // The reset also takes the layer back from 2 to 0, so the write of 1 below is a real change that
  // a notifier can report.
  EXPECT_EQ(0, server->internalLayer());
  // The new layer notifier still drives the internal layer.
  server->setIndParam(266, 23, 0, 1, server->dirtyAllFlags(), ePostNone);
  settle();
  EXPECT_EQ(1, server->internalLayer());
  // A reset leaves no flag behind: the new task sends nothing.
  EXPECT_TRUE(midi->take().isEmpty());
}

// Counts how often undo is emptied.
struct CountingUndo : IUndoStore {
  int kills = 0;
  void killUndo() override { ++kills; }
  void killClipboard() override {}
  // The store takes over the buffers it is given, so this one has to delete them even though it
  // keeps nothing.
  void pushClipboard(QBuffer* b) override { delete b; }
  bool pushUndoObject(QBuffer* b, bool, bool, bool) override {
    delete b;
    return true;
  }
  void performUndoRedo(bool) override {}
};

// A document part with nothing but the counting undo store.
struct UndoOnlyDocuments : IServerDocuments {
  // Only borrows the store, which must outlive the server that asks for it.
  explicit UndoOnlyDocuments(IUndoStore* undo) : undo(undo) {}
  IUndoStore* undo;
  IUndoStore* undoStore() const override { return undo; }
  bool newSession() override { return false; }
  // The other document operations report failure, so nothing here can pass for a saved or loaded
  // document.
  int saveViaStream(QDataStream&, int) override { return NS_Utilities::kDocFailed; }
  int loadViaStream(QDataStream&, int) override { return NS_Utilities::kDocFailed; }
  int checkViaStream(QDataStream&, int) override { return NS_Utilities::kDocDamaged; }
  void eraseCurrentDocument() override {}
};

TEST_F(ServerWrite, SampleRateChangesStillEmptyUndoAfterAReset) {
  CountingUndo undo;
  CoreServices services;
  services.documents = [&undo](TMemAPI*) { return new UndoOnlyDocuments(&undo); };
  remake(services);
  // Round 0 tests the server as made and round 1 the same server after a reset, when the link from
  // sample rate to undo has to be in place again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) {
      server->reset2defaults();
      settle();
    }
    // The reset may empty undo by itself, so the count starts again from 0 just before the change
    // under test.
    undo.kills = 0;
    // Another sample rate than the present one (the server starts at 48 kHz).
    const int rate = (server->getIndParam(293, 0, 0) + 1) % 3;
    server->setIndParam(293, 0, 0, rate, server->dirtyAllFlags(), ePostNone);
    settle();
    EXPECT_GE(undo.kills, 1);
    undo.kills = 0;
    // The value differs between the rounds, so the fader really changes each time and the check
    // below is not met by a write that did nothing.
    server->setIndParam(27, 0, 0, 300 + round, server->dirtyAllFlags(),
                        ePostNone);  // a fader: kept
    settle();
    EXPECT_EQ(0, undo.kills);
  }
  // The server goes while undo still exists. Left to the fixture, it would be destroyed after this
  // local and could reach a dead store.
  server.reset();
}

TEST_F(ServerWrite, TransportOwnership) {
  const int before = CapturingAdapter::alive().load();
  // Assigning the adapter the server already has must not delete it, so the number of living
  // adapters stays the same.
  server->assignTransport(midi);
  EXPECT_EQ(before, CapturingAdapter::alive().load());
  CapturingAdapter* other = CapturingAdapter::make();
  server->assignTransport(other);
  // One adapter was added and the replaced one deleted, which leaves the count where it was.
  EXPECT_EQ(before, CapturingAdapter::alive().load());
  // The old pointer is dangling now, so the fixture's copy is moved to the new adapter.
  midi = other;
  server.reset();
  // The server deletes its transport on destruction. The count started with that one adapter
  // included, so it ends one lower.
  EXPECT_EQ(before - 1, CapturingAdapter::alive().load());
}

}  // namespace
