#pragma once

// What the platform gives the history: the user's data folder, and whether PostgreSQL can
// be reached at all.

#include <QString>

namespace skz::store {

// The folder where a user's programs keep their data: $XDG_DATA_HOME (~/.local/share when it
// is not set) on Linux, the user's local application data folder on Windows.
QString UserDataFolder();

// Whether this build has a PostgreSQL client, and so can use a PostgreSQL history.
bool HasPostgresClient();

} // namespace skz::store
