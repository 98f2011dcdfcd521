// The server over the real model layers: link rules, effect rules and display,
// libraries, scenes, pair copy, channel copy and the automix library.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "model/Library.h"
#include "model/MemUtil.h"
#include "model/MixerMemory.h"
#include "resources/Resources.h"
#include "rules/fx/EffectDisp.h"
#include "rules/fx/EffectRules.h"
#include "server/StoreSeams.h"
#include "server/ServerWiring.h"
#include "stores/AutomixLibrary.h"
#include "stores/SceneMemory.h"
#include "tests/server/ServerTestSupport.h"

namespace {

class ServerWiring : public ::testing::Test, public ServerFixture {
 protected:
  int get(int e, int p, int ch) { return server->getIndParam(unsigned(e), unsigned(p), ch); }
  int edit(int e, int p, int ch, int v) {
    return server->setIndParam(e, p, ch, v, server->dirtyAllFlags(), ePostSend);
  }
  CLibraryBase* library(int kind) { return server->memory()->GetLibraryTable()[kind]; }
};

TEST_F(ServerWiring, PairedFaderMovesThePartnerAndSendsOnlyTheEditedValue) {
  edit(23, 0, 4, 1);  // pair inputs 5 and 6
  settle();
  ASSERT_EQ(1, get(23, 0, 5));
  midi->clear();

  CountingProxy partner;
  partner.setNamedAddress(QStringLiteral("05kInputFader/kFader"));
  partner.assignServer(server.get(), 0);
  ASSERT_TRUE(partner.isBound());

  EXPECT_EQ(0, edit(27, 0, 4, 640));
  settle();
  EXPECT_EQ(640, get(27, 0, 5));
  EXPECT_GE(partner.calls.load(), 1);
  const QList<QByteArray> sent = midi->take();
  ASSERT_EQ(1, sent.size());
  EXPECT_EQ(char(0x1C), sent[0].at(6));  // element 27
  EXPECT_EQ(char(0x04), sent[0].at(8));  // channel 4 alone

  // An unpaired neighbour does not follow.
  edit(27, 0, 2, 300);
  EXPECT_NE(300, get(27, 0, 3));
}

TEST_F(ServerWiring, EffectTypeWritesGoThroughTheValidityCheck) {
  struct Case {
    int unit, type;
    bool accepted;
  };
  // Types 18 and 41 run only in the first two units; 43 is never available on this console.
  const Case cases[] = {{2, 18, false}, {0, 43, false}, {0, 18, true}, {1, 5, true}};
  for (const Case& c : cases) {
    const int before = get(87, 49, c.unit);
    ASSERT_NE(before, c.type);
    edit(87, 49, c.unit, c.type);
    settle();
    EXPECT_EQ(c.accepted ? c.type : before, get(87, 49, c.unit)) << c.unit << " " << c.type;
    EXPECT_EQ(c.accepted ? 1 : 0, midi->take().size()) << c.unit << " " << c.type;
  }
}

TEST_F(ServerWiring, EffectValuesAndTextsComeThroughTheDisplayLibrary) {
  CEffectDisp direct(server->memory()->GetElementTable());
  const int type = get(87, 49, 0);
  int checked = 0;
  for (unsigned p = 16; p < 48; ++p) {
    FX_MEMAPI_ADR adr{87, p};
    FX_ADR2POS pos{};
    QString text;
    QPixmap pic;
    server->getDisplayStringForEffectValue(87u, p, 0, text, pic, 0);
    if (fx_cnvAdrToDispPos(type, &adr, &pos) != 1) {
      EXPECT_EQ(QStringLiteral("None"), text) << p;
      continue;
    }
    FX_PRMINFO info{};
    const int r = direct.GetParam(0, pos.pos1, &info, kFxValue | kFxMax | kFxMin | kFxText);
    EXPECT_EQ(info.value, get(87, int(p), 0)) << p;
    EXPECT_EQ(info.max, server->getIndParamMax(87, p, 0)) << p;
    EXPECT_EQ(info.min, server->getIndParamMin(87, p, 0)) << p;
    if (r == 1) {
      EXPECT_EQ(QString::fromLatin1(info.text).simplified(), text) << p;
      EXPECT_FALSE(text.isEmpty()) << p;
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
  // Element 87 outside the effect parameters has no display position.
  QString text;
  QPixmap pic;
  server->getDisplayStringForEffectValue(87u, 0u, 0, text, pic, 0);
  EXPECT_EQ(QStringLiteral("None"), text);
}

TEST_F(ServerWiring, EffectValuePicturesAreNamedWithinThePositionsRange) {
  // A knob may still hold a value of the unit's previous effect type when the display asks for
  // its picture: the name is that of the nearest value of the position's range, as its text
  // would be, never a picture that no value of the position has.
  NS_Resources::initEditorArtwork();
  CEffectDisp direct(server->memory()->GetElementTable());
  int checked = 0;
  for (int type : {9, 49}) {
    edit(87, 49, 0, type);
    settle();
    ASSERT_EQ(type, get(87, 49, 0));
    for (int pos = 0; pos < 32; ++pos) {
      FX_PRMINFO info{};
      const int r = direct.GetParam(0, pos, &info, kFxValue | kFxMax | kFxMin | kFxText);
      if (!(r & 0xE0)) continue;
      const int base = (r & 0x40) ? 100 : (r & 0x80) ? 200 : 0;
      const int mid = int(info.max) / 2;
      const struct {
        int value, shown;
      } cases[] = {{mid, mid},
                   {int(info.min), int(info.min)},
                   {int(info.max), int(info.max)},
                   {int(info.max) + 6, int(info.max)},
                   {int(info.max) + 230, int(info.max)},
                   {-3, int(info.min)}};
      for (const auto& c : cases) {
        QString text;
        QPixmap pic;
        server->getDisplayStringForValue(0, 0x1000 | pos, text, pic, c.value, 0);
        EXPECT_EQ(QString::asprintf("%03d.png", base + c.shown).toStdString(), text.toStdString())
            << "type " << type << " position " << pos << " value " << c.value;
        EXPECT_FALSE(pic.isNull()) << text.toStdString();
      }
      ++checked;
    }
  }
  EXPECT_GE(checked, 4);  // delay and modulation notes, ratios to 14 and to 15
}

TEST_F(ServerWiring, ChannelLibraryStoreAndRecallReachObservers) {
  CountingProxy fader;
  fader.setNamedAddress(QStringLiteral("03kInputFader/kFader"));
  fader.assignServer(server.get(), 0);
  CLibraryBase* channels = library(1);
  ASSERT_NE(nullptr, channels);
  const uint16_t entry = uint16_t(channels->GetNumLibrary() - 1);

  edit(27, 0, 3, 512);
  {
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    ASSERT_EQ(0, channels->Store(0, 3, entry, server->dirtyAllFlags()));
  }
  edit(27, 0, 3, 100);
  settle();
  fader.calls = 0;
  midi->clear();
  {
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    ASSERT_EQ(0, channels->Recall(0, 3, entry, server->dirtyAllWOsmFlags()));
  }
  server->notifyTaskObject(-1, false);
  settle();
  EXPECT_EQ(512, get(27, 0, 3));
  EXPECT_GE(fader.calls.load(), 1);
  EXPECT_TRUE(midi->take().isEmpty());
}

TEST_F(ServerWiring, LibraryPresetsGiveTheDefaults) {
  // The compressor's defaults are those of preset type + 1 for types 1-3
  // (else preset 1), read for channel 0, whatever channel asks.
  CElement* comp = server->memory()->GetElement(30);
  int differing = 0;
  for (int type = 0; type <= 3; ++type) {
    server->setIndParam(30, 3, 5, type, server->dirtyAllFlags(), ePostNone);
    ASSERT_EQ(type, get(30, 3, 5));
    const uint16_t preset = uint16_t(type >= 1 ? type + 1 : 1);
    for (unsigned p = 0; p < comp->GetNumParams(); ++p) {
      int32_t v = 0;
      if (library(3)->ExtractIndParam(preset, 30u, p, uint16_t(0), &v) != 0) continue;
      EXPECT_EQ(v, server->getIndParamDefault(30, p, 5)) << type << "/" << p;
      differing += v != comp->GetIndParamDefault(p);
    }
  }
  EXPECT_GT(differing, 0);
  // Elements without presets keep their own defaults.
  EXPECT_EQ(server->memory()->GetElement(27)->GetIndParamDefault(0),
            server->getIndParamDefault(27, 0, 3));
}

TEST_F(ServerWiring, SceneStoreAndRecall) {
  auto* scenes = dynamic_cast<CSceneMemory*>(library(0));
  ASSERT_NE(nullptr, scenes);
  edit(27, 0, 0, 700);
  edit(42, 0, 1, 400);
  {
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    ASSERT_EQ(0, scenes->Store(0, 0, 5, server->dirtyAllFlags()));
  }
  edit(27, 0, 0, 10);
  edit(42, 0, 1, 20);
  {
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    ASSERT_EQ(0, scenes->Recall(0, 0, 5, server->dirtyAllFlags()));
  }
  server->notifyTaskObject(-1, false);
  settle();
  EXPECT_EQ(700, get(27, 0, 0));
  EXPECT_EQ(400, get(42, 0, 1));
  // The protocol's scene operations run over the same scene memory.
  std::unique_ptr<ISceneStoreOps> ops(srv_NewSceneStoreOps(scenes));
  ASSERT_NE(nullptr, ops);
  std::vector<uint8_t> table(ops->indexTableSize());
  EXPECT_EQ(0, ops->getIndexTable(table.data()));
  std::vector<uint8_t> packed(ops->compressedCapacity());
  uint32_t length = 0;
  EXPECT_EQ(0,
            ops->collectCurrentCompressed(0, 0, packed.data(), uint32_t(packed.size()), &length));
  EXPECT_GT(length, 0u);
  EXPECT_NE(0, ops->collectCurrentCompressed(0, 0, packed.data(), 16, &length));
}

// The server's side of the protocol: records the pair messages asked for.
struct PairRecordingProtocol : IServerProtocol {
  QList<QList<int>>* pairs;
  explicit PairRecordingProtocol(QList<QList<int>>* pairs) : pairs(pairs) {}
  long read(int length, const void*) override { return length; }
  void shutdown() override {}
  void resetQueue() override {}
  void externStoreProcess() override {}
  void onlineStateBroadcast(bool) override {}
  int postPairMessage(int element, unsigned short first, unsigned short second,
                      unsigned char mode) override {
    *pairs << QList<int>{element, first, second, mode};
    return 0;
  }
  int syncCurrentData(bool, int, unsigned short, unsigned short, bool) override { return 0; }
  bool meterState() const override { return false; }
  void setMeterState(bool) override {}
};

TEST_F(ServerWiring, PairCopyCopiesTheStripAndAsksForThePairMessage) {
  QList<QList<int>> pairs;
  CoreServices services;
  services.protocol = [&pairs](TMemAPI*) { return new PairRecordingProtocol(&pairs); };
  remake(services);
  server->setIndParam(27, 0, 6, 777, server->dirtyAllFlags(), ePostNone);
  settle();
  midi->clear();
  EXPECT_EQ(0, server->pairCopy(23, 6, 7, 0));
  settle();
  EXPECT_EQ(777, get(27, 0, 7));
  // The pair message alone; copied values are not sent.
  EXPECT_EQ(pairs, QList<QList<int>>({{23, 6, 7, 0}}));
  EXPECT_TRUE(midi->take().isEmpty());

  // Out of range or an element without pair copy: nothing is copied or sent.
  EXPECT_NE(0, server->pairCopy(23, 6, 200, 0));
  EXPECT_NE(0, server->pairCopy(27, 6, 7, 0));
  EXPECT_NE(0, server->pairCopy(9999, 6, 7, 0));
  settle();
  EXPECT_TRUE(midi->take().isEmpty());
  EXPECT_EQ(pairs.size(), 1);
  server.reset();
}

TEST_F(ServerWiring, ChannelCopyAndPaste) {
  EXPECT_FALSE(server->hasChannelCopyBuffer());
  EXPECT_EQ(int(0x80000008u), server->pasteChannel(9));
  server->setIndParam(128, 0, 24, 1, server->dirtyAllFlags(), ePostNone);  // paste faders
  edit(27, 0, 2, 555);
  settle();
  midi->clear();

  EXPECT_EQ(0, server->copyChannel(2));
  EXPECT_TRUE(server->hasChannelCopyBuffer());
  EXPECT_EQ(0, server->pasteChannel(9));
  settle();
  EXPECT_EQ(555, get(27, 0, 9));
  // Offline from the console: pasted values are neither sent one by one nor dumped.
  EXPECT_TRUE(midi->take().isEmpty());

  EXPECT_NE(0, server->copyChannel(-1));
  EXPECT_NE(0, server->pasteChannel(90));
  EXPECT_NE(0, server->pasteChannel(48));  // a bus takes no input strip
}

TEST_F(ServerWiring, AutomixLibraryExistsAndResets) {
  auto* amx = dynamic_cast<IAutomixProtocolOps*>(server->automixLibrary());
  ASSERT_NE(nullptr, amx);
  std::vector<uint8_t> blob(1024 + 300, 0);
  std::memcpy(blob.data() + 4, "AmxFile ", 8);
  mem_PutBE32(blob.data() + 36, 300);
  std::memcpy(blob.data() + 40, "Take one        ", 16);
  {
    std::lock_guard<std::recursive_mutex> g(server->mutex());
    // Entries are set in their compressed form.
    std::vector<uint8_t> packed(CAutomixLibrary::CompressBound(uint32_t(blob.size())));
    uint32_t size = 0;
    CAutomixLibrary& lib =
        dynamic_cast<TAutomixLibraryAdapter*>(server->automixLibrary())->library();
    ASSERT_EQ(0, lib.CompressData(blob.data(), uint32_t(blob.size()), packed.data(), &size,
                                  uint32_t(packed.size())));
    ASSERT_EQ(0, amx->SetData(3, packed.data(), size, false, 0));
    char title[16];
    EXPECT_EQ(0, amx->GetTitle(3, title));
    EXPECT_EQ(0, std::memcmp(title, "Take one        ", 16));
    EXPECT_EQ(0, amx->Recall(3));
  }
  EXPECT_TRUE(amx->HasValidData(3));
  server->reset2defaults();
  settle();
  EXPECT_FALSE(amx->HasValidData(3));
  EXPECT_EQ(amx, dynamic_cast<IAutomixProtocolOps*>(server->automixLibrary()));
}

}  // namespace
