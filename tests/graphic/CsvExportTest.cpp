/*
 * Checks the CSV text made of an archive against exact expected bytes, and that a long archive
 * keeps every record. Archive text goes through MakeArchiveSeries, which is given the day of
 * reading because the records carry no year, and the series then goes to ArchiveCsv.
 */
#include "graphic/CsvExport.h"

#include "ArchiveSample.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace skz::graphic {
namespace {

using namespace std::chrono;

// Decides the years: 31.12 falls in 2025 and 01.01 in 2026 when read on this day.
constexpr year_month_day kToday{year{2026} / January / 10};

TEST(ArchiveCsv, AHeaderThenEveryRecordWithIsoTimesAndDotDecimals) {
    const std::string file =
        "Дата-31.12-23:00:00  Напряжение = 48,00 V Ток = 12,50 А Защ.потенциал = 1,20 V "
        "Включено Аккумул. = 13,60 V  Сеть = 220,00 V  Счетчик. = 123,45 кВт*ч \r\n"
        "Дата-01.01-00:00:00  Напряжение = 0,00 V Ток = 0,00 А Защ.потенциал = 0,85 V "
        "Авария  Аккумул. = 12,70 V  Сеть = 0,00 V  Счетчик. = 123,45 кВт*ч \r\n"
        "испорченная строка\r\n"
        "Дата-01.01-01:00:00  Напряжение = 0,00 V Ток = 0,00 А Защ.потенциал = 0,55 V "
        "Отключено  Аккумул. = 13,60 V  Сеть = 221,50 V  Счетчик. = 42949672,95 кВт*ч \r\n";
    // The damaged third line leaves no row, and the last row ends in CRLF like the others.
    const std::string expected =
        "date_time,output_voltage_v,output_current_a,potential_v,state,battery_voltage_v,"
        "mains_voltage_v,energy_kwh\r\n"
        "2025-12-31T23:00:00,48.00,12.50,1.20,on,13.60,220.00,123.45\r\n"
        "2026-01-01T00:00:00,0.00,0.00,0.85,alarm,12.70,0.00,123.45\r\n"
        "2026-01-01T01:00:00,0.00,0.00,0.55,off,13.60,221.50,42949672.95\r\n";
    EXPECT_EQ(ArchiveCsv(MakeArchiveSeries(file, kToday)), expected);

    std::string withDots = file;
    // Commas stand only in the decimals here, so the swap changes nothing else.
    std::replace(withDots.begin(), withDots.end(), ',', '.');
    EXPECT_EQ(ArchiveCsv(MakeArchiveSeries(withDots, kToday)), expected);

    // An empty archive still gives the header, cut from the expected text with its line break.
    EXPECT_EQ(ArchiveCsv(MakeArchiveSeries("", kToday)),
              expected.substr(0, expected.find('\n') + 1));
}

TEST(ArchiveCsv, NothingIsThinned) {
    test::SampleArchive sample;
    sample.start = local_days{year{2025} / December / 1};
    sample.period = seconds{60};
    sample.count = 20'000;
    const std::string csv = ArchiveCsv(MakeArchiveSeries(test::SampleArchiveText(sample), kToday));
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 20'001);
    EXPECT_NE(csv.find("\r\n2025-12-01T00:00:00,"), std::string::npos);
    // The last record is 19,999 minutes after the first: 13 days, 21 hours and 19 minutes.
    EXPECT_NE(csv.find("\r\n2025-12-14T21:19:00,"), std::string::npos);
}

} // namespace
} // namespace skz::graphic
