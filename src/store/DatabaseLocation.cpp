/*
 * Turns a text from the command line or the presets file into a location, or into the reason why
 * it names none. ParseDatabaseLocation sorts out foreign schemes first, then addresses with a
 * password, and splits a PostgreSQL address into its parts; what is left is a file path.
 * ChooseDatabaseLocation decides which text is parsed. Refusals that quote the address mask it
 * first, so that a password does not reach a message.
 */
#include "store/DatabaseLocation.h"

#include "proto/presets/PresetFile.h"
#include "store/DatabasePlatform.h"

#include <QRegularExpression>
#include <QUrl>
#include <exception>

namespace skz::store {

namespace {

const QString POSTGRES_SCHEME = QStringLiteral("postgresql://");
// libpq's other spelling of the same scheme.
const QString POSTGRES_SHORT_SCHEME = QStringLiteral("postgres://");

// A scheme of two letters or more, so that a Windows drive (C://…) is no scheme.
const QRegularExpression& SchemePattern() {
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+)://"));
    return scheme;
}

// A password in an address: the user's (scheme://user:password@, up to the last @, so that a
// password with a / or an @ in it is found whole) or a parameter (password=…), as libpq
// would take them.
const QRegularExpression& PasswordPattern() {
    // Groups 1 and 2 are the address up to the user's colon and the password after it; groups 3
    // and 4 are `password=` and its value, quoted or up to the next & or space. An empty password,
    // as in ann:@host, matches too.
    static const QRegularExpression password(
        QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+://[^:@/]*:)(.*)@"
                       "|(\\bpassword\\s*=\\s*)('[^']*'|[^&\\s]*)"),
        QRegularExpression::CaseInsensitiveOption);
    return password;
}

bool HasPassword(const QString& text) {
    return PasswordPattern().match(text).hasMatch();
}

// Used on the parts after the split, so that an encoded separator does not cut the address:
// %2Ftmp%2Fpg passes as one host and becomes /tmp/pg.
QString Decoded(const QString& part) {
    return QUrl::fromPercentEncoding(part.toUtf8());
}

LocationChoice Refused(OpenFault fault, const QString& address) {
    LocationChoice choice;
    choice.error = OpenFailure(fault, MaskedAddress(address));
    return choice;
}

// `address` is `given` with the scheme spelled postgresql://.
LocationChoice ParsePostgres(const QString& address, const QString& given) {
    static const QRegularExpression pattern(
        QStringLiteral("^postgresql://([^@/:?]+)@([^/:?]*)(?::([0-9]{1,5}))?/([^/?]+)$"));
    const QRegularExpressionMatch match = pattern.match(address);
    if (!match.hasMatch()) {
        return Refused(OpenFault::NotPostgresAddress, given);
    }
    LocationChoice choice;
    DatabaseLocation& location = choice.location;
    location.kind = DatabaseLocation::Kind::PostgreSQL;
    location.user = Decoded(match.captured(1));
    location.host = Decoded(match.captured(2));
    location.database = Decoded(match.captured(4));
    // Without a port the location keeps 0, the client's default. Five digits at most fit an int,
    // so 99999 is read correctly and then refused, as is an explicit 0.
    if (match.capturedLength(3) > 0) {
        location.port = match.captured(3).toInt();
        if (location.port < 1 || location.port > 65535) {
            choice.error.fault = OpenFault::NotTcpPort;
            choice.error.port = match.captured(3);
        }
    }
    return choice;
}

} // namespace

QString DatabaseLocation::Describe() const {
    if (kind == Kind::SQLite) {
        return file;
    }
    QString text = POSTGRES_SCHEME + user + QLatin1Char('@') + host;
    if (port != 0) {
        text += QLatin1Char(':') + QString::number(port);
    }
    return text + QLatin1Char('/') + database;
}

QString MaskedAddress(const QString& text) {
    QString masked;
    qsizetype from = 0;
    for (auto found = PasswordPattern().globalMatch(text); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        const int secret = match.capturedStart(1) >= 0 ? 2 : 4;
        masked += text.mid(from, match.capturedStart(secret) - from) + QStringLiteral("***");
        from = match.capturedEnd(secret);
    }
    return masked + text.mid(from);
}

LocationChoice ParseDatabaseLocation(const QString& text) {
    const bool postgres = text.startsWith(POSTGRES_SCHEME, Qt::CaseInsensitive) ||
                          text.startsWith(POSTGRES_SHORT_SCHEME, Qt::CaseInsensitive);
    if (const auto scheme = SchemePattern().match(text); scheme.hasMatch() && !postgres) {
        LocationChoice choice = Refused(OpenFault::ForeignScheme, text);
        choice.error.scheme = scheme.captured(1);
        return choice;
    }
    // Comes before the split, whose pattern allows no colon in the user part: the person is told
    // about the password rather than about a malformed address.
    if (HasPassword(text)) {
        return Refused(OpenFault::PasswordInAddress, text);
    }
    if (postgres) {
        const qsizetype schemeEnd = text.indexOf(QStringLiteral("://")) + 3;
        LocationChoice parsed = ParsePostgres(POSTGRES_SCHEME + text.mid(schemeEnd), text);
        // A malformed address keeps its own error; the missing client is reported only for an
        // address that is otherwise good.
        if (!parsed.error.Failed() && !HasPostgresClient()) {
            parsed.error.fault = OpenFault::NoPostgresClient;
        }
        return parsed;
    }
    LocationChoice choice;
    // Trimmed for this test only; a path keeps its spaces.
    if (text.trimmed().isEmpty()) {
        choice.error = OpenFailure(OpenFault::NoDatabaseNamed);
        return choice;
    }
    choice.location.file = text;
    return choice;
}

QString DefaultDatabaseFile() {
    return UserDataFolder() + QStringLiteral("/skz-remote/history.sqlite");
}

LocationChoice ChooseDatabaseLocation(const QString& option, const QString& presetFile) {
    if (!option.isEmpty()) {
        return ParseDatabaseLocation(option);
    }
    try {
        if (const auto named = ReadDatabaseSetting(presetFile.toStdString())) {
            return ParseDatabaseLocation(QString::fromStdString(*named));
        }
    } catch (const std::exception& error) {
        // Presets that cannot be read are an error and not a reason for the default file, which
        // could be another history than the one they name.
        LocationChoice choice;
        choice.error = OpenFailure(OpenFault::PresetsUnreadable, presetFile,
                                   QString::fromLocal8Bit(error.what()));
        return choice;
    }
    LocationChoice choice;
    choice.location.file = DefaultDatabaseFile();
    return choice;
}

LocationChoice ChooseDatabaseLocation(const QString& option) {
    return ChooseDatabaseLocation(
        option, QString::fromUtf8(PRESET_FILE_NAME.data(),
                                  static_cast<qsizetype>(PRESET_FILE_NAME.size())));
}

} // namespace skz::store
