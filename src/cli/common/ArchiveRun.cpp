#include "cli/common/ArchiveRun.h"

#include "cli/common/StopSignals.h"
#include "proto/text/Decimal.h"

namespace skz::cli {

void DriveWaitUntilStop(RequestRunner& runner) {
    while (!runner.Ended()) {
        if (StopSignal() != 0) {
            runner.Cancel();
        }
        runner.Step();
    }
}

void ReadWholeArchive(ArchiveSession& session,
                      const std::function<void(const ArchReadSummary&)>& afterStep) {
    if (!session.Start()) {
        return;
    }
    while (!session.Ended()) {
        if (StopSignal() != 0) {
            session.Cancel();
            return;
        }
        session.Step();
        if (afterStep) {
            afterStep(session.Summary());
        }
    }
}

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
    case ArchReadEnd::Running:
        break;
    }
    return {};
}

std::optional<std::chrono::milliseconds> SilenceEndOf(const Invocation& invocation,
                                                      std::string_view fallback) {
    const std::string text = invocation.Value("end-after-silence", fallback);
    if (invocation.Has("clear") || text.empty()) {
        return std::nullopt;
    }
    const auto seconds = DigitsValue(text, MAX_SILENCE_SECONDS).value_or(0);
    if (seconds == 0) {
        return std::nullopt;
    }
    return std::chrono::seconds(seconds);
}

std::string ArchiveClearRefusal(const ArchReadSummary& summary) {
    if (StopSignal() != 0) {
        return "skzctl was asked to stop";
    }
    switch (summary.end) {
    case ArchReadEnd::Cancelled:
        return "the read was stopped before the end of the archive";
    case ArchReadEnd::FileFailed:
        return "the archive file could not be written";
    case ArchReadEnd::SilenceEnded:
        return "the read ended at a silence, before the station's own end of the archive";
    case ArchReadEnd::Running:
        return "the read has not ended";
    case ArchReadEnd::ArchiveEnded:
        break;
    }
    if (summary.rejected > 0) {
        return std::to_string(summary.rejected) + " records were rejected, so the file lacks them";
    }
    return {};
}

} // namespace skz::cli
