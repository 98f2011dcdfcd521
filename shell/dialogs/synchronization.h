#pragma once
// The synchronisation question: the direction of a whole-memory copy and
// whether the libraries go with it. It only collects the choice; the
// server's synchronisation command reads it and starts the transfer.
#include <QDialog>

#include "ui_synchronization.h"

class TMemAPIBasic;

class synchronization : public QDialog, public Ui::synchronization {
  Q_OBJECT
 public:
  enum { kConsoleToComputer = 0, kComputerToConsole = 1 };

  synchronization(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                  Qt::WindowFlags flags = Qt::WindowFlags());
  ~synchronization() override;

  virtual void postInitialize(TMemAPIBasic&) {}

  // The choice of an accepted dialog.
  bool toConsole() const { return direction_item->checkedId() == kComputerToConsole; }
  bool allLibs() const { return allLibs_item->isChecked(); }

 private:
  void init();
};

// Runs the question modally under title; false unless it was accepted with
// a direction checked. Fills the direction and "All Libs".
bool runSynchronizationDialog(QWidget* parent, const QString& title, bool* toConsole,
                              bool* allLibs);
