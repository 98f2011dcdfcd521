#pragma once
// The surround picture panel: one frame of a strip chosen by the console's
// surround mode, parent of the controls laid out on it; it reports whether
// the 6.1 mode is on.
#include <QPixmap>
#include <QWidget>

class CSurroundPanel2 : public QWidget {
  Q_OBJECT
  Q_PROPERTY(TSorroundMode sorroundMode READ sorroundMode WRITE setSorroundMode)
  Q_PROPERTY(QPixmap image READ image WRITE setImage)
  Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
  Q_PROPERTY(int indexSt READ indexSt WRITE setIndexSt)
  Q_PROPERTY(int index31 READ index31 WRITE setIndex31)
  Q_PROPERTY(int index51 READ index51 WRITE setIndex51)
  Q_PROPERTY(int index61 READ index61 WRITE setIndex61)
 public:
  enum TSorroundMode { TStereo = 0, T3_1Channel = 1, T5_1Channel = 2, T6_1Channel = 3 };
  Q_ENUM(TSorroundMode)

  explicit CSurroundPanel2(QWidget* parent = nullptr, const char* name = nullptr);
  TSorroundMode sorroundMode() const { return m_mode; }
  virtual void setSorroundMode(TSorroundMode mode);
  QPixmap image() const { return m_image; }
  int nSubImages() const { return m_nSubImages; }
  int indexSt() const { return m_index[0]; }
  int index31() const { return m_index[1]; }
  int index51() const { return m_index[2]; }
  int index61() const { return m_index[3]; }
  void setIndexSt(int i) { m_index[0] = i; }
  void setIndex31(int i) { m_index[1] = i; }
  void setIndex51(int i) { m_index[2] = i; }
  void setIndex61(int i) { m_index[3] = i; }
  // The frame of the current mode.
  int currentFrame() const;
  virtual void polish() { ensurePolished(); }

 signals:
  void is61CH(bool);

 public slots:
  void changeSurroundMode(int mode);
  void setImage(const QPixmap& strip);
  void setnSubImages(int n);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void refit();
  TSorroundMode m_mode = TStereo;
  QPixmap m_image;
  int m_nSubImages = 3;
  int m_index[4] = {1, 0, 1, 2};
};
