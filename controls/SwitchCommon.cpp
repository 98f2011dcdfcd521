/*
 * Free helpers that switch widgets call with their own button, proxy and flags, so no state is
 * kept here between calls. For on/off switches, bindKeys and unbindKeys open and close a binding,
 * showValue turns a model value into the checked state, and writeState turns a user's toggle back
 * into a value. The toggle helpers are plain integer arithmetic.
 */
#include "controls/SwitchCommon.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>

#include "controls/BoundControl.h"
#include "controls/SelectKey.h"
#include "server/MemAPIBasic.h"

namespace NS_OnOff {

QMouseEvent leftRelease(const QMouseEvent& e) {
  return QMouseEvent(QEvent::MouseButtonRelease, e.localPos(), e.windowPos(), e.screenPos(),
                     Qt::LeftButton, Qt::NoButton, e.modifiers());
}

void rebind(TMemProxy& proxy, CSelectKey* key, qint16& channel, TMemAPIBasic* server, int strip) {
  // Letting go comes first, while the proxy still has the server and channel it was connected
  // with.
  if (proxy.isConnected()) proxy.disconnectMemAPI();
  if (key) key->restoreChannel(channel);
  // The qualified call runs the base version directly, so an override that calls rebind is not
  // entered again.
  proxy.TMemProxy::assignServer(server, strip);
}

void bindKeys(QAbstractButton& button, TMemProxy& proxy, CSelectKey* selectKey, qint16& channel,
              const std::function<void(bool)>& showState) {
  NS_Bound::TGuard guard(proxy);
  if (selectKey) selectKey->bind(channel);
  NS_Bound::registerKey(proxy);
  if (button.palette().brush(button.backgroundRole()).texture().isNull())
    showState(button.isChecked());
}

void unbindKeys(TMemProxy& proxy, CSelectKey* key) {
  if (!proxy.isConnected() || !proxy.isBound()) return;
  NS_Bound::unregisterKey(proxy);
  if (key) key->unregisterKeys();
}

void showValue(QAbstractButton& button, TMemProxy& proxy, int value, int reference, bool inverted,
               int bitMask, bool notification) {
  const bool checked =
      NS_Bound::switchShowsOn(value, reference, inverted, bitMask, proxy.channel());
  if (notification) {
    NS_Bound::TGuard guard(proxy);
    button.setChecked(checked);
  } else {
    button.setChecked(checked);
  }
}

void writeState(TMemProxy& proxy, bool on, int onValue, bool inverted, int bitMask) {
  if (!NS_Bound::resolved(proxy)) return;
  // Only a masked switch reads the current value, because its new value is built from it.
  const int current = bitMask ? NS_Bound::readValue(proxy) : 0;
  NS_Bound::writeEditShown(
      proxy, NS_Bound::switchValue(on, onValue, inverted, bitMask, current, proxy.channel()));
}

void toggleSelectKey(CSelectKey* key, bool on, bool& pressedLook,
                     const std::function<void()>& refresh) {
  const bool wasPressed = pressedLook;
  // refresh is passed no state, so the flag must be down before it runs.
  pressedLook = false;
  if (key) key->toggled(on);
  refresh();
  pressedLook = wasPressed;
}

ELinkAnswer askLink(QAbstractButton& button, TMemAPIBasic* server,
                    const std::function<bool(const QString& title, const QString& text)>& ask) {
  const QString title = server ? server->componentName() : button.window()->windowTitle();
  const QString text = button.isChecked() ? QCoreApplication::translate("NS_OnOff", "Unlink GEQ?")
                                          : QCoreApplication::translate("NS_OnOff", "Link GEQ?");
  // The question is modal: a console command may close the window (and
  // delete the button) meanwhile.
  QPointer<QAbstractButton> self(&button);
  const bool yes = ask(title, text);
  if (!self) return eLinkGone;
  return yes ? eLinkYes : eLinkNo;
}

}  // namespace NS_OnOff

namespace NS_Toggle {

// With extent 40 and 3 frames the borders are 13 and 26: coordinate 13 gives region 1, and 5 gives
// 0, or 2 when vertical. The product is 64-bit so that a large extent cannot overflow it.
int switchRegion(int coordinate, int extent, int frames, bool vertical) {
  if (frames < 1) return 0;
  int region = 0;
  for (int k = 1; k < frames; ++k)
    if (coordinate >= qint64(k) * extent / frames) ++region;
  return vertical ? frames - 1 - region : region;
}

int clampOutState(int value, int outStateNum) { return qBound(0, value, qMax(1, outStateNum) - 1); }

// With 3 states, 1 gives 2, while 2 or more gives 0.
int nextOutState(int state, int outStateNum) {
  return state >= qMax(1, outStateNum) - 1 ? 0 : state + 1;
}

}  // namespace NS_Toggle
