#pragma once
// Shared helpers of the host runtime: the object header and reference
// counting that every COM-style implementation uses, UUID conversions, UTF-16
// name copies, and the plug-in hooks that have no counterpart on this platform.

#include "midi/HostTypes.h"

#include <QString>
#include <QUuid>

#include <atomic>
#include <cstdint>

namespace Orr2Host {

// Atomic addition on a 32-bit integer; returns the value after the addition.
int InterlockedExchangeAdd(int* target, int delta);

// malloc'd copy of a zero-terminated UTF-16 text, terminator included; null
// when the allocation fails or the text is null.
UniChar* CreateOLEString(const UniChar* text);
UniChar* CreateOLEString(const QString& text);
inline UniChar* PrivateCreateOLEString(const QString& text) { return CreateOLEString(text); }

bool IsEqualIID(const CFUUIDBytes& a, const CFUUIDBytes& b);

CFUUIDBytes toUUIDBytes(const QUuid& uuid);
QUuid fromUUIDBytes(const CFUUIDBytes& bytes);

// Plug-in instance registration: this platform has no plug-in host, so the
// client object never registers as an instance of a factory. Does nothing.
void plugInRegisterInstance(const QUuid& factory, bool add);

// Plug-in instance creation: no plug-in host exists on this platform, so no
// instance is ever made. Returns null.
IUnknown* CreateIUnknown(const CFUUIDBytes& type, const CFUUIDBytes& factory);

// True on the thread recorded by `recordMainThread` (the GUI thread).
bool mainThreadRunning();
void recordMainThread();

// Frees the names and the array of a port list and empties it.
void freePortData(tagMPPORTDATA* list);

// The object header of every COM-style implementation: reference count,
// outer object, the non-delegating query function and the factory identity.
class ComObject {
 public:
  using QueryFunction = HRESULT (*)(ComObject* self, const CFUUIDBytes& iid, void** out);

  HRESULT NonDelegatingQueryInterface(IUnknown* /*ignored*/, const CFUUIDBytes& iid, void** out) {
    return m_query(this, iid, out);
  }
  QueryFunction queryFunction() const { return m_query; }
  std::int32_t referenceCount() const { return m_refCount.load(); }
  IUnknown* outerObject() const { return m_outer; }

  virtual ~ComObject();

 protected:
  ComObject(IUnknown* outer, QueryFunction query) : m_outer(outer), m_query(query) {}

  HRESULT comQueryInterface(const CFUUIDBytes& iid, void** out);
  ULONG comAddRef();
  ULONG comRelease();

  std::atomic<std::int32_t> m_refCount{1};
  IUnknown* m_outer;
  QueryFunction m_query;
  QUuid m_factoryId;  // null: not registered with a plug-in factory
};

// An implementation of one interface with the shared object header.
template <class Iface>
class ComImpl : public Iface, public ComObject {
 public:
  HRESULT QueryInterface(CFUUIDBytes iid, void** out) override {
    return comQueryInterface(iid, out);
  }
  ULONG AddRef() override { return comAddRef(); }
  ULONG Release() override { return comRelease(); }

 protected:
  ComImpl(IUnknown* outer, QueryFunction query) : ComObject(outer, query) {}
};

// Query function answering IUnknown and one own interface with the object.
template <class Class, class Iface, const CFUUIDBytes& Own>
HRESULT queryOwnInterface(ComObject* self, const CFUUIDBytes& iid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, Own)) {
    auto* object = static_cast<Class*>(self);
    static_cast<Iface*>(object)->AddRef();
    *out = static_cast<Iface*>(object);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

}  // namespace Orr2Host

namespace Orr2Host_NS_Utilities {
// Sleeps the calling thread.
void milisecondDelay(std::int64_t milliseconds);
// A port or device name from the MIDI system as text. The backends hand
// names over in UTF-8, so they are read as UTF-8 with no legacy 8-bit step;
// null gives "".
QString CFStringToQString(const char* utf8);
}  // namespace Orr2Host_NS_Utilities

// Editor-side copies (global namespace). `InterlockedExchangeAdd` is in
// server/MidiInterfaces.h.
Orr2Host::UniChar* CreateOLEString(const Orr2Host::UniChar* text);
Orr2Host::UniChar* CreateOLEString(const QString& text);
bool IsEqualIID(const Orr2Host::CFUUIDBytes& a, const Orr2Host::CFUUIDBytes& b);
Orr2Host::IUnknown* CreateIUnknown(const Orr2Host::CFUUIDBytes& type,
                                   const Orr2Host::CFUUIDBytes& factory);
