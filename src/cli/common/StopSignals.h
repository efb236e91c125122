#pragma once

// SIGINT and SIGTERM (on Windows: Ctrl+C, Ctrl+Break, the console's closing, the end of the
// session, and WM_CLOSE from another program) ask skzctl to stop: the wait on the line in
// progress ends at once, the command hangs up (a call must not stay up and cost money),
// keeps what it has received, and exits with 128 + the signal. A second signal while
// hanging up ends the program at once, but for a sweep's worker, which always finishes its
// hang-up.

namespace skz::cli {

// The platform's part: installs the handlers, which call NoteStopSignal.
void CatchStopSignals();

// Records the stop asked by `signal`; safe in a signal handler.
void NoteStopSignal(int signal);

// The signal that asked to stop; 0 while none has.
int StopSignal();

// Whether a stop signal came.
bool StopSignalled();

// A sweep's worker: a stop after the first leaves it running, so that it finishes its
// hang-up. (The sweep passes a stop on once; a console's Ctrl+Break reaches every process
// on the console besides.)
void IgnoreRepeatedStops();

// Whether a stop after the first ends the program; safe in a signal handler.
bool RepeatedStopEnds();

} // namespace skz::cli
