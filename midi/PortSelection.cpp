/*
 * Connects the port identities stored with a workspace to the system's present ports, and opens
 * and closes ports to match a selection. A selection is a list of indices into m_sysPorts;
 * m_wsPorts holds the workspace's identities, and m_wsPortMap gives some of them a list of
 * candidate ports, of which ws2sysPort uses the first. Loading and remapping edit these lists and
 * then pass the resulting selection to updateSelectedPorts, which releases and requests ports
 * through the client and lets publish() rebuild the map of active ports and send the notification.
 */
#include "midi/PortSelection.h"

#include "midi/ClientObject.h"
#include "midi/HostUtilities.h"

#include <QVariant>
#include <QtGlobal>

#include <algorithm>
#include <map>

namespace Orr2Host {

namespace {
const char* const kDirectionTags[2] = {"<[Inp]>", "<[Out]>"};

bool validIndex(int index, const QList<QUuid>& list) { return index >= 0 && index < list.size(); }

// Reads a bounded count; false when the stream failed or the count is out of range.
bool readCount(QDataStream& stream, int bound, qint32* count) {
  stream >> *count;
  // The status matters as well as the range: a read past the end yields 0, which would pass as a
  // valid count.
  return stream.status() == QDataStream::Ok && *count >= 0 && *count <= bound;
}
}  // namespace

TVirtualMIDIPortAccessor::TVirtualMIDIPortAccessor(ClientIUnknown* client,
                                                   TMIDIPortAccessor* registry)
    : m_client(client), m_registry(registry) {
  updateSysPorts();
}

TVirtualMIDIPortAccessor::~TVirtualMIDIPortAccessor() = default;

void TVirtualMIDIPortAccessor::updateSysPorts() {
  for (int d = 0; d < 2; ++d) {
    m_sysPorts[d].clear();
    if (m_registry) m_registry->qUuids(d, m_sysPorts[d]);
  }
}

bool TVirtualMIDIPortAccessor::isSysPort(const QUuid& identity) const {
  return m_sysPorts[0].contains(identity) || m_sysPorts[1].contains(identity);
}

// Only the first candidate counts. Null there means unmapped and gives null; a present system port
// is the answer; an absent one, or no entry at all, falls back to the identity itself.
QUuid TVirtualMIDIPortAccessor::ws2sysPort(int direction, const QUuid& identity,
                                           CandidateMap::iterator* entry) {
  CandidateMap& map = m_wsPortMap[direction & 1];
  if (entry) *entry = map.end();
  if (identity.isNull()) return QUuid();
  auto it = map.find(identity);
  if (entry) *entry = it;
  if (it == map.end() || it->isEmpty()) return identity;
  const QUuid first = it->first();
  if (first.isNull()) return QUuid();
  return isSysPort(first) ? first : identity;
}

void TVirtualMIDIPortAccessor::appendCompNames2PortName(const QUuid& identity, QString& text) {
  const QString nicknames = m_client ? m_client->nickNameForPortId(identity) : QString();
  if (!nicknames.isEmpty()) text = QStringLiteral("%1 [%2]").arg(text, nicknames);
}

// The client knows ports by number, so the identity is turned into its port id first. True implies
// that client and registry exist, which callers rely on before they use them.
bool TVirtualMIDIPortAccessor::isActive(int direction, const QUuid& systemPort) const {
  if (!m_client || !m_registry) return false;
  return m_client->isPortActive(direction, UInt32(m_registry->portID(systemPort)));
}

void TVirtualMIDIPortAccessor::sysPortsInfo(int direction, QList<QUuid>& identities,
                                            QStringList& names, QList<int>& selected,
                                            int& thruPort) {
  const int d = direction & 1;
  identities = m_sysPorts[d];
  selected = m_selectedPorts[d];
  names.clear();
  for (const QUuid& s : m_sysPorts[d]) {
    QString nicknames;
    for (const QUuid& w : m_wsPorts[d])
      if (ws2sysPort(d, w) == s && m_client) nicknames += m_client->nickNameForPortId(w);
    QString name = m_registry ? m_registry->friendlyName(s) : QString();
    if (!nicknames.isEmpty()) name = QStringLiteral("%1 [%2]").arg(name, nicknames);
    names.append(name);
  }
  thruPort = d == 0 ? m_thruInPort : m_thruOutPort;
}

void TVirtualMIDIPortAccessor::removeWorkspacePort(int direction, const QUuid& identity) {
  m_wsPorts[direction].removeAll(identity);
  m_wsPortMap[direction].remove(identity);
}

// Releases what is no longer wanted, then opens the rest. Two flags are kept apart: `result`, the
// return value, says that the list of selected indices changed, while `changed` says that a port
// was really opened or released and so calls for a publish. A port that cannot be opened stays
// selected.
bool TVirtualMIDIPortAccessor::updateSelectedPorts(QWidget*, const QList<int> selection[2],
                                                   bool syncWorkspace, bool forceNotify) {
  m_errPortOpen = false;
  m_openFailureReport.clear();
  bool changed = false;
  bool result = false;
  QList<int> wanted[2];
  for (int d = 0; d < 2; ++d)
    for (int i : selection[d]) {
      if (validIndex(i, m_sysPorts[d]))
        wanted[d].append(i);
      else
        qWarning("MIDI port selection: index %d is not a port of direction %d; ignored", i, d);
    }

  // Removal.
  for (int d = 0; d < 2; ++d) {
    const QList<int> current = m_selectedPorts[d];
    for (int i : current) {
      if (wanted[d].contains(i)) continue;
      if (validIndex(i, m_sysPorts[d])) {
        const QUuid s = m_sysPorts[d].at(i);
        if (syncWorkspace)
          for (const QUuid& w : QList<QUuid>(m_wsPorts[d]))
            if (ws2sysPort(d, w) == s) removeWorkspacePort(d, w);
        if (isActive(d, s)) {
          m_client->releasePort(d, UInt32(m_registry->portID(s)));
          changed = true;
        }
      }
      m_selectedPorts[d].removeAll(i);
      result = true;
    }
  }

  // Addition and opening.
  QStringList failed[2];
  for (int d = 0; d < 2; ++d) {
    for (int i : wanted[d]) {
      const QUuid s = m_sysPorts[d].at(i);
      if (!m_selectedPorts[d].contains(i)) {
        if (syncWorkspace) {
          // The identity may already be a workspace port that is redirected elsewhere. If A is
          // mapped to B and A is now selected, B is added as a workspace port mapped to A, so that
          // both system ports are reached: A resolves to B, and B to A.
          if (!m_wsPorts[d].contains(s)) {
            m_wsPorts[d].append(s);
          } else {
            auto it = m_wsPortMap[d].find(s);
            if (it != m_wsPortMap[d].end() && !it->isEmpty() && isSysPort(it->first())) {
              const QUuid f = it->first();
              m_wsPortMap[d][f] = QList<QUuid>{s};
              if (!m_wsPorts[d].contains(f)) m_wsPorts[d].append(f);
            }
          }
        }
        m_selectedPorts[d].append(i);
        result = true;
      }
      // Ports that are open are left alone; a selected port that failed earlier is not open and is
      // requested again on each call.
      if (isActive(d, s)) continue;
      if (m_client && m_registry && m_client->requestPort(d, UInt32(m_registry->portID(s))))
        changed = true;
      else
        failed[d].append(m_registry ? m_registry->friendlyName(s) : s.toString());
    }
    if (!failed[d].isEmpty()) m_errPortOpen = true;
  }
  if (m_errPortOpen) {
    QString report = QStringLiteral("Following MIDI ports can not be opened at this time.");
    for (int d = 0; d < 2; ++d)
      if (!failed[d].isEmpty())
        report += QStringLiteral("\n%1put:\n%2")
                      .arg(d == 0 ? QStringLiteral("In") : QStringLiteral("Out"),
                           failed[d].join(QLatin1Char('\n')));
    m_openFailureReport = report;
    qWarning("%s", qPrintable(report));
  }

  if (changed || forceNotify) publish();
  return result;
}

// Rebuilds the published map, keyed by workspace identity but naming the system port that serves
// it. With A mapped to B, the entry is A with B's encoded name. Ports that are not open are left
// out.
void TVirtualMIDIPortAccessor::publish() {
  for (int d = 0; d < 2; ++d) {
    m_ports[d].clear();
    for (const QUuid& w : m_wsPorts[d]) {
      const QUuid s = ws2sysPort(d, w);
      if (isActive(d, s)) m_ports[d].insert(w, m_registry->encodedName(s));
    }
  }
  announcePortsChanged();
}

void TVirtualMIDIPortAccessor::announcePortsChanged() {
  if (!m_client) return;
  m_client->disposeMPPortData();
  tagMPMSG message{};
  message.message = kMPMsgPortsChanged;
  m_client->ProxyMPNotify(message);
}

bool TVirtualMIDIPortAccessor::updateSelectedPorts_Custom(QWidget* parent,
                                                          const QList<int> selection[2],
                                                          bool syncWorkspace, bool forceNotify,
                                                          bool thruEnabled, int thruIn,
                                                          int thruOut) {
  const bool result = updateSelectedPorts(parent, selection, syncWorkspace, forceNotify);
  updateMIDIThruPorts(thruEnabled, thruIn, thruOut);
  return result;
}

// Port numbers count from 1; 0 or less means none, and a route needs both ends: input 2 with
// output 0 sets none.
void TVirtualMIDIPortAccessor::updateMIDIThruPorts(bool enabled, int inPort, int outPort) {
  m_thruEnabled = enabled;
  if (m_client) {
    // Needs the old numbers, so it runs before the fields are overwritten. The clamp keeps -1 from
    // turning into a huge unsigned port number.
    m_client->unsetMIDIThroughPort(UInt32(std::max(m_thruInPort, 0)),
                                   UInt32(std::max(m_thruOutPort, 0)));
    if (inPort > 0 && outPort > 0) m_client->setMIDIThroughPort(UInt32(inPort), UInt32(outPort));
  }
  m_thruInPort = inPort;
  m_thruOutPort = outPort;
  if (!m_client) return;
  if (m_thruEnabled)
    m_client->enableAllMIDIThroughFilter();
  else
    m_client->disableAllMIDIThroughFilter();
}

void TVirtualMIDIPortAccessor::getMIDIThruInfo(bool* enabled, int* inPort, int* outPort) const {
  if (enabled) *enabled = m_thruEnabled;
  if (inPort) *inPort = m_thruInPort;
  if (outPort) *outPort = m_thruOutPort;
}

void TVirtualMIDIPortAccessor::updateSystemPorts() {
  if (m_registry) m_registry->updatePortsList();
  updateSysPorts();
  for (int d = 0; d < 2; ++d) {
    for (auto it = m_ports[d].begin(); it != m_ports[d].end();) {
      if (m_sysPorts[d].contains(it.key())) {
        ++it;
        continue;
      }
      // Taken from the published name before the erase, since the rescanned registry may no longer
      // know the port.
      const unsigned id = portIdOf(it.value());
      it = m_ports[d].erase(it);
      if (m_client) m_client->releasePort(d, id);
    }
  }
  announcePortsChanged();
}

// --- saved settings and remapping ---

void TVirtualMIDIPortAccessor::unavailablePortNames(int direction, QStringList& names) {
  const int d = direction & 1;
  names.clear();
  // Saved names exist only after a load that could not place its ports; otherwise there is nothing
  // to report.
  if (m_wsPortNames[d].isEmpty()) return;
  for (const QUuid& w : m_wsPorts[d])
    if (!isSysPort(ws2sysPort(d, w))) names.append(m_wsPortNames[d].value(w));
}

void TVirtualMIDIPortAccessor::remapInfo(bool useSavedNames, int direction,
                                         QStringList* systemNames, QStringList* workspaceNames,
                                         QList<int>& mapping) {
  const int d = direction & 1;
  mapping.clear();
  if (systemNames) {
    systemNames->clear();
    for (const QUuid& s : m_sysPorts[d])
      systemNames->append(m_registry ? m_registry->friendlyName(s) : QString());
  }
  if (workspaceNames) workspaceNames->clear();
  // Sorts the member list itself, so the rows returned here keep matching the workspace indices
  // that remapPorts takes as keys.
  if (!useSavedNames && m_registry) {
    std::stable_sort(m_wsPorts[d].begin(), m_wsPorts[d].end(), [&](const QUuid& a, const QUuid& b) {
      return m_registry->portID(ws2sysPort(d, a)) < m_registry->portID(ws2sysPort(d, b));
    });
  }
  for (const QUuid& w : m_wsPorts[d]) {
    const QUuid s = ws2sysPort(d, w);
    int n = s.isNull() ? -1 : m_sysPorts[d].indexOf(s);
    if (workspaceNames) {
      QString name;
      if (useSavedNames) {
        name = m_wsPortNames[d].value(w);
      } else {
        name = m_registry ? m_registry->friendlyName(s) : QString();
        appendCompNames2PortName(w, name);
      }
      workspaceNames->append(name);
      // Proposes a port of the same name for one that was not found: "Synth Port 1 [Lead]" is
      // compared as "Synth Port 1". Only the returned mapping is affected, not the candidate
      // lists.
      if (n == -1 && m_registry) {
        const int bracket = name.indexOf(QStringLiteral(" ["));
        const QString bare = bracket < 0 ? name : name.left(bracket);
        for (int k = 0; k < m_sysPorts[d].size(); ++k)
          if (m_registry->friendlyName(m_sysPorts[d].at(k)) == bare) {
            n = k;
            break;
          }
      }
    }
    // Each system port is proposed once: if two workspace ports lead to index 2, the mapping holds
    // 2 and then -1.
    if (n != -1 && mapping.contains(n)) n = -1;
    mapping.append(n);
  }
}

// Each pair maps a workspace index to a system index, or to -1 for none. Workspace ports that lead
// to no system port afterwards, the -1 ones among them, are dropped from the workspace.
bool TVirtualMIDIPortAccessor::remapPorts(QWidget* parent, const QMap<int, int> maps[2]) {
  bool changed = false;
  QList<int> selection[2];
  for (int d = 0; d < 2; ++d) {
    for (auto pair = maps[d].cbegin(); pair != maps[d].cend(); ++pair) {
      const int k = pair.key();
      const int j = pair.value();
      if (!validIndex(k, m_wsPorts[d]) || (j != -1 && !validIndex(j, m_sysPorts[d]))) {
        qWarning("MIDI port remapping: pair %d -> %d is out of range; ignored", k, j);
        continue;
      }
      const QUuid u = m_wsPorts[d].at(k);
      const QUuid cur = ws2sysPort(d, u);
      const QUuid t = j == -1 ? QUuid() : m_sysPorts[d].at(j);
      if (t == cur) continue;
      changed = true;
      auto it = m_wsPortMap[d].find(u);
      if (it == m_wsPortMap[d].end()) {
        m_wsPortMap[d].insert(u, QList<QUuid>{t});
        continue;
      }
      QList<QUuid>& list = *it;
      if (!list.isEmpty()) {
        const QUuid first = list.first();
        // Replaces the choice in force but keeps an absent port as a later candidate: {X} with X
        // absent and new target B becomes {B, X}.
        if (first.isNull() || isSysPort(first)) list.removeFirst();
      }
      if (t == u) {
        if (list.isEmpty()) m_wsPortMap[d].erase(it);
      } else {
        list.prepend(t);
      }
    }
    for (const QUuid& w : QList<QUuid>(m_wsPorts[d])) {
      const QUuid s = ws2sysPort(d, w);
      const int index = s.isNull() ? -1 : m_sysPorts[d].indexOf(s);
      if (index >= 0) {
        selection[d].append(index);
      } else {
        removeWorkspacePort(d, w);
        changed = true;
      }
    }
    m_wsPortNames[d].clear();
  }
  if (changed || m_errPortOpen) updateSelectedPorts(parent, selection, false, true);
  return changed;
}

// Writes, for both directions, the candidate lists and then the ports with their names;
// loadMIDISetting reads the same order. Entries for identities that are no longer workspace ports
// are left out, and the count loop must use the same test as the writing loop or the reader loses
// its place.
void TVirtualMIDIPortAccessor::saveMIDISetting(QDataStream& stream) {
  for (int d = 0; d < 2; ++d) {
    qint32 count = 0;
    for (auto it = m_wsPortMap[d].cbegin(); it != m_wsPortMap[d].cend(); ++it)
      if (m_wsPorts[d].contains(it.key())) ++count;
    stream << count;
    for (auto it = m_wsPortMap[d].cbegin(); it != m_wsPortMap[d].cend(); ++it) {
      if (!m_wsPorts[d].contains(it.key())) continue;
      stream << it.key() << qint32(it->size());
      for (const QUuid& candidate : *it) stream << candidate;
    }
  }
  for (int d = 0; d < 2; ++d) {
    stream << qint32(m_wsPorts[d].size());
    for (const QUuid& w : m_wsPorts[d]) {
      QString name = m_registry ? m_registry->encodedName(ws2sysPort(d, w)) : QString();
      appendCompNames2PortName(w, name);
      stream << w << name;
    }
  }
}

// Returns true only when each saved port with a non-null identity found a system port of its own.
// False has two cases: a malformed record leaves the state as it was, while an unresolved one
// leaves the workspace ports, candidates and saved names in place for remapInfo and remapPorts,
// clears the published ports and opens nothing.
bool TVirtualMIDIPortAccessor::loadMIDISetting(QWidget* parent, QDataStream& stream) {
  // Read the whole record first: a malformed one changes nothing.
  CandidateMap maps[2];
  QList<QPair<QUuid, QString>> ports[2];
  for (int d = 0; d < 2; ++d) {
    qint32 count = 0;
    if (!readCount(stream, kMaxSavedPorts, &count)) goto malformed;
    for (qint32 e = 0; e < count; ++e) {
      QUuid identity;
      qint32 n = 0;
      stream >> identity;
      if (!readCount(stream, kMaxSavedCandidates, &n)) goto malformed;
      QList<QUuid> candidates;
      for (qint32 c = 0; c < n; ++c) {
        QUuid candidate;
        stream >> candidate;
        candidates.append(candidate);
      }
      if (stream.status() != QDataStream::Ok) goto malformed;
      if (n > 0 && !identity.isNull()) maps[d].insert(identity, candidates);
    }
  }
  for (int d = 0; d < 2; ++d) {
    qint32 count = 0;
    if (!readCount(stream, kMaxSavedPorts, &count)) goto malformed;
    for (qint32 e = 0; e < count; ++e) {
      QUuid identity;
      QString name;
      stream >> identity >> name;
      if (stream.status() != QDataStream::Ok) goto malformed;
      ports[d].append(qMakePair(identity, name));
    }
  }

  {
    // The enclosing braces end the scope of these locals before the malformed label; a goto may
    // not jump past their initialisation into their scope.
    bool resolved = true;
    QList<int> selection[2];
    for (int d = 0; d < 2; ++d) {
      m_wsPortMap[d] = maps[d];
      m_wsPortNames[d].clear();
      // Orders the ports by the number in front of the saved name; equal numbers keep their saved
      // order, and a name without a number sorts as 0.
      std::multimap<unsigned, QUuid> ordered;
      QList<QUuid> seen;
      for (const auto& [u, savedName] : ports[d]) {
        if (u.isNull() || seen.contains(u)) {
          if (!u.isNull()) resolved = false;  // the same port saved twice
          continue;
        }
        seen.append(u);
        QUuid c = u;
        auto it = m_wsPortMap[d].find(u);
        if (it != m_wsPortMap[d].end() && !it->isEmpty()) {
          if (it->first().isNull()) {
            c = QUuid();
          } else {
            // Moves the first present candidate to the front, where ws2sysPort looks: {X, B} with
            // only B present becomes {B, X}.
            for (int k = 0; k < it->size(); ++k)
              if (isSysPort(it->at(k))) {
                c = it->at(k);
                it->move(k, 0);
                break;
              }
          }
        }
        const int index = c.isNull() ? -1 : m_sysPorts[d].indexOf(c);
        if (index < 0 || selection[d].contains(index))
          resolved = false;
        else
          selection[d].append(index);
        const QStringList parts = savedName.split(QLatin1Char(';'));
        QString name = parts.size() >= 2 ? parts.at(1) : savedName;
        name.remove(QLatin1String(kDirectionTags[d]));
        m_wsPortNames[d].insert(u, name);
        bool ok = false;
        const unsigned key = parts.at(0).toUInt(&ok);
        ordered.emplace(ok ? key : 0u, u);
      }
      m_wsPorts[d].clear();
      for (const auto& entry : ordered) m_wsPorts[d].append(entry.second);
    }
    if (resolved) {
      m_wsPortNames[0].clear();
      m_wsPortNames[1].clear();
      // Notification is forced because the workspace identities may have changed even if the same
      // ports stay open.
      updateSelectedPorts(parent, selection, false, true);
      return true;
    }
    m_ports[0].clear();
    m_ports[1].clear();
    if (m_client) m_client->disposeMPPortData();
    return false;
  }

malformed:
  qWarning("Saved MIDI port setting is malformed or truncated; ignored");
  return false;
}

// Saves the thru ports by identity rather than by number, since numbers can change between runs.
// Number 2 is index 1 of m_sysPorts; a port that is not set is saved as a null identity with an
// empty name.
void TVirtualMIDIPortAccessor::saveMIDIThruSetting(QDataStream& stream) {
  stream << QVariant(m_thruEnabled);
  const int ports[2] = {m_thruInPort, m_thruOutPort};
  for (int d = 0; d < 2; ++d) {
    QUuid identity;
    QString name;
    if (ports[d] > 0 && validIndex(ports[d] - 1, m_sysPorts[d])) {
      identity = m_sysPorts[d].at(ports[d] - 1);
      name = m_ports[d].value(identity);
    }
    stream << identity << name;
  }
}

bool TVirtualMIDIPortAccessor::loadMIDIThruSetting(QWidget*, QDataStream& stream) {
  // The flag is a variant holding a bool: read it as exactly that, so that no
  // other type is ever constructed from the record.
  quint32 type = 0;
  qint8 isNull = 0;
  bool enabled = false;
  stream >> type >> isNull >> enabled;
  QUuid identities[2];
  QString names[2];
  stream >> identities[0] >> names[0] >> identities[1] >> names[1];
  // Checked before a member is touched, so a bad record leaves the thru state as it was.
  if (stream.status() != QDataStream::Ok || type != quint32(QMetaType::Bool)) {
    qWarning("Saved MIDI thru setting is malformed or truncated; ignored");
    return false;
  }
  // -1 marks a port that is not present; adding 1 below turns it into 0, no port. Index 1 becomes
  // port 2. If only one end is found, its number is kept but no route is set.
  const int a = identities[0].isNull() ? -1 : m_sysPorts[0].indexOf(identities[0]);
  const int b = identities[1].isNull() ? -1 : m_sysPorts[1].indexOf(identities[1]);
  m_thruEnabled = enabled;
  if (m_client) {
    m_client->unsetMIDIThroughPort(UInt32(std::max(m_thruInPort, 0)),
                                   UInt32(std::max(m_thruOutPort, 0)));
    if (a >= 0 && b >= 0) m_client->setMIDIThroughPort(UInt32(a + 1), UInt32(b + 1));
  }
  m_thruInPort = a + 1;
  m_thruOutPort = b + 1;
  if (m_client) {
    if (m_thruEnabled)
      m_client->enableAllMIDIThroughFilter();
    else
      m_client->disableAllMIDIThroughFilter();
  }
  return true;
}

}  // namespace Orr2Host
