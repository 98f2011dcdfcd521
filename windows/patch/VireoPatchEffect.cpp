/*
 * Shows where each effect output goes and what feeds each effect input, and lets the user pick a
 * new destination for an output. The console stores a route at its destination, as the number of
 * its source, so an output's label is found by searching the destinations for that output. Binding
 * to the server fills the popup maps first, then makes the notifiers, then loads the menus for the
 * current pair mode, since the later steps loop over those maps. A choice clears the output's old
 * routes, writes the new one and refreshes the labels; changes reported by notifiers reach the
 * same refresh through one queued call.
 */
#include "windows/patch/VireoPatchEffect.h"

#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <mutex>

#include "controls/OnOffButton.h"
#include "controls/Popup.h"
#include "model/MixerMemory.h"
#include "rules/fx/EffectFormat.h"
#include "rules/fx/EffectTypes.h"
#include "server/MemAPI.h"
#include "server/Notifiers.h"
#include "server/Utilities.h"
#include "shell/Frame.h"
#include "windows/patch/PatchMatrix.h"

namespace {

enum : int { kPairModeElement = 4, kEffectInputElement = 107 };

// The destinations an effect output can feed, in table order; each is
// parameter 0 of one channel. Table value = start + channel.
struct TDestinationGroup {
  // The element whose parameter 0 holds the source number; 0 there means no source.
  int element;
  int channels;
  // Equals the previous group's start plus its channels. refreshOutputs counts positions straight
  // through the groups and relies on there being no gaps.
  int start;
};
// A destination's table value gives its channel by subtraction: value 205 lies in the group
// starting at 201, so it is element 112, channel 4, the fifth AUX insert input.
const TDestinationGroup kDestinations[] = {
    {105, 96, 1},    // channel inputs
    {106, 96, 97},   // channel insert inputs
    {111, 8, 193},   // bus insert inputs
    {112, 12, 201},  // AUX insert inputs
    {113, 8, 213},   // matrix insert inputs
    {114, 2, 221},   // stereo insert inputs
};

// The effect inputs (element 107, channel = unit - 1, parameter = input - 1),
// the parameter varying fastest. Table value = start + offset, input index =
// firstIndex + offset.
struct TEffectInputGroup {
  int firstChannel;
  int channels;
  int params;
  int start;
  int firstIndex;
};
// Units 1 and 2 have eight inputs and the others two, so a single stride cannot serve them all.
// The first group takes 2 x 8 = 16 values from 223, which puts the second at 239.
const TEffectInputGroup kEffectInputs[] = {
    {0, 2, 8, 223, 0},   // units 1 and 2: inputs 1-8
    {2, 6, 2, 239, 16},  // units 3 to 8: inputs 1 and 2
};
// The last value of the second effect input group: 239 + 6 x 2 - 1.
constexpr int kLastFxDestination = 250;
// Sixteen indices for units 1 and 2 and twelve for units 3 to 8. Output numbers use the same
// range, so this also bounds the array in refreshOutputs.
constexpr int kIndexCount = 28;

// The popups of the form by unit and input or output.
struct TPopupPlace {
  int index;  // effect input or output index i
  int c;      // 10 x (unit - 1) + (input or output - 1)
};
// The order must match outputPopups() and inputPopups(), which are paired with it by position.
// Entry 5, {17, 21}, is unit 3, second input or output: index 16 + 1, c = 10 x 2 + 1.
const TPopupPlace kPlaces[8] = {{0, 0},   {1, 1},   {8, 10},  {9, 11},
                                {16, 20}, {17, 21}, {18, 30}, {19, 31}};

const QColor kPopupText(255, 170, 0);

}  // namespace

VireoPatchEffect::VireoPatchEffect(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  setupUi(this);
  if (name) setObjectName(QString::fromLatin1(name));
}

VireoPatchEffect::~VireoPatchEffect() = default;

// Effect inputs number their effect sources without gaps, as only two outputs of units 1 and 2 can
// feed them. Outputs 0, 1, 8, 9 become ranks 0 to 3 and 16 to 27 become 4 to 15; any other output
// gives -1.
int VireoPatchEffect::feedRank(int output) {
  if (output == 0 || output == 1) return output;
  if (output == 8 || output == 9) return output - 6;
  if (output >= 16 && output < kIndexCount) return output - 12;
  return -1;
}

// The inverse of feedRank; the two must change together. Rank 2 is output 8 and rank 15 is output
// 27, while -1 marks a number that is no rank.
int VireoPatchEffect::outputOfRank(int rank) {
  static const int kOutputs[4] = {0, 1, 8, 9};
  if (rank >= 0 && rank < 4) return kOutputs[rank];
  if (rank >= 4 && rank < 16) return rank + 12;
  return -1;
}

// Listed in the order of kPlaces, which the widget names do not show: ep_ef2_out4 is fifth and so
// stands for output 16, the first of unit 3.
QList<CPopup*> VireoPatchEffect::outputPopups() const {
  return {ep_ef1_out1, ep_ef1_out2, ep_ef2_out1, ep_ef2_out2,
          ep_ef2_out4, ep_ef2_out5, ep_ef2_out7, ep_ef2_out8};
}

QList<CPopup*> VireoPatchEffect::inputPopups() const {
  return {ep_ef1_insert,     ep_ef2_insert,     ep_ef1_insert_2_2, ep_ef1_insert_3_2,
          ep_ef1_insert_4_2, ep_ef1_insert_5_2, ep_ef1_insert_6_2, ep_ef1_insert_7_2};
}

int VireoPatchEffect::notifierCount() const {
  int n = 0;
  for (const QPointer<CSimpleNotifier>& p : m_notifiers)
    if (p) ++n;
  return n;
}

// Must run before the label and menu handlers, which visit only the widgets in these maps. Outputs
// are keyed by their stored source number, inputs by plain index, and names by the unit number
// counted from 0.
void VireoPatchEffect::setupEffectWidgetMap() {
  m_outputs.clear();
  m_inputs.clear();
  m_names.clear();
  const QList<CPopup*> outs = outputPopups();
  const QList<CPopup*> ins = inputPopups();
  for (int k = 0; k < 8; ++k) {
    CPopup* out = outs[k];
    out->popupIndex = kPlaces[k].index;
    out->setButtonTextColor(kPopupText);
    // Output and input popups get separate ranges, so unit 2's first output is 410 and its first
    // input 310.
    out->confirmKind = 400 + kPlaces[k].c;
    m_outputs.insert(kOutBase + kPlaces[k].index, out);
    CPopup* in = ins[k];
    in->popupIndex = kPlaces[k].index;
    in->setButtonTextColor(kPopupText);
    in->confirmKind = 300 + kPlaces[k].c;
    m_inputs.insert(kPlaces[k].index, in);
  }
  m_names.insert(0, effect1_name);
  m_names.insert(1, shrike_effect2_name);
  m_names.insert(2, shrike_effect3_name);
  m_names.insert(3, shrike_effect4_name);
}

// The guarded pointers turn null when a notifier has already been destroyed, and deleting null
// does nothing, so no notifier is deleted twice.
void VireoPatchEffect::deleteNotifiers() {
  for (const QPointer<CSimpleNotifier>& p : m_notifiers) delete p.data();
  m_notifiers.clear();
}

void VireoPatchEffect::postInitialize(TMemAPIBasic& server, PatchMatrix* window) {
  m_server = &server;
  m_window = window;

  const QPixmap picture = NS_Utilities::loadPixmap(QStringLiteral(":/images/EffectPatchVireo.png"));
  ep_effectPatch_background->setPaletteBackgroundPixmap(picture);
  if (!picture.isNull()) ep_effectPatch_background->resize(picture.size());
  shrike_unit2_4->setinsideColor(QColor(0, 0, 0, 0));

  // Placed from the form's position, so that every re-binding puts it at
  // the same place.
  const int pictureWidth = picture.isNull() ? int(kPictureWidth) : picture.width();
  open_effect_library_button->move(
      kFormButtonX + open_effect_library_button->width() / 2 - pictureWidth + 6,
      open_effect_library_button->y());

  setupEffectWidgetMap();
  // A re-binding replaces the notifiers; the choice connection is made once.
  deleteNotifiers();
  for (CPopup* out : outputPopups()) {
    // Unbound: the server only loads their string tables.
    out->assignServer(&server, 0);
    connect(out, qOverload<int, CPopup*>(&CPopup::selectionChanged), this,
            &VireoPatchEffect::selectEffOut, Qt::UniqueConnection);
  }

  // The notifiers report later changes; the direct call below fills the names for the state at
  // binding.
  helpAssign(this, "FEkEffect/kEffectType", SLOT(effectTypeChange(int, CSimpleNotifier*)));
  effectTypeChange(0, nullptr);
  static const char* const kWatched[] = {"FEkChannelInput/kChannelIn",
                                         "FEkChannelInsertInput/kChannelInsert",
                                         "FEkBusInsertInput/kBusInsertIn",
                                         "FEkAUXInsertInput/kAUXInsertIn",
                                         "FEkStereoInsertInput/kStereoInsertIn",
                                         "FEkEffectInput/kEffectIn1",
                                         "FEkEffectInput/kEffectIn2",
                                         "FEkEffectInput/kEffectIn3",
                                         "FEkEffectInput/kEffectIn4"};
  // Many channels can change at once, for instance when a whole patch is replaced, so these
  // notifiers lead to the slot that merges its calls into one refresh.
  for (const char* address : kWatched)
    helpAssign(this, address, SLOT(setEffectOutLabel(int, CSimpleNotifier*)));

  m_notifiers << CSimpleNotifier::Create(server, this, QStringLiteral("00kScenePairMode/kPairMode"),
                                         0, SLOT(handle_pairModeChange(int)));
  m_notifiers << CSimpleNotifier::Create(server, this, QStringLiteral("01kScenePairMode/kPairMode"),
                                         1, SLOT(handle_pairModeChange(int)));
  handle_pairModeChange(0);

  for (QPushButton* b : findChildren<QPushButton*>()) {
    widgetUtl::setPaletteForegroundColor(*b, kPopupText);
    widgetUtl::setPaletteBackgroundColor(*b, QColor(31, 31, 34));
  }
  for (QLabel* l : findChildren<QLabel*>()) {
    widgetUtl::setPaletteForegroundColor(*l, QColor(200, 200, 200));
    widgetUtl::setPaletteBackgroundColor(*l, QColor(49, 50, 119));
    l->setAutoFillBackground(true);
  }
}

// Resolves the address once through a temporary notifier, then makes one lasting notifier for each
// channel the server reports for that element. An address that does not resolve adds none. All are
// kept in m_notifiers so that a re-binding can remove them.
void VireoPatchEffect::helpAssign(QObject* tag, const char* address, const char* slot) {
  if (!address || !m_server) return;
  const QString text = QString::fromLatin1(address);
  CSimpleNotifier probe;
  probe.setNamedAddress(text);
  if (probe.element() < 0) return;
  const int element = m_server->translateElementIndex(probe.kind(), probe.element());
  if (element < 0) return;
  const int channels = m_server->getNumChannels(unsigned(element));
  for (int c = 0; c < channels; ++c) {
    auto* n = new CProxyNotifier(this, nullptr, 1);
    n->setProperty("tag", QVariant::fromValue(tag));
    n->setNamedAddress(text);
    m_server->assignServerChannel(n, c);
    if (slot) connect(n, SIGNAL(valueChangedObj(int, CSimpleNotifier*)), this, slot);
    m_notifiers << n;
  }
}

// Uses m_server unchecked, so callers must have tested it first.
void VireoPatchEffect::write(int element, int param, int channel, int value) {
  m_server->setIndParam(element, param, channel, value, m_server->dirtyAllFlags(), ePostSend);
}

// Clears each destination fed by this output; call it with the server's mutex held. Two searches
// are needed because the same output is stored in two ways: output 8 is kOutBase + 8 in a channel
// or insert input, but kFxSourceBase + 2 in an effect input.
void VireoPatchEffect::releaseOutput(int output) {
  const int s = kOutBase + output;
  for (const TDestinationGroup& g : kDestinations)
    for (int c = 0; c < g.channels; ++c)
      if (m_server->getIndParam(unsigned(g.element), 0, c) == s) write(g.element, 0, c, 0);
  const int rank = feedRank(output);
  if (rank < 0) return;
  const int f = kFxSourceBase + rank;
  for (const TEffectInputGroup& g : kEffectInputs)
    for (int c = g.firstChannel; c < g.firstChannel + g.channels; ++c)
      for (int p = 0; p < g.params; ++p)
        if (m_server->getIndParam(kEffectInputElement, unsigned(p), c) == f)
          write(kEffectInputElement, p, c, 0);
}

void VireoPatchEffect::selectEffOut(int position, CPopup* popup) {
  if (!m_server || !popup) return;
  const int i = popup->popupIndex;
  if (i < 0 || i >= kIndexCount) return;
  // Menu entries are removed, so a position in the menu is not a table value and has to be
  // converted.
  const int v = popup->calculateValueFromIndex(position);
  {
    // Held over both the release and the new write, so that no other holder of the lock sees the
    // output between its old and new destination.
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    // Comes before the range tests, so choosing value 0 simply leaves the output unrouted.
    releaseOutput(i);
    if (v > 0 && v < kFirstFxDestination) {
      for (const TDestinationGroup& d : kDestinations) {
        if (v >= d.start && v < d.start + d.channels) {
          // A destination holds one source, so this displaces any other output that fed it. That
          // output's label is corrected by the refresh at the end, which covers all popups.
          write(d.element, 0, v - d.start, kOutBase + i);
          break;
        }
      }
    } else if (v >= kFirstFxDestination && v <= kLastFxDestination && feedRank(i) >= 0) {
      for (const TEffectInputGroup& e : kEffectInputs) {
        const int t = v - e.start;
        if (t >= 0 && t < e.channels * e.params) {
          // The remainder picks the input and the quotient the unit. Value 242 gives t = 3 in the
          // second group: parameter 1, channel 2 + 1 = 3, which is input 2 of unit 4.
          write(kEffectInputElement, t % e.params, e.firstChannel + t / e.params,
                kFxSourceBase + feedRank(i));
          break;
        }
      }
    }
  }
  refreshOutputs();
}

// Merges a burst of changes: the first one queues a refresh and the rest return until it has run
// from the event loop.
void VireoPatchEffect::setEffectOutLabel(int, CSimpleNotifier*) {
  if (!m_server || m_outPending) return;
  m_outPending = true;
  QMetaObject::invokeMethod(this, "runPendingOutRefresh", Qt::QueuedConnection);
}

// A direct refresh in the meantime has cleared the flag, and this queued call then does nothing.
void VireoPatchEffect::runPendingOutRefresh() {
  if (m_outPending) refreshOutputs();
}

// Inverts the stored routes in one pass over all destinations. An output feeding several of them
// shows the last in table order.
void VireoPatchEffect::refreshOutputs() {
  m_outPending = false;
  if (!m_server) return;
  ++m_outRefreshes;
  // The latest destination position per output (the last entry of the
  // source-to-position map for its key); -1 for none.
  int latest[kIndexCount];
  for (int& l : latest) l = -1;
  {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    // Runs on through both tables in value order, so a table value is position + 1. Bus insert
    // input 3 is at 96 + 96 + 2 = 194, value 195, the same as 193 + 2.
    int position = 0;
    for (const TDestinationGroup& d : kDestinations) {
      for (int c = 0; c < d.channels; ++c, ++position) {
        const int v = m_server->getIndParam(unsigned(d.element), 0, c);
        if (v >= kOutBase && v < kOutBase + kIndexCount) latest[v - kOutBase] = position;
      }
    }
    for (const TEffectInputGroup& e : kEffectInputs) {
      for (int c = e.firstChannel; c < e.firstChannel + e.channels; ++c) {
        for (int p = 0; p < e.params; ++p, ++position) {
          // Sources that are not effect outputs fall outside the ranks and come back as -1, so
          // they are skipped.
          const int output = outputOfRank(
              m_server->getIndParam(kEffectInputElement, unsigned(p), c) - kFxSourceBase);
          if (output >= 0) latest[output] = position;
        }
      }
    }
  }
  for (auto it = m_outputs.cbegin(); it != m_outputs.cend(); ++it) {
    const int i = it.key() - kOutBase;
    if (i < 0 || i >= kIndexCount) continue;
    it.value()->setSelectText(latest[i] >= 0 ? latest[i] + 1 : 0);
  }
}

// An input holds its own source number, so no search is needed. Only eight of the 28 indices have
// a popup; for the others the map returns null.
void VireoPatchEffect::setEffectInLabel(int, CSimpleNotifier*) {
  if (!m_server) return;
  for (const TEffectInputGroup& e : kEffectInputs) {
    for (int c = 0; c < e.channels; ++c) {
      for (int p = 0; p < e.params; ++p) {
        // Unit 4, input 2 gives 16 + 1 x 2 + 1 = 19, read from channel 3, parameter 1.
        const int i = e.firstIndex + c * e.params + p;
        CPopup* popup = m_inputs.value(i);
        if (popup)
          popup->setSelectText(
              m_server->getIndParam(kEffectInputElement, unsigned(p), e.firstChannel + c));
      }
    }
  }
}

void VireoPatchEffect::effectTypeChange(int, CSimpleNotifier*) {
  auto* api = dynamic_cast<TMemAPI*>(m_server);
  if (!api) return;
  char name[16] = {};
  for (auto it = m_names.cbegin(); it != m_names.cend(); ++it) {
    int status = 0;
    {
      // The effect rules read the element array directly: under the lock.
      std::lock_guard<std::recursive_mutex> g(api->mutex());
      ElementTable table = api->memory() ? api->memory()->GetElementTable() : nullptr;
      if (table) status = fx_getTypeName2(table, it.key(), name);
    }
    // Limits the name to twelve characters and ends the string even if the buffer was filled
    // further.
    name[12] = 0;
    // An unknown type writes no name into the buffer: the label then shows
    // none rather than what the previous unit left there.
    it.value()->setText(status == kFxOk ? QString::fromLatin1(name).simplified() : QString());
  }
}

// Ignores its argument and reads both channel blocks, so either notifier can call it. Menus are
// rebuilt before the labels are set, because the selected texts must come from the new tables.
void VireoPatchEffect::handle_pairModeChange(int) {
  if (!m_server) return;
  const int a = m_server->getIndParam(kPairModeElement, 0, 0) == 1 ? 1 : 0;
  const int b = m_server->getIndParam(kPairModeElement, 0, 1) == 1 ? 1 : 0;
  for (auto it = m_outputs.cbegin(); it != m_outputs.cend(); ++it) {
    it.value()->mappingsDelete();
    // Each pairing has its own table: with only the second block paired, outputs use 2102 and
    // inputs 22.
    it.value()->setTableId(2100 + a + 2 * b);
    delAllEntriesOuts(0, 0, it.value());
  }
  refreshOutputs();
  for (auto it = m_inputs.cbegin(); it != m_inputs.cend(); ++it) {
    it.value()->mappingsDelete();
    it.value()->setTableId(20 + a + 2 * b);
    delAllEntries(0, it.value());
  }
  setEffectInLabel(0, nullptr);
}

// Removes an inclusive range, highest value first, as each removal moves the entries after it.
void VireoPatchEffect::delEntry(CPopup* popup, int first, int last) {
  if (!popup) return;
  for (int v = last; v >= first; --v) popup->removeMenuEntry(v);
}

// The ranges follow the starts in kDestinations and must change with them. What stays is 1-40,
// 97-128, 193-208 and 221-222, besides the entry for no destination.
void VireoPatchEffect::delAllEntriesOuts(int, int, CPopup* popup) {
  // From the top down, so that each value is still its own position.
  delEntry(popup, 223, 250);  // every effect input
  delEntry(popup, 209, 220);  // AUX insert inputs 9-12, matrix insert inputs
  delEntry(popup, 129, 192);  // channel insert inputs 33-96
  delEntry(popup, 41, 96);    // channel inputs 41-96
}

// Input menus list sources, numbered differently from the destinations above, but the ranges must
// likewise run from high to low.
void VireoPatchEffect::delAllEntries(int, CPopup* popup) {
  delEntry(popup, 139, 154);  // every effect output
  delEntry(popup, 125, 136);  // AUX insert outputs 9-12, matrix insert outputs
  delEntry(popup, 45, 108);   // channel insert outputs 33-96
  delEntry(popup, 9, 12);     // AUX 9-12
}
