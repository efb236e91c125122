#include "proto/presets/IniFile.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace skz {
namespace {

using namespace std::string_literals;

struct ReadCase {
    std::string section;
    std::string key;
    std::optional<std::string> expected;
};

TEST(IniRead, MatchesNamesWithoutCaseAndDropsBlanksAndMatchingQuotes) {
    const IniFile ini = IniFile::Parse("  [ Phone ]  \n"
                                       "number1 =  0501234567 \n"
                                       "\tNUMBER2=\"  quoted \"\n"
                                       "Number3='single'\n"
                                       "NUMBER4=\"mismatched'\n"
                                       "NUMBER5=\"\n"
                                       "NUMBER6=a = b\n"
                                       "NUMBER7=\n"
                                       "Имя=Номер телефона\n");
    const std::vector<ReadCase> cases = {
        {"PHONE", "NUMBER1", "0501234567"},      {"phone", "Number1", "0501234567"},
        {"PHONE", "NUMBER2", "  quoted "},       {"PHONE", "NUMBER3", "single"},
        {"PHONE", "NUMBER4", "\"mismatched'"},   {"PHONE", "NUMBER5", "\""},
        {"PHONE", "NUMBER6", "a = b"},           {"PHONE", "NUMBER7", ""},
        {"PHONE", "Имя", "Номер телефона"},      {"PHONE", "NUMBER8", std::nullopt},
        {"USSD_PHONE", "NUMBER1", std::nullopt},
    };
    for (const auto& [section, key, expected] : cases) {
        SCOPED_TRACE(testing::Message() << section << " / " << key);
        EXPECT_EQ(ini.Read(section, key), expected);
    }
}

TEST(IniRead, TakesLfAndCrLfLineEnds) {
    for (const std::string& text : {"[A]\nk=v\n"s, "[A]\r\nk=v\r\n"s, "[A]\r\nk=v"s}) {
        EXPECT_EQ(IniFile::Parse(text).Read("A", "k"), "v") << text;
    }
}

struct LineEndCase {
    std::string text;
    std::string written;
};

// Editors on Windows put a UTF-8 byte-order mark ahead of the first line; old Mac editors end
// lines with CR alone. Both read like a clean file and are written back as one.
TEST(IniRead, ReadsPastALeadingByteOrderMarkAndTakesALoneCrAsALineEnd) {
    const std::vector<LineEndCase> cases = {
        {"\xEF\xBB\xBF[A]\r\nk=v\r\n", "[A]\r\nk=v\r\n"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF[A]\nk=v", "[A]\r\nk=v\r\n"},
        {"[A]\rk=v\r", "[A]\r\nk=v\r\n"},
        {"\xEF\xBB\xBF[A]\rk=v", "[A]\r\nk=v\r\n"},
        {"[A]\r\r\nk=v\n\r", "[A]\r\n\r\nk=v\r\n\r\n"},
        // A mark anywhere else is text like any other.
        {"[A]\r\nk=v\r\nm=\xEF\xBB\xBF\r\n", "[A]\r\nk=v\r\nm=\xEF\xBB\xBF\r\n"},
    };
    for (const auto& [text, written] : cases) {
        SCOPED_TRACE(text);
        const IniFile ini = IniFile::Parse(text);
        EXPECT_EQ(ini.Read("A", "k"), "v");
        EXPECT_EQ(ini.Text(), written);
    }
}

TEST(IniRead, LinesItDoesNotUnderstandAreKeptButNotRead) {
    const std::string text = "before=any section\r\n"
                             "; comment=1\r\n"
                             "[A]\r\n"
                             "# note=2\r\n"
                             "junk without equals\r\n"
                             "=no key\r\n"
                             "[A] trailing\r\n"
                             "k=v\r\n"
                             "\x01\xff\r\n";
    const IniFile ini = IniFile::Parse(text);
    EXPECT_EQ(ini.Text(), text);
    EXPECT_EQ(ini.Read("A", "; comment"), std::nullopt);
    EXPECT_EQ(ini.Read("A", "# note"), std::nullopt);
    EXPECT_EQ(ini.Read("A", "before"), std::nullopt);
    EXPECT_EQ(ini.Read("A", "k"), "v");
}

TEST(IniRead, FirstOccurrenceOfASectionOrKeyCounts) {
    IniFile ini = IniFile::Parse("[A]\nk=first\nK=second\n[B]\nb=1\n[a]\nk=third\nlater=4\n");
    EXPECT_EQ(ini.Read("A", "k"), "first");
    EXPECT_EQ(ini.Read("a", "later"), "4");
    ini.Write("A", "K", "new");
    EXPECT_EQ(ini.Text(),
              "[A]\r\nk=new\r\nK=second\r\n[B]\r\nb=1\r\n[a]\r\nk=third\r\nlater=4\r\n");
}

TEST(IniRead, EntriesListEachKeyOnceInFileOrder) {
    const IniFile ini =
        IniFile::Parse("[P]\nNUMBER1=a\nnumber1=b\nX=c\n[Q]\nY=d\n[p]\nZ='e'\nx=f\n");
    const auto entries = ini.Entries("P");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "NUMBER1");
    EXPECT_EQ(entries[0].value, "a");
    EXPECT_EQ(entries[1].key, "X");
    EXPECT_EQ(entries[1].value, "c");
    EXPECT_EQ(entries[2].key, "Z");
    EXPECT_EQ(entries[2].value, "e");
    EXPECT_TRUE(ini.Entries("none").empty());
}

struct WriteCase {
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

TEST(IniWrite, PlacesNewAndExistingKeysAsTheFileExpects) {
    const std::vector<WriteCase> cases = {
        // A new key follows the last key of its section, ahead of the blank line.
        {"[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n", "a", "c", "3",
         "[A]\r\na=1\r\nc=3\r\n\r\n[B]\r\nb=2\r\n"},
        {"[A]\r\na=1\r\n; note\r\n\r\n[B]\r\n", "A", "c", "3",
         "[A]\r\na=1\r\nc=3\r\n; note\r\n\r\n[B]\r\n"},
        {"[A]\r\n\r\n[B]\r\n", "A", "c", "3", "[A]\r\nc=3\r\n\r\n[B]\r\n"},
        // An existing key keeps its place and its spelling.
        {"[Phone]\r\n  Number_Phone = 2 \r\nx=1\r\n", "PHONE", "NUMBER_PHONE", "3",
         "[Phone]\r\nNumber_Phone=3\r\nx=1\r\n"},
        // A new section goes to the end, after one blank line.
        {"", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"[A]\na=1", "S", "k", "v", "[A]\r\na=1\r\n\r\n[S]\r\nk=v\r\n"},
        {"[A]\na=1\n\n", "S", "k", "v", "[A]\r\na=1\r\n\r\n[S]\r\nk=v\r\n"},
        {"junk", "S", "k", "v", "junk\r\n\r\n[S]\r\nk=v\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        IniFile ini = IniFile::Parse(c.before);
        ini.Write(c.section, c.key, c.value);
        EXPECT_EQ(ini.Text(), c.after);
    }
}

TEST(IniWrite, QuotesAValueOnlyWhereItWouldNotReadBackAsItStands) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"*101#", "k=*101#"},
        {"", "k="},
        {" ", "k=\" \""},
        {"  lead", "k=\"  lead\""},
        {"trail\t", "k=\"trail\t\""},
        {"\"quoted\"", "k=\"\"quoted\"\""},
        {"'single'", "k=\"'single'\""},
        {"\"\"", "k=\"\"\"\""},
        {"\"", "k=\""},
        {"\"mixed'", "k=\"mixed'"},
        {"a=b", "k=a=b"},
        {"; not a comment", "k=; not a comment"},
        {"[x]", "k=[x]"},
        {"Номер телефона", "k=Номер телефона"},
    };
    for (const auto& [value, line] : cases) {
        SCOPED_TRACE(value);
        IniFile ini;
        ini.Write("S", "k", value);
        EXPECT_EQ(ini.Text(), "[S]\r\n" + line + "\r\n");
        EXPECT_EQ(ini.Read("S", "k"), value);
        EXPECT_EQ(IniFile::Parse(ini.Text()).Read("S", "k"), value);
    }
}

TEST(IniWrite, RefusesWhatWouldSplitTheLineOrReadBackAsSomethingElse) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"S", "k", "1\r\nNUMBER_PHONE=1"},
        {"S", "k", "a\nb"},
        {"S", "k", "a\rb"},
        {"S", "k", "a\0b"s},
        {"", "k", "v"},
        {" S", "k", "v"},
        {"S\n", "k", "v"},
        {"S", "", "v"},
        {"S", "a=b", "v"},
        {"S", "[k", "v"},
        {"S", ";k", "v"},
        {"S", "#k", "v"},
        {"S", "k ", "v"},
        {"S", "k\r", "v"},
        {"S", "k\0"s, "v"},
    };
    const std::string text = "[S]\r\nk=old\r\n";
    for (const auto& [section, key, value] : cases) {
        SCOPED_TRACE(testing::Message() << section << " / " << key << " / " << value);
        IniFile ini = IniFile::Parse(text);
        EXPECT_THROW(ini.Write(section, key, value), std::invalid_argument);
        EXPECT_EQ(ini.Text(), text);
    }
}

} // namespace
} // namespace skz
