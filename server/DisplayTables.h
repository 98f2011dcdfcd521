#pragma once
// Display string tables (value texts, patch and channel names, patch matrix
// layout texts) and meter scales, by numeric id.
#include <QByteArray>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TDisplayTables {
 public:
  TDisplayTables();

  // Null-terminated list of texts of id, or null when id is not registered.
  const char* const* table(int id) const;
  int count(int id) const;  // 0 for an unknown id
  bool has(int id) const { return m_strings.count(id) != 0; }

  // Thresholds of meter scale id (count entries), or null.
  const unsigned short* meter(int id, int* count) const;

  std::vector<int> stringIds() const;
  std::vector<int> meterIds() const;

 private:
  struct Texts {
    std::vector<std::string> texts;
    std::vector<const char*> ptrs;  // texts, then null
  };
  std::map<int, std::shared_ptr<Texts>> m_strings;
  std::map<int, std::vector<unsigned short>> m_meters;
};

// Filled by the data files.
void vireo_buildStringTables(std::map<int, std::vector<std::string>>& out);
void vireo_buildMeterTables(std::map<int, std::vector<unsigned short>>& out);
