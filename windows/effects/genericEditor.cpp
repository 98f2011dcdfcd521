/*
 * Shows one effect unit at a time and rebuilds its panel when the unit, its type or its
 * availability changes. init() prepares the static form and caches the objects of each display
 * position in m_places. The first buildUI() takes the server from an already bound control and
 * creates the notifiers; runBuild() then pins the controls to the unit and fills title, knobs and
 * meters. Notifier reports come back as build requests, so buildUI() holds nested ones until the
 * running build ends. A fixed window picks its unit with its own buttons, while the others follow
 * the server's selected unit.
 */
#include "windows/effects/genericEditor.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPalette>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "controls/Dial.h"
#include "controls/LabelDisplay.h"
#include "controls/Meter.h"
#include "documents/UndoStore.h"
#include "model/ElementIds.h"
#include "model/MixerMemory.h"
#include "model/NameTable.h"
#include "rules/fx/EffectDisp.h"
#include "rules/fx/EffectFormat.h"
#include "rules/fx/EffectRules.h"
#include "rules/fx/EffectTables.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/Notifiers.h"
#include "server/Utilities.h"
#include "shell/EffectChangedEvent.h"
#include "shell/Fonts.h"
#include "shell/Frame.h"
#include "shell/WindowSeam.h"

namespace {

// Addresses the window reads directly (element, parameter).
enum : unsigned {
  kEffect = 87,
  kEffectParamFirst = 16,
  kEffectTypeParam = 49,
  kEffectUtilityParam = 53,
  kBackupEffect = 302,
  kRecTimerParam = 4,
  kMeterPosParam = 10,
  kAddOnEnable = 346,
  kCurrentFs = 293
};
// kNoIndex marks an absent second position in FX_ADR2POS, and kLastChannelName is the last valid
// index of the 27 entries in kChannelNames.
enum : int { kPositions = 132, kWrenType = 56, kNoIndex = 255, kLastChannelName = 26 };

const QColor kTitleText(165, 207, 211);
const QColor kTitleBack(49, 50, 119);
const QColor kChannelText(143, 161, 203);

// Forces a unit into 0-3, so -1 becomes 0 and 7 becomes 3, before it serves as a channel or as
// part of an address.
int clampUnit(int unit) { return unit < 0 ? 0 : (unit > 3 ? 3 : unit); }

// Whether a main parameter of the type shows its raw values 0..max about a middle 0 (a gain, a
// pitch, a feedback: an offset of minus half the maximum, to within a step): its knob then
// lights from the centre, as the console's signed knobs do.
bool centredValues(int type, const FX_MEMAPI_ADR& adr) {
  if (adr.element != kEffect || adr.param < kEffectParamFirst ||
      adr.param >= kEffectParamFirst + unsigned(fx::kNumOffsets))
    return false;
  const fx::FxCtlRow* row = fx::CtlRowOf(type, int(adr.param - kEffectParamFirst));
  // A row without a negative offset has no values below 0, and a maximum of 16384 or more needs
  // two 14-bit words; neither kind is treated as centred.
  if (!row || row->offset >= 0 || row->max >= 16384) return false;
  // Maximum 200 with offset -100 gives 0, and 127 with -64 gives -1, so both are centred; 127 with
  // -60 gives 7 and is not.
  return std::abs(row->max + 2 * row->offset) <= 1;
}

QPixmap picture(const char* name) {
  return NS_Utilities::loadPixmap(QStringLiteral(":/images/") + QLatin1String(name));
}

// Sets the text colour for the widget's own foreground role and for Text, because labels and edit
// fields draw with different palette roles. Without a valid back colour the background stays as it
// was.
void colour(QWidget* w, const QColor& text, const QColor& back = QColor()) {
  QPalette pal = w->palette();
  pal.setBrush(QPalette::All, w->foregroundRole(), text);
  pal.setBrush(QPalette::All, QPalette::Text, text);
  if (back.isValid()) {
    pal.setBrush(QPalette::All, w->backgroundRole(), back);
    pal.setBrush(QPalette::All, QPalette::Base, back);
    w->setAutoFillBackground(true);
  }
  w->setPalette(pal);
}

// The display text of an effect-table answer: empty unless the table wrote it.
QString tableText(int result, const char* text) {
  return result == kFxOk ? QString::fromLatin1(text).simplified() : QString();
}

}  // namespace

// Indexed by the channel codes in FX_CHN, which the caller must first check against
// kLastChannelName. Each name is padded to two characters, so joined names keep an even spacing.
const char* const genericEditor::kChannelNames[27] = {
    "1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "L ", "R ", "L ", "R ", "C ", "S ",
    "L ", "R ", "Ls", "Rs", "C ", "E ", "L ", "R ", "Ls", "Rs", "C ", "Bs", "E "};

genericEditor::genericEditor(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  setupUi(this);
  setObjectName(name ? QString::fromLatin1(name) : QString());
  // The timer is held by a shared pointer inside the lambda, so the clock can be copied and still
  // keeps its timer alive.
  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  m_clock = [timer] { return timer->elapsed(); };
  init();
}

genericEditor::~genericEditor() = default;

// ------------------------------------------------------------------ form

void genericEditor::init() {
  // Numbers the buttons 0, 1, 2 in list order. handle_unitChange() walks these ids until it meets
  // a missing one, so the sequence must have no gaps.
  auto group = [this](std::initializer_list<QAbstractButton*> buttons) {
    auto* g = new QButtonGroup(this);
    int id = 0;
    for (QAbstractButton* b : buttons) g->addButton(b, id++);
    return g;
  };
  m_groups[0] =
      group({effect_1, effect_2, effect_3, effect_4, effect_5, effect_6, effect_7, effect_8});
  m_groups[1] = group({shrike_effect_1, shrike_effect_2, shrike_effect_3, shrike_effect_4});
  m_groups[2] = group({lrRadio, cRadio, lfeRadio, lsrsRadio});
  m_groups[3] = group({FxInMeter, FxOutMeter});
  m_groups[4] = group({DriveButton, CleanButton});
  m_groups[5] = group({CAVButton, CleanButton_FRot});

  const struct {
    CFrame* frame;
    const char* name;
  } backgrounds[] = {{frame, "15000_EE_01.png"},        {libraryGroup, "15000_EE_title.png"},
                     {mix_bypass, "EE_mixBalance.png"}, {tempoGroup, "15050_EE_100.png"},
                     {plyRecGroup, "15052_EE_102.png"}, {triggerGroup, "15070.png"},
                     {soloGroup, "15058_EE_108.png"},   {rev51Group, "15056_EE_106.png"},
                     {Wren601Group, "EE_Wren601.png"},  {FRotGroup, "EE_FieldRotation.png"},
                     {smallMeter, "15005_EE_02.png"},   {largeMeter, "15005_EE_08.png"},
                     {GR, "15054_EE_104.png"},          {GR_51_Frame, "15061_EE_110.png"}};
  for (const auto& b : backgrounds) b.frame->setPaletteBackgroundPixmap(picture(b.name));
  const QPixmap knobPanel = picture("15042_EE_31-2.png");
  // Matches only dialGroup_ followed by digits; the number is the display position plus one, as
  // getEffectParamString() builds it.
  for (CFrame* f : findChildren<CFrame*>(QRegularExpression(QStringLiteral("^dialGroup_\\d+$"))))
    f->setPaletteBackgroundPixmap(knobPanel);
  for (QFrame* f : {static_cast<QFrame*>(leftDialBank), static_cast<QFrame*>(rightDialBank),
                    static_cast<QFrame*>(mixBalanceGroup)})
    f->setFrameShape(QFrame::NoFrame);

  for (QLabel* l : findChildren<QLabel*>()) {
    if (l->objectName().contains(QLatin1String("textLabel_"))) {
      colour(l, Qt::white);
      // A dot face's line ends in the blank column after its last glyph: centred one column
      // further right, the name's dots stand centred in the label.
      l->setContentsMargins(1, 0, 0, 0);
    }
    if (qobject_cast<CLabelDisplay*>(l)) colour(l, kTitleText, kTitleBack);
    // A value field starts next to its panel's frame line: a column kept free inside each of
    // its ends, with the pixel the field keeps clear itself, leaves a value two clear of the
    // frame ("- 54.0dB" had its minus one column from it).
    if (l->objectName().startsWith(QLatin1String("valueLabel_"))) l->setContentsMargins(1, 0, 1, 0);
  }
  for (QWidget* w : {static_cast<QWidget*>(effectNameEdit), static_cast<QWidget*>(effectLabel1),
                     static_cast<QWidget*>(effectLabel2)})
    colour(w, kTitleText, kTitleBack);
  for (QLabel* l : {FxChInfoLabel_s, FxChInfoLabel_l}) colour(l, kChannelText, Qt::black);
  // The dot-matrix fonts run wider than the form's narrow fields once the
  // shell enlarges them to 10 points. The value fields fit each value
  // themselves (condensed while its glyphs stay apart, else a shorter form);
  // a knob's name is fitted as it is set (buildParamControllers).
  colour(validMessageBox, kTitleText);
  validMessageBox->setAlignment(Qt::AlignCenter);
  // The freeze bar: green on black, drawn through the palette.
  QPalette bar = FrzprogressBar->palette();
  bar.setBrush(QPalette::All, QPalette::Highlight, QColor(85, 255, 0));
  bar.setBrush(QPalette::All, QPalette::Base, Qt::black);
  bar.setBrush(QPalette::All, QPalette::Window, Qt::black);
  FrzprogressBar->setPalette(bar);

  // The objects each display position names; the form is fixed, so once.
  for (int p = 0; p < kPositions; ++p) {
    QString g, l, v;
    getEffectParamString(p, g, l, v);
    Place place;
    // An object the form does not have leaves the group null, and buildParamControllers() then
    // skips the position altogether.
    if (g != QLatin1String("None")) place.group = findChild<QFrame*>(g);
    if (place.group) {
      if (l != QLatin1String("None")) place.label = place.group->findChild<QLabel*>(l);
      // Only the numbered value fields are kept. Others, such as mixBalanceLabel, stay null here,
      // so the build does not change their font.
      if (v.startsWith(QLatin1String("valueLabel_")))
        place.value = place.group->findChild<QLabel*>(v);
      // The first dial in the panel is taken, and one that is not a CDial counts as no knob.
      place.knob = qobject_cast<CDial*>(place.group->findChild<QDial*>());
    }
    m_places[size_t(p)] = place;
  }

  m_unit = 0;
  m_fixedUnit = false;
  m_tapStarted = false;
  // The unit counts as usable until a server can be asked; updateUnitStatus() then overwrites both
  // flags.
  m_utility = m_addOn = true;
  m_barMaximum = 0;
  setFixedSize(size());
  hideAll();
}

// Type-dependent panels start hidden. A build later shows those that the effect layer does not
// report as hidden, and buildMeter() decides on GR, GR_51_Frame and the selector buttons by type.
void genericEditor::hideAll() {
  for (QWidget* w : {static_cast<QWidget*>(plyRecGroup), static_cast<QWidget*>(triggerGroup),
                     static_cast<QWidget*>(soloGroup), static_cast<QWidget*>(GR),
                     static_cast<QWidget*>(tempoGroup), static_cast<QWidget*>(GR_51_Frame),
                     static_cast<QWidget*>(rev51Group), static_cast<QWidget*>(Wren601Group),
                     static_cast<QWidget*>(FRotGroup)})
    w->hide();
  for (QAbstractButton* b : grSelectGroup()->buttons()) b->hide();
}

// Maps a display position to the object names of its panel, name label and value field, with
// "None" for an absent one. Positions count from 0 and the form's names from 1, so position 5
// gives dialGroup_6, textLabel_6 and valueLabel_6.
void genericEditor::getEffectParamString(int p, QString& group, QString& label,
                                         QString& value) const {
  const QString none = QStringLiteral("None");
  group = label = value = none;
  // The label name stays "None" for panels named through this helper, so the build never replaces
  // a caption in them.
  auto set = [&](const char* g, const char* v = nullptr) {
    group = QLatin1String(g);
    if (v) value = QLatin1String(v);
  };
  // Positions 67, 68 and 72 return with all three names still "None" and therefore get no place in
  // the window.
  if (p == 64)
    set("mixBalanceGroup", "mixBalanceLabel");
  else if (p == 65)
    set("bypassButton");
  else if (p == 66)
    set("tempoGroup", "tempoBPMLabel");
  else if (p == 67 || p == 68 || p == 72)
    return;
  else if (p >= 69 && p <= 71)
    set("plyRecGroup");
  else if (p >= 73 && p <= 78)
    set("rev51Group");
  else if (p == 79 || p == 80)
    set("triggerGroup");
  else if (p >= 81 && p <= 83)
    set("soloGroup");
  else if (p == 84)
    set("GR");
  else if (p == 85)
    set("GR_51");
  else if (p >= 86 && p <= 88)
    set("Wren601Group");
  else if (p == 107 || p == 108)
    set("FRotGroup");
  else {
    group = QStringLiteral("dialGroup_%1").arg(p + 1);
    label = QStringLiteral("textLabel_%1").arg(p + 1);
    value = QStringLiteral("valueLabel_%1").arg(p + 1);
  }
}

// Null means either a position outside 0-131 or one whose panel has no knob, so callers must
// check.
CDial* genericEditor::knobOf(int position) const {
  return position >= 0 && position < kPositions ? m_places[size_t(position)].knob : nullptr;
}

// The order is relied on: handle_FxMeterInOutChanged() derives the meter number from the index,
// with the eight large meters first and the two small ones last.
QList<CMeter*> genericEditor::levelMeters() const {
  return {effect_large_meter_1, effect_large_meter_2, effect_large_meter_3, effect_large_meter_4,
          effect_large_meter_5, effect_large_meter_6, effect_large_meter_7, effect_large_meter_8,
          effect_small_meter_1, effect_small_meter_2};
}

// ------------------------------------------------------------- identity

QVariant genericEditor::effectUnitId() const { return m_fixedUnit ? QVariant(m_unit) : QVariant(); }

// QObject::property() is not virtual, so this version is reached only by calls made through a
// genericEditor. A window that is not fixed falls through to the normal lookup.
QVariant genericEditor::property(const char* name) const {
  if (name && m_fixedUnit && qstrcmp(name, "effectUnitId") == 0) return QVariant(m_unit);
  return QObject::property(name);
}

// An empty clock is ignored, which lets tapTime() call m_clock without a check.
void genericEditor::setClock(Clock clock) {
  if (clock) m_clock = std::move(clock);
}

// Null until the first build has found a server, and also when that server is not a full TMemAPI;
// each caller has to test it.
TMemAPI* genericEditor::memApi() const { return dynamic_cast<TMemAPI*>(m_server); }

// Only the low byte of the stored parameter is used as the type. Without a server the answer is
// type 0.
int genericEditor::unitTypeOf(int unit) const {
  return m_server ? m_server->getIndParam(kEffect, kEffectTypeParam, unit) & 0xFF : 0;
}

// ------------------------------------------------------- initialisation

void genericEditor::postInitialize(TMemAPIBasic&) {
  // The window takes its server from its own controls (the first build).
  QFont small = FxChInfoLabel_l->font();
  EditorFonts::setFormSize(small, 7);
  FxChInfoLabel_l->setFont(small);
  FxChInfoLabel_s->setFont(small);
  radioButtonGroup_Frame->hide();
  radioButtonGroupShrike_Frame->show();
  // Chosen before the build, because wireFirstBuild() connects the active group in a fixed window
  // and handle_unitChange() ticks its buttons.
  m_activeGroup = fourUnitGroup();
  buildUI(m_unit);
}

void genericEditor::updateLibraryButton() {
  ge_libraryButton->setVisible(!m_fixedUnit);
  ge_libraryButtonDisable->setVisible(m_fixedUnit);
}

void genericEditor::doLibrary() {
  if (!m_server) return;
  // An installed opener takes the place of the window manager. Without one, the request is dropped
  // if the windows role or its manager is absent.
  if (m_libraryOpener) {
    m_libraryOpener();
    return;
  }
  IShellWindows* role = m_server->services().windows;
  if (IEditorWindows* windows = role ? role->windowManager() : nullptr)
    windows->editor_EffectLibrary_helper(-1);
}

// --------------------------------------------------------------- title

void genericEditor::effectNameEdit_bridge(bool isShort, const QString& name) {
  // The title is the 16-character name; reports of another name are not ours.
  if (!isShort) effectNameEdit->setText(name);
}

// Stores the text only if it was edited. The modified flag is cleared before the focus is given
// up, so a second accept raised by the focus change would write nothing.
void genericEditor::handle_fixNameEdit() {
  if (!m_titleObserver) return;
  if (effectNameEdit->isModified()) {
    m_titleObserver->setName(false, effectNameEdit->text());
    effectNameEdit->setModified(false);
  }
  if (effectNameEdit->hasFocus()) {
    effectNameEdit->clearFocus();
    setFocus(Qt::OtherFocusReason);
  }
}

// Takes the name from the observer rather than from a copy made when editing began, so a name
// changed elsewhere in the meantime is the one that appears.
void genericEditor::handle_abortNameEdit() {
  if (!m_titleObserver) return;
  effectNameEdit->setText(m_titleObserver->getName(false));
  effectNameEdit->setModified(false);
  if (effectNameEdit->hasFocus()) {
    effectNameEdit->clearFocus();
    setFocus(Qt::OtherFocusReason);
  }
}

void genericEditor::buildTitle(int unit) {
  TMemAPI* api = memApi();
  if (!api) return;
  if (m_utility && m_addOn) {
    libraryGroup->show();
    validMessageBox->hide();
    char name[16] = {};
    char io[16] = {};
    int nameResult = 0, ioResult = 0;
    {
      // The lock covers fetching the table pointer and both reads from it; the labels are filled
      // after it is released.
      std::lock_guard<std::recursive_mutex> g(api->mutex());
      ElementTable table = api->memory() ? api->memory()->GetElementTable() : nullptr;
      if (table) {
        nameResult = fx_getTypeName2(table, unit, name);
        ioResult = fx_getIOType(table, unitTypeOf(unit), io);
      }
    }
    effectLabel1->setText(tableText(nameResult, name));
    // Created once and only re-pinned on later builds. Connecting again would make each signal run
    // its slot several times.
    if (!m_titleObserver) {
      m_titleObserver = new TNameObserver(this, QStringLiteral("FEkEffect/kEffectTitle1"), 0, 15);
      connect(m_titleObserver, SIGNAL(nameChange(bool, const QString&)), this,
              SLOT(effectNameEdit_bridge(bool, const QString&)));
      connect(effectNameEdit, SIGNAL(acceptEdit()), this, SLOT(handle_fixNameEdit()));
      connect(effectNameEdit, SIGNAL(abortEdit()), this, SLOT(handle_abortNameEdit()));
    }
    m_server->assignServerChannel(m_titleObserver, unit);
    effectLabel2->setText(tableText(ioResult, io));
  } else {
    libraryGroup->hide();
    // When both conditions fail, the lost utility is the one reported.
    validMessageBox->setText(!m_utility ? tr("This Effect Disappeared!")
                                        : tr("This Effect is not installed!"));
    validMessageBox->show();
  }
}

// ---------------------------------------------------------------- build

bool genericEditor::updateUnitStatus(int unit) {
  if (!m_server) {
    m_utility = m_addOn = true;
    return true;
  }
  // The return value speaks for the add-on only; code that needs to know whether the unit is
  // usable combines m_utility and m_addOn.
  m_utility = m_server->getIndParam(kEffect, kEffectUtilityParam, unit) == 1;
  // The add-on flags are indexed by effect type, not by unit.
  m_addOn = m_server->getIndParam(kAddOnEnable, 0, unitTypeOf(unit)) == 1;
  return m_addOn;
}

// Collects the state a build of this unit would start from without changing any member, so
// buildUI() can compare it with m_built and leave out a build that would change nothing.
genericEditor::BuiltState genericEditor::stateOf(int unit) const {
  BuiltState s;
  s.unit = unit;
  if (!m_server) return s;
  s.type = unitTypeOf(unit);
  s.utility = m_server->getIndParam(kEffect, kEffectUtilityParam, unit) == 1;
  s.addOn = m_server->getIndParam(kAddOnEnable, 0, s.type) == 1;
  return s;
}

void genericEditor::buildUI(int unit) {
  if (m_building) {
    // Re-pinning makes the notifiers report, and their handlers ask for a
    // build: such a request runs once after this build, if still needed.
    m_requestPending = true;
    m_requestedUnit = unit;
    return;
  }
  m_building = true;
  // If no control has a server yet, the attempt ends with both flags cleared, so a later call can
  // try the wiring again.
  if (!m_server) wireFirstBuild();
  if (!m_server) {
    m_building = false;
    m_requestPending = false;
    return;
  }
  runBuild(unit);
  // Four extra rounds at most, so reports that keep changing the state cannot hold the window here
  // forever. A request still pending after that is dropped.
  for (int round = 0; m_requestPending && round < 4; ++round) {
    m_requestPending = false;
    // A window that follows the selection ignores the requested number and reads the selection
    // again, since it may have moved during the build.
    const int next = clampUnit(m_fixedUnit ? m_requestedUnit : m_server->selectedEffectUnit());
    if (stateOf(next) == m_built) continue;
    runBuild(next);
  }
  m_requestPending = false;
  m_building = false;
}

void genericEditor::wireFirstBuild() {
  // The shell has bound every control of the form: the server is theirs.
  // Without one (not yet bound, or the server terminates) nothing is wired.
  TMemAPIBasic* s = effect_1->server();
  if (!s || s->isTerminating()) return;
  m_server = s;
  QButtonGroup* units = m_activeGroup ? m_activeGroup : fourUnitGroup();
  if (m_fixedUnit) {
    // In a fixed window these buttons choose the window's own unit. They are cut from their memory
    // address, so a click does not move the console's selection and works only through idClicked.
    for (QAbstractButton* b : fourUnitGroup()->buttons()) {
      auto* radio = dynamic_cast<TMemProxy*>(b);
      if (!radio) continue;
      radio->disconnectMemAPI();
      radio->setNamedAddress(QString());
    }
    shrike_effect_1->setChecked(true);
    // idClicked is raised by clicks and not by setChecked(), so the tick set in
    // handle_unitChange() does not come back through this connection.
    connect(units, &QButtonGroup::idClicked, this, &genericEditor::handle_radioButtonGroup,
            Qt::UniqueConnection);
  } else {
    // Direct, so that an emission on another thread reaches effectLoaded there
    // and becomes this window's own refresh event.
    disconnect(s, SIGNAL(effectLoaded(int)), this, SLOT(effectLoaded(int)));
    connect(s, SIGNAL(effectLoaded(int)), this, SLOT(effectLoaded(int)), Qt::DirectConnection);
  }
  // Each notifier is bound first and connected afterwards, so its first
  // report (the value it starts from) calls nothing.
  auto notifier = [this, s](const char* address, int channel, const char* slot) {
    auto* n = new CSimpleNotifier(this, nullptr);
    n->setNamedAddress(QLatin1String(address));
    s->assignServerChannel(n, channel);
    connect(n, SIGNAL(valueChanged(int)), this, slot);
    return n;
  };
  // Only a following window listens to the selected unit. The null tests here and below keep one
  // notifier per address.
  if (!m_fixedUnit && !m_unitNotifier)
    m_unitNotifier =
        notifier("00kBackupKeySelect/kKeySelectEffUnit", 0, SLOT(handle_unitChange(int)));
  // This notifier belongs to the server and may be absent; it is connected here but not re-pinned
  // by the builds.
  if (QObject* fs = s->fsNotifier())
    connect(fs, SIGNAL(valueChanged(int)), this, SLOT(handle_sampleFreqChanged(int)),
            Qt::UniqueConnection);
  // Channel 0 is only a start: runBuild() moves this notifier and the four after it to the shown
  // unit, or to the effect type in the case of the add-on notifier.
  if (!m_utilityNotifier)
    m_utilityNotifier = notifier("FEkEffect/kEffectUtility", 0, SLOT(handle_utilityChanged(int)));
  if (!m_addOnNotifier)
    m_addOnNotifier =
        notifier("FEkEffectAddOnEnable/kAddOnEnable", 0, SLOT(handle_addOnEnableChanged(int)));
  if (!m_typeNotifier)
    m_typeNotifier = notifier("FEkEffect/kEffectType", 0, SLOT(handle_effectTypeChanged(int)));
  if (!m_roomSizeNotifier)
    m_roomSizeNotifier =
        notifier("FEkEffect/kEffectParam6", 0, SLOT(handle_LumenRSizeChanged(int)));
  if (!m_freezeTimerNotifier)
    m_freezeTimerNotifier =
        notifier("FEkBackupEffect/kEffectRecTimer", 0, SLOT(handle_FrzPrgBarChanged(int)));
  if (!m_meterPosNotifier)
    m_meterPosNotifier =
        notifier("FEkBackupEffect/kEffectMeterPos", 0, SLOT(handle_FxMeterInOutChanged(int)));
  // A change of surround mode shares the meter handler because that handler also renews the
  // channel names and the input/output text.
  if (!m_surroundNotifier)
    m_surroundNotifier =
        notifier("00kSceneSurroundMode/kSurroundMode", 0, SLOT(handle_FxMeterInOutChanged(int)));
}

void genericEditor::runBuild(int unit) {
  // The selection wins over the number passed in, except in a fixed window.
  if (!m_fixedUnit) unit = m_server->selectedEffectUnit();
  unit = clampUnit(unit);
  m_unit = unit;
  // Has to run before the title, knobs and meters are built, since they read the two flags instead
  // of asking the server.
  updateUnitStatus(unit);
  const int type = unitTypeOf(unit);
  // Holds the values this build starts from. A change that arrives while it runs makes stateOf()
  // differ, and buildUI() then runs another round.
  m_built = BuiltState{unit, type, m_utility, m_addOn};

  // Every unit-dependent control and notifier follows the unit.
  TMemAPIBasic& s = *m_server;
  QList<QObject*> pinned = {bypassButton, tempoMIDIClockButton, soloGroup};
  for (QAbstractButton* b : grSelectGroup()->buttons()) pinned << b;
  for (QAbstractButton* b : meterPositionGroup()->buttons()) pinned << b;
  pinned << plyRecGroup << largeMeter << smallMeter << GR << GR_51_Frame << m_utilityNotifier;
  for (QObject* o : pinned) s.assignServerChannel(o, unit);
  // The channel of this notifier is the type number, so it must be moved whenever the type
  // changes, even if the unit stays the same.
  s.assignServerChannel(m_addOnNotifier, type);
  for (QObject* o :
       {static_cast<QObject*>(m_typeNotifier), static_cast<QObject*>(m_roomSizeNotifier),
        static_cast<QObject*>(m_freezeTimerNotifier), static_cast<QObject*>(m_meterPosNotifier),
        static_cast<QObject*>(Wren601Group), static_cast<QObject*>(FlatButton),
        static_cast<QObject*>(FRotGroup), static_cast<QObject*>(posSurround),
        static_cast<QObject*>(erSurround), static_cast<QObject*>(revSurround)})
    s.assignServerChannel(o, unit);

  buildTitle(unit);
  buildParamControllers(unit);
  // Comes after the knobs, because both steps set the visibility of GR and the choice by type made
  // here has to be the final one.
  buildMeter(unit);
  updateLibraryButton();

  // The range is set before the value, as the bar ignores a value above its maximum.
  setFrzPrgBarMax(s.getIndParam(kCurrentFs, 0, 0));
  handle_FrzPrgBarChanged(0);
  // Called directly, so the meters and channel names are right even if no notifier reported during
  // the pinning. The argument is not used.
  handle_FxMeterInOutChanged(0);
  ++m_buildCount;
}

void genericEditor::setConnection(TMemAPIBasic& server, TMemProxy& control,
                                  const QString& address) {
  // The order is fixed: release the old binding, set the new address, assign the server, then let
  // the control take over the current value.
  if (control.isConnected()) control.disconnectMemAPI();
  control.setNamedAddress(address);
  // The address already carries the unit in its prefix, 02 for unit 2, so the channel argument
  // stays at -1.
  control.assignServer(&server, -1);
  control.process(nullptr, eProcessChanged, 0);
}

namespace {
// Dynamic properties kept on each name label. They let showName() and eventFilter() fit the name
// again from its full text, its original family and the size last used.
const char* const kFullName = "fullName";
const char* const kFittedSize = "fittedSize";
const char* const kOwnFamily = "ownFamily";
const char* const kNarrowName = "narrowName";

// A text's advance in a face, remembered: a knob's read-out measures every text of
// its parameter on each build, and a face draws a text the same width every time (the
// editor's fonts are all loaded at start).
int rememberedAdvance(const QFont& face, const QFontMetrics& metrics, const QString& text) {
  // Shared by every editor window and used without a lock, so it must stay on one thread. The key
  // is the complete font, hence each size has widths of its own.
  static QHash<QFont, QHash<QString, int>> known;
  QHash<QString, int>& widths = known[face];
  auto it = widths.constFind(text);
  if (it != widths.constEnd()) return *it;
  // Bounds the memory used for one face; the widths are simply measured again afterwards.
  if (widths.size() > 20000) widths.clear();
  const int advance = metrics.horizontalAdvance(text);
  widths.insert(text, advance);
  return advance;
}
}  // namespace

// Returns whether the name ended up in a family other than the label's own, which tells
// buildParamControllers() to set all names of the window in the narrow face.
bool genericEditor::showName(QLabel* label, const QString& name, bool narrow) {
  // The label's own face (not the narrow one an earlier name took), or its narrow face where
  // the editor's names take that one, at its form size in whole-dot pixels: the face a name
  // takes is the same at any screen dpi. The label starts next to the panel's frame line:
  // three columns kept free on each side leave the name three clear of the frame, or two where
  // the whole name does not fit so.
  if (!label->property(kOwnFamily).isValid())
    label->setProperty(kOwnFamily, label->font().family());
  QFont face = label->font();
  const QString family = label->property(kOwnFamily).toString();
  face.setFamily(family);
  face.setFamilies(QStringList{family});
  face.setStretch(QFont::Unstretched);
  EditorFonts::setFormSize(face, EditorFonts::formSize(face));
  if (narrow) {
    const QFont n = EditorFonts::narrowFace(face);
    // An empty family means there is no narrow face for this one, and the label's own face is
    // kept.
    if (!n.family().isEmpty()) face = n;
  }
  // A label 60 pixels wide offers the name 54 pixels first. If the text comes back altered, the
  // second try offers 56.
  EditorFonts::TFittedText shown = EditorFonts::fitNameText(face, name, label->width() - 6);
  if (shown.text != name) shown = EditorFonts::fitNameText(face, name, label->width() - 4);
  // The properties are written before setFont(), which raises a FontChange event at once. A filter
  // installed by an earlier call compares against kFittedSize and would otherwise fit the name
  // again from the old values.
  label->setProperty(kFullName, name);
  label->setProperty(kNarrowName, narrow);
  label->setProperty(kFittedSize, face.pixelSize());
  label->setFont(shown.font);
  label->setText(shown.text);
  // The full name appears as a tooltip only when the label had to show a different text.
  label->setToolTip(shown.text == name ? QString() : name);
  label->removeEventFilter(this);
  label->installEventFilter(this);
  return shown.font.family() != family;
}

// Measures the texts a parameter can show and picks the face of its value field from them. Returns
// the other family it had to set, or an empty string when the normal face stays.
QString genericEditor::showValueFace(QLabel* label, int unit, int type, int offset) {
  // Drops a narrow face left by an earlier effect, so the measuring below starts from the
  // inherited font.
  label->setFont(QFont());
  TMemAPI* api = memApi();
  if (!api || offset < 0 || offset >= fx::kNumOffsets) return QString();
  // The texts the parameter shows, as the effect layer formats them: every value of a short
  // range, else values evenly spread over it with both ends.
  QSet<QString> texts;
  {
    std::lock_guard<std::recursive_mutex> g(api->mutex());
    ElementTable table = api->memory() ? api->memory()->GetElementTable() : nullptr;
    const fx::FxCtlRow* row = fx::CtlRowOf(type, offset);
    if (!table || !row) return QString();
    CEffectDisp disp(table);
    // The loop writes its trial values into this local buffer and not into the mixer memory.
    FX_PRM buffer{};
    disp.SetPrmBuf(unit, &buffer);
    const bool second = fx::IsSecondWordEntry(fx::CtlEntry(type, offset));
    // An entry for the second word of a pair starts one word earlier. The check below keeps both
    // words inside the buffer.
    const int at = second ? offset - 1 : offset;
    const bool twoWords = second || row->max >= 16384;
    if (at < 0 || (twoWords && at + 1 >= fx::kNumOffsets)) return QString();
    const qint64 maximum = qMax<qint64>(0, disp.GetDispPrmMax(type, offset));
    // A maximum of 100 is walked value by value, while 5120 is walked in 512 steps of ten. The
    // last step gives exactly the maximum, and a maximum of 0 leaves the single value 0.
    const qint64 steps = qMin<qint64>(maximum, 512);
    for (qint64 i = 0; i <= steps; ++i) {
      const qint64 v = steps ? maximum * i / steps : 0;
      if (twoWords) {
        // Each word holds 14 bits with the high word first: 20000 is stored as 1 and 3616.
        buffer.prm[at] = uint16_t((v >> 14) & 0x3FFF);
        buffer.prm[at + 1] = uint16_t(v & 0x3FFF);
      } else {
        buffer.prm[at] = uint16_t(v & 0x3FFF);
      }
      char text[16] = {};
      const int result = disp.GetDispPrmData(type, offset, &buffer, text);
      if (result & 0xE0) return QString();  // a picture, not a text
      texts << (result == kFxOk ? QString::fromLatin1(text).simplified() : QStringLiteral("INF"));
    }
  }
  // The face at the window's whole-dot size; the field fits a value a pixel inside each end
  // of its contents (CLabelDisplay).
  QFont face = label->font();
  EditorFonts::setFormSize(face, EditorFonts::formSize(face));
  const int width = label->contentsRect().width() - 2;
  QList<QPair<int, QString>> widest;
  const QFontMetrics metrics(face);
  for (const QString& t : texts) widest.append({rememberedAdvance(face, metrics, t), t});
  // Widest first. Equal widths are ordered by their text, so the result does not depend on the
  // random order of the set.
  std::sort(widest.begin(), widest.end(),
            [](const QPair<int, QString>& a, const QPair<int, QString>& b) { return a > b; });
  // The widest texts are the ones likely to need another face, so only four are fitted. The first
  // one that changes the family decides for the field.
  for (int i = 0; i < qMin(4, widest.size()); ++i) {
    const QFont fitted = EditorFonts::fitValueText(face, widest[i].second, width).font;
    if (fitted.family() == face.family()) continue;
    setValueFamily(label, fitted.family());
    return fitted.family();
  }
  return QString();
}

// Only the family is set on a default font, so the size and the other attributes are still
// inherited from the parent widget.
void genericEditor::setValueFamily(QLabel* label, const QString& name) {
  QFont family;
  family.setFamily(name);
  family.setFamilies(QStringList{name});
  label->setFont(family);
}

bool genericEditor::eventFilter(QObject* watched, QEvent* e) {
  // Fits a name again when its label receives a font of another size. showName() raises the same
  // event itself, and the size comparison stops that from running in a circle.
  if (e->type() == QEvent::FontChange) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (label && label->property(kFullName).isValid() &&
        label->font().pixelSize() != label->property(kFittedSize).toInt())
      showName(label, label->property(kFullName).toString(), label->property(kNarrowName).toBool());
  }
  return QWidget::eventFilter(watched, e);
}

// Walks all display positions, hides those the effect does not use, and names and binds the rest.
// The common face is settled after the loop, because only then is it known whether any text needs
// the narrow one.
void genericEditor::buildParamControllers(int unit) {
  TMemAPI* api = memApi();
  if (!api) return;
  unit = clampUnit(unit);
  const QString prefix = QStringLiteral("0") + QString::number(unit);
  const int type = unitTypeOf(unit);
  const bool usable = m_utility && m_addOn;
  // The read-outs of one editor stand in rows of equal fields: where one parameter's values need
  // the narrow face, every read-out takes it, so that no row mixes two faces.
  QList<QLabel*> values, names;
  QString narrow;
  bool narrowNames = false;
  for (int p = 0; p < kPositions; ++p) {
    const Place& place = m_places[size_t(p)];
    if (!place.group) continue;
    FX_MEMAPI_ADR adr{};
    // A result of 1 means the position has a memory address. Other positions may still show their
    // panel, but no knob is bound for them.
    const int k = fx_cnvDispToAdrOfs(type, p, &adr);
    // A two-word value: the knob of its first word also observes the second.
    int offset = 0;
    if (k == 1) {
      FX_ADR2POS pos{};
      if (fx_cnvAdrToDispPos(type, &adr, &pos) == 1) {
        if (pos.pos2 != kNoIndex) {
          // The value is split over two positions: the first looks one word ahead for its partner,
          // the second one word back.
          offset = p == pos.pos1 ? 1 : (p == pos.pos2 ? -1 : 0);
        } else {
          // With no second position, the following word is looked up. If it leads to this same
          // position, the one knob covers both words.
          const FX_MEMAPI_ADR next{adr.element, adr.param + 1};
          FX_ADR2POS nextPos{};
          offset = fx_cnvAdrToDispPos(type, &next, &nextPos) == 1 && p == nextPos.pos1 ? 1 : 0;
        }
      }
    }
    // Leaving here keeps a hidden position out of the two label lists, so its texts have no
    // influence on the face of the visible rows.
    if (api->isHiddenFxParam(unit, p)) {
      place.group->hide();
      continue;
    }
    if (place.label) {
      TFxDisplayInfo info;
      const QString name =
          api->getFxParam(info, adr.element, adr.param, unit, IEffectDisplay::kReqName)
              ? info.name.simplified()
              : QStringLiteral("DOH");
      // showName() stands on the left of the "or" so that it runs for each label, even after an
      // earlier one took the narrow face.
      narrowNames = showName(place.label, name) || narrowNames;
      names << place.label;
    }
    if (k == 1 && place.knob) {
      NS_LookupUtility::element_s address;
      QString element, parameter;
      if (api->getLibBaseInfo(adr.element, adr.param, address) &&
          NS_LookupUtility::reverselookup(address, element, parameter)) {
        // Packs unit and position into one number: unit 2 and position 5 give 0x1205. This and the
        // next settings come before setConnection(), which makes the knob process its value at
        // once.
        place.knob->setTableId(0x1000 | unit << 8 | p);
        place.knob->setSubAddressOffset(offset);
        place.knob->setCentredValues(centredValues(type, adr));
        if (place.value) {
          const QString face =
              showValueFace(place.value, unit, type, int(adr.param) - int(kEffectParamFirst));
          // The first narrow family found is used for all read-outs after the loop.
          if (narrow.isEmpty()) narrow = face;
          values << place.value;
        }
        setConnection(*api, *place.knob, prefix + element + QLatin1Char('/') + parameter);
        if (place.knob->isConnected()) place.knob->emitValueChanges(false);
      }
    }
    // An unusable unit still gets its names and bindings; only its panels stay out of sight.
    place.group->setVisible(usable);
  }
  if (!narrow.isEmpty())
    for (QLabel* label : values) setValueFamily(label, narrow);
  // The names stand in the same rows: where one takes the narrow face, every one does.
  if (narrowNames)
    for (QLabel* label : names) showName(label, label->property(kFullName).toString(), true);
  mix_bypass->setVisible(usable);
}

// --------------------------------------------------------------- meters

void genericEditor::buildMeter(int unit) {
  if (!m_server) return;
  const int type = unitTypeOf(unit);
  const bool usable = m_utility && m_addOn;
  smallMeter->setVisible(usable);
  largeMeter->hide();
  // Type 49 shows GR, types 50 and 51 show GR_51_Frame with its selector buttons, and other types
  // show neither.
  GR->setVisible(usable && type == 49);
  GR_51_Frame->setVisible(usable && (type == 50 || type == 51));
  for (QAbstractButton* b : grSelectGroup()->buttons())
    b->setVisible(usable && (type == 50 || type == 51));
  for (QAbstractButton* b : meterPositionGroup()->buttons()) b->setVisible(usable);
}

void genericEditor::handle_FxMeterInOutChanged(int) {
  TMemAPI* api = memApi();
  if (!api) return;
  const int unit = clampUnit(m_unit);
  // The argument is ignored, since several notifiers and runBuild() call this handler; the meter
  // position is read afresh for the shown unit.
  const bool outputs = api->getIndParam(kBackupEffect, kMeterPosParam, unit) != 0;
  const QString base = outputs ? QStringLiteral("FEkMeterEffectRaw/kMeterOut")
                               : QStringLiteral("FEkMeterEffectRaw/kMeterIn");
  const QList<CMeter*> meters = levelMeters();
  for (int i = 0; i < meters.size(); ++i) {
    CMeter* m = meters[i];
    // Indexes 0-7 give meters 1-8 for the large set, and indexes 8 and 9 give 1 and 2 for the
    // small one.
    const int number = i < 8 ? i + 1 : i - 7;
    m->disconnectMemAPI();
    m->setNamedAddress(base + QString::number(number));
    api->assignServerChannel(m, unit);
  }
  FX_CHN chn{};
  char io[16] = {};
  int layout = 0, ioResult = 0;
  {
    std::lock_guard<std::recursive_mutex> g(api->mutex());
    ElementTable table = api->memory() ? api->memory()->GetElementTable() : nullptr;
    if (table) {
      layout = fx_getFxChInfo(table, unit, &chn);
      ioResult = fx_getIOType(table, unitTypeOf(unit), io);
    }
  }
  QString text;
  if (layout == kFxOk) {
    // Codes 8 and 9 read as L and R. A code above 26 has no name, and the second name appears only
    // together with the first.
    const int a = outputs ? chn.out[2] : chn.in[2];
    const int b = outputs ? chn.out[3] : chn.in[3];
    if (a <= kLastChannelName) {
      text += QLatin1String(kChannelNames[a]) + QLatin1String("  ");
      if (b <= kLastChannelName) text += QLatin1String(kChannelNames[b]) + QLatin1String("  ");
    }
  }
  FxChInfoLabel_l->setText(text);
  FxChInfoLabel_s->setText(text);
  // buildTitle() fills this field too, but a change of surround mode alone runs only this handler.
  effectLabel2->setText(tableText(ioResult, io));
}

// --------------------------------------------------------------- handlers

void genericEditor::handle_unitChange(int unit) {
  if (unit == m_unit) return;
  // Stored before a button is ticked, so a report of the same unit caused by the tick meets the
  // early return above.
  m_unit = unit;
  QButtonGroup* g = m_activeGroup;
  auto* checked = g ? dynamic_cast<CRadioButton*>(g->checkedButton()) : nullptr;
  if (g && (!checked || checked->onValue() != m_unit)) {
    // The ids run from 0 without gaps, so the first missing button ends the search.
    for (int id = 0; QAbstractButton* b = g->button(id); ++id) {
      auto* radio = dynamic_cast<CRadioButton*>(b);
      if (!radio || radio->onValue() != unit) continue;
      // Exclusivity is switched on just for the tick, so the group releases the button checked
      // before, and is then put back as it was.
      const bool exclusive = g->exclusive();
      g->setExclusive(true);
      radio->setChecked(true);
      g->setExclusive(exclusive);
      break;
    }
  }
  buildUI(m_unit);
}

// The id is only the button's place in the group; the unit it stands for is its onValue().
void genericEditor::handle_radioButtonGroup(int id) {
  if (!m_activeGroup) return;
  if (auto* radio = dynamic_cast<CRadioButton*>(m_activeGroup->button(id)))
    handle_unitChange(radio->onValue());
}

// These three ignore the reported value, because a build reads the whole state itself. Reports
// that arrive during a build are gathered by buildUI().
void genericEditor::handle_effectTypeChanged(int) { buildUI(m_unit); }
void genericEditor::handle_utilityChanged(int) { buildUI(m_unit); }
void genericEditor::handle_addOnEnableChanged(int) { buildUI(m_unit); }

void genericEditor::effectLoaded(int) {
  // Widgets may only be touched on the main thread. A call from another thread just posts an event
  // to this window, and event() calls this method again from there.
  if (mainThreadRunning()) {
    buildUI(m_unit);
    return;
  }
  EffectChangedEvent::post(this);
}

bool genericEditor::event(QEvent* e) {
  if (EffectChangedEvent::is(e)) {
    effectLoaded(-1);
    return true;
  }
  return QWidget::event(e);
}

void genericEditor::handle_sampleFreqChanged(int fs) {
  TMemAPI* api = memApi();
  if (!api) return;
  const int unit = clampUnit(m_unit);
  const int type = unitTypeOf(unit);
  setFrzPrgBarMax(fs);
  {
    std::lock_guard<std::recursive_mutex> g(api->mutex());
    // Runs under the memory lock and ahead of the redraw, so the knobs read the values it leaves
    // behind.
    if (api->memory()) fx_frzClipSample(api->memory()->GetElementTable(), uint32_t(unit));
  }
  // Value texts that depend on the rate are redrawn.
  for (int p = 0; p < 32; ++p) {
    const Place& place = m_places[size_t(p)];
    if (place.group && place.knob && fx_cnvDispToAdrOfs(type, p, nullptr) == 1)
      place.knob->reloadMemoryAPIValues();
  }
}

void genericEditor::handle_LumenRSizeChanged(int) {
  if (!m_server) return;
  const int type = unitTypeOf(clampUnit(m_unit));
  // The notifier watches the same parameter whatever the type, so its report counts only for types
  // 58 to 60.
  if (type < 58 || type > 60) return;
  const Place& first = m_places[0];
  if (!first.group || !first.knob || fx_cnvDispToAdrOfs(type, 0, nullptr) != 1) return;
  // The value text of position 0 (reverb time) depends on the room size.
  first.knob->process(nullptr, eProcessChanged, 0);
  first.knob->emitValueChanges(false);
}

void genericEditor::handle_Wren601doFlat() {
  if (!m_server) return;
  const int unit = clampUnit(m_unit);
  if (unitTypeOf(unit) != kWrenType) return;
  // One undo step for everything the flat may write.
  TMemProxy* knobs[8];
  int n = 0;
  for (int p : {2, 6, 10, 14, 18, 19, 22, 23})
    if (CDial* k = m_places[size_t(p)].knob) knobs[n++] = k;
  // Taken before the first write, because the step has to hold the old values. It is left out
  // unless all eight knobs were found.
  if (n == 8)
    m_server->pushUndoObject(TUndoStore::save4undo(knobs, n, m_server->dirtyAllFlags()), true, true,
                             false);
  auto value = [&](unsigned p) { return m_server->getIndParam(kEffect, p, unit); };
  auto write = [&](int p, int v) {
    m_server->setIndParam(int(kEffect), p, unit, v, m_server->dirtyAllFlags(), ePostSend);
  };
  // Parameters 19 and 39 are zeroed only while 16 and 36 respectively hold a value below 2.
  if (value(16) <= 1) write(19, 0);
  if (value(36) < 2) write(39, 0);
  // These six go back to their defaults, which need not be 0.
  for (int p : {18, 22, 26, 30, 34, 38})
    write(p, m_server->getIndParamDefault(kEffect, unsigned(p), unit));
}

// ------------------------------------------------------ effect functions

void genericEditor::sendFunction(int function, int value) {
  if (!m_server) return;
  // A system exclusive message framed by F0 and F7. The low four bits of the third byte are the
  // device number, so device 2 gives 0x12. Bytes inside the frame must stay below 0x80, which
  // holds for the functions 0-3 and values 0-1 passed below.
  const unsigned char request[12] = {
      0xF0,
      0x43,
      static_cast<unsigned char>(0x10 | (m_server->deviceNumber() & 0x0F)),
      0x3E,
      0x7F,
      0x12,
      static_cast<unsigned char>(function),
      0x00,
      static_cast<unsigned char>(value),
      0x00,
      static_cast<unsigned char>(clampUnit(m_unit) & 0x7F),
      0xF7};
  // The adapter refuses it offline or without an output port.
  m_server->writeMidi(request, 12);
}

// Function 0 is held rather than triggered: the press sends 1 and the release sends 0, whereas the
// other functions send a single 1.
void genericEditor::FreezePlayPressEvent() { sendFunction(0, 1); }
void genericEditor::FreezePlayReleaseEvent() { sendFunction(0, 0); }
void genericEditor::FreezeRecEvent() { sendFunction(1, 1); }
void genericEditor::AutoPanTriggerEvent() { sendFunction(2, 1); }
void genericEditor::AutoPanResetEvent() { sendFunction(3, 1); }

void genericEditor::tapTime() {
  const qint64 now = m_clock();
  // The first tap has no predecessor, so it yields 0 and only sets the starting time.
  const qint64 t = m_tapStarted ? now - m_lastTap : 0;
  m_tapStarted = true;
  m_lastTap = now;
  // Taps 500 ms apart give 120, and 700 ms gives 85 with the fraction cut off. The lower bound
  // prevents a division by zero. A pause above 3000 ms emits nothing, but its tap starts the next
  // measurement.
  if (t >= 1 && t <= 3000) emit elapsedBPM(int(1000.0 / double(t) * 60.0));
}

void genericEditor::setFrzPrgBarMax(int fs) {
  // Codes 2 and 3 get twice the range, 262143 instead of 131071; every other code uses the smaller
  // one.
  m_barMaximum = (fs == 2 || fs == 3) ? 0x3FFFF : 0x1FFFF;
  FrzprogressBar->setMaximum(int(m_barMaximum));
}

void genericEditor::handle_FrzPrgBarChanged(int) {
  if (!m_server) return;
  // The value is read for the shown unit instead of being taken from the argument, which is why
  // runBuild() can pass 0.
  const int value = m_server->getIndParam(kBackupEffect, kRecTimerParam, clampUnit(m_unit));
  FrzprogressBar->setMaximum(int(m_barMaximum));
  // A value above the maximum leaves the bar as it was.
  FrzprogressBar->setValue(value);
}
