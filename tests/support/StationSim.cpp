/*
 * Runs the simulator as a child process whose link and traffic log live in a temporary folder. The
 * constructor returns once the simulator has printed its READY line, and the accessors for the log
 * stop the process before they read the file. Asking for the log therefore ends the session: the
 * link is of no use afterwards.
 */
#include "StationSim.h"

#include "TrafficLogFile.h"

#include <QFile>
#include <csignal>
#include <stdexcept>

namespace skz::test {

namespace {

constexpr int START_TIMEOUT_MS = 10000;
constexpr int STOP_TIMEOUT_MS = 10000;

} // namespace

StationSim::StationSim(const QStringList& switches) {
    QStringList arguments = {"--link", folder_.filePath("tty"), "--log",
                             QString::fromStdString(LogPath())};
    arguments += switches;
    process_.setProgram(SKZ_STATION_SIM);
    process_.setArguments(arguments);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    // Output may arrive in pieces, so this waits for a whole line; the timeout applies to each
    // wait, not to the sum.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(START_TIMEOUT_MS)) {
            throw std::runtime_error("skz-station-sim did not get ready");
        }
    }
    if (!process_.readLine().startsWith("READY ")) {
        throw std::runtime_error("skz-station-sim said something else than READY");
    }
}

StationSim::~StationSim() {
    Stop();
}

std::string StationSim::Link() const {
    return folder_.filePath("tty").toStdString();
}

void StationSim::Stop() {
    // Lets Stop be called repeatedly, as by Received, then Events, then the destructor.
    if (process_.state() == QProcess::NotRunning) {
        return;
    }
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    // A simulator that does not end on SIGTERM in time is killed.
    if (!process_.waitForFinished(STOP_TIMEOUT_MS)) {
        process_.kill();
        process_.waitForFinished(STOP_TIMEOUT_MS);
    }
}

std::string StationSim::Received() {
    Stop();
    return ReadTrafficLog(LogPath()).rx;
}

std::string StationSim::SentByTheStation() {
    Stop();
    return ReadTrafficLog(LogPath()).stationTx;
}

std::vector<std::string> StationSim::Events() {
    Stop();
    return ReadTrafficLog(LogPath()).events;
}

std::string StationSim::LogPath() const {
    return folder_.filePath("log").toStdString();
}

} // namespace skz::test
