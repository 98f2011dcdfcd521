// A factory preset recalled as users do it: the console selects a channel,
// the Selected Channel window shows it, the Library window (opened from the
// Windows menu) recalls a gate, compressor or EQ preset by a click on its row
// and on Recall, and the window then shows the preset's values.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "controls/LabelDisplay.h"
#include "model/Library.h"
#include "model/MixerMemory.h"
#include "server/MemAPI.h"
#include "server/SystemPreferences.h"
#include "tests/app/AppFixture.h"
#include "tests/support/EventLoopWait.h"
#include "windows/channel/SelectedChannel.h"
#include "windows/library/Library.h"
#include "windows/library/LibraryList.h"

namespace {

const QString kWindows = QStringLiteral("&Windows");

class PresetRecall : public EditorJourney {
 protected:
  template <class W>
  W* window() {
    for (QWidget* w : editorWindows())
      if (W* found = qobject_cast<W*>(w)) return found;
    return nullptr;
  }
};

TEST_F(PresetRecall, TheLibraryWindowsRecallShowsThePresetOnTheSelectedChannel) {
  startEditor();
  server()->preferences().setProperty(ePrefRecallConfirmation, 0);
  // The console selects input 6 (kBackupKeySelect parameter 24).
  const int channel = 5;
  sim.sendParamChange(4, 266 - 258, 24, 0, {channel});
  sim.flush();
  ASSERT_TRUE(waitFor([&] { return server()->getIndParam(266, 24, 0) == channel; }));
  trigger({kWindows, QStringLiteral("Selected Channel"), QStringLiteral("Main View")});
  SelectedChannel* selected = window<SelectedChannel>();
  ASSERT_NE(selected, nullptr);

  // A value label and its text; a time label (no text) shows the text of its
  // parameter's value in a time list.
  struct Shown {
    const char* label;
    const char* text;
    int param = 0, timeList = 0;
  };
  // A library kind and the parameters of its element that a preset holds.
  struct Kind {
    int kind, element, firstParam, lastParam;
  };
  struct Case {
    const char* menuEntry;
    const char* title;
    int row;  // the preset's row in the console list
    Kind held;
    std::vector<Shown> shown;
  } const cases[] = {
      {"Equalizer",
       "Bass Drum 1",
       0,
       {4, 31, 0, 14},
       {{"q_low_display", "1.4"},
        {"f_low_display", "80.0Hz"},
        {"g_low_display", "3.5dB"},
        {"q_low_mid_display", "2.2"},
        {"f_low_mid_display", "355Hz"},
        {"g_low_mid_display", "-6.0dB"},
        {"f_high_mid_display", "3.15kHz"},
        {"g_high_mid_display", "5.0dB"},
        {"q_high_display", "H.SHELF"},
        {"f_high_display", "8.00kHz"},
        {"g_high_display", "-2.0dB"}}},
      {"Compressor",
       "Limiter1",
       32,
       {3, 30, 3, 9},
       {{"comp_threshhold_display", "-6.0dB"},
        {"comp_ratio_display", "20:1"},
        {"comp_attack_displa", "0ms"},
        {"comp_release_display", nullptr, 5, 7},
        {"outgain_display", "0.0dB"},
        {"comp_knee_display", "HARD"}}},
      {"Gate",
       "A.Dr.BD",
       2,
       {2, 29, 5, 10},
       {{"gate_threshold_display", "-15.0dB"},
        {"gate_range_display", "-50dB"},
        {"gate_attack_display", "0ms"},
        {"gate_hold_display", nullptr, 8, 6},
        {"gate_decay_display", nullptr, 9, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    trigger({kWindows, QStringLiteral("Library"), QString::fromLatin1(c.menuEntry)});
    Library* library = window<Library>();
    ASSERT_NE(library, nullptr);
    // The button takes its next press once its click delay has run out.
    library->recall_button->setClickDelay(0);
    CLibraryList* list = library->consoleList();
    QListWidgetItem* item = list->item(c.row);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(list->lib_GetTitle(c.row).trimmed(), QLatin1String(c.title));
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(item).center());
    QTest::mouseClick(library->recall_button, Qt::LeftButton);
    settle();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).text.toStdString();

    // The channel holds the preset's values ...
    CLibraryBase* presets = server()->memory()->GetLibraryTable()[c.held.kind];
    for (int p = c.held.firstParam; p <= c.held.lastParam; ++p) {
      int32_t value = 0;
      ASSERT_EQ(0, presets->ExtractIndParam(uint16_t(c.row + 1), uint32_t(c.held.element),
                                            uint32_t(p), &value));
      EXPECT_EQ(server()->getIndParam(unsigned(c.held.element), unsigned(p), channel), value) << p;
    }
    // ... and the Selected Channel window shows them (times in the lists of
    // the console's sampling rate).
    for (const Shown& shown : c.shown) {
      auto* label = selected->findChild<CLabelDisplay*>(QString::fromLatin1(shown.label));
      ASSERT_NE(label, nullptr) << shown.label;
      const int value =
          server()->getIndParam(unsigned(c.held.element), unsigned(shown.param), channel);
      const QString text = shown.text
                               ? QString::fromLatin1(shown.text)
                               : QString::fromUtf8(server()->stringTable(shown.timeList)[value]);
      EXPECT_TRUE(waitFor(
          [&] {
            settle(1);
            return label->text().trimmed() == text;
          },
          10000))
          << shown.label << ": " << label->text().toStdString() << " instead of "
          << text.toStdString();
    }
  }
}

}  // namespace
