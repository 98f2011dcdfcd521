// A designer form with the curves and meters promoted: its properties reach
// them through their setters, and the bound form subscribes and draws.
#include <gtest/gtest.h>

#include "controls/Meter.h"
#include "controls/PixmapMeter.h"
#include "controls/ThresholdMeter.h"
#include "graphs/CompCurve.h"
#include "graphs/EqCurve.h"
#include "graphs/GEQCurve.h"
#include "graphs/GateCurve.h"
#include "tests/support/ControlsTestSupport.h"
#include "ui_CurvesForm.h"

namespace {

// The getters are read straight after setupUi, before a channel is assigned, so they show the
// form's own values; binding and painting come last.
TEST(CurvesForm, PropertiesReachTheWidgets) {
  ControlsFixture f;
  QWidget form;
  Ui::CurvesForm ui;
  ui.setupUi(&form);

  EXPECT_TRUE(ui.comp->namedAddress().startsWith(QStringLiteral("FEkInputComp/")));
  EXPECT_FALSE(ui.comp->isUndoEnable());
  EXPECT_EQ(ui.comp->numDefaultKind(), 0);
  EXPECT_TRUE(ui.eq->isUndoEnable());
  EXPECT_EQ(ui.eq->numDefaultKind(), 1);
  EXPECT_TRUE(ui.geq->property("m_imageBgnd").isValid());

  EXPECT_TRUE(ui.meter->reductionMode());
  EXPECT_EQ(ui.meter->chMode(), CMeter::oddCh);
  EXPECT_EQ(ui.meter->table(), CMeter::s_db48gr);

  EXPECT_EQ(ui.gateIndicator->imageList(),
            QStringLiteral("CS_GTOff.png;CS_GTGreen.png;CS_GTRed.png"));
  EXPECT_EQ(ui.gateIndicator->images().size(), 3);
  EXPECT_EQ(ui.gateIndicator->thresholdLevel(), 4095);
  EXPECT_EQ(ui.gateIndicator->meterThresholdTableId(), 1130);
  EXPECT_EQ(ui.gateIndicator->stateNamedAddress(), QStringLiteral("FEkInputGate/kGateOn"));
  EXPECT_EQ(ui.gateIndicator->thresholdNamedAddress(), QStringLiteral("FEkInputGate/kGateRange"));

  EXPECT_EQ(ui.strip->subDirection(), CPixmapMeter::RowImages);
  EXPECT_EQ(ui.strip->nSubImages(), 4);
  // Four sub-images need three bounds: 0x400, 0x800 and 0xC00, steps of 1024.
  EXPECT_EQ(ui.strip->searchTable(), (std::vector<quint16>{0x400, 0x800, 0xC00}));

  // Bound: the meter subscribes the odd channel of its pair.
  f.server->assignServerChannel(&form, 4);
  // In oddCh mode strip 4 becomes channel 5, the odd one of the pair 4 and 5.
  EXPECT_EQ(ui.meter->subscribedChannel(), 5);
  EXPECT_TRUE(ui.gateIndicator->isConnected());
  // grab() paints the form and its children into a pixmap, so the drawing code runs on bound
  // widgets; the picture itself is not compared.
  form.grab();
}

}  // namespace
