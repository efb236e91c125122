/*
 * Feeds two hand-made fleet lines, one station that breaks three rules and one with no records, to
 * the printed table and to both CSV writers. Lines() is their shared input, so a figure changed
 * there has to be followed into the expected text of both tests. Whole strings are compared for
 * the most part, which pins rounding, column widths, quoting and empty fields along with the
 * figures.
 */
#include "cli/commands/FleetOutputs.h"

#include <gtest/gtest.h>
#include <sstream>

namespace skz::cli {
namespace {

using analysis::fleet::CallFigures;
using analysis::fleet::FleetLine;
using namespace std::chrono;

constexpr std::int64_t HOUR = 3600;

std::vector<FleetLine> Lines() {
    FleetLine worst;
    worst.phone = "0501000001";
    worst.name = "Новый год, станция у реки";
    worst.profile = "default";
    worst.from = analysis::TimeOf(local_days{2025y / October / 1});
    worst.to = analysis::TimeOf(local_days{2026y / April / 1});
    // The span is 182 days, 4368 hours, so 72 hours come to 1,6% and 59 hours to 1,4%: the table
    // takes both as shares of the span, not of the recorded time.
    worst.recorded = 72 * HOUR;
    worst.inBand = 59 * HOUR;
    worst.outOfBandDays = 2;
    worst.outageTime = 10 * HOUR;
    worst.outages = {{worst.from, worst.from + HOUR, HOUR, false, 2025, 4},
                     {worst.from + 2 * HOUR, worst.from + 11 * HOUR, 9 * HOUR, true, 2025, 4}};
    worst.daysSinceRead = 89;
    worst.lastRead = 1'767'312'000;
    // 245'000 ms over 3 calls gives the 81.67 seconds in the CSV. The comma and the quotes in the
    // reason make the CSV quote the field and double its quotes.
    worst.calls = CallFigures{3, 2, 1, "no-answer: no carrier, \"busy\"", 245'000, 5};
    worst.broken = {"out-of-band-days", "quarter-outages", "overdue"};
    FleetLine none;
    none.phone = "0501000004";
    none.profile = "cfr-192";
    none.from = worst.from;
    none.to = worst.to;
    none.noRecords = true;
    none.broken = {"no-record", "overdue"};
    return {worst, none};
}

TEST(FleetOutputs, TheTableGivesEachStationOneLineWithEveryRuleItBreaks) {
    const std::string table = FleetTable(Lines(), ",");
    std::istringstream rows(table);
    std::string row;
    std::vector<std::string> all;
    while (std::getline(rows, row)) {
        all.push_back(row);
    }
    ASSERT_EQ(all.size(), 3u) << table;
    EXPECT_TRUE(all[0].starts_with("station            profile     cover in band")) << all[0];
    // The name cut at a whole character to the column's 18.
    EXPECT_EQ(all[1], "0501000001 Новый г default      1,6%    1,4%     2    2    10,0   89d     "
                      "2/3 out-of-band-days,quarter-outages,overdue");
    EXPECT_NE(all[2].find("no records in the span"), std::string::npos);
    EXPECT_TRUE(all[2].ends_with("never       - no-record,overdue")) << all[2];
}

TEST(FleetOutputs, TheCsvFilesHoldEveryFigureAndEveryOutage) {
    const std::string csv = FleetCsv(Lines());
    EXPECT_NE(csv.find("0501000001,\"Новый год, станция у реки\",default,2025-10-01T00:00:00,"
                       "2026-04-01T00:00:00,yes,out-of-band-days quarter-outages overdue,no,"),
              std::string::npos)
        << csv;
    EXPECT_NE(
        csv.find(
            ",2026-01-02T00:00:00Z,89,3,2,1,\"no-answer: no carrier, \"\"busy\"\"\",81.67,5\n"),
        std::string::npos)
        << csv;
    // Figures that a station without records lacks stay empty rather than 0, while the span's own
    // 15724800 seconds are still given.
    EXPECT_NE(csv.find("0501000004,,cfr-192,2025-10-01T00:00:00,2026-04-01T00:00:00,yes,"
                       "no-record overdue,yes,,15724800,,,,,,,,,,,,,,,,,,,,,\n"),
              std::string::npos)
        << csv;
    // The outage's flag picks the kind, false giving off and true alarm; 9 hours become 32400
    // seconds.
    EXPECT_EQ(FleetOutagesCsv(Lines()),
              "phone,name,start,end,duration_s,kind,quarter\n"
              "0501000001,\"Новый год, станция у реки\",2025-10-01T00:00:00,"
              "2025-10-01T01:00:00,3600,off,2025-Q4\n"
              "0501000001,\"Новый год, станция у реки\",2025-10-01T02:00:00,"
              "2025-10-01T11:00:00,32400,alarm,2025-Q4\n");
}

} // namespace
} // namespace skz::cli
