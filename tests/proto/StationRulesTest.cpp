// The station's rules that the windows and skzctl share, without a window: the repeat rules
// with a scripted question, the writes that belong together, the alarm phones' registers
// and the archiving-period table.

#include "RepeatRows.h"
#include "RowName.h"
#include "proto/station/LiveRules.h"
#include "proto/station/RegisterMap.h"
#include "proto/station/RepeatRules.h"
#include "proto/station/SettingsRules.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

using test::RepeatRow;

// Runs one repeat rule against a scripted row and counts how often it sends the request and how
// often it asks. The lookups use at(), so a rule that goes on longer than the script throws and
// fails the test instead of reading past the end or looping for ever.
template <typename Rule> void Check(const RepeatRow& row, const Rule& rule) {
    std::size_t attempts = 0;
    std::size_t questions = 0;
    // The row is const and shared with the test framework, so the answers are consumed from a
    // copy.
    auto answers = row.answers;
    const std::int32_t result = rule([&] { return row.results.at(attempts++); },
                                     [&] {
                                         ++questions;
                                         // The answer is read before it is popped; at(0) on an
                                         // empty deque throws, where front() would be undefined.
                                         const bool yes = answers.at(0);
                                         answers.pop_front();
                                         return yes;
                                     });
    // The counts matter as much as the result: a rule could return the right value after one
    // request or one question too many.
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(attempts, row.attempts);
    EXPECT_EQ(questions, row.questions);
}

class AfterThreeFailures : public testing::TestWithParam<RepeatRow> {};

// The rule gets both the request and the question as callables, so the same rows can drive it
// without a station or a dialog.
TEST_P(AfterThreeFailures, TheQuestionIsACallback) {
    Check(GetParam(), [](const StationRequest& request, const AskRepeat& repeat) {
        return RepeatAfterThreeFailures(request, repeat);
    });
}

INSTANTIATE_TEST_SUITE_P(Attempts, AfterThreeFailures,
                         testing::ValuesIn(test::AfterThreeFailuresRows()), test::RowName{});

class AskingEachFailure : public testing::TestWithParam<RepeatRow> {};

TEST_P(AskingEachFailure, TheQuestionIsACallback) {
    Check(GetParam(), [](const StationRequest& request, const AskRepeat& repeat) {
        return RepeatAskingEachFailure(request, repeat);
    });
}

INSTANTIATE_TEST_SUITE_P(Attempts, AskingEachFailure,
                         testing::ValuesIn(test::AskingEachFailureRows()), test::RowName{});

// The same rule as in AskingEachFailure, but with the third argument given. Leaving it out selects
// the default behaviour that the rows above cover, so a changed default shows up there and not
// here.
TEST(StationRepeatRules, ARejectedAnswerCanEndTheRequest) {
    Check(test::RejectedEndsRow(), [](const StationRequest& request, const AskRepeat& repeat) {
        return RepeatAskingEachFailure(request, repeat, OnRejected::End);
    });
}

// Results follow the station's convention: 1 accepted, 0 rejected, -1 unanswered. The attempt is
// the single result that WriteTogether makes of the three.
struct WriteRow {
    const char* name;
    std::vector<std::int32_t> results; // of the writes, in order
    std::int32_t attempt;
};

class PhoneWritesTogether : public testing::TestWithParam<WriteRow> {};

TEST_P(PhoneWritesTogether, EveryWriteGoesOutAndTheAttemptNeedsAllAccepted) {
    const auto& row = GetParam();
    // Phone 2 starts at register 46, and its three words go to 46, 47 and 48 in that order.
    const auto phone = PhoneWrites(AlarmPhoneRegister(2), {0x3801, 0x2345, 0x6789});
    std::vector<RegisterWrite> sent;
    const auto result = WriteTogether(phone, [&](std::int32_t reg, std::int32_t value) {
        // The write is recorded before its result is looked up, so size() - 1 is the index of the
        // current write: 0 for the first, 2 for the third.
        sent.push_back({reg, value});
        return row.results.at(sent.size() - 1);
    });
    EXPECT_EQ(result, row.attempt);
    // An assertion and not an expectation, because sent[2] below must exist.
    ASSERT_EQ(sent.size(), 3U) << "a failed write never holds back the ones after it";
    EXPECT_EQ(sent[0].reg, 46);
    EXPECT_EQ(sent[0].value, 0x3801);
    EXPECT_EQ(sent[2].reg, 48);
    EXPECT_EQ(sent[2].value, 0x6789);
}

// In these rows the attempt equals the lowest of the three results: 1, 0, 1 gives 0, and 0, -1, 1
// gives -1. An unanswered write therefore outranks a rejected one wherever it stands in the order.
INSTANTIATE_TEST_SUITE_P(Results, PhoneWritesTogether,
                         testing::ValuesIn(std::vector<WriteRow>{
                             {"all accepted", {1, 1, 1}, 1},
                             {"the second rejected", {1, 0, 1}, 0},
                             {"the first unanswered", {-1, 1, 1}, -1},
                             {"one rejected, one unanswered", {0, -1, 1}, -1},
                         }),
                         test::RowName{});

// A phone takes three registers, so phone k starts at 43 + 3 * (k - 1), and phone 5 at 55. The
// counter is split into 16-bit words: 70000 = 1 * 65536 + 4464, so 4464 goes to register 33 and 1
// to register 34.
TEST(StationSettingsWrites, AlarmPhonesInTheWindowsOrderAndTheCounterLowFirst) {
    const std::int32_t expected[] = {43, 46, 49, 52, 55};
    for (int k = 1; k <= ALARM_PHONES; ++k) {
        EXPECT_EQ(AlarmPhoneRegister(k), expected[k - 1]) << "phone " << k;
    }
    const auto counter = CounterWrites(70000);
    ASSERT_EQ(counter.size(), 2U);
    EXPECT_EQ(counter[0].reg, 33);
    EXPECT_EQ(counter[0].value, 4464);
    EXPECT_EQ(counter[1].reg, 34);
    EXPECT_EQ(counter[1].value, 1);
}

class PeriodInTheList : public testing::TestWithParam<std::size_t> {};

// Checks both directions from one place, so the list and the two lookups cannot drift apart when a
// period is added or moved.
TEST_P(PeriodInTheList, AndItsPlaceInTheListGoBothWays) {
    const std::size_t place = GetParam();
    EXPECT_EQ(PeriodListIndex(ARCHIVE_PERIODS[place]), static_cast<int>(place));
    EXPECT_EQ(ChosenPeriod(static_cast<int>(place), std::nullopt), ARCHIVE_PERIODS[place]);
}

// The end of Range is exclusive, so the places run from 0 to size() - 1 and a longer list is
// covered without a change here.
INSTANTIATE_TEST_SUITE_P(Periods, PeriodInTheList,
                         testing::Range<std::size_t>(0, ARCHIVE_PERIODS.size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             // The seconds make the test name, and test names must be unique, so a
                             // period standing twice in the list would be refused by GoogleTest.
                             return std::to_string(ARCHIVE_PERIODS[info.param]) + "_s";
                         });

// Place -1 stands for no choice in the list: the shown period is then taken if there is one,
// otherwise PERIOD_NOT_A_NUMBER. Place 7 lies past the end and has to give the same marker instead
// of an out-of-range read.
TEST(ArchivingPeriods, FallbacksForAPeriodOrAPlaceOutsideTheList) {
    EXPECT_EQ(ChosenPeriod(-1, 120), 120) << "a period outside the list is written as shown";
    EXPECT_EQ(ChosenPeriod(-1, std::nullopt), PERIOD_NOT_A_NUMBER);
    EXPECT_EQ(ChosenPeriod(7, std::nullopt), PERIOD_NOT_A_NUMBER);
    EXPECT_EQ(PERIOD_NOT_READ, 3600);
}

struct OutsidePeriod {
    const char* name;
    std::int32_t seconds;
};

class PeriodOutsideTheList : public testing::TestWithParam<OutsidePeriod> {};

// A missing index is nullopt, not -1, so a caller has to turn it into the "no choice" place itself
// before calling ChosenPeriod.
TEST_P(PeriodOutsideTheList, HasNoIndex) {
    EXPECT_EQ(PeriodListIndex(GetParam().seconds), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Periods, PeriodOutsideTheList,
                         testing::Values(OutsidePeriod{"zero", 0}, OutsidePeriod{"2 s", 2},
                                         OutsidePeriod{"120 s", 120}, OutsidePeriod{"3601 s", 3601},
                                         OutsidePeriod{"minus 1 s", -1}),
                         test::RowName{});

// One tick of the poll: what the two block reads return, and what must follow from it. The log is
// the module's text followed directly by the power block's text, which is why two blanks meet in
// the middle.
struct PollRow {
    const char* name;
    std::int32_t moduleResult;
    std::int32_t powerResult;
    std::int32_t mains; // register 31, hundredths of a volt
    std::int32_t door;  // register 35
    std::string_view log;
    bool mainsLow;
    bool doorOpen;
};

class LivePollTick : public testing::TestWithParam<PollRow> {};

TEST_P(LivePollTick, TwoBlockReadsAndWhatEachOutcomeMeans) {
    const auto& row = GetParam();
    std::vector<std::int32_t> asked;
    // The fake fills the values whatever result it returns. Failed rows thus carry plausible
    // numbers, and the test shows that these are not used.
    const BlockRead read = [&](std::int32_t reg, std::span<std::int32_t> values) {
        asked.push_back(reg);
        EXPECT_EQ(values.size(), 5U);
        const bool module = reg == 1;
        // Index 0 is the first register of the block and index 4 the fifth: 1 and 5 for the
        // module, 31 and 35 for the power block.
        values[0] = module ? 0xF130 : row.mains;
        values[4] = module ? 0 : row.door;
        return module ? row.moduleResult : row.powerResult;
    };
    const ModuleBlock module = ReadModuleBlock(read);
    const PowerBlock power = ReadPowerBlock(read);
    // Exactly two reads, the module's first. A rejected or unanswered module read must not
    // suppress the power read.
    EXPECT_EQ(asked, (std::vector<std::int32_t>{1, 31}));
    EXPECT_EQ(std::string(module.Log()) + std::string(power.Log()), row.log);
    EXPECT_EQ(module.values.has_value(), row.moduleResult > 0);
    EXPECT_EQ(power.MainsLow(), row.mainsLow);
    EXPECT_EQ(power.DoorOpen(), row.doorOpen);
}

// The mains limit is inclusive: 10000 hundredths, 100 V, is low and 10001 is not. A door value
// other than 0 counts as open, as 1 and 2 show. In the unanswered row mains 0 and door 1 would
// raise both alarms if the values were believed, yet neither may show.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, LivePollTick,
    testing::ValuesIn(std::vector<PollRow>{
        {"both read", 1, 1, 22000, 0, " Online OK  Power OK ", false, false},
        {"mains at 100 V is low", 1, 1, 10000, 0, " Online OK  Power OK ", true, false},
        {"mains just above", 1, 1, 10001, 0, " Online OK  Power OK ", false, false},
        {"door value 2 is open", 1, 1, 22000, 2, " Online OK  Power OK ", false, true},
        {"module rejected, power still read", 0, 1, 22000, 1, " Problem  Power OK ", false, true},
        {"power unanswered", 1, -1, 0, 1, " Online OK  Power Error ", false, false},
    }),
    test::RowName{});

// Both arguments have to fit. 0xE00C fails although the mode is the potential one, and the F110
// and F120 words fail with modes 1 and 2.
TEST(ReferenceElectrode, TheModeGate) {
    EXPECT_TRUE(ElectrodeCheckApplies(0xF130, POTENTIAL_MODE));
    EXPECT_FALSE(ElectrodeCheckApplies(0xE00C, POTENTIAL_MODE)) << "the station lost its link";
    EXPECT_FALSE(ElectrodeCheckApplies(0xF110, 1));
    EXPECT_FALSE(ElectrodeCheckApplies(0xF120, 2));
}

// An empty input is a value that is not a number. An empty verdict means that none could be
// reached, which differs from false, where the electrode is not at fault.
struct ElectrodeRow {
    const char* name;
    std::optional<double> voltage, current, potential;
    std::optional<bool> failed;
    std::size_t looked; // values looked at
};

class ReferenceElectrodeAlarm : public testing::TestWithParam<ElectrodeRow> {};

// The rule pulls its inputs through a callback, so counting the calls shows where it stops. The
// order is voltage, current, potential, and later values are not fetched once an earlier one has
// decided.
TEST_P(ReferenceElectrodeAlarm, TheAlarmTable) {
    const auto& row = GetParam();
    std::size_t looked = 0;
    const auto failed = ReferenceElectrodeFailed([&](ElectrodeInput input) {
        ++looked;
        switch (input) {
        case ElectrodeInput::Voltage:
            return row.voltage;
        case ElectrodeInput::Current:
            return row.current;
        // Leaves the switch for the return below it, so the lambda ends in a return on every path,
        // with no default case that would hide a newly added input from the compiler's warnings.
        case ElectrodeInput::Potential:
            break;
        }
        return row.potential;
    });
    EXPECT_EQ(failed, row.failed);
    EXPECT_EQ(looked, row.looked);
}

// With 48 and 1.5 present the potential decides: 0 is a failure, -1.2 is not. Voltage 0 gives
// false after one look even though the other two are empty, and current 0 does so after two. An
// empty value reached before a decision gives no verdict, after one look for the voltage and three
// for the potential.
INSTANTIATE_TEST_SUITE_P(
    Values, ReferenceElectrodeAlarm,
    testing::ValuesIn(std::vector<ElectrodeRow>{
        {"driven, no potential", 48, 1.5, 0, true, 3},
        {"driven, a potential", 48, 1.5, -1.2, false, 3},
        {"no voltage rules it out at once", 0, std::nullopt, std::nullopt, false, 1},
        {"no current rules it out", 48, 0, std::nullopt, false, 2},
        {"a voltage that is not a number stops", std::nullopt, 1.5, 0, std::nullopt, 1},
        {"a potential that is not a number stops", 48, 1.5, std::nullopt, std::nullopt, 3},
    }),
    test::RowName{});

} // namespace
} // namespace skz
