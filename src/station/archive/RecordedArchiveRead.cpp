/*
 * Passes one archive read to a history recorder: the constructor describes the read, the handler
 * from Keeping adds its lines one by one, and Finish closes it with the counts of the read's
 * summary.
 */
#include "station/archive/RecordedArchiveRead.h"

#include "store/Today.h"

#include <QFileInfo>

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

// The handler holds `this`, so the object must stay alive and in place for as long as the handler
// can be called.
ArchiveSession::RecordHandler RecordedArchiveRead::Keeping(ArchiveSession::RecordHandler then) {
    return [this, then = std::move(then)](const ArchRecordLines& record) {
        recorder_.AddFileLine(record.fileLine);
        if (then) {
            then(record);
        }
    };
}

RecordedReadEnd RecordedArchiveRead::Finish(const ArchReadSummary& summary) {
    return recorder_.FinishRead(summary.records, summary.rejected);
}

} // namespace skz
