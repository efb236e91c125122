// The history's faults in the words of the windows and the viewer: a station the history does
// not hold in its own sentence, the database's words as they come, and each reason a history
// could not be opened for, the database's or the presets reader's words after it.

#include "windowtext/StoreErrorText.h"

#include "RowName.h"

#include <gtest/gtest.h>
#include <vector>

namespace skz::windowtext {
namespace {

using store::OpenError;
using store::OpenFailure;
using store::OpenFault;
using store::StoreError;
using store::StoreFault;

// One fault and the exact sentence expected for it. The name serves only to label the case.
struct TextRow {
    const char* name;
    StoreError error;
    QString text;
};

// Adds no set-up of its own; it ties the row type to the tests that run once for each row.
class StoreErrorWords : public testing::TestWithParam<TextRow> {};

// The whole sentence is compared, so a change of punctuation or quotes fails too. Both sides
// become std::string, which GoogleTest prints as text when they differ.
TEST_P(StoreErrorWords, AsTheWindowsSayIt) {
    EXPECT_EQ(StoreErrorText(GetParam().error).toStdString(), GetParam().text.toStdString());
}

// The station code is a string and keeps its leading zero, 0999. A failed query shows the
// database's words with nothing around them, and a history that was not opened shows just the
// sentence of the OpenError it carries. The limits appear as plain digits, 1000000 without
// grouping, and the 10 of the missing answer is worded as seconds. GoogleTest needs the names made
// by the last argument to be unique within the suite, so give a new row a name of its own.
INSTANTIATE_TEST_SUITE_P(
    Faults, StoreErrorWords,
    testing::ValuesIn(std::vector<TextRow>{
        {"unknown station", store::UnknownStationError(QStringLiteral("0999")),
         QStringLiteral("В базе истории нет станции 0999 — её станции перечисляет «Открыть "
                        "станцию…» (или skzctl history).")},
        {"connection lost", store::FaultError(StoreFault::ConnectionLost),
         QStringLiteral("соединение с базой истории потеряно")},
        {"query failed",
         store::QueryFailedError(QStringLiteral("database disk image is malformed")),
         QStringLiteral("database disk image is malformed")},
        {"not opened",
         store::NotOpenedError(OpenFailure(OpenFault::FolderNotCreated, QStringLiteral("/x"))),
         QStringLiteral("не удалось создать папку «/x»")},
        {"queue full", store::LimitError(StoreFault::QueueFull, 1'000'000),
         QStringLiteral("более 1000000 записей ждали базу истории")},
        {"no answer", store::LimitError(StoreFault::NoAnswer, 10),
         QStringLiteral("база истории не ответила за 10 с")},
    }),
    test::RowName{});

// The same shape as TextRow, but for an OpenError by itself, which OpenErrorText words without a
// StoreError around it.
struct OpenRow {
    const char* name;
    OpenError error;
    QString text;
};

class OpenErrorWords : public testing::TestWithParam<OpenRow> {};

// Calls OpenErrorText directly, so a wrong sentence here points at the wording of the opening
// fault and not at the way StoreErrorText passes it on.
TEST_P(OpenErrorWords, AsTheWindowsSayIt) {
    EXPECT_EQ(OpenErrorText(GetParam().error).toStdString(), GetParam().text.toStdString());
}

// Each fault uses only some of the error's facts: the missing client and the unnamed database need
// none, the unreadable presets and the unopenable file put the detail after a colon. Rows that
// need more than OpenFailure takes build the error in a lambda called on the spot, since the row
// wants a finished value.
INSTANTIATE_TEST_SUITE_P(
    Faults, OpenErrorWords,
    testing::ValuesIn(std::vector<OpenRow>{
        {"foreign scheme",
         [] {
             // The address already holds *** in place of the password, and the text is expected to
             // quote it unchanged.
             OpenError error =
                 OpenFailure(OpenFault::ForeignScheme, QStringLiteral("mysql://root:***@db/fleet"));
             error.scheme = QStringLiteral("mysql");
             return error;
         }(),
         QStringLiteral("«mysql://root:***@db/fleet»: база истории — это файл SQLite или база "
                        "postgresql://user@host[:port]/name, а не mysql://")},
        {"password in the address",
         OpenFailure(OpenFault::PasswordInAddress, QStringLiteral("postgresql://skz:***@db/fleet")),
         QStringLiteral("«postgresql://skz:***@db/fleet»: пароль PostgreSQL из адреса базы не "
                        "берётся — укажите его в ~/.pgpass или PGPASSWORD")},
        {"not a PostgreSQL address",
         OpenFailure(OpenFault::NotPostgresAddress, QStringLiteral("postgresql://db/fleet")),
         QStringLiteral("«postgresql://db/fleet» — не адрес вида "
                        "postgresql://user@host[:port]/name")},
        {"not a TCP port",
         [] {
             // No address is passed: the sentence starts with the port itself.
             OpenError error = OpenFailure(OpenFault::NotTcpPort);
             // Above 65535, the highest TCP port. The field is a string, so the text repeats what
             // was given.
             error.port = QStringLiteral("99999");
             return error;
         }(),
         QStringLiteral("99999 — не номер порта TCP")},
        {"no PostgreSQL client", OpenFailure(OpenFault::NoPostgresClient),
         QStringLiteral("в этой сборке для Windows нет клиента PostgreSQL (Debian не поставляет "
                        "libpq для MinGW-w64) — используйте файл SQLite")},
        {"no database named", OpenFailure(OpenFault::NoDatabaseNamed),
         QStringLiteral("база истории не названа")},
        {"presets unreadable",
         OpenFailure(OpenFault::PresetsUnreadable, QStringLiteral("Preset.ini"),
                     QStringLiteral("Permission denied")),
         QStringLiteral("не удалось прочитать «Preset.ini»: Permission denied")},
        {"folder not created",
         OpenFailure(OpenFault::FolderNotCreated, QStringLiteral("/proc/skz")),
         QStringLiteral("не удалось создать папку «/proc/skz»")},
        {"no Qt SQL driver",
         [] {
             OpenError error =
                 OpenFailure(OpenFault::NoSqlDriver, QStringLiteral("postgresql://skz@db/fleet"));
             // The package name ends up in the installation hint in brackets, while the address is
             // quoted before it.
             error.package = QStringLiteral("libqt6sql6-psql");
             return error;
         }(),
         QStringLiteral("нет драйвера Qt SQL для «postgresql://skz@db/fleet» (установите пакет "
                        "libqt6sql6-psql)")},
        {"not openable",
         OpenFailure(OpenFault::NotOpenable, QStringLiteral("/h.sqlite"),
                     QStringLiteral("file is not a database")),
         QStringLiteral("не удалось открыть базу истории «/h.sqlite»: file is not a database")},
        {"not migrated",
         [] {
             OpenError error = OpenFailure(OpenFault::NotMigrated, QStringLiteral("/h.sqlite"),
                                           QStringLiteral("disk I/O error"));
             // For this fault the version is the schema the history was to be brought to, not the
             // one it has.
             error.version = 4;
             return error;
         }(),
         QStringLiteral("не удалось привести базу истории «/h.sqlite» к версии схемы 4: disk I/O "
                        "error")},
        {"newer schema",
         [] {
             OpenError error = OpenFailure(OpenFault::NewerSchema, QStringLiteral("/h.sqlite"));
             // Here the version is the one found in the history, 7, and known is the newest this
             // program understands, 4. Swapping them would turn the sentence round.
             error.version = 7;
             error.known = 4;
             return error;
         }(),
         QStringLiteral("у базы истории «/h.sqlite» версия схемы 7, новее версии 4, известной "
                        "этой программе; нужна более новая программа")},
        // A file name may hold what looks like a placeholder: it is shown as it is.
        {"newer schema of a file named with percent signs",
         [] {
             // With chained QString::arg calls, a name put in first would have its own %2 and %3
             // filled by the later values, giving "/7/4.sqlite" for this one. The row holds the
             // text to inserting all values in one pass, or to an equivalent.
             OpenError error = OpenFailure(OpenFault::NewerSchema, QStringLiteral("/%2/%3.sqlite"));
             error.version = 7;
             error.known = 4;
             return error;
         }(),
         QStringLiteral("у базы истории «/%2/%3.sqlite» версия схемы 7, новее версии 4, "
                        "известной этой программе; нужна более новая программа")},
        {"not migrated, a file named with percent signs",
         [] {
             // The same trap in the other sentence with several values: a %2 in the name must not
             // take the version or the detail. The name has to stay "/%2.sqlite", with 4 and the
             // database's words in their own places.
             OpenError error = OpenFailure(OpenFault::NotMigrated, QStringLiteral("/%2.sqlite"),
                                           QStringLiteral("disk I/O error"));
             error.version = 4;
             return error;
         }(),
         QStringLiteral("не удалось привести базу истории «/%2.sqlite» к версии схемы 4: disk I/O "
                        "error")},
    }),
    test::RowName{});

} // namespace
} // namespace skz::windowtext
