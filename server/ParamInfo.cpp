/*
 * Carries one parameter value between proxy, record and data stream; writer and reader must keep
 * the same field order and widths, as the stream holds no tags.
 */
#include "server/ParamInfo.h"

#include "model/ElementIds.h"
#include "server/MemProxy.h"

// Inside the two ranges the record's own param is not compared: a kGEQ record of param 10 fits
// target 34, but not 35.
bool TParamInfo::identicalElements(int e, int p) const {
  if (e != element) return false;
  if (element == elem::kInputAUX && p >= 2 && p <= 35) return true;
  if (element == elem::kGEQ && p >= 4 && p <= 34) return true;
  return p == int(param);
}

TParamInfoWriter::TParamInfoWriter(const TMemProxy& proxy, int v, QDataStream* stream, int p) {
  element = proxy.element();
  kind = proxy.kind();
  channel = proxy.channel();
  value = v;
  param = quint8(p < 0 ? (proxy.parameter() & 0xFF) : p);
  if (stream) write(*stream);
}

TParamInfoWriter::TParamInfoWriter(const TParamInfo& record, QDataStream* stream)
    : TParamInfo(record) {
  if (stream) write(*stream);
}

void TParamInfoWriter::write(QDataStream& s) const {
  s << qint32(channel) << qint8(kind) << qint16(element) << qint8(param) << qint32(value);
}

TParamInfoReader::TParamInfoReader(QDataStream* stream) {
  if (stream) read(*stream);
}

void TParamInfoReader::read(QDataStream& s) {
  qint32 c = 0, v = 0;
  qint8 k = 0, p = 0;
  qint16 e = 0;
  s >> c >> k >> e >> p >> v;
  channel = c;
  kind = quint8(k);
  element = e;
  // Undoes the writer's signed byte: 200 travels as -56 and becomes 200 again here.
  param = quint8(p);
  value = v;
}
