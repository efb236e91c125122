#include "cli/ArchiveCsv.h"

#include "cli/Report.h"
#include "proto/archive/ArchiveLineParser.h"
#include "proto/archive/ArchiveYears.h"
#include "proto/text/Decimal.h"

#include <cstdio>

namespace skz::cli {

namespace {

using namespace std::chrono;

std::string IsoDateTime(local_seconds time) {
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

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
