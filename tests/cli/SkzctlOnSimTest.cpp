// skzctl, the program itself, against skz-station-sim on a pseudo-terminal.

#include "LineBytes.h"
#include "RowName.h"
#include "SimArchiveLines.h"
#include "SkzctlProcess.h"
#include "StationSim.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#ifdef __linux__
#include <unistd.h>
#endif

namespace skz {
namespace {

using test::kHangUp;
using test::kReadPeriod;
using test::kSetUp;
using test::Occurrences;
using test::StationSim;

// Two minutes, in milliseconds, bound both the wait for a condition and the wait for the program's
// end. It has to stay well above the 60 s that the unanswered USSD request takes.
constexpr int kFinishMs = 120000;
// The four reads of one live call, in the order they are sent: registers 1 to 5, 31 to 35, 58, and
// 59 to 61. A frame is the slave 0A, function 03, the address, the count and the LRC. For the
// first, 0A+03+00+01+00+05 is 0x13, and 0x100 - 0x13 gives ED.
const std::string kLiveRequests = std::string(":0A0300010005ED\r\n") + ":0A03001F0005CF\r\n" +
                                  ":0A03003A0001B8\r\n" + ":0A03003B0003B5\r\n";

// The live values of the example exchange: on, remote control, potential stabilisation;
// a negative potential; energy high 2, low 0x10; the door open.
const QStringList kPinnedLive = {
    "--set", "1=0xF130", "--set", "2=4800",   "--set",           "3=150",   "--set", "4=0xFF88",
    "--set", "5=500",    "--set", "31=22000", "--set",           "32=1260", "--set", "33=0x0010",
    "--set", "34=2",     "--set", "35=1",     "--set",           "58=2153", "--set", "59=120",
    "--set", "60=130",   "--set", "61=110",   "--dial-delay-ms", "20"};

using Result = test::SkzctlOutcome;

// Gives a test its own folder, in which skzctl runs and relative file names are resolved. Skz runs
// the program to its end in one step; Start and Finish split that step for the tests that must act
// while it is still running.
struct Skzctl : ::testing::Test {
    QTemporaryDir work;
    // The C locale's dot unless a test asks for the user's Russian comma.
    QString locale = "C";

    std::string Path(const QString& name) const { return work.filePath(name).toStdString(); }

    // Built anew for every run, so a test may change the locale between two runs and only the
    // later one sees it.
    test::SkzctlSetting Setting() const { return {work.path(), locale, kFinishMs}; }
    void Start(QProcess& process, const QStringList& args) const {
        test::StartSkzctl(process, Setting(), args);
    }
    Result Finish(QProcess& process) const { return test::FinishSkzctl(process, Setting()); }
    Result Skz(const QStringList& args) const { return test::RunSkzctl(Setting(), args); }

    // A file that cannot be opened reads as "<missing>", so an expected empty file cannot be
    // confused with one that was not made. It also lets WaitUntil poll a file that the program has
    // yet to create.
    std::string Read(const QString& name) const {
        QFile file(work.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }

    // Replaces what the file held, which lets a test swap its station list between sweeps. Opened
    // without text mode, so CR LF is stored as given. A failed ASSERT here leaves only this
    // helper, not the calling test.
    void Write(const QString& name, const std::string& bytes) const {
        QFile file(work.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // Returns a fresh list with the port and phone first, so a test can stream the command and its
    // options after it without touching another run's arguments.
    static QStringList Call(const StationSim& sim) {
        return {"--port", QString::fromStdString(sim.Link()), "--phone", "0501234567"};
    }
};

// Waits, without sleeping past it, until `condition` holds or the program has ended.
bool WaitUntil(QProcess& process, const std::function<bool()>& condition) {
    QDeadlineTimer deadline(kFinishMs);
    while (!condition()) {
        // The condition is tested before this line, so a program that has already ended still
        // counts as a success if it left behind what was awaited.
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning) {
            return false;
        }
        // Pauses 20 ms at most and returns early when the program ends. QProcess also handles its
        // pipes and exit here; with no event loop running, state() would otherwise not change to
        // NotRunning.
        process.waitForFinished(20);
    }
    return true;
}

// A Modbus ASCII frame of the hexadecimal `body`, with its LRC and line end.
std::string Frame(const std::string& body) {
    unsigned sum = 0;
    // Takes two digits at a time, so `body` must hold an even number of hexadecimal digits.
    for (std::size_t i = 0; i < body.size(); i += 2) {
        sum += static_cast<unsigned>(std::stoul(body.substr(i, 2), nullptr, 16));
    }
    char lrc[4];
    // The LRC is the two's complement of the byte sum: 0A0300010001 sums to 0x0F, which gives F1.
    // The outer remainder matters when the sum is a multiple of 256: without it the result would
    // be 100, three digits, instead of 00.
    std::snprintf(lrc, sizeof lrc, "%02X", (0x100 - sum % 0x100) % 0x100);
    return ":" + body + lrc + "\r\n";
}

// Splits at LF and drops it. A final LF adds no empty line, and a last line without one is kept:
// both "a\nb\n" and "a\nb" give two lines. Quotes are not looked at, so a quoted cell with a line
// break would be split.
std::vector<std::string> CsvLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const auto end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The lines of the archive's CSV, each of which must end in CR LF.
std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const auto end = text.find("\r\n", start);
        // Not fatal: the unfinished tail is still added below as a line, so the caller's own
        // comparisons run and show what it held.
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

TEST_F(Skzctl, LiveValuesAsTheLiveWindowShowsThemInEveryFormat) {
    // One simulator serves all three runs and keeps a single record of what it received, which the
    // last check relies on.
    StationSim sim(kPinnedLive);
    // COM1 is resolved through "Preset.ini" in the working folder, as the windows do.
    Write("Preset.ini", "[PORTS]\r\nCOM1=" + sim.Link() + "\r\n");
    // Stays in force for the CSV and JSON runs too, so they show that only the text form takes the
    // user's comma.
    locale = "ru_RU.UTF-8";
    const Result text = Skz({"--port", "COM1", "--phone", "0501234567", "live"});
    EXPECT_EQ(text.status, 0) << text.err;
    // Registers hold hundredths: 4800 is shown as 48,00. Register 4 is signed, so 0xFF88 is -120
    // and reads -1,20. The energy joins two registers, 2 * 65536 + 16 = 131088, shown as 1310,88.
    EXPECT_EQ(text.out, "Status word                   0xF130\n"
                        "State                         Вкл.\n"
                        "Control place                 Дист.упр.\n"
                        "Stabilisation mode            Стаб.Э-С\n"
                        "Output voltage, V             48,00\n"
                        "Output current, A             1,50\n"
                        "Protective potential, V       -1,20\n"
                        "Potential 10 min mean, V      1,20\n"
                        "Potential 10 min max, V       1,30\n"
                        "Potential 10 min min, V       1,10\n"
                        "Mains voltage, V              220,00\n"
                        "Battery voltage, V            12,60\n"
                        "Energy, kWh                   1310,88\n"
                        "Door                          open\n"
                        "Temperature                   21,53\n");

    const Result csv = Skz(Call(sim) << "live"
                                     << "--format"
                                     << "csv");
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, "status_word,state,control_place,stabilisation_mode,output_voltage_v,"
                       "output_current_a,potential_v,potential_mean_v,potential_max_v,"
                       "potential_min_v,mains_voltage_v,battery_voltage_v,energy_kwh,door,"
                       "temperature\n"
                       "0xF130,Вкл.,Дист.упр.,Стаб.Э-С,48.00,1.50,-1.20,1.20,1.30,1.10,220.00,"
                       "12.60,1310.88,open,21.53\n");

    // Written with "=", unlike the CSV run above, so both ways of giving an option's value are
    // exercised.
    const Result json = Skz(Call(sim) << "live"
                                      << "--format=json");
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, "{\n"
                        "  \"status_word\": \"0xF130\",\n"
                        "  \"state\": \"Вкл.\",\n"
                        "  \"control_place\": \"Дист.упр.\",\n"
                        "  \"stabilisation_mode\": \"Стаб.Э-С\",\n"
                        "  \"output_voltage_v\": 48.00,\n"
                        "  \"output_current_a\": 1.50,\n"
                        "  \"potential_v\": -1.20,\n"
                        "  \"potential_mean_v\": 1.20,\n"
                        "  \"potential_max_v\": 1.30,\n"
                        "  \"potential_min_v\": 1.10,\n"
                        "  \"mains_voltage_v\": 220.00,\n"
                        "  \"battery_voltage_v\": 12.60,\n"
                        "  \"energy_kwh\": 1310.88,\n"
                        "  \"door\": \"open\",\n"
                        "  \"temperature\": 21.53\n"
                        "}\n");

    const std::string call = kSetUp + "ATD0501234567\r" + kLiveRequests + kHangUp;
    // Three identical calls: neither the output format nor naming the port through COM1 changes
    // what goes over the line, and every run hangs up before the next one dials.
    EXPECT_EQ(sim.Received(), call + call + call);
}

TEST_F(Skzctl, SettingsAsTheSettingsWindowShowsThemInEveryFormat) {
    // The clock and date registers are write-only: a station that refuses to read them still
    // gives its settings.
    StationSim sim({"--write-only-clock",
                    "--set",
                    "42=17",
                    "--set",
                    "62=0x1405",
                    "--set",
                    "63=0x0703",
                    "--set",
                    "43=0x3801",
                    "--set",
                    "44=0x2345",
                    "--set",
                    "45=0x6789",
                    "--set",
                    "46=0x3805",
                    "--set",
                    "47=0x0111",
                    "--set",
                    "48=0x1111",
                    "--set",
                    "49=0x3806",
                    "--set",
                    "50=0x7222",
                    "--set",
                    "51=0x2222",
                    "--set",
                    "52=0x3809",
                    "--set",
                    "53=0x3333",
                    "--set",
                    "54=0x3333",
                    "--set",
                    "55=0x3809",
                    "--set",
                    "56=0x2A44",
                    "--set",
                    "57=0x4444",
                    "--set",
                    "33=0x0010",
                    "--set",
                    "34=2",
                    "--set",
                    "41=600",
                    "--dial-delay-ms",
                    "20"});
    // An alarm phone fills three registers: a leading 38, then ten digits. So 0x3801 0x2345 0x6789
    // is 0123456789. The fifth phone holds the digit A, from 0x2A44, and shows it as ":", the
    // character ten places after "0". The energy count 131088 is shown as whole kWh, 1310, with
    // the fraction dropped and not rounded up.
    const Result text = Skz(Call(sim) << "settings");
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, "Station number                17\n"
                        "Door alarm phone 1            0123456789\n"
                        "Door alarm phone 2            0501111111\n"
                        "Door alarm phone 3            0672222222\n"
                        "Power loss alarm phone 1      0933333333\n"
                        "Power loss alarm phone 2      092:444444\n"
                        "Energy, kWh                   1310\n"
                        "Archiving period, s           600\n");
    const Result csv = Skz(Call(sim) << "settings"
                                     << "--format"
                                     << "csv");
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, "station_number,phone_door_1,phone_door_2,"
                       "phone_door_3,phone_power_1,phone_power_2,energy_kwh,archive_period_s\n"
                       "17,0123456789,0501111111,0672222222,0933333333,092:444444,"
                       "1310,600\n");
    const Result json = Skz(Call(sim) << "settings"
                                      << "--format"
                                      << "json");
    EXPECT_EQ(json.status, 0) << json.err;
    // Only selected members are looked for. The phone stands in quotes, which keeps its leading
    // zero, while the station number and the period are bare numbers; the period must also be the
    // last member, with no comma after it.
    EXPECT_NE(json.out.find("  \"station_number\": 17,\n"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("  \"phone_door_1\": \"0123456789\",\n"), std::string::npos);
    EXPECT_NE(json.out.find("  \"archive_period_s\": 600\n}\n"), std::string::npos);
}

TEST_F(Skzctl, ArchiveWritesTheWindowsFileAndItsCsvThenClearsAfterTheWholeRead) {
    constexpr int kRecords = 5;
    // The seed, the number of records and the period fix the simulated archive, so
    // SimulatedRecords with the same three values yields the expected records. The period is
    // register 41, and both places must agree on 600.
    StationSim sim({"--records", QString::number(kRecords), "--set", "41=600", "--seed", "9",
                    "--dial-delay-ms", "20"});
    locale = "ru_RU.UTF-8";
    const Result run = Skz(Call(sim) << "archive"
                                     << "--csv"
                                     << "archive.csv"
                                     << "--clear");
    EXPECT_EQ(run.status, 0) << run.err;

    // The window's file for the same archive: its lines with the user's comma, CR LF.
    const auto records = test::SimulatedRecords(9, kRecords, 600);
    EXPECT_EQ(Read("TextRes.txt"), test::LinesOf(records, ",").file);

    // The records of 31 December 2024 from 10:00, ten minutes apart; the viewer puts the
    // last record into this year unless its day is still to come (a day's grace).
    using namespace std::chrono;
    const year_month_day today{floor<days>(system_clock::now())};
    // On 15 June the last 31 December lies in the previous year, so 1 is subtracted. On 30 or 31
    // December that day is at most one day ahead, within the grace, and the current year is kept.
    const bool dueSoon = today.month() == December && today.day() >= day{30};
    const int year = static_cast<int>(today.year()) - (dueSoon ? 0 : 1);
    const auto csv = CrLfLines(Read("archive.csv"));
    ASSERT_EQ(csv.size(), 1u + kRecords);
    EXPECT_EQ(csv[0], "date_time,output_voltage_v,output_current_a,potential_v,state,"
                      "battery_voltage_v,mains_voltage_v,energy_kwh");
    for (int i = 0; i < kRecords; ++i) {
        const auto& record = records[static_cast<std::size_t>(i)];
        // Formats hundredths with integer arithmetic only: 4805 becomes 48.05. No rounding and no
        // locale comes in, so the expected cells keep the dot although the program runs with the
        // Russian locale.
        const auto value = [&record](std::size_t at) {
            char text[16];
            std::snprintf(text, sizeof text, "%u.%02u", record[at] / 100u, record[at] % 100u);
            return std::string(text);
        };
        // The high register counts steps of 65536. The unsigned factor keeps the sum unsigned, so
        // large counters do not overflow a signed int.
        const std::uint32_t energy = record[ENERGY_HIGH] * 65536u + record[ENERGY_LOW];
        // Only the top four bits of the status word decide: F is on, E is an alarm, and other
        // values count as off.
        const std::string state = (record[STATE] & 0xF000) == 0xF000   ? "on"
                                  : (record[STATE] & 0xF000) == 0xE000 ? "alarm"
                                                                       : "off";
        char row[160];
        // The minute is i * 10 with the hour fixed at 10, so this formula holds for at most six
        // records; raising kRecords beyond that needs the hour worked out as well.
        std::snprintf(row, sizeof row, "%d-12-31T10:%02d:00,%s,%s,%s,%s,%s,%s,%u.%02u", year,
                      i * 10, value(OUTPUT_VOLTAGE).c_str(), value(OUTPUT_CURRENT).c_str(),
                      value(POTENTIAL).c_str(), state.c_str(), value(BATTERY).c_str(),
                      value(MAINS).c_str(), energy / 100u, energy % 100u);
        EXPECT_EQ(csv[1 + static_cast<std::size_t>(i)], row);
    }

    EXPECT_NE(run.err.find("5 records written to \"TextRes.txt\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("The station's archive is cleared."), std::string::npos) << run.err;
    // The order is the point: the archive comes in, then the period is read, and only then does
    // the clear go out, still within the same call. A clear sent earlier could destroy records
    // that had not yet arrived.
    EXPECT_EQ(sim.Received(), kSetUp + "ATD0501234567\r" + "history\r\n" + kReadPeriod +
                                  "history --cleare\r\n" + kHangUp);
}

// "-" is standard output for the archive and for its CSV, with the bytes of the files.
TEST_F(Skzctl, ArchiveAndItsCsvToStandardOutputAreTheFiles) {
    const QStringList station = {"--records", "5", "--set",           "41=600",
                                 "--seed",    "9", "--dial-delay-ms", "20"};
    locale = "ru_RU.UTF-8";
    // Every run gets its own simulator with the same seed, so the three archives are identical and
    // their outputs can be compared across runs. With --no-store, no history takes part.
    const auto read = [&](const QStringList& outputs) {
        StationSim sim(station);
        return Skz(Call(sim) << "archive" << outputs << "--no-store");
    };
    const Result toFiles = read({"--out", "TextRes.txt", "--csv", "archive.csv"});
    ASSERT_EQ(toFiles.status, 0) << toFiles.err;
    const Result archiveOut = read({"--out", "-", "--csv", "from-output.csv"});
    EXPECT_EQ(archiveOut.status, 0) << archiveOut.err;
    // Standard output must hold the file's bytes and nothing more, which is why the count of
    // records is looked for on standard error.
    EXPECT_EQ(archiveOut.out, Read("TextRes.txt"));
    EXPECT_EQ(Read("from-output.csv"), Read("archive.csv"));
    EXPECT_NE(archiveOut.err.find("5 records written to standard output"), std::string::npos)
        << archiveOut.err;
    const Result csvOut = read({"--out", "again.txt", "--csv", "-"});
    EXPECT_EQ(csvOut.status, 0) << csvOut.err;
    EXPECT_EQ(csvOut.out, Read("archive.csv"));
    // A "-" taken as a file name would have left a file called "-" in the working folder.
    EXPECT_FALSE(QFile::exists(work.filePath("-")));
}

TEST_F(Skzctl, AnArchiveFileThatCannotBeWrittenIsReportedAloneAndNothingIsSent) {
    StationSim sim({"--records", "5", "--dial-delay-ms", "20"});
    const Result run = Skz(Call(sim) << "archive"
                                     << "--out"
                                     << "no-such-folder/a.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("skzctl: cannot write \"no-such-folder/a.txt\""), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("records written"), std::string::npos) << run.err;
    // The call is set up and dialled, but no "history" request follows. The file is thus tried
    // before the archive is asked for, and the line is still hung up after the failure.
    EXPECT_EQ(sim.Received(), kSetUp + "ATD0501234567\r" + kHangUp);
}

TEST_F(Skzctl, OutsideTextReachesTheTerminalQuotedWithControlAndInvalidBytesEscaped) {
    // The header's third name is a terminal title sequence, from ESC to BEL, followed by 0xFF, a
    // byte that cannot occur in UTF-8. Printed raw, it would act on the user's terminal.
    Write("stations.csv", "name,phone,\x1b]0;owned\x07\xff\n");
    const Result run = Skz({"sweep", "--stations", work.filePath("stations.csv"), "--port", "p"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("unknown column \"\\x1B]0;owned\\x07\\xFF\""), std::string::npos)
        << run.err;
    // The escaped form being there does not prove that the raw bytes are absent, so each of them
    // is searched for by itself.
    for (const char raw : {'\x1b', '\x07', '\xff'}) {
        EXPECT_EQ(run.err.find(raw), std::string::npos) << static_cast<int>(raw);
    }
}

// The archive read from the simulator, then the report of it: every record holds its ten
// minutes, so each class is 600 s a record in it.
TEST_F(Skzctl, ReportOfAnArchiveReadFromTheStation) {
    constexpr int kRecords = 12;
    StationSim sim({"--records", QString::number(kRecords), "--set", "41=600", "--seed", "4",
                    "--dial-delay-ms", "20"});
    ASSERT_EQ(Skz(Call(sim) << "archive").status, 0);
    // The fixed read date puts the 31 December records into 2025, so the expected dates do not
    // change with the day on which the test runs.
    const Result run = Skz({"report", "--file", "TextRes.txt", "--read-date", "2026-01-10", "--pdf",
                            "report.pdf", "--html", "report.html", "--csv-dir", "out"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(sim.Received(), kSetUp + "ATD0501234567\r" + "history\r\n" + kReadPeriod + kHangUp);

    // Seconds spent in each class, worked out here independently of the report.
    int inBand = 0, below = 0, above = 0, alarm = 0, off = 0;
    for (const auto& record : test::SimulatedRecords(4, kRecords, 600)) {
        const auto state = record[STATE] & 0xF000;
        const auto potential = record[POTENTIAL];
        // A reference picks the counter and the line below adds to it. The state comes first: the
        // potential is judged only when the station is on. The limits belong to the band: 90 and
        // 250 hundredths count as inside, 89 is below and 251 above.
        int& counted = state == 0xE000   ? alarm
                       : state != 0xF000 ? off
                       : potential < 90  ? below
                       : potential > 250 ? above
                                         : inBand;
        counted += 600;
    }
    const auto summary = CsvLines(Read("out/summary.csv"));
    ASSERT_GE(summary.size(), 2u);
    char row[200];
    // Twelve records of 600 s make 7200 s, from 10:00 to 12:00, so the last record also holds its
    // full ten minutes. The share in the band is a percentage of that total.
    std::snprintf(row, sizeof row,
                  "2025-12-31T10:00:00,2025-12-31T12:00:00,600,%d,%d,%d,%d,%d,%d,%d,0,%.2f,",
                  kRecords, kRecords * 600, inBand, below, above, alarm, off,
                  100.0 * inBand / (kRecords * 600));
    // Only the start of the row is pinned; the cells after the percentage are left open.
    EXPECT_TRUE(summary[1].starts_with(row)) << summary[1] << "\n" << row;
    EXPECT_TRUE(Read("report.pdf").starts_with("%PDF-"));
    EXPECT_NE(Read("report.html").find("Отчёт о работе станции катодной защиты"),
              std::string::npos);
}

// The same archive judged from the station's history gives the figures its file gives.
TEST_F(Skzctl, ReportFromTheHistoryMatchesTheReportFromTheFile) {
    StationSim sim({"--records", "12", "--set", "41=600", "--seed", "4", "--dial-delay-ms", "20"});
    ASSERT_EQ(Skz(Call(sim) << "archive"
                            << "--db"
                            << "history.sqlite")
                  .status,
              0);
    // This report and the next are given no read date, so both have to place the same records in
    // the same year without that help.
    const Result fromFile = Skz({"report", "--file", "TextRes.txt", "--csv-dir", "file"});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    const Result fromHistory = Skz({"--phone", "0501234567", "report", "--db", "history.sqlite",
                                    "--pdf", "history.pdf", "--csv-dir", "history"});
    ASSERT_EQ(fromHistory.status, 0) << fromHistory.err;
    // The printed text and both CSV files must be equal byte for byte, so a figure that depended
    // on where the records came from would show here.
    EXPECT_EQ(fromHistory.out, fromFile.out);
    EXPECT_EQ(Read("history/summary.csv"), Read("file/summary.csv"));
    EXPECT_EQ(Read("history/daily.csv"), Read("file/daily.csv"));

    // A number the history does not know is a failure with status 1 that names the number, not an
    // empty report.
    const Result unknown =
        Skz({"--phone", "0509999999", "report", "--db", "history.sqlite", "--csv-dir", "none"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("0509999999"), std::string::npos) << unknown.err;
}

TEST_F(Skzctl, ArchiveEndsAtASilenceOnceRecordsCameKeepingEveryOneAndSaysSo) {
    // Neither a seed nor a period is given; the comparison at the end uses seed 1 and 3600 s, the
    // values the simulator takes by itself.
    StationSim sim({"--records", "4", "--dial-delay-ms", "20"});
    const Result run = Skz(Call(sim) << "archive"
                                     << "--end-after-silence"
                                     << "2"
                                     << "--db" << work.filePath("history.sqlite"));
    // Ending at a silence is no failure when records have come: the status stays 0, and the
    // message tells the user how the read ended.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("4 records written to \"TextRes.txt\"; the read ended at a silence "
                           "of 2 s"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("History: 4 new records"), std::string::npos) << run.err;
    EXPECT_EQ(Read("TextRes.txt"), test::LinesOf(test::SimulatedRecords(1, 4, 3600), ".").file);
}

// A station that refuses the period's register still gives its archive: the history keeps
// the records without the period, and says so.
TEST_F(Skzctl, ArchiveWhoseStationRefusesThePeriodKeepsItsRecordsAndSaysSo) {
    StationSim sim({"--records", "3", "--exception", "4", "--dial-delay-ms", "20"});
    const Result run = Skz(Call(sim) << "archive");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("The archiving period was not read; the history takes the step "
                           "between the records."),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("History: 3 new records"), std::string::npos) << run.err;
    // Asked once and not repeated after the refusal, since a run without a user has nobody to
    // decide on another attempt.
    EXPECT_EQ(test::Occurrences(sim.Received(), kReadPeriod), 1u) << "one attempt, nobody to ask";
}

TEST_F(Skzctl, ArchiveKeepsEachRecordOnceInTheHistoryWhoseExportIsTheFile) {
    StationSim sim({"--records", "5", "--seed", "3", "--dial-delay-ms", "20"});
    const Result first = Skz(Call(sim) << "archive");
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("History: 5 new records, 0 already known"), std::string::npos)
        << first.err;
    // Reads the same archive again into another file, so TextRes.txt keeps the first read for the
    // comparisons below. The history must recognise all five records instead of storing them
    // twice.
    const Result second = Skz(Call(sim) << "archive"
                                        << "--out"
                                        << "again.txt");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.err.find("History: 0 new records, 5 already known"), std::string::npos)
        << second.err;

    const Result exported = Skz({"history", "--phone", "0501234567", "--textres", "export.txt"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    // The export is rebuilt from the stored records, so equal bytes show that the history lost
    // nothing the file holds.
    EXPECT_EQ(Read("export.txt"), Read("TextRes.txt"));
    const Result list = Skz({"history", "--format", "csv"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("\n0501234567,,5,"), std::string::npos) << list.out;

    // A history that cannot be written: the read goes on, the file is complete.
    Write("not-a-folder", "");
    // The database path runs through "not-a-folder", which is a plain file, so it cannot be
    // created there. The status becomes 1, but the read is not given up for it.
    const Result unkept = Skz(Call(sim) << "archive"
                                        << "--out"
                                        << "third.txt"
                                        << "--db" << work.filePath("not-a-folder/history.sqlite"));
    EXPECT_EQ(unkept.status, 1);
    EXPECT_EQ(Read("third.txt"), Read("TextRes.txt"));
    EXPECT_NE(unkept.err.find("5 records written to \"third.txt\""), std::string::npos)
        << unkept.err;
    // The failure is reported once, not once a record.
    EXPECT_EQ(Occurrences(unkept.err, "skzctl: "), 1u) << unkept.err;
    EXPECT_NE(unkept.err.find("not-a-folder"), std::string::npos) << unkept.err;

    // With --no-store the word "History" must not appear at all, and the status is 0 because
    // nothing was asked of a database.
    const Result untouched = Skz(Call(sim) << "archive"
                                           << "--out"
                                           << "fourth.txt"
                                           << "--no-store");
    EXPECT_EQ(untouched.status, 0) << untouched.err;
    EXPECT_EQ(untouched.err.find("History"), std::string::npos) << untouched.err;

    // Without a history nothing of it stands in the clear's way.
    const Result cleared = Skz(Call(sim) << "archive"
                                         << "--out"
                                         << "fifth.txt"
                                         << "--no-store"
                                         << "--clear");
    EXPECT_EQ(cleared.status, 0) << cleared.err;
    EXPECT_NE(cleared.err.find("The station's archive is cleared."), std::string::npos)
        << cleared.err;
}

TEST_F(Skzctl, ArchiveWithRejectedRecordsIsNotCleared) {
    // The simulator spoils every LRC, so nothing usable arrives. The message counts 11 rejected
    // records of the station's 15, which also pins where the read gives up.
    StationSim sim({"--records", "15", "--bad-lrc", "--dial-delay-ms", "20"});
    const Result run = Skz(Call(sim) << "archive"
                                     << "--out"
                                     << "a.txt"
                                     << "--clear");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("0 records written to \"a.txt\"; 11 records rejected"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("skzctl: the archive is not cleared: 11 records were rejected"),
              std::string::npos)
        << run.err;
    // The output file exists but is empty; a missing file would read as "<missing>" and fail here.
    EXPECT_EQ(Read("a.txt"), "");
    // The message alone would not prove it, so the bytes received are searched for the clear
    // command.
    EXPECT_EQ(sim.Received().find("--cleare"), std::string::npos);
}

TEST_F(Skzctl, ArchiveWithATimeRepeatedInTheReadIsNotCleared) {
    // A period of 0: every record of the archive carries the same time.
    StationSim sim({"--records", "3", "--set", "41=0", "--dial-delay-ms", "20"});
    const Result run = Skz(Call(sim) << "archive"
                                     << "--out"
                                     << "a.txt"
                                     << "--clear");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("3 records written to \"a.txt\""), std::string::npos) << run.err;
    // The history keeps one record for a given time, so the first is stored and the other two are
    // not. The output file does have all three, yet the clear depends on the history and is held
    // back.
    EXPECT_NE(run.err.find("History: 1 new records, 0 already known, 2 not stored"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("skzctl: the archive is not cleared: 2 records of the file are not in "
                           "the history"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(sim.Received().find("--cleare"), std::string::npos);
}

TEST_F(Skzctl, SyncClockWritesThePcsTimeAndDateAndReadsNothingBack) {
    // A station that refuses reads of its write-only clock: the write still succeeds.
    StationSim sim(
        {"--write-only-clock", "--set", "62=0", "--set", "63=0", "--dial-delay-ms", "20"});
    const Result run = Skz(Call(sim) << "sync-clock");
    EXPECT_EQ(run.status, 0) << run.err;
    std::smatch written;
    // The four groups capture hour, minute, day and month as printed. They feed the expected
    // frames, so the test does not read the clock itself and cannot fail when a minute passes
    // during the call.
    ASSERT_TRUE(std::regex_match(run.out, written,
                                 std::regex(R"(Written:   (\d\d):(\d\d) (\d\d)\.(\d\d)\n)")))
        << run.out;
    const auto received = sim.Received();
    // The decimal digits go out as the hexadecimal digits of the register: 14:05 is 1405 in
    // register 62 (0x3E) and 07.03 is 0703 in register 63 (0x3F). The exact match also rules out a
    // read before or after them.
    EXPECT_EQ(received, kSetUp + "ATD0501234567\r" +
                            Frame("0A06003E" + written[1].str() + written[2].str()) +
                            Frame("0A06003F" + written[3].str() + written[4].str()) + kHangUp);
}

TEST_F(Skzctl, SweepOfStationsWhereOneNumberIsBusyAndOneStationMute) {
    StationSim sim(
        {"--busy-number", "0502222222", "--mute-number", "0504444444", "--dial-delay-ms", "20"});
    Write("stations.csv", "name,phone\n"
                          "North,0501111111\n"
                          "Busy one,0502222222\n"
                          "broken line\n"
                          "\"South, depot\",0503333333\n"
                          "Mute,0504444444\n");
    // No retries, so the busy and the mute station get their final outcome from one call. The lock
    // file lies in the test's folder, which keeps this sweep apart from others on the machine.
    const QStringList sweep = {"--port",
                               QString::fromStdString(sim.Link()),
                               "sweep",
                               "--stations",
                               "stations.csv",
                               "--out",
                               "sweep.csv",
                               "--retries",
                               "0",
                               "--lock",
                               work.filePath("sweep.lock")};
    const Result first = Skz(sweep);
    EXPECT_EQ(first.status, 1);
    EXPECT_NE(first.err.find("skzctl: \"stations.csv\":4: 1 fields where the header has 2; "
                             "line skipped"),
              std::string::npos)
        << first.err;
    EXPECT_NE(first.err.find("\"Busy one\" (\"0502222222\"): no-connection: the call to "
                             "0502222222 did not connect: BUSY after "),
              std::string::npos)
        << first.err;
    // The broken line is counted apart and is not one of the four stations.
    EXPECT_NE(first.err.find("Sweep: 4 of 4 stations called, 1 no-answer, 1 no-connection, 2 "
                             "ok; 1 lines skipped"),
              std::string::npos)
        << first.err;

    // The second sweep uses the same --out file, so its one row must be added after the first four
    // without another header.
    Write("stations.csv", "name,phone\nNorth,0501111111\n");
    const Result second = Skz(sweep);
    EXPECT_EQ(second.status, 0) << second.err;

    const auto lines = CsvLines(Read("sweep.csv"));
    ASSERT_EQ(lines.size(), 6u) << "one header, then a row a station call";
    EXPECT_TRUE(lines[0].starts_with("timestamp,name,phone,outcome,station_number,status_word,"))
        << lines[0];
    // The groups are the local time with its offset, the name bare or in quotes, the phone, the
    // outcome and the rest of the row. The name needs both forms, as a quoted one may contain a
    // comma.
    const std::regex row(R"((\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d),([^,]*|"[^"]*"),(\d+),)"
                         R"(([a-z-]+),(.*))");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"North", "ok"},
        {"Busy one", "no-connection"},
        {"\"South, depot\"", "ok"},
        {"Mute", "no-answer"},
        {"North", "ok"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::smatch cells;
        ASSERT_TRUE(std::regex_match(lines[i + 1], cells, row)) << lines[i + 1];
        EXPECT_EQ(cells[2].str(), expected[i].first);
        EXPECT_EQ(cells[4].str(), expected[i].second);
        const bool ok = expected[i].second == "ok";
        // A call that failed leaves the cells after the outcome empty, so the rest starts with
        // four commas; after a good call it must not.
        EXPECT_EQ(cells[5].str().starts_with(",,,,"), !ok) << lines[i + 1];
        // Commas must match the header's so that the columns line up. Row 2 has one more because
        // of the comma inside "South, depot".
        EXPECT_EQ(Occurrences(lines[i + 1], ","), Occurrences(lines[0], ",") + (i == 2 ? 1 : 0));
    }
    // Four calls in the first sweep and one in the second; the skipped line is not dialled.
    EXPECT_EQ(Occurrences(sim.Received(), "ATD"), 5u);
}

TEST_F(Skzctl, TheTraceOfOneExchange) {
    StationSim sim(kPinnedLive);
    const Result run = Skz(Call(sim) << "--trace"
                                     << "trace.txt"
                                     << "live");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string trace = Read("trace.txt");
    const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )");
    for (const auto& line : CsvLines(trace)) {
        // match_continuous ties the match to the start of the line, so a time stamp further along
        // does not count.
        EXPECT_TRUE(std::regex_search(line, stamp, std::regex_constants::match_continuous)) << line;
    }
    // The trace shows registers raw and unsigned: 0xF130 is 61744 and 0xFF88 is 65416, the
    // potential that live shows as -1.20. Control bytes are written as escapes, which keeps an
    // exchange on one line of the file.
    for (const char* expected : {
             " -- open ",
             " TX \"ATD0501234567\\r\"\n",
             " TX \":0A0300010005ED\\r\\n\" | slave 10, read holding registers (3), address 1, "
             "count 5, LRC ok\n",
             " RX \":0A030AF13012C00096FF8801F4E4\\r\\n\" | slave 10, read holding registers "
             "(3), 5 registers 61744 4800 150 65416 500, LRC ok\n",
             " TX \"DISCONNECT\\r\\n\\x00DISCONNECT\\r\\n\\x00\"\n",
             " -- close\n",
         }) {
        EXPECT_NE(trace.find(expected), std::string::npos) << expected << "\n" << trace;
    }
}

// The trace says why an answer was rejected; an answer naming another slave is accepted, as
// the only station on a call is the one dialled.
TEST_F(Skzctl, TheTraceNamesWhyAnAnswerWasRejected) {
    {
        StationSim sim({"--bad-lrc", "--dial-delay-ms", "20"});
        const Result run = Skz(Call(sim) << "--trace"
                                         << "bad.txt"
                                         << "live");
        EXPECT_EQ(run.status, 1);
        const std::string trace = Read("bad.txt");
        // A pattern instead of fixed text, as the wrong and the expected LRC depend on the
        // answer's bytes.
        EXPECT_TRUE(std::regex_search(
            trace,
            std::regex(
                R"(, LRC wrong \(0x[0-9A-F]{2}, expected 0x[0-9A-F]{2}\); rejected: bad LRC\n)")))
            << trace;
    }
    {
        StationSim sim(kPinnedLive + QStringList{"--other-slave", "11"});
        const Result run = Skz(Call(sim) << "--trace"
                                         << "other.txt"
                                         << "live");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("48.00"), std::string::npos) << run.out;
        const std::string trace = Read("other.txt");
        EXPECT_NE(trace.find("| slave 11, read holding registers (3), 5 registers"),
                  std::string::npos)
            << trace;
        // An accepted answer must not carry the word anywhere in the trace, although its slave
        // number differs from the 10 that was asked.
        EXPECT_EQ(trace.find("rejected"), std::string::npos) << trace;
    }
}

struct ExitCase {
    const char* name;
    QStringList simSwitches; // empty: no simulator
    QStringList args;
    int status;
    std::string message;
};

// Joins the fixture's folder and helpers with a table row; the row type comes in through
// WithParamInterface because Skzctl already derives from Test.
class ExitStatuses : public Skzctl, public testing::WithParamInterface<ExitCase> {};

TEST_P(ExitStatuses, OfUsageErrorsAndFailures) {
    const ExitCase& c = GetParam();
    QStringList args = c.args;
    std::unique_ptr<StationSim> sim;
    // A row without switches runs skzctl with its arguments alone. The others get a simulator, and
    // its port and phone are put in front of the command.
    if (!c.simSwitches.isEmpty()) {
        sim = std::make_unique<StationSim>(c.simSwitches + QStringList{"--dial-delay-ms", "20"});
        args = Call(*sim) + args;
    }
    const Result run = Skz(args);
    EXPECT_EQ(run.status, c.status) << args.join(' ').toStdString();
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // A failure must leave standard output empty, so that a script reading it does not take an
    // error for data.
    EXPECT_EQ(run.out, "") << args.join(' ').toStdString();
}

// Status 2 stands for a wrong command line, 3 for a port that cannot be opened and 1 for a failed
// call or report. A missing input falls on either side: the stations file gives 2, the report's
// archive file gives 1.
INSTANTIATE_TEST_SUITE_P(
    Skzctl, ExitStatuses,
    testing::ValuesIn(std::vector<ExitCase>{
        {"no command", {}, {}, 2, "skzctl: no command given\nTry \"skzctl --help\".\n"},
        {"unknown command", {}, {"status"}, 2, "skzctl: unknown command \"status\""},
        {"live without a port", {}, {"live", "--phone", "1"}, 2, "skzctl: live needs --port"},
        {"phone with a line break",
         {},
         {"--port", "p", "--phone", "05\n1", "live"},
         2,
         "control characters"},
        {"missing port",
         {},
         {"--port", "./missing", "--phone", "1", "live"},
         3,
         "skzctl: cannot open port ./missing"},
        {"missing stations file",
         {},
         {"sweep", "--stations", "missing.csv"},
         2,
         "cannot read \"missing.csv\""},
        {"report without an output",
         {},
         {"report", "--file", "TextRes.txt"},
         2,
         "report needs at least one of --pdf"},
        {"report of a missing file",
         {},
         {"report", "--file", "missing.txt", "--pdf", "r.pdf"},
         1,
         "skzctl: cannot read \"missing.txt\": No such file or directory"},
        {"busy line", {"--busy"}, {"live"}, 1, "skzctl: the call to 0501234567 did not connect"},
        {"no modem", {"--no-modem"}, {"live"}, 1, "does not answer \"AT\" with \"OK\""},
        {"mute station",
         {"--mute"},
         {"settings"},
         1,
         "skzctl: no answer to the read of register 42"},
        {"bad LRC",
         {"--bad-lrc"},
         {"live"},
         1,
         "skzctl: the answer to the read of register 1 was rejected: bad LRC"},
        {"exception on a read",
         {"--exception", "2"},
         {"settings"},
         1,
         "skzctl: the answer to the read of register 42 was rejected: exception 2, illegal data "
         "address"},
        {"exception on a write",
         {"--exception", "4"},
         {"sync-clock"},
         1,
         "skzctl: the answer to the write of register 62 was rejected: exception 4, device "
         "failure"},
    }),
    test::RowName{});

TEST_F(Skzctl, HelpIsNoErrorAndListsTheExitStatuses) {
    const Result help = Skz({"archive", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: skzctl --port NAME --phone NUMBER archive"));
    EXPECT_EQ(Skz({"help"}).out.find("Exit status:"), Skz({"--help"}).out.find("Exit status:"));
}

TEST_F(Skzctl, APortWithoutAccessGivesNoAdviceToJoinAGroupTheUserIsIn) {
#ifdef __linux__
    // Root passes the permission check, so the refusal this test needs would not happen.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root opens any device";
    }
#endif
    Write("tty", "");
    // An empty permission set makes the open fail with "Permission denied", although the file
    // exists and belongs to the user.
    QFile::setPermissions(work.filePath("tty"), QFileDevice::Permissions{});
    const Result run = Skz({"--port", work.filePath("tty"), "--phone", "1", "live"});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("Permission denied"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("join the group"), std::string::npos)
        << "the file is in the user's group";
}

// Describes when to send the signal: once `watched` holds `moment`, the call is known to have
// reached the stage under test, which a fixed delay could not promise.
struct StopCase {
    const char* name;
    QStringList simSwitches;
    QStringList command;
    QString watched;    // the file whose content shows the moment to stop
    std::string moment; // what it must hold
    bool readsArchive;  // stopped while the archive comes in
};

class StopSignal : public Skzctl, public testing::WithParamInterface<StopCase> {};

TEST_P(StopSignal, DuringACallHangsUpAndKeepsEveryRecord) {
    const StopCase& c = GetParam();
    StationSim sim(c.simSwitches);
    QProcess process;
    // Started without waiting for the end, as the signal has to arrive while the call is under
    // way.
    Start(process, Call(sim) + c.command);
    ASSERT_TRUE(
        WaitUntil(process, [&] { return Read(c.watched).find(c.moment) != std::string::npos; }));
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    const Result run = Finish(process);
    // The usual convention for an end by signal: 128 + 15 = 143 for SIGTERM.
    EXPECT_EQ(run.status, 128 + SIGTERM) << run.err;
    const std::string received = sim.Received();
    // The hang-up must be the last thing the station hears, even when the program is told to stop.
    EXPECT_TRUE(received.ends_with(kHangUp));
    EXPECT_EQ(received.find("--cleare"), std::string::npos);
    if (c.readsArchive) {
        const std::string file = Read("TextRes.txt");
        // Ending in CR LF shows that the last record was written whole and not cut off by the
        // stop.
        EXPECT_TRUE(file.ends_with("\r\n"));
        EXPECT_GE(Occurrences(file, "\r\n"), 1u);
        // Fewer than the 100 records on the station proves that the stop came during the read and
        // not after it.
        EXPECT_LT(Occurrences(file, "\r\n"), 100u);
        EXPECT_NE(run.err.find("the archive is not cleared"), std::string::npos) << run.err;
    }
}

// In the first row 100 records with 150 ms between them take about 15 s, which leaves time to stop
// in the middle. In the second the 60 s dial delay holds the program in the dialling stage; the
// trace has to reach the disk at once, or the wait would not see the ATD line.
INSTANTIATE_TEST_SUITE_P(Skzctl, StopSignal,
                         testing::ValuesIn(std::vector<StopCase>{
                             {"archive read",
                              {"--records", "100", "--record-gap-ms", "150", "--dial-delay-ms",
                               "20"},
                              {"archive", "--clear"},
                              "TextRes.txt",
                              "\r\n",
                              true},
                             {"dial",
                              {"--dial-delay-ms", "60000"},
                              {"--trace", "trace.txt", "live"},
                              "trace.txt",
                              "ATD0501234567",
                              false},
                         }),
                         test::RowName{});

struct SetPointRow {
    const char* name;
    const char* statusWord;
    const char* typed;
    std::string out;
    std::string written; // register 5, four hexadecimal digits
};

class SetSetPoint : public Skzctl, public testing::WithParamInterface<SetPointRow> {};

TEST_P(SetSetPoint, ScalesByTheStabilisationModeAsTheLiveWindow) {
    const SetPointRow& row = GetParam();
    StationSim sim({"--set", row.statusWord, "--dial-delay-ms", "20"});
    const Result run = Skz(Call(sim) << "set"
                                     << "setpoint" << row.typed);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, row.out);
    // The status word is read first, since the stabilisation mode decides the scale; only then is
    // register 5 written, in the same call.
    EXPECT_EQ(sim.Received(), kSetUp + "ATD0501234567\r" + Frame("0A0300010001") +
                                  Frame(std::string("0A060005") + row.written) + kHangUp);
}

// Potential is sent in steps of 1/200: 2.30 * 200 = 460, which is 0x01CC. Voltage is sent in
// tenths: 7.5 gives 75, or 0x004B. Values outside the range are limited, not refused: 7 becomes
// 5.00, sent as 1000, and -1 becomes 0.00. A comma and a dot are read alike.
INSTANTIATE_TEST_SUITE_P(
    Skzctl, SetSetPoint,
    testing::ValuesIn(std::vector<SetPointRow>{
        {"potential, comma", "1=0xF130", "2,30",
         "Stabilisation mode: Стаб.Э-С\nSet-point 2.30, sent as 460 to register 5\n", "01CC"},
        {"potential, dot", "1=0xF130", "2.30",
         "Stabilisation mode: Стаб.Э-С\nSet-point 2.30, sent as 460 to register 5\n", "01CC"},
        {"potential, limited", "1=0xF130", "7",
         "Stabilisation mode: Стаб.Э-С\nSet-point 7.00 limited to 5.00, sent as 1000 to "
         "register 5\n",
         "03E8"},
        {"voltage", "1=0xF110", "7,5",
         "Stabilisation mode: Стаб.Напр.\nSet-point 7.50, sent as 75 to register 5\n", "004B"},
        {"current, negative", "1=0xF120", "-1",
         "Stabilisation mode: Стаб.Тока\nSet-point -1.00 limited to 0.00, sent as 0 to register "
         "5\n",
         "0000"},
    }),
    test::RowName{});

TEST_F(Skzctl, SetWritesTheSettingsAsTheWindowsAndTheyReadBack) {
    StationSim sim({"--dial-delay-ms", "20"});
    // Each entry has the command, the line it prints and the frames it sends. Phone 4 takes
    // registers 52 to 54. The counter is sent in hundredths with the low word first: 70000 = 1 *
    // 65536 + 4464, so register 33 gets 0x1170 and register 34 gets 0x0001.
    const struct {
        QStringList args;
        std::string out;
        std::string frames;
    } writes[] = {
        {{"number", "1234"},
         "Station number 1234 written to register 42: 0x04D2\n",
         Frame("0A06002A04D2")},
        {{"phone", "4", "0123456789"},
         "Alarm phone 4 0123456789 written to registers 52..54: 0x3801 0x2345 0x6789\n",
         Frame("0A0600343801") + Frame("0A0600352345") + Frame("0A0600366789")},
        {{"counter", "700"},
         "Energy counter 700.00 kWh (count 70000) written to registers 33..34: 0x1170 0x0001\n",
         Frame("0A0600211170") + Frame("0A0600220001")},
        {{"period", "600"},
         "Archiving period 600 s written to register 41: 0x0258\n",
         Frame("0A0600290258")},
    };
    std::string frames;
    for (const auto& write : writes) {
        SCOPED_TRACE(write.args.join(' ').toStdString());
        const Result run = Skz(Call(sim) << "set" << write.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, write.out);
        // The simulator's record runs on through all calls, so the expected traffic is gathered
        // here and compared once at the end.
        frames += kSetUp + "ATD0501234567\r" + write.frames + kHangUp;
    }
    // Read back from the same simulator, which keeps the registers written by the calls above.
    const Result settings = Skz(Call(sim) << "settings"
                                          << "--format"
                                          << "json");
    EXPECT_EQ(settings.status, 0) << settings.err;
    for (const char* value : {"\"station_number\": 1234", "\"phone_power_1\": \"0123456789\"",
                              "\"energy_kwh\": 700", "\"archive_period_s\": 600"}) {
        EXPECT_NE(settings.out.find(value), std::string::npos) << value << "\n" << settings.out;
    }
    const Result clock = Skz(Call(sim) << "set"
                                       << "clock");
    EXPECT_EQ(clock.status, 0) << clock.err;
    EXPECT_TRUE(std::regex_match(clock.out, std::regex(R"(Written:   \d\d:\d\d \d\d\.\d\d\n)")))
        << "as sync-clock: " << clock.out;
    // Only the beginning is compared, as the settings and clock calls add their own traffic after
    // these four.
    EXPECT_TRUE(sim.Received().starts_with(frames));
}

struct RefusedSet {
    const char* name;
    QStringList args;
    std::string message;
};

// One simulator for every row: none of them may reach it.
class SetRefuses : public Skzctl, public testing::WithParamInterface<RefusedSet> {
protected:
    // Started once for the whole table. This is possible because no row may send anything, so no
    // row can leave traffic behind for the next.
    static void SetUpTestSuite() {
        sim_ = std::make_unique<StationSim>(QStringList{"--dial-delay-ms", "20"});
    }
    // Ends the simulator along with its suite instead of leaving it to the destruction of static
    // objects when the program exits.
    static void TearDownTestSuite() { sim_.reset(); }

    static inline std::unique_ptr<StationSim> sim_;
};

TEST_P(SetRefuses, WhatTheWindowsRefuseAndSendsNothing) {
    const auto& [name, args, message] = GetParam();
    const Result run = Skz(Call(*sim_) << "set" << args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("skzctl: " + message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Try \"skzctl set --help\"."), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    // The record covers the rows run before as well, so one row that reaches the modem makes the
    // later ones fail too: look at the first failure.
    EXPECT_EQ(sim_->Received(), "") << "nothing dialled, nothing sent";
}

// Rows sit just beyond a limit where there is one: 65536, place 0 and place 6, nine and eleven
// digits. The counter is held in hundredths, so 21474836 kWh is 2147483600 and still fits a signed
// 32-bit number, while 21474837 gives 2147483700 and does not.
INSTANTIATE_TEST_SUITE_P(
    Skzctl, SetRefuses,
    testing::ValuesIn(std::vector<RefusedSet>{
        {"nothing to set", {}, "set needs one of setpoint VALUE"},
        {"unknown setting", {"colour", "red"}, "set needs one of setpoint VALUE"},
        {"set-point in letters", {"setpoint", "abc"}, "set setpoint needs a number"},
        {"set-point without a value", {"setpoint"}, "set setpoint needs a number"},
        {"number above 65535",
         {"number", "65536"},
         "set number needs a whole number from 0 to 65535"},
        {"negative number", {"number", "-1"}, "set number needs a whole number from 0 to 65535"},
        {"number with a plus sign",
         {"number", "+42"},
         "set number needs a whole number from 0 to 65535"},
        {"phone place 6",
         {"phone", "6", "0123456789"},
         "set phone needs the phone's place, 1 to 5"},
        {"phone place 0",
         {"phone", "0", "0123456789"},
         "set phone needs the phone's place, 1 to 5"},
        {"phone of nine digits",
         {"phone", "1", "012345678"},
         "set phone needs a number of exactly ten digits"},
        {"phone of eleven digits",
         {"phone", "1", "01234567890"},
         "set phone needs a number of exactly ten digits"},
        {"counter above its range",
         {"counter", "21474837"},
         "set counter needs the energy in kWh, from 0 to 21474836"},
        {"negative counter", {"counter", "-5"}, "set counter needs the energy in kWh"},
        {"period 7 s outside the list",
         {"period", "7"},
         "set period needs one of the archiving periods 1, 5, 15, 60, 600, "
         "1800, 3600 (seconds)"},
        {"period 120 s outside the list",
         {"period", "120"},
         "set period needs one of the archiving periods"},
        {"clock with a value", {"clock", "now"}, "set needs one of setpoint VALUE"},
    }),
    test::RowName{});

struct RejectedSet {
    const char* name;
    QStringList sim;
    QStringList set;
    int status;
    std::string message;
};

class RejectedSets : public Skzctl, public testing::WithParamInterface<RejectedSet> {};

TEST_P(RejectedSets, NameTheRegisterAndWhy) {
    const RejectedSet& row = GetParam();
    StationSim sim(row.sim + QStringList{"--dial-delay-ms", "20"});
    const Result run = Skz(Call(sim) << "set" << row.set);
    EXPECT_EQ(run.status, row.status);
    // Compares all of standard error, so an extra message fails the row; the accepted answer from
    // another slave must print nothing.
    EXPECT_EQ(run.err, row.message);
    // A rejected or missing answer must not leave the line open.
    EXPECT_TRUE(sim.Received().ends_with(kHangUp));
}

// The register named is the first one that failed: phone 2 starts at register 46, the counter at
// 33. The set-point fails earlier, on the read of the mode in register 1.
INSTANTIATE_TEST_SUITE_P(
    Skzctl, RejectedSets,
    testing::ValuesIn(std::vector<RejectedSet>{
        {"illegal address on the number",
         {"--exception", "2"},
         {"number", "5"},
         1,
         "skzctl: the answer to the write of register 42 was rejected: exception 2, illegal data "
         "address\n"},
        {"illegal value on a phone",
         {"--exception", "3"},
         {"phone", "2", "0501234567"},
         1,
         "skzctl: the answer to the write of register 46 was rejected: exception 3, illegal data "
         "value\n"},
        {"bad LRC on the read of the mode",
         {"--bad-lrc"},
         {"setpoint", "2,30"},
         1,
         "skzctl: the answer to the read of register 1 was rejected: bad LRC\n"},
        {"no answer to the counter",
         {"--mute"},
         {"counter", "700"},
         1,
         "skzctl: no answer to the write of register 33\n"},
        {"another slave on the line is no fault", {"--other-slave", "11"}, {"period", "60"}, 0, ""},
    }),
    test::RowName{});

TEST_F(Skzctl, EveryRegisterOfAPhoneGoesOutAfterTheFirstWasRejected) {
    StationSim sim({"--exception", "2", "--dial-delay-ms", "20"});
    EXPECT_EQ(Skz(Call(sim) << "set"
                            << "phone"
                            << "1"
                            << "0123456789")
                  .status,
              1);
    // The station refuses each write with the exception, yet registers 43 to 45 (0x2B to 0x2D) all
    // go out before the hang-up. The one failure shows only in the status.
    EXPECT_EQ(sim.Received(), kSetUp + "ATD0501234567\r" + Frame("0A06002B3801") +
                                  Frame("0A06002C2345") + Frame("0A06002D6789") + kHangUp);
}

struct UssdRow {
    const char* name;
    QStringList simArgs;
    std::string out;
    bool noted; // the line is printed as it came, with a note on standard error
};

class UssdText : public Skzctl, public testing::WithParamInterface<UssdRow> {};

TEST_P(UssdText, PrintedAsAUserReadsIt) {
    const UssdRow& row = GetParam();
    StationSim sim(QStringList{"--ussd-delay-ms", "0"} + row.simArgs);
    // No phone is given: the request goes to the network through the modem, and no station is
    // dialled.
    const Result run = Skz({"--port", QString::fromStdString(sim.Link()), "ussd"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, row.out);
    // The note must appear exactly when the row expects it, so decoded text with a needless note
    // fails too.
    EXPECT_EQ(run.err.find("the modem's line follows") != std::string::npos, row.noted) << run.err;
}

// With scheme 72 the text is hexadecimal UCS2, four digits a character: 0411 is Б and 002C a
// comma. "04110" has five digits and cannot be split that way, so the modem's line is shown
// unchanged with a note.
INSTANTIATE_TEST_SUITE_P(Skzctl, UssdText,
                         testing::ValuesIn(std::vector<UssdRow>{
                             {"plain text keeps its blanks",
                              {},
                              "Balance 12.50 UAH, bonus 3.00 UAH\nКоманда выполнена.\n",
                              false},
                             {"UCS2 hex decoded",
                              {"--ussd-scheme", "72", "--ussd-text",
                               "04110430043B0430043D0441002000310032002C00350030002004330440043D"},
                              "Баланс 12,50 грн\nКоманда выполнена.\n",
                              false},
                             {"malformed UCS2 hex",
                              {"--ussd-scheme", "72", "--ussd-text", "04110"},
                              "+CUSD: 0,\"04110\",72\nКоманда выполнена.\n",
                              true},
                         }),
                         test::RowName{});

TEST_F(Skzctl, UssdPrintsTheNetworksAnswerAsTheBalanceWindowShowsIt) {
    {
        StationSim sim({"--ussd-delay-ms", "0"});
        const Result run = Skz({"--port", QString::fromStdString(sim.Link()), "ussd", "--raw"});
        EXPECT_EQ(run.status, 0) << run.err;
        // In the raw form the blanks of the answer are gone, unlike the plain output tested above,
        // which keeps them.
        EXPECT_EQ(run.out, "+CUSD:0,\"Balance12.50UAH,bonus3.00UAH\",15\nКоманда выполнена.\n");
        EXPECT_EQ(sim.Received(), "AT\r\n\rAT+CUSD=1,\"*101#\",15\r\n\r")
            << "no dial; the default code without Preset.ini";
    }
    {
        // The code of Preset.ini unless one is given; the file stays as it was.
        const std::string preset = "[USSD_PHONE]\r\nUSSD_balans=*111#\r\n";
        Write("Preset.ini", preset);
        StationSim sim({"--ussd-delay-ms", "0", "--ussd-text",
                        "Баланс 12,50 грн. Бонус 3,00 грн. Срок до 31.12.2026 включительно"});
        const Result run = Skz({"--port", QString::fromStdString(sim.Link()), "ussd", "--raw"});
        EXPECT_EQ(run.status, 0) << run.err;
        // Without blanks the long answer is broken into several lines, and a continued line starts
        // with one blank. The break may fall within a word, as in "грн".
        EXPECT_EQ(run.out, "+CUSD:0,\"Баланс12,50грн.Бонус3,00гр\n"
                           " н.Срокдо31.12.2026включительно\"\n"
                           " ,15\nКоманда выполнена.\n");
        const Result given =
            Skz({"--port", QString::fromStdString(sim.Link()), "ussd", "--code", "*100#"});
        EXPECT_EQ(given.status, 0) << given.err;
        // The first request carries the preset's code and the second the one from --code, so the
        // option wins over the file.
        EXPECT_EQ(sim.Received(), "AT\r\n\rAT+CUSD=1,\"*111#\",15\r\n\r"
                                  "AT\r\n\rAT+CUSD=1,\"*100#\",15\r\n\r");
        EXPECT_EQ(Read("Preset.ini"), preset);
    }
    {
        StationSim sim;
        // The quote in this code would close the string in the AT command, and the rest would
        // reach the modem as a command of its own. The code is refused before the port gets a
        // single byte.
        const Result run =
            Skz({"--port", QString::fromStdString(sim.Link()), "ussd", "--code", "*1#\";ATH"});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("is not 1 to 32 characters of digits, '*' and '#'"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(sim.Received(), "");
    }
    {
        StationSim sim({"--no-modem"});
        const Result run = Skz({"--port", QString::fromStdString(sim.Link()), "ussd"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("does not answer \"AT\" with \"OK\""), std::string::npos) << run.err;
    }
}

// The one long test here: a network that never answers is known only after the 60 s wait.
TEST_F(Skzctl, UssdWithoutAnAnswerEndsWithTimeOut) {
    StationSim sim({"--ussd-silent"});
    const Result run = Skz({"--port", QString::fromStdString(sim.Link()), "ussd"});
    EXPECT_EQ(run.status, 1);
    // The time-out text goes to standard output, where the answer would have been; only the status
    // tells a script that it failed.
    EXPECT_EQ(run.out, "время истекло.\n");
    EXPECT_EQ(sim.Received(), "AT\r\n\rAT+CUSD=1,\"*101#\",15\r\n\r");
}

// The cells of the sweep's rows by their header names.
struct SweepRows {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    // The first line of the text must be the header. Cells are cut at every comma without regard
    // to quotes, so the tests using this type give their stations names without commas; a quoted
    // comma would shift the cells after it.
    explicit SweepRows(const std::string& csv) {
        const auto lines = CsvLines(csv);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty()) {
                continue;
            }
            std::vector<std::string> cells;
            std::size_t start = 0;
            for (std::size_t comma; (comma = lines[i].find(',', start)) != std::string::npos;
                 start = comma + 1) {
                cells.push_back(lines[i].substr(start, comma - start));
            }
            // The piece after the last comma is added apart, so an empty last cell is kept and the
            // row has as many cells as the header.
            cells.push_back(lines[i].substr(start));
            (i == 0 ? header : rows.emplace_back()) = cells;
        }
    }

    std::string Cell(std::size_t row, const std::string& column) const {
        const auto at = std::find(header.begin(), header.end(), column);
        if (at == header.end() || row >= rows.size() ||
            static_cast<std::size_t>(at - header.begin()) >= rows[row].size()) {
            return "<none>";
        }
        return rows[row][static_cast<std::size_t>(at - header.begin())];
    }
};

struct Sweep : Skzctl {
    // Names one --port for each simulator and puts the lock and the database into the test's
    // folder. Without its own lock, a sweep in another test running at the same time could cause a
    // refusal. The caller writes stations.csv first.
    QStringList SweepArgs(const std::vector<const StationSim*>& modems,
                          const QStringList& options) const {
        QStringList args;
        for (const auto* sim : modems) {
            args << "--port" << QString::fromStdString(sim->Link());
        }
        return args << "sweep"
                    << "--stations"
                    << "stations.csv"
                    << "--lock" << work.filePath("sweep.lock") << "--db" << DatabaseFile()
                    << options;
    }

    QString DatabaseFile() const { return work.filePath("history.sqlite"); }

    // The station's records in the history, as the archive window's file lines.
    std::string History(const std::string& phone) const {
        // The name includes the phone, so exports of several stations in one test do not overwrite
        // each other.
        const QString out = work.filePath(QString::fromStdString("history-" + phone + ".txt"));
        const Result run = Skz({"history", "--db", DatabaseFile(), "--phone",
                                QString::fromStdString(phone), "--textres", out});
        EXPECT_EQ(run.status, 0) << run.err;
        // Read resolves names within the test's folder, so only the last part of the path is
        // passed on.
        return Read(QFileInfo(out).fileName());
    }
};

TEST_F(Sweep, SixStationsOverThreeModemsStoreEveryArchiveOnceWithRowsInFileOrder) {
    constexpr int kRecords = 4;
    std::vector<std::unique_ptr<StationSim>> sims;
    std::map<std::string, std::uint32_t> seedOf;
    // Different seeds give the three modems different archives. That makes it possible to tell
    // from a station's file which modem served it.
    for (std::uint32_t seed : {3u, 5u, 7u}) {
        sims.push_back(std::make_unique<StationSim>(
            QStringList{"--records", QString::number(kRecords), "--seed", QString::number(seed),
                        "--set", "41=600", "--dial-delay-ms", "20"}));
        seedOf[sims.back()->Link()] = seed;
    }
    const std::vector<std::string> phones = {"0501", "0502", "0503", "0504", "0505", "0506"};
    std::string stations = "name,phone\n";
    for (std::size_t i = 0; i < phones.size(); ++i) {
        stations += "Station " + std::to_string(i + 1) + "," + phones[i] + "\n";
    }
    Write("stations.csv", stations);
    ASSERT_TRUE(QDir(work.path()).mkdir("archives"));
    const Result run =
        Skz(SweepArgs({sims[0].get(), sims[1].get(), sims[2].get()},
                      {"--archive-dir", "archives", "--out", "rows.csv", "--sync-clock"}));
    EXPECT_EQ(run.status, 0) << run.err;
    // Six stations with four records each make the 24 new ones.
    EXPECT_NE(run.err.find("Sweep: 6 of 6 stations called, 6 ok; 0 lines skipped; 3 modems, 0 "
                           "left out; 6 calls; records: 24 new, 0 known, 0 rejected"),
              std::string::npos)
        << run.err;

    const SweepRows rows(Read("rows.csv"));
    ASSERT_EQ(rows.rows.size(), phones.size());
    std::map<std::string, int> callsOnModem;
    for (std::size_t i = 0; i < phones.size(); ++i) {
        SCOPED_TRACE(phones[i]);
        // Rows follow the station list, although calls on three modems may finish in another
        // order.
        EXPECT_EQ(rows.Cell(i, "phone"), phones[i]);
        EXPECT_EQ(rows.Cell(i, "outcome"), "ok");
        EXPECT_EQ(rows.Cell(i, "attempts"), "1");
        EXPECT_EQ(rows.Cell(i, "records_new"), std::to_string(kRecords));
        EXPECT_EQ(rows.Cell(i, "records_rejected"), "0");
        EXPECT_EQ(rows.Cell(i, "clock"), "set");
        EXPECT_EQ(rows.Cell(i, "clear"), "");
        EXPECT_TRUE(std::regex_match(rows.Cell(i, "duration_s"), std::regex(R"(\d+\.\d)")));
        const std::string modem = rows.Cell(i, "modem");
        // Fatal on purpose: looking up an unknown modem with [] below would insert seed 0 and
        // compare with the wrong archive.
        ASSERT_TRUE(seedOf.contains(modem)) << modem;
        ++callsOnModem[modem];
        // The station's file and its history hold the archive of the modem's station, every
        // record once.
        const std::string archive =
            test::LinesOf(test::SimulatedRecords(seedOf[modem], kRecords, 600), ".").file;
        // A simulator sends its own archive whichever number is dialled, so what a station's file
        // should hold depends on the modem named in its row. Two stations served by one modem hold
        // equal records, kept under separate phones.
        EXPECT_EQ(Read("archives/" + QString::fromStdString(phones[i]) + ".txt"), archive);
        EXPECT_EQ(History(phones[i]), archive);
    }
    for (const auto& sim : sims) {
        EXPECT_EQ(callsOnModem[sim->Link()], 2) << "each modem takes the next free station";
        const std::string received = sim->Received();
        EXPECT_EQ(Occurrences(received, "ATD"), 2u);
        EXPECT_EQ(Occurrences(received, "history\r\n"), 2u);
        EXPECT_EQ(Occurrences(received, ":0A06003E"), 2u) << "the clock written in each call";
        EXPECT_EQ(Occurrences(received, ":0A06003F"), 2u) << "the date written in each call";
        EXPECT_EQ(Occurrences(received, kHangUp), 2u);
    }
}

TEST_F(Sweep, AnArchiveIsClearedAfterAllOfItWasStored) {
    StationSim sim({"--records", "3", "--dial-delay-ms", "20"});
    // The port named only in the file is a modem of the pool for its own stations.
    Write("stations.csv", "name,phone,port\nWhole,0501," + sim.Link() + "\n");
    // SweepArgs is not used, because without a modem it would still be the stations file alone
    // that has to supply the port here.
    const Result run =
        Skz({"sweep", "--stations", "stations.csv", "--lock", work.filePath("sweep.lock"), "--db",
             DatabaseFile(), "--archive", "--clear"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Without --out the rows come on standard output.
    const SweepRows rows(run.out);
    ASSERT_EQ(rows.rows.size(), 1u) << run.out;
    EXPECT_EQ(rows.Cell(0, "modem"), sim.Link());
    EXPECT_EQ(rows.Cell(0, "records_new"), "3");
    EXPECT_EQ(rows.Cell(0, "clear"), "cleared");
    // The clear follows the archive request directly, and the hang-up comes last: all of it
    // belongs to one call.
    EXPECT_TRUE(sim.Received().ends_with("history\r\nhistory --cleare\r\n" + kHangUp));
}

TEST_F(Sweep, AnArchiveWithATimeRepeatedInTheReadIsNotCleared) {
    // A period of 0: every record of the archive carries the same time, stored once.
    StationSim sim({"--records", "3", "--set", "41=0", "--dial-delay-ms", "20"});
    Write("stations.csv", "name,phone\nSame,0501\n");
    const Result run = Skz(SweepArgs({&sim}, {"--archive", "--clear"}));
    EXPECT_EQ(run.status, 1) << run.err;
    const SweepRows rows(run.out);
    ASSERT_EQ(rows.rows.size(), 1u) << run.out;
    EXPECT_EQ(rows.Cell(0, "records_new"), "1");
    // The read itself was complete, so the refusal below can only come from the two records that
    // were not stored.
    EXPECT_EQ(rows.Cell(0, "read_end"), "full");
    EXPECT_EQ(rows.Cell(0, "clear"), "not cleared: not every record was stored");
    EXPECT_EQ(Occurrences(sim.Received(), "history --cleare"), 0u);
}

TEST_F(Sweep, RowsAreAppendedOnlyUnderTheirOwnHeader) {
    StationSim sim({"--dial-delay-ms", "20"});
    Write("stations.csv", "name,phone\nNorth,0501\n");
    // Two sweeps into one file: the first writes the header and a row, the second only a row. A
    // repeated header would count as a row and make three.
    for (int sweep = 0; sweep < 2; ++sweep) {
        const Result run = Skz(SweepArgs({&sim}, {"--out", "rows.csv"}));
        EXPECT_EQ(run.status, 0) << run.err;
    }
    const std::string appended = Read("rows.csv");
    EXPECT_EQ(SweepRows(appended).rows.size(), 2u) << appended;

    // An older program's rows: a column this one lacks, and none of the newer ones.
    const std::string older = "timestamp,name,phone,outcome,records,problem\n"
                              "2026-01-01T00:00:00+02:00,North,0501,ok,3,\n";
    Write("old.csv", older);
    // Taken before the refused sweep, so that the comparison further down shows whether it sent
    // anything.
    const std::string received = sim.Received();
    const Result refused = Skz(SweepArgs({&sim}, {"--out", "old.csv"}));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("skzctl: \"old.csv\" holds rows of other columns than this sweep "
                               "writes (it lacks "),
              std::string::npos)
        << refused.err;
    // The message lists the differing columns both ways: those the file lacks and those it has in
    // excess.
    EXPECT_NE(refused.err.find(", modem, attempts,"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("; it has records, which this sweep does not write); give another "
                               "--out file"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(Read("old.csv"), older);
    // The header is checked before any dialling, so a wrong --out file costs no call.
    EXPECT_EQ(sim.Received(), received) << "no station called";

    // The same columns in another order are no header of this sweep either.
    std::string reordered = appended.substr(0, appended.find('\n'));
    // Swaps the first two names and keeps the rest, so the set of columns is equal and only the
    // order can be the reason for the refusal.
    reordered = "name,timestamp" + reordered.substr(std::string("timestamp,name").size()) + "\n";
    Write("reordered.csv", reordered);
    const Result moved = Skz(SweepArgs({&sim}, {"--out", "reordered.csv"}));
    EXPECT_EQ(moved.status, 2);
    EXPECT_NE(moved.err.find("(its columns are in another order)"), std::string::npos) << moved.err;
}

TEST_F(Sweep, AShortEndKeepsWhatCameTheNextCallBringsTheRestAndAClearWaitsForTheFullEnd) {
    // After two of its six records the station is silent for 3 s, longer than a read without
    // --clear waits.
    const QStringList paused = {"--records",  "6",    "--pause-after",   "2",
                                "--pause-ms", "3000", "--dial-delay-ms", "20"};
    const std::string archive = test::LinesOf(test::SimulatedRecords(1, 6, 3600), ".").file;
    StationSim sim(paused);
    Write("stations.csv", "name,phone\nPaused,0501\n");
    struct Call {
        const char* name;
        std::string readEnd;
        std::string recordsNew;
        std::string recordsKnown;
    };
    // The station holds back 3 s after its second record in the first call only.
    const std::vector<Call> calls = {
        {"the first call ends at the pause", "silence", "2", "0"},
        {"the next call brings the rest, the first two known", "silence", "4", "2"},
    };
    // The first call stores two records and ends. The station then sends its archive from the
    // beginning, so the second call meets those two again as known and adds the other four. An end
    // at a silence keeps status 0.
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        const Result run = Skz(SweepArgs({&sim}, {"--archive"}));
        EXPECT_EQ(run.status, 0) << run.err;
        const SweepRows rows(run.out);
        EXPECT_EQ(rows.Cell(0, "read_end"), call.readEnd);
        EXPECT_EQ(rows.Cell(0, "records_new"), call.recordsNew);
        EXPECT_EQ(rows.Cell(0, "records_known"), call.recordsKnown);
        EXPECT_EQ(rows.Cell(0, "clear"), "");
    }
    EXPECT_EQ(History("0501"), archive) << "every record once";
    EXPECT_EQ(Occurrences(sim.Received(), "history --cleare"), 0u);

    // With --clear the read waits out the pause and the 11 waits, and then clears.
    StationSim clearing(paused);
    Write("stations.csv", "name,phone\nCleared,0502\n");
    // Ending at the pause would leave four records unread, and clearing would then lose them. With
    // --clear the read therefore has to reach its full end in one call.
    const Result cleared = Skz(SweepArgs({&clearing}, {"--archive", "--clear"}));
    EXPECT_EQ(cleared.status, 0) << cleared.err;
    const SweepRows rows(cleared.out);
    EXPECT_EQ(rows.Cell(0, "read_end"), "full");
    EXPECT_EQ(rows.Cell(0, "records_new"), "6");
    EXPECT_EQ(rows.Cell(0, "clear"), "cleared");
    EXPECT_EQ(History("0502"), archive);
}

TEST_F(Sweep, ABusyStationIsCalledAgainLaterWhileTheOthersGoOn) {
    StationSim sim({"--answer-on-attempt", "0501=2", "--dial-delay-ms", "20"});
    Write("stations.csv", "name,phone\nBusy,0501\nNorth,0502\nSouth,0503\n");
    // Five seconds are enough for the two other stations to be called on the only modem before the
    // retry is due.
    const Result run = Skz(SweepArgs({&sim}, {"--retry-after", "5"}));
    EXPECT_EQ(run.status, 0) << run.err;
    const SweepRows rows(run.out);
    ASSERT_EQ(rows.rows.size(), 3u) << run.out;
    // Busy is the last to finish but stays the first row, as it is in the file.
    EXPECT_EQ(rows.Cell(0, "name"), "Busy");
    EXPECT_EQ(rows.Cell(0, "outcome"), "ok");
    EXPECT_EQ(rows.Cell(0, "attempts"), "2");
    EXPECT_EQ(rows.Cell(1, "attempts"), "1");
    EXPECT_EQ(rows.Cell(2, "attempts"), "1");
    // The busy station waits its 5 s while the others are called.
    const std::string received = sim.Received();
    std::vector<std::string> dialled;
    for (auto at = received.find("ATD"); at != std::string::npos;
         at = received.find("ATD", at + 1)) {
        // Skips the three letters of ATD and takes four characters, which fits the four-digit
        // phones used here.
        dialled.push_back(received.substr(at + 3, 4));
    }
    EXPECT_EQ(dialled, (std::vector<std::string>{"0501", "0502", "0503", "0501"}));

    // Out of retries: the last outcome and every attempt made.
    StationSim busy({"--answer-on-attempt", "0501=9", "--dial-delay-ms", "20"});
    Write("stations.csv", "name,phone\nBusy,0501\n");
    // Two retries after the first call make three attempts; with no wait between them the test
    // stays short.
    const Result gaveUp = Skz(SweepArgs({&busy}, {"--retries", "2", "--retry-after", "0"}));
    EXPECT_EQ(gaveUp.status, 1);
    const SweepRows last(gaveUp.out);
    EXPECT_EQ(last.Cell(0, "outcome"), "no-connection");
    EXPECT_EQ(last.Cell(0, "attempts"), "3");
    EXPECT_TRUE(last.Cell(0, "problem").starts_with("the call to 0501 did not connect: BUSY"))
        << last.Cell(0, "problem");
    EXPECT_EQ(Occurrences(busy.Received(), "ATD0501"), 3u);
}

TEST_F(Sweep, AModemThatCannotBeOpenedIsReportedOnceAndLeftOut) {
    StationSim sim({"--dial-delay-ms", "20"});
    Write("stations.csv", "name,phone\nA,0501\nB,0502\nC,0503\n");
    // prepend puts its argument in front, so the value goes in first and "--port" second. The
    // missing modem thus stands first in the pool, ahead of the working one.
    QStringList args = SweepArgs({&sim}, {});
    args.prepend("./missing-modem");
    args.prepend("--port");
    const Result run = Skz(args);
    EXPECT_EQ(run.status, 1) << "the sweep went on, but a modem failed";
    // Three stations, but one message: a modem that failed to open is not tried again for the next
    // station.
    EXPECT_EQ(Occurrences(run.err, "cannot open port ./missing-modem"), 1u) << run.err;
    const SweepRows rows(run.out);
    ASSERT_EQ(rows.rows.size(), 3u) << run.out;
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        EXPECT_EQ(rows.Cell(i, "outcome"), "ok");
        EXPECT_EQ(rows.Cell(i, "modem"), sim.Link());
        EXPECT_EQ(rows.Cell(i, "attempts"), "1") << "a port that failed is no attempt";
    }
    EXPECT_EQ(Occurrences(sim.Received(), "ATD"), 3u);

    // None opens: every station's row says why, and the exit status is 3.
    const Result none = Skz({"--port", "./missing-modem", "--port", "./missing-too", "sweep",
                             "--stations", "stations.csv", "--lock", work.filePath("sweep.lock")});
    // Status 3 is kept for the case in which no modem opened; with one working modem the status
    // above was 1.
    EXPECT_EQ(none.status, 3) << none.err;
    const SweepRows failed(none.out);
    ASSERT_EQ(failed.rows.size(), 3u);
    EXPECT_EQ(failed.Cell(2, "outcome"), "no-connection");
    // No call was made, so the count is 0 even though the row has an outcome.
    EXPECT_EQ(failed.Cell(2, "attempts"), "0");
    EXPECT_NE(failed.Cell(2, "problem").find("cannot open port"), std::string::npos);
}

TEST_F(Sweep, ASecondSweepIsRefusedAndAStopHangsUpEveryCallKeepingEveryRecord) {
    constexpr int kRecords = 60;
    // Sixty records with 100 ms between them take about 6 s, time enough to try a second sweep and
    // send the signal while both reads are under way.
    const QStringList slow = {"--records",       QString::number(kRecords),
                              "--record-gap-ms", "100",
                              "--dial-delay-ms", "20",
                              "--set",           "41=600"};
    StationSim first(slow);
    StationSim second(slow);
    Write("stations.csv", "name,phone\nA,0501\nB,0502\nC,0503\n");
    ASSERT_TRUE(QDir(work.path()).mkdir("archives"));
    QProcess sweep;
    Start(sweep, SweepArgs({&first, &second},
                           {"--archive-dir", "archives", "--clear", "--out", "rows.csv"}));
    // Waits for a complete record in both files, so that both modems are surely in the middle of
    // an archive. Waiting for one would leave the state of the other open.
    ASSERT_TRUE(WaitUntil(sweep, [&] {
        return Read("archives/0501.txt").find("\r\n") != std::string::npos &&
               Read("archives/0502.txt").find("\r\n") != std::string::npos;
    }));

    // Uses the same lock file as the running sweep, which is what makes this one a second sweep.
    const Result refused = Skz(SweepArgs({&first, &second}, {}));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("another sweep is running on this machine"), std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.out, "");

    ::kill(static_cast<pid_t>(sweep.processId()), SIGTERM);
    const Result stopped = Finish(sweep);
    EXPECT_EQ(stopped.status, 128 + SIGTERM) << stopped.err;
    const SweepRows rows(Read("rows.csv"));
    // Both modems were busy with the first two stations when the stop came, so the third has no
    // row at all.
    ASSERT_EQ(rows.rows.size(), 2u) << "the third station was never called";
    for (std::size_t i = 0; i < 2; ++i) {
        // Either modem may have taken either station: the one that dialled it served it.
        const std::string dial = "ATD" + rows.Cell(i, "phone") + "\r";
        // The \r at the end of the searched text ties it to the complete number that was dialled.
        auto* sim = first.Received().find(dial) != std::string::npos ? &first : &second;
        SCOPED_TRACE(rows.Cell(i, "phone"));
        EXPECT_EQ(rows.Cell(i, "outcome"), "stopped");
        EXPECT_EQ(rows.Cell(i, "clear"), "not cleared: skzctl was asked to stop");
        const std::string received = sim->Received();
        EXPECT_TRUE(received.ends_with(kHangUp));
        EXPECT_EQ(received.find("--cleare"), std::string::npos);
        // Every record the station sent whole is in the file, and counted in the row.
        const std::string file =
            Read("archives/" + QString::fromStdString(rows.Cell(i, "phone")) + ".txt");
        const std::string sent = sim->SentByTheStation();
        // A complete record frame: slave 0A, function 03, then 0x40 = 64 data bytes. These are 128
        // hexadecimal digits, and two more for the LRC make 130. A frame cut off by the stop does
        // not match.
        const std::regex record(":0A0340[0-9A-F]{130}\r\n");
        const auto sentWhole = static_cast<std::size_t>(std::distance(
            std::sregex_iterator(sent.begin(), sent.end(), record), std::sregex_iterator()));
        const std::size_t lines = Occurrences(file, "\r\n");
        EXPECT_GE(lines, 1u);
        EXPECT_LT(lines, static_cast<std::size_t>(kRecords));
        // At most the record on the line when the stop came is not in the file.
        EXPECT_LE(sentWhole - lines, 1u) << sentWhole << " sent, " << lines << " kept";
        // The row's count, the file and the history must agree even after a stop, or the next
        // sweep would judge wrongly what is new.
        EXPECT_EQ(rows.Cell(i, "records_new"), std::to_string(lines));
        EXPECT_EQ(History(rows.Cell(i, "phone")), file) << "every record kept is in the history";
        // Rebuilds the archive's first `lines` records and compares the bytes, which shows that
        // the file is an unbroken beginning of the archive with no record missing in between.
        EXPECT_EQ(file, test::LinesOf(
                            test::SimulatedRecords(1, static_cast<std::int32_t>(lines), 600), ".")
                            .file);
    }
}

} // namespace
} // namespace skz
