#pragma once
// The value pop-up beside a knob or fader: hidden until asked, it shows the
// control's value as a strip frame or as text (bitmap font or widget font)
// while the pointer is over the control, while it is held and for a display
// time after it is released, and for a display time after each change.
#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QPoint>
#include <QVector>

#include "controls/DrawnText.h"

class CIndicator : public QFrame, public TDrawnTextSource {
  Q_OBJECT
  Q_PROPERTY(QPixmap image READ image WRITE setImage)
  Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
  Q_PROPERTY(bool ignoreFirstSet READ ignoreFirstSet WRITE setIgnoreFirstSet)
  Q_PROPERTY(QPixmap fontImage READ fontImage WRITE setFontImage)
  Q_PROPERTY(QString fontLetter READ fontLetter WRITE setFontLetter)
  Q_PROPERTY(QPoint fontOffset READ fontOffset WRITE setFontOffset)
  Q_PROPERTY(bool fontOffsetRight READ fontOffsetRight WRITE setFontOffsetRight)
  Q_PROPERTY(int displayTime READ displayTime WRITE setDisplayTime)
  Q_PROPERTY(QString valueFormat READ valueFormat WRITE setValueFormat)
  Q_PROPERTY(int valueDiv READ valueDiv WRITE setValueDiv)
  Q_PROPERTY(int valueOffset READ valueOffset WRITE setValueOffset)
 public:
  typedef bool (*TLookup)(QString& text, int value);

  explicit CIndicator(QWidget* parent = nullptr, const char* name = nullptr);
  ~CIndicator() override;

  QPixmap image() const { return m_image; }
  int nSubImages() const { return m_nSubImages; }
  bool ignoreFirstSet() const { return m_ignoreFirstSet; }
  QPixmap fontImage() const { return m_fontImage; }
  QString fontLetter() const { return m_fontLetter; }
  QPoint fontOffset() const { return m_fontOffset; }
  bool fontOffsetRight() const { return m_fontOffsetRight; }
  int displayTime() const { return m_displayTime; }
  QString valueFormat() const { return m_valueFormat; }
  int valueDiv() const { return m_valueDiv; }
  int valueOffset() const { return m_valueOffset; }
  int value() const { return m_value; }
  int pendingCount() const { return m_pending; }
  bool isArmed() const { return m_armed; }

  void setLookupFunc(TLookup fn) { m_lookup = fn; }
  void setFontBackPixmap(const QPixmap& p) { m_fontBack = p; }
  void setIgnoreFirstSet(bool on) { m_ignoreFirstSet = on; }
  void setDisplayTime(int ms) { m_displayTime = ms; }
  void setImage(const QPixmap& p);
  void setnSubImages(int n);
  void setFontImage(const QPixmap& p);
  void setFontLetter(const QString& s);
  void setFontOffset(const QPoint& p);
  void setFontOffsetRight(bool on);
  void setValueFormat(const QString& f);
  void setValueDiv(int d);
  void setValueOffset(int o);

  // The text shown for the current value (empty when a picture is shown).
  QString displayText() const;
  // The text shown for a value (empty when a picture is shown).
  QString textOf(int value) const;
  // A character of the text drawn from the bitmap font: its cell in the
  // pop-up and the row of the font strip it is copied from.
  struct TGlyphCell {
    QChar letter;
    QRect cell;
    int row;
  };
  // The characters of the text drawn from the bitmap font, as painted.
  QVector<TGlyphCell> bitmapGlyphs() const;
  // The texts drawn in a face, as painted: the value in the widget's font,
  // or each character the bitmap font lacks, centred in its cell.
  QVector<TDrawnText> drawnTexts() const override;
  // Checks a printf format for one floating conversion (and nothing else
  // taking an argument).
  static bool isOneFloatFormat(const QString& format);
  void repaintScreen();
  void repaintScreenPrimitive(QPainter& p);
  QPixmap lookupPixmapInCache() const { return QPixmap(); }
  virtual void polish() { ensurePolished(); }

 public slots:
  void setValue(int v);
  void setPosition(QPoint p);
  virtual void show();
  virtual void setGeometry(const QRect& r);
  virtual void setGeometry(int x, int y, int w, int h);
  void absDisplayBegin();
  void absDisplayEnd();
  void altDisplayBegin();
  void altDisplayEnd();

 protected:
  void timerEvent(QTimerEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // True when the text is drawn from a usable bitmap font strip.
  bool showsBitmapText() const;
  // The cell of the i-th character of a bitmap-font text.
  QRect cellOf(int i) const;
  void updateInternal();
  void startDisplayTimer();

  QPixmap m_image;
  int m_nSubImages = 1;
  QPixmap m_fontBack;
  QPixmap m_fontImage;
  // The colour of the bitmap font's lit dots (invalid: none).
  QColor m_fontInk;
  QString m_fontLetter = QStringLiteral("0123456789 .,=/*-+><");
  QPoint m_fontOffset;
  bool m_fontOffsetRight = false;
  bool m_ignoreFirstSet = false;
  int m_displayTime = 700;
  QString m_valueFormat = QStringLiteral("%0.0f");
  int m_valueDiv = 1;
  int m_valueOffset = 0;
  int m_value = 0;
  TLookup m_lookup = nullptr;
  QPoint m_origin;
  QPoint m_position;
  bool m_armed = false;
  bool m_valueSeen = false;
  bool m_absolute = false;
  bool m_alternative = false;
  int m_pending = 0;
};
