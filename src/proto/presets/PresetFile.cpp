#include "proto/presets/PresetFile.h"

#include "proto/presets/AsciiCase.h"
#include "proto/presets/IniFile.h"
#include "proto/text/Decimal.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>

namespace skz {
namespace {

constexpr std::string_view PHONE_SECTION = "PHONE";
constexpr std::string_view PHONE_COUNT_KEY = "NUMBER_PHONE";
constexpr std::string_view PHONE_KEY_PREFIX = "NUMBER";
// What a missing count and a missing number read as.
constexpr std::string_view MISSING_PHONE_VALUE = "1";
constexpr std::string_view USSD_SECTION = "USSD_PHONE";
constexpr std::string_view USSD_KEY = "USSD_balans";
constexpr std::string_view PORTS_SECTION = "PORTS";
constexpr std::string_view TRACE_SECTION = "TRACE";
constexpr std::string_view TRACE_FILE_KEY = "File";
constexpr std::string_view HISTORY_SECTION = "HISTORY";
constexpr std::string_view HISTORY_DATABASE_KEY = "Database";

using PhoneIndex = std::uint64_t;

std::string PhoneKey(PhoneIndex index) {
    return std::string(PHONE_KEY_PREFIX) + std::to_string(index);
}

// k for a key "NUMBER" followed by k >= 1 without leading zeros; none for every other key,
// "NUMBER_PHONE" among them.
std::optional<PhoneIndex> PhoneKeyIndex(std::string_view key) {
    if (!StartsWithIgnoringCase(key, PHONE_KEY_PREFIX)) {
        return std::nullopt;
    }
    const std::string_view digits = key.substr(PHONE_KEY_PREFIX.size());
    if (digits.empty() || digits.front() == '0') {
        return std::nullopt;
    }
    return DigitsValue(digits, std::numeric_limits<PhoneIndex>::max());
}

// The stored numbers as the list and the search see them. A trusted count is followed as it
// stands; without one, only the keys actually present count, which no edit of the count can
// make endless.
class PhoneBook {
public:
    explicit PhoneBook(const IniFile& ini) {
        for (IniEntry& entry : ini.Entries(PHONE_SECTION)) {
            if (const auto index = PhoneKeyIndex(entry.key)) {
                stored_.emplace(*index, std::move(entry.value));
            }
        }
        const auto count = DigitsValue(
            ini.Read(PHONE_SECTION, PHONE_COUNT_KEY).value_or(std::string(MISSING_PHONE_VALUE)),
            MAX_TRUSTED_PHONE_COUNT);
        if (count && *count >= 1) {
            trustedCount_ = *count;
        }
    }

    std::vector<std::string> NewestFirst() const {
        std::vector<std::string> numbers;
        if (!trustedCount_) {
            for (const auto& [index, number] : stored_) {
                numbers.push_back(number);
            }
            return numbers;
        }
        for (PhoneIndex index = *trustedCount_; index >= 1; --index) {
            const auto found = stored_.find(index);
            numbers.emplace_back(found != stored_.end() ? std::string_view(found->second)
                                                        : MISSING_PHONE_VALUE);
        }
        return numbers;
    }

    // Above the count and above every key present, so that no stored number is overwritten
    // even when the count was edited down. Never above the trusted count, so that the next
    // start follows the count written and still lists a missing key as "1".
    PhoneIndex NextIndex() const {
        const PhoneIndex highestPresent = stored_.empty() ? 0 : stored_.begin()->first;
        const PhoneIndex highest = std::max(trustedCount_.value_or(0), highestPresent);
        if (highest >= MAX_TRUSTED_PHONE_COUNT) {
            throw std::length_error("No phone number can be added after key \"" +
                                    PhoneKey(highest) +
                                    "\" of the presets file: it keeps at most " +
                                    std::to_string(MAX_TRUSTED_PHONE_COUNT) + " numbers");
        }
        return highest + 1;
    }

private:
    std::optional<PhoneIndex> trustedCount_;
    std::map<PhoneIndex, std::string, std::greater<>> stored_; // newest first
};

std::optional<std::string> NonEmptyValue(const std::filesystem::path& file,
                                         std::string_view section, std::string_view key) {
    auto value = IniFile::Load(file).Read(section, key);
    if (!value || value->empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

void CreateNewPreset(const std::filesystem::path& file) {
    IniFile ini;
    ini.Write(PHONE_SECTION, PhoneKey(1), DEFAULT_PHONE_NUMBER);
    ini.Write(PHONE_SECTION, PHONE_COUNT_KEY, "1");
    ini.Write(USSD_SECTION, USSD_KEY, DEFAULT_USSD_NUMBER);
    ini.Save(file);
}

std::vector<std::string> ReadPhoneList(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) {
        CreateNewPreset(file);
    }
    return PhoneBook(IniFile::Load(file)).NewestFirst();
}

void TestNewNumbre(const std::filesystem::path& file, std::string_view number) {
    // An empty text would be found in every stored number anyway; it is no number to keep.
    if (number.empty()) {
        return;
    }
    IniFile ini = IniFile::Load(file);
    const PhoneBook book(ini);
    for (const std::string& stored : book.NewestFirst()) {
        if (stored.find(number) != std::string::npos) {
            return;
        }
    }
    const PhoneIndex index = book.NextIndex();
    // Number before count: a count key that has gone missing comes back after the number.
    ini.Write(PHONE_SECTION, PhoneKey(index), number);
    ini.Write(PHONE_SECTION, PHONE_COUNT_KEY, std::to_string(index));
    ini.Save(file);
}

std::string ReadUssdNumber(const std::filesystem::path& file) {
    return IniFile::Load(file)
        .Read(USSD_SECTION, USSD_KEY)
        .value_or(std::string(DEFAULT_USSD_NUMBER));
}

void WriteUssdNumber(const std::filesystem::path& file, std::string_view number) {
    IniFile ini = IniFile::Load(file);
    ini.Write(USSD_SECTION, USSD_KEY, number);
    ini.Save(file);
}

std::optional<std::string> ReadPortDevice(const std::filesystem::path& file,
                                          std::string_view portName) {
    return NonEmptyValue(file, PORTS_SECTION, portName);
}

std::optional<std::string> ReadTraceFile(const std::filesystem::path& file) {
    return NonEmptyValue(file, TRACE_SECTION, TRACE_FILE_KEY);
}

std::optional<std::string> ReadDatabaseSetting(const std::filesystem::path& file) {
    return NonEmptyValue(file, HISTORY_SECTION, HISTORY_DATABASE_KEY);
}

} // namespace skz
