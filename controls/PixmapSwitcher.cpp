/*
 * Implements three labels that hold their pictures or animations as lists and show one entry at a
 * time, or report a click in a rectangle. Changing the names or the prefix loads the list again
 * while the chosen index stays. The switcher derives the shown picture from group and id whenever
 * it paints or resizes. The movie widget owns its QMovie objects and sends each change of movie
 * through showMovie(), which rewinds it.
 */
#include "controls/PixmapSwitcher.h"

#include <QMouseEvent>
#include <QMovie>
#include <QPainter>

#include "controls/BoundControl.h"

// ------------------------------------------------------------ CPixmapSwitcher

CPixmapSwitcher::CPixmapSwitcher(QWidget* parent, const char* name) : QLabel(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
}

void CPixmapSwitcher::setImageList(const QString& text) {
  if (text == imageList()) return;
  m_names = text.split(QLatin1Char(';'));
  reload();
}

void CPixmapSwitcher::setPathPrefix(const QString& prefix) {
  if (prefix == m_prefix) return;
  m_prefix = prefix;
  reload();
}

void CPixmapSwitcher::setnSubImages(int n) {
  m_nSubImages = n;
  reload();
}

void CPixmapSwitcher::setUsesPalleteBitmap(bool on) {
  m_usesPalette = on;
  reload();
}

void CPixmapSwitcher::reload() {
  // The id, the size and the palette stay as they are.
  m_images = NS_Bound::loadPictures(m_names, m_prefix);
  update();
}

// With 8 images, id 2 shows entry 2 in the first group and 4 + 2 = 6 in the second.
int CPixmapSwitcher::shownIndex() const { return m_group * (m_images.size() / 2) + m_id; }

QPixmap CPixmapSwitcher::shownImage() const {
  const int i = shownIndex();
  return i >= 0 && i < m_images.size() ? m_images[i] : QPixmap();
}

// Setting the id already held changes nothing and sends no signal, which also ends loops between
// connected controls.
void CPixmapSwitcher::setCurrentImage(int id) {
  if (id >= m_images.size() || id == m_id) return;
  m_id = id;
  updateDimensions();
  const QPixmap shown = shownImage();
  if (m_usesPalette) {
    // In palette mode the picture becomes the widget's background and paintEvent() leaves the
    // drawing to QLabel. A null picture keeps the background installed before.
    if (!shown.isNull()) NS_Bound::installBackground(this, shown);
  } else {
    update();
  }
  emit indexChanged(id);
}

// Steps through the whole list and wraps: with 4 images, id 3 is followed by 0. A single image
// stays, without a signal.
void CPixmapSwitcher::toggleImage() {
  const int next = m_id + 1 >= m_images.size() ? 0 : m_id + 1;
  setCurrentImage(next);
}

void CPixmapSwitcher::updateDimensions() {
  const QPixmap shown = shownImage();
  if (!shown.isNull()) resize(shown.size());
}

void CPixmapSwitcher::paintEvent(QPaintEvent* e) {
  if (m_usesPalette) {
    QLabel::paintEvent(e);
    return;
  }
  const QPixmap shown = shownImage();
  if (shown.isNull()) return;
  QPainter painter(this);
  // A count below 1 counts as 1 (the whole image).
  const int bands = qMax(1, m_nSubImages);
  if (bands == 1) {
    painter.drawPixmap(0, 0, shown);
    return;
  }
  const int h = shown.height() / bands;
  painter.drawPixmap(QPoint(0, 0), shown, QRect(0, m_band * h, shown.width(), h));
}

void CPixmapSwitcher::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->pos();
  if (m_tabbed && !m_names.isEmpty() && !m_images.isEmpty() && m_tabArea.contains(p, true)) {
    // The area is split evenly: 200 pixels for 4 images make tabs of 50, so a click 120 pixels
    // from the left picks 2. The lower limit keeps the divisor above zero.
    const float s = qMax(0.1f, float(m_tabArea.width()) / float(m_images.size()));
    setCurrentImage(int(float(p.x() - m_tabArea.left()) / s));
  }
  QLabel::mousePressEvent(e);
}

// -------------------------------------------------------------- CHotspotLabel

CHotspotLabel::CHotspotLabel(QWidget* parent, const char* name) : QLabel(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
}

void CHotspotLabel::mousePressEvent(QMouseEvent* e) {
  // The strict test leaves out the rectangle's own edge pixels.
  if (e->button() == Qt::LeftButton && m_hotSpot.contains(e->pos(), true)) emit hotspotClicked();
}

// --------------------------------------------------------------- CMovieWidget

CMovieWidget::CMovieWidget(QWidget* parent, const char* name) : QLabel(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
}

CMovieWidget::~CMovieWidget() { deleteMovies(); }

void CMovieWidget::setImageFileNameList(const QString& text) {
  if (text == imageFileNameList()) return;
  m_names = text.split(QLatin1Char(';'));
  rebuild();
}

void CMovieWidget::setPathPrefix(const QString& prefix) {
  if (prefix == m_prefix) return;
  m_prefix = prefix;
  rebuild();
}

void CMovieWidget::deleteMovies() {
  // The label lets go of a movie before it is deleted.
  if (movie() && m_movies.contains(movie())) clear();
  // The movies are created without a parent, so they must be deleted here.
  qDeleteAll(m_movies);
  m_movies.clear();
}

void CMovieWidget::rebuild() {
  deleteMovies();
  for (const QString& name : m_names) {
    // Plain concatenation: animations come from the prefix's folder only.
    auto* m = new QMovie(m_prefix + name);
    m->setSpeed(m_speed);
    m_movies << m;
  }
  // The index survives the reload, so the movie at the same place in the new list starts from its
  // beginning.
  if (m_current >= 0 && m_current < m_movies.size()) showMovie(m_current);
}

// An index outside the list or an unreadable animation leaves the label with the movie it has.
void CMovieWidget::showMovie(int i) {
  QMovie* m = movieAt(i);
  if (!m || !m->isValid()) return;
  setMovie(m);
  adjustSize();
  // Starting a movie that is not running loads its next frame: it starts
  // first, then goes back to frame 0.
  if (m->state() == QMovie::NotRunning) m->start();
  if (m->currentFrameNumber() != 0) m->jumpToFrame(0);
}

void CMovieWidget::init() {
  if (m_current == 0 || m_movies.isEmpty()) return;
  m_current = 0;
  showMovie(0);
}

// A negative index is stored but leaves the last movie on the label; forceMoviePlayback() then
// finds nothing to restart.
void CMovieWidget::setCurrentMovie(int i) {
  if (i == m_current || i >= m_movies.size()) return;
  m_current = i;
  if (i >= 0) showMovie(i);
}

// Asking for the movie already chosen returns early, so it plays on without a rewind.
void CMovieWidget::toggleMovie(bool second) {
  if (second) {
    if (m_current == 1 || m_movies.size() < 2) return;
    m_current = 1;
    showMovie(1);
  } else {
    if (m_current == 0 || m_movies.isEmpty()) return;
    m_current = 0;
    showMovie(0);
  }
}

void CMovieWidget::forceMoviePlayback() { showMovie(m_current); }

void CMovieWidget::playBackSpeed(bool full) {
  // The percentage is kept as well as applied, since rebuild() gives it to movies created later.
  m_speed = full ? 100 : 50;
  for (QMovie* m : m_movies) m->setSpeed(m_speed);
}
