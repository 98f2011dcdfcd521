// The generic effect editor, opened through the real window manager on the
// real parameter server: table-driven build, the two unit modes, title,
// meters, the Wren601 flat, the effect functions and the refresh paths.
#include <gtest/gtest.h>

#include <QSet>
#include <QButtonGroup>
#include <QFontInfo>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <thread>
#include <utility>

#include "shell/Fonts.h"
#include "controls/Dial.h"
#include "controls/LabelDisplay.h"
#include "controls/Meter.h"
#include "controls/NameEditor.h"
#include "controls/RadioButton.h"
#include "controls/ToggleControl.h"
#include "documents/UndoStore.h"
#include "rules/fx/EffectRules.h"
#include "rules/fx/EffectTables.h"
#include "server/MemAPI.h"
#include "server/Notifiers.h"
#include "shell/EffectChangedEvent.h"
#include "shell/WindowSeam.h"
#include "tests/support/EventLoopWait.h"
#include "tests/windows/effects/EffectsFixture.h"
#include "windows/effects/genericEditor.h"

namespace {

void clickButton(QAbstractButton* b) {
  QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
}

// Closes the editor's sub-window and lets it go; false when the editor has none.
bool closeEditor(EffectsFixture& f, QWidget* w) {
  QWidget* sub = w;
  while (sub && !qobject_cast<QMdiSubWindow*>(sub)) sub = sub->parentWidget();
  if (!sub) return false;
  sub->close();
  f.runDeferredDeletes();
  return true;
}

int consoleUnit(EffectsFixture& f) { return f.model(kKeySelectElement, effectUnitParam(), 0); }

QStringList visibleKnobLabels(genericEditor* w) {
  QStringList out;
  for (int p = 0; p < 32; ++p) {
    auto* label = w->findChild<QLabel*>(QStringLiteral("textLabel_%1").arg(p + 1));
    if (label && label->parentWidget()->isVisibleTo(w)) out << label->text();
  }
  return out;
}

}  // namespace

TEST(GenericEditor, KnobsOfTheUnitsTypeAndTheTitleTexts) {
  EffectsFixture f;
  f.loadType(2, 7);
  f.loadType(0, 0);
  f.consoleWrite(kKeySelectElement, effectUnitParam(), 0, 2);
  genericEditor* w = f.openFollowing();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->currentUnit(), 2);
  CDial* knob = w->knobOf(0);
  ASSERT_TRUE(knob);
  EXPECT_EQ(knob->namedAddress(), QStringLiteral("02kEffect/kEffectParam1"));
  EXPECT_EQ(knob->tableId(), 0x1200);
  EXPECT_TRUE(knob->isConnected());
  EXPECT_FALSE(visibleKnobLabels(w).contains(QStringLiteral("DOH")));

  // Type 0 on unit 0: name, kind and the channel labels of both sides.
  f.consoleWrite(kKeySelectElement, effectUnitParam(), 0, 0);
  EXPECT_EQ(w->currentUnit(), 0);
  EXPECT_EQ(w->effectLabel1->text(), QStringLiteral("REVERB HALL"));
  EXPECT_EQ(w->effectLabel2->text(), QStringLiteral("1IN/2OUT"));
  f.consoleWrite(kBackupEffectElement, 10, 0, 0);
  EXPECT_EQ(w->FxChInfoLabel_s->text(), QStringLiteral("1   "));
  EXPECT_EQ(w->FxChInfoLabel_l->text(), QStringLiteral("1   "));
  // Any position value other than 0 selects the outputs.
  f.consoleWrite(kBackupEffectElement, 10, 0, 7);
  EXPECT_EQ(w->FxChInfoLabel_s->text(), QStringLiteral("L   R   "));
  for (CMeter* m : w->levelMeters())
    EXPECT_TRUE(m->namedAddress().startsWith(QStringLiteral("FEkMeterEffectRaw/kMeterOut")));
}

// Types without a factory preset: each value label shows its own
// parameter's text, as the effect display gives it for the stored value.
TEST(GenericEditor, ValueLabelsShowEachParametersTextForTypesWithoutAPreset) {
  EffectsFixture f;
  for (int type : {43, 45, 50, 64}) {
    SCOPED_TRACE(type);
    f.loadType(0, type);
    genericEditor* w = f.openPinned(0);
    ASSERT_TRUE(w);
    f.settle();
    TMemAPI* api = f.server.get();
    int checked = 0;
    QSet<QString> texts;
    for (int p = 0; p < 32; ++p) {
      CDial* knob = w->knobOf(p);
      auto* label = w->findChild<CLabelDisplay*>(QStringLiteral("valueLabel_%1").arg(p + 1));
      if (!knob || !label || !knob->isConnected() || !knob->parentWidget()->isVisibleTo(w))
        continue;
      FX_MEMAPI_ADR adr{};
      if (fx_cnvDispToAdrOfs(type, p, &adr) != 1) continue;
      TFxDisplayInfo info;
      ASSERT_TRUE(api->getFxParam(info, adr.element, adr.param, 0, IEffectDisplay::kReqText));
      EXPECT_NE(label->normalText(), QStringLiteral("INF")) << p;
      if (!info.text.simplified().contains(QLatin1String(".png"))) {
        EXPECT_EQ(label->normalText(), info.text.simplified()) << p;
      }
      texts << label->normalText();
      ++checked;
    }
    EXPECT_GT(checked, 1);
    EXPECT_GT(texts.size(), 1);
    ASSERT_TRUE(closeEditor(f, w));
  }
}

// The reverb rows whose ranges the reverb graph keeps (diffusion 0-10, low
// ratio 1-14 shown in tenths, room size 0-31) have those ranges in every
// reverb type: the knob spans them, shows the value's text, and a turn past
// the end writes the end.
TEST(GenericEditor, ReverbRowsSpanTheReverbModelsRanges) {
  const struct {
    int type, offset, max, value;
    const char* text;
  } cases[] = {
      {0, 3, 13, 13, "1.4"},  // REVERB HALL LO.RATIO
      {0, 4, 10, 8, "8"},     // REVERB HALL DIFF.
      {4, 1, 31, 20, "20"},   // EARLY REF. ROOMSIZE
      {42, 4, 13, 0, "0.1"},  // ST REVERB LO.RATIO
      {43, 3, 10, 10, "10"},  // REVERB 5.1 DIFF.
  };
  EffectsFixture f;
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("type %1 offset %2").arg(c.type).arg(c.offset).toStdString());
    f.loadType(0, c.type);
    f.consoleWrite(kEffectElement, 16 + c.offset, 0, c.value);
    genericEditor* w = f.openPinned(0);
    ASSERT_TRUE(w);
    f.settle();
    const int position = fx::AdrOfsToPos(c.type, c.offset);
    CDial* knob = w->knobOf(position);
    ASSERT_TRUE(knob && knob->isConnected());
    EXPECT_EQ(knob->minimum(), 0);
    EXPECT_EQ(knob->maximum(), c.max);
    EXPECT_EQ(knob->value(), c.value);
    auto* label = w->findChild<CLabelDisplay*>(QStringLiteral("valueLabel_%1").arg(position + 1));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->normalText().simplified(), QString::fromLatin1(c.text));
    for (Qt::Key key : {Qt::Key_End, Qt::Key_PageUp, Qt::Key_Up}) QTest::keyClick(knob, key);
    f.settle();
    EXPECT_EQ(f.model(kEffectElement, 16 + c.offset, 0), c.max);
    ASSERT_TRUE(closeEditor(f, w));
  }
}

// A knob whose value reads from minus to plus about 0 in the middle of its range (gain, pitch,
// feedback) lights its arc from the centre, as the console's signed knobs do (it lit half an arc
// at 0); every other knob lights from the minimum. Its 0 shows no arc.
TEST(GenericEditor, SignedKnobsLightTheirArcFromTheCentre) {
  auto frames = [](const char* name) {
    const QImage strip = QImage(QStringLiteral(":/images/") + QLatin1String(name));
    QList<QImage> out;
    for (int i = 0; i < 31; ++i)
      out << strip.copy(0, i * 37, 37, 37).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return out;
  };
  const QList<QImage> fromMinimum = frames("CH_19_strip.png");
  const QList<QImage> fromCentre = frames("CH_19PAN_strip.png");
  EffectsFixture f;
  for (int type : {18, 49}) {  // HQ.PITCH (pitch, fine, feedback), M.BAND DYNA. (band gains)
    SCOPED_TRACE(type);
    f.loadType(0, type);
    genericEditor* w = f.openPinned(0);
    ASSERT_TRUE(w);
    f.settle();
    int centred = 0, plain = 0;
    for (int p = 0; p < 32; ++p) {
      CDial* knob = w->knobOf(p);
      auto* label = w->findChild<CLabelDisplay*>(QStringLiteral("valueLabel_%1").arg(p + 1));
      if (!knob || !label || !knob->isConnected() || !knob->parentWidget()->isVisibleTo(w))
        continue;
      auto textAt = [&](int v) {
        knob->setValue(v);
        f.settle();
        return label->normalText().simplified();
      };
      const bool bipolar = textAt(knob->minimum()).startsWith(QLatin1Char('-')) &&
                           textAt(knob->maximum()).startsWith(QLatin1Char('+'));
      const int middle = knob->minimum() + (knob->maximum() - knob->minimum()) / 2;
      const QString zero = textAt(middle);
      QImage shown(knob->size(), QImage::Format_ARGB32_Premultiplied);
      shown.fill(Qt::transparent);
      knob->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
      SCOPED_TRACE((QStringLiteral("position %1 at ").arg(p) + zero).toStdString());
      if (bipolar) {
        ++centred;
        EXPECT_FALSE(zero.startsWith(QLatin1Char('-')) || zero.startsWith(QLatin1Char('+')));
        EXPECT_EQ(shown, fromCentre[15]);
      } else {
        ++plain;
        EXPECT_TRUE(fromMinimum.contains(shown));
      }
    }
    EXPECT_GE(centred, 3);
    EXPECT_GE(plain, 1);
    ASSERT_TRUE(closeEditor(f, w));
  }
}

// The vintage phaser's STAGE row holds the knob's four stages: the generic
// knob spans 0-3 and names 4, 6, 8 and 10 stages; a stage the console holds
// beyond them is kept as sent and shown at the knob's end.
TEST(GenericEditor, VintagePhaserStageSpansItsFourStages) {
  EffectsFixture f;
  f.loadType(0, 66);
  genericEditor* w = f.openPinned(0);
  ASSERT_TRUE(w);
  f.settle();
  const int stageOffset = 6;
  const int position = fx::AdrOfsToPos(66, stageOffset);
  CDial* knob = w->knobOf(position);
  ASSERT_TRUE(knob && knob->isConnected());
  auto* label = w->findChild<CLabelDisplay*>(QStringLiteral("valueLabel_%1").arg(position + 1));
  ASSERT_TRUE(label);
  EXPECT_EQ(knob->minimum(), 0);
  EXPECT_EQ(knob->maximum(), 3);
  const char* stages[] = {"4", "6", "8", "10"};
  for (int v = 0; v < 4; ++v) {
    f.consoleWrite(kEffectElement, 16 + stageOffset, 0, v);
    EXPECT_EQ(knob->value(), v);
    EXPECT_EQ(label->normalText().simplified(), QString::fromLatin1(stages[v])) << v;
  }
  f.consoleWrite(kEffectElement, 16 + stageOffset, 0, 5);
  EXPECT_EQ(f.model(kEffectElement, 16 + stageOffset, 0), 5);
  EXPECT_EQ(knob->value(), 3);
  EXPECT_EQ(label->normalText().simplified(), QStringLiteral("10"));
}

TEST(GenericEditor, FollowingWindowsMoveWithTheConsole) {
  EffectsFixture f;
  genericEditor* a = f.openFollowing();
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->property("effectUnitId").isValid());
  EXPECT_FALSE(a->QObject::property("effectUnitId").isValid());
  EXPECT_TRUE(a->ge_libraryButton->isVisibleTo(a));
  EXPECT_FALSE(a->ge_libraryButtonDisable->isVisibleTo(a));
  // A second following window built directly, as a saved layout could.
  auto b = std::make_unique<genericEditor>();
  f.server->assignServerChannel(b.get(), 0);
  b->postInitialize(*f.server);
  ASSERT_EQ(b->server(), f.server.get());

  clickButton(a->shrike_effect_3);
  f.settle();
  EXPECT_EQ(consoleUnit(f), 2);
  EXPECT_EQ(a->currentUnit(), 2);
  EXPECT_EQ(b->currentUnit(), 2);
  EXPECT_TRUE(b->shrike_effect_3->isChecked());

  // A selection outside 0-3 ends on unit 3; the checked button stays.
  f.consoleWrite(kKeySelectElement, effectUnitParam(), 0, 9);
  EXPECT_EQ(a->currentUnit(), 3);
  EXPECT_TRUE(a->fourUnitGroup()->checkedButton() != nullptr);
  EXPECT_EQ(a->knobOf(64)->namedAddress(), QStringLiteral("03kEffect/kEffectMix"));
}

TEST(GenericEditor, PinnedWindowKeepsItsOwnUnit) {
  EffectsFixture f;
  f.consoleWrite(kKeySelectElement, effectUnitParam(), 0, 0);
  genericEditor* w = f.openPinned(1);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Effect Editor [Locked]"));
  EXPECT_TRUE(w->isSlaveWindow());
  EXPECT_EQ(w->currentUnit(), 1);
  EXPECT_TRUE(w->shrike_effect_2->isChecked());
  EXPECT_FALSE(w->ge_libraryButton->isVisibleTo(w));
  EXPECT_TRUE(w->ge_libraryButtonDisable->isVisibleTo(w));
  EXPECT_EQ(w->knobOf(64)->namedAddress(), QStringLiteral("01kEffect/kEffectMix"));

  clickButton(w->shrike_effect_4);
  f.settle();
  EXPECT_EQ(w->currentUnit(), 3);
  EXPECT_EQ(consoleUnit(f), 0);
  EXPECT_EQ(w->property("effectUnitId"), QVariant(3));
  EXPECT_EQ(w->QObject::property("effectUnitId"), QVariant(3));
  EXPECT_EQ(w->knobOf(64)->namedAddress(), QStringLiteral("03kEffect/kEffectMix"));
  // The console's unit moves nothing in a pinned window.
  f.consoleWrite(kKeySelectElement, effectUnitParam(), 0, 2);
  EXPECT_EQ(w->currentUnit(), 3);

  EXPECT_EQ(f.openPinned(3), w);
  genericEditor* other = f.openPinned(1);
  ASSERT_TRUE(other);
  EXPECT_NE(other, w);
  EXPECT_EQ(other->currentUnit(), 1);
}

TEST(GenericEditor, LibraryButtonOpensTheEffectLibraryThroughTheManager) {
  EffectsFixture f;
  int opened = -1;
  TEditorWindowEntry library;
  library.windowClass = &QLabel::staticMetaObject;
  library.create = [](QWidget* parent, Qt::WindowFlags flags) -> QWidget* {
    return new QLabel(parent, flags);
  };
  library.changeTab = [&opened](QWidget*, int tab) { opened = tab; };
  f.manager.factories().registerLibrary(library);
  genericEditor* w = f.openFollowing();
  ASSERT_TRUE(w);
  clickButton(w->ge_libraryButton);
  EXPECT_EQ(opened, 7);  // the Effect tab
}

TEST(GenericEditor, UnusableUnitsShowTheirMessage) {
  EffectsFixture f;
  f.loadType(0, 3);
  genericEditor* w = f.openFollowing();
  ASSERT_TRUE(w);
  const int builds = w->buildCount();
  f.consoleWrite(kEffectElement, kUtilityParam, 0, 0);
  EXPECT_EQ(w->buildCount(), builds + 1);  // one build, never nested
  EXPECT_FALSE(w->utilityFlag());
  EXPECT_TRUE(w->validMessageBox->isVisibleTo(w));
  EXPECT_EQ(w->validMessageBox->text(), QStringLiteral("This Effect Disappeared!"));
  EXPECT_FALSE(w->libraryGroup->isVisibleTo(w));
  EXPECT_TRUE(visibleKnobLabels(w).isEmpty());
  EXPECT_FALSE(w->mix_bypass->isVisibleTo(w));
  EXPECT_FALSE(w->smallMeter->isVisibleTo(w));
  EXPECT_FALSE(w->FxInMeter->isVisibleTo(w));
  f.consoleWrite(kEffectElement, kUtilityParam, 0, 1);
  EXPECT_TRUE(w->utilityFlag());
  EXPECT_FALSE(w->validMessageBox->isVisibleTo(w));
  EXPECT_FALSE(visibleKnobLabels(w).isEmpty());

  // The add-on of the unit's type goes away.
  f.loadType(0, 57);
  EXPECT_TRUE(w->addOnFlag());
  f.consoleWrite(kAddOnElement, 0, 57, 0);
  EXPECT_FALSE(w->addOnFlag());
  EXPECT_EQ(w->validMessageBox->text(), QStringLiteral("This Effect is not installed!"));
  f.consoleWrite(kAddOnElement, 0, 57, 1);
  EXPECT_TRUE(w->addOnFlag());
  EXPECT_FALSE(w->validMessageBox->isVisibleTo(w));
}

TEST(GenericEditor, MeterPanelsFollowTheType) {
  EffectsFixture f;
  f.loadType(0, 49);
  f.loadType(2, 50);
  f.loadType(3, 51);
  genericEditor* w = f.openPinned(0);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->GR->isVisibleTo(w));
  EXPECT_FALSE(w->GR_51_Frame->isVisibleTo(w));
  for (QAbstractButton* b : w->grSelectGroup()->buttons()) EXPECT_FALSE(b->isVisibleTo(w));

  w->handle_unitChange(2);
  f.settle();
  EXPECT_FALSE(w->GR->isVisibleTo(w));
  EXPECT_TRUE(w->GR_51_Frame->isVisibleTo(w));
  for (QAbstractButton* b : w->grSelectGroup()->buttons()) EXPECT_TRUE(b->isVisibleTo(w));
  // No channel layout for the 5.1 types: the channel labels are empty.
  EXPECT_TRUE(w->FxChInfoLabel_s->text().isEmpty());
  w->handle_unitChange(3);
  f.settle();
  EXPECT_TRUE(w->GR_51_Frame->isVisibleTo(w));
  // The 5.1 meters and their selection follow the unit shown.
  for (CMeter* m : {w->effect_GR51_meter_1, w->effect_GR51_meter_2, w->effect_GR51_meter_3})
    EXPECT_EQ(m->channel() + m->rangeBase(), 3);
  EXPECT_EQ(w->lrRadio->channel() + w->lrRadio->rangeBase(), 3);

  clickButton(w->FxInMeter);
  f.settle();
  EXPECT_EQ(f.model(kBackupEffectElement, 10, 3), 0);
  const QList<CMeter*> meters = w->levelMeters();
  ASSERT_EQ(meters.size(), 10);
  for (int i = 0; i < 10; ++i) {
    const int n = i < 8 ? i + 1 : i - 7;
    EXPECT_EQ(meters[i]->namedAddress(), QStringLiteral("FEkMeterEffectRaw/kMeterIn%1").arg(n));
    EXPECT_EQ(meters[i]->channel() + meters[i]->rangeBase(), 3);
  }
  // A surround-mode change rebinds the level meters too.
  for (CMeter* m : meters) m->disconnectMemAPI();
  f.consoleWrite(19, 0, 0, f.model(19, 0, 0) ? 0 : 1);
  for (CMeter* m : meters) EXPECT_TRUE(m->isConnected());
  // Any other type shows neither panel.
  f.loadType(3, 7);
  EXPECT_FALSE(w->GR->isVisibleTo(w));
  EXPECT_FALSE(w->GR_51_Frame->isVisibleTo(w));
}

TEST(GenericEditor, WrenFlatIsOneUndoStep) {
  EffectsFixture f;
  f.loadType(1, 56);
  genericEditor* w = f.openPinned(1);
  ASSERT_TRUE(w);
  // The flat's eight knobs show the parameters it writes.
  const int expected[8][2] = {{2, 22},  {6, 26},  {10, 30}, {14, 34},
                              {18, 18}, {19, 19}, {22, 38}, {23, 39}};
  for (const auto& e : expected)
    EXPECT_EQ(w->knobOf(e[0])->boundParameter(), e[1]) << "position " << e[0];

  auto write = [&](int p, int v) {
    f.server->setIndParam(kEffectElement, p, 1, v, f.server->dirtyAllFlags(), ePostNone);
  };
  write(16, 0);  // LO TYPE
  write(36, 2);  // HI TYPE
  write(19, 1);
  write(39, 1);
  std::map<int, int> before;
  for (int p : {18, 22, 26, 30, 34, 38}) {
    const int v =
        f.server->getIndParamDefault(kEffectElement, p, 1) == f.model(kEffectElement, p, 1)
            ? f.server->getIndParamMin(kEffectElement, p, 1)
            : f.model(kEffectElement, p, 1);
    write(p, v);
  }
  for (int p : {18, 19, 22, 26, 30, 34, 38, 39}) before[p] = f.model(kEffectElement, p, 1);
  f.settle();
  auto* undo = dynamic_cast<TUndoStore*>(f.server->undoStore());
  ASSERT_TRUE(undo);
  const int steps = undo->undoData().size();

  w->FlatButton->setFocus();
  QTest::mousePress(w->FlatButton, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QTest::mouseRelease(w->FlatButton, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  f.settle();
  EXPECT_EQ(f.model(kEffectElement, 19, 1), 0);
  EXPECT_EQ(f.model(kEffectElement, 39, 1), 1);
  for (int p : {18, 22, 26, 30, 34, 38})
    EXPECT_EQ(f.model(kEffectElement, p, 1), f.server->getIndParamDefault(kEffectElement, p, 1));
  ASSERT_EQ(undo->undoData().size(), steps + 1);

  undo->performUndoRedo(true);
  f.settle();
  for (const auto& [p, v] : before) EXPECT_EQ(f.model(kEffectElement, p, 1), v) << "param " << p;

  // Another type: the flat does nothing.
  f.loadType(1, 7);
  const int after = undo->undoData().size();
  w->handle_Wren601doFlat();
  EXPECT_EQ(undo->undoData().size(), after);
}

TEST(GenericEditor, TapTempo) {
  EffectsFixture f;
  f.loadType(0, 7);
  genericEditor* w = f.openFollowing();
  ASSERT_TRUE(w);
  qint64 now = 10000;
  w->setClock([&now] { return now; });
  QSignalSpy bpm(w, &genericEditor::elapsedBPM);
  const struct {
    qint64 step;
    int emitted;  // -1: nothing
  } taps[] = {{0, -1}, {500, 120}, {700, 85}, {3001, -1}, {1000, 60}, {1, 60000}};
  for (const auto& t : taps) {
    now += t.step;
    bpm.clear();
    w->tapTime();
    if (t.emitted < 0) {
      EXPECT_TRUE(bpm.isEmpty()) << t.step;
    } else {
      ASSERT_EQ(bpm.size(), 1) << t.step;
      EXPECT_EQ(bpm.first().first().toInt(), t.emitted);
    }
  }
  // The last tap went to the tempo knob, clamped to its maximum and written.
  f.settle();
  CDial* tempo = w->knobOf(66);
  ASSERT_TRUE(tempo);
  EXPECT_EQ(tempo->namedAddress(), QStringLiteral("00kEffect/kEffectBPM"));
  EXPECT_EQ(f.model(kEffectElement, 50, 0), tempo->maximum());
  EXPECT_EQ(tempo->maximum(), 300);
}

TEST(GenericEditor, EffectFunctionRequests) {
  EffectsFixture f;
  f.loadType(2, 45);
  genericEditor* w = f.openPinned(2);
  ASSERT_TRUE(w);
  f.midi->clear();
  w->AutoPanTriggerEvent();
  auto msgs = f.midi->take();
  ASSERT_EQ(msgs.size(), 1);
  EXPECT_EQ(msgs[0], QByteArray::fromHex("F043103E7F120200010002F7"));

  QTest::mousePress(w->playButton, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  QTest::mouseRelease(w->playButton, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  QTest::mousePress(w->resetButton, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  QTest::mouseRelease(w->resetButton, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  QTest::mousePress(w->recordButton, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  QTest::mouseRelease(w->recordButton, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  QList<QByteArray> sysex;
  for (const QByteArray& m : f.midi->take())
    if (m.size() == 12 && quint8(m[5]) == 0x12) sysex << m;
  ASSERT_EQ(sysex.size(), 4);
  EXPECT_EQ(sysex[0], QByteArray::fromHex("F043103E7F120000010002F7"));
  EXPECT_EQ(sysex[1], QByteArray::fromHex("F043103E7F120000000002F7"));
  EXPECT_EQ(sysex[2], QByteArray::fromHex("F043103E7F120300010002F7"));
  EXPECT_EQ(sysex[3], QByteArray::fromHex("F043103E7F120100010002F7"));

  f.midi->setOnline(false);
  w->AutoPanResetEvent();
  EXPECT_TRUE(f.midi->take().isEmpty());
}

TEST(GenericEditor, FreezeBarFollowsTheRate) {
  EffectsFixture f;
  f.loadType(0, 41);
  genericEditor* w = f.openPinned(0);
  ASSERT_TRUE(w);
  const struct {
    int fs;
    int maximum;
  } rates[] = {{3, 262143}, {1, 131071}, {2, 262143}, {0, 131071}};
  for (const auto& r : rates) {
    f.consoleWrite(kFsElement, 0, 0, r.fs);
    EXPECT_EQ(w->FrzprogressBar->maximum(), r.maximum) << r.fs;
  }
  // A code outside 0-3 is the low rate.
  w->setFrzPrgBarMax(9);
  EXPECT_EQ(w->FrzprogressBar->maximum(), 131071);
  f.consoleWrite(kBackupEffectElement, 4, 0, 1000);
  EXPECT_EQ(w->FrzprogressBar->value(), 1000);
  f.consoleWrite(kBackupEffectElement, 4, 0, 200000);
  EXPECT_EQ(w->FrzprogressBar->value(), 1000);

  // The second word of START shows its own view.
  auto* label = w->findChild<QLabel*>(QStringLiteral("textLabel_10"));
  ASSERT_TRUE(label);
  // Eight letters are wider than the field: the label shows an abbreviation
  // and the whole name as its tool tip.
  const QString name = QStringLiteral("[SAMPLE]");
  if (label->text() != name) {
    EXPECT_TRUE(EditorFonts::shorterNames(name).contains(label->text()))
        << label->text().toStdString();
    EXPECT_EQ(label->toolTip(), name);
  }
  EXPECT_EQ(w->knobOf(9)->subAddressOffset(), -1);
  EXPECT_EQ(w->knobOf(5)->subAddressOffset(), 1);
  EXPECT_TRUE(w->plyRecGroup->isVisibleTo(w));
}

TEST(GenericEditor, TitleEdits) {
  EffectsFixture f;
  f.loadType(0, 3);
  const char* title = "Big Hall";
  for (int i = 0; i < 16; ++i)
    f.server->setIndParam(kEffectElement, i, 0, i < 8 ? title[i] : ' ', f.server->dirtyAllFlags(),
                          ePostNone);
  genericEditor* w = f.openFollowing();
  ASSERT_TRUE(w);
  ASSERT_TRUE(waitFor([&] { return w->effectNameEdit->text() == QStringLiteral("Big Hall"); }));
  EXPECT_EQ(w->effectNameEdit->maxLength(), 16);

  // Enter without an edit writes nothing; a long-name report is ignored.
  f.midi->clear();
  w->handle_fixNameEdit();
  EXPECT_TRUE(f.midi->take().isEmpty());
  w->effectNameEdit_bridge(true, QStringLiteral("XXXX"));
  EXPECT_EQ(w->effectNameEdit->text(), QStringLiteral("Big Hall"));

  // Escape restores the stored title.
  w->effectNameEdit->setFocus();
  QTest::keyClicks(w->effectNameEdit, QStringLiteral("zz"));
  QTest::keyClick(w->effectNameEdit, Qt::Key_Escape);
  EXPECT_EQ(w->effectNameEdit->text(), QStringLiteral("Big Hall"));
  EXPECT_EQ(f.model(kEffectElement, 8, 0), ' ');

  // Enter writes an edited title, one character per parameter.
  w->effectNameEdit->setFocus();
  w->effectNameEdit->selectAll();
  QTest::keyClicks(w->effectNameEdit, QStringLiteral("Room 2"));
  QTest::keyClick(w->effectNameEdit, Qt::Key_Return);
  f.settle();
  QString stored;
  for (int i = 0; i < 16; ++i) stored += QChar(f.model(kEffectElement, i, 0));
  EXPECT_EQ(stored, QStringLiteral("Room 2          "));
  EXPECT_FALSE(w->effectNameEdit->hasFocus());
}

TEST(GenericEditor, FontsAndRefreshes) {
  EffectsFixture f;
  f.loadType(0, 0);
  f.loadType(1, 7);
  genericEditor* w = f.openPinned(0);
  ASSERT_TRUE(w);
  w->handle_unitChange(1);
  f.settle();
  EXPECT_EQ(w->effectLabel1->font().pixelSize(), 10);
  EXPECT_EQ(w->textLabel_1->font().pixelSize(), 10);
  // The info labels' 7 form points of the dot face, at its nearest whole-dot size.
  EXPECT_EQ(w->FxChInfoLabel_s->font().pixelSize(), EditorFonts::wholeDotPixels(7));
  EXPECT_EQ(w->FxChInfoLabel_l->font().pixelSize(), EditorFonts::wholeDotPixels(7));

  // The same unit again rebuilds nothing.
  const int builds = w->buildCount();
  w->handle_unitChange(1);
  EXPECT_EQ(w->buildCount(), builds);

  // An off-thread refresh builds the unit current when it is handled.
  std::thread([w] { w->effectLoaded(0); }).join();
  EXPECT_EQ(w->buildCount(), builds);
  w->handle_unitChange(0);
  const int afterSwitch = w->buildCount();
  QCoreApplication::sendPostedEvents(w, EffectChangedEvent::kType);
  EXPECT_EQ(w->buildCount(), afterSwitch + 1);
  EXPECT_EQ(w->currentUnit(), 0);
  EXPECT_EQ(w->knobOf(64)->namedAddress(), QStringLiteral("00kEffect/kEffectMix"));
}

// A knob's name takes its face by the label's whole-dot pixel size, never by
// a size in points, which measures differently at each screen dpi: with the
// label's font given as 10 points (the pixels 8 points measure at 120 dpi)
// "HI.RATIO" keeps the face it has at 10 pixels (the narrow one, which "REV TIME" beside it
// needs and every name of the editor shares), and a name given another face takes it back.
TEST(GenericEditor, KnobNamesTakeTheirFaceByPixelsWhateverTheDpi) {
  EffectsFixture f;
  f.loadType(0, 0);
  genericEditor* w = f.openPinned(0);
  ASSERT_TRUE(w);
  f.settle();
  QLabel* hiRatio = nullptr;
  for (int p = 0; p < 32 && !hiRatio; ++p) {
    auto* label = w->findChild<QLabel*>(QStringLiteral("textLabel_%1").arg(p + 1));
    if (label && label->text() == QLatin1String("HI.RATIO")) hiRatio = label;
  }
  ASSERT_TRUE(hiRatio);
  const QFont regular = hiRatio->font();
  EXPECT_EQ(regular.family(), QStringLiteral("Orrery Dot Font 1 Narrow"));
  EXPECT_EQ(regular.pixelSize(), 10);
  // Every name of the editor in that one face.
  for (int p = 0; p < 32; ++p) {
    auto* label = w->findChild<QLabel*>(QStringLiteral("textLabel_%1").arg(p + 1));
    if (label && label->isVisibleTo(w) && !label->text().isEmpty()) {
      EXPECT_EQ(label->font().family(), regular.family()) << label->text().toStdString();
    }
  }
  // In points measuring 13 pixels, then narrow: rebuilt for another type and
  // back, the name is fitted again from the label's own face at 10 pixels.
  const QFont faces[] = {QFont(QStringLiteral("Orrery Dot Font 1"), 10),
                         QFont(QStringLiteral("Orrery Dot Font 1"))};
  for (const QFont& face : faces) {
    SCOPED_TRACE(face.family().toStdString());
    hiRatio->setFont(face);
    f.loadType(0, 7);
    f.settle();
    f.loadType(0, 0);
    f.settle();
    EXPECT_EQ(hiRatio->text(), QStringLiteral("HI.RATIO"));
    EXPECT_EQ(hiRatio->font().family(), regular.family());
    EXPECT_EQ(hiRatio->font().pixelSize(), 10);
  }
}

// The two-meter panel as the window shows it: the channel plate (the label's black ground and
// the picture's) stands centred under the two meters, and the panel's box ends as far past the
// plate as the plate starts into it; the panel's picture is clear beyond its box, and the
// gain-reduction panel under it has the same box.
TEST(GenericEditor, ChannelPlateStandsCentredUnderItsMetersInABoxSizedToThem) {
  EffectsFixture f;
  f.loadType(0, 0);
  genericEditor* w = f.openPinned(0);
  ASSERT_TRUE(w);
  f.settle();
  ASSERT_TRUE(w->smallMeter->isVisibleTo(w));
  const QImage shown = w->smallMeter->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  const QRect label = w->FxChInfoLabel_s->geometry();
  const int y = label.center().y();
  const auto black = [&](int x) { return shown.pixel(x, y) == qRgb(0, 0, 0); };
  int left = label.left(), right = label.right();
  while (left > 0 && black(left - 1)) --left;
  while (right + 1 < shown.width() && black(right + 1)) ++right;
  const int meters =
      w->effect_small_meter_1->geometry().left() + w->effect_small_meter_2->geometry().right();
  EXPECT_NEAR(left + right, meters, 1) << "plate " << left << ".." << right;
  const auto boxRight = [y](const CFrame* frame) {
    const QImage picture = frame->paletteBackgroundPixmap().toImage();
    int x = picture.width() - 1;
    while (x > 0 && qAlpha(picture.pixel(x, y)) == 0) --x;
    return x;
  };
  EXPECT_NEAR(boxRight(w->smallMeter) - right, left, 1) << "box to " << boxRight(w->smallMeter);
  // The gain-reduction panel shown under it (type 49) stands flush with it.
  f.loadType(0, 49);
  f.settle();
  ASSERT_TRUE(w->GR->isVisibleTo(w));
  EXPECT_EQ(w->GR->x(), w->smallMeter->x());
  EXPECT_EQ(boxRight(w->GR), boxRight(w->smallMeter));
}

// The M.Band Dyna's gain-reduction meters light whole segments of their panel: for each level
// the bar hangs from under the top segment (never lit, 0 dB), each lit run a whole segment with
// no sliver of the next, as many as the reduction table gives.
TEST(GenericEditor, GainReductionMeterLightsWholeSegments) {
  EffectsFixture f;
  f.loadType(0, 49);
  genericEditor* w = f.openPinned(0);
  ASSERT_TRUE(w);
  f.settle();
  CMeter* m = w->effect_GR_meter_1;
  const struct {
    int level, segments;
  } cases[] = {{4095, 0}, {4094, 1}, {4055, 1}, {4012, 2},  {3926, 4}, {3883, 5},
               {3800, 7}, {3756, 8}, {3586, 9}, {3331, 10}, {0, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    const UINT8 bytes[4] = {UINT8(c.level >> 7), UINT8(c.level & 0x7f), 0, 0};
    m->process(bytes, 0, 0);
    const QImage img = w->GR->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const int x = m->geometry().center().x();
    QVector<int> runs;
    for (int y = m->y(), run = 0; y <= m->geometry().bottom() + 1; ++y) {
      const QColor px = img.pixelColor(x, y);
      const bool lit = y <= m->geometry().bottom() && px.value() > 160 && px.saturation() > 120;
      if (lit) ++run;
      if (!lit && run > 0) runs.append(std::exchange(run, 0));
    }
    EXPECT_EQ(runs.size(), c.segments);
    for (int h : runs) EXPECT_GE(h, 5) << "a sliver of a segment";
  }
}

// Every knob name stands two clear columns inside its panel's frame, every value two inside
// its field (the reverbs' names run widest; the filters' values, as "80.0 Hz" and "6.70kHz").
TEST(GenericEditor, KnobNamesAndValuesStandTwoPixelsInsideTheirFrames) {
  EffectsFixture f;
  for (int type : {0, 3, 49}) {
    f.loadType(0, type);
    genericEditor* w = f.openPinned(0);
    ASSERT_TRUE(w);
    f.settle();
    int checked = 0;
    for (int p = 0; p < 32; ++p) {
      auto* name = w->findChild<QLabel*>(QStringLiteral("textLabel_%1").arg(p + 1));
      auto* value = w->findChild<CLabelDisplay*>(QStringLiteral("valueLabel_%1").arg(p + 1));
      if (!name || !value || !name->parentWidget()->isVisibleTo(w)) continue;
      if (name->text().endsWith(QLatin1String("PF")))
        value->setText(name->text() == QLatin1String("HPF") ? QStringLiteral(" 80.0 Hz")
                                                            : QStringLiteral(" 6.70kHz"));
      QWidget* group = name->parentWidget();
      const QImage img = group->grab().toImage().convertToFormat(QImage::Format_ARGB32);
      // Ink columns: the name's white dots over the panel, the value's light dots on its field.
      const auto inkSpan = [&](const QRect& r, const std::function<bool(QRgb)>& ink) {
        int lo = img.width(), hi = -1;
        for (int yy = r.top(); yy <= r.bottom(); ++yy)
          for (int x = 0; x < img.width(); ++x)
            if (ink(img.pixel(x, yy))) lo = std::min(lo, x), hi = std::max(hi, x);
        return std::make_pair(lo, hi);
      };
      const auto [nameLo, nameHi] =
          inkSpan(name->geometry(), [](QRgb c) { return qGray(c) > 200; });
      const QRect field = value->geometry();
      const auto [valueLo, valueHi] = inkSpan(
          field, [&](QRgb c) { return qGreen(c) > 150 && qBlue(c) > 150 && qRed(c) > 120; });
      SCOPED_TRACE(QStringLiteral("type %1 '%2' '%3'")
                       .arg(type)
                       .arg(name->text(), value->text())
                       .toStdString());
      ASSERT_GE(nameHi, 0);
      // The panel's frame lines are its outer columns.
      EXPECT_GE(nameLo, 3);
      EXPECT_LE(nameHi, group->width() - 4);
      if (valueHi >= 0) {
        EXPECT_GE(valueLo, field.left() + 2);
        EXPECT_LE(valueHi, field.right() - 2);
      }
      ++checked;
    }
    EXPECT_GE(checked, 12) << type;
  }
}

// A read-out shows every value of its knob in one face, the one its widest text takes: the
// FREEZE END read "0.0ms" in the full face and "1000.0ms" in the narrow one. Where one
// parameter needs the narrow face every read-out of the editor takes it, so that a row of
// fields never mixes two faces. The read-outs keep the window's size.
TEST(GenericEditor, EachReadOutShowsEveryValueInOneFace) {
  EffectsFixture f;
  for (int type : {41, 49, 0}) {
    SCOPED_TRACE(type);
    f.loadType(0, type);
    genericEditor* w = f.openPinned(0);
    ASSERT_TRUE(w);
    f.settle();
    int narrow = 0;
    QSet<QString> editorFaces;
    for (int p = 0; p < 32; ++p) {
      CDial* knob = w->knobOf(p);
      auto* label = w->findChild<CLabelDisplay*>(QStringLiteral("valueLabel_%1").arg(p + 1));
      if (!knob || !label || !knob->isConnected() || !knob->parentWidget()->isVisibleTo(w))
        continue;
      QStringList faces;
      for (int v : {knob->minimum(), knob->maximum()}) {
        knob->setValue(v);
        f.settle();
        faces << label->drawingFont().family();
      }
      EXPECT_EQ(faces[0].toStdString(), faces[1].toStdString())
          << p << " " << label->normalText().toStdString();
      EXPECT_EQ(label->font().pixelSize(), 10) << p;
      if (faces[0].endsWith(QLatin1String("Narrow"))) ++narrow;
      editorFaces << faces[0];
    }
    EXPECT_EQ(editorFaces.size(), 1) << QStringList(editorFaces.values()).join(", ").toStdString();
    if (type == 41) {
      EXPECT_GT(narrow, 0);
    }
    ASSERT_TRUE(closeEditor(f, w));
  }
}

TEST(GenericEditor, NoServerNoUse) {
  EffectsFixture f;
  // Never bound: the first build finds no server and wires nothing.
  genericEditor w;
  w.postInitialize(*f.server);
  EXPECT_EQ(w.server(), nullptr);
  EXPECT_TRUE(w.findChildren<CSimpleNotifier*>().isEmpty());
  EXPECT_TRUE(w.findChildren<TNameObserver*>().isEmpty());
  w.doLibrary();
  w.AutoPanTriggerEvent();
  w.handle_Wren601doFlat();
  w.handle_sampleFreqChanged(3);
  EXPECT_TRUE(f.midi->take().isEmpty());
  EXPECT_EQ(w.buildCount(), 0);
  // Bound later: the next build wires it once.
  f.server->assignServerChannel(&w, 0);
  w.buildUI(0);
  w.buildUI(0);
  EXPECT_EQ(w.server(), f.server.get());
  EXPECT_EQ(w.findChildren<CSimpleNotifier*>().size(), 8);
}
