/*
 * Renders records, each an ordered list of keyed and labelled fields, as aligned text, CSV or
 * JSON. Values arrive as finished strings, and a field's kind decides only how they are presented:
 * numbers get the user's decimal separator in text and go unquoted in JSON. CSV and JSON keep the
 * point, so their output does not depend on the locale. Render picks the form, and CsvCell and
 * JsonString do the escaping.
 */
#include "cli/common/OutputForms.h"

#include <algorithm>
#include <cstdio>

namespace skz::cli {

namespace {

constexpr std::size_t LABEL_WIDTH = 30;

std::string Shown(const Field& field, std::string_view decimalSeparator) {
    std::string text = field.value;
    if (field.kind == Field::Kind::Number) {
        // Only the first point is replaced: with "," as separator "2.30" shows as "2,30". Text
        // fields keep their points, as in a date.
        if (const auto point = text.find('.'); point != std::string::npos) {
            text.replace(point, 1, decimalSeparator);
        }
    }
    return text;
}

std::string JsonValue(const Field& field) {
    // An empty value of either kind means no value, so JSON never shows an empty string for a
    // field.
    if (field.value.empty()) {
        return "null";
    }
    // A number is copied without quotes or checks, so it must already be a valid JSON number.
    return field.kind == Field::Kind::Number ? field.value : JsonString(field.value);
}

std::string JsonObject(const Fields& fields, std::string_view indent) {
    std::string text = "{\n";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // JSON allows no comma after the last member, hence the look ahead.
        text += std::string(indent) + "  " + JsonString(fields[i].key) + ": " +
                JsonValue(fields[i]) + (i + 1 < fields.size() ? ",\n" : "\n");
    }
    return text + std::string(indent) + "}";
}

} // namespace

Format FormatNamed(std::string_view name) {
    if (name == "csv") {
        return Format::Csv;
    }
    // Any other name, the empty one included, gives text.
    return name == "json" ? Format::Json : Format::Text;
}

Field Number(std::string key, std::string label, std::string value) {
    return {std::move(key), std::move(label), std::move(value), Field::Kind::Number};
}

Field Text(std::string key, std::string label, std::string value) {
    return {std::move(key), std::move(label), std::move(value), Field::Kind::Text};
}

std::string RenderText(const std::vector<Fields>& records, std::string_view decimalSeparator) {
    std::string text;
    for (const auto& fields : records) {
        if (!text.empty()) {
            text += "\n";
        }
        for (const auto& field : fields) {
            std::string label = field.label;
            // Pads to 30 characters but leaves at least one space: a label of 35 is widened to 36
            // rather than cut or joined to its value.
            label.resize(std::max(label.size() + 1, LABEL_WIDTH), ' ');
            text += label + Shown(field, decimalSeparator) + "\n";
        }
    }
    return text;
}

std::string RenderCsv(const std::vector<Fields>& records) {
    if (records.empty()) {
        return {};
    }
    std::vector<std::string> cells;
    // The header comes from the first record alone, and later rows are written by position, so all
    // records need the same keys in the same order.
    for (const auto& field : records.front()) {
        cells.push_back(field.key);
    }
    std::string text = CsvLine(cells);
    for (const auto& fields : records) {
        cells.clear();
        for (const auto& field : fields) {
            cells.push_back(field.value);
        }
        text += CsvLine(cells);
    }
    return text;
}

std::string RenderJson(const std::vector<Fields>& records, bool asList) {
    if (!asList) {
        // Without asList only the first record is written, as a bare object; further ones are
        // ignored.
        return (records.empty() ? std::string("{}") : JsonObject(records.front(), "")) + "\n";
    }
    std::string text = "[";
    for (std::size_t i = 0; i < records.size(); ++i) {
        text += (i == 0 ? "\n  " : ",\n  ") + JsonObject(records[i], "  ");
    }
    // An empty list closes on the same line as "[]".
    return text + (records.empty() ? "]\n" : "\n]\n");
}

std::string Render(Format format, const std::vector<Fields>& records, bool asList,
                   std::string_view decimalSeparator) {
    switch (format) {
    case Format::Csv:
        return RenderCsv(records);
    case Format::Json:
        return RenderJson(records, asList);
    case Format::Text:
        break;
    }
    return RenderText(records, decimalSeparator);
}

std::string CsvLine(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        line += (i == 0 ? "" : ",") + CsvCell(cells[i]);
    }
    return line + "\n";
}

std::string CsvCell(std::string_view text) {
    // Separators, quotes and line breaks would split the cell if left bare, and some readers trim
    // outer spaces. Inside quotes a quote is doubled: a"b becomes "a""b".
    const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted) {
        return std::string(text);
    }
    std::string cell = "\"";
    for (const char c : text) {
        cell += c == '"' ? "\"\"" : std::string(1, c);
    }
    return cell + "\"";
}

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters; as unsigned they reach the last branch, which leaves UTF-8 intact.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", byte);
            json += escape;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

} // namespace skz::cli
