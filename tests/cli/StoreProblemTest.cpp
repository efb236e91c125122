// The history's faults in skzctl's words: the database's own passed on, an unknown station
// named with the way to list the stations, "cannot read the history: " before a failed read's
// reason, and each reason a history could not be opened for.

#include "RowName.h"
#include "cli/common/DatabaseAccess.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz::cli {
namespace {

using store::OpenError;
using store::OpenFailure;
using store::OpenFault;
using store::StoreError;
using store::StoreFault;

// One store error with the two texts expected for it: the plain one, and the one for a read that
// failed.
struct ProblemRow {
    const char* name;
    StoreError error;
    std::string problem;
    // Equals problem with the read prefix in front, except for the unknown station. There the two
    // texts are the same, because the read itself worked and the answer is that no such station is
    // held.
    std::string readProblem;
};

class StoreProblemWords : public testing::TestWithParam<ProblemRow> {};

// Both functions get the same error, so a wording changed in one but not carried into the other
// shows up in the same row.
TEST_P(StoreProblemWords, AsSkzctlSaysIt) {
    const ProblemRow& row = GetParam();
    EXPECT_EQ(StoreProblem(row.error), row.problem);
    EXPECT_EQ(DatabaseReadProblem(row.error), row.readProblem);
}

// The rows differ in where their words come from. A failed query passes on the database's own text
// unchanged. An error that wraps an OpenFailure reads just as the open failure does by itself, as
// the folder row of the next suite shows. The two limit rows put their number into the sentence:
// 1'000'000 is printed without digit grouping, and the 10 is read as seconds.
INSTANTIATE_TEST_SUITE_P(
    Faults, StoreProblemWords,
    testing::ValuesIn(std::vector<ProblemRow>{
        {"unknown station", store::UnknownStationError(QStringLiteral("0999")),
         "the history holds no station 0999; skzctl history lists the stations it holds",
         "the history holds no station 0999; skzctl history lists the stations it holds"},
        {"connection lost", store::FaultError(StoreFault::ConnectionLost),
         "the connection to the history database is lost",
         "cannot read the history: the connection to the history database is lost"},
        {"query failed",
         store::QueryFailedError(QStringLiteral("database disk image is malformed")),
         "database disk image is malformed",
         "cannot read the history: database disk image is malformed"},
        {"not opened",
         store::NotOpenedError(OpenFailure(OpenFault::FolderNotCreated, QStringLiteral("/x"))),
         "cannot create the folder \"/x\"",
         "cannot read the history: cannot create the folder \"/x\""},
        {"queue full", store::LimitError(StoreFault::QueueFull, 1'000'000),
         "more than 1000000 records waited for the database",
         "cannot read the history: more than 1000000 records waited for the database"},
        {"no answer", store::LimitError(StoreFault::NoAnswer, 10),
         "the database did not answer within 10 s",
         "cannot read the history: the database did not answer within 10 s"},
    }),
    test::RowName{});

// An open failure and its full expected text. Which fields of the error matter depends on its
// fault, so a row fills just those its sentence uses.
struct OpenRow {
    const char* name;
    OpenError error;
    std::string problem;
};

// Takes the OpenError directly, without the StoreError around it that the not opened row above
// uses.
class OpenProblemWords : public testing::TestWithParam<OpenRow> {};

TEST_P(OpenProblemWords, AsSkzctlSaysIt) {
    EXPECT_EQ(OpenProblem(GetParam().error), GetParam().problem);
}

// OpenFailure takes the fault, a subject such as an address or path, and a reason. Rows that need
// a further field, such as scheme, port, package or version, build the error in a lambda that is
// called on the spot and returns the finished value.
INSTANTIATE_TEST_SUITE_P(
    Faults, OpenProblemWords,
    testing::ValuesIn(std::vector<OpenRow>{
        {"foreign scheme",
         [] {
             // The address comes in with its password already starred out, and the message repeats
             // it as given.
             OpenError error =
                 OpenFailure(OpenFault::ForeignScheme, QStringLiteral("mysql://root:***@db/fleet"));
             // The scheme is held without its separator; the message adds the :// when it says
             // what the history is not.
             error.scheme = QStringLiteral("mysql");
             return error;
         }(),
         "\"mysql://root:***@db/fleet\": the history is a SQLite file or a "
         "postgresql://user@host[:port]/name database, not mysql://"},
        {"password in the address",
         OpenFailure(OpenFault::PasswordInAddress, QStringLiteral("postgresql://skz:***@db/fleet")),
         "\"postgresql://skz:***@db/fleet\": a PostgreSQL password is never taken from the "
         "database address: put it in ~/.pgpass or PGPASSWORD"},
        {"not a PostgreSQL address",
         OpenFailure(OpenFault::NotPostgresAddress, QStringLiteral("postgresql://db/fleet")),
         "\"postgresql://db/fleet\" is not postgresql://user@host[:port]/name"},
        {"not a TCP port",
         [] {
             // No address is passed, as this sentence is built from the port alone.
             OpenError error = OpenFailure(OpenFault::NotTcpPort);
             // The port is kept as text, so a number above 65535, the highest TCP port, can be
             // quoted back in full.
             error.port = QStringLiteral("99999");
             return error;
         }(),
         "port 99999 is not a TCP port"},
        {"no PostgreSQL client", OpenFailure(OpenFault::NoPostgresClient),
         "this Windows build has no PostgreSQL client: Debian ships no libpq for MinGW-w64; use "
         "a SQLite file"},
        {"no database named", OpenFailure(OpenFault::NoDatabaseNamed), "no database named"},
        {"presets unreadable",
         OpenFailure(OpenFault::PresetsUnreadable, QStringLiteral("Preset.ini"),
                     QStringLiteral("Permission denied")),
         "cannot read \"Preset.ini\": Permission denied"},
        {"folder not created",
         OpenFailure(OpenFault::FolderNotCreated, QStringLiteral("/proc/skz")),
         "cannot create the folder \"/proc/skz\""},
        {"no Qt SQL driver",
         [] {
             OpenError error =
                 OpenFailure(OpenFault::NoSqlDriver, QStringLiteral("postgresql://skz@db/fleet"));
             // Becomes the install hint in brackets at the end, after the quoted address.
             error.package = QStringLiteral("libqt6sql6-psql");
             return error;
         }(),
         "no Qt SQL driver for \"postgresql://skz@db/fleet\" (install libqt6sql6-psql)"},
        {"not openable",
         OpenFailure(OpenFault::NotOpenable, QStringLiteral("/h.sqlite"),
                     QStringLiteral("file is not a database")),
         "cannot open the history database \"/h.sqlite\": file is not a database"},
        {"not migrated",
         [] {
             // This sentence needs three parts: the file, the schema version and the database's
             // reason, which comes last after the colon.
             OpenError error = OpenFailure(OpenFault::NotMigrated, QStringLiteral("/h.sqlite"),
                                           QStringLiteral("disk I/O error"));
             // For this fault version is the schema the database was to be brought to, not the one
             // it holds.
             error.version = 4;
             return error;
         }(),
         "cannot bring the history database \"/h.sqlite\" to schema version 4: disk I/O error"},
        {"newer schema",
         [] {
             OpenError error = OpenFailure(OpenFault::NewerSchema, QStringLiteral("/h.sqlite"));
             // Here version is what the database holds and known is the newest this program
             // understands. The message gives them in that order, 7 and then 4, so swapping the
             // two would make it claim that 4 is newer than 7.
             error.version = 7;
             error.known = 4;
             return error;
         }(),
         "the history database \"/h.sqlite\" has schema version 7, newer than version 4 that "
         "this program knows; use a newer program"},
    }),
    test::RowName{});

} // namespace
} // namespace skz::cli
