#include "StationSim.h"

#include <QFile>
#include <csignal>
#include <stdexcept>

namespace skz::test {

namespace {

constexpr int START_TIMEOUT_MS = 10000;
constexpr int STOP_TIMEOUT_MS = 10000;

} // namespace

StationSim::StationSim(const QStringList& switches) {
    QStringList arguments = {"--link", folder_.filePath("tty"), "--log", folder_.filePath("log")};
    arguments += switches;
    process_.setProgram(SKZ_STATION_SIM);
    process_.setArguments(arguments);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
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
    if (process_.state() == QProcess::NotRunning) {
        return;
    }
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    if (!process_.waitForFinished(STOP_TIMEOUT_MS)) {
        process_.kill();
        process_.waitForFinished(STOP_TIMEOUT_MS);
    }
}

std::string StationSim::Received() {
    return Traffic("rx", false);
}

std::string StationSim::Sent() {
    return Traffic("tx", false);
}

std::string StationSim::SentByTheStation() {
    return Traffic("tx", true);
}

std::string StationSim::Traffic(const char* direction, bool stationOnly) {
    Stop();
    QFile log(folder_.filePath("log"));
    if (!log.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("no traffic log");
    }
    std::string bytes;
    bool dataMode = false;
    bool stationSpeaks = false;
    while (!log.atEnd()) {
        const auto line = QString::fromLatin1(log.readLine()).trimmed();
        const auto fields = line.split(' ');
        if (fields.size() < 2) {
            continue;
        }
        if (line.endsWith(QLatin1String(" ev mode data"))) {
            dataMode = true;
        } else if (line.endsWith(QLatin1String(" ev mode command"))) {
            dataMode = stationSpeaks = false;
        } else if (dataMode && fields[1] == QLatin1String("rx")) {
            stationSpeaks = true;
        }
        if (fields[1] != QLatin1String(direction) || (stationOnly && !stationSpeaks)) {
            continue;
        }
        for (qsizetype i = 2; i < fields.size(); ++i) {
            bytes += static_cast<char>(fields[i].toInt(nullptr, 16));
        }
    }
    return bytes;
}

} // namespace skz::test
