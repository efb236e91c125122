/*
 * Turns store faults into Russian sentences for display. StoreErrorText words the faults of the
 * history itself and passes a failed opening on to OpenErrorText, which works from the opening's
 * own fault, place and detail. A fault with a sentence returns from inside its case, so the line
 * after each switch serves the cases that break out. Neither switch has a default, which lets a
 * compiler that warns about unhandled enumerators point at a newly added fault.
 */
#include "windowtext/StoreErrorText.h"

namespace skz::windowtext {

QString OpenErrorText(const store::OpenError& error) {
    switch (error.fault) {
    case store::OpenFault::ForeignScheme:
        // Both values go into one arg call, which fills the places in a single pass: a "%2" inside
        // the address is shown as it stands. With chained calls the scheme would be put there too.
        return QStringLiteral("«%1»: база истории — это файл SQLite или база "
                              "postgresql://user@host[:port]/name, а не %2://")
            .arg(error.where, error.scheme);
    case store::OpenFault::PasswordInAddress:
        return QStringLiteral("«%1»: пароль PostgreSQL из адреса базы не берётся — укажите его "
                              "в ~/.pgpass или PGPASSWORD")
            .arg(error.where);
    case store::OpenFault::NotPostgresAddress:
        return QStringLiteral("«%1» — не адрес вида postgresql://user@host[:port]/name")
            .arg(error.where);
    case store::OpenFault::NotTcpPort:
        return QStringLiteral("%1 — не номер порта TCP").arg(error.port);
    case store::OpenFault::NoPostgresClient:
        return QStringLiteral("в этой сборке для Windows нет клиента PostgreSQL (Debian не "
                              "поставляет libpq для MinGW-w64) — используйте файл SQLite");
    case store::OpenFault::NoDatabaseNamed:
        return QStringLiteral("база истории не названа");
    case store::OpenFault::PresetsUnreadable:
        return QStringLiteral("не удалось прочитать «%1»: %2").arg(error.where, error.detail);
    case store::OpenFault::FolderNotCreated:
        return QStringLiteral("не удалось создать папку «%1»").arg(error.where);
    case store::OpenFault::NoSqlDriver:
        return QStringLiteral("нет драйвера Qt SQL для «%1» (установите пакет %2)")
            .arg(error.where, error.package);
    case store::OpenFault::NotOpenable:
        return QStringLiteral("не удалось открыть базу истории «%1»: %2")
            .arg(error.where, error.detail);
    case store::OpenFault::NotMigrated:
        // This form of arg takes strings, hence QString::number for the version.
        return QStringLiteral("не удалось привести базу истории «%1» к версии схемы %2: %3")
            .arg(error.where, QString::number(error.version), error.detail);
    case store::OpenFault::NewerSchema:
        return QStringLiteral("у базы истории «%1» версия схемы %2, новее версии %3, известной "
                              "этой программе; нужна более новая программа")
            .arg(error.where, QString::number(error.version), QString::number(error.known));
    case store::OpenFault::None:
        break;
    }
    return {};
}

QString StoreErrorText(const store::StoreError& error) {
    switch (error.fault) {
    case store::StoreFault::UnknownStation:
        return QStringLiteral("В базе истории нет станции %1 — её станции перечисляет "
                              "«Открыть станцию…» (или skzctl history).")
            .arg(error.station);
    case store::StoreFault::ConnectionLost:
        return QStringLiteral("соединение с базой истории потеряно");
    case store::StoreFault::NotOpened:
        return OpenErrorText(error.opening);
    case store::StoreFault::QueueFull:
        // limit counts records here, but seconds under NoAnswer.
        return QStringLiteral("более %1 записей ждали базу истории").arg(error.limit);
    case store::StoreFault::NoAnswer:
        return QStringLiteral("база истории не ответила за %1 с").arg(error.limit);
    // A failed query shows the database's words; None gives an empty text as long as detail was
    // left unset.
    case store::StoreFault::QueryFailed:
    case store::StoreFault::None:
        break;
    }
    return error.detail;
}

} // namespace skz::windowtext
