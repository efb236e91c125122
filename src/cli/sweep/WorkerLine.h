#pragma once

// The lines between a sweep and its modem workers, one message a line: fields separated by
// TAB, and a backslash, TAB, CR or LF inside a field written as \\, \t, \r, \n, so that any
// text (a problem, a record line) travels intact.
//
// The sweep to a worker:
//   call <station> <phone> <speed>     call the station (its index in the sweep)
//   clear <station> | keep <station>   the answer to "stored?"
// A worker to the sweep:
//   ready | port-failed <problem>      first: whether its port can be opened
//   record <station> <file line>       one archive record as it arrived
//   stored? <station> <records> <rejected>
//                                      may the archive be cleared: were these all stored?
//   done <station> <outcome> ...       the call has ended: CallDone, below

#include "cli/sweep/SweepCallWords.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skz::cli {

// The line for the fields, ending in LF.
std::string WorkerLine(const std::vector<std::string>& fields);
// The fields of a line without its LF.
std::vector<std::string> WorkerFields(std::string_view line);

// The end of a call, as its worker writes it and the sweep reads it back: "done", the
// station, the report's fields in one order that both sides take from one list, and the
// values last.
struct CallDone {
    std::string station;
    SweepCallReport report;
};

// The done line, ending in LF.
std::string DoneLine(const CallDone& done);
// The call's end that a line's fields carry; none when they are not a done line.
std::optional<CallDone> ParseDone(const std::vector<std::string>& fields);

} // namespace skz::cli
