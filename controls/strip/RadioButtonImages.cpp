/*
 * Shows one choice of a parameter as a strip-drawn radio button and moves keyboard focus within a
 * button group. A server value enters through process(), which checks the button if it equals
 * m_onValue; a user's check leaves through toggled(), handleStateChanged() and the write of
 * m_onValue. Press and release only steer m_pressedLook and the moment of checking, and
 * installLook() must follow each change of state so that the background matches the frame.
 */
#include "controls/strip/RadioButtonImages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "controls/BoundControl.h"
#include "controls/strip/StripCommon.h"
#include "server/MemAPIBasic.h"

CRadioButtonImages::CRadioButtonImages(QWidget* parent, const char* name) : QRadioButton(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setFocusPolicy(Qt::ClickFocus);
  // toggled() fires for clicks and for setChecked() alike, so handleStateChanged() also runs when
  // process() checks the button.
  connect(this, SIGNAL(toggled(bool)), this, SLOT(handleStateChanged(bool)));
  setNumDefaultKind(0);
}

CRadioButtonImages::~CRadioButtonImages() = default;

void CRadioButtonImages::setImage(const QPixmap& strip) {
  m_image = strip;
  NS_Strip::installBlank(this, strip.size());
  refit();
}

void CRadioButtonImages::setnSubImages(int n) {
  m_nSubImages = n;
  refit();
}

// An odd count puts on in the last frame, an even one at the half: 3 frames give on 2 and pressed
// 1, 4 give on 2 and pressed 1, 5 give on 4 and pressed 2. With a count below 1 the old numbers
// stay and the widget takes the size of the whole strip.
void CRadioButtonImages::refit() {
  if (!m_image.isNull()) {
    const int n = m_nSubImages;
    if (n > 0) {
      m_offFrame = 0;
      m_onFrame = n % 2 ? n - 1 : n / 2;
      m_pressedFrame = m_onFrame / 2;
    }
    NS_Strip::fitToFrame(this, m_image, n);
  }
  installLook();
  repaint();
}

int CRadioButtonImages::imageIndex() const {
  if (m_image.isNull() || m_nSubImages <= 0) return -1;
  // Strips of fewer than three frames have no picture of their own for pressed, so the press does
  // not show there.
  if (m_nSubImages >= 3 && m_pressedLook) return m_pressedFrame;
  if (isChecked()) return m_clickFixed ? m_pressedFrame : m_onFrame;
  return m_offFrame;
}

void CRadioButtonImages::installLook() {
  const int frame = imageIndex();
  NS_Strip::updateErasePixmap(
      this, NS_Strip::eInstall,
      NS_Strip::cachedLook(
          QStringLiteral("CRadioButtonImages/%1/%2"), objectName(), frame, size(),
          [this, frame](QPainter& p) { NS_Strip::drawFrame(p, m_image, m_nSubImages, frame); }));
}

void CRadioButtonImages::paintEvent(QPaintEvent*) {
  QPainter p(this);
  NS_Strip::drawFrame(p, m_image, m_nSubImages, imageIndex());
}

// The whole widget is clickable; the stock radio button would accept only its indicator and label
// area, which this one does not draw.
bool CRadioButtonImages::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void CRadioButtonImages::handleStateChanged(bool on) {
  // Moving the check from one sibling to another toggles both buttons. Only the newly checked one
  // writes, so the old one cannot overwrite the parameter.
  if (!on) return;
  NS_Bound::writeEditShownInSet(*this, *this, m_onValue);
  installLook();
}

void CRadioButtonImages::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  NS_Bound::TGuard guard(*this);
  NS_Bound::registerKey(*this);
}

void CRadioButtonImages::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  int x = NS_Strip::operationValue(*this, data, operation, NS_Bound::readValue(*this));
  // An exclusive set refuses to uncheck its checked button, so a value no
  // button stands for keeps the last one checked.
  if (operation == eProcessChanged) {
    // Only a change reported by the server is applied under the guard. Default and paste set the
    // check without it, as they bring in a new value.
    NS_Bound::TGuard guard(*this);
    setChecked(x == m_onValue);
  } else {
    setChecked(x == m_onValue);
  }
  installLook();
  update();
}

void CRadioButtonImages::mousePressEvent(QMouseEvent* e) {
  // The flag outlives the release by the click delay, so a second press within that time is
  // swallowed whole.
  if (m_pressedLook) return;
  m_pressedLook = true;
  QRadioButton::mousePressEvent(e);
  if (m_trigger == buttonPush) setChecked(true);
  installLook();
  update();
}

void CRadioButtonImages::mouseReleaseEvent(QMouseEvent* e) {
  if (!m_image.isNull() && m_nSubImages >= 3) {
    // Keeps the pressed frame visible for m_clickDelay after the release, or a quick click would
    // hardly show; clickDelayDone() ends it.
    NS_Strip::singleShot(m_clickTimer, this, SLOT(clickDelayDone()))->start(m_clickDelay);
  } else {
    m_pressedLook = false;
  }
  // In push mode the check was made on the press, so the release goes around the radio button's
  // click handling and merely lifts the button.
  if (m_trigger == buttonPush) {
    setDown(false);
    QWidget::mouseReleaseEvent(e);
  } else {
    QRadioButton::mouseReleaseEvent(e);
  }
  installLook();
  update();
}

void CRadioButtonImages::clickDelayDone() {
  m_pressedLook = false;
  installLook();
  update();
}

// ------------------------------------------------------------------- group

CButtonGroup::CButtonGroup(QObject* parent, const char* name) : QButtonGroup(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
}

void CButtonGroup::moveFocus(int key) {
  auto* f = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
  if (!f || !buttons().contains(f)) return;
  // Global coordinates make buttons under different parents comparable.
  auto pointOf = [](QAbstractButton* b) { return b->mapToGlobal(b->rect().center()); };
  const QPoint goal = pointOf(f);
  QAbstractButton* candidate = nullptr;
  qint64 best = 0;
  for (QAbstractButton* b : buttons()) {
    if (b == f || !b->isEnabled()) continue;
    const QPoint d = pointOf(b) - goal;
    // Squared distance, widened to 64 bits before multiplying so that it cannot overflow.
    const qint64 score = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
    const bool better = !candidate || score < best;
    if (!better) continue;
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    const bool side = (key == Qt::Key_Left && d.x() < 0) || (key == Qt::Key_Right && d.x() > 0) ||
                      (key == Qt::Key_Up && d.y() < 0) || (key == Qt::Key_Down && d.y() > 0);
    if (!side) continue;
    if (horizontal) {
      // The target must lie more along the arrow than across it. For Right, an offset of (30, 10)
      // scores 1000 and qualifies; (10, 20) scores a nearer 500 but is passed over unless both
      // buttons share the same y(), in which case half its score is stored, making it harder to
      // beat.
      if (std::abs(d.y()) < std::abs(d.x())) {
        candidate = b;
        best = score;
      } else if (b->y() == f->y()) {
        candidate = b;
        best = score / 2;
      }
    } else if (vertical) {
      if (std::abs(d.x()) < std::abs(d.y())) {
        candidate = b;
        best = score;
      } else if (b->x() == f->x()) {
        candidate = b;
        best = score / 2;
      }
    }
  }
  if (!candidate) return;
  const bool bothRadio = qobject_cast<QRadioButton*>(f) && qobject_cast<QRadioButton*>(candidate);
  // The check travels with the focus only if the old button held it; otherwise just the focus
  // moves.
  if (f->isChecked() && candidate->isCheckable() && (exclusive() || bothRadio)) {
    // Hands the tab stop on, so that Tab still reaches the button now checked.
    if (f->focusPolicy() & Qt::TabFocus) candidate->setFocusPolicy(f->focusPolicy());
    if (!candidate->isChecked()) {
      candidate->toggle();
      candidate->animateClick(100);
    }
  }
  candidate->setFocus(key == Qt::Key_Left || key == Qt::Key_Up ? Qt::BacktabFocusReason
                                                               : Qt::TabFocusReason);
}
