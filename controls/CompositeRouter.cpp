/*
 * Runs a grid of on/off switches painted by one widget. A mouse press flips m_on in the pressed
 * switch and handleStateChanged turns that into a model value; a model change takes the reverse
 * way through process, with the busy guard up so that nothing is written back. Depending on the
 * router's settings, a switch stands for a value on its own channel, for link bits in that value,
 * or for a selection the switches share on channel 0. Pictures are chosen at paint time from the
 * switch's index, its state and the current surround setup.
 */
#include "controls/CompositeRouter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "controls/BoundControl.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"

using namespace NS_ControlAddress;

namespace {
QString withIndex(const QString& pattern, int n) {
  return QString(pattern).replace(QLatin1String("%1"), QString::number(n));
}
// Channels wrap at 32, so channel 33 gives bit 1, the value 2.
int ownBit(int channel) { return int(1u << (unsigned(channel) % 32u)); }
}  // namespace

// --------------------------------------------------------------- CRouterChild

CRouterChild::CRouterChild(CCompositeRouter* router, int index) : QObject(router), m_index(index) {
  setNumDefaultKind(0);
}

CRouterChild::~CRouterChild() = default;

CCompositeRouter* CRouterChild::composite() const {
  return qobject_cast<CCompositeRouter*>(parent());
}

void CRouterChild::repaintRouter() {
  if (CCompositeRouter* r = composite()) r->update();
}

int CRouterChild::keyChannel() const {
  CCompositeRouter* r = composite();
  return r && r->selectMode() ? 0 : int(m_channel);
}

void CRouterChild::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::TGuard guard(*this);
  NS_Bound::registerKey(*this, -1, keyChannel());
  handleStateChanged();
}

void CRouterChild::handleStateChanged(int) {
  CCompositeRouter* router = composite();
  if (!router || !NS_Bound::resolved(*this)) return;
  if (!router->selectMode()) {
    if (busy() != 0) return;
    const int clip = router->boolClipValue() ? router->boolClipValue() : 1;
    // Inverted logic swaps the two values: with a clip value of 3, on writes 0 and off writes 3.
    int v = m_on != router->invertedLogic() ? clip : 0;
    // Only the mask's bits change: switching off mask 2 on channel 0 with a current value of 6
    // leaves 4, then the own bit is added and 5 is written.
    if (const int mask = router->bitMask()) {
      const int c = NS_Bound::readValue(*this);
      // Bit (channel mod 32): a channel always stays linked with itself.
      v = (c & ~mask) | (v != 0 ? mask : 0) | ownBit(m_channel);
    }
    NS_Bound::writeEdit(*this, v);
    return;
  }
  // Select mode: the switches share channel 0, which holds the selected
  // switch's channel; turning off writes nothing.
  if (!m_on || busy() != 0) return;
  const unsigned e = unsigned(elementNumber());
  if (TObserverProxy* o = m_server->findObserver(buildUniqueKey(e, m_param, 0)))
    o->activate(nullptr);
  // The switch on channel 5 writes 5 to channel 0; in process it then finds its own channel and
  // shows on, while switches on other channels find a foreign number and show off.
  NS_Bound::writeEdit(*this, m_channel, -1, 0);
  m_server->setCurrentChannel(m_channel);
}

void CRouterChild::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  CCompositeRouter* router = composite();
  if (!router) return;
  const int clip = router->boolClipValue() ? router->boolClipValue() : 1;
  int v = m_server->getIndParam(unsigned(elementNumber()), unsigned(m_param), keyChannel());
  const NS_Bound::EOutcome outcome =
      NS_Bound::applyOperation(*this, data, operation, v, NS_Bound::eAltKeepsValue);
  if (outcome == NS_Bound::eStop) return;
  const int mask = router->bitMask();
  // Link bits reduce to 1 or 0. A mask that is the switch's own bit, such as 4 on channel 2, gives
  // 1 whatever the model holds.
  if (mask) v = (v & mask) != 0 || mask == ownBit(m_channel) ? 1 : 0;
  const bool state = router->selectMode() ? v == m_channel : (v == clip) != router->invertedLogic();
  const bool show = outcome == NS_Bound::eShow;
  if (show) raiseBusy();
  if (state != m_on) {
    // Set first, because handleStateChanged builds the value to write from m_on, not from v. A
    // pasted value that leaves the state unchanged therefore writes nothing.
    m_on = state;
    handleStateChanged();
    repaintRouter();
  }
  if (show) lowerBusy();
}

// Counts as an edit: the guard is not raised here, so the new state is written to the model unless
// the guard is already up.
void CRouterChild::setOn(bool on) {
  if (on == m_on) return;
  m_on = on;
  handleStateChanged();
  repaintRouter();
}

void CRouterChild::SetValue(bool value) {
  if (value == m_value) return;
  m_value = value;
  NS_Bound::writeEdit(*this, value ? 1 : 0);
  repaintRouter();
}

void CRouterChild::mousePressEvent(QMouseEvent*) {
  // m_tracking stays up through the click delay, so a second press in that time does not flip the
  // switch again.
  if (m_tracking) return;
  m_tracking = true;
  m_on = !m_on;
  handleStateChanged();
  repaintRouter();
}

void CRouterChild::mouseReleaseEvent(QMouseEvent*) {
  CCompositeRouter* router = composite();
  if (router && !router->getImage(m_on, true, m_index).isNull()) {
    // The pressed picture stays for the click delay.
    if (!m_clickTimer) {
      m_clickTimer = new QTimer(this);
      m_clickTimer->setSingleShot(true);
      connect(m_clickTimer, SIGNAL(timeout()), this, SLOT(clickDelayDone()));
    }
    m_clickTimer->start(router->clickDelay());
    return;
  }
  m_tracking = false;
  repaintRouter();
}

void CRouterChild::clickDelayDone() {
  m_tracking = false;
  repaintRouter();
}

// ----------------------------------------------------------- CCompositeRouter

int CCompositeRouter::roleTable(int mode, int role) {
  // Zero or more is an index into the surround picture lists; a negative entry is negated and used
  // on the plain lists. In mode 1, role 2 gives surround picture 4 and role 4 gives plain picture
  // 4.
  static const int table[3][8] = {{0, 1, 4, 7, -4, -5, -6, -7},  // 3-1
                                  {0, 1, 2, 3, 4, 6, -6, -7},    // 5.1
                                  {0, 1, 2, 3, 4, 5, 6, -7}};    // 6.1
  if (mode < 1 || mode > 3 || role < 0 || role > 7) return 0;
  return table[mode - 1][role];
}

CCompositeRouter::CCompositeRouter(QWidget* parent, const char* name)
    : QWidget(parent, Qt::WindowFlags()) {
  if (name) setObjectName(QString::fromLatin1(name));
  setNumDefaultKind(0);
  setUndoEnable(false);
}

CCompositeRouter::~CCompositeRouter() = default;

QList<CRouterChild*> CCompositeRouter::switches() const {
  QList<CRouterChild*> out;
  for (QObject* o : children())
    if (auto* s = qobject_cast<CRouterChild*>(o)) out << s;
  return out;
}

void CCompositeRouter::setMargin(int num) {
  if (num < 0 || num == m_margin) return;
  m_margin = num;
  layout();
}

void CCompositeRouter::setHeaderSpace(int num) {
  if (num < 0 || num == m_headerSpace) return;
  m_headerSpace = num;
  layout();
}

void CCompositeRouter::setPaddingH(int num) {
  if (num < 0 || num == m_paddingH) return;
  m_paddingH = num;
  layout();
}

void CCompositeRouter::setPaddingV(int num) {
  if (num < 0 || num == m_paddingV) return;
  m_paddingV = num;
  layout();
}

void CCompositeRouter::setNumColumns(int num) {
  // layout divides by the column count, so it must stay at least 1.
  if (num < 1 || num == m_numColumns) return;
  m_numColumns = num;
  layout();
}

void CCompositeRouter::setNumChildren(int num) {
  if (num == m_numChildren) return;
  // All switches are remade with indices from 0; they have no address until addressSwitches runs.
  for (CRouterChild* s : switches()) delete s;
  for (int i = 0; i < num; ++i) new CRouterChild(this, i);
  m_numChildren = num;
  layout();
}

void CCompositeRouter::setList(EList list, const QString& text) {
  if (text == m_names[list].join(QLatin1Char(';'))) return;
  // Empty names keep their place, so in a;;c the third name still belongs to switch index 2.
  m_names[list] = text.split(QLatin1Char(';'), Qt::KeepEmptyParts);
  m_pictures[list] = NS_Bound::loadPictures(m_names[list]);
  if (list != eOn && list != eOff && list != eTracking) return;
  if (m_pictures[list].isEmpty()) return;
  if (!m_pictures[list].first().isNull()) m_childSize = m_pictures[list].first().size();
  layout();
}

void CCompositeRouter::layout() {
  const int w = m_childSize.width(), h = m_childSize.height();
  int x = m_margin, y = m_headerSpace, column = 1;
  for (CRouterChild* s : switches()) {
    s->setRect(QRect(QPoint(x, y), m_childSize));
    if (column < m_numColumns) {
      x += w + m_paddingH;
      ++column;
    } else {
      x = m_margin;
      y += h + m_paddingV;
      column = 1;
    }
  }
  const int n = qMax(0, m_numChildren);
  const int m = qMin(m_numColumns, n);
  // Rounds up to whole rows: 10 switches in 4 columns give (10 + 3) / 4 = 3. With pictures of 20
  // by 15, paddings of 2, a margin of 5 and a header of 10 the widget is 96 by 59.
  const int r = (n + m_numColumns - 1) / m_numColumns;
  const int width = m > 0 ? m * w + (m - 1) * m_paddingH + 2 * m_margin : 2 * m_margin;
  const int height = r > 0 ? m_headerSpace + r * h + (r - 1) * m_paddingV : m_headerSpace;
  setFixedSize(qMax(0, width), qMax(0, height));
  update();
}

void CCompositeRouter::setNamedAddress(const QString& text) {
  if (text == m_namedAddress) return;
  // Stored, not parsed: the router's own binding never resolves.
  disconnectMemAPI();
  m_namedAddress = text;
  m_rows.clear();
  addressSwitches();
}

void CCompositeRouter::addressSwitches() {
  int i = 1;
  for (CRouterChild* s : switches())
    s->setNamedAddress(m_namedAddress + withIndex(m_childPrefix, i++));
}

void CCompositeRouter::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::TGuard guard(*this);
  addressSwitches();
  for (CRouterChild* s : switches()) {
    s->assignServer(m_server, m_channel);
    s->connectMemAPI();
  }
  update();
}

void CCompositeRouter::applyConnection(int strip) {
  // Subscribes once, on the first call with a server; later calls only update the visibility.
  if (m_server && !m_surroundNotifier) {
    m_surroundNotifier = CSimpleNotifier::Create(
        *m_server, this, QStringLiteral("00kSceneSurroundMode/kSurroundMode"), strip,
        SLOT(handle_surroundModeChange(int)));
    ++m_surroundNotifiers;
    subscribeSurroundBusAssign(strip);
  }
  const QList<CRouterChild*> all = switches();
  if (!all.isEmpty() && all.last()->isConnected()) {
    show();
    update();
  } else if (!m_namedAddress.isEmpty()) {
    hide();
  }
}

void CCompositeRouter::subscribeSurroundBusAssign(int) {
  static const char* const layouts[3] = {"kSurr31BusAssign", "kSurr51BusAssign",
                                         "kSurr61BusAssign"};
  for (const char* layoutName : layouts) {
    // Three layouts of eight buses make 24 notifiers. The bus number becomes a two-digit hex
    // prefix, so bus 7 starts with 07.
    for (int bus = 0; bus < 8; ++bus) {
      const QString address =
          QStringLiteral("%1kSetupSurrBusAssign/%2")
              .arg(QString::number(bus, 16).rightJustified(2, QLatin1Char('0')).toUpper(),
                   QLatin1String(layoutName));
      CSimpleNotifier::Create(*m_server, this, address, bus, SLOT(handle_surroundModeChange(int)));
      ++m_surroundNotifiers;
    }
  }
}

QPixmap CCompositeRouter::getImage(bool on, bool tracking, int index) const {
  bool surround = false;
  if (m_server) {
    const int mode = m_server->getIndParam(kSurroundModeElement, 0, 0);
    if (mode >= 1 && mode <= 3) {
      static const int buses[3] = {4, 6, 7};
      // Only the first 4, 6 or 7 switches, by mode, carry surround buses; the rest keep the plain
      // picture of their index.
      if (index < buses[mode - 1]) {
        const int role =
            m_server->getIndParam(kSurroundBusAssignElement, unsigned(mode - 1), index);
        // A role outside 0-7 shows the plain picture.
        if (role >= 0 && role <= 7) {
          const int r = roleTable(mode, role);
          surround = r >= 0;
          index = r >= 0 ? r : -r;
        }
      }
    }
  }
  const EList list = tracking ? (surround ? eTracking2 : eTracking)
                     : on     ? (surround ? eOn2 : eOn)
                              : (surround ? eOff2 : eOff);
  const QList<QPixmap>& pictures = m_pictures[list];
  // A missing picture comes back null: paintEvent then draws a frame and mouseReleaseEvent skips
  // the click delay.
  return index >= 0 && index < pictures.size() ? pictures[index] : QPixmap();
}

CRouterChild* CCompositeRouter::switchAt(const QPointF& pos) const {
  const QPoint p(qRound(pos.x()), qRound(pos.y()));
  for (CRouterChild* s : switches())
    if (s->rect().contains(p)) return s;
  return nullptr;
}

TMemProxy* CCompositeRouter::realMemoryProxy(QMouseEvent* e) { return switchAt(e->localPos()); }

void CCompositeRouter::mousePressEvent(QMouseEvent* e) {
  m_pressed = nullptr;
  if (e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  m_pressed = switchAt(e->localPos());
  if (m_pressed) m_pressed->mousePressEvent(e);
}

void CCompositeRouter::mouseReleaseEvent(QMouseEvent* e) {
  // The release goes to the pressed switch wherever the pointer is; the state changed at the
  // press, so only the pressed look ends.
  if (m_pressed) m_pressed->mouseReleaseEvent(e);
  m_pressed = nullptr;
}

void CCompositeRouter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  for (CRouterChild* s : switches()) {
    const QPixmap picture = getImage(s->isOn(), s->isTracking(), s->index());
    // drawRect with a one-pixel pen covers one pixel more than the rect's width and height, so the
    // frame is made one smaller to stay inside the switch.
    if (!picture.isNull())
      painter.drawPixmap(s->rect().topLeft(), picture);
    else
      painter.drawRect(s->rect().adjusted(0, 0, -1, -1));
  }
}
