/*
 * Turns a text, or the lack of one, into a history location or an error that says why not.
 * ChooseHistoryLocation picks the source of the text, ParseHistoryLocation tells a PostgreSQL
 * address from a file name, and ParsePostgres takes the address apart. Callers must look at the
 * error before they use the location, since a failed choice may hold a partly filled one.
 */
#include "store/HistoryLocation.h"

#include "proto/presets/PresetFile.h"
#include "store/HistoryPlatform.h"

#include <QRegularExpression>
#include <QUrl>
#include <exception>

namespace skz::store {

namespace {

const QString POSTGRES_SCHEME = QStringLiteral("postgresql://");

// Runs on the captured parts, after the address is split: a user written a%40b becomes a@b without
// its @ being taken for the separator.
QString Decoded(const QString& part) {
    return QUrl::fromPercentEncoding(part.toUtf8());
}

LocationChoice ParsePostgres(const QString& text) {
    static const QRegularExpression address(
        QStringLiteral("^postgresql://([^@/:?]+)(:[^@/]*)?@([^/:?]*)(?::([0-9]{1,5}))?/([^/?]+)$"));
    const QRegularExpressionMatch match = address.match(text);
    LocationChoice choice;
    if (!match.hasMatch()) {
        choice.error = QStringLiteral("\"%1\" is not postgresql://user@host[:port]/name").arg(text);
        return choice;
    }
    // The colon counts in the length, so user:@host with an empty password is refused too.
    if (match.capturedLength(2) > 0) {
        choice.error = QStringLiteral("a PostgreSQL password is never taken from the database "
                                      "address: put it in ~/.pgpass or PGPASSWORD");
        return choice;
    }
    HistoryLocation& location = choice.location;
    location.kind = HistoryLocation::Kind::PostgreSQL;
    location.user = Decoded(match.captured(1));
    location.host = Decoded(match.captured(3));
    location.database = Decoded(match.captured(5));
    if (match.capturedLength(4) > 0) {
        location.port = match.captured(4).toInt();
        // Five digits fit an int, so 70000 is read correctly and refused here. 0 is refused as
        // well, which leaves it free to mean "no port given" in Describe.
        if (location.port < 1 || location.port > 65535) {
            choice.error = QStringLiteral("port %1 is not a TCP port").arg(match.captured(4));
        }
    }
    return choice;
}

} // namespace

QString HistoryLocation::Describe() const {
    if (kind == Kind::SQLite) {
        return file;
    }
    QString text = POSTGRES_SCHEME + user + QLatin1Char('@') + host;
    if (port != 0) {
        text += QLatin1Char(':') + QString::number(port);
    }
    return text + QLatin1Char('/') + database;
}

LocationChoice ParseHistoryLocation(const QString& text) {
    if (text.startsWith(POSTGRES_SCHEME, Qt::CaseInsensitive)) {
        LocationChoice choice = ParsePostgres(text);
        // A fault in the address itself comes first; the missing client is reported just for a
        // well-formed address.
        if (choice.error.isEmpty()) {
            choice.error = PostgresUnavailable();
        }
        return choice;
    }
    LocationChoice choice;
    if (text.trimmed().isEmpty()) {
        choice.error = QStringLiteral("no database named");
        return choice;
    }
    // The name is kept as given; trimming serves the test for emptiness alone.
    choice.location.file = text;
    return choice;
}

QString DefaultHistoryFile() {
    return UserDataFolder() + QStringLiteral("/skz-remote/history.sqlite");
}

LocationChoice ChooseHistoryLocation(const QString& option, const QString& presetFile) {
    if (!option.isEmpty()) {
        return ParseHistoryLocation(option);
    }
    try {
        // No entry in the presets falls through to the default file, but an entry that is blank
        // ends as "no database named".
        if (const auto named = ReadHistoryDatabase(presetFile.toStdString())) {
            return ParseHistoryLocation(QString::fromStdString(*named));
        }
    } catch (const std::exception& error) {
        // An unreadable presets file is an error and not a reason to use the default, which could
        // put records into another database than the one named there.
        LocationChoice choice;
        choice.error = QStringLiteral("cannot read \"%1\": %2")
                           .arg(presetFile, QString::fromLocal8Bit(error.what()));
        return choice;
    }
    LocationChoice choice;
    choice.location.file = DefaultHistoryFile();
    return choice;
}

LocationChoice ChooseHistoryLocation(const QString& option) {
    return ChooseHistoryLocation(
        option, QString::fromUtf8(PRESET_FILE_NAME.data(),
                                  static_cast<qsizetype>(PRESET_FILE_NAME.size())));
}

} // namespace skz::store
