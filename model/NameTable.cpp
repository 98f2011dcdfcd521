/*
 * Translates element and parameter names into kind, index and parameter addresses, and back. A
 * single table is expanded from the static name lists on first use and is only read afterwards, so
 * lookups take no lock. Separately, a mutex-guarded reference count and an atomic in-use flag
 * track whether the service is active. Only reverselookup consults that flag; the other lookups
 * work at any time. initializeLookup and terminateLookup switch the flag directly and leave the
 * count alone.
 */
#include "model/NameTable.h"

#include <atomic>
#include <cctype>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "model/ElementDesc.h"
#include "model/data/ParamNames.h"

namespace NS_LookupUtility {
namespace {

// Orders keys by their text. The default ordering for const char* compares addresses, so a
// caller's own copy of a name would not be found.
struct CStrLess {
  bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// Holds borrowed pointers: name points into gElementNames and params into the strings owned by
// Table. A name's position in params is its parameter number.
struct Entry {
  const char* name;
  uint16_t index;
  uint8_t kind;
  uint32_t element;
  std::vector<const char*> params;  // parameter names in parameter order
};

// Expands "a..b": the two names differ in exactly one run of digits, which
// counts from a's number to b's (kEditAUX1On..kEditAUX12On). Appends the
// names to `out`; a token that is not a valid range is kept as it stands.
void ExpandToken(const std::string& token, std::vector<std::string>& out) {
  const size_t dots = token.find("..");
  if (dots == std::string::npos) {
    out.push_back(token);
    return;
  }
  const std::string a = token.substr(0, dots);
  const std::string b = token.substr(dots + 2);
  // Split both into runs of digits and non-digits.
  auto split = [](const std::string& s) {
    std::vector<std::string> runs;
    for (size_t i = 0; i < s.size();) {
      const bool digit = std::isdigit(static_cast<unsigned char>(s[i])) != 0;
      size_t j = i;
      while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) != 0) == digit) ++j;
      runs.push_back(s.substr(i, j - i));
      i = j;
    }
    return runs;
  };
  const std::vector<std::string> ra = split(a);
  const std::vector<std::string> rb = split(b);
  // A value of ra.size() means that no differing run has been found yet. For
  // kEditAUX1On..kEditAUX12On the runs are kEditAUX, 1, On and kEditAUX, 12, On, so diff becomes 1
  // and the count goes from 1 to 12. A second difference, or one outside digits, makes the range
  // invalid.
  size_t diff = ra.size();
  bool valid = ra.size() == rb.size();
  for (size_t i = 0; valid && i < ra.size(); ++i) {
    if (ra[i] == rb[i]) continue;
    if (diff != ra.size() || !std::isdigit(static_cast<unsigned char>(ra[i][0])) ||
        !std::isdigit(static_cast<unsigned char>(rb[i][0])))
      valid = false;
    diff = i;
  }
  if (!valid || diff == ra.size()) {
    out.push_back(token);
    return;
  }
  const long first = std::stol(ra[diff]);
  const long last = std::stol(rb[diff]);
  // A descending range or one of more than 1001 names stays a single token, which bounds the
  // expansion.
  if (last < first || last - first > 1000) {
    out.push_back(token);
    return;
  }
  for (long v = first; v <= last; ++v) {
    std::string name;
    for (size_t i = 0; i < ra.size(); ++i) name += i == diff ? std::to_string(v) : ra[i];
    out.push_back(name);
  }
}

// The table: built once on first use and never destroyed, so that no lookup
// on any thread can meet a table being torn down (it is reclaimed with the
// process).
class Table {
 public:
  Table() {
    // Sized once up front because mMap keeps pointers to the entries; growing the vector later
    // would leave them dangling.
    mEntries.resize(kNumElements);
    for (uint32_t e = 0; e < kNumElements; ++e) {
      Entry& entry = mEntries[e];
      entry.name = gElementNames[e].elementName;
      entry.element = e;
      mem_KindFromElement(e, &entry.kind, &entry.index);
      std::vector<std::string> names;
      const std::string list = gElementNames[e].parameterNames;
      size_t start = 0;
      while (start < list.size()) {
        size_t end = list.find(' ', start);
        if (end == std::string::npos) end = list.size();
        // Repeated spaces give an empty piece, which is skipped so that it does not shift the
        // parameter numbers after it.
        if (end > start) ExpandToken(list.substr(start, end - start), names);
        start = end + 1;
      }
      for (std::string& n : names) {
        mStrings.push_back(std::move(n));  // deque: earlier strings never move
        entry.params.push_back(mStrings.back().c_str());
      }
      // An element name already present keeps its first entry.
      mMap.emplace(entry.name, &entry);
    }
  }

  const Entry* find(const char* name) const {
    const auto it = mMap.find(name);
    return it == mMap.end() ? nullptr : it->second;
  }
  const Entry* byElement(uint32_t element) const {
    return element < mEntries.size() ? &mEntries[element] : nullptr;
  }

 private:
  std::deque<std::string> mStrings;
  std::vector<Entry> mEntries;
  std::map<const char*, const Entry*, CStrLess> mMap;
};

const Table& table() {
  static const Table* t = new Table;  // lives for the whole process
  return *t;
}

std::mutex& refMutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}

// Changes to the count happen under the mutex, while the flag is atomic so that reverselookup and
// inUse can read it without locking.
int gRefCount = 0;  // guarded by refMutex()
std::atomic<bool> gInUse{false};

}  // namespace

// A null parameterName selects parameter 0. An unknown name, or an element without parameters,
// returns false and leaves result untouched. If a parameter name occurs twice, the first position
// wins.
bool lookup(element_s& result, const char* name, const char* parameterName) {
  if (!name) return false;
  const Entry* entry = table().find(name);
  if (!entry || entry->params.empty()) return false;
  uint32_t param = 0;
  if (parameterName) {
    size_t i = 0;
    while (i < entry->params.size() && std::strcmp(entry->params[i], parameterName) != 0) ++i;
    // The address stores the parameter in 8 bits, so a match beyond position 255 is refused
    // instead of being cut to a wrong number.
    if (i == entry->params.size() || i > 255) return false;
    param = uint32_t(i);
  }
  result.index = entry->index;
  result.param = uint8_t(param);
  result.kind = entry->kind;
  return true;
}

bool lookup(element_s& result, const QString& name, const QString& parameterName) {
  const QByteArray n = name.toUtf8();
  // Only a null QString means parameter 0; an empty, non-null one is searched for as a name. The
  // byte arrays are locals so that their data outlives the call.
  if (parameterName.isNull()) return lookup(result, n.constData(), nullptr);
  const QByteArray p = parameterName.toUtf8();
  return lookup(result, n.constData(), p.constData());
}

bool reverselookup(const element_s& address, QString& elementName, QString& parameterName) {
  if (!gInUse.load(std::memory_order_acquire)) return false;
  const uint32_t element = mem_ElementFromKind(address.kind, address.index);
  const Entry* entry = table().byElement(element);
  // Both outputs are written only after the element and parameter checks pass, so a failed call
  // leaves them as they were.
  if (!entry || address.param >= entry->params.size()) return false;
  elementName = QString::fromUtf8(entry->name);
  parameterName = QString::fromUtf8(entry->params[address.param]);
  return true;
}

const char* elementName(uint32_t elementNumber) {
  const Entry* entry = table().byElement(elementNumber);
  return entry ? entry->name : nullptr;
}

// The returned pointer stays valid for the rest of the process because the table is never
// destroyed. Numbers out of range give null.
const char* parameterName(uint32_t elementNumber, uint32_t param) {
  const Entry* entry = table().byElement(elementNumber);
  return (entry && param < entry->params.size()) ? entry->params[param] : nullptr;
}

uint32_t parameterNameCount(uint32_t elementNumber) {
  const Entry* entry = table().byElement(elementNumber);
  return entry ? uint32_t(entry->params.size()) : 0;
}

// Building the table before taking the lock keeps the slow first build outside the mutex.
int AddRef() {
  table();  // built before anyone counts on it
  std::lock_guard<std::mutex> lock(refMutex());
  ++gRefCount;
  gInUse.store(true, std::memory_order_release);
  return gRefCount;
}

// With two references, the first call returns 1 and keeps the flag set; the second returns 0 and
// clears it. Further calls stay at 0.
int Release() {
  std::lock_guard<std::mutex> lock(refMutex());
  if (gRefCount > 0) --gRefCount;
  if (gRefCount == 0) gInUse.store(false, std::memory_order_release);
  return gRefCount;
}

int refCount() {
  std::lock_guard<std::mutex> lock(refMutex());
  return gRefCount;
}

bool inUse() { return gInUse.load(std::memory_order_acquire); }

// The table is built before the flag is set, so a thread that sees the flag finds the table ready.
void initializeLookup() {
  table();
  gInUse.store(true, std::memory_order_release);
}

// Clears the flag whatever the count is. The table stays, so pointers already handed out remain
// usable.
void terminateLookup() { gInUse.store(false, std::memory_order_release); }

}  // namespace NS_LookupUtility
