/*
 * Checks the text that passes between the sweep and its workers, and two small rules for sweep
 * calls. Fields go through WorkerLine and back through WorkerFields; a finished call goes one
 * layer higher, through DoneLine, WorkerFields and ParseDone. WorkerFields is given a line without
 * its closing newline, so the tests cut that off first. The other tests cover messages ParseDone
 * has to refuse, archive file names made from phones, and the outcomes that merit another call.
 */
#include "RowName.h"
#include "cli/sweep/RetryRule.h"
#include "cli/sweep/SweepCallWords.h"
#include "cli/sweep/WorkerLine.h"

#include <cstdint>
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
    // The newline ends a message, so one inside a field has to be written some other way: the
    // first newline found must also be the last character.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line a message";
    EXPECT_EQ(line.find('\r'), std::string::npos);
    // The number of fields has to survive as well as their text: a message of one empty field must
    // come back as one field, not as none.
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

struct DoneCase {
    const char* name;
    CallDone done;
};

class DoneLines : public testing::TestWithParam<DoneCase> {};

TEST_P(DoneLines, AreReadBackAsTheWorkerWroteThem) {
    const CallDone& sent = GetParam().done;
    const std::string line = DoneLine(sent);
    ASSERT_TRUE(line.ends_with('\n'));
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line a message";
    const auto fields = WorkerFields(std::string_view(line).substr(0, line.size() - 1));
    const auto read = ParseDone(fields);
    // The result is dereferenced below, so an empty one has to end the test here.
    ASSERT_TRUE(read.has_value()) << line;
    EXPECT_EQ(read->station, sent.station);
    // Fields are compared one by one, so a failure names the field; a field added to
    // SweepCallReport needs its own line here.
    const SweepCallReport& got = read->report;
    const SweepCallReport& want = sent.report;
    EXPECT_EQ(got.outcome, want.outcome);
    EXPECT_EQ(got.problem, want.problem);
    EXPECT_EQ(got.durationMs, want.durationMs);
    EXPECT_EQ(got.records, want.records);
    EXPECT_EQ(got.rejected, want.rejected);
    EXPECT_EQ(got.clock, want.clock);
    EXPECT_EQ(got.clear, want.clear);
    EXPECT_EQ(got.readEnd, want.readEnd);
    EXPECT_EQ(got.values, want.values);
}

// The three figures differ, 41234, 50 and 2, and so do the three words, so two fields swapped on
// the way would show. The rows vary just the problem and the values.
SweepCallReport Report(std::string problem, std::vector<std::string> values) {
    SweepCallReport report;
    report.outcome = std::string(OUTCOME_OK);
    report.problem = std::move(problem);
    report.durationMs = 41'234;
    report.records = 50;
    report.rejected = 2;
    report.clock = "set";
    report.clear = "cleared";
    report.readEnd = "full";
    report.values = std::move(values);
    return report;
}

INSTANTIATE_TEST_SUITE_P(WorkerLine, DoneLines,
                         testing::ValuesIn(std::vector<DoneCase>{
                             {"every field and the values",
                              {"3", Report("", {"17", "48.00", "1.50"})}},
                             {"no values", {"0", Report("", {})}},
                             {"a problem with a tab, line breaks and a backslash",
                              {"12", Report("cannot open \"a\tb\":\r\nno such file \\x\\", {"7"})}},
                             {"non ASCII text in a problem and a value",
                              {"1", Report("порт занят", {"Станция №1", "–"})}},
                             {"empty text fields between numbers",
                              {"5",
                               [] {
                                   // Sets just the outcome and the problem. The clock, clear and
                                   // read-end fields keep their defaults and must not shift their
                                   // neighbours when the line is split.
                                   SweepCallReport report;
                                   report.outcome = std::string(OUTCOME_NO_CONNECTION);
                                   report.problem = "BUSY";
                                   return report;
                               }()}},
                             {"the largest figures",
                              {"4",
                               [] {
                                   SweepCallReport report = Report("", {});
                                   // The duration is tried at the 64-bit limit and the counts at
                                   // the 32-bit one. One record more, 2147483648, is refused in
                                   // the NotDoneLines rows.
                                   report.durationMs = INT64_MAX;
                                   report.records = INT32_MAX;
                                   report.rejected = INT32_MAX;
                                   return report;
                               }()}},
                         }),
                         test::RowName{});

struct NotDoneCase {
    const char* name;
    std::vector<std::string> fields;
};

class NotDoneLines : public testing::TestWithParam<NotDoneCase> {};

TEST_P(NotDoneLines, AreNoCallsEnd) {
    EXPECT_FALSE(ParseDone(GetParam().fields).has_value());
}

// Each row is spoiled in one place. Ten fields come before the values, the message name included,
// so the short row's nine must fail; 1.5 must not pass as 1, and 2147483648 is INT32_MAX plus one.
INSTANTIATE_TEST_SUITE_P(
    WorkerLine, NotDoneLines,
    testing::ValuesIn(std::vector<NotDoneCase>{
        {"another message", {"record", "3", "ok", "", "1", "2", "3", "", "", ""}},
        {"a field short", {"done", "3", "ok", "", "1", "2", "3", "", ""}},
        {"a duration that is no number", {"done", "3", "ok", "", "1.5", "2", "3", "", "", ""}},
        {"a record count beyond its type",
         {"done", "3", "ok", "", "1", "2147483648", "3", "", "", ""}},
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

// Dots, slashes, backslashes and blanks are replaced one for one: the six characters of "../../"
// become six underscores, so the name keeps no separator and no step up. A leading plus stays. The
// star follows STAR_IN_FILE_NAMES, as Windows forbids it in file names.
INSTANTIATE_TEST_SUITE_P(SweepCall, ArchiveFileNames,
                         testing::ValuesIn(std::vector<FileNameCase>{
                             {"a phone", "0501234567", "0501234567.txt"},
                             {"an international phone", "+380501234567", "+380501234567.txt"},
                             {"a service code", "*101#",
                              STAR_IN_FILE_NAMES ? "*101#.txt" : "_101#.txt"},
                             {"a path up and out", "../../etc/passwd", "______etc_passwd.txt"},
                             {"the folder above", "..", "__.txt"},
                             {"a blank and a backslash", "05 01\\2", "05_01_2.txt"},
                         }),
                         test::RowName{});

TEST(SweepCall, OnlyABusyDialOrABrokenCallIsWorthAnotherCall) {
    // Outcomes are listed by name, so a new one is covered only once it is added to this list or
    // the next.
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
