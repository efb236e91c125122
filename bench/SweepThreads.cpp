// The sweep's calls in threads of one process, for the sweep-shape benchmark
// (SweepShapeBench.cpp): one thread for each modem, each taking the next station from a
// shared counter and making skzctl sweep's call without --archive on a StationCall of its
// own: open the port, dial, read the live values and the station number, hang up, close the
// port. A SIGTERM or SIGINT stops every thread as it stops skzctl: each session's waits are
// cut by the stop unless that session is hanging up, and every call that is or may be up is
// hung up. Nothing of a line is shared between the threads: the device, the trace and the
// hang-up belong to each session.
//
//   sweep_threads STATIONS PORT...

#include "cli/common/StopSignals.h"
#include "proto/modbus/ModBusDef.h"
#include "station/call/StationCall.h"
#include "station/values/StationValues.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

// The phone of station `index`, as the benchmark's stations file gives it.
std::string Phone(int index) {
    return QStringLiteral("05%1").arg(index + 1, 8, 10, QChar('0')).toStdString();
}

void Call(const std::string& port, const std::string& phone) {
    skz::StationCall call;
    if (call.Dial({port, "9600", phone}) != skz::CallResult::Connected) {
        return;
    }
    skz::LiveValues live;
    std::int32_t stationNumber = 0;
    if (skz::ReadLive(call.Session(), live).result == skz::ReadResult::Ok) {
        skz::ReadRegisters(call.Session(), skz::ModBusDef::NAME_SKZ_REG,
                           std::span(&stationNumber, 1));
    }
    call.End();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 3) {
        return 2;
    }
    const int stations = std::stoi(argv[1]);
    skz::cli::CatchStopSignals();
    std::atomic<int> next{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 2; i < argc; ++i) {
        const std::string port = argv[i];
        threads.emplace_back(QThread::create([port, stations, &next] {
            for (int station = next++; station < stations && skz::cli::StopSignal() == 0;
                 station = next++) {
                Call(port, Phone(station));
            }
        }));
        threads.back()->start();
    }
    for (auto& thread : threads) {
        thread->wait();
    }
    return skz::cli::StopSignal() != 0 ? 128 + skz::cli::StopSignal() : 0;
}
