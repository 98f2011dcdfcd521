#pragma once
// The channel pairing conversation: how two neighbouring console channels
// are made equal before they are paired (first to second, second to first or
// both reset), or whether an existing pair is broken. The dialog class only
// offers the three choices; doPairingDialog runs the conversation.
#include <QDialog>

#include "ui_SelectedEffectUnit.h"

class TMemAPIBasic;

class SelectedEffectUnit : public QDialog, public Ui::SelectedEffectUnit {
  Q_OBJECT
 public:
  enum EAction { kNone = 0, kLeft2Right = 1, kRight2Left = 2, kResetBoth = 3 };

  SelectedEffectUnit(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                     Qt::WindowFlags flags = Qt::WindowFlags());
  ~SelectedEffectUnit() override;

  // Sets the dot font at 10 points, clears the action and the server and
  // fixes the size; the pairing conversation keeps the form's font and size.
  void init();
  // The chosen action; meaningful once the dialog was accepted.
  int actionKind() const { return m_action; }

 public slots:
  virtual void postInitialize(TMemAPIBasic& server);
  virtual void setLeft2Right();
  virtual void setRight2Left();
  virtual void setResetBoth();

 private:
  TMemAPIBasic* m_server = nullptr;
  qint32 m_action = kNone;
};

namespace NS_Pairing {

// The pair parameter of every channel kind, one channel each.
extern const char* const kPairAddress;
// Slots 0-73 (the editor's serial channel numbers) can be paired.
enum { kLastSlot = 73 };
// After a pair is made or broken the undo history is emptied at once and
// once more this long afterwards, when the console's answers have arrived.
int undoSettleMs();
void setUndoSettleMs(int ms);

// The display name of a slot: table 51 for the input channels 1-32 in
// vertical pair mode, table 50 otherwise.
QString slotName(const TMemAPIBasic& server, int slot, bool vertical);
// Whether input channels 1-32 are paired vertically.
bool verticalPairMode(const TMemAPIBasic& server, int slot);

}  // namespace NS_Pairing

// Asks how the channel `channel` and its partner are paired, or whether
// their pair is broken, and applies the answer (GUI thread only; other
// threads and slots outside 0-73 are ignored). The dialogs run modally.
void doPairingDialog(TMemAPIBasic& server, int channel, QWidget* parent);
// The same with another pair address (one channel per slot); a slot whose
// pair is not found in one element of it is offered but never paired.
void doPairingDialog(TMemAPIBasic& server, int channel, QWidget* parent, const QString& address);
