#pragma once
// Shared set-up of the document fuzz targets: a GUI application on the
// offscreen platform, the scene stores, one server with its session
// document, and dialogs that answer nothing and show nothing.
#include <QGuiApplication>
#include <QBuffer>
#include <QDataStream>
#include <cstdlib>

#include "server/DocuSaveLoad.h"
#include "server/Marshall.h"
#include "server/MemAPI.h"
#include "server/MemAPIInstance.h"
#include "documents/SessionDocument.h"
#include "protocol/SysExProtocol.h"
#include "stores/SceneStores.h"

// Headless dialogs that do not even log their messages.
class SilentDialogs : public IShellDialogs {
 public:
  void message(QWidget*, int, const QString&, const QString&) override {}
};

inline TSessionDocument* fuzzSession() {
  static TSessionDocument* session = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    CAppServer::Instance();
    mem_InstallSceneStores();
    static SilentDialogs dialogs;
    CoreServices services;
    services.dialogs = &dialogs;
    services.protocol = &TConsoleProtocol::create;
    services.documents = &TSessionDocument::create;
    auto* server = MemAPIBasicInstance(nullptr, services);
    TSessionDocument* s = TSessionDocument::of(server);
    s->timing() = TSessionTiming{0, 0, 0};
    return s;
  }();
  return session;
}

// Checks and loads one document; returns the load result (or the check's).
inline int fuzzLoad(const uint8_t* data, size_t size, int format) {
  TSessionDocument* session = fuzzSession();
  QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
  int r;
  {
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    QDataStream s(&b);
    s.setVersion(6);
    r = session->checkViaStream(s, format);
  }
  // A refused file's kind is told from all of it and from its beginning,
  // as the document base does before naming or calling it damaged.
  if (r != NS_Utilities::kDocSuccess) {
    NS_Utilities::editorFileKind(bytes, true);
    NS_Utilities::editorFileKind(bytes.left(int(NS_Utilities::kFileKindHeadBytes)), false);
  }
  {
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    QDataStream s(&b);
    s.setVersion(6);
    const int loaded = session->loadViaStream(s, format);
    // The check and the load agree on what is good.
    if ((r == NS_Utilities::kDocSuccess) != (loaded == NS_Utilities::kDocSuccess)) abort();
    r = loaded;
  }
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  return r;
}
