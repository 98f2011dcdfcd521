#pragma once
// The digit display: a non-negative number as a row of digit pictures cut
// from one strip (or as text without one), redrawn by a timer at most once
// per period however often the value changes.
#include <QPixmap>
#include <QWidget>

class QTimer;

class CShowDigit : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QPixmap digitImage READ digitImage WRITE setDigitImage)
  Q_PROPERTY(int digits READ digits WRITE setDigits)
  Q_PROPERTY(int digitInterval READ digitInterval WRITE setDigitInterval)
  Q_PROPERTY(int updateInterval READ updateInterval WRITE setUpdateInterval)
  Q_PROPERTY(int value READ value WRITE setValue)
 public:
  explicit CShowDigit(QWidget* parent = nullptr, const char* name = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
  ~CShowDigit() override;
  QPixmap digitImage() const { return m_digitImage; }
  int digits() const { return m_digits; }
  int digitInterval() const { return m_digitInterval; }
  int updateInterval() const { return m_updateInterval; }
  int value() const { return m_value; }
  bool isDirty() const { return m_dirty; }
  QTimer* refreshTimer() const { return m_timer; }
  void setDigitImage(const QPixmap& p);
  void setDigits(int n);
  void setDigitInterval(int px);
  void setUpdateInterval(int ms);
  // The text drawn without a strip.
  QString text() const;
  // The x of each digit cell from the right (the first is the last digit).
  QList<int> digitPositions() const;
  void drawDigits(QPainter& p);
  virtual void polish() { ensurePolished(); }

 public slots:
  virtual void setValue(int v);
  void timerUpdate();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void refreshBackground();
  QPixmap m_digitImage;
  int m_digits = 2;
  int m_digitInterval = 1;
  int m_updateInterval = 30;
  int m_value = 0;
  bool m_dirty = false;
  QTimer* m_timer = nullptr;
};
