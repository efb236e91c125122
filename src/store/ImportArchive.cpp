#include "store/ImportArchive.h"

#include "proto/archive/ArchiveLineParser.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QVariant>
#include <future>

namespace skz::store {

namespace {

QString ContentHash(std::string_view text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())),
                                 QCryptographicHash::Sha256)
            .toHex());
}

struct ImportLookup {
    std::optional<EarlierImport> earlier;
    StoreError error; // none when the history could be asked
};

ImportLookup EarlierImportOf(Database& db, const QString& station, const QString& hash) {
    ImportLookup lookup;
    QSqlQuery query(db.Sql());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT read_at, file FROM reads"
                                      " WHERE station = ? AND content_sha256 = ?"))) {
        lookup.error = StatementError(query);
        return lookup;
    }
    query.addBindValue(station);
    query.addBindValue(hash);
    if (!query.exec()) {
        lookup.error = StatementError(query);
    } else if (query.next()) {
        lookup.earlier = EarlierImport{query.value(0).toLongLong(), query.value(1).toString()};
    } else {
        lookup.error = QueryError(query);
    }
    return lookup;
}

} // namespace

ImportResult ImportArchiveText(Database& db, const ReadInfo& read, qint64 readAt,
                               std::string_view text) {
    ImportResult result;
    // The hash of a large file takes as long as its parsing: the two run side by side, and
    // the parsed records wait for the answer whether the content is new.
    std::future<QString> hashing = std::async(std::launch::async, ContentHash, text);
    const ArchiveText archive = ParseArchiveText(text);
    std::vector<DatedRecord> records = DateRecords(archive.records, read.readDay);
    const QString hash = hashing.get();
    ImportLookup lookup = EarlierImportOf(db, read.station, hash);
    if (lookup.error.Failed() || lookup.earlier) {
        result.error = lookup.error;
        result.already = lookup.earlier;
        return result;
    }
    RecordWriter writer(db, read);
    writer.SetImported(readAt, hash);
    writer.CountRejected(static_cast<int>(archive.skipped));
    writer.AddAll(std::move(records));
    result.notRecords = static_cast<int>(archive.skipped);
    if (!writer.Finish()) {
        // Another program importing the same content at the same moment stored it first.
        lookup = EarlierImportOf(db, read.station, hash);
        if (lookup.earlier) {
            result.already = lookup.earlier;
            return result;
        }
        result.error = QueryFailedError(writer.Problem());
    }
    result.counts = writer.Counts();
    return result;
}

} // namespace skz::store
