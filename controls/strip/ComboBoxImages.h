#pragma once
// The image combo box: its face is one frame of a strip (two frames per
// item, the odd one shown), and a click opens a pop-up list of the items
// "km/h", "m/sec" and "mph" in a dot-matrix font. Bound to nothing: the
// item lives in the control.
#include <QFont>
#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "server/MemProxy.h"

class ComboPopup : public QFrame {
  Q_OBJECT
 public:
  // The current row's text: the lit cyan of the pull-down's pressed faces, not the palette's
  // red bright text, which reads as a warning.
  static constexpr QRgb kCurrentText = 0xff5fd4ff;

  explicit ComboPopup(QWidget* parent = nullptr, int current = 0);
  ~ComboPopup() override;
  void setItemStrip(const QPixmap& strip) { m_strip = strip; }
  void popup(QWidget* owner);
  void redrawing(bool markHover);
  int current() const { return m_current; }
  void setCurrent(int c) { m_current = c; }
  int hover() const { return m_hover; }
  int count() const { return m_count; }
  QWidget* owner() const { return m_owner; }
  // Makes row current, repaints the owner, emits changed(), closes, focuses the owner.
  void select(int row);
  static QStringList itemTexts();
  // The face of the item texts, and the rectangle row's text is drawn into
  // in the list of an owner of that size.
  static QFont itemFont();
  static QRect itemRect(int row, const QSize& owner);

 signals:
  void changed();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent*) override {}
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  int rowAt(const QPoint& p) const;
  int rowHeight() const;
  void drawList(QPainter& p, bool markHover);

  QPixmap m_strip;
  QRect m_ownerRect;
  int m_count = -1;
  int m_hover = -1;
  int m_current = 0;
  int m_lastHover = -1;
  QPointer<QWidget> m_owner;
  bool m_markHover = true;
};

class CComboBoxImages : public QWidget, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QPixmap itemImage READ itemImage WRITE setItemImage)
  Q_PROPERTY(int currentItem READ currentItem WRITE setCurrentItem)
 public:
  explicit CComboBoxImages(QWidget* parent = nullptr, const char* name = nullptr);
  ~CComboBoxImages() override;
  QPixmap itemImage() const { return m_itemImage; }
  int currentItem() const { return m_current; }
  ComboPopup* popupList() const { return m_popup; }
  // The strip frame the face shows.
  int faceFrame() const { return 2 * m_current + 1; }

  void connectMemAPI() override {}
  virtual void polish() { ensurePolished(); }

 signals:
  void activated(int index);
  void changed();

 public slots:
  void process(const UINT8*, int, UInt32) override {}
  void setItemImage(const QPixmap& strip);
  void setCurrentItem(int currentItem);

 private slots:
  void selectedProc();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  QPixmap m_itemImage;
  int m_current = 0;
  ComboPopup* m_popup = nullptr;
};
