// The fleet window on the small fleet: every station worst first, numeric columns sorted as
// numbers, the exceptions marked, a double click showing the station as "Открыть станцию…"
// does, and keys that start nothing unasked.

#include "graphic/window/FleetWindow.h"

#include "FleetFixture.h"
#include "graphic/window/TArchGraph.h"
#include "store/DatabaseLocation.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace skz::graphic {

namespace {

using namespace std::chrono;
using Column = FleetTableModel::Column;

// Gives each test a fresh folder with its own copy of the fleet in it, so the tests share no data.
// Each test builds its own window, which has no rows until it is computed.
class FleetWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        where_ = store::ParseDatabaseLocation(folder_.filePath(QStringLiteral("history.sqlite")));
        // A fatal failure inside the helper returns from the helper alone. The macro passes it on,
        // so SetUp stops and the test body is not run.
        ASSERT_NO_FATAL_FAILURE(test::WriteFleetAt(where_.location));
    }

    // The window over the fixture's span, computed.
    static void Compute(FleetWindow& window) {
        // The span and the present moment are set before computing, since the figures depend on
        // them. A fixed moment keeps the days since a read the same whatever day the test runs.
        window.SetSpan(QDate::fromString(test::SPAN_FROM, Qt::ISODate),
                       QDate::fromString(test::SPAN_TO, Qt::ISODate));
        window.SetNow(test::FleetNow());
        ASSERT_TRUE(window.Compute()) << window.Summary().toStdString();
    }

    // Reads the cells in the order shown: Rows() gives the model whose indexes the table also
    // takes, so sorting the table changes what comes back.
    static QStringList ColumnTexts(const FleetWindow& window, int column) {
        QStringList texts;
        const QAbstractItemModel* rows = window.Rows();
        for (int row = 0; row < rows->rowCount(); ++row) {
            texts << rows->index(row, column).data().toString();
        }
        return texts;
    }

    QTemporaryDir folder_;
    store::LocationChoice where_;
};

TEST_F(FleetWindowTest, EveryStationWorstFirstWithTheExceptionsMarked) {
    FleetWindow window(where_);
    Compute(window);
    // The order expected here goes by broken rules: 3, 2, 1, 0, 0. The last two stations have an
    // empty rule text, which the loop below takes to mean no mark.
    EXPECT_EQ(ColumnTexts(window, Column::PHONE),
              (QStringList{test::NEW_YEAR, test::NO_RECORDS, test::CLOCK_BACK, test::OVERLAPPING,
                           test::FIRST_HALF}));
    EXPECT_EQ(ColumnTexts(window, Column::RULES),
              (QStringList{QStringLiteral("out-of-band-days, quarter-outages, overdue"),
                           QStringLiteral("no-record, overdue"), QStringLiteral("overdue"),
                           QString(), QString()}));
    const QAbstractItemModel* rows = window.Rows();
    for (int row = 0; row < rows->rowCount(); ++row) {
        const bool exception = !rows->index(row, Column::RULES).data().toString().isEmpty();
        EXPECT_EQ(rows->index(row, Column::STATION).data(Qt::BackgroundRole).isValid(), exception)
            << "row " << row;
    }
    EXPECT_TRUE(window.Summary().endsWith(QStringLiteral("станций 5, вне нормы 3.")))
        << window.Summary().toStdString();
    // A picture of the window to look at, where one is asked for.
    if (const QString picture = qEnvironmentVariable("SKZ_FLEET_WINDOW_PNG"); !picture.isEmpty()) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(window.grab().save(picture));
    }
}

TEST_F(FleetWindowTest, NumericColumnsSortAsNumbers) {
    FleetWindow window(where_);
    Compute(window);
    for (const int column : {int{Column::DAYS_SINCE_READ}, int{Column::COVERAGE},
                             int{Column::DOWNTIME}, int{Column::OUTAGES}}) {
        for (const auto order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            window.Table()->horizontalHeader()->setSortIndicator(column, order);
            std::vector<double> values;
            for (const QString& text : ColumnTexts(window, column)) {
                bool number = false;
                // QLocale() is the default locale, so the cells have to be formatted in it too for
                // their decimal mark to parse.
                const double value = QLocale().toDouble(text, &number);
                values.push_back(number ? value : -1.0); // "—": no figure, below any
            }
            // A sorted copy of the same numbers is the yardstick, so no figures from the fixture
            // are needed here and rows with equal values may stand in either order.
            std::vector<double> sorted = values;
            std::sort(sorted.begin(), sorted.end());
            if (order == Qt::DescendingOrder) {
                std::reverse(sorted.begin(), sorted.end());
            }
            EXPECT_EQ(values, sorted) << "column " << column << " order " << order;
        }
    }
    // The days since the reads differ in their count of digits: a text sort would fail.
    window.Table()->horizontalHeader()->setSortIndicator(Column::DAYS_SINCE_READ,
                                                         Qt::AscendingOrder);
    const QStringList days = ColumnTexts(window, Column::DAYS_SINCE_READ);
    // As text, 141 would come before 89, because 1 is less than 8; as numbers, 89 comes first in
    // ascending order.
    EXPECT_LT(days.indexOf(QStringLiteral("89")), days.indexOf(QStringLiteral("141")));
}

TEST_F(FleetWindowTest, ADoubleClickShowsTheStationAsOpenStationDoes) {
    TArchGraph viewer(folder_.filePath(QStringLiteral("TextRes.txt")));
    viewer.SetDatabase(where_);
    FleetWindow* fleet = viewer.ShowFleet();
    Compute(*fleet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fleet));
    QTableView* table = fleet->Table();
    const QModelIndex cell = fleet->Rows()->index(0, Column::STATION);
    const QPoint at = table->visualRect(cell).center();
    // Qt's item views take a double click only on the cell last pressed, so a plain click goes
    // first. Both go to the viewport, which receives the mouse in a scroll area and in whose
    // coordinates visualRect answers.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);

    // A second viewer on the same history opens the worst station, the one in row 0, directly and
    // serves as the expected result. Its dates have to agree with the span set in Compute, or the
    // two could show different records.
    TArchGraph opened(folder_.filePath(QStringLiteral("TextRes.txt")));
    opened.SetDatabase(where_);
    ASSERT_TRUE(opened.OpenStation(test::NEW_YEAR, local_days{2025y / October / 1},
                                   local_days{2026y / March / 31}));
    EXPECT_EQ(viewer.windowTitle().toStdString(), opened.windowTitle().toStdString());
    EXPECT_EQ(viewer.StatusLine().toStdString(), opened.StatusLine().toStdString());
    EXPECT_EQ(viewer.Archive().records.size(), opened.Archive().records.size());
    // Two empty archives would also agree in size, so the match above means something only when
    // there are records.
    EXPECT_FALSE(viewer.Archive().Empty());
    EXPECT_EQ(viewer.ShowFleet(), fleet); // one fleet window
}

TEST_F(FleetWindowTest, EnterStartsNothingAndEscapeCloses) {
    FleetWindow window(where_);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString before = window.Summary();
    // In a dialog Qt lets Enter press the default button, and an autoDefault button can become
    // that one, so both flags have to be off on every button.
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->text().toStdString();
    }
    // Enter is sent to the window and then to the table, since either may hold the focus. An
    // unchanged summary and no rows show that nothing was computed.
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::keyClick(window.Table(), Qt::Key_Return);
    EXPECT_EQ(window.Summary(), before);
    EXPECT_EQ(window.Rows()->rowCount(), 0);
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// The report buttons wait for a record; then the window writes the record shown as the
// fleet's PDF and HTML folder, every station of it in the folder's index.
TEST_F(FleetWindowTest, TheReportsAreMadeOfTheRecordShown) {
    FleetWindow window(where_);
    std::vector<QPushButton*> reports;
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Отчёт PDF…") ||
            button->text() == QStringLiteral("Папка HTML…")) {
            reports.push_back(button);
        }
    }
    ASSERT_EQ(reports.size(), 2U);
    for (const QPushButton* button : reports) {
        EXPECT_FALSE(button->isEnabled()) << "nothing to report yet";
        EXPECT_FALSE(button->toolTip().isEmpty());
    }
    const QString pdf = folder_.filePath(QStringLiteral("fleet.pdf"));
    // Called directly, past the disabled button, the report is still refused while nothing has
    // been computed.
    EXPECT_FALSE(window.WritePdfReport(pdf));

    Compute(window);
    for (const QPushButton* button : reports) {
        EXPECT_TRUE(button->isEnabled());
    }
    ASSERT_TRUE(window.WritePdfReport(pdf)) << window.Summary().toStdString();
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");

    const QString html = folder_.filePath(QStringLiteral("html"));
    ASSERT_TRUE(QDir().mkpath(html));
    ASSERT_TRUE(window.WriteHtmlFolder(html)) << window.Summary().toStdString();
    QFile index(QDir(html).filePath(QStringLiteral("index.html")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(index.readAll());
    // The phones come from the table, so the station without records has to appear in the index
    // too.
    for (const QString& phone : ColumnTexts(window, Column::PHONE)) {
        EXPECT_TRUE(page.contains(phone)) << phone.toStdString();
    }
}

TEST_F(FleetWindowTest, TheViewerMenuOpensTheWindow) {
    TArchGraph viewer(folder_.filePath(QStringLiteral("TextRes.txt")));
    viewer.SetDatabase(where_);
    auto* action = viewer.findChild<QAction*>(QStringLiteral("actionFleet"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Парк станций…"));
    action->trigger();
    // The window is found among the viewer's children, so the viewer owns it and deletes it when
    // destroyed.
    auto* fleet = viewer.findChild<FleetWindow*>();
    ASSERT_NE(fleet, nullptr);
    EXPECT_TRUE(fleet->isVisible());
}

} // namespace

} // namespace skz::graphic

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Qt picks its platform when QApplication is built, so the variable has to be set before
        // that. A value already given is kept, which lets the tests run on a real display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
