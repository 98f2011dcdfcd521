#include "windows/addons/VeQ.h"

#include <QPainter>
#include <QPalette>
#include <QTimer>

#include "documents/UndoStore.h"
#include "server/MemAPIBasic.h"
#include "shell/WindowSeam.h"
#include "shell/Fonts.h"
#include "shell/windows/PersistValues.h"

namespace {
int g_flatRepeatMs = VeQ::kFlatRepeatMs;
// The name of the frame's grey cover (a direct child of the editor).
const char* const kCoverName = "1976_disabled_widget_name_1965";
// The rows of the bar's handle plate.
const int kHandleTop = 3, kHandleRows = 13;

}  // namespace

void VeQ::setFlatRepeatForTesting(int ms) { g_flatRepeatMs = ms > 0 ? ms : kFlatRepeatMs; }

int VeQ::flatRepeatMs() { return g_flatRepeatMs; }

VeQ::VeQ(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : AddOnEditorFrame(kOwnType, parent, flags) {
  setupUi(this);
  setObjectName(name ? QString::fromLatin1(name) : QString());
  init();
}

void VeQ::init() {
  clearServer();
  m_moved = true;
  setStaysOnTopAlone();
  setAttribute(Qt::WA_StaticContents);
  backGround->setPaletteBackgroundPixmap(QPixmap(QStringLiteral(":/images/EQBack.png")));
  // Every value text, however deep it sits, light on the panel's blue. The
  // texts are 8 pixels high: the dot font at the window's raised size (one
  // pixel a dot, ten an em) shows its seven rows of digits and capitals whole.
  QFont grid = font();
  EditorFonts::setFormSize(grid, kTextPoints);
  for (CLabelDisplay* label : findChildren<CLabelDisplay*>()) {
    label->setFont(grid);
    QPalette pal = label->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      pal.setColor(g, QPalette::WindowText, QColor(236, 236, 236));
      pal.setColor(g, QPalette::Text, QColor(236, 236, 236));
      pal.setColor(g, QPalette::Window, QColor(59, 80, 94));
    }
    label->setPalette(pal);
    label->setAutoFillBackground(true);
  }
  // The level knobs' texts reach their labels without the blank after the sign.
  const std::pair<CDial*, CLabelDisplay*> levels[] = {
      {volumeDialG1, G1Label},   {volumeDialG2, G2Label},   {volumeDialG3, G3Label},
      {volumeDialG4, G4Label},   {volumeDialG5, G5Label},   {volumeDialG6, G6Label},
      {volumeDialL, volInLabel}, {volumeDialR, volOutLabel}};
  for (const auto& [dial, label] : levels) showSignedLevel(dial, label, true);
  if (m_openBar.isNull()) m_openBar = closeBarLabel->pixmap(Qt::ReturnByValue);
  m_heights[0] = height();
  m_heights[1] = height() - kFoldHeight;
  m_currentHeight = m_heights[0];
  m_barClosed = false;
  showBarHandle();
  setFixedSize(width(), m_currentHeight);
  for (CToggleControl* t : {typeToggle, driveCleanToggle, sw1Toggle, sw2Toggle, sw3Toggle,
                            sw4Toggle, sw5Toggle, sw6Toggle})
    t->setState(false);
}

void VeQ::ownPostInitialize() {
  VEQGraphBG->update();
  // A filter type the knob already held when it was bound sent no change:
  // the outer bands start from the types the unit holds.
  handleChageLowFilterType(volumeDialLC->value());
  VEQGraphBG->setG1Status(volumeDialLC->value());
  handleChangeHighFilterType(volumeDialHC->value());
  VEQGraphBG->setG6Status(volumeDialHC->value());
}

void VeQ::afterEffectCheck(EUnitState) {
  // The right type (greyed or not): the graph binds to the unit the first
  // time; the frame's pass showed every direct child, so the zoom buttons
  // follow the bar again, and the window keeps the height of its bar.
  if (server()) VEQGraphBG->InitialiseEffect(*server());
  translateControls();
  applyHeight();
}

void VeQ::translateControls() {
  if (!m_moved) {
    const int shift = m_barClosed ? -kFoldHeight : kFoldHeight;
    closeBarLabel->move(closeBarLabel->x(), closeBarLabel->y() + shift);
    backGround->setFixedHeight(backGround->height() + shift);
  }
  const bool graphShown = !m_barClosed;
  VEQGraphBG->setVisible(graphShown);
  // Under the grey cover the zoom buttons stay hidden like every other
  // control of the editor.
  const bool greyed = lastState() == eGreyed;
  zoomOutButton->setVisible(graphShown && !greyed);
  zoomInButton->setVisible(graphShown && !greyed);
  m_moved = true;
}

void VeQ::applyHeight() {
  m_currentHeight = m_heights[m_barClosed ? 1 : 0];
  setFixedSize(width(), m_currentHeight);
  // A grey cover keeps covering the whole window.
  if (QWidget* cover = findChild<QWidget*>(QLatin1String(kCoverName)))
    cover->resize(width(), m_currentHeight);
  // The shell fixed the sub-window to the editor's size: it follows.
  resizeSubWindow(this);
}

void VeQ::applyBarStatus() {
  m_moved = false;
  translateControls();
  showBarHandle();
  applyHeight();
}

void VeQ::showBarHandle() {
  if (m_openBar.isNull()) return;
  if (!m_barClosed) {
    closeBarLabel->setPixmap(m_openBar);
    return;
  }
  QImage bar = m_openBar.toImage();
  const QRect spot = closeBarLabel->hotSpot().adjusted(1, 1, -1, -1);
  const QRect handle = QRect(spot.left(), kHandleTop, spot.width(), kHandleRows) & bar.rect();
  const QImage turned = bar.copy(handle).mirrored(false, true);
  QPainter p(&bar);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(handle.topLeft(), turned);
  p.end();
  closeBarLabel->setPixmap(QPixmap::fromImage(bar));
}

void VeQ::handleCloseBar() {
  m_barClosed = !m_barClosed;
  applyBarStatus();
}

void VeQ::setBarStatus(bool closed) {
  if (closed == m_barClosed) return;
  m_barClosed = closed;
  applyBarStatus();
}

void VeQ::outerBandType(int type, CDial* gain, CLabelDisplay* label) {
  if (type <= 1) {
    gain->setEnabled(false);
    label->setEnabled(false);
    label->hide();
    return;
  }
  gain->setEnabled(true);
  label->setEnabled(true);
  label->show();
  // The text the knob sent while its label was hidden is shown afresh.
  const QString text = label->text();
  label->setText(QString());
  label->setText(text);
}

void VeQ::handleChageLowFilterType(int type) { outerBandType(type, volumeDialG1, G1Label); }

void VeQ::handleChangeHighFilterType(int type) { outerBandType(type, volumeDialG6, G6Label); }

void VeQ::startFlatSeq() {
  if (TMemAPIBasic* s = server()) {
    // One step for the whole sequence: the graph holds the bands' frequencies
    // and gains, the others their own parameter - all 27 of the EQ.
    TMemProxy* const objects[16] = {volumeDialLC, volumeDialQ1, volumeDialQ2, volumeDialQ3,
                                    volumeDialQ4, volumeDialHC, sw1Toggle,    sw2Toggle,
                                    sw3Toggle,    sw4Toggle,    sw5Toggle,    sw6Toggle,
                                    volumeDialL,  volumeDialR,  typeToggle,   VEQGraphBG};
    s->pushUndoObject(TUndoStore::save4undo(objects, 16, 0), true, true, false);
  }
  setFlatTimer();
  VEQGraphBG->doFlat();
}

void VeQ::setFlatTimer() {
  if (!m_flatTimer) {
    m_flatTimer = new QTimer(this);
    connect(m_flatTimer, SIGNAL(timeout()), VEQGraphBG, SLOT(doDefault()));
  }
  if (!m_flatTimer->isActive()) m_flatTimer->start(g_flatRepeatMs);
}

void VeQ::resetFlatTimer() {
  if (m_flatTimer) m_flatTimer->stop();
}

void VeqHelper::ppd_save(QVariant& value) { value = barStatus(); }

void VeqHelper::ppd_load(const QVariant& value) {
  setBarStatus(NS_PersistValues::checkedBool(value));
}
