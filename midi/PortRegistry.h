#pragma once
// The system's MIDI ports with identities that persist across runs. Each
// source (direction 0) and destination (direction 1) gets a UUID that stays
// the same as long as the port keeps its identifier (device name, a space,
// endpoint name). The identities are kept in the settings store.

#include "midi/HostTypes.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace Orr2Host {

// Settings store of the persisted identities.
extern const char* const kSettingsOrganization;  // "korvane.com"
extern const char* const kSettingsApplication;   // "Korvane Orrery"
extern const char* const kUnknownPortName;       // "<unknown port name>"

// The registry proper: per direction, identity -> encoded name
// ("<port id>;<identifier>").
class TMIDIPortAccessor {
 public:
  TMIDIPortAccessor();
  virtual ~TMIDIPortAccessor();

  // Appends the direction's identities ordered by port id.
  virtual void qUuids(int direction, QList<QUuid>& out) const;
  // Inputs searched first; "0;<unknown port name>" when not registered.
  virtual QString encodedName(const QUuid& identity) const;
  virtual QString friendlyName(const QUuid& identity) const;
  virtual int portID(const QUuid& identity) const;
  // Fills a port list (the caller owns it) with the direction's ports.
  virtual void MPGetPorts(int direction, tagMPPORTDATA* list) const;
  virtual void updatePortsList();

  const QMap<QUuid, QString>& ports(int direction) const { return m_ports[direction & 1]; }

  // The number before the first ";" of an encoded name (0 when none).
  static unsigned portIdOf(const QString& encoded);

 protected:
  QMap<QUuid, QString> m_ports[2];
};

// Builds the registry from two platform operations and persists identities.
class TUniMIDIPortAccessor : public TMIDIPortAccessor {
 public:
  void init();
  void updatePortsList() override;

  virtual int getNumPorts(int direction) = 0;
  virtual QString identifierForIndex(int direction, int index) = 0;

  // Whether the last init wrote the settings store successfully.
  bool lastSaveSucceeded() const { return m_saved; }

 protected:
  // Runs before the ports are counted (takes the platform's snapshot).
  virtual void beginScan() {}

 private:
  bool m_saved = false;
};

// The registry over the process's MIDI system (platform/midi).
class TMacMIDIPortAccessor : public TUniMIDIPortAccessor {
 public:
  int getNumPorts(int direction) override;
  QString identifierForIndex(int direction, int index) override;

 protected:
  void beginScan() override;
};

// The persisted identity lists per direction (0 input, 1 output), from the
// settings store in system scope, or the user's when that is not writable.
void loadPortIdentityLists(QStringList names[2], QStringList ids[2]);
// Writes them back and checks the store's status; when the system scope
// fails, falls back to the user's with a warning. True when saved.
bool savePortIdentityLists(const QStringList names[2], const QStringList ids[2]);

// Makes the registry and builds it.
TMIDIPortAccessor* MIDIPortAccessor();

}  // namespace Orr2Host
