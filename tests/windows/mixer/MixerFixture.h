#pragma once
// A layer window bound to a real parameter server, with the steps the mixer
// tests share: open a window, run its posted evaluations, reach a strip, switch
// the layer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "tests/support/ControlsTestSupport.h"
#include "windows/mixer/MainMixerLayerWindow.h"

class MixerWindowFixture : public ::testing::Test {
 protected:
  // A window bound to the server; slave windows keep their own layer.
  std::unique_ptr<MainMixerLayerWindow> open(bool slave = false) {
    auto w = std::make_unique<MainMixerLayerWindow>();
    w->setSlaveWindow(slave);
    w->postInitialize(*f.server);
    drain();
    return w;
  }
  // Runs the posted evaluations (and those they request) to the end.
  void drain() {
    for (int i = 0; i < 6; ++i) QCoreApplication::sendPostedEvents();
  }
  ChannelStrip* strip(MainMixerLayerWindow& w, int position) {
    return w.group()->strips().value(position);
  }
  void setLayer(MainMixerLayerWindow& w, int layer) {
    w.setLayer(layer);
    drain();
  }
  ControlsFixture f;
};
