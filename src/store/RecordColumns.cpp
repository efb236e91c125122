/*
 * Converts a dated record to its stored columns and back. Only the time is stored, not the day,
 * month and clock fields, so RecordAt works those out from it again. Both directions rely on one
 * column order: time, state, then the six measured values.
 */
#include "store/RecordColumns.h"

#include <QVariant>

namespace skz::store {

namespace {

// The state as stored: 1 on, 2 alarm, 0 off.
int StateCode(ArchState state) {
    switch (state) {
    case ArchState::On:
        return 1;
    case ArchState::Alarm:
        return 2;
    case ArchState::Off:
        break;
    }
    return 0;
}

ArchState StateOfCode(int code) {
    switch (code) {
    case 1:
        return ArchState::On;
    case 2:
        return ArchState::Alarm;
    // An unknown code, or a NULL read as 0, becomes Off.
    default:
        return ArchState::Off;
    }
}

} // namespace

qint64 StoredTime(std::chrono::local_seconds time) {
    // Seconds from 1970-01-01 00:00:00 on the local clock, with no time zone applied: midnight on
    // 2 January 1970 is 86400.
    return time.time_since_epoch().count();
}

void BindRecord(QSqlQuery& query, std::span<const QString, RECORD_COLUMN_COUNT> names,
                const DatedRecord& dated) {
    const ArchiveLine& record = dated.record;
    // The span has a fixed length, so a caller with another number of placeholder names does not
    // compile.
    query.bindValue(names[0], StoredTime(dated.time));
    query.bindValue(names[1], StateCode(record.state));
    query.bindValue(names[2], static_cast<qint64>(record.outputVoltage));
    query.bindValue(names[3], static_cast<qint64>(record.outputCurrent));
    query.bindValue(names[4], static_cast<qint64>(record.potential));
    query.bindValue(names[5], static_cast<qint64>(record.battery));
    query.bindValue(names[6], static_cast<qint64>(record.mains));
    query.bindValue(names[7], static_cast<qint64>(record.energy));
}

// `first` is the result column that holds the time; the other seven must follow it directly, so a
// query may select more columns before them.
DatedRecord RecordAt(const QSqlQuery& query, int first) {
    using namespace std::chrono;
    DatedRecord dated;
    dated.time = local_seconds{seconds{query.value(first).toLongLong()}};
    ArchiveLine& record = dated.record;
    // Rounds down, also before 1970, so the rest is a time of day from 0 to 86399 seconds. 90061
    // gives 2 January and 01:01:01.
    const local_days day = floor<days>(dated.time);
    const year_month_day date{day};
    const hh_mm_ss clock{dated.time - day};
    // The line has no year of its own here; it stays in dated.time.
    record.day = static_cast<int>(static_cast<unsigned>(date.day()));
    record.month = static_cast<int>(static_cast<unsigned>(date.month()));
    record.hours = static_cast<int>(clock.hours().count());
    record.minutes = static_cast<int>(clock.minutes().count());
    record.seconds = static_cast<int>(clock.seconds().count());
    record.state = StateOfCode(query.value(first + 1).toInt());
    record.outputVoltage = query.value(first + 2).toLongLong();
    record.outputCurrent = query.value(first + 3).toLongLong();
    record.potential = query.value(first + 4).toLongLong();
    record.battery = query.value(first + 5).toLongLong();
    record.mains = query.value(first + 6).toLongLong();
    record.energy = query.value(first + 7).toLongLong();
    return dated;
}

} // namespace skz::store
