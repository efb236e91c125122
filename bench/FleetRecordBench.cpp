// The fleet's record of 1,000 stations with a year of hourly records each (8.76 million
// records), in SQLite and in PostgreSQL (a private cluster): ReadFleetRecord over the year,
// against one query that reads the same rows through the same driver, with the process's
// peak resident memory during the fleet's record; and the record written as its PDF, as
// skzctl fleet --pdf makes it, every station in exception. The histories are filled once a run,
// with one INSERT … SELECT on the database's side; the fill is not measured.

#include "PgCluster.h"
#include "ProcessMemory.h"
#include "analysis/fleet/FleetProfile.h"
#include "report/WindowlessPlatform.h"
#include "station/fleet/FleetDocuments.h"
#include "station/fleet/FleetRecord.h"
#include "store/Database.h"
#include "store/DatabaseLocation.h"
#include "store/RecordColumns.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

namespace {

using namespace std::chrono;
using namespace skz;

constexpr int STATIONS = 1'000;
constexpr int HOURS = 8'760;
constexpr local_days YEAR_START{year{2025} / January / 1};
constexpr local_days YEAR_END{year{2026} / January / 1};

// The rows of the numbers 0 … HOURS - 1, as each database writes them.
QString HoursOf(store::DatabaseLocation::Kind kind) {
    if (kind == store::DatabaseLocation::Kind::PostgreSQL) {
        return QStringLiteral("(SELECT generate_series(0, %1) AS i) h").arg(HOURS - 1);
    }
    return QStringLiteral("(WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n"
                          " WHERE i < %1) SELECT i FROM n) h")
        .arg(HOURS - 1);
}

// Stations 0500000000 …, one read each, knowing the hourly period, and a year of records a
// station: on with now and then an alarm or an hour off, a potential that wanders, a battery
// that sags at night, energy that counts up.
// Empty, or why the fill failed.
std::string Fill(store::Database& db) {
    QSqlQuery query(db.Sql());
    const auto failed = [&query] { return store::ErrorText(query.lastError()).toStdString(); };
    if (!db.Sql().transaction()) {
        return "no transaction";
    }
    // The fill's one statement takes longer than a statement of the history may.
    if (db.Location().kind == store::DatabaseLocation::Kind::PostgreSQL &&
        !query.exec(QStringLiteral("SET LOCAL statement_timeout = 0"))) {
        return failed();
    }
    const qint64 start = store::StoredTime(YEAR_START);
    for (int i = 0; i < STATIONS; ++i) {
        const QString phone = QStringLiteral("05%1").arg(i, 8, 10, QLatin1Char('0'));
        query.prepare(QStringLiteral("INSERT INTO stations (phone, name) VALUES (?, ?)"));
        query.addBindValue(phone);
        query.addBindValue(QStringLiteral("Station %1").arg(i));
        if (!query.exec()) {
            return failed();
        }
        query.prepare(QStringLiteral(
            "INSERT INTO reads (station, read_at, read_day, program, file, received,"
            " new_records, archive_period) VALUES (?, ?, '2026-01-01', 'bench', 'TextRes.txt',"
            " ?, ?, 3600)"));
        query.addBindValue(phone);
        query.addBindValue(qint64{1'767'268'800});
        query.addBindValue(HOURS);
        query.addBindValue(HOURS);
        if (!query.exec()) {
            return failed();
        }
    }
    const QString records =
        QStringLiteral(
            "INSERT INTO records (station, at, state, output_voltage, output_current, potential,"
            " battery, mains, energy, read_id)"
            " SELECT d.station, %1 + h.i * 3600,"
            "  CASE WHEN (h.i + d.id * 7) % 997 = 0 THEN 0"
            "   WHEN (h.i + d.id * 13) % 331 = 0 THEN 2 ELSE 1 END,"
            "  1200 + (h.i * 17 + d.id) % 300, 350 + (h.i * 29 + d.id) % 120,"
            "  -110 - (h.i * 31 + d.id * 3) % 40 + (d.id % 5) * 10,"
            "  1250 + (h.i % 24) * 2, 22000 + (h.i * 7 + d.id) % 900, h.i * 4 + d.id,"
            "  d.id"
            " FROM reads d CROSS JOIN %2 ORDER BY d.station, h.i")
            .arg(start)
            .arg(HoursOf(db.Location().kind));
    if (!query.exec(records)) {
        return failed();
    }
    return db.Sql().commit() ? std::string() : "not committed";
}

struct History {
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<test::PgCluster> cluster;
    std::unique_ptr<store::Database> db;
    std::string error;
};

History MakeHistory(store::DatabaseLocation::Kind kind) {
    History history;
    store::DatabaseLocation location;
    if (kind == store::DatabaseLocation::Kind::PostgreSQL) {
        history.cluster = std::make_unique<test::PgCluster>();
        const QString address = history.cluster->NewDatabase(QStringLiteral("fleet"));
        if (address.isEmpty()) {
            history.error = history.cluster->Error().toStdString();
            return history;
        }
        location = store::ParseDatabaseLocation(address).location;
    } else {
        history.folder = std::make_unique<QTemporaryDir>();
        location.file = history.folder->filePath(QStringLiteral("history.sqlite"));
    }
    auto opened = store::Database::Open(location);
    if (!opened.db) {
        history.error = "history not opened";
        return history;
    }
    history.db = std::move(opened.db);
    history.error = Fill(*history.db);
    if (!history.error.empty()) {
        history.db.reset();
    }
    return history;
}

// One history of each kind for the run, filled on first use, gone before the application.
std::map<store::DatabaseLocation::Kind, History> histories;

History& HistoryOf(store::DatabaseLocation::Kind kind) {
    auto found = histories.find(kind);
    if (found == histories.end()) {
        found = histories.emplace(kind, MakeHistory(kind)).first;
    }
    return found->second;
}

store::DatabaseLocation::Kind KindOf(const benchmark::State& state) {
    return state.range(0) == 0 ? store::DatabaseLocation::Kind::SQLite
                               : store::DatabaseLocation::Kind::PostgreSQL;
}

// Lets VmHWM start again from the resident memory of now.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The year by the built-in profiles, judged on the day of the reads.
FleetRequest YearRequest() {
    FleetRequest request;
    request.from = analysis::TimeOf(YEAR_START);
    request.to = analysis::TimeOf(YEAR_END);
    request.profiles = analysis::fleet::BuiltInProfiles();
    request.now = 1'767'268'800;
    return request;
}

void FleetRecordOfYear(benchmark::State& state) {
    History& history = HistoryOf(KindOf(state));
    if (!history.db) {
        state.SkipWithError(history.error.c_str());
        return;
    }
    const FleetRequest request = YearRequest();
    ResetPeakMemory();
    const double before = bench::StatusKilobytes("VmRSS");
    for (auto _ : state) {
        const FleetRecord record = ReadFleetRecord(*history.db, request);
        if (record.error.Failed() || record.lines.size() != STATIONS) {
            state.SkipWithError("fleet record failed");
            return;
        }
        benchmark::DoNotOptimize(record.lines.data());
    }
    state.counters["rss_before_MB"] = before / 1024;
    state.counters["peak_rss_MB"] = bench::StatusKilobytes("VmHWM") / 1024;
    state.counters["records"] = static_cast<double>(STATIONS) * HOURS;
}

// skzctl fleet --pdf: the record, then its PDF with a page for each station in exception
// (every one: the default profile's read interval is long past a year after the reads).
void FleetPdfOfYear(benchmark::State& state) {
    History& history = HistoryOf(KindOf(state));
    if (!history.db) {
        state.SkipWithError(history.error.c_str());
        return;
    }
    FleetRequest request = YearRequest();
    request.now += std::int64_t{365} * 86'400;
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fleet.pdf"));
    ResetPeakMemory();
    for (auto _ : state) {
        const FleetRecord record = ReadFleetRecord(*history.db, request);
        if (record.error.Failed() || record.lines.size() != STATIONS ||
            !record.lines.back().InException()) {
            state.SkipWithError("fleet record failed or a station within its rules");
            return;
        }
        if (!WriteFleetPdf(*history.db, request, record.lines, path).Written()) {
            state.SkipWithError("PDF not written");
            return;
        }
    }
    state.counters["peak_rss_MB"] = bench::StatusKilobytes("VmHWM") / 1024;
    state.counters["pdf_MB"] = static_cast<double>(QFileInfo(path).size()) / (1024 * 1024);
}

// The same rows with one query, forward only, every value taken from its row.
void OneQueryOfYear(benchmark::State& state) {
    History& history = HistoryOf(KindOf(state));
    if (!history.db) {
        state.SkipWithError(history.error.c_str());
        return;
    }
    for (auto _ : state) {
        QSqlQuery query(history.db->Sql());
        query.setForwardOnly(true);
        query.prepare(
            QStringLiteral("SELECT station, at, state, output_voltage, output_current, potential,"
                           " battery, mains, energy FROM records WHERE at >= ? AND at < ?"
                           " ORDER BY station, at"));
        query.addBindValue(store::StoredTime(YEAR_START));
        query.addBindValue(store::StoredTime(YEAR_END));
        if (!query.exec()) {
            state.SkipWithError("query failed");
            return;
        }
        qint64 rows = 0;
        qint64 sum = 0;
        while (query.next()) {
            sum += query.value(0).toString().size();
            for (int column = 1; column < 9; ++column) {
                sum += query.value(column).toLongLong();
            }
            ++rows;
        }
        if (rows != qint64{STATIONS} * HOURS) {
            state.SkipWithError("rows missing");
            return;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// PostgreSQL once: its one query alone takes half a minute.
BENCHMARK(FleetRecordOfYear)
    ->Name("FleetRecordOfYear/sqlite")
    ->Arg(0)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OneQueryOfYear)
    ->Name("OneQueryOfYear/sqlite")
    ->Arg(0)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FleetPdfOfYear)
    ->Name("FleetPdfOfYear/sqlite")
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FleetRecordOfYear)
    ->Name("FleetRecordOfYear/postgres")
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OneQueryOfYear)
    ->Name("OneQueryOfYear/postgres")
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FleetPdfOfYear)
    ->Name("FleetPdfOfYear/postgres")
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The PDF lays out text: QtGui's fonts need a QGuiApplication, which shows no window.
    if (const QString problem = report::UseWindowlessPlatform(); !problem.isEmpty()) {
        std::cerr << problem.toStdString() << "\n";
        return 1;
    }
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    histories.clear();
    return 0;
}
