/*
 * Handles the main window's close prompt, title and place under a parent given by window id. The
 * constructor and later callers share mySetParent, which either embeds the window in a widget of
 * this process or just records the id. A nonzero recorded id then makes a read of the title clear
 * it first. The server is held by a weak pointer, so closeEvent finds null once it is destroyed.
 */
#include "shell/ForeignWindowWrapper.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

#include "server/MemAPIBasic.h"
#include "shell/MessageBox.h"

CForeignWindowWrapper::CForeignWindowWrapper(unsigned long long parent, int width, int height)
    : QMainWindow(nullptr, Qt::WindowFlags()) {
  setAttribute(Qt::WA_DeleteOnClose);
  mySetParent(parent, width, height);
}

CForeignWindowWrapper::~CForeignWindowWrapper() = default;

void CForeignWindowWrapper::mySetParent(unsigned long long parent, int width, int height) {
  if (parent != m_foreignParent) {
    // QWidget::find knows only this process's widgets; any other id gives null and is merely
    // recorded below.
    QWidget* host = parent ? QWidget::find(WId(parent)) : nullptr;
    if (host && host != this) {
      // An embedded window records 0, so its title is never cleared on reading; setParent hides a
      // widget, hence the show below.
      m_foreignParent = 0;
      setParent(host);
      move(0, 0);
      show();
    } else {
      m_foreignParent = parent;
      if (parent) raise();
    }
  }
  if (width < 0) width = this->width();
  if (height < 0) height = this->height();
  setGeometry(0, 0, width, height);
}

void CForeignWindowWrapper::setForeignWindowTitle(const QString& title) {
  setWindowTitle(title);
  updateForeignWindowTitle();
}

void CForeignWindowWrapper::updateForeignWindowTitle() {
  // A host window that is no widget of this program keeps its own title: the
  // standalone editor has none, and no host has asked for ours so far.
}

void CForeignWindowWrapper::reloadForeignWindowTitle() {
  if (m_foreignParent) setWindowTitle(QString());
}

QString CForeignWindowWrapper::getForeignWindowTitle() {
  reloadForeignWindowTitle();
  const QString title = windowTitle();
  return title.isEmpty() ? QStringLiteral("?Tamarin") : title;
}

// The empty body leaves the event accepted, so Qt does not pass the key on to a parent widget.
void CForeignWindowWrapper::keyPressEvent(QKeyEvent*) {}

void CForeignWindowWrapper::keyReleaseEvent(QKeyEvent*) {}

void CForeignWindowWrapper::closeEvent(QCloseEvent* event) {
  TMemAPIBasic* server = m_server.data();
  if (!server) return;
  if (!QApplication::activeModalWidget() && server->documentDirty()) {
    const QMessageBox::StandardButton answer = NS_Shell::messageBox(
        QMessageBox::Question, this, QStringLiteral("Tamarin"), tr("Save changes to a file ?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
        QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
      // A negative result keeps the window open, as Cancel does.
      if (server->saveAs(this, 0) < 0) {
        event->ignore();
        return;
      }
    } else if (answer == QMessageBox::No) {
      server->setModified(false);
    } else {
      event->ignore();
      return;
    }
  }
  emit aboutToClose();
  QMainWindow::closeEvent(event);
}
