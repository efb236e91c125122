#pragma once

// SIGINT and SIGTERM (on Windows: Ctrl+C, Ctrl+Break and the console's closing) ask skzctl
// to stop: the wait on the line in progress ends at once, the
// command hangs up (a call must not stay up and cost money), keeps what it has received,
// and exits with 128 + the signal. A second signal while hanging up ends the program at
// once.

namespace skz::cli {

// The platform's part: installs the handlers, which call NoteStopSignal.
void CatchStopSignals();

// Records the stop asked by `signal`; safe in a signal handler.
void NoteStopSignal(int signal);

// The signal that asked to stop; 0 while none has.
int StopSignal();

// Whether waits on the line are cut short: a stop was asked and the hang-up has not begun.
bool LineWaitsCut();

// The hang-up needs the line: while one of these lives, waits run their course.
class HangingUp {
public:
    HangingUp();
    ~HangingUp();
    HangingUp(const HangingUp&) = delete;
    HangingUp& operator=(const HangingUp&) = delete;
};

} // namespace skz::cli
