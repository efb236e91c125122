// A PostgreSQL history whose server stops answering while a read is recorded: the read's end
// waits its bound, cuts the writer's connection off, and returns with the writer's thread
// ended and its connection gone. PostgreSQL only: a SQLite history has no server.

#include "DatabaseBackends.h"
#include "RowName.h"
#include "StoreErrorPrint.h"
#include "proto/archive/ArchiveLineText.h"
#include "store/ReadRecorder.h"
#include "store/Schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace skz::store {
namespace {

using std::chrono::milliseconds;
using test::Backend;
using test::RawDatabase;
using test::SampleLine;

const ReadInfo READ{QStringLiteral("0501234567"), QStringLiteral("test"),
                    QStringLiteral("TextRes.txt"), std::chrono::year{2026} / 5 / 2};

// Stops the server now and lets it go on when it goes, whatever the test's end.
class Stopped {
public:
    Stopped() : stopped(test::SignalPostgres(SIGSTOP)) {}
    ~Stopped() { test::SignalPostgres(SIGCONT); }
    Stopped(const Stopped&) = delete;
    Stopped& operator=(const Stopped&) = delete;
    const bool stopped;
};

// The server is stopped (its sockets open, so nothing tells the client) while the writer
// sets the history up, or once the first records are committed.
struct SilentCase {
    const char* name;
    bool duringSetUp; // else once the first records are committed
    bool finish;      // else the read is abandoned
};

class SilentServer : public ::testing::TestWithParam<SilentCase> {};

TEST_P(SilentServer, IsCutOffAndTheWriterJoined) {
    const SilentCase& row = GetParam();
    test::FreshDatabase fresh(Backend::PostgreSQL);
    const QStringList before = QSqlDatabase::connectionNames();
    RawDatabase holder(fresh.address);
    if (row.duringSetUp) {
        // The writer's first question about the schema waits on this lock.
        for (const QString& statement : MigrationTo(1, true)) {
            holder.Run(statement);
        }
        holder.Run(QStringLiteral("BEGIN"));
        holder.Run(QStringLiteral("LOCK TABLE schema_version IN ACCESS EXCLUSIVE MODE"));
    }
    RecorderLimits limits;
    limits.commitInterval = milliseconds{20};
    limits.finishWait = milliseconds{500};
    std::optional<Stopped> stopped;
    {
        ReadRecorder recorder(ParseDatabaseLocation(fresh.address), READ, limits);
        recorder.AddFileLine(ArchiveFileLine(SampleLine(30, 4, 10, 0, 0), ","));
        if (row.duringSetUp) {
            ASSERT_TRUE(test::WaitFor([&] {
                QSqlQuery waiting(holder.db);
                return waiting.exec(QStringLiteral("SELECT 1 FROM pg_locks WHERE NOT granted")) &&
                       waiting.next();
            }));
        } else {
            ASSERT_TRUE(test::WaitFor([&] { return recorder.Counts().newRecords == 1; }));
        }
        stopped.emplace();
        ASSERT_TRUE(stopped->stopped);
        recorder.AddFileLine(ArchiveFileLine(SampleLine(30, 4, 11, 0, 0), ","));
        if (row.finish) {
            EXPECT_FALSE(recorder.Finish());
            EXPECT_EQ(recorder.Problem().fault, StoreFault::NoAnswer);
        }
    }
    QStringList after = QSqlDatabase::connectionNames();
    stopped.reset();
    after.removeAll(RawDatabase::NAME);
    EXPECT_EQ(after, before) << "the writer's connection is still there";
}

INSTANTIATE_TEST_SUITE_P(Ends, SilentServer,
                         ::testing::ValuesIn(std::vector<SilentCase>{
                             {"FinishedWhileSettingUp", true, true},
                             {"AbandonedWhileSettingUp", true, false},
                             {"FinishedDuringTheRead", false, true},
                         }),
                         test::RowName{});

} // namespace
} // namespace skz::store
