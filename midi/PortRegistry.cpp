/*
 * Gives each MIDI source and destination a UUID that is found again on the next run. A scan in
 * init() takes a backend snapshot, loads the saved names and ids, matches them to the present
 * ports by identifier, makes UUIDs for the rest and saves the lists; the lookups then read only
 * the maps it filled. The names and ids of a direction are parallel lists, so an entry must be
 * added to both. Settings go to the system scope, or to the user's when that cannot be written.
 */
#include "midi/PortRegistry.h"

#include "midi/HostUtilities.h"
#include "platform/midi/MidiBackend.h"

#include <QSettings>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Orr2Host {

const char* const kSettingsOrganization = "korvane.com";
const char* const kSettingsApplication = "Korvane Orrery";
const char* const kUnknownPortName = "<unknown port name>";

namespace {

// Ends each saved name; the encoded names in the registry do not carry it.
const char* const kMarkers[2] = {"<[Inp]>", "<[Out]>"};
const char* const kNamesKeys[2] = {"/preferences/SystemPorts/Input/portNames",
                                   "/preferences/SystemPorts/Output/portNames"};
const char* const kIdsKeys[2] = {"/preferences/SystemPorts/Input/portIds",
                                 "/preferences/SystemPorts/Output/portIds"};

std::unique_ptr<QSettings> openSettings(QSettings::Scope scope) {
  return std::make_unique<QSettings>(QSettings::IniFormat, scope, kSettingsOrganization,
                                     kSettingsApplication);
}

std::atomic<bool> g_warnedScope{false};

// The settings store in system scope; the user's when that is not writable.
std::unique_ptr<QSettings> openPortSettings(bool* systemScope) {
  auto settings = openSettings(QSettings::SystemScope);
  *systemScope = true;
  if (!settings->isWritable()) {
    if (!g_warnedScope.exchange(true))
      qWarning(
          "MIDI port identities: the system settings (%s) are not writable; using the "
          "user's settings",
          qPrintable(settings->fileName()));
    settings = openSettings(QSettings::UserScope);
    *systemScope = false;
  }
  return settings;
}

void writeLists(QSettings& settings, const QStringList names[2], const QStringList ids[2]) {
  for (int d = 0; d < 2; ++d) {
    settings.setValue(kNamesKeys[d], names[d]);
    settings.setValue(kIdsKeys[d], ids[d]);
  }
  // Forces the write now, so that the caller's status() check tells whether it worked.
  settings.sync();
}

}  // namespace

// --- registry ---

TMIDIPortAccessor::TMIDIPortAccessor() = default;
TMIDIPortAccessor::~TMIDIPortAccessor() = default;

unsigned TMIDIPortAccessor::portIdOf(const QString& encoded) {
  const int sep = encoded.indexOf(QLatin1Char(';'));
  bool ok = false;
  // "3;Synth Port 1" gives 3. Text that is no number gives 0, which no registered port has,
  // because init() counts from 1.
  const unsigned id = (sep < 0 ? encoded : encoded.left(sep)).toUInt(&ok);
  return ok ? id : 0;
}

void TMIDIPortAccessor::qUuids(int direction, QList<QUuid>& out) const {
  // The map iterates in UUID order, hence the separate sort by port id.
  std::vector<std::pair<unsigned, QUuid>> ordered;
  const auto& map = m_ports[direction & 1];
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    if (!it.value().contains(QLatin1Char(';'))) continue;
    ordered.emplace_back(portIdOf(it.value()), it.key());
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : ordered) out.append(entry.second);
}

QString TMIDIPortAccessor::encodedName(const QUuid& identity) const {
  if (!identity.isNull())
    for (int d = 0; d < 2; ++d) {
      auto it = m_ports[d].constFind(identity);
      if (it != m_ports[d].cend()) return it.value();
    }
  return QStringLiteral("%1;%2").arg(0).arg(QLatin1String(kUnknownPortName));
}

QString TMIDIPortAccessor::friendlyName(const QUuid& identity) const {
  return encodedName(identity).section(QLatin1Char(';'), 1, 1);
}

int TMIDIPortAccessor::portID(const QUuid& identity) const {
  if (identity.isNull()) return 0;
  for (int d = 0; d < 2; ++d) {
    auto it = m_ports[d].constFind(identity);
    if (it != m_ports[d].cend()) return int(portIdOf(it.value()));
  }
  return 0;
}

void TMIDIPortAccessor::MPGetPorts(int direction, tagMPPORTDATA* list) const {
  if (!list) return;
  // Emptied first, so that an early return leaves a valid empty list.
  list->count = 0;
  list->ports = nullptr;
  QList<QUuid> ids;
  qUuids(direction, ids);
  if (ids.isEmpty()) return;
  // The array comes from calloc, so its owner must release it with free, not delete.
  auto* array =
      static_cast<tagMPPORTENTRY*>(std::calloc(size_t(ids.size()), sizeof(tagMPPORTENTRY)));
  if (!array) return;
  UInt32 n = 0;
  for (const QUuid& id : ids) {
    const QStringList parts = m_ports[direction & 1].value(id).split(QLatin1Char(';'));
    if (parts.size() < 2) continue;
    tagMPPORTENTRY& e = array[n++];
    e.portId = portIdOf(parts.at(0));
    e.identity = toUUIDBytes(id);
    e.name = Orr2Host::CreateOLEString(parts.at(1));
  }
  if (n == 0) {
    std::free(array);
    return;
  }
  list->count = n;
  list->ports = array;
}

void TMIDIPortAccessor::updatePortsList() {}

// --- persisted identities ---

void loadPortIdentityLists(QStringList names[2], QStringList ids[2]) {
  // Lists in the user's scope exist only after a fall-back from the system
  // scope: they are the newer ones.
  std::unique_ptr<QSettings> settings = openSettings(QSettings::UserScope);
  // With fallbacks on, contains() would also find the system-wide lists and take them for the
  // user's.
  settings->setFallbacksEnabled(false);
  if (!settings->contains(kNamesKeys[0]) && !settings->contains(kNamesKeys[1])) {
    bool systemScope = true;
    settings = openPortSettings(&systemScope);
  }
  for (int d = 0; d < 2; ++d) {
    names[d] = settings->value(kNamesKeys[d]).toStringList();
    ids[d] = settings->value(kIdsKeys[d]).toStringList();
  }
}

bool savePortIdentityLists(const QStringList names[2], const QStringList ids[2]) {
  bool systemScope = true;
  std::unique_ptr<QSettings> settings = openPortSettings(&systemScope);
  writeLists(*settings, names, ids);
  bool saved = settings->status() == QSettings::NoError;
  // A second try makes sense only if the first went to the system scope; otherwise the user's
  // store has already failed.
  if (!saved && systemScope) {
    qWarning(
        "MIDI port identities: writing the system settings (%s) failed; using the user's "
        "settings",
        qPrintable(settings->fileName()));
    settings = openSettings(QSettings::UserScope);
    writeLists(*settings, names, ids);
    saved = settings->status() == QSettings::NoError;
  }
  if (!saved)
    qWarning(
        "MIDI port identities could not be saved (%s); ports will get new identities on the "
        "next run",
        qPrintable(settings->fileName()));
  return saved;
}

void TUniMIDIPortAccessor::updatePortsList() { init(); }

void TUniMIDIPortAccessor::init() {
  // Must come before the ports are counted, so that counts and names belong to the same snapshot.
  beginScan();
  QStringList names[2], ids[2];
  loadPortIdentityLists(names, ids);
  for (int d = 0; d < 2; ++d) {
    const QString marker = QLatin1String(kMarkers[d]);

    // Identifiers of the saved ports, parallel to the ids. Lists of unequal length, an invalid
    // UUID or a name without ";" discard the direction's saved lists, and its ports get new
    // identities.
    QStringList known;
    if (names[d].size() == ids[d].size()) {
      bool valid = true;
      for (const QString& id : ids[d])
        if (QUuid(id).isNull()) {
          valid = false;
          break;
        }
      if (valid)
        for (const QString& name : names[d]) {
          const QStringList parts = name.split(QLatin1Char(';'));
          if (parts.size() < 2) {
            known.clear();
            break;
          }
          // "2;Synth Port 1<[Inp]>" becomes "Synth Port 1". The number is left out, since a port's
          // position can differ between runs.
          known.append(QString(parts.at(1)).remove(marker));
        }
    }
    if (known.isEmpty()) {
      names[d].clear();
      ids[d].clear();
    }
    // Matches are taken out of this copy; `ids` itself keeps the entries of absent ports, so they
    // get their identity back when they return.
    QStringList spare = ids[d];

    const int n = getNumPorts(d);
    m_ports[d].clear();
    for (int i = 0; i < n; ++i) {
      const QString identifier = identifierForIndex(d, i);
      // The index still advances, so later ports keep the number that the backend's order gives
      // them.
      if (identifier.isEmpty()) continue;
      const QString encoded =
          QStringLiteral("%1%2%3").arg(i + 1).arg(QLatin1Char(';')).arg(identifier);
      QUuid identity;
      // A match is used up in both lists: two ports with the same identifier take the first and
      // second saved UUID instead of sharing one, and the lists stay parallel.
      const int at = known.indexOf(identifier);
      if (at >= 0) {
        identity = QUuid(spare.at(at));
        known.removeAt(at);
        spare.removeAt(at);
      } else {
        identity = QUuid::createUuid();
        names[d].append(encoded + marker);
        ids[d].append(identity.toString());
      }
      m_ports[d].insert(identity, encoded);
    }
  }

  // A failed save leaves the registry usable for this run; only m_saved tells.
  m_saved = savePortIdentityLists(names, ids);
}

// --- over the MIDI system ---

void TMacMIDIPortAccessor::beginScan() {
  if (vireo::pmidi::Backend* client = vireo::pmidi::client()) client->snapshot();
}

int TMacMIDIPortAccessor::getNumPorts(int direction) {
  vireo::pmidi::Backend* client = vireo::pmidi::client();
  if (!client) return 0;
  return direction == 0 ? client->sourceCount() : client->destinationCount();
}

QString TMacMIDIPortAccessor::identifierForIndex(int direction, int index) {
  vireo::pmidi::Backend* client = vireo::pmidi::client();
  if (!client) return QString();
  const vireo::pmidi::Endpoint endpoint =
      direction == 0 ? client->source(index) : client->destination(index);
  if (!endpoint) return QString();
  vireo::pmidi::EndpointNames names;
  client->names(endpoint, &names);
  QString device =
      names.hasDevice ? Orr2Host_NS_Utilities::CFStringToQString(names.device.c_str()) : QString();
  QString name = names.hasEndpoint
                     ? Orr2Host_NS_Utilities::CFStringToQString(names.endpoint.c_str())
                     : QString();
  if (device.isEmpty()) device = QStringLiteral("Unknown Device");
  if (name.isEmpty()) name = QStringLiteral("Port #%1").arg(index + 1);
  // Drops the device name where the endpoint name repeats it: device "Synth" with endpoint "Synth
  // Port 1" gives "Synth Port 1". With neither name, index 0 gives "Unknown Device Port #1".
  const QString prefix = device + QLatin1Char(' ');
  name.remove(prefix, Qt::CaseSensitive);
  return prefix + name;
}

// Returns a new, already scanned registry that the caller owns.
TMIDIPortAccessor* MIDIPortAccessor() {
  auto* accessor = new TMacMIDIPortAccessor;
  accessor->init();
  return accessor;
}

}  // namespace Orr2Host
