#pragma once
// The editor's own numbered settings (ids 1-14) with defaults, the flag and
// device bytes that the message paths read, and their block in a session.
#include <QDataStream>
#include <QMap>
#include <QUuid>
#include <QVariant>
#include <atomic>

namespace NS_Utilities {
class TDocuSaveLoad;
}

enum ESystemPreference {
  ePrefConsoleDeviceId = 1,
  ePrefChannelSelectTx = 2,
  ePrefChannelSelectRx = 3,
  ePrefLayerSelectTx = 4,
  ePrefLayerSelectRx = 5,
  ePrefPatchConfirmation = 6,
  ePrefStoreConfirmation = 7,
  ePrefRecallConfirmation = 8,
  ePrefInputPortId = 9,
  ePrefOutputPortId = 10,
  ePrefWindowControl = 11,
  ePrefSoundMode = 12,
  ePrefInputPortName = 13,
  ePrefOutputPortName = 14
};

class TSystemPreferences {
 public:
  enum {
    kFlagChannelTx = 0x01,
    kFlagChannelRx = 0x02,
    kFlagLayerTx = 0x04,
    kFlagLayerRx = 0x08,
    kFlagWindowControl = 0x10,
    kFlagSurround = 0x20,
    kFlagOfferSync = 0x40,
    kInitialFlags = 0x5F
  };
  // Upper bound of the entries read from a session's preference block.
  enum { kMaxStreamEntries = 256 };

  explicit TSystemPreferences(NS_Utilities::TDocuSaveLoad* owner = nullptr);

  void initDefaults();
  void setDefault(int id, const QVariant& value);
  QVariant getProperty(int id) const;
  QVariant getDefault(int id) const;
  void setProperty(int id, const QVariant& value);
  QUuid getGUID(bool output) const;

  // The device number is kept within 0-15: it is the low nibble of byte 2 of
  // every message.
  quint8 deviceNumber() const { return m_device.load(); }
  quint8 flags() const { return m_flags.load(); }
  bool flag(int bit) const { return m_flags.load() & bit; }
  // Bit 6 of the flag byte has no preference id: it is read and written
  // directly, without marking the session modified.
  bool autoSyncOnFileLoad() const { return flag(kFlagOfferSync); }
  void setAutoSyncOnFileLoad(bool on) { setFlag(kFlagOfferSync, on); }

  void saveViaStream(QDataStream& stream, bool flag) const;
  // Returns false when the block was cut short or malformed; what was read
  // before the failure is kept.
  bool loadViaStream(QDataStream& stream, bool keepPorts);

  QMap<int, QVariant> values() const { return m_values; }

 private:
  void setFlag(int bit, bool on);
  std::atomic<quint8> m_flags{kInitialFlags};
  std::atomic<quint8> m_device{0};
  QMap<int, QVariant> m_values;
  QMap<int, QVariant> m_defaults;
  NS_Utilities::TDocuSaveLoad* m_owner;
  int m_loading = 0;
};
