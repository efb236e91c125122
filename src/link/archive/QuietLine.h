#pragma once

// An archive read that ends before the station's end (Escape, a window closed during the
// read, a file that cannot be written) leaves the station streaming the rest of its archive
// on that call. Whatever is sent next would take a streamed record for its answer, and a
// new read would write the old stream's remainder before the new archive. So after such an
// end nothing more goes to the station on that call until the line has been silent for a
// whole answer wait (about 2 s); everything that arrives meanwhile is dropped.

#include "link/modbus/MbusRequest.h"

namespace skz {

// The session notes such an end (StationSession::NoteArchiveStillStreaming) until its port
// closes. Drops what the station still sends: one answer-only wait after another on
// `drive`, until one ends in silence. True when the line is quiet (the note is cleared, and
// true at once when there was none); false when a wait was cancelled (Escape): the command that
// waited must not be sent, and the note stays.
bool WaitForQuietLine(StationSession& session, const RequestDriver& drive);

} // namespace skz
