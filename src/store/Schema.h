#pragma once

// The history's tables, version by version: the statements that take a database from one
// schema version to the next, in SQLite's or PostgreSQL's words.

#include <QStringList>

namespace skz::store {

// The statements that upgrade a database of version `version - 1` to `version` (1 creates the
// tables). Empty for a version this program does not know.
QStringList MigrationTo(int version, bool postgres);

} // namespace skz::store
