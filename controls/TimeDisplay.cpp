#include "controls/TimeDisplay.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QStringList>

#include "model/ElementIds.h"
#include "protocol/TimeCode.h"
#include "server/Marshall.h"
#include "server/MemAPIBasic.h"

namespace {
CTimeDisplay::Clock& clockHook() {
  static CTimeDisplay::Clock clock;
  return clock;
}
int g_renewMs = 8000;

quint64 pack(const quint8 b[5]) {
  quint64 w = 0;
  for (int i = 0; i < 5; ++i) w |= quint64(b[i]) << (8 * i);
  return w;
}
void unpack(quint64 w, quint8 b[5]) {
  for (int i = 0; i < 5; ++i) b[i] = quint8(w >> (8 * i));
}

// The text shown before the first counter message.
const char* const kSample = "00:00:00.00.";
// Clear pixels between the counter's ink (or its advance) and each side.
constexpr int kMargin = 5;

// Every text the counter can show with one digit in every place: a time code
// with and without its stop-frame mark, and a musical position with up to
// five digits of bars (two 7-bit bytes count to 16383).
QStringList widestTexts(bool musical) {
  QStringList texts;
  for (char d = '0'; d <= '9'; ++d) {
    const QString two(2, QLatin1Char(d));
    if (musical) {
      texts << QString(5, QLatin1Char(d)) + QLatin1Char('.') + two + QLatin1Char('.') + two;
    } else {
      const QString code =
          QStringList{two, two, two}.join(QLatin1Char(':')) + QLatin1Char('.') + two;
      texts << code << code + QLatin1Char('.');
    }
  }
  return texts;
}

// How far texts reach from their drawing origin: the leftmost ink (negative
// where a glyph overhangs its origin) and the rightmost of ink and advance.
struct TReach {
  int left = 0, right = 0;
};
TReach reachOf(const QFontMetrics& fm, const QStringList& texts) {
  TReach r;
  for (const QString& t : texts) {
    const QRect ink = fm.tightBoundingRect(t);
    r.left = qMin(r.left, ink.left());
    r.right = qMax(r.right, qMax(fm.horizontalAdvance(t), ink.right() + 1));
  }
  return r;
}
}  // namespace

void CTimeDisplay::setClock(const Clock& clock) { clockHook() = clock; }
void CTimeDisplay::setRenewInterval(int ms) { g_renewMs = ms; }
int CTimeDisplay::renewInterval() { return g_renewMs; }

qint64 CTimeDisplay::now() {
  if (clockHook()) return clockHook()();
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return clock.elapsed();
}

CTimeDisplay::CTimeDisplay(QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setAttribute(Qt::WA_StaticContents);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  m_requestStart = now();
  m_repaintStart = m_requestStart;
  setNumDefaultKind(0);
  setUndoEnable(false);
}

CTimeDisplay::~CTimeDisplay() {
  // The window that owns the display sends no hide event when it is
  // deleted: stop the counter and leave the key before anything goes.
  if (m_requested && m_server) {
    ::reqTimeCodeCounter(m_server, false, this);
    if (m_server->timeDisplay() == this) m_server->setTimeDisplay(nullptr);
  }
  m_requested = false;
}

int CTimeDisplay::repaintInterval() const {
  // Frequencies 1 to 3 would divide by 0: they repaint once a second.
  const int d = m_updateFrequency > 0 ? qMax(1, m_updateFrequency / 4) : 6;
  return 1000 / d;
}

void CTimeDisplay::counterBytes(quint8 out[5]) const { unpack(m_bytes.load(), out); }

QString CTimeDisplay::counterText(const quint8 b[5], int frameSetting) {
  if (b[0] != 0)
    return QString::asprintf("%04d.%02d.%02d", int(b[1]) * 128 + int(b[2]), int(b[3]), int(b[4]));
  const bool stop = frameSetting == 1 || frameSetting == 3;
  return QString::asprintf(stop ? "%02d:%02d:%02d.%02d." : "%02d:%02d:%02d.%02d", int(b[1]),
                           int(b[2]), int(b[3]), int(b[4]));
}

// ------------------------------------------------------------------ requests

void CTimeDisplay::reqTimeCodeCounter(bool on) {
  if (!m_server) return;
  if (!mainThreadRunning()) {
    TMarshallEvent::post(CAppServer::MS(),
                         new TMarshallEvent(this, &CTimeDisplay::reqTimeCodeCounterOnGui, on));
    return;
  }
  if (on) m_requestStart = now();
  ::reqTimeCodeCounter(m_server, on, this);
  m_requested = on;
  if (on)
    m_server->setTimeDisplay(this);
  else if (m_server->timeDisplay() == this)
    m_server->setTimeDisplay(nullptr);
}

void CTimeDisplay::reqTimeCodeCounterOnGui(QObject* target, int on) {
  if (auto* display = qobject_cast<CTimeDisplay*>(target)) display->reqTimeCodeCounter(on != 0);
}

void CTimeDisplay::renewIfDue() {
  if (now() - m_requestStart <= g_renewMs) return;
  m_requestStart = now();
  if (m_server) ::reqTimeCodeCounter(m_server, true, this);
}

void CTimeDisplay::showEvent(QShowEvent*) { reqTimeCodeCounter(true); }
void CTimeDisplay::hideEvent(QHideEvent*) { reqTimeCodeCounter(false); }

// ------------------------------------------------------------------- intake

void CTimeDisplay::process(const UINT8* data, int operation, UInt32) {
  if (data && operation == eProcessChanged) {
    const quint8* m = data + 6;
    const quint64 word = pack(m);
    if (m_bytes.exchange(word) != word) m_unpainted.fetch_add(1);
  }
  if (!mainThreadRunning()) {
    if (m_server) m_server->postObserverEvent(this);
    return;
  }
  updateIfNeeded();
  if (m_server) renewIfDue();
}

void CTimeDisplay::updateIfNeeded() {
  if (!isVisible()) return;
  if (m_server) renewIfDue();
  if (now() - m_repaintStart <= repaintInterval()) return;
  if (m_unpainted.load() > 0)
    repaint();
  else
    m_repaintStart = now();
}

// ----------------------------------------------------------------- painting

TDrawnText CTimeDisplay::counter() const {
  quint8 b[5];
  unpack(m_bytes.load(), b);
  int x = m_left;
  QString text = m_text;
  if (b[0] != 0) {
    text = counterText(b, 0);
    x = m_musicalOffset + m_left;
  } else if (m_server) {
    text = counterText(b, m_server->getIndParam(elem::kSetupTimeReference, 4, 0));
  }
  const QFontMetrics fm(font());
  return {text,
          font(),
          QRect(x, m_baseline + 7 - fm.ascent(), width() - x, fm.height()),
          Qt::AlignLeft | Qt::AlignTop,
          {}};
}

void CTimeDisplay::paintEvent(QPaintEvent*) {
  m_unpainted.store(0);
  const TDrawnText shown = counter();
  m_text = shown.text;
  QPainter painter(this);
  painter.eraseRect(rect());
  painter.setPen(palette().color(foregroundRole()));
  drawListedText(painter, shown);
  m_repaintStart = now();
}

QSize CTimeDisplay::sizeHint() const {
  // Wide enough for the widest text in every state, by the glyphs' own
  // advances and ink, with a clear margin on each side; a musical position
  // ends where the widest time code ends.
  auto* self = const_cast<CTimeDisplay*>(this);
  if (self->m_text.isEmpty()) self->m_text = QString::fromLatin1(kSample);
  const QFontMetrics fm(font());
  const TReach code = reachOf(fm, widestTexts(false));
  const TReach musical = reachOf(fm, widestTexts(true));
  self->m_musicalOffset = qMax(0, code.right - musical.right);
  self->m_left = kMargin - qMin(code.left, musical.left + m_musicalOffset);
  self->m_baseline = fm.ascent() * 80 / 100;
  const int right = qMax(code.right, musical.right + m_musicalOffset);
  return QSize(m_left + right + kMargin, m_baseline + 10);
}
