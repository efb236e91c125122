/*
 * The Windows answers to what differs by platform: the user's data folder, a reason that refuses
 * any PostgreSQL address, and no separate thread for the writer.
 */
#include "store/HistoryPlatform.h"

#include <QStandardPaths>

namespace skz::store {

QString UserDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString PostgresUnavailable() {
    return QStringLiteral("this Windows build has no PostgreSQL client: Debian ships no libpq "
                          "for MinGW-w64; use a SQLite file");
}

bool HistoryWriterHasItsOwnThread() {
    return false;
}

} // namespace skz::store
