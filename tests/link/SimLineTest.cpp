// The link layer against skz-station-sim on a real pseudo-terminal.

#include "GoldenFrames.h"
#include "LineBytes.h"
#include "RowName.h"
#include "SimArchiveLines.h"
#include "StationSim.h"
#include "link/archive/ArchiveRead.h"
#include "link/archive/ArchiveSession.h"
#include "link/modbus/ModBusMaster.h"
#include "link/modem/ModemCntrl.h"
#include "link/serial/DataRead.h"
#include "link/serial/QtSerialDevice.h"
#include "link/serial/ReceiveLine.h"
#include "proto/archive/ArchiveCommands.h"
#include "proto/modbus/MasterAnsw.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace skz {
namespace {

using namespace ModBusDef;
using test::kHangUp;
using test::kSetUp;
using test::Occurrences;
using test::RowName;
using test::StationSim;

// Each test body owns its simulator, which is destroyed before TearDown closes the port. Tests
// that compare the received text close the port themselves first.
struct OnTheSimulator : ::testing::Test {
    StationSession session;

    void TearDown() override { session.ClosePort(); }

    // A failed ASSERT returns from this helper only; the calling test body carries on.
    void Connect(StationSim& sim) {
        ASSERT_TRUE(session.OpenPort(sim.Link(), "115200"));
        ASSERT_EQ(ConnectModem(session, "0501234567"), 1);
    }
};

// Runs a whole call through one session and finally compares every byte the simulator received, so
// an extra or repeated request would fail it too.
TEST_F(OnTheSimulator, DialExchangeNoticeAndHangUp) {
    StationSim sim;
    Connect(sim);

    // Registers are 16 bits wide, so -1 cannot come from the station and marks a value that was
    // never filled in.
    std::vector<std::int32_t> values(5, -1);
    ASSERT_EQ(CommandControl(session, STATION_ADDRESS, HOLDING_REG_READ, MODUL_1_STATUS, 5, values),
              1);
    EXPECT_EQ(values[0], 0xF130);
    for (const auto value : values) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 0xFFFF);
    }

    std::vector<std::int32_t> period = {600};
    EXPECT_EQ(
        CommandControl(session, STATION_ADDRESS, HOLDING_REG_WRITE, PERIOD_ARCHREFRESH, 1, period),
        1);
    // Overwritten so that the 600 expected below must come from the station and not from the write
    // request.
    period[0] = -1;
    EXPECT_EQ(
        CommandControl(session, STATION_ADDRESS, HOLDING_REG_READ, PERIOD_ARCHREFRESH, 1, period),
        1);
    EXPECT_EQ(period[0], 600);

    EXPECT_EQ(HistoryMsg(session, CLR_ARCH), 1);
    EXPECT_EQ(DisconnectModem(session), 1);
    session.ClosePort();

    // The frames are Modbus ASCII: address, function, register, count or value, then the LRC,
    // which is the two's complement of the byte sum. For the first one 0A + 03 + 00 + 01 + 00 + 05
    // = 13 hex, which gives ED. In the second, 0029 is register 41 and 0258 is 600.
    EXPECT_EQ(sim.Received(), kSetUp + "ATD0501234567\r" + ":0A0300010005ED\r\n" +
                                  ":0A06002902586D\r\n" + ":0A0300290001C9\r\n" +
                                  "history --cleare\r\n" + kHangUp);
}

struct FaultRow {
    const char* name;
    QStringList fault;
    std::int32_t result;
};

struct AnswerFault : OnTheSimulator, ::testing::WithParamInterface<FaultRow> {};

// Every rejected answer gives the same 0, and the caller's values must stay as they were; a partly
// decoded answer must not leak into them. Noise ahead of a good answer is skipped and the exchange
// succeeds.
TEST_P(AnswerFault, DecidesTheResultAndARejectionLeavesTheValues) {
    const auto& row = GetParam();
    StationSim sim(row.fault);
    Connect(sim);
    std::vector<std::int32_t> values(5, -1);
    EXPECT_EQ(CommandControl(session, STATION_ADDRESS, HOLDING_REG_READ, 31, 5, values),
              row.result);
    if (row.result == 0) {
        EXPECT_EQ(values, std::vector<std::int32_t>(5, -1));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, AnswerFault,
                         ::testing::ValuesIn(std::vector<FaultRow>{
                             {"a bad checksum", {"--bad-lrc"}, 0},
                             {"an exception answer", {"--exception", "2"}, 0},
                             {"a flood of characters", {"--flood", "600"}, 0},
                             {"a hang-up in the middle of the answer", {"--hangup-mid-answer"}, 0},
                             {"noise before the answer is no fault", {"--noise"}, 1},
                         }),
                         RowName{});

// The plain exchange reports only 0 for a refusal. The checked one also returns the decoded
// answer, from which the exception code and its meaning can be described.
TEST_F(OnTheSimulator, TheCheckedExchangeNamesTheStationsRefusal) {
    StationSim sim({"--exception", "2"});
    Connect(sim);
    std::vector<std::int32_t> values(1, -1);
    const auto refused =
        CommandControlChecked(session, STATION_ADDRESS, HOLDING_REG_READ, 41, 1, values);
    EXPECT_EQ(refused.result, 0);
    EXPECT_EQ(DescribeAnswerFault(refused.answer), "exception 2, illegal data address");
    EXPECT_EQ(values[0], -1);
}

// Silence ends as 0, the same result as a rejected answer, with the value left alone.
TEST_F(OnTheSimulator, AMuteStationGivesNoAnswer) {
    StationSim sim({"--mute"});
    Connect(sim);
    std::vector<std::int32_t> values(1, -1);
    EXPECT_EQ(CommandControl(session, STATION_ADDRESS, HOLDING_REG_READ, 41, 1, values), 0);
    EXPECT_EQ(values[0], -1);
}

struct DialFailure : OnTheSimulator, ::testing::WithParamInterface<FaultRow> {};

// Opens the port and dials by hand because Connect() insists on a result of 1. Failures after the
// dial give 0, failures before it give -1.
TEST_P(DialFailure, IsTheConnectResult) {
    const auto& row = GetParam();
    StationSim sim(row.fault);
    ASSERT_TRUE(session.OpenPort(sim.Link(), "115200"));
    EXPECT_EQ(ConnectModem(session, "777"), row.result);
    session.ClosePort();
    // Only this row is refused during set-up, after the first AT has succeeded, so here the
    // retries are counted and ATD must be absent.
    if (row.fault.contains("AT&C1")) {
        const auto received = sim.Received();
        EXPECT_EQ(Occurrences(received, "AT&C1\r\n\r"),
                  static_cast<std::size_t>(MAX_COMMAND_ATTEMPTS));
        EXPECT_EQ(received.find("ATD"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, DialFailure,
                         ::testing::ValuesIn(std::vector<FaultRow>{
                             {"a busy station", {"--busy"}, 0},
                             {"no carrier", {"--no-carrier"}, 0},
                             {"no modem", {"--no-modem"}, -1},
                             {"an error to the first AT", {"--error-on", "AT"}, -1},
                             {"an error to every DCD set-up", {"--error-on", "AT&C1"}, -1},
                         }),
                         RowName{});

// The first open holds the device, so the second must fail as "in use" and not as a permission
// problem, for which joining a group would be the wrong advice.
TEST_F(OnTheSimulator, APortHeldByAnotherOpenIsInUseNotRefused) {
    StationSim sim;
    QtSerialDevice holder;
    ASSERT_TRUE(holder.Open(sim.Link()));
    EXPECT_FALSE(session.OpenPort(sim.Link(), "9600"));
    const PortOpenFailure& failure = session.LastPortOpenFailure();
    EXPECT_TRUE(failure.inUse) << failure.reason;
    EXPECT_FALSE(failure.accessDenied);
    EXPECT_FALSE(failure.joiningGroupHelps);
    // Both opens are made by this process, so the holder named has to be its own PID.
    EXPECT_NE(failure.holder.find("PID " + std::to_string(::getpid())), std::string::npos)
        << failure.holder;
}

struct UndecidedDialRow {
    const char* name;
    QStringList fault;
    std::vector<std::string> events;
    bool hungUp;
};

struct UndecidedDial : OnTheSimulator, ::testing::WithParamInterface<UndecidedDialRow> {};

// The second carriage return in "ATD777\r\r" is the abort sent by EndUndecidedDial; the first one
// ends the dial command. If a connection comes up at that moment, the line must end with the
// hang-up sequence; if the abort worked, no hang-up is sent.
TEST_P(UndecidedDial, IsAbortedAndALateConnectLeavesNoCallUp) {
    const auto& row = GetParam();
    StationSim sim(row.fault);
    ASSERT_TRUE(session.OpenPort(sim.Link(), "115200"));
    // The dial as ConnectModem sends it; its 90 s of silence are not waited out here.
    session.Port()->SendString("ATD777\r");
    EndUndecidedDial(session);
    session.ClosePort();
    std::vector<std::string> events;
    for (const auto& event : sim.Events()) {
        // Start and stop messages of the simulator are dropped, leaving only the events of the
        // call for the exact comparison.
        if (event != "ready" && !event.starts_with("ready ") && !event.starts_with("stop")) {
            events.push_back(event);
        }
    }
    EXPECT_EQ(events, row.events);
    const std::string received = sim.Received();
    EXPECT_TRUE(received.starts_with("ATD777\r\r"));
    EXPECT_EQ(received.ends_with(kHangUp), row.hungUp);
}

INSTANTIATE_TEST_SUITE_P(
    Stations, UndecidedDial,
    ::testing::ValuesIn(std::vector<UndecidedDialRow>{
        {"the abort ends the dial", {"--silent-dial"}, {"dial aborted"}, false},
        {"the call came up as the program gave up",
         {"--late-connect"},
         {"late connect", "mode data", "mode command"},
         true},
    }),
    RowName{});

// One command brings all three records; nothing more is sent between them. Each is received as a
// line and decoded as an answer frame of 32 registers, into fresh buffers so that an earlier
// record cannot stand in for a missing one.
TEST_F(OnTheSimulator, ArchiveCommandLineAndItsRecords) {
    StationSim sim({"--records", "3"});
    Connect(sim);
    std::array<Byte, 129> command{};
    ASSERT_EQ(SendArchCommand(session, command, ALL_HISTORY), 8);
    for (int record = 0; record < 3; ++record) {
        AsciiBuffer received{};
        ReceiveLine(session, received, MAX_LNTH_ASCII, EmptyReads::InARow);
        FrameBuffer frame{};
        std::vector<std::int32_t> registers(32, -1);
        EXPECT_EQ(DecodeAnswer(received, frame, ANSW_ONLY, 0, 32, registers), 1) << record;
    }
}

// The caller drives the read by calling Step() until Ended(). No count is passed to the session,
// so the silence after the last record is what marks the end of the archive, and that counts as a
// normal end.
TEST_F(OnTheSimulator, ArchiveSessionReadsTheWholeArchiveAndEndsAfterTheSilence) {
    constexpr int kRecords = 6;
    StationSim sim({"--records", QString::number(kRecords), "--set", "41=600", "--seed", "5"});
    Connect(sim);
    QTemporaryDir folder;
    const std::string path = folder.filePath("TextRes.txt").toStdString();
    std::vector<std::string> memo;
    // The callback captures memo by reference, so memo is declared before the session that calls
    // it.
    ArchiveSession read(session, path, ",", [&memo](const ArchRecordLines& record) {
        memo.emplace_back(record.memoLine);
    });
    ASSERT_TRUE(read.Start());
    while (!read.Ended()) {
        read.Step();
    }
    EXPECT_EQ(read.Summary().end, ArchReadEnd::ArchiveEnded);
    EXPECT_EQ(read.Summary().rejected, 0);
    EXPECT_EQ(DisconnectModem(session), 1);

    // The expected records are generated again from the same seed 5, count 6 and period 600 that
    // the simulator was started with; these have to be changed together.
    const auto expected = test::LinesOf(test::SimulatedRecords(5, kRecords, 600), ",");
    // The session object still exists here, so the file must be fully written by the end of the
    // read and not only on destruction.
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), expected.file);
    EXPECT_EQ(memo, expected.memo);
    EXPECT_EQ(read.EndMemoLines(), std::vector<std::string>{"Finish."});
}

// Two sessions of one process, each in a thread of its own on its own simulator at the same
// time: an archive read on one line, set-points and live reads on the other. Each line
// carries exactly its own call. (Qt threads: the serial port wants one.)
TEST(TwoSessions, RunSideBySideAndEachLineCarriesOnlyItsOwnFrames) {
    constexpr int kRecords = 40;
    constexpr int kRounds = 5;
    StationSim archiveSim({"--records", QString::number(kRecords), "--set", "41=600"});
    StationSim liveSim({"--set", "1=0xF130"});
    QTemporaryDir folder;
    const std::string path = folder.filePath("TextRes.txt").toStdString();

    // Starting values that no successful run leaves behind: if the thread returns early because
    // the open or the dial failed, the checks at the end fail.
    std::int32_t archiveRecords = -1;
    std::int32_t archiveHungUp = 0;
    std::unique_ptr<QThread> archiveCall(QThread::create([&] {
        StationSession session;
        if (!session.OpenPort(archiveSim.Link(), "115200") ||
            ConnectModem(session, "0501234567") != 1) {
            return;
        }
        ArchiveSession read(session, path, ",", [](const ArchRecordLines&) {});
        if (read.Start()) {
            while (!read.Ended()) {
                read.Step();
            }
        }
        archiveRecords = read.Summary().records;
        archiveHungUp = DisconnectModem(session);
    }));

    // Each of these is written by one thread only and read after wait(), so no lock is needed.
    std::vector<std::int32_t> liveResults;
    std::int32_t liveHungUp = 0;
    std::string liveFrames;
    std::unique_ptr<QThread> liveCall(QThread::create([&] {
        StationSession session;
        if (!session.OpenPort(liveSim.Link(), "115200") ||
            ConnectModem(session, "0507654321") != 1) {
            return;
        }
        // Every round adds three results: the write, the read and whether the status came back as
        // 0xF130. Five rounds give the fifteen ones expected below. The tasks run from 100 to 104,
        // so each write frame is different.
        for (int round = 0; round < kRounds; ++round) {
            std::vector<std::int32_t> task = {100 + round};
            liveResults.push_back(
                CommandControl(session, STATION_ADDRESS, HOLDING_REG_WRITE, MODUL_1_TASK, 1, task));
            // Builds the expected line text next to each request, in sending order.
            liveFrames += test::RequestFrame(HOLDING_REG_WRITE, MODUL_1_TASK, 100 + round);
            std::vector<std::int32_t> values(5, -1);
            liveResults.push_back(
                RunRequest(session, STATION_ADDRESS, HOLDING_REG_READ, MODUL_1_STATUS, 5, values));
            liveFrames += test::RequestFrame(HOLDING_REG_READ, MODUL_1_STATUS, 5);
            liveResults.push_back(values[0] == 0xF130 ? 1 : 0);
        }
        liveHungUp = DisconnectModem(session);
    }));
    // Both threads are started before either is waited for, otherwise the calls would run one
    // after the other. The waits must come before the checks and before the captured locals go out
    // of scope.
    archiveCall->start();
    liveCall->start();
    archiveCall->wait();
    liveCall->wait();

    EXPECT_EQ(archiveRecords, kRecords);
    EXPECT_EQ(archiveHungUp, 1);
    EXPECT_EQ(liveResults, std::vector<std::int32_t>(3 * kRounds, 1));
    EXPECT_EQ(liveHungUp, 1);
    // The two calls use different numbers and frames, so any byte that strayed to the other line
    // breaks one of these exact comparisons.
    EXPECT_EQ(archiveSim.Received(),
              test::kSetUp + "ATD0501234567\r" + "history\r\n" + test::kHangUp);
    EXPECT_EQ(liveSim.Received(), test::kSetUp + "ATD0507654321\r" + liveFrames + test::kHangUp);
}

// A missing device fails the open and leaves no port behind, while a speed text that is not a
// number does not prevent opening and dialling.
TEST_F(OnTheSimulator, OpenPortOnAMissingDeviceAndWithABadSpeedText) {
    StationSim sim;
    EXPECT_FALSE(session.OpenPort(sim.Link() + "-missing", "115200"));
    EXPECT_EQ(session.Port(), nullptr);
    ASSERT_TRUE(session.OpenPort(sim.Link(), "fast"));
    EXPECT_EQ(ConnectModem(session, "1"), 1);
}

// The device disappears after the connect has succeeded. Each later call, from a request to the
// hang-up, must then return 0 instead of waiting for ever.
TEST_F(OnTheSimulator, AVanishedDeviceEndsEveryWait) {
    StationSim sim({"--vanish-after", "1"});
    Connect(sim);
    std::vector<std::int32_t> values(1, -1);
    EXPECT_EQ(CommandControl(session, STATION_ADDRESS, HOLDING_REG_READ, 41, 1, values), 0);
    Byte byte = 0xAA;
    EXPECT_EQ(session.GetOneByte(byte), 0);
    EXPECT_EQ(HistoryMsg(session, CLR_ARCH), 0);
    EXPECT_EQ(DisconnectModem(session), 0);
}

} // namespace
} // namespace skz
