// The value pop-up, the digit display, the surround panel, the edit fields
// (edit, pan, digit) and the image faders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>

#include "controls/strip/EditSlider.h"
#include "controls/strip/FaderImages.h"
#include "controls/strip/Indicator.h"
#include "controls/strip/ShowDigit.h"
#include "controls/strip/SurroundPanel2.h"
#include "server/MemAPIBasic.h"
#include "tests/controls/Controls2TestSupport.h"
#include "tests/controls/StripTestSupport.h"
#include "tests/support/ControlsTestSupport.h"
#include "tests/support/TextFit.h"

namespace {

// Gtest builds this fixture anew for each TEST_F. Controls made with new are left to their parent,
// the fixture's window; those on the stack are destroyed at the end of the test body, while the
// window still exists, and so detach from it first.
class StripFields : public ::testing::Test, public ControlsFixture {};

// Answers the same text whatever the value, so a test can rely on four known characters: "1.5"
// comes from the bitmap font and "k" has to be drawn another way.
bool lookupK(QString& text, int) {
  text = QStringLiteral("1.5k");
  return true;
}

TEST_F(StripFields, PopUpTextsAndPosition) {
  CIndicator pop(window.get(), "pop");
  pop.setValueDiv(25);
  pop.setValueFormat(QStringLiteral("%5.2f"));
  // The divisor gives 12 / 25 = 0.48, and the width of 5 in the format pads it with one leading
  // space.
  pop.setValue(12);
  EXPECT_EQ(QStringLiteral(" 0.48"), pop.displayText());
  // A divisor of 0 means no division: the value 12 plus the offset 3 is shown as 15.00, still in
  // the two-decimal format.
  pop.setValueDiv(0);
  pop.setValueOffset(3);
  EXPECT_EQ(QStringLiteral("15.00"), pop.displayText());
  // A format with more than one floating conversion is refused.
  pop.setValueFormat(QStringLiteral("%s%f"));
  // A refused format does not leave the earlier "%5.2f" in place; the pop-up goes to "%0.0f".
  EXPECT_EQ(QStringLiteral("%0.0f"), pop.valueFormat());
  EXPECT_FALSE(CIndicator::isOneFloatFormat(QStringLiteral("%d")));
  // The doubled percent sign prints a literal percent and does not count as a conversion.
  EXPECT_TRUE(CIndicator::isOneFloatFormat(QStringLiteral("%5.2f%%")));
  pop.setGeometry(QRect(124, 88, 44, 13));
  // The position is an offset from the geometry set just before: 124 + 10 = 134 and 88 + 4 = 92,
  // with the size unchanged.
  pop.setPosition(QPoint(10, 4));
  EXPECT_EQ(QRect(134, 92, 44, 13), pop.geometry());
  // Picture frames for values inside the strip, text outside.
  pop.setImage(makeStrip(20, 10, 4));
  pop.setnSubImages(4);
  // The offset of 3 is still in force, yet 3 picks a picture: the frame is chosen by the raw
  // value, here 0 to 3, and not by 3 + 3 = 6.
  pop.setValue(3);
  EXPECT_TRUE(pop.displayText().isEmpty());
  pop.setValue(4);
  EXPECT_FALSE(pop.displayText().isEmpty());
  // Characters outside the bitmap font fall back per character.
  pop.setImage(QPixmap());
  pop.setLookupFunc(lookupK);
  pop.setFontImage(makeStrip(5, 9, 20));
  EXPECT_EQ(QStringLiteral("1.5k"), pop.displayText());
  // Nothing is compared here; the grab makes the pop-up paint the mix of bitmap and fallback
  // characters once.
  pop.grab();
}

// The pop-up lists what it draws: the characters it copies from its bitmap
// font, each in its cell, and a character the font lacks as a text centred
// in its cell; the text-fit check reads the same cells.
TEST_F(StripFields, PopUpListsTheCellsAndTextsItDraws) {
  CIndicator pop(window.get(), "pop");
  pop.setLookupFunc(lookupK);
  pop.setFontImage(makeStrip(5, 9, 20));
  pop.setFontOffset(QPoint(4, 2));
  pop.setGeometry(0, 0, 44, 13);
  QFont small = pop.font();
  // The first width case below expects no misses, so the fallback "k" must fit a cell of 5 by 9
  // pixels.
  small.setPixelSize(8);
  pop.setFont(small);
  pop.setValue(1);
  const QVector<CIndicator::TGlyphCell> cells = pop.bitmapGlyphs();
  ASSERT_EQ(3, cells.size());
  const QString letters = pop.fontLetter();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(QStringLiteral("1.5")[i], cells[i].letter);
    // Cells start at the font offset and advance by one glyph width: x is 4, 9 and 14, which puts
    // the "k" at 19.
    EXPECT_EQ(QRect(4 + 5 * i, 2, 5, 9), cells[i].cell);
    EXPECT_EQ(letters.indexOf(cells[i].letter), cells[i].row);
  }
  const QVector<TDrawnText> texts = pop.drawnTexts();
  ASSERT_EQ(1, texts.size());
  EXPECT_EQ(QStringLiteral("k"), texts[0].text);
  EXPECT_EQ(QRect(19, 2, 5, 9), texts[0].field);
  // Each row of the strip has its own colour, so the pixel at a cell's centre tells which row was
  // copied there.
  const QImage shot = pop.grab().toImage();
  for (const CIndicator::TGlyphCell& c : cells)
    EXPECT_EQ(stripRgb(c.row), shot.pixel(c.cell.center())) << c.cell.x();
  // The frame narrowed below the text: the cells and the text outside it
  // are named.
  const struct {
    // The "5" covers x 14 to 18 and the "k" x 19 to 23. A width of 19 therefore still holds the
    // "5" but loses the "k", and a width of 18 cuts the last column of the "5" as well.
    int width;
    QStringList misses;
  } cases[] = {{44, {}},
               {19, {QStringLiteral("")}},
               {18, {QStringLiteral("/cell '5'"), QStringLiteral("")}}};
  for (const auto& c : cases) {
    pop.resize(c.width, 13);
    QStringList named;
    for (const TextFitMiss& m : textFitMisses(&pop)) named << m.widget;
    // Both lists are sorted because the order in which misses are reported is not part of the
    // check.
    named.sort();
    QStringList expected = c.misses;
    expected.sort();
    EXPECT_EQ(expected, named) << c.width << ": " << describe(textFitMisses(&pop)).toStdString();
  }
  // A picture frame lists nothing.
  pop.setImage(makeStrip(20, 10, 4));
  pop.setnSubImages(4);
  // The lookup function and font are still set; a value that has a picture takes precedence over
  // both.
  pop.setValue(2);
  EXPECT_TRUE(pop.bitmapGlyphs().isEmpty());
  EXPECT_TRUE(pop.drawnTexts().isEmpty());
}

// A character the bitmap font lacks is drawn in the colour of the font's lit
// dots, not the widget's text colour.
TEST_F(StripFields, PopUpDrawsAFallbackCharacterInTheFontsColour) {
  const QColor lit(255, 120, 40);
  QImage strip(5, 180, QImage::Format_ARGB32);
  strip.fill(Qt::transparent);
  // Only every second dot of one column is lit and the rest is transparent, so the colour has to
  // be found among the lit dots.
  for (int y = 0; y < strip.height(); y += 2) strip.setPixel(2, y, lit.rgb());
  CIndicator pop(window.get(), "pop");
  pop.setLookupFunc(lookupK);
  pop.setFontImage(QPixmap::fromImage(strip));
  pop.setFontOffset(QPoint(4, 2));
  pop.setGeometry(0, 0, 44, 13);
  // White on black makes a wrong choice visible: a character in the palette's text colour would
  // have as much blue as red.
  QPalette pal = pop.palette();
  pal.setColor(pop.backgroundRole(), Qt::black);
  pal.setColor(pop.foregroundRole(), Qt::white);
  pop.setPalette(pal);
  pop.setValue(1);
  const QVector<TDrawnText> texts = pop.drawnTexts();
  ASSERT_EQ(1, texts.size());
  const QImage shot = pop.grab().toImage();
  int inLit = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = texts[0].field.left(); x <= texts[0].field.right(); ++x) {
      // The lit colour passes with blue 40 against 255 / 2 + 20 = 147, and so do its blends with
      // black. White fails with 255 against 147, as does a grey of 128 against 84.
      const QColor c = shot.pixelColor(x, y);
      EXPECT_FALSE(c.blue() > c.red() / 2 + 20) << x << "," << y;  // no white or grey
      inLit += c.rgb() == lit.rgb();
    }
  // The loop above would also pass on an empty cell; at least one pixel of the exact font colour
  // proves that something was drawn.
  EXPECT_GT(inLit, 0);
}

TEST_F(StripFields, PopUpPendingCount) {
  // Qt reports a child as visible only while its parent is shown, so without this the visibility
  // checks would fail.
  window->show();
  CIndicator pop(window.get(), "pop");
  pop.setGeometry(0, 0, 44, 13);
  pop.setDisplayTime(5);
  // The first value is taken without showing the pop-up. The values 2 and 3 then add one pending
  // display each, which gives the count of 2.
  pop.setIgnoreFirstSet(true);
  pop.setValue(1);
  EXPECT_FALSE(pop.isVisible());
  pop.setValue(2);
  pop.setValue(3);
  EXPECT_TRUE(pop.isVisible());
  EXPECT_EQ(2, pop.pendingCount());
  EXPECT_TRUE(waitFor([&] { return !pop.isVisible(); }));
  EXPECT_EQ(0, pop.pendingCount());
  // Hover shows at once and hides at once; a hold lasts a display time past the release.
  pop.absDisplayBegin();
  EXPECT_TRUE(pop.isVisible());
  pop.altDisplayBegin();
  // The hover ends while the hold is still open, so the pop-up stays. Only the end of the hold
  // starts the display time that hides it.
  pop.absDisplayEnd();
  EXPECT_TRUE(pop.isVisible());
  pop.altDisplayEnd();
  EXPECT_TRUE(pop.isVisible());
  EXPECT_TRUE(waitFor([&] { return !pop.isVisible(); }));
  // Disabled: arms but never counts.
  pop.setEnabled(false);
  pop.absDisplayBegin();
  EXPECT_EQ(0, pop.pendingCount());
  EXPECT_FALSE(pop.isVisible());
}

TEST_F(StripFields, DigitDisplay) {
  CShowDigit text(window.get(), "digits");
  text.resize(40, 12);
  text.setValue(7);
  // Without a digit image the number is padded with a space, while the image version below draws a
  // zero in the tens place.
  EXPECT_EQ(QStringLiteral(" 7"), text.text());
  CShowDigit d(window.get(), "digits");
  d.resize(40, 12);
  d.setDigitImage(makeStrip(10, 9, 10));
  d.setValue(7);
  QImage shot = d.grab().toImage();
  EXPECT_EQ(stripRgb(0), shot.pixel(20, 5));
  EXPECT_EQ(stripRgb(7), shot.pixel(31, 5));
  // Positions run from the ones leftwards: 40 - 10 = 30, then 19, one pixel of gap between digits.
  // The sampled pixels 31 and 20 lie one pixel inside each digit.
  EXPECT_EQ((QList<int>{30, 19}), d.digitPositions());
  // There is room for two digits, so 123 shows its last two, 2 and 3.
  d.setValue(123);
  shot = d.grab().toImage();
  EXPECT_EQ(stripRgb(2), shot.pixel(20, 5));
  EXPECT_EQ(stripRgb(3), shot.pixel(31, 5));
  // Many values in one period: one redraw; the same value: nothing dirty.
  d.setUpdateInterval(1000000);
  for (int i = 0; i < 10; ++i) d.setValue(i);
  EXPECT_TRUE(d.isDirty());
  d.timerUpdate();
  EXPECT_FALSE(d.isDirty());
  // The loop ended on 9, so this sets the value already held.
  d.setValue(9);
  EXPECT_FALSE(d.isDirty());
  d.setValue(-5);  // negative values show zeros
  shot = d.grab().toImage();
  EXPECT_EQ(stripRgb(0), shot.pixel(31, 5));
}

TEST_F(StripFields, SurroundPanelModes) {
  CSurroundPanel2 panel(window.get(), "panel");
  panel.setImage(makeStrip(118, 125, 3));
  EXPECT_EQ(QSize(118, 125), panel.size());
  QSignalSpy six(&panel, SIGNAL(is61CH(bool)));
  // Indexed by mode: modes 0 and 2 share frame 1. Mode 3, the last, is the one that leaves is61CH
  // at true.
  const int frames[] = {1, 0, 1, 2};
  for (int m = 0; m < 4; ++m) {
    panel.changeSurroundMode(m);
    EXPECT_EQ(frames[m], panel.currentFrame());
    EXPECT_EQ(stripRgb(frames[m]), panel.grab().toImage().pixel(5, 5));
  }
  EXPECT_TRUE(six.last().at(0).toBool());
  // Mode 7 lies past the modes tried above. The panel then reads T6_1Channel while the last is61CH
  // carries false, so a receiver cannot take the signal for the stored mode.
  panel.changeSurroundMode(7);
  EXPECT_EQ(CSurroundPanel2::T6_1Channel, panel.sorroundMode());
  EXPECT_FALSE(six.last().at(0).toBool());
  // With zero frames the size stays as it was instead of being worked out from the image again,
  // and painting still has to get through.
  panel.setnSubImages(0);
  EXPECT_EQ(QSize(118, 125), panel.size());
  panel.grab();
}

class StripEdit : public StripFields {
 protected:
  // Makes a field bound to the model value at (27, 0, strip), which the tests read back with
  // model(). The window owns the result.
  template <class T>
  T* make(int strip, int value, const char* name = "edit") {
    // The value is written before the field is bound, so binding has to fetch it; the tests expect
    // it without any further update.
    consoleWrite(27, 0, strip, value);
    auto* e = new T(window.get(), name);
    e->setGeometry(10, 10, 60, 14);
    e->setNamedAddress(QStringLiteral("FEkInputFader"));
    server->assignServerChannel(e, strip);
    return e;
  }
  // Typing into the line editor of a shown, focused field.
  void type(CEditSlider* e, const QString& text) {
    window->show();
    QApplication::setActiveWindow(window.get());
    e->setFocus();
    sendMouse(e, QEvent::MouseButtonDblClick, QPoint(5, 5));
    e->repaint();
    // ASSERT_TRUE returns from this helper only; the calling test runs on and reports its own
    // failures.
    ASSERT_TRUE(e->lineEditor());
    e->lineEditor()->setText(text);
    sendKey(e->lineEditor(), Qt::Key_Return);
  }
};

TEST_F(StripEdit, TextsTypingAndSampleSteps) {
  CEditSlider* e = make<CEditSlider>(0, 23);
  EXPECT_EQ(QStringLiteral("2.3ms"), e->displayText());
  EXPECT_EQ(QStringLiteral("2.3"), e->editText());
  // The rows build on each other: 4.35 x 10 = 43.5 is cut to 43, and "abc" then keeps that 43. A
  // lone sign counts as 0, and numbers outside the range end at 1023 or 0.
  const struct {
    const char* typed;
    int value;
  } typed[] = {{"4.35", 43}, {"abc", 43}, {"+", 0}, {"99999999999999999999999", 1023}, {"-5", 0}};
  for (const auto& t : typed) {
    QString text = QString::fromLatin1(t.typed);
    e->setValue(e->valueParse(text));
    EXPECT_EQ(t.value, e->value()) << t.typed;
  }
  // The last row left 0 in the model, so the 43 below can only come from the typed text.
  EXPECT_EQ(0, model(27, 0, 0));
  type(e, QStringLiteral("4.35"));
  EXPECT_FALSE(e->isEditing());
  EXPECT_EQ(43, model(27, 0, 0));

  consoleWrite(293, 0, 0, 1);  // 48 kHz
  CEditSlider* ms = make<CEditSlider>(1, 480, "samples");
  // A range divisor of 0 makes the value a count of samples: 480 at 48 kHz is 10.0 ms.
  ms->setRangeDiv(0);
  EXPECT_EQ(QStringLiteral("10.0ms"), ms->displayText());
  // A step of 0.1 ms is 4.8 samples at this rate; the fraction is dropped, so 480 becomes 484.
  ms->addLine();
  EXPECT_EQ(484, model(27, 0, 1));
  // A unit label that would add a conversion is refused.
  ms->setValueLabel(QStringLiteral("%s"));
  EXPECT_EQ(QStringLiteral("ms"), ms->valueLabel());
}

TEST_F(StripEdit, RepeatSubRangeAndDrag) {
  CEditSlider e(window.get(), "free");
  e.setGeometry(0, 0, 60, 20);
  e.setRange(0, 359);
  e.setRangeRepeat(true);
  // With repeat on, one step past either end wraps round to the other: 360 gives 0 and -1 gives
  // 359.
  e.setValue(360);
  EXPECT_EQ(0, e.value());
  e.setValue(-1);
  EXPECT_EQ(359, e.value());
  e.setRangeRepeat(false);
  e.setRange(0, 100);
  e.setValue(15);
  // The slider limits bind line steps, which stop at 20, but not the End key, which goes to the
  // range's maximum of 100.
  e.setMinSliderValue(10);
  e.setMaxSliderValue(20);
  for (int i = 0; i < 10; ++i) e.addLine();
  EXPECT_EQ(20, e.value());
  sendKey(&e, Qt::Key_End);
  EXPECT_EQ(100, e.value());
  // A drag of 9 pixels up: 4 line steps; with Shift from the press, 8 pixels: 1 step.
  e.setMaxSliderValue(-1);
  e.setValue(50);
  e.setHighPrecision(false);
  sendMouse(&e, QEvent::MouseButtonPress, QPoint(5, 10));
  sendMouse(&e, QEvent::MouseMove, QPoint(5, 1));
  sendMouse(&e, QEvent::MouseButtonRelease, QPoint(5, 1), Qt::LeftButton, Qt::NoButton);
  // One step takes two pixels and the odd one is dropped: 9 / 2 = 4, and 50 + 4 = 54.
  EXPECT_EQ(54, e.value());
  e.setHighPrecision(true);
  sendMouse(&e, QEvent::MouseButtonPress, QPoint(5, 10), Qt::LeftButton, Qt::LeftButton,
            Qt::ShiftModifier);
  sendMouse(&e, QEvent::MouseMove, QPoint(5, 2), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
  sendMouse(&e, QEvent::MouseButtonRelease, QPoint(5, 2), Qt::LeftButton, Qt::NoButton,
            Qt::ShiftModifier);
  EXPECT_EQ(55, e.value());
}

TEST_F(StripEdit, ReferListLeavesTheValueToTheWindow) {
  auto* e = new CEditSlider(window.get(), "refer");
  e->setReferNamedAddressList(QStringLiteral("FEkInputFader"));
  // The field does not take the listed name as its address; it binds to an effect address of its
  // own.
  EXPECT_EQ(QStringLiteral("FEkEffect/"), e->namedAddress());
  server->assignServerChannel(e, 0);
  const int before = model(87, 0, 0);
  e->setValue(e->value() + 1);
  EXPECT_EQ(before, model(87, 0, 0));
  // The signal has a capital D and the slot-like method has not. SIGNAL() is matched as text at
  // run time, so the compiler does not catch a misspelling.
  QSignalSpy reset(e, SIGNAL(reset2Defaults()));
  e->reset2defaults(0);
  EXPECT_EQ(1, reset.count());
}

TEST_F(StripEdit, PanTexts) {
  auto* p = new CEditPan(window.get(), "pan");
  EXPECT_EQ(126, p->maximum());
  // Values count from the centre at 63: 63 - 51 = 12 to the left, 68 - 63 = 5 to the right.
  const struct {
    int v;
    const char* text;
  } shown[] = {{63, "CENTER"}, {51, "L12"}, {68, "R5"}, {0, "L63"}, {126, "R63"}};
  for (const auto& s : shown) {
    p->setValue(s.v);
    EXPECT_EQ(QString::fromLatin1(s.text), p->displayText());
  }
  const struct {
    const char* typed;
    int v;
  } typed[] = {{"c", 63},   {"Centre", 63}, {"l12", 51}, {"R5", 68},
               {"-12", 51}, {"L2.5", 63},   {"Lx", 63},  {"", 63}};
  for (const auto& t : typed) {
    // Each row starts from 63, so a text that cannot be read, such as "L2.5" or "Lx", answers with
    // the value already held.
    p->setValue(63);
    QString text = QString::fromLatin1(t.typed);
    EXPECT_EQ(t.v, p->valueParse(text)) << t.typed;
  }
  p->setNegativeLabel(QString());
  p->setValue(51);
  EXPECT_EQ(QStringLiteral("-12"), p->displayText());
}

TEST_F(StripEdit, DigitFieldEntry) {
  CEditDigit* d = make<CEditDigit>(3, 42, "digit");
  d->setDigits(3);
  d->setDigitImage(makeStrip(6, 9, 10));
  // Three digits show 0 to 999; values outside are pinned to the nearer end.
  const struct {
    int v;
    qint64 shown;
  } shown[] = {{7, 7}, {-5, 0}, {1234, 999}};
  CEditDigit free(window.get(), "free");
  free.setDigits(3);
  for (const auto& s : shown) {
    free.setValue(s.v);
    EXPECT_EQ(s.shown, free.shownNumber()) << s.v;
  }
  // The inner parentheses keep the comma from splitting the macro's arguments, and the comma
  // operator sets the value before the text is read.
  EXPECT_EQ(QStringLiteral("007"), (free.setValue(7), free.displayText()));

  window->show();
  QApplication::setActiveWindow(window.get());
  d->setValue(42);
  d->setFocus();
  sendMouse(d, QEvent::MouseButtonDblClick, QPoint(5, 5));
  d->repaint();
  ASSERT_TRUE(d->isEditing());
  EXPECT_EQ(QStringLiteral("042"), d->editText());
  QStringList seen;
  // The first key replaces the old 042. Later keys push the digits left, and the fourth drops the
  // leading 5: 519 becomes 193.
  for (int key : {Qt::Key_5, Qt::Key_1, Qt::Key_9, Qt::Key_3}) {
    sendKey(d, key);
    seen << d->editText();
  }
  EXPECT_EQ((QStringList{"005", "051", "519", "193"}), seen);
  // Backspace shifts the digits right and fills with a zero. Return then writes 19 to both the
  // field and the model.
  sendKey(d, Qt::Key_Backspace);
  EXPECT_EQ(QStringLiteral("019"), d->editText());
  sendKey(d, Qt::Key_Return);
  EXPECT_EQ(19, d->value());
  EXPECT_EQ(19, model(27, 0, 3));
  // Escape keeps the value.
  sendMouse(d, QEvent::MouseButtonDblClick, QPoint(5, 5));
  d->repaint();
  sendKey(d, Qt::Key_7);
  sendKey(d, Qt::Key_Escape);
  EXPECT_EQ(19, d->value());
  EXPECT_EQ(QStringLiteral("019"), d->displayText());
}

class StripFader : public StripFields {};

TEST_F(StripFader, FramesWheelAndFlip) {
  CFaderImages f(window.get(), "fader");
  f.resize(31, 188);
  // The thumb travels 188 - 20 = 168 pixels, so 169 frames give one picture for each position.
  // Value 130 of 260 falls on frame 84.
  f.setThumbImage(makeStrip(31, 188, 169, true));
  f.setSliderRange(QRect(0, 0, 31, 188));
  f.setSlider(QRect(0, 0, 31, 20));
  f.setRange(0, 260);
  const int frames[][2] = {{0, 0}, {130, 84}, {260, 168}};
  for (const auto& r : frames) {
    f.setValue(r[0]);
    EXPECT_EQ(r[1], f.frameForValue()) << r[0];
  }
  EXPECT_EQ(stripRgb(168), f.grab().toImage().pixel(5, 5));
  // The top of the travel is the maximum.
  EXPECT_EQ(260, f.valueFromPosition(0));
  f.setValue(100);
  // Half a wheel notch changes nothing and is not accepted; 240 is two notches, one value each.
  EXPECT_FALSE(sendWheel(&f, 60));
  EXPECT_EQ(100, f.value());
  sendWheel(&f, 240);
  EXPECT_EQ(102, f.value());
  f.setRange(0, 100);
  f.setFlipValues(true);
  // Flipping mirrors a value within the range: 0 + 100 - 30 = 70.
  EXPECT_EQ(70, f.flip(30));
  // An empty range draws the first frame.
  f.setRange(5, 5);
  EXPECT_EQ(0, f.frameForValue());
}

TEST_F(StripFader, BoundFaderRegistersLikeEveryControl) {
  consoleWrite(27, 0, 4, 30);
  auto* f = new CFaderImages(window.get(), "bound fader");
  f->resize(174, 25);
  f->setOrientation(Qt::Horizontal);
  f->setThumbImage(makeStrip(174, 25, 142));
  f->setSliderRange(QRect(0, 0, 174, 25));
  f->setFlipValues(true);
  f->setNamedAddress(QStringLiteral("FEkInputFader"));
  server->assignServerChannel(f, 4);
  EXPECT_EQ(1023 - 30, f->value());
  TObserverProxy* observer = server->findObserver(buildUniqueKey(27, 0, 4));
  ASSERT_TRUE(observer);
  EXPECT_FALSE(observer->isDirect());
  // A right press ends a drag and begins no display.
  QSignalSpy begin(f, SIGNAL(alternativeDisplayBegin()));
  QSignalSpy released(f, SIGNAL(sliderReleased()));
  sendMouse(f, QEvent::MouseButtonPress, QPoint(f->sliderRect().center()));
  // The second press comes while the left drag is running: it must release the slider once and
  // leave the display count at 1.
  sendMouse(f, QEvent::MouseButtonPress, QPoint(2, 2), Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(1, begin.count());
  EXPECT_EQ(1, released.count());
  EXPECT_FALSE(f->isDragging());
  // Middle button: the thumb jumps under the pointer.
  sendMouse(f, QEvent::MouseButtonPress, QPoint(120, 5), Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_TRUE(f->isDragging());
  // The integer half of 13 is 6, so the thumb's left edge lands at 114.
  EXPECT_EQ(120 - 13 / 2, f->sliderRect().left());
}

TEST_F(StripFader, ConsoleChangesDeliveredTogetherPaintOnce) {
  auto* f = new CFaderImages(window.get(), "burst fader");
  f->resize(174, 25);
  f->setOrientation(Qt::Horizontal);
  f->setThumbImage(makeStrip(174, 25, 142));
  f->setSliderRange(QRect(0, 0, 174, 25));
  f->setNamedAddress(QStringLiteral("FEkInputFader"));
  server->assignServerChannel(f, 2);
  window->show();
  PaintCounter paints(f);
  // Discards the paints caused by showing the window, so that the next take counts the burst
  // alone.
  paints.take();
  // Three changes reach the fader before the event loop runs again.
  for (int v : {100, 400, 700}) {
    server->setIndParamAndDirty(27, 0, ~2, v, server->dirtyAllWOsmFlags());
    f->reloadMemoryAPIValues();
  }
  EXPECT_EQ(700, f->value());
  EXPECT_EQ(1, paints.take());
}

TEST_F(StripFader, FineStepsOnePerMove) {
  CFaderImages f(window.get(), "fine");
  f.setOrientation(Qt::Horizontal);
  f.resize(155, 20);
  f.setSliderRange(QRect(0, 0, 155, 20));
  f.setSlider(QRect(0, 0, 13, 20));  // travel 142
  f.setRange(0, 127);
  f.setValue(0);
  sendMouse(&f, QEvent::MouseButtonPress, QPoint(5, 5));
  // The pointer moves 20 pixels at a time, far enough in total to cross the whole travel in a
  // plain drag.
  for (int i = 0; i < 10; ++i)
    sendMouse(&f, QEvent::MouseMove, QPoint(6 + i * 20, 5), Qt::NoButton, Qt::LeftButton,
              Qt::ShiftModifier);
  // The first fine move sets the base; then nine steps of 127 / 142 x 0.25 =
  // 0.2236 each, whatever the distance.
  EXPECT_EQ(2, f.value());
  EXPECT_TRUE(f.fineActive());
}

TEST_F(StripFader, TuneHalves) {
  CFaderTune t(window.get(), "tune");
  t.resize(155, 19);
  t.setThumbImage(makeStrip(155, 19, 142));
  t.setSliderRange(QRect(0, 0, 155, 19));
  t.setSlider(QRect(0, 0, 13, 19));
  t.setRange(0, 127);
  t.setcenterPoint(61);
  // The centre splits the 142 frames into halves of 71: values 0 to 61 use frames 0 to 70, and 62
  // to 127 use 71 to 141.
  const int frames[][2] = {{61, 70}, {62, 71}, {127, 141}, {0, 0}};
  for (const auto& r : frames) {
    t.setValue(r[0]);
    EXPECT_EQ(r[1], t.frameForValue()) << r[0];
  }
  // An empty lower half draws nothing.
  t.setcenterPoint(0);
  EXPECT_EQ(-1, t.frameForValue());
  t.grab();
}

}  // namespace
