#pragma once
// The mixer layer window: twenty channel strips side by side in a scroll
// area, showing the channels of one fader layer. The main window follows the
// console's selected fader layer and writes a layer chosen in the window back
// to it; an additional view (slave window) keeps its own layer. The window
// keeps its strips' section mask and its layer in the saved layout.
#include <QScrollArea>
#include <QVariant>

#include "server/ServerTypes.h"
#include "shell/DocumentAreaWindows.h"
#include "shell/WindowRoles.h"
#include "windows/mixer/ChannelStrip.h"

class MainMixerLayerWindow;
class QAction;
class TMemAPIBasic;

// The strips of one mixer layer window, named "ChGroup Unique Name".
class ChannelGroup : public QWidget, public IChannelGroup {
  Q_OBJECT
 public:
  ChannelGroup(MainMixerLayerWindow* window, MIXER_CHANNEL_TYPE type, QWidget* parent = nullptr,
               const char* name = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

  void addChannelStrip(int position, TMemAPIBasic& server);
  void updateLayers() { emit layerUpdate(); }
  ChannelStrip* firstChannelStrip() const { return m_firstStrip; }
  IChannelStrip* firstStrip() const override { return m_firstStrip; }
  MIXER_CHANNEL_TYPE channelType() const { return m_type; }
  // The strips in child order.
  QList<ChannelStrip*> strips() const;

  bool surroundMode() const;
  int GetNumLayers() const;
  QByteArray GetLayerName(unsigned n) const;
  bool getLayerVisible(int n) const;

 signals:
  void layerUpdate();

 public slots:
  void setSoundMode(ESoundSelector mode);

 private:
  ChannelStrip* m_firstStrip = nullptr;
  MIXER_CHANNEL_TYPE m_type;
  MainMixerLayerWindow* m_window;
};

class MainMixerLayerWindow : public QScrollArea,
                             public IPersistPrivateData,
                             public IPostInitialize,
                             public IMixerLayerWindow {
  Q_OBJECT
  // The layer of an additional view; invalid for the main window.
  Q_PROPERTY(QVariant layerId READ layerId)
 public:
  // Strips in the window.
  enum { kStrips = 20 };
  MainMixerLayerWindow(QWidget* parent = nullptr, const char* name = nullptr,
                       Qt::WindowFlags flags = Qt::WindowFlags());
  ~MainMixerLayerWindow() override;

  void postInitialize(TMemAPIBasic& server) override;
  void ppd_save(QVariant& value) override;
  void ppd_load(const QVariant& value) override;
  QVariant layerId() const;

  int layer() const override { return m_layer; }
  bool isSlaveWindow() const { return m_slaveWindow; }
  TMemAPIBasic* server() const { return m_server; }
  ChannelGroup* group() const;

 signals:
  void layerChanged(int layer);

 public slots:
  // Layers outside 0-3 are ignored.
  void setLayer(int layer);
  void setLayerFromMenu(QAction* action) override;
  void setSlaveWindow(bool slave) { m_slaveWindow = slave; }
  void setSoundMode(ESoundSelector mode);

 private:
  TMemAPIBasic* m_server = nullptr;
  int m_layer = -1;
  bool m_slaveWindow = false;
};
