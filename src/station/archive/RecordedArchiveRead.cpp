#include "station/archive/RecordedArchiveRead.h"

#include "store/Today.h"

#include <QFileInfo>
#include <algorithm>

namespace skz {

RecordedArchiveRead::RecordedArchiveRead(const store::LocationChoice& where, const QString& station,
                                         const QString& program, const std::string& filePath,
                                         std::optional<std::int32_t> period)
    : recorder_(where, store::ReadInfo{
                           station, program,
                           filePath.empty()
                               ? QStringLiteral("")
                               : QFileInfo(QString::fromStdString(filePath)).absoluteFilePath(),
                           store::Today()}) {
    if (period) {
        recorder_.SetArchivePeriod(*period);
    }
}

ArchiveSession::RecordHandler RecordedArchiveRead::Keeping(ArchiveSession::RecordHandler then) {
    return [this, then = std::move(then)](const ArchRecordLines& record) {
        recorder_.AddFileLine(record.fileLine);
        if (then) {
            then(record);
        }
    };
}

RecordedReadEnd RecordedArchiveRead::Finish(const ArchReadSummary& summary) {
    recorder_.CountRejected(summary.rejected);
    RecordedReadEnd end;
    end.kept = recorder_.Finish();
    if (!end.kept) {
        end.problem = recorder_.Problem();
        end.notStored = summary.records;
        return end;
    }
    end.counts = recorder_.Counts();
    end.notStored =
        std::max<std::int32_t>(0, summary.records - end.counts.newRecords - end.counts.known);
    return end;
}

} // namespace skz
