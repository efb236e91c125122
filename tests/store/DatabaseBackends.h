#pragma once

// The two databases every history test runs against: a SQLite file in a temporary folder and
// a database in the test program's private PostgreSQL cluster. Neither is ever skipped where
// the build has a PostgreSQL client: a cluster that cannot start fails the test.

#include "proto/archive/DatedRecord.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz::test {

enum class Backend { SQLite, PostgreSQL };

std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

// Both, or SQLite alone in a build that has no PostgreSQL client (Windows).
std::vector<Backend> ReachableBackends();

// A new empty history: its address (a file path or postgresql://…) in `address`.
class FreshDatabase {
public:
    explicit FreshDatabase(Backend backend);
    QString address;
    QTemporaryDir folder;
};

// A connection to the database as it stands, without the program's migration.
class RawDatabase {
public:
    static inline const QString NAME = QStringLiteral("raw");
    explicit RawDatabase(const QString& address);
    ~RawDatabase();
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;
    void Run(const QString& statement);

    QSqlDatabase db;
    bool postgres = false;
};

// Waits for `ready`, asking again every few milliseconds; false when it has not come within
// a generous bound.
bool WaitFor(const std::function<bool()>& ready);

// Signals the private PostgreSQL server of FreshDatabase (see PgCluster::SignalServer).
bool SignalPostgres(int signal);

// Starts the cluster on first use and stops it when the test program ends; register it
// with ::testing::AddGlobalTestEnvironment in main.
class PgEnvironment : public ::testing::Environment {
public:
    void TearDown() override;
};

// Overwrites pages in the middle of a closed SQLite file with bytes no page holds, keeping
// its first page (the header and the schema) whole; in a history of many records they are
// pages of the records' tree. Empty when done, else why not.
std::string DamageTheMiddle(const QString& sqliteFile);

// An archive record of day.month at hh:mm:ss, its values derived from `seed`.
ArchiveLine SampleLine(int day, int month, int hours, int minutes, int seconds, int seed = 0);
// The lines as the archive window writes them, each with CR LF.
std::string SampleFile(const std::vector<ArchiveLine>& lines);

} // namespace skz::test
