#pragma once

// The receive loop of the station exchanges: byte by byte with GetOneByte until a CR LF.

#include "link/session/StationSession.h"
#include "proto/modbus/ModBusDef.h"

#include <cstdint>
#include <span>

namespace skz {

enum class EmptyReads {
    InARow,  // a received byte starts the count again
    InTotal, // the count runs over the whole answer
};

// How a line being received has ended so far.
enum class LineEnd : std::uint8_t {
    Open,     // still receiving
    Complete, // the byte just stored ends a CR LF
    Full,     // the limit is reached without CR LF
    Silent,   // an empty read ended the wait
};

// One line received from position 0 of a buffer, one read at a time, so that a caller may
// stop between reads (the request window ends its tick at an empty read). It ends when the
// byte just stored ends a CR LF, when `limit` positions (at most the buffer's size) are
// filled, or at the `silentRead`-th empty read, counted as `counting` says.
class LineReceiver {
public:
    LineReceiver(std::span<Byte> buffer, std::int32_t limit, std::int32_t silentRead,
                 EmptyReads counting);

    // One read into the next position: true when a byte arrived. Reads nothing once ended.
    bool ReadOne(StationSession& session);
    // Reads until the line has ended.
    void ReadToEnd(StationSession& session);

    LineEnd End() const { return end_; }
    // The position reached: on the LF when the line is complete, else the bytes stored.
    std::int32_t Position() const { return static_cast<std::int32_t>(position_); }
    std::int32_t EmptyReadsCounted() const { return emptyReads_; }

private:
    std::span<Byte> buffer_;
    std::int32_t silentRead_;
    EmptyReads counting_;
    std::size_t position_ = 0;
    std::int32_t emptyReads_ = 0;
    LineEnd end_ = LineEnd::Open;
};

// The empty read that ends a blocking receive: after MAXCNT + 1 empty reads, the next.
inline constexpr std::int32_t BLOCKING_SILENT_READ = ModBusDef::MAXCNT + 2;

// A blocking receive: stores bytes from position 0 until the byte just stored ends a CR LF,
// `limit` positions (at most the buffer's size) are filled, or a read finds no byte after
// more than MAXCNT empty reads counted as `counting` says. Returns the position reached: on
// the LF when a line ended, else the number of bytes stored.
std::int32_t ReceiveLine(StationSession& session, std::span<Byte> buffer, std::int32_t limit,
                         EmptyReads counting);

} // namespace skz
