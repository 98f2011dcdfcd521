#include "controls/LabelDisplay.h"

#include <QTimerEvent>

#include "server/Utilities.h"

namespace {
int g_holdMs = CLabelDisplay::kAltDisplayHoldMs;
}  // namespace

void CLabelDisplay::setAltDisplayHoldForTesting(int ms) {
  g_holdMs = ms > 0 ? ms : int(kAltDisplayHoldMs);
}

CLabelDisplay::CLabelDisplay(QWidget* parent, const char* name)
    : QLabel(parent, Qt::WindowFlags()) {
  if (name) setObjectName(QString::fromLatin1(name));
  setAlignment(alignment() | Qt::AlignHCenter);
  setFocusPolicy(Qt::ClickFocus);
}

CLabelDisplay::~CLabelDisplay() { delete m_font; }

void CLabelDisplay::setText(const QString& text) {
  if (text.contains(QLatin1String(".png"))) {
    setPixmap(NS_Utilities::loadPixmap(QStringLiteral(":/images/") + text));
    return;
  }
  QString s = text;
  const int inf = s.indexOf(QLatin1String("INF"));
  // The label font draws the euro sign as the infinity glyph.
  if (inf >= 0) s.replace(inf, 3, QChar(0x20AC));
  const int i = slot();
  m_picture[i] = QPixmap();
  if (m_pictureShown || m_text[i] != s) {
    m_text[i] = s;
    QLabel::setText(s);
    update();
  }
  m_pictureShown = false;
}

void CLabelDisplay::setPixmap(const QPixmap& picture) {
  m_picture[slot()] = picture;
  QLabel::setPixmap(picture);
  update();
  m_pictureShown = true;
}

void CLabelDisplay::setTextNoUnit(const QString& text) {
  setText(text.left(qMax(0, text.size() - 2)));
}

void CLabelDisplay::altDisplayBegin() {
  ++m_depth;
  showSlot(false);
}

void CLabelDisplay::altDisplayEnd() { startTimer(g_holdMs, Qt::CoarseTimer); }

void CLabelDisplay::timerEvent(QTimerEvent* e) {
  killTimer(e->timerId());
  // Ends may come without begins (a right-button release on a slider): the
  // depth never goes below 0.
  if (m_depth > 0) --m_depth;
  showSlot(true);
}

void CLabelDisplay::showSlot(bool force) {
  const int i = slot();
  if (!m_picture[i].isNull()) {
    setPixmap(m_picture[i]);
    return;
  }
  if (force) m_pictureShown = true;
  setText(m_text[i]);
}

void CLabelDisplay::fontChange(const QFont& font) {
  setFont(font);
  update();
}
