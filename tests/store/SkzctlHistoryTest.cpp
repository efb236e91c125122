// skzctl against the history as it goes wrong: a damaged file, a station it does not hold,
// an address it must refuse, a file imported twice; and the export to standard output.

#include "DatabaseBackends.h"
#include "RowName.h"
#include "SkzctlProcess.h"
#include "StoreErrorPrint.h"
#include "store/Database.h"
#include "store/DatabaseQueries.h"
#include "store/RecordWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <tuple>

namespace skz::store {
namespace {

using namespace std::chrono;
using test::Backend;

const QString STATION = QStringLiteral("0501234567");

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Records every ten minutes from 1 January 2026 into the history at `address`.
void StoreRecords(const QString& address, int count) {
    Database::Opened opened = Database::Open(ParseDatabaseLocation(address).location);
    ASSERT_TRUE(opened.db) << opened.error;
    RecordWriter read(*opened.db, {STATION, QStringLiteral("test"), QStringLiteral("TextRes.txt"),
                                   year{2026} / December / 31});
    for (int i = 0; i < count; ++i) {
        const local_seconds at = local_days{year{2026} / January / 1} + minutes{10 * i};
        const year_month_day day{floor<days>(at)};
        const hh_mm_ss time{at - floor<days>(at)};
        read.Add({at, test::SampleLine(static_cast<int>(static_cast<unsigned>(day.day())),
                                       static_cast<int>(static_cast<unsigned>(day.month())),
                                       static_cast<int>(time.hours().count()),
                                       static_cast<int>(time.minutes().count()), 0, i)});
    }
    ASSERT_TRUE(read.Finish()) << read.Problem().toStdString();
}

struct CommandRow {
    const char* name;
    QStringList arguments;
};

// One damaged history of many records for every command: filling it is the costly part.
class DamagedDatabase : public testing::TestWithParam<CommandRow> {
protected:
    static void SetUpTestSuite() {
        history_ = std::make_unique<test::FreshDatabase>(Backend::SQLite);
        StoreRecords(history_->address, 10'000);
        damage_ = test::DamageTheMiddle(history_->address);
    }
    static void TearDownTestSuite() { history_.reset(); }
    void SetUp() override { ASSERT_EQ(damage_, ""); }

    static std::unique_ptr<test::FreshDatabase> history_;
    static std::string damage_;
};

std::unique_ptr<test::FreshDatabase> DamagedDatabase::history_;
std::string DamagedDatabase::damage_;

TEST_P(DamagedDatabase, IsAnErrorAndNoExportIsClaimed) {
    const QString folder = history_->folder.path();
    const test::SkzctlOutcome run =
        test::RunSkzctl(folder, QStringList(GetParam().arguments) << "--db" << history_->address);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, "cannot read the history: ")) << run.err;
    EXPECT_TRUE(Contains(run.err, "malformed")) << run.err;
    EXPECT_FALSE(Contains(run.err, "written")) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(QFile::exists(folder + "/f.csv"));
    EXPECT_FALSE(QFile::exists(folder + "/f.txt"));
    EXPECT_FALSE(QFile::exists(folder + "/f.pdf"));
}

INSTANTIATE_TEST_SUITE_P(SkzctlHistoryTest, DamagedDatabase,
                         testing::ValuesIn(std::vector<CommandRow>{
                             {"csv", {"history", "--phone", STATION, "--csv", "f.csv"}},
                             {"textres", {"history", "--phone", STATION, "--textres", "f.txt"}},
                             {"list", {"history"}},
                             {"report", {"--phone", STATION, "report", "--pdf", "f.pdf"}},
                         }),
                         test::RowName{});

struct AddressRow {
    const char* name;
    const char* address;
    const char* shown;
};

class RefusedAddress : public testing::TestWithParam<AddressRow> {};

TEST_P(RefusedAddress, WithAPasswordOrAnotherSchemeIsRefusedUnshown) {
    const AddressRow& row = GetParam();
    QTemporaryDir folder;
    const test::SkzctlOutcome run =
        test::RunSkzctl(folder.path(), {"history", "--db", row.address});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, row.shown)) << run.err;
    EXPECT_FALSE(Contains(run.err, "secret")) << run.err;
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    SkzctlHistoryTest, RefusedAddress,
    testing::ValuesIn(std::vector<AddressRow>{
        {"password", "postgres://skz:secret@db.invalid/fleet", "postgres://skz:***@db.invalid"},
        {"otherScheme", "mysql://skz:secret@db.invalid/fleet", "mysql://skz:***@db.invalid"},
        {"fileScheme", "file:///tmp/history.sqlite", "not file://"},
    }),
    test::RowName{});

// A history in `folder` that cannot be opened: its address, and skzctl's reason.
struct Unopenable {
    QString address;
    std::string reason;
};

Unopenable FolderUnderAFile(const QString& folder) {
    QFile plain(folder + QStringLiteral("/plain"));
    EXPECT_TRUE(plain.open(QIODevice::WriteOnly)) << plain.errorString().toStdString();
    return {folder + QStringLiteral("/plain/history.sqlite"),
            "cannot create the folder \"" + folder.toStdString() + "/plain\""};
}

Unopenable NewerSchema(const QString& folder) {
    const QString address = folder + QStringLiteral("/history.sqlite");
    Database::Opened opened = Database::Open(ParseDatabaseLocation(address).location);
    EXPECT_TRUE(opened.db) << opened.error;
    if (opened.db) {
        QSqlQuery query(opened.db->Sql());
        EXPECT_TRUE(query.exec(QStringLiteral("UPDATE schema_version SET version = 9")));
    }
    return {address, "the history database \"" + address.toStdString() +
                         "\" has schema version 9, newer than version " +
                         std::to_string(HISTORY_SCHEMA_VERSION) +
                         " that this program knows; use a newer program"};
}

struct UnopenableRow {
    const char* name;
    Unopenable (*make)(const QString& folder);
};

class UnopenableDatabase : public testing::TestWithParam<UnopenableRow> {};

TEST_P(UnopenableDatabase, IsRefusedWithItsReason) {
    QTemporaryDir folder;
    const Unopenable history = GetParam().make(folder.path());
    const test::SkzctlOutcome run =
        test::RunSkzctl(folder.path(), {"history", "--db", history.address});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "skzctl: " + history.reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(SkzctlHistoryTest, UnopenableDatabase,
                         testing::ValuesIn(std::vector<UnopenableRow>{
                             {"folder under a file", FolderUnderAFile},
                             {"newer schema", NewerSchema},
                         }),
                         test::RowName{});

class SkzctlHistoryOnBoth : public ::testing::TestWithParam<Backend> {
protected:
    test::FreshDatabase history_{GetParam()};
};

// A row on each database, the rows of one database sharing one history of `records` records.
template <typename Row>
class SharedHistoryOnBoth : public testing::TestWithParam<std::tuple<Backend, Row>> {
protected:
    static void TearDownTestSuite() { histories_.clear(); }

    static const test::FreshDatabase& History(int records) {
        const Backend backend = std::get<0>(SharedHistoryOnBoth::GetParam());
        auto& history = histories_[backend];
        if (!history) {
            history = std::make_unique<test::FreshDatabase>(backend);
            StoreRecords(history->address, records);
        }
        return *history;
    }

    static const Row& TheRow() { return std::get<1>(SharedHistoryOnBoth::GetParam()); }

    static inline std::map<Backend, std::unique_ptr<test::FreshDatabase>> histories_;
};

// The database's name and the row's.
struct BackendAndRowName {
    template <typename Row>
    std::string operator()(const testing::TestParamInfo<std::tuple<Backend, Row>>& info) const {
        const testing::TestParamInfo<Backend> backend(std::get<0>(info.param), info.index);
        return test::BackendName(backend) + "_" + test::TestNameOf(std::get<1>(info.param).name);
    }
};

class StationNotHeld : public SharedHistoryOnBoth<CommandRow> {};

TEST_P(StationNotHeld, IsAnError) {
    const test::FreshDatabase& history = History(3);
    const QString folder = history.folder.path();
    const test::SkzctlOutcome run =
        test::RunSkzctl(folder, QStringList(TheRow().arguments) << "--db" << history.address);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, "the history holds no station 0999; skzctl history lists"))
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(QFile::exists(folder + "/f.csv"));
    EXPECT_FALSE(QFile::exists(folder + "/f.pdf"));
}

INSTANTIATE_TEST_SUITE_P(
    Databases, StationNotHeld,
    testing::Combine(testing::Values(Backend::SQLite, Backend::PostgreSQL),
                     testing::ValuesIn(std::vector<CommandRow>{
                         {"csv", {"history", "--phone", "0999", "--csv", "f.csv"}},
                         {"textres", {"history", "--phone", "0999", "--textres", "-"}},
                         {"list", {"history", "--phone", "0999"}},
                         {"name", {"history", "--phone", "0999", "--name", "x"}},
                         {"report", {"--phone", "0999", "report", "--pdf", "f.pdf"}},
                     })),
    BackendAndRowName{});

struct ExportForm {
    const char* name;
    const char* option;
};

class ExportToStandardOutput : public SharedHistoryOnBoth<ExportForm> {};

TEST_P(ExportToStandardOutput, IsTheFile) {
    const test::FreshDatabase& history = History(30);
    const QString folder = history.folder.path();
    const QStringList common = {"history", "--phone",       STATION,
                                "--db",    history.address, TheRow().option};
    const test::SkzctlOutcome toFile = test::RunSkzctl(folder, QStringList(common) << "export");
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    const test::SkzctlOutcome toOutput = test::RunSkzctl(folder, QStringList(common) << "-");
    EXPECT_EQ(toOutput.status, 0) << toOutput.err;
    EXPECT_EQ(toOutput.out, test::FileBytes(folder + "/export"));
    EXPECT_TRUE(Contains(toOutput.err, "30 records written to standard output")) << toOutput.err;
    EXPECT_FALSE(QFile::exists(folder + "/-"));
}

INSTANTIATE_TEST_SUITE_P(Databases, ExportToStandardOutput,
                         testing::Combine(testing::Values(Backend::SQLite, Backend::PostgreSQL),
                                          testing::Values(ExportForm{"csv", "--csv"},
                                                          ExportForm{"textres", "--textres"})),
                         BackendAndRowName{});

TEST_P(SkzctlHistoryOnBoth, AnImportIsDatedByItsReadAndNotRepeated) {
    const QString folder = history_.folder.path();
    const QString file = folder + "/TextRes.txt";
    const QDateTime written(QDate(2026, 3, 2), QTime(14, 30));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const std::string text = test::SampleFile(
            {test::SampleLine(1, 3, 10, 0, 0, 1), test::SampleLine(2, 3, 10, 0, 0, 2)});
        out.write(text.data(), static_cast<qint64>(text.size()));
        // Written out first: a write at the close would make the file's time now.
        ASSERT_TRUE(out.flush());
        ASSERT_TRUE(out.setFileTime(written, QFileDevice::FileModificationTime));
    }
    const QStringList import = {"import", file, "--phone", STATION, "--db", history_.address};
    const test::SkzctlOutcome first = test::RunSkzctl(folder, import);
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(Contains(first.err, "2 records in")) << first.err;

    // As skzctl shows a read: in the offset of the present.
    const std::string when = QDateTime::fromSecsSinceEpoch(written.toSecsSinceEpoch())
                                 .toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc())
                                 .toString(Qt::ISODate)
                                 .toStdString();
    const test::SkzctlOutcome again = test::RunSkzctl(folder, QStringList(import) << "--read-date"
                                                                                  << "2026-03-05");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(Contains(again.err, "already imported: ")) << again.err;
    EXPECT_TRUE(Contains(again.err, when)) << again.err << " lacks " << when;
    EXPECT_TRUE(Contains(again.err, "no read added")) << again.err;

    Database::Opened opened = Database::Open(ParseDatabaseLocation(history_.address).location);
    ASSERT_TRUE(opened.db);
    const StationReads reads = ReadsOfStation(*opened.db, STATION);
    EXPECT_EQ(reads.reads, 1);
    EXPECT_EQ(reads.lastRead, written.toSecsSinceEpoch());

    // Another content with --read-date: the read is dated at the start of that day.
    QFile more(file);
    ASSERT_TRUE(more.open(QIODevice::Append));
    more.write(test::SampleFile({test::SampleLine(3, 3, 10, 0, 0, 3)}).c_str());
    more.close();
    const test::SkzctlOutcome dated = test::RunSkzctl(folder, QStringList(import) << "--read-date"
                                                                                  << "2026-03-05");
    EXPECT_EQ(dated.status, 0) << dated.err;
    EXPECT_EQ(ReadsOfStation(*opened.db, STATION).lastRead,
              QDate(2026, 3, 5).startOfDay().toSecsSinceEpoch());
}

INSTANTIATE_TEST_SUITE_P(Databases, SkzctlHistoryOnBoth,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         test::BackendName);

} // namespace
} // namespace skz::store
