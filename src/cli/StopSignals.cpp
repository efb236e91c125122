#include "cli/StopSignals.h"

#include <atomic>
#include <csignal>

namespace skz::cli {

namespace {

volatile std::sig_atomic_t stopSignal = 0;
std::atomic<bool> hangingUp{false};

extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
    // The next one takes its default course and ends the program.
    std::signal(signal, SIG_DFL);
}

} // namespace

void CatchStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

int StopSignal() {
    return stopSignal;
}

bool LineWaitsCut() {
    return stopSignal != 0 && !hangingUp;
}

HangingUp::HangingUp() {
    hangingUp = true;
}

HangingUp::~HangingUp() {
    hangingUp = false;
}

} // namespace skz::cli
