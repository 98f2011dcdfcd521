#pragma once
// What the switches of both control families share. NS_OnOff serves the
// picture button and the image-strip on/off button: binding with an
// optional select key, showing and writing the switch value, the link
// question and the release that completes a click made on the press.
// NS_Toggle serves the picture toggle and the image-strip toggle: the
// switch region under the mouse and the stepping of out states.
#include <QMouseEvent>
#include <QString>
#include <functional>

class CSelectKey;
class QAbstractButton;
class TMemAPIBasic;
class TMemProxy;

namespace NS_OnOff {

// A left-button release at the place of e: a switch acting on the press
// completes its click at once.
QMouseEvent leftRelease(const QMouseEvent& e);

// assignServer of a switch: a connected binding is let go, a select key's own
// channel comes back into channel, then the proxy binds to server and strip.
void rebind(TMemProxy& proxy, CSelectKey* key, qint16& channel, TMemAPIBasic* server, int strip);

// The binding part of connectMemAPI, for a resolved proxy and under its
// guard: a select key (null outside select mode) binds its channel, the
// proxy's own key is registered, and a button without a background picture
// yet shows its state once through showState.
void bindKeys(QAbstractButton& button, TMemProxy& proxy, CSelectKey* selectKey, qint16& channel,
              const std::function<void(bool)>& showState);

// The keys bindKeys registered are let go (the caller clears its connected
// flag).
void unbindKeys(TMemProxy& proxy, CSelectKey* key);

// Checks the button when value shows on (NS_Bound::switchShowsOn against
// reference); a notification is shown under the guard, so the toggle does
// not write the value back.
void showValue(QAbstractButton& button, TMemProxy& proxy, int value, int reference, bool inverted,
               int bitMask, bool notification);

// Writes the value of a switch turned on or off by the user (on link bits,
// from the current value); nothing while the binding is unresolved.
void writeState(TMemProxy& proxy, bool on, int onValue, bool inverted, int bitMask);

// A select key toggled: the key acts and refresh draws the unpressed look;
// the pressed look is kept for the release.
void toggleSelectKey(CSelectKey* key, bool on, bool& pressedLook,
                     const std::function<void()>& refresh);

// The answer of the link question.
enum ELinkAnswer {
  eLinkGone,  // the button was deleted while the question was open
  eLinkYes,
  eLinkNo
};
// The question before a link button changes its link ("Unlink GEQ?" while
// checked, "Link GEQ?" otherwise), titled with the server's component name,
// else the window's title; ask puts it and answers Yes with true.
ELinkAnswer askLink(QAbstractButton& button, TMemAPIBasic* server,
                    const std::function<bool(const QString& title, const QString& text)>& ask);

}  // namespace NS_OnOff

namespace NS_Toggle {

// The region of a coordinate on a switch of frames equal parts along
// extent (0 below the first border, frames - 1 past the last); a vertical
// switch counts from the bottom. 0 without frames.
int switchRegion(int coordinate, int extent, int frames, bool vertical);

// The out state of value among outStateNum states (fewer than one count as
// one), and the state after state, wrapping to 0 after the last.
int clampOutState(int value, int outStateNum);
int nextOutState(int state, int outStateNum);

}  // namespace NS_Toggle
