// skzctl's report of a station from its history: the same records give the same figures as
// their file, to the end of a period that stops before the last record; and the archiving
// period is the one the reads of the span's records knew: a station whose period went from
// an hour to ten minutes is judged by the hour over its hourly records, and by the median
// step, with the reason in the header, over a span that holds both.

#include "DatabaseBackends.h"
#include "SkzctlProcess.h"
#include "StoreErrorPrint.h"
#include "store/Database.h"
#include "store/RecordWriter.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sstream>

namespace skz::store {
namespace {

using namespace std::chrono;
using test::Backend;

const QString STATION = QStringLiteral("0501234567");

// The field `column` of the second line of a CSV file.
std::string SummaryField(const QString& path, const std::string& column) {
    std::istringstream lines(test::FileBytes(path));
    std::string header;
    std::string row;
    std::getline(lines, header);
    std::getline(lines, row);
    std::istringstream names(header);
    std::istringstream values(row);
    std::string name;
    std::string value;
    while (std::getline(names, name, ',') && std::getline(values, value, ',')) {
        if (name == column) {
            return value;
        }
    }
    return "<no " + column + ">";
}

// One read of the station: records every `step` from `first`, `count` of them, the read
// knowing the archiving period `period`.
void StoreRead(Database& db, local_seconds first, seconds step, int count, int period,
               year_month_day readDay) {
    RecordWriter read(db,
                      {STATION, QStringLiteral("test"), QStringLiteral("TextRes.txt"), readDay});
    read.SetArchivePeriod(period);
    for (int i = 0; i < count; ++i) {
        const local_seconds at = first + i * step;
        const year_month_day date{floor<days>(at)};
        const hh_mm_ss clock{at - floor<days>(at)};
        ArchiveLine line = test::SampleLine(static_cast<int>(static_cast<unsigned>(date.day())),
                                            static_cast<int>(static_cast<unsigned>(date.month())),
                                            static_cast<int>(clock.hours().count()),
                                            static_cast<int>(clock.minutes().count()), 0, 1);
        line.state = ArchState::On;
        read.Add({at, line});
    }
    ASSERT_TRUE(read.Finish()) << read.Problem().toStdString();
}

class ReportPeriod : public ::testing::TestWithParam<Backend> {};

TEST_P(ReportPeriod, ComesFromTheReadsOfTheSpansRecords) {
    const test::FreshDatabase history(GetParam());
    {
        Database::Opened opened = Database::Open(ParseDatabaseLocation(history.address).location);
        ASSERT_TRUE(opened.db) << opened.error;
        // November hourly, read with the period an hour; December every ten minutes.
        StoreRead(*opened.db, local_days{2026y / November / 1}, hours{1}, 24 * 10, 3600,
                  2026y / November / 11);
        StoreRead(*opened.db, local_days{2026y / December / 1}, minutes{10}, 6 * 24 * 2, 600,
                  2026y / December / 3);
    }
    const QString folder = history.folder.path();
    const auto report = [&](const QString& out, const QStringList& span) {
        return test::RunSkzctl(folder,
                               QStringList{"--phone", STATION, "report", "--db", history.address,
                                           "--csv-dir", out, "--html", out + ".html"} +
                                   span);
    };

    const test::SkzctlOutcome hourly =
        report("hourly", {"--from", "01.11.2026", "--to", "10.11.2026"});
    ASSERT_EQ(hourly.status, 0) << hourly.err;
    EXPECT_EQ(SummaryField(folder + "/hourly/summary.csv", "period_s"), "3600");
    EXPECT_EQ(SummaryField(folder + "/hourly/summary.csv", "no_data_s"), "0");

    const test::SkzctlOutcome both = report("both", {});
    ASSERT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(SummaryField(folder + "/both/summary.csv", "period_s"), "600");
    EXPECT_NE(test::FileBytes(folder + "/both.html")
                  .find("медиана шагов между записями; в чтениях: 10 мин, 1 ч"),
              std::string::npos);
}

// Hourly records from 1 to 5 November with 23:00 of the 3rd missing: the report to the 3rd
// ends the 22:00 record's hold at the next record, 00:00 on the 4th, as the file's does.
TEST_P(ReportPeriod, ToADayBeforeTheLastRecordGivesTheFilesFigures) {
    const test::FreshDatabase history(GetParam());
    const QString folder = history.folder.path();
    std::vector<ArchiveLine> lines;
    for (int day = 1; day <= 5; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            if (day != 3 || hour != 23) {
                lines.push_back(test::SampleLine(day, 11, hour, 0, 0, day * 24 + hour));
            }
        }
    }
    {
        QFile file(folder + "/TextRes.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string text = test::SampleFile(lines);
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    const QStringList readDate = {"--read-date", "2026-11-06"};
    const test::SkzctlOutcome imported = test::RunSkzctl(
        folder, QStringList{"import", "TextRes.txt", "--phone", STATION, "--db", history.address} +
                    readDate);
    ASSERT_EQ(imported.status, 0) << imported.err;
    const QStringList span = {"--from", "02.11.2026", "--to", "03.11.2026"};
    const test::SkzctlOutcome fromFile = test::RunSkzctl(
        folder,
        QStringList{"report", "--file", "TextRes.txt", "--csv-dir", "file"} + readDate + span);
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    const test::SkzctlOutcome fromHistory =
        test::RunSkzctl(folder, QStringList{"--phone", STATION, "report", "--db", history.address,
                                            "--csv-dir", "history"} +
                                    span);
    ASSERT_EQ(fromHistory.status, 0) << fromHistory.err;
    EXPECT_EQ(test::FileBytes(folder + "/history/summary.csv"),
              test::FileBytes(folder + "/file/summary.csv"));
    EXPECT_EQ(test::FileBytes(folder + "/history/daily.csv"),
              test::FileBytes(folder + "/file/daily.csv"));
    EXPECT_EQ(SummaryField(folder + "/history/summary.csv", "no_data_s"), "0");
}

INSTANTIATE_TEST_SUITE_P(Databases, ReportPeriod,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         test::BackendName);

} // namespace
} // namespace skz::store
