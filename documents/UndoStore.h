#pragma once
// Undo, redo and the clipboard. A snapshot is a buffer holding a version-6
// data stream of parameter records (channel, kind, element, parameter,
// value); undoing writes a snapshot's values back after saving the present
// ones for redo. The stacks hold at most 1,024 snapshots each; an identical
// snapshot on top of the undo stack is replaced, not pushed twice. Used on
// the GUI thread; killUndo moves itself there.
#include <QBuffer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "server/ServerSeams.h"

class TMemAPIBasic;
class TMemProxy;

class TUndoStore : public QObject, public IUndoStore {
  Q_OBJECT
 public:
  enum { kMaxSnapshots = 1024 };

  // The server reaches it through its document part (IServerDocuments).
  explicit TUndoStore(TMemAPIBasic* server, QObject* parent = nullptr);
  ~TUndoStore() override;

  // A snapshot of a control's parameters (the caller owns it).
  static QBuffer* save4undo(TMemProxy* control, unsigned mask);
  // One snapshot of up to count controls, in order, up to the first null.
  static QBuffer* save4undo(TMemProxy* const* controls, int count, unsigned mask);

  // IUndoStore
  void killUndo() override;
  void killClipboard() override;
  void pushClipboard(QBuffer* buffer) override;
  bool pushUndoObject(QBuffer* snapshot, bool toUndo, bool flushRedo, bool notify) override;
  void performUndoRedo(bool undo) override;

  const QList<QBuffer*>& undoData() const { return m_undo; }
  const QList<QBuffer*>& redoData() const { return m_redo; }
  QBuffer* clipboard() const { return m_clipboard; }

  // The undo group: the control whose key and wheel edits form the present
  // step; the group timer ends it.
  QObject* undoGroup() const { return m_group; }
  void setUndoGroup(QObject* control) { m_group = control; }
  QTimer* undoGroupTimer() const { return m_groupTimer; }
  // Restarts the group timer with half the cursor flash time plus 1 ms.
  void restartUndoGroupTimer();

 public slots:
  void doUndo() { performUndoRedo(true); }
  void doRedo() { performUndoRedo(false); }
  void newUndoAction() { m_group = nullptr; }

 signals:
  void undoStackChange(bool pushed, bool notify);
  void undoStackRebuild();
  void undoStackFlushRedo();

 private:
  static QBuffer* newSnapshot();
  void killUndoNow();

  TMemAPIBasic* m_server;
  QList<QBuffer*> m_undo;
  QList<QBuffer*> m_redo;
  QBuffer* m_clipboard = nullptr;
  QPointer<QObject> m_group;
  QTimer* m_groupTimer = nullptr;
  int m_selChannelElement = -1;
  int m_selChannelParam = -1;
};
