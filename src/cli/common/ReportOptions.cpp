#include "cli/common/ReportOptions.h"

#include "proto/text/Decimal.h"

namespace skz::cli {

namespace {

std::optional<unsigned> Number(std::string_view text, std::size_t digits) {
    if (text.size() != digits) {
        return std::nullopt;
    }
    const auto value = DigitsValue(text, 9999);
    return value ? std::optional<unsigned>(static_cast<unsigned>(*value)) : std::nullopt;
}

} // namespace

std::optional<std::chrono::year_month_day> ParseDate(std::string_view text) {
    using namespace std::chrono;
    std::optional<unsigned> y;
    std::optional<unsigned> m;
    std::optional<unsigned> d;
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        y = Number(text.substr(0, 4), 4);
        m = Number(text.substr(5, 2), 2);
        d = Number(text.substr(8, 2), 2);
    } else if (text.size() == 10 && text[2] == '.' && text[5] == '.') {
        d = Number(text.substr(0, 2), 2);
        m = Number(text.substr(3, 2), 2);
        y = Number(text.substr(6, 4), 4);
    }
    if (!y || !m || !d) {
        return std::nullopt;
    }
    const year_month_day date{year{static_cast<int>(*y)}, month{*m}, day{*d}};
    return date.ok() ? std::optional(date) : std::nullopt;
}

std::variant<ReportOptions, std::string> ParseReportOptions(const Invocation& invocation) {
    ReportOptions options;
    options.file = invocation.Value("file");
    options.phone = invocation.Value("phone");
    if (options.file.empty() == options.phone.empty()) {
        return std::string("report needs either --file or --phone");
    }
    if (invocation.Has("read-date")) {
        if (!invocation.Has("file")) {
            return std::string("--read-date goes with --file");
        }
        options.readDate = ParseDate(invocation.Value("read-date"));
        if (!options.readDate) {
            return "--read-date needs a date (2025-03-10 or 10.03.2025), not \"" +
                   invocation.Value("read-date") + "\"";
        }
    }
    // The period runs from 00:00 of its first day to 00:00 after its last.
    struct DateOption {
        const char* name;
        std::optional<analysis::Time> analysis::AnalysisRequest::*bound;
        std::int64_t after;
    };
    for (const DateOption option :
         {DateOption{"from", &analysis::AnalysisRequest::from, 0},
          DateOption{"to", &analysis::AnalysisRequest::to, analysis::SECONDS_PER_DAY}}) {
        if (!invocation.Has(option.name)) {
            continue;
        }
        const auto date = ParseDate(invocation.Value(option.name));
        if (!date) {
            return std::string("--") + option.name +
                   " needs a date (2025-03-10 or 10.03.2025), not \"" +
                   invocation.Value(option.name) + "\"";
        }
        options.request.*option.bound =
            analysis::TimeOf(std::chrono::local_days{*date}) + option.after;
    }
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
