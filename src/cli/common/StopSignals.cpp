#include "cli/common/StopSignals.h"

#include <atomic>
#include <csignal>

namespace skz::cli {

namespace {

volatile std::sig_atomic_t stopSignal = 0;
std::atomic<bool> hangingUp{false};

} // namespace

void NoteStopSignal(int signal) {
    stopSignal = signal;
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
