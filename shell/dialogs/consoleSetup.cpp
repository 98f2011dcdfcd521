/*
 * Shows a few console parameters as radio buttons and check boxes and writes them back on OK.
 * postInitialize() binds the server and loads the widgets; until then the OK and copy-box handlers
 * do nothing. Clicks change only the boxes, and handle_ok() is the one place that writes to the
 * server.
 */
#include "shell/dialogs/consoleSetup.h"

#include <QCoreApplication>

#include "server/MemAPIBasic.h"
#include "shell/Fonts.h"

consoleSetup::consoleSetup(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  setObjectName(QString::fromLatin1(name ? name : ""));
  setModal(modal);
  // Its fixed size holds the form's texts at the form's sizes in pixels,
  // whatever the screen's dpi.
  EditorFonts::setFormFonts(this);
  init();
}

consoleSetup::~consoleSetup() = default;

// The ids are the raw parameter values, since handle_ok() writes checkedId() unconverted: a
// checked cs_pair_Ver is stored as 1. This runs before postInitialize() deletes the second pair
// frame, while its buttons still exist.
void consoleSetup::init() {
  m_server = nullptr;
  const struct {
    QButtonGroup* group;
    QAbstractButton* button;
    int id;
  } ids[] = {{cs_surround_item, cs_radio_0, 0}, {cs_surround_item, cs_radio_1, 1},
             {cs_surround_item, cs_radio_2, 2}, {cs_surround_item, cs_radio_3, 3},
             {cs_pair_item, cs_pair_Hor, 0},    {cs_pair_item, cs_pair_Ver, 1},
             {cs_pair_heron, cs_pair_Hor_2, 0}, {cs_pair_heron, cs_pair_Ver_2, 1}};
  for (const auto& e : ids) e.group->setId(e.button, e.id);
}

// The array order is the channel order: index 0 is channel 23 and index 7 is channel 30.
// Reordering it would attach boxes to the wrong parameters.
QCheckBox* consoleSetup::copyBox(int i) const {
  QCheckBox* boxes[kCopyChannels] = {cs_ch_copy_all,    cs_ch_copy_fader, cs_ch_copy_on,
                                     cs_ch_copy_pan,    cs_ch_copy_surr,  cs_ch_copy_aux,
                                     cs_ch_copy_aux_on, cs_ch_copy_eq};
  return i >= 0 && i < kCopyChannels ? boxes[i] : nullptr;
}

void consoleSetup::postInitialize(TMemAPIBasic& server) {
  if (m_server) return;
  m_server = &server;

  // A surround value outside 0-3 checks no further button: "Stereo" stays.
  const int surround = server.getIndParam(kSurroundElement, 0, 0);
  QRadioButton* radios[] = {cs_radio_0, cs_radio_1, cs_radio_2, cs_radio_3};
  for (int i = 0; i < 4; ++i)
    if (i == surround) radios[i]->setChecked(true);

  // Only 1 is vertical pairing.
  if (server.getIndParam(kPairModeElement, 0, 0) == 1)
    cs_pair_Ver->setChecked(true);
  else
    cs_pair_Hor->setChecked(true);

  // This console pairs input channels 1-32 only.
  delete cs_pair_heron_Frame;
  // Cleared so that the form's members do not keep pointing at deleted widgets.
  cs_pair_heron_Frame = nullptr;
  cs_pair_Hor_2 = nullptr;
  cs_pair_Ver_2 = nullptr;
  cs_pair_item_Frame->setTitle(QCoreApplication::translate("consoleSetup", "Pair Mode (1-32)"));

  // "All" takes precedence: when channel 23 holds 1, the other seven boxes are unchecked whatever
  // their channels hold, and OK then writes them as 0.
  const bool all = server.getIndParam(kPreferenceElement, 0, kFirstCopyChannel) == 1;
  cs_ch_copy_all->setChecked(all);
  for (int i = 1; i < kCopyChannels; ++i)
    copyBox(i)->setChecked(!all &&
                           server.getIndParam(kPreferenceElement, 0, kFirstCopyChannel + i) == 1);
}

void consoleSetup::handle_cancel() {}

// Writes every value, changed or not, so one the dialog cannot show is replaced: a pair mode of 2
// appears as horizontal and is written back as 0.
void consoleSetup::handle_ok() {
  if (!m_server) return;
  const unsigned mask = m_server->dirtyAllFlags();
  m_server->setIndParam(kSurroundElement, 0, 0, cs_surround_item->checkedId(), mask, ePostSend);
  m_server->setIndParam(kPairModeElement, 0, 0, cs_pair_item->checkedId(), mask, ePostSend);
  for (int i = 0; i < kCopyChannels; ++i)
    m_server->setIndParam(kPreferenceElement, 0, kFirstCopyChannel + i,
                          copyBox(i)->isChecked() ? 1 : 0, mask, ePostSend);
}

// Checked again explicitly, because a click on the checked box would otherwise clear it and leave
// no choice.
void consoleSetup::cs_ch_copy_all_clicked() {
  if (!m_server) return;
  cs_ch_copy_all->setChecked(true);
  for (int i = 1; i < kCopyChannels; ++i) copyBox(i)->setChecked(false);
}

// "All" follows the other seven: checking one clears it, and unchecking the last one sets it
// again.
void consoleSetup::cs_ch_copy_else_clicked() {
  if (!m_server) return;
  bool any = false;
  for (int i = 1; i < kCopyChannels; ++i) any = any || copyBox(i)->isChecked();
  cs_ch_copy_all->setChecked(!any);
}
