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

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, ',')) {
        cells.push_back(cell);
    }
    // getline gives no last cell when the line ends in a comma: "a,b," yields a and b, and the
    // empty third cell is added here. Without it the row would lack its last column.
    if (!line.empty() && line.back() == ',') {
        cells.emplace_back();
    }
    return cells;
}

// The rows of a CSV file without quoted cells, by the header's names.
std::vector<Row> Rows(const QString& path) {
    std::istringstream lines(test::FileBytes(path));
    std::string line;
    // The first line names the columns, so the tests look cells up by name and do not depend on
    // column order.
    std::getline(lines, line);
    const std::vector<std::string> header = Split(line);
    std::vector<Row> rows;
    while (std::getline(lines, line)) {
        const std::vector<std::string> cells = Split(line);
        Row row;
        // A short line leaves its last columns out of the row, and at() on one of them then
        // throws, which fails the test rather than comparing an empty text.
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) {
            row[header[i]] = cells[i];
        }
        rows.push_back(row);
    }
    return rows;
}

// Runs its tests once for each reachable database, each time on a fresh one filled by WriteFleet.
class FleetCommand : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // The connection is local to SetUp and ends with it, before a test starts skzctl as a
        // process of its own on the same database. A failed assertion here keeps the test body
        // from running.
        store::Database::Opened opened =
            store::Database::Open(store::ParseDatabaseLocation(history_.address).location);
        ASSERT_TRUE(opened.db) << opened.error;
        test::WriteFleet(*opened.db);
    }

    test::SkzctlOutcome Run(const QStringList& arguments) {
        return test::RunSkzctl(history_.folder.path(), arguments);
    }

    // Both commands take their database and span from here; their figures can be compared only
    // over the same span.
    QStringList Span() const {
        return {"--db", history_.address, "--from", test::SPAN_FROM, "--to", test::SPAN_TO};
    }

    QString Path(const QString& name) const { return history_.folder.filePath(name); }

    test::FreshDatabase history_{GetParam()};
};

// Runs fleet once, then report for each phone in its table, and compares the two CSV files column
// by column. The names differ in places: span_s stands against total_s, and in_band_s against
// on_in_band_s.
TEST_P(FleetCommand, EachRowHasItsStationReportsFigures) {
    const test::SkzctlOutcome fleet =
        Run(QStringList{"fleet", "--csv", Path("fleet.csv"), "--outages-csv", Path("outages.csv")} +
            Span());
    ASSERT_EQ(fleet.status, 0) << fleet.err;
    EXPECT_NE(fleet.out.find("no records in the span"), std::string::npos) << fleet.out;
    const std::vector<Row> rows = Rows(Path("fleet.csv"));
    // One row for each station of the fixture, with the station that has no records in the span
    // among them.
    ASSERT_EQ(rows.size(), 5u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.at("phone"));
        // A station without records has no figures to compare, so only its broken rule is checked.
        if (row.at("no_records") == "yes") {
            EXPECT_EQ(row.at("rules_broken"), "no-record overdue");
            continue;
        }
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
        // The summary gives the whole span and the part without data, so the recorded time is
        // their difference. This one is compared as a number, the other figures as the text of
        // their cells.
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
    ASSERT_EQ(outages.size(), 3u);
    // The outage across New Year stays one row: nine hours, 9 * 3600 = 32400 s, counted under the
    // quarter in which it started.
    EXPECT_EQ(outages[1].at("start"), "2025-12-31T20:00:00");
    EXPECT_EQ(outages[1].at("end"), "2026-01-01T05:00:00");
    EXPECT_EQ(outages[1].at("duration_s"), "32400");
    EXPECT_EQ(outages[1].at("quarter"), "2025-Q4");
}

TEST_P(FleetCommand, ExceptionsGiveExitStatusThreeAndNoneZero) {
    const test::SkzctlOutcome all = Run(QStringList{"fleet", "--exceptions"} + Span());
    // The test tells three exit statuses apart: 3 for stations in exception, 0 for none, and 2 for
    // a profiles file that cannot be read as written.
    EXPECT_EQ(all.status, 3) << all.err;
    // Today, long after the span, every station of the default profile is overdue.
    EXPECT_NE(all.out.find("5 stations in exception"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("0501000004         default    no records in the span"),
              std::string::npos)
        << all.out;

    // The two stations within their rules whatever the day, by a profile of the file.
    QFile stations(Path("stations.csv"));
    ASSERT_TRUE(stations.open(QIODevice::WriteOnly));
    // The stations file narrows the fleet to the two listed, so the other three do not count. The
    // profile protected comes from the file below, while uni-11094 is not defined there and has to
    // be known to skzctl itself.
    stations.write("name,phone,profile\n"
                   "c,0501000003,uni-11094\n"
                   "e,0501000005,protected\n");
    // Closing writes out what is buffered; skzctl reads the file as another process and could
    // otherwise find it empty.
    stations.close();
    QFile profiles(Path("profiles.ini"));
    ASSERT_TRUE(profiles.open(QIODevice::WriteOnly));
    profiles.write("# no rule but the band\n[protected]\nband = ohmic\n");
    profiles.close();
    const test::SkzctlOutcome none =
        Run(QStringList{"fleet", "--exceptions", "--stations", Path("stations.csv"), "--profiles",
                        Path("profiles.ini")} +
            Span());
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.out.find("0 stations in exception"), std::string::npos) << none.out;

    profiles.open(QIODevice::WriteOnly);
    profiles.write("[protected]\nband = ohmic\nmax-outages = 1\n");
    profiles.close();
    const test::SkzctlOutcome bad =
        Run(QStringList{"fleet", "--profiles", Path("profiles.ini")} + Span());
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("profiles.ini\": line 3: unknown key \"max-outages\""),
              std::string::npos)
        << bad.err;
}

INSTANTIATE_TEST_SUITE_P(Fleet, FleetCommand, ::testing::ValuesIn(test::ReachableBackends()),
                         test::BackendName);

} // namespace
} // namespace skz
