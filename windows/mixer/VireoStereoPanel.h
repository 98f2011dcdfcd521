#pragma once
// The master section panel: the stereo master fader with its ON and SELECT
// keys, the stereo or surround bus meters (re-addressed from the console's
// surround bus assignment), the four fader-layer keys, the scene number, the
// editor's stereo/surround switch and the online indicator. Built from the
// designer form VireoStereoPanel.ui; shown through StereoTool.
#include <QVector>
#include <QWidget>
#include <functional>

#include "server/ServerTypes.h"
#include "shell/WindowRoles.h"
#include "ui_VireoStereoPanel.h"

class CSimpleNotifier;
class QButtonGroup;
class TMemAPIBasic;

class VireoStereoPanel : public QWidget, public Ui::VireoStereoPanel, public IStereoPanel {
  Q_OBJECT
 public:
  VireoStereoPanel(QWidget* parent = nullptr, const char* name = nullptr,
                   Qt::WindowFlags flags = Qt::WindowFlags());
  ~VireoStereoPanel() override;

  QButtonGroup* soundModeGroup() const { return m_soundModeGroup; }
  QButtonGroup* layerGroup() const { return m_layerGroup; }
  TMemAPIBasic* panelServer() const { return m_server; }
  CSimpleNotifier* dspOnNotifier() const { return m_dspOnNotifier; }
  // The text of the scene display for the last scene and its edit flag.
  static QString sceneText(int last, int edited);
  // The bus (0-7) each surround meter of a console surround mode shows, in
  // the order L, C, R, then Ls, Bs/S, Rs, LFE as the mode has them; empty for
  // stereo. assignment gives the surround channel a bus feeds.
  static QVector<int> surroundMeterBuses(int mode, const std::function<int(int bus)>& assignment);

 public slots:
  virtual void postInitialize(TMemAPIBasic& server);
  virtual void handle_SetupSurrBusAssign(int);
  virtual void handle_surroundModeChanged(int mode);
  virtual void handleSceneChange(int);
  virtual void handleSelectChange(int channel);
  virtual void setSurroundMode();
  virtual void setStereoMode();
  virtual void handleConnectionChange(int connected);
  virtual void handle_onlineOfflineMenuItem(bool on);
  virtual void handleButtonStateChanged();
  virtual void handleGroupMasterMuteChanged();
  virtual void handleSurroundChanged(int mode);

 protected:
  virtual void init();

 private:
  void setSoundModeOfEditor(int mode);
  QButtonGroup* m_soundModeGroup = nullptr;
  QButtonGroup* m_layerGroup = nullptr;
  TMemAPIBasic* m_server = nullptr;
  CSimpleNotifier* m_dspOnNotifier = nullptr;
};
