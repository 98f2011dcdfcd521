/*
 * Declares an integer slider that can be bound to a parameter and is operated as text rather than
 * as a thumb. QAbstractSlider holds the value, range and steps, and changes from the parameter
 * side arrive through process. Formatting, painting, parsing and pointer mapping are virtual
 * hooks; the two derived controls each replace some of them and share the binding, the drag state
 * and the stepping of the base. Divisor, offset, format and unit are separate fields, so the look
 * of the number can change while the stored integer stays the same.
 */
#pragma once
// The numeric edit field: a value bound to one parameter, shown as
// right-aligned text with a unit inside a display rectangle, changed by a
// vertical drag (Shift: fine), the wheel and keys, and typed in place.
// The text comes from the window's value-to-text function, the server's
// value-text table, or a printf format of (value + offset) / divisor.
// CEditPan shows L/CENTER/R positions; CEditDigit draws digit pictures and
// takes typed digits from the right.
#include <QAbstractSlider>
#include <QColor>
#include <QLineEdit>
#include <QPixmap>
#include <QRect>

#include "controls/strip/StripCommon.h"
#include "server/MemProxy.h"

class CEditSliderEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CEditSliderEdit(QWidget* parent = nullptr, const char* name = nullptr);

 protected:
  // The empty body replaces QLineEdit's handler, which would open the standard cut, copy and paste
  // menu over the field.
  void contextMenuEvent(QContextMenuEvent*) override {}
};

// QAbstractSlider has to stay the first base, because moc expects the QObject side of a multiple
// inheritance to come first. Several members here (setValue, setTracking, setPalette,
// valueChanged) share their names with non-virtual Qt members and hide them, so a call through a
// QAbstractSlider or QWidget pointer reaches the Qt version instead.
class CEditSlider : public QAbstractSlider, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(bool tracking READ tracking WRITE setTracking)
  Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
  Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
  Q_PROPERTY(int minSliderValue READ minSliderValue WRITE setMinSliderValue)
  Q_PROPERTY(int maxSliderValue READ maxSliderValue WRITE setMaxSliderValue)
  Q_PROPERTY(int lineStep READ lineStep WRITE setLineStep)
  Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep)
  Q_PROPERTY(int value READ value WRITE setValue)
  Q_PROPERTY(QString valueLabel READ valueLabel WRITE setValueLabel)
  Q_PROPERTY(int rangeDiv READ rangeDiv WRITE setRangeDiv)
  Q_PROPERTY(int rangeOffset READ rangeOffset WRITE setRangeOffset)
  Q_PROPERTY(bool rangeRepeat READ rangeRepeat WRITE setRangeRepeat)
  Q_PROPERTY(QString formatLabel READ formatLabel WRITE setFormatLabel)
  Q_PROPERTY(int tableId READ tableId WRITE setTableId)
  Q_PROPERTY(bool useTableId READ useTableId WRITE setUseTableId)
  Q_PROPERTY(QRect display READ display WRITE setDisplay)
  Q_PROPERTY(QColor paletteEditForegroundColor MEMBER m_editFg)
  Q_PROPERTY(QColor paletteEditBackgroundColor MEMBER m_editBg)
  Q_PROPERTY(QColor paletteHighlightColor MEMBER m_highlight)
  Q_PROPERTY(QColor paletteHighlightedTextColor MEMBER m_highlightedText)
  Q_PROPERTY(int maxLength MEMBER m_maxLength)
  Q_PROPERTY(bool highPrecision READ highPrecision WRITE setHighPrecision)
  Q_PROPERTY(double magnification READ magnification WRITE setMagnification)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
  Q_PROPERTY(
      QString referNamedAddressList READ referNamedAddressList WRITE setReferNamedAddressList)
 public:
  // Both hooks are plain function pointers, so a lambda that captures something cannot be
  // installed; any context has to be reachable from the function itself.
  typedef bool (*TLookup)(QString& text, int value);
  // Takes the value by reference, unlike TLookup, so the function can hand a number back as well
  // as a text.
  typedef bool (*TSetup)(QString& text, int& value);

  explicit CEditSlider(QWidget* parent = nullptr, const char* name = nullptr,
                       Qt::WindowFlags flags = Qt::WindowFlags());
  ~CEditSlider() override;

  bool tracking() const { return m_trackingOn; }
  int minValue() const { return minimum(); }
  int maxValue() const { return maximum(); }
  // Qt keeps the range ordered: a minimum above the current maximum pulls the maximum up with it,
  // and the value is clamped to the new range. setMaxValue works the same way downwards.
  void setMinValue(int v) { setMinimum(v); }
  void setMaxValue(int v) { setMaximum(v); }
  int minSliderValue() const { return m_minSlider; }
  int maxSliderValue() const { return m_maxSlider; }
  // Stored apart from the Qt range and not checked here; the pair counts only while the lower end
  // is below the upper one, see subRangeActive.
  void setMinSliderValue(int v) { m_minSlider = v; }
  void setMaxSliderValue(int v) { m_maxSlider = v; }
  int lineStep() const { return singleStep(); }
  void setLineStep(int s) { setSingleStep(s); }
  int value() const { return QAbstractSlider::value(); }
  QString valueLabel() const { return m_valueLabel; }
  int rangeDiv() const { return m_rangeDiv; }
  int rangeOffset() const { return m_rangeOffset; }
  bool rangeRepeat() const { return m_rangeRepeat; }
  QString formatLabel() const { return m_formatLabel; }
  int tableId() const { return m_tableId; }
  bool useTableId() const { return m_useTableId; }
  QRect display() const { return m_display; }
  void setDisplay(const QRect& r);
  bool highPrecision() const { return m_highPrecision; }
  double magnification() const { return m_magnification; }
  QString referNamedAddressList() const { return m_refer.text(); }
  // Returns a reference to the field, so it follows later changes and ends with the widget. Copy
  // it to keep an earlier text.
  const QString& displayText() const { return m_displayText; }
  const QString& editText() const { return m_editText; }
  bool isEditing() const { return m_editing; }
  CEditSliderEdit* lineEditor() const { return m_editor; }
  int maxLength() const { return m_maxLength; }
  void setMaxLength(int n) { m_maxLength = n; }
  void setEditColors(const QColor& fg, const QColor& bg, const QColor& hl, const QColor& hlText);
  // QWidget::setPalette is not virtual, so this version runs only for calls made through
  // CEditSlider or a class derived from it.
  virtual void setPalette(const QPalette& palette);

  void setLookupFunc(TLookup fn);
  void setSetupFunc(TSetup fn) { m_setup = fn; }
  bool valueLookup(QString& text, int value);
  bool valueSetup(QString& text, int& value);
  // The text is passed by non-const reference, so callers that still need the original string
  // should pass a copy.
  static bool isNumeric(QString& text);
  void setValueBase(int value, int x, int y);
  QSize sizeHint() const override { return minimumSizeHint(); }
  // sizeHint returns this same size, so a layout gets 33 by 14 pixels as both the preferred and
  // the smallest size.
  QSize minimumSizeHint() const override { return QSize(33, 14); }

  // TMemProxy
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }

  virtual void valueFormat(int& v);
  virtual void valuePaint(QPainter& p);
  virtual int valueParse(QString& text);
  virtual int valueFromPoint(const QPoint& p, int mode);
  virtual void repaintScreen(QPainter& p, const QRect* r);
  // Forces pending style work to happen now. Properties set from a style sheet, such as the
  // palette colors, are not applied until a widget has been polished.
  virtual void polish() { ensurePolished(); }
  virtual void drawEditor(QPainter& p);
  // The rectangle the text is drawn in.
  QRect textRect() const;
  // The face the value is drawn in: the slider's font, condensed when the
  // value is too wide for the text rectangle.
  QFont drawingFont() const;

 signals:
  // Redeclares the signal of the base class. A connection made with &CEditSlider::valueChanged
  // follows this one, while &QAbstractSlider::valueChanged follows the one Qt emits.
  void valueChanged(int);
  void dialPressed();
  void dialMoved(int);
  void dialReleased();
  void reset2Defaults();

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  // Passes a null data pointer, so process has to cope with null when the operation is
  // eProcessChanged.
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void setReferNamedAddressList(const QString& list);
  // Just stores the id, with no formatting or repaint here; text that has already been made stays
  // until the value is formatted again. The same goes for setUseTableId.
  void setTableId(int id) { m_tableId = id; }
  void setUseTableId(bool on) { m_useTableId = on; }
  void editLostFocus();
  void editReturnPressed();
  virtual void setValue(int v);
  void addLine();
  void subtractLine();
  void addPage();
  void subtractPage();
  void setValueText(const QString& text);
  // Sets this class's own flag and leaves the tracking flag of QAbstractSlider as it is, so
  // hasTracking() does not report this setting.
  virtual void setTracking(bool on) { m_trackingOn = on; }
  void setValueLabel(const QString& label);
  void setFormatLabel(const QString& format);
  void setRangeDiv(int d);
  void setRangeOffset(int o);
  void setRangeRepeat(bool on) { m_rangeRepeat = on; }
  void setHighPrecision(bool on) { m_highPrecision = on; }
  void setMagnification(double m) { m_magnification = m; }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

  // The value change handling: write (when bound and allowed), format,
  // repaint, emit.
  void valueChange();
  // Asks for a repaint only once m_shown is set. It starts out false, so changes made while the
  // control is being set up queue no paint.
  void repaintShown() {
    if (m_shown) update();
  }
  void endEditing(bool commit);
  // The divisor of the value text: rangeDiv, else the sample rate in kHz, else 1.
  double divisor() const;
  void step(int delta, bool page);
  // Strict comparison: equal ends count as no sub range. The defaults 0 and -1 give 0 < -1, which
  // is false, so the sub range is off until both ends are set sensibly.
  bool subRangeActive() const { return m_minSlider < m_maxSlider; }

  // State of one drag, kept outside the widget's own fields and reached through m_drag, which
  // starts null. Code that uses it has to run after it has been allocated.
  struct TDrag {
    bool tracking = true;
    bool moving = false;
    bool pressed = false;
    bool fromPoint = false;
    int pressValue = 0;
    int pressOffset = 0;
    int pressX = 0;
    int fineAnchor = 0;
    int pixelsPerStep = 2;
    QPoint lastPosition;
  };
  TDrag* m_drag = nullptr;
  TLookup m_lookup = nullptr;
  TSetup m_setup = nullptr;
  int m_tableId = 5;
  bool m_useTableId = false;
  // A default QRect is empty, so there is no display area until one is assigned.
  QRect m_display;
  // These start as invalid colors, which QColor::isValid can tell from a chosen one. The MEMBER
  // properties write the fields directly, so no setter runs and no repaint follows when a style
  // sheet sets them.
  QColor m_editFg, m_editBg, m_highlight, m_highlightedText;
  // The same limit a new QLineEdit has, so by default typing is not cut any shorter than Qt would
  // cut it.
  int m_maxLength = 32767;
  CEditSliderEdit* m_editor = nullptr;
  QString m_displayText;
  QString m_editText;
  NS_Strip::TReferList m_refer;
  QString m_valueLabel = QStringLiteral("ms");
  // With the defaults, a value of 125 becomes (125 + 0) / 10 = 12.5 and prints as 12.5. The
  // argument is a double, so a replacement format needs a floating point conversion and not %d.
  QString m_formatLabel = QStringLiteral("%0.1f");
  int m_minSlider = 0;
  int m_maxSlider = -1;
  int m_rangeDiv = 10;
  int m_rangeOffset = 0;
  double m_magnification = 0.25;
  bool m_rangeRepeat = false;
  bool m_highPrecision = true;
  bool m_trackingOn = true;
  bool m_shown = false;
  bool m_editing = false;
  bool m_hasLineEditor = true;
};

// Replaces formatting, painting and parsing together, because typed text has to be understood in
// the same form as it is shown; drag, wheel and stepping come from the base. The labels can change
// at run time, so neither direction may assume the default words.
class CEditPan : public CEditSlider {
  Q_OBJECT
  Q_PROPERTY(QPixmap centerImage READ centerImage WRITE setCenterImage)
  Q_PROPERTY(QString centerLabel MEMBER m_centerLabel)
  Q_PROPERTY(QString negativeLabel MEMBER m_negativeLabel)
  Q_PROPERTY(QString positiveLabel MEMBER m_positiveLabel)
 public:
  explicit CEditPan(QWidget* parent = nullptr, const char* name = nullptr,
                    Qt::WindowFlags flags = Qt::WindowFlags());
  QPixmap centerImage() const { return m_centerImage; }
  void setCenterImage(const QPixmap& p);
  // Only stored: a text formatted earlier keeps the old label until the value is formatted again.
  void setNegativeLabel(const QString& s) { m_negativeLabel = s; }
  void setPositiveLabel(const QString& s) { m_positiveLabel = s; }
  void setCenterLabel(const QString& s) { m_centerLabel = s; }
  void valueFormat(int& v) override;
  void valuePaint(QPainter& p) override;
  int valueParse(QString& text) override;

 private:
  QPixmap m_centerImage;
  QString m_centerLabel = QStringLiteral("CENTER");
  QString m_negativeLabel = QStringLiteral("L");
  QString m_positiveLabel = QStringLiteral("R");
};

// Replaces the text look with pictures, and with it the editor drawing, the pointer mapping and
// the key and focus-out handling. Parsing is left to the base class.
class CEditDigit : public CEditSlider {
  Q_OBJECT
  Q_PROPERTY(QPixmap digitImage READ digitImage WRITE setDigitImage)
  Q_PROPERTY(int digits READ digits WRITE setDigits)
  Q_PROPERTY(int digitInterval READ digitInterval WRITE setDigitInterval)
 public:
  explicit CEditDigit(QWidget* parent = nullptr, const char* name = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
  ~CEditDigit() override;
  QPixmap digitImage() const { return m_digitImage; }
  int digits() const { return m_digits; }
  int digitInterval() const { return m_digitInterval; }
  void setDigitImage(const QPixmap& p);
  void setDigits(int n);
  void setDigitInterval(int px);
  // The number the digit pictures show: value + offset clamped to 0 .. 10^digits - 1.
  qint64 shownNumber() const;
  bool entryStarted() const { return m_entryStarted; }
  void valueFormat(int& v) override;
  void valuePaint(QPainter& p) override;
  int valueFromPoint(const QPoint& p, int mode) override;
  void drawEditor(QPainter& p) override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void beginEntry();
  void commitEntry();
  QPixmap m_digitImage;
  // With 2 digits the shown number runs from 0 to 99: a value plus offset of 120 shows 99, and -5
  // shows 0. shownNumber works in 64 bits because ten digits already go past the range of int.
  int m_digits = 2;
  int m_digitInterval = 1;
  int m_typed = 0;
  int m_entryStartValue = 0;
  bool m_entryStarted = false;
};
