/*
 * Shows one channel of the mixer as a vertical stack of sections and rebinds that stack to another
 * channel whenever the layer, pairing or remote setup changes. Changes go through layerChanged,
 * which posts a single deferred doLayerChanged. That step works out the channel number from layer
 * and position, names the addresses, has the server bind the controls, and then decides what is
 * visible. The resulting m_channel steers nearly everything else: 0 to 31 and 32 to 39 are inputs,
 * 40 to 57 outputs, 58 to 73 remote strips, 74 to 85 group masters. postInitialize must have
 * supplied the server before layer changes have an effect, and setStripType must have registered
 * the sections before they can be collapsed.
 */
#include "windows/mixer/ChannelStrip.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollArea>

#include "controls/BoundControl.h"
#include "model/ElementIds.h"
#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "server/Utilities.h"
#include "shell/Fonts.h"
#include "shell/WindowSeam.h"

namespace {

const char* const kGroupName = IChannelGroup::kChannelGroupName;

// Element numbers and parameters the strip reads directly.
enum : int {
  kPairModeElement = elem::kScenePairMode,
  kSurroundModeElement = elem::kSceneSurroundMode,
  kSetupRemoteElement = elem::kSetupRemote,
  kAssignableElement = elem::kUserAssignableLayer,
  kAssignBankElement = elem::kSetupUserAssignLayer,
  kKeySelectElement = elem::kBackupKeySelect,
  kKeySelectSelStIn1 = 38,
  kRemoteTargetParam = 0,
  kRemoteBankParam = 1
};

// Remote targets.
enum : int { kTargetUserFaders = 1, kTargetAssignable = 5 };

// The fader section's value past its pictures: it draws its fallback, the
// remote panel without slot and scale.
enum : int { kBareRemoteFader = 6 };

// The pixel size of the strip's text fields: the dot font's em of ten dots.
enum : int { kTextFieldPoints = 10 };

// The position in this list is the index into m_notifiers, and postInitialize also picks the slot
// by comparing that index with the enumerators. An entry inserted or moved here therefore needs
// the same change in the enumeration.
const char* const kNotifierAddress[] = {
    "FEkSetupSoloChOn/kSoloChTotalOn",
    "FEkSetupSoloChOn/kSoloChSafe",
    ("FEkInputChannelDSPOn/kChannelOn;08FEkBusChannelDSPOn/kChannelOn;0CFEkAUXChannelDSPOn/"
     "kChannelOn;08FEkMatrixChannelDSPOn/kChannelOn;02FEkStereoChannelDSPOn/kChannelOn"),
    "00kSetupSolo/kSoloStatus",
    "00kBackupSolo/kSoloInOutGlobal",
    "00kBackupSolo/kSoloGlobal",
    "00kSceneSurroundMode/kSurroundMode",
    "00kBackupKeySelect/kKeySelectSelMtrx1",
    "00kBackupKeySelect/kKeySelectSelMtrx2",
    "00kBackupKeySelect/kKeySelectSelMtrx3",
    "00kBackupKeySelect/kKeySelectSelMtrx4",
    "00kBackupKeySelect/kKeySelectSelStIn1",
    "00kBackupKeySelect/kKeySelectSelStIn2",
    "00kBackupKeySelect/kKeySelectSelStIn3",
    "00kBackupKeySelect/kKeySelectSelStIn4"};

const char* const kSelectAddress =
    "FEkBackupKeySelect/kKeySelectSelCh;08FEkBackupKeySelect/kKeySelectSelCh;"
    "0CFEkBackupKeySelect/kKeySelectSelCh;08FEkBackupKeySelect/kKeySelectSelCh;"
    "02FEkBackupKeySelect/kKeySelectSelCh;10FEkBackupKeySelect/kKeySelectSelRmt1;"
    "10FEkBackupKeySelect/kKeySelectSelRmt2;10FEkBackupKeySelect/kKeySelectSelRmt3;"
    "10FEkBackupKeySelect/kKeySelectSelRmt4";

const char* const kSoloAddress = "FEkSetupSoloChOn/kSoloChOn;1CFEkSetupSoloMasterOn;";
const char* const kAutoAddress =
    "FEkInputAutoStatus/kAutoStatus;08FEkBusAutoStatus/kAutoStatus;0CFEkAUXAutoStatus/"
    "kAutoStatus;08FEkMatrixAutoStatus/kAutoStatus;02FEkStereoAutoStatus/kAutoStatus";
const char* const kOnAddress =
    "FEkInputChannelOn;08FEkBusChannelOn;0CFEkAUXChannelOn;08FEkMatrixChannelOn;"
    "02FEkStereoChannelOn;60FE#kRemote/kRemoteChannelOn1";
const char* const kFaderAddress =
    "FEkInputFader;08FEkBusFader;0CFEkAUXFader;08FEkMatrixFader;02FEkStereoFader;"
    "60FE#kRemote/kRemoteFader1";
const char* const kNameAddress =
    "FEkInputChannelName/kChannelNameShort1;08FEkBusModuleName/kBusModuleNameShort1;"
    "0CFEkAUXModuleName/kAUXModuleNameShort1;08FEkMatrixModuleName/kMatrixModuleNameShort1;"
    "02FEkStereoOutModuleName/kStOutModuleNameShort1";

// These templates, kRemoteSlot and both arrays of RemoteRecord share one index: 0 target, 1
// assigned bank, 2 assigned channel, 3 remote bank. %1 takes the remote layer, or the bank for
// entry 2, whose %2 takes the position counted from one.
const char* const kRemoteAddress[] = {
    "0%1kSetupRemote/kSetupRemoteTarget", "0%1kSetupUserAssignLayer/kSetupUserAssignBank",
    "0%1kUserAssignableLayer/kAssignedChannel%2", "0%1kSetupRemote/kSetupRemoteBank"};
const char* const kRemoteSlot[] = {
    SLOT(handle_setupRemote(int)), SLOT(handle_SetupUserAssignLayer(int)),
    SLOT(handle_UserAssignableLayer(int)), SLOT(handle_SetupUserDefineLayer(int))};

// The input patch and direct-out label lists.
QString numbered(const char* prefix, int first, int last) {
  QStringList out;
  for (int i = first; i <= last; ++i)
    out << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i);
  return out.join(QLatin1Char(';'));
}

// An entry's place in this list is the number setChNames uses to remove and remap entries: NONE is
// 0, AD 1 to 24, ADAT 25 to 32, S1 33 to 48, up to the 2TD pair at 149 and 150. Adding or dropping
// a label shifts all later numbers and the ranges there with them.
QString inputPatchLabels() {
  QStringList l;
  l << QStringLiteral("NONE") << numbered("AD", 1, 24) << numbered("ADAT", 1, 8)
    << numbered("S1-", 1, 16) << numbered("S2-", 9, 16) << numbered("USB-", 1, 16)
    << numbered("S4-", 1, 16) << numbered("S5-", 1, 16) << numbered("S6-", 1, 16)
    << numbered("FX1-", 1, 8) << numbered("FX2-", 1, 8);
  for (int fx = 3; fx <= 8; ++fx) l << numbered(QStringLiteral("FX%1-").arg(fx).toLatin1(), 1, 2);
  l << QStringLiteral("2TD-L") << QStringLiteral("2TD-R");
  return l.join(QLatin1Char(';'));
}

// Numbered like the input list: NONE is 0, ADAT 1 to 8, S1 9 to 24, S2 25 to 32, USB 33 to 48, S4
// to S6 49 to 96, OMNI 97 to 104 and the 2TD pair 105 and 106. The ranges for sourcePopup_2 in
// setChNames depend on it.
QString directOutLabels() {
  QStringList l;
  l << QStringLiteral("NONE") << numbered("ADAT-", 1, 8) << numbered("S1-", 1, 16)
    << numbered("S2-", 9, 16) << numbered("USB-", 1, 16) << numbered("S4-", 1, 16)
    << numbered("S5-", 1, 16) << numbered("S6-", 1, 16) << numbered("OMNI", 1, 8)
    << QStringLiteral("2TDL") << QStringLiteral("2TDR");
  return l.join(QLatin1Char(';'));
}

// Goes through the widget's own foreground and background roles, so the same call works for
// widgets that paint with different palette roles.
void colour(QWidget* w, const QColor& fg, const QColor& bg) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::All, w->foregroundRole(), fg);
  pal.setColor(QPalette::All, w->backgroundRole(), bg);
  w->setPalette(pal);
}

QPixmap picture(const char* name) { return NS_Utilities::loadPixmap(QLatin1String(name)); }

}  // namespace

// Exists only while the strip shows a remote layer (3 and up); doLayerChanged creates and drops
// it. A last value of -1 means that nothing has been reported yet, which matches none of the
// remote targets.
struct ChannelStrip::RemoteRecord {
  CSimpleNotifier* notifier[4] = {};
  int last[4] = {-1, -1, -1, -1};
};

ChannelStrip::ChannelStrip(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  setupUi(this);
  setObjectName(name ? QString::fromLatin1(name) : QString());
  init();
}

// Defined here because RemoteRecord is complete only in this file, and destroying m_remote needs
// the complete type.
ChannelStrip::~ChannelStrip() = default;

void ChannelStrip::init() {
  Fader->setImageList(QStringLiteral(
      ":/images/FaderInput_vireo_2.png;:/images/FaderBus_vireo_2.png;:/images/"
      "FaderAUX_vireo_2.png;:/images/FaderMasterGroup_vireo.png;:/images/FaderRemote_vireo.png;"
      ":/images/FaderStIn_vireo_2.png"));
  // The fader section loses ten pixels of height, and the loop below lifts the controls lying on
  // it by the same ten so that they still match the picture.
  Fader->setFixedHeight(Fader->maximumHeight() - 10);
  // A remote strip without a fader shows the plain remote panel, no empty slot and scale.
  Fader->setFallbackPicture(picture(":/images/FaderRemoteBare_vireo.png"));
  for (QWidget* w : {static_cast<QWidget*>(select), static_cast<QWidget*>(solo),
                     static_cast<QWidget*>(on), static_cast<QWidget*>(onGray),
                     static_cast<QWidget*>(chName_display), static_cast<QWidget*>(meter),
                     static_cast<QWidget*>(fader), static_cast<QWidget*>(fader_display)})
    w->move(w->x(), w->y() - 10);
  w_auto->hide();
  // Taken after the ten pixel shift, since prepareMeter returns the meter to exactly this
  // rectangle when a stereo channel gives way to another one.
  m_meterRect = meter->geometry();

  HiLight->setFallbackPicture(picture(":/images/CS_HiLight.png"));
  Source->setFallbackPicture(picture(":/images/CS_Source.png"));
  EQ->setFallbackPicture(picture(":/images/CS_Eq.png"));
  Comp->setFallbackPicture(picture(":/images/CS_Comp.png"));
  surroundFrame->setFallbackPicture(picture(":/images/12061_Tmc_104.png"));
  cCompCurve1->setBackgroundPicture(picture(":/images/12020_Tmc_20.png"));

  const QColor text(165, 207, 211), field(49, 50, 119);
  for (QWidget* w :
       {static_cast<QWidget*>(delayTextSlider), static_cast<QWidget*>(routingTextSlider),
        static_cast<QWidget*>(display_common), static_cast<QWidget*>(fader_display),
        static_cast<QWidget*>(chName_display), static_cast<QWidget*>(sourcePopup),
        static_cast<QWidget*>(sourcePopup_2)})
    colour(w, text, field);
  colour(chIndex_display, Qt::white, Qt::black);
  chName_display->setFrame(false);
  for (QWidget* w : {static_cast<QWidget*>(display_common), static_cast<QWidget*>(fader_display),
                     static_cast<QWidget*>(chIndex_display)})
    w->setAutoFillBackground(true);
  // The text fields are 35-36 pixels wide: the dot font at the window's
  // raised size (one pixel a dot, ten an em) fits six characters there and
  // draws every dot alike.
  QFont grid = font();
  EditorFonts::setFormSize(grid, kTextFieldPoints);
  for (QWidget* w :
       {static_cast<QWidget*>(sourcePopup), static_cast<QWidget*>(sourcePopup_2),
        static_cast<QWidget*>(chIndex_display), static_cast<QWidget*>(delayTextSlider),
        static_cast<QWidget*>(routingTextSlider), static_cast<QWidget*>(chName_display),
        static_cast<QWidget*>(display_common), static_cast<QWidget*>(fader_display)})
    w->setFont(grid);
  // The channel names of neighbouring strips stand at least a space apart:
  // a name keeps two columns clear of each side of its field, one wider
  // ("RMT-10", "GroupA") is set in the narrow face.
  chIndex_display->setContentsMargins(1, 0, 1, 0);
  // The filled read-outs meet their neighbours' at the one seam column
  // between two strips: each keeps two clear columns of its own ground on
  // either side of its text, so that neighbouring values stand apart and a
  // level near unity keeps its unit ("Center" is set in the narrow face, a
  // long level shorter).
  for (QWidget* w : {static_cast<QWidget*>(display_common), static_cast<QWidget*>(fader_display)})
    w->setContentsMargins(1, 0, 1, 0);
  // Level texts with their unit ("-89.80dB", "-108.90dB") take up to nine
  // characters, more than six: the level fields show such a value without
  // its unit, and shorter still when it needs ("-108.9"), rather than
  // condensing the dots until the glyphs run together.
  setFixedWidth(38);
  setSurroundShown(false);
}

// ------------------------------------------------------------- sections

void ChannelStrip::setStripType(int type) {
  // Registers the frames from top to bottom; this order is both the stacking order in updateLayers
  // and the bit order of the collapse mask. Type 0 gets eleven collapsible sections (bits 0 to
  // 10), other types ten, without AUX9_12. The lists are appended to and not cleared, so this is
  // meant for one call per strip. The AUX sections must stay the last collapsible ones because
  // hideAux counts them from the end.
  m_stripType = type;
  setUILayer(HiLight, false);
  for (QWidget* w :
       {static_cast<QWidget*>(Source), static_cast<QWidget*>(Routing), static_cast<QWidget*>(Phase),
        static_cast<QWidget*>(Insert), static_cast<QWidget*>(Gate), static_cast<QWidget*>(Comp),
        static_cast<QWidget*>(EQ), static_cast<QWidget*>(Delay)})
    setUILayer(w, true);
  setUILayer(Ch_ID, false);
  setUILayer(AuxTxt, false);
  setUILayer(AUX1_4, true);
  setUILayer(AUX5_8, true);
  if (type == 0)
    setUILayer(AUX9_12, true);
  else
    AUX9_12->hide();
  setUILayer(Fader, false);
}

// Every frame joins the stack, but only a collapsible one gets a section index and a mask bit. The
// bit is taken from the list size before the append, so the first section gets bit 0 and section n
// bit n.
void ChannelStrip::setUILayer(QWidget* frame, bool collapsible) {
  if (!frame) return;
  m_stack << frame;
  if (collapsible) {
    m_bits << (1u << unsigned(m_sections.size()));
    m_sections << frame;
  }
}

QString ChannelStrip::GetLayerName(int section) const {
  if (section < 0 || section >= m_sections.size()) return QString();
  return m_sections[section]->objectName();
}

// An unknown section counts as shown.
bool ChannelStrip::isLayerHidden(int section) const {
  if (section < 0 || section >= m_sections.size()) return false;
  return (m_mask & m_bits[section]) != 0;
}

// Changes the mask only; frames move and vanish when updateLayers runs afterwards, as
// collapseLayer does.
void ChannelStrip::Hide(int section, bool hide) {
  if (section < 0 || section >= m_sections.size()) return;
  if (hide)
    m_mask |= m_bits[section];
  else
    m_mask &= ~m_bits[section];
}

void ChannelStrip::collapseLayer(int section, bool collapse) {
  if (section < 0 || section >= m_sections.size()) return;
  Hide(section, collapse);
  updateLayers();
}

// Takes the whole collapse mask at once, so a change of several sections costs one relayout. With
// ten sections the limit is 0x3FF, so 0xFFF is stored as 0x3FF, and an unchanged mask skips the
// relayout.
void ChannelStrip::setState(unsigned state) {
  // Bits without a section are dropped.
  state &= (1u << unsigned(m_sections.size())) - 1u;
  if (state == m_mask) return;
  m_mask = state;
  updateLayers();
}

// True when all AUX sections are collapsed, which makes their heading pointless. They are the last
// three sections for type 0 and the last two otherwise; with fewer sections registered than that,
// the heading stays.
bool ChannelStrip::hideAux() const {
  const int n = m_sections.size();
  const int count = m_stripType == 0 ? 3 : 2;
  if (n < count) return false;
  for (int i = n - count; i < n; ++i)
    if (!isLayerHidden(i)) return false;
  return true;
}

// Places the visible frames one below the other from the top. A collapsed frame adds no height, so
// what follows moves up.
void ChannelStrip::updateLayers() {
  int y = 0;
  for (QWidget* frame : m_stack) {
    const int section = m_sections.indexOf(frame);
    if (section >= 0 && isLayerHidden(section)) continue;
    // AuxTxt has no section index and no mask bit; its visibility follows from the AUX sections
    // and is kept in m_auxHidden for showAll.
    if (frame == AuxTxt) {
      m_auxHidden = hideAux();
      if (m_auxHidden) continue;
    }
    frame->move(0, y);
    y += frame->height();
  }
  QScrollArea* scroll = getScrollView();
  QWidget* group = getChannelGroup();
  // The group and scroll area are shared by the strips inside them, so the first strip to reach a
  // new height resizes them and others arriving at the same height skip it. The width allows for
  // twenty strips, and four pixels are added each way: a stack 600 high gives a limit of 604.
  if (scroll && group && scroll->maximumHeight() != y + 4) {
    const int width = 20 * wholeStrip->maximumWidth();
    group->setFixedSize(width, y);
    scroll->setMaximumSize(width + 4, y + 4);
    scroll->resize(width + 4, y + 4);
  }
  showAll();
}

// Touches only the collapsible sections and the AUX heading; the fixed frames keep whatever
// visibility they have.
void ChannelStrip::showAll() {
  for (int i = 0; i < m_sections.size(); ++i) m_sections[i]->setVisible(!isLayerHidden(i));
  AuxTxt->setVisible(!m_auxHidden);
}

// Finds the nearest ancestor with the group's object name and remembers it. A failed search is not
// remembered, so a strip placed under its group later still finds it.
QWidget* ChannelStrip::getChannelGroup() {
  if (m_group) return m_group;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (w->objectName() == QLatin1String(kGroupName)) return m_group = w;
  return nullptr;
}

QScrollArea* ChannelStrip::getScrollView() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* s = qobject_cast<QScrollArea*>(w)) return s;
  return nullptr;
}

// Runs from the highest number down, and the callers pass their highest range first, so each
// removal leaves only lower numbers still to be removed.
void ChannelStrip::delEntry(CPopup* popup, int from, int to) {
  for (int v = to; v >= from; --v) popup->removeMenuEntry(v);
}

// Gives the number, counted from one, under which a channel appears. In pair mode the even
// channels of each block of 32 come first and the odd ones sixteen later: channel 2 is number 2,
// channel 3 is 1 + 16 + 1 = 18, and channel 34 is 1 + 32 + 1 = 34.
int ChannelStrip::getChannelId(bool pair, int channel) {
  if (!pair) return channel + 1;
  return (channel % 32) / 2 + ((channel & 1) ? 16 : 0) + (channel >= 32 ? 32 : 0) + 1;
}

// The order of the tests matters: 48 to 55 must be caught before the test for below 58, which then
// covers 40 to 47 and 56 to 57.
int ChannelStrip::channel2imageId(int channel) {
  if (channel < 40) return 0;
  if (channel >= 48 && channel <= 55) return 1;
  if (channel < 58) return 2;
  if (channel <= 73) return 4;
  return 3;
}

// The result is an index into the six pictures that init gives the fader section, in that order.
// Unlike channel2imageId it tells stereo inputs (type 2, picture 5) from other inputs; an unlisted
// type falls back to the input picture 0.
int ChannelStrip::imageIdOfType(int type) {
  switch (type) {
    case 2:
      return 5;
    case 3:
      return 1;
    case 4:
    case 6:
      return 2;
    case 7:
      return 4;
    case 8:
      return 3;
    default:
      return 0;
  }
}

// ------------------------------------------------------------- binding

void ChannelStrip::postInitialize(TMemAPIBasic& server) {
  // Only the first server is taken; a later call returns before creating notifiers twice.
  if (m_server) return;
  m_server = &server;
  m_pair = false;
  chIndex_display->installEventFilter(this);
  chName_display->setFocusPolicy(Qt::ClickFocus);
  m_pair = server.getIndParam(kPairModeElement, 0, 0) != 0;
  // There are two pair mode elements: doLayerChanged reads number 0 for layers 0 and 1 and number
  // 1 for layer 2, so both are watched.
  CSimpleNotifier::Create(server, this, QStringLiteral("00kScenePairMode/kPairMode"), -1,
                          SLOT(pairModeChanged(int)));
  CSimpleNotifier::Create(server, this, QStringLiteral("01kScenePairMode/kPairMode"), -1,
                          SLOT(pairModeChanged(int)));
  if (QObject* fs = server.fsNotifier())
    connect(fs, SIGNAL(valueChanged(int)), this, SLOT(handle_sampleFreqChanged(int)),
            Qt::UniqueConnection);
  for (int i = 0; i < kNotifierCount; ++i) {
    delete m_notifiers[i];
    // Relies on the enumeration's order: solo states first, then the surround mode, the matrix
    // selections and the stereo input selections.
    const char* slot = i <= eSoloGlobal     ? SLOT(handle_soloStatusChanged())
                       : i == eSurroundMode ? SLOT(handle_surroundModeChanged())
                       : i < eStInLR1       ? SLOT(handle_matrixLR())
                                            : SLOT(handle_StInLR());
    m_notifiers[i] =
        CSimpleNotifier::Create(server, this, QLatin1String(kNotifierAddress[i]), -1, slot);
  }
  sourcePopup->setLabels(inputPatchLabels());
  // The group sizes count what is left after setChNames has removed entries: NONE, 16 AD, 8 ADAT,
  // 16 S1, 16 USB, 8 FX and 2 for 2TD, 67 in all. They have to change together with the ranges
  // removed there.
  sourcePopup->setGroupOverride(QStringLiteral("1;16;8;16;16;8;2"));
  sourcePopup->setGrouping(true);
  sourcePopup->setColumnsCount(8);
  sourcePopup_2->setLabels(directOutLabels());
  // Again the sizes after removal: NONE, 8 ADAT, 16 S1, 16 USB, 4 OMNI and 2 for 2TD.
  sourcePopup_2->setGroupOverride(QStringLiteral("1;8;16;16;4;2"));
  sourcePopup_2->setGrouping(true);
  sourcePopup_2->setColumnsCount(8);
  // Set once, as this address list serves every channel that has a select button; the other
  // controls are readdressed in setChNames.
  select->setNamedAddress(QLatin1String(kSelectAddress));
  sourcePopup->confirmKind = 150;
  sourcePopup_2->confirmKind = 650;
}

// A notifier that does not exist yet reads as 0, so before postInitialize the DSP counts as off.
int ChannelStrip::notifierValue(int which) const {
  CSimpleNotifier* n = m_notifiers[which];
  return n ? n->getValue() : 0;
}

QString ChannelStrip::tableText(int table, int index) const {
  QString text;
  QPixmap unused;
  if (m_server) m_server->getDisplayStringForValue(index, table, text, unused, index, 0);
  return text;
}

// Returns -1 outside a remote layer as well as before the first report, so callers comparing it
// with a target need no separate check.
int ChannelStrip::remoteLastValue(int entry) const {
  if (!m_remote || entry < 0 || entry > 3) return -1;
  return m_remote->last[entry];
}

CSimpleNotifier* ChannelStrip::remoteNotifier(int entry) const {
  if (!m_remote || entry < 0 || entry > 3) return nullptr;
  return m_remote->notifier[entry];
}

// ------------------------------------------------------------- layers

void ChannelStrip::layerChanged(int layer) {
  // Choosing the layer already shown does nothing; reEvaluate gets round this test when the same
  // layer must be worked out again.
  if (!m_server || layer == m_layer) return;
  m_layer = layer;
  // An open patch grid belongs to the channel shown until now.
  for (CPopup* p : {sourcePopup, sourcePopup_2})
    if (CPopupItem* grid = p->popupWindow()) grid->cancelClose();
  // One posted event is enough, because doLayerChanged reads m_layer when it runs. Three quick
  // changes to layers 1, 2 and 0 give a single evaluation, of layer 0.
  if (m_pending != 0) return;
  m_pending = 1;
  // The application server's dispatcher, or the server, which runs
  // marshalled callbacks itself.
  QObject* target = CAppServer::MS();
  TMarshallEvent::post(target ? target : static_cast<QObject*>(m_server),
                       new TMarshallEvent(this, &ChannelStrip::layerBridge));
}

// The marshalled callback takes a plain QObject, so the cast back decides whether there is a strip
// to work on.
void ChannelStrip::layerBridge(QObject* target) {
  if (auto* strip = qobject_cast<ChannelStrip*>(target)) strip->doLayerChanged();
}

// Clears the layer first so that layerChanged sees a difference. Before any layer was chosen the
// kept value is itself -1, and nothing is posted.
void ChannelStrip::reEvaluate() {
  const int kept = m_layer;
  m_layer = -1;
  layerChanged(kept);
}

void ChannelStrip::pairModeChanged(int) { reEvaluate(); }

// Turns a layer and a position into the channel to show, starting from the server's plain mapping
// and correcting it for pairing, stereo inputs and assignable remote layers. It uses m_server
// unchecked, so the caller must have tested it.
int ChannelStrip::posChannelGet(int layer, int position, bool pair) {
  int type = 0;
  int c = m_server->new_layerPos2Channel(layer, position, &type, nullptr);
  if (type == 1 && pair) {
    // Puts even channels on the first sixteen positions and odd ones on the next: 1 becomes
    // channel 2, 16 becomes 1 and 17 becomes 3. This is the reverse of the numbering in
    // getChannelId.
    c = c < 16 ? 2 * c : 2 * c - 31;
  } else if (type == 2) {
    // Channels 32 to 39 form four left and right pairs, and the key select parameter of the pair
    // decides which side is shown. For 35, k is 1, so parameter 39 gives channel 35 when positive
    // and 34 otherwise.
    const int k = (c - 32) / 2;
    c = 32 + 2 * k +
        (m_server->getIndParam(kKeySelectElement, kKeySelectSelStIn1 + k, 0) > 0 ? 1 : 0);
  } else if (type == 7) {
    const int r = layer - 3;
    if (m_server->getIndParam(kSetupRemoteElement, kRemoteTargetParam, r) == kTargetAssignable) {
      const int b = m_server->getIndParam(kAssignBankElement, 0, r);
      // A bank the assignable layer does not have keeps the remote channel.
      if (b < 0 || b >= m_server->getNumChannels(kAssignableElement)) return c;
      // m is the assigned channel counted from one in the assignable layer's own numbering. The
      // ranges become 1 to 32: 0 to 31, 97 to 104: 48 to 55, 105 to 112: 40 to 47, and 125 to 136:
      // 74 to 85. Any other value falls through and keeps the remote channel.
      const int m = m_server->getIndParam(kAssignableElement, unsigned(position), b);
      if (m >= 1 && m <= 32) return m - 1;
      if (m >= 97 && m <= 104) return m - 49;
      if (m >= 105 && m <= 112) return m - 65;
      // These are the four stereo input pairs: 121 gives 32 and 124 gives 38, plus one for the
      // right side. m - 83 leads to the same parameters, 38 to 41, as the direct stereo input case
      // above.
      if (m >= 121 && m <= 124)
        return 2 * m - 210 +
               (m_server->getIndParam(kKeySelectElement, unsigned(m - 83), 0) > 0 ? 1 : 0);
      if (m >= 125 && m <= 136) return m - 51;
    }
  }
  return c;
}

void ChannelStrip::doLayerChanged() {
  // Released before the work starts, so a change arriving during this evaluation can post the next
  // one.
  --m_pending;
  if (!m_server) return;
  ++m_evaluations;
  m_pair = m_layer <= 2 && m_layer >= 0
               ? m_server->getIndParam(kPairModeElement, 0, m_layer / 2) != 0
               : false;
  m_channel = posChannelGet(m_layer, m_position, m_pair);
  // Must come before the binding below: it disconnects the meter, changes its mode and may create
  // the second one, all of which the new assignment should find in place.
  prepareMeter(m_server->new_getChType(m_channel, nullptr) == 2);

  if (m_layer >= 3) {
    const int r = m_layer - 3;
    const int b = m_server->getIndParam(kAssignBankElement, 0, r);
    const bool bankKnown = b >= 0 && b < m_server->getNumChannels(kAssignableElement);
    if (!m_remote) m_remote.reset(new RemoteRecord);
    // The notifiers are kept while the strip moves between remote layers and are only given new
    // addresses. With bank 1 and position 4, entry 2 becomes
    // "01kUserAssignableLayer/kAssignedChannel5".
    for (int e = 0; e < 4; ++e) {
      bool created = false;
      CSimpleNotifier*& n = m_remote->notifier[e];
      if (!n) {
        n = new CSimpleNotifier(this, nullptr);
        created = true;
      }
      n->disconnectMemAPI();
      QString address = QLatin1String(kRemoteAddress[e]);
      if (e == 2) {
        // A bank outside the assignable layer's banks gets no address.
        address = bankKnown ? address.arg(b).arg(m_position + 1) : QString();
      } else {
        address = address.arg(r);
      }
      n->setNamedAddress(address);
      // Connected only on creation, since a second connection would run the slot twice per change.
      // Coming after the address is set, it also keeps signals sent during that first setting from
      // the slot.
      if (created) connect(n, SIGNAL(valueChanged(int)), this, kRemoteSlot[e]);
    }
  } else if (m_remote) {
    // Back on an ordinary layer, the record goes with its notifiers, so a later remote layer
    // starts again with no known target.
    for (CSimpleNotifier* n : m_remote->notifier) delete n;
    m_remote.reset();
  }
  // The order counts: setChNames names the addresses, assignServerChannel binds them to the
  // channel, and setShowHide then asks which controls were resolved. The solo handler comes last
  // to choose between the two on buttons.
  setChNames();
  m_server->assignServerChannel(this, m_server->translateChannel(m_channel));
  setShowHide();
  setSurroundShown(surroundModeActive());
  handle_soloStatusChanged();
}

void ChannelStrip::setChNames() {
  if (!m_server) return;
  if (m_layer < 0) m_layer = 0;
  const int id = imageIdOfType(m_server->new_getChType(m_channel, nullptr));
  for (StateDisplayWidget* f : {Fader, AuxTxt, AUX1_4, AUX5_8, Ch_ID, Source, Phase, Insert,
                                Routing, Comp, Gate, EQ, Delay})
    f->setValue(id);
  // The EQ thumbnail draws its curve over the section's picture, which is in
  // place only now (and differs by channel type): give it that background
  // rather than what the curve found at its first drawing.
  const QPixmap eqPicture = EQ->lookupPixmapInCache();
  if (!eqPicture.isNull()) eq_curve->setBackgroundPicture(eqPicture.copy(eq_curve->geometry()));

  // Creating an observer is also what makes the name editable. The branches that create none set
  // the field read-only and leave m_nameObserver null, which the edit handlers test.
  auto newObserver = [this](const QString& address) {
    m_nameObserver = new TNameObserver(this, address, 0, 19);
    connect(m_nameObserver, &TNameObserver::nameChange, this, &ChannelStrip::chName_bridge);
    chName_display->setReadOnly(false);
  };
  delete m_nameObserver;
  m_nameObserver = nullptr;

  QString text;
  // All input and output channels share the same address lists, so only the caption differs: a
  // number up to 31, in pair mode 3 + 16 = 19 for channel 5, and a table text above that.
  if (m_channel >= 0 && m_channel <= 57) {
    solo->setNamedAddress(QLatin1String(kSoloAddress));
    w_auto->setNamedAddress(QLatin1String(kAutoAddress));
    on->setNamedAddress(QLatin1String(kOnAddress));
    fader->setNamedAddress(QLatin1String(kFaderAddress));
    if (m_channel <= 31)
      text = QString::number(m_pair ? (m_channel % 32) / 2 + 1 + ((m_channel & 1) ? 16 : 0)
                                    : m_channel + 1);
    else if (m_channel <= 39)
      text = tableText(42, m_channel - 32);
    else
      text = tableText(37, m_channel);
    newObserver(QLatin1String(kNameAddress));
  } else if (m_channel >= 58 && m_channel <= 73) {
    solo->setNamedAddress(QString());
    w_auto->setNamedAddress(QString());
    text = tableText(37, m_channel);
    // The target decides what a remote strip can do: user faders get on, fader and an editable
    // name, targets 2, 3, 4 and 6 show a fixed text, and anything else, including the -1 of a
    // target not yet reported, an empty name.
    const int target = remoteLastValue(0);
    if (target == kTargetUserFaders) {
      on->setNamedAddress(QLatin1String(kOnAddress));
      fader->setNamedAddress(QLatin1String(kFaderAddress));
      const int g = m_server->getIndParam(kSetupRemoteElement, kRemoteBankParam, m_layer - 3);
      // Each bank holds sixteen names. Channel 60 in bank 2 gives 2 + 32 = 34, so the address
      // starts with the hexadecimal 22; bank 15 is the last one that fits.
      const int n = (m_channel - 58) % 16 + 16 * g;
      // Two hexadecimal digits address the name channel; a bank beyond them
      // shows no name.
      if (g >= 0 && n <= 0xFF) {
        newObserver(QString::asprintf("%2X", unsigned(n)) +
                    QStringLiteral("kSetupRemoteUDFBCName/kRemoteCNameShort1"));
      } else {
        chName_display->setText(QString());
        chName_display->setReadOnly(true);
      }
    } else if (target == 2 || target == 3 || target == 4 || target == 6) {
      chName_display->setText(QStringLiteral("DAW"));
      chName_display->setReadOnly(true);
    } else {
      chName_display->setText(QString());
      chName_display->setReadOnly(true);
    }
  } else if (m_channel >= 74 && m_channel <= 85) {
    // The first eight group masters are input groups, numbered 0 to 7, the other four output
    // groups, numbered 0 to 3. Channel 83 thus addresses "01kOutFaderGrpMaster/kFader", while the
    // two text tables count through both kinds from 74.
    const bool input = m_channel <= 81;
    const int n = m_channel - (input ? 74 : 82);
    solo->setNamedAddress(QString::fromLatin1(input ? "0%1kSetupGroupSoloChOn/kSoloChOn"
                                                    : "0%1kSetupGroupSoloMasterOn/kSoloMasterOn")
                              .arg(n));
    w_auto->setNamedAddress(QString::fromLatin1(input ? "0%1kInGrpMasterAutoStatus/kAutoStatus"
                                                      : "0%1kOutGrpMasterAutoStatus/kAutoStatus")
                                .arg(n));
    on->setNamedAddress(QString::fromLatin1(input ? "0%1kInFaderGrpMaster/kMasterOn"
                                                  : "0%1kOutFaderGrpMaster/kMasterOn")
                            .arg(n));
    fader->setNamedAddress(
        QString::fromLatin1(input ? "0%1kInFaderGrpMaster/kFader" : "0%1kOutFaderGrpMaster/kFader")
            .arg(n));
    text = tableText(41, m_channel - 74);
    chName_display->setText(tableText(40, m_channel - 74));
    chName_display->setReadOnly(true);
  }
  // This runs on each evaluation, so the connections are unique; otherwise one finished edit would
  // be handled several times.
  if (m_nameObserver) {
    connect(chName_display, &CNameEditor::acceptEdit, this, &ChannelStrip::handle_fixNameEdit,
            Qt::UniqueConnection);
    connect(chName_display, &CNameEditor::abortEdit, this, &ChannelStrip::handle_abortNameEdit,
            Qt::UniqueConnection);
  }
  // The remote strips' numbers side by side read in one face: "RMT-1" takes the narrow face
  // "RMT-16" needs.
  chIndex_display->setWidestText(m_channel >= 58 && m_channel <= 73 ? tableText(37, 73)
                                                                    : QString());
  chIndex_display->setText(text);
  // The fader levels of a row of strips read in one face: every level takes the face the
  // table's top level ("10.00dB", seven characters as "-1.00dB") needs, so that "0.00dB" beside
  // "-1.00dB" is not set in a wider face than its neighbour.
  fader_display->setWidestText(tableText(5, 1023));

  for (CPopup* p : {sourcePopup, sourcePopup_2}) {
    if (p == sourcePopup) {
      // Takes out AD 17 to 24, S2, S4 to S6, all but the first two outputs of FX1 and FX2, and FX5
      // to FX8.
      delEntry(p, 151, 178);
      delEntry(p, 141, 148);
      delEntry(p, 131, 136);
      delEntry(p, 123, 128);
      delEntry(p, 73, 120);
      delEntry(p, 49, 56);
      delEntry(p, 17, 24);
      // The two calls describe an exchange of neighbouring blocks: the sixteen S1 entries start at
      // 25, and the eight ADAT entries follow at 25 + 16 = 41.
      p->reMapping(33, 48, 25);
      p->reMapping(25, 32, 41);
    } else {
      // Takes out OMNI 5 to 8, S4 to S6 and S2; the two remapping calls then exchange ADAT and S1
      // in the same way, with S1 from 1 and ADAT from 17.
      delEntry(p, 107, 114);
      delEntry(p, 101, 104);
      delEntry(p, 49, 96);
      delEntry(p, 25, 32);
      p->reMapping(9, 24, 1);
      p->reMapping(1, 8, 17);
    }
  }
}

void ChannelStrip::setShowHide() {
  if (!m_server) return;
  // Only inputs have the pan or surround value this field displays; setSurroundShown hides their
  // controls above 39 too.
  display_common->setVisible(m_channel <= 39);
  for (QWidget* w :
       {static_cast<QWidget*>(solo), static_cast<QWidget*>(select), static_cast<QWidget*>(fader),
        static_cast<QWidget*>(meter), static_cast<QWidget*>(fader_display)})
    w->show();
  // The controls were all shown just before, so each kind of channel only has to hide what it
  // lacks and nothing stays hidden from the previous channel.
  if (m_channel >= 58) meter->hide();
  if (m_channel >= 74) select->hide();
  if (m_channel >= 58 && m_channel <= 73) {
    solo->hide();
    w_auto->hide();
    if (remoteLastValue(0) != kTargetUserFaders) {
      select->hide();
      fader->hide();
      fader_display->hide();
      // Replaces the picture number setChNames has just set, so this method has to run after it.
      Fader->setValue(kBareRemoteFader);
    }
  }
  const bool stereoInput = m_server->new_getChType(m_channel, nullptr) == 2;
  QWidget* processing[] = {chnlDirectButton, sourcePopup_2,     insertButton, gateButton,
                           cThresholdMeter2, routingTextSlider, compButton,   cCompCurve1,
                           delayButton,      delayTextSlider};
  // The same ten controls in the same order as above, once as widgets and once as memory proxies.
  // The loop pairs them by index, so both lists must change together.
  TMemProxy* proxies[] = {chnlDirectButton, sourcePopup_2,     insertButton, gateButton,
                          cThresholdMeter2, routingTextSlider, compButton,   cCompCurve1,
                          delayButton,      delayTextSlider};
  for (int i = 0; i < 10; ++i) {
    // Stereo inputs lose these controls altogether. On other channels a control is shown only once
    // its address is resolved, and an unresolved one keeps its present state.
    if (stereoInput)
      processing[i]->hide();
    else if (NS_Bound::resolved(*proxies[i]))
      processing[i]->show();
  }
}

void ChannelStrip::prepareMeter(bool stereo) {
  // Whether m_rightMeter exists tells which form is active, so repeated calls for the same kind of
  // channel change nothing.
  const QRect r = m_meterRect;
  if (stereo && !m_rightMeter) {
    meter->setFixedWidth(r.width() - 1);
    meter->move(r.x() - 1, meter->y());
    meter->disconnectMemAPI();
    meter->setChMode(CMeter::evenCh);
    m_rightMeter = new CMeter(meter->parentWidget(), "stInMeterRight");
    // The two meters stand side by side with one free column. For a saved rectangle at x 10 and 8
    // wide, the left one is 7 wide at 9 and the right one 7 wide at 9 + 7 + 1 = 17.
    m_rightMeter->setGeometry(meter->x() + meter->width() + 1, meter->y(), meter->width(),
                              meter->height());
    m_rightMeter->setMeterImage(meter->meterImage());
    m_rightMeter->setFixedWidth(r.width() - 1);
    m_rightMeter->setNamedAddress(meter->namedAddress());
    m_rightMeter->setChMode(CMeter::oddCh);
  } else if (!stereo && m_rightMeter) {
    m_rightMeter->disconnectMemAPI();
    delete m_rightMeter;
    m_rightMeter = nullptr;
    meter->disconnectMemAPI();
    meter->setChMode(CMeter::anyCh);
    meter->setFixedWidth(r.width());
    meter->move(r.x(), r.y());
  }
}

void ChannelStrip::setSurroundShown(bool shown) {
  m_surroundShown = shown;
  // Channels above 39 have neither control, whatever the surround mode. The connections to the
  // value display stay as they are, since setShowHide hides that display for these channels.
  if (m_channel > 39) {
    pan->hide();
    surroundFrame->hide();
    return;
  }
  if (shown) {
    // The value display has two possible sources, and just one may feed it at a time, so each
    // branch connects its own and disconnects the other.
    connect(layer_surroundLFE, SIGNAL(textualValueChange(QString)), display_common,
            SLOT(setText(QString)), Qt::UniqueConnection);
    surroundFrame->show();
    const int mode = m_server ? m_server->getIndParam(kSurroundModeElement, 0, 0) : 0;
    layer_surroundLFE->setVisible(mode > 1);
    pan->hide();
    disconnect(pan, SIGNAL(textualValueChange(QString)), display_common, SLOT(setText(QString)));
    // The value display shows the pad's position, not the pan's last text.
    surroundControl->emitValueChanges();
  } else {
    connect(pan, SIGNAL(textualValueChange(QString)), display_common, SLOT(setText(QString)),
            Qt::UniqueConnection);
    pan->show();
    // Sent after connecting, so the display takes over the pan's present value at once.
    pan->emitValueChanges(false);
    surroundFrame->hide();
    disconnect(layer_surroundLFE, SIGNAL(textualValueChange(QString)), display_common,
               SLOT(setText(QString)));
  }
}

// ------------------------------------------------------------- handlers

void ChannelStrip::handle_soloStatusChanged() {
  const bool dspOn = notifierValue(eDspOn) != 0;
  bool lit;
  // For inputs the lit button also depends on solo. With the DSP on it turns gray only when the
  // solo status is 1, the in/out value 0 or 3, the global value 1, and the channel is neither
  // soloed nor marked solo safe; one differing value keeps it lit.
  if (m_channel < 40) {
    const int inOut = notifierValue(eSoloInOutGlobal);
    lit = dspOn && (notifierValue(eSoloStatus) != 1 || (inOut != 0 && inOut != 3) ||
                    notifierValue(eSoloGlobal) != 1 || notifierValue(eSoloTotalOn) != 0 ||
                    notifierValue(eSoloSafe) != 0);
  } else if (m_channel >= 58 && m_channel <= 73) {
    // A remote strip has no gray form: the on button is there for user faders and absent for other
    // targets.
    on->setVisible(remoteLastValue(0) == kTargetUserFaders);
    onGray->hide();
    return;
  } else {
    lit = dspOn;
  }
  on->setVisible(lit);
  onGray->setVisible(!lit);
}

void ChannelStrip::handle_surroundModeChanged() { setSurroundShown(surroundModeActive()); }

void ChannelStrip::handle_matrixLR() {}

void ChannelStrip::handle_StInLR() {
  // posChannelGet picks the left or right side from these values, so only a strip showing a stereo
  // input has to be worked out again, including one reached through an assignable remote layer.
  if (m_channel >= 32 && m_channel <= 39) reEvaluate();
}

void ChannelStrip::handle_sampleFreqChanged(int) { delayTextSlider->reloadMemoryAPIValues(); }

void ChannelStrip::handle_setupRemote(int v) {
  // Ignoring a repeated value also keeps an evaluation that readdresses this notifier from
  // starting another one if the same target is reported again.
  if (!m_remote || v == m_remote->last[0]) return;
  m_remote->last[0] = v;
  reEvaluate();
}

void ChannelStrip::handle_SetupUserAssignLayer(int v) {
  if (!m_remote) return;
  m_remote->last[1] = v;
  // The target is read directly from its notifier because it may not have been reported yet. The
  // bank affects the channel only for the assignable target, so for others it is just recorded.
  m_remote->last[0] = m_remote->notifier[0]->getValue();
  if (m_remote->last[0] == kTargetAssignable) reEvaluate();
}

void ChannelStrip::handle_UserAssignableLayer(int v) {
  if (!m_remote) return;
  m_remote->last[2] = v;
  m_remote->last[0] = m_remote->notifier[0]->getValue();
  if (m_remote->last[0] == kTargetAssignable) reEvaluate();
}

// The remote bank selects the sixteen names used by setChNames, which matter only for the user
// fader target.
void ChannelStrip::handle_SetupUserDefineLayer(int v) {
  if (!m_remote) return;
  m_remote->last[3] = v;
  m_remote->last[0] = m_remote->notifier[0]->getValue();
  if (m_remote->last[0] == kTargetUserFaders) reEvaluate();
}

// ------------------------------------------------------------- names

void ChannelStrip::chName_bridge(bool bShort, const QString& name) {
  // The observer reports other forms of the name as well; the narrow field takes only the short
  // one.
  if (bShort) chName_display->setText(name);
}

// Writes the name only if it was edited, so merely leaving the field sends nothing. Focus then
// goes to the strip, which stops further keys from reaching the field.
void ChannelStrip::handle_fixNameEdit() {
  if (!m_nameObserver) return;
  if (chName_display->isModified()) m_nameObserver->setName(true, chName_display->text());
  if (chName_display->hasFocus()) {
    chName_display->clearFocus();
    setFocus(Qt::OtherFocusReason);
  }
}

// Puts the observer's current short name back without writing anything to it.
void ChannelStrip::handle_abortNameEdit() {
  if (!m_nameObserver) return;
  chName_display->setText(m_nameObserver->getName(true));
  if (chName_display->hasFocus()) {
    chName_display->clearFocus();
    setFocus(Qt::OtherFocusReason);
  }
}

// ------------------------------------------------------------- double click

void ChannelStrip::openSelectedChannel(int channel) {
  // Only channels 0 to 57 open here; remote strips and group masters are ignored, as is the
  // request when no window manager is available.
  if (!m_server || channel < 0 || channel > 57) return;
  IShellWindows* role = m_server->services().windows;
  if (IEditorWindows* windows = role ? role->windowManager() : nullptr)
    windows->editor_selectedChannel_helper2(channel);
}

bool ChannelStrip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == chIndex_display && event->type() == QEvent::MouseButtonDblClick)
    openSelectedChannel(m_channel);
  // Returns false even after handling the double click, so the label still receives its own
  // events.
  return false;
}

// Asks the fader for its channel, whereas a double click on the index field uses m_channel.
void ChannelStrip::mouseDoubleClickEvent(QMouseEvent*) {
  // The channel the fader is bound to; an unbound fader opens nothing.
  if (fader->isBound()) openSelectedChannel(NS_Bound::absoluteChannel(*fader));
}
