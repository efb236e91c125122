// The traffic trace around the port that OpenPort opens, on the in-memory line.

#include "link/modbus/MbusRequest.h"
#include "link/serial/DataRead.h"
#include "link/serial/PortName.h"
#include "link/serial/PortTrace.h"
#include "support/LineAnswerer.h"
#include "support/MemoryLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace skz {
namespace {

using namespace test;
using namespace ModBusDef;

// The date and time with milliseconds that opens every trace line.
// The device COM1 opens: /dev/ttyS0 on Linux, COM1 itself on Windows.
const std::string kOpenCom1 = "-- open " + ResolvePortDevice("COM1");

// The blank after the milliseconds is part of the match, so the suffix that Lines() keeps starts
// right at the text, such as "-- close".
const std::regex kStamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )");

// The order of the members matters: file is built from folder, so folder comes first, and being
// destroyed last it removes the directory after the port is gone.
struct Trace : ::testing::Test {
    QTemporaryDir folder;
    std::string file = folder.filePath("trace.txt").toStdString();
    MemoryPort port;
    std::vector<std::string> problems;

    void SetUp() override { TraceTo(file); }
    // problems is destroyed before port, and the report callback writes to it. Closing here means
    // that a report made while closing still finds the vector alive.
    void TearDown() override { port.session().ClosePort(); }

    void TraceTo(const std::string& name) {
        port.session().UseTrace(
            {name, [this](const std::string& problem) { problems.push_back(problem); }});
    }

    // The trace's lines without their time, which every line must carry.
    std::vector<std::string> Lines() {
        // Closing first puts "-- close" in the file as its last line. It also means that calling
        // Lines() ends the session's connection, so a test calls it after all its traffic.
        port.session().ClosePort();
        QFile trace(QString::fromStdString(file));
        std::vector<std::string> lines;
        // A trace that can't be opened gives an empty list, which then fails the caller's
        // comparison.
        if (!trace.open(QIODevice::ReadOnly)) {
            return lines;
        }
        for (const auto& raw : trace.readAll().split('\n')) {
            // The file ends with a line feed, so the split leaves an empty piece after it.
            if (raw.isEmpty()) {
                continue;
            }
            // The match holds iterators into this string, so it must be a named copy that lives as
            // long as stamp does.
            const std::string line = raw.toStdString();
            std::smatch stamp;
            EXPECT_TRUE(std::regex_search(line, stamp, kStamp)) << line;
            lines.push_back(stamp.suffix());
        }
        return lines;
    }
};

TEST_F(Trace, OneExchangeALineForEachDirectionWithTheFrameInWords) {
    LineAnswerer station(port.line(), {":0A030AF13012C00096007801F4F3\r\n"});
    port.Open("19200");
    std::vector<std::int32_t> values(5);
    ASSERT_EQ(RunRequest(port.session(), STATION_ADDRESS, HOLDING_REG_READ, 1, 5, values), 1);
    port.session().Port()->DTR(false);
    // The registers are shown unsigned: F130 is 61744, 12C0 is 4800, 0096 is 150, 0078 is 120 and
    // 01F4 is 500. The DTR line stands before the close because Lines() closes the port after DTR
    // was dropped.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           kOpenCom1,
                           "-- line 19200 8N1",
                           "TX \":0A0300010005ED\\r\\n\" | slave 10, read holding registers (3), "
                           "address 1, count 5, LRC ok",
                           "RX \":0A030AF13012C00096007801F4F3\\r\\n\" | slave 10, read holding "
                           "registers (3), 5 registers 61744 4800 150 120 500, LRC ok",
                           "-- DTR low",
                           "-- close",
                       }));
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(Trace, BurstsEndAtSilenceAtACompleteLineAndAtTheirLargestSize) {
    // All three texts are scheduled while the clock stands at 0, so they arrive at 0, 50 and 100
    // ms. The silence before 50 ms cuts CONNECT in two, and the 300 characters split at 256,
    // leaving 44.
    port.line().Send("\r\nOK\r\nCONN");
    port.line().Send("ECT 9600\r\n", 50ms);
    port.line().Send(std::string(300, 'x'), 100ms);
    port.Open();
    // Both strings end up in one TX burst: the line end inside the first does not cut what is
    // sent, unlike what is received.
    port.session().Port()->SendString("AT\r\n\r");
    port.session().Port()->SendString("ATD1\r");
    Byte byte = 0;
    // The far end sends 10 + 10 + 300 = 320 bytes. The 80 reads beyond that leave room for the
    // ones that time out in the gaps, so results are not checked.
    for (int reads = 0; reads < 400; ++reads) {
        port.session().GetOneByte(byte);
    }
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           kOpenCom1,
                           "-- line 9600 8N1",
                           "TX \"AT\\r\\n\\rATD1\\r\"",
                           // A line holding nothing but its end does not end the burst.
                           "RX \"\\r\\nOK\\r\\n\"",
                           "RX \"CONN\"",
                           "RX \"ECT 9600\\r\\n\"",
                           "RX \"" + std::string(256, 'x') + "\"",
                           "RX \"" + std::string(44, 'x') + "\"",
                           "-- close",
                       }));
}

TEST_F(Trace, AFailedDeviceIsTracedOnceAndNothingItDidNotSendIsShown) {
    port.Open();
    // The device fails after a good opening, so the trace still has its first two lines. The
    // refused ':' gets a failure line and no TX line, and two failed reads share one "-- device
    // failed".
    port.line().Vanish();
    EXPECT_EQ(port.session().PutOneByte(':'), BlockSerial::ErrDevice);
    Byte byte = 0;
    EXPECT_EQ(port.session().GetOneByte(byte), 0);
    EXPECT_EQ(port.session().GetOneByte(byte), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           kOpenCom1,
                           "-- line 9600 8N1",
                           "-- write of 1 bytes failed",
                           "-- device failed",
                           "-- close",
                       }));
}

TEST_F(Trace, EveryOpeningAppendsToTheFile) {
    port.Open();
    port.session().PutOneByte('A');
    // This close writes the first "-- close"; the second comes from Lines().
    port.session().ClosePort();
    port.Open();
    port.session().PutOneByte('B');
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           kOpenCom1,
                           "-- line 9600 8N1",
                           "TX \"A\"",
                           "-- close",
                           kOpenCom1,
                           "-- line 9600 8N1",
                           "TX \"B\"",
                           "-- close",
                       }));
}

TEST_F(Trace, AFileThatCannotBeWrittenIsReportedOnceAndTheSessionGoesOn) {
    // The subfolder "missing" is not created, so the file can't be opened for writing.
    file = folder.filePath("missing/trace.txt").toStdString();
    TraceTo(file);
    LineAnswerer station(port.line(), {":0A0302025897\r\n"});
    for (int session = 0; session < 2; ++session) {
        port.Open();
        std::vector<std::int32_t> values(1);
        EXPECT_EQ(RunRequest(port.session(), STATION_ADDRESS, HOLDING_REG_READ, PERIOD_ARCHREFRESH,
                             1, values),
                  1);
        EXPECT_EQ(values[0], 600);
        port.session().ClosePort();
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(file), std::string::npos) << problems[0];
    // Opening the same file here fetches the system's own error text, so the check holds in
    // whatever language or wording the system uses.
    QFile missing(QString::fromStdString(file));
    EXPECT_FALSE(missing.open(QIODevice::Append));
    EXPECT_NE(problems[0].find(missing.errorString().toStdString()), std::string::npos)
        << "the system's words (No such file or directory): " << problems[0];
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
}

TEST_F(Trace, AFileThatFailedIsReportedOncePerSession) {
    file = folder.filePath("missing/trace.txt").toStdString();
    TraceTo(file);
    MemoryPort other;
    other.session().UseTrace(
        {file, [this](const std::string& problem) { problems.push_back(problem); }});
    // Each session fails twice, with the openings interleaved. Four failures and two reports show
    // that one session's report does not silence the other's.
    for (MemoryPort* line : {&port, &other, &port, &other}) {
        line->Open();
        line->session().PutOneByte('A');
        line->session().ClosePort();
    }
    EXPECT_EQ(problems.size(), 2u) << "once for each session";
}

TEST_F(Trace, WithoutAFileSetThePresetsFileChoosesAndWithoutOneNothingIsTraced) {
    TraceTo({});
    const QString previous = QDir::currentPath();
    // The working directory belongs to the whole process, so it is put back further down, before
    // the temporary folder is removed.
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    port.Open();
    port.session().PutOneByte('A');
    port.session().ClosePort();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{});

    QFile preset(folder.filePath("Preset.ini"));
    ASSERT_TRUE(preset.open(QIODevice::WriteOnly));
    preset.write("[TRACE]\r\nFile=chosen.txt\r\n");
    preset.close();
    // The same session finds the preset now, so the choice is made at each opening and not kept
    // from the first. The relative name chosen.txt lands in the working directory.
    port.Open();
    port.session().PutOneByte('B');
    port.session().ClosePort();
    ASSERT_TRUE(QDir::setCurrent(previous));
    file = folder.filePath("chosen.txt").toStdString();
    const auto lines = Lines();
    // Open, line settings, TX and close make four lines. The 'A' sent before the preset existed is
    // not among them.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "TX \"B\"");
}

} // namespace
} // namespace skz
