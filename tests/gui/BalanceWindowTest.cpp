// The balance window behind the hidden "Состояние": the modem in command mode, no dial.

#include "ScriptedDialogs.h"
#include "SimSession.h"
#include "Windows.h"
#include "gui/connection/WindowSession.h"
#include "gui/modem/TUssdReq.h"
#include "link/serial/DataRead.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace skz {
namespace {

using namespace test;

// The values are copied here while the window is still open, because the tests check them only
// after the window has been rejected.
struct Balance {
    QString shown;
    bool requestEnabledAfter = false;
};

// Presses "Запрос" with `code` in the box, waits for the answer to come in, then lets the
// 60 s wait end at once.
Balance AskBalance(SimSession& session, const QString& code, const QString& answerEnd) {
    Balance balance;
    // This is registered before the USSD click below, which is what opens the window. The callback
    // fills `balance` by reference, so the result is complete only because it has run by the time
    // that click returns.
    WhenShown<TUssdReq>([&](TUssdReq& window) {
        auto& result = Find<QPlainTextEdit>(window, "USSD_Res");
        Find<QLineEdit>(window, "NumUSSD").setText(code);
        Find<QPushButton>(window, "SetReq").click();
        // A button still enabled after the click means that no wait has begun, because the code
        // was refused or the modem failed. Waiting for `answerEnd` would then only run into the 10
        // s limit, so tests that expect a refusal can pass any text, such as "-".
        if (!Find<QPushButton>(window, "SetReq").isEnabled()) {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return result.toPlainText().endsWith(answerEnd); }, 10000))
                << result.toPlainText().toStdString();
            // The interval is cut only once the awaited text is on screen; done earlier, the wait
            // could end before the answer came. Setting the interval of a running QTimer restarts
            // it with the new value.
            Find<QTimer>(window, "waitUssd").setInterval(1);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return Find<QPushButton>(window, "SetReq").isEnabled(); }, 5000));
        }
        balance.shown = result.toPlainText();
        balance.requestEnabledAfter = Find<QPushButton>(window, "SetReq").isEnabled();
        window.reject();
    });
    // click() needs an enabled button, not a visible one, so the hidden button can be pressed as
    // it is.
    Find<QPushButton>(*session.window, "USSD").click();
    return balance;
}

// The zero delay goes in front of the switches of the test, so that each test names only what is
// special to it.
QStringList Ussd(const QStringList& switches) {
    return QStringList{QStringLiteral("--ussd-delay-ms"), QStringLiteral("0")} + switches;
}

TEST(BalanceWindow, TheAnswerIsShownWithoutBlanksIn50ByteLines) {
    DialogsScript dialogs;
    SimSession session(Ussd({}));
    const auto balance = AskBalance(session, QStringLiteral("*111#"), QStringLiteral(",15"));
    // The first line takes 17 bytes of the answer: nine for `+CUSD:0,"` and eight for `Balance1`.
    // The rest goes on a second line, which begins with a blank.
    EXPECT_EQ(balance.shown, "Состояние счета:\n"
                             "ожидание ответа...  +CUSD:0,\"Balance1\n"
                             " 2.50UAH,bonus3.00UAH\",15\n"
                             "Команда выполнена.");
    EXPECT_TRUE(balance.requestEnabledAfter);
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(WindowSession().Port(), nullptr);
    const auto sent = session.sim.Received();
    // The whole traffic is compared, so this also proves the order: a plain AT first, then the
    // request.
    EXPECT_EQ(sent, "AT\r\n\rAT+CUSD=1,\"*111#\",15\r\n\r") << "no dial, the code as typed";
    EXPECT_NE(session.work.Read("Preset.ini").find("USSD_balans=*111#\r\n"), std::string::npos)
        << "the file remembers the code last used";
}

TEST(BalanceWindow, ACyrillicAnswerIsNeverSplitInsideACharacter) {
    DialogsScript dialogs;
    SimSession session(Ussd({QStringLiteral("--ussd-text"), QStringLiteral("Баланс 12,50 грн")}));
    const auto balance = AskBalance(session, QStringLiteral("*101#"), QStringLiteral(",15"));
    // Again 17 bytes of the answer fit on the first line: nine for `+CUSD:0,"` and four Cyrillic
    // letters of two bytes each in UTF-8. The break therefore falls between two whole letters.
    EXPECT_EQ(balance.shown, "Состояние счета:\n"
                             "ожидание ответа...  +CUSD:0,\"Бала\n"
                             " нс12,50грн\",15\n"
                             "Команда выполнена.");
}

TEST(BalanceWindow, ASilentNetworkEndsWithTimeIsUp) {
    DialogsScript dialogs;
    SimSession session(Ussd({QStringLiteral("--ussd-silent")}));
    // The awaited text is the end of the prompt itself, which is there without any answer. The
    // helper thus goes straight on to shorten the timer, and the time-out is what ends the wait.
    const auto balance = AskBalance(session, QStringLiteral("*101#"), QStringLiteral("...  "));
    EXPECT_EQ(balance.shown, "Состояние счета:\nожидание ответа...  \nвремя истекло.");
}

TEST(BalanceWindow, RefusalsBeforeAndAtTheModem) {
    DialogsScript dialogs;
    SimSession session(Ussd({}));
    // The quote in this code would close the string of the AT+CUSD command, and the line break
    // would start a second command, a dial. The code must therefore be stopped before the modem
    // sees any of it.
    const auto injected =
        AskBalance(session, QStringLiteral("*101#\",15\r\nATD0800"), QStringLiteral("-"));
    EXPECT_EQ(injected.shown, "Состояние счета:");
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown[0].text.contains("«*»"));
    EXPECT_EQ(session.sim.Received(), "") << "nothing sent";
    // The preset still holds *101#, the code that a first start writes.
    EXPECT_NE(session.work.Read("Preset.ini").find("USSD_balans=*101#\r\n"), std::string::npos);

    // A second script gives the second session a count of boxes that starts from zero.
    DialogsScript noModem;
    SimSession absent(Ussd({QStringLiteral("--no-modem")}));
    AskBalance(absent, QStringLiteral("*101#"), QStringLiteral("-"));
    ASSERT_EQ(noModem->shown.size(), 1u);
    EXPECT_EQ(noModem->shown[0].text, "Проверте подключение модема.");
}

TEST(BalanceWindow, AModemAnsweringErrorToTheRequestLeavesTheWindowReady) {
    DialogsScript dialogs;
    // The switch names the request for *102# and not the AT before it, so the modem passes the
    // first check and fails only on the code.
    SimSession session(
        Ussd({QStringLiteral("--error-on"), QStringLiteral("AT+CUSD=1,\"*102#\",15")}));
    const auto balance = AskBalance(session, QStringLiteral("*102#"), QStringLiteral("-"));
    EXPECT_EQ(balance.shown, "Состояние счета:") << "no wait for an answer";
    EXPECT_TRUE(balance.requestEnabledAfter);
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(session.work.Read("Preset.ini").find("USSD_balans=*102#"), std::string::npos)
        << "a refused code is not remembered";
}

} // namespace
} // namespace skz
