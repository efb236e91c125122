#include "link/archive/ArchiveRead.h"

#include "link/serial/ReceiveLine.h"
#include "proto/archive/ArchiveCommands.h"

#include <array>

namespace skz {

std::int32_t SendArchCommand(StationSession& session, std::span<Byte> Msg, std::int32_t kind) {
    const std::int32_t last = CreateMsgRqstArch(Msg, kind);
    for (std::int32_t i = 0; last > 0 && i <= last; ++i) {
        session.PutOneByte(Msg[static_cast<std::size_t>(i)]);
    }
    return last;
}

std::int32_t HistoryMsg(StationSession& session, std::int32_t Command) {
    std::array<Byte, ModBusDef::CMAXMESSAGE + 1> Msg{};
    if (SendArchCommand(session, Msg, Command) == 0) {
        return 0;
    }
    return FindeClrArchAns(session, Msg);
}

std::int32_t FindeClrArchAns(StationSession& session, std::span<const Byte> Msg) {
    std::array<Byte, ModBusDef::MAX_LNTH_ASCII> MsgAscii{};
    // Empty reads count over the whole answer: a station that trickles characters cannot
    // hold the program longer than the silence it adds up to.
    const auto Lenth =
        ReceiveLine(session, MsgAscii, ModBusDef::MAX_LNTH_ASCII, EmptyReads::InTotal);
    return FindCommandEcho(std::span(MsgAscii).first(static_cast<std::size_t>(Lenth)), Msg);
}

} // namespace skz
