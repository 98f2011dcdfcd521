#pragma once
// The patch popup of a channel strip (input patch, direct out): a flat push
// button bound to one parameter that shows the label of the parameter's
// value and offers its entries in a list. Entries carry values; the strip
// removes entries and renumbers values after its channel changes.
//
// This is the strip's seam towards the shared choice popup of the second
// control set: it offers the operations the strip uses, with the same names,
// so the form can promote the shared popup instead once it exists. The list
// is a plain menu; the confirmation questions of the shared popup are not
// asked here.
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QStringList>
#include <functional>

#include "controls/HardwareWidget.h"
#include "server/MemProxy.h"

class QMenu;

class TStripPopup : public QPushButton, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(int columnsCount READ columnsCount WRITE setColumnsCount)
  Q_PROPERTY(QSize labelSize READ labelSize WRITE setLabelSize)
  Q_PROPERTY(int cellMargin READ cellMargin WRITE setCellMargin)
  Q_PROPERTY(int cellSpacing READ cellSpacing WRITE setCellSpacing)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
 public:
  explicit TStripPopup(QWidget* parent = nullptr, const char* name = nullptr);
  ~TStripPopup() override;

  // What happens to a choice: 1000 asks "Change Surround Mode?" (through the
  // shell's message box) before a
  // choice other than the current one is applied; 2000 hands the choice's
  // value to the hardware widget's changeChannel instead of writing it.
  // The patch kinds (100-999) are kept for the shared popup and ask nothing.
  int confirmKind = 0;
  enum { kConfirmSurroundMode = 1000, kConfirmChannel = 2000 };

  int columnsCount() const { return m_columns; }
  QSize labelSize() const { return m_labelSize; }
  int cellMargin() const { return m_cellMargin; }
  int cellSpacing() const { return m_cellSpacing; }
  QStringList labels() const { return m_labels; }
  // The value each entry carries, in list order.
  QList<int> values() const;
  QString groupOverride() const { return m_groups; }
  bool grouping() const { return m_grouping; }
  int currentIndex() const { return m_current; }

  void setColumnsCount(int n) { m_columns = n; }
  void setLabelSize(const QSize& s) { m_labelSize = s; }
  void setCellMargin(int n) { m_cellMargin = n; }
  void setCellSpacing(int n) { m_cellSpacing = n; }
  void setLabels(const QString& text);
  void setGroupOverride(const QString& text) { m_groups = text; }
  void setGrouping(bool on) { m_grouping = on; }
  // Labels from the server's string table id, loaded at the next
  // setSelection or setSelectText while the id is above 0 (then negated).
  void setTableId(int id) { m_tableId = id; }
  int tableId() const { return m_tableId; }
  void setHardwareProxy(CHardwareWidget* hardware) { m_hardware = hardware; }
  void setButtonTextColor(const QColor& colour);

  // Removes the entry carrying value v; nothing when v is not below the
  // number of entries or no entry carries it.
  void removeMenuEntry(int v);
  // Walks the entries in list order and gives those whose value lies in
  // first..last the values start, start + 1, ...; stops after the entry
  // whose value was last.
  void reMapping(int first, int last, int start);
  // The value of entry i (entry 0's for an index outside the list).
  int calculateValueFromIndex(int i) const;
  // The entry carrying value, or -1.
  int indexOfValue(int value) const;
  // Shows the entry of value without writing.
  void setSelectText(int value);

  // The open list, if any, and closing it without a choice.
  bool isListOpen() const { return !m_menu.isNull(); }
  void cancelOpenList();

  // TMemProxy
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  // Makes entry index current and writes its value (a user's choice).
  void setSelection(int index);
  // Opens the list of entries under the button.
  void openList();

 signals:
  void selectionChanged(int index);

 private:
  QStringList m_labels;
  QList<int> m_values;  // empty: every entry carries its position
  QString m_groups;
  bool m_grouping = false;
  int m_columns = 1;
  QSize m_labelSize;
  int m_cellMargin = 0;
  int m_cellSpacing = 0;
  int m_current = -1;
  bool m_inModelUpdate = false;
  int m_tableId = 0;
  QPointer<CHardwareWidget> m_hardware;
  void loadTableIfDue();
  QPointer<QMenu> m_menu;
};
