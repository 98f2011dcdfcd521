#pragma once
// The text slider: a bound slider whose whole face is its value text. The
// user changes the value by dragging vertically over the text (coarser steps
// further left), turning the wheel or pressing the arrow and page keys. A
// range divisor below 1 shows a value in samples as milliseconds and steps it
// in tenths of a millisecond at the console's sample rate.
#include <optional>

#include <QAbstractSlider>
#include <QFont>
#include <QPixmap>
#include <QString>

#include "server/MemProxy.h"
#include "shell/Fonts.h"

class CTextSlider : public QAbstractSlider, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(bool tracking READ tracking WRITE setTracking)
  Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
  Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
  Q_PROPERTY(int lineStep READ lineStep WRITE setLineStep)
  Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep)
  Q_PROPERTY(int value READ value WRITE setValue)
  Q_PROPERTY(QString valueLabel READ valueLabel WRITE setValueLabel)
  Q_PROPERTY(int rangeDiv READ rangeDiv WRITE setRangeDiv)
  Q_PROPERTY(QString formatLabel READ formatLabel WRITE setFormatLabel)
  Q_PROPERTY(int tableId READ tableId WRITE setTableId)
  Q_PROPERTY(bool useTableId READ useTableId WRITE setUseTableId)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  typedef bool (*LookupFunc)(QString&, int);
  // The format used in place of one that is not a single floating-point conversion.
  static const char* const kDefaultFormat;

  explicit CTextSlider(QWidget* parent = nullptr, const char* name = nullptr,
                       Qt::WindowFlags flags = Qt::WindowFlags());
  CTextSlider(int minValue, int maxValue, int pageStep, int value, QWidget* parent,
              const char* name = nullptr);

  bool tracking() const { return m_tracking; }
  int minValue() const { return minimum(); }
  int maxValue() const { return maximum(); }
  int lineStep() const { return singleStep(); }
  QString valueLabel() const { return m_valueLabel; }
  QString formatLabel() const { return m_formatLabel; }
  int rangeDiv() const { return m_rangeDiv; }
  int tableId() const { return m_tableId; }
  bool useTableId() const { return m_useTableId; }
  QString valueText() const { return m_text; }
  // The columns a value's ink keeps clear of each side of the field: three where the
  // widest text of the range stands whole with them, never fewer than two.
  static constexpr int kClearColumns = 3;
  static constexpr int kLeastClearColumns = 2;
  // The face the value is drawn in: the slider's font, condensed when the
  // widest text the slider can show over its range is wider than the field
  // less its clear columns, so that no value is cut and every value is drawn
  // in the one face; condensed only as far as its glyphs stay apart.
  QFont drawingFont() const;
  // The widest of the texts the slider shows over its range (by ink, in its font).
  QString widestText() const;
  // The text drawn: the value's text, or a shorter form of the same value
  // (without its unit, then without the zeros ending its fraction) when the
  // text cannot be shown whole and legible.
  QString drawnText() const;
  // The rectangle the value is drawn in, with kTextAlignment: as wide as the text's advance,
  // from the whole pixel that centres the text's ink in the slider.
  QRect textRect() const;
  static constexpr int kTextAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool isPressed() const { return m_pressed; }
  // True for a format of exactly one floating-point conversion ("%0.1f"),
  // with at most two digits of width and precision; literal "%%" allowed.
  static bool isFloatFormat(const QString& format);

  void setMinValue(int v) { setMinimum(v); }
  void setMaxValue(int v) { setMaximum(v); }
  void setLineStep(int v) { setSingleStep(v); }
  void setLookupFunc(LookupFunc f) { m_lookup = f; }
  bool valueLookup(QString& text, int value);
  void setValueBase(int value, int x, int y);
  int valueFromPoint(const QPoint& p) const;
  virtual void repaintScreen(const QRect* rect = nullptr);
  void repaintScreenPrimitive(QPainter& painter, const QRect* rect) const;
  QPixmap lookupPixmapInCache() const { return QPixmap(); }
  virtual void polish() { ensurePolished(); }
  void initWidget();
  QSize sizeHint() const override { return QSize(33, 14); }
  QSize minimumSizeHint() const override { return QSize(33, 14); }

  // TMemProxy
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues();
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void setTableId(int id) { m_tableId = id; }
  void setUseTableId(bool on) { m_useTableId = on; }
  virtual void setValue(int v);
  void addLine();
  void subtractLine();
  void addPage();
  void subtractPage();
  void setValueText(const QString& text) { m_text = text; }
  virtual void setTracking(bool on) { m_tracking = on; }
  void setValueLabel(const QString& label) { m_valueLabel = label; }
  void setFormatLabel(const QString& format);
  void setRangeDiv(int d);

 signals:
  void dialPressed();
  void dialMoved(int value);
  void dialReleased();

 protected:
  void sliderChange(SliderChange change) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void valueChange();
  void setKeptValue(int kept);
  void rebuildText(int v);
  // The text of a value, as rebuildText makes it; false without one (a table without a server).
  bool textOf(int v, QString& text) const;
  // Steps in tenths of a millisecond for a value in samples; false without a server.
  bool sampleStep(int step);
  double divisor() const;
  // The text drawn and its face, fitted to the field less its clear columns.
  EditorFonts::TFittedText fitted() const;
  EditorFonts::TFittedText fitFor(const QString& widest) const;

  QString m_text;
  LookupFunc m_lookup = nullptr;
  QString m_valueLabel = QStringLiteral("ms");
  QString m_formatLabel = QString::fromLatin1(kDefaultFormat);
  int m_rangeDiv = 10;
  int m_tableId = 5;
  bool m_useTableId = false;
  bool m_forceText = false;
  // The value being set is the one the model kept: not written again.
  bool m_settingKept = false;
  // Drag state.
  bool m_tracking = true;
  bool m_moving = false;
  bool m_pressed = false;
  int m_pressValue = 0;
  int m_pressOffset = 0;
  int m_pressX = 0;
  int m_pixelsPerStep = 2;
  // The widest text and what it was found for.
  mutable QString m_widest;
  struct TWidestFor {
    int minimum;
    int maximum;
    QString format;
    QString unit;
    double divisor;
    int tableId;
    bool lookup;
    QFont font;
    bool operator==(const TWidestFor& o) const {
      return minimum == o.minimum && maximum == o.maximum && format == o.format && unit == o.unit &&
             divisor == o.divisor && tableId == o.tableId && lookup == o.lookup && font == o.font;
    }
  };
  mutable std::optional<TWidestFor> m_widestFor;
  // The last fitted text and what it was fitted for: painting, the text rect and the drawn
  // text each ask for it, and a fit measures glyph ink.
  struct TFitFor {
    QString text;
    QString widest;
    QFont font;
    int width = -1;
  };
  mutable TFitFor m_fitFor;
  mutable EditorFonts::TFittedText m_fit;
  mutable int m_fitOffset = 0;  // where the fitted text's line starts, its ink centred
};
