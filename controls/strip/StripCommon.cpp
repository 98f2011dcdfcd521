/*
 * Holds what the strip controls share: cutting and drawing frames, backing pictures for widgets,
 * and turning a server operation into a value. Controls call operationValue() from their
 * process(), and it hands copy and paste on to the record functions, which work on a stream passed
 * as a byte pointer. TReferList keeps extra notifiers whose values are copied as further records.
 * The remaining helpers make one-shot timers and put yes/no questions to the user.
 */
#include "controls/strip/StripCommon.h"

#include <QAbstractSlider>
#include <QDataStream>
#include <QPainter>
#include <QPixmapCache>
#include <QTimer>
#include <QWidget>

#include "controls/BoundControl.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"
#include "server/ParamInfo.h"

namespace NS_Strip {

namespace {
// The byte pointer of an operation really addresses a QDataStream object. Passing raw bytes to
// copy or paste would make this cast undefined behaviour.
QDataStream* streamOf(const UINT8* data) {
  return reinterpret_cast<QDataStream*>(const_cast<UINT8*>(data));
}
}  // namespace

int frameHeight(const QPixmap& strip, int n) {
  if (strip.isNull() || n < 1) return 0;
  // Rounds down: 100 pixels in 3 frames give 33 each, leaving the last row unused as a frame.
  return strip.height() / n;
}

void fitToFrame(QWidget* widget, const QPixmap& strip, int n) {
  if (!widget || strip.isNull()) return;
  if (n < 1)
    widget->setFixedSize(strip.size());
  else
    widget->setFixedSize(strip.width(), strip.height() / n);
  widget->updateGeometry();
}

void drawFrame(QPainter& painter, const QPixmap& strip, int n, int frame) {
  const int h = frameHeight(strip, n);
  if (h < 1 || frame < 0 || frame >= n) return;
  // The source runs to the end of the strip, not of the frame: frame 1 of three 20-pixel frames
  // copies 40 rows. The target must be one frame high to clip the rest, which fitToFrame()
  // arranges for widgets.
  painter.drawPixmap(0, 0, strip, 0, frame * h, strip.width(), strip.height() - frame * h);
}

QPixmap cachedLook(const QString& pattern, const QString& objectName, int look, const QSize& size,
                   const std::function<void(QPainter&)>& render) {
  QPixmap picture;
  if (QPixmapCache::find(pattern.arg(objectName).arg(look), &picture)) return picture;
  // A painter cannot open on an empty pixmap, so a widget without a size gets a null look.
  if (size.isEmpty()) return QPixmap();
  picture = QPixmap(size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  if (render) render(p);
  return picture;
}

void updateErasePixmap(QWidget* widget, EEraseMode mode, const QPixmap& look,
                       const std::function<void(QPainter&)>& paint) {
  if (!widget) return;
  switch (mode) {
    case eInstall:
    case eInstallGiven:
      NS_Bound::installBackground(widget, look);
      return;
    case eRefresh: {
      // Refresh fills in a background only where none is installed; an existing one is left alone.
      if (widget->palette().brush(widget->backgroundRole()).texture().isNull()) {
        if (look.isNull())
          installBlank(widget, widget->size());
        else
          NS_Bound::installBackground(widget, look);
      }
      // Qt allows painting on a widget only during its paint event. At other times the callback is
      // skipped, and the caller has to request an update() to see its drawing.
      if (paint && widget->testAttribute(Qt::WA_WState_InPaintEvent)) {
        QPainter p(widget);
        paint(p);
      }
      return;
    }
  }
}

void installBlank(QWidget* widget, const QSize& size) {
  if (size.isEmpty()) return;
  QPixmap blank(size);
  blank.fill(Qt::transparent);
  NS_Bound::installBackground(widget, blank);
}

double spanFraction(qint64 offset, qint64 span) {
  // Also avoids dividing by zero. The result is not clamped: 25 of 100 gives 0.25, 150 of 100
  // gives 1.5.
  if (span <= 0) return 0.0;
  return double(offset) / double(span);
}

// Stores the text only; the notifiers keep following the old list until rebuild() runs.
void TReferList::setText(TMemProxy& owner, const QString& text) {
  m_text = text;
  if (owner.namedAddress().isEmpty()) owner.setNamedAddress(QStringLiteral("FEkEffect/"));
}

void TReferList::rebuild(TMemProxy& owner, QObject* parent) {
  if (!NS_Bound::resolved(owner)) return;
  // The parent may have destroyed a notifier already. Its QPointer is then null, and deleting null
  // does nothing.
  for (const QPointer<CSimpleNotifier>& n : m_notifiers) delete n.data();
  m_notifiers.clear();
  if (m_text.isEmpty()) return;
  const QStringList parts = m_text.split(QLatin1Char(';'), Qt::KeepEmptyParts);
  for (const QString& part : parts)
    m_notifiers << CSimpleNotifier::Create(*owner.server(), parent, part, owner.channel(), nullptr);
}

void TReferList::copy(const UINT8* data) const {
  if (!data) return;
  QDataStream* s = streamOf(data);
  s->setVersion(6);
  for (const QPointer<CSimpleNotifier>& n : m_notifiers) {
    // An unresolved notifier writes no record at all, so the records in the stream can be fewer
    // than the list entries.
    if (!n || !NS_Bound::resolved(*n)) continue;
    TParamInfoWriter(*n, n->getValue(), s, -1);
  }
}

bool pasteRecord(const TMemProxy& proxy, const UINT8* data, int& value) {
  if (!data) return false;
  QDataStream* s = streamOf(data);
  s->setVersion(6);
  TParamInfoReader record(s);
  // A record cut short or of another kind, element or parameter changes nothing.
  if (s->status() != QDataStream::Ok || record.kind != proxy.kind() ||
      !record.identicalElements(proxy.element(), proxy.parameter()))
    return false;
  value = record.value;
  return true;
}

void copyRecord(const TMemProxy& proxy, const UINT8* data, int value) {
  if (!data) return;
  QDataStream* s = streamOf(data);
  s->setVersion(6);
  TParamInfoWriter(proxy, value, s, -1);
}

// Returns the value the control should now show. Only default, paste and alternative default can
// differ from the value passed in; copy writes it out and returns it unchanged.
int operationValue(const TMemProxy& proxy, const UINT8* data, int operation, int value,
                   bool altDefault) {
  TMemAPIBasic* server = proxy.server();
  const unsigned element = unsigned(proxy.elementNumber()), param = unsigned(proxy.parameter());
  switch (operation) {
    case eProcessDefault:
      return server->getIndParamDefault(element, param, proxy.channel());
    case eProcessPaste:
      pasteRecord(proxy, data, value);
      return value;
    case eProcessCopy:
      copyRecord(proxy, data, value);
      return value;
    case eProcessAltDefault: {
      int alt = 0;
      if (!altDefault) return value;
      // A parameter without an alternative default falls back to its ordinary one.
      return server->getIndParamAltDefault(element, param, proxy.channel(), &alt)
                 ? alt
                 : server->getIndParamDefault(element, param, proxy.channel());
    }
    default:
      return value;
  }
}

int processValue(QAbstractSlider& slider, TMemProxy& proxy, const UINT8* data, int operation,
                 bool altDefault) {
  {
    // Narrowing the range can shift the slider's value and emit valueChanged(), so both limits are
    // set with the guard held, before the value is read.
    NS_Bound::TGuard guard(proxy);
    slider.setMinimum(NS_Bound::readMinimum(proxy));
    slider.setMaximum(NS_Bound::readMaximum(proxy));
  }
  return operationValue(proxy, data, operation, NS_Bound::readValue(proxy), altDefault);
}

QTimer* singleShot(QTimer*& timer, QObject* owner, const char* slot) {
  // Made once and owned by owner. Later calls return the same timer, still connected to the slot
  // of the first call. It comes back unstarted, so the caller starts it.
  if (!timer) {
    timer = new QTimer(owner);
    timer->setSingleShot(true);
    QObject::connect(timer, SIGNAL(timeout()), owner, slot);
  }
  return timer;
}

namespace {
TQuestion& question() {
  static TQuestion q;
  return q;
}
}  // namespace

// Replaces the shell's dialogs for every later ask(); an empty function brings them back.
void setQuestion(const TQuestion& ask) { question() = ask; }

bool ask(TMemAPIBasic* server, QWidget* parent, const QString& title, const QString& text) {
  if (question()) return question()(parent, title, text);
  IShellDialogs* dialogs = server ? server->shellDialogs() : nullptr;
  // Headless: no answer counts as No.
  if (!dialogs) return false;
  // Anything but an explicit yes, such as a closed dialog, counts as a refusal.
  return dialogs->question(parent, title, text, false) == IShellDialogs::kAnswerYes;
}

}  // namespace NS_Strip
