#include "store/Schema.h"

namespace skz::store {

namespace {

// Times are whole seconds since 1970 of the station's wall clock (records) or of UTC (reads).
QStringList FirstSchema(bool postgres) {
    const QString serialKey =
        postgres ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY");
    // A record is found by its key alone, so SQLite keeps it in the key's own tree.
    const QString recordsTail = postgres ? QString() : QStringLiteral(" WITHOUT ROWID");
    return {
        QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
        QStringLiteral("INSERT INTO schema_version (version) VALUES (0)"),
        QStringLiteral("CREATE TABLE stations (phone TEXT PRIMARY KEY)"),
        QStringLiteral("CREATE TABLE reads (id %1,"
                       " station TEXT NOT NULL REFERENCES stations (phone),"
                       " read_at BIGINT NOT NULL, read_day TEXT NOT NULL,"
                       " program TEXT NOT NULL, file TEXT NOT NULL,"
                       " received INTEGER NOT NULL DEFAULT 0,"
                       " new_records INTEGER NOT NULL DEFAULT 0,"
                       " known_records INTEGER NOT NULL DEFAULT 0)")
            .arg(serialKey),
        QStringLiteral("CREATE INDEX reads_by_station ON reads (station, read_at)"),
        QStringLiteral("CREATE TABLE records ("
                       " station TEXT NOT NULL REFERENCES stations (phone),"
                       " at BIGINT NOT NULL, state SMALLINT NOT NULL,"
                       " output_voltage INTEGER NOT NULL, output_current INTEGER NOT NULL,"
                       " potential INTEGER NOT NULL, battery INTEGER NOT NULL,"
                       " mains INTEGER NOT NULL, energy BIGINT NOT NULL,"
                       " read_id BIGINT NOT NULL REFERENCES reads (id),"
                       " PRIMARY KEY (station, at))%1")
            .arg(recordsTail),
    };
}

QStringList NamesAndReadDetails() {
    return {
        QStringLiteral("ALTER TABLE stations ADD COLUMN name TEXT"),
        QStringLiteral("ALTER TABLE reads ADD COLUMN rejected INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE reads ADD COLUMN archive_period INTEGER"),
    };
}

// An imported file's content is known by its SHA-256 (hex), so that the same content is never
// a second read of the station; a live read has none.
QStringList ImportedContent() {
    return {
        QStringLiteral("ALTER TABLE reads ADD COLUMN content_sha256 TEXT"),
        QStringLiteral("CREATE UNIQUE INDEX reads_by_content ON reads (station, content_sha256)"),
    };
}

// The sweep's queue shared by several machines: the stations of each queue, its rounds,
// each station's state in a round and every call made. Times are milliseconds since 1970
// of the database's clock, so that the machines' clocks need not agree.
QStringList SweepQueueTables(bool postgres) {
    const QString serialKey =
        postgres ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY");
    return {
        QStringLiteral("CREATE TABLE sweep_queues (name TEXT PRIMARY KEY,"
                       " created_ms BIGINT NOT NULL)"),
        QStringLiteral("CREATE TABLE sweep_queue_stations ("
                       " queue TEXT NOT NULL REFERENCES sweep_queues (name),"
                       " phone TEXT NOT NULL, name TEXT NOT NULL, speed TEXT NOT NULL,"
                       " collector TEXT, position INTEGER NOT NULL,"
                       " PRIMARY KEY (queue, phone))"),
        QStringLiteral("CREATE TABLE sweep_rounds (id %1,"
                       " queue TEXT NOT NULL REFERENCES sweep_queues (name),"
                       " opened_ms BIGINT NOT NULL, opened_by TEXT NOT NULL,"
                       " closed_ms BIGINT)")
            .arg(serialKey),
        QStringLiteral("CREATE INDEX sweep_rounds_by_queue ON sweep_rounds (queue, id)"),
        QStringLiteral("CREATE TABLE sweep_round_stations ("
                       " round_id BIGINT NOT NULL REFERENCES sweep_rounds (id),"
                       " phone TEXT NOT NULL, name TEXT NOT NULL, speed TEXT NOT NULL,"
                       " collector TEXT, position INTEGER NOT NULL,"
                       " state TEXT NOT NULL, attempts INTEGER NOT NULL DEFAULT 0,"
                       " due_ms BIGINT NOT NULL DEFAULT 0,"
                       " claimed_by TEXT, modem TEXT, claim TEXT, claimed_ms BIGINT,"
                       " lease_until_ms BIGINT,"
                       " outcome TEXT, problem TEXT,"
                       " PRIMARY KEY (round_id, phone))"),
        QStringLiteral("CREATE TABLE sweep_calls (id %1,"
                       " round_id BIGINT NOT NULL REFERENCES sweep_rounds (id),"
                       " phone TEXT NOT NULL, attempt INTEGER NOT NULL,"
                       " collector TEXT NOT NULL, modem TEXT NOT NULL,"
                       " started_ms BIGINT NOT NULL, ended_ms BIGINT NOT NULL,"
                       " outcome TEXT NOT NULL, problem TEXT NOT NULL,"
                       " records_new INTEGER NOT NULL DEFAULT 0,"
                       " records_known INTEGER NOT NULL DEFAULT 0,"
                       " records_rejected INTEGER NOT NULL DEFAULT 0,"
                       " read_end TEXT NOT NULL DEFAULT '')")
            .arg(serialKey),
        QStringLiteral("CREATE INDEX sweep_calls_by_round ON sweep_calls (round_id, phone)"),
    };
}

// A station of a queue's list may name the fleet profile its record is judged by; the
// fleet's record finds a station's rounds and calls by its phone.
QStringList QueueProfilesAndCallsByStation() {
    return {
        QStringLiteral("ALTER TABLE sweep_queue_stations ADD COLUMN profile TEXT"),
        QStringLiteral("CREATE INDEX sweep_round_stations_by_phone ON sweep_round_stations"
                       " (phone)"),
        QStringLiteral("CREATE INDEX sweep_calls_by_phone ON sweep_calls (phone, started_ms)"),
    };
}

} // namespace

QStringList MigrationTo(int version, bool postgres) {
    switch (version) {
    case 1:
        return FirstSchema(postgres);
    case 2:
        return NamesAndReadDetails();
    case 3:
        return ImportedContent();
    case 4:
        return SweepQueueTables(postgres);
    case 5:
        return QueueProfilesAndCallsByStation();
    default:
        return {};
    }
}

} // namespace skz::store
