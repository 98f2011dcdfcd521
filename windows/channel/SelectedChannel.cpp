/*
 * Runs the window that shows and edits one channel at a time, from its layout to its bindings with
 * the server. The constructor builds the form and the extra AUX send widgets; postInitialize then
 * adds the server, the popup lists and the notifiers, and until it has run no channel can be
 * shown. A channel change enters through handleChannelChange, which records the channel and,
 * except for the first one, waits on a short timer before handleChannelAssignment lays out the
 * sections and binds the controls. Several notifier slots ignore their argument and read the
 * present state again, so they can also be called directly to draw a newly bound channel. The
 * channel number, the layout type and the list of shields are the state these steps share.
 */
#include "windows/channel/SelectedChannel.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QThread>

#include "controls/BoundControl.h"
#include "controls/PatchNames.h"
#include "documents/UndoStore.h"
#include "model/ElementIds.h"
#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/MemProxy.h"
#include "server/Notifiers.h"
#include "shell/Fonts.h"
#include "shell/WindowSeam.h"
#include "shell/dialogs/SelectedEffectUnit.h"

// The threshold is warning, so the debug line in handle_InsertOutSelect stays silent until a
// logging rule enables this category.
Q_LOGGING_CATEGORY(lcInsertOut, "vireo.channel.insertout", QtWarningMsg)

namespace {

// Covers laid over sections take this colour or kPanelShield, depending on the background around
// the section.
const QColor kSectionShield(83, 94, 116);
const QColor kPanelShield(100, 100, 100);
const QColor kLabelText(165, 207, 211);
const QColor kLabelField(49, 50, 119);

const char* const kNameAddress =
    "FEkInputChannelName/kChannelNameShort1;08FEkBusModuleName/kBusModuleNameShort1;"
    "0CFEkAUXModuleName/kAUXModuleNameShort1;08FEkMatrixModuleName/kMatrixModuleNameShort1;"
    "02FEkStereoOutModuleName/kStOutModuleNameShort1;60FEkSetupRemoteUDFBCName";

// The position in this list is the number insertOutDestination decodes: 0 is NONE, 1-8 ADAT, 9-24
// S1, 25-40 USB, 41-44 OMNI, 45-46 the two-track pair and 47-54 the effect inputs. Changing the
// order here without changing the ranges there would patch the wrong output.
const char* const kInsertOutLabels =
    "NONE;ADAT1;ADAT2;ADAT3;ADAT4;ADAT5;ADAT6;ADAT7;ADAT8;S1-1;S1-2;S1-3;S1-4;S1-5;S1-6;S1-7;S1-8;"
    "S1-9;S1-10;S1-11;S1-12;S1-13;S1-14;S1-15;S1-16;USB-1;USB-2;USB-3;USB-4;USB-5;USB-6;USB-7;"
    "USB-8;USB-9;USB-10;USB-11;USB-12;USB-13;USB-14;USB-15;USB-16;OMNI1;OMNI2;OMNI3;OMNI4;2TDL;"
    "2TDR;FX1-1;FX1-2;FX2-1;FX2-2;FX3-1;FX3-2;FX4-1;FX4-2";
// Counts NONE as well: 1 + 8 + 16 + 16 + 4 + 2 + 8. The scans for a patch therefore run from 1 to
// 54.
enum { kInsertOutEntries = 55 };

// The parameter index of a named parameter; -1 when unknown.
int paramIndex(const char* element, const char* param) {
  int kind = 0, index = 0, p = -1;
  if (!vireo_lookupName(QString::fromLatin1(element), QString::fromLatin1(param), kind, index, p))
    return -1;
  return p;
}

// Both ends are included and no separator trails, so "AD", 1, 3 gives "AD1;AD2;AD3". A last number
// below the first gives an empty string.
QString runOf(const char* prefix, int first, int last) {
  QStringList l;
  for (int i = first; i <= last; ++i) l << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i);
  return l.join(QLatin1Char(';'));
}

// Input patch / insert in labels: NONE, AD1-24, ADAT1-8, S1-1..16, S2-9..16,
// USB, S4, S5, S6, FX1-8 x8, FX2 x8, FX3-8 pairs, then the two-track entries.
QString inputLabels(const QString& twoTrack) {
  // The positions matter to the removals in postInitialize, which name entries by number: AD is
  // 1-24, ADAT 25-32, S1 33-48, S2 49-56, USB 57-72, S4 73-88, S5 89-104, S6 105-120, FX1 121-128,
  // FX2 129-136, the FX3 to FX8 pairs 137-148, and the two-track entries start at 149.
  QStringList l;
  l << QStringLiteral("NONE") << runOf("AD", 1, 24) << runOf("ADAT", 1, 8) << runOf("S1-", 1, 16)
    << runOf("S2-", 9, 16) << runOf("USB-", 1, 16) << runOf("S4-", 1, 16) << runOf("S5-", 1, 16)
    << runOf("S6-", 1, 16) << runOf("FX1-", 1, 8) << runOf("FX2-", 1, 8);
  for (int u = 3; u <= 8; ++u)
    l << runOf(QStringLiteral("FX%1-").arg(u).toLatin1().constData(), 1, 2);
  l << twoTrack;
  return l.join(QLatin1Char(';'));
}

// With fill false the widget's auto-fill setting is left as it was, not switched off.
void colours(QWidget& w, const QColor& fg, const QColor& bg, bool fill = false) {
  widgetUtl::setPaletteForegroundColor(w, fg);
  widgetUtl::setPaletteBackgroundColor(w, bg);
  if (fill) w.setAutoFillBackground(true);
}

void buttonColours(QWidget& w, const QColor& text, const QColor& button) {
  QPalette p = w.palette();
  // Every colour group is set, so the button keeps these colours when it is disabled or its window
  // is inactive.
  for (int g = 0; g < QPalette::NColorGroups; ++g) {
    p.setColor(QPalette::ColorGroup(g), QPalette::ButtonText, text);
    p.setColor(QPalette::ColorGroup(g), QPalette::Button, button);
  }
  w.setPalette(p);
}

// Holds the server's modal count raised for its own lifetime.
struct ModalHold {
  // Raising in the constructor and lowering in the destructor keeps the count balanced on
  // whichever return doPairing takes. The server is held by reference and must outlive the object.
  explicit ModalHold(TMemAPIBasic& s) : server(s) { server.raiseWindowCommandHold(); }
  ~ModalHold() { server.lowerWindowCommandHold(); }
  TMemAPIBasic& server;
};

}  // namespace

// ------------------------------------------------------------ construction

SelectedChannel::SelectedChannel(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  // Single shot, and restarted by each further channel change, so a quick run of changes ends in
  // one assignment. The timeout is connected later, in postInitialize.
  m_assignTimer.setSingleShot(true);
  m_assignTimer.setInterval(kAssignDelayMs);
  setupUi(this);
  setObjectName(name ? QString::fromLatin1(name) : QString());
  // Must follow setupUi, because it sizes, hides and colours widgets that the form creates.
  init();
}

SelectedChannel::~SelectedChannel() { m_assignTimer.stop(); }

void SelectedChannel::init() {
  setFixedSize(size());
  m_shields.clear();
  m_server = nullptr;
  m_nameObserver = nullptr;
  // No channel that gets a layout has type -1, so the first assignment differs from this value and
  // applies its layout in full.
  m_currentType = -1;
  setFixedWidth(frame21->width() + faderPanel->width());
  setFixedHeight(faderPanel->height());
  faderScaleState->setValue(0);
  // The AUX blank group goes under its shield from the start; handleChannelAssignment later
  // repaints that shield.
  cover(auxBlankGroup, true, kPanelShield);
  faderMuteGroupQX->hide();
  inputGroupA_P->show();
  stateKneeWidth->setValue(0);
  // Has to run before the label loop below, so that the PAN captions it creates are found and
  // coloured with the form's labels.
  init_auxSendObj();

  auto pic = [](const char* name) { return QPixmap(QString::fromLatin1(name)); };
  gate->setPaletteBackgroundPixmap(pic(":/images/SC_GateBG_2.png"));
  widgetUtl::setPaletteBackgroundPixmap(*cGateCurve1, pic(":/images/14040_CHgt_1.png"));
  equalizer->setPaletteBackgroundPixmap(pic(":/images/SC_EqualizerBG.png"));
  cEqCurve2->setBackgroundPicture(pic(":/images/14060_CHeq_1.png"));
  compressor->setPaletteBackgroundPixmap(pic(":/images/SC_CompBG.png"));
  widgetUtl::setPaletteBackgroundPixmap(*cMeter3, pic(":/images/7090_EE_6-1.png"));
  cCompCurve1->setBackgroundPicture(pic(":/images/14040_CHgt_1.png"));
  inputGroupA_P->setPaletteBackgroundPixmap(pic(":/images/SC_PairsBG.png"));
  faderMuteGroupQX->setPaletteBackgroundPixmap(pic(":/images/SC_PairsBGAux.png"));
  insert_out_in->setPaletteBackgroundPixmap(pic(":/images/SC_insertBG.png"));
  remoteChannel->setPaletteBackgroundPixmap(pic(":/images/SC_remoteBG.png"));
  channelMatrix->setPaletteBackgroundPixmap(pic(":/images/14115_CH_0-16.png"));
  delay_phase->setPaletteBackgroundPixmap(pic(":/images/SC_delayBG.png"));
  channel_select->setPaletteBackgroundPixmap(pic(":/images/SC_channelSelectBG.png"));
  faderPanel->setPaletteBackgroundPixmap(pic(":/images/SelCHHeronxRight.png"));
  faderPanelSmall->setPaletteBackgroundPixmap(pic(":/images/SC_faderPanelSmall.png"));
  faderPanelSmallMatrix->setPaletteBackgroundPixmap(pic(":/images/SC_faderSmallMatrix.png"));
  w_auto->setFallbackPicture(pic(":/images/CH_20-4.png"));
  order_disable->setPixmap(pic(":/images/order_disable.png"));

  // Sets the common colours on all labels first. The more specific colours further down overwrite
  // them, so this loop must stay ahead of those lines.
  for (QLabel* l : findChildren<QLabel*>()) colours(*l, kLabelText, kLabelField);
  for (CPopup* p : {popupMenu_2, popupMenu_2_2, popupMenu_2_2_2, popupMenu_2_3, popupMenu_2_4,
                    popupMenu_2_5, popupMenu, sourcePopup_2})
    buttonColours(*p, kLabelText, kLabelField);
  buttonColours(*cPopup7, QColor(255, 170, 0), QColor(31, 31, 34));
  colours(*customname_display, QColor(156, 197, 199), QColor(31, 31, 34));
  customname_display->setFrame(false);
  // The type captions stand centred in their boxes, clear of the boxes' edges.
  for (QLabel* l : {sc_gate_type, sc_comp_type}) {
    colours(*l, Qt::white, kSectionShield, true);
    l->setAlignment(Qt::AlignCenter);
  }
  for (QLabel* l : {panTextLabel, matrixBalanceText}) colours(*l, Qt::white, Qt::black, true);
  for (QLabel* l :
       {static_cast<QLabel*>(busToStereoPanLabel), static_cast<QLabel*>(busToStereoLevLabel),
        static_cast<QLabel*>(matrixBalanceLabel)})
    l->setAutoFillBackground(true);
}

// Builds the alternative widgets for the eight AUX sends: an on switch, a text and a fixed-dial
// picture for each, plus a pan dial, a back bar and a PAN caption for the even ones. They lie
// exactly over the form's own widgets, and the AUX handlers choose which of the overlapping ones
// are visible.
void SelectedChannel::init_auxSendObj() {
  // Drops the pointers without deleting anything. The widgets belong to faderPanel, so the method
  // is meant to run once per window.
  for (SELCH_AUX_SEND_OBJ& r : m_aux) r = SELCH_AUX_SEND_OBJ();
  CLabelDisplay* displays[] = {auxDisplay1, auxDisplay2, auxDisplay3, auxDisplay4,
                               auxDisplay5, auxDisplay6, auxDisplay7, auxDisplay8};
  CDial* dials[] = {auxDial1, auxDial2, auxDial3, auxDial4, auxDial5, auxDial6, auxDial7, auxDial8};
  COnOffButton* posts[] = {postButton1, postButton2, postButton3, postButton4,
                           postButton5, postButton6, postButton7, postButton8};
  QFont font = this->font();
  font.setFamily(QStringLiteral("Orrery Dot Font 1"));
  EditorFonts::setFormSize(font, 8);
  for (int i = 0; i < 8; ++i) {
    const int k = i + 1;
    auto* on =
        new COnOffButton(faderPanel, QStringLiteral("auxOn%1").arg(k).toLatin1().constData());
    // The on switch takes the post button's place. A fixed send shows the switch and a variable
    // send the post button, so the two should not be visible together.
    on->setGeometry(posts[i]->geometry());
    on->setOffState(QPixmap(QStringLiteral(":/images/CHax_19-1.png")));
    on->setTrackingState(QPixmap(QStringLiteral(":/images/CHax_19-2.png")));
    on->setOnState(QPixmap(QStringLiteral(":/images/CHax_19-3.png")));
    on->setText(QString());
    on->setNamedAddress(QStringLiteral("FEkInputAUX/kAUX%1On").arg(k));
    on->hide();
    m_aux[i].auxOn = on;
  }
  for (int i = 0; i < 8; ++i) {
    const int k = i + 1;
    // k counts from 1 and i from 0, so the even sends 2, 4, 6 and 8 are the records with odd index
    // 1, 3, 5 and 7. Only these records get a pan dial, and the handlers test index % 2 == 1 for
    // the same reason.
    const bool even = k % 2 == 0;
    SELCH_AUX_SEND_OBJ& r = m_aux[i];
    auto* str =
        new CLabelDisplay(faderPanel, QStringLiteral("auxStr%1").arg(k).toLatin1().constData());
    str->setGeometry(displays[i]->geometry());
    str->setAutoFillBackground(true);
    str->setFont(font);
    str->hide();
    r.auxStr = str;
    if (even) {
      const QRect d = dials[i]->geometry();
      auto* back = new CPixmapSwitcher(faderPanel);
      back->setObjectName(QStringLiteral("auxBack%1").arg(k));
      // Placed relative to the dial: 8 pixels to its left and 28 below its top, 43 wide and 5
      // high.
      back->setGeometry(d.x() - 8, d.y() + 28, 43, 5);
      back->setFocusPolicy(Qt::NoFocus);
      back->setPathPrefix(QStringLiteral(":/images/"));
      // Images 0 and 1 are the same file. changeAUXeven uses 0 for an unpaired send and 2 for a
      // pair.
      back->setImageList(QStringLiteral("CHax_3-1.png;CHax_3-1.png;CHax_3-2.png"));
      back->setCurrentImage(0);
      back->hide();
      r.auxBack = back;
      auto* pan = new CDial(faderPanel, QStringLiteral("auxPan%1").arg(k).toLatin1().constData());
      pan->setGeometry(d);
      pan->setFocusPolicy(Qt::NoFocus);
      pan->setTableId(4);
      pan->setImageLookup(true);
      pan->setnSubImages(31);
      // The pan dial writes its value as text into the send's text display. In a pair this is what
      // replaces an earlier "FIXED" once the dial emits its value again.
      connect(pan, &CDial::textualValueChange, str, &CLabelDisplay::setText);
      pan->setPathPrefix(QStringLiteral(":/images/"));
      pan->setImageList(QStringLiteral("SC_matrixPanDial.png"));
      // One pan parameter serves two sends and its name holds both numbers with two digits: k = 2
      // gives kAUX0102Pan and k = 8 gives kAUX0708Pan.
      pan->setNamedAddress(QStringLiteral("FEkInputAUXPan/kAUX%1%2Pan")
                               .arg(k - 1, 2, 10, QLatin1Char('0'))
                               .arg(k, 2, 10, QLatin1Char('0')));
      pan->hide();
      r.auxPan = pan;
      auto* caption = new QLabel(faderPanel);
      caption->setObjectName(QStringLiteral("auxPanLabel%1").arg(k));
      caption->setGeometry(posts[i]->geometry());
      caption->setAutoFillBackground(true);
      caption->setFont(font);
      caption->setIndent(10);
      caption->setText(tr("PAN"));
      caption->hide();
      r.auxPanLabel = caption;
    }
    auto* fix = new CPixmapSwitcher(faderPanel);
    fix->setObjectName(QStringLiteral("auxFixDial%1").arg(k));
    fix->setGeometry(dials[i]->geometry());
    fix->setPathPrefix(QStringLiteral(":/images/"));
    fix->setImageList(QStringLiteral("4410_CHgt_8-1.png;4410_CHgt_8-1.png;4434_CHgt_8-25.png"));
    // The fixed picture follows the send's on switch.
    COnOffButton* on = r.auxOn;
    // The picture is also the context object, so the connection ends with it and the lambda cannot
    // run on a deleted widget.
    connect(on, &QAbstractButton::toggled, fix,
            [fix](bool lit) { fix->setCurrentImage(lit ? 2 : 0); });
    r.auxFixDial = fix;
    // These three belong to the form. The record only points at them, next to the widgets made
    // above, so that a handler finds a whole send in one place.
    r.auxDisplay = displays[i];
    r.auxDial = dials[i];
    r.postButton = posts[i];
  }
}

// ------------------------------------------------------------ properties

QVariant SelectedChannel::channelId() const {
  // Gives a number only while the hardware widget is pinned to a channel. In every other case the
  // result is an invalid QVariant, which callers have to tell apart from channel 0.
  if (HARDWARE && HARDWARE->isPinned()) return QVariant(HARDWARE->currentChannel());
  return QVariant();
}

// Turns the window's running channel number into the layout type: 0-31 inputs are 0, 32-39 are 6,
// 40-47 AUX are 2, 48-55 buses are 1, 56-57 stereo are 4, 58-73 remote are 5. Each test relies on
// the ones before it, so their order must be kept. Anything outside gives -1, and no layout is
// applied.
int SelectedChannel::channelType(int c) const {
  if (c < 0) return -1;
  if (c <= 31) return 0;
  if (c <= 39) return 6;
  if (c <= 47) return 2;
  if (c <= 55) return 1;
  if (c <= 57) return 4;
  if (c <= 73) return 5;
  return -1;
}

// Null means that the section is not covered at present. The window keeps the pointer, so a caller
// must not delete the result.
QWidget* SelectedChannel::shieldOf(const QWidget* section) const {
  for (const Shield& s : m_shields)
    if (s.section == section) return s.shield.data();
  return nullptr;
}

void SelectedChannel::updateTitle() {
  const QString title = windowTitle();
  // Qt ignores a title equal to the present one. Clearing it first makes the second call a real
  // change that is passed on.
  setWindowTitle(QString());
  setWindowTitle(title);
}

// Stands in for QWidget's own method within this class, so that a new width also reaches the
// surrounding sub-window. The plain height setter does not do this, which is why applyType fits
// the sub-window itself.
void SelectedChannel::setFixedWidth(int width) {
  QWidget::setFixedWidth(width);
  resizeSubWindow(this);
}

// Null is accepted because matrixSetVisible passes the fader panel's shield, which may not exist.
void SelectedChannel::moveWidgetX(QWidget* widget, int dx) {
  if (widget) widget->move(widget->x() + dx, widget->y());
}

// ------------------------------------------------------------ shields

QWidget* SelectedChannel::blankWidget(bool blank, QWidget& section, QWidget* shield,
                                      const QColor& colour) {
  // Returns the shield that now stands, or null once it has been deleted, and the caller must
  // store that result in place of the old pointer. Deleting a null shield does nothing, so
  // uncovering an uncovered section merely shows it.
  if (!blank) {
    delete shield;
    section.show();
    return nullptr;
  }
  if (!shield) {
    // The shield is a sibling of the section, not a child, because the section is hidden below and
    // would hide its children too. Colour and position are set only here: a shield that already
    // stands keeps both, even if the section has moved since.
    shield = new QWidget(section.parentWidget());
    shield->setObjectName(QStringLiteral("blankWidget"));
    QPalette p = shield->palette();
    for (int g = 0; g < QPalette::NColorGroups; ++g)
      p.setBrush(QPalette::ColorGroup(g), shield->backgroundRole(), QBrush(colour));
    shield->setPalette(p);
    shield->setAutoFillBackground(true);
    // These three groups get a cover 5 pixels smaller on each side, so a section of 100 by 50 has
    // a shield of 90 by 40.
    const bool inset =
        &section == gateBlankGroup || &section == compBlankGroup || &section == insBlankGroup;
    shield->setGeometry(inset ? section.geometry().adjusted(5, 5, -5, -5) : section.geometry());
    // A click on the cover can take the keyboard focus away from another control.
    shield->setFocusPolicy(Qt::ClickFocus);
    shield->show();
  }
  section.hide();
  return shield;
}

// Works like blankWidget but sets neither a fill nor a colour on the shield and uses the section's
// full rectangle. The returned pointer has to be stored in the same way.
QWidget* SelectedChannel::disable(bool off, QWidget& section, QWidget* shield) {
  if (!off) {
    delete shield;
    section.show();
    return nullptr;
  }
  if (!shield) {
    shield = new QWidget(&section == this ? this : section.parentWidget());
    shield->setObjectName(QStringLiteral("disableShield"));
    shield->setGeometry(section.geometry());
    shield->show();
  }
  section.hide();
  return shield;
}

void SelectedChannel::blank(bool off, QWidget& widget, QColor&) {
  for (QWidget* w : widget.findChildren<QWidget*>(QStringLiteral("QWidget"))) {
    w->setEnabled(!off);
    w->setVisible(!off);
  }
  widget.update();
}

// Keeps m_shields in step with the widgets: at most one entry for a section, and no entry once it
// is uncovered. Covering twice reuses the shield. Uncovering a section without an entry still goes
// through blankWidget, so the section is shown.
void SelectedChannel::cover(QWidget* section, bool covered, const QColor& colour) {
  for (int i = 0; i < m_shields.size(); ++i) {
    if (m_shields[i].section != section) continue;
    QWidget* s = blankWidget(covered, *section, m_shields[i].shield.data(), colour);
    if (s)
      m_shields[i].shield = s;
    else
      m_shields.removeAt(i);
    // Returning at once also means that the loop never continues over a list which removeAt has
    // just shortened.
    return;
  }
  if (QWidget* s = blankWidget(covered, *section, nullptr, colour))
    m_shields.append(Shield{section, s});
}

// For this setter and the compressor's, true uncovers the section, hence the negation.
void SelectedChannel::setGatePanelEnabled(bool on) { cover(gateBlankGroup, !on, kSectionShield); }
void SelectedChannel::setCompPanelEnabled(bool on) { cover(compBlankGroup, !on, kSectionShield); }
// From here down to setSmallFaderAux the sense is the other way round: true puts the cover on.
// applyType passes its conditions accordingly, for example t == 6 to cover the insert section.
void SelectedChannel::setInsertControlsEnabled(bool on) {
  cover(insBlankGroup, on, kSectionShield);
}
void SelectedChannel::setDelayControlsEnabled(bool on) { cover(gainMixGroup, on, kSectionShield); }
void SelectedChannel::setDelayBtnControlEnabled(bool on) {
  cover(delayBlankGroup, on, kSectionShield);
}
void SelectedChannel::setDelayRoundControlEnabled(bool on) {
  cover(delayTimeGroup, on, kSectionShield);
}
void SelectedChannel::setPhaseControlsEnabled(bool on) {
  cover(phaseBlankGroup, on, kSectionShield);
}
void SelectedChannel::setInputPatchEnabled(bool on) { cover(inputPatchBlank, on, kSectionShield); }
void SelectedChannel::setLink(bool on) { cover(linkGroup, on, kSectionShield); }
void SelectedChannel::setPair(bool on) { cover(pairBlank, on, kSectionShield); }
void SelectedChannel::setPairA_P(bool on) { cover(pairBlank01, on, kSectionShield); }
void SelectedChannel::setSolo(bool on) { cover(blankSoloGroup, on, kPanelShield); }
void SelectedChannel::setDirect(bool on) { cover(directBlankGroup, on, kPanelShield); }
void SelectedChannel::setAuto(bool on) { cover(autoBlankGroup, on, kPanelShield); }
void SelectedChannel::setSmallFaderAux(bool on) { cover(faderPanelSmall, on, kPanelShield); }

// Does the same bookkeeping as cover, but through disable, so the fader panel gets the shield
// without a fill.
void SelectedChannel::setFaderPanelEnabled(bool on) {
  for (int i = 0; i < m_shields.size(); ++i)
    if (m_shields[i].section == faderPanel) {
      QWidget* s = disable(!on, *faderPanel, m_shields[i].shield.data());
      if (s)
        m_shields[i].shield = s;
      else
        m_shields.removeAt(i);
      return;
    }
  if (QWidget* s = disable(!on, *faderPanel, nullptr)) m_shields.append(Shield{faderPanel, s});
}

// Removes the shields but leaves the covered sections hidden. Setting the channel to -1 makes the
// next channel change count as a first one, which is assigned without the delay.
void SelectedChannel::destroy() {
  for (Shield& s : m_shields) delete s.shield.data();
  m_shields.clear();
  m_channel = -1;
}

// ------------------------------------------------------------ layout

void SelectedChannel::setFaderScale(bool ten) { faderScaleState->setValue(ten ? 1 : 0); }

// The two groups exclude each other, so one call always switches both.
void SelectedChannel::setFaderMuteQXEnabled(bool on) {
  faderMuteGroupQX->setVisible(on);
  inputGroupA_P->setVisible(!on);
}

void SelectedChannel::setFaderPanelSize(bool full) {
  // The full panel takes the whole width; the small layouts are 106 pixels narrower.
  setFixedWidth(frame18->width() + faderPanel->width() - (full ? 0 : 106));
  updateTitle();
}

// Types 0 and 6 use the full fader panel, 1 the small one, 2 the covered small one and 4 the
// matrix one. Other types return before anything changes: type 5, the remote layout, gets its
// width from setRemote.
void SelectedChannel::setSmallFaderPanel(int type) {
  bool full = false, aux = false, small = false, matrix = false;
  switch (type) {
    case 0:
    case 6:
      full = true;
      break;
    case 1:
      small = true;
      break;
    case 2:
      aux = true;
      break;
    case 4:
      matrix = true;
      break;
    default:
      return;
  }
  setFaderPanelSize(full);
  setSmallFaderAux(aux);
  // Must come after setSmallFaderAux, because uncovering a section also shows it. For types 0, 4
  // and 6 this line hides the small panel again.
  faderPanelSmall->setVisible(small);
  faderPanelSmallMatrix->setVisible(matrix);
}

// Switching off only hides the section. The width is not restored here, since applyType has
// already set it through setSmallFaderPanel for the types that need one.
void SelectedChannel::setRemote(bool on) {
  if (on) {
    remoteChannel->show();
    setFixedWidth(remoteChannel->width());
  } else {
    remoteChannel->hide();
  }
}

// Lays the window out for one type; handleChannelAssignment calls it only when the type differs
// from the last one. Each section is set for either outcome, so the result does not depend on
// which type was shown before.
void SelectedChannel::applyType(int t) {
  setGatePanelEnabled(t == 0);
  setSmallFaderPanel(t);
  // In this and the next two calls true covers the section. A type 6 channel thus loses the gain
  // section but keeps phase and input patch, while types 1, 2, 4 and 5 lose all three.
  setDelayControlsEnabled(t != 0);
  setPhaseControlsEnabled(t != 0 && t != 6);
  setInputPatchEnabled(t != 0 && t != 6);
  setSolo(t == 4);
  setPair(t == 4 || t == 6);
  setFaderMuteQXEnabled(!(t == 0 || t == 6));
  setFaderScale(t == 0 || t == 6);
  setLink(t == 4);
  setRemote(t == 5);
  // The remote layout is as high as its own section plus the channel selector; the others follow
  // the fader panel.
  setFixedHeight(t == 5 ? remoteChannel->height() + channel_select->height()
                        : faderPanel->height());
  // The height changes the sub-window too: fit it, so that the next layout
  // after a remote channel shows every row again.
  resizeSubWindow(this);
  setCompPanelEnabled(t != 6);
  setDelayBtnControlEnabled(t == 6);
  setDelayRoundControlEnabled(t == 6);
  setPairA_P(t == 6);
  setInsertControlsEnabled(t == 6);
  // Leaves the direct section in one of three states. Uncovering it first removes an old shield
  // but also shows the section, so the next line must follow to hide it for every type except 0.
  // Type 6 then gets a fresh cover instead of an empty place.
  setDirect(false);
  directBlankGroup->setVisible(t == 0);
  if (t == 6) setDirect(true);
}

void SelectedChannel::matrixSetVisible(bool visible) {
  // The matrix section is removed when the window is bound; nothing to show then.
  if (!channelMatrix) return;
  const int w = channelMatrix->width();
  // The fader panel's shield is a separate sibling widget and has to be moved along with the
  // panel.
  QWidget* shield = shieldOf(faderPanel);
  if (channelMatrix->isVisible() == visible && !channelMatrix->isHidden() == visible) return;
  if (!visible) {
    updateTitle();
    for (QWidget* x : {static_cast<QWidget*>(faderPanel), static_cast<QWidget*>(frame18),
                       static_cast<QWidget*>(frame20), static_cast<QWidget*>(frame21), shield,
                       static_cast<QWidget*>(remoteChannel)})
      moveWidgetX(x, -w);
    // The window shrinks by the same width that its widgets moved left, so the gap closes exactly.
    // Showing the section does the reverse.
    setFixedWidth(width() - w);
    channelMatrix->hide();
  } else {
    updateTitle();
    setFixedWidth(width() + w);
    for (QWidget* x : {static_cast<QWidget*>(faderPanel), static_cast<QWidget*>(frame18),
                       static_cast<QWidget*>(frame20), static_cast<QWidget*>(frame21), shield,
                       static_cast<QWidget*>(remoteChannel)})
      moveWidgetX(x, w);
    channelMatrix->show();
  }
}

// ------------------------------------------------------------ binding

void SelectedChannel::postInitialize(TMemAPIBasic& server) {
  // A second call changes nothing: the timer stays connected once and the
  // shown channel is kept.
  if (m_server) return;
  // With no channel yet, the first handleChannelChange below assigns at once and does not wait for
  // the timer.
  m_channel = -1;
  if (!m_timerConnected) {
    connect(&m_assignTimer, &QTimer::timeout, this, &SelectedChannel::handleChannelAssignment);
    m_timerConnected = true;
  }
  // Needed before the calls below: handleChannelChange and helpAssign return without effect while
  // there is no server.
  m_server = &server;
  setAuto(true);

  // Popup lists.
  popupMenu_2_3->setLabels(tr(kInsertOutLabels));
  // One number for each block of labels, 1 + 8 + 16 + 16 + 4 + 2 + 8 = 55, the same as
  // kInsertOutEntries.
  popupMenu_2_3->setGroupOverride(QStringLiteral("1;8;16;16;4;2;8"));
  popupMenu_2_3->setGrouping(true);
  popupMenu_2_4->setLabels(
      tr(inputLabels(QStringLiteral("2TD1L;2TD1R;2TD2L;2TD2R;2TD3L;2TD3R;2TA1L;2TA1R;2TA2L;2TA2R"))
             .toLatin1()
             .constData()));
  // These sizes describe the menu after the removals further down, not the full list: 67 entries
  // remain of the 159 set here.
  popupMenu_2_4->setGroupOverride(QStringLiteral("1;16;8;16;16;8;2"));
  popupMenu_2_4->setGrouping(true);
  // Split so that each label is translated by itself. Empty parts are kept because a label's
  // position is its number, and dropping one would shift all that follow.
  QStringList patch =
      inputLabels(QStringLiteral("2TD-L;2TD-R")).split(QLatin1Char(';'), Qt::KeepEmptyParts);
  for (QString& l : patch) l = QCoreApplication::translate("QWidget", l.toLatin1().constData());
  popupMenu->setLabels(patch.join(QLatin1Char(';')));
  popupMenu->setGroupOverride(QStringLiteral("1;16;8;16;16;8;2"));
  popupMenu->setGrouping(true);
  popupMenu->setColumnsCount(8);
  QStringList direct;
  // Positions for the removals below: ADAT 1-8, S1 9-24, S2 25-32, USB 33-48, S4 49-64, S5 65-80,
  // S6 81-96, OMNI 97-104 and the two-track pair 105-106.
  direct << QStringLiteral("NONE") << runOf("ADAT-", 1, 8) << runOf("S1-", 1, 16)
         << runOf("S2-", 9, 16) << runOf("USB-", 1, 16) << runOf("S4-", 1, 16)
         << runOf("S5-", 1, 16) << runOf("S6-", 1, 16) << runOf("OMNI", 1, 8)
         << QStringLiteral("2TDL;2TDR");
  sourcePopup_2->setLabels(tr(direct.join(QLatin1Char(';')).toLatin1().constData()));
  sourcePopup_2->setGroupOverride(QStringLiteral("1;8;16;16;4;2"));
  sourcePopup_2->setGrouping(true);
  sourcePopup_2->setColumnsCount(8);
  cPopup7->setColumnsCount(8);

  // AUX pair and type notifiers.
  for (int k = 0; k < 4; ++k) {
    auto* n = new CProxyNotifier(this, nullptr, 1);
    m_auxPairNotifiers[k] = n;
    // The prefixes are 01, 03, 05 and 07, the zero-based numbers of the even sends, whose records
    // hold the pan widgets.
    n->setNamedAddress(QString::asprintf("%02XkAUXPair", 2 * k + 1));
    connect(n, &CSimpleNotifier::valueChangedObj, this, &SelectedChannel::handle_auxPairChanged);
  }
  for (int i = 0; i < 8; ++i) {
    auto* n = new CProxyNotifier(this, nullptr, 1);
    m_auxTypeNotifiers[i] = n;
    n->setNamedAddress(QString::asprintf("%02XkAUXType", i));
    connect(n, &CSimpleNotifier::valueChangedObj, this, &SelectedChannel::handle_auxTypeChanged);
  }

  // Type, key-in, solo and pair-mode notifiers, unbound until the first channel.
  m_gateTypeNotifier = CSimpleNotifier::Create(
      server, this, QStringLiteral("FEkInputGate/kGateType"), -1, SLOT(handle_gateTypeChange(int)));
  m_compTypeNotifier = CSimpleNotifier::Create(
      server, this,
      QStringLiteral("FEkInputComp/kCompType;08FEkBusComp/kCompType;0CFEkAUXComp/kCompType;"
                     "08FEkMatrixComp/kCompType;02FEkStereoComp/kCompType"),
      -1, SLOT(handle_compTypeChange(int)));
  const char* keyIn[] = {"FEkInputGate/kGateKeyIn", "FEkInputGate/kGateKeyCh",
                         "FEkInputGate/kGateKeyAUX"};
  // All three call the same slot, which ignores its argument and combines the values: index 0
  // holds the kind of source, 1 the key channel and 2 the key AUX.
  for (int i = 0; i < 3; ++i)
    m_keyInNotifiers[i] = CSimpleNotifier::Create(server, this, QString::fromLatin1(keyIn[i]), -1,
                                                  SLOT(handle_gateKeyInChange(int)));
  connect(popupMenu_2, SIGNAL(selectionChanged(int, CPopup*)), this,
          SLOT(handle_gateKeyInSelect(int, CPopup*)));
  static const char* const kDspOn =
      "FEkInputChannelDSPOn/kChannelOn;08FEkBusChannelDSPOn/kChannelOn;0CFEkAUXChannelDSPOn/"
      "kChannelOn;08FEkMatrixChannelDSPOn/kChannelOn;02FEkStereoChannelDSPOn/kChannelOn";
  // handle_soloStatusChanged reads these by position, so the order must not change without it.
  const char* solo[] = {"FEkSetupSoloChOn/kSoloChTotalOn",
                        "FEkSetupSoloChOn/kSoloChSafe",
                        kDspOn,
                        "00kSetupSolo/kSoloStatus",
                        "00kBackupSolo/kSoloInOutGlobal",
                        "00kBackupSolo/kSoloGlobal"};
  for (int i = 0; i < 6; ++i)
    m_soloNotifiers[i] = CSimpleNotifier::Create(server, this, QString::fromLatin1(solo[i]), -1,
                                                 SLOT(handle_soloStatusChanged()));
  // Entry 0 counts for channels 0-31 and entry 1 for 32-39 when keyInTable picks a list.
  m_pairModeNotifiers[0] =
      CSimpleNotifier::Create(server, this, QStringLiteral("00kScenePairMode/kPairMode"), -1,
                              SLOT(handle_pairModeChanged()));
  m_pairModeNotifiers[1] =
      CSimpleNotifier::Create(server, this, QStringLiteral("01kScenePairMode/kPairMode"), -1,
                              SLOT(handle_pairModeChanged()));

  // Menu removals and re-mappings.
  for (auto run :
       {std::pair<int, int>{148, 141}, {136, 131}, {128, 123}, {120, 73}, {56, 49}, {24, 17}})
    for (int v = run.first; v >= run.second; --v) popupMenu->removeMenuEntry(v);
  // The blocks just named are S1 with 16 entries and ADAT with 8. Starting at 25 and 41 they take
  // 25-40 and 41-48, together the same range as before, so no number is given out twice.
  popupMenu->reMapping(33, 48, 25);
  popupMenu->reMapping(25, 32, 41);
  // Takes out 2TD2L to 2TA2R, FX5 to FX8, all but the first two of FX2 and of FX1, S4 to S6, S2
  // and AD17-24. Running from the highest number down, a removal cannot shift an entry that is
  // still to be removed.
  for (auto run : {std::pair<int, int>{158, 151},
                   {148, 141},
                   {136, 131},
                   {128, 123},
                   {120, 73},
                   {56, 49},
                   {24, 17}})
    for (int v = run.first; v >= run.second; --v) popupMenu_2_4->removeMenuEntry(v);
  popupMenu_2_4->reMapping(33, 48, 25);
  popupMenu_2_4->reMapping(25, 32, 41);
  // Takes out OMNI5-8, S4 to S6 and S2, again from the top. That leaves 47 of 107 entries,
  // matching the group sizes 1 + 8 + 16 + 16 + 4 + 2.
  for (auto run : {std::pair<int, int>{104, 101}, {96, 49}, {32, 25}})
    for (int v = run.first; v >= run.second; --v) sourcePopup_2->removeMenuEntry(v);
  // As above, the two blocks trade places: 16 numbers from 1 and 8 from 17 fill 1-24 without
  // overlap.
  sourcePopup_2->reMapping(9, 24, 1);
  sourcePopup_2->reMapping(1, 8, 17);

  // Confirmation kinds.
  popupMenu->confirmKind = 100;
  popupMenu_2_4->confirmKind = 200;
  popupMenu_2_3->confirmKind = 500;
  sourcePopup_2->confirmKind = 600;
  cPopup7->confirmKind = 2000;
  cPopup7->setButtonTextColor(QColor(255, 170, 0));
  // The insert-out question reads the chosen destination by this window's list.
  popupMenu_2_3->insertOutSource = [this](int value, QString& name) {
    // Gives the source now patched to that destination and its name, or 0 when the value names no
    // destination.
    return insertOutSourceOf(value, &name);
  };
  m_nameObserver = nullptr;

  // The matrix section: this console has no matrix channels.
  if (channelMatrix) {
    const int w = channelMatrix->width();
    QWidget* matrix = channelMatrix;
    // The member is cleared before the delete, so matrixSetVisible finds null and not a dead
    // widget. The widgets beside it then move left by its width and the window narrows by the same
    // amount.
    channelMatrix = nullptr;
    delete matrix;
    for (QWidget* x : {static_cast<QWidget*>(frame20), static_cast<QWidget*>(frame21),
                       static_cast<QWidget*>(frame18), static_cast<QWidget*>(faderPanel),
                       static_cast<QWidget*>(remoteChannel)})
      moveWidgetX(x, -w);
    setFixedSize(width() - w, height());
  }

  // A pinned hardware widget has its own channel and the window follows that one. Otherwise the
  // window follows the channel selected on the server.
  CHardwareWidget* hw = HARDWARE;
  if (hw && hw->isPinned())
    connect(hw, &CHardwareWidget::channelChanged, this, &SelectedChannel::handleChannelChange);
  else
    connect(&server, &TMemAPIBasic::channelChanged, this, &SelectedChannel::handleChannelChange);
  if (hw) {
    if (hw->isPinned()) {
      cPopup7->setHardwareProxy(hw);
      cPopup7->setSelectText(hw->currentChannel());
    }
    // Runs the whole first assignment right here, so the notifiers it binds must already exist at
    // this point.
    handleChannelChange(hw->currentChannel());
  }
  if (!m_nameObserver) {
    m_nameObserver = new TNameObserver(this, QLatin1String(kNameAddress), 0, 19);
    connect(m_nameObserver, &TNameObserver::nameChange, this, &SelectedChannel::chName_bridge);
    connect(customname_display, &CNameEditor::acceptEdit, this,
            &SelectedChannel::handle_fixNameEdit);
    connect(customname_display, &CNameEditor::abortEdit, this,
            &SelectedChannel::handle_abortNameEdit);
    // The observer did not exist during the first assignment above, so it has to be given its
    // channel separately.
    server.assignServerChannel(m_nameObserver, hw ? hw->currentChannel() : 0);
  }
  if (QObject* fs = server.fsNotifier())
    connect(fs, SIGNAL(valueChanged(int)), this, SLOT(handle_sampleFreqChanged(int)));
  // Any slot, OMNI, two-track or effect output may come to carry this channel's insert out, or
  // lose it. All of them are therefore watched, and each change makes the popup search again.
  for (int i = 1; i <= 16; ++i)
    helpAssign(this, QStringLiteral("FEkSlotOutput/kSlotOut%1").arg(i).toLatin1().constData(),
               SLOT(handle_InsertOutChange(int)));
  helpAssign(this, "FEkOmniOutput/kOmniOut", SLOT(handle_InsertOutChange(int)));
  helpAssign(this, "FEkDigital2trOut/kDigital2trOutIndex", SLOT(handle_InsertOutChange(int)));
  for (int i = 1; i <= 8; ++i)
    helpAssign(this, QStringLiteral("FEkEffectInput/kEffectIn%1").arg(i).toLatin1().constData(),
               SLOT(handle_InsertOutChange(int)));
  connect(popupMenu_2_3, SIGNAL(selectionChanged(int, CPopup*)), this,
          SLOT(handle_InsertOutSelect(int, CPopup*)));
  // The two pair modes choose the list of channel names: with modes of 0 or 1 the table is 50 to
  // 53, for example 51 when only the first is set. The text is selected again afterwards because
  // the same channel may be named differently in another list.
  cPopup7->setTableId(50 + m_pairModeNotifiers[0]->getValue() +
                      2 * m_pairModeNotifiers[1]->getValue());
  if (hw) cPopup7->setSelectText(hw->currentChannel());
  TMemAPIBasic* s = &server;
  // The server is the context object, so the connection ends with it and the captured pointer is
  // not used after that.
  connect(linkOnOffButton, &QAbstractButton::clicked, s, [s] { s->killUndo(); });
  connect(linkOnOffButton_2, &QAbstractButton::clicked, s, [s] { s->killUndo(); });
}

// Creates one notifier for each channel of a parameter. The first two characters of the address
// are cut off and replaced by the channel in hex, so "FEkSlotOutput/kSlotOut1" becomes
// "00kSlotOutput/kSlotOut1", then "01" and so on. An unknown name, or an element the server does
// not translate, creates nothing.
void SelectedChannel::helpAssign(QObject*, const char* address, const char* slot) {
  if (!address || !m_server) return;
  const QString a = QString::fromLatin1(address);
  if (a.size() < 3) return;
  const QString rest = a.mid(2);
  const QString element = rest.section(QLatin1Char('/'), 0, 0);
  int kind = 0, index = 0, param = 0;
  if (!vireo_lookupName(element, rest.section(QLatin1Char('/'), 1), kind, index, param)) return;
  const int global = m_server->translateElementIndex(kind, index);
  if (global < 0) return;
  const int n = m_server->getNumChannels(unsigned(global));
  for (int c = 0; c < n; ++c)
    CSimpleNotifier::Create(*m_server, this, QString::asprintf("%02X", c) + rest, c, slot);
}

void SelectedChannel::handle_channel_change_callback(QObject* target, unsigned channel) {
  // Receives the change that handleChannelChange posted from another thread. A null target or one
  // of another class is ignored.
  if (auto* w = qobject_cast<SelectedChannel*>(target)) w->handleChannelChange(int(channel));
}

void SelectedChannel::handleChannelChange(int newChannel) {
  // The thread is tested before the window's state is read.
  if (!mainThreadRunning()) {
    // Qt widgets may only be touched on the main thread, so the call is posted there and starts
    // again from the top.
    TMarshallEvent::post(CAppServer::MS(),
                         new TMarshallEvent(this, &SelectedChannel::handle_channel_change_callback,
                                            unsigned(newChannel)));
    return;
  }
  // A repeated report of the same channel must not close popups or restart the timer.
  if (newChannel == m_channel) return;
  if (!m_server) return;
  // A negative channel leaves the window alone.
  if (newChannel < 0) return;
  m_assignTimer.stop();
  const int old = m_channel;
  // Stored at once although the controls are bound only when the timer fires. A pending assignment
  // therefore always uses the latest number.
  m_channel = newChannel;
  if (old < 0) {
    handleChannelAssignment();
    return;
  }
  // An open menu was built for the channel being left, so it is closed before the controls move
  // on.
  closePopups();
  // Starting a running timer restarts it: stepping quickly through channels 3, 4 and 5 binds only
  // 5.
  m_assignTimer.start(kAssignDelayMs);
}

void SelectedChannel::closePopups() {
  for (CPopup* p : {popupMenu, popupMenu_2, popupMenu_2_2, popupMenu_2_2_2, popupMenu_2_3,
                    popupMenu_2_4, popupMenu_2_5, cPopup7, sourcePopup_2})
    if (CPopupItem* open = p->popupWindow()) open->cancelClose();
}

namespace {

// The channel selector lists the channels up to the stereo pair; a remote
// channel shows its own name there ("RMT-1"), not the last one listed.
void showChannelInSelector(CPopup& selector, TMemAPIBasic& server, int channel) {
  // Numbers below the table's limit have an entry that can be selected. Others are looked up as
  // text, and an empty answer leaves the selector unchanged.
  if (channel < server.maxStringIndex(selector.tableId())) {
    selector.setSelectText(channel);
    return;
  }
  QString name;
  QPixmap unused;
  server.getDisplayStringForValue(channel, 37, name, unused, channel, 0);
  if (!name.isEmpty()) selector.setText(name);
}

}  // namespace

// Binds the window to m_channel and draws it again. The layout comes first, then the notifiers,
// then the controls, and last the handlers that read the values just bound.
void SelectedChannel::handleChannelAssignment() {
  if (m_channel >= 0 && m_server) {
    ++m_assignments;
    const int type = channelType(m_channel);
    if (type != -1) {
      // Moving between channels of one type keeps the layout and skips all the resizing.
      if (type != m_currentType) {
        m_currentType = type;
        applyType(type);
      }
      if (type == 0) {
        m_server->assignServerChannel(m_gateTypeNotifier, m_channel);
        // Called directly so that the caption is right even if binding the notifier reports no
        // change.
        handle_gateTypeChange(m_gateTypeNotifier->getValue());
      }
      // Types 5 and 6 are left out, as their layouts do not use the compressor.
      if (type == 0 || type == 1 || type == 2 || type == 4) {
        m_server->assignServerChannel(m_compTypeNotifier, m_channel);
        handle_compTypeChange(m_compTypeNotifier->getValue());
      }
    }
    for (int k = 0; k < 4; ++k)
      if (m_auxPairNotifiers[k]) m_server->assignServerChannel(m_auxPairNotifiers[k], k);
    const int typeParam = 0;
    for (int i = 0; i < 8; ++i) {
      if (m_auxTypeNotifiers[i]) m_server->assignServerChannel(m_auxTypeNotifiers[i], i);
      if (COnOffButton* on = m_aux[i].auxOn) {
        m_server->assignServerChannel(on, m_channel);
        // A first setting, from the AUX type alone. For types 0 and 6 handle_auxSendObjChanged
        // settles it below together with the pairs.
        on->setVisible(m_server->getIndParam(elem::kAUXType, typeParam, i) != 0);
      }
      if (m_aux[i].auxPan) m_server->assignServerChannel(m_aux[i].auxPan, m_channel);
    }
    m_server->assignServerChannel(this, m_channel);
    showChannelInSelector(*cPopup7, *m_server, m_channel);
    // The argument of these slots is unused; the calls only make them read the state of the new
    // channel.
    handle_gateKeyInChange(0);
    handle_InsertOutChange(0);
    handle_soloStatusChanged();
    updateOrderPopup();
    if (type == 0 || type == 6) handle_auxSendObjChanged(m_channel);
    updateLibraryButton();
  }
  if (QWidget* s = shieldOf(auxBlankGroup)) s->update();
}

void SelectedChannel::handle_sampleFreqChanged(int) {
  // The new rate itself is not used. The dials emit their present values again, so that texts
  // depending on the rate are redone without any change of a parameter.
  for (CDial* d : {inut_delay_time, gate_attack, gate_decay, gate_hold, comp_attack, comp_release})
    d->emitValueChanges(false);
}

// ------------------------------------------------------------ name, library

void SelectedChannel::chName_bridge(bool isShort, const QString& name) {
  // The editor shows the long name, so reports of the short one are dropped.
  if (!isShort) customname_display->setText(name);
}

void SelectedChannel::handle_fixNameEdit() {
  if (!m_nameObserver || !customname_display) return;
  // Only an edited text is sent, so leaving the field untouched writes nothing to the server. The
  // flag false selects the long name, as in chName_bridge.
  if (customname_display->isModified()) m_nameObserver->setName(false, customname_display->text());
  if (customname_display->hasFocus()) {
    customname_display->clearFocus();
    setFocus(Qt::OtherFocusReason);
  }
}

void SelectedChannel::handle_abortNameEdit() {
  if (!m_nameObserver || !customname_display) return;
  // Puts back the name the observer holds, which discards the typed text.
  customname_display->setText(m_nameObserver->getName(false));
  if (customname_display->hasFocus()) {
    customname_display->clearFocus();
    setFocus(Qt::OtherFocusReason);
  }
}

// Null when there is no server, no window role or no manager. Each caller tests for it, so the
// library buttons then simply do nothing.
IEditorWindows* SelectedChannel::editorWindows() const {
  if (!m_server) return nullptr;
  IShellWindows* role = m_server->services().windows;
  return role ? role->windowManager() : nullptr;
}

void SelectedChannel::doLibrary() {
  if (IEditorWindows* w = editorWindows()) w->editor_ChannelLibrary_helper(-1);
}
void SelectedChannel::doGateLibrary() {
  if (IEditorWindows* w = editorWindows()) w->editor_GateLibrary_helper(-1);
}
void SelectedChannel::doCompLibrary() {
  if (IEditorWindows* w = editorWindows()) w->editor_CompLibrary_helper(-1);
}
void SelectedChannel::doEQLibrary() {
  if (IEditorWindows* w = editorWindows()) w->editor_EqLibrary_helper(-1);
}

// While the window is pinned, the library buttons give way to their disabled labels. One of each
// pair is visible at any time.
void SelectedChannel::updateLibraryButton() {
  const bool pinned = HARDWARE && HARDWARE->isPinned();
  for (COnOffButton* b :
       {gate_libraryButton, eq_libraryButton, comp_libraryButton, cs_libraryButton})
    b->setVisible(!pinned);
  for (QLabel* l : {gate_libraryButtonDisable, eq_libraryButtonDisable, comp_libraryButtonDisable,
                    cs_libraryButtonDisable})
    l->setVisible(pinned);
}

// ------------------------------------------------------------ gate

void SelectedChannel::handle_gateTypeChange(int type) {
  sc_gate_type->setText(type == 0   ? QStringLiteral("GATE")
                        : type == 1 ? QStringLiteral("DUCKING")
                                    : QStringLiteral("WRONG"));
}

// Chooses the key-in list by blocks of twelve channels and by pair mode. Channel 30 gives 1000 + 2
// = 1002, or 1012 when paired; channels 36-39 give 1003 or 1013. Channels past 39 have no gate key
// and give -1.
int SelectedChannel::keyInTable(int c) {
  if (c < 0 || c > 39) return -1;
  CSimpleNotifier* mode = m_pairModeNotifiers[c < 32 ? 0 : 1];
  const int pairMode = mode ? mode->getValue() : 0;
  return (pairMode > 0 ? 1010 : 1000) + c / 12;
}

// Turns the stored kind, key channel and key AUX into one menu position: entry 0, then the key
// channels, then the AUX sends. handle_gateKeyInSelect does the reverse, so both must agree on
// this order.
void SelectedChannel::handle_gateKeyInChange(int) {
  const int c = m_channel;
  if (c < 0 || c > 39 || !m_server || !m_keyInNotifiers[0]) return;
  popupMenu_2->setTableId(keyInTable(c));
  const int kind = m_keyInNotifiers[0]->getValue();
  int s = kind;
  bool shown = true;
  if (kind == 2) {
    // The offset skips entry 0 and the key channels, 1 + 12 or 1 + 8. AUX index 3 is entry 16 on
    // channel 5 and entry 12 on channel 30.
    s = m_keyInNotifiers[2]->getValue() + (c < 24 ? 13 : 9);
  } else if (kind == 1) {
    const int key = m_keyInNotifiers[1]->getValue();
    s = key + 1;
    // Channels 25-32 choose among eight channels: a stored key channel past
    // them names no entry (the next entries are AUX sends).
    shown = key >= 0 && key < (c < 24 ? 12 : 8);
  }
  // Selects another entry first. The list may have changed while the number stayed the same, and
  // this makes the next call a real change.
  popupMenu_2->setSelectText(s == 0 ? 1 : 0);
  popupMenu_2->setSelectText(s);
  if (!shown || s < 0 || s >= popupMenu_2->count()) popupMenu_2->setText(QString());
}

void SelectedChannel::handle_gateKeyInSelect(int index, CPopup*) {
  if (!m_server || !m_keyInNotifiers[0] || !m_keyInNotifiers[1] || !m_keyInNotifiers[2]) return;
  // The channel the key-in notifiers are bound to.
  const int c = m_channel;
  if (c < 0 || c > 39) return;
  const int keyCh = paramIndex("kInputGate", "kGateKeyCh");
  // n is the number of key channels in the menu. With n = 12, entry 5 stores kind 1 and channel 4,
  // and entry 16 stores kind 2 and AUX index 3.
  const int n = c <= 23 ? 1 + m_server->getIndParamMax(elem::kInputGate, unsigned(keyCh), c) : 8;
  // The last valid entry is the eighth AUX, at n + 8.
  if (index > n + 8) return;
  TMemProxy* parts[] = {m_keyInNotifiers[0], m_keyInNotifiers[1], m_keyInNotifiers[2]};
  // Saved before the first write and as one step, so that a single undo brings back kind, channel
  // and AUX together.
  m_server->pushUndoObject(TUndoStore::save4undo(parts, 3, 0), true, true, false);
  if (index <= 0) {
    m_keyInNotifiers[0]->setValue(0);
  } else if (index <= n) {
    m_keyInNotifiers[0]->setValue(1);
    m_keyInNotifiers[1]->setValue(index - 1);
  } else {
    m_keyInNotifiers[0]->setValue(2);
    m_keyInNotifiers[2]->setValue(index - n - 1);
  }
}

// ------------------------------------------------------------ compressor

void SelectedChannel::handle_compTypeChange(int type) {
  static const char* const captions[] = {"COMP", "EXPANDER", "COMPANDER(H)", "COMPANDER(S)"};
  const bool known = type >= 0 && type <= 3;
  // Both compander types use table 91 and all others 90. The stored gain does not change with the
  // table, so the dial must emit it again to renew its text.
  comp_outgain->setTableId(type == 2 || type == 3 ? 91 : 90);
  comp_outgain->emitValueChanges(false);
  sc_comp_type->setText(known ? QLatin1String(captions[type]) : QLatin1String("WRONG"));
}

// Compares where insert and compressor sit in the channel and shows the order_disable picture when
// the two positions differ. The channel number is first turned into an element and a number within
// it: 45 reads AUX index 5, 50 reads bus index 2.
void SelectedChannel::updateOrderPopup() {
  if (CPopupItem* open = popupMenu_2_2_2->popupWindow()) open->cancelClose();
  if (!m_server) return;
  const int c = HARDWARE ? HARDWARE->currentChannel() : m_channel;
  int ins = elem::kInputInsert, comp = elem::kInputComp, ch = 0;
  if (c >= 0 && c <= 31) {
    ch = c;
  } else if (c >= 40 && c <= 47) {
    ins = elem::kAUXInsert, comp = elem::kAUXComp, ch = c - 40;
  } else if (c >= 48 && c <= 55) {
    ins = elem::kBusInsert, comp = elem::kBusComp, ch = c - 48;
  } else if (c >= 56 && c <= 57) {
    ins = elem::kStereoInsert, comp = elem::kStereoComp, ch = c - 56;
  }
  const int insertAt = m_server->getIndParam(unsigned(ins), 2, ch);
  const int compAt = m_server->getIndParam(unsigned(comp), 0, ch);
  order_disable->setVisible(insertAt != compAt);
}

// ------------------------------------------------------------ groups, pair

void SelectedChannel::pushGroupUndo(const QList<COnOffButton*>& buttons) {
  // The whole group goes into one undo step, so an undo restores all its buttons together.
  if (!m_server) return;
  QVector<TMemProxy*> parts;
  for (COnOffButton* b : buttons) parts << b;
  m_server->pushUndoObject(TUndoStore::save4undo(parts.data(), parts.size(), 0), true, true, false);
}

void SelectedChannel::pushUndo_InFaderGrp() {
  pushGroupUndo({radioA, radioB, radioC, radioD, radioE, radioF, radioG, radioH});
}
void SelectedChannel::pushUndo_InMuteGrp() {
  pushGroupUndo({radioI, radioJ, radioK, radioL, radioM, radioN, radioO, radioP});
}
void SelectedChannel::pushUndo_OutFaderGrp() { pushGroupUndo({radioQ, radioR, radioS, radioT}); }
void SelectedChannel::pushUndo_OutMuteGrp() { pushGroupUndo({radioU, radioV, radioW, radioX}); }

void SelectedChannel::doPairing(int channel) {
  if (channel < 0 || channel > 71 || !m_server) return;
  // Held until the method returns, including the time a message or dialog is open.
  ModalHold hold(*m_server);
  int index = 0;
  // This type number comes from the server and differs from channelType: here 4 goes with the AUX
  // sends, there with stereo. The test looks at the shown channel, not at the argument.
  if (m_server->new_getChType(m_channel, &index) == 4 && index >= 0 && index <= 7) {
    const int followSurround = paramIndex("kAUXPair", "kPairFS");
    if (followSurround >= 0 &&
        m_server->getIndParam(elem::kAUXPair, unsigned(followSurround), index) != 0) {
      // Clearing the lowest bit finds the first of the pair, so index 4 and index 5 both give
      // "AUX5 and AUX6".
      const int first = (index & ~1) + 1;
      const QString text =
          QString::asprintf("AUX%d and AUX%d are Follow Surround.", first, first + 1);
      if (IShellDialogs* d = m_server->shellDialogs())
        d->message(this, IShellDialogs::kBoxCritical, m_server->componentName(), text);
      // Pairing is refused even when there is no dialog service to show the message.
      return;
    }
  }
  // A handler set on the window takes precedence, then the window manager, and last the free
  // function with the server.
  if (m_pairingDialog) {
    m_pairingDialog(channel, this);
    return;
  }
  if (IEditorWindows* windows = editorWindows())
    windows->doPairingDialog(channel, this);
  else
    ::doPairingDialog(*m_server, channel, this);
}

void SelectedChannel::handle_pairModeChanged() {
  // The key-in list depends on the pair mode, so it has to be chosen again along with the
  // selector's.
  handle_gateKeyInChange(0);
  if (!m_pairModeNotifiers[0] || !m_pairModeNotifiers[1]) return;
  cPopup7->setTableId(50 + m_pairModeNotifiers[0]->getValue() +
                      2 * m_pairModeNotifiers[1]->getValue());
  cPopup7->setSelectText(m_channel);
}

// ------------------------------------------------------------ insert out

bool SelectedChannel::insertOutNumbers(int& output, int& effect) const {
  // Finds the source numbers that stand for this channel at an output and at an effect input. AUX
  // and bus change places against the window's order: 48-55 become 96-103 and 40-47 become
  // 104-111.
  const int c = m_channel;
  int k = -1;
  if (c >= 0 && c <= 39)
    k = c;
  else if (c >= 40 && c <= 47)
    k = c + 64;
  else if (c >= 48 && c <= 55)
    k = c + 48;
  else if (c >= 56 && c <= 57)
    k = c + 68;
  // Both results are untouched on failure, as for remote channels. Channel 0 gives 31 and 13, and
  // channel 40 gives 135 and 117.
  if (k < 0) return false;
  output = 31 + k;
  effect = 13 + k;
  return true;
}

// Decodes a position of kInsertOutLabels into the parameter that holds its source. Entry 27,
// USB-3, is the third slot output of channel 2, and entry 50, FX2-2, is the second input of effect
// channel 1. False for NONE and for numbers past the list.
bool SelectedChannel::insertOutDestination(int i, int& element, int& param, int& channel) {
  // The names are looked up on the first call only and kept for the rest of the program.
  static const int slotOut1 = paramIndex("kSlotOutput", "kSlotOut1");
  static const int omniOut = paramIndex("kOmniOutput", "kOmniOut");
  static const int twoTrack = paramIndex("kDigital2trOut", "kDigital2trOutIndex");
  static const int effectIn[2] = {paramIndex("kEffectInput", "kEffectIn1"),
                                  paramIndex("kEffectInput", "kEffectIn2")};
  if (i >= 1 && i <= 8) {
    element = elem::kSlotOutput, param = slotOut1 + i - 1, channel = 1;
  } else if (i >= 9 && i <= 24) {
    element = elem::kSlotOutput, param = slotOut1 + i - 9, channel = 0;
  } else if (i >= 25 && i <= 40) {
    element = elem::kSlotOutput, param = slotOut1 + i - 25, channel = 2;
  } else if (i >= 41 && i <= 44) {
    element = elem::kOmniOutput, param = omniOut, channel = i - 41;
  } else if (i >= 45 && i <= 46) {
    element = elem::kDigital2trOut, param = twoTrack, channel = i - 45;
  } else if (i >= 47 && i <= 54) {
    element = elem::kEffectInput, param = effectIn[(i - 47) % 2], channel = (i - 47) / 2;
  } else {
    return false;
  }
  return param >= 0;
}

// Reads which source feeds a destination now, whichever channel it belongs to. The name format
// depends on the kind of destination, and the name stays untouched when the entry has none.
int SelectedChannel::insertOutSourceOf(int index, QString* name) const {
  int element = 0, param = 0, ch = 0;
  if (!m_server || !insertOutDestination(index, element, param, ch)) return 0;
  const int v = m_server->getIndParam(unsigned(element), unsigned(param), ch);
  if (name) {
    if (element == elem::kEffectInput)
      *name = NS_PatchNames::formatOutputPatchName(v);
    else if (element == elem::kDigital2trOut)
      *name = NS_PatchNames::formatTwoTrackOutName(v);
    else
      *name = NS_PatchNames::formatInsertOutName(v);
  }
  return v;
}

// Searches all destinations for this channel's source number, as the patch is stored at the
// outputs and not with the channel. Returns 0 for none, the entry for one, and the first entry
// negated for several: patched to 9 and 41 gives -9.
int SelectedChannel::getInsertOutPatch() {
  int output = 0, effect = 0;
  if (!m_server || !insertOutNumbers(output, effect)) return 0;
  int first = 0;
  for (int i = 1; i < kInsertOutEntries; ++i) {
    int element = 0, param = 0, ch = 0;
    if (!insertOutDestination(i, element, param, ch)) continue;
    // Effect inputs number their sources differently from the other outputs, so each destination
    // must be compared with its own number.
    const int want = element == elem::kEffectInput ? effect : output;
    if (m_server->getIndParam(unsigned(element), unsigned(param), ch) != want) continue;
    if (first) return -first;
    first = i;
  }
  return first;
}

// Writes 0 to every destination that carries this channel, also when there are several, and tells
// whether it wrote anything.
bool SelectedChannel::clearInsertOutPatch() {
  int output = 0, effect = 0;
  if (!m_server || !insertOutNumbers(output, effect)) return false;
  bool wrote = false;
  for (int i = 1; i < kInsertOutEntries; ++i) {
    int element = 0, param = 0, ch = 0;
    if (!insertOutDestination(i, element, param, ch)) continue;
    const int want = element == elem::kEffectInput ? effect : output;
    if (m_server->getIndParam(unsigned(element), unsigned(param), ch) != want) continue;
    m_server->setIndParam(element, param, ch, 0, m_server->dirtyAllFlags(), ePostSend);
    wrote = true;
  }
  return wrote;
}

void SelectedChannel::handle_InsertOutChange(int) {
  if (!m_server) return;
  // The sign only marks a multiple patch, so the popup shows the first destination in both cases.
  popupMenu_2_3->setSelectText(qAbs(getInsertOutPatch()));
}

void SelectedChannel::handle_InsertOutSelect(int index, CPopup* popup) {
  if (!m_server || !popup) return;
  if (index < 0 || index >= popup->count()) return;
  // A menu position is not the value itself once entries are grouped. A value of 0 is accepted for
  // the first entry only, so a position without a value cannot act as NONE.
  const int value = popup->calculateValueFromIndex(index);
  if (value == 0 && index != 0) return;
  int output = 0, effect = 0;
  // A channel without insert out (remote channels) writes nothing.
  if (!insertOutNumbers(output, effect)) return;
  if (index == 0) {
    clearInsertOutPatch();
    return;
  }
  int element = 0, param = 0, ch = 0;
  if (!insertOutDestination(value, element, param, ch)) return;
  if (element == elem::kSlotOutput)
    qCDebug(lcInsertOut, "menuIndex=%d ch=%d index=%d", value, ch,
            param - paramIndex("kSlotOutput", "kSlotOut1"));
  // Clearing has to come before the write. Afterwards it would find the new destination as well
  // and erase it.
  if (getInsertOutPatch() != 0) clearInsertOutPatch();
  m_server->setIndParam(element, param, ch, element == elem::kEffectInput ? effect : output,
                        m_server->dirtyAllFlags(), ePostSend);
}

// ------------------------------------------------------------ solo, AUX

void SelectedChannel::handle_soloStatusChanged() {
  // The channel is taken from the on button, so there is nothing to work out until that is bound.
  if (!m_server || !m_soloNotifiers[2] || !onButton->isBound()) return;
  const int c = NS_Bound::absoluteChannel(*onButton);
  const int dspOn = m_soloNotifiers[2]->getValue();
  bool normal = dspOn != 0;
  if (c < 40 && dspOn != 0) {
    // For channels below 40 that are on, the grey button appears only if solo status is 1, the
    // in/out setting is 0 or 3, the global flag is 1, and the channel is neither soloed nor solo
    // safe. One differing value keeps the normal button. From 40 up, the on state alone decides.
    normal = m_soloNotifiers[3]->getValue() != 1 ||
             (m_soloNotifiers[4]->getValue() != 0 && m_soloNotifiers[4]->getValue() != 3) ||
             m_soloNotifiers[5]->getValue() != 1 || m_soloNotifiers[0]->getValue() != 0 ||
             m_soloNotifiers[1]->getValue() != 0;
  }
  onButton->setVisible(normal);
  onButton_Gray->setVisible(!normal);
}

void SelectedChannel::handle_auxTypeChanged(int type, CSimpleNotifier* notifier) {
  if (!notifier || !m_server) return;
  const int index = NS_Bound::absoluteChannel(*notifier);
  if (index < 0 || index > 7) return;
  SELCH_AUX_SEND_OBJ& r = m_aux[index];
  if (!r.auxDisplay || !r.auxStr || !r.auxDial || !r.auxFixDial || !r.postButton || !r.auxOn)
    return;
  // An odd index is an even-numbered send, whose look depends on its pair too, so the pair value
  // is read and changeAUXeven decides. Sends with an even index have no pan dial and are settled
  // below.
  if (index % 2 == 1) {
    changeAUXeven(&r, index, m_server->getIndParam(elem::kAUXPair, 0, index), type);
    return;
  }
  const bool fixed = type != 0;
  // A fixed send shows the text, the dial picture and the on switch; a variable one shows its
  // display, dial and post button.
  r.auxStr->setVisible(fixed);
  if (fixed) r.auxStr->setText(tr("FIXED"));
  r.auxDisplay->setVisible(!fixed);
  r.auxFixDial->setVisible(fixed);
  r.auxDial->setVisible(!fixed);
  r.auxOn->setVisible(fixed);
  r.postButton->setVisible(!fixed);
}

void SelectedChannel::handle_auxPairChanged(int pair, CSimpleNotifier* notifier) {
  if (!notifier || !m_server) return;
  const int index = NS_Bound::absoluteChannel(*notifier);
  if (index < 0 || index > 7) return;
  // Only the pair value arrives here, so the type is read from the server to give changeAUXeven
  // both.
  changeAUXeven(&m_aux[index], index, pair, m_server->getIndParam(elem::kAUXType, 0, index));
}

void SelectedChannel::changeAUXeven(SELCH_AUX_SEND_OBJ* r, int, int pair, int type) {
  if (!r || !r->auxDisplay || !r->auxStr || !r->auxDial || !r->auxFixDial || !r->auxPan ||
      !r->postButton || !r->auxOn || !r->auxPanLabel || !r->auxBack)
    return;
  // Any non-zero AUX type is a fixed send, any non-zero pair value a pair.
  const bool fixed = type != 0;
  // In a pair the pan dial replaces the level dial for either type. The type then only decides
  // whether the on switch or the PAN caption stands in the post button's place.
  if (pair != 0) {
    r->auxBack->setCurrentImage(2);
    r->auxBack->show();
    r->auxFixDial->hide();
    r->auxDial->hide();
    r->auxPan->show();
    // The text may still read "FIXED" from an unpaired state; emitting the value lets the pan dial
    // overwrite it.
    r->auxPan->emitValueChanges(false);
    r->auxStr->show();
    r->postButton->hide();
    r->auxOn->setVisible(fixed);
    r->auxPanLabel->setVisible(!fixed);
  } else {
    r->auxBack->setCurrentImage(0);
    r->auxBack->show();
    r->auxPan->hide();
    // Shown here for both types; the fixed branch below hides it again in favour of the picture.
    r->auxDial->show();
    r->auxDial->emitValueChanges(false);
    r->auxPanLabel->hide();
    if (fixed) {
      r->postButton->hide();
      r->auxOn->show();
      r->auxStr->setText(tr("FIXED"));
      r->auxDisplay->hide();
      r->auxStr->show();
      r->auxDial->hide();
      r->auxFixDial->show();
    } else {
      r->auxOn->hide();
      r->postButton->show();
      r->auxDisplay->show();
      r->auxStr->hide();
      r->auxDial->show();
      r->auxFixDial->hide();
    }
  }
  r->auxStr->update();
}

// Redraws all eight sends from the present values, for use after a channel change when no notifier
// need have fired. An even send passes through both loops and ends the same, since either path
// reads the other value itself.
void SelectedChannel::handle_auxSendObjChanged(int) {
  if (!m_server) return;
  for (int k = 0; k < 4; ++k)
    if (CSimpleNotifier* n = m_auxPairNotifiers[k]) handle_auxPairChanged(n->getValue(), n);
  for (int i = 0; i < 8; ++i)
    if (CSimpleNotifier* n = m_auxTypeNotifiers[i])
      handle_auxTypeChanged(m_server->getIndParam(elem::kAUXType, 0, i), n);
}
