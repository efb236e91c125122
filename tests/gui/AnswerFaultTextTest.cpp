// Why an exchange failed, in the windows' words: one row per kind of fault.

#include "gui/modbus/AnswerFaultText.h"

#include "RowName.h"
#include "Windows.h"

#include <gtest/gtest.h>
#include <vector>

namespace skz {
namespace {

// Holds the exact Russian sentence for each kind of failed exchange. One parameterized test hands
// a row's check to AnswerFaultText and compares the whole string, so any change of wording, number
// or word order fails the row named for it. The rows fill AnswerCheck by position, and numbers
// left out are zero.
struct FaultWordsRow {
    const char* name;
    AnswerCheck check;
    QString words;
};

class FaultInRussian : public ::testing::TestWithParam<FaultWordsRow> {};

// The numbers in a row differ so that a swap shows: {OtherFunction, 4, 0, 3} must print the first
// as received and the third as wanted, while {ByteCount, 0, 8, 10} takes the second and third.
TEST_P(FaultInRussian, SaysWhy) {
    EXPECT_EQ(AnswerFaultText(GetParam().check), GetParam().words);
}

// Codes are printed in decimal: 0x7F comes out as 127, with the words for a code that has no
// standard meaning.
INSTANTIATE_TEST_SUITE_P(
    EveryFault, FaultInRussian,
    ::testing::ValuesIn(std::vector<FaultWordsRow>{
        {"accepted", {AnswerFault::None}, "ответ принят"},
        {"no complete frame", {AnswerFault::NoFrame}, "нет полного кадра"},
        {"not hexadecimal", {AnswerFault::NotHex}, "недопустимый символ в кадре"},
        {"too short", {AnswerFault::TooShort}, "слишком короткий ответ"},
        {"bad LRC", {AnswerFault::BadLrc}, "ошибка LRC"},
        {"another function", {AnswerFault::OtherFunction, 4, 0, 3}, "функция 4 вместо 3"},
        {"exception 2",
         {AnswerFault::Exception, 0x83, 2, 0},
         "исключение 2, недопустимый адрес данных"},
        {"exception 6", {AnswerFault::Exception, 0x86, 6, 0}, "исключение 6, устройство занято"},
        {"exception of no standard meaning",
         {AnswerFault::Exception, 0x83, 0x7F, 0},
         "исключение 127, неизвестное исключение"},
        {"byte count", {AnswerFault::ByteCount, 0, 8, 10}, "число байт 8 вместо 10"},
        {"echo", {AnswerFault::Echo, 0, 43, 42}, "эхо регистра 43 вместо 42"},
        {"count out of range",
         {AnswerFault::CountOutOfRange, 0, 0, 300},
         "количество 300 не помещается в ответ"},
        {"unsupported function", {AnswerFault::Unsupported, 0, 0, 7}, "нет проверки для функции 7"},
        {"no answer", {AnswerFault::NoAnswer}, "нет ответа"},
        {"cancelled", {AnswerFault::Cancelled}, "запрос отменён"},
        {"not sent", {AnswerFault::NotSent}, "запрос не отправлен"},
    }),
    test::RowName{});

} // namespace
} // namespace skz
