/*
 * Passes one archive read on to its writer thread: a line is parsed, dated against the day of the
 * read and queued, or counted as refused. Lines come first, then Finish or FinishRead once; the
 * results are read from the writer afterwards.
 */
#include "store/ReadRecorder.h"

#include "proto/archive/ArchiveLineParser.h"
#include "store/RecordWriterThread.h"

namespace skz::store {

ReadRecorder::ReadRecorder(const LocationChoice& where, ReadInfo info, RecorderLimits limits)
    : years_(info.readDay), readDay_(info.readDay), limits_(limits) {
    // Built in the body, after readDay has been copied, because info is moved away here.
    writer_ = std::make_unique<RecordWriterThread>(where, std::move(info), limits.commitInterval,
                                                   limits.queuedRecords);
}

ReadRecorder::~ReadRecorder() {
    // A read that ended without Finish (an error in its window) leaves its last records
    // uncommitted, as a broken call does.
    if (!finished_) {
        writer_->Abandon(limits_.finishWait);
    }
}

void ReadRecorder::AddFileLine(std::string_view line) {
    const auto record = ParseArchiveLine(line);
    if (!record) {
        writer_->CountRejected(1);
        return;
    }
    const auto time = years_.Next(*record);
    if (DatedAfterTomorrow(time, readDay_)) {
        writer_->CountFutureDated();
        return;
    }
    writer_->Add({time, *record});
}

void ReadRecorder::CountRejected(int count) {
    writer_->CountRejected(count);
}

void ReadRecorder::SetArchivePeriod(int seconds) {
    writer_->SetArchivePeriod(seconds);
}

bool ReadRecorder::Finish() {
    // Set before the outcome is known: after a Finish that failed, the destructor does not call
    // Abandon either.
    finished_ = true;
    return writer_->Finish(limits_.finishWait);
}

ReadTakenIn ReadRecorder::FinishRead(std::int32_t received, std::int32_t rejected) {
    // Counted before Finish so that the last commit can include them; the problem and the counts
    // are read after it.
    CountRejected(rejected);
    const bool kept = Finish();
    return JudgeTakenIn(kept, Problem(), Counts(), received);
}

StoreError ReadRecorder::Problem() const {
    return writer_->Problem();
}

ReadCounts ReadRecorder::Counts() const {
    return writer_->Counts();
}

} // namespace skz::store
