#pragma once
// CLibraryList shows the entries of one library kind as rows and carries out
// the user's library operations on them through its operator: the console
// list works on the console memory, the file list on the library store's
// current disk (and is the document of one library file). Rows hold nothing:
// number, title, marks and links are read from the operator when painted.
//
// Drag and drop: the Qt handlers are thin; the logic takes the source list,
// the position and the modifiers (injectable) so that it runs offscreen.
#include <QListWidget>
#include <QListWidgetItem>
#include <QPixmap>
#include <QPointer>
#include <QSemaphore>
#include <QVector>
#include <functional>
#include <memory>

#include "controls/DrawnText.h"
#include "server/DocuSaveLoad.h"

class CLibOperatorBasic;
class CLibTitleEdit;
class CLibraryList;
class CPopup;
class LibraryDiskData;
class TMemAPIBasic;
class ILibraryHost;

class CLibListItem : public QListWidgetItem {
 public:
  CLibListItem(CLibraryList* list, const QString& text);
  // The entry's title from the list's operator (empty without one).
  virtual QString text() const;
  // Keeps the text and stores it as the entry's title.
  virtual void setText(const QString& text);
  void putText(const QString& t) { setText(t); }
  virtual int width(const QListWidget* list) const;
  virtual int height(const QListWidget* list) const;
  // Draws the row in visible slot `slot`.
  void paint(class QPainter* painter, int slot);
  // The row's texts in visible slot `slot`, in the viewport's coordinates:
  // number, title, then the patch links when shown.
  QVector<TDrawnText> drawnTexts(int slot) const;
  CLibraryList* owner() const { return m_owner; }

 private:
  CLibraryList* m_owner;
  QString m_text;
};

class CLibraryList : public QListWidget,
                     public NS_Utilities::TDocuSaveLoad,
                     public TDrawnTextSource {
  Q_OBJECT
  Q_PROPERTY(int rowNumber READ rowNumber WRITE setRowNumber)
  Q_PROPERTY(int indexWidth READ indexWidth WRITE setIndexWidth)
  Q_PROPERTY(QPixmap triMarkImg READ triMarkImg WRITE setTriMarkImg)
  Q_PROPERTY(QPixmap crossMarkImg READ crossMarkImg WRITE setCrossMarkImg)
  Q_PROPERTY(int indexOrigin READ indexOrigin WRITE setIndexOrigin)
 public:
  enum { kNumMessages = 13, kNoMessage = -1 };
  // The 13 messages of the list.
  static const char* const libErrMessage[kNumMessages];
  // Interval of the drop-marker and autoscroll timer.
  static constexpr int kTimerMs = 50;

  explicit CLibraryList(QWidget* parent = nullptr, const char* name = nullptr);
  ~CLibraryList() override;

  // ---- configuration ----
  int rowNumber() const { return m_rowNumber; }
  int indexWidth() const { return m_indexWidth; }
  QPixmap triMarkImg() const { return m_triMark; }
  QPixmap crossMarkImg() const { return m_crossMark; }
  int indexOrigin() const { return m_indexOrigin; }
  virtual void setRowNumber(int n);
  virtual void setIndexWidth(int w);
  virtual void setTriMarkImg(const QPixmap& p);
  virtual void setCrossMarkImg(const QPixmap& p);
  virtual void setIndexOrigin(int o);

  void setLibTitles(int kind);
  int libraryKind() const { return m_kind; }
  bool internalMode() const { return m_internal; }
  bool patchLinkShow() const { return m_patchLinkShow; }
  void setServer(TMemAPIBasic* server);
  TMemAPIBasic* server() const { return m_server; }
  void setFileData(LibraryDiskData* store);
  LibraryDiskData* fileData() const { return m_store; }
  void setPartner(CLibraryList* p) { m_partner = p; }
  CLibraryList* partner() const { return m_partner.data(); }
  CLibOperatorBasic* libOperator() const { return m_operator.get(); }
  void setLibFilePtr(QVector<int>&) {}
  void updateItemByIndex(int) {}
  CLibTitleEdit* titleEditor() const { return m_titleEdit; }
  CPopup* patchPopup() const { return m_popup; }
  bool popupColumnIsInput() const { return m_popupInput; }
  QListWidgetItem* clickedItem() const { return m_clicked; }
  // Row height: the font's line height + 2.
  int rowHeight() const;
  // The texts of the rows shown whole, as painted.
  QVector<TDrawnText> drawnTexts() const override;
  // The row under a viewport position, -1 for none (matches the painting).
  int rowAtViewport(const QPoint& p) const;
  // Injectable keyboard modifier source (default: the modifiers held now).
  void setModifierSource(std::function<Qt::KeyboardModifiers()> source);
  Qt::KeyboardModifiers modifiers() const;
  // The busy guard (one permit); held while an operation runs.
  QSemaphore& busyGuard() { return m_busy; }

  // ---- operations the window calls ----
  void lib_Store(unsigned mask);
  void lib_Recall(int row, unsigned mask);
  void lib_Clear();
  void lib_SetProtect(bool on);
  void lib_Undo();
  bool getProtectState();
  bool allOverwritableLibrary();
  bool containsProtectedLibrary();
  bool containsReadOnlyLibrary();
  bool containsReadableLibrary();
  int numSelected() const;
  bool ensureSingleSelect();
  bool isContinuouslySelected() const;
  bool isSwapMode() const { return m_swapMode; }

  // ---- per row (nothing, false, 0 or "" for a row outside the list) ----
  bool lib_HasValidData(int row);
  bool lib_IsReadOnly(int row);
  bool lib_GetProtect(int row);
  QString lib_GetTitle(int row);
  int lib_SetTitle(int row, const QString& title);
  int lib_Clear(int row);
  int lib_SetProtect(int row, bool on);
  int lib_Store(int row, unsigned mask);
  QString getTitle(QListWidgetItem* item);
  void setTitle(QListWidgetItem* item, const QString& title);
  int getItemType(QListWidgetItem* item);
  int getPatchLinkIn(QListWidgetItem* item);
  int getPatchLinkOut(QListWidgetItem* item);
  void setPatchLinkIn(QListWidgetItem* item, int value);
  void setPatchLinkOut(QListWidgetItem* item, int value);
  bool isEnableChange(QListWidgetItem* item);
  bool isTitleEdited(QListWidgetItem* item);

  // ---- messages ----
  // Message index of a status (kNoMessage for none).
  static int translateErrCode(int status, bool store);
  // Index of the refusal of a recall or store on the current target; kNoMessage when it may go.
  int checkRecallStoreTarget();
  void showLibErrMessage(int index);
  // Appends the rows selected in list, ascending.
  static void selectedIndices(const CLibraryList* list, QVector<int>& out);

  // ---- title editing ----
  void enterTitleEdit(QListWidgetItem* item);
  void focusOut(QListWidgetItem* item);

  // ---- drag and drop (logic behind the Qt handlers) ----
  static bool dragging() { return s_dragging; }
  static void setDragging(bool on) { s_dragging = on; }
  // The list accepts a drag from source at pos (list coordinates).
  bool acceptsDragFrom(const QWidget* source, const QPoint& pos) const;
  bool dragEnterFrom(QWidget* source, const QPoint& pos);
  bool dragMoveFrom(QWidget* source, const QPoint& pos);
  void dragLeave();
  // The drop from source at pos (viewport coordinates).
  void dropFrom(QWidget* source, const QPoint& pos);
  // One tick of the drop-marker and autoscroll timer with the cursor at
  // pos (list coordinates).
  void timerTick(const QPoint& pos);
  void eraseInsMark();
  bool markerShown() const { return m_markerShown; }
  bool insertMode() const { return m_insertMode; }
  int dropIndex() const { return m_dropIndex; }
  bool pressPending() const { return m_pressPending; }
  // Starting a drag: raises the server's open-dialog counter, runs the drag
  // (the hook, else a QDrag), lowers it.
  void startLibraryDrag();
  void setDragRunner(std::function<void(CLibraryList*)> runner) {
    m_dragRunner = std::move(runner);
  }

  // ---- document of a library file ----
  QString moduleName() const override { return QStringLiteral("Tamarin"); }
  bool newSession() override { return true; }
  void eraseCurrentDocument() override;
  QString hostAppName() const override { return QStringLiteral("Korvane Orrery"); }
  int saveViaStream(QDataStream& stream, int format) override;
  int loadViaStream(QDataStream& stream, int format) override;
  int checkViaStream(QDataStream& stream, int format) override;
  // The largest file of the current disk's kind.
  NS_Utilities::TFileLimit fileLimit(int format) override;
  // The current disk's library kind.
  int fileKindOf(int format) override;
  void reportOtherKind(QWidget* parent, int captionIndex, const QString& path, int fileKind,
                       int format) override;
  // The refusal of a file of another kind: the kind of file it is
  // (server/FileKinds.h), the library kind the list holds, and where the
  // file opens.
  static QString differentKindText(int fileKind, int kind);
  void updateDocumentStatus(const QString& name) override;
  bool documentSaved() const override;
  IShellDialogs* shellDialogs() const override;
  // File extension of a library kind ("." alone for none).
  static QString extensionOf(int kind);
  void openBtnClick();
  void saveBtnClick();
  void saveasBtnClick();
  void closeBtnClick();
  bool checkForFileAbort(bool insist);
  void thisWindowClose();

  ILibraryHost* host() const;
  // The message and question box title: the host server's component name,
  // else the top-level window's title.
  QString boxTitle() const;

 public slots:
  void editCREnter();
  void editFocusOut();
  void patchSelected(int value);
  void closedPatchPopup();
  void setPatchLinkShow(bool on) { m_patchLinkShow = on; }
  void setInternalMode(bool on) { m_internal = on; }
  void redrawLibrary(int row);
  void updateSelection(int row, int count);
  void dirtyDocument(int);

 signals:
  void getFocus(bool on);
  void titleChange(QString name);
  void protectChanged();

 protected:
  bool event(QEvent* e) override;
  void timerEvent(QTimerEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  friend class CLibListItem;
  void tabChanged();
  void resizeTitleEdit();
  void dropInsert();
  void dropSwapCopy(CLibraryList* source, int target);
  bool validRow(int row) const { return row >= 0 && row < count(); }
  int entryState(int row);
  void updateItemSizes();
  int question(const QString& text);

  int m_kind = 0;
  bool m_internal = true;
  std::unique_ptr<CLibOperatorBasic> m_operator;
  TMemAPIBasic* m_server = nullptr;
  LibraryDiskData* m_store = nullptr;
  QPointer<CLibraryList> m_partner;
  int m_rowNumber = 0;
  int m_indexWidth = 20;
  int m_indexOrigin = 1;
  bool m_patchLinkShow = false;
  QPixmap m_triMark, m_crossMark;
  CLibTitleEdit* m_titleEdit = nullptr;
  CPopup* m_popup = nullptr;
  bool m_popupInput = true;
  QListWidgetItem* m_clicked = nullptr;
  QListWidgetItem* m_previousSelected = nullptr;
  QSemaphore m_busy{1};
  std::function<Qt::KeyboardModifiers()> m_modifierSource;
  std::function<void(CLibraryList*)> m_dragRunner;

  // Drag and drop.
  bool m_pressPending = false;
  QPoint m_pressPos;
  bool m_ownDrop = false;
  bool m_swapMode = false;
  bool m_insertMode = false;
  int m_dropIndex = -1;
  bool m_markerShown = false;
  bool m_prevInsertMode = false;
  int m_prevDropIndex = -1;
  int m_timerId = 0;
  static bool s_dragging;
};
