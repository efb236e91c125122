#include "RowName.h"
#include "cli/sweep/SweepCall.h"
#include "cli/sweep/WorkerLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz::cli {
namespace {

struct MessageCase {
    const char* name;
    std::vector<std::string> fields;
};

class WorkerMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(WorkerMessages, CrossBetweenTheSweepAndItsWorkersIntact) {
    const auto& fields = GetParam().fields;
    const std::string line = WorkerLine(fields);
    ASSERT_TRUE(line.ends_with('\n'));
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line a message";
    EXPECT_EQ(line.find('\r'), std::string::npos);
    EXPECT_EQ(WorkerFields(std::string_view(line).substr(0, line.size() - 1)), fields);
}

INSTANTIATE_TEST_SUITE_P(WorkerLine, WorkerMessages,
                         testing::ValuesIn(std::vector<MessageCase>{
                             {"plain fields", {"call", "0", "0501234567", "9600"}},
                             {"a tab, a backslash and empty fields",
                              {"done", "3", "no-connection", "cannot open port a\tb: \\x", "", "",
                               "0"}},
                             {"a line break and a trailing backslash",
                              {"record", "11", "31.12 10:00  48.00\r\nline\\", "F130000A"}},
                             {"one empty field", {""}},
                         }),
                         test::RowName{});

struct FileNameCase {
    const char* name;
    std::string phone;
    std::string file;
};

class ArchiveFileNames : public testing::TestWithParam<FileNameCase> {};

TEST_P(ArchiveFileNames, NeverLeaveTheirFolder) {
    EXPECT_EQ(ArchiveFileName(GetParam().phone), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(SweepCall, ArchiveFileNames,
                         testing::ValuesIn(std::vector<FileNameCase>{
                             {"a phone", "0501234567", "0501234567.txt"},
                             {"an international phone", "+380501234567", "+380501234567.txt"},
                             {"a service code", "*101#", "*101#.txt"},
                             {"a path up and out", "../../etc/passwd", "______etc_passwd.txt"},
                             {"the folder above", "..", "__.txt"},
                             {"a blank and a backslash", "05 01\\2", "05_01_2.txt"},
                         }),
                         test::RowName{});

TEST(SweepCall, OnlyABusyDialOrABrokenCallIsWorthAnotherCall) {
    for (const auto outcome : {OUTCOME_NO_CONNECTION, OUTCOME_NO_ANSWER}) {
        EXPECT_TRUE(WorthRetrying(outcome)) << outcome;
    }
    for (const auto outcome : {OUTCOME_OK, OUTCOME_REJECTED, OUTCOME_FILE_FAILED, OUTCOME_STOPPED,
                               OUTCOME_PORT_FAILED}) {
        EXPECT_FALSE(WorthRetrying(outcome)) << outcome;
    }
}

} // namespace
} // namespace skz::cli
