#pragma once
// The main window: holds the menu bar and the document area, asks whether to
// save a modified session when closed, swallows stray key events and offers
// its title to the rest of the shell. It can sit under a host window given
// by native window id (its foreign parent); the standalone editor gives none.
// A closed main window deletes itself with everything in it.
#include <QMainWindow>
#include <QPointer>

#include "server/MemAPIBasic.h"

class CForeignWindowWrapper : public QMainWindow {
  Q_OBJECT
 public:
  CForeignWindowWrapper(unsigned long long parent, int width, int height);
  ~CForeignWindowWrapper() override;

  // Places the window under the host window with that native id (0: none)
  // and sizes it (a negative width or height keeps the current one).
  void mySetParent(unsigned long long parent, int width, int height);
  void setForeignWindowTitle(const QString& title);
  // The title; an empty one reads as "?Tamarin".
  QString getForeignWindowTitle();
  unsigned long long foreignParent() const { return m_foreignParent; }

  // The server whose session the close prompt saves (not owned).
  void setServer(TMemAPIBasic* server) { m_server = server; }
  TMemAPIBasic* server() const { return m_server.data(); }

 signals:
  // Emitted when the window accepts a close request.
  void aboutToClose();
  // Declared for hosts that follow the editors made; never emitted here.
  void createdEditor(QObject* editor);

 public slots:
  // Forwards the title to the host window (nothing without one).
  void updateForeignWindowTitle();
  // With a host window the title is cleared, to come from the host.
  void reloadForeignWindowTitle();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  unsigned long long m_foreignParent = 0;
  QPointer<TMemAPIBasic> m_server;
};
