/*
 * Implements the object lifetime, identifier, name-copy and thread helpers shared by the COM-style
 * classes. An object with an outer object forwards queries and counting to it; one without keeps
 * its own count and deletes itself at zero. The global functions at the end forward to the
 * namespaced ones, so both sets behave alike.
 */
#include "midi/HostUtilities.h"

#include <QThread>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace Orr2Host {

// Unlike the Win32 function of this name, which returns the old value: adding -1 to 1 returns 0
// here.
int InterlockedExchangeAdd(int* target, int delta) {
  return __atomic_add_fetch(target, delta, __ATOMIC_SEQ_CST);
}

UniChar* CreateOLEString(const UniChar* text) {
  if (!text) return nullptr;
  size_t n = 0;
  while (text[n]) ++n;
  auto* copy = static_cast<UniChar*>(std::malloc((n + 1) * sizeof(UniChar)));
  if (copy) std::memcpy(copy, text, (n + 1) * sizeof(UniChar));
  return copy;
}

UniChar* CreateOLEString(const QString& text) {
  const size_t n = size_t(text.size());
  auto* copy = static_cast<UniChar*>(std::malloc((n + 1) * sizeof(UniChar)));
  if (!copy) return nullptr;
  // Copies the text alone; the terminator is written separately below, which also covers an empty
  // string.
  if (n) std::memcpy(copy, text.utf16(), n * sizeof(UniChar));
  copy[n] = 0;
  return copy;
}

bool IsEqualIID(const CFUUIDBytes& a, const CFUUIDBytes& b) {
  return std::memcmp(a.bytes, b.bytes, 16) == 0;
}

CFUUIDBytes toUUIDBytes(const QUuid& uuid) {
  CFUUIDBytes out{};
  const QByteArray raw = uuid.toRfc4122();
  std::memcpy(out.bytes, raw.constData(), 16);
  return out;
}

QUuid fromUUIDBytes(const CFUUIDBytes& bytes) {
  return QUuid::fromRfc4122(QByteArray(reinterpret_cast<const char*>(bytes.bytes), 16));
}

void plugInRegisterInstance(const QUuid&, bool) {}

IUnknown* CreateIUnknown(const CFUUIDBytes&, const CFUUIDBytes&) { return nullptr; }

namespace {
std::atomic<QThread*> g_mainThread{nullptr};
}

// False on every thread until recordMainThread has run, because the stored pointer is still null.
bool mainThreadRunning() { return g_mainThread.load() == QThread::currentThread(); }

void recordMainThread() { g_mainThread.store(QThread::currentThread()); }

void freePortData(tagMPPORTDATA* list) {
  if (!list) return;
  if (list->ports) {
    for (UInt32 i = 0; i < list->count; ++i) std::free(list->ports[i].name);
    std::free(list->ports);
  }
  // Emptying the record makes a second call on the same list harmless.
  list->ports = nullptr;
  list->count = 0;
}

ComObject::~ComObject() = default;

HRESULT ComObject::comQueryInterface(const CFUUIDBytes& iid, void** out) {
  // Asking the outer object keeps one identity for the whole aggregate;
  // NonDelegatingQueryInterface is the way past it.
  if (m_outer) return m_outer->QueryInterface(iid, out);
  return m_query(this, iid, out);
}

ULONG ComObject::comAddRef() {
  if (m_outer) return m_outer->AddRef();
  return ULONG(m_refCount.fetch_add(1) + 1);
}

ULONG ComObject::comRelease() {
  if (m_outer) return m_outer->Release();
  const std::int32_t left = m_refCount.fetch_sub(1) - 1;
  if (left != 0) return ULONG(left);
  // Copied first, since the member is gone after the delete.
  const QUuid factory = m_factoryId;
  delete this;
  if (!factory.isNull()) plugInRegisterInstance(factory, false);
  return 0;
}

}  // namespace Orr2Host

namespace Orr2Host_NS_Utilities {

void milisecondDelay(std::int64_t milliseconds) {
  // Zero and negative delays return at once.
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

QString CFStringToQString(const char* utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }

}  // namespace Orr2Host_NS_Utilities

Orr2Host::UniChar* CreateOLEString(const Orr2Host::UniChar* text) {
  return Orr2Host::CreateOLEString(text);
}
Orr2Host::UniChar* CreateOLEString(const QString& text) { return Orr2Host::CreateOLEString(text); }
bool IsEqualIID(const Orr2Host::CFUUIDBytes& a, const Orr2Host::CFUUIDBytes& b) {
  return Orr2Host::IsEqualIID(a, b);
}
Orr2Host::IUnknown* CreateIUnknown(const Orr2Host::CFUUIDBytes& type,
                                   const Orr2Host::CFUUIDBytes& factory) {
  return Orr2Host::CreateIUnknown(type, factory);
}
