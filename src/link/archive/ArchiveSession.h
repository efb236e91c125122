#pragma once

// The archive read of the archive window, without its widgets, so that the window and skzctl
// read the archive the same way and write the same "TextRes.txt".
//
// The read: the file is created (or truncated) first, then the console command "history"
// goes to the station, which streams its archive records one after the other, each a
// register answer of 32 registers. Every record wait is one exchange of the request runner
// in answer-only mode. A valid record is decoded with ConvDataArch into its file line,
// written to the file with CR LF and handed to the system at once, and into its memo line.
// A wait that brings no valid record (silence, a frame failing its checks) counts as failed;
// a valid record starts the count again; the read ends when the failed waits in a row
// exceed NUMWAITACH (the 11th), which is how the end of the archive is recognised. Frames
// that failed their checks (a wrong byte count, a bad LRC) are also counted on their own,
// so that a damaged read is not taken for a complete one. Nothing is collected in memory.
//
// A read that ends before the station's end of the archive leaves the station streaming:
// the next command on the call waits for a quiet line first (QuietLine.h), and so does the
// next read's Start.
//
// When the read ends, however it ends, the file is put on the disk and closed, so that a
// clear that follows cannot lose a record.
//
// Driving it, one call per tick of the window's 10 ms timer; the window's wait driver shows
// the request window over the runner it is given, [](RequestRunner& r) {
// TMbusRequestWin(r).exec(); }, so that Escape cancels the wait:
//
//     ArchiveSession session("TextRes.txt", separator, onRecord, driveThroughRequestWindow);
//     if (!session.Start()) { report session.Summary().fileProblem; }   // state 1
//     while (!session.Ended()) { session.Step(); }                      // state 2, per tick
//     for (line : session.EndMemoLines()) { append line to the memo; }  // the end tick
//
// Only one exchange may use the port at a time: nothing else may talk to the station
// between Start and the end of the read.

#include "link/modbus/MbusRequest.h"

#include <QFile>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skz {

// A read ends when the failed record waits in a row exceed this.
inline constexpr std::int32_t NUMWAITACH = 10;
// How long a record wait that ends in silence has waited: the answer wait's empty reads.
inline constexpr std::chrono::milliseconds SILENT_RECORD_WAIT{
    (ModBusDef::TIMEWAIT / PERIOD_TMR.count() + 1) * ModBusDef::WAIT_BYTE};
// The device argument of a record wait; it plays no part in the answer-only mode.
inline constexpr std::int32_t ARCH_WAIT_DEVICE = 8;
// The file the archive window writes, in the working folder.
inline constexpr std::string_view ARCH_FILE_NAME = "TextRes.txt";
// The archive window's last memo line of a read.
inline constexpr std::string_view ARCH_FINISH_TEXT = "Finish.";
// The memo line before "Finish." when frames were rejected; the count follows it.
inline constexpr std::string_view ARCH_REJECTED_TEXT = "Записей с ошибкой: ";
// The progress of a read on the window's bar, whose range is 0..100.
inline constexpr std::int32_t ARCH_PROGRESS_MAX = 100;
inline constexpr std::int32_t ARCH_PROGRESS_STEP = 10;

enum class ArchReadEnd {
    Running,      // the read goes on
    ArchiveEnded, // NUMWAITACH + 1 failed waits in a row: the station has sent its archive
    SilenceEnded, // records came, then the silence set by EndAfterSilence: the station may
                  // not have sent all it holds
    Cancelled,    // Cancel(), or the record wait was cancelled (Escape in the request window)
    FileFailed,   // the file could not be created or written
};

// A file that could not be created or written: its name and the system's reason.
struct ArchFileProblem {
    std::string file;
    std::string reason;
};

struct ArchReadSummary {
    std::int32_t records = 0;             // records written to the file
    std::int32_t rejected = 0;            // frames that failed their checks
    std::int32_t WaitArch = 0;            // failed record waits in a row
    std::chrono::milliseconds silence{0}; // of the silent record waits since the last frame
    ArchReadEnd end = ArchReadEnd::Running;
    ArchFileProblem fileProblem; // set when end is FileFailed
};

// One record as it arrived.
struct ArchRecordLines {
    std::string_view fileLine; // as written to the file, without its CR LF
    std::string_view memoLine;
    std::span<const std::int32_t> registers; // the record's 32 registers
};

class ArchiveSession {
public:
    // Runs one record wait on the runner it is given, already started: steps it to the end
    // of its exchange and may cancel it (the window runs it in its request window, where
    // Escape cancels). Without a window: RunToEnd.
    using WaitDriver = RequestDriver;
    // Called for every record after its line is in the file; the texts and registers are
    // valid during the call only.
    using RecordHandler = std::function<void(const ArchRecordLines&)>;

    // The file is not touched before Start. decimalSeparator is the user's regional one,
    // as the window shows and writes the values.
    ArchiveSession(StationSession& session, std::string filePath, std::string decimalSeparator,
                   RecordHandler onRecord, WaitDriver driver = RunToEnd);
    // The same read into a stream that is already open (skzctl's standard output), named
    // `streamName` in a problem: each line is written and flushed as it comes, as into the
    // file, but nothing is created, put on the disk or closed.
    ArchiveSession(StationSession& session, std::ostream& stream, std::string streamName,
                   std::string decimalSeparator, RecordHandler onRecord,
                   WaitDriver driver = RunToEnd);
    // A read still running is ended as by Cancel.
    ~ArchiveSession();
    ArchiveSession(const ArchiveSession&) = delete;
    ArchiveSession& operator=(const ArchiveSession&) = delete;

    // Ends the read at the first silence of `silence` or longer (counted in whole record
    // waits of SILENT_RECORD_WAIT, at least one) once a record has come; without records
    // the read still waits for the NUMWAITACH + 1 failed waits. Call it before Start.
    void EndAfterSilence(std::chrono::milliseconds silence) { endAfterSilence_ = silence; }

    // The send step, once: waits for a quiet line when an earlier read on this call ended
    // early (QuietLine.h), creates or truncates the file, then writes "history" CR LF to the
    // port. False when the wait was cancelled (the read has ended Cancelled) or the file
    // cannot be created (FileFailed); nothing was sent then.
    bool Start();

    // One record wait, and what follows from it: the record written and handed to the
    // handler, or the failed wait counted (the read ends at the 11th in a row). A cancelled
    // wait ends the read as Cancel does; a file that cannot be written ends it with
    // FileFailed. Does nothing before Start or after the end.
    void Step();

    // Ends the read as the end of the archive does: the file is closed with every record
    // received. Call it between steps.
    void Cancel();

    bool Ended() const { return summary_.end != ArchReadEnd::Running; }
    const ArchReadSummary& Summary() const { return summary_; }

    // The window's bar: 0 before Start, 10 after it, then ARCH_PROGRESS_STEP more with every
    // record wait, back to 0 when it would pass ARCH_PROGRESS_MAX; ARCH_PROGRESS_MAX at the
    // end.
    std::int32_t Progress() const { return progress_; }

    // The memo lines that close a read in the window: ARCH_REJECTED_TEXT with the count when
    // frames were rejected, then "Finish." (not after FileFailed, which the window reports
    // with the file's name and reason instead). Empty while the read runs.
    std::vector<std::string> EndMemoLines() const;

private:
    void WriteRecord(std::span<const std::int32_t> registers);
    void CountFailedWait(std::int32_t result);
    void AdvanceProgress();
    void End(ArchReadEnd end);
    void FailFile(std::string reason);
    // Writes the line and hands it to the system; empty on success, else why not.
    std::string WriteLine(std::string_view line);
    // Puts what was written on the disk and closes the file (flushes the stream); empty on
    // success, else why not.
    std::string Close();
    // An end before the station's own leaves it streaming: noted for the next command.
    void NoteIfStillStreaming() const;

    StationSession& session_;
    std::string filePath_;
    std::string decimalSeparator_;
    RecordHandler onRecord_;
    WaitDriver driver_;
    QFile file_;
    std::ostream* stream_ = nullptr; // instead of the file
    bool started_ = false;
    bool sent_ = false; // "history" went to the station
    std::int32_t progress_ = 0;
    std::optional<std::chrono::milliseconds> endAfterSilence_;
    ArchReadSummary summary_;
};

} // namespace skz
