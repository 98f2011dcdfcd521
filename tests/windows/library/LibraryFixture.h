#pragma once
// Fixture of the library list tests: the real server wired to the console
// simulator, a stand-in Library window (the host interface) holding the file
// panel and the console panel side by side with one library store, and
// message boxes answered from a queue and recorded.
#include <QMessageBox>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "stores/LibraryDiskData.h"
#include "tests/protocol/ProtocolSupport.h"
#include "windows/library/LibOperator.h"
#include "windows/library/LibraryHost.h"
#include "windows/library/LibraryList.h"
#include "windows/library/LibraryPanel.h"

class StandInHost : public QWidget, public ILibraryHost {
 public:
  TMemAPIBasic* memAPI() const override { return server; }
  TMemAPIBasic* server = nullptr;
};

struct LibFixture {
  LibFixture();
  ~LibFixture();

  // The tab's kind, row counts and origins, as the Library window sets them.
  void setTab(int tab);
  // Selects rows of a list (others deselected).
  static void select(CLibraryList* list, std::initializer_list<int> rows);
  // Stores the current state of the selected channel into console entries
  // and titles them (EQ, gate and so on by the tab in use).
  void storeConsole(int row, const QString& title);
  QString consoleTitle(int row) { return console->lib_GetTitle(row).trimmed(); }
  QString fileTitle(int row) { return file->lib_GetTitle(row).trimmed(); }
  void setSelectedChannel(int channel);
  void goOnline();
  // The drop of source's selection onto target at the middle of row.
  void dropOnRow(CLibraryList* source, CLibraryList* target, int row, bool shift = false);
  QPoint rowMiddle(CLibraryList* list, int row) const;

  SimServer s{false};
  std::unique_ptr<StandInHost> host;
  CLibraryPanel* filePanel = nullptr;
  CLibraryPanel* consolePanel = nullptr;
  CLibraryList* file = nullptr;
  CLibraryList* console = nullptr;
  std::unique_ptr<LibraryDiskData> store;
  QStringList messages;
  QStringList questions;
  QList<QMessageBox::StandardButton> answers;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
};
