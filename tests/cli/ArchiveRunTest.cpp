#include "cli/common/ArchiveRun.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz::cli {
namespace {

// How each end of a read is named in the sweep's rows, and whether a clear may follow it.
TEST(ArchiveRun, OnlyTheStationsOwnEndOfTheArchiveMayBeFollowedByAClear) {
    struct Case {
        ArchReadEnd end;
        std::string name;
        bool mayClear;
    };
    const std::vector<Case> cases = {
        {ArchReadEnd::ArchiveEnded, "full", true},  {ArchReadEnd::SilenceEnded, "silence", false},
        {ArchReadEnd::Cancelled, "stopped", false}, {ArchReadEnd::FileFailed, "file-failed", false},
        {ArchReadEnd::Running, "", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ArchReadSummary summary;
        summary.end = row.end;
        summary.records = 3;
        EXPECT_EQ(ReadEndName(row.end), row.name);
        EXPECT_EQ(ArchiveClearRefusal(summary).empty(), row.mayClear)
            << ArchiveClearRefusal(summary);
    }
}

} // namespace
} // namespace skz::cli
