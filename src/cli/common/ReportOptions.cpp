/*
 * Turns a parsed command line into the settings of a report, or into a sentence saying why it
 * cannot be used. The checks run in a fixed order and the first that fails ends the work, so a
 * command with several mistakes gets one message. Settings that were not given keep the defaults
 * of ReportOptions.
 */
#include "cli/common/ReportOptions.h"

#include "proto/text/CalendarDay.h"

namespace skz::cli {

std::variant<ReportOptions, std::string> ParseReportOptions(const Invocation& invocation) {
    ReportOptions options;
    options.file = invocation.Value("file");
    options.phone = invocation.Value("phone");
    // Equal emptiness means that both sources were given or neither, and exactly one is needed.
    if (options.file.empty() == options.phone.empty()) {
        return std::string("report needs either --file or --phone");
    }
    if (invocation.Has("read-date") && !invocation.Has("file")) {
        return std::string("--read-date goes with --file");
    }
    options.readDate = DayOption(invocation, "read-date");
    // The period runs from 00:00 of its first day to 00:00 after its last.
    if (const auto first = DayOption(invocation, "from")) {
        options.request.from = analysis::TimeOf(std::chrono::local_days{*first});
    }
    if (const auto last = DayOption(invocation, "to")) {
        // With the same day in --from and --to the period is that whole day, 00:00 to the next
        // 00:00, so it passes the check below.
        options.request.to = analysis::TimeOf(EndAfterLastDay(std::chrono::local_days{*last}));
    }
    // Checked only when both ends are given; a period may stay open at either end.
    if (options.request.from && options.request.to &&
        *options.request.from >= *options.request.to) {
        return std::string("--from is after --to");
    }
    if (invocation.Has("preset") && invocation.Has("band")) {
        return std::string("--preset and --band cannot go together");
    }
    if (invocation.Has("preset")) {
        const auto band = analysis::PresetBand(invocation.Value("preset"));
        if (!band) {
            return "--preset needs ohmic or polarization, not \"" + invocation.Value("preset") +
                   "\"";
        }
        options.request.band = *band;
    }
    if (invocation.Has("band")) {
        const auto band = analysis::ParseBand(invocation.Value("band"));
        if (!band) {
            return "--band needs LO..HI in volts (0.85..1.15), not \"" + invocation.Value("band") +
                   "\"";
        }
        options.request.band = *band;
    }
    options.pdf = invocation.Value("pdf");
    options.html = invocation.Value("html");
    options.csvDir = invocation.Value("csv-dir");
    // Any mix of the three outputs will do, but a report with none would leave nothing behind.
    if (options.pdf.empty() && options.html.empty() && options.csvDir.empty()) {
        return std::string("report needs at least one of --pdf, --html and --csv-dir");
    }
    if (invocation.Has("csv-locale")) {
        const std::string locale = invocation.Value("csv-locale");
        if (locale != "ru" && locale != "en") {
            return "--csv-locale needs ru or en, not \"" + locale + "\"";
        }
        options.csvLocale = locale == "ru" ? report::CsvLocale::Russian : report::CsvLocale::Plain;
    }
    return options;
}

} // namespace skz::cli
