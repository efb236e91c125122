/*
 * Supplies the parameterised history tests with their backends, a history address for each test
 * and sample archive data. PostgreSQL is offered only when no reason against it is reported, and
 * the sample readings follow from a seed, so a test can rebuild the values it expects.
 */
#include "HistoryBackends.h"

#include "PgHistory.h"
#include "proto/archive/ArchiveLineText.h"
#include "store/HistoryPlatform.h"

namespace skz::test {

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

std::vector<Backend> ReachableBackends() {
    if (!store::PostgresUnavailable().isEmpty()) {
        return {Backend::SQLite};
    }
    return {Backend::SQLite, Backend::PostgreSQL};
}

FreshHistory::FreshHistory(Backend backend) {
    if (backend == Backend::SQLite) {
        address = folder.filePath(QStringLiteral("history.sqlite"));
        return;
    }
    address = NewPgHistory();
}

ArchiveLine SampleLine(int day, int month, int hours, int minutes, int seconds, int seed) {
    ArchiveLine line;
    line.day = day;
    line.month = month;
    line.hours = hours;
    line.minutes = minutes;
    line.seconds = seconds;
    line.outputVoltage = 4800 + seed % 100;
    line.outputCurrent = 1250 + seed % 7;
    line.potential = 120 + seed % 13;
    // Divisibility by 5 is tested before 3: seed 15 gives Alarm, 3 gives Off and 1 gives On. Seed
    // 0 is an Alarm too.
    line.state =
        seed % 5 == 0 ? ArchState::Alarm : (seed % 3 == 0 ? ArchState::Off : ArchState::On);
    line.battery = 1260;
    line.mains = 22000 + seed % 50;
    line.energy = 12345 + seed;
    return line;
}

std::string SampleFile(const std::vector<ArchiveLine>& lines) {
    std::string text;
    for (const ArchiveLine& line : lines) {
        text += ArchiveFileLine(line, ",") + "\r\n";
    }
    return text;
}

} // namespace skz::test
