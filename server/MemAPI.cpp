/*
 * Reads, limits, writes and announces the parameter values of a mixer memory, addressed by
 * element, parameter and channel, and converts them to fader positions, texts and MIDI messages. A
 * value lives in the effect display, in the supplied graphic EQ units or in an element of
 * CMixerMemory, and the accessors choose between them. setIndParam takes edits and can mark them
 * for sending, while setIndParamAndDirty takes values as they arrive and alerts the proxies. Model
 * work runs under the recursive m_mutex, so these methods may call one another, and triggers and
 * alerts follow once a write has released its own lock.
 */
#include "server/MemAPI.h"

#include <cstring>

#include <QCoreApplication>
#include <QtDebug>
#include <climits>
#include <cstdlib>
#include <vector>

#include "model/ChannelCopy.h"
#include "model/Element.h"
#include "model/ElementDesc.h"
#include "model/ElementIds.h"
#include "model/MemUtil.h"
#include "model/MixerMemory.h"
#include "model/NameTable.h"
#include "server/Marshall.h"
#include "server/MemAPITask.h"
#include "server/Notifiers.h"
#include "server/ServerWiring.h"
#include "server/Utilities.h"
#include "rules/fx/EffectFormat.h"
#include "rules/fx/EffectRules.h"
#include "rules/link/LinkRules.h"

namespace {

// A channel is read by its absolute value; the most negative int has none
// and reads as a channel no element has.
int absChannel(int channel) { return channel == INT_MIN ? INT_MAX : std::abs(channel); }

constexpr int kStatusFailure = int(0x80000008u);
// Returned by setIndParamAndDirty when an effect parameter has no position on the display and so
// cannot be stored through it.
constexpr int kNoDisplayPosition = -108;

bool isCompElement(unsigned e) {
  return e == elem::kInputComp || e == elem::kBusComp || e == elem::kAUXComp ||
         e == elem::kMatrixComp || e == elem::kStereoComp;
}

// Runs when a deferred trigger is delivered. If the server was destroyed in the meantime, r is
// null, the cast gives null and the trigger is dropped.
void bridgeTrigger(QObject* r, int element, int param, int channel) {
  if (auto* s = qobject_cast<TMemAPIBasic*>(r)) s->trigerMemAPITask(element, param, channel);
}

}  // namespace

TMemAPI::TMemAPI(IMIDIPortAccessor* accessor, const CoreServices& services)
    : TMemAPIBasic("Tamarin", accessor, services) {
  m_resyncTimer = new QTimer(this);
  m_resyncTimer->setInterval(3000);
  m_resyncTimer->setSingleShot(false);
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    connect(m_resyncTimer, SIGNAL(timeout()), this, SLOT(externStoreProcess()));
    registerDocumentKind(QStringLiteral(".VRX"),
                         QCoreApplication::translate("TMemAPI", "Editor File"));
    registerDocumentKind(smartMediaFileFormatExtension(),
                         QCoreApplication::translate("TMemAPI", "Console File"));
    NS_LookupUtility::AddRef();
    // The process-wide hooks of the scene stores, link rules and effect rules
    // go in before the root creates its stores; the link rules' installer
    // runs inside Initialize.
    srv_InstallModelLayers();
    m_memory = new CMixerMemory();
    mem_InstallLinkRules(*m_memory);
    // While deferral is raised, setIndParam posts its trigger as an event instead of running it in
    // the middle of the build. Each raise needs its lower; resetModel below nests a pair of its
    // own.
    raiseDeferredTrigger();
    m_memory->Initialize();
    // A factory in the services takes precedence over the built-in library. It is handed the
    // memory, so it follows Initialize, and it comes before resetModel, which gives the library
    // its defaults.
    AutomixLibraryFactory f = m_services.automixLibrary;
    m_automix = f ? f(m_memory) : srv_NewAutomixLibrary(m_memory);
    resetModel();
    lowerDeferredTrigger();
    if (m_services.protocol) m_protocol = m_services.protocol(this);
    createDocuments(this);
  }
  threadedConstructor();
}

TMemAPI::~TMemAPI() {
  // Stop MIDI input reaching the server first, then end every worker thread,
  // and only then delete what they used.
  detachTransport();
  if (m_protocol) m_protocol->shutdown();
  terminateMemApiTaskObject();
  requestTermination();
  deleteDocuments();
  delete m_protocol;
  m_protocol = nullptr;
  delete m_automix;
  m_automix = nullptr;
  delete m_fxDisplay;
  m_fxDisplay = nullptr;
  // The memory goes after the automix library and the effect display, since both were built on a
  // pointer to it.
  delete m_memory;
  m_memory = nullptr;
  NS_LookupUtility::Release();
}

// Puts the memory back to its power-on values, builds a new effect display over it, derives the
// group values again and then clears the dirty marks. The constructor and reset2defaults both come
// through here, so the automix library and the timer are tested for null.
void TMemAPI::resetModel() {
  terminateMemApiTaskObject();
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    raiseDeferredTrigger();
    m_memory->PowerOnReset();
    fx_comnInit(m_memory->GetElementTable(), m_memory->GetLibraryTable());
    delete m_fxDisplay;
    EffectDisplayFactory f = m_services.effectDisplay;
    m_fxDisplay = f ? f(m_memory) : srv_NewEffectDisplay(m_memory);
    if (m_automix) {
      m_automix->setDefaults();
      if (auto* ops = dynamic_cast<IAutomixProtocolOps*>(m_automix))
        ops->SetOnLine(onlineSwitch() && consolePresent());
    }
    // The values the group rules derive (each channel's effective on state,
    // the group reference levels) follow from the factory values as they do
    // after a scene is delivered, so that a reset memory and the same memory
    // read back from a file are one and the same.
    {
      ElementTable t = m_memory->GetElementTable();
      const DirtyMask mask = dirtyAllWOsmFlags();
      mem_ResetAllFaderGroupInput(t, mask);
      mem_ResetAllFaderGroupOutput(t, mask);
      mem_ResetAllMuteGroupInput(t, mask);
      mem_ResetAllMuteGroupOutput(t, mask);
    }
    // This has to follow the group rules, which are given a mask of marks to set. Otherwise the
    // values they derive would look like edits waiting to be shown.
    for (int e = int(m_memory->GetNumTotalElements()) - 1; e >= 0; --e)
      if (CElement* el = m_memory->GetElement(uint32_t(e))) el->ResetAllParamDirty(dirtyAllFlags());
    m_internalLayer.store(0);
    // A QTimer cannot be stopped from another thread, so a reset made off the recorded GUI thread
    // leaves the timer as it was.
    if (m_resyncTimer && mainThreadRunning()) m_resyncTimer->stop();
    lowerDeferredTrigger();
  }
  notifyTaskObject(-1, false);
}

void TMemAPI::reset2defaults() {
  TMemAPIBasic::reset2defaults();
  resetModel();
  if (m_protocol) m_protocol->resetQueue();
  // The notifiers were deleted: make them again so that the internal layer
  // keeps following the console and undo is still emptied on mode changes.
  threadedConstructor();
}

// Gives null for a number past the last element and while there is no memory. Readers turn that
// into 0 or false, writers into kMemOutOfRange. It takes no lock itself.
CElement* TMemAPI::elementAt(unsigned element) const {
  return m_memory && element < kNumElements ? m_memory->GetElement(element) : nullptr;
}

// ------------------------------------------------------------------ counts

int TMemAPI::getNumElements() const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  return m_memory ? int(m_memory->GetNumTotalElements()) : 0;
}

int TMemAPI::getNumParams(unsigned int element) const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  CElement* el = elementAt(element);
  return el ? int(el->GetNumParams()) : 0;
}

int TMemAPI::getNumChannels(unsigned int element) const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  // The supplied units, not the element, decide how many graphic EQ channels there are.
  // takeDirtyParams takes its channel count from here too.
  if (element == elem::kGEQ && m_services.graphicEq)
    return qBound(0, m_services.graphicEq->units(), 0x7FFF);
  CElement* el = elementAt(element);
  return el ? int(el->GetNumChannels()) : 0;
}

int TMemAPI::translateElementIndex(int kind, int index) const {
  if (kind < 1 || kind > 5) return -1;
  // Only the kind is checked. An index past the end of its kind gives a number that belongs to
  // another kind or to none.
  return int(mem_KindBase(uint32_t(kind))) + index;
}

bool TMemAPI::getLibBaseInfo(unsigned int element, unsigned int param,
                             NS_LookupUtility::element_s& out) const {
  // The editor window element (kind 5) has no wire address.
  uint8_t kind = 0;
  uint16_t index = 0;
  // out is written only on success, so a caller that gets false must not read it.
  if (!mem_KindFromElement(element, &kind, &index) || kind > 4) return false;
  out.kind = kind;
  out.index = index;
  out.param = uint8_t(param);
  return true;
}

double TMemAPI::frequency() const {
  // The result is in kHz. Code 1 and any unknown code read as 48.0, so it is never zero and the
  // text conversions can divide by it.
  switch (getIndParamDirectMemAPI(elem::kBackupCurrentFs, 0, 0)) {
    case 0:
      return 44.1;
    case 2:
      return 88.2;
    case 3:
      return 96.0;
    default:
      return 48.0;
  }
}

// ------------------------------------------------------------------- reads

int TMemAPI::fxPosition(unsigned element, unsigned param, int unit) const {
  // A result of -1 means the parameter has no place on the display; getIndParam then falls back to
  // the element.
  if (element != elem::kEffect || !m_fxDisplay) return -1;
  return m_fxDisplay->position(param, unit);
}

bool TMemAPI::getFxParam(TFxDisplayInfo& info, unsigned element, unsigned param, int unit,
                         unsigned request) const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  const int pos = fxPosition(element, param, unit);
  if (pos < 0) return false;
  m_fxDisplay->getParam(unit, pos, request, info);
  return true;
}

bool TMemAPI::setFxParam(unsigned element, unsigned param, int unit, int value, unsigned mask) {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  setModified(true);
  const int pos = fxPosition(element, param, unit);
  if (pos < 0) return false;
  m_fxDisplay->setParam(unit, pos, value, mask);
  return true;
}

int TMemAPI::getFxConfirm(int, int, int, int, int* out) const {
  const int r = fx_getConf();
  if (out) *out = r;
  return r;
}

int TMemAPI::getFxConfirm(int, int, int, int, char name[16]) const {
  if (name) std::memset(name, 0, 16);
  return fx_getConf();
}

int TMemAPI::chkHugeFxType(int unit, int type) const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  // The signs are tested before the casts, because a negative unit or type would turn into a huge
  // unsigned number.
  if (!m_memory || unit < 0 || type < 0) return 0;
  return fx_chkHugeFxType(uint32_t(unit), uint32_t(type), m_memory->GetElementTable());
}

bool TMemAPI::isHiddenFxParam(int unit, int position) const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  if (!m_fxDisplay) return false;
  TFxDisplayInfo info;
  m_fxDisplay->getParam(unit, position, IEffectDisplay::kReqVisible, info);
  return !info.visible;
}

int TMemAPI::getIndParam(unsigned int element, unsigned int param, int channel,
                         unsigned char) const {
  // The effect display is asked first, then the graphic EQ units, then the element.
  // getIndParamDirectMemAPI leaves out the first step, so for an effect parameter the two can
  // differ: this one gives the value as the display holds it, the other the value in the element.
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  const int ch = absChannel(channel);
  TFxDisplayInfo info;
  if (element == elem::kEffect && getFxParam(info, element, param, ch, IEffectDisplay::kReqValue))
    return info.value;
  if (graphicEqValue(element, param, ch)) return getIndParamDirectMemAPI(element, param, ch);
  CElement* el = elementAt(element);
  return el ? el->GetIndParam(uint32_t(ch), param) : 0;
}

bool TMemAPI::graphicEqValue(unsigned element, unsigned param, int channel) const {
  const IGraphicEqUnits* units = m_services.graphicEq;
  // True when the supplied units hold the value instead of the element: any valid parameter and
  // unit of kGEQ, and parameter 6, channel 0 of kBackupKeySelect, which is the selected unit.
  // Reads, limits and writes all ask here, so they agree on where a value lives.
  if (!units) return false;
  if (element == elem::kBackupKeySelect) return param == 6 && channel == 0;
  if (element != elem::kGEQ) return false;
  const CElement* el = elementAt(element);
  return el && param < el->GetNumParams() && channel >= 0 && channel < units->units();
}

int TMemAPI::getIndParamDirectMemAPI(unsigned int element, unsigned int param, int channel,
                                     unsigned char) const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  const int ch = absChannel(channel);
  if (graphicEqValue(element, param, ch)) {
    const IGraphicEqUnits* units = m_services.graphicEq;
    return element == elem::kGEQ ? units->value(int(param), ch) : units->selectedUnit();
  }
  CElement* el = elementAt(element);
  return el ? el->GetIndParam(uint32_t(ch), param) : 0;
}

int TMemAPI::getIndParamMin(unsigned int element, unsigned int param, int channel) const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  const int ch = absChannel(channel);
  if (element == elem::kEffect) {
    TFxDisplayInfo info;
    return getFxParam(info, element, param, ch, IEffectDisplay::kReqMin) ? info.minimum : 0;
  }
  if (element == elem::kGEQ) {
    if (param >= 4 && param <= 34) {
      // Limit types 1-3 narrow or shift the range; any other is +/-15 dB.
      static const int mins[4] = {-150, -120, -60, -240};
      // The limits are in tenths of a decibel. Setting 2 allows -60 to 60, that is 6 dB either
      // way, and setting 3 allows -240 to 0. getIndParamMax indexes its own table by the same
      // parameter 35, so the two tables must change together.
      const int r = getIndParamDirectMemAPI(elem::kGEQ, 35, ch);
      return r >= 0 && r <= 3 ? mins[r] : -150;
    }
    if (!m_services.graphicEq) return 0;
  }
  if (element == elem::kBackupKeySelect && graphicEqValue(element, param, ch)) return 0;
  CElement* el = elementAt(element);
  return el ? el->GetIndParamMin(param) : 0;
}

int TMemAPI::getIndParamMax(unsigned int element, unsigned int param, int channel) const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  const int ch = absChannel(channel);
  // The upper limit of parameter 8 depends on parameter 3 of the same channel: with 0 or 1 there
  // it is 5, with 2 or more the element's own maximum applies.
  if (isCompElement(element) && param == 8 && getIndParamDirectMemAPI(element, 3, ch) < 2) return 5;
  if (element == elem::kGEQ && param >= 4 && param <= 34) {
    static const int maxs[4] = {150, 120, 60, 0};
    const int r = getIndParamDirectMemAPI(elem::kGEQ, 35, ch);
    return r >= 0 && r <= 3 ? maxs[r] : 150;
  }
  // Units count from 0, so with eight of them the last choice is 7. With no units at all the
  // maximum stays 0 instead of becoming -1.
  if (element == elem::kBackupKeySelect && graphicEqValue(element, param, ch))
    return qMax(0, m_services.graphicEq->units() - 1);
  if (element == elem::kEffect) {
    TFxDisplayInfo info;
    if (getFxParam(info, element, param, ch, IEffectDisplay::kReqMax)) return info.maximum;
  }
  if (element == elem::kBackupEffect && param == 46) return 20;
  CElement* el = elementAt(element);
  return el ? el->GetIndParamMax(param) : 0;
}

int TMemAPI::getIndParamDefault(unsigned int element, unsigned int param, int channel) const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  const int ch = absChannel(channel);
  CElement* el = elementAt(element);
  // The default comes from the effect display for effect parameters, then from a preset, and only
  // then from the element itself.
  if (element == elem::kEffect) {
    TFxDisplayInfo info;
    if (getFxParam(info, element, param, ch, IEffectDisplay::kReqDefault)) return info.defaultValue;
    return el ? el->GetIndParamDefault(param) : 0;
  }
  int preset = 0;
  if (getIndParamDefaultFromPreset(element, param, ch, &preset)) return preset;
  return el ? el->GetIndParamDefault(param) : 0;
}

bool TMemAPI::getIndParamDefaultFromPreset(unsigned int element, unsigned int param, int channel,
                                           int* out) const {
  if (out) *out = 0;
  // The range test relies on the pan, gate and comp elements having numbers between these two.
  // Anything inside the range that no branch below names still ends in false.
  if (element < elem::kInputChannelPan || element > elem::kStereoToMatrixPan) return false;
  PresetValueLookup lookup = m_services.presetLookup;
  if (!lookup) lookup = &srv_LookupPresetValue;
  if (!out) return false;
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  const int ch = absChannel(channel);
  if (isCompElement(element)) {
    // Parameter 3 picks the preset: 1, 2 and 3 use numbers 2, 3 and 4, while 0 or anything else
    // uses number 1. The lookup is given channel 0, so channels with the same setting share their
    // defaults.
    const int t = getIndParamDirectMemAPI(element, 3, ch);
    return lookup(m_memory, 3, (t >= 1 && t <= 3) ? t + 1 : 1, element, param, 0, out);
  }
  if (element == elem::kInputChannelPan || element == elem::kStereoToMatrixPan)
    return lookup(m_memory, 0, 1, element, param, ch, out);
  if (element == elem::kInputGate)
    return lookup(m_memory, 2, getIndParamDirectMemAPI(elem::kInputGate, 5, ch) == 1 ? 2 : 1,
                  element, param, 0, out);
  return false;
}

bool TMemAPI::getIndParamAltDefault(unsigned int element, unsigned int param, int, int* out) const {
  bool alt = false;
  if (element == elem::kInputFader)
    alt = param == 0;
  else if (element == elem::kInputAUX)
    alt = param >= 2 && param <= 35 && (param - 2) % 3 == 0;
  else if (element == elem::kBusToMatrix || element == elem::kAUXToMatrix ||
           element == elem::kStereoToMatrix)
    alt = param >= 1 && param <= 15 && (param & 1);
  if (out) *out = alt ? 823 : 0;
  return alt;
}

bool TMemAPI::getIndParamDirty(unsigned int element, unsigned int param, int channel,
                               unsigned int mask, unsigned char clear) {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  CElement* el = elementAt(element);
  return el && el->GetIndParamDirty(uint32_t(absChannel(channel)), param, mask, clear) != 0;
}

bool TMemAPI::getElementDirty(unsigned int element, unsigned int mask) {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  CElement* el = elementAt(element);
  return el && el->GetElementDirty(mask) != 0;
}

void TMemAPI::dirtyElements(unsigned int mask, std::vector<int>& out) {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  const int n = m_memory ? int(m_memory->GetNumTotalElements()) : 0;
  for (int e = 0; e < n; ++e) {
    CElement* el = elementAt(unsigned(e));
    if (el && el->GetElementDirty(mask) != 0) out.push_back(e);
  }
}

void TMemAPI::takeDirtyParams(unsigned int element, unsigned int display, unsigned int send,
                              std::vector<TDirtyParam>& out) {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  CElement* el = elementAt(element);
  // Asking the element as a whole first avoids a scan of its parameters and channels when nothing
  // is marked.
  if (!el || el->GetElementDirty(display | send) == 0) return;
  const int channels = getNumChannels(element);
  if (channels <= 0) return;
  std::vector<CElement::DirtyHit> hits;
  // The element takes the send mask first and the display mask second, the reverse of this
  // method's own parameters. Hits are added to out, which is not cleared.
  el->TakeIndParamDirty(send, display, uint32_t(channels), hits);
  out.reserve(out.size() + hits.size());
  for (const CElement::DirtyHit& h : hits) out.push_back({int(h.param), int(h.channel), h.first});
}

// ------------------------------------------------------------------ writes

int TMemAPI::setIndParam(int element, int param, int channel, int value, unsigned int mask,
                         EPostAction post) {
  // The signed arguments are tested here because the casts below would turn -1 into a very large
  // number.
  if (element < 0 || element >= int(kNumElements) || param < 0) return kMemOutOfRange;
  const unsigned e = unsigned(element), p = unsigned(param);
  const int ch = absChannel(channel);
  if (graphicEqValue(e, p, ch)) return setGraphicEqParam(e, p, ch, value, mask);
  int status = 0;
  bool changed = false;
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    const int before = getIndParam(e, p, ch);
    // An unchanged value ends the call before anything is marked, flagged as modified or
    // triggered. For an effect parameter the comparison is with the display's value, since before
    // was read through getIndParam.
    if (before == value) return 0;
    // The flags that mark a value for sending are taken out here and put back below only for
    // ePostSend, once the value has really changed. Writes through the effect display are the
    // exception and get them at once.
    mask &= ~smFlags();
    if (e != elem::kBackupKeySelect && e != elem::kOrrMgrWindow) setModified(true);
    CElement* el = elementAt(e);
    if (!el) return kMemOutOfRange;
    if (e == elem::kBackupEffect && (p == 2 || p == 3)) {
      return 0;
    } else if (e == elem::kEffect && setFxParam(e, p, ch, value, mask | smFlags())) {
      status = 0;
    } else {
      status = el->SetIndParamAndDirty(uint32_t(ch), p, value, mask);
    }
    if (status == kMemSameParam) status = 0;
    // Read again because the store may have limited or refused the value. What counts for sending
    // is the change that resulted, not the one asked for.
    const int after = getIndParam(e, p, ch);
    changed = after != before;
    if (post == ePostSend && changed) {
      bool send = true;
      const quint8 flags = m_preferences.flags();
      // Preferences can keep a selection local. Parameters 24 to 28 are marked for sending only
      // with kFlagChannelTx, parameter 23 only with kFlagLayerTx; the value itself is stored
      // either way.
      if (e == elem::kBackupKeySelect && p >= 24 && p <= 28 &&
          !(flags & TSystemPreferences::kFlagChannelTx))
        send = false;
      if (e == elem::kBackupKeySelect && p == 23 && !(flags & TSystemPreferences::kFlagLayerTx))
        send = false;
      if (send) el->SetIndParamDirty(uint32_t(ch), p, mask | smFlags());
    }
  }
  // The trigger runs after the lock is released. Under deferral it is posted and reaches
  // trigerMemAPITask through bridgeTrigger, and under suppression it is left out. It also follows
  // a write that changed nothing because the value was limited.
  if (triggerSuppress() <= 0) {
    if (deferredTrigger() > 0)
      TMarshallEvent::post(this, new TMarshallEvent(this, &bridgeTrigger, element, param, ch));
    else
      trigerMemAPITask(element, param, ch);
  }
  return status;
}

int TMemAPI::setGraphicEqParam(unsigned element, unsigned param, int channel, int value,
                               unsigned int mask) {
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    const int before = getIndParam(element, param, channel);
    // Edits are held to the limits in force at the moment. With limit setting 2, a request for 100
    // on parameter 10 is stored as 60, and if it was 60 already the next line ends the call.
    const int v = qBound(getIndParamMin(element, param, channel), value,
                         getIndParamMax(element, param, channel));
    if (v == before) return 0;
    IGraphicEqUnits* units = m_services.graphicEq;
    if (element == elem::kGEQ) {
      setModified(true);
      // The element's rule decides as for a value of the model (it refuses
      // the link settings).
      CElement* el = elementAt(element);
      // The rule works on copies and 0 from it drops the write. The value stored below is v, so a
      // rule can refuse a value here but not alter it.
      if (GroupProc rule = el->GetGroupProcPtr(); rule && el->GetGroupPairEnable()) {
        uint32_t e = element, ch = uint32_t(channel), p = param;
        int32_t w = v;
        ElementParams record{e, ch, p, w};
        if (rule(m_memory->GetElementTable(), record, mask) == 0) return 0;
      }
      units->store(int(param), channel, v);
    } else {
      units->storeSelectedUnit(v);
    }
  }
  if (triggerSuppress() <= 0) {
    if (deferredTrigger() > 0)
      TMarshallEvent::post(
          this, new TMarshallEvent(this, &bridgeTrigger, int(element), int(param), channel));
    else
      trigerMemAPITask(int(element), int(param), channel);
  }
  return 0;
}

int TMemAPI::setIndParamAndDirty(unsigned int element, unsigned int param, int channel, int value,
                                 unsigned int mask) {
  if (element >= kNumElements) return kMemOutOfRange;
  // A negative channel marks a value from the console and carries the channel as its bitwise
  // complement: -1 stands for channel 0 and -6 for channel 5. A plain minus sign could not mark
  // channel 0.
  const bool fromConsole = channel < 0;
  const int ch = fromConsole ? ~channel : channel;
  if (graphicEqValue(element, param, ch)) {
    // A value as it arrives, kept as given.
    {
      std::lock_guard<std::recursive_mutex> g(m_mutex);
      if (element == elem::kGEQ) {
        setModified(true);
        m_services.graphicEq->store(int(param), ch, value);
      } else {
        m_services.graphicEq->storeSelectedUnit(value);
      }
    }
    // The alert goes out after the block above has released the lock, as it does for model values
    // further down.
    alertProxy(int(element), int(param), ch);
    return 0;
  }
  int status = 0;
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    CElement* el = elementAt(element);
    if (!el) return kMemOutOfRange;
    if (element != elem::kBackupKeySelect && element != elem::kOrrMgrWindow) setModified(true);
    // Effect parameters 16 to 47 that do not come from the console are written through the
    // display, which places them by position. Values from the console skip it and go into the
    // element as they came.
    if (element == elem::kEffect && param >= 16 && param <= 47 && !fromConsole) {
      const int pos = fxPosition(element, param, ch);
      if (pos < 0) return kNoDisplayPosition;
      m_fxDisplay->setParam(ch, pos, value, mask);
    } else {
      status = el->SetIndParamAndDirty(uint32_t(ch), param, value, mask);
    }
    // Writing the value already held ends here without an alert. kOrrMgrWindow is let through, so
    // its proxies are told even when nothing changed.
    if (status != 0 && !(status == kMemSameParam && element == elem::kOrrMgrWindow)) return status;
  }
  // A write can also leave parameter 2 of kBackupMemoryScene marked for display. Without group
  // pairing that mark is looked up and announced here; with pairing the task object is told about
  // the written element instead.
  if (memTask()) {
    if (m_memory->GetGroupPairEnable())
      notifyTaskObject(int(element), true);
    else if (getIndParamDirty(elem::kBackupMemoryScene, 2, 0, lcdFlags(), 1))
      alertProxy(elem::kBackupMemoryScene, 2, 0);
  }
  if (element == elem::kEffect && param >= 16 && param <= 47 && !fromConsole) {
    // One display position may stand for more than one effect parameter (a
    // value kept in two words): every parameter it covers is told.
    std::vector<unsigned> covered;
    {
      std::lock_guard<std::recursive_mutex> g(m_mutex);
      // The list is collected under the lock and the alerts are sent after it. If parameters 20
      // and 21 share a position, a write to 20 alerts both.
      const int pos = fxPosition(element, param, ch);
      for (unsigned q = 16; q <= 47; ++q)
        if (q == param || (pos >= 0 && fxPosition(element, q, ch) == pos)) covered.push_back(q);
    }
    for (unsigned q : covered) alertProxy(int(element), int(q), ch);
    return status;
  }
  alertProxy(int(element), int(param), ch);
  return status;
}

int TMemAPI::pairCopy(unsigned int element, unsigned int channelA, unsigned int channelB,
                      unsigned char mode) {
  int status;
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    CElement* el = elementAt(element);
    if (!el || channelA >= el->GetNumChannels() || channelB >= el->GetNumChannels())
      return kMemOutOfRange;
    // The copied values are marked for display but not for sending, because the console is told by
    // the single pair message below.
    status = el->PairCopy(element, channelA, channelB, mode, dirtyAllWOsmFlags());
  }
  // A pair copy the model refused is not announced to the console.
  if (status == 0 && m_protocol)
    m_protocol->postPairMessage(int(element), (unsigned short)channelA, (unsigned short)channelB,
                                mode != 0);
  notifyTaskObject(-1, false);
  return status;
}

bool TMemAPI::hasChannelCopyBuffer() const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  CChCopy* copy = m_memory ? m_memory->GetChCopy() : nullptr;
  return copy && copy->HasCopyData();
}

int TMemAPI::copyChannel(int channel) {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  CChCopy* copy = m_memory ? m_memory->GetChCopy() : nullptr;
  if (!copy) return kStatusFailure;
  // Only serial channels 0 to 57 can be copied or pasted; the higher serial numbers are refused
  // before the cast to 16 bits.
  if (channel < 0 || channel > 57) return kMemOutOfRange;
  return copy->ChannelCopy(uint16_t(channel), 0);
}

int TMemAPI::pasteChannel(int channel) {
  int status;
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    CChCopy* copy = m_memory ? m_memory->GetChCopy() : nullptr;
    if (!copy || !copy->HasCopyData()) return kStatusFailure;
    if (channel < 0 || channel > 57) return kMemOutOfRange;
    // Pasted values are shown but not sent one by one: the strip goes to the
    // console as one channel-library dump below.
    status = copy->ChannelPaste(uint16_t(channel), 0, dirtyAllWOsmFlags());
  }
  notifyTaskObject(-1, false);
  if (status != 0) return status;
  // Offline, the paste stays in the memory only. Online, the strip is named by module and channel:
  // serial 41 becomes module 2, channel 1.
  if (onlineSwitch() && consolePresent() && m_protocol) {
    unsigned short module = 0, ch = 0;
    resolveSerialChannelNumber(channel, module, ch);
    m_protocol->syncCurrentData(true, 1, module, ch, false);
  }
  return 0;
}

// -------------------------------------------------------------- fader law

short TMemAPI::FaderConvertNonLinearToLinear(short element, short, int value) {
  const bool db10 = element == short(elem::kInputFader) ||
                    element == short(elem::kInFaderGrpMaster) ||
                    element == short(elem::kOutFaderGrpMaster);
  const bool db00 = element == short(elem::kBusFader) || element == short(elem::kAUXFader) ||
                    element == short(elem::kMatrixFader) || element == short(elem::kStereoFader);
  // Elements that follow neither fader law pass through unchanged, and so does 0, which is the
  // bottom in both directions.
  if ((!db10 && !db00) || value == 0) return short(value);
  int32_t r = 0;
  if (db10)
    mem_downConvertFader10dB(value, &r);
  else
    mem_downConvertFader00dB(value, &r);
  if (r < 0) return 0;
  // The law works in 255 steps and the position in 1023, hence the factor 4: step 100 gives 400.
  // The last step would give only 1020, so it is set to 1023 to reach the end of travel.
  if (r >= 255) return 1023;
  return short(r * 4);
}

short TMemAPI::FaderConvertLinearToNonLinear(short element, short, int position) {
  // The two ends are fixed before the law is applied. In between, the division by 4 drops the
  // lowest two bits, so positions 400 to 403 all give the value of step 100.
  if (element == elem::kRemote || position == 0) return short(position);
  if (position == 1023) return 1023;
  const bool db10 = element == short(elem::kInputFader) ||
                    element == short(elem::kInFaderGrpMaster) ||
                    element == short(elem::kOutFaderGrpMaster);
  const bool db00 = element == short(elem::kBusFader) || element == short(elem::kAUXFader) ||
                    element == short(elem::kMatrixFader) || element == short(elem::kStereoFader);
  if (!db10 && !db00) return short(position);
  int32_t r = 0;
  if (db10)
    mem_upConvertFader10dB(position / 4, &r);
  else
    mem_upConvertFader00dB(position / 4, &r);
  return short(qBound(0, int(r), 1023));
}

// ------------------------------------------------------ channel addressing

int TMemAPI::translateChannel(int serial) const {
  // Numbers outside 0 to 85 are pulled to the nearest end. Serials 74 to 85 come out as 122 to
  // 133, the rest unchanged.
  const int s = qBound(0, serial, 85);
  return s <= 73 ? s : s + 48;
}

int TMemAPI::normalizeCh(int serial) const { return new_normalizeCh(serial); }

int TMemAPI::new_normalizeCh(int serial) const {
  // Gives the place inside a block of serial numbers: 45 gives 5, 60 gives 2 and 83 gives 1. The
  // blocks are not those of new_getChType, which counts 74 to 85 as one block and so gives 9 for
  // 83, and which starts a new block at 32 where this keeps 32 to 39 as they are.
  const int s = qBound(0, serial, 85);
  if (s <= 39) return s;
  if (s <= 47) return s - 40;
  if (s <= 55) return s - 48;
  if (s <= 57) return s - 56;
  if (s <= 73) return s - 58;
  if (s <= 81) return s - 74;
  return s - 82;
}

int TMemAPI::new_translateChannel(int serial) const {
  // Exchanges the blocks 40 to 47 and 48 to 55, so 42 becomes 50 and a second call brings it back.
  // Numbers with no counterpart, such as 58 and up, give 0.
  if ((serial >= 0 && serial <= 39) || serial == 56 || serial == 57) return serial;
  if (serial >= 40 && serial <= 47) return serial + 8;
  if (serial >= 48 && serial <= 55) return serial - 8;
  return 0;
}

int TMemAPI::new_getChType(int serial, int* index) const {
  // Type 0 with index 0 means that the serial number is out of range, so the type has to be looked
  // at before the index. Note the order of the blocks: 40 to 47 are type 4 and 48 to 55 type 3.
  int type = 0, idx = 0;
  if (serial >= 0 && serial <= 31) {
    type = 1;
    idx = serial;
  } else if (serial >= 32 && serial <= 39) {
    type = 2;
    idx = serial - 32;
  } else if (serial >= 40 && serial <= 47) {
    type = 4;
    idx = serial - 40;
  } else if (serial >= 48 && serial <= 55) {
    type = 3;
    idx = serial - 48;
  } else if (serial >= 56 && serial <= 57) {
    type = 6;
    idx = serial - 56;
  } else if (serial >= 58 && serial <= 73) {
    type = 7;
    idx = serial - 58;
  } else if (serial >= 74 && serial <= 85) {
    type = 8;
    idx = serial - 74;
  }
  if (index) *index = idx;
  return type;
}

int TMemAPI::new_layerPos2Channel(int layer, int position, int* type, int* index) const {
  int serial = 0, t = 0, i = 0;
  // Positions above 15 are the same on every layer and stand for two serial numbers each, so
  // position 17 gives serial 34 with index 1. On layer 2, position 9 gives serial 49, type 3,
  // index 1. A place that matches nothing gives serial 0 like a real one, and only type 0 tells
  // them apart.
  if (position > 15) {
    serial = 32 + 2 * (position - 16);
    t = 2;
    i = position - 16;
  } else if (position >= 0 && (layer == 0 || layer == 1)) {
    serial = layer * 16 + position;
    t = 1;
    i = serial;
  } else if (position >= 0 && layer == 2) {
    serial = 40 + position;
    t = position < 8 ? 4 : 3;
    i = position < 8 ? position : position - 8;
  } else if (position >= 0 && layer == 3) {
    serial = 58 + position;
    t = 7;
    i = position;
  }
  if (type) *type = t;
  if (index) *index = i;
  return serial;
}

int TMemAPI::new_channel2LayerPos2(int serial, int* type, int* layer) const {
  // Serial numbers 32-55 answer as the exact reverse of new_layerPos2Channel.
  int t = 0, l = 0, pos = 0;
  if (serial >= 0 && serial <= 31) {
    l = serial >> 4;
    pos = serial & 15;
    t = 1;
  } else if (serial >= 32 && serial <= 39) {
    // Layer -1 says that the position does not depend on the layer. Two serials share each
    // position: 34 and 35 both give 17.
    l = -1;
    pos = 16 + (serial - 32) / 2;
    t = 2;
  } else if (serial >= 40 && serial <= 55) {
    l = 2;
    pos = serial - 40;
    t = serial < 48 ? 4 : 3;
  }
  if (type) *type = t;
  if (layer) *layer = l;
  return pos;
}

int TMemAPI::translatePairCh(int channel, bool toInterleaved, int firstBlock,
                             int secondBlock) const {
  const int block = channel >= 0 ? channel / 32 : -1;
  // Only a block of 32 whose flag is set is rearranged; negative channels and those from 64 up
  // come back unchanged.
  if (!((block == 0 && firstBlock) || (block == 1 && secondBlock))) return channel;
  const int base = block * 32, i = channel - base;
  // The first half of the block goes to the even places and the second half to the odd ones: 3
  // becomes 6 and 19 becomes 7. The line below undoes it, since 7 gives 3 + 16 = 19.
  if (toInterleaved) return base + (i < 16 ? 2 * i : 2 * i - 31);
  return base + i / 2 + 16 * (i & 1);
}

void TMemAPI::resolveSerialChannelNumber(int serial, unsigned short& module,
                                         unsigned short& channel) const {
  // A serial outside 0 to 57 keeps these zeros and looks the same as serial 0, so callers have to
  // check the range first, as pasteChannel does.
  module = 0;
  channel = 0;
  if (serial >= 0 && serial <= 39) {
    module = 0;
    channel = (unsigned short)serial;
  } else if (serial >= 40 && serial <= 47) {
    module = 2;
    channel = (unsigned short)(serial - 40);
  } else if (serial >= 48 && serial <= 55) {
    module = 1;
    channel = (unsigned short)(serial - 48);
  } else if (serial >= 56 && serial <= 57) {
    module = 4;
    channel = (unsigned short)(serial - 56);
  }
}

int TMemAPI::currentChannel() const { return getIndParam(elem::kBackupKeySelect, 24, 0); }

void TMemAPI::setCurrentChannel(int serial) {
  if (serial < 0 || serial > 85) return;
  // The side of a pair is written before the test for the current channel, so it is stored even
  // when that channel is selected already. Serial 35 writes 1 to parameter 39.
  if (serial == 56 || serial == 57)
    setIndParam(elem::kBackupKeySelect, 33, 0, serial & 1, dirtyAllFlags(), ePostSend);
  if (serial >= 32 && serial <= 39)
    setIndParam(elem::kBackupKeySelect, 38 + (serial - 32) / 2, 0, serial & 1, dirtyAllFlags(),
                ePostSend);
  if (serial == currentChannel()) return;
  if (serial < 58) {
    // The layer follows from the serial in steps of 16, held at 2: serial 20 gives 1, while 45 and
    // 56 both give 2.
    m_internalLayer.store(qMin(serial / 16, 2));
    setIndParam(elem::kBackupKeySelect, 24, 0, serial, dirtyAllFlags(), ePostSend);
    emit channelChanged(currentChannel());
  } else {
    // From 58 up, each group of 16 has its own layer and parameter. Serial 80 gives layer 4 and
    // writes 6 to parameter 26.
    m_internalLayer.store((serial - 58) / 16 + 3);
    setIndParam(elem::kBackupKeySelect, 25 + (serial - 58) / 16, 0, (serial - 58) % 16,
                dirtyAllFlags(), ePostSend);
  }
}

void TMemAPI::nextChannel() {
  const int c = currentChannel();
  // A current channel of -3 has no neighbour to step from, so both directions start again at 0.
  setCurrentChannel(c == -3 ? 0 : (c + 1) % 74);
}

void TMemAPI::prevChannel() {
  const int c = currentChannel();
  setCurrentChannel(c == -3 ? 0 : (c == 0 ? 73 : c - 1));
}

int TMemAPI::convertIndexToParamChng(int kind, unsigned short entry) const {
  // Kind 11 is passed as it is. Otherwise entry 0 travels as 8192, kinds 2, 3, 4 and 6 keep their
  // number, and the rest go one lower, so entry 5 of kind 1 is sent as 4.
  // convertIndexFromParamChng has to mirror this kind by kind.
  if (kind == 11) return entry;
  if (entry == 0) return 8192;
  if (kind == 2 || kind == 3 || kind == 4 || kind == 6) return entry;
  return entry - 1;
}

int TMemAPI::convertIndexFromParamChng(int kind, unsigned short wire) const {
  if (kind == 11) return wire;
  if (wire == 8192) return 0;
  if (kind == 2 || kind == 3 || kind == 4 || kind == 6) return wire;
  return wire + 1;
}

int TMemAPI::convertChToParamChng(int kind, unsigned short module, unsigned short channel) const {
  if (kind == 0 || (kind >= 7 && kind <= 11)) return 256;
  // The module sits above the low seven bits: module 2, channel 5 gives 261, which
  // convertChFromParamChng splits back into 2 and 5. A channel of 128 or more would run into the
  // module.
  if (kind >= 1 && kind <= 4 && module <= 4) return module * 128 + channel;
  return channel;
}

bool TMemAPI::convertChFromParamChng(int kind, unsigned short* module,
                                     unsigned short* channel) const {
  if (kind > 11 || !module || !channel) return false;
  *module = 0;
  // Kinds without a channel carry the fixed 256 both ways. Kinds 5 and 6 match neither branch and
  // keep *channel as it came, with module 0.
  if (kind == 0 || (kind >= 7 && kind <= 11)) {
    *channel = 256;
  } else if (kind >= 1 && kind <= 4) {
    const unsigned short v = *channel;
    *module = (unsigned short)(v >> 7);
    *channel = (unsigned short)(v & 0x7F);
  }
  return true;
}

// ----------------------------------------------------------------- texts

const char* const* TMemAPI::stringTable(int id) const {
  // Tables 6 and 7 exist per sampling rate and the rate in tenths of a kHz is added to the number:
  // table 6 at 44.1 becomes 6441, at 96.0 it becomes 6960. maxStringIndex must build the same
  // number, or the count would belong to another table.
  if (id == 6 || id == 7) id = id * 1000 + int(frequency() * 10.0 + 0.5) % 1000;
  const char* const* t = m_tables.table(id);
  return t ? t : m_tables.table(4);
}

int TMemAPI::maxStringIndex(int id) const {
  if (id == 6 || id == 7) id = id * 1000 + int(frequency() * 10.0 + 0.5) % 1000;
  return m_tables.count(id);
}

const unsigned short* TMemAPI::meterTable(int id, int& max) const {
  int n = 0;
  const unsigned short* t = m_tables.meter(id, &n);
  // max is the last valid index, not the number of entries, and is 0 when there is no table, so
  // the pointer has to be tested as well.
  max = t ? n - 1 : 0;
  return t;
}

bool TMemAPI::getDisplayStringForValue(int channel, int type, QString& text, QPixmap& picture,
                                       int value, unsigned int flags) const {
  // Types outside this range name a position on the effect display, either as a negative number or
  // in the low byte: -104 and 4099 both mean position 3. Channel -2 stands for the selected effect
  // unit.
  if (type < -99 || type > 4095) {
    const int unit = channel == -2 ? selectedEffectUnit() : channel;
    const int position = type < 0 ? -type - 101 : (type & 0xFF);
    return getDisplayStringForEffectValue(unit, position, text, picture, value);
  }
  switch (type) {
    case -10:
      text = QString::asprintf("%d", value);
      return true;
    case -9:
      text = QString::number(value / 10.0, 'f', 1);
      return true;
    case -8:
    case -5:
      text = QString::asprintf("%s%d%%", value > 0 ? "+" : "", value);
      return true;
    case -7:
      // The value counts samples, and dividing by the rate in kHz gives milliseconds: 480 at 48.0
      // reads 10.0ms.
      text = QString::asprintf("%0.1fms", value / frequency());
      return true;
    case -6:
      text = QString::asprintf("%0.1f", value / (frequency() / 10.0));
      return true;
    case -4:
      text = QString::asprintf("%ddB", value);
      return true;
    case -3:
      // Bit 0 of flags chooses between two readings of the same value: with it 0 reads HARD and 2
      // reads 2, without it they read 1dB and 3dB.
      if (flags & 1)
        text = value == 0 ? QStringLiteral("HARD") : QString::number(value);
      else
        text = QString::asprintf("%ddB", value + 1);
      return true;
    case -2:
      text = QString::asprintf("%dms", value);
      return true;
    case -1:
      text = QString::number(value / 10.0, 'f', 1) + QStringLiteral("dB");
      return true;
    default:
      break;
  }
  int id = type;
  if (type == 5) id = (channel >= 40 && channel <= 57) ? 15 : 5;
  const int n = maxStringIndex(id);
  // The count is checked before the table is indexed. A value outside it gives an empty text and
  // still counts as answered.
  if (value < 0 || value >= n) {
    text.clear();
    return true;
  }
  text = QString::fromUtf8(stringTable(id)[value]);
  return true;
}

QString TMemAPI::effectValuePictureName(int result, int value, int minimum, int maximum) {
  // The top three bits of result say that the value is shown as a picture and from which series:
  // 0x40 adds 100, 0x80 adds 200 and 0x20 adds nothing. Value 7 with 0x40 gives 107.png. The value
  // is limited only when minimum lies below maximum.
  if (!(result & 0xE0)) return QString();
  if (minimum < maximum) value = qBound(minimum, value, maximum);
  const int n = (result & 0x40) ? value + 100 : (result & 0x80) ? value + 200 : value;
  return QString::asprintf("%03d.png", n);
}

bool TMemAPI::getDisplayStringForEffectValue(int unit, int position, QString& text,
                                             QPixmap& picture, int value) const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  // Stays 0 when there is no effect display, and the text then falls through to INF, as it does
  // for any result that is neither a picture nor 1.
  int result = 0;
  TFxDisplayInfo info;
  // The text alone: an effect type without a preset has no default, and
  // asking for one would fail the whole record.
  if (m_fxDisplay)
    result = m_fxDisplay->getParam(unit, position,
                                   IEffectDisplay::kReqValue | IEffectDisplay::kReqMax |
                                       IEffectDisplay::kReqMin | IEffectDisplay::kReqText |
                                       IEffectDisplay::kReqVisible,
                                   info);
  if (result & 0xE0) {
    text = effectValuePictureName(result, value, info.minimum, info.maximum);
    const QString folder = QStringLiteral("images/");
    picture = NS_Utilities::loadPixmap(text, &folder);
  } else if (result == 1) {
    text = info.text + (position == 66 ? QStringLiteral(" BPM") : QString());
  } else {
    text = QStringLiteral("INF");
  }
  text = text.simplified();
  return true;
}

bool TMemAPI::getDisplayStringForEffectValue(unsigned int element, unsigned int param, int channel,
                                             QString& text, QPixmap& picture, int value) const {
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  // This text remains when the parameter has no position on the display; the call returns true all
  // the same.
  text = QStringLiteral("None");
  const int pos = fxPosition(element, param, channel);
  if (pos >= 0) return getDisplayStringForEffectValue(channel, pos, text, picture, value);
  return true;
}

// ---------------------------------------------------------------- meters

bool TMemAPI::meterState() const { return m_protocol && m_protocol->meterState(); }
void TMemAPI::setMeterState(bool on) {
  if (m_protocol) m_protocol->setMeterState(on);
}
void TMemAPI::reqMeterData(bool on, TMemProxyBasic* observer, unsigned element, unsigned parameter,
                           int channel) {
  // Once termination has begun, requests to stop meter data are dropped along with those to start
  // it.
  if (m_protocol && !isTerminating())
    m_protocol->reqMeterData(on, observer, element, parameter, channel);
}

void TMemAPI::externStoreProcess() {
  if (m_protocol) m_protocol->externStoreProcess();
}

void TMemAPI::broadcastOnlineStateTransition() {
  if (isTerminating()) return;
  TMemAPIBasic::broadcastOnlineStateTransition();
  if (m_protocol) m_protocol->onlineStateBroadcast(onlineSwitch() && consolePresent());
}

// ------------------------------------------------------------------ wire

int TMemAPI::buildParamChangeMsg(unsigned char* out, int element, int param, int channel,
                                 int value) const {
  NS_LookupUtility::element_s addr;
  if (element < 0 || !getLibBaseInfo(unsigned(element), unsigned(param), addr)) return 0;
  int i = 0;
  out[i++] = 0xF0;
  out[i++] = 0x43;
  out[i++] = (unsigned char)(0x10 | (deviceNumber() & 0x0F));
  out[i++] = 0x3E;
  out[i++] = addr.kind == 1 ? 0x7F : 0x1A;
  out[i++] = addr.kind;
  // Numbers start at 1, so a first byte of 0 is free to announce the long form. Index 199 makes n
  // 200, which is sent as 0x00 and then 73 in two seven-bit bytes, 0x00 and 0x49.
  const int n = addr.index + 1;
  if (n < 128) {
    out[i++] = (unsigned char)n;
  } else {
    out[i++] = 0x00;
    out[i++] = (unsigned char)(((n - 127) >> 7) & 0x7F);
    out[i++] = (unsigned char)((n - 127) & 0x7F);
  }
  out[i++] = (unsigned char)(param & 0x7F);
  out[i++] = (unsigned char)(channel & 0x7F);
  // MIDI data bytes have seven bits, so the low 28 bits of the value go out in four groups,
  // highest first: 300 becomes 0x00 0x00 0x02 0x2C, and -1 becomes four times 0x7F.
  const quint32 v = quint32(value);
  out[i++] = (unsigned char)((v >> 21) & 0x7F);
  out[i++] = (unsigned char)((v >> 14) & 0x7F);
  out[i++] = (unsigned char)((v >> 7) & 0x7F);
  out[i++] = (unsigned char)(v & 0x7F);
  out[i++] = 0xF7;
  return i;
}

void TMemAPI::postParamChangeMIDImsg(int element, int param, int channel, int value) {
  // Sixteen bytes are exactly the longest message: six up to the kind, three for a long element
  // number, two for parameter and channel, four for the value and the closing 0xF7. Any field
  // added to buildParamChangeMsg needs a larger buffer.
  unsigned char msg[16];
  const int n = buildParamChangeMsg(msg, element, param, channel, value);
  if (n > 0) writeMidi(msg, n);
}

long TMemAPI::read(int length, const void* bytes) {
  // Input that is not passed on, including anything shorter than five bytes, is reported as
  // consumed in full.
  if (isTerminating() || !bytes || length < 5 || !m_protocol) return length;
  return m_protocol->read(length, bytes);
}
