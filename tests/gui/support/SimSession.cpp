#include "SimSession.h"

#include "Windows.h"
#include "proto/modbus/MasterReq.h"
#include "proto/modbus/Message.h"

namespace skz::test {

QStringList PinnedStation() {
    QStringList pins;
    for (const char* pin : {"1=0xF130", "2=4800", "3=150", "4=120", "5=500", "31=22000", "32=1260",
                            "33=16", "34=2", "35=0"}) {
        pins << QStringLiteral("--set") << QString::fromLatin1(pin);
    }
    return pins;
}

QStringList QuickDial(const QStringList& switches) {
    return QStringList{QStringLiteral("--dial-delay-ms"), QStringLiteral("0")} + switches;
}

std::string RequestFrame(std::int32_t functionCode, std::int32_t reg, std::int32_t countOrValue) {
    FrameBuffer frame{};
    const std::int32_t value[] = {countOrValue};
    auto length =
        BuildRequest(frame, static_cast<Byte>(functionCode), 10, reg, countOrValue, value);
    frame[static_cast<std::size_t>(length)] = LRC(frame, length);
    AsciiBuffer ascii{};
    const auto characters = ConvertMessag(frame, ascii, length + 1);
    return std::string(ascii.begin(), ascii.begin() + characters);
}

SimSession::SimSession(const QStringList& switches) : sim(switches) {
    work.Write(QStringLiteral("Preset.ini"), "[PORTS]\r\nCOM1=" + sim.Link() + "\r\n");
    window = std::make_unique<TModemSetup>();
    window->show();
}

void SimSession::Press(const char* button, const QString& phoneNumber) {
    Find<QComboBox>(*window, "PhoneNum").setEditText(phoneNumber);
    Find<QPushButton>(*window, button).click();
}

} // namespace skz::test
