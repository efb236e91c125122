#pragma once

// What the history took in of one archive read, judged against the records that read
// received: the one judgement on which a clear of the station's archive depends, the same
// for the archive window, skzctl archive and the sweep. Only this read's own figures count,
// never a station's totals over several reads.

#include "store/RecordWriter.h"
#include "store/StoreError.h"

#include <cstdint>

namespace skz::store {

struct ReadTakenIn {
    bool kept = false;  // the history committed the read
    StoreError problem; // why the history was not kept; no fault when it was
    ReadCounts counts;  // of this read alone
    // Records of the read that the history does not hold (a date no calendar has, a time
    // repeated, a date after tomorrow, a record that never reached it); all of them when the
    // history was not kept.
    std::int32_t notStored = 0;

    // Every record of the read is in the history, new or already known.
    bool AllStored() const { return kept && notStored == 0; }
};

// The judgement of a read that received `received` records, of which the history took in
// `counts` (new and already known), `kept` or not for `problem`.
ReadTakenIn JudgeTakenIn(bool kept, StoreError problem, const ReadCounts& counts,
                         std::int32_t received);

} // namespace skz::store
