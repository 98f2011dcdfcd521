/*
 * Holds numbered settings in two maps, the values that were set and the defaults behind them, and
 * mirrors some of them in two atomic bytes that can be read without touching the maps. Each stored
 * value passes through setProperty, which corrects it, drops a repeat, updates the mirror and then
 * marks the owning session modified. Loading replays the saved entries through the same setter
 * while m_loading is above zero, so a load does not mark the session. The maps have no lock; only
 * the two bytes are atomic.
 */
#include "server/SystemPreferences.h"

#include <QtDebug>

#include "server/DocuSaveLoad.h"

TSystemPreferences::TSystemPreferences(NS_Utilities::TDocuSaveLoad* owner) : m_owner(owner) {
  initDefaults();
}

void TSystemPreferences::initDefaults() {
  const QString nullId = QUuid().toString();
  m_defaults[ePrefConsoleDeviceId] = 0;
  m_defaults[ePrefChannelSelectTx] = 1;
  m_defaults[ePrefChannelSelectRx] = 1;
  m_defaults[ePrefLayerSelectTx] = 1;
  m_defaults[ePrefLayerSelectRx] = 1;
  m_defaults[ePrefPatchConfirmation] = 0;
  m_defaults[ePrefStoreConfirmation] = 1;
  m_defaults[ePrefRecallConfirmation] = 0;
  m_defaults[ePrefInputPortId] = nullId;
  m_defaults[ePrefOutputPortId] = nullId;
  m_defaults[ePrefWindowControl] = 1;
  m_defaults[ePrefSoundMode] = 0;
}

void TSystemPreferences::setDefault(int id, const QVariant& value) { m_defaults[id] = value; }

// A set value wins over the default; an id with neither gives an invalid QVariant.
QVariant TSystemPreferences::getProperty(int id) const {
  auto it = m_values.constFind(id);
  if (it != m_values.constEnd()) return *it;
  return getDefault(id);
}

QVariant TSystemPreferences::getDefault(int id) const { return m_defaults.value(id); }

// Atomic read-modify-write, so two threads changing different bits do not undo each other;
// clearing 0x20 masks with 0xDF.
void TSystemPreferences::setFlag(int bit, bool on) {
  if (on)
    m_flags.fetch_or(quint8(bit));
  else
    m_flags.fetch_and(quint8(~bit));
}

void TSystemPreferences::setProperty(int id, const QVariant& given) {
  QVariant value = given;
  if (id == ePrefConsoleDeviceId) {
    // A device number beyond the low nibble would corrupt the status byte.
    bool ok = false;
    int n = value.toInt(&ok);
    if (!ok || n < 0 || n > 15) {
      qWarning("System preferences: console device number %s out of range 0-15, clamped",
               qPrintable(value.toString()));
      // 20 becomes 15 and -3 becomes 0; a value that is no number becomes 0.
      n = ok ? qBound(0, n, 15) : 0;
      value = n;
    }
  }
  if (id == ePrefSoundMode) {
    // Only 1 is surround; the stored value and the cached bit always agree.
    value = QVariant(value.toInt() == 1 ? 1 : 0);
  }
  // Compared after correction, and only with a value already set: a first set that equals the
  // default is still stored and marks the session.
  auto it = m_values.constFind(id);
  if (it != m_values.constEnd() && *it == value) return;
  m_values[id] = value;
  switch (id) {
    case ePrefConsoleDeviceId:
      m_device.store(quint8(value.toInt() & 0x0F));
      break;
    case ePrefChannelSelectTx:
      setFlag(kFlagChannelTx, value.toInt() != 0);
      break;
    case ePrefChannelSelectRx:
      setFlag(kFlagChannelRx, value.toInt() != 0);
      break;
    case ePrefLayerSelectTx:
      setFlag(kFlagLayerTx, value.toInt() != 0);
      break;
    case ePrefLayerSelectRx:
      setFlag(kFlagLayerRx, value.toInt() != 0);
      break;
    case ePrefWindowControl:
      setFlag(kFlagWindowControl, value.toInt() != 0);
      break;
    case ePrefSoundMode:
      setFlag(kFlagSurround, value.toInt() == 1);
      break;
    default:
      break;
  }
  if (m_owner && m_loading == 0) m_owner->setModified(true);
}

QUuid TSystemPreferences::getGUID(bool output) const {
  return QUuid(getProperty(output ? ePrefOutputPortId : ePrefInputPortId).toString());
}

void TSystemPreferences::saveViaStream(QDataStream& stream, bool) const {
  // Only set values are written, not defaults: a count, then for each entry the value before its
  // id, the order loadViaStream reads.
  stream << QVariant(int(m_values.size()));
  for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
    stream << it.value() << qint32(it.key());
}

bool TSystemPreferences::loadViaStream(QDataStream& stream, bool keepPorts) {
  // Read before the clear below, which would drop them.
  const QVariant keptIn = getProperty(ePrefInputPortId);
  const QVariant keptOut = getProperty(ePrefOutputPortId);
  m_values.clear();
  bool good = true;
  QVariant countVar;
  stream >> countVar;
  int count = countVar.toInt();
  if (stream.status() != QDataStream::Ok || count < 0) {
    qWarning("System preferences: unreadable preference block");
    good = false;
    count = 0;
  } else if (count > kMaxStreamEntries) {
    qWarning("System preferences: %d entries claimed, reading at most %d", count,
             int(kMaxStreamEntries));
    count = kMaxStreamEntries;
    good = false;
  }
  ++m_loading;
  for (int i = 0; i < count; ++i) {
    QVariant value;
    qint32 id = 0;
    stream >> value >> id;
    if (stream.status() != QDataStream::Ok) {
      qWarning("System preferences: preference block cut short after %d entries", i);
      good = false;
      break;
    }
    // Skipped only after both parts are read, so the stream stands at the next entry.
    if (keepPorts && (id == ePrefInputPortId || id == ePrefOutputPortId)) continue;
    setProperty(id, value);
  }
  if (keepPorts) {
    setProperty(ePrefInputPortId, keptIn);
    setProperty(ePrefOutputPortId, keptOut);
  }
  // A block without the sound mode leaves it at its default: the cached bit
  // follows.
  setFlag(kFlagSurround, getProperty(ePrefSoundMode).toInt() == 1);
  --m_loading;
  return good;
}
