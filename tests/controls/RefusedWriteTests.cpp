// The switches after a write the model refuses: every bound button, toggle
// and radio button shows the model's value again instead of the clicked
// state. kInputChannelDSPOn (element 347) is a switch whose link rule refuses
// every write made on the computer; the console's own writes still land.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "controls/OnOffButton.h"
#include "controls/RadioButton.h"
#include "controls/ToggleControl.h"
#include "controls/strip/OnOffButtonImages.h"
#include "controls/strip/RadioButtonImages.h"
#include "controls/strip/ToggleControlImages.h"
#include "model/MixerMemory.h"
#include "tests/controls/StripTestSupport.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

enum : int { kRefusingElement = 347, kStrip = 3 };
const QString kRefusingAddress = QStringLiteral("FEkInputChannelDSPOn");

// One switch under test: made on a parent, clicked like a user, read back.
struct Switch {
  QWidget* widget = nullptr;
  std::function<bool()> shownOn;
  std::function<bool()> settled;  // animation and pressed look over
};

class RefusedWrite : public ::testing::Test, public ControlsFixture {
 public:
  // The console's own write, made as the read entry makes it: link rules off.
  void consoleSet(int v) {
    server->memory()->SetGroupPairEnable(0);
    consoleWrite(kRefusingElement, 0, kStrip, v);
    server->memory()->SetGroupPairEnable(1);
  }
  int held() const { return model(kRefusingElement, 0, kStrip); }
  void clickAndSettle(const Switch& s) {
    click(s.widget, QPoint(3, 3));
    ASSERT_TRUE(waitFor(s.settled));
    settle();
  }
  QString togglePictures() {
    QStringList names;
    for (int i = 0; i < 2; ++i) {
      const QString name = QStringLiteral("t%1.png").arg(i);
      solid(12, 12, i ? Qt::green : Qt::darkGray).save(dir.filePath(name));
      names << name;
    }
    return names.join(QLatin1Char(';'));
  }
  QTemporaryDir dir;
};

TEST_F(RefusedWrite, EverySwitchShowsTheModelAgain) {
  using Make = std::function<Switch(QWidget*, RefusedWrite&)>;
  const struct {
    const char* name;
    Make make;
  } classes[] = {
      {"COnOffButton",
       [](QWidget* parent, RefusedWrite&) {
         auto* b = new COnOffButton(parent, "button");
         b->setOffState(solid(12, 12, Qt::darkGray));
         b->setOnState(solid(12, 12, Qt::green));
         b->setClickDelay(0);
         return Switch{b, [b] { return b->isChecked(); }, [b] { return !b->isPressedLook(); }};
       }},
      {"COnOffButtonImages",
       [](QWidget* parent, RefusedWrite&) {
         auto* b = new COnOffButtonImages(parent, "strip button");
         b->setImage(makeStrip(12, 12, 3));
         b->setnSubImages(3);
         b->setClickDelay(0);
         return Switch{b, [b] { return b->isChecked(); }, [b] { return !b->isPressedLook(); }};
       }},
      {"CToggleControl",
       [](QWidget* parent, RefusedWrite& f) {
         auto* t = new CToggleControl(parent, "toggle");
         t->setPathPrefix(f.dir.path() + QLatin1Char('/'));
         t->setOperation(CToggleControl::Simple);
         t->setImageList(f.togglePictures());
         t->setFrameDelay(1);
         return Switch{t, [t] { return t->getState(); }, [t] { return !t->isAnimating(); }};
       }},
      {"CToggleControlImages",
       [](QWidget* parent, RefusedWrite&) {
         auto* t = new CToggleControlImages(parent, "strip toggle");
         t->setImage(makeStrip(12, 12, 2));
         t->setnSubImages(2);
         t->setOperation(CToggleControlImages::Simple);
         t->setFrameDelay(1);
         return Switch{t, [t] { return t->getState(); }, [t] { return !t->animationRunning(); }};
       }},
  };
  for (const auto& c : classes) {
    SCOPED_TRACE(c.name);
    consoleSet(0);
    auto parent = std::make_unique<QWidget>(window.get());
    const Switch s = c.make(parent.get(), *this);
    TMemProxy* proxy = dynamic_cast<TMemProxy*>(s.widget);
    ASSERT_TRUE(proxy);
    proxy->setNamedAddress(kRefusingAddress);
    server->assignServerChannel(parent.get(), kStrip);
    ASSERT_FALSE(s.shownOn());

    // Switching on is refused: the switch shows off again.
    clickAndSettle(s);
    EXPECT_EQ(0, held());
    EXPECT_FALSE(s.shownOn());
    // The console still switches it; switching off is refused as well.
    consoleSet(1);
    EXPECT_TRUE(s.shownOn());
    clickAndSettle(s);
    EXPECT_EQ(1, held());
    EXPECT_TRUE(s.shownOn());
    // Nothing refused reached the console.
    EXPECT_TRUE(midi->take().isEmpty());
  }
}

TEST_F(RefusedWrite, ARadioSetKeepsTheCheckedButton) {
  // Two sets: auto-exclusive siblings of both radio classes, values 0 and 1.
  using Make = std::function<QAbstractButton*(QWidget*, int)>;
  const struct {
    const char* name;
    Make make;
  } classes[] = {
      {"CRadioButton",
       [](QWidget* parent, int v) {
         auto* b = new CRadioButton(parent, "radio");
         b->setOffState(solid(12, 12, Qt::darkGray));
         b->setOnState(solid(12, 12, Qt::green));
         b->setClickDelay(0);
         b->setOnValue(v);
         b->setNamedAddress(kRefusingAddress);
         return static_cast<QAbstractButton*>(b);
       }},
      {"CRadioButtonImages",
       [](QWidget* parent, int v) {
         auto* b = new CRadioButtonImages(parent, "strip radio");
         b->setImage(makeStrip(12, 12, 3));
         b->setnSubImages(3);
         b->setClickDelay(0);
         b->setOnValue(v);
         b->setNamedAddress(kRefusingAddress);
         return static_cast<QAbstractButton*>(b);
       }},
  };
  for (const auto& c : classes) {
    SCOPED_TRACE(c.name);
    consoleSet(0);
    auto parent = std::make_unique<QWidget>(window.get());
    QAbstractButton* off = c.make(parent.get(), 0);
    QAbstractButton* on = c.make(parent.get(), 1);
    on->move(20, 0);
    server->assignServerChannel(parent.get(), kStrip);
    ASSERT_TRUE(off->isChecked());

    click(on, QPoint(3, 3));
    settle();
    EXPECT_EQ(0, held());
    EXPECT_TRUE(off->isChecked());
    EXPECT_FALSE(on->isChecked());
    // The set stays exclusive, and follows the console as before.
    EXPECT_TRUE(on->autoExclusive());
    consoleSet(1);
    EXPECT_TRUE(on->isChecked());
    EXPECT_FALSE(off->isChecked());
    EXPECT_TRUE(midi->take().isEmpty());
  }
}

}  // namespace
