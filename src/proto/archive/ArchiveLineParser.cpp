#include "proto/archive/ArchiveLineParser.h"

#include "proto/text/Decimal.h"

#include <algorithm>
#include <array>

namespace skz {

namespace {

constexpr bool IsBlank(char character) {
    return character == ' ' || character == '\t';
}

// The blank-separated parts of a line, one at a time.
class Parts {
public:
    explicit Parts(std::string_view line) : rest_(line) {}

    // Empty once the line is used up.
    std::string_view Next() {
        std::size_t start = 0;
        while (start < rest_.size() && IsBlank(rest_[start])) {
            ++start;
        }
        std::size_t end = start;
        while (end < rest_.size() && !IsBlank(rest_[end])) {
            ++end;
        }
        const std::string_view part = rest_.substr(start, end - start);
        rest_.remove_prefix(end);
        return part;
    }

    bool Expect(std::string_view expected) { return Next() == expected; }

private:
    std::string_view rest_;
};

// Takes `expected` off the front of `text`.
bool Skip(std::string_view& text, std::string_view expected) {
    if (!text.starts_with(expected)) {
        return false;
    }
    text.remove_prefix(expected.size());
    return true;
}

// One or two decimal digits off the front of `text`, at most `largest`.
std::optional<int> TakeField(std::string_view& text, int largest) {
    std::size_t digits = 0;
    while (digits < 2 && digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        ++digits;
    }
    const auto value = DigitsValue(text.substr(0, digits), static_cast<std::uint64_t>(largest));
    text.remove_prefix(digits);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

int DaysInMonth(int month) {
    // February with its 29th: which years have it is decided when years are assigned.
    constexpr std::array<int, 12> days = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return days[static_cast<std::size_t>(month - 1)];
}

// "Дата-25.12-14:30:05"
bool ParseStamp(std::string_view text, ArchiveLine& line) {
    if (!Skip(text, "Дата-")) {
        return false;
    }
    const auto day = TakeField(text, 31);
    if (!day || !Skip(text, ".")) {
        return false;
    }
    const auto month = TakeField(text, 12);
    if (!month || *month == 0 || *day == 0 || *day > DaysInMonth(*month) || !Skip(text, "-")) {
        return false;
    }
    const auto hours = TakeField(text, 23);
    if (!hours || !Skip(text, ":")) {
        return false;
    }
    const auto minutes = TakeField(text, 59);
    if (!minutes || !Skip(text, ":")) {
        return false;
    }
    const auto seconds = TakeField(text, 59);
    if (!seconds || !text.empty()) {
        return false;
    }
    line.day = *day;
    line.month = *month;
    line.hours = *hours;
    line.minutes = *minutes;
    line.seconds = *seconds;
    return true;
}

// "48,00", "48.5", "-1,20", "220": hundredths, with a comma or a dot before at most two
// decimals.
std::optional<std::int64_t> ParseHundredths(std::string_view text) {
    // Far beyond any register pair, far below the overflow of the hundredths.
    constexpr std::uint64_t LARGEST_WHOLE = 9'999'999'999'999;
    const bool negative = Skip(text, "-");
    // Not find_first_of: for a set of two it calls memchr at every character.
    const auto separator =
        std::find_if(text.begin(), text.end(), [](char c) { return c == ',' || c == '.'; });
    const std::size_t point = separator == text.end()
                                  ? std::string_view::npos
                                  : static_cast<std::size_t>(separator - text.begin());
    const auto whole = DigitsValue(text.substr(0, point), LARGEST_WHOLE);
    if (!whole) {
        return std::nullopt;
    }
    std::uint64_t hundredths = *whole * 100;
    if (point != std::string_view::npos) {
        const std::string_view decimals = text.substr(point + 1);
        const auto fraction = DigitsValue(decimals, 99);
        if (!fraction || decimals.size() > 2) {
            return std::nullopt;
        }
        hundredths += decimals.size() == 1 ? *fraction * 10 : *fraction;
    }
    const auto value = static_cast<std::int64_t>(hundredths);
    return negative ? -value : value;
}

// "= 48,00 V" after the label, into `into`.
bool ParseMeasured(Parts& parts, std::string_view label, std::string_view unit,
                   std::int64_t& into) {
    if (!parts.Expect(label) || !parts.Expect("=")) {
        return false;
    }
    const auto value = ParseHundredths(parts.Next());
    if (!value || !parts.Expect(unit)) {
        return false;
    }
    into = *value;
    return true;
}

std::optional<ArchState> ParseState(std::string_view text) {
    for (const ArchState state : {ArchState::On, ArchState::Alarm, ArchState::Off}) {
        std::string_view written = ArchStateFileText(state);
        while (!written.empty() && IsBlank(written.back())) {
            written.remove_suffix(1);
        }
        if (text == written) {
            return state;
        }
    }
    return std::nullopt;
}

// The lines' number, the last one without its line end counted too.
std::size_t LineCount(std::string_view text) {
    std::size_t lines = 1;
    // find calls memchr, which looks at many bytes at a time.
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         end = text.find('\n', end + 1)) {
        ++lines;
    }
    return lines;
}

} // namespace

std::optional<ArchiveLine> ParseArchiveLine(std::string_view text) {
    Parts parts(text);
    ArchiveLine line;
    if (!ParseStamp(parts.Next(), line) ||
        !ParseMeasured(parts, "Напряжение", "V", line.outputVoltage) ||
        !ParseMeasured(parts, "Ток", "А", line.outputCurrent) ||
        !ParseMeasured(parts, "Защ.потенциал", "V", line.potential)) {
        return std::nullopt;
    }
    const auto state = ParseState(parts.Next());
    if (!state) {
        return std::nullopt;
    }
    line.state = *state;
    if (!ParseMeasured(parts, "Аккумул.", "V", line.battery) ||
        !ParseMeasured(parts, "Сеть", "V", line.mains) ||
        !ParseMeasured(parts, "Счетчик.", "кВт*ч", line.energy) || !parts.Next().empty()) {
        return std::nullopt;
    }
    return line;
}

ArchiveText ParseArchiveText(std::string_view text) {
    Skip(text, "\xEF\xBB\xBF");
    ArchiveText result;
    // A record a line at most: one allocation, and no copies as the records grow.
    result.records.reserve(LineCount(text));
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (std::all_of(line.begin(), line.end(), IsBlank)) {
            continue;
        }
        if (auto record = ParseArchiveLine(line)) {
            result.records.push_back(*record);
        } else {
            ++result.skipped;
        }
    }
    return result;
}

} // namespace skz
