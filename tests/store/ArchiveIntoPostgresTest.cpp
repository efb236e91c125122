// skzctl archive against skz-station-sim on a pseudo-terminal, into a PostgreSQL history:
// a second read of the same station adds nothing, and the export is the read's file.

#include "DatabaseBackends.h"
#include "SkzctlProcess.h"
#include "StationSim.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace skz {
namespace {

// Runs the real program three times against one database: a read, the same read again, and an
// export without the station.
TEST(ArchiveIntoPostgres, EachRecordOnceAndTheExportIsTheFile) {
    test::FreshDatabase history(test::Backend::PostgreSQL);
    // An empty address means that no database was made; going on would only fail later and less
    // clearly.
    ASSERT_FALSE(history.address.isEmpty());
    // One simulator serves both reads, so the second meets the same six records.
    test::StationSim sim({"--records", "6", "--seed", "4", "--dial-delay-ms", "20"});
    const QString folder = history.folder.path();
    const QStringList call = {"--port",       QString::fromStdString(sim.Link()),
                              "--phone",      "0501234567",
                              "archive",      "--db",
                              history.address};

    const test::SkzctlOutcome first = test::RunSkzctl(folder, call);
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("History: 6 new records, 0 already known"), std::string::npos)
        << first.err;
    // The second read writes to a file of its own, which leaves TextRes.txt as the first read
    // wrote it for the comparison at the end.
    const test::SkzctlOutcome second = test::RunSkzctl(folder, QStringList(call) << "--out"
                                                                                 << "again.txt");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.err.find("History: 0 new records, 6 already known"), std::string::npos)
        << second.err;

    // Works from the history alone: neither port nor simulator is named. The bytes must match,
    // line ends included.
    const test::SkzctlOutcome exported =
        test::RunSkzctl(folder, {"history", "--db", history.address, "--phone", "0501234567",
                                 "--textres", "export.txt"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(test::FileBytes(folder + "/export.txt"), test::FileBytes(folder + "/TextRes.txt"));
}

} // namespace
} // namespace skz
