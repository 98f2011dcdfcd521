/*
 * Keeps an effect editor in step with the one unit it edits, closing or greying it when the unit
 * no longer fits. postInitialize binds the server and unit and wires the load signal and three
 * notifiers, which all end in effectChanged. That reads the unit's state, applies it to the
 * widgets and lets the derived editor follow up. Calls from other threads, and each showing of a
 * bound window, come back to it through a posted event.
 */
#include "windows/addons/AddOnEditorFrame.h"

#include <QEvent>
#include <QRegularExpression>

#include "binding/WidgetUtilities.h"
#include "controls/KnobBase.h"
#include "controls/LabelDisplay.h"
#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "shell/EffectChangedEvent.h"

namespace {
// The addresses the editor follows and the highest effect type code.
const char* const kTypeAddress = "FEkEffect/kEffectType";
const char* const kUtilityAddress = "FEkEffect/kEffectUtility";
const char* const kAddOnAddress = "FEkEffectAddOnEnable/kAddOnEnable";
enum : unsigned { kEffectElement = 87, kTypeParam = 49, kUtilityParam = 53, kAddOnElement = 346 };
constexpr int kLastEffectType = 67;
}  // namespace

AddOnEditorFrame::AddOnEditorFrame(int ownType, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_ownType(ownType) {}

AddOnEditorFrame::~AddOnEditorFrame() = default;

QVariant AddOnEditorFrame::property(const char* name) const {
  if (name && qstrcmp(name, "effectUnitId") == 0) return QVariant(effectUnitId());
  return QObject::property(name);
}

void AddOnEditorFrame::setStaysOnTopAlone() { setWindowFlags(Qt::WindowStaysOnTopHint); }

void AddOnEditorFrame::fixToSize(int width, int height) {
  setAttribute(Qt::WA_StaticContents);
  setFixedSize(width, height);
}

void AddOnEditorFrame::deleteNotifiers() {
  for (QPointer<CSimpleNotifier>& n : m_notifiers) {
    delete n.data();
    n = nullptr;
  }
}

void AddOnEditorFrame::postInitialize(TMemAPIBasic& server) {
  m_server = &server;
  // A selection outside 0 to 3 is pulled to the nearest unit: -1 gives 0 and 7 gives 3.
  m_unit = qBound(0, server.selectedEffectUnit(), 3);
  connect(&server, SIGNAL(effectLoaded()), this, SLOT(effectChanged()), Qt::UniqueConnection);
  deleteNotifiers();
  m_notifiers[0] = CSimpleNotifier::Create(server, this, QLatin1String(kTypeAddress), m_unit,
                                           SLOT(effectTypeChanged(int)));
  m_notifiers[1] = CSimpleNotifier::Create(server, this, QLatin1String(kUtilityAddress), m_unit,
                                           SLOT(effectUtilityChanged(int)));
  // This flag is kept per effect type, so the index is the editor's own type, not the unit.
  m_notifiers[2] = CSimpleNotifier::Create(server, this, QLatin1String(kAddOnAddress), m_ownType,
                                           SLOT(addOnEnableChanged(int)));
  ownPostInitialize();
}

AddOnEditorFrame::EUnitState AddOnEditorFrame::readUnitState() const {
  if (!m_server) return eUsable;
  // Only the low byte holds the type; a code beyond the table has no add-on
  // flag to read and is simply not this editor's type.
  const int type = m_server->getIndParam(kEffectElement, kTypeParam, m_unit) & 0xFF;
  // The bound is tested before the type serves as the index of the flag read below. A stored 320
  // masks to 64 and passes for an editor of type 64.
  if (type != m_ownType || type > kLastEffectType) return eWrongUnit;
  if (m_server->getIndParam(kAddOnElement, 0, type) == 0) return eWrongUnit;
  return m_server->getIndParam(kEffectElement, kUtilityParam, m_unit) != 0 ? eUsable : eGreyed;
}

void AddOnEditorFrame::effectChanged() {
  if (!m_server) return;
  if (!mainThreadRunning()) {
    EffectChangedEvent::post(this);
    return;
  }
  ++m_checkRuns;
  // A hidden editor counts the run but reads nothing, so m_lastState keeps its old value until
  // showEvent asks again.
  if (!isVisible()) return;
  const EUnitState state = readUnitState();
  m_lastState = state;
  // Greyed passes true and false here, wrong unit true and true, usable false and false; the last
  // flag alone separates closing from greying.
  NS_Utilities::hideShowWidgets(state != eUsable, this, state == eWrongUnit);
  if (state != eWrongUnit) afterEffectCheck(state);
}

void AddOnEditorFrame::effectTypeChanged(int) { effectChanged(); }
void AddOnEditorFrame::addOnEnableChanged(int) { effectChanged(); }
void AddOnEditorFrame::effectUtilityChanged(int) { effectChanged(); }

bool AddOnEditorFrame::event(QEvent* e) {
  if (EffectChangedEvent::is(e)) {
    effectChanged();
    return true;
  }
  return QWidget::event(e);
}

void AddOnEditorFrame::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (m_server) EffectChangedEvent::post(this);
}

void AddOnEditorFrame::showSignedLevel(CKnobBase* knob, CLabelDisplay* label, bool withUnit) {
  const bool formWired =
      QObject::disconnect(knob, SIGNAL(textualValueChange(QString)), label,
                          withUnit ? SLOT(setText(QString)) : SLOT(setTextNoUnit(QString)));
  // The disconnect stands outside the assertion because a release build drops Q_ASSERT's argument;
  // with the form's connection left in place, the label would also receive the text with its
  // blanks.
  Q_ASSERT(formWired);
  Q_UNUSED(formWired);
  QObject::connect(knob, &CKnobBase::textualValueChange, label, [label, withUnit](QString text) {
    static const QRegularExpression signBlanks(QStringLiteral("([+-]) +"));
    text.replace(signBlanks, QStringLiteral("\\1"));
    if (withUnit)
      label->setText(text);
    else
      label->setTextNoUnit(text);
  });
}
