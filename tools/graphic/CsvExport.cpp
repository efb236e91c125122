#include "graphic/CsvExport.h"

#include "proto/archive/ArchiveYears.h"
#include "proto/text/Decimal.h"

namespace skz::graphic {

std::string ArchiveCsv(const ArchiveSeries& series) {
    std::string csv = "Дата и время";
    for (const Quantity quantity : QUANTITIES) {
        csv += "," + (QuantityName(quantity) + " (" + QuantityUnit(quantity) + ")").toStdString();
    }
    csv += ",Состояние\r\n";
    for (std::size_t index = 0; index < series.records.size(); ++index) {
        const ArchiveLine& record = series.records[index];
        csv += IsoDateTime(series.times[index]);
        for (const Quantity quantity : QUANTITIES) {
            csv += "," + FormatHundredths(HundredthsOf(record, quantity), ".");
        }
        csv += "," + StateName(record.state).toStdString() + "\r\n";
    }
    return csv;
}

} // namespace skz::graphic
