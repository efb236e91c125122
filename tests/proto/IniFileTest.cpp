/*
 * Pins an INI reader and writer that keeps a file's lines in order and changes as little as it
 * can. Parse splits text into lines, Read and Entries look values up without regard to case, Write
 * replaces or inserts one line, and Text gives the file back with CRLF line ends. Two rules tie
 * these together: a written value must read back unchanged, both at once and after parsing the
 * text again, and a write that cannot keep that promise throws and leaves the content as it was.
 */
#include "proto/presets/IniFile.h"

#include "RowName.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace skz {
namespace {

using namespace std::string_literals;

// An expected nullopt means the key or section is missing. An empty string means the key is there
// with nothing after its equals sign, and the two must stay distinguishable.
struct ReadCase {
    const char* name;
    std::string section;
    std::string key;
    std::optional<std::string> expected;
};

class IniReadKey : public testing::TestWithParam<ReadCase> {};

TEST_P(IniReadKey, MatchesNamesWithoutCaseAndDropsBlanksAndMatchingQuotes) {
    const auto& [name, section, key, expected] = GetParam();
    // Blanks are dropped before quotes, so the two blanks inside the quotes of NUMBER2 survive.
    // NUMBER5 holds a single quote character, which cannot be both the opening and the closing one
    // and therefore stays. NUMBER6 splits at its first equals sign, leaving "a = b" as the value.
    const IniFile ini = IniFile::Parse("  [ Phone ]  \n"
                                       "number1 =  0501234567 \n"
                                       "\tNUMBER2=\"  quoted \"\n"
                                       "Number3='single'\n"
                                       "NUMBER4=\"mismatched'\n"
                                       "NUMBER5=\"\n"
                                       "NUMBER6=a = b\n"
                                       "NUMBER7=\n"
                                       "Имя=Номер телефона\n");
    EXPECT_EQ(ini.Read(section, key), expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, IniReadKey,
                         testing::ValuesIn(std::vector<ReadCase>{
                             {"blanks around the value", "PHONE", "NUMBER1", "0501234567"},
                             {"names in other case", "phone", "Number1", "0501234567"},
                             {"double quotes", "PHONE", "NUMBER2", "  quoted "},
                             {"single quotes", "PHONE", "NUMBER3", "single"},
                             {"mismatched quotes kept", "PHONE", "NUMBER4", "\"mismatched'"},
                             {"a lone quote kept", "PHONE", "NUMBER5", "\""},
                             {"equals sign in the value", "PHONE", "NUMBER6", "a = b"},
                             {"empty value", "PHONE", "NUMBER7", ""},
                             {"Cyrillic key", "PHONE", "Имя", "Номер телефона"},
                             {"missing key", "PHONE", "NUMBER8", std::nullopt},
                             {"missing section", "USSD_PHONE", "NUMBER1", std::nullopt},
                         }),
                         test::RowName{});

TEST(IniRead, TakesLfAndCrLfLineEnds) {
    // The last text ends without a line end, and its final line must still be read. In the CRLF
    // texts the CR must not end up in the value.
    for (const std::string& text : {"[A]\nk=v\n"s, "[A]\r\nk=v\r\n"s, "[A]\r\nk=v"s}) {
        EXPECT_EQ(IniFile::Parse(text).Read("A", "k"), "v") << text;
    }
}

struct LineEndCase {
    const char* name;
    std::string text;
    std::string written;
};

// Editors on Windows put a UTF-8 byte-order mark ahead of the first line; old Mac editors end
// lines with CR alone. Both read like a clean file and are written back as one.
class IniLineEnds : public testing::TestWithParam<LineEndCase> {};

TEST_P(IniLineEnds, ReadsPastALeadingByteOrderMarkAndTakesALoneCrAsALineEnd) {
    const auto& [name, text, written] = GetParam();
    const IniFile ini = IniFile::Parse(text);
    EXPECT_EQ(ini.Read("A", "k"), "v");
    EXPECT_EQ(ini.Text(), written);
}

// In the row with mixed ends, CR followed by CRLF makes two line ends, and so does LF followed by
// CR, since CR and LF pair up in that order alone. Each leaves one empty line in the written text.
// Leading marks are dropped even when doubled.
INSTANTIATE_TEST_SUITE_P(
    Files, IniLineEnds,
    testing::ValuesIn(std::vector<LineEndCase>{
        {"mark then CRLF", "\xEF\xBB\xBF[A]\r\nk=v\r\n", "[A]\r\nk=v\r\n"},
        {"two marks then LF", "\xEF\xBB\xBF\xEF\xBB\xBF[A]\nk=v", "[A]\r\nk=v\r\n"},
        {"lone CR", "[A]\rk=v\r", "[A]\r\nk=v\r\n"},
        {"mark then lone CR", "\xEF\xBB\xBF[A]\rk=v", "[A]\r\nk=v\r\n"},
        {"CR before CRLF and LF before CR", "[A]\r\r\nk=v\n\r", "[A]\r\n\r\nk=v\r\n\r\n"},
        // A mark anywhere else is text like any other.
        {"mark inside a value", "[A]\r\nk=v\r\nm=\xEF\xBB\xBF\r\n",
         "[A]\r\nk=v\r\nm=\xEF\xBB\xBF\r\n"},
    }),
    test::RowName{});

TEST(IniRead, LinesItDoesNotUnderstandAreKeptButNotRead) {
    // The text already uses CRLF throughout, so Text must return it byte for byte, including the
    // last line, which is not valid UTF-8. The line "[A] trailing" is no header and does not end
    // the section either: k below it still belongs to A.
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
    // Splitting this line at its equals sign without checking for a comment would produce exactly
    // this key.
    EXPECT_EQ(ini.Read("A", "; comment"), std::nullopt);
    EXPECT_EQ(ini.Read("A", "# note"), std::nullopt);
    EXPECT_EQ(ini.Read("A", "before"), std::nullopt);
    EXPECT_EQ(ini.Read("A", "k"), "v");
}

TEST(IniRead, FirstOccurrenceOfASectionOrKeyCounts) {
    // A and a are the same section in two pieces. Reading searches both, so "later" is found in
    // the second piece, while k is taken from the first.
    IniFile ini = IniFile::Parse("[A]\nk=first\nK=second\n[B]\nb=1\n[a]\nk=third\nlater=4\n");
    EXPECT_EQ(ini.Read("A", "k"), "first");
    EXPECT_EQ(ini.Read("a", "later"), "4");
    // Write goes to the same line that Read takes its value from. Changing a later duplicate
    // instead would leave the old value in force. The line keeps its own lower-case k, and the
    // duplicates stay untouched.
    ini.Write("A", "K", "new");
    EXPECT_EQ(ini.Text(),
              "[A]\r\nk=new\r\nK=second\r\n[B]\r\nb=1\r\n[a]\r\nk=third\r\nlater=4\r\n");
}

TEST(IniRead, EntriesListEachKeyOnceInFileOrder) {
    // Both pieces of P are merged in file order and not sorted. The first NUMBER1 supplies
    // spelling and value, the later number1 is skipped, and Z comes back without its quotes just
    // as from Read.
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

// Holds the whole file before and after one write, so a change to a neighbouring line fails the
// row as well.
struct WriteCase {
    const char* name;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

class IniWritePlace : public testing::TestWithParam<WriteCase> {};

TEST_P(IniWritePlace, PlacesNewAndExistingKeysAsTheFileExpects) {
    const auto& c = GetParam();
    IniFile ini = IniFile::Parse(c.before);
    ini.Write(c.section, c.key, c.value);
    EXPECT_EQ(ini.Text(), c.after);
}

// Sections are matched without case, so writing to "a" finds [A]. An existing line is rewritten
// without its blanks: "  Number_Phone = 2 " becomes "Number_Phone=3". A blank line already at the
// end counts as the separator, so no second one is added, and an unfinished last line gets its
// line end first.
INSTANTIATE_TEST_SUITE_P(
    Files, IniWritePlace,
    testing::ValuesIn(std::vector<WriteCase>{
        // A new key follows the last key of its section, ahead of the blank line.
        {"new key before the blank line", "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n", "a", "c", "3",
         "[A]\r\na=1\r\nc=3\r\n\r\n[B]\r\nb=2\r\n"},
        {"new key before a comment", "[A]\r\na=1\r\n; note\r\n\r\n[B]\r\n", "A", "c", "3",
         "[A]\r\na=1\r\nc=3\r\n; note\r\n\r\n[B]\r\n"},
        {"new key in an empty section", "[A]\r\n\r\n[B]\r\n", "A", "c", "3",
         "[A]\r\nc=3\r\n\r\n[B]\r\n"},
        // An existing key keeps its place and its spelling.
        {"existing key", "[Phone]\r\n  Number_Phone = 2 \r\nx=1\r\n", "PHONE", "NUMBER_PHONE", "3",
         "[Phone]\r\nNumber_Phone=3\r\nx=1\r\n"},
        // A new section goes to the end, after one blank line.
        {"new section in an empty file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"new section after a last line without end", "[A]\na=1", "S", "k", "v",
         "[A]\r\na=1\r\n\r\n[S]\r\nk=v\r\n"},
        {"new section after a blank line", "[A]\na=1\n\n", "S", "k", "v",
         "[A]\r\na=1\r\n\r\n[S]\r\nk=v\r\n"},
        {"new section after junk", "junk", "S", "k", "v", "junk\r\n\r\n[S]\r\nk=v\r\n"},
    }),
    test::RowName{});

// Here line is the complete line expected in the file, key included, while value is the plain text
// given to Write and expected back from Read.
struct QuoteCase {
    const char* name;
    std::string value;
    std::string line;
};

class IniWriteQuotes : public testing::TestWithParam<QuoteCase> {};

TEST_P(IniWriteQuotes, QuotesAValueOnlyWhereItWouldNotReadBackAsItStands) {
    const auto& [name, value, line] = GetParam();
    // Starts from an empty file, so the write also has to create the section, and the text holds
    // nothing else.
    IniFile ini;
    ini.Write("S", "k", value);
    EXPECT_EQ(ini.Text(), "[S]\r\n" + line + "\r\n");
    EXPECT_EQ(ini.Read("S", "k"), value);
    // Reading from the parsed text is the stricter check: it shows that the quoting survives the
    // file itself and not just the object in memory.
    EXPECT_EQ(IniFile::Parse(ini.Text()).Read("S", "k"), value);
}

// Quotes are added where reading would strip something: blanks or tabs at the ends, or a matching
// pair of quotes around the value. Reading removes one outer pair, so 'single' is stored as
// "'single'" and comes back with its own quotes. A lone or mismatched quote is not stripped and
// needs none, and a semicolon after the equals sign starts no comment.
INSTANTIATE_TEST_SUITE_P(Values, IniWriteQuotes,
                         testing::ValuesIn(std::vector<QuoteCase>{
                             {"USSD code", "*101#", "k=*101#"},
                             {"empty", "", "k="},
                             {"one blank", " ", "k=\" \""},
                             {"leading blanks", "  lead", "k=\"  lead\""},
                             {"trailing tab", "trail\t", "k=\"trail\t\""},
                             {"double quoted", "\"quoted\"", "k=\"\"quoted\"\""},
                             {"single quoted", "'single'", "k=\"'single'\""},
                             {"two double quotes", "\"\"", "k=\"\"\"\""},
                             {"one double quote", "\"", "k=\""},
                             {"mismatched quotes", "\"mixed'", "k=\"mixed'"},
                             {"equals sign", "a=b", "k=a=b"},
                             {"semicolon first", "; not a comment", "k=; not a comment"},
                             {"brackets", "[x]", "k=[x]"},
                             {"Cyrillic", "Номер телефона", "k=Номер телефона"},
                         }),
                         test::RowName{});

struct RefusedCase {
    const char* name;
    std::string section;
    std::string key;
    std::string value;
};

class IniWriteRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(IniWriteRefused, RefusesWhatWouldSplitTheLineOrReadBackAsSomethingElse) {
    const auto& [name, section, key, value] = GetParam();
    // One existing key gives the refused write something to damage. The unchanged text afterwards
    // shows that the arguments are checked before a line is touched.
    const std::string text = "[S]\r\nk=old\r\n";
    IniFile ini = IniFile::Parse(text);
    EXPECT_THROW(ini.Write(section, key, value), std::invalid_argument);
    EXPECT_EQ(ini.Text(), text);
}

// A line break in the value would add a line of its own, here a second key NUMBER_PHONE. Key "a=b"
// would read back as key a with value "b=v", and "k " would lose its blank and match k. The rows
// with NUL need the s suffix, because a plain literal would be cut at the zero byte and test a
// harmless string.
INSTANTIATE_TEST_SUITE_P(Writes, IniWriteRefused,
                         testing::ValuesIn(std::vector<RefusedCase>{
                             {"value with CRLF and a key", "S", "k", "1\r\nNUMBER_PHONE=1"},
                             {"value with LF", "S", "k", "a\nb"},
                             {"value with CR", "S", "k", "a\rb"},
                             {"value with NUL", "S", "k", "a\0b"s},
                             {"empty section", "", "k", "v"},
                             {"section with a leading blank", " S", "k", "v"},
                             {"section with LF", "S\n", "k", "v"},
                             {"empty key", "S", "", "v"},
                             {"key with equals sign", "S", "a=b", "v"},
                             {"key with a bracket first", "S", "[k", "v"},
                             {"key with a semicolon first", "S", ";k", "v"},
                             {"key with a hash first", "S", "#k", "v"},
                             {"key with a trailing blank", "S", "k ", "v"},
                             {"key with CR", "S", "k\r", "v"},
                             {"key with NUL", "S", "k\0"s, "v"},
                         }),
                         test::RowName{});

} // namespace
} // namespace skz
