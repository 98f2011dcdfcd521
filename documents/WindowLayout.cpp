/*
 * Keeps the editor window layout as bytes and turns it into open windows in two steps.
 * updateUIState or loadViaStream fills m_bytes, and saveViaStream copies it out. openEditorWindows
 * splits it into m_pending and queues openPendingEditorWindows, which checks each record and
 * passes it to the window manager. The bytes and the pending list are shared under the server's
 * recursive mutex.
 */
#include "documents/WindowLayout.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QtDebug>
#include <algorithm>
#include <mutex>

#include "server/MemAPIBasic.h"
#include "server/ShellSeam.h"
#include "documents/StreamChecks.h"

namespace {

void writeEndMarker(QDataStream& s) { s << QVariant() << QVariant() << QVariant() << QVariant(); }

// Stops at the first variant that is refused, so the array is complete only when the result is
// true.
bool readRecord(QDataStream& s, QVariant (&f)[4]) {
  for (QVariant& v : f)
    if (!NS_Utilities::readCheckedVariant(s, v)) return false;
  return true;
}

bool isEffectEditor(int id) { return (id >= 11 && id <= 20) || (id >= 30 && id <= 35); }

}  // namespace

TEditorUIState::TEditorUIState(TMemAPIBasic* server, IShellWindows* windows, QObject* parent)
    : QObject(parent), m_server(server), m_windows(windows) {}

TEditorUIState::~TEditorUIState() = default;

// The callers hold the server's mutex. With emptyLayout the bytes hold just an end marker,
// otherwise nothing at all.
void TEditorUIState::resetBuffer(bool emptyLayout) {
  m_bytes.clear();
  if (!emptyLayout) return;
  QDataStream s(&m_bytes, QIODevice::WriteOnly);
  s.setVersion(6);
  writeEndMarker(s);
}

bool TEditorUIState::initUIState() {
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  resetBuffer(true);
  return !m_bytes.isEmpty();
}

bool TEditorUIState::isEmpty() const {
  if (!m_server) return true;
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  if (m_bytes.isEmpty()) return true;
  QDataStream s(m_bytes);
  s.setVersion(6);
  QVariant first;
  s >> first;
  // A null first variant is the end marker, so a layout without windows counts as empty, as does
  // one whose first variant cannot be read.
  return s.status() != QDataStream::Ok || first.isNull();
}

QByteArray TEditorUIState::layout() const {
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  return m_bytes;
}

void TEditorUIState::setLayout(const QByteArray& bytes) {
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  m_pending.clear();
  m_bytes = bytes;
}

int TEditorUIState::pendingCount() const {
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  return m_pending.size() / kFieldsPerRecord;
}

// -------------------------------------------------------------- recording

void TEditorUIState::updateUIState() {
  if (!m_server) return;
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  m_pending.clear();
  m_bytes.clear();
  QDataStream s(&m_bytes, QIODevice::WriteOnly);
  s.setVersion(6);
  // Without a document area the loop is skipped and the layout is the end marker alone.
  if (m_windows && m_windows->hasDocumentArea())
    for (const TEditorWindowRecord& r : m_windows->editorWindowRecords())
      s << QVariant(r.id) << QVariant(r.geometry) << r.privateValue << r.argument;
  writeEndMarker(s);
}

// ------------------------------------------------------- document streams

int TEditorUIState::copyStream(QDataStream& from, QDataStream& to) {
  int copied = 0;
  while (!from.atEnd()) {
    QVariant f[4];
    // A record is read whole before any of it is written, so the target never gets part of one
    // that was refused. Two windows and the marker count as 3.
    if (!readRecord(from, f)) break;
    to << f[0] << f[1] << f[2] << f[3];
    ++copied;
    // Stopping at the marker leaves the source just behind the layout, where other data of the
    // document may follow.
    if (f[0].isNull()) break;
  }
  return copied;
}

int TEditorUIState::saveViaStream(QDataStream& stream) {
  if (!m_server) return NS_Utilities::kDocFailed;
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  m_pending.clear();
  // Bytes that were never filled would write nothing, and a reader would find no end marker.
  if (m_bytes.isEmpty()) resetBuffer(true);
  QDataStream from(m_bytes);
  from.setVersion(6);
  copyStream(from, stream);
  return stream.status() == QDataStream::Ok ? NS_Utilities::kDocSuccess : NS_Utilities::kDocFailed;
}

int TEditorUIState::loadViaStream(QDataStream& stream) {
  if (!m_server) return NS_Utilities::kDocFailed;
  std::lock_guard<std::recursive_mutex> g(m_server->mutex());
  m_pending.clear();
  m_bytes.clear();
  int copied;
  {
    QDataStream to(&m_bytes, QIODevice::WriteOnly);
    to.setVersion(6);
    copied = copyStream(stream, to);
  }
  // A layout with no readable record becomes an empty one and the load still succeeds. If a later
  // record fails, the whole records before it are kept.
  if (copied == 0) resetBuffer(true);
  return NS_Utilities::kDocSuccess;
}

// -------------------------------------------------------------- reopening

void TEditorUIState::openEditorWindows() {
  if (!m_server) return;
  {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    m_pending.clear();
    QDataStream s(m_bytes);
    s.setVersion(6);
    while (!s.atEnd()) {
      QVariant f[4];
      if (!readRecord(s, f) || f[0].isNull()) break;
      // Fields are added four at a time, so the list stays a multiple of kFieldsPerRecord, as
      // pendingCount and the opening loop expect.
      for (const QVariant& v : f) m_pending << v;
    }
  }
  // The slot is found by its name at run time, so renaming it means changing this text. If two
  // calls are queued, the first takes the whole list and the second finds it empty.
  QMetaObject::invokeMethod(this, "openPendingEditorWindows", Qt::QueuedConnection);
}

int TEditorUIState::checkedArgument(int editor, const QVariant& argument) {
  if (argument.isNull()) return -1;
  bool ok = false;
  const int value = argument.toInt(&ok);
  if (!ok) return -1;
  // Left at -1 for editors that take no argument, which makes the range test below fail for every
  // value. Editor 24 accepts 57 but turns 58 into -1; editor 5 turns even 0 into -1.
  int last = -1;
  if (isEffectEditor(editor) || editor == 23)
    last = 3;  // effect unit or layer
  else if (editor == 24)
    last = 57;  // channel of the Selected Channel window
  return value >= 0 && value <= last ? value : -1;
}

QRect TEditorUIState::checkedGeometry(const QVariant& geometry, const QRect& bounds) {
  if (geometry.userType() != QMetaType::QRect) return QRect();
  const QRect r = geometry.toRect();
  // 64-bit arithmetic, since the edges may lie so far apart that the width would overflow an int.
  const qint64 left = r.left(), top = r.top();
  qint64 width = qint64(r.right()) - left + 1, height = qint64(r.bottom()) - top + 1;
  if (width <= 0 || height <= 0) return QRect();
  // With no bounds to fit into, the rectangle keeps its place and only sides above 65,535 are
  // refused.
  if (bounds.isEmpty()) return width <= 0xFFFF && height <= 0xFFFF ? r : QRect();
  width = std::min<qint64>(width, bounds.width());
  height = std::min<qint64>(height, bounds.height());
  // The size is cut first, then the position is moved. In bounds of 1000 by 800 at 0,0, a 300 by
  // 200 window at 900,700 moves to 700,600, and one at -50 moves to 0.
  const qint64 x = std::max<qint64>(bounds.left(),
                                    std::min<qint64>(left, bounds.left() + bounds.width() - width));
  const qint64 y = std::max<qint64>(bounds.top(),
                                    std::min<qint64>(top, bounds.top() + bounds.height() - height));
  return QRect(int(x), int(y), int(width), int(height));
}

QRect TEditorUIState::screenBounds() const {
  if (m_windows && m_windows->hasDocumentArea()) {
    const QRect r = m_windows->documentAreaBounds();
    if (!r.isEmpty()) return r;
  }
  if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry();
  // A null rectangle leads checkedGeometry to its test without bounds.
  return QRect();
}

void TEditorUIState::openPendingEditorWindows() {
  if (!m_server) return;
  QList<QVariant> pending;
  {
    std::lock_guard<std::recursive_mutex> g(m_server->mutex());
    // The swap empties the shared list and lets the lock go before any window is opened. Without a
    // document area the records taken here are dropped.
    pending.swap(m_pending);
  }
  if (!m_windows || !m_windows->hasDocumentArea()) return;
  const QRect bounds = screenBounds();
  for (int i = 0; i + kFieldsPerRecord <= pending.size(); i += kFieldsPerRecord) {
    bool ok = false;
    // The identifier is stored as text: "12" opens editor 12, while "abc", "0" and "36" are
    // skipped with a warning.
    const int id = pending[i].toString().toInt(&ok, 10);
    if (!ok || id < kMinEditor || id > kMaxEditor) {
      qWarning("Saved layout: editor \"%s\" skipped", qPrintable(pending[i].toString()));
      continue;
    }
    const QRect geometry = checkedGeometry(pending[i + 1], bounds);
    const int argument = checkedArgument(id, pending[i + 3]);
    // A refused rectangle or argument does not stop the window from opening; it is passed on as a
    // null rectangle or -1.
    m_windows->open_any_editor(id, geometry, argument, pending[i + 2]);
  }
}
