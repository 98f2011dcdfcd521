#include "windows/addons/ReverbHelpers.h"

#include <cmath>

namespace NS_ReverbLayout {

int menuStatus(const QVariant& value) {
  switch (value.userType()) {
    case QMetaType::Double:
    case QMetaType::Float: {
      // As an integer conversion rounds it; never a cast of what no int holds.
      const double d = value.toDouble();
      return std::isfinite(d) && std::fabs(d) >= 0.5 ? 1 : 0;
    }
    default: {
      bool ok = false;
      const qlonglong n = value.toLongLong(&ok);
      return ok && n != 0 ? 1 : 0;
    }
  }
}

}  // namespace NS_ReverbLayout
