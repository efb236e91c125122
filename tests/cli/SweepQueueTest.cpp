/*
 * Checks the order in which a sweep's modems are given stations, without ports, threads or a
 * clock. Each test passes the time in as milliseconds, so due times are exact. A station leaves
 * the queue through Take and comes back through Finished or PutBack; both sides are known by their
 * index in the lists given to Queue.
 */
#include "cli/sweep/SweepQueue.h"

#include "cli/sweep/SweepCallWords.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace skz::cli {
namespace {

using std::chrono::milliseconds;
using Taken = std::optional<std::size_t>;

constexpr milliseconds kRetryAfter{1000};

// A station written {} may go to any shared modem, and {1} is pinned to modem 1. A modem's flag
// tells whether it also takes unpinned stations. The default of 2 retries allows three calls.
SweepQueue Queue(std::vector<QueuedStation> stations, std::vector<PoolModem> modems,
                 int retries = 2) {
    return SweepQueue(std::move(stations), std::move(modems), {retries, kRetryAfter});
}

TEST(SweepQueue, EachModemTakesTheNextStationInTheFilesOrder) {
    auto queue = Queue({{}, {}, {}}, {{"a", true}, {"b", true}});
    EXPECT_EQ(queue.Take(1, milliseconds{0}), Taken(0));
    EXPECT_EQ(queue.Take(0, milliseconds{0}), Taken(1));
    EXPECT_EQ(queue.Take(0, milliseconds{0}), Taken(2));
    EXPECT_EQ(queue.Take(1, milliseconds{0}), std::nullopt);
    for (std::size_t station = 0; station < 3; ++station) {
        EXPECT_FALSE(queue.Done());
        queue.Finished(station, OUTCOME_OK, true, milliseconds{5});
        EXPECT_EQ(queue.Attempts(station), 1);
    }
    EXPECT_TRUE(queue.Done());
    EXPECT_EQ(queue.NextDue(), std::nullopt);
}

TEST(SweepQueue, APinnedStationWaitsForItsModemAndAModemOfTheFileCallsOnlyItsOwn) {
    // Station 0 is pinned to modem 1, a port named only in the stations file.
    auto queue = Queue({{1}, {}, {}}, {{"a", true}, {"file-only", false}});
    EXPECT_EQ(queue.Take(0, milliseconds{0}), Taken(1));
    EXPECT_EQ(queue.Take(1, milliseconds{0}), Taken(0));
    // Station 2 is still waiting, but it is unpinned and this modem's flag is false.
    EXPECT_EQ(queue.Take(1, milliseconds{0}), std::nullopt);
    EXPECT_EQ(queue.Take(0, milliseconds{0}), Taken(2));
}

TEST(SweepQueue, ARetryFallsDueLaterOnAnyModemUntilTheRetriesAreSpent) {
    auto queue = Queue({{}, {}}, {{"a", true}, {"b", true}}, 1);
    EXPECT_EQ(queue.Take(0, milliseconds{0}), Taken(0));
    queue.Finished(0, OUTCOME_NO_ANSWER, true, milliseconds{100});
    EXPECT_TRUE(queue.Waiting(0));
    // Not yet due: the other station goes first.
    EXPECT_EQ(queue.Take(0, milliseconds{200}), Taken(1));
    EXPECT_EQ(queue.Take(1, milliseconds{1099}), std::nullopt);
    // The delay runs from the end of the failed call: 100 + 1000 = 1100, so 1099 is still too
    // early.
    EXPECT_EQ(queue.NextDue(), milliseconds{1100});
    EXPECT_EQ(queue.Take(1, milliseconds{1100}), Taken(0));
    EXPECT_EQ(queue.Attempts(0), 2);
    queue.Finished(0, OUTCOME_NO_ANSWER, true, milliseconds{1500});
    EXPECT_FALSE(queue.Waiting(0)) << "one retry given, one made";
    queue.Finished(1, OUTCOME_OK, true, milliseconds{1500});
    EXPECT_TRUE(queue.Done());
}

TEST(SweepQueue, AStationPutBackIsNoAttemptAndALostModemStrandsItsPinnedStations) {
    auto queue = Queue({{}, {0}, {1}}, {{"a", true}, {"b", true}});
    EXPECT_EQ(queue.Take(0, milliseconds{0}), Taken(0));
    queue.PutBack(0);
    EXPECT_EQ(queue.Attempts(0), 0);
    // Station 0 is unpinned and modem 1 remains, so only station 1 is stranded.
    EXPECT_EQ(queue.ModemLost(0), (std::vector<std::size_t>{1}));
    EXPECT_EQ(queue.Take(0, milliseconds{0}), std::nullopt);
    EXPECT_EQ(queue.Take(1, milliseconds{0}), Taken(0));
    EXPECT_EQ(queue.Take(1, milliseconds{0}), Taken(2));
    queue.Finished(0, OUTCOME_NO_CONNECTION, true, milliseconds{0});
    EXPECT_TRUE(queue.Waiting(0));
    // With the last modem gone, the waiting retry of station 0 is stranded too. Station 2 is still
    // out on a call, so it isn't listed and is settled by its own Finished.
    EXPECT_EQ(queue.ModemLost(1), (std::vector<std::size_t>{0}));
    queue.Finished(2, OUTCOME_NO_CONNECTION, true, milliseconds{0});
    EXPECT_FALSE(queue.Waiting(2)) << "no modem left to call it again";
    EXPECT_TRUE(queue.Done());
}

} // namespace
} // namespace skz::cli
