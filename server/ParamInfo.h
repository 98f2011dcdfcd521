#pragma once
// The record that copy, paste, the clipboard and the undo records exchange
// through a data stream: channel (32), kind (8), element (16), parameter (8),
// value (32), in the stream's byte order.
#include <QDataStream>

class TMemProxy;

struct TParamInfo {
  qint16 element = 0;
  quint8 param = 0;
  quint8 kind = 0;
  qint32 channel = 0;
  qint32 value = 0;

  // Whether the record may be pasted to the value (element, param).
  bool identicalElements(int element, int param) const;
};

class TParamInfoWriter : public TParamInfo {
 public:
  // The proxy's element, kind and channel with value; param, or the proxy's
  // own parameter when negative.
  TParamInfoWriter(const TMemProxy& proxy, int value, QDataStream* stream, int param = -1);
  TParamInfoWriter(const TParamInfo& record, QDataStream* stream);
  void write(QDataStream& stream) const;
};

class TParamInfoReader : public TParamInfo {
 public:
  explicit TParamInfoReader(QDataStream* stream);
  void read(QDataStream& stream);
};
