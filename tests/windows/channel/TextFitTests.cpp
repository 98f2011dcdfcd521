// Every label and value text of the Selected Channel window is drawn whole,
// on each channel type, as the window manager opens the window.
#include <gtest/gtest.h>

#include <QLabel>

#include "tests/support/TextFit.h"
#include "tests/windows/channel/ChannelFixture.h"
#include "windows/channel/SelectedChannel.h"

namespace {

TEST(ChannelTextFit, EveryTextIsWholeOnEveryChannelType) {
  ChannelFixture f;
  SelectedChannel* w = f.openMain(4);
  ASSERT_NE(w, nullptr);
  for (int channel : {4, 32, 40, 48, 56}) {
    SCOPED_TRACE(channel);
    w->handleChannelChange(channel);
    w->handleChannelAssignment();
    f.settle();
    const std::vector<TextFitMiss> misses = textFitMisses(w);
    EXPECT_TRUE(misses.empty()) << qPrintable(describe(misses));
  }
}

TEST(ChannelTextFit, AFieldNarrowedByAPixelIsFound) {
  ChannelFixture f;
  SelectedChannel* w = f.openMain(4);
  ASSERT_NE(w, nullptr);
  QLabel* caption = w->findChild<QLabel*>(QStringLiteral("sc_gate_type"));
  ASSERT_NE(caption, nullptr);
  ASSERT_FALSE(caption->text().isEmpty());
  ASSERT_TRUE(textFitMisses(caption).empty());
  // Narrowed pixel by pixel, the caption is reported as soon as one column
  // of its ink falls outside, naming it and its text.
  const int start = caption->width();
  std::vector<TextFitMiss> misses;
  for (int width = start - 1; width > 0 && misses.empty(); --width) {
    caption->resize(width, caption->height());
    misses = textFitMisses(w);
  }
  ASSERT_EQ(misses.size(), 1u);
  EXPECT_TRUE(misses[0].widget.endsWith(QStringLiteral("sc_gate_type")))
      << qPrintable(misses[0].widget);
  EXPECT_EQ(misses[0].text, caption->text());
  const QFontMetrics fm(caption->font());
  EXPECT_LT(caption->width(), fm.horizontalAdvance(caption->text()));
}

}  // namespace
