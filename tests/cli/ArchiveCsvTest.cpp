/*
 * Builds archive file text with ConvDataArch and checks the CSV that ArchiveFileToCsv makes of it:
 * row and skipped-line counts, dates, decimals, states and the bare header.
 */
#include "cli/commands/ArchiveCsv.h"

#include "proto/archive/ConvDataArch.h"

#include <gtest/gtest.h>
#include <vector>

namespace skz::cli {
namespace {

using namespace std::chrono;

// Pads the record to 32 words, so a test lists just the leading ones that matter; the memo text is
// dropped.
std::string Line(std::vector<std::int32_t> record, std::string_view separator = ",") {
    std::string file;
    std::string memo;
    record.resize(32);
    ConvDataArch(record, separator, file, memo);
    return file + "\r\n";
}

TEST(ArchiveCsv, OneRowARecordWithItsYearAndDotDecimals) {
    // Records carry BCD day and month but no year: read on 7 March 2026, 31 December falls in
    // 2025. Energy spans two words, so 1 and 55 give 65536 + 55 = 65591, shown as 655.91.
    const std::string file =
        Line({0x31, 0x12, 0x23, 0x00, 0x00, 1260, 22000, 0, 12345, 0, 4800, 1250, 120, 0xF130}) +
        Line({0x01, 0x01, 0x00, 0x00, 0x05, 1180, 0, 1, 0, 0, 0, 0, 65416, 0xE130}, ".") +
        "a line the station never wrote\r\n" +
        Line({0x02, 0x01, 0x09, 0x30, 0x00, 1250, 21950, 1, 55, 0, 4790, 1230, 118, 0x0130});
    const ArchiveCsv csv = ArchiveFileToCsv(file, 2026y / March / 7);
    EXPECT_EQ(csv.rows, 3u);
    EXPECT_EQ(csv.skipped, 1u);
    EXPECT_EQ(csv.text,
              "date_time,output_voltage_v,output_current_a,potential_v,state,battery_voltage_v,"
              "mains_voltage_v,energy_kwh\r\n"
              "2025-12-31T23:00:00,48.00,12.50,1.20,on,12.60,220.00,123.45\r\n"
              "2026-01-01T00:00:05,0.00,0.00,654.16,alarm,11.80,0.00,655.36\r\n"
              "2026-01-02T09:30:00,47.90,12.30,1.18,off,12.50,219.50,655.91\r\n");
}

TEST(ArchiveCsv, AnEmptyArchiveIsTheHeaderAlone) {
    const ArchiveCsv csv = ArchiveFileToCsv("", 2026y / March / 7);
    EXPECT_EQ(csv.rows, 0u);
    EXPECT_EQ(csv.text, "date_time,output_voltage_v,output_current_a,potential_v,state,"
                        "battery_voltage_v,mains_voltage_v,energy_kwh\r\n");
}

} // namespace
} // namespace skz::cli
