#pragma once
// The master section window: the master section panel as an editor window.
// It titles the panel, drives the panel's stereo/surround buttons from the
// editor's sound mode and keeps no private data in the saved layout. The
// panel is not docked (kill() has no dock to delete).
#include "shell/DocumentAreaWindows.h"
#include "shell/WindowRoles.h"
#include "windows/mixer/VireoStereoPanel.h"

class StereoTool : public VireoStereoPanel, public IPersistPrivateData, public IPostInitialize {
  Q_OBJECT
 public:
  explicit StereoTool(QWidget* parent = nullptr);
  ~StereoTool() override;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  void ppd_save(QVariant& value) override;
  void ppd_load(const QVariant& value) override;
  TMemAPIBasic* server() const { return m_server; }

 public slots:
  void postInitialize(TMemAPIBasic& server) override;
  void setSoundMode(ESoundSelector mode);
  void kill() {}

 private:
  TMemAPIBasic* m_server = nullptr;
};
