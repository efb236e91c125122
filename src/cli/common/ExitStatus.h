#pragma once

// What skzctl's exit status tells a script or a scheduler.

namespace skz::cli {

inline constexpr int EXIT_DONE = 0;
// The station or the link failed (no connection, no answer, a rejected answer, a file).
inline constexpr int EXIT_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;
inline constexpr int EXIT_PORT = 3;
// fleet --exceptions: a station of the fleet is in exception.
inline constexpr int EXIT_EXCEPTIONS = 3;
// Stopped by a signal after hanging up: 128 + the signal's number, as a shell reports it.
inline constexpr int EXIT_SIGNAL_BASE = 128;

} // namespace skz::cli
