/*
 * Pins the exact bytes that the text, CSV and JSON renderers make of the same fields. One shared
 * record goes through all three, which shows where they differ: text takes the caller's decimal
 * separator, CSV and JSON keep the dot, and an empty value becomes a blank, an empty cell or null.
 * Single cells and strings are then checked for quoting and escaping.
 */
#include "cli/common/OutputForms.h"

#include <gtest/gtest.h>

namespace skz::cli {
namespace {

// Covers the hard cases in one record: Cyrillic text, a negative number, a value holding both
// quotes and a comma, and an empty value.
const Fields kFields = {
    Text("state", "State", "Вкл."),
    Number("output_voltage_v", "Output voltage, V", "48.00"),
    Number("potential_v", "Protective potential, V", "-1.20"),
    Text("name", "Name", "Kyiv \"North\", 2"),
    Text("missing", "Missing", ""),
};

TEST(Report, TextShowsNumbersWithTheUsersSeparator) {
    EXPECT_EQ(RenderText({kFields}, ","), "State                         Вкл.\n"
                                          "Output voltage, V             48,00\n"
                                          "Protective potential, V       -1,20\n"
                                          "Name                          Kyiv \"North\", 2\n"
                                          "Missing                       \n");
}

TEST(Report, CsvHasAHeaderAndQuotesWhatNeedsQuoting) {
    EXPECT_EQ(RenderCsv({kFields, kFields}), "state,output_voltage_v,potential_v,name,missing\n"
                                             "Вкл.,48.00,-1.20,\"Kyiv \"\"North\"\", 2\",\n"
                                             "Вкл.,48.00,-1.20,\"Kyiv \"\"North\"\", 2\",\n");
    // A leading blank alone is reason enough to quote.
    EXPECT_EQ(CsvCell(" padded"), "\" padded\"");
    EXPECT_EQ(CsvCell("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(CsvCell("plain"), "plain");
}

TEST(Report, JsonNumbersStayNumbersAndStringsAreEscaped) {
    EXPECT_EQ(RenderJson({kFields}, false), "{\n"
                                            "  \"state\": \"Вкл.\",\n"
                                            "  \"output_voltage_v\": 48.00,\n"
                                            "  \"potential_v\": -1.20,\n"
                                            "  \"name\": \"Kyiv \\\"North\\\", 2\",\n"
                                            "  \"missing\": null\n"
                                            "}\n");
    EXPECT_EQ(RenderJson({{Text("a", "A", "x")}, {Text("a", "A", "y")}}, true),
              "[\n  {\n    \"a\": \"x\"\n  },\n  {\n    \"a\": \"y\"\n  }\n]\n");
    EXPECT_EQ(RenderJson({}, true), "[]\n");
    EXPECT_EQ(JsonString("a\\b\x01\t"), "\"a\\\\b\\u0001\\u0009\"");
}

} // namespace
} // namespace skz::cli
