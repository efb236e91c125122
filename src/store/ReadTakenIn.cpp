/*
 * Works out how many received records the history lacks.
 */
#include "store/ReadTakenIn.h"

#include <algorithm>

namespace skz::store {

ReadTakenIn JudgeTakenIn(bool kept, StoreError problem, const ReadCounts& counts,
                         std::int32_t received) {
    ReadTakenIn takenIn;
    takenIn.kept = kept;
    takenIn.problem = std::move(problem);
    takenIn.counts = counts;
    takenIn.notStored =
        kept ? std::max<std::int32_t>(0, received - counts.newRecords - counts.known) : received;
    return takenIn;
}

} // namespace skz::store
