#pragma once
// A frame that draws either a background picture or a filled rounded
// rectangle; designer forms use it as the background panel of a window or
// a group of controls and set picture, colour and roundness as properties.
#include <QColor>
#include <QFrame>
#include <QPixmap>

class CFrame : public QFrame {
  Q_OBJECT
  Q_PROPERTY(QPixmap pixmap READ paletteBackgroundPixmap WRITE setPaletteBackgroundPixmap)
  Q_PROPERTY(QColor insideColor READ insideColor WRITE setinsideColor)
  Q_PROPERTY(unsigned int xRnd READ xRnd WRITE setxRnd)
  Q_PROPERTY(unsigned int yRnd READ yRnd WRITE setyRnd)
 public:
  explicit CFrame(QWidget* parent = nullptr);
  ~CFrame() override;

  const QPixmap& paletteBackgroundPixmap() const { return m_pixmap; }
  const QColor& insideColor() const { return m_insideColor; }
  unsigned int xRnd() const { return m_xRnd; }
  unsigned int yRnd() const { return m_yRnd; }

 public slots:
  void setPaletteBackgroundPixmap(const QPixmap& pixmap);
  void setinsideColor(const QColor& color);
  // Roundness in percent of half the side, 0-99; 100 or more is ignored.
  void setxRnd(unsigned int rndVal);
  void setyRnd(unsigned int rndVal);
  void setShown(bool shown) { setHidden(!shown); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap m_pixmap;
  unsigned int m_xRnd = 25;
  unsigned int m_yRnd = 25;
  QColor m_insideColor;
};

// Palette helpers of the designer forms.
namespace widgetUtl {
// The brush of w's background role in every colour group becomes a solid c.
void setPaletteBackgroundColor(QWidget& w, const QColor& c);
// The same for w's foreground (text) role.
void setPaletteForegroundColor(QWidget& w, const QColor& c);
// A non-null picture becomes the brush of w's background role in every
// colour group (w then fills its background); a null one keeps the palette.
void setPaletteBackgroundPixmap(QWidget& w, const QPixmap& p);
}  // namespace widgetUtl
