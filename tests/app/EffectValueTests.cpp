// Every value an effect editor shows belongs to its own parameter: the editor
// as users start it, unit 1 holding each effect type in turn (the types the
// local rules refuse written as the console may report them), its parameters
// at values inside their rows' limits and as different from one another as
// those limits allow; then every read-out, value field and value pop-up of
// every control bound to an effect parameter, in the generic editor and in
// the type's own editor, must show the server's text of that parameter, and a
// control that names a display position must name its own parameter's.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>

#include "controls/Dial.h"
#include "controls/LabelDisplay.h"
#include "controls/TextSlider.h"
#include "controls/strip/EditSlider.h"
#include "controls/strip/Indicator.h"
#include "model/MemUtil.h"
#include "rules/fx/EffectRules.h"
#include "rules/fx/EffectTables.h"
#include "server/MemAPI.h"
#include "server/MemProxy.h"
#include "shell/windows/EditorWindowFactory.h"
#include "shell/windows/WindowManager.h"
#include "tests/app/AppFixture.h"
#include "windows/addons/PedalCommon.h"

namespace {

enum : int {
  kEffectElement = 87,
  kFirstParam = 16,
  kEffectType = 49,
  kUtility = 53,
  kAddOnElement = 346,
  kUnit = 0,
  kNoType = 61,  // has no describable parameters and is never loaded
  kGenericEditor = 11,
};

const QString kWindows = QStringLiteral("&Windows");

// Lets every effect type pass the type check while it lives.
class AnyFxType {
 public:
  AnyFxType() : m_previous(mem_GetFxTypeValidityCheck()) {
    mem_SetFxTypeValidityCheck([](uint32_t, uint32_t, uint32_t, uint32_t, ElementTable) {
      return MemStatus(kMemNoError);
    });
  }
  ~AnyFxType() { mem_SetFxTypeValidityCheck(m_previous); }

 private:
  FxTypeValidityCheck m_previous;
};

// The value of address offset a: spread over the row's range, the offsets
// apart, so that neighbours rarely share a text; rows of the full stored
// width start past the small values that short rows hold too.
int spreadValue(int a, int max) {
  const qint64 span = qint64(max) + 1;
  return int((3 + 7 * qint64(a) + (span > 1000 ? 1000 : 0)) % span);
}

// Whether a shown text is the server's text: the same characters apart from
// the blanks that pad the server's fields, or the same without the unit
// (read-outs and fields that leave the unit to a caption of their own).
bool sameText(const QString& shown, const QString& expected) {
  static const QRegularExpression blanks(QStringLiteral("\\s"));
  static const QRegularExpression unit(QStringLiteral("^[A-Za-z/%]+$"));
  QString s = shown, e = expected;
  s.remove(blanks);
  e.remove(blanks);
  if (s == e) return true;
  return !s.isEmpty() && e.startsWith(s) && unit.match(e.mid(s.size())).hasMatch();
}

class EffectValues : public EditorJourney {
 protected:
  void write(int element, int param, int channel, int value) {
    server()->setIndParamAndDirty(unsigned(element), unsigned(param), channel, value,
                                  server()->dirtyAllWOsmFlags());
  }
  // Unit 1 loads the type, as the console reports it, with spread values.
  void load(int type) {
    write(kAddOnElement, 0, type, 1);
    {
      const AnyFxType anyType;
      write(kEffectElement, kUtility, ~kUnit, 1);
      write(kEffectElement, kEffectType, ~kUnit, type);
    }
    const fx::FxTypeRow* row = fx::TypeRow(type);
    for (int a = 0; row && a < row->numParams; ++a) {
      if (fx::IsSecondWordEntry(fx::CtlEntry(type, a))) continue;
      const fx::FxCtlRow* ctl = fx::CtlRowOf(type, a);
      if (!ctl) continue;
      const int v = spreadValue(a, ctl->max);
      if (ctl->max > 16383) {
        write(kEffectElement, kFirstParam + a, ~kUnit, (v >> 14) & 0x3FFF);
        write(kEffectElement, kFirstParam + a + 1, ~kUnit, v & 0x3FFF);
      } else {
        write(kEffectElement, kFirstParam + a, ~kUnit, v);
      }
    }
    settle();
  }
  // The server's text of the effect parameter a control is bound to, for
  // the value the control holds.
  QString expectedText(int param, int value) {
    QString text;
    QPixmap picture;
    server()->getDisplayStringForEffectValue(unsigned(kEffectElement), unsigned(param), kUnit, text,
                                             picture, value);
    return text;
  }
  void mismatch(QWidget* window, const QString& control, const QString& field,
                const QString& expected, const QString& shown) {
    failures << QStringLiteral("%1 type %2: %3 %4 shows '%5', expected '%6'")
                    .arg(window->objectName() + QLatin1Char(' ') + window->windowTitle())
                    .arg(type)
                    .arg(control, field, shown, expected);
  }
  // The display position a table code names; -1 for none.
  static int positionOf(int tableId) {
    if (tableId <= -101) return -101 - tableId;
    if (tableId >= 0x1000) return tableId & 0xFF;
    return -1;
  }
  void checkWindow(QWidget* w) {
    const QList<CLabelDisplay*> labels = w->findChildren<CLabelDisplay*>();
    const QList<CIndicator*> indicators = w->findChildren<CIndicator*>();
    // The pop-ups the pedal editors pair with their knobs, and those a form
    // connects to a control's value.
    QMultiHash<QAbstractSlider*, CIndicator*> popups;
    if (auto* pedals = dynamic_cast<PedalEditorFrame*>(w))
      for (CIndicator* p : pedals->popups())
        if (QAbstractSlider* k = pedals->knobOf(p)) popups.insert(k, p);
    for (QAbstractSlider* s : w->findChildren<QAbstractSlider*>()) {
      auto* proxy = dynamic_cast<TMemProxy*>(s);
      if (!proxy || !s->isVisibleTo(w) || !proxy->isConnected()) continue;
      const int param = proxy->parameter();
      if (proxy->element() != kEffectElement || param < kFirstParam || param >= kFirstParam + 32)
        continue;
      const QString name = s->objectName();
      const int value = s->value();
      const QString expected = expectedText(param, value);
      const QVariant table = s->property("tableId");
      const int position = table.isValid() ? positionOf(table.toInt()) : -1;
      if (position >= 0) {
        FX_MEMAPI_ADR adr{};
        const int k = fx_cnvDispToAdrOfs(type, position, &adr);
        if (k != 1 || int(adr.element) != kEffectElement || int(adr.param) != param)
          mismatch(w, name, QStringLiteral("position %1").arg(position),
                   QStringLiteral("parameter %1").arg(param - kFirstParam + 1),
                   k == 1 ? QStringLiteral("parameter %1").arg(int(adr.param) - kFirstParam + 1)
                          : QStringLiteral("nothing"));
      }
      if (auto* slider = qobject_cast<CTextSlider*>(s)) {
        ++fields;
        if (!sameText(slider->valueText(), expected))
          mismatch(w, name, QStringLiteral("value field"), expected, slider->valueText());
      }
      if (auto* edit = qobject_cast<CEditSlider*>(s)) {
        ++fields;
        if (!sameText(edit->displayText(), expected))
          mismatch(w, name, QStringLiteral("value field"), expected, edit->displayText());
      }
      for (CIndicator* i : indicators)
        if (QObject::disconnect(s, SIGNAL(valueChanged(int)), i, SLOT(setValue(int)))) {
          QObject::connect(s, SIGNAL(valueChanged(int)), i, SLOT(setValue(int)));
          if (!popups.contains(s, i)) popups.insert(s, i);
        }
      for (CIndicator* popup : popups.values(s)) {
        ++popupsChecked;
        const QString shown = popup->textOf(value);
        if (!shown.isEmpty() && !sameText(shown, expected))
          mismatch(w, name, QStringLiteral("value pop-up ") + popup->objectName(), expected, shown);
      }
      // Its read-outs: the labels its value text is connected to.
      for (CLabelDisplay* l : labels) {
        bool connected = false;
        for (const char* slot : {SLOT(setText(QString)), SLOT(setTextNoUnit(QString))})
          if (QObject::disconnect(s, SIGNAL(textualValueChange(QString)), l, slot)) {
            QObject::connect(s, SIGNAL(textualValueChange(QString)), l, slot);
            connected = true;
          }
        if (!connected || l->pictureShown() || !l->isVisibleTo(w)) continue;
        // The tape deck's knobs ask for string table 0, which holds no rows: their
        // read-outs stay blank (a gap of their own, not one of position or range).
        if (table.isValid() && table.toInt() == 0 && l->normalText().isEmpty()) continue;
        ++readOuts;
        if (!sameText(l->normalText(), expected))
          mismatch(w, name, QStringLiteral("read-out ") + l->objectName(), expected,
                   l->normalText());
      }
    }
  }

  int type = 0;
  int readOuts = 0, fields = 0, popupsChecked = 0;
  QStringList failures;
};

TEST_F(EffectValues, EveryReadOutShowsItsOwnParameter) {
  startEditor(false);
  QWidget* generic = windows().editor_generic_helper(-1, kUnit);
  ASSERT_NE(generic, nullptr);
  for (type = 0; type < fx::kNumTypes; ++type) {
    if (type == kNoType) continue;
    load(type);
    const QStringList entry = effectEditorEntry(1);
    ASSERT_FALSE(entry.isEmpty()) << type;
    trigger(entry);
    QSet<int> walked;
    for (QWidget* w : shownWindows()) {
      const int id = w->objectName().section(QLatin1Char(';'), 1).toInt();
      if (!NS_EditorIdentifiers::isEffectEditor(id)) continue;
      walked.insert(id);
      checkWindow(w);
    }
    // The generic editor, and the type's own editor where it has one.
    EXPECT_TRUE(walked.contains(kGenericEditor)) << type;
    const bool addOn = (type >= 52 && type <= 60) || type >= 62;
    EXPECT_EQ(walked.size() > 1, addOn) << type;
    // The type's own editor closes; the generic editor follows the next type.
    for (QWidget* w : shownWindows()) {
      if (w == generic || !w->windowTitle().contains(QLatin1String("[Unit 1]"))) continue;
      for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
          sub->close();
          break;
        }
    }
    settle();
  }
  EXPECT_GT(readOuts, 0);
  EXPECT_GT(fields, 0);
  EXPECT_GT(popupsChecked, 0);
  EXPECT_TRUE(failures.isEmpty()) << failures.size() << " values not their own:\n"
                                  << failures.join(QLatin1Char('\n')).toStdString();
  for (const ShownBox& b : boxes) ADD_FAILURE() << b.text.toStdString();
}

}  // namespace
