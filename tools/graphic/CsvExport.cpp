#include "graphic/CsvExport.h"

#include "proto/text/Decimal.h"

#include <cstdio>

namespace skz::graphic {

namespace {

std::string IsoTime(std::chrono::local_seconds time) {
    using namespace std::chrono;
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

} // namespace

std::string ArchiveCsv(const ArchiveSeries& series) {
    std::string csv = "Дата и время";
    for (const Quantity quantity : QUANTITIES) {
        csv += "," + (QuantityName(quantity) + " (" + QuantityUnit(quantity) + ")").toStdString();
    }
    csv += ",Состояние\r\n";
    for (std::size_t index = 0; index < series.records.size(); ++index) {
        const ArchiveLine& record = series.records[index];
        csv += IsoTime(series.times[index]);
        for (const Quantity quantity : QUANTITIES) {
            csv += "," + FormatHundredths(HundredthsOf(record, quantity), ".");
        }
        csv += "," + StateName(record.state).toStdString() + "\r\n";
    }
    return csv;
}

} // namespace skz::graphic
