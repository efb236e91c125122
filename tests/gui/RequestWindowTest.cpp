// The request window on a real line: Escape, and one request at a time.

#include "ScriptedDialogs.h"
#include "StationSim.h"
#include "Windows.h"
#include "gui/connection/WindowSession.h"
#include "gui/modbus/TMbusRequestWin.h"
#include "link/modem/ModemCntrl.h"
#include "link/serial/DataRead.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace skz {
namespace {

using namespace test;
using namespace ModBusDef;

TEST(RequestWindow, EscapeCancelsAndASecondRequestMeanwhileIsRefused) {
    StationSim sim(
        {QStringLiteral("--dial-delay-ms"), QStringLiteral("0"), QStringLiteral("--mute")});
    ASSERT_TRUE(WindowSession().OpenPort(sim.Link(), "115200"));
    ASSERT_EQ(ConnectModem(WindowSession(), "0501234567"), 1);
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
    EXPECT_NE(sent.find(":0A0300010005ED\r\n"), std::string::npos);
    EXPECT_EQ(sent.find(":0A03001F0005"), std::string::npos) << "the refused request sent nothing";
}

} // namespace
} // namespace skz
