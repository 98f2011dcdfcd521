#pragma once
// NS_LookupUtility: the symbolic names of every element and parameter
// ("kInputFader", "kFader") with lookup name -> (memory kind, element index
// within the kind, parameter) and back.
//
// The table is built once, on first use, and lives for the whole process:
// AddRef and Release only switch "in use" on and off, so lookups keep working
// after a Release and a later AddRef, and no lookup can race a destruction.
// All functions are thread-safe.

#include <cstdint>

#include <QString>

namespace NS_LookupUtility {

// Result of a lookup.
struct element_s {
  uint16_t index = 0;  // element index within its memory kind
  uint8_t param = 0;   // parameter index
  uint8_t kind = 0;    // memory kind 1-5
};

// Finds the element named `name` (exact, case-sensitive). Without a parameter
// name (null) the result is parameter 0; with one, the first parameter of that
// element with the name. Returns false and leaves result untouched when either
// name is unknown. Names listed beyond an element's parameter count resolve
// to indexes the element does not have (reads give 0, writes -1).
bool lookup(element_s& result, const char* name, const char* parameterName = nullptr);
// As above; a null parameterName QString means "no parameter name".
bool lookup(element_s& result, const QString& name, const QString& parameterName = QString());

// The element and parameter names of an address. False (outputs untouched)
// while the table is not in use, for an address of no element, or for a
// parameter position past the element's name list.
bool reverselookup(const element_s& address, QString& elementName, QString& parameterName);

// Plain-text forms of the same, without Qt strings: null when unknown.
const char* elementName(uint32_t elementNumber);
const char* parameterName(uint32_t elementNumber, uint32_t param);
// Number of parameter names listed for an element (0 for an unknown element).
uint32_t parameterNameCount(uint32_t elementNumber);

// Reference counting of the "in use" state, guarded by a plain mutex.
int AddRef();   // returns the new count; the table is in use from now on
int Release();  // returns the new count; at 0 the table is no longer in use
int refCount();
bool inUse();
// Switch "in use" on / off without counting.
void initializeLookup();
void terminateLookup();

}  // namespace NS_LookupUtility
