#pragma once
// The grid popup selector: a bound button that shows the text of a
// parameter's current choice and, when pressed, opens a window with every
// choice as a small button in a grid, optionally grouped into blocks of
// rows. Choosing writes the choice's value (after a question, by the
// owner's confirmKind) or, as a channel selector, moves the window's
// hardware widget. A value mapping lets a window drop choices and renumber
// the values the remaining ones stand for.
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QStringList>
#include <QVector>
#include <functional>

#include "server/MemProxy.h"

class CHardwareWidget;
class CPopup;
class CPopupItem;

// One choice of an open popup window.
class CPopupLabel : public QPushButton {
  Q_OBJECT
 public:
  CPopupLabel(int index, QWidget* parent);
  int index() const { return m_index; }
  QSize sizeHint() const override { return maximumSize(); }
  // Builds the normal, hover and selected palettes from the current one.
  virtual void polish();
  enum EPalette { eNone = -1, eNormal = 0, eHover = 1, eSelected = 2 };
  EPalette shownPalette() const { return m_shown; }
  void pushPalette(EPalette p);
  void popPalette();
  void setSelectedPalette() { showPalette(eSelected); }
  void setNormalPalette() { showPalette(eNormal); }
  void setHoverPalette() { pushPalette(eHover); }
  const QPalette& paletteOf(EPalette p) const { return m_palettes[p < 0 ? 0 : p]; }
  // The text drawn: the choice's name (its text), or a shorter form of it
  // that its cell shows whole.
  QString drawnText() const { return m_drawn.isEmpty() ? text() : m_drawn; }
  void setDrawnText(const QString& shown) { m_drawn = shown; }

 public slots:
  void customPressed();

 signals:
  void customClose(CPopupLabel* label);

 protected:
  void enterEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void showPalette(EPalette p);
  int m_index;
  QPalette m_palettes[3];
  EPalette m_shown = eNone;
  EPalette m_previous = eNone;
  QString m_drawn;
};

// The open popup window of a CPopup.
class CPopupItem : public QLabel {
  Q_OBJECT
 public:
  CPopupItem(CPopup* owner, const QStringList& texts, QWidget* parent);
  ~CPopupItem() override;

  const QStringList& texts() const { return m_texts; }
  int selectedItem() const { return m_selected; }
  int highlightedItem() const { return m_highlighted; }
  // The grid rows: columnsCount list indices each, -1 for an empty cell.
  const QVector<QVector<int>>& gridTable() const { return m_grid; }
  // The group sizes the choices were split into.
  const QVector<int>& groups() const { return m_groups; }
  // The button of list index i, null for none.
  CPopupLabel* label(int i) const;
  int labelCount() const { return m_labels.size(); }

  int textToNo(const QString& text) const;
  int countLabels(const QString& text, int start) const;
  // Row and column of a choice (0, 0 when no row holds it).
  void findGridPos(int index, int& row, int& column) const;
  int nextLeft(int c) const;
  int nextRight(int c) const;
  int nextUp(int c) const;
  int nextDown(int c) const;
  // Highlights list index i (the previous one gets its former palette back).
  void highlight(int i);

  // The two conflict questions (see NS_PatchNames); the value is that of the
  // label's text through the owner's mapping, 0 when the text is not a choice.
  bool charInsOutPatchConfirm(QString& buffer, int channel, CPopupLabel* label,
                              TMemAPIBasic* server) const;
  bool charFxOutPatchConfirm(QString& buffer, int outputIndex, CPopupLabel* label,
                             TMemAPIBasic* server) const;
  // The value a choice text stands for.
  int chosenValue(const QString& text) const;

  // A choice was made with label: questions by the owner's confirmKind, then
  // applied or not, and the window closes.
  void choose(CPopupLabel* label);
  void applyPopupItemLabel(CPopupLabel* label);

 public slots:
  void popup();
  void customClose(CPopupLabel* label, bool apply);
  void cancelClose();
  void adjustPositionToRect();
  void setPopupParent(CPopup* owner);
  CPopup* getPopupParent() const;
  void setSelectedItem(int index) { m_selected = index; }
  void updateSelected(int index);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void initGrouping();
  void createLabel(int index, int row, int column, class QGridLayout* layout);

  QStringList m_texts;
  // Every cell's size: the owner's label size, widened to the longest choice when that does
  // not fit even condensed.
  QSize m_cellSize;
  QPointer<CPopup> m_owner;
  int m_selected = -1;
  int m_highlighted = -1;
  int m_columns = 1;
  QVector<QVector<int>> m_grid;
  QVector<int> m_groups;
  QVector<CPopupLabel*> m_labels;
};

class CPopup : public QPushButton, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QString labels READ labels WRITE setLabels)
  Q_PROPERTY(int tableId READ tableId WRITE setTableId)
  Q_PROPERTY(int columnsCount READ columnsCount WRITE setColumnsCount)
  Q_PROPERTY(QSize labelSize READ labelSize WRITE setLabelSize)
  Q_PROPERTY(int cellMargin READ cellMargin WRITE setCellMargin)
  Q_PROPERTY(int cellSpacing READ cellSpacing WRITE setCellSpacing)
  Q_PROPERTY(QColor buttonTextColor READ buttonTextColor WRITE setButtonTextColor)
  Q_PROPERTY(bool grouping READ grouping WRITE setGrouping)
  Q_PROPERTY(QString groupOverride READ groupOverride WRITE setGroupOverride)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  // Bounds of the window geometry settings (so the window's size cannot overflow).
  enum { kMaxColumns = 256, kMaxLabelSide = 1000, kMaxCellGap = 100 };

  explicit CPopup(QWidget* parent = nullptr, const char* name = nullptr);
  ~CPopup() override;

  QString labels() const { return m_labels.join(QLatin1Char(';')); }
  const QStringList& labelList() const { return m_labels; }
  int count() const { return m_labels.size(); }
  // The face the button's text is drawn in: its font, condensed when the
  // text is wider than the button, so that a choice is never cut.
  QFont drawingFont() const;
  // The text drawn: the choice's name, or without its spaces when the name
  // cannot be shown whole with its glyphs apart.
  QString drawnText() const;
  int tableId() const { return m_tableId; }
  int columnsCount() const { return m_columns; }
  QSize labelSize() const { return m_labelSize; }
  int cellMargin() const { return m_cellMargin; }
  int cellSpacing() const { return m_cellSpacing; }
  QColor buttonTextColor() const { return m_textColor; }
  bool grouping() const { return m_grouping; }
  void setGrouping(bool on) { m_grouping = on; }
  QString groupOverride() const { return m_groupOverride; }
  void setGroupOverride(const QString& text);
  const QList<quint16>& getGroupOverride() const { return m_groupSizes; }
  int groupMatchCnt() const { return m_groupMatchCnt; }
  void setgroupMatchCnt(int n) { m_groupMatchCnt = n; }
  int selection() const { return m_selection; }

  // Value of a list index: outside the list (or the mapping) index 0 counts;
  // an empty list or mapping gives 0.
  int calculateValueFromIndex(int index) const;
  // List index of a value: its first mapping entry (-1 when none), else the value.
  int indexOfValue(int value) const;
  void reMapping(int from, int to, int base);
  void mappingsDelete();
  bool hasMapping() const { return m_hasMapping; }
  const QList<int>& mapping() const { return m_mapping; }

  void setHardwareProxy(CHardwareWidget* proxy);
  CHardwareWidget* hardwareProxy() const;
  // The open popup window, null when none is open.
  CPopupItem* popupWindow() const { return m_window.data(); }
  // Loads the string table row once (see tableId).
  void createDynamicStringList();
  void enabledChange(bool disabled);

  // Set by the owning window: which port the popup stands for, and the
  // confirmation a choice needs.
  int popupIndex = 0;
  int confirmKind = 0;
  // Insert-out popups (kind 500) whose entries are numbered by their own
  // window's destination list: the source the chosen value's destination
  // holds now (0 for none) and its name. Empty: the output-patch numbering.
  std::function<int(int value, QString& name)> insertOutSource;

  // TMemProxy
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  virtual void polish() { ensurePolished(); }

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void setLabels(const QString& text);
  void setColumnsCount(int n);
  void setLabelSize(const QSize& size);
  void setCellMargin(int n);
  void setCellSpacing(int n);
  void setSelection(int index);
  void setSelectText(int value);
  void updateErasePixmapBridge(QPixmap* picture);
  void setTableId(int id) { m_tableId = id; }
  void setButtonTextColor(const QColor& colour);
  void dynamicPopup();
  void removeMenuEntry(int position);

 signals:
  void selectionChanged(int index);
  void selectionChanged(int index, CPopup* popup);
  void updateTableId(int id);
  void closePopup();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  QStringList m_labels;
  int m_tableId = 0;
  bool m_hasMapping = false;
  QList<int> m_mapping;
  int m_selection = -1;
  int m_columns = 12;
  QSize m_labelSize = QSize(37, 16);
  int m_cellMargin = 3;
  int m_cellSpacing = 1;
  QColor m_textColor = QColor(165, 207, 211);
  bool m_grouping = false;
  QString m_groupOverride;
  QList<quint16> m_groupSizes;
  int m_groupMatchCnt = 1;
  QPointer<CHardwareWidget> m_hardware;
  QPointer<CPopupItem> m_window;
  QPixmap m_cachedPicture;
};

namespace NS_Popup {
// The hardware widget of the window that holds w: the first one found in
// the nearest ancestor's subtree; null for none.
CHardwareWidget* hardwareOf(QWidget* w);
}  // namespace NS_Popup
