/*
 * Presents the master section panel as a window sized to the panel's container, with its two sound
 * mode buttons following the server's surroundModeChanged signal.
 */
#include "windows/mixer/StereoTool.h"

#include <QButtonGroup>

#include "server/MemAPIBasic.h"

StereoTool::StereoTool(QWidget* parent) : VireoStereoPanel(parent, nullptr, Qt::WindowFlags()) {}

StereoTool::~StereoTool() = default;

void StereoTool::postInitialize(TMemAPIBasic& server) {
  // A second call stops here, so the signal is connected once.
  if (m_server) return;
  m_server = &server;
  VireoStereoPanel::postInitialize(server);
  move(0, 0);
  setWindowTitle(tr("Master"));
  connect(&server, &TMemAPIBasic::surroundModeChanged, this, &StereoTool::setSoundMode);
  master_online_indicator->setChecked(false);
}

void StereoTool::setSoundMode(ESoundSelector mode) {
  // Every mode other than surround checks button 0.
  soundModeGroup()->button(0)->setChecked(mode != eSoundSurround);
  soundModeGroup()->button(1)->setChecked(mode == eSoundSurround);
}

QSize StereoTool::sizeHint() const { return m_container->size(); }

QSize StereoTool::minimumSizeHint() const { return m_container->size(); }

void StereoTool::ppd_save(QVariant& value) { value = QByteArray(); }

void StereoTool::ppd_load(const QVariant&) {}
