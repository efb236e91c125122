#include "cli/sweep/SweepCall.h"
#include "cli/sweep/WorkerLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz::cli {
namespace {

TEST(WorkerLine, AnyTextCrossesBetweenTheSweepAndItsWorkersIntact) {
    const std::vector<std::vector<std::string>> messages = {
        {"call", "0", "0501234567", "9600"},
        {"done", "3", "no-connection", "cannot open port a\tb: \\x", "", "", "0"},
        {"record", "11", "31.12 10:00  48.00\r\nline\\", "F130000A"},
        {""},
    };
    for (const auto& fields : messages) {
        SCOPED_TRACE(testing::Message() << "message \"" << fields.front() << "\"");
        const std::string line = WorkerLine(fields);
        ASSERT_TRUE(line.ends_with('\n'));
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line a message";
        EXPECT_EQ(line.find('\r'), std::string::npos);
        EXPECT_EQ(WorkerFields(std::string_view(line).substr(0, line.size() - 1)), fields);
    }
}

TEST(SweepCall, AnArchiveFileNameNeverLeavesItsFolder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0501234567", "0501234567.txt"},
        {"+380501234567", "+380501234567.txt"},
        {"*101#", "*101#.txt"},
        {"../../etc/passwd", "______etc_passwd.txt"},
        {"..", "__.txt"},
        {"05 01\\2", "05_01_2.txt"},
    };
    for (const auto& [phone, name] : cases) {
        SCOPED_TRACE(phone);
        EXPECT_EQ(ArchiveFileName(phone), name);
    }
}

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
