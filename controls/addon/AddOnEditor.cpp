/*
 * Keeps an editor window in step with the effect unit it was opened for. postInitializeStandard
 * has to run first: it stores the server and makes the connections, which all lead to
 * effectChanged. That method reads the current values afresh instead of using the notifiers'
 * arguments, and lets hideShowWidgets act on them. Calls from another thread, and the showing of
 * the window, go through a posted event that event() turns into the same call.
 */
#include "controls/addon/AddOnEditor.h"

#include <QCoreApplication>
#include <QAbstractSlider>
#include <QBitmap>
#include <QEvent>
#include <QImage>
#include <QPixmap>

#include "binding/WidgetUtilities.h"
#include "controls/strip/EditSlider.h"
#include "controls/strip/SurroundPanel2.h"
#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "shell/EffectChangedEvent.h"

namespace {
enum : int {
  kEffectElement = 87,
  kEffectTypeParam = 49,
  kEffectUtilityParam = 53,
  kAddOnEnableElement = 346
};
}  // namespace

void maskKeyColour(QPixmap& picture, int x, int y) {
  if (picture.isNull()) return;
  const QImage image = picture.toImage();
  QColor key(Qt::black);
  if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) key = image.pixelColor(x, y);
  // Only exact matches go: with a black key, a pixel of (1, 0, 0) stays visible.
  picture.setMask(picture.createMaskFromColor(key, Qt::MaskInColor));
}

CAddOnEditor::CAddOnEditor(int ownType, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_ownType(ownType) {}

CAddOnEditor::~CAddOnEditor() = default;

// QObject::property is not virtual, so this one answers only calls made through the editor's own
// type.
QVariant CAddOnEditor::property(const char* name) const {
  if (name && qstrcmp(name, "effectUnitId") == 0) return QVariant(m_unit);
  return QObject::property(name);
}

bool CAddOnEditor::postInitializeStandard(TMemAPIBasic& server) {
  // A second call with the same server must not connect again, or each change would run
  // effectChanged twice; false also keeps a derived editor from adding its notifiers again.
  if (&server == m_server) return false;
  m_server = &server;
  clearReentryGuard();
  // Direct: an emission on another thread reaches effectChanged there, which
  // then posts the refresh event to the window.
  connect(&server, SIGNAL(effectLoaded()), this, SLOT(effectChanged()), Qt::DirectConnection);
  // Has to precede the notifiers, which are created for this unit; before it m_unit is still -1.
  m_unit = server.selectedEffectUnit();
  CSimpleNotifier::Create(server, this, QStringLiteral("FEkEffect/kEffectType"), m_unit,
                          SLOT(effectTypeChanged(int)));
  CSimpleNotifier::Create(server, this, QStringLiteral("FEkEffect/kEffectUtility"), m_unit,
                          SLOT(effectUtilityChanged(int)));
  // The enable flag is indexed by effect type, not by unit, just as effectChanged reads it.
  CSimpleNotifier::Create(server, this, QStringLiteral("FEkEffectAddOnEnable/kAddOnEnable"),
                          m_ownType, SLOT(addOnEnableChanged(int)));
  return true;
}

void CAddOnEditor::effectTypeChanged(int) { effectChanged(); }
void CAddOnEditor::addOnEnableChanged(int) { effectChanged(); }
void CAddOnEditor::effectUtilityChanged(int) { effectChanged(); }

void CAddOnEditor::effectChanged() {
  if (!m_server) return;
  // Widgets may be touched only on the GUI thread.
  if (!mainThreadRunning()) {
    EffectChangedEvent::post(this);
    return;
  }
  if (!isVisible()) return;
  // Only the low byte is the type: 0x0130 counts as 0x30.
  const int type = m_server->getIndParam(kEffectElement, kEffectTypeParam, m_unit) & 0xFF;
  const int enable = m_server->getIndParam(kAddOnEnableElement, 0, type);
  const int utility = m_server->getIndParam(kEffectElement, kEffectUtilityParam, m_unit);
  const bool wrong = type != m_ownType || enable == 0;
  // The last argument separates closing from greying: own type, enabled and utility 0 gives (true,
  // this, false), while a foreign type gives (true, this, true).
  NS_Utilities::hideShowWidgets(wrong || utility == 0, this, wrong);
}

bool CAddOnEditor::event(QEvent* e) {
  if (EffectChangedEvent::is(e)) {
    effectChanged();
    return true;
  }
  return QWidget::event(e);
}

void CAddOnEditor::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Posted: the check may close the window, which is still being shown.
  if (m_server) EffectChangedEvent::post(this);
}

void CAddOnEditor::showSurroundMode(CSurroundPanel2* panel, QWidget* link, QWidget* rearDial,
                                    QWidget* rearEdit) {
  if (!server()) return;
  const int mode = server()->getIndParam(19, 0, 0, 0);
  // The panel gets every value, even one outside 0 to 3 that leaves the three controls alone.
  panel->changeSurroundMode(mode);
  if (mode < 0 || mode > 3) return;
  for (QWidget* w : {link, rearDial, rearEdit}) w->setVisible(mode == 3);
}

void CAddOnEditor::followSurroundMode(TMemAPIBasic& server, const char* slot) {
  CSimpleNotifier::Create(server, this, QStringLiteral("00kSceneSurroundMode/kSurroundMode"), 0,
                          slot);
  // Makes 24 notifiers, 8 buses by 3 layouts, with names such as
  // "02kSetupSurrBusAssign/kSurr51BusAssign" for i = 2.
  for (int i = 0; i < 8; ++i)
    for (const char* layout : {"kSurr31BusAssign", "kSurr51BusAssign", "kSurr61BusAssign"})
      CSimpleNotifier::Create(server, this,
                              QString::asprintf("%02X", i) +
                                  QStringLiteral("kSetupSurrBusAssign/") + QLatin1String(layout),
                              0, slot);
}

void CAddOnEditor::tintFieldTexts(bool otherSliders) {
  // Searches nested children too, but finds only sliders that exist by now, so the form must be
  // built first.
  for (QAbstractSlider* slider : findChildren<QAbstractSlider*>()) {
    auto* field = qobject_cast<CEditSlider*>(slider);
    if (!field && !otherSliders) continue;
    QPalette pal = slider->palette();
    // All colour groups are set, so the text keeps its tint when the window is inactive or the
    // field disabled.
    for (int g = 0; g < QPalette::NColorGroups; ++g)
      pal.setBrush(QPalette::ColorGroup(g), QPalette::WindowText, QColor(174, 199, 255));
    // QWidget::setPalette is not virtual: an edit field's own one also
    // repaints its shown text.
    if (field)
      field->setPalette(pal);
    else
      slider->setPalette(pal);
  }
}
