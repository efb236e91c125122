#include "store/ImportArchive.h"

#include "proto/archive/ArchiveLineParser.h"

namespace skz::store {

ImportResult ImportArchiveText(HistoryDb& db, const ReadInfo& read, std::string_view text) {
    const ArchiveText archive = ParseArchiveText(text);
    HistoryWriter writer(db, read);
    writer.CountRejected(static_cast<int>(archive.skipped));
    for (const DatedRecord& record : DateRecords(archive.records, read.readDay)) {
        writer.Add(record);
    }
    ImportResult result;
    if (!writer.Finish()) {
        result.error = writer.Problem();
    }
    result.counts = writer.Counts();
    return result;
}

} // namespace skz::store
