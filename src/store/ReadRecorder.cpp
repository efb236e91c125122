#include "store/ReadRecorder.h"

#include "proto/archive/ArchiveLineParser.h"

namespace skz::store {

ReadRecorder::ReadRecorder(const LocationChoice& where, ReadInfo info) : years_(info.readDay) {
    if (!where.error.isEmpty()) {
        openProblem_ = where.error;
        return;
    }
    HistoryDb::Opened opened = HistoryDb::Open(where.location);
    if (!opened.db) {
        openProblem_ = opened.error;
        return;
    }
    db_ = std::move(opened.db);
    writer_ = std::make_unique<HistoryWriter>(*db_, std::move(info));
}

ReadRecorder::~ReadRecorder() {
    writer_.reset();
}

void ReadRecorder::AddFileLine(std::string_view line) {
    if (!writer_) {
        return;
    }
    const auto record = ParseArchiveLine(line);
    if (!record) {
        writer_->CountRejected();
        return;
    }
    writer_->Add({years_.Next(*record), *record});
}

void ReadRecorder::CountRejected(int count) {
    if (writer_) {
        writer_->CountRejected(count);
    }
}

void ReadRecorder::SetArchivePeriod(int seconds) {
    if (writer_) {
        writer_->SetArchivePeriod(seconds);
    }
}

void ReadRecorder::CommitIfDue() {
    if (writer_) {
        writer_->CommitIfDue();
    }
}

bool ReadRecorder::Finish() {
    return writer_ && writer_->Finish();
}

QString ReadRecorder::Problem() const {
    if (!openProblem_.isEmpty()) {
        return openProblem_;
    }
    return writer_ ? writer_->Problem() : QString();
}

ReadCounts ReadRecorder::Counts() const {
    return writer_ ? writer_->Counts() : ReadCounts{};
}

} // namespace skz::store
