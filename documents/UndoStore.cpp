/*
 * Turns parameter values into byte snapshots and swaps them with the server's present values. A
 * caller makes a snapshot with save4undo and hands it to pushUndoObject, which puts it on a stack.
 * performUndoRedo takes the newest from one stack, pushes the present values onto the other, then
 * writes the old ones to the server. The stacks and the clipboard own their buffers and have no
 * lock.
 */
#include "documents/UndoStore.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QStyleHints>
#include <QtDebug>

#include "server/Marshall.h"
#include "server/MemAPIBasic.h"
#include "server/MemProxy.h"
#include "server/ParamInfo.h"

TUndoStore::TUndoStore(TMemAPIBasic* server, QObject* parent) : QObject(parent), m_server(server) {
  m_groupTimer = new QTimer(this);
  m_groupTimer->setSingleShot(true);
  connect(m_groupTimer, &QTimer::timeout, this, &TUndoStore::newUndoAction);
  int kind = 0, index = 0, param = 0;
  // If the lookup fails, both members stay -1. performUndoRedo compares them only with elements of
  // 0 or more, so no channel change is then announced.
  if (m_server && vireo_lookupName(QStringLiteral("kBackupKeySelect"),
                                   QStringLiteral("kKeySelectSelCh"), kind, index, param)) {
    m_selChannelElement = m_server->translateElementIndex(kind, index);
    m_selChannelParam = param;
  }
}

TUndoStore::~TUndoStore() {
  qDeleteAll(m_undo);
  qDeleteAll(m_redo);
  delete m_clipboard;
}

// -------------------------------------------------------------- snapshots

QBuffer* TUndoStore::newSnapshot() {
  auto* b = new QBuffer;
  b->open(QIODevice::WriteOnly);
  return b;
}

QBuffer* TUndoStore::save4undo(TMemProxy* control, unsigned mask) {
  QBuffer* b = newSnapshot();
  // Without a control the result is an empty snapshot, not a null pointer.
  if (control) {
    QDataStream s(b);
    s.setVersion(6);
    control->copyParameters(s, mask);
  }
  b->close();
  return b;
}

QBuffer* TUndoStore::save4undo(TMemProxy* const* controls, int count, unsigned mask) {
  QBuffer* b = newSnapshot();
  {
    QDataStream s(b);
    s.setVersion(6);
    for (int i = 0; controls && i < count && controls[i]; ++i) controls[i]->copyParameters(s, mask);
  }
  b->close();
  return b;
}

// ------------------------------------------------------------------ stacks

bool TUndoStore::pushUndoObject(QBuffer* snapshot, bool toUndo, bool flushRedo, bool notify) {
  // Any snapshot but null belongs to the store from here on. The result is false for null and for
  // a replaced duplicate, though the duplicate's buffer is kept and still announced.
  if (!snapshot) return false;
  if (flushRedo) {
    while (!m_redo.isEmpty()) delete m_redo.takeLast();
    emit undoStackFlushRedo();
  }
  QList<QBuffer*>& target = toUndo ? m_undo : m_redo;
  bool result = true;
  if (toUndo && !m_undo.isEmpty()) {
    QBuffer* top = m_undo.takeLast();
    if (top->data() == snapshot->data()) {
      delete top;
      result = false;
    } else {
      m_undo.append(top);
    }
  }
  target.append(snapshot);
  if (toUndo) emit undoStackChange(true, notify);
  // The newest is at the end, so the 1,025th push drops the oldest, at the front.
  if (target.size() > kMaxSnapshots) {
    delete target.takeFirst();
    emit undoStackRebuild();
  }
  return result;
}

void TUndoStore::performUndoRedo(bool undo) {
  QList<QBuffer*>& source = undo ? m_undo : m_redo;
  if (source.isEmpty() || !m_server) return;
  QBuffer* taken = source.takeLast();

  // Read the records once; a record cut short ends the snapshot.
  QList<TParamInfo> records;
  {
    QBuffer reader(&taken->buffer());
    reader.open(QIODevice::ReadOnly);
    QDataStream s(&reader);
    s.setVersion(6);
    while (!s.atEnd()) {
      TParamInfoReader r(&s);
      if (s.status() != QDataStream::Ok) break;
      records << r;
    }
  }

  // The opposite snapshot: the values present now at the same addresses.
  QBuffer* opposite = newSnapshot();
  {
    QDataStream s(opposite);
    s.setVersion(6);
    for (const TParamInfo& r : records) {
      TParamInfo now = r;
      const int e = m_server->translateElementIndex(r.kind, r.element);
      // A record whose element does not translate keeps its old value, so the opposite snapshot
      // has the same records in the same order.
      now.value = e >= 0 ? m_server->getIndParam(unsigned(e), r.param, r.channel) : r.value;
      TParamInfoWriter writer(now, &s);
    }
  }
  opposite->close();
  // The redo stack must not be flushed here, as it is either the target or still holds the later
  // steps. A push to redo sends no undoStackChange, so the next line reports the shortened undo
  // stack.
  pushUndoObject(opposite, !undo, false, true);
  if (undo) emit undoStackChange(false, false);

  for (const TParamInfo& r : records) {
    const int e = m_server->translateElementIndex(r.kind, r.element);
    if (e < 0 || e >= m_server->getNumElements()) {
      qWarning("Undo: record of kind %d element %d skipped", r.kind, r.element);
      continue;
    }
    m_server->setIndParam(e, r.param, r.channel, r.value, m_server->dirtyAllFlags(), ePostSend);
    if (e == m_selChannelElement && int(r.param) == m_selChannelParam)
      m_server->emitChannelChanged();
  }
  delete taken;
}

void TUndoStore::killUndoNow() {
  while (!m_undo.isEmpty()) delete m_undo.takeLast();
  while (!m_redo.isEmpty()) delete m_redo.takeLast();
  emit undoStackRebuild();
}

void TUndoStore::killUndo() {
  if (!mainThreadRunning()) {
    // On another thread the call returns before the stacks are emptied. With this object as
    // context, Qt drops the queued call if the store is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { killUndoNow(); }, Qt::QueuedConnection);
    return;
  }
  killUndoNow();
}

// --------------------------------------------------------------- clipboard

void TUndoStore::killClipboard() {
  delete m_clipboard;
  m_clipboard = nullptr;
}

void TUndoStore::pushClipboard(QBuffer* buffer) {
  // Pushing the present buffer again must not delete it. Any other buffer becomes the store's
  // property, and null empties the clipboard.
  if (buffer == m_clipboard) return;
  delete m_clipboard;
  m_clipboard = buffer;
}

void TUndoStore::restartUndoGroupTimer() {
  int flash = 1000;
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    flash = app->styleHints()->cursorFlashTime();
  // A cursor that does not blink (0) counts as the usual second.
  if (flash <= 0) flash = 1000;
  // A flash time of 1000 gives 501 ms. Starting a running timer begins its interval anew, so the
  // group ends only after a pause of that length.
  m_groupTimer->start(flash / 2 + 1);
}
