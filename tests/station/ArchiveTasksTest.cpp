// The archive read's own station tasks: the archiving period read and written on the
// ask-each-failure rule and noted on the call, and the one decision whether the station's
// archive may be cleared after a read.

#include "RowName.h"
#include "station/archive/ArchiveClear.h"
#include "station/archive/ArchivePeriod.h"
#include "support/LineAnswerer.h"
#include "support/MemoryLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz::test {
namespace {

// The frames are Modbus ASCII, and their last two digits make the sum of the bytes zero. Here
// 0A+03+00+29+00+01 is 37 hex, so the check is C9; a changed byte needs a new check.
const std::string READ_PERIOD = ":0A0300290001C9\r\n";
// The two data bytes 0258 hex are the 600 the test expects.
const std::string PERIOD_600 = ":0A0302025897\r\n";
// Serves as both question and answer, since a Modbus station confirms a single register write by
// echoing it. 0E10 hex is 3600.
const std::string WRITE_PERIOD_3600 = ":0A0600290E10A9\r\n";
// 83 is function 03 with its top bit set, which marks an exception answer; 02 is the exception
// code.
const std::string READ_EXCEPTION_2 = ":0A830271\r\n";

// Answers each question from a list and counts them.
struct ScriptedAsk {
    std::vector<bool> answers;
    std::size_t asked = 0;

    // The rule holds a pointer to this object, which must therefore outlive it. Once the list is
    // used up the answer is no and the count stays, so a surplus question ends the retries instead
    // of reading past the end.
    AskRepeat Rule() {
        return [this] { return asked < answers.size() && answers[asked++]; };
    }
};

TEST(ArchivePeriod, AFailedReadAsksAndTheReadPeriodIsNotedOnTheCall) {
    MemoryPort port;
    port.Open();
    // Silence first, then the period.
    LineAnswerer station(port.line(), {"", PERIOD_600});
    ScriptedAsk ask{{true}};
    EXPECT_EQ(ReadArchivePeriod(port.session(), ask.Rule()), 600);
    EXPECT_EQ(ask.asked, 1U);
    // The same question on the line twice shows that the yes led to a full second attempt.
    EXPECT_EQ(station.Lines(), (std::vector<std::string>{READ_PERIOD, READ_PERIOD}));
    EXPECT_EQ(port.session().PeriodOfCall(), 600);
}

TEST(ArchivePeriod, AnExceptionAnswerAskedNoMoreLeavesThePeriodUnknown) {
    MemoryPort port;
    port.Open();
    LineAnswerer station(port.line(), {READ_EXCEPTION_2});
    ScriptedAsk ask{{false}};
    EXPECT_EQ(ReadArchivePeriod(port.session(), ask.Rule()), std::nullopt);
    EXPECT_EQ(ask.asked, 1U) << "one attempt, then the answer no";
    EXPECT_EQ(station.Lines().size(), 1U);
    EXPECT_EQ(port.session().PeriodOfCall(), std::nullopt);
}

TEST(ArchivePeriod, AWrittenPeriodIsNotedOnlyWhenTheStationTookIt) {
    MemoryPort port;
    port.Open();
    LineAnswerer station(port.line(), {"", WRITE_PERIOD_3600});
    // The empty first answer of the station is silence, so this attempt fails, and the no ends it
    // with nothing noted.
    ScriptedAsk refuse{{false}};
    EXPECT_FALSE(WriteArchivePeriod(port.session(), 3600, refuse.Rule()));
    EXPECT_EQ(port.session().PeriodOfCall(), std::nullopt);
    // With an empty list a question would be answered no, so the write has to succeed on its first
    // attempt.
    ScriptedAsk none;
    EXPECT_TRUE(WriteArchivePeriod(port.session(), 3600, none.Rule()));
    EXPECT_EQ(station.Lines(), (std::vector<std::string>{WRITE_PERIOD_3600, WRITE_PERIOD_3600}));
    EXPECT_EQ(port.session().PeriodOfCall(), 3600);
}

struct ClearRow {
    const char* name;
    ArchReadEnd end;
    std::int32_t rejected;
    bool stopAsked;
    // The history's judgement; kept < 0: the read is kept in no history.
    int kept;
    std::int32_t notStored;
    ClearRefusal refusal;
    // The count that goes with the refusal: the rejected records or those not stored, and 0 for
    // the other refusals, as in history_not_kept, where 40 were not stored.
    std::int32_t records;
};

struct ClearAfterRead : testing::TestWithParam<ClearRow> {};

TEST_P(ClearAfterRead, IsAllowedOnlyAfterTheStationsOwnEndWithEveryRecordKept) {
    const ClearRow& row = GetParam();
    ArchReadSummary summary;
    summary.end = row.end;
    summary.records = 40;
    summary.rejected = row.rejected;
    store::ReadTakenIn history;
    history.kept = row.kept > 0;
    history.notStored = row.notStored;
    // The row's kept has three cases: -1 passes no history at all, 0 a history that did not keep
    // the read, 1 one that did.
    const ClearDecision decision =
        DecideArchiveClear(summary, row.stopAsked, row.kept < 0 ? nullptr : &history);
    EXPECT_EQ(decision.refusal, row.refusal);
    EXPECT_EQ(decision.records, row.records);
    EXPECT_EQ(decision.MayClear(), row.refusal == ClearRefusal::None);
}

// Rows with two grounds for refusal fix which one is reported. In rejected_before_history 2
// records are rejected and 40 not stored, and the answer is RecordsRejected with 2; in
// history_not_kept the lost read comes before its count of 40.
INSTANTIATE_TEST_SUITE_P(
    Reads, ClearAfterRead,
    testing::ValuesIn(std::vector<ClearRow>{
        {"complete_in_no_history", ArchReadEnd::ArchiveEnded, 0, false, -1, 0, ClearRefusal::None,
         0},
        {"complete_all_stored", ArchReadEnd::ArchiveEnded, 0, false, 1, 0, ClearRefusal::None, 0},
        {"stop_asked_after_a_complete_read", ArchReadEnd::ArchiveEnded, 0, true, 1, 0,
         ClearRefusal::StopAsked, 0},
        {"cancelled", ArchReadEnd::Cancelled, 0, false, 1, 0, ClearRefusal::ReadStopped, 0},
        {"file_failed", ArchReadEnd::FileFailed, 0, false, 1, 0, ClearRefusal::FileFailed, 0},
        {"silence", ArchReadEnd::SilenceEnded, 0, false, 1, 0, ClearRefusal::SilenceEnded, 0},
        {"running", ArchReadEnd::Running, 0, false, 1, 0, ClearRefusal::NotEnded, 0},
        {"rejected_before_history", ArchReadEnd::ArchiveEnded, 2, false, 0, 40,
         ClearRefusal::RecordsRejected, 2},
        {"history_not_kept", ArchReadEnd::ArchiveEnded, 0, false, 0, 40,
         ClearRefusal::HistoryNotKept, 0},
        {"three_not_stored", ArchReadEnd::ArchiveEnded, 0, false, 1, 3, ClearRefusal::NotAllStored,
         3},
    }),
    RowName{});

} // namespace
} // namespace skz::test
