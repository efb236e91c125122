// The sweep's judgement of a call's read against the station history (a SQLite file): this
// read's own figures decide whether the station's archive may be cleared, never the
// station's totals over its calls.

#include "cli/sweep/CallReads.h"

#include "RowName.h"
#include "SimArchiveLines.h"
#include "cli/sweep/DatabaseRecordStore.h"
#include "proto/archive/RecordStamp.h"
#include "store/DatabaseLocation.h"
#include "store/Today.h"

#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz::cli {
namespace {

using std::chrono::hours;

// One record's file line, stamped `fromToday` after the start of today.
std::string LineAt(hours fromToday) {
    sim::ArchiveRecord record = test::SimulatedRecords(1, 1, 3600).front();
    const std::chrono::local_days today{store::Today()};
    PutStamp(record, std::chrono::local_seconds(today) + fromToday);
    std::string line = test::LinesOf({record}, ".").file;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

// The reads of one station's calls into a history of its own.
struct OneStation {
    QTemporaryDir folder;
    DatabaseRecordStore store{store::ParseDatabaseLocation(folder.filePath("history.sqlite"))};
    std::vector<StationEntry> stations = {{1, "North", "0501", "", "9600", false, "", ""}};
    CallReads reads{stations, store, [](const StationEntry&) { return std::string(); }};
};

struct TwoCallsCase {
    const char* name;
    std::vector<hours> firstCall;
    std::vector<hours> secondCall;
    // The records the second read received; more than its lines when some never came.
    std::int32_t secondReceived;
    std::int32_t notStored;
};

class AStationCalledTwice : public testing::TestWithParam<TwoCallsCase> {};

TEST_P(AStationCalledTwice, HasItsSecondReadJudgedByThatReadAlone) {
    const TwoCallsCase& row = GetParam();
    OneStation station;
    ASSERT_TRUE(station.folder.isValid());
    CallReads& reads = station.reads;

    reads.Begin(0);
    for (const auto at : row.firstCall) {
        reads.Add(0, LineAt(at));
    }
    const auto first =
        reads.Finish(0, static_cast<std::int32_t>(row.firstCall.size()), /*rejected=*/0);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(first->AllStored()) << "the first call stores every record it brings";

    reads.Begin(0);
    for (const auto at : row.secondCall) {
        reads.Add(0, LineAt(at));
    }
    const auto second = reads.Finish(0, row.secondReceived, /*rejected=*/0);
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(second->kept);
    EXPECT_EQ(second->notStored, row.notStored);
    // The clear is asked for only when every record of this read is stored.
    EXPECT_EQ(second->AllStored(), row.notStored == 0);
    EXPECT_FALSE(reads.Finish(0, row.secondReceived, 0).has_value()) << "finished once";
}

// The station's totals over both calls (new and known) against the second read's records
// would clear the first, third and fourth rows, and keep the second and fifth.
INSTANTIATE_TEST_SUITE_P(
    Sweep, AStationCalledTwice,
    testing::ValuesIn(std::vector<TwoCallsCase>{
        {"a record the first call stored stands in for none of this read",
         {hours{-48}},
         {hours{-48}, hours{-48}},
         2,
         1},
        {"records the first call stored count as stored when this read brings them again",
         {hours{-72}, hours{-48}},
         {hours{-72}, hours{-48}, hours{-24}},
         3,
         0},
        {"a record dated after tomorrow is not stored",
         {hours{-96}},
         {hours{-24}, hours{72}},
         2,
         1},
        {"a record that never reached the history is not stored", {hours{-48}}, {hours{-24}}, 2, 1},
        {"a read without records leaves nothing unstored", {hours{-48}}, {}, 0, 0},
    }),
    test::RowName{});

TEST(CallReads, TakeRecordsOnlyOfACallBegun) {
    OneStation station;
    ASSERT_TRUE(station.folder.isValid());
    station.reads.Add(0, LineAt(hours{-24}));
    EXPECT_FALSE(station.reads.Finish(0, 1, 0).has_value());
}

} // namespace
} // namespace skz::cli
