// The viewer showing a station of the history: the whole history or some days of it, chosen
// through "Открыть станцию…" or given on opening, exactly the records the file would give.

#include "ArchiveSample.h"
#include "graphic/CsvExport.h"
#include "graphic/window/TArchGraph.h"
#include "graphic/window/TStationChooser.h"
#include "graphic/window/TTrendPanel.h"
#include "store/DatabaseQueries.h"
#include "store/ImportArchive.h"
#include "windowtext/StoreErrorText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace skz::graphic {

using namespace std::chrono;

namespace {

const QString kStation = QStringLiteral("0501234567");
// The records carry no year; read on this day, December falls in 2025 and January in 2026.
constexpr year_month_day kReadDay{year{2026} / January / 10};
// 10 January 2026, 10:00 UTC.
constexpr qint64 kReadAt = 1'768'039'200;

// Three weeks of hourly records across a new year.
std::string ThreeWeeks() {
    test::SampleArchive sample;
    sample.start = local_days{year{2025} / December / 20};
    // 21 days of 24 records, 504 in all, the last on 9 January at 23:00.
    sample.count = 21 * 24;
    return test::SampleArchiveText(sample);
}

// The text of a PDF file as pdftotext lays it out.
QString PdfText(const QString& pdf) {
    // Needs pdftotext on the search path; the final dash sends the text to standard output. A
    // program that does not start, or does not finish within a minute, gives the marker text,
    // which then shows in the failed check.
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    return pdftotext.waitForFinished(60'000) ? QString::fromUtf8(pdftotext.readAllStandardOutput())
                                             : QStringLiteral("<pdftotext did not finish>");
}

// Acts on the station chooser once it is shown.
void WhenChooserShown(const std::function<void(TStationChooser&)>& act) {
    // Call this before the chooser is opened: the action returns only once the chooser is closed,
    // so the timer has to fire while it is open. Each try looks through the top-level windows and,
    // finding no visible chooser, sets the timer again 10 ms on; act runs once. It is copied into
    // the timer, but what it captures by reference must live until then.
    QTimer::singleShot(10, [act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* chooser = qobject_cast<TStationChooser*>(widget);
                chooser != nullptr && chooser->isVisible()) {
                act(*chooser);
                return;
            }
        }
        WhenChooserShown(act);
    });
}

} // namespace

// The tests share one database, filled once before them. Qt Test runs the slots in the order
// declared, and that order matters: naming the station changes the text shown for it, so this
// comes after the tests that expect the bare number.
class TArchGraphStationTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    store::LocationChoice database_;

private slots:
    void initTestCase() {
        database_.location.file = folder_.filePath(QStringLiteral("history.sqlite"));
        auto opened = store::Database::Open(database_.location);
        QVERIFY2(opened.db, qPrintable(windowtext::OpenErrorText(opened.error)));
        // The import takes the same text and read day that a test later gives MakeArchiveSeries;
        // otherwise the years could differ.
        const store::ReadInfo read{kStation, QStringLiteral("test"), QStringLiteral("TextRes.txt"),
                                   kReadDay};
        const auto imported = store::ImportArchiveText(*opened.db, read, kReadAt, ThreeWeeks());
        QVERIFY2(!imported.error.Failed(), qPrintable(imported.error.detail));
        // A fresh database holds nothing to match, so all 504 records count as new.
        QCOMPARE(imported.counts.newRecords, 21 * 24);
    }

    void aStationShowsWhatItsFileShows() {
        // TextRes.txt is never written in this class, so the records the window shows come from
        // the history.
        TArchGraph window(folder_.filePath(QStringLiteral("TextRes.txt")));
        window.SetDatabase(database_);
        QVERIFY(window.OpenStation(kStation));
        const ArchiveSeries fromFile = MakeArchiveSeries(ThreeWeeks(), kReadDay);
        // Records, times and x values are compared apart, since equal records could still be given
        // other times.
        QCOMPARE(window.Archive().records, fromFile.records);
        QCOMPARE(window.Archive().times, fromFile.times);
        QCOMPARE(window.Archive().x, fromFile.x);
        QVERIFY(window.windowTitle().contains(kStation));
        QCOMPARE(window.StatusLine(), "Станция 0501234567 из базы истории, записей: 504.");
        // The chart's own series must be filled too, not only the archive behind it.
        QCOMPARE(window.Panels()[0]->Series(Quantity::OutputVoltage)->count() > 0, true);

        const QString csv = folder_.filePath(QStringLiteral("station.csv"));
        QString error;
        QVERIFY2(window.ExportCsv(csv, error), qPrintable(error));
        QFile written(csv);
        // Opened without text mode, so the CRLF line ends are compared as written.
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll().toStdString(), ArchiveCsv(fromFile));

        // Both days count whole: two days of 24 hours make 48 records.
        QVERIFY(window.OpenStation(kStation, local_days{year{2025} / December / 31},
                                   local_days{year{2026} / January / 1}));
        QCOMPARE(window.Archive().records.size(), std::size_t{48});
        // Days without records are no failure for a known station: opening succeeds, the archive
        // is empty and the status line says so.
        QVERIFY(window.OpenStation(kStation, local_days{year{2030} / January / 1},
                                   local_days{year{2030} / January / 2}));
        QVERIFY(window.Archive().Empty());
        QCOMPARE(window.StatusLine(), "В истории нет записей станции 0501234567 — график пуст.");
    }

    void aStationTheHistoryDoesNotHoldIsNamedAsUnknown() {
        TArchGraph window(folder_.filePath(QStringLiteral("TextRes.txt")));
        window.SetDatabase(database_);
        // Unlike days without records, an unknown station makes OpenStation return false.
        QVERIFY(!window.OpenStation(QStringLiteral("0999")));
        QVERIFY(window.Archive().Empty());
        QCOMPARE(window.StatusLine(), "В базе истории нет станции 0999 — её станции перечисляет "
                                      "«Открыть станцию…» (или skzctl history).");
    }

    // The report of the station shown says the same in the window's words.
    void theReportOfAStationTheHistoryDoesNotHoldNamesItAsUnknown() {
        TArchGraph window(folder_.filePath(QStringLiteral("TextRes.txt")));
        window.SetDatabase(database_);
        QVERIFY(!window.OpenStation(QStringLiteral("0999")));
        const QString pdf = folder_.filePath(QStringLiteral("unknown.pdf"));
        QString error;
        // After the failed opening the window still answers for 0999: the report has to name it,
        // not complain of an empty archive.
        QVERIFY(!window.WriteReport(pdf, analysis::DefaultBand(), error));
        QCOMPARE(error, "В базе истории нет станции 0999 — её станции перечисляет "
                        "«Открыть станцию…» (или skzctl history).");
        // A refused report leaves no file behind.
        QVERIFY(!QFile::exists(pdf));
    }

    void aStationsReportComesFromItsHistory() {
        TArchGraph window(folder_.filePath(QStringLiteral("TextRes.txt")));
        window.SetDatabase(database_);
        QVERIFY(window.OpenStation(kStation));
        const QString pdf = folder_.filePath(QStringLiteral("station.pdf"));
        QString error;
        QVERIFY2(window.WriteReport(pdf, analysis::DefaultBand(), error), qPrintable(error));
        const QString text = PdfText(pdf);
        QVERIFY2(text.contains("тел. 0501234567"), qPrintable(text));
        // One import was made, so the report counts one read.
        QVERIFY2(text.contains("история станции: чтений 1"), qPrintable(text));
        QVERIFY(text.contains("20.12.2025 00:00"));
    }

    // Days opened: the report covers those days, not the whole history.
    void theReportOfSomeDaysCoversThoseDays() {
        TArchGraph window(folder_.filePath(QStringLiteral("TextRes.txt")));
        window.SetDatabase(database_);
        QVERIFY(window.OpenStation(kStation, local_days{year{2025} / December / 31},
                                   local_days{year{2026} / January / 1}));
        const QString pdf = folder_.filePath(QStringLiteral("days.pdf"));
        QString error;
        QVERIFY2(window.WriteReport(pdf, analysis::DefaultBand(), error), qPrintable(error));
        const QString text = PdfText(pdf);
        // The end is the midnight after the last day, so 1 January is covered whole.
        QVERIFY2(text.contains("31.12.2025 00:00 — 02.01.2026 00:00"), qPrintable(text));
        // 20 December begins the whole history and would appear if the chosen days were ignored.
        QVERIFY2(!text.contains("20.12.2025"), qPrintable(text));
    }

    void theChooserListsTheStationsAndTakesTheDays() {
        TArchGraph window(folder_.filePath(QStringLiteral("TextRes.txt")));
        window.SetDatabase(database_);
        window.show();
        // Filled inside the chooser's callback, so it is declared out here to outlive it.
        QStringList items;
        WhenChooserShown([&items](TStationChooser& chooser) {
            auto* list = chooser.findChild<QListWidget*>(QStringLiteral("Stations"));
            for (int row = 0; row < list->count(); ++row) {
                items << list->item(row)->text();
            }
            // Enter in the list neither opens nor sends anything: no default button.
            QTest::keyClick(list, Qt::Key_Return);
            // With all records unticked the chosen days apply; only the first day is set, and the
            // last keeps the chooser's own value.
            chooser.findChild<QCheckBox*>(QStringLiteral("AllRecords"))->setChecked(false);
            chooser.findChild<QDateEdit*>(QStringLiteral("FromDay"))->setDate(QDate(2026, 1, 2));
            // The click on Open ends the chooser and lets the trigger below return.
            chooser.findChild<QDialogButtonBox*>(QStringLiteral("Buttons"))
                ->button(QDialogButtonBox::Open)
                ->click();
        });
        window.findChild<QAction*>(QStringLiteral("actionOpenStation"))->trigger();
        QCOMPARE(items.size(), 1);
        QVERIFY2(items[0].startsWith("0501234567 — записей: 504"), qPrintable(items[0]));
        // From 2 January to the last record's day, 9 January, both whole.
        QCOMPARE(window.Archive().records.size(), std::size_t{8 * 24});
    }

    // Last: the name shows in the chooser's list too.
    void aNamedStationShowsItsNameAndNumber() {
        {
            // The inner block ends this database object before the window reads the history.
            auto opened = store::Database::Open(database_.location);
            QVERIFY2(opened.db, qPrintable(windowtext::OpenErrorText(opened.error)));
            QVERIFY(!store::NameStation(*opened.db, kStation, QStringLiteral("СКЗ-7 «Северная»"))
                         .Failed());
        }
        TArchGraph window(folder_.filePath(QStringLiteral("TextRes.txt")));
        window.SetDatabase(database_);
        // The station is still opened by its number; the name only joins the texts.
        QVERIFY(window.OpenStation(kStation));
        QVERIFY2(window.windowTitle().endsWith("станция СКЗ-7 «Северная» (0501234567)"),
                 qPrintable(window.windowTitle()));
        QCOMPARE(window.StatusLine(),
                 "Станция СКЗ-7 «Северная» (0501234567) из базы истории, записей: 504.");
    }

    // Its reason in the viewer's words: the history's file stands where its folder would be.
    void aHistoryThatCannotBeOpenedLeavesTheViewEmpty() {
        TArchGraph window(folder_.filePath(QStringLiteral("TextRes.txt")));
        store::LocationChoice broken;
        broken.location.file = folder_.filePath(QStringLiteral("history.sqlite/inside"));
        window.SetDatabase(broken);
        QVERIFY(!window.OpenStation(kStation));
        QVERIFY(window.Archive().Empty());
        // The path filled in is that of the folder that could not be made, so the message tells
        // the user which one.
        QCOMPARE(window.StatusLine(),
                 QStringLiteral("Историю станции 0501234567 не удалось прочитать: не удалось "
                                "создать папку «%1» — график пуст.")
                     .arg(folder_.filePath(QStringLiteral("history.sqlite"))));
    }
};

} // namespace skz::graphic

// QTEST_MAIN builds a QApplication, which the widgets need; the guiless main would not do.
QTEST_MAIN(skz::graphic::TArchGraphStationTest)
#include "TArchGraphStationTest.moc"
