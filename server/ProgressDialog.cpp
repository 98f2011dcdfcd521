/*
 * Shows a task's progress in a modal dialog, whichever thread reports it. A report made on the GUI
 * thread is drawn at once; one from another thread is stored in m_pending and drawn later by
 * doMPProgress through a posted event. m_mutex guards m_pending and m_posted, while the label and
 * the last figures belong to the GUI thread alone.
 */
#include "server/ProgressDialog.h"

#include <QCoreApplication>

#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/SysExProtocol.h"

namespace {
// Runs on the GUI thread with the dialog as receiver (null once deleted).
void bridgeProgress(QObject* r) {
  // The cast of a null receiver gives null, so an event that outlives the dialog does nothing.
  if (auto* d = qobject_cast<PrivateIMPClientProgressHandler*>(r)) d->doMPProgress();
}
}  // namespace

PrivateIMPClientProgressHandler::PrivateIMPClientProgressHandler(TConsoleProtocol* protocol,
                                                                 QWidget* parent)
    : QProgressDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_protocol(protocol) {
  setModal(true);
  connect(this, SIGNAL(canceled()), protocol, SLOT(cancelSyncrohnization()));
  setWindowTitle(protocol->server()->componentName() +
                 QCoreApplication::translate("TMemAPI", " - Synchronization..."));
  setMinimumWidth(360);
  setMinimumHeight(height());
}

PrivateIMPClientProgressHandler::~PrivateIMPClientProgressHandler() = default;

void PrivateIMPClientProgressHandler::showProgress(int done, int total, const QString* text) {
  ++m_shown;
  if (text && *text != m_label) {
    m_label = *text;
    setLabelText(m_label);
  }
  // Repeated figures are not drawn again. m_lastDone starts negative, so a first report of 0 still
  // counts as new.
  if (total >= done && done != m_lastDone) {
    m_lastDone = done;
    m_lastTotal = total;
    setMaximum(total);
    setValue(done);
  }
  // Tested after setValue, which processes events in a modal dialog and may thus let a cancel
  // click in.
  if (wasCanceled())
    m_protocol->terminateBulkTask(kResultCancelled);
  else if (done == total)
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
  // While an event is under way a report only replaces the stored one: 3, 4 and 5 in quick
  // succession may show just 5.
  if (!m_posted) {
    m_posted = true;
    TMarshallEvent::post(m_protocol->server(), new TMarshallEvent(this, &bridgeProgress));
  }
}

void PrivateIMPClientProgressHandler::doMPProgress() {
  Pending p;
  {
    // Copy and flag change under one lock, so a report arriving afterwards posts its own event.
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    p = m_pending;
    m_posted = false;
  }
  // Shown without the mutex: a cancel seen here takes the server's locks.
  showProgress(p.done, p.total, p.hasText ? &p.text : nullptr);
}

void PrivateIMPClientProgressHandler::MPAbort(void*, int code) {
  m_protocol->terminateBulkTask(code);
}
