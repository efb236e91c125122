#pragma once

// The history's faults printed with their facts in a failed assertion's message, so that a
// test that meets one says which.

#include "store/OpenError.h"
#include "store/StoreError.h"

#include <ostream>

namespace skz::store {

inline std::ostream& operator<<(std::ostream& out, const OpenError& error) {
    return out << "open fault " << static_cast<int>(error.fault) << " where \""
               << error.where.toStdString() << "\" detail \"" << error.detail.toStdString()
               << "\" scheme " << error.scheme.toStdString() << " port " << error.port.toStdString()
               << " package " << error.package.toStdString() << " version " << error.version
               << " known " << error.known;
}

inline std::ostream& operator<<(std::ostream& out, const StoreError& error) {
    return out << "store fault " << static_cast<int>(error.fault) << " detail \""
               << error.detail.toStdString() << "\" station " << error.station.toStdString()
               << " limit " << error.limit << " (" << error.opening << ")";
}

} // namespace skz::store
