// The request window on a real line: Escape, and one request at a time.

#include "RowName.h"
#include "ScriptedDialogs.h"
#include "StationSim.h"
#include "Windows.h"
#include "gui/connection/WindowSession.h"
#include "gui/modbus/TMbusRequestWin.h"
#include "link/modem/ModemCntrl.h"
#include "link/serial/DataRead.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace skz {
namespace {

using namespace test;
using namespace ModBusDef;

// The handler is registered first because RunRequestWin returns only once the window has closed.
// Everything done while the request is pending, including the second request, therefore runs
// inside the handler.
TEST(RequestWindow, EscapeCancelsAndASecondRequestMeanwhileIsRefused) {
    StationSim sim(
        {QStringLiteral("--dial-delay-ms"), QStringLiteral("0"), QStringLiteral("--mute")});
    ASSERT_TRUE(WindowSession().OpenPort(sim.Link(), "115200"));
    ASSERT_EQ(ConnectModem(WindowSession(), "0501234567"), 1);
    // The station is never expected to fill these, so -7 still standing in every slot afterwards
    // proves that the cancelled request wrote nothing to the caller's buffer.
    std::vector<std::int32_t> values(5, -7);
    std::int32_t second = 0;
    QString caption;
    QString label;
    WhenShown<TMbusRequestWin>([&](TMbusRequestWin& window) {
        caption = window.windowTitle();
        label = Find<QLabel>(window, "Label1").text();
        // Sent and waiting for the answer.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Find<QProgressBar>(window, "ReqProgr").value() >= 20; }, 5000));
        std::vector<std::int32_t> other(5, -7);
        // Register 31 is 0x1F, so a frame of this request would begin :0A03001F0005 and could not
        // be mistaken for the first one, which reads from register 1.
        second = RunRequestWin(WindowSession(), 10, HOLDING_REG_READ, 31, 5, other);
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(RunRequestWin(WindowSession(), 10, HOLDING_REG_READ, 1, 5, values), -1);
    EXPECT_EQ(second, -1);
    EXPECT_EQ(values, std::vector<std::int32_t>(5, -7));
    EXPECT_EQ(caption, "MbusRequestWin");
    EXPECT_EQ(label, "Обработка запроса ModBus");
    WindowSession().ClosePort();
    const auto sent = sim.Received();
    // Station 10 is 0A, function 03, register 0001, count 0005. The bytes add up to 0x13, and the
    // LRC is 0x100 - 0x13 = 0xED.
    EXPECT_NE(sent.find(":0A0300010005ED\r\n"), std::string::npos);
    EXPECT_EQ(sent.find(":0A03001F0005"), std::string::npos) << "the refused request sent nothing";
}

// What ReqFault says as each request window closes. Every window is watched from the moment it
// is shown, so that one whose exchange ends within a few ticks is not missed.
class FaultsShown final : public QObject {
public:
    // A filter on the application sees the events of every object, so no pointer to the window is
    // needed before RunCheckedRequestWin creates it.
    FaultsShown() { QApplication::instance()->installEventFilter(this); }
    ~FaultsShown() override { QApplication::instance()->removeEventFilter(this); }
    FaultsShown(const FaultsShown&) = delete;
    FaultsShown& operator=(const FaultsShown&) = delete;

    std::vector<QString> texts;

protected:
    // Returning false lets each event go on to its receiver, so watching does not change how the
    // window behaves.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<TMbusRequestWin*>(watched);
        if (window != nullptr && event->type() == QEvent::Show) {
            // The label is read while finished is being emitted, when the window still exists.
            // Having this object as context drops the connection once it is destroyed.
            connect(window, &QDialog::finished, this,
                    [this, window] { texts.push_back(Find<QLabel>(*window, "ReqFault").text()); });
        }
        return false;
    }
};

// One way for an exchange to end: 1 for a good answer, 0 for an answer that arrived but was an
// exception or damaged, -1 for none or a cancelled request.
struct FaultRow {
    const char* name;
    QStringList station;
    bool escape; // pressed once the request is on the line
    std::int32_t result;
    QString shown;
};

class RequestWindowFault : public ::testing::TestWithParam<FaultRow> {};

TEST_P(RequestWindowFault, SaysWhyTheExchangeFailedUnderTheBar) {
    const FaultRow& row = GetParam();
    StationSim sim(QStringList{QStringLiteral("--dial-delay-ms"), QStringLiteral("0")} +
                   row.station);
    ASSERT_TRUE(WindowSession().OpenPort(sim.Link(), "115200"));
    ASSERT_EQ(ConnectModem(WindowSession(), "0501234567"), 1);
    if (row.escape) {
        WhenShown<TMbusRequestWin>([](TMbusRequestWin& window) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return Find<QProgressBar>(window, "ReqProgr").value() >= 20; }, 5000));
            QTest::keyClick(&window, Qt::Key_Escape);
        });
    }
    // Must exist before the request starts, since it only catches windows shown after its filter
    // is installed.
    FaultsShown faults;
    std::vector<std::int32_t> values(5, -7);
    const auto outcome = RunCheckedRequestWin(WindowSession(), 10, HOLDING_REG_READ, 1, 5, values);
    WindowSession().ClosePort();

    EXPECT_EQ(outcome.result, row.result);
    // Comparing the whole vector also checks that exactly one request window closed. A good answer
    // leaves the label empty.
    EXPECT_EQ(faults.texts, std::vector<QString>{row.shown});
}

INSTANTIATE_TEST_SUITE_P(
    Stations, RequestWindowFault,
    ::testing::ValuesIn(std::vector<FaultRow>{
        {"an answer", {}, false, 1, ""},
        {"an exception", {"--exception", "2"}, false, 0, "исключение 2, недопустимый адрес данных"},
        {"a bad LRC", {"--bad-lrc"}, false, 0, "ошибка LRC"},
        {"silence", {"--mute"}, false, -1, "нет ответа"},
        {"escape", {"--mute"}, true, -1, "запрос отменён"},
    }),
    RowName{});

} // namespace
} // namespace skz
