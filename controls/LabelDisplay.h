#pragma once
// The label beside a control: shows the control's value text or picture. It
// keeps a normal and an alternative slot; while a slider is held the
// alternative slot shows the dragged value, and the normal text returns a
// moment after the release.
#include <QLabel>
#include <QPixmap>
#include <QTextLayout>

class CLabelDisplay : public QLabel {
  Q_OBJECT
 public:
  // How long the alternative display stays after its end, in milliseconds.
  enum { kAltDisplayHoldMs = 700 };
  // Shortens the hold for tests; 0 or less restores the normal hold.
  static void setAltDisplayHoldForTesting(int ms);

  explicit CLabelDisplay(QWidget* parent = nullptr, const char* name = nullptr);
  ~CLabelDisplay() override;

  int alternativeDepth() const { return m_depth; }
  QString normalText() const { return m_text[0]; }
  QString alternativeText() const { return m_text[1]; }
  bool pictureShown() const { return m_pictureShown; }
  void fontChange(const QFont& font);
  // The font the current text is drawn with: the label's font, condensed
  // when the text is wider than the field, so that a value is never cut;
  // condensed only as far as its glyphs stay apart.
  QFont drawingFont() const;
  // The text drawn: the label's text, or a shorter form of the same value
  // (without its unit, then without the zeros ending its fraction) when the
  // text cannot be shown whole and legible in the field. A pixel is kept
  // free on each side, so that neighbouring fields never read as one.
  QString drawnText() const;
  // The widest text of the label's family (the remote strips' "RMT-1" to "RMT-16"): the label
  // sets its own text in the face that text needs, where its own fits there, so that the
  // family's labels side by side share one face. Empty: the label's text alone sets the face.
  void setWidestText(const QString& text);

 public slots:
  void altDisplayBegin();
  void altDisplayEnd();
  virtual void setText(const QString& text);
  virtual void setPixmap(const QPixmap& picture);
  virtual void setTextNoUnit(const QString& text);

 protected:
  void timerEvent(QTimerEvent* e) override;
  // Plain text is drawn from one cached line layout, to the pixel as the
  // label's own text document draws it (a label with click focus keeps one),
  // without rebuilding that document for every new value.
  void paintEvent(QPaintEvent* e) override;

 private:
  int slot() const { return m_depth > 0 ? 1 : 0; }
  void showSlot(bool force);
  // The rectangle the label's text document would fill, and its alignment.
  QRectF textRect(Qt::Alignment& align) const;
  void layOut(const QRectF& rect, Qt::Alignment align);

  int m_depth = 0;
  QString m_text[2];
  QPixmap m_picture[2];
  bool m_pictureShown = false;
  QFont* m_font = nullptr;
  // The cached layout and what it was made for.
  QTextLayout m_layout;
  qreal m_layoutWidth = -1;
  Qt::Alignment m_layoutAlign;
  QFont m_layoutFont;
  qreal m_layoutHeight = 0;
  // The last fitting and what it was made for.
  QString m_widestText;
  mutable QString m_fitText;
  mutable QFont m_fitFor;
  mutable int m_fitWidth = -1;
  mutable QFont m_fitted;
  mutable QString m_fittedText;
  void fit() const;
  // Fits the text in width pixels of ink: its face (or its family's) and its form.
  void fitIn(int width) const;
};
