/*
 * Collects one line byte by byte from a StationSession, with `end_` as the state that stops it.
 * ReadOne makes a single step and ReadToEnd repeats it; ReceiveLine runs a whole receive with the
 * blocking limit of empty reads.
 */
#include "link/serial/ReceiveLine.h"

#include "proto/modbus/Message.h"

#include <algorithm>

namespace skz {

LineReceiver::LineReceiver(std::span<Byte> buffer, std::int32_t limit, std::int32_t silentRead,
                           EmptyReads counting)
    : buffer_(buffer.first(
          std::min<std::size_t>(static_cast<std::size_t>(std::max(limit, 0)), buffer.size()))),
      silentRead_(silentRead), counting_(counting) {
    // A limit of zero or less, or an empty buffer, ends the line at once, so ReadOne never indexes
    // an empty span.
    if (buffer_.empty()) {
        end_ = LineEnd::Full;
    }
}

bool LineReceiver::ReadOne(StationSession& session) {
    if (end_ != LineEnd::Open) {
        return false;
    }
    if (session.GetOneByte(buffer_[position_]) == 0) {
        if (++emptyReads_ >= silentRead_) {
            end_ = LineEnd::Silent;
        }
        return false;
    }
    // The position is not advanced here: AB CR LF ends at 3, on the LF.
    if (TestEndAscii(buffer_, static_cast<std::int32_t>(position_)) != 0) {
        end_ = LineEnd::Complete;
        return true;
    }
    if (counting_ == EmptyReads::InARow) {
        emptyReads_ = 0;
    }
    if (++position_ >= buffer_.size()) {
        end_ = LineEnd::Full;
    }
    return true;
}

void LineReceiver::ReadToEnd(StationSession& session) {
    while (end_ == LineEnd::Open) {
        ReadOne(session);
    }
}

std::int32_t ReceiveLine(StationSession& session, std::span<Byte> buffer, std::int32_t limit,
                         EmptyReads counting) {
    LineReceiver line(buffer, limit, BLOCKING_SILENT_READ, counting);
    line.ReadToEnd(session);
    return line.Position();
}

} // namespace skz
