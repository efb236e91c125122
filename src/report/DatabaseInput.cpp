/*
 * Builds a report's input from dated records and a summary of the reads they came from. Each
 * record is split into a line and a time for RecordsOf, while the reads supply the source's
 * description and either one archiving period or a note on why there is none.
 */
#include "report/DatabaseInput.h"

#include "report/ReportText.h"

#include <QDateTime>
#include <QStringList>
#include <vector>

namespace skz::report {

namespace {

QString ReadDay(std::int64_t utcSeconds) {
    return QDateTime::fromSecsSinceEpoch(utcSeconds).date().toString(QStringLiteral("dd.MM.yyyy"));
}

// "чтений 3, с 01.03.2025 по 10.03.2025".
std::string ReadsText(const DatabaseReads& reads) {
    QString text = QStringLiteral("чтений %1").arg(reads.reads);
    // The range needs both ends; with either missing the text stops at the count, as in "чтений
    // 0".
    if (reads.firstRead && reads.lastRead) {
        text +=
            QStringLiteral(", с %1 по %2").arg(ReadDay(*reads.firstRead), ReadDay(*reads.lastRead));
    }
    return text.toStdString();
}

} // namespace

ReportInput DatabaseReportInput(std::span<const DatedRecord> records, const DatabaseReads& reads) {
    std::vector<ArchiveLine> lines;
    std::vector<std::chrono::local_seconds> times;
    lines.reserve(records.size());
    times.reserve(records.size());
    // Both lists grow together, so lines[i] and times[i] belong to the same record.
    for (const DatedRecord& record : records) {
        lines.push_back(record.record);
        times.push_back(record.time);
    }
    ReportInput input;
    input.records = analysis::RecordsOf(lines, times);
    // Only a single period is taken as the station's; none or several leave stationPeriod
    // untouched and fill periodNote instead.
    if (reads.spanPeriods.size() == 1) {
        input.stationPeriod = reads.spanPeriods.front();
    } else if (reads.spanPeriods.empty()) {
        input.source.periodNote = "в чтениях не записан";
    } else {
        QStringList periods;
        for (const std::int64_t period : reads.spanPeriods) {
            periods << ArchivePeriodText(period);
        }
        input.source.periodNote =
            QStringLiteral("в чтениях: %1").arg(periods.join(", ")).toStdString();
    }
    input.source.kind = ReportSource::Kind::Database;
    input.source.description = ReadsText(reads);
    input.source.phone = reads.phone;
    input.source.stationName = reads.name;
    return input;
}

} // namespace skz::report
