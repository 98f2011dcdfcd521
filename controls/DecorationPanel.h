#pragma once
// Passive containers that give windows their painted frame:
// CDecorationPanel, the window background with a textured header and footer
// strip, a main area and a right-hand column with switch slots, which can keep
// itself stretched over its parent; CSwGuard, a small bezel around a switch
// that can keep itself a fixed distance from its parent's right and bottom
// edges; CSurroundPanel, a fixed-size background with one picture per
// surround mode. None is bound to the console.
#include <QColor>
#include <QFrame>
#include <QObject>
#include <QPixmap>
#include <QWidget>
#include <memory>

class CDecorationPanel;
class CSwGuard;

// Follows the parent's resizes for the panel's deferred stretch.
class TParentEater : public QObject {
  Q_OBJECT
 public:
  explicit TParentEater(CDecorationPanel* panel);
  bool eventFilter(QObject* watched, QEvent* event) override;

 public slots:
  void slotParentResize();

 signals:
  void signalResized();
  void signalParentResize();

 private:
  CDecorationPanel* m_panel;
};

class CDecorationPanel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor area1BGColor READ area1BGColor WRITE setArea1BGColor)
  Q_PROPERTY(QColor area2BGColor READ area2BGColor WRITE setArea2BGColor)
  Q_PROPERTY(bool area2visible READ area2visible WRITE setArea2visible)
  Q_PROPERTY(bool alignClient READ alignClient WRITE setAlignClient)
  Q_PROPERTY(bool storeSwVisible READ storeSwVisible WRITE setStoreSwVisible)
 public:
  enum { kHeaderHeight = 8, kFooterHeight = 9, kColumnWidth = 56 };

  explicit CDecorationPanel(QWidget* parent = nullptr, const char* name = nullptr);
  ~CDecorationPanel() override;

  QColor area1BGColor() const { return m_area1; }
  QColor area2BGColor() const { return m_area2; }
  bool area2visible() const { return m_area2visible; }
  bool alignClient() const { return m_alignClient; }
  bool storeSwVisible() const { return m_storeSwVisible; }
  // The switch-slot tops drawn in the right-hand column (none without it).
  QList<int> slotRows() const;

 public slots:
  virtual void setArea1BGColor(const QColor& c);
  virtual void setArea2BGColor(const QColor& c);
  virtual void setArea2visible(bool on);
  virtual void setAlignClient(bool on);
  virtual void setStoreSwVisible(bool on);
  void setStoreSwVisible(int on) { setStoreSwVisible(on != 0); }
  virtual void setStoreSwHidden(bool hidden) { setStoreSwVisible(!hidden); }

 signals:
  void mousePressed();
  void signalResized();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  bool m_alignClient = false;
  QColor m_area1{0x52, 0x5D, 0x73};
  QColor m_area2{0x7B, 0x79, 0x7B};
  bool m_area2visible = true;
  bool m_storeSwVisible = false;
  TParentEater* m_filter = nullptr;
  // Made from their XPM text at the first paint that needs them.
  std::unique_ptr<QPixmap> m_header, m_footer, m_slot, m_columnHeader, m_columnFooter;
};

// Follows the parent's resizes for the guard's anchoring.
class TSwGuardEater : public QObject {
  Q_OBJECT
 public:
  explicit TSwGuardEater(CSwGuard* guard);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CSwGuard* m_guard;
};

class CSwGuard : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool anchorRight READ anchorRight WRITE setAnchorRight)
  Q_PROPERTY(bool anchorBottom READ anchorBottom WRITE setAnchorBottom)
  Q_PROPERTY(int anchorMarginRight READ anchorMarginRight WRITE setAnchorMarginRight)
  Q_PROPERTY(int anchorMarginBottom READ anchorMarginBottom WRITE setAnchorMarginBottom)
  Q_PROPERTY(SwGuardType guardPixType READ guardPixType WRITE setGuardPixType)
  Q_PROPERTY(bool swVisible READ swVisible WRITE setSwVisible)
 public:
  enum SwGuardType { SmallGuard = 0, BigGuard = 1 };
  Q_ENUM(SwGuardType)

  explicit CSwGuard(QWidget* parent = nullptr, const char* name = nullptr);
  ~CSwGuard() override;

  bool anchorRight() const { return m_anchorRight; }
  bool anchorBottom() const { return m_anchorBottom; }
  int anchorMarginRight() const { return m_anchorMarginRight; }
  int anchorMarginBottom() const { return m_anchorMarginBottom; }
  SwGuardType guardPixType() const { return m_type; }
  bool swVisible() const { return m_swVisible; }
  QPixmap guardPixmap() const { return m_image; }

  void moveToAncher();

 public slots:
  virtual void setAnchorRight(bool on);
  virtual void setAnchorBottom(bool on);
  virtual void setAnchorMarginRight(int m);
  virtual void setAnchorMarginBottom(int m);
  virtual void setGuardPixType(SwGuardType type);
  virtual void setSwVisible(bool on);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void setGuardPix();

  bool m_anchorRight = false;
  bool m_anchorBottom = false;
  int m_anchorMarginRight = 10;
  int m_anchorMarginBottom = 10;
  SwGuardType m_type = SmallGuard;
  bool m_swVisible = true;
  TSwGuardEater* m_filter = nullptr;
  QPixmap m_image;
};

class CSurroundPanel : public QFrame {
  Q_OBJECT
  Q_PROPERTY(TSorroundMode sorroundMode READ sorroundMode WRITE setSorroundMode)
  Q_PROPERTY(QPixmap imageSt READ imageSt WRITE setImageSt)
  Q_PROPERTY(QPixmap image31 READ image31 WRITE setImage31)
  Q_PROPERTY(QPixmap image51 READ image51 WRITE setImage51)
  Q_PROPERTY(QPixmap image61 READ image61 WRITE setImage61)
 public:
  enum TSorroundMode { TStereo = 0, T3_1Channel = 1, T5_1Channel = 2, T6_1Channel = 3 };
  Q_ENUM(TSorroundMode)

  explicit CSurroundPanel(QWidget* parent = nullptr, const char* name = nullptr);

  TSorroundMode sorroundMode() const { return m_mode; }
  QPixmap imageSt() const { return m_images[0]; }
  QPixmap image31() const { return m_images[1]; }
  QPixmap image51() const { return m_images[2]; }
  QPixmap image61() const { return m_images[3]; }

 public slots:
  virtual void setSorroundMode(TSorroundMode mode);
  virtual void setImageSt(const QPixmap& p) { setImage(0, p); }
  virtual void setImage31(const QPixmap& p) { setImage(1, p); }
  virtual void setImage51(const QPixmap& p) { setImage(2, p); }
  virtual void setImage61(const QPixmap& p) { setImage(3, p); }
  void changeSurroundMode(int mode);

 signals:
  void is61CH(bool on);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void setImage(int mode, const QPixmap& p);

  TSorroundMode m_mode = TStereo;
  QPixmap m_images[4];
};
