/*
 * Holds the stop state shared by signal handlers and commands: the signal noted last, 0 before
 * any, and whether a repeated stop ends the program, true until IgnoreRepeatedStops.
 */
#include "cli/common/StopSignals.h"

#include <atomic>
#include <csignal>

namespace skz::cli {

namespace {

volatile std::sig_atomic_t stopSignal = 0;
std::atomic<bool> repeatedStopEnds{true};

static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

} // namespace

void NoteStopSignal(int signal) {
    stopSignal = signal;
}

int StopSignal() {
    return stopSignal;
}

bool StopSignalled() {
    return StopSignal() != 0;
}

void IgnoreRepeatedStops() {
    repeatedStopEnds = false;
}

bool RepeatedStopEnds() {
    return repeatedStopEnds;
}

} // namespace skz::cli
