#pragma once
// The window-layout half of the shell's window manager (IShellWindows) over
// a document area: what the saved layout records of the editor windows and
// how a recorded window is reopened. The shell's window manager derives from
// it and supplies the opening of an editor; headless tests and benchmarks
// use it with plain widgets.
#include <QList>
#include <QMdiArea>
#include <QPointer>
#include <QVariant>

#include "server/ShellSeam.h"

class QWidget;

// Editor windows that keep private state in the saved layout.
class IPersistPrivateData {
 public:
  virtual ~IPersistPrivateData() = default;
  virtual void ppd_save(QVariant& value) = 0;
  virtual void ppd_load(const QVariant& value) = 0;
};

class TDocumentAreaWindows : public IShellWindows {
 public:
  explicit TDocumentAreaWindows(QMdiArea* area = nullptr) : m_area(area) {}
  void setDocumentArea(QMdiArea* area) { m_area = area; }
  QMdiArea* documentArea() const { return m_area.data(); }
  // The server's editor windows beside the sub-windows (docked tools).
  virtual QList<QWidget*> editorWindows() const { return QList<QWidget*>(); }
  // Opens or raises editor `id` at geometry (null: keep its place) with the
  // argument (-1 none); the window or null.
  virtual QWidget* open_any_editor(int id, const QRect& geometry, int argument) = 0;

  // The record of one editor window; false for a hidden window or one whose
  // sub-window frame is hidden.
  static bool saveEditorWindowInfo(QWidget* window, TEditorWindowRecord& out);
  // The window argument: "layerId" of a mixer layer window, "channelId" of
  // a Selected Channel window, "effectUnitId" of every other.
  static QVariant saveEditorWindowInfoProperty(QWidget* window);

  // IShellWindows
  bool hasDocumentArea() const override { return m_area; }
  QRect documentAreaBounds() const override;
  QList<TEditorWindowRecord> editorWindowRecords() const override;
  bool open_any_editor(int id, const QRect& geometry, int argument,
                       const QVariant& privateValue) override;

 private:
  QPointer<QMdiArea> m_area;
};
