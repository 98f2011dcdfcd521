/*
 * Lets the user pair or unpair two neighbouring channels. doPairingDialog() creates a notifier for
 * each side's pair flag and reads the flag of the channel it was given: a set flag leads to a
 * yes/no question and clears both sides, otherwise the dialog asks for a copy direction or a reset
 * before both flags are set. The dialog class writes nothing to the server itself; its buttons
 * store a choice that the caller reads after exec(). A completed change empties the undo history
 * at once and again after a delay.
 */
#include "shell/dialogs/SelectedEffectUnit.h"

#include <QCoreApplication>
#include "shell/MessageBox.h"
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtDebug>
#include <atomic>
#include <memory>

#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "shell/Fonts.h"

SelectedEffectUnit::SelectedEffectUnit(QWidget* parent, const char* name, bool modal,
                                       Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  // The form's 8 points shown as the editor windows and the setup dialogs
  // show them, raised to 10 pixels: one pixel a dot. Each dot is drawn as a
  // whole pixel; smoothed at 8 pixels (a dot smaller than a pixel) the round
  // dots came out dim grey on the dark dialog.
  EditorFonts::raiseWindowFonts(this);
  QFont crisp = font();
  crisp.setStyleStrategy(QFont::NoAntialias);
  setFont(crisp);
  setObjectName(QString::fromLatin1(name ? name : ""));
  setModal(modal);
}

SelectedEffectUnit::~SelectedEffectUnit() = default;

// Clears the stored server, so it has to run before postInitialize(), not after.
void SelectedEffectUnit::init() {
  setFont(EditorFonts::formFont(QStringLiteral("Orrery Dot Font 1"), 10));
  m_action = kNone;
  m_server = nullptr;
  setFixedSize(size());
}

void SelectedEffectUnit::postInitialize(TMemAPIBasic& server) { m_server = &server; }

// The choice is stored before accept(), which ends exec(); closing the dialog another way leaves
// m_action as it was.
void SelectedEffectUnit::setLeft2Right() {
  m_action = kLeft2Right;
  accept();
}

void SelectedEffectUnit::setRight2Left() {
  m_action = kRight2Left;
  accept();
}

void SelectedEffectUnit::setResetBoth() {
  m_action = kResetBoth;
  accept();
}

namespace NS_Pairing {

const char* const kPairAddress =
    "FEkInputPair/kPair;08FEkBusPair/kPair;0CFEkAUXPair/kPair;08FEkMatrixPair/kPair;"
    "02FEkStereoPair/kPair";

namespace {
std::atomic<int> g_undoSettleMs{250};
constexpr int kPairModeElement = 4;  // kScenePairMode / kPairMode
constexpr int kHorizontalNames = 50;
constexpr int kVerticalNames = 51;
constexpr int kPairedInputs = 32;
}  // namespace

int undoSettleMs() { return g_undoSettleMs.load(); }
// A negative delay becomes 0; the second clearing then waits only for the event loop to run again.
void setUndoSettleMs(int ms) { g_undoSettleMs.store(ms < 0 ? 0 : ms); }

// The range test comes first, so slots outside 0-31 give false without a server read.
bool verticalPairMode(const TMemAPIBasic& server, int slot) {
  // The console keeps one pair mode, for input channels 1-32.
  return slot >= 0 && slot < kPairedInputs && server.getIndParam(kPairModeElement, 0, 0) == 1;
}

QString slotName(const TMemAPIBasic& server, int slot, bool vertical) {
  QString text;
  QPixmap picture;
  // Both slots of a pair fall on the same side of the bound: 30 and 31 can use the vertical table,
  // 32 and 33 use the horizontal one.
  const int table = vertical && slot < kPairedInputs ? kVerticalNames : kHorizontalNames;
  server.getDisplayStringForValue(slot, table, text, picture, slot, 0);
  return text;
}

}  // namespace NS_Pairing

void doPairingDialog(TMemAPIBasic& server, int channel, QWidget* parent) {
  doPairingDialog(server, channel, parent, QString::fromLatin1(NS_Pairing::kPairAddress));
}

void doPairingDialog(TMemAPIBasic& server, int channel, QWidget* parent, const QString& address) {
  if (channel < 0 || channel > NS_Pairing::kLastSlot || !mainThreadRunning()) return;
  const bool vertical = NS_Pairing::verticalPairMode(server, channel);
  // Clearing the lowest bit gives the pair's even slot: 6 and 7 both give 6, so the names come in
  // the same order whichever channel was asked for.
  const int even = channel & ~1;
  const QString first = NS_Pairing::slotName(server, even, vertical);
  const QString second = NS_Pairing::slotName(server, even + 1, vertical);

  const QString title =
      server.componentName() + QCoreApplication::translate("TMemAPIBasic", " - Pairing...");
  const int partner = channel & 1 ? channel - 1 : channel + 1;
  // Entry 0 is the channel asked for and entry 1 its partner, not even and odd; the sides are
  // sorted out before the copy.
  std::unique_ptr<CSimpleNotifier> notifiers[2] = {
      std::unique_ptr<CSimpleNotifier>(
          CSimpleNotifier::Create(server, nullptr, address, channel, nullptr)),
      std::unique_ptr<CSimpleNotifier>(
          CSimpleNotifier::Create(server, nullptr, address, partner, nullptr))};
  const bool resolved = notifiers[0]->isBound();
  const bool paired = resolved && notifiers[0]->getValue() == 1;

  if (paired) {
    const QMessageBox::StandardButton answer = NS_Shell::messageBox(
        QMessageBox::Question, parent, title,
        QCoreApplication::translate("TMemAPIBasic", "Break Pair? (%1-%2)").arg(first, second),
        QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel, QMessageBox::Cancel,
        {{QMessageBox::Yes, QCoreApplication::translate("TMemAPIBasic", "Yes")},
         {QMessageBox::Cancel, QCoreApplication::translate("TMemAPIBasic", "No")}});
    // Leaving here also skips the undo clearing at the end.
    if (answer != QMessageBox::Yes) return;
    notifiers[0]->setValue(0);
    notifiers[1]->setValue(0);
  } else {
    // exec() runs an event loop in which the parent may be destroyed and the dialog with it. The
    // QPointer then reads null, and deleting null does nothing.
    QPointer<SelectedEffectUnit> dialog = new SelectedEffectUnit(parent, nullptr, false);
    dialog->postInitialize(server);
    dialog->setWindowTitle(title);
    dialog->left2right_button->setText(dialog->left2right_button->text().arg(first, second));
    dialog->right2left_button->setText(dialog->right2left_button->text().arg(first, second));
    const int result = dialog->exec();
    const int action = dialog ? dialog->actionKind() : 0;
    delete dialog;
    if (result != QDialog::Accepted || action == SelectedEffectUnit::kNone) return;
    // Both channels must be found in one element; otherwise nothing is paired.
    const bool bothResolved = resolved && notifiers[1]->isBound() &&
                              notifiers[0]->elementNumber() == notifiers[1]->elementNumber();
    if (!bothResolved) {
      qWarning("Pairing: channel %d and %d are not a pair of one element; nothing changed", channel,
               partner);
      return;
    }
    // With channel 7, entry 0 is the odd side and entry 1 the even one; right to left then makes 7
    // the source and 6 the destination.
    CSimpleNotifier* evenSide = notifiers[channel & 1 ? 1 : 0].get();
    CSimpleNotifier* oddSide = notifiers[channel & 1 ? 0 : 1].get();
    // kResetBoth takes the same direction as left to right and differs only in the last argument
    // of pairCopy().
    const bool rightToLeft = action == SelectedEffectUnit::kRight2Left;
    const int source = (rightToLeft ? oddSide : evenSide)->channel();
    const int destination = (rightToLeft ? evenSide : oddSide)->channel();
    server.pairCopy(unsigned(notifiers[0]->elementNumber()), unsigned(source),
                    unsigned(destination), action == SelectedEffectUnit::kResetBoth ? 1 : 0);
    notifiers[0]->setValue(1);
    notifiers[1]->setValue(1);
  }
  // Empty the undo history now and once more when the console's answers to
  // the pair writes have arrived, without blocking the GUI thread.
  server.killUndo();
  QPointer<TMemAPIBasic> guarded(&server);
  // This function returns before the timer fires. With the server as context object, Qt drops the
  // call if the server is destroyed first.
  QTimer::singleShot(NS_Pairing::undoSettleMs(), &server, [guarded] {
    if (guarded) guarded->killUndo();
  });
}
