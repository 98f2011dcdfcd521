#include "shell/ProgressDialog.h"

#include <QCoreApplication>

#include "protocol/SysExProtocol.h"
#include "server/Marshall.h"
#include "shell/Fonts.h"

namespace {
// Runs on the GUI thread with the dialog as receiver (null once deleted).
void bridgeProgress(QObject* r) {
  if (auto* d = qobject_cast<PrivateIMPClientProgressHandler*>(r)) d->doMPProgress();
}
}  // namespace

// The size of the synchronisation dialog's texts, in form points.
constexpr int kFormTextPoints = 10;

PrivateIMPClientProgressHandler::PrivateIMPClientProgressHandler(QWidget* parent,
                                                                 const QString& title,
                                                                 IShellDialogs::AbortProc abort)
    : QProgressDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_abort(std::move(abort)) {
  setModal(true);
  connect(this, &QProgressDialog::canceled, this, [this] {
    m_ended = true;
    if (m_abort) m_abort(kResultCancelled);
  });
  setWindowTitle(title);
  // The synchronisation dialog's size of text (its form's 10 points, in pixels), which this
  // dialog follows on screen; its texts then keep their size at any dpi.
  QFont face = font();
  EditorFonts::setFormSize(face, kFormTextPoints);
  setFont(face);
  setMinimumWidth(360);
  setMinimumHeight(height());
}

PrivateIMPClientProgressHandler::~PrivateIMPClientProgressHandler() = default;

int PrivateIMPClientProgressHandler::exec() {
  const int r = QProgressDialog::exec();
  m_ended = true;
  return r;
}

void PrivateIMPClientProgressHandler::showProgress(int done, int total, const QString* text) {
  if (m_ended) return;
  if (wasCanceled()) {
    // Cancelled through cancel() rather than the button: the task is told
    // here, and nothing more is shown.
    m_ended = true;
    if (m_abort) m_abort(kResultCancelled);
    return;
  }
  ++m_shown;
  if (text && *text != m_label) {
    m_label = *text;
    setLabelText(m_label);
  }
  if (total >= done && done != m_lastDone) {
    m_lastDone = done;
    m_lastTotal = total;
    setMaximum(total);
    setValue(done);
  }
  if (done == total && !wasCanceled())
    setCancelButtonText(QCoreApplication::translate("TMemAPI", "Done"));
}

void PrivateIMPClientProgressHandler::MPProgress(void*, int done, int total, const QString* text) {
  if (mainThreadRunning()) {
    {
      std::lock_guard<std::recursive_mutex> g(m_mutex);
      m_posted = false;
    }
    showProgress(done, total, text);
    return;
  }
  std::lock_guard<std::recursive_mutex> g(m_mutex);
  m_pending.done = done;
  m_pending.total = total;
  m_pending.hasText = text != nullptr;
  m_pending.text = text ? *text : QString();
  if (!m_posted) {
    m_posted = true;
    TMarshallEvent::post(this, new TMarshallEvent(this, &bridgeProgress));
  }
}

void PrivateIMPClientProgressHandler::doMPProgress() {
  Pending p;
  {
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    p = m_pending;
    m_posted = false;
  }
  // Shown without the mutex: a cancel seen here takes the server's locks.
  showProgress(p.done, p.total, p.hasText ? &p.text : nullptr);
}

void PrivateIMPClientProgressHandler::MPAbort(void*, int code) {
  if (m_abort) m_abort(code);
}

void PrivateIMPClientProgressHandler::finish() {
  m_ended = true;
  if (isVisible()) done(QDialog::Accepted);
}

bool PrivateIMPClientProgressHandler::event(QEvent* e) {
  NS_Marshall::acquirePosted();
  if (TMarshallEvent::isMarshallType(int(e->type()))) {
    static_cast<TMarshallEvent*>(e)->process();
    return true;
  }
  return QProgressDialog::event(e);
}
