#include "report/ArchiveFileInput.h"

#include "proto/archive/ArchiveYears.h"
#include "report/ArchiveFileBytes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace skz::report {

std::variant<ReportInput, ArchiveFileError>
ReadArchiveFileInput(const QString& path, std::chrono::year_month_day readDate) {
    const ArchiveFileBytes read = ReadArchiveFileBytes(path);
    switch (read.fault) {
    case ArchiveFileFault::Missing:
    case ArchiveFileFault::Unreadable:
        return ArchiveFileError{
            QStringLiteral("Не удаётся открыть файл %1: %2").arg(path, read.reason)};
    case ArchiveFileFault::TooLarge:
        return ArchiveFileError{QStringLiteral("Файл %1 слишком велик для архива").arg(path)};
    case ArchiveFileFault::None:
        break;
    }
    const QByteArray& bytes = read.bytes;
    const ArchiveText text = ParseArchiveText(std::string_view(bytes.constData(), bytes.size()));
    if (text.records.empty()) {
        return ArchiveFileError{QStringLiteral("В файле %1 нет записей архива").arg(path)};
    }
    const auto times = AssignYears(text.records, readDate);

    ReportInput input;
    input.records = analysis::RecordsOf(text.records, times);
    input.source.kind = ReportSource::Kind::File;
    input.source.description =
        QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString();
    input.source.sha256 =
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
    return input;
}

std::chrono::year_month_day FileWrittenDay(const QString& path) {
    const QDate date = QFileInfo(path).lastModified().date();
    return std::chrono::year_month_day{std::chrono::year{date.year()},
                                       std::chrono::month{static_cast<unsigned>(date.month())},
                                       std::chrono::day{static_cast<unsigned>(date.day())}};
}

} // namespace skz::report
