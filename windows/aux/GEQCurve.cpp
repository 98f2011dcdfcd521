/*
 * Shows one graphic EQ unit at a time on a fixed-size form. The constructor builds the form and
 * init dresses it; the server comes in only with postInitialize, which stores it, creates the
 * notifiers and calls changeModule for the selected unit. From then on changeModule rebinds the
 * controls, rereads the limit type and refreshes the band labels, while link notifications arrive
 * at reloadGEQLinkState and update the link buttons for the unit chosen in module_popup. Slots
 * that need the server do nothing before it is stored.
 */
#include "windows/aux/GEQCurve.h"

#include "documents/UndoStore.h"
#include "model/ElementIds.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "server/Utilities.h"
#include "shell/Fonts.h"
#include "shell/Frame.h"
#include "windows/aux/GEQBands.h"

namespace {
const QColor kText(165, 207, 211);
const QColor kPopupBackground(49, 50, 119);
constexpr int kLinkType = 2, kLimitType = 35;
constexpr int kSelectedUnit = 6;  // of kBackupKeySelect

bool knownUnit(int unit) { return unit >= 0 && unit < GEQCurve::kUnits; }
}  // namespace

GEQCurve::GEQCurve(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  setupUi(this);
  setObjectName(QString::fromLatin1(name ? name : ""));
  // The form's sizes as pixels, whatever the screen's dpi.
  EditorFonts::setFormFonts(this);
  init();
}

GEQCurve::~GEQCurve() = default;

COnOffButton* GEQCurve::linkButton(int k) const {
  COnOffButton* const links[kUnits] = {link_01, link_02, link_03, link_04, link_05, link_06};
  return knownUnit(k) ? links[k] : nullptr;
}

QLabel* GEQCurve::bandLabel(int n) const {
  if (n < 1 || n > NS_GEQBands::kBands) return nullptr;
  // The number is padded to two digits to match the form's names: band 5 is looked up as
  // "bandLabel05".
  return findChild<QLabel*>(QStringLiteral("bandLabel%1").arg(n, 2, 10, QLatin1Char('0')));
}

void GEQCurve::showBandLabels() {
  for (int n = 1; n <= NS_GEQBands::kBands; ++n) {
    const QWidget* fader =
        findChild<QWidget*>(QStringLiteral("fader_%1").arg(n, 2, 10, QLatin1Char('0')));
    // isHidden tells the fader's own state, so this also works before the window is shown, when
    // isVisible would be false for every fader.
    if (QLabel* label = bandLabel(n)) label->setHidden(!fader || fader->isHidden());
  }
}

void GEQCurve::init() {
  setFixedSize(size());
  frame3->setPaletteBackgroundPixmap(
      NS_Utilities::loadPixmap(QStringLiteral(":/images/13300_GE_0.png")));
  GEQCurveWidget->setBackgroundPicture(
      NS_Utilities::loadPixmap(QStringLiteral(":/images/13303_GEgeq_1.png")));
  for (QLabel* label : findChildren<QLabel*>()) {
    QPalette p = label->palette();
    p.setBrush(QPalette::All, label->foregroundRole(), kText);
    label->setPalette(p);
  }
  QPalette popup = cPopup1_2->palette();
  popup.setBrush(QPalette::All, cPopup1_2->foregroundRole(), kText);
  popup.setBrush(QPalette::All, cPopup1_2->backgroundRole(), kPopupBackground);
  cPopup1_2->setPalette(popup);
  module_popup->setPalette(popup);
  for (int n = 1; n <= NS_GEQBands::kBands; ++n)
    if (QLabel* label = bandLabel(n))
      label->setText(QString::fromLatin1(NS_GEQBands::kBandTexts[n - 1]));
}

void GEQCurve::postInitialize(TMemAPIBasic& server) {
  if (!m_server) {
    // Stored before the changeModule call below, which returns at once without a server.
    m_server = &server;
    // Bound with the window by changeModule.
    CSimpleNotifier::Create(server, this, QStringLiteral("FEkGEQ/kGEQLimitType"), -1,
                            SLOT(changeLimitType(int)));
    const int units = server.getNumChannels(elem::kGEQ);
    // One notifier per unit, with the unit as two hex digits in the name: unit 0 gives
    // "00kGEQ/kGEQLinkType". All lead to the same slot, since a link change in one unit can alter
    // which buttons another shows.
    for (int i = 0; i < units; ++i)
      CSimpleNotifier::Create(server, this,
                              QStringLiteral("%1kGEQ/kGEQLinkType").arg(i, 2, 16, QLatin1Char('0')),
                              i, SLOT(reloadGEQLinkState()));
    // A selection the window does not know shows the first unit.
    int unit = server.getIndParam(elem::kBackupKeySelect, kSelectedUnit, 0, 0);
    // Without this, changeModule would refuse the number and leave the window unbound.
    if (!knownUnit(unit)) unit = 0;
    changeModule(unit);
    for (int k = 0; k < kUnits; ++k)
      connect(linkButton(k), &QAbstractButton::clicked, &server,
              static_cast<void (TMemAPIBasic::*)()>(&TMemAPIBasic::killUndo));
  }
  showBandLabels();
  cPopup1_2->confirmKind = 700;
}

void GEQCurve::changeModule(int unit) {
  if (!m_server || !knownUnit(unit)) return;
  m_server->assignServerChannel(this, unit);
  changeLimitType(m_server->getIndParam(elem::kGEQ, kLimitType, unit, 0));
  showBandLabels();
}

void GEQCurve::changeLimitType(int type) {
  leftGraphScale->setVisible(type == 3);
  rightGraphScale->setVisible(type == 3);
  // Any type other than 0 gives image 1, including types outside the list.
  emit faderBGChanged(type != 0 ? 1 : 0);
  emit limitTypeChanged(type);
  // A limit type the console does not list (values come unchecked from bulk
  // dumps) shows no fader scale rather than the previous one.
  if (type < 0 || type > 3) {
    // This comes after the signals, so -1 also replaces an image that a directly connected
    // receiver has just set.
    leftFaderScales->setCurrentImage(-1);
    rightFaderScales->setCurrentImage(-1);
  }
}

void GEQCurve::showHideGEQLinkButton(int unit) {
  // A unit the server does not have keeps its controls as the binding left them.
  if (!m_server || !knownUnit(unit) || unit >= m_server->getNumChannels(elem::kGEQ)) return;
  const int own = m_server->getIndParam(elem::kGEQ, kLinkType, unit, 0);
  int all = 0;
  for (int u = 0; u < kUnits; ++u) all |= m_server->getIndParam(elem::kGEQ, kLinkType, u, 0);
  // The loop's union includes this unit's own bits, so the XOR leaves the links that only other
  // units have. With own 000011 and another unit's 001100, all is 001111 and hidden is 001100:
  // buttons 2 and 3 disappear, the rest stay.
  const int hidden = (all & 0xFF) ^ own;
  for (int k = 0; k < kUnits; ++k) linkButton(k)->setHidden(hidden & (1 << k));
}

void GEQCurve::reloadGEQLinkState() {
  if (module_popup) showHideGEQLinkButton(module_popup->selection());
}

void GEQCurve::lockLinkMyself(int unit) {
  // All buttons are enabled first, to release the one locked for the previous unit; an unknown
  // unit therefore leaves none locked.
  for (int k = 0; k < kUnits; ++k) linkButton(k)->setDisabledUI(false);
  if (knownUnit(unit)) linkButton(unit)->setDisabledUI(true);
}

void GEQCurve::pushUndo() {
  if (!m_server) return;
  TMemProxy* const controls[2] = {limit_01, GEQCurveWidget};
  // The limit control and the curve go into one undo object, so both are saved together.
  m_server->pushUndoObject(TUndoStore::save4undo(controls, 2, 0), true, true, false);
}

void GEQCurve::doFlat() {
  if (GEQCurveWidget) GEQCurveWidget->reset2defaults(0);
}

void GEQCurve::doLibrary() {
  if (!m_server) return;
  m_server->editor_GEQLibrary_helper(-1);
}
