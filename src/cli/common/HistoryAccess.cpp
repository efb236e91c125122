/*
 * Opens the station history named by the command line, reads archive files, replaces output files
 * and puts their failures into words. Opening yields either a database or a ready text, which is
 * printed at once; later faults of the store are returned as text for the caller to print.
 * HistoryReadProblem adds its prefix to what StoreProblem says.
 */
#include "cli/common/HistoryAccess.h"

#include "proto/text/EscapedText.h"
#include "store/HistoryAt.h"

#include <QFile>
#include <QSaveFile>

namespace skz::cli {

store::LocationChoice HistoryLocationOf(const Invocation& invocation) {
    return store::ChooseHistoryLocation(QString::fromStdString(invocation.Value("db")));
}

std::unique_ptr<store::HistoryDb> OpenHistory(const Invocation& invocation,
                                              const Console& console) {
    store::HistoryDb::Opened opened = store::OpenHistoryAt(HistoryLocationOf(invocation));
    // The opening error is already a finished sentence and is printed unchanged; the caller then
    // receives null and must check for it.
    if (!opened.db) {
        console.Error(opened.error.toStdString());
    }
    return std::move(opened.db);
}

std::string StoreProblem(const store::StoreError& error) {
    switch (error.fault) {
    case store::StoreFault::UnknownStation:
        return "the history holds no station " + error.station.toStdString() +
               "; skzctl history lists the stations it holds";
    case store::StoreFault::ConnectionLost:
        return "the connection to the history database is lost";
    // For these the store's detail is the whole message, including the reason an opening failed.
    case store::StoreFault::NotOpened:
    case store::StoreFault::QueryFailed:
    case store::StoreFault::None:
        break;
    }
    return error.detail.toStdString();
}

std::string HistoryReadProblem(const store::StoreError& error) {
    // The history was read and simply lacks the station, so this message goes without the "cannot
    // read" prefix.
    if (error.fault == store::StoreFault::UnknownStation) {
        return StoreProblem(error);
    }
    return "cannot read the history: " + StoreProblem(error);
}

FileText ReadArchiveFile(const std::string& path) {
    report::ArchiveFileBytes read = report::ReadArchiveFileBytes(QString::fromStdString(path));
    FileText text;
    // Either `bytes` or `error` is set, never both; check `error`, because an empty file has empty
    // bytes too.
    if (read.fault == report::ArchiveFileFault::None) {
        text.bytes = std::move(read.bytes);
    } else {
        text.error = ArchiveFileProblem(read.fault, path, read.reason);
    }
    return text;
}

std::string ArchiveFileProblem(report::ArchiveFileFault fault, const std::string& path,
                               const QString& reason) {
    switch (fault) {
    case report::ArchiveFileFault::Missing:
    case report::ArchiveFileFault::Unreadable:
        return "cannot read " + Quoted(path) + ": " + reason.toStdString();
    case report::ArchiveFileFault::TooLarge:
        return Quoted(path) + " is too large to be an archive file";
    case report::ArchiveFileFault::None:
        // Reached when the file was readable but gave no records, so `reason` plays no part.
        break;
    }
    return Quoted(path) + " holds no archive records";
}

std::string WriteWholeFile(const std::string& path, const std::string& bytes) {
    QSaveFile file(QString::fromStdString(path));
    const auto size = static_cast<qint64>(bytes.size());
    // Nothing replaces the old file until commit succeeds; leaving before that discards the
    // temporary file QSaveFile wrote to.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), size) != size ||
        !file.commit()) {
        return "cannot write " + Quoted(path) + ": " + file.errorString().toStdString();
    }
    return {};
}

} // namespace skz::cli
