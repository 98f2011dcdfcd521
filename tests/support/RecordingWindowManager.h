#pragma once
// A window manager for the document tests: a real document area whose
// editor windows are plain widgets, recording every call the documents make.
#include <QList>
#include <QMdiArea>
#include <QRect>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "server/WindowLayout.h"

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

class RecordingWindowManager : public IEditorWindowManager {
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

  QMdiArea* documentArea() const override { return m_hasArea ? m_area.get() : nullptr; }
  QList<QWidget*> editorWindows() const override { return tools; }
  QWidget* open_any_editor(int id, const QRect& geometry, int argument) override;
  void window_closeAllAlsoDelete(bool keepLibrary, bool unused) override;
  bool actionPossible() override { return allowAction; }
  void editor_mixer() override { ++mixerCalls; }
  void redrawLibList() override { ++libListCalls; }
  bool libraryWindowOpen() const override { return libraryOpen; }
  bool checkForFileAbort(bool insist) override {
    fileAbortAsks << insist;
    return fileAbortAnswer;
  }

  void setHasArea(bool on) { m_hasArea = on; }
  int openEditorCount() const;

  QList<OpenCall> opened;
  QList<QWidget*> tools;
  QList<bool> fileAbortAsks;
  int closeAllCalls = 0;
  int mixerCalls = 0;
  int libListCalls = 0;
  bool allowAction = true;
  bool libraryOpen = false;
  bool fileAbortAnswer = true;

 private:
  std::unique_ptr<QMdiArea> m_area;
  bool m_hasArea = true;
};
