#pragma once
// The undo history window: "History Start", then one row per undo step
// (red), then the undone steps that can be redone (dimmed). Undo and Redo
// step once; activating a row undoes or redoes up to it. The list follows
// the server's undo store through its three signals. Nothing in the
// editor's menus opens it.
#include <QBuffer>
#include <QHash>
#include <QListWidgetItem>
#include <QPointer>
#include <QWidget>

#include "ui_History.h"

class TMemAPIBasic;
class TUndoStore;

// One step: its caption in red while done, in blue once undone.
class historyListItem : public QListWidgetItem {
 public:
  historyListItem(QListWidget* list, const QString& caption, bool done);
  bool isDone() const { return m_done; }
  void setDone(bool done);
  QString caption() const { return m_caption; }
  QColor colour() const;

 private:
  QString m_caption;
  bool m_done;
};

class History : public QWidget, public Ui::History {
  Q_OBJECT
 public:
  // The size of the window's font, in pixels.
  static constexpr int kFontPixels = 12;
  // The list's face, behind the red and blue rows: a pale display grey on which both read
  // (red 3.2:1, blue 6.9:1); no dark face gives the blue more than 2.4:1.
  static constexpr QRgb kListFace = 0xffe4e6e8;
  // The selected row's ground and frame: white under a dark frame, the row keeping its own
  // colour (red 4.0:1, blue 8.6:1 on the white).
  static constexpr QRgb kSelectedGround = 0xffffffff;
  static constexpr QRgb kSelectedFrame = 0xff1e2329;
  // How far each row's text stands in from the face's left edge beyond the style's own margin.
  static constexpr int kTextInset = 4;

  History(QWidget* parent = nullptr, const char* name = nullptr,
          Qt::WindowFlags flags = Qt::WindowFlags());
  ~History() override;

  void init();
  // Follows the undo store installed in the server; a second call leaves
  // the first store's signals.
  void setMemAPI(void* server);
  void postInitialize(TMemAPIBasic&) {}

  int redoCount() const { return m_redoCount; }
  // The caption of a snapshot's first record ("Channel [3] : GEQ GEQGain5");
  // empty when the snapshot is short or names nothing known.
  static QString caption(const QByteArray& snapshot);

  virtual void switchLists(bool toRedo);
  virtual void addItem(QBuffer& snapshot, bool done);

 public slots:
  virtual void listChange(bool pushed, bool byRedo);
  virtual void buildList();
  virtual void doUndo();
  virtual void doRedo();
  virtual void updateButtons();
  virtual void flushRedoList();
  virtual void performTo();

 private:
  TUndoStore* store() const;
  QString cachedCaption(const QBuffer* snapshot);
  // A row for the snapshot, not selected; null when it names nothing.
  historyListItem* appendRow(const QBuffer& snapshot, bool done);
  // Rows and stacks can disagree (an identical push replaced the newest
  // snapshot; the oldest step was dropped during a redo): then the list is
  // built again from both stacks.
  void reconcile(bool full = false);
  void rebuildFromStacks();

  TMemAPIBasic* m_server = nullptr;
  QPointer<TUndoStore> m_store;
  int m_redoCount = 0;
  // Captions by snapshot, checked against the first record's bytes.
  struct CachedCaption {
    QByteArray head;
    QString caption;
  };
  QHash<const QBuffer*, CachedCaption> m_captions;
};
