// A designer form with every control promoted: its properties reach the
// controls through their setters, and the bound form works end to end.
#include <gtest/gtest.h>

#include "controls/Aux.h"
#include "controls/CompositeAux.h"
#include "controls/CompositeRouter.h"
#include "controls/Dial.h"
#include "controls/Fader.h"
#include "controls/HardwareWidget.h"
#include "controls/LabelDisplay.h"
#include "controls/OnOffButton.h"
#include "tests/controls/ControlsTestSupport.h"
#include "ui_ControlsForm.h"

namespace {

// Builds the generated form with setupUi, reads the properties back through the controls' getters,
// then binds the whole form to strip 3 and sends it console writes. The first half needs no
// channel assignment, since it checks what setupUi passed to the setters; its expected values
// mirror the designer file and must change together with it. The second half relies on
// assignServerChannel reaching the controls nested in composites as well as the plain ones.
class Form : public ::testing::Test, public ControlsFixture {};

TEST_F(Form, PropertiesReachTheControls) {
  QWidget form;
  Ui::ControlsForm ui;
  ui.setupUi(&form);

  EXPECT_TRUE(ui.HARDWARE->onlyInputs());
  EXPECT_TRUE(ui.fader->flipValues());
  EXPECT_EQ(5, ui.fader->tableId());
  EXPECT_EQ(2, ui.fader->numDefaultKind());
  EXPECT_TRUE(ui.fader->isUndoEnable());
  EXPECT_TRUE(ui.fader->namedAddress().startsWith(QStringLiteral("FEkInputFader;")));

  EXPECT_EQ(QStringLiteral("./images/"), ui.gateRange->pathPrefix());
  EXPECT_TRUE(ui.gateRange->imageLookup());
  EXPECT_EQ(51, ui.gateRange->nSubImages());
  EXPECT_EQ(1, ui.gateRange->nImageCategories());
  EXPECT_EQ(QStringLiteral(":/images/CHgt_range.png"), ui.gateRange->imageList());
  EXPECT_EQ(3, ui.gateRange->tblLookup());
  EXPECT_EQ(-1, ui.gateRange->altAddress());
  EXPECT_EQ(-3, ui.gateRange->tableId());
  EXPECT_TRUE(ui.gateRange->disableDblBuffering());
  EXPECT_TRUE(ui.gateRange->disableAutoHide());
  EXPECT_EQ(QStringLiteral("FEkInputEQ/kEQOn"), ui.gateRange->altNamedAddress());

  EXPECT_TRUE(ui.eqOn->invertedLogic());
  EXPECT_EQ(150, ui.eqOn->clickDelay());
  EXPECT_EQ(COnOffButton::buttonPush, ui.eqOn->onStateTrigger());
  EXPECT_EQ(COnOffButton::buttonRelease, ui.eqOn->offStateTrigger());
  EXPECT_TRUE(ui.eqOn->disableAutoHide());
  EXPECT_EQ(1, ui.eqOn->numDefaultKind());

  EXPECT_EQ(255, ui.lfe->maxValue());
  EXPECT_EQ(508, ui.lfe->tableId());

  EXPECT_EQ(9, ui.aux9->childIndexStart());
  EXPECT_EQ(7, ui.aux9->separation());
  // Stops the test on a wrong count, because the next lines index the fourth bar.
  ASSERT_EQ(4, ui.aux9->bars().size());
  // Numbering starts at childIndexStart, so bar 3 is send 9 + 3 = 12, for the level as well as its
  // on switch.
  EXPECT_EQ(QStringLiteral("FEkInputAUX/kAUX12Level"), ui.aux9->bars()[3]->namedAddress());
  EXPECT_EQ(QStringLiteral("FEkInputAUX/kAUX12On"), ui.aux9->bars()[3]->onSwitch()->namedAddress());

  EXPECT_EQ(QSize(37, 36), ui.routing->size());
  // Switches count from 0 and buses from 1, so index 7 is bus 8.
  EXPECT_EQ(QStringLiteral("FEkInputRouting/kRoutingBus8"),
            ui.routing->switches()[7]->namedAddress());
  EXPECT_TRUE(ui.routing->onImageList2().startsWith(QStringLiteral(":/images/LY_RLON.png;")));

  // Bound: every control follows the model; the label shows the fader's text.
  server->assignServerChannel(&form, 3);
  EXPECT_EQ(3, ui.fader->channel());
  EXPECT_EQ(3, ui.aux9->bars()[0]->channel());
  EXPECT_EQ(3, ui.routing->switches()[0]->channel());
  consoleWrite(27, 0, 3, 700);
  QString expected;
  QPixmap unused;
  server->getDisplayStringForValue(3, 5, expected, unused, 700, 0);
  // Nothing here writes to the label: its text has to come from the fader's reaction to the
  // console write.
  EXPECT_EQ(expected, ui.faderValue->text());
  // Each send takes three parameters and the level of send 1 is number 2, so send 9, the first
  // bar, is at 8 * 3 + 2 = 26.
  consoleWrite(34, 3 * 8 + 2, 3, 300);
  EXPECT_EQ(300, ui.aux9->bars()[0]->value());
}

}  // namespace
