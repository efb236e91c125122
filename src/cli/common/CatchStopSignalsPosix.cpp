#include "cli/common/StopSignals.h"

#include <csignal>

namespace skz::cli {

namespace {

extern "C" void OnStopSignal(int signal) {
    NoteStopSignal(signal);
    // The next one takes its default course and ends the program.
    if (RepeatedStopEnds()) {
        std::signal(signal, SIG_DFL);
    }
}

} // namespace

void CatchStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

} // namespace skz::cli
