/*
 * Turns messages into single lines of TAB-separated, backslash-escaped fields and back, and builds
 * the done message on top of that. DoneLine and ParseDone both walk a report through
 * EachDoneField, so the order written is the order read. The report's values come last and take up
 * whatever the line holds beyond the counted fields.
 */
#include "cli/sweep/WorkerLine.h"

#include "proto/text/Decimal.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace skz::cli {

namespace {

constexpr std::string_view DONE = "done";

// The report's fields that a done line carries, in the line's order, after "done" and the
// station; the values follow them. The one list that both writes and reads the line.
template <typename Report, typename Visit> void EachDoneField(Report& report, Visit&& visit) {
    visit(report.outcome);
    visit(report.problem);
    visit(report.durationMs);
    visit(report.records);
    visit(report.rejected);
    visit(report.clock);
    visit(report.clear);
    visit(report.readEnd);
}

// Counts by visiting an empty report, so a field added to EachDoneField moves the start of the
// values in ParseDone without a number to keep in step.
std::size_t DoneFieldCount() {
    std::size_t count = 0;
    SweepCallReport report;
    EachDoneField(report, [&count](const auto&) { ++count; });
    return count;
}

} // namespace

std::string WorkerLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += '\t';
        }
        // No raw TAB, CR or LF is left inside a field, so a reader may split at every TAB and end
        // the message at LF.
        for (const char c : fields[i]) {
            switch (c) {
            case '\\':
                line += "\\\\";
                break;
            case '\t':
                line += "\\t";
                break;
            case '\r':
                line += "\\r";
                break;
            case '\n':
                line += "\\n";
                break;
            default:
                line += c;
            }
        }
    }
    return line + '\n';
}

std::vector<std::string> WorkerFields(std::string_view line) {
    // Starts with one empty field and adds one at each TAB: an empty line gives one field, and two
    // TABs in a row give an empty field between them.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            // Steps over the escaped character as well, so an escaped backslash followed by the
            // letter t stays a backslash and a t. An unknown escape gives the character itself; a
            // backslash ending the line is kept by the branch below.
            const char next = line[++i];
            fields.back() += next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::string DoneLine(const CallDone& done) {
    std::vector<std::string> fields = {std::string(DONE), done.station};
    EachDoneField(done.report, [&fields](const auto& field) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::string>) {
            fields.push_back(field);
        } else {
            static_assert(std::is_integral_v<std::decay_t<decltype(field)>>,
                          "a done line carries text and whole numbers only");
            fields.push_back(std::to_string(field));
        }
    });
    fields.insert(fields.end(), done.report.values.begin(), done.report.values.end());
    return WorkerLine(fields);
}

std::optional<CallDone> ParseDone(const std::vector<std::string>& fields) {
    // Eight report fields after "done" and the station make 10: a line of exactly 10 fields is
    // complete and has no values.
    static const std::size_t HEAD = 2 + DoneFieldCount();
    if (fields.size() < HEAD || fields[0] != DONE) {
        return std::nullopt;
    }
    CallDone done;
    done.station = fields[1];
    std::size_t next = 2;
    // The walk cannot be left early, so a bad number is remembered here and the whole line refused
    // afterwards; the 0 put in its place is never returned.
    bool numbersRead = true;
    EachDoneField(done.report, [&](auto& field) {
        const std::string& text = fields[next++];
        using Field = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, std::string>) {
            field = text;
        } else {
            const auto value =
                DigitsValue(text, static_cast<std::uint64_t>(std::numeric_limits<Field>::max()));
            numbersRead = numbersRead && value.has_value();
            field = static_cast<Field>(value.value_or(0));
        }
    });
    if (!numbersRead) {
        return std::nullopt;
    }
    done.report.values.assign(fields.begin() + static_cast<std::ptrdiff_t>(HEAD), fields.end());
    return done;
}

} // namespace skz::cli
