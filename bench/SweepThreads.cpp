// The sweep's calls in threads of one process, for the sweep-shape benchmark
// (SweepShapeBench.cpp): one thread and one StationSession for each modem, each taking the
// next station from a shared counter and making skzctl sweep's call without --archive: open
// the port, dial, read the live values and the station number, hang up, close the port. A
// SIGTERM or SIGINT stops every thread as it stops skzctl: the line's waits are cut in
// slices of StopAwareDevice, and every call that is or may be up is hung up.
//
//   sweep_threads [--process-wide-hang-ups] STATIONS PORT...
//
// What is process-wide in the link and skzctl today, and how this driver gets past it:
// - the stop is skzctl's own signal flag (StopSignals.h), shared by every thread, as the
//   sweep's stop flag would be;
// - the count of hang-ups under way (HangingUp) is one for the process: a hang-up on one
//   line would keep the waits on every other line from being cut. Each thread marks its own
//   hang-up instead (hangingUpHere), and its device's waits look at that mark alone. With
//   --process-wide-hang-ups the threads use skzctl's count (HangingUp, LineWaitsCut) as
//   RunSweepCall would in threads, to measure what that count costs a stop;
// - the device factory (SetDeviceFactory) is one for the process and cannot tell which
//   session asks: one factory serves all threads, and the thread's mark reaches its device
//   through thread_local;
// - the traffic trace (PortTrace.h) is one setting with one list of failed files: the driver
//   runs where no "Preset.ini" names a trace, so every device is untraced.

#include "cli/common/StationReads.h"
#include "cli/common/StopAwareDevice.h"
#include "cli/common/StopSignals.h"
#include "link/modem/ConnectionCycle.h"
#include "link/modem/ModemCntrl.h"
#include "link/serial/DataRead.h"
#include "link/serial/SystemSerialDevice.h"
#include "proto/modbus/ModBusDef.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

// Set before the threads start.
bool processWideHangUps = false;
thread_local bool hangingUpHere = false;

bool WaitsCut() {
    return processWideHangUps ? skz::cli::LineWaitsCut()
                              : skz::cli::StopSignal() != 0 && !hangingUpHere;
}

void HangUp(skz::ConnectionCycle& cycle) {
    if (processWideHangUps) {
        const skz::cli::HangingUp hangingUp;
        cycle.End();
        return;
    }
    hangingUpHere = true;
    cycle.End();
    hangingUpHere = false;
}

// The phone of station `index`, as the benchmark's stations file gives it.
std::string Phone(int index) {
    return QStringLiteral("05%1").arg(index + 1, 8, 10, QChar('0')).toStdString();
}

void Call(const std::string& port, const std::string& phone) {
    skz::StationSession session;
    skz::ConnectionCycle cycle(session);
    if (!cycle.Open(port, "9600")) {
        return;
    }
    const std::int32_t connected =
        cycle.Dial([&session, &phone] { return skz::ConnectModem(session, phone); });
    if (skz::cli::StopSignal() != 0) {
        cycle.MayBeUp();
    } else if (connected == 1) {
        skz::cli::LiveValues live;
        std::int32_t stationNumber = 0;
        if (skz::cli::ReadLive(session, live).result == skz::cli::ReadResult::Ok) {
            skz::cli::ReadRegisters(session, skz::ModBusDef::NAME_SKZ_REG,
                                    std::span(&stationNumber, 1));
        }
    }
    HangUp(cycle);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "--process-wide-hang-ups") {
        processWideHangUps = true;
        ++first;
    }
    if (argc < first + 2) {
        return 2;
    }
    const int stations = std::stoi(argv[first]);
    skz::cli::CatchStopSignals();
    skz::SetDeviceFactory([] {
        return std::make_unique<skz::cli::StopAwareDevice>(skz::MakeSystemSerialDevice(), WaitsCut);
    });
    std::atomic<int> next{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = first + 1; i < argc; ++i) {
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
