#pragma once
// The Selected Channel window: every setting of one console channel in one
// panel (patch, name, delay, phase, gate, EQ, compressor, insert, groups,
// pair, AUX sends, routing, pan, on, solo, fader, direct out). The main view
// follows the console's selected channel; a pinned " [Locked]" view keeps
// its own. A new channel is applied at once the first time, later ones by
// one restarted 10 ms single shot, so a burst of changes re-binds the window
// once. The sections are covered, hidden or resized by the channel's type.
// Built from the designer form SelectedChannel.ui.
#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "controls/PixmapSwitcher.h"
#include "ui_SelectedChannel.h"

class CSimpleNotifier;
class TMemAPIBasic;
class TNameObserver;
class IEditorWindows;

// The widgets of one AUX send row (AUX 1-8); fields 5, 8 and 9 only for even AUX.
struct SELCH_AUX_SEND_OBJ {
  CLabelDisplay* auxDisplay = nullptr;
  CLabelDisplay* auxStr = nullptr;
  CDial* auxDial = nullptr;
  CPixmapSwitcher* auxFixDial = nullptr;
  CDial* auxPan = nullptr;
  COnOffButton* postButton = nullptr;
  COnOffButton* auxOn = nullptr;
  QLabel* auxPanLabel = nullptr;
  CPixmapSwitcher* auxBack = nullptr;
};

class SelectedChannel : public QWidget, public Ui::SelectedChannel {
  Q_OBJECT
  // A pinned view's channel (saved with the layout and used to find the
  // view again); invalid on the main view.
  Q_PROPERTY(QVariant channelId READ channelId)
 public:
  // Delay of the assignment timer; the first channel is applied at once.
  enum { kAssignDelayMs = 10 };
  // Window sizes by channel type.
  enum { kFullWidth = 720, kNarrowWidth = 614, kRemoteWidth = 193 };
  enum { kNormalHeight = 578, kRemoteHeight = 561 };

  SelectedChannel(QWidget* parent = nullptr, const char* name = nullptr,
                  Qt::WindowFlags flags = Qt::WindowFlags());
  ~SelectedChannel() override;

  QVariant channelId() const;
  // Channel type: 0 input, 6 ST IN, 2 AUX, 1 bus, 4 stereo, 5 remote, -1 other.
  virtual int channelType(int channel) const;
  virtual void init_auxSendObj();
  // The window's fixed width; the editor sub-window is fitted to it.
  virtual void setFixedWidth(int width);
  virtual QWidget* blankWidget(bool blank, QWidget& section, QWidget* shield, const QColor& colour);
  virtual QWidget* disable(bool off, QWidget& section, QWidget* shield);
  // Releases every shield and forgets the channel.
  void destroy();

  // ---- read back by tests, the gallery and the benchmark ----
  TMemAPIBasic* server() const { return m_server; }
  int shownChannel() const { return m_channel; }
  int appliedType() const { return m_currentType; }
  bool assignmentPending() const { return m_assignTimer.isActive(); }
  int assignmentCount() const { return m_assignments; }
  // The shield covering a section, null while it is uncovered.
  QWidget* shieldOf(const QWidget* section) const;
  const SELCH_AUX_SEND_OBJ& auxRow(int index) const { return m_aux[index]; }
  TNameObserver* nameObserver() const { return m_nameObserver; }
  // The key-in string table of a window channel (-1 outside 0-39).
  int keyInTable(int channel);
  // Replaces the pairing conversation (the window manager's by default).
  void setPairingDialog(std::function<void(int, QWidget*)> dialog) {
    m_pairingDialog = std::move(dialog);
  }

  static void handle_channel_change_callback(QObject* target, unsigned channel);

 public slots:
  virtual void handle_compTypeChange(int type);
  virtual void handle_gateTypeChange(int type);
  virtual void handle_gateKeyInChange(int);
  virtual void handle_gateKeyInSelect(int index, CPopup* popup);
  virtual int getInsertOutPatch();
  virtual bool clearInsertOutPatch();
  virtual void handle_InsertOutChange(int);
  virtual void handle_InsertOutSelect(int index, CPopup* popup);
  virtual void helpAssign(QObject* object, const char* address, const char* slot);
  virtual void postInitialize(TMemAPIBasic& server);
  virtual void chName_bridge(bool isShort, const QString& name);
  virtual void handle_fixNameEdit();
  virtual void handle_abortNameEdit();
  virtual void setFaderPanelEnabled(bool on);
  virtual void setFaderScale(bool ten);
  virtual void blank(bool off, QWidget& widget, QColor& colour);
  virtual void handleChannelChange(int newChannel);
  virtual void setFaderPanelSize(bool full);
  virtual void setSmallFaderPanel(int type);
  virtual void setLink(bool on);
  virtual void setPair(bool on);
  virtual void setSolo(bool on);
  virtual void setSmallFaderAux(bool on);
  virtual void setGatePanelEnabled(bool on);
  virtual void setDelayControlsEnabled(bool on);
  virtual void setPhaseControlsEnabled(bool on);
  virtual void doPairing(int channel);
  void setFaderMuteQXEnabled(bool on);
  virtual void doLibrary();
  virtual void doGateLibrary();
  virtual void doCompLibrary();
  virtual void doEQLibrary();
  virtual void adjustKeyInPopup(int) {}
  virtual void updateOrderPopup();
  virtual void setRemote(bool on);
  virtual void matrixSetVisible(bool visible);
  virtual void updateTitle();
  virtual void moveWidgetX(QWidget* widget, int dx);
  virtual void handle_sampleFreqChanged(int);
  virtual void setInputPatchEnabled(bool on);
  virtual void handle_soloStatusChanged();
  virtual void handle_pairModeChanged();
  virtual void handle_auxTypeChanged(int type, CSimpleNotifier* notifier);
  virtual void handle_auxPairChanged(int pair, CSimpleNotifier* notifier);
  virtual void changeAUXeven(SELCH_AUX_SEND_OBJ* row, int index, int pair, int type);
  virtual void handle_auxSendObjChanged(int);
  virtual void pushUndo_InFaderGrp();
  virtual void pushUndo_InMuteGrp();
  virtual void pushUndo_OutFaderGrp();
  virtual void pushUndo_OutMuteGrp();
  virtual void handleChannelAssignment();
  virtual void setCompPanelEnabled(bool on);
  virtual void setDelayBtnControlEnabled(bool on);
  virtual void setDelayRoundControlEnabled(bool on);
  virtual void setDirect(bool on);
  virtual void setPairA_P(bool on);
  virtual void setInsertControlsEnabled(bool on);
  virtual void setAuto(bool on);

 public:
  virtual void updateLibraryButton();

 private:
  struct Shield {
    QWidget* section;
    QPointer<QWidget> shield;
  };
  void init();
  void applyType(int type);
  void cover(QWidget* section, bool covered, const QColor& colour);
  void closePopups();
  void pushGroupUndo(const QList<COnOffButton*>& buttons);
  IEditorWindows* editorWindows() const;
  // Insert-out number of the window channel on an output (31 + k) and an
  // effect input (13 + k); false for channels without insert out.
  bool insertOutNumbers(int& output, int& effect) const;
  // The destination of insert-out list entry 1-54: element, parameter, channel.
  static bool insertOutDestination(int index, int& element, int& param, int& channel);
  int insertOutSourceOf(int index, QString* name) const;
  CHardwareWidget* hardware() const { return HARDWARE; }

  TMemAPIBasic* m_server = nullptr;
  int m_channel = -1;
  int m_currentType = -1;
  int m_assignments = 0;
  QTimer m_assignTimer;
  bool m_timerConnected = false;
  TNameObserver* m_nameObserver = nullptr;
  CSimpleNotifier* m_gateTypeNotifier = nullptr;
  CSimpleNotifier* m_compTypeNotifier = nullptr;
  CSimpleNotifier* m_keyInNotifiers[3] = {nullptr, nullptr, nullptr};
  CSimpleNotifier* m_soloNotifiers[6] = {};
  CSimpleNotifier* m_pairModeNotifiers[2] = {nullptr, nullptr};
  CSimpleNotifier* m_auxTypeNotifiers[8] = {};
  CSimpleNotifier* m_auxPairNotifiers[8] = {};
  SELCH_AUX_SEND_OBJ m_aux[8];
  QList<Shield> m_shields;
  std::function<void(int, QWidget*)> m_pairingDialog;
};
