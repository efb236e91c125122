/*
 * Checks, for one way a read can end per row, the name ReadEndName gives it and whether
 * DecideArchiveClear lets a clear follow.
 */
#include "cli/common/ArchiveRun.h"

#include "RowName.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz::cli {
namespace {

// How each end of a read is named in the sweep's rows, and whether a clear may follow it.
struct EndRow {
    const char* name;
    ArchReadEnd end;
    std::string endName;
    bool mayClear;
};

struct ReadEnd : ::testing::TestWithParam<EndRow> {};

TEST_P(ReadEnd, HasItsNameAndOnlyTheStationsOwnEndOfTheArchiveMayBeFollowedByAClear) {
    const EndRow& row = GetParam();
    ArchReadSummary summary;
    summary.end = row.end;
    summary.records = 3;
    EXPECT_EQ(ReadEndName(row.end), row.endName);
    // An empty refusal text means the clear may go ahead. The summary holds three records in each
    // row, so the differing verdicts come from the end of the read alone.
    const std::string refusal = ClearRefusalText(DecideArchiveClear(summary, false, nullptr));
    EXPECT_EQ(refusal.empty(), row.mayClear) << refusal;
}

// A read still running has no name yet, hence the empty string, and it refuses the clear as the
// early ends do.
INSTANTIATE_TEST_SUITE_P(Ends, ReadEnd,
                         ::testing::ValuesIn(std::vector<EndRow>{
                             {"the archive ended", ArchReadEnd::ArchiveEnded, "full", true},
                             {"a silence ended it", ArchReadEnd::SilenceEnded, "silence", false},
                             {"cancelled", ArchReadEnd::Cancelled, "stopped", false},
                             {"the file failed", ArchReadEnd::FileFailed, "file-failed", false},
                             {"still running", ArchReadEnd::Running, "", false},
                         }),
                         test::RowName{});

} // namespace
} // namespace skz::cli
