/*
 * Turns the end of an archive read and a refused clear into words, and the silence option into a
 * duration. The functions share no state and touch no file or port.
 */
#include "cli/common/ArchiveRun.h"

#include "proto/text/Decimal.h"

namespace skz::cli {

std::string ReadEndName(ArchReadEnd end) {
    switch (end) {
    case ArchReadEnd::ArchiveEnded:
        return "full";
    case ArchReadEnd::SilenceEnded:
        return "silence";
    case ArchReadEnd::Cancelled:
        return "stopped";
    case ArchReadEnd::FileFailed:
        return "file-failed";
    // A read still running has no end to name, so it leaves the switch for the empty string.
    case ArchReadEnd::Running:
        break;
    }
    return {};
}

std::optional<std::chrono::milliseconds> SilenceEndOf(const Invocation& invocation,
                                                      std::string_view fallback) {
    const std::string text = invocation.Value("end-after-silence", fallback);
    // --clear wins over the fallback too: with a fallback of "2" a clearing read still gets no
    // silence limit.
    if (invocation.Has("clear") || text.empty()) {
        return std::nullopt;
    }
    // Text that yields no number becomes 0 and so means no limit, the same as a typed 0; "2" gives
    // 2 s, returned as 2000 ms.
    const auto seconds = DigitsValue(text, MAX_SILENCE_SECONDS).value_or(0);
    if (seconds == 0) {
        return std::nullopt;
    }
    return std::chrono::seconds(seconds);
}

std::string ClearRefusalText(const ClearDecision& decision) {
    const std::string records = std::to_string(decision.records);
    switch (decision.refusal) {
    case ClearRefusal::StopAsked:
        return "skzctl was asked to stop";
    case ClearRefusal::ReadStopped:
        return "the read was stopped before the end of the archive";
    case ClearRefusal::FileFailed:
        return "the archive file could not be written";
    case ClearRefusal::SilenceEnded:
        return "the read ended at a silence, before the station's own end of the archive";
    case ClearRefusal::NotEnded:
        return "the read has not ended";
    case ClearRefusal::RecordsRejected:
        return records + " records were rejected, so the file lacks them";
    case ClearRefusal::HistoryNotKept:
        return "the history was not kept";
    case ClearRefusal::NotAllStored:
        // The sweep's store answers only yes or no.
        return decision.records > 0 ? records + " records of the file are not in the history"
                                    : "not every record was stored";
    // No refusal: the empty text tells the caller that the clear may go ahead.
    case ClearRefusal::None:
        break;
    }
    return {};
}

} // namespace skz::cli
