/*
 * Converts the text of an archive file to CSV with a header row. The lines are parsed first, then
 * AssignYears dates the records as one list, measured against `today`. Row i joins time i with
 * record i, so nothing may drop or reorder records between those two steps.
 */
#include "cli/ArchiveCsv.h"

#include "cli/Report.h"
#include "proto/archive/ArchiveLineParser.h"
#include "proto/archive/ArchiveYears.h"
#include "proto/text/Decimal.h"

namespace skz::cli {

namespace {

using namespace std::chrono;

// Off and any value outside the enumerators both leave the switch and give "off".
std::string StateName(ArchState state) {
    switch (state) {
    case ArchState::On:
        return "on";
    case ArchState::Alarm:
        return "alarm";
    case ArchState::Off:
        break;
    }
    return "off";
}

// The point is fixed here, so the CSV does not follow the console's decimal separator.
std::string Hundredths(std::int64_t raw) {
    return FormatHundredths(raw, ".");
}

} // namespace

ArchiveCsv ArchiveFileToCsv(std::string_view fileText, year_month_day today) {
    const ArchiveText archive = ParseArchiveText(fileText);
    const auto times = AssignYears(archive.records, today);
    ArchiveCsv csv;
    csv.skipped = archive.skipped;
    csv.text = CsvLine({"date_time", "output_voltage_v", "output_current_a", "potential_v", "state",
                        "battery_voltage_v", "mains_voltage_v", "energy_kwh"});
    for (std::size_t i = 0; i < archive.records.size(); ++i) {
        const ArchiveLine& record = archive.records[i];
        csv.text += CsvLine({IsoDateTime(times[i]), Hundredths(record.outputVoltage),
                             Hundredths(record.outputCurrent), Hundredths(record.potential),
                             StateName(record.state), Hundredths(record.battery),
                             Hundredths(record.mains), Hundredths(record.energy)});
    }
    csv.rows = archive.records.size();
    return csv;
}

} // namespace skz::cli
