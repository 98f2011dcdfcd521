#include "controls/TimeDisplay.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QStringList>
#include <QVector>
#include <climits>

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

// Where each glyph of a counter text starts, from 0, and where the text ends:
// every digit in one cell of the widest digit's advance, so a separator
// stands where it stands for every digit; a separator (":", ".") twice as far
// from the ink of the widest digits on either side as two such digits stand
// apart, so it belongs to neither neighbour (one clear column reads as
// touching beside a one-dot mark).
struct TCells {
  QVector<int> x;
  int end = 0;
};
TCells cellsOf(const QFontMetrics& fm, const QString& text) {
  int advance = 0, inkLeft = INT_MAX, inkRight = INT_MIN;
  for (char d = '0'; d <= '9'; ++d) {
    const QString digit(QLatin1Char{d});
    const QRect ink = fm.tightBoundingRect(digit);
    advance = qMax(advance, fm.horizontalAdvance(digit));
    inkLeft = qMin(inkLeft, ink.left());
    inkRight = qMax(inkRight, ink.right());
  }
  // The clear columns round a separator: twice those between two digits' ink.
  const int gap = 2 * (advance - (inkRight + 1) + inkLeft);
  TCells cells;
  int x = 0;
  for (const QChar c : text) {
    if (c.isDigit()) {
      cells.x << x;
      x += advance;
      continue;
    }
    const QRect ink = fm.tightBoundingRect(QString(c));
    if (ink.isEmpty()) {  // nothing drawn: its own advance
      cells.x << x;
      x += fm.horizontalAdvance(c);
      continue;
    }
    // The ink starts `gap` clear of the widest digit's ink before it.
    const int left = x - advance + inkRight + 1 + gap;
    cells.x << left - ink.left();
    x = left + ink.width() + gap - inkLeft;
  }
  cells.end = x;
  return cells;
}

// How far texts reach from their drawing origin: the leftmost ink (negative
// where a glyph overhangs its origin) and the rightmost of ink and advance.
struct TReach {
  int left = 0, right = 0;
};
TReach reachOf(const QFontMetrics& fm, const QStringList& texts) {
  TReach r;
  for (const QString& t : texts) {
    const TCells cells = cellsOf(fm, t);
    r.right = qMax(r.right, cells.end);
    for (int i = 0; i < t.size(); ++i) {
      const QRect ink = fm.tightBoundingRect(QString(t[i]));
      if (ink.isEmpty()) continue;
      r.left = qMin(r.left, cells.x[i] + ink.left());
      r.right = qMax(r.right, cells.x[i] + ink.right() + 1);
    }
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

QVector<TDrawnText> CTimeDisplay::drawnTexts() const {
  const TDrawnText whole = counter();
  const QFontMetrics fm(whole.font);
  const TCells cells = cellsOf(fm, whole.text);
  QVector<TDrawnText> glyphs;
  for (int i = 0; i < whole.text.size(); ++i) {
    const QString glyph(whole.text[i]);
    const int x = whole.field.left() + cells.x[i];
    glyphs.append({glyph, whole.font,
                   QRect(x, whole.field.top(), fm.horizontalAdvance(glyph), whole.field.height()),
                   whole.align, whole.transform});
  }
  return glyphs;
}

void CTimeDisplay::paintEvent(QPaintEvent*) {
  m_unpainted.store(0);
  const QVector<TDrawnText> glyphs = drawnTexts();
  QString shown;
  for (const TDrawnText& g : glyphs) shown += g.text;
  m_text = shown;
  QPainter painter(this);
  painter.eraseRect(rect());
  painter.setPen(palette().color(foregroundRole()));
  for (const TDrawnText& g : glyphs) drawListedText(painter, g);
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
