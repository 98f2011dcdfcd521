// Console values the tape deck meets: an effect type with a high byte, and
// the four tape types on both machines kept by the model through the effect
// rules.
#include <gtest/gtest.h>

#include <QPointer>
#include <memory>

#include "model/MemUtil.h"
#include "server/MemAPI.h"
#include "server/MemAPIInstance.h"
#include "tests/support/CapturingAdapter.h"
#include "tests/support/CoreComposition.h"
#include "tests/windows/addons/AddonsFixture.h"
#include "windows/addons/TapeTwin.h"

namespace {

// The model keeps the effect type in one byte. A server that reports the
// type with a high byte set, as a wider value from the console would carry it.
class HighByteServer : public TMemAPI {
 public:
  using TMemAPI::TMemAPI;
  int getIndParam(unsigned element, unsigned param, int channel,
                  unsigned char flag = 0) const override {
    const int v = TMemAPI::getIndParam(element, param, channel, flag);
    return element == unsigned(kEffectElement) && param == unsigned(kTypeParam)
               ? v | (highByte << 8)
               : v;
  }
  int highByte = 0;
};

void write(TMemAPI& s, int element, int param, int channel, int value) {
  s.setIndParamAndDirty(unsigned(element), unsigned(param), ~channel, value, s.dirtyAllWOsmFlags());
  settleWindows(s);
}

}  // namespace

TEST(TapeTwinValues, TheTypesHighByteIsIgnored) {
  std::unique_ptr<HighByteServer> made(static_cast<HighByteServer*>(MemAPIBasicInstance(
      nullptr, withCoreParts(),
      [](IMIDIPortAccessor* a, const CoreServices& s) { return new HighByteServer(a, s); })));
  HighByteServer& server = *made;
  server.assignTransport(CapturingAdapter::make());
  for (int type : {52, 57}) write(server, kAddOnElement, 0, type, 1);
  write(server, kEffectElement, kUtilityParam, 0, 1);
  write(server, kEffectElement, kTypeParam, 0, 57);

  QPointer<TapeTwin> tape = new TapeTwin;
  server.assignServerChannel(tape.data(), 0);
  tape->postInitialize(server);
  tape->show();
  const struct {
    int highByte, type, utility;
    AddOnEditorFrame::EUnitState state;
  } cases[] = {
      {0x00, 57, 1, AddOnEditorFrame::eUsable},    {0x01, 57, 1, AddOnEditorFrame::eUsable},
      {0xFF, 57, 1, AddOnEditorFrame::eUsable},    {0x7F, 57, 0, AddOnEditorFrame::eGreyed},
      {0x39, 57, 1, AddOnEditorFrame::eUsable},  // the high byte holds the own type
      {0x39, 52, 1, AddOnEditorFrame::eWrongUnit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.highByte * 256 + c.type);
    ASSERT_TRUE(tape);
    server.highByte = c.highByte;
    write(server, kEffectElement, kUtilityParam, 0, c.utility);
    write(server, kEffectElement, kTypeParam, 0, c.type);
    tape->effectChanged();
    EXPECT_EQ(tape->lastState(), c.state);
  }
  // The last case closed the editor.
  AddonsFixture::runDeferredDeletes();
  EXPECT_FALSE(tape);
}

TEST(TapeTwinValues, EveryTapeTypeChosenIsKept) {
  AddonsFixture f;
  f.loadType(1, 57);
  TapeTwin* t = f.open<TapeTwin>(1);
  ASSERT_TRUE(t);
  // Each pull-down writes through the effect rules; the model keeps all four
  // types on both machines, and the skin shows them.
  for (int type = 0; type <= 3; ++type) {
    SCOPED_TRACE(type);
    t->leftPullDownMenu->indexChanged(type);
    t->rightPullDownMenu->indexChanged(3 - type);
    f.settle();
    EXPECT_EQ(f.model(kEffectElement, kParam1, 1), type);
    EXPECT_EQ(f.model(kEffectElement, kParam1 + 4, 1), 3 - type);
    EXPECT_EQ(t->leftTapeType(), type);
    EXPECT_EQ(t->rightTapeType(), 3 - type);
    EXPECT_EQ(t->leftTopDial->currentImageCategory(), type);
    EXPECT_EQ(t->lowDial->currentImageCategory(), 3 - type);
  }
  // The old/new toggle's parameter (the tape kind) has two values.
  EXPECT_EQ(f.server->getIndParamMax(kEffectElement, kParam1 + 9, 1), 1);
  EXPECT_EQ(f.server->getIndParamMax(kEffectElement, kParam1, 1), 3);
}
