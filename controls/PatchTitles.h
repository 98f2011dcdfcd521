#pragma once
// The titles of a patch matrix: above the grid the column titles (group
// labels, item numbers or L/R, names written upwards), left of it the row
// titles (label with number or suffix, and the name). Names are read from
// console parameters and follow them; a row name is edited in place in a
// small frameless dialog and written back.
#include <QColor>
#include <QDialog>
#include <QVector>
#include <QWidget>

class QTimer;

#include "controls/DrawnText.h"
#include "controls/PatchCommon.h"
#include "server/MemProxy.h"

class CNameEditor;

// The frameless editor of one row name.
class CPopUpTitleDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CPopUpTitleDlg(QWidget* parent);
  ~CPopUpTitleDlg() override;
  CNameEditor* editor() const { return m_editor; }

 public slots:
  void fixEditedTitle_bridge() { emit titleFixed(); }
  void abortEditedTitle_bridge() { emit titleAborted(); }

 signals:
  void titleFixed();
  void titleAborted();

 private:
  CNameEditor* m_editor;
};

// What both title canvases share: the title groups, the names and their observers.
class CTitleCanvasBase : public QWidget, public TMemProxy {
  Q_OBJECT
 public:
  CTitleCanvasBase(CPatchCommon* common, QWidget* parent, const char* name);
  ~CTitleCanvasBase() override;

  CPatchCommon* common() const { return m_common; }
  const QVector<NS_PatchLayout::TTitleGroup>& groups() const { return m_groups; }
  int itemCount() const { return NS_PatchLayout::itemCount(m_groups); }
  int tableId() const { return m_tableId; }
  QString titles() const { return m_titles; }
  CPopUpTitleDlg* titleDialog() const { return m_dialog; }
  int editIndex() const { return m_edit; }
  int paintCount() const { return m_paints; }
  bool keysRegistered() const { return m_registered; }

  // Name of item i; the format text of a nameless column group when asked.
  QString readTitle(unsigned item, bool useFormat) const;
  // The console channel whose name item i shows (-1 for an item without a
  // name; a stereo pair's two items share one name).
  int nameChannel(unsigned item) const;
  void writeTitle(unsigned item, const QString& text);
  // The item number text of a group's item j (pair order when the group asks).
  int itemNumber(const NS_PatchLayout::TTitleGroup& group, int j) const;
  // Moves the highlight from old to new (-1 = none).
  void reDrawTitle(int oldIndex, int newIndex);
  // The highlight colour of an area background.
  static QColor highlightOf(const QColor& background);

  void connectMemAPI() override;
  void disconnectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  virtual void fixEditedTitle() = 0;
  virtual void cancelEditedTitle() = 0;

 protected:
  void setTableIdBase(int id);
  void setTitlesBase(const QString& text);
  void paintEvent(QPaintEvent* e) override;
  // The part of the canvas its view shows, in the canvas's coordinates.
  QRect visibleRect() const;
  virtual void paintTitles(QPainter& painter, const QRect& visible) = 0;
  virtual void applyTitles(const QString& text) = 0;
  void walkKeys(bool registering);

  CPatchCommon* m_common;
  QVector<NS_PatchLayout::TTitleGroup> m_groups;
  CPopUpTitleDlg* m_dialog;
  int m_edit = -1;
  int m_tableId = 0;
  QString m_titles;
  int m_paints = 0;
  bool m_registered = false;
  QTimer* m_repaint;
};

class CColTitleCanvas : public CTitleCanvasBase, public TDrawnTextSource {
  Q_OBJECT
 public:
  CColTitleCanvas(CPatchCommon* common, QWidget* parent, const char* name);
  void setColTitlesTableId(int id) { setTableIdBase(id); }
  void setColTitles(const QString& text) { setTitlesBase(text); }
  QString GetColTitle(unsigned item) const { return readTitle(item, true); }
  void SetColTitle(unsigned item, const QString& text) { writeTitle(item, text); }
  void reverseTitle(QPainter& painter, int column);
  void openTitleDialog() {}
  QColor textColor() const { return m_text; }
  QColor backgroundColor() const { return m_background; }
  void setTextColor(const QColor& c);
  void setBackgroundColor(const QColor& c);
  // Group labels, item numbers and names (written upwards), as painted.
  QVector<TDrawnText> drawnTexts() const override;

 public slots:
  void sltHorScroll(int value);
  void fixEditedTitle() override;
  void cancelEditedTitle() override;

 signals:
  void mousePress();

 protected:
  void paintTitles(QPainter& painter, const QRect& visible) override;
  void applyTitles(const QString& text) override { setColTitles(text); }

 private:
  // Item i, the j-th of group g; the label of the group of items first to last.
  TDrawnText numberText(const NS_PatchLayout::TTitleGroup& g, int j, int i) const;
  TDrawnText groupText(const NS_PatchLayout::TTitleGroup& g, int first, int last) const;
  TDrawnText nameText(int column) const;

  QColor m_text = QColor(0xDE, 0xDF, 0xDE);
  QColor m_background = QColor(0x39, 0x38, 0x39);
};

class CRowTitleCanvas : public CTitleCanvasBase, public TDrawnTextSource {
  Q_OBJECT
 public:
  CRowTitleCanvas(CPatchCommon* common, QWidget* parent, const char* name);
  void setRowTitlesTableId(int id) { setTableIdBase(id); }
  void setRowTitles(const QString& text) { setTitlesBase(text); }
  QString GetRowTitle(unsigned item) const { return readTitle(item, false); }
  void SetRowTitle(unsigned item, const QString& text) { writeTitle(item, text); }
  QString labelText(int row) const;
  void reverseTitle(QPainter& painter, int row);
  // Opens the name editor over the row under the pointer (global position).
  void openTitleDialog(const QPoint& globalPos);
  QColor color(int which) const { return m_colors[which]; }
  // 0 label text, 1 label background, 2 name text, 3 name background.
  void setColor(int which, const QColor& c);
  // Each row's label and name, as painted.
  QVector<TDrawnText> drawnTexts() const override;

 public slots:
  void sltVerScroll(int value);
  void fixEditedTitle() override;
  void cancelEditedTitle() override;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void paintTitles(QPainter& painter, const QRect& visible) override;
  void applyTitles(const QString& text) override { setRowTitles(text); }

 private:
  // Row i, the j-th of group g.
  TDrawnText labelTextOf(const NS_PatchLayout::TTitleGroup& g, int j, int i) const;
  TDrawnText nameTextOf(int i) const;

  QColor m_colors[4] = {QColor(0xC6, 0x82, 0x00), QColor(0x18, 0x1C, 0x21),
                        QColor(0xA5, 0xD3, 0xDE), QColor(0x31, 0x30, 0x73)};
};

// The clipping views that hold the title canvases.
class CColTitleView : public QWidget {
  Q_OBJECT
 public:
  explicit CColTitleView(QWidget* parent);
};

class CRowTitleView : public QWidget {
  Q_OBJECT
 public:
  explicit CRowTitleView(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
};
