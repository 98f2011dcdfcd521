/*
 * Passes a buffer on to the undo store or deletes it when there is none, so the caller gives it up
 * either way.
 */
#include "server/ServerSeams.h"

#include <QBuffer>

void IUndoStore::pushClipboard(IUndoStore* store, QBuffer* buffer) {
  if (store)
    store->pushClipboard(buffer);
  else
    delete buffer;
}

bool IUndoStore::pushUndoObject(IUndoStore* store, QBuffer* snapshot, bool toUndo, bool flushRedo,
                                bool notify) {
  if (store) return store->pushUndoObject(snapshot, toUndo, flushRedo, notify);
  delete snapshot;
  return false;
}
