#pragma once
// The System Setup dialog: the MIDI ports the editor talks to the console
// through, the console's device number and the editor's numbered system
// preferences, the auto-sync flag and the metering switch.
//
// One dialog serves one run: execute() fills it from the server and the
// port accessor, runs it modally and applies the result. fill() and apply()
// are the two halves of execute() for callers that run the modal loop
// themselves.
#include <QDialog>
#include <QString>
#include <QUuid>
#include <QVector>

#include "midi/HostTypes.h"
#include "ui_SystemSetup.h"

class TMemAPIBasic;
class IMIDIPortAccessor;

class SystemSetup : public QDialog, public Ui::SystemSetup {
  Q_OBJECT
 public:
  SystemSetup(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
              Qt::WindowFlags flags = Qt::WindowFlags());
  ~SystemSetup() override;

  // Acts on its first call only: stores the server.
  virtual void postInitialize(TMemAPIBasic& server);

  // Steps before the modal loop; false (and the dialog closed) without a server.
  bool fill(IMIDIPortAccessor* accessor);
  // Applies an accepted result (Cancel changes nothing) and frees the port lists.
  void apply(int result);

  TMemAPIBasic* server() const { return m_server; }
  // Texts shown longer than this are cut with an ellipsis (the stored name is kept whole).
  static constexpr int kMaxShownName = 120;

 public slots:
  virtual void execute(IMIDIPortAccessor* accessor);

 signals:
  // The Help button: the shell's help command.
  void helpRequested();

 private:
  // What a combo box item stands for.
  enum { kItemNotAssigned = -1, kItemKept = -2 };
  void init();
  void fillPorts(int direction, QComboBox* box, const QString& marker);
  void freePorts();

  TMemAPIBasic* m_server = nullptr;
  Orr2Host::tagMPPORTDATA m_ports[2] = {};
  // Per combo box item: the record index it shows, or one of the kItem values.
  QVector<int> m_items[2];
  QUuid m_current[2];
  bool m_filled = false;
};
