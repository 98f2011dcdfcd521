#pragma once
// What every bound control shares: the course of its process operation
// (resolution check, hand-over to the GUI thread, the copy, paste and reset
// operations), the guarded write of an edit, observer keys and the value text.
// Controls call these helpers from their own process, connect and
// value-change bodies, so the curve displays and meters can reuse them.
#include <QPixmap>
#include <QString>

#include "server/MemProxy.h"

class QAbstractButton;
class QObject;
class QTimer;
class QWidget;
class TMemAPIBasic;

// Global element numbers and parameters the controls address directly.
namespace NS_ControlAddress {
enum : int {
  kPairModeElement = 4,             // kScenePairMode, parameter 0 kPairMode, channel 0
  kSurroundModeElement = 19,        // kSceneSurroundMode, parameter 0 kSurroundMode, channel 0
  kSetupRemoteElement = 150,        // kSetupRemote, parameter 0, channel = remote layer 0-3
  kSurroundBusAssignElement = 219,  // kSetupSurrBusAssign: parameter = layout, channel = bus
  kKeySelectElement = 266           // kBackupKeySelect, channel 0
};
enum : int {
  kKeySelectLayer = 23,
  kKeySelectSelCh = 24,
  kKeySelectSelRmt1 = 25,
  kKeySelectSelStereo = 33,
  kKeySelectSelStIn1 = 38
};
}  // namespace NS_ControlAddress

namespace NS_Bound {

// Raises the re-entrancy guard of a binding for its own lifetime.
class TGuard {
 public:
  explicit TGuard(TMemProxy& proxy) : m_proxy(proxy) { m_proxy.raiseBusy(); }
  ~TGuard() { m_proxy.lowerBusy(); }
  TGuard(const TGuard&) = delete;
  TGuard& operator=(const TGuard&) = delete;

 private:
  TMemProxy& m_proxy;
};

// Connected, with a server and an element, parameter and channel all resolved.
bool resolved(const TMemProxy& proxy);

// The first steps of every process operation: false when the caller must
// return at once, because the call came off the GUI thread (then one observer
// event for the control has been posted) or the binding is unresolved.
bool enterProcess(TMemProxy& proxy);

// How operation 4 (reset to the alternate default) acts on a control.
enum EAltPolicy {
  eAltOrDefault,   // the alternate default where the server has one, else the default
  eAltKeepsValue,  // the current value stays (the edit path then changes nothing)
  eAltIgnored      // the operation is not offered: nothing happens
};

// What the caller does with the value after applyOperation.
enum EOutcome {
  eShow,  // operation 0: show the value without writing it
  eEdit,  // operations 1, 2 and 4: set the value through the ordinary edit path
  eStop   // copy written, or an operation the control ignores
};

// The parameter the proxy is bound to, unless param says otherwise.
inline int boundParam(const TMemProxy& proxy, int param) {
  return param >= 0 ? param : proxy.parameter();
}

// The model value of the proxy's parameter (param when not negative) on its channel.
int readValue(const TMemProxy& proxy, int param = -1);
int readMinimum(const TMemProxy& proxy, int param = -1);
int readMaximum(const TMemProxy& proxy, int param = -1);

// Applies a process operation to value, the parameter's current model value
// on entry. Copy writes the record and stops; paste takes the value of a
// complete record of the same kind, element and parameter and keeps the
// current value otherwise; defaults come from the server.
EOutcome applyOperation(TMemProxy& proxy, const UINT8* data, int operation, int& value,
                        EAltPolicy alt = eAltOrDefault, int param = -1);

// Writes value as a user edit (every notify flag, marked for sending) when the
// guard is down and the binding resolved; true when a write was made.
bool writeEdit(TMemProxy& proxy, int value, int param = -1, int channel = -1);

// The value an on/off switch writes: its on value or 0, swapped by inverted
// logic. A switch on link bits (bitMask) sets or clears them in the current
// value instead, and a channel always stays linked with itself (its own bit,
// by channel, stays set).
int switchValue(bool on, int onValue, bool inverted, int bitMask, int current, int channel);
// Whether an on/off switch shows on for a model value: value equals the
// reference (its on value, or a select key's own channel), swapped by inverted
// logic; on link bits, any of them set or the mask being the channel's own bit.
bool switchShowsOn(int value, int reference, bool inverted, int bitMask, int channel);

// writeEdit for the switches (buttons, toggles, radio buttons), whose look
// changes before the write: when the model then holds another value than the
// one written (a link rule refused or rewrote the write), the control shows
// the model's value again through its own process operation. True when a
// write was made.
bool writeEditShown(TMemProxy& proxy, int value, int param = -1, int channel = -1);

// The same for a button of an exclusive set (its button group or its
// auto-exclusive siblings): a refused write re-shows the whole set, so the
// button that was checked before is checked again and the clicked one is not.
bool writeEditShownInSet(QAbstractButton& button, TMemProxy& proxy, int value);

// Registers or unregisters the observer key of (param, channel) of the
// proxy's element; delivery off the GUI thread is always coalesced there.
void registerKey(TMemProxy& proxy, int param = -1, int channel = -1);
void unregisterKey(TMemProxy& proxy, int param = -1, int channel = -1);

// The absolute channel of the binding: channel + channel base.
inline int absoluteChannel(const TMemProxy& proxy) {
  return int(proxy.channel()) + int(proxy.rangeBase());
}

// The server's value text for value; picture is filled instead for tables
// that show pictures. False without a server.
bool valueText(const TMemProxy& proxy, int tableId, int value, unsigned flags, QString& text,
               QPixmap& picture);

// Draws the texture of the parent's background brush at the widget's place,
// so the parent's background shows through; false when there is none.
bool drawParentBackground(QWidget* widget, class QPainter& painter);

// Installs picture as the widget's background brush in every colour group.
void installBackground(QWidget* widget, const QPixmap& picture);

// Loads every name with NS_Utilities::loadPixmap and the prefix (the default
// folder when empty); names that do not load give null pictures.
QList<QPixmap> loadPictures(const QStringList& names, const QString& prefix = QString());

// The value keys of the sliders: Home and End go to the ends of the range,
// Up and Down step a line and Page Up and Page Down a page, through the
// control's own step slots (pageUp and pageDown). False for any other key.
template <class TSlider>
bool stepByKey(TSlider& slider, int key, void (TSlider::*pageUp)(), void (TSlider::*pageDown)()) {
  switch (key) {
    case Qt::Key_Home:
      slider.setValue(slider.minimum());
      return true;
    case Qt::Key_End:
      slider.setValue(slider.maximum());
      return true;
    case Qt::Key_Up:
      slider.addLine();
      return true;
    case Qt::Key_Down:
      slider.subtractLine();
      return true;
    case Qt::Key_PageUp:
      (slider.*pageUp)();
      return true;
    case Qt::Key_PageDown:
      (slider.*pageDown)();
      return true;
    default:
      return false;
  }
}

// A time step on a value in samples at rate (kHz): the value's time in
// tenths of a millisecond, rounded, moved by steps and brought back to
// samples in result. False when the rate is below 0.1 kHz.
bool sampleStep(qint64 value, double rate, qint64 steps, qint64& result);

}  // namespace NS_Bound

// The server's blink phase, the bool blinking buttons read to choose between
// their on and off pictures. The server flips it at every tick of its shared
// blink timer, before the buttons connected to that timer repaint.
// blinkTimer returns that timer, made on first use (null while the server
// terminates).
namespace NS_Blink {
QTimer* blinkTimer(TMemAPIBasic* server);
bool blinkPhase(TMemAPIBasic* server);
}  // namespace NS_Blink
