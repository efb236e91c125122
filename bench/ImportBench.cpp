// skzctl import of a 100,000-record "TextRes.txt" (the simulator's archive, ten-minute
// records) into a new SQLite history, against the sqlite3 shell's `.import` of the same rows,
// already parsed (the records table's own CSV), into a new database of the same schema in one
// transaction. Both are whole processes timed from start to exit; they run by turns so that
// a change in the machine's load falls on both alike. The medians and their ratio are the
// benchmark's counters.

#include "ProcessMemory.h"
#include "SimArchiveLines.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const QString STATION = QStringLiteral("0501234567");
const QString SQLITE3 = QStringLiteral("sqlite3");

struct Run {
    double seconds = 0;
    double cpuSeconds = 0; // user and system
    bool ok = false;
};

Run Timed(const QString& program, const QStringList& args, const QByteArray& input = {}) {
    QProcess process;
    const double cpuBefore = skz::bench::ChildrenCpuSeconds();
    const auto started = Clock::now();
    process.start(program, args);
    if (!input.isEmpty()) {
        process.write(input);
    }
    process.closeWriteChannel();
    process.waitForFinished(-1);
    Run run;
    run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    run.cpuSeconds = skz::bench::ChildrenCpuSeconds() - cpuBefore;
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}

// What sqlite3 prints for a statement on a database file; empty when it failed.
QByteArray Sqlite3Output(const QString& database, const QString& statement, bool csv) {
    QProcess process;
    QStringList args;
    if (csv) {
        args << QStringLiteral("-csv");
    }
    args << database << statement;
    process.start(SQLITE3, args);
    process.waitForFinished(-1);
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QStringList ImportArgs(const QString& archive, const QString& database) {
    return {QStringLiteral("import"),      archive,
            QStringLiteral("--phone"),     STATION,
            QStringLiteral("--db"),        database,
            QStringLiteral("--read-date"), QStringLiteral("2026-12-01")};
}

void SkzctlImportAgainstSqlite3(benchmark::State& state) {
    const auto records = static_cast<std::int32_t>(state.range(0));
    QTemporaryDir work;
    const QString archive = work.filePath(QStringLiteral("TextRes.txt"));
    const auto lines = skz::test::LinesOf(skz::test::SimulatedRecords(7, records, 600), ",");
    if (!WriteFile(archive, QByteArray::fromStdString(lines.file))) {
        state.SkipWithError("archive not written");
        return;
    }
    // The rows and the schema as skzctl stores them, for the shell.
    const QString reference = work.filePath(QStringLiteral("reference.sqlite"));
    if (!Timed(QStringLiteral(SKZCTL), ImportArgs(archive, reference)).ok) {
        state.SkipWithError("reference import failed");
        return;
    }
    const QByteArray schema = Sqlite3Output(reference, QStringLiteral(".schema"), false);
    const QByteArray rows = Sqlite3Output(reference, QStringLiteral("SELECT * FROM records"), true);
    const QString csv = work.filePath(QStringLiteral("records.csv"));
    if (schema.isEmpty() || rows.count('\n') != records || !WriteFile(csv, rows)) {
        state.SkipWithError("reference rows not taken");
        return;
    }
    const QByteArray script =
        schema + "BEGIN;\n.import --csv '" + csv.toUtf8() + "' records\nCOMMIT;\n";

    std::vector<double> skzctl;
    std::vector<double> shell;
    std::vector<double> skzctlCpu;
    std::vector<double> shellCpu;
    int round = 0;
    for (auto _ : state) {
        const QString database = work.filePath(QStringLiteral("history-%1.sqlite").arg(round));
        const QString plain = work.filePath(QStringLiteral("plain-%1.sqlite").arg(round));
        ++round;
        const Run imported = Timed(QStringLiteral(SKZCTL), ImportArgs(archive, database));
        const Run shellImported = Timed(SQLITE3, {QStringLiteral("-bail"), plain}, script);
        const QByteArray stored =
            Sqlite3Output(plain, QStringLiteral("SELECT count(*) FROM records"), false);
        if (!imported.ok || !shellImported.ok || stored.trimmed().toInt() != records) {
            state.SkipWithError("an import failed");
            return;
        }
        state.SetIterationTime(imported.seconds);
        skzctl.push_back(imported.seconds);
        shell.push_back(shellImported.seconds);
        skzctlCpu.push_back(imported.cpuSeconds);
        shellCpu.push_back(shellImported.cpuSeconds);
        QFile::remove(database);
        QFile::remove(plain);
    }
    state.counters["skzctl_median_s"] = Median(skzctl);
    state.counters["sqlite3_median_s"] = Median(shell);
    state.counters["ratio"] = Median(skzctl) / Median(shell);
    // The processors' time, which the machine's other work disturbs less than the wall's.
    state.counters["skzctl_cpu_s"] = Median(skzctlCpu);
    state.counters["sqlite3_cpu_s"] = Median(shellCpu);
    state.counters["cpu_ratio"] = Median(skzctlCpu) / Median(shellCpu);
    state.counters["MB_text"] = static_cast<double>(lines.file.size()) / 1e6;
}

BENCHMARK(SkzctlImportAgainstSqlite3)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);

} // namespace
