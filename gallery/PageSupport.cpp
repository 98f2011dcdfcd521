#include "gallery/PageSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QMouseEvent>
#include <QRect>
#include <QWidget>
#include <mutex>

#include "shell/EditorServer.h"
#include "shell/EditorShell.h"
#include "shell/Fonts.h"
#include "controls/PixmapMeter.h"
#include "model/MemoryRoot.h"
#include "model/MixerMemory.h"
#include "protocol/SysExProtocol.h"
#include "server/MemAPITask.h"
#include "windows/addons/AddOnEditorFrame.h"

namespace gallery {

namespace {

int unitChannel(Origin origin) { return origin == Origin::Editor ? 0 : ~0; }

}  // namespace

void write(TMemAPI& server, int element, int param, int channel, int value) {
  server.setIndParamAndDirty(unsigned(element), unsigned(param), channel, value,
                             server.dirtyAllWOsmFlags());
}

void writeEffect(TMemAPI& server, int param, int value, Origin origin) {
  write(server, kEffect, param, unitChannel(origin), value);
}

AnyFxType::AnyFxType() : m_previous(mem_GetFxTypeValidityCheck()) {
  mem_SetFxTypeValidityCheck(
      [](uint32_t, uint32_t, uint32_t, uint32_t, ElementTable) { return MemStatus(kMemNoError); });
}

AnyFxType::~AnyFxType() { mem_SetFxTypeValidityCheck(m_previous); }

void reportEffectType(TMemAPI& server, int type) {
  {
    const AnyFxType anyType;
    writeEffect(server, kUtility, 1);
    writeEffect(server, kType, type);
  }
  write(server, kAddOn, 0, type, 1);
}

void recallPreset(TMemAPI& server, int channel) {
  for (int a = 0; a < 32; ++a)
    write(server, kEffect, kParam1 + a, channel,
          server.getIndParamDefault(kEffect, kParam1 + a, channel < 0 ? ~channel : channel));
}

void loadAddOn(TMemAPI& server, int type, Origin origin) {
  write(server, kAddOn, 0, origin == Origin::Editor ? type : ~type, 1);
  writeEffect(server, kUtility, 1, origin);
  writeEffect(server, kType, type, origin);
  recallPreset(server, unitChannel(origin));
}

void settle(int turns) {
  for (int i = 0; i < turns; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

void deliver(TMemAPI& server) {
  // The task starts with the server's first turn of the event loop; a task that never starts or
  // never scans gives up after a few seconds rather than hang the gallery.
  QElapsedTimer waited;
  waited.start();
  while (!server.memTask() && waited.elapsed() < 3000) settle();
  if (MemAPITask* task = server.memTask()) {
    for (int scan = 0; scan < 2; ++scan) {
      const unsigned start = task->scanCount();
      task->wake();
      while (task->scanCount() == start && waited.elapsed() < 6000) {
        settle();
        QThread::msleep(1);
      }
    }
  }
  settle(4);
}

void enlargeFonts(QWidget* window) { EditorFonts::raiseWindowFonts(window); }

void setUsable(TMemAPI& server, AddOnEditorFrame* w, bool usable, Origin origin) {
  writeEffect(server, kUtility, usable ? 1 : 0, origin);
  w->effectChanged();
  settle();
}

QImage greyed(TMemAPI& server, AddOnEditorFrame* w, Origin origin) {
  setUsable(server, w, false, origin);
  const QImage out = w->grab().toImage();
  setUsable(server, w, true, origin);
  return out;
}

void feedMeter(CPixmapMeter* meter, int level) {
  const UINT8 d[4] = {UINT8((level >> 7) & 0x7F), UINT8(level & 0x7F), 0, 0};
  meter->process(d, eProcessChanged, 0);
}

QImage grabInWindow(QWidget* w) {
  QWidget* top = w->window();
  if (top == w) return w->grab().toImage();
  return top->grab(QRect(w->mapTo(top, QPoint(0, 0)), w->size())).toImage();
}

void mouseAt(QWidget* view, QEvent::Type type, QPoint live, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers) {
  QMouseEvent e(type, QPointF(live + QPoint(1, 3)),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
  QApplication::sendEvent(view, &e);
}

PageServer::PageServer(const CoreServices& lower, IEditorWindows* windows)
    : m_shell(std::make_unique<TEditorShell>(windows)),
      m_server(makeEditorServer(*m_shell, nullptr, nullptr, lower)) {}

PageServer::~PageServer() { reset(); }

void PageServer::reset() {
  if (!m_server) return;
  m_server.reset();
  m_shell->setServer(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

StoresServer::StoresServer() {
  TMemAPI& s = server();
  {
    std::lock_guard<std::recursive_mutex> g(s.mutex());
    if (!s.memory()->GetLibraryTable()[0]) {
      mem_CreateStores(*s.memory());
      mem_PowerOnReset(*s.memory());
    }
  }
  s.setOnline(false);
  m_previous = NS_Shell::setMessageBoxFunction(
      [](QMessageBox::Icon, QWidget*, const QString&, const QString&, QMessageBox::StandardButtons,
         QMessageBox::StandardButton def, QMessageBox::StandardButton) { return def; });
}

StoresServer::~StoresServer() {
  NS_Shell::setMessageBoxFunction(m_previous);
  TMemAPI& s = server();
  if (TConsoleProtocol* p = TConsoleProtocol::of(&s)) p->shutdown();
  std::lock_guard<std::recursive_mutex> g(s.mutex());
  mem_DestroyStores(*s.memory());
}

}  // namespace gallery
