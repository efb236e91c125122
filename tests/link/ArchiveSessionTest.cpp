// The archive read without its window, on the in-memory line: exact waits, the file, the
// memo lines and the ways a read ends.

#include "link/archive/ArchiveSession.h"

#include "RowName.h"
#include "SimArchiveLines.h"
#include "link/archive/QuietLine.h"
#include "link/serial/DataRead.h"
#include "station-sim/AnswerFrame.h"
#include "support/MemoryLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace skz {
namespace {

using namespace test;
using sim::ArchiveRecord;

// One record wait that brings nothing: the request runner's 201 empty reads of 10 ms.
constexpr int kWaitReads = 201;
// 201 reads of 10 ms are 2010 ms. The expected clock values below are built from this, so they are
// exact and not rounded to two seconds.
constexpr auto kWaitTime = kWaitReads * 10ms;

// The register answer frame in which the station streams a record.
std::string RecordFrame(const ArchiveRecord& record, bool badLrc = false, int registers = 32) {
    FrameBuffer frame{};
    frame[0] = ModBusDef::STATION_ADDRESS;
    frame[1] = ModBusDef::HOLDING_REG_READ;
    // The byte count covers the register data alone: 32 registers give 64. With `registers` at 31
    // the frame is well formed but too short for a record.
    frame[2] = static_cast<Byte>(2 * registers);
    for (int i = 0; i < registers; ++i) {
        // Register i takes bytes 3 + 2i and 4 + 2i, high byte first: 0x1234 goes out as 0x12,
        // 0x34.
        frame[static_cast<std::size_t>(3 + 2 * i)] = static_cast<Byte>(record[i] >> 8);
        frame[static_cast<std::size_t>(4 + 2 * i)] = static_cast<Byte>(record[i] & 0xFF);
    }
    // Three header bytes and two for each register, 67 for a full record; the checksum is left to
    // AsciiFrame, which gets it wrong on request.
    return sim::AsciiFrame(frame, 3 + 2 * registers, badLrc);
}

std::vector<ArchiveRecord> SimulatedArchive(int count) {
    return SimulatedRecords(7, count, 3600);
}

// The expected file and memo text, made with the same "," separator that SessionOn hands to the
// session.
WindowLines Decoded(const std::vector<ArchiveRecord>& records) {
    return LinesOf(records, ",");
}

// Holds the line, the output folder and what the session reported. The record callback fills
// `memo` and `firstRegisters`, and RunToTheEnd fills `progress`. `folder` must stay declared
// before `path`, which is initialised from it. The callback keeps a pointer to the fixture, so a
// session must not outlive its test.
struct ArchiveRead : ::testing::Test {
    QTemporaryDir folder;
    std::string path = folder.filePath("TextRes.txt").toStdString();
    MemoryPort port;
    std::vector<std::string> memo;
    std::vector<std::int32_t> firstRegisters;
    std::vector<std::int32_t> progress;

    ArchiveSession Session(ArchiveSession::WaitDriver driver = RunToEnd) {
        return SessionOn(port.session(), std::move(driver));
    }

    ArchiveSession SessionOn(StationSession& line, ArchiveSession::WaitDriver driver = RunToEnd) {
        return ArchiveSession(
            line, path, ",",
            [this](const ArchRecordLines& record) {
                memo.emplace_back(record.memoLine);
                firstRegisters.push_back(record.registers.front());
                EXPECT_EQ(record.registers.size(), 32u);
                // FileBytes opens the file anew, so this holds only if the session has already
                // passed the line on to the system and does not keep it in a buffer of its own.
                EXPECT_TRUE(FileBytes().ends_with(std::string(record.fileLine) + "\r\n"))
                    << "the line reaches the file before the memo gets it";
            },
            std::move(driver));
    }

    // The station streams these frames once "history" has arrived, `gap` apart.
    void StreamOnHistory(std::vector<std::string> frames, std::chrono::milliseconds gap = 0ms) {
        // The command reaches the handler in pieces, and answering only the closing "\n" sends the
        // frames once for each command. The frames are kept, so a second "history" streams the
        // same archive again. Frame i is due gap * (i + 1) after the command: 100, 200, 300 ms for
        // a gap of 100 ms; with no gap they all wait at once.
        port.line().OnWrite([this, frames = std::move(frames), gap](std::string_view chunk) {
            if (chunk == "\n" && port.line().Written().ends_with("history\r\n")) {
                for (std::size_t i = 0; i < frames.size(); ++i) {
                    port.line().Send(frames[i], gap * static_cast<int>(i + 1));
                }
            }
        });
    }

    // Leaves one progress value from before Start, one from after it and one for each step. A
    // failed ASSERT here leaves only this helper, and the calling test goes on.
    void RunToTheEnd(ArchiveSession& session) {
        progress.push_back(session.Progress());
        ASSERT_TRUE(session.Start());
        progress.push_back(session.Progress());
        // The bound turns a read that never ends into a failed test instead of a hang.
        for (int step = 0; step < 1000 && !session.Ended(); ++step) {
            session.Step();
            progress.push_back(session.Progress());
        }
        ASSERT_TRUE(session.Ended());
    }

    std::string FileBytes() const {
        QFile file(QString::fromStdString(path));
        // The marker keeps a file that was never created apart from one that was created and
        // stayed empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<no file>";
    }
};

TEST_F(ArchiveRead, RecordsGoToTheFileAndTheMemoAndTheEleventhFailedWaitEndsTheRead) {
    const auto records = SimulatedArchive(3);
    StreamOnHistory({RecordFrame(records[0]), RecordFrame(records[1]), RecordFrame(records[2])});
    port.Open();
    auto session = Session();
    RunToTheEnd(session);

    // One command starts the whole stream; the records are not asked for one by one.
    EXPECT_EQ(port.line().Written(), "history\r\n");
    EXPECT_EQ(FileBytes(), Decoded(records).file);
    EXPECT_EQ(memo, Decoded(records).memo);
    EXPECT_EQ(firstRegisters,
              (std::vector<std::int32_t>{records[0][0], records[1][0], records[2][0]}));
    // The records waited on the line, so only the eleven silent waits took time.
    EXPECT_EQ(port.line().Now(), 11 * kWaitTime);
    const auto& summary = session.Summary();
    EXPECT_EQ(summary.end, ArchReadEnd::ArchiveEnded);
    EXPECT_EQ(summary.records, 3);
    EXPECT_EQ(summary.rejected, 0);
    EXPECT_EQ(session.EndMemoLines(), std::vector<std::string>{"Finish."});
    // 10 after the command, 10 more with every wait, back to 0 past 100; full at the end.
    EXPECT_EQ(progress, (std::vector<std::int32_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0,
                                                   10, 20, 30, 100}));
}

TEST_F(ArchiveRead, ARecordStartsTheCountOfFailedWaitsAgain) {
    const auto records = SimulatedArchive(2);
    // Ten empty waits, then a record in the eleventh, then another after ten more.
    StreamOnHistory({RecordFrame(records[0]), RecordFrame(records[1])}, 10 * kWaitTime + 5ms);
    port.Open();
    auto session = Session();
    RunToTheEnd(session);
    EXPECT_EQ(session.Summary().records, 2);
    // The records are due at 20105 and 40210 ms, each 5 ms into an eleventh wait. Eleven silent
    // waits, 22110 ms, follow the second, which makes 62320 ms. Without the restart the first
    // silent wait after the first record would already be the eleventh failure and end the read.
    EXPECT_EQ(port.line().Now(), 2 * (10 * kWaitTime + 5ms) + 11 * kWaitTime);
    // Two values around Start, then ten failed waits and a record, the same again, and the eleven
    // failed waits at the end: 35.
    EXPECT_EQ(progress.size(), 2u + 10 + 1 + 10 + 1 + 11);
}

// A read that may end at a shorter silence: each row's frames arrive `after` the command,
// each a record unless marked rejected.
struct SilenceCase {
    const char* name;
    std::chrono::milliseconds silence;
    std::vector<std::pair<std::chrono::milliseconds, bool>> frames; // when; rejected
    ArchReadEnd end;
    int records;
    // The line's clock when the read has ended, counted from the command at 0 ms.
    std::chrono::milliseconds readTime;
};

struct SilenceEnd : ArchiveRead, ::testing::WithParamInterface<SilenceCase> {};

TEST_P(SilenceEnd, ComesAfterTheFirstRecordAndNeverLosesOne) {
    const SilenceCase& row = GetParam();
    const auto records = SimulatedArchive(3);
    std::size_t next = 0;
    std::vector<ArchiveRecord> sent;
    port.line().OnWrite([&](std::string_view chunk) {
        if (chunk == "\n" && port.line().Written().ends_with("history\r\n")) {
            // `next` moves on for rejected frames too, so each frame carries a record of its own,
            // while `sent` keeps only those the session could accept. The three simulated records
            // limit a row to three frames.
            for (const auto& [after, rejected] : row.frames) {
                port.line().Send(RecordFrame(records[next], rejected), after);
                if (!rejected) {
                    sent.push_back(records[next]);
                }
                ++next;
            }
        }
    });
    port.Open();
    auto session = Session();
    session.EndAfterSilence(row.silence);
    ASSERT_TRUE(session.Start());
    for (int step = 0; step < 100 && !session.Ended(); ++step) {
        session.Step();
    }
    EXPECT_EQ(session.Summary().end, row.end);
    EXPECT_EQ(session.Summary().records, row.records);
    EXPECT_EQ(port.line().Now(), row.readTime);
    // A row may end before its last frame is due, so only the first row.records of the good frames
    // belong in the file.
    EXPECT_EQ(FileBytes(), Decoded(std::vector(sent.begin(), sent.begin() + row.records)).file);
    // The flag tells the two ends apart: eleven failed waits count as the end of the stream, while
    // a shorter silence may be just a pause in it.
    EXPECT_EQ(port.session().ArchiveMayStillStream(), row.end == ArchReadEnd::SilenceEnded)
        << "after a silence end the next command waits for a quiet line";
}

// Silence is measured in whole record waits of 2010 ms. Two seconds need one; five need three,
// since two give only 4020 ms. With a limit of 2 s the read is over at 2010 ms, before the record
// due at 3 s. With 4 s that record is taken and two more waits end the read at 7020 ms. The
// rejected frame at 1 s starts the silence again: the next wait lasts until 3010 ms at most and
// takes the record at 2500 ms, so the end comes at 4510 ms.
INSTANTIATE_TEST_SUITE_P(Reads, SilenceEnd,
                         ::testing::ValuesIn(std::vector<SilenceCase>{
                             {"a two-second silence is one record wait",
                              2s,
                              {{0ms, false}, {0ms, false}},
                              ArchReadEnd::SilenceEnded,
                              2,
                              kWaitTime},
                             {"five seconds take three record waits",
                              5s,
                              {{0ms, false}},
                              ArchReadEnd::SilenceEnded,
                              1,
                              3 * kWaitTime},
                             {"no record: the eleven waits as ever",
                              2s,
                              {},
                              ArchReadEnd::ArchiveEnded,
                              0,
                              11 * kWaitTime},
                             {"a pause of three seconds ends a read of two seconds",
                              2s,
                              {{0ms, false}, {3s, false}},
                              ArchReadEnd::SilenceEnded,
                              1,
                              kWaitTime},
                             {"a pause of three seconds inside a read of four",
                              4s,
                              {{0ms, false}, {3s, false}},
                              ArchReadEnd::SilenceEnded,
                              2,
                              3s + 2 * kWaitTime},
                             {"a rejected frame is no silence",
                              2s,
                              {{0ms, false}, {1s, true}, {2500ms, false}},
                              ArchReadEnd::SilenceEnded,
                              2,
                              2500ms + kWaitTime},
                         }),
                         RowName{});

TEST_F(ArchiveRead, AnArchiveTheStationDoesNotSendLeavesAnEmptyFile) {
    port.Open();
    auto session = Session();
    RunToTheEnd(session);
    // Empty, not "<no file>": Start creates the file before it is known whether a record will
    // come.
    EXPECT_EQ(FileBytes(), "");
    EXPECT_EQ(port.line().TimedOutWaits(), 11 * kWaitReads);
    EXPECT_EQ(port.line().Now(), 11 * kWaitTime);
    EXPECT_EQ(session.Summary().records, 0);
    EXPECT_EQ(session.EndMemoLines(), std::vector<std::string>{"Finish."});
}

// A modem line in place of a record is two rejected waits: the empty line before it ends the
// first.
TEST_F(ArchiveRead, RejectedFramesAreCountedOnTheirOwnAndAsFailedWaits) {
    const auto records = SimulatedArchive(4);
    StreamOnHistory({RecordFrame(records[0]), RecordFrame(records[1], true),
                     RecordFrame(records[2], false, 31), "\r\nNO CARRIER\r\n",
                     RecordFrame(records[3])});
    port.Open();
    auto session = Session();
    RunToTheEnd(session);
    EXPECT_EQ(FileBytes(), Decoded({records[0], records[3]}).file);
    EXPECT_EQ(session.Summary().records, 2);
    // One for the wrong checksum, one for the frame of 31 registers and two for the modem line.
    // These four failed waits in a row stay below eleven, so the read goes on to the last record.
    EXPECT_EQ(session.Summary().rejected, 4);
    EXPECT_EQ(session.Summary().end, ArchReadEnd::ArchiveEnded);
    // The count of rejected records gets a memo line only when it is not zero; reads without
    // rejects end with "Finish." alone.
    EXPECT_EQ(session.EndMemoLines(),
              (std::vector<std::string>{"Записей с ошибкой: 4", "Finish."}));
}

TEST_F(ArchiveRead, ACancelledWaitEndsTheReadWithEveryRecordKept) {
    const auto records = SimulatedArchive(5);
    std::vector<std::string> frames;
    for (const auto& record : records) {
        frames.push_back(RecordFrame(record));
    }
    StreamOnHistory(frames, 100ms);
    port.Open();
    int waits = 0;
    // Escape pressed in the third record wait.
    auto session = Session([&waits](RequestRunner& runner) {
        // The session calls the driver once for each wait, so the count picks out the third. One
        // step leaves that wait begun but its record, due at 300 ms, not yet received; Cancel then
        // strikes in the middle of a wait.
        if (++waits == 3) {
            runner.Step();
            runner.Cancel();
        }
        // Run after Cancel as well, so that the driver hands back a runner that has finished.
        RunToEnd(runner);
    });
    RunToTheEnd(session);
    EXPECT_EQ(session.Summary().end, ArchReadEnd::Cancelled);
    // The two records taken before the cancelled wait stay; the three still due on the line are
    // not read.
    EXPECT_EQ(FileBytes(), Decoded({records[0], records[1]}).file);
    EXPECT_EQ(session.EndMemoLines(), std::vector<std::string>{"Finish."});
    EXPECT_EQ(progress.back(), 100);
}

TEST_F(ArchiveRead, CancelBetweenWaitsAndTheEndOfTheSessionCloseTheFileWithEveryRecord) {
    const auto records = SimulatedArchive(3);
    StreamOnHistory({RecordFrame(records[0]), RecordFrame(records[1]), RecordFrame(records[2])});
    port.Open();
    {
        auto session = Session();
        ASSERT_TRUE(session.Start());
        session.Step();
        session.Cancel();
        EXPECT_TRUE(session.Ended());
        EXPECT_EQ(session.Summary().end, ArchReadEnd::Cancelled);
        // Two more records are already waiting on the line, so a step that still read would raise
        // the count to 2.
        session.Step();
        EXPECT_EQ(session.Summary().records, 1) << "no wait after the end";
    }
    EXPECT_EQ(FileBytes(), Decoded({records[0]}).file);
    {
        // Start first drops the two records left from the first stream, then its own "history"
        // makes the station send all three again. The block ends with the read unfinished, so
        // closing the file falls to the session's destructor.
        auto session = Session();
        ASSERT_TRUE(session.Start());
        session.Step();
        session.Step();
    }
    EXPECT_EQ(FileBytes(), Decoded({records[0], records[1]}).file)
        << "the second read drops the rest of the first stream, starts the file afresh, and the "
           "session's end keeps its records";
}

TEST_F(ArchiveRead, AfterAnEarlyEndTheNextStartDropsTheStreamUntilTwoSecondsOfSilence) {
    const auto records = SimulatedArchive(4);
    std::vector<std::string> frames;
    for (const auto& record : records) {
        frames.push_back(RecordFrame(record));
    }
    StreamOnHistory(frames, 100ms);
    port.Open();
    {
        auto session = Session();
        ASSERT_TRUE(session.Start());
        session.Step();
        session.Cancel();
    }
    // The flag lives in the station session and not in the ArchiveSession just destroyed, which is
    // how the next read learns of the unfinished stream.
    EXPECT_TRUE(port.session().ArchiveMayStillStream());
    auto session = Session();
    ASSERT_TRUE(session.Start());
    EXPECT_FALSE(port.session().ArchiveMayStillStream());
    // Records 1..3 of the first stream arrived up to 400 ms and were dropped; then one whole
    // wait of silence, 201 empty reads, before the second "history".
    EXPECT_EQ(port.line().Now(), 400ms + kWaitTime);
    EXPECT_TRUE(port.line().Written().ends_with("history\r\nhistory\r\n"));
    session.Step();
    // Had the old stream not been dropped, this step would have taken its second record as the
    // first of the new archive.
    EXPECT_EQ(FileBytes(), Decoded({records[0]}).file) << "the new archive from its first record";
}

TEST_F(ArchiveRead, EscapeDuringTheWaitForSilenceSendsNothingAndLeavesTheFile) {
    const auto records = SimulatedArchive(3);
    StreamOnHistory({RecordFrame(records[0]), RecordFrame(records[1]), RecordFrame(records[2])},
                    100ms);
    port.Open();
    {
        auto session = Session();
        ASSERT_TRUE(session.Start());
        session.Step();
        session.Cancel();
    }
    const std::string written = port.line().Written();
    // The driver also runs the wait for silence inside Start, so it can cancel before a command
    // has gone out.
    auto session = Session([](RequestRunner& runner) {
        runner.Step();
        runner.Cancel();
        RunToEnd(runner);
    });
    EXPECT_FALSE(session.Start());
    EXPECT_EQ(session.Summary().end, ArchReadEnd::Cancelled);
    EXPECT_EQ(port.line().Written(), written) << "no \"history\"";
    // The file is opened only after the line has gone quiet; opening it earlier would have emptied
    // it for a read that never began.
    EXPECT_EQ(FileBytes(), Decoded({records[0]}).file) << "the first read's file stays";
    EXPECT_TRUE(port.session().ArchiveMayStillStream()) << "the next command waits again";
}

TEST_F(ArchiveRead, AFileThatCannotBeCreatedEndsTheReadBeforeAnythingIsSent) {
    // The folder "missing" is not there, so creating the file fails. The session opens its file
    // before it sends "history", which keeps the station from streaming an archive that cannot be
    // stored.
    path = folder.filePath("missing/TextRes.txt").toStdString();
    port.Open();
    auto session = Session();
    EXPECT_FALSE(session.Start());
    EXPECT_TRUE(session.Ended());
    EXPECT_EQ(port.line().Written(), "");
    const auto& summary = session.Summary();
    EXPECT_EQ(summary.end, ArchReadEnd::FileFailed);
    EXPECT_EQ(summary.fileProblem.file, path);
    QFile missing(QString::fromStdString(path));
    // The same open is tried here to get the system's own message for comparison, so its wording
    // need not be written into the test.
    EXPECT_FALSE(missing.open(QIODevice::WriteOnly));
    EXPECT_EQ(summary.fileProblem.reason, missing.errorString().toStdString())
        << "the system's words (No such file or directory)";
    // A file failure leaves the memo without "Finish.", unlike a cancelled read.
    EXPECT_EQ(session.EndMemoLines(), std::vector<std::string>{});
    EXPECT_EQ(session.Progress(), 100);
}

TEST_F(ArchiveRead, AFileThatCannotBeWrittenEndsTheReadAtTheRecord) {
    // /dev/full is a Linux device that can be opened but refuses each write for lack of space.
    // Start therefore succeeds and the failure shows at the first record; systems without the
    // device skip the test.
    if (!QFile::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full to fill";
    }
    path = "/dev/full";
    const auto records = SimulatedArchive(2);
    StreamOnHistory({RecordFrame(records[0]), RecordFrame(records[1])});
    port.Open();
    auto session = Session();
    ASSERT_TRUE(session.Start());
    session.Step();
    EXPECT_TRUE(session.Ended());
    EXPECT_EQ(session.Summary().end, ArchReadEnd::FileFailed);
    EXPECT_EQ(session.Summary().records, 0);
    EXPECT_EQ(session.Summary().fileProblem.reason, "No space left on device");
    EXPECT_EQ(memo, std::vector<std::string>{}) << "a record not stored is not shown";
}

// skzctl's "archive --out -": the lines go to standard output as they would into the file.
TEST_F(ArchiveRead, IntoAStreamEveryLineGoesOutAsIntoTheFileAndNoFileIsMade) {
    const auto records = SimulatedArchive(3);
    StreamOnHistory({RecordFrame(records[0]), RecordFrame(records[1]), RecordFrame(records[2])});
    port.Open();
    std::ostringstream out;
    // "-" only names the output in a file problem; the lines go to `out`, which must outlive the
    // session.
    ArchiveSession session(port.session(), out, "-", ",", [&out](const ArchRecordLines& record) {
        EXPECT_TRUE(out.str().ends_with(std::string(record.fileLine) + "\r\n"))
            << "the line is out before the history gets it";
    });
    RunToTheEnd(session);
    EXPECT_EQ(out.str(), Decoded(records).file);
    EXPECT_EQ(session.Summary().end, ArchReadEnd::ArchiveEnded);
    EXPECT_EQ(session.Summary().records, 3);
    // The path of the fixture is not used when a stream is given.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ArchiveRead, AStreamThatTakesNoMoreEndsTheReadAtTheRecord) {
    const auto records = SimulatedArchive(2);
    StreamOnHistory({RecordFrame(records[0]), RecordFrame(records[1])});
    port.Open();
    std::ostringstream out;
    // Set before Start, which still succeeds: the state of the stream matters only once a record
    // line is written to it.
    out.setstate(std::ios::badbit);
    ArchiveSession session(port.session(), out, "-", ",", nullptr);
    ASSERT_TRUE(session.Start());
    session.Step();
    EXPECT_TRUE(session.Ended());
    const auto& summary = session.Summary();
    EXPECT_EQ(summary.end, ArchReadEnd::FileFailed);
    EXPECT_EQ(summary.records, 0);
    EXPECT_EQ(summary.fileProblem.file, "-");
    // The wording of the reason is left open; it only must not be empty.
    EXPECT_FALSE(summary.fileProblem.reason.empty());
}

TEST_F(ArchiveRead, TheFileLineIsTheArchiveLineWithTheUsersSeparator) {
    // The date and time registers carry their decimal digits as hex, so 0x25, 0x12 prints as 25.12
    // and 0x14, 0x30, 0x05 as 14:30:05. The measured values are hundredths: 1260 becomes 12,60 and
    // 12345 becomes 123,45.
    ArchiveRecord record{0x25, 0x12,  0x14, 0x30, 0x05, 1260, 22000,
                         0,    12345, 0,    4800, 1250, 120,  0xF000};
    StreamOnHistory({RecordFrame(record)});
    port.Open();
    auto session = Session();
    RunToTheEnd(session);
    EXPECT_EQ(FileBytes(), "Дата-25.12-14:30:05  Напряжение = 48,00 V Ток = 12,50 А "
                           "Защ.потенциал = 1,20 V Включено Аккумул. = 12,60 V  Сеть = 220,00 V "
                           " Счетчик. = 123,45 кВт*ч \r\n");
    // The memo has a shorter form of the same record, without the date, battery, mains and meter.
    EXPECT_EQ(memo, std::vector<std::string>{"14:30:05 48,00 V, 12,50 A, 1,20 V, Вкл."});
}

} // namespace
} // namespace skz
