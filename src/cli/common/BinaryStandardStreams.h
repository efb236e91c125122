#pragma once

namespace skz::cli {

// Standard output and error carry bytes as they are written: the CSV, the archive text and the
// sweep workers' lines are the same bytes on every platform (no LF turned into CR LF).
void UseBinaryStandardStreams();

} // namespace skz::cli
