#pragma once
// Three picture labels that windows drive from code, bound to nothing:
// CPixmapSwitcher shows one image of a list (optionally from one of two
// image groups, optionally chosen by a click into a tab area);
// CHotspotLabel reports a click inside one rectangle; CMovieWidget plays one
// of several animations at full or half speed.
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QStringList>

class QMovie;

class CPixmapSwitcher : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString imageList READ imageList WRITE setImageList)
  Q_PROPERTY(QString pathPrefix READ pathPrefix WRITE setPathPrefix)
  Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
  Q_PROPERTY(bool usesPalleteBitmap READ usesPalleteBitmap WRITE setUsesPalleteBitmap)
  Q_PROPERTY(bool tabbed READ tabbed WRITE setTabbed)
  Q_PROPERTY(QRect tabArea READ tabArea WRITE setTabArea)
 public:
  explicit CPixmapSwitcher(QWidget* parent = nullptr, const char* name = nullptr);

  QString imageList() const { return m_names.join(QLatin1Char(';')); }
  QString pathPrefix() const { return m_prefix; }
  int nSubImages() const { return m_nSubImages; }
  bool usesPalleteBitmap() const { return m_usesPalette; }
  bool tabbed() const { return m_tabbed; }
  QRect tabArea() const { return m_tabArea; }
  int imageCount() const { return m_images.size(); }
  int getCurrentImageID() const { return m_id; }
  bool imageGroup() const { return m_group != 0; }
  // The list index shown now: group x (image count / 2) + id.
  int shownIndex() const;
  // The image shown now (null when the index falls outside the list).
  QPixmap shownImage() const;

 public slots:
  void setImageList(const QString& text);
  void setPathPrefix(const QString& prefix);
  void setnSubImages(int n);
  void setUsesPalleteBitmap(bool on);
  void setTabbed(bool on) { m_tabbed = on; }
  void setTabArea(const QRect& area) { m_tabArea = area; }
  void setCurrentImage(int id);
  void toggleImage();
  // Stores the group only; callers then call updateDimensions and repaint.
  void setImageGroup(bool second) { m_group = second ? 1 : 0; }
  void updateDimensions();
  void toggleVisible() { setVisible(isHidden()); }

 signals:
  void indexChanged(int id);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void reload();

  QStringList m_names;
  QString m_prefix;
  QList<QPixmap> m_images;
  int m_id = 0;
  int m_band = 0;
  int m_nSubImages = 1;
  int m_group = 0;
  bool m_usesPalette = false;
  bool m_tabbed = false;
  QRect m_tabArea;
};

class CHotspotLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QRect hotSpot READ hotSpot WRITE setHotSpot)
 public:
  explicit CHotspotLabel(QWidget* parent = nullptr, const char* name = nullptr);
  QRect hotSpot() const { return m_hotSpot; }

 public slots:
  void setHotSpot(const QRect& r) { m_hotSpot = r; }

 signals:
  void hotspotClicked();

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QRect m_hotSpot;
};

class CMovieWidget : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString imageFileNameList READ imageFileNameList WRITE setImageFileNameList)
  Q_PROPERTY(QString pathPrefix READ pathPrefix WRITE setPathPrefix)
 public:
  // The folder of the animations in this build: the compiled-in picture tree.
  static QString platformPrefix() { return QStringLiteral(":/images/"); }

  explicit CMovieWidget(QWidget* parent = nullptr, const char* name = nullptr);
  ~CMovieWidget() override;

  QString imageFileNameList() const { return m_names.join(QLatin1Char(';')); }
  QString pathPrefix() const { return m_prefix; }
  int currentMovie() const { return m_current; }
  int movieCount() const { return m_movies.size(); }
  QMovie* movieAt(int i) const { return i >= 0 && i < m_movies.size() ? m_movies[i] : nullptr; }
  int playbackSpeed() const { return m_speed; }
  QSize sizeHint() const override { return QSize(530, 37); }

  void init();
  void forceMoviePlayback();

 public slots:
  void setImageFileNameList(const QString& text);
  void setPathPrefix(const QString& prefix);
  void setCurrentMovie(int i);
  void toggleMovie(bool second);
  void playBackSpeed(bool full);

 private:
  void rebuild();
  void deleteMovies();
  void showMovie(int i);

  QStringList m_names;
  QString m_prefix;
  QList<QMovie*> m_movies;
  int m_current = -1;
  int m_speed = 100;
};
