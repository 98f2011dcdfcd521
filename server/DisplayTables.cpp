/*
 * Builds the text tables and meter scales once, in the constructor; the accessors then only look
 * ids up in the two maps. The pointers they return lead into vectors owned by this object, so they
 * must not be used after it is destroyed.
 */
#include "server/DisplayTables.h"

TDisplayTables::TDisplayTables() {
  std::map<int, std::vector<std::string>> raw;
  vireo_buildStringTables(raw);
  // Tables that share one list share one object.
  std::map<std::vector<std::string>, std::shared_ptr<Texts>> shared;
  for (auto& [id, texts] : raw) {
    auto it = shared.find(texts);
    if (it == shared.end()) {
      auto t = std::make_shared<Texts>();
      t->texts = texts;
      // The pointers are taken from the stored copy once it is complete: growing that vector later
      // could move its strings and leave them dangling.
      for (auto& s : t->texts) t->ptrs.push_back(s.c_str());
      t->ptrs.push_back(nullptr);
      it = shared.emplace(texts, t).first;
    }
    m_strings[id] = it->second;
  }
  vireo_buildMeterTables(m_meters);
}

const char* const* TDisplayTables::table(int id) const {
  auto it = m_strings.find(id);
  return it == m_strings.end() ? nullptr : it->second->ptrs.data();
}

int TDisplayTables::count(int id) const {
  auto it = m_strings.find(id);
  // Leaves out the closing null, which only ptrs holds.
  return it == m_strings.end() ? 0 : int(it->second->texts.size());
}

const unsigned short* TDisplayTables::meter(int id, int* count) const {
  auto it = m_meters.find(id);
  if (it == m_meters.end()) {
    if (count) *count = 0;
    return nullptr;
  }
  if (count) *count = int(it->second.size());
  return it->second.data();
}

std::vector<int> TDisplayTables::stringIds() const {
  std::vector<int> ids;
  for (auto& kv : m_strings) ids.push_back(kv.first);
  return ids;
}

std::vector<int> TDisplayTables::meterIds() const {
  std::vector<int> ids;
  for (auto& kv : m_meters) ids.push_back(kv.first);
  return ids;
}
