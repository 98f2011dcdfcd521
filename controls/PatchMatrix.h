/*
 * Ties a scrollable grid and its two title strips into one widget, CPatchMatrix, whose drawing
 * settings sit in a CPatchCommon object that the grid's scroll area also holds a pointer to.
 * Values come in through process(), which also serves a forced reload, so a change notice and a
 * refresh take the same path. Scroll positions and cursor rows leave as signals and come back
 * through slots, which lets two matrices be connected to each other. The anchoring state is kept
 * in the widget itself, and TPatchEater watches the parent's resizes on its behalf.
 */
#pragma once
// The patch matrix control: one kind of console patching as a labelled grid
// (grid canvas in its scroll area, column and row titles in their views),
// with the designer settings as properties, the keyboard (cursor keys,
// Space/Return to toggle, Shift+Tab between the two insert matrices), the
// all-clear question, the patch library openers, linked scrolling and
// cursor rows of two matrices, and anchoring to the parent's edges.
#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include "controls/PatchCommon.h"
#include "server/MemProxy.h"

// Forward declarations are enough here because the classes are used only as pointers; code that
// calls through those pointers needs the full definitions.
class CMatrixCanvas;
class CColTitleCanvas;
class CRowTitleCanvas;
class CColTitleView;
class CRowTitleView;
class CPatchMatrix;

// The scroll area of the grid.
class CMatrixView : public QScrollArea {
  Q_OBJECT
 public:
  CMatrixView(CPatchCommon* common, QWidget* parent);
  // The title views follow the viewport: as wide (columns) and as high
  // (rows) as the part of the grid it shows.
  void viewportResizeEvent(QResizeEvent* e);

 public slots:
  // Takes both offsets of a move at once, while the two signals below carry one axis each, so a
  // listener can follow just the axis it needs.
  void contentsXYMoving(int x, int y);

 signals:
  void contentsXMoving(int x);
  void contentsYMoving(int y);

 protected:
  // In a scroll area this event belongs to the viewport, so a painter has to be opened on
  // viewport() and not on the view itself.
  void paintEvent(QPaintEvent* e) override;
  // Qt brings the viewport's events here first. Those not dealt with must go on to the base class,
  // which hands paint, resize and wheel events to their own handlers; returning true ends the
  // event's processing.
  bool viewportEvent(QEvent* e) override;

 private:
  // A plain pointer given to the constructor, so the object must live as long as the view uses it.
  CPatchCommon* m_common;
};

// Follows the parent's resizes while the control is anchored; never consumes them.
class TPatchEater : public QObject {
  Q_OBJECT
 public:
  explicit TPatchEater(CPatchMatrix* control);
  // A filter runs before the watched widget's own handler. At a resize the parent already has its
  // new size, but its resizeEvent() has not run yet.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CPatchMatrix* m_control;
};

// QWidget must stay the first base, since moc requires the QObject side to lead. The property
// names are what forms and setProperty() use, and they don't always match the accessors:
// outputPatch() is reached as "m_OutputPatch", and setProperty("outputPatch") would merely create
// a dynamic property. Renaming a setter such as setcolTitleFGColor means changing its WRITE entry
// too.
class CPatchMatrix : public QWidget, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(int rowTitlesTableId READ rowTitlesTableId WRITE setRowTitlesTableId)
  Q_PROPERTY(int colTitlesTableId READ colTitlesTableId WRITE setColTitlesTableId)
  Q_PROPERTY(int matrixTableId READ matrixTableId WRITE setMatrixTableId)
  Q_PROPERTY(QString rowTitles READ rowTitles WRITE setRowTitles)
  Q_PROPERTY(QString colTitles READ colTitles WRITE setColTitles)
  Q_PROPERTY(QPixmap ballImg READ ballImg WRITE setBallImg)
  Q_PROPERTY(ConnectDirection signalDirection READ signalDirection WRITE setSignalDirection)
  Q_PROPERTY(QColor colTitleFGColor READ colTitleFGColor WRITE setcolTitleFGColor)
  Q_PROPERTY(QColor colTitleBGColor READ colTitleBGColor WRITE setcolTitleBGColor)
  Q_PROPERTY(QColor rowTitle1FGColor READ rowTitle1FGColor WRITE setRowTitle1FGColor)
  Q_PROPERTY(QColor rowTitle1BGColor READ rowTitle1BGColor WRITE setRowTitle1BGColor)
  Q_PROPERTY(QColor rowTitle2FGColor READ rowTitle2FGColor WRITE setRowTitle2FGColor)
  Q_PROPERTY(QColor rowTitle2BGColor READ rowTitle2BGColor WRITE setRowTitle2BGColor)
  Q_PROPERTY(int cellSize READ cellSize WRITE setCellSize)
  Q_PROPERTY(int colTitleHeight READ colTitleHeight WRITE setColTitleHeight)
  Q_PROPERTY(int rowTitle1Width READ rowTitle1Width WRITE setRowTitle1Width)
  Q_PROPERTY(int rowTitle2Width READ rowTitle2Width WRITE setRowTitle2Width)
  Q_PROPERTY(ScrollBarSwMode vScrollBarSw READ vScrollBarSw WRITE setVScrollBarSw)
  Q_PROPERTY(ScrollBarSwMode hScrollBarSw READ hScrollBarSw WRITE setHScrollBarSw)
  Q_PROPERTY(bool anchor READ anchor WRITE setAnchor)
  Q_PROPERTY(int anchorMarginRight READ anchorMarginRight WRITE setAnchorMarginRight)
  Q_PROPERTY(int anchorMarginBottom READ anchorMarginBottom WRITE setAnchorMarginBottom)
  Q_PROPERTY(int m_OutputPatch READ outputPatch WRITE setOutputPatch)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  // signalDirection() casts the number held in the common settings straight to this enum, without
  // a range check, so the numeric values must stay in step with what is stored there.
  enum ConnectDirection : int { RowToCol = 0, ColToRow = 1, OneToOne = 2 };
  Q_ENUM(ConnectDirection)
  enum ScrollBarSwMode : int { Auto = 0, AlwaysOff = 1, AlwaysOn = 2 };
  // Registers the key names, so the scroll bar properties can also be set by text such as
  // "AlwaysOff".
  Q_ENUM(ScrollBarSwMode)
  // Pixel size of the titles' font.
  enum { kTitlePixelSize = 10 };

  explicit CPatchMatrix(QWidget* parent = nullptr, const char* name = nullptr);
  ~CPatchMatrix() override;

  // This accessor and those after it hand out the internal objects without giving up ownership;
  // callers must not delete them.
  CPatchCommon* common() const { return m_common; }
  CMatrixCanvas* canvas() const { return m_canvas; }
  CMatrixView* view() const { return m_view; }
  CColTitleCanvas* colTitleCanvas() const { return m_colCanvas; }
  CRowTitleCanvas* rowTitleCanvas() const { return m_rowCanvas; }
  CColTitleView* colTitleView() const { return m_colView; }
  CRowTitleView* rowTitleView() const { return m_rowView; }
  // The other insert matrix ("cPatchMatrix3" <-> "cPatchMatrix4") among the
  // parent's direct children; null for other controls or when missing.
  CPatchMatrix* partner() const;
  // The page whose being current lets the hover poll act; null when none.
  QWidget* page() const;
  bool pageIsCurrent() const;

  int rowTitlesTableId() const;
  int colTitlesTableId() const;
  int matrixTableId() const;
  QString rowTitles() const;
  QString colTitles() const;
  QPixmap ballImg() const;
  ConnectDirection signalDirection() const { return ConnectDirection(m_common->signalDirection); }
  QColor colTitleFGColor() const;
  QColor colTitleBGColor() const;
  QColor rowTitle1FGColor() const;
  QColor rowTitle1BGColor() const;
  QColor rowTitle2FGColor() const;
  QColor rowTitle2BGColor() const;
  // Read from the common settings instead of a copy in the widget, so the grid's view and this
  // property can't drift apart.
  int cellSize() const { return m_common->cellSize; }
  int colTitleHeight() const { return m_common->colTitleHeight; }
  int rowTitle1Width() const { return m_common->rowTitle1Width; }
  int rowTitle2Width() const { return m_common->rowTitle2Width; }
  ScrollBarSwMode vScrollBarSw() const;
  ScrollBarSwMode hScrollBarSw() const;
  bool anchor() const { return m_anchor; }
  int anchorMarginRight() const { return m_marginRight; }
  int anchorMarginBottom() const { return m_marginBottom; }
  int outputPatch() const { return m_outputPatch; }
  // Only stores the number; nothing is redrawn or reloaded by this call.
  void setOutputPatch(int v) { m_outputPatch = v; }

  void resizeToAncher();
  void setHorCellCount(CPatchCommon* common);
  void setVerCellCount(CPatchCommon* common);
  void layoutRowTitleArea();
  void layoutColTitleArea();
  void layoutMatrixArea();
  // Asks "Change Patch?" with the hover poll held; true for Yes.
  bool askChangePatch(bool holdTimer);

  // Designer setters, in the form's order.
  virtual void setColTitles(const QString& text);
  // The setters in this group are virtual, so a property write reaches a subclass's override. A
  // call made while this class's constructor runs still gets the version here.
  virtual void setBallImg(const QPixmap& picture);
  virtual void setSignalDirection(ConnectDirection d);
  virtual void setcolTitleFGColor(const QColor& c);
  virtual void setcolTitleBGColor(const QColor& c);
  virtual void setRowTitle1BGColor(const QColor& c);
  virtual void setRowTitle1FGColor(const QColor& c);
  virtual void setRowTitle2BGColor(const QColor& c);
  virtual void setRowTitle2FGColor(const QColor& c);
  virtual void setCellSize(int n);
  virtual void setColTitleHeight(int n);
  virtual void setRowTitle1Width(int n);
  virtual void setRowTitle2Width(int n);
  virtual void setVScrollBarSw(ScrollBarSwMode m);
  virtual void setHScrollBarSw(ScrollBarSwMode m);
  virtual void setAnchor(bool on);
  virtual void setAnchorMarginRight(int m);
  virtual void setAnchorMarginBottom(int m);

  // TMemProxy
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }

 public slots:
  // Must cope with a null data pointer, because reloadMemoryAPIValues() passes nullptr,
  // eProcessChanged and 0 to ask for a refresh.
  void process(const UINT8* data, int operation, UInt32 packed) override;
  void setNamedAddress(const QString& address) override;
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void clearPatch();
  void handlePairModeChange(int first, int second);
  void setRowTitlesTableId(int id);
  void setColTitlesTableId(int id);
  void setMatrixTableId(int id);
  void openInPatchLib();
  void openOutPatchLib();
  void setRowTitles(const QString& text);
  // Receiving end of a scroll link. With two matrices connected both ways, a value set here can
  // return from the other one, so setting an unchanged position must not signal again, or the two
  // would call each other without end.
  void setVScroll(int v);
  void setHScroll(int v);
  // Passes a position outwards only; it doesn't move this matrix.
  void vScrollForInternal(int v) { emit vScrollSignal(v); }
  void hScrollForInternal(int v) { emit hScrollSignal(v); }
  void matrixChanged(int unused, int value);
  void rowTitleChanged(int, QString) {}
  void colTitleChanged(int, int, QString) {}
  void moveVerticalCursor(int row);
  // Announces the row to listeners without moving the cursor here, which is the part of
  // moveVerticalCursor().
  void emitLineCursorMoveSignal(int row) { emit lineCursorMoveSignal(row); }
  void h_vc(int);

 signals:
  void focusOut();
  void vScrollSignal(int v);
  void hScrollSignal(int v);
  void lineCursorMoveSignal(int row);

 protected:
  // The empty body leaves the event accepted, so mouse moves stop here; QWidget's own version
  // would ignore them and let them travel up to the parent.
  void mouseMoveEvent(QMouseEvent*) override {}
  void wheelEvent(QWheelEvent* e) override;
  // Tab and Shift+Tab normally don't get this far, since QWidget first offers them to
  // focusNextPrevChild(). Keys that aren't used should go to the base handler, which lets the
  // parent see them.
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  // Qt passes false for Shift+Tab and true for Tab. Returning true says that focus has moved, and
  // false lets the key go on to keyPressEvent().
  bool focusNextPrevChild(bool next) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void fitScrollArea();
  void relayout();
  void ensureCursorVisible(int x, int y);

  // The inline getters dereference this without a check, so it must be set before a property such
  // as cellSize is read.
  CPatchCommon* m_common = nullptr;
  TPatchEater* m_eater = nullptr;
  CColTitleView* m_colView = nullptr;
  CColTitleCanvas* m_colCanvas = nullptr;
  CRowTitleView* m_rowView = nullptr;
  CRowTitleCanvas* m_rowCanvas = nullptr;
  CMatrixView* m_view = nullptr;
  CMatrixCanvas* m_canvas = nullptr;
  bool m_anchor = false;
  // The margins keep their values while anchoring is off, so they can be set before or after it is
  // switched on.
  int m_marginRight = 10;
  int m_marginBottom = 10;
  int m_outputPatch = 1;
};
