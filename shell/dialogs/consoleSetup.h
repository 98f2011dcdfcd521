#pragma once
// The console setup dialog: the surround mode, the pair mode of input
// channels 1-32 and the channel-copy parameter set, read from the console
// memory when the dialog is bound and written back as ordinary parameter
// writes (sent to the console) when OK is pressed.
#include <QDialog>

#include "ui_consoleSetup.h"

class TMemAPIBasic;

class consoleSetup : public QDialog, public Ui::consoleSetup {
  Q_OBJECT
 public:
  // Console memory addresses the dialog edits (element, parameter, channel).
  enum {
    kSurroundElement = 19,     // kSceneSurroundMode / kSurroundMode
    kPairModeElement = 4,      // kScenePairMode / kPairMode
    kPreferenceElement = 128,  // kSetupPreference / kPreference
    kFirstCopyChannel = 23,    // 23 all, 24 fader ... 30 EQ
    kCopyChannels = 8
  };

  consoleSetup(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
               Qt::WindowFlags flags = Qt::WindowFlags());
  ~consoleSetup() override;

  // Acts on its first call only: binds the dialog and loads the values.
  virtual void postInitialize(TMemAPIBasic& server);

 public slots:
  virtual void handle_cancel();
  virtual void handle_ok();
  virtual void cs_ch_copy_all_clicked();
  virtual void cs_ch_copy_else_clicked();

 private:
  void init();
  // The channel-copy boxes in channel order (23 to 30).
  QCheckBox* copyBox(int i) const;

  TMemAPIBasic* m_server = nullptr;
};
