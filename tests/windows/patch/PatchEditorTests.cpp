// The patch editor window through the real shell, window manager and server:
// opening, focus per page, auto setup, pair mode, linked insert matrices,
// the saved tab, the library buttons, window state and re-binding.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QWindowStateChangeEvent>
#include <cmath>

#include "controls/MatrixCanvas.h"
#include "controls/OnOffButton.h"
#include "controls/OrrTabWidget.h"
#include "controls/PatchMatrix.h"
#include "controls/PatchTitles.h"
#include "model/MixerMemory.h"
#include "resources/Resources.h"
#include "shell/Look.h"
#include "tests/windows/patch/PatchFixture.h"
#include "tests/support/FontChecks.h"

namespace {

TEST(PatchEditor, OpensAsTheWindowManagerBuildsIt) {
  PatchFixture f;
  PatchMatrixHelper* w = f.open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Patch Editor"));
  EXPECT_EQ(w->minimumSize(), QSize(664, 497));
  EXPECT_EQ(w->cOrrTabWidget1->tabWidth(), 114);
  EXPECT_GE(w->width(), 664);
  EXPECT_GE(w->height(), 642);
  EXPECT_EQ(w->objectName(), QStringLiteral("Tamarin;25"));
  EXPECT_EQ(w->cOrrTabWidget1->tabBar()->titles(),
            QStringList({"INPUT", "OUTPUT", "INSERT", "EFFECT", "DIRECT OUT"}));
  // The effect page is made in code on the EFFECT page.
  ASSERT_NE(w->effectPage(), nullptr);
  EXPECT_EQ(w->effectPage()->parentWidget(), w->page3);
  EXPECT_EQ(w->effectPage()->objectName(), QStringLiteral("patchEffect"));
  EXPECT_EQ(w->effectPage()->geometry(), QRect(2, 10, 675, 422));
  // A second request raises the same window.
  EXPECT_EQ(f.open(), w);
  EXPECT_EQ(f.area->subWindowList().size(), 1);
}

// Every font of the window, on every page, is set in pixels: the matrices,
// titles, tabs and popups look the same whatever the screen's dpi.
TEST(PatchEditor, EveryFontIsSetInPixels) {
  PatchFixture f;
  PatchMatrixHelper* w = f.open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(fontsNotInPixels(w), QString());
}

TEST(PatchEditor, FocusGoesToTheFirstMatrixOfEachPage) {
  PatchFixture f;
  PatchMatrixHelper* w = f.open();
  EXPECT_EQ(PatchFixture::focusOf(w), w->cPatchMatrix1);
  const struct {
    int tab;
    CPatchMatrix* matrix;
  } pages[] = {{1, w->cPatchMatrix2}, {2, w->cPatchMatrix3}, {4, w->cPatchMatrix5}};
  for (const auto& p : pages) {
    w->cOrrTabWidget1->changeTab(p.tab);
    EXPECT_EQ(w->widgetStack1->currentIndex(), p.tab);
    EXPECT_EQ(PatchFixture::focusOf(w), p.matrix) << p.tab;
  }
  // The EFFECT page has no matrix: no matrix is given the focus.
  w->cOrrTabWidget1->changeTab(3);
  EXPECT_EQ(qobject_cast<CPatchMatrix*>(PatchFixture::focusOf(w)), nullptr);
  // Raising runs the page-shown step of page 0 without switching pages.
  f.open();
  EXPECT_EQ(w->widgetStack1->currentIndex(), 3);
  EXPECT_EQ(PatchFixture::focusOf(w), w->cPatchMatrix1);
  // initTabs past the last page does nothing.
  w->cPatchMatrix3->setFocus();
  w->initTabs(5);
  w->initTabs(-1);
  EXPECT_EQ(PatchFixture::focusOf(w), w->cPatchMatrix3);
}

// The INSERT page's captions on the page's grey read under the editor's
// dark application palette: their ink stands out from the grey at 1:1, and
// stands on the baseline of the box texts beside them.
TEST(PatchEditor, InsertCaptionsReadOnThePageOnTheBoxTextsBaseline) {
  const QPalette before = QApplication::palette();
  QApplication::setPalette(editorPalette());
  {
    PatchFixture f;
    PatchMatrixHelper* w = f.open();
    w->cOrrTabWidget1->changeTab(2);
    f.settle();
    const QColor grey(170, 170, 170);
    auto luminance = [](const QColor& c) {
      auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
      };
      return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
             0.0722 * channel(c.blueF());
    };
    for (QLabel* caption : {w->textLabel1_2, w->textLabel2_2}) {
      const QImage picture =
          w->grab(QRect(caption->mapTo(w, QPoint(0, 0)), caption->size())).toImage();
      double best = 1;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
          const double a = luminance(picture.pixelColor(x, y)), b = luminance(grey);
          best = std::max(best, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
        }
      EXPECT_GE(best, 4.5) << caption->text().toStdString();
    }
    // The lowest row of a label's ink in the window (capitals: the baseline).
    auto baseline = [w](QLabel* label, bool lightInk) {
      const QPoint at = label->mapTo(w, QPoint(0, 0));
      const QImage picture = w->grab(QRect(at, label->size())).toImage();
      int last = -1;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
          const int g = qGray(picture.pixel(x, y));
          if (lightInk ? g > 200 : g < 85) last = y;
        }
      return last < 0 ? -1 : at.y() + last;
    };
    const int output = baseline(w->textLabel4_2, true), input = baseline(w->textLabel3_2, true);
    ASSERT_GT(output, 0);
    EXPECT_EQ(input, output);
    EXPECT_EQ(baseline(w->textLabel1_2, false), output) << "INSERT OUTPUT";
    EXPECT_EQ(baseline(w->textLabel2_2, false), output) << "INSERT INPUT";
  }
  QApplication::setPalette(before);
}

// Every column number of every matrix, as the window paints it, stands two
// clear columns of the title's background from the separators on either side
// of its cell (a single dark column between a light "12" and a light line
// reads as touching at 1:1), centred by its ink as a single digit is, and the
// digits of a two-digit number stand two clear columns apart ("10" set a
// column apart read as one shape).
TEST(PatchEditor, ColumnNumbersStandCentredInTheirCellsWithTheirDigitsApart) {
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  PatchFixture f;
  PatchMatrixHelper* w = f.open();
  const struct {
    int tab;
    CPatchMatrix* matrix;
  } pages[] = {{0, w->cPatchMatrix1},
               {1, w->cPatchMatrix2},
               {2, w->cPatchMatrix3},
               {2, w->cPatchMatrix4},
               {4, w->cPatchMatrix5}};
  int numbers = 0, twoDigits = 0;
  for (const auto& p : pages) {
    SCOPED_TRACE(p.matrix->objectName().toStdString());
    w->cOrrTabWidget1->changeTab(p.tab);
    f.settle();
    CColTitleCanvas* canvas = p.matrix->colTitleCanvas();
    const CPatchCommon& c = *p.matrix->common();
    const QImage picture = canvas->grab().toImage();
    const QRgb background = canvas->backgroundColor().rgb();
    const QRect visible =
        QRect(QPoint(-canvas->x(), 0), canvas->parentWidget()->size()).intersected(canvas->rect());
    for (int i = 0; i < c.columns; ++i) {
      const int l = c.cellLeft(i);
      if (l < visible.left() || l + c.cellSize > visible.right()) continue;
      if (i == c.cursorColumn) continue;  // the cursor's column is tinted
      // The number's band: the rows between the group's and the names' lines.
      QVector<bool> inked(c.cellSize, false);
      for (int x = 0; x < c.cellSize; ++x)
        for (int y = c.cellSize + 4; y <= 2 * c.cellSize + 3; ++y)
          if (picture.pixel(l + x, y) != background) inked[x] = true;
      const int first = inked.indexOf(true), last = inked.lastIndexOf(true);
      if (first < 0) continue;
      ++numbers;
      // The clear runs inside the ink: one between two digits.
      QVector<int> gaps;
      int run = 0;
      for (int x = first; x <= last; ++x) {
        if (!inked[x]) {
          ++run;
        } else if (run > 0) {
          gaps << run;
          run = 0;
        }
      }
      const int before = first, after = c.cellSize - 1 - last;
      EXPECT_GE(before, 2) << "column " << i << " touches its left separator";
      EXPECT_GE(after, 2) << "column " << i << " touches its right separator";
      EXPECT_LE(std::abs(before - after), 1)
          << "column " << i << ": " << before << " clear before, " << after << " after";
      if (!gaps.isEmpty()) ++twoDigits;
      for (int gap : gaps)
        EXPECT_GE(gap, 2) << "column " << i << ": digits " << gap << " column apart";
    }
  }
  EXPECT_GT(numbers, 40);
  EXPECT_GT(twoDigits, 10);
}

TEST(PatchEditor, AutoSetupIsAlwaysAskedAndWritesOnlyOnYes) {
  PatchFixture f;
  PatchMatrixHelper* w = f.open();
  f.server->preferences().setProperty(6, 0);  // no patch confirmation: still asked
  f.consoleWrite(kChannelInput, 0, 0, 7);
  f.consoleWrite(kSlotOutput, 0, 0, 5);
  f.midi->clear();

  w->cPatchMatrix3->setFocus();
  f.answers << QMessageBox::No;
  QTest::mouseClick(w->autoSetupInputButton, Qt::LeftButton);
  f.settle();
  EXPECT_EQ(f.questions, QStringList({"Change Patch?"}));
  EXPECT_EQ(f.model(kChannelInput, 0, 0), 7);
  EXPECT_TRUE(f.midi->messages().isEmpty());
  EXPECT_EQ(PatchFixture::focusOf(w), w->cPatchMatrix1);
  EXPECT_EQ(f.server->windowCommandHold(), 0);

  f.answers << QMessageBox::Yes;
  w->autoSetupInput();
  f.settle();
  EXPECT_EQ(f.questions.size(), 2);
  EXPECT_EQ(f.model(kChannelInput, 0, 0), 1);
  EXPECT_EQ(f.model(kChannelInput, 0, 16), 41);
  EXPECT_EQ(f.server->windowCommandHold(), 0);

  f.answers << QMessageBox::Yes;
  QTest::mouseClick(w->autoSetupOutputButton, Qt::LeftButton);
  f.settle();
  EXPECT_EQ(f.questions.size(), 3);
  EXPECT_EQ(f.model(kSlotOutput, 0, 0), 1);
  EXPECT_EQ(PatchFixture::focusOf(w), w->cPatchMatrix2);
}

TEST(PatchEditor, AutoSetupWithoutItsLibraryAsksNothing) {
  PatchFixture f;
  PatchMatrixHelper* w = f.open();
  CLibraryBase** libraries = f.server->memory()->GetLibraryTable();
  for (int kind : {7, 8}) {
    CLibraryBase* saved = libraries[kind];
    libraries[kind] = nullptr;
    f.answers << QMessageBox::Yes;
    if (kind == 7)
      w->autoSetupInput();
    else
      w->autoSetupOutput();
    libraries[kind] = saved;
    f.answers.clear();
  }
  // The wrong library class counts as none.
  CLibraryBase* saved = libraries[7];
  libraries[7] = libraries[8];
  w->autoSetupInput();
  libraries[7] = saved;
  EXPECT_TRUE(f.questions.isEmpty());

  // Unbound: nothing either.
  PatchMatrixHelper loose;
  loose.autoSetupInput();
  loose.doLibOpen_Effects();
  EXPECT_TRUE(f.questions.isEmpty());
  EXPECT_TRUE(StandInLibrary::tabs().isEmpty());
}

TEST(PatchEditor, PairModeReachesAllFiveMatrices) {
  PatchFixture f;
  PatchMatrixHelper* w = f.open();
  // The second block's pair mode reads channel 1 of the element; the
  // model's element has one channel, so it reads as its default (0).
  const struct { int value, first; } steps[] = {{1, 1}, {0, 0}, {1, 1}, {2, 0}};
  for (const auto& s : steps) {
    for (CPatchMatrix* m : w->matrices()) m->handlePairModeChange(-1, -1);
    f.consoleWrite(kPairMode, 0, 0, s.value);
    if (f.model(kPairMode, 0, 0) != s.value) continue;  // refused by the model's limits
    for (CPatchMatrix* m : w->matrices()) {
      EXPECT_EQ(m->common()->pairMode1, s.first) << m->objectName().toStdString();
      EXPECT_EQ(m->common()->pairMode2, 0) << m->objectName().toStdString();
    }
  }
}

TEST(PatchEditor, InsertMatricesScrollAndMoveTheirCursorTogether) {
  PatchFixture f;
  PatchMatrixHelper* w = f.open();
  w->cOrrTabWidget1->changeTab(2);
  w->resize(737, 500);
  f.settle();
  QScrollBar* bar3 = w->cPatchMatrix3->view()->verticalScrollBar();
  QScrollBar* bar4 = w->cPatchMatrix4->view()->verticalScrollBar();
  ASSERT_GT(bar4->maximum(), 20);
  bar4->setValue(20);
  EXPECT_EQ(bar3->value(), 20);
  bar3->setValue(7);
  EXPECT_EQ(bar4->value(), 7);

  w->cPatchMatrix3->setFocus();
  QTest::keyClick(w->cPatchMatrix3, Qt::Key_Down);
  QTest::keyClick(w->cPatchMatrix3, Qt::Key_Down);
  const int row = w->cPatchMatrix3->common()->cursorRow;
  EXPECT_GT(row, 0);
  EXPECT_EQ(w->cPatchMatrix4->common()->cursorRow, row);
  w->cPatchMatrix4->setFocus();
  QTest::keyClick(w->cPatchMatrix4, Qt::Key_Up);
  EXPECT_EQ(w->cPatchMatrix3->common()->cursorRow, row - 1);
}

TEST(PatchEditor, SavedLayoutKeepsTheTab) {
  PatchFixture f;
  PatchMatrixHelper* w = f.open();
  w->cOrrTabWidget1->changeTab(3);
  QVariant saved;
  w->ppd_save(saved);
  EXPECT_EQ(saved, QVariant(3));

  PatchMatrixHelper fresh;
  fresh.ppd_load(saved);
  EXPECT_EQ(fresh.cOrrTabWidget1->currentTab(), 3);
  EXPECT_EQ(fresh.widgetStack1->currentWidget(), fresh.page3);
  // A value that is no tab changes nothing.
  for (const QVariant& bad : {QVariant(5), QVariant(-1), QVariant(99)}) {
    fresh.ppd_load(bad);
    EXPECT_EQ(fresh.cOrrTabWidget1->currentTab(), 3);
  }

  // Reopened through the saved layout's path.
  delete f.area->subWindowList().first();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(f.shell->open_any_editor(eEditorPatch, QRect(), -1, saved));
  auto* again = f.area->findChild<PatchMatrixHelper*>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->widgetStack1->currentWidget(), again->page3);
  EXPECT_TRUE(again->effectPage()->isVisibleTo(again));
}

TEST(PatchEditor, LibraryButtonsOpenTheFittingTab) {
  PatchFixture f;
  PatchMatrixHelper* w = f.open();
  const struct {
    COnOffButton* button;
    QList<int> tabs;
  } cases[] = {
      {w->effectPage()->open_effect_library_button, {7}},
      // Wired to the matrix and to the window: opened, then raised.
      {w->io_open_outpatch_library, {6, 6}},
      {w->io_open_inpatch_library, {5, 5}},
      {w->cOnOffButton9, {6, 6}},
      {w->cOnOffButton3, {5}},
      {w->cOnOffButton6, {6}},
  };
  for (const auto& c : cases) {
    StandInLibrary::tabs().clear();
    c.button->click();
    EXPECT_EQ(StandInLibrary::tabs(), c.tabs) << c.button->objectName().toStdString();
  }
  // One Library window for all of them.
  EXPECT_EQ(f.area->findChildren<StandInLibrary*>().size(), 1);
}

TEST(PatchEditor, UnmaximisingFillsTheDocumentArea) {
  PatchFixture f;
  PatchMatrixHelper* w = f.open();
  QWidget* sub = w->parentWidget();
  ASSERT_NE(sub, nullptr);
  sub->move(40, 30);
  sub->resize(700, 600);
  QWindowStateChangeEvent other(Qt::WindowMinimized);
  EXPECT_FALSE(QCoreApplication::sendEvent(w, &other) && sub->pos() == QPoint(0, 0));
  EXPECT_EQ(sub->pos(), QPoint(40, 30));

  QWindowStateChangeEvent unmaximised(Qt::WindowMaximized);
  EXPECT_TRUE(QCoreApplication::sendEvent(w, &unmaximised));
  EXPECT_EQ(sub->pos(), QPoint(0, 0));
  EXPECT_EQ(sub->size(), sub->parentWidget()->size());
}

TEST(PatchEditor, PageStackFollowsTheFrame) {
  PatchFixture f;
  PatchMatrixHelper* w = f.open();
  w->resize(900, 700);
  f.settle();
  w->baseFrameResized();
  EXPECT_EQ(w->widgetStack1->size(), w->cOrrTabWidget1->size() - QSize(22, 35));
}

// Re-binding after each synchronisation: the notifiers are replaced and the
// page's library button stays where it belongs.
TEST(PatchEditor, RebindingReplacesNotifiersAndKeepsTheButtonInPlace) {
  PatchFixture f;
  PatchMatrixHelper* w = f.open();
  const int windowNotifiers = w->notifierCount();
  const int pageNotifiers = w->effectPage()->notifierCount();
  EXPECT_EQ(windowNotifiers, 2);
  EXPECT_GT(pageNotifiers, 100);
  for (int i = 0; i < 3; ++i) f.shell->updatePatchEditor();
  f.settle();
  EXPECT_EQ(w->notifierCount(), windowNotifiers);
  EXPECT_EQ(w->effectPage()->notifierCount(), pageNotifiers);
  // Besides them only the window manager's window-command notifier.
  EXPECT_EQ(w->findChildren<CSimpleNotifier*>().size(), windowNotifiers + pageNotifiers + 1);
  // x + w / 2 - P + 6 from the form's 622: 290 however often it runs.
  EXPECT_EQ(w->effectPage()->open_effect_library_button->x(), 290);

  // A pair-mode change runs the page's handler once (one output refresh).
  const int before = w->effectPage()->outputRefreshCount();
  f.consoleWrite(kPairMode, 0, 0, 1);
  EXPECT_EQ(w->effectPage()->outputRefreshCount() - before, 1);
}

}  // namespace
