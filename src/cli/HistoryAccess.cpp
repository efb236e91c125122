/*
 * Finds the station history for the commands and reads and writes whole files for them. Failures
 * come back as text for the user, with an empty string meaning success.
 */
#include "cli/HistoryAccess.h"

#include "proto/text/EscapedText.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>

namespace skz::cli {

store::LocationChoice HistoryLocationOf(const Invocation& invocation) {
    return store::ChooseHistoryLocation(QString::fromStdString(invocation.Value("db")));
}

std::chrono::year_month_day Today() {
    const QDate today = QDate::currentDate();
    return std::chrono::year{today.year()} / today.month() / today.day();
}

FileText ReadArchiveFile(const std::string& path) {
    FileText text;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        text.error = "cannot read " + Quoted(path) + ": " + file.errorString().toStdString();
        return text;
    }
    if (file.size() > MAX_ARCHIVE_FILE) {
        text.error = Quoted(path) + " is too large to be an archive file";
        return text;
    }
    // The read is capped too, since the file may have grown after its size was checked.
    text.bytes = file.read(MAX_ARCHIVE_FILE);
    return text;
}

std::string WriteWholeFile(const std::string& path, const std::string& bytes) {
    QSaveFile file(QString::fromStdString(path));
    const auto size = static_cast<qint64>(bytes.size());
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failure at
    // any step leaves the earlier file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), size) != size ||
        !file.commit()) {
        return "cannot write " + Quoted(path) + ": " + file.errorString().toStdString();
    }
    return {};
}

} // namespace skz::cli
