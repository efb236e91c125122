/*
 * Checks which time marks are chosen for a span and a largest number of marks, and how they are
 * labelled. Dates are turned into plot positions, passed to TimeTicksFor, and the ticks are
 * reduced to label and major flag for comparison with a written list. Separate tests cover steps
 * from seconds to years, the alignment of weeks and the limit on the count.
 */
#include "graphic/TimeTicks.h"

#include "graphic/ArchiveSeries.h"

#include <chrono>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace skz::graphic {
namespace {

using namespace std::chrono;

double At(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
    return PlotX(local_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s});
}

// A tick without its position. The equality lets whole lists be compared, and PrintTo makes a
// failed comparison readable, with an exclamation mark after a major tick.
struct Labelled {
    QString label;
    bool major;
    friend bool operator==(const Labelled&, const Labelled&) = default;
    friend void PrintTo(const Labelled& labelled, std::ostream* out) {
        *out << labelled.label.toStdString() << (labelled.major ? "!" : "");
    }
};

std::vector<Labelled> Labels(double from, double to, int largest) {
    std::vector<Labelled> labels;
    for (const TimeTick& tick : TimeTicksFor(from, to, largest)) {
        labels.push_back({tick.label, tick.major});
    }
    return labels;
}

TEST(TimeTicksFor, WholeStepsWithTheDayAtMidnight) {
    // The span is 8.5 hours and hourly marks make nine, within the ten allowed. The mark at the
    // very end, 04:00, is included, and midnight shows the date instead of the time.
    EXPECT_EQ(Labels(At(2025, 12, 31, 19, 30), At(2026, 1, 1, 4), 10),
              (std::vector<Labelled>{{"20:00", false},
                                     {"21:00", false},
                                     {"22:00", false},
                                     {"23:00", false},
                                     {"01.01", true},
                                     {"01:00", false},
                                     {"02:00", false},
                                     {"03:00", false},
                                     {"04:00", false}}));
    // With three allowed, two-hour steps would need five marks, so the step becomes three hours,
    // counted from midnight and not from the start of the span.
    EXPECT_EQ(Labels(At(2025, 12, 31, 19, 30), At(2026, 1, 1, 4), 3),
              (std::vector<Labelled>{{"21:00", false}, {"01.01", true}, {"03:00", false}}));
    EXPECT_EQ(Labels(At(2025, 3, 1, 10, 0, 1), At(2025, 3, 1, 10, 0, 29), 6),
              (std::vector<Labelled>{{"10:00:05", false},
                                     {"10:00:10", false},
                                     {"10:00:15", false},
                                     {"10:00:20", false},
                                     {"10:00:25", false}}));
    // With steps of a day the major mark is the first of the month, no longer each midnight.
    EXPECT_EQ(Labels(At(2025, 1, 29, 12), At(2025, 2, 3), 5),
              (std::vector<Labelled>{{"30.01", false},
                                     {"31.01", false},
                                     {"01.02", true},
                                     {"02.02", false},
                                     {"03.02", false}}));
}

TEST(TimeTicksFor, WeeksStartOnMondayMonthsAndYearsOnTheFirst) {
    const auto weeks = TimeTicksFor(At(2025, 11, 1), At(2025, 12, 31), 10);
    // The Mondays are 3, 10, 17 and 24 November and 1, 8, 15, 22 and 29 December. The size is
    // asserted because front() below needs a tick.
    ASSERT_EQ(weeks.size(), 9u);
    for (const TimeTick& tick : weeks) {
        const weekday day{floor<days>(TimeOfPlotX(tick.x))};
        EXPECT_EQ(day, Monday) << tick.label.toStdString();
    }
    EXPECT_EQ(weeks.front().label, "03.11");

    // Whole months only: November has begun before the span does, so the first mark is December.
    // January is major as the start of a year.
    EXPECT_EQ(Labels(At(2024, 11, 15), At(2025, 4, 20), 10),
              (std::vector<Labelled>{{"12.2024", false},
                                     {"01.2025", true},
                                     {"02.2025", false},
                                     {"03.2025", false},
                                     {"04.2025", false}}));
    // Yearly marks from 2020 to 2025 would make six, so the step is two years, falling on even
    // ones.
    EXPECT_EQ(Labels(At(2019, 6, 1), At(2025, 6, 1), 4),
              (std::vector<Labelled>{{"2020", true}, {"2022", true}, {"2024", true}}));
}

TEST(TimeTicksFor, NeverMoreThanAsked) {
    // Spans in milliseconds, from nine seconds to more than six years, so that the limit is tried
    // with very different steps.
    for (const double span : {9e3, 4e4, 1e6, 3.6e6, 5e7, 8.64e7, 6e8, 3e9, 4e10, 2e11}) {
        for (const int largest : {1, 2, 5, 12}) {
            const auto ticks =
                TimeTicksFor(At(2025, 5, 5, 5, 5, 5), At(2025, 5, 5, 5, 5, 5) + span, largest);
            EXPECT_LE(ticks.size(), static_cast<std::size_t>(largest)) << span << " " << largest;
        }
    }
    // A span of no length gives no ticks.
    EXPECT_TRUE(TimeTicksFor(5, 5, 10).empty());
}

} // namespace
} // namespace skz::graphic
