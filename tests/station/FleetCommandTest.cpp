// skzctl fleet as its users run it, on the small fleet in SQLite and PostgreSQL: each
// station's row has the figures of the station's own "skzctl report" over the same span, and
// --exceptions tells a script by its exit status whether any station is in exception.

#include "DatabaseBackends.h"
#include "FleetFixture.h"
#include "SkzctlProcess.h"
#include "StoreErrorPrint.h"
#include "store/DatabaseLocation.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace skz {
namespace {

using test::Backend;
using Row = std::map<std::string, std::string>;

// Cuts a line at its commas and keeps the empty cells. getline gives nothing after a final comma,
// so "a,b," would yield two cells; the check after the loop adds the third, empty one.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, ',')) {
        cells.push_back(cell);
    }
    if (!line.empty() && line.back() == ',') {
        cells.emplace_back();
    }
    return cells;
}

// The rows of a CSV file without quoted cells, by the header's names.
std::vector<Row> Rows(const QString& path) {
    std::istringstream lines(test::FileBytes(path));
    std::string line;
    std::getline(lines, line);
    const std::vector<std::string> header = Split(line);
    std::vector<Row> rows;
    // A file of the header alone gives no rows, so callers check the count before they index.
    while (std::getline(lines, line)) {
        const std::vector<std::string> cells = Split(line);
        Row row;
        // A row shorter than the header leaves its last names out of the map, so a later at() on
        // them throws and fails the test instead of reading an empty figure.
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) {
            row[header[i]] = cells[i];
        }
        rows.push_back(row);
    }
    return rows;
}

// Runs each test once for each database backend that can be reached, on a history filled with the
// fleet in SetUp.
class FleetCommand : public ::testing::TestWithParam<Backend> {
protected:
    // An ASSERT inside WriteFleetAt returns only from that function. The wrapper passes its
    // failure on to SetUp, and the test body is then skipped.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            test::WriteFleetAt(store::ParseDatabaseLocation(history_.address).location));
    }

    test::SkzctlOutcome Run(const QStringList& arguments) {
        return test::RunSkzctl(history_.folder.path(), arguments);
    }

    // The history and the half year both commands are given, so that fleet and report count over
    // the same days.
    QStringList Span() const {
        return {"--db", history_.address, "--from", test::SPAN_FROM, "--to", test::SPAN_TO};
    }

    QString Path(const QString& name) const { return history_.folder.filePath(name); }

    void Write(const QString& name, const QByteArray& bytes) const {
        // Opening for writing empties an old file, so a second Write of one name replaces the
        // first. The destructor closes the file, which puts the bytes on disk before skzctl reads
        // them.
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The two stations within their rules whatever the day, by a profile of the file.
    void WriteProtectedStations() const {
        // c is OVERLAPPING and e is FIRST_HALF. uni-11094 is not defined in the profiles.ini
        // written below, only "protected" is.
        Write("stations.csv", "name,phone,profile\n"
                              "c,0501000003,uni-11094\n"
                              "e,0501000005,protected\n");
        Write("profiles.ini", "# no rule but the band\n[protected]\nband = ohmic\n");
    }

    // Built from the test's parameter before SetUp runs; its folder also takes the input and
    // output files of the test.
    test::FreshDatabase history_{GetParam()};
};

TEST_P(FleetCommand, EachRowHasItsStationReportsFigures) {
    const test::SkzctlOutcome fleet =
        Run(QStringList{"fleet", "--csv", Path("fleet.csv"), "--outages-csv", Path("outages.csv")} +
            Span());
    ASSERT_EQ(fleet.status, 0) << fleet.err;
    EXPECT_NE(fleet.out.find("no records in the span"), std::string::npos) << fleet.out;
    const std::vector<Row> rows = Rows(Path("fleet.csv"));
    // The station without records in the span keeps its row, so all five are here.
    ASSERT_EQ(rows.size(), 5u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.at("phone"));
        // NO_RECORDS has nothing in the span for a report to count; its one broken rule is the
        // overdue record.
        if (row.at("no_records") == "yes") {
            EXPECT_EQ(row.at("rules_broken"), "no-record overdue");
            continue;
        }
        // A folder for each phone, so that one station's summary.csv does not overwrite another's.
        const QString out = Path(QString::fromStdString("report-" + row.at("phone")));
        const test::SkzctlOutcome report =
            Run(QStringList{"--phone", QString::fromStdString(row.at("phone")), "report",
                            "--csv-dir", out} +
                Span());
        ASSERT_EQ(report.status, 0) << report.err;
        const std::vector<Row> summary = Rows(out + "/summary.csv");
        ASSERT_EQ(summary.size(), 1u);
        const Row& s = summary[0];
        EXPECT_EQ(row.at("period_s"), s.at("period_s"));
        EXPECT_EQ(row.at("span_s"), s.at("total_s"));
        // The summary has no recorded time of its own, so it is the total less the time without
        // data. The other figures are compared as text and must be written alike by both commands.
        EXPECT_EQ(std::stoll(row.at("recorded_s")),
                  std::stoll(s.at("total_s")) - std::stoll(s.at("no_data_s")));
        EXPECT_EQ(row.at("in_band_s"), s.at("on_in_band_s"));
        EXPECT_EQ(row.at("outages"), s.at("outages"));
        EXPECT_EQ(row.at("outage_s"), s.at("outage_s"));
        EXPECT_EQ(row.at("longest_outage_s"), s.at("longest_outage_s"));
        EXPECT_EQ(row.at("battery_s"), s.at("battery_s"));
        EXPECT_EQ(row.at("energy_kwh"), s.at("energy_kwh"));
    }
    const std::vector<Row> outages = Rows(Path("outages.csv"));
    // Two outages of NEW_YEAR and one of CLOCK_BACK. OVERLAPPING's off records lose to the first
    // read's, and FIRST_HALF's battery hours are not outages.
    ASSERT_EQ(outages.size(), 3u);
    // The rows go station by station: by date alone, CLOCK_BACK's November outage would come first
    // and move this one to index 2.
    EXPECT_EQ(outages[1].at("start"), "2025-12-31T20:00:00");
    EXPECT_EQ(outages[1].at("end"), "2026-01-01T05:00:00");
    // The last off record is 04:00 and the next one, on, is 05:00, so the outage lasts 9 hours: 9
    // * 3600 = 32400. It is counted whole in the quarter of its start.
    EXPECT_EQ(outages[1].at("duration_s"), "32400");
    EXPECT_EQ(outages[1].at("quarter"), "2025-Q4");
}

TEST_P(FleetCommand, ExceptionsGiveExitStatusThreeAndNoneZero) {
    const test::SkzctlOutcome all = Run(QStringList{"fleet", "--exceptions"} + Span());
    EXPECT_EQ(all.status, 3) << all.err;
    // Today, long after the span, every station of the default profile is overdue.
    EXPECT_NE(all.out.find("5 stations in exception"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("0501000004         default    no records in the span"),
              std::string::npos)
        << all.out;

    // The same history with other rules: only the two listed stations are judged, each by its own
    // profile.
    WriteProtectedStations();
    const test::SkzctlOutcome none =
        Run(QStringList{"fleet", "--exceptions", "--stations", Path("stations.csv"), "--profiles",
                        Path("profiles.ini")} +
            Span());
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.out.find("0 stations in exception"), std::string::npos) << none.out;

    // The bad key stands on the third line, the number the message must give. No stations file is
    // passed, so the profiles are checked even when no station uses them.
    Write("profiles.ini", "[protected]\nband = ohmic\nmax-outages = 1\n");
    const test::SkzctlOutcome bad =
        Run(QStringList{"fleet", "--profiles", Path("profiles.ini")} + Span());
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("profiles.ini\": line 3: unknown key \"max-outages\""),
              std::string::npos)
        << bad.err;
}

// A queue's list gives the stations and their profiles as a stations file does; a history
// without the queue, SQLite's among them, says so as a usage error.
TEST_P(FleetCommand, AQueuesListGivesItsStationsAndTheirProfiles) {
    WriteProtectedStations();
    const QStringList fromNight = QStringList{"fleet", "--exceptions", "--queue",
                                              "night", "--profiles",   Path("profiles.ini")} +
                                  Span();
    // The queue does not exist yet, so this also shows that the clash of options is reported
    // before the queue is looked up.
    const test::SkzctlOutcome both =
        Run(fromNight + QStringList{"--stations", Path("stations.csv")});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("not both"), std::string::npos) << both.err;
    // Has to run before the queue is loaded below, or PostgreSQL would find it.
    const test::SkzctlOutcome missing = Run(fromNight);
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("the history holds no queue \"night\""), std::string::npos)
        << missing.err;
    if (GetParam() != Backend::PostgreSQL) {
        return; // a queue lives in a PostgreSQL history
    }

    const test::SkzctlOutcome load =
        Run({"queue", "night", "--stations", Path("stations.csv"), "--db", history_.address});
    ASSERT_EQ(load.status, 0) << load.err;
    EXPECT_EQ(load.err, "");
    // By the default profile both stations would be overdue today, so a count of zero shows that
    // the profiles came with the queue.
    const test::SkzctlOutcome none = Run(fromNight);
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.out.find("0 stations in exception"), std::string::npos) << none.out;
    const test::SkzctlOutcome listed =
        Run(QStringList{"fleet", "--queue", "night", "--profiles", Path("profiles.ini")} + Span());
    EXPECT_EQ(listed.status, 0) << listed.err;
    // The list narrows the fleet from five stations to its own two.
    EXPECT_NE(listed.out.find(", 2 stations\n"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("protected"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("uni-11094"), std::string::npos) << listed.out;

    // A profile the list names and the profiles lack.
    Write("stations.csv", "name,phone,profile\nc,0501000003,night-line\n");
    // Loading does not check the profile's name; the fleet command refuses it when it looks the
    // profile up.
    ASSERT_EQ(Run({"queue", "night", "--stations", Path("stations.csv"), "--db", history_.address})
                  .status,
              0);
    const test::SkzctlOutcome unknown = Run(fromNight);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("no profile \"night-line\""), std::string::npos) << unknown.err;
}

INSTANTIATE_TEST_SUITE_P(Fleet, FleetCommand, ::testing::ValuesIn(test::ReachableBackends()),
                         test::BackendName);

} // namespace
} // namespace skz
