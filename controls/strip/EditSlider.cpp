/*
 * Draws a number that is changed by vertical drag, wheel or keys, and that a double click turns
 * into typed entry; a pan field and a digit field build on the same base. Input becomes a position
 * in valueFromPoint, step or valueParse and goes through setValue, and a real change continues to
 * valueChange, which writes the bound parameter, rebuilds the texts and emits. Values from the
 * model take the other way in, through process, which skips setValue and holds the busy count up
 * for a change. Mouse handlers share m_drag, and setValueBase must run before valueFromPoint,
 * which measures from that base. While m_editing is set, mouse and wheel leave the value alone.
 */
#include "controls/strip/EditSlider.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "controls/BoundControl.h"
#include "controls/DrawnText.h"
#include "controls/strip/Indicator.h"
#include "server/MemAPIBasic.h"
#include "server/Notifiers.h"

namespace {
// Sums are made in 64 bits and narrowed here, so an overshoot stops at the int limits instead of
// wrapping round.
int clampInt(qint64 v) { return int(qBound<qint64>(INT_MIN, v, INT_MAX)); }
}  // namespace

CEditSliderEdit::CEditSliderEdit(QWidget* parent, const char* name) : QLineEdit(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
}

CEditSlider::CEditSlider(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QAbstractSlider(parent) {
  if (flags) setWindowFlags(flags);
  if (name) setObjectName(QString::fromLatin1(name));
  setFocusPolicy(Qt::ClickFocus);
  m_editFg = palette().color(foregroundRole());
  m_editBg = palette().color(backgroundRole());
  // Until setEditColors is called, the selection is the text and background colours swapped.
  m_highlight = m_editFg;
  m_highlightedText = m_editBg;
  // setValue uses this pointer without a test, so it has to exist before the first value change.
  // The destructor frees it.
  m_drag = new TDrag;
}

CEditSlider::~CEditSlider() { delete m_drag; }

void CEditSlider::setEditColors(const QColor& fg, const QColor& bg, const QColor& hl,
                                const QColor& hlText) {
  m_editFg = fg;
  m_editBg = bg;
  m_highlight = hl;
  m_highlightedText = hlText;
}

void CEditSlider::setDisplay(const QRect& r) {
  m_display = r;
  repaintShown();
}

void CEditSlider::setPalette(const QPalette& palette) {
  QAbstractSlider::setPalette(palette);
  repaintShown();
}

// A display rectangle that is unset or invalid stands for the whole widget.
QRect CEditSlider::textRect() const {
  return m_display.isNull() || !m_display.isValid() ? rect() : m_display;
}

// ------------------------------------------------------------------ texts

void CEditSlider::setLookupFunc(TLookup fn) {
  m_lookup = fn;
  valueChange();
}

bool CEditSlider::valueLookup(QString& text, int value) {
  if (m_lookup) return m_lookup(text, value);
  qWarning("Attempted value lookup (%d) on CEditSlider widget in non-static mode", value);
  text = QStringLiteral(" ");
  return false;
}

bool CEditSlider::valueSetup(QString& text, int& value) {
  if (m_setup) return m_setup(text, value);
  qWarning("Attempted value setup (%s) on CEditSlider widget in non-static mode", qPrintable(text));
  return false;
}

// The label is appended to the format and both go to asprintf with a single double, so they are
// tested joined: a stray conversion in the label would read an argument that was never passed. A
// label that fails is replaced by "ms".
void CEditSlider::setValueLabel(const QString& label) {
  if (label == m_valueLabel) return;
  if (!CIndicator::isOneFloatFormat(m_formatLabel + label)) {
    qWarning("CEditSlider: unit label \"%s\" breaks the value format; \"ms\" kept",
             qPrintable(label));
    // The fallback is already in place, so nothing needs reformatting and no signal goes out.
    if (m_valueLabel == QLatin1String("ms")) return;
    m_valueLabel = QStringLiteral("ms");
  } else {
    m_valueLabel = label;
  }
  valueChange();
}

// The same joined test from the other side: the new format is tried with the current label, and
// "%0.1f" takes its place if it fails.
void CEditSlider::setFormatLabel(const QString& format) {
  if (format == m_formatLabel) return;
  if (!CIndicator::isOneFloatFormat(format + m_valueLabel)) {
    qWarning("CEditSlider: value format \"%s\" is not one floating conversion; \"%%0.1f\" kept",
             qPrintable(format));
    if (m_formatLabel == QLatin1String("%0.1f")) return;
    m_formatLabel = QStringLiteral("%0.1f");
  } else {
    m_formatLabel = format;
  }
  valueChange();
}

void CEditSlider::setRangeDiv(int d) {
  if (d == m_rangeDiv) return;
  m_rangeDiv = d;
  valueChange();
}

void CEditSlider::setRangeOffset(int o) {
  if (o == m_rangeOffset) return;
  m_rangeOffset = o;
  valueChange();
}

void CEditSlider::setValueText(const QString& text) {
  // Both texts last only until the next valueFormat rebuilds them from the value.
  m_displayText = text;
  m_editText = text;
}

// A positive m_rangeDiv wins; otherwise the position is divided by the server's frequency, and by
// 1 while the binding is unresolved. valueFormat divides by this and valueParse multiplies by it,
// so the two must keep using the same source.
double CEditSlider::divisor() const {
  if (m_rangeDiv > 0) return m_rangeDiv;
  if (NS_Bound::resolved(*this)) return m_server->frequency();
  return 1;
}

// The text comes from the first source that applies: the lookup callback, then the parameter
// table, then the printf format. A callback that returns false, or a table without a server,
// leaves the earlier texts standing.
void CEditSlider::valueFormat(int& v) {
  if (m_lookup) {
    QString text;
    if (m_lookup(text, value() + m_rangeOffset)) {
      m_displayText = text;
      m_editText = text;
    }
    return;
  }
  if (m_useTableId) {
    if (!m_server) return;
    QString text;
    QPixmap picture;
    NS_Bound::valueText(*this, m_tableId, v, 0, text, picture);
    m_displayText = m_editText = text;
    return;
  }
  const float d = float(divisor());
  // With divisor 10 and offset 0, position 125 shows as "12.5ms". The test for 0 covers a
  // frequency of 0.
  const float x = d != 0 ? float(qint64(v) + m_rangeOffset) / d : 0.0f;
  m_displayText = QString::asprintf((m_formatLabel + m_valueLabel).toUtf8().constData(), double(x));
  // The unit is left out because drawEditor paints it beside the edit box and valueParse takes
  // bare numbers only.
  m_editText = QString::asprintf(m_formatLabel.toUtf8().constData(), double(x));
}

void CEditSlider::valueChange() {
  int v = value();
  // The parameter is written only when no address list is set, the binding is resolved and the
  // busy count is 0. process raises that count for a change from the model, so the change is not
  // sent straight back.
  if (m_refer.isEmpty() && NS_Bound::resolved(*this) && busy() == 0) {
    if (NS_Bound::readValue(*this) != v) {
      NS_Bound::writeEdit(*this, v);
      // The model may store something other than what was written, so the text and the signal
      // carry the value read back. The slider position is not moved to it.
      v = NS_Bound::readValue(*this);
    }
  }
  valueFormat(v);
  repaintShown();
  // Moves are ignored with tracking off, so the step this silences is the one keyReleaseEvent
  // makes when Shift goes up.
  if (!(m_drag && m_drag->moving && !m_trackingOn)) emit valueChanged(v);
}

// ------------------------------------------------------------------ value

void CEditSlider::setValue(int v) {
  // A repeating range wraps instead of stopping. For 0 to 359 the span is 360: 365 becomes 5, and
  // -10 leaves remainder -10, which the correction turns into 350.
  if (m_rangeRepeat && minimum() < maximum()) {
    const qint64 span = qint64(maximum()) - minimum() + 1;
    qint64 r = (qint64(v) - minimum()) % span;
    if (r < 0) r += span;
    v = int(minimum() + r);
  }
  // valueFromPoint raises this flag and the next setValue consumes it, which tells a drag step
  // from a change made by other means.
  const bool fromPoint = m_drag->fromPoint;
  m_drag->fromPoint = false;
  const int before = value();
  QAbstractSlider::setValue(v);
  if (value() != before) {
    valueChange();
    // A change from elsewhere during a drag moves the base along, so the next mouse move does not
    // undo it. With base 50 dragged to 60, a wheel step of 5 gives 65 and base 55; the same
    // pointer position then still yields 65.
    if (!fromPoint) m_drag->pressValue = clampInt(qint64(m_drag->pressValue) + value() - before);
  }
}

void CEditSlider::step(int delta, bool page) {
  const int size = page ? pageStep() : singleStep();
  if (m_rangeDiv > 0) {
    qint64 n = qint64(value()) + qint64(delta) * size;
    // Only the limit in the direction of travel is applied, so a position above m_maxSlider steps
    // down gradually instead of jumping to the limit.
    if (subRangeActive()) {
      if (delta > 0) n = qMin<qint64>(n, m_maxSlider);
      if (delta < 0) n = qMax<qint64>(n, m_minSlider);
    }
    setValue(clampInt(n));
    return;
  }
  qint64 v = 0;
  // Without a positive m_rangeDiv the step depends on the frequency, so an unresolved binding
  // leaves the value as it is.
  if (NS_Bound::resolved(*this) &&
      NS_Bound::sampleStep(value(), m_server->frequency(), qint64(delta) * size, v))
    setValue(clampInt(v));
}

void CEditSlider::addLine() { step(1, false); }
void CEditSlider::subtractLine() { step(-1, false); }
void CEditSlider::addPage() { step(1, true); }
void CEditSlider::subtractPage() { step(-1, true); }

void CEditSlider::setValueBase(int v, int x, int y) {
  m_drag->pressValue = v;
  m_drag->pressX = x;
  // Offsets count pixels above the widget's middle, so dragging up raises the value.
  m_drag->pressOffset = height() / 2 - y;
  if (m_highPrecision) m_drag->fineAnchor = m_drag->pressOffset;
}

// Turns vertical travel since the press into a position. In high precision, travel up to
// fineAnchor counts in full and the rest is scaled: with a press at 0, anchor 40, pointer 60 and
// magnification 0.25 the travel is 40 + 5 = 45 pixels. The mouse handlers keep the anchor on the
// pointer while Shift is up, which makes the scaled part 0.
int CEditSlider::valueFromPoint(const QPoint& p, int mode) {
  const int d0 = height() / 2 - p.y();
  qint64 d;
  if (!m_highPrecision)
    d = qint64(d0) - m_drag->pressOffset;
  else
    d = qint64(std::trunc(double(m_drag->fineAnchor - m_drag->pressOffset) +
                          double(d0 - m_drag->fineAnchor) * m_magnification));
  // Integer division drops a partial step: 7 pixels at 3 per step make 2 steps.
  const qint64 steps = m_drag->pixelsPerStep ? d / m_drag->pixelsPerStep : 0;
  qint64 delta = qint64(singleStep()) * steps;
  // The column pressed sets the speed. For a mode of 1000 or more and a width of 90, a press at x
  // 20 multiplies by 100, at 45 by 10, and at 70 by 1. Modes from 100 split the width in two, and
  // the -1 from the mouse handlers selects no multiplier here.
  if (mode >= 1000) {
    if (m_drag->pressX < width() / 3)
      delta *= 100;
    else if (m_drag->pressX < 2 * (width() / 3))
      delta *= 10;
  } else if (mode >= 100) {
    if (m_drag->pressX < width() / 2) delta *= 10;
  }
  const qint64 result = qint64(m_drag->pressValue) + delta;
  m_drag->fromPoint = true;
  // Left outside the range on purpose, since setValue does the wrapping.
  if (m_rangeRepeat) return clampInt(result);
  qint64 lo = minimum(), hi = maximum();
  if (subRangeActive()) {
    // A sub-range limit counts only when it lies strictly inside the full range; otherwise the
    // slider's own limit holds.
    if (m_minSlider > minimum() && m_minSlider < maximum()) lo = m_minSlider;
    if (m_maxSlider > minimum() && m_maxSlider < maximum()) hi = m_maxSlider;
  }
  return int(qBound(lo, result, hi));
}

// Runs valueFormat backwards: with divisor 10 and offset 0, "12.5" gives 125. Text that is refused
// returns the current value, so committing it changes nothing.
int CEditSlider::valueParse(QString& text) {
  if (m_setup) {
    int v = value();
    return m_setup(text, v) ? v : value();
  }
  if (!isNumeric(text)) return value();
  const double number = text.toDouble();
  const double x = double(float(divisor())) * number - m_rangeOffset;
  // Typed text of any length: clamp to the range before converting.
  const double clamped = qBound(double(minimum()), std::trunc(x), double(maximum()));
  return int(clamped);
}

// Trims the caller's string in place, then allows one leading sign and one point that is not the
// last character: ".5" passes, while "5." and "1e3" do not.
bool CEditSlider::isNumeric(QString& text) {
  text = text.trimmed();
  if (text.isEmpty()) return false;
  int i = 0;
  if (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-')) ++i;
  bool point = false;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('.')) {
      if (point || i == text.size() - 1) return false;
      point = true;
    } else if (!c.isDigit()) {
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------- binding

void CEditSlider::setReferNamedAddressList(const QString& list) {
  // While this list is not empty, valueChange writes no parameter of its own, and process serves
  // copy, paste and default through the list's branch.
  m_refer.setText(*this, list);
  m_refer.rebuild(*this, this);
}

void CEditSlider::connectMemAPI() {
  if (!NS_Bound::resolved(*this)) return;
  {
    // The inner braces end the guard before the address list is rebuilt.
    NS_Bound::TGuard guard(*this);
    NS_Bound::registerKey(*this);
    valueChange();
  }
  m_refer.rebuild(*this, this);
}

void CEditSlider::process(const UINT8* data, int operation, UInt32) {
  if (!NS_Bound::enterProcess(*this)) return;
  if (!m_refer.isEmpty()) {
    int v = 0;
    switch (operation) {
      case eProcessCopy:
        m_refer.copy(data);
        break;
      case eProcessPaste:
        if (NS_Strip::pasteRecord(*this, data, v)) setValue(v);
        break;
      case eProcessDefault:
        emit reset2Defaults();
        break;
      default:
        break;
    }
    return;
  }
  const int v = NS_Strip::processValue(*this, *this, data, operation, false);
  // A copy (an undo snapshot) only reads: an entry in progress keeps its text.
  if (operation == eProcessCopy) return;
  // Raise and lower must stay paired: a return between them would leave valueChange unable to
  // write later edits.
  if (operation == eProcessChanged) raiseBusy();
  // Calling the base class skips the wrapping and the shift of the drag base. valueChange then
  // runs even for an unchanged position, which setValue would pass over.
  QAbstractSlider::setValue(v);
  valueChange();
  if (operation == eProcessChanged) lowerBusy();
}

// ------------------------------------------------------------------ mouse

void CEditSlider::mousePressEvent(QMouseEvent* e) {
  // A second button pressed during a drag must not reset the base.
  if (m_editing || m_drag->pressed) return;
  m_drag->lastPosition = e->pos();
  m_drag->pressed = true;
  setValueBase(value(), e->pos().x(), e->pos().y());
  // Travel is 0 at the press point, so this changes the value only if it lies outside the limits.
  setValue(valueFromPoint(e->pos(), -1));
  emit dialPressed();
}

void CEditSlider::mouseMoveEvent(QMouseEvent* e) {
  // Recorded even when the move is ignored, because a key event brings no pointer position and
  // keyReleaseEvent needs one.
  m_drag->lastPosition = e->pos();
  // With tracking off the value waits for mouseReleaseEvent.
  if (m_editing || !m_drag->pressed || !m_trackingOn || !(e->buttons() & Qt::LeftButton)) return;
  if (m_highPrecision && !(e->modifiers() & Qt::ShiftModifier))
    m_drag->fineAnchor = height() / 2 - e->pos().y();
  m_drag->moving = true;
  setValue(valueFromPoint(e->pos(), -1));
  emit dialMoved(value());
  m_drag->moving = false;
}

void CEditSlider::mouseReleaseEvent(QMouseEvent* e) {
  m_drag->lastPosition = e->pos();
  if (m_editing) return;
  if (m_highPrecision && !(e->modifiers() & Qt::ShiftModifier))
    m_drag->fineAnchor = height() / 2 - e->pos().y();
  if (!m_drag->pressed) return;
  m_drag->pressed = false;
  setValue(valueFromPoint(e->pos(), -1));
  emit dialReleased();
}

void CEditSlider::mouseDoubleClickEvent(QMouseEvent*) {
  // Under Qt::ClickFocus the first click of the pair has already brought the focus.
  if (!hasFocus() || m_editing) return;
  // This only sets the mode; drawEditor opens the line editor during the next paint.
  m_editing = true;
  repaintShown();
}

void CEditSlider::wheelEvent(QWheelEvent* e) {
  if (m_editing) return;
  // One notch is 120 units. Multiplying before dividing keeps small turns: 30 units with a single
  // step of 4 still move by 1.
  qint64 n = qint64(value()) + qint64(singleStep()) * e->angleDelta().y() / 120;
  if (subRangeActive()) n = qBound<qint64>(m_minSlider, n, m_maxSlider);
  setValue(clampInt(n));
  e->accept();
}

void CEditSlider::keyPressEvent(QKeyEvent* e) {
  if (m_editing) {
    // Return is not handled here; it arrives through the line editor's signals.
    if (e->key() == Qt::Key_Escape)
      endEditing(false);
    else
      e->ignore();
    return;
  }
  if (!NS_Bound::stepByKey(*this, e->key(), &CEditSlider::addPage, &CEditSlider::subtractPage))
    e->ignore();
}

void CEditSlider::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Shift && m_highPrecision && m_drag->pressed) {
    // Leaving fine mode puts the anchor under the pointer, so all travel counts in full again and
    // the value catches up without waiting for a mouse move.
    m_drag->fineAnchor = height() / 2 - m_drag->lastPosition.y();
    m_drag->moving = true;
    setValue(valueFromPoint(m_drag->lastPosition, -1));
    emit dialMoved(value());
    m_drag->moving = false;
  }
  QAbstractSlider::keyReleaseEvent(e);
}

void CEditSlider::focusInEvent(QFocusEvent* e) {
  QAbstractSlider::focusInEvent(e);
  repaintShown();
}

void CEditSlider::focusOutEvent(QFocusEvent* e) {
  QAbstractSlider::focusOutEvent(e);
  repaintShown();
}

// --------------------------------------------------------------- editing

void CEditSlider::endEditing(bool commit) {
  if (!m_editing) return;
  // Cleared before hide and setFocus, because taking the focus from the line editor can emit
  // editingFinished; editLostFocus then finds the flag down and does not commit a second time.
  m_editing = false;
  QString text = m_editor ? m_editor->text() : m_editText;
  if (m_editor) m_editor->hide();
  setFocus();
  if (commit) setValue(valueParse(text));
  repaintShown();
}

void CEditSlider::editReturnPressed() {
  // QLineEdit emits both returnPressed and editingFinished for Return, and the flag lets only the
  // first of them end the entry.
  if (m_editing) endEditing(true);
}

void CEditSlider::editLostFocus() {
  if (!m_editing) return;
  // If the slider itself took the focus, entry goes on and the focus is handed back; going
  // elsewhere commits the text.
  if (hasFocus()) {
    if (m_editor) m_editor->setFocus();
    return;
  }
  endEditing(true);
}

void CEditSlider::drawEditor(QPainter& p) {
  const QRect r = textRect();
  const int labelWidth =
      m_valueLabel.isEmpty() ? 0 : p.fontMetrics().horizontalAdvance(m_valueLabel);
  p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, m_valueLabel);
  const QRect area(r.left(), r.top(), r.width() - labelWidth, r.height());
  // Set up only while hidden. Repeating this on later paints would overwrite what the user has
  // typed.
  if (m_editor && !m_editor->isVisible()) {
    m_editor->setGeometry(area);
    QPalette pal = m_editor->palette();
    pal.setColor(QPalette::All, QPalette::WindowText, m_editFg);
    pal.setColor(QPalette::All, QPalette::Text, m_editFg);
    pal.setColor(QPalette::All, QPalette::Window, m_editBg);
    pal.setColor(QPalette::All, QPalette::Base, m_editBg);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Disabled, QPalette::Inactive}) {
      pal.setColor(g, QPalette::Highlight, m_highlight);
      pal.setColor(g, QPalette::HighlightedText, m_highlightedText);
    }
    m_editor->setPalette(pal);
    m_editor->setFont(font());
    if (m_maxLength > 0) m_editor->setMaxLength(m_maxLength);
    m_editor->setText(m_editText);
    m_editor->selectAll();
    m_editor->show();
    m_editor->setFocus();
  }
}

// -------------------------------------------------------------- painting

QFont CEditSlider::drawingFont() const {
  return faceSetRightToFit(font(), m_displayText, textRect().width());
}

void CEditSlider::valuePaint(QPainter& p) {
  p.setFont(drawingFont());
  p.drawText(textRect(), Qt::AlignRight | Qt::AlignVCenter, m_displayText);
}

void CEditSlider::repaintScreen(QPainter& p, const QRect*) {
  // Nothing is drawn before the first showEvent.
  if (!m_shown) return;
  NS_Bound::drawParentBackground(this, p);
  if (m_editing)
    drawEditor(p);
  else
    valuePaint(p);
}

void CEditSlider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  repaintScreen(p, nullptr);
}

void CEditSlider::resizeEvent(QResizeEvent* e) {
  QAbstractSlider::resizeEvent(e);
  repaintShown();
}

void CEditSlider::showEvent(QShowEvent* e) {
  // Created at the first show rather than in the constructor, so a derived class can clear
  // m_hasLineEditor in time, as CEditDigit does.
  if (m_hasLineEditor && !m_editor) {
    m_editor = new CEditSliderEdit(this, "line editor");
    m_editor->setFrame(false);
    m_editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_editor->setDragEnabled(false);
    m_editor->hide();
    connect(m_editor, SIGNAL(editingFinished()), this, SLOT(editLostFocus()));
    connect(m_editor, SIGNAL(returnPressed()), this, SLOT(editReturnPressed()));
  }
  m_shown = true;
  QAbstractSlider::showEvent(e);
  update();
}

// ================================================================== pan

CEditPan::CEditPan(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CEditSlider(parent, name, flags) {
  m_valueLabel.clear();
  m_formatLabel = tr("%0.0f");
  // Positions 0 to 126 with the offset of -63 read as -63 to 63, so the centre is position 63.
  setMaximum(126);
  m_rangeDiv = 1;
  m_rangeOffset = -63;
  m_maxLength = 6;
  int v = value();
  valueFormat(v);
}

void CEditPan::setCenterImage(const QPixmap& p) {
  m_centerImage = p;
  repaintShown();
}

// With offset -63, position 63 shows the centre label, 70 the positive label and 7, and 50 the
// negative label and 13, or "-13" when that label is empty. The edit text keeps the label, so
// valueParse has to understand it.
void CEditPan::valueFormat(int& v) {
  const qint64 p = qint64(v) + m_rangeOffset;
  if (p == 0)
    m_displayText = m_centerLabel;
  else if (p > 0)
    m_displayText = m_positiveLabel + QString::number(p);
  else if (m_negativeLabel.isEmpty())
    m_displayText = QString::number(p);
  else
    m_displayText = m_negativeLabel + QString::number(-p);
  m_editText = m_displayText;
}

void CEditPan::valuePaint(QPainter& p) {
  // The picture replaces the text only at the centre, and it is placed by the whole widget, not
  // the display rectangle.
  if (qint64(value()) + m_rangeOffset == 0 && !m_centerImage.isNull()) {
    p.drawPixmap(int(std::trunc(width() / 2.0 - m_centerImage.width() / 2.0)),
                 int(std::trunc(height() / 2.0 - m_centerImage.height() / 2.0)), m_centerImage);
    return;
  }
  CEditSlider::valuePaint(p);
}

int CEditPan::valueParse(QString& text) {
  // Integers only: a number with a point reads as 0.
  auto asInt = [](const QString& s) -> qint64 {
    bool ok = false;
    const qint64 v = s.trimmed().toLongLong(&ok, 10);
    return ok ? v : 0;
  };
  auto result = [this](qint64 v) { return int(qBound<qint64>(minimum(), v, maximum())); };
  if (text.isEmpty()) return value();
  // The first letter alone selects the centre, in either case. This test comes first, so it wins
  // over a side label that starts with the same letter.
  if (!m_centerLabel.isEmpty() && text[0].toLower() == m_centerLabel[0].toLower())
    return result(-qint64(m_rangeOffset));
  // With a negative label "L" and offset -63, "L13" gives -(13 - 63) = 50, the position
  // valueFormat shows that way. If the rest is not numeric, the later forms are still tried.
  if (!m_negativeLabel.isEmpty() && text.startsWith(m_negativeLabel, Qt::CaseInsensitive)) {
    QString rest = text.mid(m_negativeLabel.size());
    if (isNumeric(rest)) return result(-(asInt(rest) + m_rangeOffset));
  }
  if (!m_positiveLabel.isEmpty() && text.startsWith(m_positiveLabel, Qt::CaseInsensitive)) {
    QString rest = text.mid(m_positiveLabel.size());
    if (isNumeric(rest)) return result(asInt(rest) - m_rangeOffset);
  }
  QString whole = text;
  // Without a label the sign decides: "-13" gives -13 + 63 = 50.
  if (isNumeric(whole)) return result(asInt(whole) - m_rangeOffset);
  return value();
}

// ================================================================ digits

CEditDigit::CEditDigit(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CEditSlider(parent, name, flags) {
  // Entry is handled in keyPressEvent and painted by drawEditor, so showEvent must not create a
  // line editor.
  m_hasLineEditor = false;
  setMinimum(-32768);
  setMaximum(32767);
}

CEditDigit::~CEditDigit() = default;

void CEditDigit::setDigitImage(const QPixmap& p) {
  m_digitImage = p;
  repaintShown();
}
void CEditDigit::setDigits(int n) {
  m_digits = n;
  int v = value();
  // Only the padding changes, so the text is rebuilt directly, without the write and the signal
  // valueChange would bring.
  valueFormat(v);
  repaintShown();
}
void CEditDigit::setDigitInterval(int px) {
  m_digitInterval = px;
  repaintShown();
}

void CEditDigit::valueFormat(int& v) {
  // The inner call builds the format for the outer one: 4 digits give "%04d", which prints 42 as
  // "0042".
  m_displayText =
      QString::asprintf(QString::asprintf("%%0%dd", qBound(0, m_digits, 18)).toLatin1().constData(),
                        int(qBound<qint64>(INT_MIN, qint64(v) + m_rangeOffset, INT_MAX)));
  m_editText = m_displayText;
}

// The digit pictures have no sign and a fixed count, so the number is held between 0 and all
// nines: with 4 digits 12345 appears as 9999. The cap of 18 keeps the power of ten within 64 bits.
qint64 CEditDigit::shownNumber() const {
  qint64 top = 1;
  for (int i = 0; i < qBound(0, m_digits, 18); ++i) top *= 10;
  return qBound<qint64>(0, qint64(value()) + m_rangeOffset, top - 1);
}

void CEditDigit::valuePaint(QPainter& p) {
  if (m_digitImage.isNull()) {
    CEditSlider::valuePaint(p);
    return;
  }
  qint64 n = shownNumber();
  const int dw = m_digitImage.width();
  // The picture holds ten frames of equal height stacked from 0 at the top.
  const int dh = m_digitImage.height() / 10;
  int right, top;
  if (!m_display.isNull() && m_display.isValid()) {
    // QRect::right() is the last pixel inside, so one is added to match width() in the other
    // branch.
    right = m_display.right() + 1;
    top = m_display.top() + int(std::trunc(m_display.height() / 2.0 - dh / 2.0 + 0.5));
  } else {
    right = width();
    top = int(std::trunc(height() / 2.0 - dh / 2.0 + 0.5));
  }
  // Draws from the lowest digit leftwards. With right 100, frames 10 wide and an interval of 2,
  // the first lands at 90 and the second at 78.
  for (int i = 1; i <= m_digits; ++i) {
    const int digit = int(n % 10);
    n /= 10;
    p.drawPixmap(right - i * dw - (i - 1) * m_digitInterval, top, m_digitImage, 0, digit * dh, dw,
                 dh);
  }
}

int CEditDigit::valueFromPoint(const QPoint& p, int mode) {
  // The digit count picks the speed columns: 4 digits give 5000 and thirds, 3 give 500 and halves,
  // 2 give 50 and no multiplier. The cap of 9 keeps the result within int.
  if (mode <= 0) {
    qint64 top = 1;
    for (int i = 0; i < qBound(0, m_digits, 9); ++i) top *= 10;
    mode = int(top / 2);
  }
  return CEditSlider::valueFromPoint(p, mode);
}

// Called by the first paint or the first key of an entry, whichever comes first. With m_typed at 0
// the next digit replaces the shown number instead of extending it.
void CEditDigit::beginEntry() {
  m_entryStarted = true;
  m_typed = 0;
  m_entryStartValue = value();
  int v = value();
  valueFormat(v);
}

void CEditDigit::drawEditor(QPainter& p) {
  if (!m_entryStarted) beginEntry();
  const QRect r = textRect();
  const QRect box = p.fontMetrics().boundingRect(r, Qt::AlignRight | Qt::AlignVCenter, m_editText);
  const QColor hl = m_highlight.isValid() ? m_highlight : palette().color(foregroundRole());
  const QColor hlText =
      m_highlightedText.isValid() ? m_highlightedText : palette().color(backgroundRole());
  p.setPen(hl);
  p.setBrush(hl);
  p.drawRect(box);
  p.setPen(hlText);
  p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, m_editText);
}

void CEditDigit::commitEntry() {
  m_editing = false;
  m_entryStarted = false;
  bool ok = false;
  const qint64 typed = m_editText.toLongLong(&ok);
  // The text shows position plus offset, so the offset comes off again before the range is
  // applied. Text that does not parse leaves the value unchanged.
  if (ok) setValue(int(qBound<qint64>(minimum(), typed - m_rangeOffset, maximum())));
  repaintShown();
}

void CEditDigit::keyPressEvent(QKeyEvent* e) {
  if (!m_editing) {
    CEditSlider::keyPressEvent(e);
    return;
  }
  if (!m_entryStarted) beginEntry();
  const QString t = e->text();
  const int key = e->key();
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    // Digits enter from the right; the first replaces the shown number.
    const int keep = qMin(m_typed, m_digits - 1);
    // With 4 digits showing "0042", typing 1 gives "0001" and then 2 gives "0012". Once four are
    // in, "1234" followed by 5 drops the leading digit and becomes "2345".
    m_typed = qMin(m_typed + 1, m_digits);
    const QString kept = keep > 0 ? m_editText.right(keep) : QString();
    m_editText = (kept + QChar('0' + (key - Qt::Key_0))).rightJustified(m_digits, QLatin1Char('0'));
    repaintShown();
  } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
    // Removes the last digit by shifting right behind a new zero: "0012" becomes "0001".
    m_editText = QStringLiteral("0") + m_editText.left(m_digits - 1);
    repaintShown();
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    commitEntry();
  } else if (key == Qt::Key_Escape) {
    m_editing = false;
    m_entryStarted = false;
    int v = value();
    // Rebuilding from the untouched value throws the typed digits away.
    valueFormat(v);
    repaintShown();
  } else {
    (void)t;
    e->ignore();
  }
}

void CEditDigit::focusOutEvent(QFocusEvent* e) {
  // There is no line editor to report the loss of focus, so the entry is committed here.
  if (m_editing) commitEntry();
  CEditSlider::focusOutEvent(e);
}
