/*
 * Defines the records, identifiers and abstract interfaces through which the MIDI code passes
 * events, port lists and objects; apart from a few small inline helpers nothing here runs. The
 * byte parser fills tagMPEVENT records, and consumers tell long from short messages by the type
 * bits. Port lists and names travel in malloc'd memory that the receiver frees, while objects live
 * by reference count. The static_asserts pin sizes and offsets, so a changed field stops the build
 * instead of shifting data between users of the record.
 */
#pragma once
// The host runtime's vocabulary: the MIDI event record, the port list, queue
// status and id list records, enumerations, result codes, interface
// identifiers and the COM-style interfaces through which its parts meet.
// The records are fixed-layout (host byte order, 64-bit pointers).

#include <cstddef>
#include <cstdint>

namespace Orr2Host {

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using UInt32 = std::uint32_t;
using UInt64 = std::uint64_t;
using UniChar = char16_t;

// Result codes: negative means failure.
constexpr HRESULT S_OK = 0;
// Positive, so it counts as success: test a result with < 0, not with != S_OK.
constexpr HRESULT S_FALSE = 1;
// The cast turns the set top bit into a negative number, here -2147483647. The numbers differ from
// those in the Windows headers (0x80004001 for E_NOTIMPL there), so the two sets must not be
// mixed.
constexpr HRESULT E_NOTIMPL = HRESULT(0x80000001u);
constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x80000002u);
constexpr HRESULT E_INVALIDARG = HRESULT(0x80000003u);
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80000004u);
constexpr HRESULT E_POINTER = HRESULT(0x80000005u);
constexpr HRESULT E_FAIL = HRESULT(0x80000008u);

// A UUID's 16 bytes in RFC 4122 order (most significant first).
struct CFUUIDBytes {
  std::uint8_t bytes[16];
};
// IsEqualIID compares and toUUIDBytes copies exactly 16 bytes of this record.
static_assert(sizeof(CFUUIDBytes) == 16);

// Lays the parts out high byte first, whatever the machine's byte order, so the array reads like
// the written UUID: a = 0x0958ECA3 becomes 09 58 EC A3. Only the low 48 bits of e are used; higher
// bits are dropped without notice.
constexpr CFUUIDBytes makeIID(std::uint32_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d,
                              std::uint64_t e) {
  return CFUUIDBytes{{std::uint8_t(a >> 24), std::uint8_t(a >> 16), std::uint8_t(a >> 8),
                      std::uint8_t(a), std::uint8_t(b >> 8), std::uint8_t(b), std::uint8_t(c >> 8),
                      std::uint8_t(c), std::uint8_t(d >> 8), std::uint8_t(d), std::uint8_t(e >> 40),
                      std::uint8_t(e >> 32), std::uint8_t(e >> 24), std::uint8_t(e >> 16),
                      std::uint8_t(e >> 8), std::uint8_t(e)}};
}

// Interface and message identifiers.
inline constexpr CFUUIDBytes IID_IUnknown =
    makeIID(0x00000000, 0x0000, 0x0000, 0xC000, 0x000000000046);
// From here to IID_IMPNotifySink the identifiers differ only in their fourth byte (A3 to AB), so a
// comparison has to cover all 16 bytes.
inline constexpr CFUUIDBytes IID_IMPEventFilter =
    makeIID(0x0958ECA3, 0x6709, 0x4267, 0x9696, 0x33D56FEC4F6A);
inline constexpr CFUUIDBytes IID_IMPEventQueue =
    makeIID(0x0958ECA5, 0x6709, 0x4267, 0x9696, 0x33D56FEC4F6A);
inline constexpr CFUUIDBytes IID_IMPNotifySource =
    makeIID(0x0958ECA6, 0x6709, 0x4267, 0x9696, 0x33D56FEC4F6A);
inline constexpr CFUUIDBytes IID_IMPAsyncOutput =
    makeIID(0x0958ECA7, 0x6709, 0x4267, 0x9696, 0x33D56FEC4F6A);
inline constexpr CFUUIDBytes IID_IMPClientServices =
    makeIID(0x0958ECA9, 0x6709, 0x4267, 0x9696, 0x33D56FEC4F6A);
inline constexpr CFUUIDBytes IID_IMPNotifySink =
    makeIID(0x0958ECAB, 0x6709, 0x4267, 0x9696, 0x33D56FEC4F6A);
// The extended interface has an identifier of its own, so an object offering both must answer this
// one and IID_IMPClientServices.
inline constexpr CFUUIDBytes IID_IMPClientServices2 =
    makeIID(0xD2CB5842, 0xC52D, 0x421A, 0x8547, 0xF5CB3AEB2E6C);
// This and the next three are the standard COM connection point identifiers and must keep their
// values.
inline constexpr CFUUIDBytes IID_IConnectionPointContainer =
    makeIID(0xB196B284, 0xBAB4, 0x101A, 0xB69C, 0x00AA00341D07);
inline constexpr CFUUIDBytes IID_IEnumConnectionPoints =
    makeIID(0xB196B285, 0xBAB4, 0x101A, 0xB69C, 0x00AA00341D07);
inline constexpr CFUUIDBytes IID_IConnectionPoint =
    makeIID(0xB196B286, 0xBAB4, 0x101A, 0xB69C, 0x00AA00341D07);
inline constexpr CFUUIDBytes IID_IEnumConnections =
    makeIID(0xB196B287, 0xBAB4, 0x101A, 0xB69C, 0x00AA00341D07);
inline constexpr CFUUIDBytes kMPPlugInInitIID =
    makeIID(0x814B47E3, 0xF1BF, 0x4F0B, 0xBFA4, 0x2F52C04383B7);
inline constexpr CFUUIDBytes kMPMsgPortsChanged =
    makeIID(0x9DD48DE6, 0x9F3F, 0x4E80, 0xBCB5, 0x4482A5B5240A);

// Event type codes; each is one bit, so a set of types is a mask.
enum : UInt32 {
  // The parser's resting type between messages. It copies an event out before going back to this
  // value.
  kMPEventIdle = 0x1,
  kMPEventNRPN = 0x2,
  kMPEventRPN = 0x4,
  kMPEventBankProgram = 0x8,
  // Note off to pitch bend follow the order of the MIDI status nibbles 8 to E, so the bit is 0x20
  // << (nibble - 8): status 0xB2 has nibble 0xB and gives 0x20 << 3 = 0x100, a control change.
  kMPEventNoteOff = 0x20,
  kMPEventNoteOn = 0x40,
  kMPEventPolyPressure = 0x80,
  kMPEventControlChange = 0x100,
  kMPEventProgramChange = 0x200,
  kMPEventChannelPressure = 0x400,
  kMPEventPitchBend = 0x800,
  kMPEventSysEx = 0x10000,
  kMPEventSysExContinuation = 0x20000,
  // Covers bits 16 to 21, of which only the lowest two are named here.
  kMPEventLongMask = 0x3F0000,
  // Bits 0 to 11, which take in the idle, NRPN, RPN and bank types as well as the plain channel
  // messages.
  kMPEventShortMask = 0xFFF,
  kMPEventChannelAndLongMask = 0x3F0FFF,
};

// One MIDI message.
struct tagMPEVENT {
  UInt32 type;
  UInt32 reserved0;
  UInt64 reserved1;  // 0
  UInt32 portId;     // 1-based port id
  UInt32 channel;    // low 4 bits used; 0 for long messages
  UInt32 filterId;
  UInt32 reserved2;
  UInt64 timeStamp;   // running event number
  UInt32 timeFormat;  // 1
  UInt32 reserved3;
  // In an event fresh from the parser, longData points at the opening byte but this count leaves
  // that byte out: F0 01 02 F7 gives 3, with four bytes stored. The parser sets it to 0 for short
  // messages.
  UInt32 length;  // long messages: bytes at longData
  // The data bytes without the status byte, unused places zero. The message 93 3C 64 becomes type
  // note on, channel 3 and 3C 64 00 00 here.
  std::uint8_t shortData[4];
  std::uint8_t* longData;  // long messages: the bytes after F0/F7, closing F7 included
  // Holds the address of the parser's LongData vector. Copying the record copies only this
  // address, so just one copy may free the vector; takeLongData hands it out and clears the field.
  UInt64 reserved4;        // inside the transport: owner of queued long data
};
// The reserved fields fill what would otherwise be padding: the 4-byte members come in pairs,
// which keeps each 8-byte member aligned.
static_assert(sizeof(tagMPEVENT) == 72);
static_assert(offsetof(tagMPEVENT, portId) == 16 && offsetof(tagMPEVENT, timeStamp) == 32 &&
              offsetof(tagMPEVENT, length) == 48 && offsetof(tagMPEVENT, shortData) == 52 &&
              offsetof(tagMPEVENT, longData) == 56);

// True if any long bit is set, so it also works on a mask that mixes long and short types.
inline bool isLongEvent(UInt32 type) { return (type & kMPEventLongMask) != 0; }

// One port of a port list.
struct tagMPPORTENTRY {
  UInt32 portId;
  CFUUIDBytes identity;
  UInt32 reserved;
  UniChar* name;  // malloc'd, zero-terminated UTF-16
};
// 4 + 16 + 4 bytes bring the pointer to offset 24, a multiple of 8.
static_assert(sizeof(tagMPPORTENTRY) == 32 && offsetof(tagMPPORTENTRY, name) == 24);

// The ports of one direction; the receiver frees each name, then the array.
struct tagMPPORTDATA {
  UInt32 count;
  UInt32 reserved;
  tagMPPORTENTRY* ports;  // malloc'd; null when count is 0
};
static_assert(sizeof(tagMPPORTDATA) == 16);

enum : UInt32 { kMPQStatusLive = 0x40 };

struct tagMPQSTATUS {
  UInt64 first;
  UInt64 last;
  UInt64 count;
  UInt32 flags;
};

struct tagMPIDLIST {
  UInt32 count;
  UInt32* ids;
};

enum _MPASYNC_MODE : UInt32 { kMPAsyncSend = 1 };
// Powers of two, so several formats fit in one mask.
enum _MPTIME_FORMAT : UInt32 { kMPTimeFormat1 = 1, kMPTimeFormat2 = 2, kMPTimeFormat4 = 4 };
enum EIMPPortUsageOp : int {
  kMPPortRemove = 0,
  kMPPortAdd = 1,
  kMPPortRename = 2,
  kMPPortChange = 3
};
enum _MPAUDIOSTATE : int { kMPAudioOff = 0, kMPAudioOn = 1 };

// A notification passed to advised sinks.
struct tagMPMSG {
  CFUUIDBytes message;
  std::uint8_t reserved[56];
};
static_assert(sizeof(tagMPMSG) == 72);

// Declared early because CONNECTDATA holds a pointer to it.
class IUnknown;

// One connection of a connection point, as an enumerator hands it out.
struct CONNECTDATA {
  IUnknown* pUnk;  // holds one reference for the caller
  UInt32 dwCookie;
  UInt32 reserved;
};
static_assert(sizeof(CONNECTDATA) == 16);

// --- interfaces ---

class IUnknown {
 public:
  // Interfaces that derive from this one inherit these three methods as their first virtual
  // functions. Changing the order of declarations here or below changes the call layout for every
  // implementer and caller. A pointer obtained through a successful query carries a reference that
  // the caller must release.
  virtual HRESULT QueryInterface(CFUUIDBytes iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  // Protected and not virtual, here and in the interfaces below: deleting through an interface
  // pointer does not compile, so a holder gives an object up with Release.
  ~IUnknown() = default;
};

// MPOnEvents needs the name before the queue is defined.
class IMPEventQueue;

class IMPEventFilter : public IUnknown {
 public:
  // Hands over the queue and a status record, not the events themselves; the receiver fetches
  // those through the queue's methods.
  virtual HRESULT MPOnEvents(IMPEventQueue* queue, const tagMPQSTATUS* status) = 0;
  virtual HRESULT MPGetSupportedTimeFormats(_MPTIME_FORMAT* a, _MPTIME_FORMAT* b, UInt32* mask) = 0;
  virtual HRESULT MPSetTimeFormat(_MPTIME_FORMAT format) = 0;

 protected:
  ~IMPEventFilter() = default;
};

class IMPEventQueue : public IUnknown {
 public:
  virtual HRESULT MPQSetFilter(const tagMPIDLIST* ports, const tagMPIDLIST* ids) = 0;
  virtual HRESULT MPQGetFirstEvent(UInt64* number, tagMPEVENT* event, UInt32* more,
                                   UInt32 mask) = 0;
  virtual HRESULT MPQGetNextEvent(UInt64* number, tagMPEVENT* event, UInt32* more, UInt32 mask) = 0;
  virtual HRESULT MPQGetPrevEvent(UInt64* number, tagMPEVENT* event, UInt32* more, UInt32 mask) = 0;
  virtual HRESULT MPQGetEvent(UInt64 number, tagMPEVENT* event, UInt32 mask) = 0;
  virtual HRESULT MPQSetEvent(UInt64 number, const tagMPEVENT* event) = 0;
  virtual HRESULT MPQInsertEvent(UInt64 number, const tagMPEVENT* event) = 0;
  virtual HRESULT MPQDeleteEvent(UInt64 number) = 0;

 protected:
  ~IMPEventQueue() = default;
};

class IMPAsyncOutput : public IUnknown {
 public:
  virtual HRESULT MPOutput(const tagMPEVENT* event, _MPASYNC_MODE mode) = 0;

 protected:
  ~IMPAsyncOutput() = default;
};

class IMPClientServices : public IUnknown {
 public:
  // The filled list becomes the caller's; freePortData releases the names and the array.
  virtual HRESULT MPGetPorts(bool output, tagMPPORTDATA* ports) = 0;
  virtual HRESULT MPRequestPort(UInt32* portId, CFUUIDBytes* identity, UniChar** name) = 0;
  virtual HRESULT MPReleasePort(UInt32 portId) = 0;
  virtual HRESULT MPAudioPortConfig(_MPAUDIOSTATE state) = 0;

 protected:
  ~IMPClientServices() = default;
};

// Derives from the first services interface, so a pointer to this one works wherever the older
// interface is expected.
class IMPClientServices2 : public IMPClientServices {
 public:
  virtual HRESULT MPAdvisePortName(EIMPPortUsageOp op, CFUUIDBytes port, const UniChar* nickname,
                                   CFUUIDBytes clientIdentity, IUnknown* client, int key) = 0;

 protected:
  ~IMPClientServices2() = default;
};

class IMPNotifySink : public IUnknown {
 public:
  virtual HRESULT MPOnNotify(const tagMPMSG& message) = 0;

 protected:
  ~IMPNotifySink() = default;
};

// The enumerators, the container and the connection point refer to one another, so two names are
// needed ahead of their definitions.
class IConnectionPoint;
class IConnectionPointContainer;

class IEnumConnectionPoints : public IUnknown {
 public:
  // By COM convention S_FALSE means fewer items than asked for, which is the normal end of a walk
  // and no failure.
  virtual HRESULT Next(ULONG count, IConnectionPoint** points, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG n) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnectionPoints** out) = 0;

 protected:
  ~IEnumConnectionPoints() = default;
};

class IEnumConnections : public IUnknown {
 public:
  virtual HRESULT Next(ULONG count, CONNECTDATA* connections, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG n) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnections** out) = 0;

 protected:
  ~IEnumConnections() = default;
};

class IConnectionPointContainer : public IUnknown {
 public:
  virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** out) = 0;
  virtual HRESULT FindConnectionPoint(CFUUIDBytes iid, IConnectionPoint** out) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};

class IConnectionPoint : public IUnknown {
 public:
  virtual HRESULT GetConnectionInterface(CFUUIDBytes* iid) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) = 0;
  // By COM convention the cookie names this one connection, and the same value is given to
  // Unadvise to end it.
  virtual HRESULT Advise(IUnknown* sink, UInt32* cookie) = 0;
  virtual HRESULT Unadvise(UInt32 cookie) = 0;
  virtual HRESULT EnumConnections(IEnumConnections** out) = 0;

 protected:
  ~IConnectionPoint() = default;
};

}  // namespace Orr2Host
