#pragma once

// The PostgreSQL side of the history tests, where the build has a PostgreSQL client.

#include <QString>

namespace skz::test {

// The address of a new empty database in the private cluster (started on first use); empty,
// with the test failed, when there is none.
QString NewPgDatabase();

} // namespace skz::test
