/*
 * Builds a scrollable row of channel strips and keeps them all on one fader layer. postInitialize
 * creates the group that group() later finds by object name; until then, sound mode changes and
 * saving or loading the layout have no effect. A layer from the console, a menu or the saved
 * layout goes through setLayer, which hands it to the strips by emitting layerChanged. Questions
 * about sections and surround state are answered by the first strip added, which stands for the
 * whole row.
 */
#include "windows/mixer/MainMixerLayerWindow.h"

#include <QAction>
#include <QHBoxLayout>

#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"

namespace {

// The saved layout value: section mask in bits 0-23, layer in bits 24-27.
constexpr unsigned kMaskBits = 0xFFFFFFu;
// Layer 2 with sections 0 and 3 hidden (mask 0x9) is stored as 0x02000009.
constexpr int kLayerShift = 24;

}  // namespace

// ------------------------------------------------------------- group

ChannelGroup::ChannelGroup(MainMixerLayerWindow* window, MIXER_CHANNEL_TYPE type, QWidget* parent,
                           const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_type(type), m_window(window) {
  setObjectName(name ? QString::fromLatin1(name) : QString());
}

// The strip has its type before postInitialize runs and its position before layerChanged is
// connected, so the first layer it receives meets a strip that knows both.
void ChannelGroup::addChannelStrip(int position, TMemAPIBasic& server) {
  auto* strip = new ChannelStrip(this, nullptr, Qt::WindowFlags());
  strip->setObjectName(QStringLiteral("ChannelStrip%1").arg(position));
  if (!m_firstStrip) m_firstStrip = strip;
  strip->setStripType(m_type);
  connect(this, &ChannelGroup::layerUpdate, strip, &ChannelStrip::updateLayers);
  strip->postInitialize(server);
  strip->setPosition(position);
  if (m_window)
    connect(m_window, &MainMixerLayerWindow::layerChanged, strip, &ChannelStrip::layerChanged);
  if (layout()) layout()->addWidget(strip);
}

QList<ChannelStrip*> ChannelGroup::strips() const {
  QList<ChannelStrip*> out;
  // The group's children include its layout as well; the cast drops it.
  for (QObject* c : children())
    if (auto* s = qobject_cast<ChannelStrip*>(c)) out << s;
  return out;
}

void ChannelGroup::setSoundMode(ESoundSelector mode) {
  for (ChannelStrip* s : strips()) s->setSurroundShown(mode == eSoundSurround);
}

bool ChannelGroup::surroundMode() const {
  return m_firstStrip && m_firstStrip->surroundModeActive();
}

int ChannelGroup::GetNumLayers() const { return m_firstStrip ? m_firstStrip->getNumLayers() : 0; }

QByteArray ChannelGroup::GetLayerName(unsigned n) const {
  // A number above INT_MAX would turn negative in the cast below.
  if (!m_firstStrip || n > unsigned(INT_MAX)) return QByteArray();
  return m_firstStrip->GetLayerName(int(n)).toLatin1();
}

bool ChannelGroup::getLayerVisible(int n) const {
  if (!m_firstStrip || n < 0 || n >= m_firstStrip->getNumLayers()) return false;
  return !m_firstStrip->isLayerHidden(n);
}

// ------------------------------------------------------------- window

MainMixerLayerWindow::MainMixerLayerWindow(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QScrollArea(parent) {
  setObjectName(name ? QString::fromLatin1(name) : QString());
  setWindowFlags(flags | Qt::WindowMaximizeButtonHint);
  setMinimumSize(100, 50);
}

MainMixerLayerWindow::~MainMixerLayerWindow() = default;

// The search is recursive, which matters because setWidget moves the group under the scroll area's
// viewport. The result is null before postInitialize.
ChannelGroup* MainMixerLayerWindow::group() const {
  return findChild<ChannelGroup*>(QLatin1String(IChannelGroup::kChannelGroupName));
}

void MainMixerLayerWindow::postInitialize(TMemAPIBasic& server) {
  if (m_server) return;
  m_server = &server;
  setWindowTitle(tr("Layer"));
  auto* g = new ChannelGroup(this, 3, this, IChannelGroup::kChannelGroupName, Qt::WindowFlags());
  auto* box = new QHBoxLayout(g);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  for (int i = 0; i < kStrips; ++i) g->addChannelStrip(i, server);
  connect(&server, &TMemAPIBasic::surroundModeChanged, this, &MainMixerLayerWindow::setSoundMode);
  // The signal reports later changes, so the starting mode is read from the preferences.
  setSoundMode(server.preferences().flag(TSystemPreferences::kFlagSurround) ? eSoundSurround
                                                                            : eSoundStereo);
  g->updateLayers();
  if (CSimpleNotifier* n = server.layerNotifier()) {
    // The slave flag must be set before this point, since it decides whether the window is tied to
    // the console's layer at all.
    if (!m_slaveWindow) {
      connect(n, &CSimpleNotifier::valueChanged, this, &MainMixerLayerWindow::setLayer);
      connect(this, &MainMixerLayerWindow::layerChanged, n, &CSimpleNotifier::setValue);
    }
    const int v = n->getValue();
    // Emitting the current value again brings a main window to the console's layer through the
    // connection just made; other listeners of the notifier receive it too.
    emit n->valueChanged(v);
    emit n->valueChangedObj(v, n);
  }
  setWidget(g);
}

void MainMixerLayerWindow::setLayer(int layer) {
  if (layer < 0 || layer > 3 || layer == m_layer) return;
  // The layer is stored before the signal goes out. The notifier may send the same value back, and
  // the equality test above then ends the loop.
  m_layer = layer;
  CAppServer::PrepareForBusyAction(nullptr);
  emit layerChanged(layer);
}

void MainMixerLayerWindow::setLayerFromMenu(QAction* action) {
  if (action) setLayer(action->data().toInt());
}

void MainMixerLayerWindow::setSoundMode(ESoundSelector mode) {
  ChannelGroup* g = group();
  if (!g) return;
  if (g->surroundMode() != (mode == eSoundSurround)) g->setSoundMode(mode);
}

QVariant MainMixerLayerWindow::layerId() const {
  return m_slaveWindow ? QVariant(m_layer) : QVariant();
}

void MainMixerLayerWindow::ppd_save(QVariant& value) {
  ChannelGroup* g = group();
  if (!g) return;
  const QList<ChannelStrip*> strips = g->strips();
  if (strips.isEmpty()) return;
  // A window that never got a layer has -1, which is saved as 15. On loading, setLayer rejects 15
  // and the layer stays as it is.
  value = QVariant(unsigned((unsigned(m_layer) & 15u) << kLayerShift |
                            (strips.first()->getState() & kMaskBits)));
}

void MainMixerLayerWindow::ppd_load(const QVariant& value) {
  ChannelGroup* g = group();
  if (!g) return;
  bool ok = false;
  unsigned v = value.toUInt(&ok);
  // An unreadable value counts as 0, which clears the section mask and selects layer 0.
  if (!ok) v = 0;
  const int layer = int((v >> kLayerShift) & 15u);
  for (ChannelStrip* s : g->strips()) {
    s->setState(v & kMaskBits);
    // Only the console's layers 0-3 are applied; the mask still is.
    setLayer(layer);
  }
}
