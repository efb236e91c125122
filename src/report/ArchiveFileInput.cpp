#include "report/ArchiveFileInput.h"

#include "proto/archive/ArchiveYears.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace skz::report {

namespace {

// A station's archive is far smaller (a record line is under 200 bytes); a bound on what a
// file chosen by mistake can take.
constexpr qint64 LARGEST_ARCHIVE_FILE = 256 * 1024 * 1024;

} // namespace

std::variant<ReportInput, ArchiveFileError>
ReadArchiveFileInput(const QString& path, std::chrono::year_month_day readDate) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return ArchiveFileError{
            QStringLiteral("Не удаётся открыть файл %1: %2").arg(path, file.errorString())};
    }
    if (file.size() > LARGEST_ARCHIVE_FILE) {
        return ArchiveFileError{QStringLiteral("Файл %1 слишком велик для архива").arg(path)};
    }
    const QByteArray bytes = file.readAll();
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
