#pragma once
// What the console simulator received from the Library's lists.
#include <QByteArray>
#include <QList>
#include <cstdint>

#include "tests/protocol/ProtocolSupport.h"

// The libraries by their index in the Library's lists.
enum LibraryIndex : int {
  kScene = 0,
  kChannel = 1,
  kGate = 2,
  kComp = 3,
  kEQ = 4,
  kInPatch = 5,
  kOutPatch = 6,
  kEffect = 7
};

// The function messages (status 0x10) of one library function: the code's
// high byte and the top three bits of its low byte.
inline QList<QByteArray> functionMessages(const SimServer& s, int code) {
  QList<QByteArray> out;
  for (const QByteArray& m : s.receivedWithStatus(0x10))
    if (m.size() > 8 && uint8_t(m[5]) == (code >> 8) && (uint8_t(m[6]) & 0xE0) == (code & 0xE0))
      out << m;
  return out;
}
