#pragma once
// Fixtures of the shell tests: a window manager that records what it is
// asked to open, stand-ins for the window parts the shell looks for (strips,
// their group, the mixer window, the stereo panel, an editor window with a
// window-command notifier), a knob bound through the binding base, a
// recorder that answers message boxes, and a rig of the real server with
// the shell, its main window and document area.
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <memory>

#include "server/MemAPI.h"
#include "server/MemProxy.h"
#include "shell/EditorMdiArea.h"
#include "shell/EditorShell.h"
#include "shell/ForeignWindowWrapper.h"
#include "shell/MessageBox.h"
#include "shell/WindowRoles.h"
#include "shell/WindowSeam.h"
#include "tests/support/RecordingShell.h"

// ---------------------------------------------------------------- seam

class RecordingEditorWindows : public IEditorWindows {
 public:
  struct Call {
    QString what;
    int id;
    int value;
    int unit;
    int suppression;  // the counter when the call came
  };
  QSet<int> built;
  QSet<int> dialogs;
  QList<Call> calls;
  QList<QWidget*> mains;
  QWidget* patch = nullptr;
  int aboutCalls = 0, legalCalls = 0, systemSetupCalls = 0, consoleSetupCalls = 0;

  bool isBuilt(int id) const override { return built.contains(id); }
  bool isDialogBuilt(int d) const override { return dialogs.contains(d); }
  QList<QWidget*> mainWindowList() const override { return mains; }
  QWidget* patchEditor() const override { return patch; }
  QStringList callNames() const;

  QWidget* editor_SceneLibrary_helper(int v) override { return rec("library", 1, v); }
  QWidget* editor_library_helper(int id, int v) override { return rec("library", id, v); }
  QWidget* editor_addon_helper(int id, int v, int unit) override {
    return rec("addon", id, v, unit);
  }
  QWidget* editor_stereo_helper(int v) override { return rec("stereo", 22, v); }
  QWidget* editor_mixer_helper(int v, int* layer) override {
    return rec("mixer", 23, v, layer ? *layer : -99);
  }
  QWidget* editor_mixer_additionalView_helper(int v, int* layer) override {
    return rec("mixerView", 23, v, layer ? *layer : -99);
  }
  QWidget* editor_selectedChannel_helper(int v) override { return rec("selCh", 24, v); }
  QWidget* editor_selectedChannel_additionalView_helper(int v, int* ch) override {
    return rec("selChView", 24, v, ch ? *ch : -99);
  }
  QWidget* editor_selectedChannel_helper2(int ch) override { return rec("selCh2", 24, -1, ch); }
  QWidget* editor_patch_helper(int v) override { return rec("patch", 25, v); }
  QWidget* editor_surround_helper(int v) override { return rec("surround", 26, v); }
  QWidget* editor_meterWindow_helper(int v) override { return rec("meter", 29, v); }
  QWidget* editor_generic_helper(int v, int unit) override { return rec("generic", 11, v, unit); }
  // Strips made off-screen (preloadResources): each strip's name and whether
  // the server's mutex was held by the caller while it was made.
  QWidget* createChannelStrip(const char* name) override;
  QList<QPair<QString, bool>> strips;
  QPointer<QWidget> lastStrip;
  void askUser2systemSetup() override { ++systemSetupCalls; }
  void askUser2consoleSetup() override { ++consoleSetupCalls; }
  void doAbout() override { ++aboutCalls; }
  void doLegal() override { ++legalCalls; }

 private:
  QWidget* rec(const char* what, int id, int v, int unit = -99) {
    calls << Call{QString::fromLatin1(what), id, v, unit, windowCommandSuppression()};
    return nullptr;
  }
};

// ------------------------------------------------------- window stand-ins

class StandInStrip : public QWidget, public IChannelStrip {
 public:
  StandInStrip(QWidget* parent, int channel, QStringList sections = defaultSections());
  static QStringList defaultSections();
  int stripChannel() const override { return channel; }
  int getNumLayers() const override { return sections.size(); }
  QString GetLayerName(int n) const override { return sections.value(n); }
  bool isLayerHidden(int n) const override { return hidden.contains(n); }
  void collapseLayer(int n, bool hide) override {
    if (hide)
      hidden.insert(n);
    else
      hidden.remove(n);
  }
  int channel;
  QStringList sections;
  QSet<int> hidden;
};

class StandInGroup : public QWidget, public IChannelGroup {
 public:
  explicit StandInGroup(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromLatin1(kChannelGroupName));
  }
  IChannelStrip* firstStrip() const override { return strips.value(0); }
  QList<StandInStrip*> strips;
};

class StandInMixer : public QWidget, public IMixerLayerWindow {
 public:
  // A mixer window with a group of strips for the channels given.
  explicit StandInMixer(const QList<int>& channels, QWidget* parent = nullptr);
  int layer() const override { return currentLayer; }
  void setLayerFromMenu(QAction* a) override { currentLayer = a ? a->data().toInt() : -1; }
  StandInGroup* group;
  int currentLayer = 0;
};

class StandInStereoPanel : public QWidget, public IStereoPanel {
 public:
  explicit StandInStereoPanel(QWidget* parent = nullptr) : QWidget(parent) {}
};

class StandInLibrary : public QWidget, public ILibraryWindow {
 public:
  void updateList() override { ++updates; }
  int updates = 0;
};

// ------------------------------------------------------------ bound knob

// A bound control: a press and every drag step or arrow key raise its value
// by one (up to the limit); the value lives in the server.
class TestKnob : public QWidget, public TMemProxy {
  Q_OBJECT
 public:
  explicit TestKnob(QWidget* parent = nullptr);
  void connectMemAPI() override;
 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;

 public:
  int value() const;
  void write(int v);
  int maximum() const;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 public:
  int presses = 0;
};

// ----------------------------------------------------------- message boxes

class MessageBoxRecorder {
 public:
  struct Box {
    QMessageBox::Icon icon;
    QString title;
    QString text;
  };
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  QList<Box> boxes;
  // Answers in order; when empty, the escape button (else Ok).
  QList<QMessageBox::StandardButton> answers;

 private:
  NS_Shell::MessageBoxFunction m_previous;
};

// Recording dialogs that run a hook while the synchronisation dialog is up.
class HookDialogs : public RecordingDialogs {
 public:
  bool synchronizationDialog(QWidget* parent, const QString& title, bool* toConsole,
                             bool* allLibs) override {
    if (duringSync) duringSync();
    return RecordingDialogs::synchronizationDialog(parent, title, toConsole, allLibs);
  }
  std::function<void()> duringSync;
};

// A server subclass ends the server's threads in its own destructor: they
// call the server's virtual functions, which must not run while the
// subclass part is already gone.
void stopThreads(TMemAPI* server);

// A server whose console reports its automix status. This console's element
// 343 holds no channels, so the model never keeps the status itself.
class AutomixServer : public TMemAPI {
 public:
  using TMemAPI::TMemAPI;
  ~AutomixServer() override { stopThreads(this); }
  int getIndParam(unsigned int element, unsigned int param, int channel,
                  unsigned char flag = 0) const override {
    if (element == 343 && param == 0) return status.load();
    return TMemAPI::getIndParam(element, param, channel, flag);
  }
  // Bit 0 clear: playback runs.
  std::atomic<int> status{1};
};

// -------------------------------------------------------------------- rig

// The real server (protocol and session document included) with the shell
// as its window, state and events roles, a main window with a document area
// of 1000 x 700 and the menu bar built.
struct ShellRig {
  using ServerFactory = std::function<TMemAPI*(const CoreServices&)>;
  explicit ShellRig(bool withMenus = true, ServerFactory make = ServerFactory());
  static ServerFactory automix() {
    return [](const CoreServices& s) { return new AutomixServer(nullptr, s); };
  }
  AutomixServer* automixServer() const { return dynamic_cast<AutomixServer*>(server.get()); }
  ~ShellRig();
  // Waits until the server's memory task runs, so that writes are reported
  // at once on the GUI thread.
  void waitForMemoryTask();
  // The action of a menu path such as {"&Windows", "Patch Editor"}.
  QAction* action(const QStringList& path) const;
  QMenu* menu(const QString& title) const;
  // Adds w in a shown sub-window of the area.
  QMdiSubWindow* addWindow(QWidget* w);

  MessageBoxRecorder boxes;
  RecordingEditorWindows windows;
  HookDialogs dialogs;
  std::unique_ptr<TEditorShell> shell;
  QPointer<CForeignWindowWrapper> main;
  QPointer<EditorMdiArea> area;
  std::unique_ptr<TMemAPI> server;
};
