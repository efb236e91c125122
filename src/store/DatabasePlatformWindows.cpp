#include "store/DatabasePlatform.h"

#include <QStandardPaths>

namespace skz::store {

QString UserDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// Debian ships no libpq for MinGW-w64.
bool HasPostgresClient() {
    return false;
}

} // namespace skz::store
