/*
 * Turns the judged fleet lines into text: a table of fixed columns for the console, a CSV with a
 * row per station and a CSV with a row per outage. The table goes through Cells, which makes the
 * texts of a row, and Fit, which cuts and pads them to the widths in COLUMNS; these must agree in
 * number and order. The CSVs take their values straight from the lines, with raw seconds and a
 * decimal point, while the table rounds and uses the caller's decimal separator. Nothing is kept
 * between calls, and writing the returned text is left to the caller.
 */
#include "cli/commands/FleetOutputs.h"

#include "cli/common/OutputForms.h"
#include "proto/archive/ArchiveYears.h"
#include "proto/text/Decimal.h"
#include "proto/text/Utf8Bytes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace skz::cli {

namespace {

using analysis::fleet::FleetLine;
using analysis::fleet::FleetOutage;

constexpr double SECONDS_PER_HOUR = 3600.0;
constexpr std::size_t STATION_WIDTH = 18;
// Stands across the five columns from "cover" to "down h" when a station has no records; its 22
// characters must fit into the 33 that FleetTable gives it, or Fit cuts it.
constexpr std::string_view NO_RECORDS = "no records in the span";

// The width is in characters, without the blank that FleetTable puts after the column.
struct Column {
    std::string_view title;
    std::size_t width;
};

// Station, profile, coverage, in band, days over the daily limit, outages, downtime, days
// since the last read, calls answered/made; the rules broken fill the rest.
constexpr Column COLUMNS[] = {{"station", STATION_WIDTH},
                              {"profile", 10},
                              {"cover", 6},
                              {"in band", 7},
                              {"days>", 5},
                              {"outs", 4},
                              {"down h", 7},
                              {"read", 5},
                              {"calls", 7}};

// The separator is added once the text is no longer empty, so none leads or trails: "a" and "b"
// with "," give "a,b", and no words give an empty text.
std::string Joined(const std::vector<std::string>& words, std::string_view between) {
    std::string text;
    for (const auto& word : words) {
        text += (text.empty() ? "" : std::string(between)) + word;
    }
    return text;
}

// The count of characters of UTF-8 text.
std::size_t Width(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        // The step is at least one byte, so the loop still ends if a byte yields a length of 0.
        at += std::max<std::size_t>(1, Utf8CharacterLength(text.substr(at)));
    }
    return characters;
}

// The text cut to `width` characters (whole ones), padded with blanks on the left or right.
std::string Fit(std::string_view text, std::size_t width, bool right) {
    // Walks whole characters until the width is reached, so a multi-byte letter is not split. A
    // longer text loses its tail without any mark.
    std::size_t at = 0;
    std::size_t characters = 0;
    while (at < text.size() && characters < width) {
        at += std::max<std::size_t>(1, Utf8CharacterLength(text.substr(at)));
        ++characters;
    }
    // A sequence broken off at the end of the text can carry `at` beyond it, hence the bound.
    const std::string cut(text.substr(0, std::min(at, text.size())));
    // The subtraction is unsigned, so Width must count as the loop above does; a larger count
    // would wrap to an enormous pad. "97.5%" in width 6 has five characters and gets one blank.
    const std::string pad(width - Width(cut), ' ');
    return right ? pad + cut : cut + pad;
}

// Expects a finite value and a C locale that prints '.', because replace throws when find meets no
// point. The separator may be longer than one byte: 1.5 with "," gives "1,5".
std::string OneDecimal(double value, std::string_view separator) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string written(text);
    written.replace(written.find('.'), 1, separator);
    return written;
}

// A missing percentage shows as "-", which keeps it apart from a measured 0.0%. The widest usual
// value, "100.0%", just fills the coverage column.
std::string Percent(const std::optional<double>& percent, std::string_view separator) {
    return percent ? OneDecimal(*percent, separator) + "%" : "-";
}

// 5400 seconds become 1.5 hours. The division is done in floating point, since whole numbers would
// drop the fraction.
std::string Hours(std::int64_t seconds, std::string_view separator) {
    return OneDecimal(static_cast<double>(seconds) / SECONDS_PER_HOUR, separator);
}

// An absent value leaves the CSV field empty, so a reader does not take it for 0.
std::string Optional(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : std::string();
}

// 2026-01-02T00:00:00Z
std::string UtcTime(std::int64_t seconds) {
    // The UTC seconds are labelled local time because IsoDateTime takes that type. No zone is
    // applied, so the digits remain UTC and the added Z is right: 0 gives 1970-01-01T00:00:00Z.
    return IsoDateTime(std::chrono::local_seconds{std::chrono::seconds{seconds}}) + "Z";
}

// Local time without a zone mark, unlike UtcTime; the CSV's span and outage times use this form,
// its last read the other.
std::string WallClock(analysis::Time time) {
    return IsoDateTime(analysis::LocalTimeOf(time));
}

// Year 2026 and quarter 1 give "2026-Q1".
std::string QuarterName(int year, int quarter) {
    return std::to_string(year) + "-Q" + std::to_string(quarter);
}

// Returns nine cells for a station with records, one per column. Without records there are five,
// as a single text replaces the five measured figures. FleetTable steps through them on that
// footing, so a cell added here needs its column there as well.
std::vector<std::string> Cells(const FleetLine& line, std::string_view separator) {
    const std::string station = line.name.empty() ? line.phone : line.phone + " " + line.name;
    std::vector<std::string> cells = {station, line.profile};
    if (line.noRecords) {
        cells.emplace_back(NO_RECORDS);
    } else {
        cells.push_back(Percent(line.CoveragePercent(), separator));
        cells.push_back(Percent(line.InBandPercent(), separator));
        cells.push_back(std::to_string(line.outOfBandDays));
        cells.push_back(std::to_string(line.outages.size()));
        cells.push_back(Hours(line.outageTime, separator));
    }
    // The last read and the calls are filled in even without records in the span, since a station
    // that was called in vain is worth seeing.
    cells.push_back(line.daysSinceRead ? std::to_string(*line.daysSinceRead) + "d" : "never");
    cells.push_back(line.calls ? std::to_string(line.calls->answered) + "/" +
                                     std::to_string(line.calls->calls)
                               : "-");
    return cells;
}

} // namespace

std::string FleetTable(const std::vector<FleetLine>& lines, std::string_view decimalSeparator) {
    std::string text;
    for (const auto& column : COLUMNS) {
        // Station and profile are aligned left, the figures right, as in the rows below. The test
        // compares addresses, so the loop variable must remain a reference into COLUMNS.
        const bool left = &column == &COLUMNS[0] || &column == &COLUMNS[1];
        text += Fit(column.title, column.width, !left) + " ";
    }
    text += "rules broken\n";
    for (const FleetLine& line : lines) {
        const std::vector<std::string> cells = Cells(line, decimalSeparator);
        std::string row = Fit(cells[0], COLUMNS[0].width, false) + " " +
                          Fit(cells[1], COLUMNS[1].width, false) + " ";
        std::size_t next = 2;
        if (line.noRecords) {
            // The five widths 6, 7, 5, 4 and 7 make 29, and the 4 blanks between those columns
            // bring it to 33. The columns after them thus stay in line with the other rows.
            const std::size_t spanned = COLUMNS[2].width + COLUMNS[3].width + COLUMNS[4].width +
                                        COLUMNS[5].width + COLUMNS[6].width + 4;
            row += Fit(cells[next++], spanned, false) + " ";
        }
        // `next` counts cells and `column` counts columns, and they part when there are no
        // records: cell 2 has filled columns 2 to 6, so cells 3 and 4 go to columns 7 and 8.
        // Otherwise both run from 2 to 8 together.
        for (std::size_t column = line.noRecords ? 7 : 2; column < std::size(COLUMNS); ++column) {
            row += Fit(cells[next++], COLUMNS[column].width, true) + " ";
        }
        row += line.broken.empty() ? std::string("-") : Joined(line.broken, ",");
        row.erase(row.find_last_not_of(' ') + 1);
        text += row + "\n";
    }
    return text;
}

// Builds one row per station under a header of 31 names. The values below are matched to the names
// by position alone, so a field must be added, moved or removed in both lists at once.
std::string FleetCsv(const std::vector<FleetLine>& lines) {
    std::string text = CsvLine({"phone",
                                "name",
                                "profile",
                                "from",
                                "to",
                                "in_exception",
                                "rules_broken",
                                "no_records",
                                "period_s",
                                "span_s",
                                "recorded_s",
                                "coverage_pct",
                                "in_band_s",
                                "in_band_pct",
                                "out_of_band_s",
                                "out_of_band_days",
                                "outages",
                                "outage_s",
                                "most_outages_in_a_quarter",
                                "most_downtime_in_a_quarter_s",
                                "longest_outage_s",
                                "battery_s",
                                "energy_kwh",
                                "last_read_utc",
                                "days_since_read",
                                "calls",
                                "answered",
                                "failed",
                                "last_failure",
                                "mean_call_s",
                                "billed_minutes"});
    for (const FleetLine& line : lines) {
        // The three maxima are taken separately and may come from different quarters: 3 outages
        // with 600 s down and 1 outage with 7200 s down give 3 and 7200. Without quarters they
        // stay 0.
        std::int64_t mostOutages = 0;
        std::int64_t mostDowntime = 0;
        std::int64_t longest = 0;
        for (const auto& quarter : line.quarters) {
            mostOutages = std::max(mostOutages, quarter.outages);
            mostDowntime = std::max(mostDowntime, quarter.downtime);
            longest = std::max(longest, quarter.longestOutage);
        }
        const auto percent = [](const std::optional<double>& value) {
            return value ? FormatTwoDecimals(*value, ".") : std::string();
        };
        // Measured figures are left empty for a station without records, so that a spreadsheet
        // does not average in zeros. The span's length is written regardless, as it does not
        // depend on records.
        const auto figure = [&line](std::int64_t value) {
            return line.noRecords ? std::string() : std::to_string(value);
        };
        const auto& calls = line.calls;
        // Arguments are evaluated before this is called, so the places that use it still test
        // `calls` before reaching into it. The 0 they pass instead is not written, as the field is
        // then empty.
        const auto call = [&calls](std::int64_t value) {
            return calls ? std::to_string(value) : std::string();
        };
        // The mean can be missing for two reasons, no call figures at all or figures that yield no
        // mean; both leave the field empty.
        const auto mean = calls ? calls->MeanCallSeconds() : std::nullopt;
        // Numbers keep a '.' whatever separator the table uses, and the broken rules are joined by
        // blanks rather than the table's commas, which would clash with the CSV's own.
        text += CsvLine({line.phone,
                         line.name,
                         line.profile,
                         WallClock(line.from),
                         WallClock(line.to),
                         line.InException() ? "yes" : "no",
                         Joined(line.broken, " "),
                         line.noRecords ? "yes" : "no",
                         figure(line.period),
                         std::to_string(line.Length()),
                         figure(line.recorded),
                         line.noRecords ? std::string() : percent(line.CoveragePercent()),
                         figure(line.inBand),
                         line.noRecords ? std::string() : percent(line.InBandPercent()),
                         figure(line.outOfBand),
                         figure(line.outOfBandDays),
                         figure(static_cast<std::int64_t>(line.outages.size())),
                         figure(line.outageTime),
                         figure(mostOutages),
                         figure(mostDowntime),
                         figure(longest),
                         figure(line.batteryTime),
                         line.noRecords ? std::string() : FormatHundredths(line.energy, "."),
                         line.lastRead ? UtcTime(*line.lastRead) : std::string(),
                         Optional(line.daysSinceRead),
                         call(calls ? calls->calls : 0),
                         call(calls ? calls->answered : 0),
                         call(calls ? calls->failed : 0),
                         calls ? calls->lastFailure : std::string(),
                         mean ? FormatTwoDecimals(*mean, ".") : std::string(),
                         call(calls ? calls->billedMinutes : 0)});
    }
    return text;
}

// Stations without outages add no row, so a fleet without any gives the header alone. Phone and
// name are repeated on every row, which lets the rows be sorted or filtered by themselves.
std::string FleetOutagesCsv(const std::vector<FleetLine>& lines) {
    std::string text = CsvLine({"phone", "name", "start", "end", "duration_s", "kind", "quarter"});
    for (const FleetLine& line : lines) {
        for (const FleetOutage& outage : line.outages) {
            text += CsvLine({line.phone, line.name, WallClock(outage.start), WallClock(outage.end),
                             std::to_string(outage.duration), outage.alarm ? "alarm" : "off",
                             QuarterName(outage.year, outage.quarter)});
        }
    }
    return text;
}

} // namespace skz::cli
