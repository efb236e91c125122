/*
 * Feeds ParseStations station tables as text, with a default port and speed, and checks the three
 * things it hands back: stations, skipped lines with reasons, and an error for the whole file. The
 * header row decides which cell means what. A bad data line costs only itself, while an unusable
 * header refuses everything. Line numbers count from 1 and include comments and blank lines, so
 * they match what an editor shows.
 */
#include "cli/sweep/StationsFile.h"

#include "RowName.h"

#include <gtest/gtest.h>

namespace skz::cli {
namespace {

// The text starts with a UTF-8 byte order mark, ends its lines with CRLF and writes its column
// names in mixed case with stray spaces; none of this may keep a column from being recognised.
TEST(StationsFile, ColumnsInAnyOrderDefaultsForEmptyCellsQuotesAndComments) {
    const auto list =
        ParseStations("\xEF\xBB\xBFPhone, NAME ,port,speed,Collector\r\n"
                      "# the northern line\r\n"
                      "0501111111,Kyiv-1,,,\r\n"
                      "\r\n"
                      "  0502222222 , \"Lviv, depot \"\"B\"\"\" ,/dev/ttyUSB1,19200,west\r\n",
                      "COM1", "9600");
    ASSERT_EQ(list.error, "");
    EXPECT_TRUE(list.skipped.empty());
    ASSERT_EQ(list.stations.size(), 2u);
    EXPECT_EQ(list.stations[0].line, 3u);
    EXPECT_EQ(list.stations[0].name, "Kyiv-1");
    EXPECT_EQ(list.stations[0].phone, "0501111111");
    // The empty port and speed cells take the two arguments, COM1 and 9600. A port that came from
    // the argument leaves the station unpinned.
    EXPECT_EQ(list.stations[0].port, "COM1");
    EXPECT_EQ(list.stations[0].speed, "9600");
    EXPECT_FALSE(list.stations[0].pinned);
    EXPECT_EQ(list.stations[0].collector, "");
    EXPECT_EQ(list.stations[1].line, 5u);
    // Inside quotes a comma is data and a doubled quote stands for one; the spaces around the
    // quoted cell are dropped.
    EXPECT_EQ(list.stations[1].name, "Lviv, depot \"B\"");
    EXPECT_EQ(list.stations[1].phone, "0502222222");
    EXPECT_EQ(list.stations[1].port, "/dev/ttyUSB1");
    EXPECT_EQ(list.stations[1].speed, "19200");
    EXPECT_TRUE(list.stations[1].pinned) << "the file's port pins the station to its modem";
    EXPECT_EQ(list.stations[1].collector, "west");
}

TEST(StationsFile, AProfileColumnGivesEachStationItsFleetProfile) {
    // This header has no port or speed column at all, so both values come from the arguments.
    const auto list = ParseStations("name,phone,Profile\n"
                                    "Kyiv-1,0501111111,gost-34182\n"
                                    "Lviv-2,0502222222,\n",
                                    "COM1", "9600");
    ASSERT_EQ(list.error, "");
    ASSERT_EQ(list.stations.size(), 2u);
    EXPECT_EQ(list.stations[0].profile, "gost-34182");
    EXPECT_EQ(list.stations[1].profile, "") << "an empty cell: the profile the command names";
}

TEST(StationsFile, ABadLineIsSkippedWithItsNumberAndTheReason) {
    const auto list = ParseStations("name,phone,speed\n"
                                    "ok,0501111111,\n"
                                    "short,0501111111\n"
                                    ",0501111111,\n"
                                    "no phone,,\n"
                                    "tab\there,0501111111,\n"
                                    "cr,050\r1111111,\n"
                                    "slow,0501111111,fast\n"
                                    "\"open,0501111111,\n"
                                    "\"closed\" late,0501111111,\n",
                                    "", "9600");
    ASSERT_EQ(list.error, "");
    ASSERT_EQ(list.stations.size(), 0u) << "without a port no line can be used";
    const std::vector<std::pair<std::size_t, std::string>> expected = {
        {2, "no port: give one in the file or with --port"},
        {3, "2 fields where the header has 3"},
        {4, "the name is empty"},
        {5, "the phone is empty"},
        {6, "the name holds a control character"},
        {7, "the phone holds a control character"},
        {8, "no port: give one in the file or with --port"},
        {9, "a quote is not closed, or text follows a closing quote"},
        {10, "a quote is not closed, or text follows a closing quote"},
    };
    // The loop below indexes skipped by the expected size, so a mismatch has to end the test here.
    ASSERT_EQ(list.skipped.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list.skipped[i].line, expected[i].first);
        EXPECT_EQ(list.skipped[i].why, expected[i].second) << expected[i].first;
    }
    // With a port supplied, the same slow line passes the port check and is refused for its speed.
    const auto withPort = ParseStations("name,phone,speed\nslow,0501111111,fast\n", "p", "9600");
    ASSERT_EQ(withPort.skipped.size(), 1u);
    EXPECT_EQ(withPort.skipped[0].why,
              "the speed \"fast\" is not a whole number of bits per second");
}

struct HeaderCase {
    const char* name;
    std::string text;
    std::string error;
};

class UnusableHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(UnusableHeader, RefusesTheWholeFile) {
    EXPECT_EQ(ParseStations(GetParam().text, "p", "9600").error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(StationsFile, UnusableHeader,
                         testing::ValuesIn(std::vector<HeaderCase>{
                             {"an empty file", "", "no header row (name,phone[,port][,speed])"},
                             {"comments and blank lines alone", "# nothing\n\n",
                              "no header row (name,phone[,port][,speed])"},
                             {"no phone column", "name\nKyiv\n",
                              "line 1: the header row has no column \"phone\""},
                             {"an unknown column", "name,phone,spede\n",
                              "line 1: unknown column \"spede\" in the header row (name, phone, "
                              "port, speed, collector, profile)"},
                             {"a column twice", "\n\nname,phone,Name\n",
                              "line 3: column \"name\" appears twice in the header row"},
                         }),
                         test::RowName{});

} // namespace
} // namespace skz::cli
