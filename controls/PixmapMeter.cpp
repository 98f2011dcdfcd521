/*
 * Turns meter levels into a frame number and paints that frame of the current strip. The setters
 * reload the pictures, fix the widget to the size of one frame or rebuild the threshold set, while
 * process() looks a level up in that set. A level may arrive on another thread: the index found is
 * stored there and an event is posted, and the shown frame moves when process() runs on the main
 * thread. The index, the frame and the threshold pointer are therefore accessed atomically.
 * connectMemAPI() starts the delivery and the destructor ends it.
 */
#include "controls/PixmapMeter.h"

#include <QPainter>
#include <QtDebug>
#include <algorithm>

#include "controls/BoundControl.h"
#include "server/Marshall.h"
#include "server/MemAPIBasic.h"

CPixmapMeter::CPixmapMeter(QWidget* parent, const char* name)
    : QWidget(parent), m_search(std::make_shared<const TThresholds>()) {
  if (name) setObjectName(QString::fromLatin1(name));
  setNumDefaultKind(0);
  setUndoEnable(false);
}

CPixmapMeter::~CPixmapMeter() { unsubscribe(); }

void CPixmapMeter::setImageList(const QString& list) {
  if (list == imageList()) return;
  m_names = list.split(QLatin1Char(';'));
  adjustParams();
}

void CPixmapMeter::setPathPrefix(const QString& prefix) {
  if (prefix == m_prefix) return;
  m_prefix = prefix;
  adjustParams();
}

void CPixmapMeter::setSubDirection(SubDirection value) {
  if (value == m_direction) return;
  m_direction = value;
  adjustParams();
}

// The widget takes the size of one frame: a strip 640 wide with 32 frames side by side gives a
// width of 20. A missing picture leaves the old size.
void CPixmapMeter::adjustParams() {
  m_images = NS_Bound::loadPictures(m_names, m_prefix);
  if (m_currentImage < 0 || m_currentImage >= m_images.size()) return;
  const QPixmap& strip = m_images.at(m_currentImage);
  if (strip.isNull()) return;
  if (m_direction == RowImages)
    setFixedSize(strip.width() / m_nSubImages, strip.height());
  else
    setFixedSize(strip.width(), strip.height() / m_nSubImages);
}

void CPixmapMeter::setnSubImages(int value) {
  if (value > kMaxSubImages) {
    qWarning("CPixmapMeter \"%s\": %d frames asked, %d used", qPrintable(objectName()), value,
             int(kMaxSubImages));
    value = kMaxSubImages;
  }
  if (value < 1) value = 1;
  if (value == m_nSubImages) return;
  m_nSubImages = value;
  // 65535 lies above the highest 14-bit level, 16383, so a frame whose bound was not listed is not
  // reached.
  m_bound.assign(size_t(value), 65535);
  parseBoundList();
  adjustParams();
  if (m_levelIndex.load() >= value) m_levelIndex.store(0);
  if (m_currentFrame.load() >= value) m_currentFrame.store(0);
  rebuildSearch();
  update();
}

void CPixmapMeter::setBoundList(const QString& text) {
  if (text == m_boundText) return;
  m_boundText = text;
  parseBoundList();
  rebuildSearch();
}

void CPixmapMeter::parseBoundList() {
  // An empty list has no parts; within one, empty parts are kept.
  const QStringList parts =
      m_boundText.isEmpty() ? QStringList() : m_boundText.split(QLatin1Char(';'));
  const int n = std::min(m_nSubImages, int(parts.size()));
  for (int i = 0; i < n; ++i) {
    bool ok = false;
    // Bounds are hexadecimal, so "1F" reads as 31; an unreadable part reads as 0. The list must
    // ascend, because process() searches it by halving.
    const ushort v = parts.at(i).trimmed().toUShort(&ok, 16);
    m_bound[size_t(i)] = ok ? v : 0;
  }
}

void CPixmapMeter::setMeterTableId(int value) {
  m_tableId = value;
  rebuildSearch();
}

void CPixmapMeter::rebuildSearch() {
  auto next = std::make_shared<TThresholds>();
  // n frames need n - 1 thresholds: the lookup then yields 0 to n - 1. A longer server table is
  // cut to this length.
  const size_t wanted = size_t(m_nSubImages - 1);
  int count = 0;
  const unsigned short* table =
      isBound() && m_tableId != 0 ? server()->meterTable(m_tableId, count) : nullptr;
  if (table && count > 0)
    next->assign(table, table + std::min(size_t(count), wanted));
  else
    next->assign(m_bound.begin(), m_bound.begin() + std::min(wanted, m_bound.size()));
  // A lookup still running on the old set keeps it alive through its own shared pointer.
  std::atomic_store(&m_search, std::shared_ptr<const TThresholds>(std::move(next)));
}

std::vector<quint16> CPixmapMeter::searchTable() const { return *std::atomic_load(&m_search); }

void CPixmapMeter::setCurrentImage(int id) {
  if (id < 0 || id >= m_images.size()) return;
  m_currentImage = id;
  adjustParams();
  update();
}

void CPixmapMeter::connectMemAPI() {
  rebuildSearch();
  if (!isBound()) return;
  if (isConnected()) {
    unsubscribe();
    // The address is remembered as subscribed, so unsubscribe() cancels exactly this request even
    // after the control is bound elsewhere.
    m_subElement = unsigned(elementNumber());
    m_subParam = unsigned(parameter());
    m_subChannel = channel();
    m_subscribed = true;
    server()->reqMeterData(true, this, m_subElement, m_subParam, m_subChannel);
    connect(server(), SIGNAL(onlineChanged(bool)), this, SLOT(onlineChange(bool)),
            Qt::UniqueConnection);
  }
  resetMeter();
}

void CPixmapMeter::unsubscribe() {
  if (!m_subscribed) return;
  m_subscribed = false;
  if (TMemAPIBasic* s = server()) {
    s->reqMeterData(false, this, m_subElement, m_subParam, m_subChannel);
    disconnect(s, SIGNAL(onlineChanged(bool)), this, SLOT(onlineChange(bool)));
  }
}

void CPixmapMeter::disconnectMemAPI() {
  unsubscribe();
  setProxyFlag(kFlagConnected, false);
}

// Null data skips the lookup and just brings the shown frame to the index stored before.
void CPixmapMeter::process(const UINT8* data, int operation, UInt32) {
  if (operation != eProcessChanged) return;
  if (data) {
    // Two 7-bit halves, high one first: bytes 0x01 and 0x20 give 128 + 32 = 160.
    const quint16 level = quint16((data[0] & 0x7F) << 7 | (data[1] & 0x7F));
    const std::shared_ptr<const TThresholds> search = std::atomic_load(&m_search);
    // The index is the count of thresholds at or below the level: with 100, 200, 300 a level of
    // 160 gives 1 and 200 gives 2.
    m_levelIndex.store(
        int(std::upper_bound(search->begin(), search->end(), level) - search->begin()));
  }
  if (m_levelIndex.load() == m_currentFrame.load()) return;
  if (!mainThreadRunning()) {
    if (TMemAPIBasic* s = server()) s->postObserverEvent(this);
    return;
  }
  const int index = m_levelIndex.load();
  if (index < m_nSubImages) {
    m_currentFrame.store(index);
  } else {
    m_currentFrame.store(0);
    m_levelIndex.store(0);
  }
  update();
}

void CPixmapMeter::resetMeter() {
  m_levelIndex.store(0);
  process(nullptr, eProcessChanged, 0);
  update();
}

void CPixmapMeter::onlineChange(bool) { resetMeter(); }

QString CPixmapMeter::classifyState() const {
  return QStringLiteral("CPixmapMeter/%1/%2").arg(objectName()).arg(m_currentImage);
}

void CPixmapMeter::repaintScreenPrimitive(QPainter& painter) const {
  if (m_currentImage < 0 || m_currentImage >= m_images.size()) return;
  const QPixmap& strip = m_images.at(m_currentImage);
  if (strip.isNull()) return;
  const int frame = std::min(m_currentFrame.load(), m_nSubImages - 1);
  const int sx = m_direction == RowImages ? strip.width() / m_nSubImages * frame : 0;
  const int sy = m_direction == RowImages ? 0 : strip.height() / m_nSubImages * frame;
  // Draws from the frame's start to the strip's end; the widget's size clips the frames that
  // follow.
  painter.drawPixmap(0, 0, strip, sx, sy, strip.width() - sx, strip.height() - sy);
}

void CPixmapMeter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  repaintScreenPrimitive(painter);
}

QImage CPixmapMeter::picture() const {
  QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  repaintScreenPrimitive(painter);
  return image;
}
