// The history's faults in skzctl's words: the database's own passed on, an unknown station
// named with the way to list the stations, and "cannot read the history: " before a failed
// read's reason.

#include "RowName.h"
#include "cli/common/HistoryAccess.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz::cli {
namespace {

using store::StoreError;
using store::StoreFault;

struct ProblemRow {
    const char* name;
    StoreError error;
    std::string problem;
    std::string readProblem;
};

class StoreProblemWords : public testing::TestWithParam<ProblemRow> {};

TEST_P(StoreProblemWords, AsSkzctlSaysIt) {
    const ProblemRow& row = GetParam();
    EXPECT_EQ(StoreProblem(row.error), row.problem);
    EXPECT_EQ(HistoryReadProblem(row.error), row.readProblem);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StoreProblemWords,
    testing::ValuesIn(std::vector<ProblemRow>{
        {"unknown station",
         {StoreFault::UnknownStation, {}, QStringLiteral("0999")},
         "the history holds no station 0999; skzctl history lists the stations it holds",
         "the history holds no station 0999; skzctl history lists the stations it holds"},
        {"connection lost",
         {StoreFault::ConnectionLost, {}, {}},
         "the connection to the history database is lost",
         "cannot read the history: the connection to the history database is lost"},
        {"query failed",
         {StoreFault::QueryFailed, QStringLiteral("database disk image is malformed"), {}},
         "database disk image is malformed",
         "cannot read the history: database disk image is malformed"},
        {"not opened",
         {StoreFault::NotOpened, QStringLiteral("cannot create the folder \"/x\""), {}},
         "cannot create the folder \"/x\"",
         "cannot read the history: cannot create the folder \"/x\""},
    }),
    test::RowName{});

} // namespace
} // namespace skz::cli
