#include "app/EditorApp.h"

#include <QApplication>
#include <QMenuBar>

#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "shell/EditorMdiArea.h"
#include "shell/EditorServer.h"
#include "shell/EditorShell.h"
#include "shell/Fonts.h"
#include "shell/Look.h"
#include "shell/ForeignWindowWrapper.h"
#include "shell/ShellDialogs.h"

TEditorApplication::TEditorApplication(IEditorWindows* windows)
    : m_shell(std::make_unique<TEditorShell>(windows)),
      m_dialogs(std::make_unique<TShellDialogs>()) {}

TEditorApplication::~TEditorApplication() { shutdown(); }

CForeignWindowWrapper* TEditorApplication::mainWindow() const { return m_window.data(); }
EditorMdiArea* TEditorApplication::documentArea() const { return m_area.data(); }

void TEditorApplication::start() {
  if (m_started) return;
  m_started = true;
  CAppServer::Instance();
  m_appServer = true;
  registerEditorFonts();
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) applyEditorLook(*app);

  auto* window = new CForeignWindowWrapper(0, 1000, 700);
  window->setGeometry(20, 20, 1000, 700);
  window->show();
  window->setWindowTitle(QStringLiteral("Tamarin"));
  auto* area = new EditorMdiArea(window);
  area->setObjectName(QStringLiteral("Tamarin"));
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  window->setCentralWidget(area);
  m_window = window;
  m_area = area;

  m_midi.start();
  TInputOutput_Editor* adapter = m_midi.adapter();

  m_dialogs->setDocumentArea(area);
  m_server = makeEditorServer(*m_shell, adapter, m_dialogs.get());
  m_shell->assignContext(area);
  m_shell->insertMenuBarElements(area, window->menuBar());
  window->setServer(m_server);

  if (adapter) {
    m_server->assignTransport(adapter);
    adapter->connect(m_server);
  }
  QObject* dispatcher = CAppServer::MS();
  TMarshallEvent::post(dispatcher ? dispatcher : m_shell.get(),
                       new TMarshallEvent(m_shell.get(), &TEditorShell::startupCallback));
  m_midi.openPorts();
  m_midi.attachServer(m_server);
  window->show();
}

void TEditorApplication::shutdown() {
  if (!m_started) return;
  m_started = false;
  // No console message may reach the server from here on.
  m_midi.stopInput();
  // The main window goes with its document area and every editor window
  // while the server they are bound to still exists: a window closed by the
  // server's termination would only be deleted later, after the server.
  if (m_window) delete m_window.data();
  // The server joins its memory task and synchronisation before it deletes
  // what they use; it owns and deletes the adapter.
  TMemAPI* server = m_server;
  m_server = nullptr;
  m_shell->setServer(nullptr);
  delete server;
  m_midi.shutdown();
  if (m_appServer) {
    m_appServer = false;
    if (CAppServer* app = CAppServer::existing()) app->release();
  }
}
