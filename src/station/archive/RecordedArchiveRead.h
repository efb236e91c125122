#pragma once

// The station history of one archive read, the same for the archive window and skzctl
// archive: opened before the read, so that the database's own waits never fall into it; each
// record's file line handed to it as the read writes the line; and at the end what it took
// in, for each face to word.

#include "link/archive/ArchiveSession.h"
#include "store/ReadRecorder.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace skz {

struct RecordedReadEnd {
    bool kept = false;
    store::StoreError problem; // why the history was not kept; no fault when it was
    store::ReadCounts counts;
    // Records of the file that the history does not hold (a date no calendar has, a time
    // repeated, a date after tomorrow); all of them when the history was not kept.
    std::int32_t notStored = 0;
};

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

    // Commits what waits (a bounded wait) and tells what the history took in of the read.
    RecordedReadEnd Finish(const ArchReadSummary& summary);

private:
    store::ReadRecorder recorder_;
};

} // namespace skz
