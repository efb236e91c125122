/*
 * Turns an archive file into a report's input, or into an error that can be worded in Russian. The
 * bytes are read once and serve twice: parsed into records and hashed for the header. Years are
 * assigned after parsing, counted back from the day that ArchiveFileReadTime settles, and only
 * then are records and times joined.
 */
#include "report/ArchiveFileInput.h"

#include "proto/archive/ArchiveYears.h"
#include "report/ArchiveFileBytes.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace skz::report {

std::variant<ReportInput, ArchiveFileError>
ReadArchiveFileInput(const QString& path,
                     std::optional<std::chrono::year_month_day> statedReadDay) {
    const ArchiveFileBytes read = ReadArchiveFileBytes(path);
    if (read.fault != ArchiveFileFault::None) {
        return ArchiveFileError{read.fault, path, read.reason};
    }
    const QByteArray& bytes = read.bytes;
    const ArchiveText text = ParseArchiveText(std::string_view(bytes.constData(), bytes.size()));
    if (text.records.empty()) {
        // No fault together with an error means the file was read but held no record;
        // ArchiveFileErrorText words that case after its switch.
        return ArchiveFileError{ArchiveFileFault::None, path, {}};
    }
    const auto times = AssignYears(text.records, ArchiveFileReadTime(path, statedReadDay).day);

    ReportInput input;
    input.records = analysis::RecordsOf(text.records, times);
    input.source.kind = ReportSource::Kind::File;
    input.source.description =
        QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString();
    input.source.sha256 =
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
    return input;
}

QString ArchiveFileErrorText(const ArchiveFileError& error) {
    switch (error.fault) {
    case ArchiveFileFault::Missing:
    case ArchiveFileFault::Unreadable:
        // One arg call fills both places at once, so a path that itself holds "%2" is left as it
        // is.
        return QStringLiteral("Не удаётся открыть файл %1: %2").arg(error.path, error.reason);
    case ArchiveFileFault::TooLarge:
        return QStringLiteral("Файл %1 слишком велик для архива").arg(error.path);
    case ArchiveFileFault::None:
        break;
    }
    return QStringLiteral("В файле %1 нет записей архива").arg(error.path);
}

ArchiveReadTime ArchiveFileReadTime(const QString& path,
                                    std::optional<std::chrono::year_month_day> statedDay) {
    using namespace std::chrono;
    if (statedDay) {
        const QDate day(static_cast<int>(statedDay->year()),
                        static_cast<int>(static_cast<unsigned>(statedDay->month())),
                        static_cast<int>(static_cast<unsigned>(statedDay->day())));
        // The day starts at local midnight: 10.03.2025 at UTC+3 gives 21:00 UTC on 09.03.2025.
        return {*statedDay, day.startOfDay().toSecsSinceEpoch()};
    }
    const QDateTime written = QFileInfo(path).lastModified();
    // The date is taken in local time, as a stated day is.
    const QDate day = written.date();
    return {year{day.year()} / month{static_cast<unsigned>(day.month())} /
                std::chrono::day{static_cast<unsigned>(day.day())},
            written.toSecsSinceEpoch()};
}

} // namespace skz::report
