#include "windows/aux/History.h"

#include <QDataStream>
#include <QPainter>
#include <QStyledItemDelegate>
#include <cstring>

#include "documents/UndoStore.h"
#include "model/NameTable.h"
#include "server/MemAPIBasic.h"
#include "server/ParamInfo.h"
#include "shell/Fonts.h"

namespace {

// A record: channel (4), kind (1), element (2), parameter (1), value (4).
constexpr int kRecordBytes = 12;

QString withoutLeadingK(const QString& name) {
  return name.startsWith(QLatin1Char('k')) ? name.mid(1) : name;
}

// Many rows changed at once: one repaint afterwards, no signals meanwhile.
class BulkUpdate {
 public:
  explicit BulkUpdate(QListWidget* list) : m_list(list), m_block(list) {
    m_list->setUpdatesEnabled(false);
  }
  ~BulkUpdate() { m_list->setUpdatesEnabled(true); }

 private:
  QListWidget* m_list;
  QSignalBlocker m_block;
};

// The selected row is marked by a lighter ground and a frame, not the palette's highlight: its
// text keeps the row's red or blue. Each row is four pixels taller than its text, so that the
// frame stands clear of it, and its text stands a further History::kTextInset pixels in from the
// face's left edge, as a display's does from its glass.
class SelectionFrameDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 4);
  }
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem own(option);
    const bool selected = own.state & QStyle::State_Selected;
    own.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    const QRect row = own.rect;
    if (selected) p->fillRect(row, QColor(History::kSelectedGround));
    own.rect.setLeft(row.left() + History::kTextInset);
    QStyledItemDelegate::paint(p, own, index);
    if (!selected) return;
    p->save();
    p->setPen(QColor(History::kSelectedFrame));
    p->setBrush(Qt::NoBrush);
    p->drawRect(row.adjusted(0, 0, -1, -1));
    p->restore();
  }
};

// The Undo and Redo keys in the look of the windows' keys: a dark rim, a face lit from above,
// the windows' ink; sunk while held; flat and dim while there is nothing to step.
QString keyStyle() {
  const QColor raised(0x2b, 0x32, 0x3a), surface(0x1e, 0x23, 0x29), rim(0x0a, 0x0c, 0x0f);
  const QColor ink(0xc8, 0xd0, 0xd8), inkOff(0x6b, 0x74, 0x7f), edgeHi(0x44, 0x4e, 0x59);
  const auto face = [](const QColor& top, const QColor& bottom) {
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
        .arg(top.name(), bottom.name());
  };
  return QStringLiteral(
             "QPushButton { color: %1; background: %2; border: 1px solid %3;"
             " border-top-color: %4; padding: 3px 8px; }"
             "QPushButton:pressed { background: %5; border-top-color: %3; }"
             "QPushButton:disabled { color: %6; background: %7; border-top-color: %3; }")
      .arg(ink.name(), face(raised.lighter(118), raised.darker(112)), rim.name(), edgeHi.name(),
           face(surface.darker(125), surface), inkOff.name(), surface.name());
}

}  // namespace

// ------------------------------------------------------------------ row

historyListItem::historyListItem(QListWidget* list, const QString& caption, bool done)
    : QListWidgetItem(caption, list, QListWidgetItem::UserType), m_caption(caption), m_done(done) {
  setForeground(colour());
}

QColor historyListItem::colour() const { return m_done ? QColor(255, 0, 0) : QColor(0, 0, 255); }

void historyListItem::setDone(bool done) {
  m_done = done;
  setForeground(colour());
}

// ------------------------------------------------------------------ window

History::History(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  setupUi(this);
  setObjectName(QString::fromLatin1(name ? name : ""));
  // The application's face at a size in pixels, like every editor window.
  QFont face = font();
  EditorFonts::setFormSize(face, kFontPixels);
  setFont(face);
  // The rows' red and blue on a pale display face; the plain row in dark ink.
  QPalette list = historyList->palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    list.setColor(g, QPalette::Base, kListFace);
    list.setColor(g, QPalette::AlternateBase, kListFace);
    list.setColor(g, QPalette::Text,
                  g == QPalette::Disabled ? QColor(0x6b, 0x74, 0x7f) : QColor(0x1e, 0x23, 0x29));
  }
  historyList->setPalette(list);
  historyList->setItemDelegate(new SelectionFrameDelegate(historyList));
  for (QPushButton* b : {undoButton, redoButton}) b->setStyleSheet(keyStyle());
  // The face sits in a well bevelled as the console's panels are: the
  // palette's dark edge above and left, its light edge below and right.
  historyList->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  historyList->setLineWidth(2);
  connect(undoButton, &QPushButton::clicked, this, [this] { doUndo(); });
  connect(redoButton, &QPushButton::clicked, this, [this] { doRedo(); });
  // Double-click and Return both activate a row.
  connect(historyList, &QListWidget::itemActivated, this, [this] { performTo(); });
  undoButton->setEnabled(false);
  redoButton->setEnabled(false);
}

History::~History() = default;

void History::init() {
  setWindowFlags(Qt::WindowStaysOnTopHint);
  m_redoCount = 0;
}

TUndoStore* History::store() const { return m_store.data(); }

void History::setMemAPI(void* server) {
  if (m_store) disconnect(m_store, nullptr, this, nullptr);
  m_server = static_cast<TMemAPIBasic*>(server);
  m_store = m_server ? dynamic_cast<TUndoStore*>(m_server->undoStore()) : nullptr;
  m_captions.clear();
  buildList();
  if (!m_store) return;
  connect(m_store, &TUndoStore::undoStackChange, this, &History::listChange, Qt::UniqueConnection);
  connect(m_store, &TUndoStore::undoStackRebuild, this, &History::buildList, Qt::UniqueConnection);
  connect(m_store, &TUndoStore::undoStackFlushRedo, this, &History::flushRedoList,
          Qt::UniqueConnection);
  reconcile();
}

QString History::caption(const QByteArray& snapshot) {
  if (snapshot.size() < kRecordBytes) return QString();
  QByteArray copy = snapshot.left(kRecordBytes);
  QDataStream s(&copy, QIODevice::ReadOnly);
  s.setVersion(6);
  TParamInfoReader record(&s);
  if (s.status() != QDataStream::Ok || record.element < 0) return QString();
  NS_LookupUtility::element_s address;
  address.index = quint16(record.element);
  address.param = record.param;
  address.kind = record.kind;
  QString block, parameter;
  if (!NS_LookupUtility::reverselookup(address, block, parameter)) return QString();
  return QStringLiteral("Channel [%1] : ").arg(qint64(record.channel) + 1) +
         withoutLeadingK(block) + QLatin1Char(' ') + withoutLeadingK(parameter);
}

QString History::cachedCaption(const QBuffer* snapshot) {
  const QByteArray& data = snapshot->data();
  const int headSize = qMin(data.size(), kRecordBytes);
  auto it = m_captions.constFind(snapshot);
  if (it != m_captions.constEnd() && it->head.size() == headSize &&
      std::memcmp(it->head.constData(), data.constData(), size_t(headSize)) == 0)
    return it->caption;
  // Deleted snapshots leave stale entries; drop them all now and then.
  if (m_captions.size() > 4 * TUndoStore::kMaxSnapshots) m_captions.clear();
  const QString text = caption(data);
  m_captions.insert(snapshot, CachedCaption{data.left(kRecordBytes), text});
  return text;
}

historyListItem* History::appendRow(const QBuffer& snapshot, bool done) {
  // The store's buffer is read through its bytes, never reopened or closed.
  const QString text = cachedCaption(&snapshot);
  return text.isEmpty() ? nullptr : new historyListItem(historyList, text, done);
}

void History::addItem(QBuffer& snapshot, bool done) {
  if (historyListItem* item = appendRow(snapshot, done)) historyList->setCurrentItem(item);
}

void History::listChange(bool pushed, bool byRedo) {
  // A step pushed while undone rows remain (no flush) lands after them.
  const bool outOfOrder = pushed && !byRedo && m_redoCount > 0;
  if (pushed && !byRedo) {
    if (m_server && store() && !store()->undoData().isEmpty() && store()->undoData().last())
      addItem(*store()->undoData().last(), true);
  } else if (!pushed) {
    switchLists(true);
  } else {
    switchLists(false);
  }
  updateButtons();
  reconcile(outOfOrder);
}

void History::buildList() {
  if (!m_server) return;
  {
    // One pass without repaints or per-row selection; the newest row ends
    // selected, as adding each row in turn would leave it.
    BulkUpdate bulk(historyList);
    historyList->clear();
    historyList->addItem(QStringLiteral("History Start"));
    if (store()) {
      for (QBuffer* snapshot : store()->undoData())
        if (snapshot) appendRow(*snapshot, true);
    }
    historyList->setCurrentRow(historyList->count() - 1);
  }
  m_redoCount = 0;
  updateButtons();
  // Called by the store's rebuild signal: the redo part comes back here.
  if (sender() == store()) reconcile();
}

void History::doUndo() {
  if (m_server) m_server->performUndoRedo(true);
}

void History::doRedo() {
  if (m_server) m_server->performUndoRedo(false);
}

void History::updateButtons() {
  if (!m_server) return;
  undoButton->setEnabled(store() && !store()->undoData().isEmpty());
  redoButton->setEnabled(store() && !store()->redoData().isEmpty());
}

void History::flushRedoList() {
  for (int i = 0; i < m_redoCount && historyList->count() > 1; ++i)
    delete historyList->takeItem(historyList->count() - 1);
  m_redoCount = 0;
  reconcile();
}

void History::switchLists(bool toRedo) {
  const int n = historyList->count();
  const int i = toRedo ? n - m_redoCount - 1 : n - m_redoCount;
  if (i < 0 || i >= n) return;
  if (auto* row = dynamic_cast<historyListItem*>(historyList->item(i))) {
    row->setDone(!toRedo);
    m_redoCount += toRedo ? 1 : -1;
  }
  const int select = toRedo ? i - 1 : i;
  if (select >= 0 && select < n) historyList->setCurrentRow(select);
}

void History::performTo() {
  if (!m_server) return;
  int selected = -1;
  for (int row = 0; row < historyList->count(); ++row) {
    if (historyList->item(row)->isSelected()) {
      selected = row;
      break;
    }
  }
  if (selected < 0) return;
  const int d = (historyList->count() - m_redoCount - 1) - selected;
  for (int k = 0; k < d; ++k) m_server->performUndoRedo(true);
  for (int k = 0; k < -d; ++k) m_server->performUndoRedo(false);
}

// ------------------------------------------------------------------ keeping in step

void History::reconcile(bool full) {
  if (!m_server || !store()) return;
  const QList<QBuffer*>& undo = store()->undoData();
  const QList<QBuffer*>& redo = store()->redoData();
  const int n = historyList->count();
  // One row per snapshot and one blue row per redo snapshot: in step. The
  // two ways out of step (a replaced push, a rebuild during a redo) change
  // these counts; snapshots without caption fall to the full comparison.
  if (!full && n - 1 == undo.size() + redo.size() && m_redoCount == redo.size()) return;
  int row = 1;
  bool same = n >= 1;
  int blue = 0;
  auto expect = [&](QBuffer* snapshot, bool done) {
    if (!same || !snapshot) return;
    const QString text = cachedCaption(snapshot);
    if (text.isEmpty()) return;
    auto* item = row < n ? dynamic_cast<historyListItem*>(historyList->item(row)) : nullptr;
    if (!item || item->isDone() != done || item->caption() != text) same = false;
    ++row;
    if (!done) ++blue;
  };
  for (QBuffer* snapshot : undo) expect(snapshot, true);
  for (int k = redo.size() - 1; k >= 0; --k) expect(redo.at(k), false);
  if (same && row == n && blue == m_redoCount) return;
  rebuildFromStacks();
}

void History::rebuildFromStacks() {
  {
    BulkUpdate bulk(historyList);
    historyList->clear();
    historyList->addItem(QStringLiteral("History Start"));
    m_redoCount = 0;
    for (QBuffer* snapshot : store()->undoData())
      if (snapshot) appendRow(*snapshot, true);
    const int current = historyList->count() - 1;
    const QList<QBuffer*>& redo = store()->redoData();
    for (int k = redo.size() - 1; k >= 0; --k)
      if (redo.at(k) && appendRow(*redo.at(k), false)) ++m_redoCount;
    historyList->setCurrentRow(current);
  }
  updateButtons();
}
