/*
 * Checks how the words of a report command become a period, a band of potentials and output
 * choices, and which usage errors stop them. Good command lines go through ParseCommandLine and
 * its invocation then through ParseReportOptions, in that order. Bad ones are caught in the first
 * step, so the error table calls nothing else.
 */
#include "cli/common/ReportOptions.h"

#include "RowName.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz::cli {
namespace {

using namespace std::chrono;
using Args = std::vector<std::string>;

TEST(ReportOptions, DatesMakeThePeriodFromMidnightToMidnightAfterTheLastDay) {
    const auto parsed = ParseCommandLine({"report", "--file", "TextRes.txt", "--from", "01.03.2025",
                                          "--to=2025-03-31", "--band", "0,85..1,2", "--pdf",
                                          "r.pdf", "--csv-locale", "ru"});
    ASSERT_EQ(parsed.error, "");
    // std::get throws if ParseReportOptions returned its other alternative, so a refusal fails the
    // test here.
    const auto options = std::get<ReportOptions>(ParseReportOptions(parsed.invocation));
    EXPECT_EQ(options.file, "TextRes.txt");
    EXPECT_EQ(options.request.from, analysis::TimeOf(local_days{2025y / March / 1}));
    // The end is exclusive: --to 31 March becomes midnight of 1 April, which keeps the whole last
    // day in the period.
    EXPECT_EQ(options.request.to, analysis::TimeOf(local_days{2025y / April / 1}));
    // Volts become whole hundredths, with a comma or a dot: 0,85 gives 85 and 1,2 gives 120.
    EXPECT_EQ(options.request.band, (analysis::Band{85, 120, "заданный"}));
    EXPECT_EQ(options.csvLocale, report::CsvLocale::Russian);
    EXPECT_FALSE(options.readDate);
}

TEST(ReportOptions, DefaultsAndPresets) {
    const auto plain = ParseCommandLine({"report", "--file", "a", "--csv-dir", "out"});
    const auto options = std::get<ReportOptions>(ParseReportOptions(plain.invocation));
    EXPECT_EQ(options.request.band, analysis::DefaultBand());
    // Ends that were not given stay empty rather than taking a default date, so the request can
    // tell them from real limits.
    EXPECT_FALSE(options.request.from);
    EXPECT_FALSE(options.request.to);
    EXPECT_EQ(options.csvLocale, report::CsvLocale::Plain);
    const auto preset =
        ParseCommandLine({"report", "--file", "a", "--preset", "polarization", "--html", "r"});
    EXPECT_EQ(std::get<ReportOptions>(ParseReportOptions(preset.invocation)).request.band.name,
              "поляризационный");
}

struct UsageError {
    const char* name;
    Args args;
    std::string error;
};

class ReportUsageErrors : public testing::TestWithParam<UsageError> {};

TEST_P(ReportUsageErrors, SayWhatIsWrong) {
    // The whole text is compared, so rewording a message means changing its row.
    EXPECT_EQ(ParseCommandLine(GetParam().args).error, GetParam().error);
}

// Apart from the fault it names, a row is meant to be complete, with a source and an output, so
// that an earlier check does not answer first. Options given twice over, such as --preset with
// --band, are refused rather than ranked.
INSTANTIATE_TEST_SUITE_P(
    ReportOptions, ReportUsageErrors,
    testing::ValuesIn(std::vector<UsageError>{
        {"no source", {"report", "--pdf", "r.pdf"}, "report needs either --file or --phone"},
        {"both file and phone",
         {"--phone", "1", "report", "--file", "a", "--pdf", "r"},
         "report needs either --file or --phone"},
        {"no output",
         {"report", "--file", "a"},
         "report needs at least one of --pdf, --html and --csv-dir"},
        {"a day that does not exist",
         {"report", "--file", "a", "--pdf", "r", "--from", "31.02.2025"},
         "--from needs a date (2025-03-10 or 10.03.2025), not \"31.02.2025\""},
        {"a day without leading zeros",
         {"report", "--file", "a", "--pdf", "r", "--to", "2025-3-1"},
         "--to needs a date (2025-03-10 or 10.03.2025), not \"2025-3-1\""},
        {"from after to",
         {"report", "--file", "a", "--pdf", "r", "--from", "2025-03-02", "--to", "2025-03-01"},
         "--from is after --to"},
        {"preset and band together",
         {"report", "--file", "a", "--pdf", "r", "--preset", "ohmic", "--band", "1..2"},
         "--preset and --band cannot go together"},
        {"unknown preset",
         {"report", "--file", "a", "--pdf", "r", "--preset", "strict"},
         "--preset needs ohmic or polarization, not \"strict\""},
        {"band upside down",
         {"report", "--file", "a", "--pdf", "r", "--band", "2..1"},
         "--band needs LO..HI in volts (0.85..1.15), not \"2..1\""},
        {"unknown CSV locale",
         {"report", "--file", "a", "--pdf", "r", "--csv-locale", "de"},
         "--csv-locale needs ru or en, not \"de\""},
        {"read date in words",
         {"report", "--file", "a", "--pdf", "r", "--read-date", "yesterday"},
         "--read-date needs a date (2025-03-10 or 10.03.2025), not \"yesterday\""},
        {"an option of another command",
         {"report", "--file", "a", "--pdf", "r", "--out", "x"},
         "unknown option --out for report"},
    }),
    test::RowName{});

TEST(ReportOptions, ADayOfTheSamePeriodIsOneDay) {
    const auto parsed = ParseCommandLine(
        {"report", "--file", "a", "--pdf", "r", "--from", "2024-02-29", "--to", "29.02.2024"});
    ASSERT_EQ(parsed.error, "");
    const auto options = std::get<ReportOptions>(ParseReportOptions(parsed.invocation));
    // The leap day, written once in each date form, runs from midnight to the midnight of 1 March:
    // exactly one day, not zero.
    EXPECT_EQ(*options.request.to - *options.request.from, analysis::SECONDS_PER_DAY);
}

} // namespace
} // namespace skz::cli
