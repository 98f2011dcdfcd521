/*
 * Keeps the surround window in step with the server: loudspeaker labels, preset keys, channel
 * popup and name field. postInitialize attaches the window once; setCoordinate and setLabels do
 * nothing before that. Notifiers then report changes of the surround mode and of the bus
 * assignment, and both end in stereoModeChange, which rebuilds the visible layout and has
 * setLabels find the bus of each loudspeaker. In the other direction the preset keys write through
 * setCoordinate, and name edits go through the name observer.
 */
#include "windows/mixer/SurroundEditor.h"

#include <QBuffer>
#include <QPainter>
#include <QStyle>

#include "controls/BoundControl.h"
#include "documents/UndoStore.h"
#include "model/ElementIds.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "shell/Fonts.h"
#include "shell/Frame.h"

namespace {

enum : int {
  kSurroundModeElement = elem::kSceneSurroundMode,
  kBusAssignElement = elem::kSetupSurrBusAssign,
  kInputSurroundElement = elem::kInputSurround,
  kSurroundX = 5,
  kSurroundY = 6
};

// The popups' confirmation kinds: ask before a new surround mode; a chosen
// channel moves the window's hardware widget instead of being written.
enum : int { kConfirmSurroundMode = 1000, kConfirmChannel = 2000 };

const char* const kNameAddress =
    "FEkInputChannelName/kChannelNameShort1;08FEkBusModuleName/kBusModuleNameShort1;"
    "0CFEkAUXModuleName/kAUXModuleNameShort1;08FEkMatrixModuleName/kMatrixModuleNameShort1;"
    "02FEkStereoOutModuleName/kStOutModuleNameShort1";

// A child label does not paint its background by itself, so the labels pass fill; without it their
// background colour would be set but stay invisible.
void colours(QWidget& w, const QColor& fg, const QColor& bg, bool fill = false) {
  widgetUtl::setPaletteForegroundColor(w, fg);
  widgetUtl::setPaletteBackgroundColor(w, bg);
  if (fill) w.setAutoFillBackground(true);
}

// The speakers' bus labels stand centred by their ink in their black boxes, across and
// down, with two clear pixels of the box on every side; a text too wide for that takes the
// face's narrow form. The ink is measured as the label draws it, set at the box's top left.
void insetBusLabel(QLabel& label) {
  // Black text on a transparent image makes each pixel's alpha the coverage of the glyphs,
  // whatever the label's own colours are. The result encloses the pixels with alpha of 64 or more,
  // so the faintest edges do not count, and it stays empty for a text without ink.
  const auto inkOf = [&label](const QFont& face) {
    QImage img(label.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setFont(face);
    QPalette pal = label.palette();
    pal.setColor(label.foregroundRole(), Qt::black);
    label.style()->drawItemText(&p, img.rect(), Qt::AlignLeft | Qt::AlignTop, pal, true,
                                label.text(), label.foregroundRole());
    p.end();
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qAlpha(img.pixel(x, y)) >= 64) ink |= QRect(x, y, 1, 1);
    return ink;
  };
  // The label's face, back from a narrow form an earlier text took.
  QFont face = label.font();
  const QString narrowSuffix = QStringLiteral(" Narrow");
  if (face.family().endsWith(narrowSuffix))
    face.setFamily(face.family().chopped(narrowSuffix.size()));
  QRect ink = inkOf(face);
  // The 4 is two clear pixels on both sides: a label 60 wide accepts ink up to 56. Without a
  // narrow face the old ink is compared with itself, so the wide face stays.
  if (ink.width() > label.width() - 4) {
    const QFont narrow = EditorFonts::narrowFace(face);
    const QRect narrowInk = narrow.family().isEmpty() ? ink : inkOf(narrow);
    if (narrowInk.width() < ink.width()) {
      face = narrow;
      ink = narrowInk;
    }
  }
  // A change of face comes back here through the label's filter and finds it set.
  if (face != label.font()) label.setFont(face);
  label.setIndent(0);
  label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (ink.isEmpty()) {
    label.setContentsMargins(0, 0, 0, 0);
    return;
  }
  // The ink should start after half of the free space, rounded up; ink.left() is taken off because
  // the glyphs already begin that far in. In a label 60 wide, ink 41 wide starting at 1 gives (60
  // - 41 + 1) / 2 - 1 = 9, so it covers 10 to 50. qMax prevents a negative margin for oversized
  // ink.
  label.setContentsMargins(qMax(0, (label.width() - ink.width() + 1) / 2 - ink.left()),
                           qMax(0, (label.height() - ink.height() + 1) / 2 - ink.top()), 0, 0);
}

// Insets a bus label again when its face changes (the window manager raises
// the window's fonts after the labels have their texts).
class BusLabelInset : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::FontChange)
      if (auto* label = qobject_cast<QLabel*>(watched)) insetBusLabel(*label);
    return false;
  }
};

}  // namespace

SurroundEditor::SurroundEditor(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  setupUi(this);
  setObjectName(name ? QString::fromLatin1(name) : QString());
  setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
  setFixedSize(size());
  // The entries stand in the order of the mode numbers 0 to 3 that stereoModeChange switches on.
  se_stereo_mode_popup->setLabels(QStringLiteral("STEREO;3-1;5.1;6.1"));
  auto* inset = new BusLabelInset(this);
  for (QLabel* l : {txt_L, txt_R, txt_C, txt_Ls, txt_Bs, txt_Rs}) {
    l->installEventFilter(inset);
    insetBusLabel(*l);
  }
}

SurroundEditor::~SurroundEditor() = default;

// stereoModeChange hides this whole list before it shows a layout, so a widget shown by one layout
// must be listed here or it would stay visible in the next.
QList<QWidget*> SurroundEditor::modeWidgets() const {
  return {se_divr_dial,    se_divr_display, se_div_link,
          txt_L,           txt_C,           txt_R,
          txt_Ls,          txt_Bs,          txt_Rs,
          txt_LFE,         se_TOPLEFT,      se_TOPCENTER,
          se_TOPRIGHT,     se_BOTTOMLEFT,   se_BOTTOMCENTER,
          se_BOTTOMRIGHT,  se_BOTTOMLEFT_2, se_BOTTOMCENTER_2,
          se_BOTTOMRIGHT_2};
}

void SurroundEditor::postInitialize(TMemAPIBasic& server) {
  if (m_server) return;
  m_nameObserver = nullptr;
  m_server = &server;
  // The window follows input channels only: the pad's parameters exist for
  // them alone, and presets and their undo snapshot then name one channel.
  HARDWARE->setOnlyInputs(true);
  // m_server has to be set by now, because setLabels returns without it and the loudspeakers would
  // keep their old texts.
  stereoModeChange(server.getIndParam(kSurroundModeElement, 0, 0));
  CSimpleNotifier::Create(server, this, QStringLiteral("00kSceneSurroundMode/kSurroundMode"), 0,
                          SLOT(stereoModeChange(int)));
  int ch = HARDWARE->currentChannel();
  if (ch >= 40 || ch < 0) {
    // HARDWARE recorded the console's channel while the window was bound,
    // before it was limited to inputs: the window shows channel 0, and the
    // next and previous keys start from there.
    ch = 0;
    HARDWARE->setWidgetChannel(ch);
  }
  m_nameObserver = new TNameObserver(this, QLatin1String(kNameAddress), 0, 19);
  connect(m_nameObserver, &TNameObserver::nameChange, this, &SurroundEditor::chName_bridge);
  connect(chName_display, &CNameEditor::acceptEdit, this, &SurroundEditor::handle_fixNameEdit);
  connect(chName_display, &CNameEditor::abortEdit, this, &SurroundEditor::handle_abortNameEdit);
  for (QObject* o :
       {static_cast<QObject*>(m_nameObserver), static_cast<QObject*>(se_surround_widget),
        static_cast<QObject*>(se_lfe_dial), static_cast<QObject*>(se_div_dial),
        static_cast<QObject*>(se_divr_dial), static_cast<QObject*>(se_div_link)})
    server.assignServerChannel(o, ch);
  // Three layouts with eight buses each make 24 notifiers, with the bus as two hexadecimal digits
  // in front of the address.
  for (const char* a :
       {"kSetupSurrBusAssign/kSurr31BusAssign", "kSetupSurrBusAssign/kSurr51BusAssign",
        "kSetupSurrBusAssign/kSurr61BusAssign"})
    for (int i = 0; i < 8; ++i)
      CSimpleNotifier::Create(server, this, QString::asprintf("%02X", i) + QLatin1String(a), 0,
                              SLOT(handle_surroundModeChange(int)));
  // handle_pairModeChanged needs both notifiers, so they are kept in members. They receive channel
  // 0 further down, once both pointers are set and the channel popup is configured.
  m_pairModeNotifier0 =
      CSimpleNotifier::Create(server, this, QStringLiteral("00kScenePairMode/kPairMode"), -1,
                              SLOT(handle_pairModeChanged()));
  m_pairModeNotifier1 =
      CSimpleNotifier::Create(server, this, QStringLiteral("01kScenePairMode/kPairMode"), -1,
                              SLOT(handle_pairModeChanged()));
  server.assignServerChannel(se_channelPopup, ch);
  se_stereo_mode_popup->confirmKind = kConfirmSurroundMode;
  se_channelPopup->confirmKind = kConfirmChannel;
  se_channelPopup->setHardwareProxy(HARDWARE);
  se_channelPopup->setButtonTextColor(QColor(255, 170, 0));
  const QColor text(165, 207, 211), field(49, 50, 119);
  colours(*se_stereo_mode_popup, text, field);
  colours(*se_channelPopup, QColor(255, 170, 0), QColor(31, 31, 34));
  colours(*chName_display, text, QColor(31, 31, 34));
  chName_display->setFrame(false);
  for (QWidget* w : {static_cast<QWidget*>(se_lfe_display), static_cast<QWidget*>(se_div_display),
                     static_cast<QWidget*>(se_divr_display)})
    colours(*w, text, field);
  colours(*textLabel1, Qt::white, field, true);
  colours(*txt_LFE, text, field, true);
  for (QWidget* w : {txt_L, txt_R, txt_C, txt_Ls, txt_Bs, txt_Rs})
    colours(*w, text, Qt::black, true);
  server.assignServerChannel(m_pairModeNotifier0, 0);
  server.assignServerChannel(m_pairModeNotifier1, 0);
  // The server is also the connection's context object, so Qt drops the connection when the server
  // is destroyed and the captured reference is not used after that.
  connect(se_div_link, &QAbstractButton::clicked, &server, [&server] { server.killUndo(); });
  se_channelPopup->setColumnsCount(8);
}

void SurroundEditor::stereoModeChange(int mode) {
  for (QWidget* w : modeWidgets()) w->hide();
  struct Label {
    QLabel* label;
    const char* format;
    // The surround channel that setLabels searches for, not a bus. It depends on the layout: the
    // centre is 2 in mode 1 but 4 in modes 2 and 3.
    int channel;
  };
  QList<Label> labels;
  QList<QWidget*> keys;
  switch (mode) {
    case 1:
      labels = {{txt_L, "L (BUS %1)", 0},
                {txt_C, "C (BUS %1)", 2},
                {txt_R, "R (BUS %1)", 1},
                {txt_Bs, "S (BUS %1)", 3}};
      keys = {se_TOPLEFT,      se_TOPCENTER,    se_TOPRIGHT,
              se_BOTTOMCENTER, se_BOTTOMLEFT_2, se_BOTTOMRIGHT_2};
      break;
    case 2:
      labels = {{txt_L, "L (BUS %1)", 0},   {txt_C, "C (BUS %1)", 4},   {txt_R, "R (BUS %1)", 1},
                {txt_Ls, "Ls (BUS %1)", 2}, {txt_Rs, "Rs (BUS %1)", 3}, {txt_LFE, "(BUS %1)", 5}};
      keys = {se_TOPLEFT,    se_TOPCENTER,   se_TOPRIGHT,
              se_BOTTOMLEFT, se_BOTTOMRIGHT, se_BOTTOMCENTER_2};
      break;
    case 3:
      labels = {{txt_L, "L (BUS %1)", 0},   {txt_C, "C (BUS %1)", 4},   {txt_R, "R (BUS %1)", 1},
                {txt_Ls, "Ls (BUS %1)", 2}, {txt_Bs, "Bs (BUS %1)", 5}, {txt_Rs, "Rs (BUS %1)", 3},
                {txt_LFE, "(BUS %1)", 6}};
      keys = {se_TOPLEFT,    se_TOPCENTER,    se_TOPRIGHT,
              se_BOTTOMLEFT, se_BOTTOMCENTER, se_BOTTOMRIGHT};
      break;
    default:
      break;
  }
  for (const Label& l : labels) {
    l.label->show();
    setLabels(l.format, *l.label, l.channel);
  }
  for (QWidget* k : keys) k->show();
  const bool rear = mode == 3;
  for (QWidget* w : {static_cast<QWidget*>(se_divr_dial), static_cast<QWidget*>(se_divr_display),
                     static_cast<QWidget*>(se_div_link)})
    w->setVisible(rear);
  se_divr_dial->setEnabled(rear);
  se_div_link->setEnabled(rear);
}

// Searches the layout's assignment table for the surround channel, lowest bus first, so the lowest
// wins if two carry it. In mode 2 the centre is channel 4; if the table holds 4 at index 2, the
// text becomes C (BUS 3). If no bus carries the channel, the label keeps its text.
void SurroundEditor::setLabels(const char* format, QLabel& label, int channel) {
  if (!m_server) return;
  // The mode comes from the server and not from the caller, so the limits and the table below
  // follow the server even if stereoModeChange was given another mode.
  const int m = m_server->getIndParam(kSurroundModeElement, 0, 0);
  if (m < 1 || m > 3) return;
  const int highest[] = {3, 5, 6};
  const int buses[] = {4, 6, 7};
  if (channel < 0 || channel > highest[m - 1]) return;
  for (int n = 1; n <= buses[m - 1]; ++n) {
    if (m_server->getIndParam(kBusAssignElement, unsigned(m - 1), n - 1) == channel) {
      label.setText(QString::fromLatin1(format).arg(n));
      if (&label != txt_LFE) insetBusLabel(label);
      return;
    }
  }
}

// The argument is the changed assignment and not a mode, so the mode is read afresh.
void SurroundEditor::handle_surroundModeChange(int) {
  if (m_server) stereoModeChange(m_server->getIndParam(kSurroundModeElement, 0, 0));
}

void SurroundEditor::setCoordinate(int x, int y) {
  if (!m_server) return;
  // The pad's own channel: the snapshot and the writes name the same one.
  if (!se_surround_widget->isBound()) return;
  const int ch = NS_Bound::absoluteChannel(*se_surround_widget);
  if (ch < 0 || ch > 39) return;
  // The snapshot is taken before both writes so that it holds the old position; after them it
  // would record the new one.
  m_server->pushUndoObject(TUndoStore::save4undo(se_surround_widget, 0), true, true, false);
  m_server->setIndParamAndDirty(kInputSurroundElement, kSurroundX, ch, x,
                                m_server->dirtyAllFlags());
  m_server->setIndParamAndDirty(kInputSurroundElement, kSurroundY, ch, y,
                                m_server->dirtyAllFlags());
}

void SurroundEditor::handle_pairModeChanged() {
  if (!m_pairModeNotifier0 || !m_pairModeNotifier1) return;
  // Pair values of 0 and 1 give the table ids 130 to 133; both at 1 give 133. The id is set before
  // the entry is selected again.
  se_channelPopup->setTableId(130 + m_pairModeNotifier0->getValue() +
                              2 * m_pairModeNotifier1->getValue());
  int c = HARDWARE->currentChannel();
  // Outside the inputs 0 to 39 the popup's present selection is shown again instead.
  if (c >= 40 || c < 0) c = se_channelPopup->selection();
  se_channelPopup->setSelectText(c);
}

void SurroundEditor::chName_bridge(bool bShort, const QString& name) {
  if (!bShort) chName_display->setText(name);
}

void SurroundEditor::moveFocusToWindow() {
  // Focus moves only while the field still holds it, so an edit that ended because the user went
  // to another control does not pull the focus back.
  if (chName_display->hasFocus()) {
    chName_display->clearFocus();
    setFocus(Qt::OtherFocusReason);
  }
}

void SurroundEditor::handle_fixNameEdit() {
  if (!m_nameObserver) return;
  // Accepting an untouched field writes nothing to the server.
  if (chName_display->isModified()) m_nameObserver->setName(false, chName_display->text());
  moveFocusToWindow();
}

void SurroundEditor::handle_abortNameEdit() {
  if (!m_nameObserver) return;
  chName_display->setText(m_nameObserver->getName(false));
  moveFocusToWindow();
}
