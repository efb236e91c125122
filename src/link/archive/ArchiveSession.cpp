#include "link/archive/ArchiveSession.h"

#include "link/archive/ArchiveRead.h"
#include "link/archive/QuietLine.h"
#include "proto/archive/ArchiveCommands.h"
#include "proto/archive/ArchiveRecord.h"
#include "proto/archive/ConvDataArch.h"

#include <array>
#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace skz {

namespace {

// Holds the "history" command line; as large as the window's command buffer.
constexpr std::size_t COMMAND_BUFFER = 129;
// Why a line did not reach a stream: a stream keeps no system reason.
constexpr std::string_view STREAM_REFUSED = "the stream took no more bytes";

// Puts what the system holds of the file on the disk, so that a clear that follows the read
// cannot lose records to a power cut. Empty on success, else the system's reason; a file
// that cannot be synchronised (a pipe, a terminal) has nothing to put there.
std::string SyncToDisk(QFile& file) {
#ifdef _WIN32
    const bool synced = ::_commit(file.handle()) == 0;
#else
    const bool synced = ::fsync(file.handle()) == 0;
#endif
    if (synced || errno == EINVAL) {
        return {};
    }
    return std::generic_category().message(errno);
}

} // namespace

ArchiveSession::ArchiveSession(StationSession& session, std::string filePath,
                               std::string decimalSeparator, RecordHandler onRecord,
                               WaitDriver driver)
    : session_(session), filePath_(std::move(filePath)),
      decimalSeparator_(std::move(decimalSeparator)), onRecord_(std::move(onRecord)),
      driver_(std::move(driver)), file_(QString::fromStdString(filePath_)) {}

ArchiveSession::ArchiveSession(StationSession& session, std::ostream& stream,
                               std::string streamName, std::string decimalSeparator,
                               RecordHandler onRecord, WaitDriver driver)
    : session_(session), filePath_(std::move(streamName)),
      decimalSeparator_(std::move(decimalSeparator)), onRecord_(std::move(onRecord)),
      driver_(std::move(driver)), stream_(&stream) {}

ArchiveSession::~ArchiveSession() {
    if (started_ && !Ended()) {
        // Runs while a fault unwinds too: the file's or stream's own fault must not end the
        // program before the call is hung up.
        try {
            End(ArchReadEnd::Cancelled);
        } catch (...) {
        }
    }
}

bool ArchiveSession::Start() {
    if (started_) {
        return !Ended();
    }
    started_ = true;
    // The rest of an archive that an earlier read left streaming must not reach the file.
    if (!WaitForQuietLine(session_, driver_)) {
        summary_.end = ArchReadEnd::Cancelled;
        progress_ = ARCH_PROGRESS_MAX;
        return false;
    }
    // The file comes first: a file that cannot be created must not leave the station
    // streaming to nobody.
    if (stream_ == nullptr && !file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        FailFile(file_.errorString().toStdString());
        return false;
    }
    std::array<Byte, COMMAND_BUFFER> MsgCmd{};
    SendArchCommand(session_, MsgCmd, ALL_HISTORY);
    sent_ = true;
    progress_ = ARCH_PROGRESS_STEP;
    return true;
}

void ArchiveSession::Step() {
    if (!started_ || Ended()) {
        return;
    }
    std::array<std::int32_t, ARCH_RECORD_REGISTERS + 1> Data{};
    RequestRunner runner(session_);
    std::int32_t result = -1;
    bool cancelled = false;
    if (runner.Start(ARCH_WAIT_DEVICE, ModBusDef::ANSW_ONLY, 0, ARCH_RECORD_REGISTERS, Data)) {
        driver_(runner);
        cancelled = runner.Cancelled();
        result = runner.Finish(Data);
    }
    AdvanceProgress();
    if (cancelled) {
        End(ArchReadEnd::Cancelled);
    } else if (result > 0) {
        WriteRecord(std::span(Data).first(ARCH_RECORD_REGISTERS));
    } else {
        CountFailedWait(result);
    }
}

void ArchiveSession::Cancel() {
    if (started_ && !Ended()) {
        End(ArchReadEnd::Cancelled);
    }
}

std::vector<std::string> ArchiveSession::EndMemoLines() const {
    std::vector<std::string> lines;
    if (!Ended()) {
        return lines;
    }
    if (summary_.rejected > 0) {
        lines.push_back(std::string(ARCH_REJECTED_TEXT) + std::to_string(summary_.rejected));
    }
    if (summary_.end != ArchReadEnd::FileFailed) {
        lines.emplace_back(ARCH_FINISH_TEXT);
    }
    return lines;
}

void ArchiveSession::WriteRecord(std::span<const std::int32_t> registers) {
    summary_.WaitArch = 0;
    summary_.silence = std::chrono::milliseconds{0};
    std::string LineStr;
    std::string MsgStr;
    ConvDataArch(registers, decimalSeparator_, LineStr, MsgStr);
    if (auto problem = WriteLine(LineStr + "\r\n"); !problem.empty()) {
        FailFile(std::move(problem));
        return;
    }
    ++summary_.records;
    if (onRecord_) {
        onRecord_({LineStr, MsgStr, registers});
    }
}

void ArchiveSession::CountFailedWait(std::int32_t result) {
    if (result == 0) {
        ++summary_.rejected;
        summary_.silence = std::chrono::milliseconds{0};
    } else {
        summary_.silence += SILENT_RECORD_WAIT;
    }
    if (++summary_.WaitArch > NUMWAITACH) {
        End(ArchReadEnd::ArchiveEnded);
    } else if (endAfterSilence_ && summary_.records > 0 && result != 0 &&
               summary_.silence >= *endAfterSilence_) {
        End(ArchReadEnd::SilenceEnded);
    }
}

void ArchiveSession::AdvanceProgress() {
    progress_ += ARCH_PROGRESS_STEP;
    if (progress_ > ARCH_PROGRESS_MAX) {
        progress_ = 0;
    }
}

void ArchiveSession::End(ArchReadEnd end) {
    summary_.end = end;
    NoteIfStillStreaming();
    progress_ = ARCH_PROGRESS_MAX;
    if (auto problem = Close(); !problem.empty()) {
        FailFile(std::move(problem));
    }
}

std::string ArchiveSession::WriteLine(std::string_view line) {
    if (stream_ != nullptr) {
        return stream_->write(line.data(), static_cast<std::streamsize>(line.size())).flush()
                   ? std::string()
                   : std::string(STREAM_REFUSED);
    }
    const auto size = static_cast<qint64>(line.size());
    if (file_.write(line.data(), size) != size || !file_.flush()) {
        return file_.errorString().toStdString();
    }
    return {};
}

std::string ArchiveSession::Close() {
    if (stream_ != nullptr) {
        return stream_->flush() ? std::string() : std::string(STREAM_REFUSED);
    }
    if (!file_.flush()) {
        return file_.errorString().toStdString();
    }
    if (auto problem = SyncToDisk(file_); !problem.empty()) {
        return problem;
    }
    file_.close();
    return {};
}

void ArchiveSession::FailFile(std::string reason) {
    NoteIfStillStreaming();
    summary_.fileProblem = {filePath_, std::move(reason)};
    file_.close();
    summary_.end = ArchReadEnd::FileFailed;
    progress_ = ARCH_PROGRESS_MAX;
}

void ArchiveSession::NoteIfStillStreaming() const {
    // Only the station's own end of the archive (the failed waits in a row) leaves the line
    // quiet.
    if (sent_ && summary_.end != ArchReadEnd::ArchiveEnded) {
        session_.NoteArchiveStillStreaming();
    }
}

} // namespace skz
