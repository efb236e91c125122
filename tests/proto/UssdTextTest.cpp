// The network's text as skzctl prints it, from the modem's "+CUSD:" line.

#include "proto/modem/UssdText.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

namespace skz {
namespace {

// An empty string and no string differ here: a network text of no characters is a valid result,
// while nullopt sends the caller back to the raw line.
struct TextCase {
    const char* name;
    std::string_view line;
    std::optional<std::string> text; // none: the line is shown as it came
};

class NetworkText : public testing::TestWithParam<TextCase> {};

// The whole optional is compared, so a decoder that returned the raw line itself instead of
// nullopt would fail.
TEST_P(NetworkText, IsTheQuotedStringAsAUserReadsIt) {
    EXPECT_EQ(UssdText(GetParam().line), GetParam().text);
}

// The number after the closing quote decides: 72, 88, 17 and 152 are read as UCS-2, four
// hexadecimal digits to a unit, while 15, 8, 68 or no number leave the string as it stands. Thus
// 0411 becomes Б under 72 and stays 0411 under 15. The pair D83D DE00 joins to U+1F600. One bad
// unit, such as a lone surrogate or an odd digit count, refuses the whole text instead of giving
// part of it.
INSTANTIATE_TEST_SUITE_P(
    CusdLines, NetworkText,
    testing::Values(
        TextCase{"plain_text_keeps_its_blanks", R"(+CUSD: 0,"Balance 12.50 UAH",15)",
                 "Balance 12.50 UAH"},
        TextCase{"scheme_15_is_not_decoded", R"(+CUSD: 0,"0411",15)", "0411"},
        TextCase{"no_scheme_is_not_decoded", R"(+CUSD: 0,"0411")", "0411"},
        TextCase{
            "ucs2_cyrillic_scheme_72",
            R"(+CUSD: 0,"04110430043B0430043D0441002000310032002C00350030002004330440043D",72)",
            "Баланс 12,50 грн"},
        TextCase{"ucs2_lower_case_hex_blanks_round_the_scheme", R"(+CUSD: 0,"04110430043b" , 72)",
                 "Бал"},
        TextCase{"ucs2_general_group_with_a_class", R"(+CUSD: 0,"0041",88)", "A"},
        TextCase{"ucs2_pair_of_surrogates", R"(+CUSD: 0,"D83DDE00",72)", "\xF0\x9F\x98\x80"},
        TextCase{"a_language_group_is_not_decoded", R"(+CUSD: 0,"0041",8)", "0041"},
        TextCase{"ucs2_with_language_indication", R"(+CUSD: 0,"00410042",17)", "AB"},
        TextCase{"ucs2_with_user_data_header", R"(+CUSD: 0,"0041",152)", "A"},
        TextCase{"eight_bit_data_is_not_decoded", R"(+CUSD: 0,"0041",68)", "0041"},
        TextCase{"ucs2_odd_length", R"(+CUSD: 0,"04110",72)", std::nullopt},
        TextCase{"ucs2_not_hexadecimal", R"(+CUSD: 0,"041G",72)", std::nullopt},
        TextCase{"ucs2_lone_high_surrogate", R"(+CUSD: 0,"D83D0041",72)", std::nullopt},
        TextCase{"ucs2_lone_low_surrogate", R"(+CUSD: 0,"DE00",72)", std::nullopt},
        TextCase{"no_quoted_string", "+CUSD: 4", std::nullopt},
        TextCase{"one_quote_only", R"(+CUSD: 0,"Balance)", std::nullopt},
        TextCase{"empty_string", R"(+CUSD: 0,"",15)", ""},
        TextCase{"empty_ucs2_string", R"(+CUSD: 0,"",72)", ""},
        TextCase{"not_a_cusd_line", R"(OK "x")", std::nullopt}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

} // namespace
} // namespace skz
