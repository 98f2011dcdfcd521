// A designer form with every control of the second set promoted: uic builds
// each with a parent only, and the properties, enums set by name among them,
// reach the controls through their setters.
#include <gtest/gtest.h>

#include "controls/AnimMenu.h"
#include "controls/DecorationPanel.h"
#include "controls/NameEditor.h"
#include "controls/OrrTabWidget.h"
#include "controls/PatchEffect.h"
#include "controls/PixmapSwitcher.h"
#include "controls/PullDownMenu.h"
#include "controls/RadioButton.h"
#include "controls/StateDisplayWidget.h"
#include "controls/Surround.h"
#include "controls/TextSlider.h"
#include "controls/TimeDisplay.h"
#include "controls/ToggleControl.h"
#include "tests/support/ControlsTestSupport.h"
#include "ui_Controls2Form.h"

namespace {

// Each test gets its own server and window, built by the second base class before the body runs
// and torn down after it, so a value written in one test cannot show up in another.
class Form2 : public ::testing::Test, public ControlsFixture {};

TEST_F(Form2, PropertiesReachTheControls) {
  QWidget form;
  Ui::Controls2Form ui;
  // The form is local to the test body, so it and the controls it owns are destroyed before the
  // fixture's destructor releases the server they are bound to.
  ui.setupUi(&form);

  EXPECT_EQ(QStringLiteral("a.png;b.png"), ui.kneeLamp->imageList());
  EXPECT_EQ(QStringLiteral("./images/"), ui.kneeLamp->pathPrefix());
  EXPECT_TRUE(ui.kneeLamp->booleanLogic());
  EXPECT_EQ(0, ui.kneeLamp->numDefaultKind());

  EXPECT_EQ(CSurround::FxSurr, ui.pad->surroundKind());
  EXPECT_EQ(4, ui.pad->ghosts());
  EXPECT_EQ(80, ui.pad->interval());

  EXPECT_EQ(8, ui.counter->updateFrequency());

  EXPECT_EQ(QStringLiteral("d0.png;d1.png;d2.png;d3.png"), ui.deck->imageList());
  EXPECT_EQ(2, ui.deck->nSubImages());
  EXPECT_TRUE(ui.deck->tabbed());
  EXPECT_EQ(QRect(10, 0, 100, 20), ui.deck->tabArea());
  EXPECT_EQ(QRect(2, 2, 20, 10), ui.hot->hotSpot());
  EXPECT_EQ(QStringLiteral("tapeAnimOld.gif;tapeAnimNew.gif"), ui.tapeMovie->imageFileNameList());
  // The count follows from the list above: two file names parted by a semicolon make two movies.
  EXPECT_EQ(2, ui.tapeMovie->movieCount());
  EXPECT_EQ(CAnimMenu::Closed, ui.drawer->animStatus());

  EXPECT_EQ(4, int(ui.tapeType->actions().size()));
  EXPECT_EQ(4, ui.tapeType->nSubImages());

  EXPECT_EQ(CToggleControl::Simple, ui.record->operation());
  EXPECT_EQ(CToggleControl::OutState, ui.record->memLinkMode());
  EXPECT_EQ(2, ui.record->nImageCategories());
  EXPECT_EQ(40, ui.record->frameDelay());
  EXPECT_EQ(2, ui.record->trackingStateIndex());
  EXPECT_EQ(3, ui.record->outStateNum());

  EXPECT_EQ(2, ui.stereoRadio->onValue());
  EXPECT_EQ(150, ui.stereoRadio->clickDelay());

  EXPECT_EQ(QStringLiteral("INPUT;OUTPUT"), ui.tabs->titleString());
  // The one title string is split at its semicolon, so "INPUT;OUTPUT" has to give a tab bar of two
  // tabs.
  EXPECT_EQ(2, ui.tabs->tabBar()->count());
  EXPECT_EQ(120, ui.tabs->tabWidth());
  EXPECT_EQ(20, ui.tabs->anchorMarginRight());
  EXPECT_EQ(QColor(255, 255, 255), ui.tabs->enblFontColor());
  // The stack anchoring reached the form's "QWidgetStack" child.
  EXPECT_TRUE(ui.tabs->widgetStackAnchor());
  // ASSERT leaves the test body on a null stack, whereas the EXPECT lines record a failure and
  // carry on with the remaining controls.
  ASSERT_NE(nullptr, ui.tabs->getChildWStack());

  EXPECT_FALSE(ui.panel->area2visible());
  EXPECT_TRUE(ui.panel->storeSwVisible());
  EXPECT_EQ(QColor(10, 20, 30), ui.panel->area1BGColor());
  EXPECT_EQ(CSwGuard::BigGuard, ui.guard->guardPixType());
  EXPECT_EQ(12, ui.guard->anchorMarginRight());
  EXPECT_EQ(CSurroundPanel::T5_1Channel, ui.surroundPanel->sorroundMode());

  // Negative numbers must come through with their sign, here and for the table id below; neither
  // setter may clamp them to zero.
  EXPECT_EQ(-1, ui.delayTime->rangeDiv());
  EXPECT_EQ(QStringLiteral("%0.2f"), ui.delayTime->formatLabel());
  EXPECT_EQ(3, ui.delayTime->lineStep());
  EXPECT_EQ(30, ui.delayTime->pageStep());
  EXPECT_EQ(-7, ui.delayTime->tableId());
  EXPECT_FALSE(ui.delayTime->tracking());

  EXPECT_EQ(CNameEditor::TrancateBothSpaces, ui.nameField->trancateMode());
  EXPECT_EQ(16, ui.nameField->maxLength());

  EXPECT_EQ(QStringLiteral("FX"), ui.itemList->itemTitle());
  EXPECT_EQ(3, ui.itemList->items().size());
  EXPECT_EQ(11, ui.itemList->itemHeight());
  EXPECT_EQ(QColor(1, 2, 3), ui.itemList->titleBGColor());

  // Bound: the bound controls of the form follow the model.
  server->assignServerChannel(&form, 2);
  // Element 27, parameter 0, channel 2, value 2. The channel has to match the one assigned to the
  // form just above, or the controls would not see the write. The call settles before it returns,
  // so the checks below need no wait.
  consoleWrite(27, 0, 2, 2);
  // The radio's on value was checked above to be 2, which equals the value just written, so it
  // turns on.
  EXPECT_TRUE(ui.stereoRadio->isChecked());
  EXPECT_EQ(2, ui.kneeLamp->value());
  EXPECT_TRUE(ui.record->getState());
}

}  // namespace
