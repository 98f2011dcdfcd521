/*
 * Binds a control to a server parameter through a text address. setNamedAddress drops the old
 * registration and parses the address into range rows: a head row for the first strips, then rows
 * for the segments from strip 40 on. assignServer picks the row that holds the given strip,
 * derives channel and parameter from the offset within it, and hands over to applyConnection,
 * which registers the control or hides its widget. The address must be set before the strip is
 * assigned, since assignServer searches the parsed rows.
 */
#include "server/MemProxy.h"

#include <QVariant>
#include <QtDebug>

#include "model/ElementIds.h"
#include "server/MemAPIBasic.h"

namespace {

// One hexadecimal field: "A" and above give c - 55, anything else c - 48;
// the byte is kept to 8 bits and read as signed. Computed unsigned: a blank
// (a leading blank of a "%2X" channel) gives a negative digit, and the low
// 8 bits come out as for the digit 0.
qint8 hexByte(QChar a, QChar b) {
  auto digit = [](QChar c) {
    const int u = c.unicode();
    return unsigned(u >= 'A' ? u - 55 : u - 48);
  };
  // The text FE yields 0xFE, which as a signed byte is -2, the strip-relative channel.
  return qint8(quint8(((digit(a) << 4) | digit(b)) & 0xFFu));
}

// Reads "name[/param[/ignored]][;]" from pos; advances pos past it.
void readNames(const QString& text, int& pos, QString& element, QString& param) {
  const int n = text.size();
  auto readPart = [&](QString& out) {
    const int start = pos;
    while (pos < n && text[pos] != QLatin1Char('/') && text[pos] != QLatin1Char(';')) ++pos;
    out = text.mid(start, pos - start);
  };
  readPart(element);
  param.clear();
  if (pos < n && text[pos] == QLatin1Char('/')) {
    ++pos;
    readPart(param);
    while (pos < n && text[pos] == QLatin1Char('/')) {
      ++pos;
      QString ignored;
      readPart(ignored);
    }
  }
  // Consuming the separator leaves pos on the count digits of the next segment.
  if (pos < n && text[pos] == QLatin1Char(';')) ++pos;
}

// Fills element, parameter and kind of a row and leaves its strip range and channel alone. On
// failure kind becomes 0, which assignServer and isBound take as unresolved. An empty name fails
// without a warning.
bool lookupRow(const QString& element, const QString& param, TMemProxy::RangeRow& row,
               const QString& address) {
  int kind = 0, index = 0, p = 0;
  if (!element.isEmpty() && vireo_lookupName(element, param, kind, index, p)) {
    row.element = qint16(index);
    row.param = qint16(p);
    row.kind = quint8(kind);
    return true;
  }
  if (!element.isEmpty())
    qWarning("Named address \"%s\": unknown name %s%s%s", qPrintable(address), qPrintable(element),
             param.isEmpty() ? "" : "/", qPrintable(param));
  row.element = 0;
  row.param = 0;
  row.kind = 0;
  return false;
}

}  // namespace

TMemProxy::TMemProxy() = default;
TMemProxy::~TMemProxy() = default;

// A strip-relative channel is negative too, so such an address counts as unbound until
// assignServer has put a strip offset in its place.
bool TMemProxy::isBound() const {
  return m_server && m_kind != 0 && m_element >= 0 && m_param >= 0 && m_channel >= 0;
}

int TMemProxy::elementNumber() const {
  if (!m_server || m_kind == 0 || m_element < 0) return -1;
  return m_server->translateElementIndex(m_kind, m_element);
}

// The key is rebuilt from the current element, parameter and channel, so this must run before any
// of them changes; otherwise the old registration would stay behind.
void TMemProxy::disconnectMemAPI() {
  if (isConnected() && isBound())
    m_server->unregisterObserver(
        this, buildUniqueKey(unsigned(elementNumber()), m_param, unsigned(m_channel)));
  setProxyFlag(kFlagConnected, false);
}

void TMemProxy::copyParameters(QDataStream& stream, unsigned flags) {
  process(reinterpret_cast<const UINT8*>(&stream), eProcessCopy, flags);
}

void TMemProxy::pasteParameters(const QDataStream& stream, unsigned flags) {
  process(reinterpret_cast<const UINT8*>(&stream), eProcessPaste, flags);
}

void TMemProxy::reset2defaults(unsigned flags) { process(nullptr, eProcessDefault, flags); }
void TMemProxy::reset2AltDefaults(unsigned flags) { process(nullptr, eProcessAltDefault, flags); }

bool TMemProxy::getInformation(double& value, double& min, double& max, bool& valid) {
  if (!isBound()) return false;
  const int e = elementNumber();
  min = m_server->getIndParamMin(unsigned(e), unsigned(m_param), m_channel);
  max = m_server->getIndParamMax(unsigned(e), unsigned(m_param), m_channel);
  value = m_server->getIndParam(unsigned(e), unsigned(m_param), m_channel);
  valid = true;
  return true;
}

bool TMemProxy::setInformation(const double& v) {
  if (!isBound()) return false;
  m_server->setIndParam(elementNumber(), m_param, m_channel, int(v), m_server->dirtyAllFlags(),
                        ePostSend);
  return true;
}

void TMemProxy::setNamedAddress(const QString& address) {
  m_namedAddress = address;
  disconnectMemAPI();
  // parseSymbolicAddress keeps rows that exist, so without this the old address would stay in
  // force.
  m_rows.clear();
  parseSymbolicAddress();
}

void TMemProxy::parseSymbolicAddress() {
  if (!m_rows.empty()) {
    m_channel = m_rows.front().channel;
    return;
  }
  m_rangeBase = 0;
  m_channel = kUnboundChannel;
  m_param = kUnboundParam;
  m_kind = 1;
  const QString& text = m_namedAddress;
  if (text.size() < 2) {
    if (!text.isEmpty()) qWarning("Named address \"%s\" is cut short", qPrintable(text));
    return;
  }

  // Head.
  RangeRow head;
  head.first = 0;
  head.count = 40;
  qint8 cc = hexByte(text[0], text[1]);
  if (cc == 0x38) {
    m_rangeBase = 56;
    head.channel = 0;
  } else {
    head.channel = cc;
  }
  int pos = 2;
  QString elementName, paramName;
  readNames(text, pos, elementName, paramName);
  lookupRow(elementName, paramName, head, text);
  m_element = head.element;
  m_param = head.param;
  m_kind = head.kind;
  m_channel = head.channel;

  // Segments.
  std::vector<RangeRow> segs;
  int strip = 40;
  int segment = 0;
  const int n = text.size();
  while (pos < n) {
    if (n - pos < 4) {
      qWarning("Named address \"%s\": segment %d is cut short", qPrintable(text), segment);
      break;
    }
    RangeRow row;
    const qint8 nn = hexByte(text[pos], text[pos + 1]);
    row.channel = hexByte(text[pos + 2], text[pos + 3]);
    pos += 4;
    // FD is tested unsigned because its signed value is -3; it means 16 strips. Other values from
    // 80 up are negative and end as 0 below.
    int count = quint8(nn) == 0xFD ? 16 : int(nn);
    int code = 0;
    bool hasCode = false;
    QChar op = pos < n ? text[pos] : QChar();
    if (op == QLatin1Char('#') || op == QLatin1Char('=') || op == QLatin1Char('@') ||
        op == QLatin1Char('^'))
      ++pos;
    else
      op = QChar();
    readNames(text, pos, elementName, paramName);
    const bool found = lookupRow(elementName, paramName, row, text);
    if (found && !op.isNull()) {
      hasCode = true;
      // The operator replaces the parameter by a negative code that assignServer decodes. The #
      // form keeps the base parameter inside it: parameter 5 becomes -1005.
      if (op == QLatin1Char('#')) {
        code = -1000 - row.param;
      } else if (op == QLatin1Char('=')) {
        count *= 2;
        code = -2;
      } else if (op == QLatin1Char('@')) {
        code = -3;
      } else {
        code = -4;
      }
    } else if (!found && op == QLatin1Char('=')) {
      // An unknown name still takes up its doubled strip range, so that later segments keep their
      // positions.
      count *= 2;
    }
    if (hasCode) row.param = qint16(code);

    if (segment == 2) {
      // The third segment is discarded.
      ++segment;
      continue;
    }
    if (segment == 4 && count == 0x60) count = 16;
    if (count < 0) count = 0;
    row.first = qint16(strip);
    // The second segment has a fixed 8 strips, whatever its digits say, and goes in before the
    // first, so it wins where both match. With a first segment of 8 strips at 40, the second gets
    // 40 to 47, the first moves to 48 to 55, and strip ends at 56.
    if (segment == 1 && !segs.empty()) {
      RangeRow& firstSeg = segs.back();
      const int f = firstSeg.first, c = firstSeg.count;
      row.count = 8;
      row.first = qint16(f + c - 8);
      firstSeg.first = qint16(f + 8);
      strip += c;
      segs.insert(segs.end() - 1, row);
    } else {
      row.count = qint16(count);
      strip += count;
      segs.push_back(row);
    }
    ++segment;
    if (int(segs.size()) > kMaxSegmentRows) {
      qWarning("Named address \"%s\": more than %d segments, the rest is ignored", qPrintable(text),
               int(kMaxSegmentRows));
      segs.resize(kMaxSegmentRows);
      break;
    }
  }

  // Input channel names cover the 32 channels; the stereo inputs follow.
  const bool inputNames = head.kind == 2 && head.element == 3;
  if (inputNames) head.count = 32;
  m_rows.push_back(head);
  m_rows.insert(m_rows.end(), segs.begin(), segs.end());
  if (inputNames) {
    int kind = 0, index = 0, p = 0;
    if (vireo_lookupName(QStringLiteral("kStereoInChannelName"),
                         QStringLiteral("kChannelNameShort1"), kind, index, p)) {
      // Covers strips 32 to 39, which the shortened head no longer reaches and the segments,
      // starting at 40, do not touch.
      RangeRow st;
      st.first = 32;
      st.count = 8;
      st.element = qint16(index);
      st.channel = head.channel;
      st.param = head.param;
      st.kind = head.kind;
      m_rows.push_back(st);
    }
  }
}

void TMemProxy::assignServer(TMemAPIBasic* server, int strip) {
  m_server = server;
  if (isConnected()) disconnectMemAPI();
  if (m_rows.empty() || !server) {
    applyConnection(strip);
    return;
  }
  const RangeRow& head = m_rows.front();
  // A fixed channel or a negative strip skips the row search: the current binding is used as it is
  // and the segments play no part.
  if (strip < 0 || head.channel != kChannelStripRelative) {
    if (m_kind != 0) setProxyFlag(kFlagConnected, true);
    applyConnection(strip);
    return;
  }
  // A relative address without segments covers as many strips as its element has channels, instead
  // of the default 40.
  if (m_rows.size() == 1) {
    const int e = head.kind ? server->translateElementIndex(head.kind, head.element) : -1;
    const int channels = e >= 0 ? server->getNumChannels(unsigned(e)) : 0;
    m_rows.front().count = qint16(qBound(0, channels, 0x7FFF));
  }
  bool good = false;
  const RangeRow* found = nullptr;
  for (const RangeRow& r : m_rows) {
    if (r.first <= strip && strip < r.first + r.count) {
      found = &r;
      break;
    }
  }
  if (!found) {
    m_rangeBase = 0;
    applyConnection(strip);
    return;
  }
  m_rangeBase = found->first;
  m_element = found->element;
  m_channel = found->channel;
  m_param = found->param;
  m_kind = found->kind;
  good = m_kind != 0;
  const int d = strip - m_rangeBase;
  if (m_channel == kChannelStripRelative) m_channel = qint16(d);
  // With a row base of 40 and strip 45, d is 5: code -4 gives parameter 10, -3 gives 11 and -2
  // gives 2.
  const int code = found->param;
  if (code == -4) {
    m_param = qint16(2 * d);
  } else if (code == -3) {
    m_param = qint16(2 * d + 1);
  } else if (code == -2) {
    m_param = qint16(d / 2);
  } else if (code <= -1000) {
    // Parameters cycle in groups of 16 and the channel counts the groups from strip 58. Strip 75
    // in a strip-relative row at 58 has d 17: the base parameter plus 1, on channel 1.
    m_param = qint16((-1000 - code) + (d % 16));
    if (m_channel + m_rangeBase >= 58) m_channel = qint16((m_channel + m_rangeBase - 58) / 16);
  }
  if (m_kind == 1 && (m_element == elem::kMatrixBalance || m_element == elem::kStereoBalance) &&
      m_param == 0 && code != -3 && (m_channel % 2) == 0)
    m_channel = qint16(m_channel + 1);
  const int e = good ? server->translateElementIndex(m_kind, m_element) : -1;
  if (e == elem::kSetupSoloMasterOn) {
    // Flipping bit 3 swaps the two halves: channel 3 becomes 11 and 11 becomes 3. Channels outside
    // 0 to 15 stay unconnected.
    if (m_channel >= 0 && m_channel <= 15)
      m_channel = qint16(m_channel ^ 8);
    else
      good = false;
  }
  int handedStrip = strip;
  if (e == elem::kMatrixModuleName || e == elem::kStereoOutModuleName ||
      e == elem::kStereoInChannelName) {
    // Two neighbouring strips share one name: channels 4 and 5 both become 2.
    m_channel = qint16(m_channel / 2);
    handedStrip = strip / 2;
  }
  if (good) setProxyFlag(kFlagConnected, true);
  applyConnection(handedStrip);
}

void TMemProxy::applyConnection(int strip) {
  // A bound widget is shown or hidden through its "visible" property, which
  // is what show() and hide() set on a child widget.
  QObject* widget = disableAutoHide() ? nullptr : dynamic_cast<QObject*>(this);
  if (widget && !widget->isWidgetType()) widget = nullptr;
  if (isConnected()) {
    if (widget) widget->setProperty("visible", true);
    connectMemAPI();
    return;
  }
  if (!widget) return;
  const int meter = meterClass();
  // A meter whose address did not resolve is connected all the same: at strip 45 a class 1 meter
  // connects, while a class 2 meter with an address is hidden. connectMemAPI can thus run while
  // isBound is false.
  if (meter && strip < (meter == 2 ? 40 : 58)) {
    setProxyFlag(kFlagConnected, true);
    widget->setProperty("visible", true);
    connectMemAPI();
    return;
  }
  if (!m_namedAddress.isEmpty()) widget->setProperty("visible", false);
}
