#pragma once
// The Library window: a library file (left) beside the console's library of
// the same kind (right) under a tab strip of eight library kinds, with the
// file buttons of the file panel and a column of Store, Recall, Clear, Undo
// and Protect beside the selected effect unit. The lists, panels and
// operators do the library work; the window switches them between kinds,
// runs the command buttons with their questions, asks about an unsaved file
// before a tab change or a close, and keeps the current tab in the saved
// window layout (LibraryHelper).
#include <QWidget>
#include <functional>

#include "shell/DocumentAreaWindows.h"
#include "shell/WindowRoles.h"
#include "ui_Library.h"
#include "windows/library/LibraryHost.h"

class CLibraryList;
class CLibraryPanel;
class CSimpleNotifier;
class LibraryDiskData;
class TMemAPIBasic;

class Library : public QWidget,
                public Ui_Library,
                public ILibraryHost,
                public ILibraryWindow,
                public IPostInitialize {
  Q_OBJECT
 public:
  // The tab strip's titles and the number of tabs.
  static const char* const kTabTitles;
  enum { kNumTabs = 8 };
  // One tab: its library kind, the file list's index origin and row count,
  // the console list's, and whether the protect and patch-link columns show.
  struct TabInfo {
    int kind, fileOrigin, fileRows, consoleOrigin, consoleRows;
    bool protectAndLinks;
  };
  static const TabInfo kTabs[kNumTabs];

  explicit Library(QWidget* parent = nullptr, const char* name = nullptr,
                   Qt::WindowFlags flags = Qt::WindowFlags());
  ~Library() override;

  // ILibraryHost: the server, none before postInitialize.
  TMemAPIBasic* memAPI() const override { return m_server; }
  // Binds the window to the server (only the first call acts). A window
  // that no caller gave a tab starts on tab 0.
  void postInitialize(TMemAPIBasic& server) override;

  virtual void dispProtectButton(bool focus, int kind);
  virtual void dispStoreRecallButton(bool, int, bool) {}
  virtual void showStoreRecallButton();
  virtual void hideStoreRecallButton();
  // Whether the file list's unsaved file vetoes (asks the user).
  bool checkForFileAbort(bool insist) override;
  // The focused list with a non-empty selection (the file list first) and
  // its panel; false for none.
  virtual bool isHasFocusSelect(CLibraryPanel** panel, CLibraryList** list);

  // ILibraryWindow: repaints both lists and reloads the protect state.
  void updateList() override;
  void updateLibList() { refocus(); }
  // The last chance to save the library file: closes both lists for the
  // window and deletes the library store.
  void destroy();

  int currentTab() const { return m_currentTab; }
  LibraryDiskData* libraryStore() const { return m_store; }
  CLibraryList* fileList() const;
  CLibraryList* consoleList() const;
  // How often a command woke the memory task (each wake also reaches the
  // server's memory task when it runs).
  int memoryTaskWakes() const { return m_wakes; }

 public slots:
  virtual void changeTab(int t);
  virtual void performRecall() {}
  virtual void onlineChanged(bool) {}
  virtual void mousePressed_bridge();
  virtual void handle_unitChange(int unit);
  virtual void btnStoreClick();
  virtual void btnRecallClick();
  virtual void btnClearClick();
  virtual void btnUndoClick();
  virtual void btnProtectClick();
  void changeFileName(QString& name);
  void listFocusProxy(bool) {}
  void listSelChangedProxy() {}

 signals:
  void tabChanged(int tab);
  void mousePressedOnLibWindow();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private slots:
  // The main window is about to close: the unsaved library file is offered
  // for saving (no cancel), as closing the window itself would.
  void mainWindowClosing();

 private:
  void init();
  void connectForm();
  void refocus();
  void wakeMemoryTask();
  void notSelected();
  bool listHasFocus() const;
  void watchMainWindow();
  void placeUnitCaption();

  TMemAPIBasic* m_server = nullptr;
  // The effect unit label's caption, above it in the button column, shown with it.
  QLabel* m_unitCaption = nullptr;
  int m_currentTab = -1;
  LibraryDiskData* m_store = nullptr;
  CSimpleNotifier* m_unitNotifier = nullptr;
  int m_wakes = 0;
};

// The Library window with its saved-layout value: the current tab.
class LibraryHelper : public Library, public IPersistPrivateData {
  Q_OBJECT
 public:
  using Library::Library;
  void ppd_save(QVariant& value) override;
  void ppd_load(const QVariant& value) override;
};
