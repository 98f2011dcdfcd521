/*
 * Keeps the table from editor identifier to window entry, and the rules for which identifiers
 * exist and what they are called. Registration rejects unusable entries, so a lookup yields either
 * a valid entry or null.
 */
#include "shell/windows/EditorWindowFactory.h"

#include <QMdiArea>

#include "shell/WindowSeam.h"

namespace NS_EditorIdentifiers {

// These gaps must match the null rows of the table in name().
bool isEditorWindow(int id) { return id >= 1 && id <= 35 && id != 21 && id != 27 && id != 28; }

// The two ranges leave out 21 to 29, which hold other windows and unused numbers.
bool isEffectEditor(int id) { return (id >= 11 && id <= 20) || (id >= 30 && id <= 35); }

// The position in the table is the identifier, so a row added or removed in the middle would shift
// all later names. The range is tested before the table is indexed.
QString name(int id) {
  static const char* const kNames[36] = {nullptr,
                                         "eEditorSceneLibrary",
                                         "eEditorChannelLibrary",
                                         "eEditorGateLibrary",
                                         "eEditorCompLibrary",
                                         "eEditorEqLibrary",
                                         "eEditorInPatchLibrary",
                                         "eEditorOutPatchLibrary",
                                         "eEditorEffectLibrary",
                                         "eEditorGEQLibrary",
                                         "eEditorAutomixLibrary",
                                         "eEditorGeneric",
                                         "eEditorTapeTwin",
                                         "eEditorVeQ",
                                         "eEditorRede260",
                                         "eEditorRede260s",
                                         "eEditorSSComp",
                                         "eEditorSSCompSingle",
                                         "eEditorReverbHall",
                                         "eEditorReverbRoom",
                                         "eEditorReverbPlate",
                                         nullptr,
                                         "eEditorMaster",
                                         "eEditorMixerLayer",
                                         "eEditorSelectedChannel",
                                         "eEditorPatch",
                                         "eEditorSurround",
                                         nullptr,
                                         nullptr,
                                         "eEditorMeter",
                                         "eEditorRoomER",
                                         "eEditorAutoDoppler",
                                         "eEditorFieldRotation",
                                         "eEditorZud100",
                                         "eEditorVintagePhaser",
                                         "eEditorDualPhaser"};
  return id >= 0 && id <= 35 && kNames[id] ? QString::fromLatin1(kNames[id]) : QString();
}

// Does not check the identifier: 21 gives "Tamarin;21" although it names no window.
QString objectName(int id) { return QStringLiteral("Tamarin;%1").arg(id); }

}  // namespace NS_EditorIdentifiers

// Validity covers only the class and the create function; empty hooks are accepted. An existing
// entry is replaced.
bool TEditorWindowFactories::registerEditor(int id, const TEditorWindowEntry& entry) {
  if (!NS_EditorIdentifiers::isEditorWindow(id) || !entry.isValid()) return false;
  m_entries.insert(id, entry);
  return true;
}

// Stores ten separate copies, so registering or removing one of these identifiers later leaves the
// other nine as they are.
bool TEditorWindowFactories::registerLibrary(const TEditorWindowEntry& entry) {
  if (!entry.isValid()) return false;
  for (int id = eEditorSceneLibrary; id <= eEditorAutomixLibrary; ++id) m_entries.insert(id, entry);
  return true;
}

void TEditorWindowFactories::unregisterEditor(int id) { m_entries.remove(id); }

// The pointer leads into m_entries, so it must not be used after its entry has been removed.
const TEditorWindowEntry* TEditorWindowFactories::entry(int id) const {
  auto it = m_entries.constFind(id);
  return it == m_entries.constEnd() ? nullptr : &it.value();
}
