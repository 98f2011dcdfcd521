/*
 * Holds the steps that bound controls share between the server's parameters and their own display.
 * A control's process calls enterProcess, readValue and applyOperation in that order, then shows
 * the value, edits it or stops, as the outcome says. Edits go out through writeEdit, which checks
 * the binding itself. The read helpers and applyOperation use the server pointer unchecked, so
 * enterProcess or resolved must have succeeded first.
 */
#include "controls/BoundControl.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDataStream>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/ParamInfo.h"
#include "server/Utilities.h"

namespace NS_Bound {

namespace {
// The data of a copy or paste is a QDataStream passed as a byte pointer; handing in plain bytes
// here would be undefined behaviour.
QDataStream* streamOf(const UINT8* data) {
  return reinterpret_cast<QDataStream*>(const_cast<UINT8*>(data));
}
unsigned elementOf(const TMemProxy& p) { return unsigned(p.elementNumber()); }
}  // namespace

bool resolved(const TMemProxy& proxy) { return proxy.isConnected() && proxy.isBound(); }

bool enterProcess(TMemProxy& proxy) {
  // The thread first: off the GUI thread the binding, which the GUI thread
  // rewrites, is not read; the server delivers one event for the control there.
  if (!mainThreadRunning()) {
    if (TMemAPIBasic* server = proxy.server()) server->postObserverEvent(&proxy);
    return false;
  }
  return resolved(proxy);
}

int readValue(const TMemProxy& proxy, int param) {
  return proxy.server()->getIndParam(elementOf(proxy), unsigned(boundParam(proxy, param)),
                                     proxy.channel());
}

int readMinimum(const TMemProxy& proxy, int param) {
  return proxy.server()->getIndParamMin(elementOf(proxy), unsigned(boundParam(proxy, param)),
                                        proxy.channel());
}

int readMaximum(const TMemProxy& proxy, int param) {
  return proxy.server()->getIndParamMax(elementOf(proxy), unsigned(boundParam(proxy, param)),
                                        proxy.channel());
}

// On entry value must hold the current value: copy writes it out, and a paste that does not match
// returns it unchanged as an edit. With eShow the caller displays it, with eEdit it sets it as a
// user's change, with eStop it does nothing.
EOutcome applyOperation(TMemProxy& proxy, const UINT8* data, int operation, int& value,
                        EAltPolicy alt, int param) {
  TMemAPIBasic* server = proxy.server();
  const unsigned e = elementOf(proxy);
  const int p = boundParam(proxy, param);
  switch (operation) {
    case eProcessChanged:
      return eShow;
    case eProcessDefault:
      value = server->getIndParamDefault(e, unsigned(p), proxy.channel());
      return eEdit;
    case eProcessPaste:
      if (data) {
        QDataStream* s = streamOf(data);
        s->setVersion(6);
        TParamInfoReader record(s);
        // A record cut short or of another kind, element or parameter keeps the value.
        if (s->status() == QDataStream::Ok && record.kind == proxy.kind() &&
            record.identicalElements(proxy.element(), p))
          value = record.value;
      }
      return eEdit;
    case eProcessCopy:
      if (data) {
        QDataStream* s = streamOf(data);
        // The same stream version as in the paste branch, so that a copied record is read back in
        // the layout it was written in.
        s->setVersion(6);
        TParamInfoWriter(proxy, value, s, p);
      }
      return eStop;
    case eProcessAltDefault:
      // Three policies: eAltIgnored stops, eAltOrDefault takes the alternative default or else the
      // normal one, and the remaining policy returns the value as it came in.
      if (alt == eAltIgnored) return eStop;
      if (alt == eAltOrDefault) {
        int v = 0;
        value = server->getIndParamAltDefault(e, unsigned(p), proxy.channel(), &v)
                    ? v
                    : server->getIndParamDefault(e, unsigned(p), proxy.channel());
      }
      return eEdit;
    default:
      return eStop;
  }
}

// The busy test keeps a value that is just being shown from going back to the server as an edit. A
// negative channel means the proxy's own; false means nothing was written.
bool writeEdit(TMemProxy& proxy, int value, int param, int channel) {
  if (proxy.busy() != 0 || !resolved(proxy)) return false;
  TMemAPIBasic* server = proxy.server();
  server->setIndParam(proxy.elementNumber(), boundParam(proxy, param),
                      channel >= 0 ? channel : proxy.channel(), value, server->dirtyAllFlags(),
                      ePostSend);
  return true;
}

namespace {
// The model value at the place writeEdit wrote.
int heldValue(const TMemProxy& proxy, int param, int channel) {
  return proxy.server()->getIndParam(elementOf(proxy), unsigned(boundParam(proxy, param)),
                                     channel >= 0 ? channel : proxy.channel());
}

// The other buttons of button's exclusive set.
QList<QAbstractButton*> setPeers(QAbstractButton& button) {
  QList<QAbstractButton*> peers;
  if (QButtonGroup* group = button.group()) {
    peers = group->buttons();
  } else if (button.autoExclusive() && button.parentWidget()) {
    for (QAbstractButton* b : button.parentWidget()->findChildren<QAbstractButton*>(
             QString(), Qt::FindDirectChildrenOnly))
      if (b->autoExclusive()) peers << b;
  }
  peers.removeAll(&button);
  return peers;
}
}  // namespace

// Without a mask the result is onValue or 0, with inverted swapping the two. With a mask the other
// bits of current survive and the channel's own bit is set in either case: mask 6, current 1,
// channel 3 gives 1 | 6 | 8 = 15 for on and 1 | 8 = 9 for off.
int switchValue(bool on, int onValue, bool inverted, int bitMask, int current, int channel) {
  const int value = on != inverted ? onValue : 0;
  if (!bitMask) return value;
  // An unsigned shift with the count kept below 32, so channel 31 is well defined and channel 35
  // shares bit 3.
  const int own = int(1u << (unsigned(channel) % 32u));
  return (value != 0 ? (current | bitMask) : (current & ~bitMask)) | own;
}

// A mask first reduces the value to 1 or 0, and that is compared with reference: value 9 with mask
// 6 gives 0. A mask equal to the channel's own bit counts as 1 whatever the value, because
// switchValue sets that bit for off as well.
bool switchShowsOn(int value, int reference, bool inverted, int bitMask, int channel) {
  if (bitMask)
    value = (value & bitMask) != 0 || bitMask == int(1u << (unsigned(channel) % 32u)) ? 1 : 0;
  return (value == reference) != inverted;
}

// The server may end up holding something other than what was written; process then reads the
// model again, so the control does not go on showing a value that was not taken. The result tells
// only whether a write was made.
bool writeEditShown(TMemProxy& proxy, int value, int param, int channel) {
  if (!writeEdit(proxy, value, param, channel)) return false;
  if (heldValue(proxy, param, channel) != value) proxy.process(nullptr, eProcessChanged, 0);
  return true;
}

bool writeEditShownInSet(QAbstractButton& button, TMemProxy& proxy, int value) {
  if (!writeEdit(proxy, value)) return false;
  if (heldValue(proxy, -1, -1) == value) return true;
  // An exclusive set never unchecks its checked button: the set is opened
  // while each bound member shows the model, then closed again.
  QButtonGroup* group = button.group();
  // Remembered so that a group that was not exclusive is not made so at the end.
  const bool exclusive = group ? group->exclusive() : button.autoExclusive();
  if (group)
    group->setExclusive(false);
  else
    button.setAutoExclusive(false);
  proxy.process(nullptr, eProcessChanged, 0);
  for (QAbstractButton* peer : setPeers(button))
    if (auto* bound = dynamic_cast<TMemProxy*>(peer)) bound->process(nullptr, eProcessChanged, 0);
  if (group)
    group->setExclusive(exclusive);
  else
    button.setAutoExclusive(exclusive);
  return true;
}

void registerKey(TMemProxy& proxy, int param, int channel) {
  if (!proxy.isBound()) return;
  proxy.server()->registerObserver(
      &proxy,
      buildUniqueKey(elementOf(proxy), boundParam(proxy, param),
                     unsigned(channel >= 0 ? channel : proxy.channel())),
      nullptr, false);
}

// Has to build the same key as registerKey did, so pass the same param and channel, and call it
// before the proxy is bound elsewhere.
void unregisterKey(TMemProxy& proxy, int param, int channel) {
  if (!proxy.isBound()) return;
  proxy.server()->unregisterObserver(
      &proxy, buildUniqueKey(elementOf(proxy), boundParam(proxy, param),
                             unsigned(channel >= 0 ? channel : proxy.channel())));
}

bool valueText(const TMemProxy& proxy, int tableId, int value, unsigned flags, QString& text,
               QPixmap& picture) {
  if (!proxy.server()) return false;
  return proxy.server()->getDisplayStringForValue(absoluteChannel(proxy), tableId, text, picture,
                                                  value, flags);
}

// Makes the widget look transparent: at position (30, 10) the parent's texture is drawn at (-30,
// -10), so both pictures line up. False means nothing was drawn and the caller has to clear its
// own background, as CAux does.
bool drawParentBackground(QWidget* widget, QPainter& painter) {
  QWidget* parent = widget ? widget->parentWidget() : nullptr;
  if (!parent) return false;
  const QBrush& brush = parent->palette().brush(parent->backgroundRole());
  const QPixmap texture = brush.texture();
  if (texture.isNull()) return false;
  painter.drawPixmap(-widget->pos(), texture);
  return true;
}

void installBackground(QWidget* widget, const QPixmap& picture) {
  if (!widget) return;
  QPalette pal = widget->palette();
  // Set for all colour groups, so the picture also stays when the widget is disabled or its window
  // inactive.
  pal.setBrush(QPalette::All, widget->backgroundRole(), QBrush(picture));
  widget->setPalette(pal);
}

QList<QPixmap> loadPictures(const QStringList& names, const QString& prefix) {
  QList<QPixmap> out;
  out.reserve(names.size());
  for (const QString& name : names)
    out << NS_Utilities::loadPixmap(name, prefix.isEmpty() ? nullptr : &prefix);
  return out;
}

// Turns value into steps, adds steps and converts back. At rate 48, 4800 is 100000 / 100 = 1000
// steps; one more gives 1001 * 48000 / 10000 = 4804, the fraction cut.
bool sampleStep(qint64 value, double rate, qint64 steps, qint64& result) {
  const qint64 tenths = qint64(10 * rate), perMs = qint64(1000 * rate);
  // A rate below 0.1 would divide by zero; result is then left untouched.
  if (tenths <= 0) return false;
  // The + 50 rounds to the nearest step and makes up for the cut: 4804 gives 100083, which counts
  // as 1001 steps only with it. Without it the value would fall back to 1000, and repeated single
  // steps would stay at 4804.
  const qint64 t = (value * 10000 / tenths + 50) / 100 + steps;
  result = t * perMs / 10000;
  return true;
}

}  // namespace NS_Bound

namespace NS_Blink {

// Null without a server or while it is terminating, so callers must test the result before
// connecting to it.
QTimer* blinkTimer(TMemAPIBasic* server) {
  if (!server || server->isTerminating()) return nullptr;
  return server->blinkingTimer();
}

bool blinkPhase(TMemAPIBasic* server) { return server && server->blinkOnOffState(); }

}  // namespace NS_Blink
