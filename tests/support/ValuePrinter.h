#pragma once

#include "platform/foundation/Value.h"

#include <ostream>

namespace plat {

// GoogleTest prints property-list values as the log describes them.
inline void PrintTo(const Value& value, std::ostream* os) {
    *os << describe(value).toStdString();
}
inline void PrintTo(const Array& array, std::ostream* os) {
    *os << describe(array).toStdString();
}

} // namespace plat
