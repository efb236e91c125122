/*
 * Writes the header and then a row a record, pairing times and records by index, so both must be
 * equally long.
 */
#include "graphic/CsvExport.h"

#include "proto/archive/ArchiveCsv.h"

namespace skz::graphic {

std::string ArchiveCsv(const ArchiveSeries& series) {
    std::string csv = ArchiveCsvHeader();
    for (std::size_t index = 0; index < series.records.size(); ++index) {
        csv += ArchiveCsvRow({series.times[index], series.records[index]});
    }
    return csv;
}

} // namespace skz::graphic
