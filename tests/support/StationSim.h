#pragma once

// skz-station-sim run as a child process for one test: a modem and a station behind a
// real pseudo-terminal, with a traffic log of every byte each way.

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace skz::test {

class StationSim {
public:
    // Starts the simulator with the extra switches given and waits until its link exists.
    explicit StationSim(const QStringList& switches = {});
    ~StationSim();
    StationSim(const StationSim&) = delete;
    StationSim& operator=(const StationSim&) = delete;

    // The path of the link to the pseudo-terminal, to open as a port.
    std::string Link() const;
    // Stops the simulator (its log is complete afterwards).
    void Stop();
    // Every byte the program sent, in order.
    std::string Received();
    // The station's bytes, paced at --baud (see TrafficLogFile::stationTx).
    std::string SentByTheStation();
    // The simulator's events ("mode data", "late connect", ...), in order.
    std::vector<std::string> Events();

private:
    std::string LogPath() const;

    QTemporaryDir folder_;
    QProcess process_;
};

} // namespace skz::test
