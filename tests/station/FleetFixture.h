#pragma once

// A small fleet written into a history through the store's own writer, each figure counted
// by hand over the span 01.10.2025 .. 31.03.2026 (the days included):
//
//   NEW_YEAR     hourly 30.12.2025 00:00 .. 01.01.2026 23:00; off at 02:00 on the 30th, off
//                from 20:00 on the 31st to 04:00 on the 1st (across New Year), above the
//                band 10:00 .. 12:00 on the 1st
//   CLOCK_BACK   10.11.2025: hourly 00:00 .. 11:00, then the clock set back to 09:30 and
//                half past every hour to 23:30; the 10:30 record off
//   OVERLAPPING  two reads of 01.02.2026: 00:00 .. 11:00 and 06:00 .. 17:00 hourly, the
//                second's records of 06:00 .. 11:00 off (the history keeps the first's)
//   NO_RECORDS   records of May 2025 only, outside the span
//   FIRST_HALF   hourly 01.10.2025 .. 31.12.2025, on the battery 00:00 .. 05:00 of
//                01.11.2025, the energy counter one hundredth up each record

#include "store/Database.h"
#include "store/DatabaseLocation.h"

#include <QString>
#include <chrono>
#include <cstdint>

namespace skz::test {

inline const QString NEW_YEAR = QStringLiteral("0501000001");
inline const QString CLOCK_BACK = QStringLiteral("0501000002");
inline const QString OVERLAPPING = QStringLiteral("0501000003");
inline const QString NO_RECORDS = QStringLiteral("0501000004");
inline const QString FIRST_HALF = QStringLiteral("0501000005");

// The span's first and last day, as skzctl takes them.
inline const QString SPAN_FROM = QStringLiteral("2025-10-01");
inline const QString SPAN_TO = QStringLiteral("2026-03-31");

// The moment the days since the reads are counted to: 01.04.2026 00:00 UTC.
std::int64_t FleetNow();

// Writes the fleet; a failed assertion when the history refuses it.
void WriteFleet(store::Database& db);
// Opens the history at `location` and writes the fleet into it.
void WriteFleetAt(const store::DatabaseLocation& location);

} // namespace skz::test
