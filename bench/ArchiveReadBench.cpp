// An archive read of 200 records in the archive window against skz-station-sim at 9600
// baud, the station streaming its records back to back: the time from "Прочитать" to the
// last record's line in "TextRes.txt", set against the line time of the records' characters
// (characters x 10 / baud). The end of the read, 11 silent waits after the last record, is
// the protocol's and is reported on its own. Run without the station history, with it in a
// SQLite file in the work folder, and with it on a PostgreSQL server that stops answering
// (SIGSTOP) once the first records are in: none may slow the read.

#include "PgCluster.h"
#include "StationSim.h"
#include "gui/archive/TArchRead.h"
#include "gui/connection/WindowSession.h"
#include "gui/dialogs/Dialogs.h"
#include "link/modem/ModemCntrl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <memory>

namespace {

using namespace skz;
using Clock = std::chrono::steady_clock;

constexpr int RECORDS = 200;
constexpr double BITS_PER_CHARACTER = 10;

// Answers No to the archiving period question on close.
class AnswerNo final : public Dialogs {
public:
    void Inform(const QString&, const QString&, const QString&) override {}
    void ReportError(const QString&, const QString&, const QString&) override {}
    bool Ask(const QString&, const QString&) override { return false; }
};

int LinesIn(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? static_cast<int>(file.readAll().count('\n')) : 0;
}

void ArchiveRead(benchmark::State& state) {
    const auto baud = static_cast<std::int32_t>(state.range(0));
    // 0: no history; 1: a SQLite history in the work folder; 2: a PostgreSQL history whose
    // server stops answering during the read.
    const auto history = static_cast<int>(state.range(1));
    const bool stored = history != 0;
    InstallDialogs(std::make_unique<AnswerNo>());
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    qputenv("XDG_DATA_HOME", work.path().toLocal8Bit());
    const QString textRes = work.filePath(QStringLiteral("TextRes.txt"));
    std::unique_ptr<test::PgCluster> server;
    if (history == 2) {
        server = std::make_unique<test::PgCluster>();
        const QString address = server->NewDatabase(QStringLiteral("history"));
        if (address.isEmpty()) {
            state.SkipWithError(server->Error().toStdString().c_str());
            return;
        }
        QFile preset(work.filePath(QStringLiteral("Preset.ini")));
        if (!preset.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write Preset.ini");
            return;
        }
        preset.write("[HISTORY]\r\nDatabase=" + address.toUtf8() + "\r\n");
    }
    bool serverStopped = false;
    double readSeconds = 0;
    double tailSeconds = 0;
    double lineSeconds = 0;
    for (auto _ : state) {
        test::StationSim sim({"--baud", QString::number(baud), "--dial-delay-ms", "0", "--records",
                              QString::number(RECORDS), "--record-gap-ms", "0"});
        if (!WindowSession().OpenPort(sim.Link(), "115200") ||
            ConnectModem(WindowSession(), "0501234567") != 1) {
            state.SkipWithError("no connection to the simulator");
            return;
        }
        Clock::time_point started;
        Clock::time_point lastRecord;
        Clock::time_point finished;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* archive = qobject_cast<TArchRead*>(widget);
                if (archive == nullptr || !archive->isVisible()) {
                    continue;
                }
                if (started == Clock::time_point{}) {
                    started = Clock::now();
                    archive->findChild<QPushButton*>(QStringLiteral("StartRead"))->click();
                } else if (server && !serverStopped && LinesIn(textRes) >= RECORDS / 10) {
                    serverStopped = server->SignalServer(SIGSTOP);
                } else if (lastRecord == Clock::time_point{} && LinesIn(textRes) == RECORDS) {
                    lastRecord = Clock::now();
                } else if (lastRecord != Clock::time_point{} && StatReadArch == ARCH_IDLE) {
                    finished = Clock::now();
                    watch.stop();
                    archive->reject();
                }
            }
        });
        watch.start(1);
        RunArchRead(nullptr, WindowSession(), stored ? QStringLiteral("0501234567") : QString());
        WindowSession().ClosePort();
        if (serverStopped) {
            server->SignalServer(SIGCONT);
        }
        const std::chrono::duration<double> read = lastRecord - started;
        const std::chrono::duration<double> tail = finished - lastRecord;
        readSeconds = read.count();
        tailSeconds = tail.count();
        lineSeconds =
            static_cast<double>(sim.SentByTheStation().size()) * BITS_PER_CHARACTER / baud;
        state.SetIterationTime(readSeconds);
    }
    InstallDialogs(nullptr);
    state.counters["read_s"] = readSeconds;
    state.counters["line_s"] = lineSeconds;
    state.counters["ratio"] = readSeconds / lineSeconds;
    state.counters["end_tail_s"] = tailSeconds;
}

BENCHMARK(ArchiveRead)
    ->Args({9600, 0})
    ->Args({9600, 1})
    ->Args({9600, 2})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
