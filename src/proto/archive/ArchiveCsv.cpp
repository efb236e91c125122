/*
 * Turns dated records into CSV text: the whole text is the header followed by one row for each
 * record, in the order given. Header and rows share one line end, and each can also be had alone.
 */
#include "proto/archive/ArchiveCsv.h"

#include "proto/archive/ArchiveYears.h"
#include "proto/text/Decimal.h"

namespace skz {

namespace {

constexpr std::string_view LINE_END = "\r\n";

std::string_view StateName(ArchState state) {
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

void AddValue(std::string& row, std::int64_t hundredths) {
    // The comma goes before the value, so a row must already hold its first cell. The fixed dot
    // keeps a decimal comma from splitting a cell.
    row += ',';
    row += FormatHundredths(hundredths, ".");
}

} // namespace

std::string ArchiveCsvHeader() {
    return std::string("date_time,output_voltage_v,output_current_a,potential_v,state,"
                       "battery_voltage_v,mains_voltage_v,energy_kwh") +
           std::string(LINE_END);
}

// The cells follow the column order of ArchiveCsvHeader; a change to one needs the same change in
// the other.
std::string ArchiveCsvRow(const DatedRecord& dated) {
    const ArchiveLine& record = dated.record;
    std::string row = IsoDateTime(dated.time);
    AddValue(row, record.outputVoltage);
    AddValue(row, record.outputCurrent);
    AddValue(row, record.potential);
    row += ',';
    row += StateName(record.state);
    AddValue(row, record.battery);
    AddValue(row, record.mains);
    AddValue(row, record.energy);
    row += LINE_END;
    return row;
}

std::string ArchiveCsvText(std::span<const DatedRecord> records) {
    std::string text = ArchiveCsvHeader();
    for (const DatedRecord& record : records) {
        text += ArchiveCsvRow(record);
    }
    return text;
}

} // namespace skz
