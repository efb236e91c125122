// The settings window: against skz-station-sim through the connection cycle ("Настройки"),
// and on the in-memory line where one answer of several must be rejected.

#include "RowName.h"
#include "ScriptedDialogs.h"
#include "SimSession.h"
#include "Windows.h"
#include "gui/connection/WindowSession.h"
#include "gui/dialogs/Messages.h"
#include "gui/station/TAddedParam.h"
#include "link/serial/DataRead.h"
#include "proto/station/RegisterMap.h"
#include "support/LineAnswerer.h"
#include "support/MemoryLine.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTime>
#include <gtest/gtest.h>

namespace skz {
namespace {

using namespace test;
using namespace ModBusDef;

QString Text(QWidget& window, const char* name) {
    return Find<QLineEdit>(window, name).text();
}

void Type(QWidget& window, const char* name, const QString& text) {
    Find<QLineEdit>(window, name).setText(text);
}

void Press(QWidget& window, const char* name) {
    Find<QPushButton>(window, name).click();
}

// A real mouse click is needed rather than setFocus or setText, because these edits read from the
// station when clicked.
void ClickInto(QWidget& window, const char* name) {
    QTest::mouseClick(&Find<QLineEdit>(window, name), Qt::LeftButton);
}

// Looks for the complete frame anywhere in the traffic, so neither order nor repetition is
// checked. For a read, value is the number of registers.
bool Has(const std::string& sent, std::int32_t functionCode, std::int32_t reg, std::int32_t value) {
    return sent.find(RequestFrame(functionCode, reg, value)) != std::string::npos;
}

TEST(SettingsWindow, WritesAndReadsTheStationsSettings) {
    DialogsScript dialogs;
    // One Yes for the first phone question. The second finds no answer left and gets No.
    dialogs->answers = {true};
    // 0xFF88 as a signed 16-bit value is -120, which the window shows in hundredths with the
    // locale's comma as -1,20.
    SimSession session(QuickDial({QStringLiteral("--set"), QStringLiteral("64=0xFF88")}));
    std::map<std::string, QString> seen;
    int clockBefore = 0;
    int clockAfter = 0;
    // Registered before the button is pressed, because session.Press returns only after the
    // settings window has closed. The texts are copied into seen since the window cannot be relied
    // on afterwards.
    WhenShown<TAddedParam>([&](TAddedParam& settings) {
        EXPECT_EQ(settings.windowTitle(), "Дополнительные настройки");
        EXPECT_EQ(settings.size(), QSize(308, 480));
        Type(settings, "PhoneAlarm", "0123456789");
        Press(settings, "SetPhone");
        Type(settings, "PwrCntVal", "700");
        Press(settings, "SetPwrCnt");
        ClickInto(settings, "PwrCntVal");
        seen["counter"] = Text(settings, "PwrCntVal");
        Type(settings, "NameTXt", "1234");
        Press(settings, "SetNameBt");
        // Overwrites the number just sent, so that 1234 can only reappear by being read back from
        // the station.
        Type(settings, "NameTXt", "0");
        ClickInto(settings, "NameTXt");
        seen["number"] = Text(settings, "NameTXt");
        ClickInto(settings, "PhoneAlarm1"); // answered Yes
        seen["phone1"] = Text(settings, "PhoneAlarm1");
        ClickInto(settings, "PhoneAlarm2"); // answered No
        seen["phone2"] = Text(settings, "PhoneAlarm2");
        ClickInto(settings, "Pout");
        seen["pout"] = Text(settings, "Pout");
        // The minute may turn during the press, so the time is taken on both sides of it and
        // either packed value is accepted below.
        const QTime before = QTime::currentTime();
        Press(settings, "TimeSet");
        const QTime after = QTime::currentTime();
        clockBefore = PackClock(before.hour(), before.minute());
        clockAfter = PackClock(after.hour(), after.minute());
        Press(settings, "DataSet");
        // The clock text is not filled in by a press but arrives later, so the test runs the event
        // loop for up to three seconds until the initial 0 is replaced.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Text(settings, "TimeTxt") != "0"; }, 3000));
        seen["clock"] = Text(settings, "TimeTxt");
        settings.reject();
    });
    session.Press("AddedSet");

    EXPECT_EQ(seen["counter"], "700");
    EXPECT_EQ(seen["number"], "1234");
    EXPECT_EQ(seen["phone1"], "0672345678");
    EXPECT_EQ(seen["phone2"], "0000000000");
    EXPECT_EQ(seen["pout"], "-1,20");
    EXPECT_TRUE(
        seen["clock"].contains(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)))
        << seen["clock"].toStdString();
    ASSERT_EQ(dialogs->shown.size(), 2u);
    for (const auto& asked : dialogs->shown) {
        EXPECT_EQ(asked.caption, "Чтение номера");
        EXPECT_EQ(asked.text, "Прочитать сохраненный номер?");
    }
    // By the time the button press returns, the connection cycle has closed the port again.
    EXPECT_EQ(WindowSession().Port(), nullptr);

    const auto sent = session.sim.Received();
    // Ten digits take three registers. For 0123456789 the low byte of the first holds 01, the
    // second holds 2345 and the third 6789, each digit in four bits.
    EXPECT_TRUE(Has(sent, HOLDING_REG_WRITE, 43, 0x3801));
    EXPECT_TRUE(Has(sent, HOLDING_REG_WRITE, 44, 0x2345));
    EXPECT_TRUE(Has(sent, HOLDING_REG_WRITE, 45, 0x6789));
    // 700 kWh is sent as 70000 hundredths over two registers: 70000 = 1 * 65536 + 4464, the low
    // word in 33 and the high word in 34.
    EXPECT_TRUE(Has(sent, HOLDING_REG_WRITE, 33, 4464));
    EXPECT_TRUE(Has(sent, HOLDING_REG_WRITE, 34, 1));
    EXPECT_TRUE(Has(sent, HOLDING_REG_WRITE, 42, 1234));
    EXPECT_TRUE(Has(sent, HOLDING_REG_WRITE, 62, clockBefore) ||
                Has(sent, HOLDING_REG_WRITE, 62, clockAfter));
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(Has(sent, HOLDING_REG_WRITE, 63, PackDate(today.day(), today.month())));
    // Reading the second phone number would be a request for three registers starting at 49.
    EXPECT_FALSE(Has(sent, HOLDING_REG_READ, 49, 3)) << "No reads nothing";
}

TEST(SettingsWindow, InvalidInputIsRefusedAndNothingIsSent) {
    DialogsScript dialogs;
    SimSession session(QuickDial());
    WhenShown<TAddedParam>([&](TAddedParam& settings) {
        // Nine digits are one too few, and the next number has the right length but contains a
        // letter.
        Type(settings, "PhoneAlarm3", "012345678");
        Press(settings, "SetPhone3");
        Type(settings, "PhoneAlarm4", "01234a6789");
        Press(settings, "SetPhone4");
        // The limit is 21474836 kWh, so one hundredth more is refused, as are a sign, a letter and
        // an empty field.
        for (const char* counter : {"-1", "12a", "21474836,01", ""}) {
            Type(settings, "PwrCntVal", counter);
            Press(settings, "SetPwrCnt");
        }
        // 65536 is one more than a 16-bit register can hold. An explicit plus is refused just like
        // a minus.
        for (const char* number : {"12a", "65536", "-1", "+42"}) {
            Type(settings, "NameTXt", number);
            Press(settings, "SetNameBt");
        }
        settings.reject();
    });
    session.Press("AddedSet");

    const std::vector<std::pair<QString, QString>> expected = {
        {Messages::APP_CAPTION, "Уточните номер телефона."},
        {Messages::APP_CAPTION, "Уточните номер телефона."},
        {"Фиксация показаний счетчика", "Уточните данные ?"},
        {"Фиксация показаний счетчика", "Уточните данные ?"},
        {"Фиксация показаний счетчика", "Уточните данные ?"},
        {"Фиксация показаний счетчика", "Уточните данные ?"},
        {"Номер СКЗ.", "Неудача. Проверте номер СКЗ."},
        {"Номер СКЗ.", "Неудача. Проверте номер СКЗ."},
        {"Номер СКЗ.", "Неудача. Проверте номер СКЗ."},
        {"Номер СКЗ.", "Неудача. Проверте номер СКЗ."},
    };
    // Stops the test on a different count, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(dialogs->shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(dialogs->shown[i].caption, expected[i].first) << i;
        EXPECT_EQ(dialogs->shown[i].text, expected[i].second) << i;
    }
    // Any single-register write to station 10 begins with 0A06, so this covers every field at
    // once. Reads begin differently and would not trip it.
    EXPECT_EQ(session.sim.Received().find(":0A06"), std::string::npos) << "nothing written";
}

// A typed counter and the two halves of its value in hundredths of a kWh, where value = high *
// 65536 + low. For example, 12,5 gives 1250, so low is 1250 and high is 0.
struct CounterRow {
    const char* name;
    const char* typed;
    std::int32_t low;
    std::int32_t high;
};

struct CounterTyped : ::testing::TestWithParam<CounterRow> {};

TEST_P(CounterTyped, InTheKwhItIsShownInWithEitherSeparator) {
    const CounterRow& row = GetParam();
    DialogsScript dialogs;
    SimSession session(QuickDial());
    WhenShown<TAddedParam>([&](TAddedParam& settings) {
        Type(settings, "PwrCntVal", row.typed);
        Press(settings, "SetPwrCnt");
        settings.reject();
    });
    session.Press("AddedSet");

    // A refused entry would have opened a box, so an empty list means the text was accepted and
    // both writes were answered.
    EXPECT_TRUE(dialogs->shown.empty());
    const auto sent = session.sim.Received();
    EXPECT_TRUE(Has(sent, HOLDING_REG_WRITE, PWR_COUNT_L, row.low));
    EXPECT_TRUE(Has(sent, HOLDING_REG_WRITE, PWR_COUNT_H, row.high));
}

// The last row sits at the upper limit: 0x7FFF * 65536 + 0xFFD0 = 2147483600, which still fits a
// signed 32-bit integer.
INSTANTIATE_TEST_SUITE_P(Values, CounterTyped,
                         ::testing::ValuesIn(std::vector<CounterRow>{
                             {"whole kWh", "700", 4464, 1}, // 70000 hundredths
                             {"a decimal comma", "12,5", 1250, 0},
                             {"a decimal dot", "0.07", 7, 0},
                             {"the largest", "21474836", 0xFFD0, 0x7FFF}, // 2147483600 hundredths
                         }),
                         RowName{});

TEST(SettingsWindow, EveryRepeatQuestionAgainstAMuteStation) {
    struct Row {
        const char* control;
        bool button; // else an edit that reads on a click
        QString caption;
    };
    // The order matters: the controls are operated in this sequence, and the box at index i is
    // compared with the row at index i.
    const Row rows[] = {
        {"NameTXt", false, "Чтение номера"},     {"SetNameBt", true, "Номер СКЗ."},
        {"TimeSet", true, "Фиксация времени"},   {"DataSet", true, "Фиксация даты"},
        {"SetPhone", true, "Фиксация номера"},   {"Pout", false, "Чтение потенциала Э-С."},
        {"PwrCntVal", false, "Чтение счетчика"}, {"SetPwrCnt", true, "Фиксация показаний счетчика"},
    };
    // No answers are scripted, so each question gets No and each control makes its station request
    // without repeating it through a Yes.
    DialogsScript dialogs;
    SimSession session(QuickDial({QStringLiteral("--mute")}));
    WhenShown<TAddedParam>([&](TAddedParam& settings) {
        // These texts have to pass the input checks. Otherwise the buttons would show a refusal
        // instead of sending a request that can fail.
        Type(settings, "NameTXt", "12");
        Type(settings, "PhoneAlarm", "0123456789");
        Type(settings, "PwrCntVal", "7");
        for (const Row& row : rows) {
            if (row.button) {
                Press(settings, row.control);
            } else {
                ClickInto(settings, row.control);
            }
        }
        settings.reject();
    });
    session.Press("AddedSet");

    ASSERT_EQ(dialogs->shown.size(), std::size(rows)) << "one question a click, answered No";
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].control);
        EXPECT_EQ(dialogs->shown[i].kind, ShownBox::Kind::Ask);
        EXPECT_EQ(dialogs->shown[i].caption, rows[i].caption);
        EXPECT_EQ(dialogs->shown[i].text, "Неудача. Пвторить ?");
    }
}

// The register a button writes and the two values expected when midnight passes between the first
// attempt and its repeat.
struct ClockRow {
    const char* name;
    const char* button;
    std::int32_t reg;
    std::int32_t first;  // written at the first attempt, before midnight
    std::int32_t second; // at the repeat, after it
};

struct ClockAndDate : ::testing::TestWithParam<ClockRow> {};

// If the window read the clock once and kept the value, the repeat would write yesterday's date or
// time. The scripted clock moves from 31 December to 1 January between readings to expose that.
TEST_P(ClockAndDate, AreTakenAtEachAttempt) {
    const ClockRow& row = GetParam();
    const QDateTime beforeMidnight(QDate(2026, 12, 31), QTime(23, 59, 30));
    const QDateTime afterMidnight(QDate(2027, 1, 1), QTime(0, 1, 5));
    DialogsScript dialogs;
    // The single Yes allows the one repeat that the second scripted answer serves.
    dialogs->answers = {true};
    MemoryPort port{WindowSession()};
    // No answer to the first write; the echo of the second.
    LineAnswerer station(port.line(), {"", RequestFrame(HOLDING_REG_WRITE, row.reg, row.second)});
    port.Open();
    int readings = 0;
    // The first reading gives 23:59:30 and every later one 00:01:05, so the second frame can only
    // match if the window asks for the time again.
    SetSettingsClock([&] { return readings++ == 0 ? beforeMidnight : afterMidnight; });
    {
        TAddedParam settings(WindowSession());
        Press(settings, row.button);
    }
    // The installed function refers to local variables of this test, so it has to be removed
    // before they go out of scope.
    SetSettingsClock({});
    EXPECT_EQ(station.Lines(),
              (std::vector<std::string>{RequestFrame(HOLDING_REG_WRITE, row.reg, row.first),
                                        RequestFrame(HOLDING_REG_WRITE, row.reg, row.second)}));
    ASSERT_EQ(dialogs->shown.size(), 1u) << "the one failure asked";
    EXPECT_EQ(dialogs->shown[0].text, "Неудача. Пвторить ?");
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ClockAndDate,
    ::testing::ValuesIn(std::vector<ClockRow>{
        {"the clock", "TimeSet", TIME_REGISTER, PackClock(23, 59), PackClock(0, 1)},
        {"the date", "DataSet", DATE_REGISTER, PackDate(31, 12), PackDate(1, 1)},
    }),
    RowName{});

// The low word is echoed and the high word gets no answer. After the Yes, the pair is sent again
// from the start, so the low word goes out twice although it had been accepted.
TEST(SettingsWindow, ACounterWriteWithOneRegisterUnansweredWritesBothAgain) {
    DialogsScript dialogs;
    dialogs->answers = {true};
    MemoryPort port{WindowSession()};
    const std::string low = RequestFrame(HOLDING_REG_WRITE, PWR_COUNT_L, 4464);
    const std::string high = RequestFrame(HOLDING_REG_WRITE, PWR_COUNT_H, 1);
    LineAnswerer station(port.line(), {low, "", low, high});
    port.Open();
    {
        TAddedParam settings(WindowSession());
        Type(settings, "PwrCntVal", "700");
        Press(settings, "SetPwrCnt");
    }
    // The exact list fixes the order, low before high, and shows that the missing echo did not
    // stop the first attempt before its second write.
    EXPECT_EQ(station.Lines(), (std::vector<std::string>{low, high, low, high}));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].caption, "Фиксация показаний счетчика");
}

// A phone number is written by three requests; each attempt sends all three, and the number
// is set only when every one was accepted.
struct PhoneWrite : ::testing::Test {
    // A station accepts a single-register write by sending the same frame back, so the request
    // builder also serves as the answer builder.
    std::string Echo(std::int32_t reg, std::int32_t value) {
        return RequestFrame(HOLDING_REG_WRITE, reg, value);
    }

    // Writes 0123456789 to registers 43..45 with the station's answers given.
    void Write(std::vector<std::string> answers) {
        LineAnswerer station(port.line(), std::move(answers));
        port.Open();
        TAddedParam settings(WindowSession());
        settings.SetPhoneNum(QStringLiteral("0123456789"), PHONE_ALRM1_REG);
        writes = station.Lines().size();
    }

    // Members are destroyed in reverse order, so the port goes before the scripted dialogs are
    // uninstalled.
    DialogsScript dialogs;
    MemoryPort port{WindowSession()};
    std::size_t writes = 0;
};

TEST_F(PhoneWrite, ARejectedLaterWriteRepeatsTheAttempt) {
    // The bytes before the checksum add up to 0xAC, so a correct LRC would be 54. The FF makes
    // this an answer that arrived but is rejected, unlike an empty string, which means silence.
    const std::string badLrc = ":0A0600342345FF\r\n";
    Write({Echo(43, 0x3801), badLrc, Echo(45, 0x6789), Echo(43, 0x3801), Echo(44, 0x2345),
           Echo(45, 0x6789)});
    // Two attempts of three writes: the rejection in the middle of the first does not keep
    // register 45 from being written.
    EXPECT_EQ(writes, 6u);
    EXPECT_TRUE(dialogs->shown.empty()) << "a rejected answer repeats without a question";
}

// Silence, unlike a rejected answer, leads to a question. With no scripted answer it gets No, so
// the count stays at the three writes of one attempt.
TEST_F(PhoneWrite, AFirstWriteWithoutAnswerStillSendsTheOthersThenAsks) {
    Write({"", Echo(44, 0x2345), Echo(45, 0x6789)});
    EXPECT_EQ(writes, 3u);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].caption, "Фиксация номера");
    EXPECT_EQ(dialogs->shown[0].text, "Неудача. Пвторить ?");
}

} // namespace
} // namespace skz
