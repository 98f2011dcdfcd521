#include "windows/addons/ReverbEditor.h"

#include <QAbstractSlider>
#include <QPalette>

#include "controls/AnimMenu.h"
#include "controls/PixmapMeter.h"
#include "controls/PixmapSwitcher.h"
#include "controls/PullDownMenu.h"
#include "controls/TextSlider.h"
#include "controls/ToggleControl.h"
#include "graphs/ReverbGraph.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "shell/Frame.h"
#include "shell/Fonts.h"

namespace {
const char* const kRoomSizeAddress = "FEkEffect/kEffectParam6";
const char* const kZoomLabels[ReverbEditor::kZoomSteps] = {"500ms", "1s",  "2s",  "3s", "4s",
                                                           "5s",    "10s", "25s", "50s"};
}  // namespace

QString ReverbEditor::zoomLabel(int step) {
  if (step < 0 || step >= kZoomSteps) return QString();
  return QString::fromLatin1(kZoomLabels[step]);
}

ReverbEditor::ReverbEditor(const ReverbTwin& twin, QWidget* parent, Qt::WindowFlags flags)
    : AddOnEditorFrame(twin.ownType, parent, flags), m_twin(twin) {}

void ReverbEditor::adoptForm(const ReverbParts& parts) {
  m_parts = parts;
  // The drawer reports its state as an enum, the title takes a picture
  // number: a string connection refuses the differing types.
  connect(parts.drawer, &CAnimMenu::stateChanged, parts.title, &CPixmapSwitcher::setCurrentImage);
}

void ReverbEditor::initReverb() {
  setStaysOnTopAlone();
  setFixedSize(size());
  clearServer();
  const QString word = QString::fromLatin1(m_twin.word);
  m_parts.background->setPaletteBackgroundPixmap(
      QPixmap(QStringLiteral(":/images/ReverbBack_%1.png").arg(word)));
  m_parts.params->setPaletteBackgroundPixmap(
      QPixmap(QStringLiteral(":/images/Reverb%1ParamsOpen.png").arg(word)));
  // The value fields: the twin's text colour on black. The console's texts
  // ("33.38s", "20.0kHz") fill the 42 x 9 fields: the dot font at the
  // window's raised size (one pixel a dot, ten an em) shows them whole.
  QFont grid = font();
  EditorFonts::setFormSize(grid, kFieldTextPoints);
  for (QAbstractSlider* field : m_parts.params->findChildren<QAbstractSlider*>()) {
    field->setFont(grid);
    QPalette palette = field->palette();
    palette.setColor(QPalette::WindowText, m_twin.fieldText);
    palette.setColor(QPalette::Window, QColor(0, 0, 0));
    field->setPalette(palette);
  }
  m_parts.params->hide();
  // The pull-down starts at item 0: a later step emits, so that the grid
  // and the graph follow.
  m_parts.zoomMenu->indexChanged(m_twin.startZoom);
  m_parts.drawer->setOpen(true);
  m_parts.dial->toggleState();
}

void ReverbEditor::postInitialize(TMemAPIBasic& server) {
  if (this->server() == &server) return;
  AddOnEditorFrame::postInitialize(server);
}

void ReverbEditor::ownPostInitialize() {
  TMemAPIBasic* s = server();
  delete m_roomSize.data();
  auto* notifier = new CSimpleNotifier(this);
  notifier->setNamedAddress(QLatin1String(kRoomSizeAddress));
  s->assignServerChannel(notifier, unit());
  connect(notifier, SIGNAL(valueChanged(int)), this, m_twin.roomSizeSlot);
  m_roomSize = notifier;
  s->assignServerChannel(m_parts.meterL, unit());
  s->assignServerChannel(m_parts.meterR, unit());
}

int ReverbEditor::menuStatus() const {
  return m_parts.drawer->animStatus() == CAnimMenu::Open ? 1 : 0;
}

void ReverbEditor::setMenuStatus(int status) { m_parts.drawer->setOpen(status != 0); }

CSimpleNotifier* ReverbEditor::roomSizeNotifier() const { return m_roomSize.data(); }

int ReverbEditor::zoomStep() const { return m_parts.zoomMenu->currentItem(); }

void ReverbEditor::reloadReverbTime() { m_parts.reverbTime->reloadMemoryAPIValues(); }

void ReverbEditor::openingAutoZoom() {
  m_parts.graph->OpeningAutoZoom(unit());
  m_parts.zoomMenu->indexChanged(m_parts.graph->zoom());
}
