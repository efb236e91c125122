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
//   done <station> <outcome> ...       the call has ended (see SweepCall.h)

#include <string>
#include <string_view>
#include <vector>

namespace skz::cli {

// The line for the fields, ending in LF.
std::string WorkerLine(const std::vector<std::string>& fields);
// The fields of a line without its LF.
std::vector<std::string> WorkerFields(std::string_view line);

} // namespace skz::cli
