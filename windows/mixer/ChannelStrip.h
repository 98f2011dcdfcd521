#pragma once
// One strip of the mixer layer window: a 38-pixel column showing one console
// channel from its input patch down to the fader, built from the designer
// form ChannelStrip.ui. The strip maps its position (0-19) and the window's
// fader layer to a console channel, re-addresses and re-binds its controls
// when that channel changes, and stacks its collapsible sections by the
// strip section mask (bit n set: section n hidden).
#include <QList>
#include <QRect>
#include <QWidget>
#include <memory>

#include "shell/WindowRoles.h"
#include "ui_ChannelStrip.h"

class CMeter;
class CSimpleNotifier;
class QScrollArea;
class TMemAPIBasic;
class TNameObserver;

// The strip type a channel group gives its strips (the mixer layer window
// uses 3; type 0 adds the AUX 9-12 section).
typedef int MIXER_CHANNEL_TYPE;

class ChannelStrip : public QWidget, public Ui::ChannelStrip, public IChannelStrip {
  Q_OBJECT
 public:
  ChannelStrip(QWidget* parent = nullptr, const char* name = nullptr,
               Qt::WindowFlags flags = Qt::WindowFlags());
  ~ChannelStrip() override;

  // The serial channel shown at a position of a layer (pair flag as given).
  virtual int posChannelGet(int layer, int position, bool pair);
  virtual void postInitialize(TMemAPIBasic& server);

  // IChannelStrip: sections (numbers outside 0 .. getNumLayers() - 1 do and
  // answer nothing).
  int stripChannel() const override { return m_channel; }
  int getNumLayers() const override { return m_sections.size(); }
  QString GetLayerName(int section) const override;
  bool isLayerHidden(int section) const override;
  virtual bool surroundModeActive() const { return m_surroundShown; }

  // State readable by the window, the shell and tests.
  int channel() const { return m_channel; }
  int layer() const { return m_layer; }
  int position() const { return m_position; }
  void setPosition(int position) { m_position = position; }
  bool pairFlag() const { return m_pair; }
  int stripType() const { return m_stripType; }
  int pendingPosts() const { return m_pending; }
  bool auxCaptionHidden() const { return m_auxHidden; }
  bool hasRemoteRecord() const { return m_remote != nullptr; }
  // The remote-layer record's last values (remote target, user-assign bank,
  // assigned channel, remote bank); -1 each without a record.
  int remoteLastValue(int entry) const;
  CSimpleNotifier* remoteNotifier(int entry) const;
  TNameObserver* nameObserver() const { return m_nameObserver; }
  CMeter* rightMeter() const { return m_rightMeter; }
  QRect meterRect() const { return m_meterRect; }
  // How many evaluations ran (a diagnostic for tests and benchmarks).
  int evaluationCount() const { return m_evaluations; }

  void showAll();
  bool hideAux() const;
  QWidget* getChannelGroup();
  QScrollArea* getScrollView() const;
  static void delEntry(CPopup* popup, int from, int to);
  static int getChannelId(bool pair, int channel);
  static int channel2imageId(int channel);
  // The image index of a channel type as the server's new_getChType gives it.
  static int imageIdOfType(int type);
  void prepareMeter(bool stereo);

 signals:
  void sizeChanged(int);

 public slots:
  void chName_bridge(bool bShort, const QString& name);
  void handle_fixNameEdit();
  void handle_abortNameEdit();
  void pairModeChanged(int value);
  void handle_setupRemote(int v);
  void handle_SetupUserAssignLayer(int v);
  void handle_UserAssignableLayer(int v);
  void handle_SetupUserDefineLayer(int v);
  void layerChanged(int layer);
  void doLayerChanged();
  void setChNames();
  void setShowHide();
  void collapseLayer(int section, bool collapse) override;
  void updateLayers();
  void setUILayer(QWidget* frame, bool collapsible);
  void Hide(int section, bool hide);
  void setSurroundShown(bool shown);
  unsigned getState() const { return m_mask; }
  void setState(unsigned state);
  void setStripType(int type);
  void handle_sampleFreqChanged(int);
  void handle_soloStatusChanged();
  void handle_surroundModeChanged();
  void handle_matrixLR();
  void handle_StInLR();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  struct RemoteRecord;
  enum { kNotifierCount = 15 };
  enum ENotifier {
    eSoloTotalOn,
    eSoloSafe,
    eDspOn,
    eSoloStatus,
    eSoloInOutGlobal,
    eSoloGlobal,
    eSurroundMode,
    eMatrixLR1,
    eStInLR1 = eMatrixLR1 + 4
  };
  void init();
  void reEvaluate();
  void openSelectedChannel(int channel);
  int notifierValue(int which) const;
  QString tableText(int table, int index) const;
  static void layerBridge(QObject* target);

  bool m_pair = false;
  int m_channel = -1;
  int m_position = 0;
  int m_layer = -2;
  TMemAPIBasic* m_server = nullptr;
  QWidget* m_group = nullptr;
  int m_pending = 0;
  TNameObserver* m_nameObserver = nullptr;
  int m_stripType = 0;
  QList<QWidget*> m_stack;
  QList<QWidget*> m_sections;
  QList<unsigned> m_bits;
  unsigned m_mask = 0;
  bool m_auxHidden = false;
  bool m_surroundShown = false;
  std::unique_ptr<RemoteRecord> m_remote;
  CSimpleNotifier* m_notifiers[kNotifierCount] = {};
  CMeter* m_rightMeter = nullptr;
  QRect m_meterRect;
  int m_evaluations = 0;
};
