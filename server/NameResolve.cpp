/*
 * Adapts the name table's lookup to plain out parameters for the named-address parser.
 */
#include "model/NameTable.h"
#include "server/MemProxy.h"

bool vireo_lookupName(const QString& element, const QString& param, int& kind, int& index,
                      int& paramIndex) {
  NS_LookupUtility::element_s r;
  const bool ok = param.isEmpty() ? NS_LookupUtility::lookup(r, element, QString())
                                  : NS_LookupUtility::lookup(r, element, param);
  // A failed lookup leaves the out parameters untouched.
  if (!ok || r.kind < 1 || r.kind > 5) return false;
  kind = r.kind;
  index = r.index;
  paramIndex = r.param;
  return true;
}
