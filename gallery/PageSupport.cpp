#include "gallery/PageSupport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QMouseEvent>
#include <QRect>
#include <QWidget>
#include <QMdiSubWindow>
#include <QMovie>
#include <QMetaObject>
#include <mutex>

#include "app/EditorComposition.h"
#include "shell/EditorMdiArea.h"
#include "shell/EditorServer.h"
#include "shell/EditorShell.h"
#include "shell/Fonts.h"
#include "shell/windows/WindowManager.h"
#include "controls/PixmapMeter.h"
#include "controls/PixmapSwitcher.h"
#include "controls/AnimMenu.h"
#include "controls/strip/ShowDigit.h"
#include "model/ElementIds.h"
#include "model/MemoryRoot.h"
#include "model/MixerMemory.h"
#include "protocol/MeterHub.h"
#include "protocol/SysExProtocol.h"
#include "server/MemAPITask.h"
#include "windows/addons/AddOnEditorFrame.h"
#include "windows/rotation/FrotPreview.h"
#include "windows/rotation/OverlayAnimation.h"

namespace gallery {

namespace {

int unitChannel(Origin origin) { return origin == Origin::Editor ? 0 : ~0; }

// The window factories of the editor's window groups, as the one composition registers them.
const TEditorWindowFactories& editorFactories() {
  static const TEditorWindowFactories factories = [] {
    TEditorWindowFactories f;
    registerEditorWindowGroups(f);
    return f;
  }();
  return factories;
}

// The editor identifiers 1-35.
const int kLastIdentifier = 35;

QList<const IEditorWindows*>& watched() {
  static QList<const IEditorWindows*> managers;
  return managers;
}

bool openedByWatchedManager(QWidget* window) {
  for (const IEditorWindows* m : watched())
    if (m->mainWindowList().contains(window) || m->additionalWindowList().contains(window))
      return true;
  return false;
}

}  // namespace

void CloseWindow::operator()(QWidget* window) const {
  if (!window) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
    delete sub;
  else
    delete window;
}

QWidget* openWindow(TMemAPI& server, int identifier, int argument) {
  IShellWindows* role = server.services().windows;
  IEditorWindows* windows = role ? role->windowManager() : nullptr;
  QWidget* window =
      windows && identifier > 0 ? windows->open_any_editor(identifier, QRect(), argument) : nullptr;
  if (!window) qWarning("gallery: the window manager opened no editor %d", identifier);
  return window;
}

void resizeWindow(QWidget* window, const QSize& size) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
    sub->resize(sub->size() + (size - window->size()));
  else
    window->resize(size);
  settle();
}

int editorIdentifier(const QMetaObject& windowClass) {
  for (int id = 1; id <= kLastIdentifier; ++id)
    if (const TEditorWindowEntry* e = editorFactories().entry(id))
      if (e->windowClass == &windowClass) return id;
  return 0;
}

void watchWindows(const IEditorWindows* windows) {
  if (windows && !watched().contains(windows)) watched() << windows;
}

void unwatchWindows(const IEditorWindows* windows) { watched().removeAll(windows); }

BoundWindowsCheck::BoundWindowsCheck() {
  for (int id = 1; id <= kLastIdentifier; ++id)
    if (const TEditorWindowEntry* e = editorFactories().entry(id))
      if (e->windowClass && !m_classes.contains(e->windowClass)) m_classes << e->windowClass;
  qApp->installEventFilter(this);
}

BoundWindowsCheck::~BoundWindowsCheck() { qApp->removeEventFilter(this); }

bool BoundWindowsCheck::eventFilter(QObject* watchedObject, QEvent* event) {
  if (event->type() != QEvent::Paint || !watchedObject->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watchedObject);
  for (const QMetaObject* windowClass : m_classes) {
    if (!widget->metaObject()->inherits(windowClass)) continue;
    if (!openedByWatchedManager(widget)) {
      const QString name = QString::fromLatin1(widget->metaObject()->className());
      if (!m_unbound.contains(name)) m_unbound << name;
    }
    break;
  }
  return false;
}

void write(TMemAPI& server, int element, int param, int channel, int value) {
  server.setIndParamAndDirty(unsigned(element), unsigned(param), channel, value,
                             server.dirtyAllWOsmFlags());
}

void writeEffect(TMemAPI& server, int param, int value, Origin origin) {
  write(server, kEffect, param, unitChannel(origin), value);
}

AnyFxType::AnyFxType() : m_previous(mem_GetFxTypeValidityCheck()) {
  mem_SetFxTypeValidityCheck(
      [](uint32_t, uint32_t, uint32_t, uint32_t, ElementTable) { return MemStatus(kMemNoError); });
}

AnyFxType::~AnyFxType() { mem_SetFxTypeValidityCheck(m_previous); }

void reportEffectType(TMemAPI& server, int type) {
  {
    const AnyFxType anyType;
    writeEffect(server, kUtility, 1);
    writeEffect(server, kType, type);
  }
  write(server, kAddOn, 0, type, 1);
}

void recallPreset(TMemAPI& server, int channel) {
  for (int a = 0; a < 32; ++a)
    write(server, kEffect, kParam1 + a, channel,
          server.getIndParamDefault(kEffect, kParam1 + a, channel < 0 ? ~channel : channel));
}

void loadAddOn(TMemAPI& server, int type, Origin origin) {
  write(server, kAddOn, 0, origin == Origin::Editor ? type : ~type, 1);
  writeEffect(server, kUtility, 1, origin);
  writeEffect(server, kType, type, origin);
  recallPreset(server, unitChannel(origin));
}

void showValues(TMemAPI& server) {
  const struct {
    const char* name;
    const char* shortName;
  } channels[] = {
      {"Kick", "Kick"},      {"Snare", "Snr"},       {"Hi-Hat", "HH"},       {"Tom 1", "Tom1"},
      {"Tom 2", "Tom2"},     {"Overhead L", "OH L"}, {"Overhead R", "OH R"}, {"Bass DI", "Bass"},
      {"Guitar 1", "Gtr1"},  {"Guitar 2", "Gtr2"},   {"Keys", "Keys"},       {"Pad", "Pad"},
      {"Lead Vocal", "Vox"}, {"Backing 1", "BV1"},   {"Backing 2", "BV2"},   {"Talkback", "Talk"}};
  enum : int { kChannelInput = 105, kInputFader = 27, kStereoFader = 78, kChannelName = 108 };
  enum : int { kShortName = 0, kLongName = 4, kShortLength = 4, kLongLength = 16 };
  // A name element's channel: the long name blank-padded, and the four letters the strips show.
  const auto writeName = [&](int element, int channel, const char* name, const char* shortName) {
    const QByteArray longText(name), shortText(shortName);
    for (int k = 0; k < kLongLength; ++k)
      write(server, element, kLongName + k, channel, k < longText.size() ? longText[k] : ' ');
    for (int k = 0; k < kShortLength; ++k)
      write(server, element, kShortName + k, channel, k < shortText.size() ? shortText[k] : ' ');
  };
  // The 1024-step fader laws: the input law reaches 0 dB at 823, the output law at its top.
  enum : int { kInputUnity = 823, kOutputUnity = 1023 };
  for (int ch = 0; ch < 16; ++ch) {
    writeName(kChannelName, ch, channels[ch].name, channels[ch].shortName);
    write(server, kChannelInput, 0, ch, ch + 1);
    // Within a few dB of unity: 0, -1, -2.5 and +1.5 dB in turn (0.05 dB a step there).
    const int offsets[] = {0, -20, -50, 30};
    write(server, kInputFader, 0, ch, kInputUnity + offsets[ch % 4]);
  }
  // The stereo inputs (channels 32-39, in pairs, each pair with one name), at unity: the first
  // two return effect units 1 and 2 (outputs 1 and 2 of each: input patch values 121-122 and
  // 129-130), the others a playback and a click from the USB inputs (values 57-60).
  const struct {
    const char* name;
    const char* shortName;
    int sources[2];
  } stereoInputs[] = {{"Hall Return", "Hall", {121, 122}},
                      {"Room Return", "Room", {129, 130}},
                      {"Playback", "PB", {57, 58}},
                      {"Click", "Clk", {59, 60}}};
  enum : int { kStereoInName = 127, kFirstStereoInput = 32 };
  for (int pair = 0; pair < 4; ++pair) {
    writeName(kStereoInName, pair, stereoInputs[pair].name, stereoInputs[pair].shortName);
    for (int side = 0; side < 2; ++side) {
      const int ch = kFirstStereoInput + 2 * pair + side;
      write(server, kChannelInput, 0, ch, stereoInputs[pair].sources[side]);
      write(server, kInputFader, 0, ch, kInputUnity);
    }
  }
  // The buses and AUX mixes named as a show names them.
  const char* const buses[][2] = {{"Drums", "Drum"},    {"Guitars", "Gtrs"}, {"Keys", "Keys"},
                                  {"Vocals", "Vox"},    {"Effects", "FX"},   {"Record L", "RecL"},
                                  {"Record R", "RecR"}, {"Stream", "Strm"}};
  const char* const auxes[][2] = {
      {"Monitor 1", "Mon1"}, {"Monitor 2", "Mon2"}, {"Monitor 3", "Mon3"},  {"Monitor 4", "Mon4"},
      {"In-Ear L", "IEML"},  {"In-Ear R", "IEMR"},  {"Reverb Send", "Rev"}, {"Delay Send", "Dly"}};
  enum : int { kBusName = 119, kAuxName = 120 };
  for (int k = 0; k < 8; ++k) {
    writeName(kBusName, k, buses[k][0], buses[k][1]);
    writeName(kAuxName, k, auxes[k][0], auxes[k][1]);
  }
  // Channels 17-32 on the first slot's inputs (values 25-40 of the input patch), below unity.
  const char* const more[16][2] = {
      {"Perc L", "PrcL"},   {"Perc R", "PrcR"},   {"Conga", "Cnga"},      {"Shaker", "Shkr"},
      {"Sax", "Sax"},       {"Trumpet", "Tpt"},   {"Trombone", "Tbn"},    {"Acoustic", "Acst"},
      {"Choir L", "ChrL"},  {"Choir R", "ChrR"},  {"Audience L", "AudL"}, {"Audience R", "AudR"},
      {"Host Mic", "Host"}, {"Guest Mic", "Gst"}, {"Spare 1", "Sp1"},     {"Spare 2", "Sp2"}};
  for (int k = 0; k < 16; ++k) {
    const int ch = 16 + k;
    writeName(kChannelName, ch, more[k][0], more[k][1]);
    write(server, kChannelInput, 0, ch, 25 + k);
    write(server, kInputFader, 0, ch, kInputUnity - 100 + 20 * (k % 4));
  }
  for (int side = 0; side < 2; ++side) write(server, kStereoFader, 0, side, kOutputUnity);
  // The AUX masters on, as the monitor mixes need them (the memory starts them off: the
  // console states no default for them).
  for (int aux = 0; aux < 8; ++aux) write(server, elem::kAUXChannelOn, 0, aux, 1);
}

// A show as an engineer sets it: named channels patched to their inputs (showValues), faders
// around unity, pans, sends and switches in varied states.
void dressShow(TMemAPI& server) {
  showValues(server);
  for (int ch = 0; ch < 16; ++ch) {
    // The drums spread as the audience hears the kit, overheads wide, the rest near the centre.
    const int pans[16] = {0, -10, 18, -15, 22, -50, 50, 0, -30, 30, -12, 12, 0, -25, 25, 0};
    write(server, elem::kInputChannelPan, 0, ch, pans[ch]);
    write(server, elem::kInputChannelOn, 0, ch, ch % 5 != 3);
    write(server, elem::kInputEQ, 15, ch, ch % 2);        // kEQOn
    write(server, elem::kInputComp, 1, ch, ch % 3 == 0);  // kCompOn
    // Gates set by the source (tenths of a dB): tight on the drums, open on the pads and
    // voices; each compressor its own threshold and ratio (table index).
    const int gates[16] = {-180, -240, -300, -220, -220, -420, -420, -320,
                           -380, -380, -450, -540, -400, -360, -360, -500};
    const int compThresholds[16] = {-120, -160, -240, -200, -200, -300, -300, -140,
                                    -220, -180, -260, -320, -100, -200, -200, -250};
    const int ratios[16] = {9, 7, 5, 6, 6, 3, 3, 11, 7, 8, 4, 2, 9, 8, 8, 5};
    write(server, elem::kInputGate, 10, ch, gates[ch]);          // kGateThreshold
    write(server, elem::kInputComp, 9, ch, compThresholds[ch]);  // kCompThreshold
    write(server, elem::kInputComp, 6, ch, ratios[ch]);          // kCompRatio
    // Every strip's EQ shaped (tenths of a dB): low, low-mid, high-mid and high gains.
    const int eq[16][4] = {
        {60, -80, 40, 0},   {-40, 30, 50, 20},  {-120, 0, 20, 60},  {40, -60, 30, 0},
        {50, -60, 30, 0},   {-90, -20, 0, 40},  {-90, -20, 0, 40},  {40, -40, -30, -60},
        {-60, -30, 40, 20}, {-60, 20, 30, 30},  {-30, -40, 20, 30}, {0, -30, -20, 50},
        {-80, -30, 40, 30}, {-70, -20, 30, 40}, {-70, -20, 30, 40}, {-120, 0, 60, -40}};
    const int gainParams[4] = {3, 7, 10, 13};  // kEQLowG, kEQLowMidG, kEQHiMidG, kEQHiG
    for (int band = 0; band < 4; ++band)
      write(server, elem::kInputEQ, gainParams[band], ch, eq[ch][band]);
    // The mid bands at Q 1.4 (index 17), as an engineer sets a cut or a lift.
    write(server, elem::kInputEQ, 5, ch, 17);  // kEQLowMidQ
    write(server, elem::kInputEQ, 8, ch, 17);  // kEQHiMidQ
    if (ch == 0) {
      // The kick's bands apart, so each reaches its own gain at its own frequency: its weight
      // at 63 Hz (Q 7.0: shape index 3, frequency index 24), the box cut at 500 Hz and the
      // click at 4.5 kHz (Q 3.2: index 10; frequency indexes 60 and 98), its top left flat.
      const int kick[3][3] = {{1, 3, 24}, {5, 10, 60}, {8, 10, 98}};  // Q parameter, Q, F
      for (const auto& band : kick) {
        write(server, elem::kInputEQ, band[0], ch, band[1]);
        write(server, elem::kInputEQ, band[0] + 1, ch, band[2]);
      }
    }
    // The LFE sends of the low instruments (kick, toms, bass, keys), the rest left off; the
    // kick's well up, the first tom's at its lowest step above "-INF" (steps 0 and 1), the
    // level's widest text (-96.00dB).
    const int lfe[16] = {190, 0, 0, 2, 160, 0, 0, 210, 0, 0, 120, 0, 0, 0, 0, 0};
    write(server, elem::kInputSurround, 3, ch, lfe[ch]);  // kSurroundLFE
    // Bus assignments (kRoutingBus1-8, a bit a bus): the kit to a group on buses 1-2, bass,
    // guitars and keys to 3-4, the voices to 5-6 and the lead vocal to bus 8 as well; the pad
    // and the talkback go to the stereo mix alone.
    const unsigned buses[16] = {0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x0C,
                                0x0C, 0x0C, 0x0C, 0x00, 0xB0, 0x30, 0x30, 0x00};
    for (int bus = 0; bus < 8; ++bus)
      write(server, elem::kInputRouting, 3 + bus, ch, (buses[ch] >> bus) & 1);
    // The AUX mixes as the show names them: four wedges and the singer's in-ears fed before
    // the fader, the reverb and delay sends after it. Each mix takes the channels its listener
    // asks for (a bit a channel), between -20 dB and unity by the input law (0 dB at 823, 0.05
    // dB a step above -20 dB at 423); the others stay at -inf. A few sends are switched off.
    const unsigned mixes[8] = {0x9483,  // drummer: kick, snare, bass, keys, vocal, talkback
                               0x9183,  // bass: kick, snare, bass, guitar 1, vocal, talkback
                               0xB382,  // guitars: snare, bass, guitars, vocal, backing 1, talkback
                               0xDC81,  // keys: kick, bass, keys, pad, vocal, backing 2, talkback
                               0xF7E3,  // in-ears left and right: the band and the voices
                               0xF7E3,
                               0x7E1A,   // reverb: snare, toms, guitar 2, keys, pad, voices
                               0x1100};  // delay: guitar 1, vocal
    const int sends[] = {823, 763, 703, 623, 523, 423};
    for (int aux = 0; aux < 8; ++aux) {
      const bool in = (mixes[aux] >> ch) & 1;
      write(server, elem::kInputAUX, 3 * aux, ch, !in || (ch + aux) % 7 != 0);  // kAUXnOn
      write(server, elem::kInputAUX, 3 * aux + 1, ch, aux < 6);                 // kAUXnPre
      write(server, elem::kInputAUX, 3 * aux + 2, ch,
            in ? sends[(ch * 5 + aux * 7) % 6] : 0);  // kAUXnLevel
    }
  }
  // The kick's surround pan, left of centre and towards the front: the strips and the
  // surround editor show the one position.
  write(server, elem::kInputSurround, 5, 0, -30);  // kSurroundX
  write(server, elem::kInputSurround, 6, 0, 40);   // kSurroundY
}

void settle(int turns) {
  for (int i = 0; i < turns; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

namespace {
// Whether a change is still waiting for the memory task to report it.
bool anyChangePending(TMemAPI& server) {
  std::lock_guard<std::recursive_mutex> g(server.mutex());
  const unsigned mask = server.lcdFlags() | server.smFlags();
  for (int e = 0; e < server.getNumElements(); ++e)
    if (server.getElementDirty(unsigned(e), mask)) return true;
  return false;
}
}  // namespace

void deliver(TMemAPI& server) {
  // The task starts with the server's first turn of the event loop; a task that never starts or
  // never scans gives up after a few seconds rather than hang the gallery.
  QElapsedTimer waited;
  waited.start();
  while (!server.memTask() && waited.elapsed() < 3000) settle();
  if (MemAPITask* task = server.memTask()) {
    // Two scans begun after the call cover every change made before it; what the windows write
    // in answer (link rules, a rebinding) is covered by further rounds, until nothing is left.
    for (int round = 0; round < 8; ++round) {
      for (int scan = 0; scan < 2; ++scan) {
        const unsigned start = task->scanCount();
        task->wake();
        waited.restart();
        while (task->scanCount() == start && waited.elapsed() < 5000) {
          settle();
          QThread::msleep(1);
        }
      }
      settle(4);
      if (!anyChangePending(server)) break;
    }
  }
  settle(4);
}

void enlargeFonts(QWidget* window) { EditorFonts::raiseWindowFonts(window); }

void setUsable(TMemAPI& server, AddOnEditorFrame* w, bool usable, Origin origin) {
  writeEffect(server, kUtility, usable ? 1 : 0, origin);
  w->effectChanged();
  deliver(server);
}

QImage greyed(TMemAPI& server, AddOnEditorFrame* w, Origin origin) {
  setUsable(server, w, false, origin);
  stillMovies(w);
  const QImage out = w->grab().toImage();
  setUsable(server, w, true, origin);
  return out;
}

namespace {
// Longer than any run of the gallery.
const int kNeverMs = 24 * 3600 * 1000;
// A clock an hour further on at every reading: every animation has run its course by its next
// paint.
qint64 everLater() {
  static qint64 hours = 0;
  return ++hours * 3600 * 1000;
}
}  // namespace

void freezeClocks() {
  AutoDopplerHelpers::CAnimation::setClock(everLater);
  CFrotPreview::setIntervals(kNeverMs, kNeverMs);
  CAnimMenu::setStepInterval(kNeverMs);
  // Requests every 8 s (offline they go nowhere) and meter points after 200 ms, as in the editor.
  TMeterObserverProxy::setTiming(8000, kNeverMs, 200);
}

void refreshDigits(QWidget* root) {
  for (CShowDigit* d : root->findChildren<CShowDigit*>()) d->timerUpdate();
}

void stillMovies(QWidget* root) {
  for (CMovieWidget* w : root->findChildren<CMovieWidget*>())
    for (int i = 0; i < w->movieCount(); ++i) {
      QMovie* m = w->movieAt(i);
      if (m->state() == QMovie::Running) m->setPaused(true);
      m->jumpToFrame(0);
    }
}

void feedMeter(CPixmapMeter* meter, int level) {
  const UINT8 d[4] = {UINT8((level >> 7) & 0x7F), UINT8(level & 0x7F), 0, 0};
  meter->process(d, eProcessChanged, 0);
}

void settleMeters(TMemAPI& server) {
  TConsoleProtocol* protocol = TConsoleProtocol::of(&server);
  if (TMeterObserverProxy* hub = protocol ? protocol->meterHub() : nullptr) emit hub->meterUpdate();
}

bool showsReduction(TMemAPI& server, const CPixmapMeter* meter) {
  TConsoleProtocol* protocol = TConsoleProtocol::of(&server);
  TMeterObserverProxy* hub = protocol ? protocol->meterHub() : nullptr;
  if (!hub || !meter || !meter->isBound()) return false;
  const CMeterObserverElement* e = hub->element(TMeterObserverProxy::slotOf(
      unsigned(meter->elementNumber()), unsigned(meter->parameter()), meter->channel()));
  return e && e->reversed();
}

QImage grabInWindow(QWidget* w) {
  QWidget* top = w->window();
  if (top == w) return w->grab().toImage();
  return top->grab(QRect(w->mapTo(top, QPoint(0, 0)), w->size())).toImage();
}

void mouseAt(QWidget* view, QEvent::Type type, QPoint live, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers) {
  QMouseEvent e(type, QPointF(live + QPoint(1, 3)),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
  QApplication::sendEvent(view, &e);
}

PageServer::PageServer(const CoreServices& lower, IEditorWindows* windows) {
  if (!windows) {
    m_windows = std::make_unique<TWindowManager>();
    registerEditorWindowGroups(m_windows->factories());
    windows = m_windows.get();
  }
  m_shell = std::make_unique<TEditorShell>(windows);
  m_server.reset(makeEditorServer(*m_shell, nullptr, nullptr, lower));
  if (m_windows) {
    // A document area large enough that no window is squeezed or moved by it.
    m_mainWindow = std::make_unique<QWidget>();
    m_mainWindow->resize(2600, 1900);
    auto* area = new EditorMdiArea(m_mainWindow.get());
    area->setGeometry(m_mainWindow->rect());
    m_shell->assignContext(area);
    m_mainWindow->show();
    watchWindows(m_windows.get());
  }
}

PageServer::~PageServer() {
  reset();
  unwatchWindows(m_windows.get());
}

void PageServer::reset() {
  if (!m_server) return;
  // The windows go with their document area while the server they are bound to still exists.
  if (m_mainWindow) {
    m_shell->assignContext(nullptr);
    m_mainWindow.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  m_server.reset();
  m_shell->setServer(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

StoresServer::StoresServer() {
  TMemAPI& s = server();
  {
    std::lock_guard<std::recursive_mutex> g(s.mutex());
    if (!s.memory()->GetLibraryTable()[0]) {
      mem_CreateStores(*s.memory());
      mem_PowerOnReset(*s.memory());
    }
  }
  s.setOnline(false);
  m_previous = NS_Shell::setMessageBoxFunction(
      [](QMessageBox::Icon, QWidget*, const QString&, const QString&, QMessageBox::StandardButtons,
         QMessageBox::StandardButton def, QMessageBox::StandardButton) { return def; });
}

StoresServer::~StoresServer() {
  NS_Shell::setMessageBoxFunction(m_previous);
  TMemAPI& s = server();
  if (TConsoleProtocol* p = TConsoleProtocol::of(&s)) p->shutdown();
  std::lock_guard<std::recursive_mutex> g(s.mutex());
  mem_DestroyStores(*s.memory());
}

}  // namespace gallery
