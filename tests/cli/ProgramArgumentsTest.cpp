// Windows's wide command line, split by the system, as skzctl's UTF-8 arguments.

#include "cli/common/ProgramArguments.h"

#include "RowName.h"

#include <gtest/gtest.h>

namespace skz::cli {
namespace {

struct ArgumentRow {
    const char* name;
    std::u16string wide;
    std::string utf8;
};

class WideArgument : public testing::TestWithParam<ArgumentRow> {};

TEST_P(WideArgument, BecomesUtf8) {
    const ArgumentRow& row = GetParam();
    // The first element is the program's own path and is dropped; the rest keep their order.
    EXPECT_EQ(Utf8Arguments({u"C:\\Program Files\\skz-remote\\skzctl.exe", u"--out", row.wide}),
              (std::vector<std::string>{"--out", row.utf8}));
}

// U+1F4DE takes two UTF-16 units but must become the single four-byte sequence F0 9F 93 9E. The
// lone unit 0xD83D has no UTF-8 form, so it turns into "?" while its neighbours stay.
INSTANTIATE_TEST_SUITE_P(
    Arguments, WideArgument,
    testing::ValuesIn(std::vector<ArgumentRow>{
        {"ascii", u"TextRes.txt", "TextRes.txt"},
        {"a folder of the user", u"C:\\Users\\Иван\\Documents\\Отчёты\\отчёт.pdf",
         "C:\\Users\\Иван\\Documents\\Отчёты\\отчёт.pdf"},
        {"spaces and quotes kept", u"Станция 7 \"Северная\"", "Станция 7 \"Северная\""},
        {"beyond the code page", u"Київ Łódź", "Київ Łódź"},
        {"a pair of surrogates", u"\U0001F4DE.txt", "\xF0\x9F\x93\x9E.txt"},
        {"half a pair, which no file name holds", std::u16string(u"a") + char16_t(0xD83D) + u"b",
         "a?b"},
        {"empty", u"", ""},
    }),
    test::RowName{});

TEST(WideArguments, TheProgramsNameAloneGivesNone) {
    EXPECT_EQ(Utf8Arguments({u"skzctl.exe"}), std::vector<std::string>{});
    // Dropping the program's name must also cope with a list that has no first element.
    EXPECT_EQ(Utf8Arguments({}), std::vector<std::string>{});
}

} // namespace
} // namespace skz::cli
