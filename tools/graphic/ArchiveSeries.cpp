/*
 * Builds the viewer's series either from archive text or from records that are already dated. Both
 * ways fill the records and times first and then derive the plot columns from them in one shared
 * step, so one index means the same record in every vector.
 */
#include "graphic/ArchiveSeries.h"

#include "proto/archive/ArchiveYears.h"

#include <cmath>

namespace skz::graphic {

namespace {

// The plot columns of the records and times already in the series.
void FillColumns(ArchiveSeries& series) {
    // The times are indexed by the count of records, so they must be filled before this runs.
    const std::size_t count = series.records.size();
    series.x.reserve(count);
    series.states.reserve(count);
    for (auto& column : series.values) {
        column.reserve(count);
    }
    for (std::size_t index = 0; index < count; ++index) {
        const ArchiveLine& record = series.records[index];
        series.x.push_back(PlotX(series.times[index]));
        series.states.push_back(record.state);
        for (const Quantity quantity : QUANTITIES) {
            // 1234 hundredths are plotted as 12.34.
            series.values[IndexOf(quantity)].push_back(
                static_cast<double>(HundredthsOf(record, quantity)) / 100.0);
        }
    }
}

} // namespace

ArchiveSeries MakeArchiveSeries(std::string_view text, std::chrono::year_month_day today) {
    ArchiveText parsed = ParseArchiveText(text);
    ArchiveSeries series;
    series.records = std::move(parsed.records);
    series.skipped = parsed.skipped;
    // Works on the series' own records, since `parsed.records` has been moved from by now.
    series.times = AssignYears(series.records, today);
    FillColumns(series);
    return series;
}

ArchiveSeries MakeStationSeries(std::span<const DatedRecord> records) {
    ArchiveSeries series;
    series.records.reserve(records.size());
    series.times.reserve(records.size());
    for (const DatedRecord& record : records) {
        series.records.push_back(record.record);
        series.times.push_back(record.time);
    }
    FillColumns(series);
    return series;
}

double PlotX(std::chrono::local_seconds time) {
    return static_cast<double>(time.time_since_epoch().count()) * 1000.0;
}

std::chrono::local_seconds TimeOfPlotX(double x) {
    // Floor, not truncation, so times before 1970 also go to the earlier second: -1500 gives -2,
    // not -1.
    return std::chrono::local_seconds{
        std::chrono::seconds{static_cast<std::int64_t>(std::floor(x / 1000.0))}};
}

} // namespace skz::graphic
