/*
 * Takes the data folder from the environment, or else from the home folder, and reports PostgreSQL
 * as available.
 */
#include "store/DatabasePlatform.h"

#include <QDir>

namespace skz::store {

QString UserDataFolder() {
    QString folder = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG specification has relative paths ignored.
    if (folder.isEmpty() || QDir::isRelativePath(folder)) {
        folder = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return folder;
}

bool HasPostgresClient() {
    return true;
}

} // namespace skz::store
