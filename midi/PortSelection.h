#pragma once
// The port selection layer. It decides which system MIDI ports are open,
// presents the open ones to the client object's users under workspace
// identities (normally the system port's own identity; after a saved setting
// from another system or a remap, an identity of its own that resolves to a
// present port), holds the MIDI thru pair, and saves and loads the port
// choices and the thru pair as data stream records.

#include "midi/PortRegistry.h"

#include <QDataStream>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

class QWidget;

namespace Orr2Host {

class ClientIUnknown;

class TVirtualMIDIPortAccessor : public TMIDIPortAccessor {
 public:
  using CandidateMap = QMap<QUuid, QList<QUuid>>;

  // Bounds on the counts of a saved setting record.
  static constexpr int kMaxSavedPorts = 1024;
  static constexpr int kMaxSavedCandidates = 256;

  TVirtualMIDIPortAccessor(ClientIUnknown* client, TMIDIPortAccessor* registry);
  ~TVirtualMIDIPortAccessor() override;

  void updateSysPorts();
  void updateSystemPorts();
  bool isSysPort(const QUuid& identity) const;
  QUuid ws2sysPort(int direction, const QUuid& identity, CandidateMap::iterator* entry = nullptr);
  void appendCompNames2PortName(const QUuid& identity, QString& text);

  void sysPortsInfo(int direction, QList<QUuid>& identities, QStringList& names,
                    QList<int>& selected, int& thruPort);
  // Indexes that are not valid for the system port list are ignored.
  bool updateSelectedPorts(QWidget* parent, const QList<int> selection[2], bool syncWorkspace,
                           bool forceNotify);
  bool updateSelectedPorts_Custom(QWidget* parent, const QList<int> selection[2],
                                  bool syncWorkspace, bool forceNotify, bool thruEnabled,
                                  int thruIn, int thruOut);
  void updateMIDIThruPorts(bool enabled, int inPort, int outPort);
  void getMIDIThruInfo(bool* enabled, int* inPort, int* outPort) const;
  bool isErrPortOpen() const { return m_errPortOpen; }
  // The text composed when ports failed to open at the last update (also
  // logged); empty when all opened.
  QString openFailureReport() const { return m_openFailureReport; }

  // --- saved settings and remapping ---
  void unavailablePortNames(int direction, QStringList& names);
  void remapInfo(bool useSavedNames, int direction, QStringList* systemNames,
                 QStringList* workspaceNames, QList<int>& mapping);
  // Pairs whose indexes are not valid are ignored.
  bool remapPorts(QWidget* parent, const QMap<int, int> maps[2]);
  void saveMIDISetting(QDataStream& stream);
  // False when a saved port does not resolve, or when the record is
  // malformed (then nothing changes).
  bool loadMIDISetting(QWidget* parent, QDataStream& stream);
  void saveMIDIThruSetting(QDataStream& stream);
  // False (and nothing changes) for a malformed record.
  bool loadMIDIThruSetting(QWidget* parent, QDataStream& stream);

  // --- state, for callers that display it ---
  const QList<QUuid>& sysPorts(int direction) const { return m_sysPorts[direction & 1]; }
  const QList<QUuid>& wsPorts(int direction) const { return m_wsPorts[direction & 1]; }
  const CandidateMap& wsPortMap(int direction) const { return m_wsPortMap[direction & 1]; }
  const QMap<QUuid, QString>& wsPortNames(int direction) const {
    return m_wsPortNames[direction & 1];
  }
  const QList<int>& selectedPorts(int direction) const { return m_selectedPorts[direction & 1]; }

 private:
  bool isActive(int direction, const QUuid& systemPort) const;
  void publish();
  // Drops the client's cached port data and tells it the ports changed.
  void announcePortsChanged();
  void removeWorkspacePort(int direction, const QUuid& identity);

  ClientIUnknown* m_client;
  TMIDIPortAccessor* m_registry;
  QList<QUuid> m_sysPorts[2];
  QList<QUuid> m_wsPorts[2];
  CandidateMap m_wsPortMap[2];
  QMap<QUuid, QString> m_wsPortNames[2];
  bool m_errPortOpen = false;
  QString m_openFailureReport;
  QList<int> m_selectedPorts[2];
  int m_thruInPort = 0;
  int m_thruOutPort = 0;
  bool m_thruEnabled = false;
};

}  // namespace Orr2Host
