#pragma once
// Recording doubles of the shell's roles for the headless tests: a window
// manager with a real document area whose editor windows are plain widgets,
// the shell state, and dialogs that answer from queues and record what was
// shown (the progress dialog of a synchronisation is the shell's real one).
// RecordingShell bundles them and fills a CoreServices record.
#include <QList>
#include <QMdiArea>
#include <QPair>
#include <QRect>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "server/CoreServices.h"
#include "shell/DocumentAreaWindows.h"
#include "shell/ShellDialogs.h"

// An editor window with a private value.
class RecordingEditor : public QWidget, public IPersistPrivateData {
  Q_OBJECT
 public:
  explicit RecordingEditor(QWidget* parent = nullptr) : QWidget(parent) {}
  void ppd_save(QVariant& value) override { value = privateValue; }
  void ppd_load(const QVariant& value) override {
    loaded = value;
    ++loadCalls;
  }
  QVariant privateValue;
  QVariant loaded;
  int loadCalls = 0;
};

class RecordingWindowManager : public TDocumentAreaWindows {
 public:
  struct OpenCall {
    int id;
    QRect geometry;
    int argument;
  };

  RecordingWindowManager();
  ~RecordingWindowManager() override;

  // Adds a shown editor "Tamarin;<id>" in a sub-window at geometry; the
  // argument (when valid) becomes its "effectUnitId" property.
  RecordingEditor* addEditor(int id, const QRect& geometry, const QVariant& argument = QVariant(),
                             const QVariant& privateValue = QVariant());

  using TDocumentAreaWindows::open_any_editor;
  QList<QWidget*> editorWindows() const override { return tools; }
  QWidget* open_any_editor(int id, const QRect& geometry, int argument) override;
  void window_closeAllAlsoDelete(bool keepLibrary, bool unused) override;
  void editor_mixer() override { ++mixerCalls; }
  void redrawLibList() override { ++libListCalls; }
  bool libraryWindowOpen() const override { return libraryOpen; }
  bool checkForFileAbort(bool insist) override {
    fileAbortAsks << insist;
    return fileAbortAnswer;
  }
  void refreshAllWindows() override { ++refreshCalls; }
  void activateEffectUnitEditor(bool, int unit) override { effectEditors << unit; }
  void synchronisationSucceeded() override { ++syncSucceeded; }

  void setHasArea(bool on) { setDocumentArea(on ? m_area.get() : nullptr); }
  int openEditorCount() const;

  QList<OpenCall> opened;
  QList<QWidget*> tools;
  QList<bool> fileAbortAsks;
  QList<int> effectEditors;
  int closeAllCalls = 0;
  int mixerCalls = 0;
  int libListCalls = 0;
  int refreshCalls = 0;
  int syncSucceeded = 0;
  bool libraryOpen = false;
  bool fileAbortAnswer = true;

 private:
  std::unique_ptr<QMdiArea> m_area;
};

class RecordingShellState : public IShellState {
 public:
  bool actionPossible() override {
    ++asked;
    return possible;
  }
  int selectedEffectUnit() const override { return effectUnit; }
  void setSoundMode(int mode) override { soundModes << mode; }
  bool possible = true;
  int asked = 0;
  int effectUnit = 0;
  QList<int> soundModes;
};

// Answers the dialogs from queues and records what was shown.
class RecordingDialogs : public TShellDialogs {
 public:
  struct Message {
    int box;
    QString caption;
    QString text;
  };
  QString getSaveFileName(const QString& caption, const QString& proposal, const QString& filter,
                          QString* selectedFilter) override;
  QString getOpenFileName(const QString& caption, const QString& directory, const QString& filter,
                          QString* selectedFilter) override;
  int question(QWidget* parent, const QString& caption, const QString& text,
               bool withCancel) override;
  // Recorded and answered as question() is.
  int questionDefaultNo(QWidget* parent, const QString& caption, const QString& text) override {
    return question(parent, caption, text, false);
  }
  void message(QWidget* parent, int box, const QString& caption, const QString& text) override;
  // Answers from syncAnswers (accepted, toConsole, allLibs); not accepted
  // when the queue is empty.
  bool synchronizationDialog(QWidget* parent, const QString& title, bool* toConsole,
                             bool* allLibs) override;

  struct SyncAnswer {
    bool accepted;
    bool toConsole;
    bool allLibs;
  };
  // File answers: name and filter (empty filter: keep the one offered).
  QList<QPair<QString, QString>> saveAnswers, openAnswers;
  QList<int> questionAnswers;
  QList<SyncAnswer> syncAnswers;
  QStringList proposals, questions, syncTitles;
  QList<Message> messages;
};

// Every role of the shell, recording; services() names them in a record.
struct RecordingShell {
  RecordingShell();
  ~RecordingShell();
  // The roles only; the parts above the server are added by the caller.
  CoreServices services();

  std::unique_ptr<RecordingWindowManager> windows;
  RecordingShellState state;
  RecordingDialogs dialogs;
};
