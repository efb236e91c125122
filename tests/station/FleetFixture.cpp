/*
 * Fills a history with five stations whose hourly records hold known outages, gaps and overlaps.
 * WriteFleetAt opens the database and WriteFleet makes one Read call for each read of a station.
 * Each call takes a list of local times, starts every record from LineAt's normal values and lets
 * an optional shape change the few that matter. OVERLAPPING's two reads must stay in their order,
 * as the history keeps the first's records.
 */
#include "FleetFixture.h"

#include "StoreErrorPrint.h"
#include "store/DatabaseQueries.h"
#include "store/RecordWriter.h"

#include <functional>
#include <gtest/gtest.h>

namespace skz::test {

namespace {

using namespace std::chrono;

std::int64_t Utc(sys_seconds at) {
    return at.time_since_epoch().count();
}

// A station in good order at this time. The line has no year; Read passes the full time beside it.
ArchiveLine LineAt(local_seconds at) {
    const year_month_day date{floor<days>(at)};
    const hh_mm_ss clock{at - floor<days>(at)};
    ArchiveLine line;
    line.day = static_cast<int>(static_cast<unsigned>(date.day()));
    line.month = static_cast<int>(static_cast<unsigned>(date.month()));
    line.hours = static_cast<int>(clock.hours().count());
    line.minutes = static_cast<int>(clock.minutes().count());
    line.outputVoltage = 4800;
    line.outputCurrent = 150;
    line.potential = 120; // in the ohmic band, 0,90 .. 2,50 V
    line.state = ArchState::On;
    line.battery = 1260;
    line.mains = 22000;
    return line;
}

using Shape = std::function<void(local_seconds at, ArchiveLine& line)>;

// One read of `station` made at `readAt`, of the records every hour from `first` for `count`
// hours, each shaped by `shape`; the read knew the archiving period of an hour.
void Read(store::Database& db, const QString& station, sys_seconds readAt,
          const std::vector<local_seconds>& times, const Shape& shape = {}) {
    // Numbers the reads through the whole process, so no two carry the same content mark, even
    // across tests.
    static int reads = 0;
    store::RecordWriter read(db, {station, QStringLiteral("test"), QStringLiteral("TextRes.txt"),
                                  year_month_day{floor<days>(readAt)}});
    read.SetArchivePeriod(3600);
    read.SetImported(Utc(readAt), QStringLiteral("content-%1").arg(++reads));
    for (const local_seconds at : times) {
        // A new line for each record, so what a shape changes does not carry over to the next.
        ArchiveLine line = LineAt(at);
        if (shape) {
            shape(at, line);
        }
        read.Add({at, line});
    }
    // On failure this returns from Read alone; the callers' ASSERT_NO_FATAL_FAILURE sees the
    // failure afterwards.
    ASSERT_TRUE(read.Finish()) << read.Problem().toStdString();
}

std::vector<local_seconds> Hourly(local_seconds first, int count, minutes offset = minutes{0}) {
    std::vector<local_seconds> times;
    for (int i = 0; i < count; ++i) {
        times.push_back(first + offset + hours{i});
    }
    return times;
}

local_seconds At(year_month_day day, int hour, int minute = 0) {
    return local_days{day} + hours{hour} + minutes{minute};
}

} // namespace

// A fixed moment, the day after the span ends, so days counted to it do not grow with the
// calendar.
std::int64_t FleetNow() {
    return Utc(sys_days{2026y / April / 1});
}

void WriteFleet(store::Database& db) {
    Read(db, NEW_YEAR, sys_days{2026y / January / 2}, Hourly(At(2025y / December / 30, 0), 72),
         [](local_seconds at, ArchiveLine& line) {
             // The second range takes nine records, 20:00 to 04:00; 05:00 is on again and ends the
             // outage.
             if (at == At(2025y / December / 30, 2) ||
                 (at >= At(2025y / December / 31, 20) && at < At(2026y / January / 1, 5))) {
                 line.state = ArchState::Off;
             }
             // 300 is 3,00 V, over the band's upper end of 2,50 V.
             if (at >= At(2026y / January / 1, 10) && at <= At(2026y / January / 1, 12)) {
                 line.potential = 300;
             }
         });

    // The times stay unsorted: after 11:00 comes 09:30, and that step back is what shows the clock
    // was reset.
    std::vector<local_seconds> clockBack = Hourly(At(2025y / November / 10, 0), 12);
    const auto setBack = Hourly(At(2025y / November / 10, 9), 15, minutes{30});
    clockBack.insert(clockBack.end(), setBack.begin(), setBack.end());
    Read(db, CLOCK_BACK, sys_days{2025y / November / 11}, clockBack,
         [](local_seconds at, ArchiveLine& line) {
             if (at == At(2025y / November / 10, 10, 30)) {
                 line.state = ArchState::Off;
             }
         });

    Read(db, OVERLAPPING, sys_days{2026y / February / 1} + hours{12},
         Hourly(At(2026y / February / 1, 0), 12));
    // Six of these hours, 06:00 to 11:00, are in the first read too, where they are on. Only 12:00
    // to 17:00 are new.
    Read(db, OVERLAPPING, sys_days{2026y / February / 1} + hours{18},
         Hourly(At(2026y / February / 1, 6), 12), [](local_seconds at, ArchiveLine& line) {
             if (at < At(2026y / February / 1, 12)) {
                 line.state = ArchState::Off;
             }
         });

    Read(db, NO_RECORDS, sys_days{2025y / May / 31}, Hourly(At(2025y / May / 30, 0), 24));

    // October, November and December have 31 + 30 + 31 = 92 days, so 2208 records.
    Read(db, FIRST_HALF, sys_days{2026y / March / 20}, Hourly(At(2025y / October / 1, 0), 92 * 24),
         [](local_seconds at, ArchiveLine& line) {
             static const local_seconds first = At(2025y / October / 1, 0);
             // Hours since the first record: 0 at the start and 2207 at the last.
             line.energy = (at - first) / hours{1};
             // Six records without mains but still on, so they count as battery time and not as an
             // outage.
             if (at >= At(2025y / November / 1, 0) && at <= At(2025y / November / 1, 5)) {
                 line.mains = 0;
             }
         });

    ASSERT_FALSE(store::NameStation(db, NEW_YEAR, QStringLiteral("New Year")).Failed());
    ASSERT_FALSE(store::NameStation(db, FIRST_HALF, QStringLiteral("Первая половина")).Failed());
}

void WriteFleetAt(const store::DatabaseLocation& location) {
    const store::Database::Opened opened = store::Database::Open(location);
    ASSERT_TRUE(opened.db) << opened.error;
    WriteFleet(*opened.db);
}

} // namespace skz::test
