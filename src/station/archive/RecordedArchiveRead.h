#pragma once

// The station history of one archive read, the same for the archive window and skzctl
// archive: opened before the read, so that the database's own waits never fall into it; each
// record's file line handed to it as the read writes the line; and at the end what it took
// in, for each face to word.

#include "link/archive/ArchiveSession.h"
#include "store/ReadRecorder.h"
#include "store/ReadTakenIn.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace skz {

// What the history took in of the read, judged by the read's own figures (ReadTakenIn.h).
using RecordedReadEnd = store::ReadTakenIn;

class RecordedArchiveRead {
public:
    // The read of `station` by `program` into `filePath` (empty: the read keeps no file, as
    // skzctl's to standard output). `period` is the archiving period
    // known on the call (read from the station or written to it); none when it is not.
    RecordedArchiveRead(const store::LocationChoice& where, const QString& station,
                        const QString& program, const std::string& filePath,
                        std::optional<std::int32_t> period);

    // A record handler that hands each record's file line to the history, then to `then`
    // (which may be empty).
    ArchiveSession::RecordHandler Keeping(ArchiveSession::RecordHandler then);

    // The archiving period, once it is known on the call.
    void NotePeriod(std::int32_t seconds) { recorder_.SetArchivePeriod(seconds); }

    // Commits what waits (a bounded wait) and tells what the history took in of the read.
    RecordedReadEnd Finish(const ArchReadSummary& summary);

private:
    store::ReadRecorder recorder_;
};

} // namespace skz
