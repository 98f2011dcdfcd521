#pragma once
// The surround editor: places the followed input channel in the surround
// field (pad, corner and edge presets with undo, LFE and divergence knobs),
// shows the console's surround mode with the bus feeding each loudspeaker,
// and selects and names the channel. Built from the designer form
// SurroundEditor.ui. Its hidden server widget follows input channels only,
// so the pad, the presets and the undo snapshot always address one channel.
#include <QWidget>

#include "ui_SurroundEditor.h"

class CSimpleNotifier;
class QLabel;
class TMemAPIBasic;
class TNameObserver;

class SurroundEditor : public QWidget, public Ui::SurroundEditor {
  Q_OBJECT
 public:
  SurroundEditor(QWidget* parent = nullptr, const char* name = nullptr,
                 Qt::WindowFlags flags = Qt::WindowFlags());
  ~SurroundEditor() override;

  virtual void postInitialize(TMemAPIBasic& server);
  TMemAPIBasic* server() const { return m_server; }
  TNameObserver* nameObserver() const { return m_nameObserver; }
  // The nineteen widgets the surround mode shows or hides.
  QList<QWidget*> modeWidgets() const;

 public slots:
  virtual void setCoordinate(int x, int y);
  virtual void handle_surroundModeChange(int);
  virtual void chName_bridge(bool bShort, const QString& name);
  virtual void handle_fixNameEdit();
  virtual void handle_abortNameEdit();
  virtual void handle_pairModeChanged();
  virtual void setTOPLEFT() { setCoordinate(-63, 63); }
  virtual void setTOPCENTER() { setCoordinate(0, 63); }
  virtual void setTOPRIGHT() { setCoordinate(63, 63); }
  virtual void setBOTTOMRIGHT() { setCoordinate(63, -63); }
  virtual void setBOTTOMCENTER() { setCoordinate(0, -63); }
  virtual void setBOTTOMLEFT() { setCoordinate(-63, -63); }
  virtual void setLabels(const char* format, QLabel& label, int channel);
  virtual void stereoModeChange(int mode);

 private:
  void moveFocusToWindow();
  TMemAPIBasic* m_server = nullptr;
  TNameObserver* m_nameObserver = nullptr;
  CSimpleNotifier* m_pairModeNotifier0 = nullptr;
  CSimpleNotifier* m_pairModeNotifier1 = nullptr;
};
