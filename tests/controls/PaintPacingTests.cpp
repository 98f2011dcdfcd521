// Drawing under a steady stream of console changes: the value label draws
// its text as the label's own text document does, the repaint pacer loses no
// update, and a shown fader installs its picture once its value rests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include "binding/RepaintPacer.h"
#include "controls/Fader.h"
#include "controls/LabelDisplay.h"
#include "shell/Fonts.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

QImage shot(QWidget& w) {
  QImage image(w.size(), QImage::Format_ARGB32);
  image.fill(Qt::black);
  w.render(&image);
  return image;
}

TEST(LabelDrawing, TextLooksAsTheLabelsOwnDocumentDrawsIt) {
  // A text that fits is drawn as the label's own document draws it. The last
  // two overflow the narrower sizes: where a plain label cuts them at both
  // edges, the value label draws them condensed.
  const char* texts[] = {"10",    "-12.5", "ST1L",          "  0.0dB",   "RMT-16",
                         "AUX10", " a b ", "-\xe2\x82\xac", "-110.80dB", "-123.40dB +0"};
  const Qt::Alignment aligns[] = {Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignHCenter,
                                  Qt::AlignRight | Qt::AlignVCenter,
                                  Qt::AlignHCenter | Qt::AlignTop, Qt::AlignLeft | Qt::AlignBottom};
  const QSize sizes[] = {QSize(36, 10), QSize(37, 11), QSize(29, 8), QSize(60, 20)};
  int k = 0;
  for (const char* t : texts)
    for (Qt::Alignment align : aligns)
      for (QSize size : sizes) {
        ++k;
        // The reference: a plain label with click focus, which keeps a text document.
        QLabel reference;
        reference.setFocusPolicy(Qt::ClickFocus);
        CLabelDisplay label;
        for (QLabel* l : {&reference, static_cast<QLabel*>(&label)}) {
          l->setFont(QFont(QStringLiteral("DejaVu Sans"), 6 + k % 5));
          l->setAlignment(align);
          l->resize(size);
          if (k % 3 == 0) {
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, Qt::red);
            pal.setColor(QPalette::Disabled, QPalette::Text, Qt::yellow);
            l->setPalette(pal);
          }
          if (k % 4 == 0) l->setEnabled(false);
          if (k % 7 == 0) l->setFrameStyle(QFrame::Box);
        }
        reference.setText(QString::fromUtf8(t));
        label.setText(QString::fromUtf8(t));
        const QFont drawn = label.drawingFont();
        if (!(drawn == label.font()) || label.drawnText() != label.text()) {
          // Condensed only with its glyphs apart, or shown in a shorter form.
          if (drawn.stretch() != label.font().stretch()) {
            EXPECT_LT(drawn.stretch(), 100) << t;
            EXPECT_TRUE(EditorFonts::glyphsApart(drawn, label.drawnText())) << t;
          }
          continue;
        }
        ASSERT_EQ(shot(reference), shot(label))
            << t << " alignment " << int(align) << " " << size.width() << "x" << size.height();
      }
}

TEST(LabelDrawing, AValueWiderThanItsFieldIsCondensedLegiblyOrShortenedNeverCut) {
  // Fitted exactly when the plain face does not fit the field less a pixel
  // on each side: condensed while the glyphs stay apart, else a shorter
  // form of the same value.
  const struct {
    const char* text;
    int width;
  } cases[] = {{"-26.0dB", 32}, {"1.00kHz", 33},   {"-56dB", 32},
               {"0.54ms", 32},  {"-108.90dB", 36}, {"0ms", 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CLabelDisplay label;
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(10);
    label.setFont(f);
    label.resize(c.width, 9);
    const QString text = QString::fromUtf8(c.text);
    label.setText(text);
    const QFont drawn = label.drawingFont();
    const QString shown = label.drawnText();
    const bool condensed = drawn.stretch() != f.stretch();
    // Room to spare: as it is.
    if (QFontMetrics(f).horizontalAdvance(text) + 2 <= c.width - 2) {
      EXPECT_TRUE(!condensed && shown == text);
    }
    EXPECT_TRUE(shown == text || EditorFonts::shorterForms(text).contains(shown))
        << shown.toStdString();
    EXPECT_LE(QFontMetrics(drawn).tightBoundingRect(shown).width(), c.width - 2);
    if (condensed) {
      EXPECT_TRUE(EditorFonts::glyphsApart(drawn, shown));
    }
    EXPECT_EQ(drawn.pixelSize(), 10);
  }
}

// A widget that counts its paints and remembers the state it drew last.
class Canvas : public QWidget {
 public:
  int state = 0;
  int drawn = -1;
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++paints;
    drawn = state;
  }
};

TEST(RepaintPacer, GathersUpdatesAndLosesNone) {
  NS_Utilities::paceRepaints();
  NS_Utilities::paceRepaints();  // a second call installs nothing more
  Canvas canvas;
  canvas.resize(40, 40);
  canvas.show();
  ASSERT_TRUE(waitFor([&] { return canvas.paints > 0; }));
  const int before = canvas.paints;
  // Many updates in quick succession: the last state is painted, in no more
  // passes than there were updates.
  for (int i = 1; i <= 50; ++i) {
    canvas.state = i;
    canvas.update();
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(waitFor([&] { return canvas.drawn == 50; }));
  EXPECT_LE(canvas.paints - before, 50);
}

class FaderPicture : public ::testing::Test, public ControlsFixture {};

TEST_F(FaderPicture, InstalledAtOnceWhenHiddenAndOnceRestingWhenShown) {
  auto* f = new CFader(window.get(), "fader");
  f->setThumbImage(solid(20, 39, Qt::darkGray));
  f->setFixedSize(20, 200);
  f->setNamedAddress(QStringLiteral("FEkInputFader"));
  server->assignServerChannel(window.get(), 2);
  auto picture = [f] { return f->palette().brush(f->backgroundRole()).texture().toImage(); };
  auto expected = [f] {
    QImage image(f->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.drawPixmap(0, f->thumbPosition(), solid(20, 39, Qt::darkGray));
    return image;
  };
  consoleWrite(27, 0, 2, 700);
  EXPECT_EQ(picture().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected());

  window->show();
  ASSERT_TRUE(waitFor([&] { return f->isVisible(); }));
  for (int v : {100, 300, 500}) consoleWrite(27, 0, 2, v);
  EXPECT_TRUE(waitFor([&] {
    return picture().convertToFormat(QImage::Format_ARGB32_Premultiplied) == expected();
  }));
}

}  // namespace
