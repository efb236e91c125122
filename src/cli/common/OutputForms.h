#pragma once

// The values a command prints, and their three forms: aligned text for a person, CSV and
// JSON for a program. Numbers are held with a dot; the text form shows them with the
// separator of the user's locale, CSV and JSON with the dot.

#include <string>
#include <string_view>
#include <vector>

namespace skz::cli {

enum class Format { Text, Csv, Json };

// The --format text; Text when none was given.
Format FormatNamed(std::string_view name);

struct Field {
    enum class Kind { Number, Text };
    std::string key;   // CSV header, JSON name
    std::string label; // text form
    std::string value; // empty: not known (JSON null)
    Kind kind = Kind::Text;
};
using Fields = std::vector<Field>;

Field Number(std::string key, std::string label, std::string value);
Field Text(std::string key, std::string label, std::string value);

// "label   value" lines; the records of a list one after the other, a blank line between.
std::string RenderText(const std::vector<Fields>& records, std::string_view decimalSeparator);
// A header row of the keys of the first record, then one row a record.
std::string RenderCsv(const std::vector<Fields>& records);
// One object for one record, else an array of objects.
std::string RenderJson(const std::vector<Fields>& records, bool asList);
std::string Render(Format format, const std::vector<Fields>& records, bool asList,
                   std::string_view decimalSeparator);

// One CSV line (ending in LF) of the cells, each quoted when it needs to be.
std::string CsvLine(const std::vector<std::string>& cells);
std::string CsvCell(std::string_view text);
std::string JsonString(std::string_view text);

} // namespace skz::cli
