#pragma once

// The report's figures as an inspector reads them: dd.mm.yyyy dates, decimal commas,
// durations in days, hours, minutes and seconds.

#include "analysis/StationAnalysis.h"
#include "report/ReportInput.h"

#include <QString>

namespace skz::report {

// The PC's wall-clock time, as the station's clock counts: no time zone.
analysis::Time WallClockNow();

QString DateText(analysis::Time time);     // 10.03.2025
QString DateTimeText(analysis::Time time); // 10.03.2025 14:05
// 0:10:00, 26:05:00 is written 1 сут 02:05:00.
QString DurationText(std::int64_t seconds);
// In hours, however many: 24:00:00, 72:00:00 (a day's figures).
QString HoursText(std::int64_t seconds);
// Hundredths as a decimal with a comma: 1,20.
QString HundredthsText(std::int64_t hundredths);
QString DecimalText(double value, int decimals);
QString PercentText(std::optional<double> percent); // "62,50 %" or "—"
QString BandText(const analysis::Band& band); // 0,90…2,50 В (с омической составляющей)
// Where the archiving period came from, with the source's note on it.
QString PeriodSourceText(analysis::PeriodSource source, const ReportSource& of);
QString ArchivePeriodText(std::int64_t seconds); // 10 мин, 15 с, 1 ч
QString StationText(const ReportSource& source);
QString SourceText(const ReportSource& source);

} // namespace skz::report
