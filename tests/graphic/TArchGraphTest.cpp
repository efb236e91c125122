/*
 * Drives the archive graph window and its report dialog through real widgets and checks what they
 * show, draw and write. The window tests write a sample archive to a temporary folder, open it in
 * a window, send keys, mouse events or file changes, and then read back the view, the series, the
 * status line or an exported file. The folder is shared and most tests overwrite the same file
 * name, so a test must write its own archive before opening a window. Small helpers wait for the
 * window, turn plot times into pixels and send wheel turns.
 */
#include "graphic/window/TArchGraph.h"

#include "ArchiveSample.h"
#include "graphic/CsvExport.h"
#include "graphic/Decimation.h"
#include "graphic/ViewTexts.h"
#include "graphic/window/TReportDialog.h"
#include "graphic/window/TTrendPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLegendMarker>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

namespace skz::graphic {

using namespace std::chrono;

namespace {

// Three weeks of hourly records across a new year, with alarm and off spells.
test::SampleArchive ThreeWeeks() {
    // Gives 504 records, the number the tests below expect. They hold five full cycles of 97 and
    // 19 more, so 30 records are in alarm and 20 are off.
    test::SampleArchive sample;
    sample.start = local_days{year{2025} / December / 20};
    sample.count = 21 * 24;
    return sample;
}

// Returns null if the window does not come up in time. QVERIFY cannot be used here because it
// returns without a value, so each caller must check the pointer itself.
std::unique_ptr<TArchGraph> Shown(const QString& path) {
    auto window = std::make_unique<TArchGraph>(path);
    window->resize(1100, 780);
    window->show();
    return QTest::qWaitForWindowExposed(window.get()) ? std::move(window) : nullptr;
}

// Counts exact matches only: a pixel blended with a line, a grid or smoothed text is not counted,
// so limits on the result must leave room for what is drawn over a band.
int CountColour(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

// Maps a plot time to a point in the panel's viewport. The height is taken from the middle of the
// plot, so the 0 passed as the value has no effect even when zero lies off the axis. The result
// holds only for the present view: after a zoom or pan it must be worked out again.
QPoint PlotPoint(TTrendPanel* panel, double x) {
    const QPointF position =
        panel->chart()->mapToPosition(QPointF(x, 0), panel->Series(panel->Lines()[0].quantity));
    const QRectF plot = panel->chart()->plotArea();
    return panel->mapFromScene(QPointF(position.x(), plot.center().y()));
}

// The angle is in eighths of a degree, so 120 is one notch of a common wheel. sendEvent returns
// after the event is handled, so the view can be checked straight away.
void Wheel(TTrendPanel* panel, QPoint at, int angle) {
    QWheelEvent event(at, panel->viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel->viewport(), &event);
}

} // namespace

// Qt Test runs the private slots as tests in the order declared, after initTestCase. A failed
// QVERIFY or QCOMPARE leaves only the slot it stands in, and the next ones still run.
class TArchGraphTest : public QObject {
    Q_OBJECT

private:
    QString Path(const QString& name = "TextRes.txt") const { return folder_.filePath(name); }

    // Lives as long as the test object and removes its files when destroyed.
    QTemporaryDir folder_;

private slots:
    void initTestCase() {
        // A failure in initTestCase stops the run, so no later test has to check the folder.
        QVERIFY(folder_.isValid());
        // Fixes number formatting whatever the machine's own settings, before any widget exists.
        // The texts expected below have decimal commas, such as 0,90.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    void everyRecordPlottedWithItsStateBands() {
        QVERIFY(test::WriteFile(Path(), test::SampleArchiveText(ThreeWeeks())));
        const auto window = Shown(Path());
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), "График архива измерений — TextRes.txt");
        QVERIFY(window->StatusLine().startsWith("Записей: 504. Год в архиве не записан"));
        int lines = 0;
        for (TTrendPanel* panel : window->Panels()) {
            for (const TTrendPanel::Line& line : panel->Lines()) {
                // At this size the whole archive is drawn without thinning, so each line has one
                // point for each record.
                QCOMPARE(panel->Series(line.quantity)->count(), 504);
                ++lines;
            }
        }
        // Counting the lines also makes the test fail if the window has no panels, when the loops
        // above would check nothing.
        QCOMPARE(lines, 6);

        QString error;
        QVERIFY2(window->SaveImage(Path("view.png"), error), qPrintable(error));
        const QImage image(Path("view.png"));
        QVERIFY(image.width() > 1000 && image.height() > 600);
        // Each state shows as a band on every panel.
        for (const ArchState state : {ArchState::On, ArchState::Alarm, ArchState::Off}) {
            // The limit is 1600 pixels of the exact band colour, counted over the whole saved
            // image.
            QVERIFY2(CountColour(image, BandColour(state)) > 4 * 400, qPrintable(StateName(state)));
        }
    }

    void aLongArchiveIsThinnedForTheScreenOnly() {
        test::SampleArchive sample = ThreeWeeks();
        // One record a minute makes 30,000 records cover nearly 21 days, about the same time as
        // the hourly sample but with far more records than the plot has pixel columns.
        sample.period = seconds{60};
        sample.count = 30'000;
        QVERIFY(test::WriteFile(Path(), test::SampleArchiveText(sample)));
        const auto window = Shown(Path());
        QVERIFY(window);
        QCOMPARE(window->Archive().records.size(), std::size_t{30'000});
        for (TTrendPanel* panel : window->Panels()) {
            const int columns = panel->PlotColumns();
            QVERIFY(columns > 800);
            for (const TTrendPanel::Line& line : panel->Lines()) {
                const QList<QPointF> drawn = panel->Series(line.quantity)->points();
                // The number of points is bound to the plot's width, not to the archive. With 900
                // columns a line may have from 900 to 3602 points for its 30,000 records.
                QVERIFY(drawn.size() <= 4 * columns + 2);
                QVERIFY(drawn.size() >= columns);
                const std::vector<double>& values = window->Archive().Values(line.quantity);
                // The iterators point into the local copy of the points, which must outlive them.
                // Comparing by y finds the extreme values drawn.
                const auto [lowest, highest] = std::minmax_element(
                    drawn.begin(), drawn.end(),
                    [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
                // Thinning must keep the extremes: a single lowest or highest record among
                // thousands still has to be seen. This compares with the whole archive, so it
                // relies on the window opening with everything in view.
                QCOMPARE(lowest->y(), *std::min_element(values.begin(), values.end()));
                QCOMPARE(highest->y(), *std::max_element(values.begin(), values.end()));
            }
        }
        QString error;
        QVERIFY2(window->ExportCsv(Path("all.csv"), error), qPrintable(error));
        QFile csv(Path("all.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Compared byte for byte with the text made from all the records, so exporting the thinned
        // points would fail here.
        QCOMPARE(csv.readAll().toStdString(), ArchiveCsv(window->Archive()));
    }

    void damagedMissingAndEmptyFiles() {
        std::string text = test::SampleArchiveText(ThreeWeeks());
        // The count is in bytes, and a Cyrillic letter takes two in UTF-8. Three bytes cut the
        // second letter in half, so the first record gets both a wrong label and broken text, and
        // 503 of 504 remain.
        text.replace(text.find("Ток"), 3, "Tок");
        // Two more lines that are not records. With the damaged one they make the three skipped
        // lines the status reports.
        text += "Finish.\r\n\x01\x02\x03\r\n";
        QVERIFY(test::WriteFile(Path("damaged.txt"), text));
        auto window = Shown(Path("damaged.txt"));
        QVERIFY(window);
        QCOMPARE(window->Archive().records.size(), std::size_t{503});
        QVERIFY(window->StatusLine().startsWith(
            "Записей: 503. Пропущено нераспознанных строк: 3. Год в архиве не записан"));

        // The same window still holds 503 records here, so this also checks that a missing file
        // clears the old plot instead of leaving it on screen.
        window->OpenFile(Path("missing.txt"));
        QCOMPARE(window->StatusLine(), "Файл «missing.txt» не найден — график пуст.");
        QCOMPARE(window->windowTitle(), "График архива измерений — missing.txt");
        for (TTrendPanel* panel : window->Panels()) {
            QCOMPARE(panel->Series(panel->Lines()[0].quantity)->count(), 0);
        }
        // Painting has to work with no records at all.
        QVERIFY(!window->grab().isNull());

        QVERIFY(test::WriteFile(Path("empty.txt"), ""));
        window->OpenFile(Path("empty.txt"));
        QCOMPARE(window->StatusLine(), "В файле «empty.txt» нет записей архива — график пуст.");
        QCOMPARE(window->findChild<QLabel*>("Readout")->text(), "Нет записей для графика.");
        QString error;
        // An archive without records is still a valid export; only a failure to write is an error.
        QVERIFY2(window->ExportCsv(Path("empty.csv"), error), qPrintable(error));
        // A file that cannot be written says why.
        QVERIFY(!window->ExportCsv(Path("no-such-folder/empty.csv"), error));
        QVERIFY(!error.isEmpty());
    }

    void aStatedReadDayDatesTheFileAndItsReportUntilAnotherFileIsOpened() {
        QVERIFY(test::WriteFile(Path("kept.txt"), test::SampleArchiveText(ThreeWeeks())));
        {
            QFile kept(Path("kept.txt"));
            // setFileTime works only on an open file. The enclosing block closes it before the
            // window reads it.
            QVERIFY(kept.open(QIODevice::ReadWrite));
            QVERIFY(kept.setFileTime(QDateTime(QDate(2025, 1, 10), QTime(9, 0)),
                                     QFileDevice::FileModificationTime));
        }
        // The stated day is a year before the file's own date, so the two sources give different
        // years. Counted back from 10.01.2024, the January records fall in 2024 and the December
        // ones in 2023.
        TArchGraph window(Path("kept.txt"), 2024y / January / 10);
        QCOMPARE(window.Archive().times.front(), local_seconds{local_days{2023y / December / 20}});
        QVERIFY2(window.StatusLine().endsWith(
                     "считая назад от дня чтения файла (10.01.2024), — 2023–2024 гг."),
                 qPrintable(window.StatusLine()));
        // The result is a variant, so the kind is checked before std::get, which would throw on
        // another one. The report must get the same years as the plot.
        const auto input = window.ReportInputShown(window.ReportRequest(analysis::DefaultBand()));
        QVERIFY(std::holds_alternative<report::ReportInput>(input));
        QCOMPARE(std::get<report::ReportInput>(input).records.front().time,
                 analysis::TimeOf(local_days{2023y / December / 20}));

        // Opened again without a day: the day it was last written.
        window.OpenFile(Path("kept.txt"));
        QCOMPARE(window.Archive().times.front(), local_seconds{local_days{2024y / December / 20}});
        QVERIFY2(window.StatusLine().endsWith(
                     "считая назад от дня чтения файла (10.01.2025), — 2024–2025 гг."),
                 qPrintable(window.StatusLine()));
    }

    void keysZoomAndPan() {
        QVERIFY(test::WriteFile(Path(), test::SampleArchiveText(ThreeWeeks())));
        const auto window = Shown(Path());
        QVERIFY(window);
        // A reference, so every later read sees the view as the last key left it.
        const TimeView& view = window->View();
        const double all = view.Span();

        QTest::keyClick(window.get(), Qt::Key_Plus);
        QCOMPARE(view.Span(), all / 2);
        // Equal has to act as Plus does; on many keyboards both are on one key.
        QTest::keyClick(window.get(), Qt::Key_Equal);
        QCOMPARE(view.Span(), all / 4);
        const double from = view.From();
        QTest::keyClick(window.get(), Qt::Key_Right);
        QCOMPARE(view.From(), from + view.Span() / 10);
        QTest::keyClick(window.get(), Qt::Key_PageUp);
        // Right moved the view on by a tenth of its span and PageUp moves it back by a whole one,
        // so it ends nine tenths of a span before the start noted above.
        QCOMPARE(view.From(), from + view.Span() / 10 - view.Span());
        QTest::keyClick(window.get(), Qt::Key_End);
        // The full view is the data's length and 2 percent at either end, so all / 1.04 is the
        // bare length. For 503 hours between the first and last records, the view spans 523.12
        // hours and the margin is 10.06.
        QCOMPARE(view.To(), window->Archive().x.back() + all / 1.04 * 0.02);
        QTest::keyClick(window.get(), Qt::Key_Minus);
        QCOMPARE(view.Span(), all / 2);
        QTest::keyClick(window.get(), Qt::Key_Home);
        QVERIFY(view.ShowsAll());
    }

    void mouseZoomPanAndSelect() {
        QVERIFY(test::WriteFile(Path(), test::SampleArchiveText(ThreeWeeks())));
        const auto window = Shown(Path());
        QVERIFY(window);
        const TimeView& view = window->View();
        TTrendPanel* panel = window->Panels()[1];
        const double middle = window->Archive().x[250];
        const QPoint at = PlotPoint(panel, middle);

        // A wheel notch zooms in around the time under the mouse.
        const double share = (middle - view.From()) / view.Span();
        Wheel(panel, at, 120);
        QVERIFY(!view.ShowsAll());
        QVERIFY(std::abs((middle - view.From()) / view.Span() - share) < 0.01);

        // Dragging to the right shows earlier times.
        const double from = view.From();
        QTest::mousePress(panel->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(panel->viewport(), at + QPoint(100, 0));
        QTest::mouseRelease(panel->viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(100, 0));
        QVERIFY(view.From() < from);
        // A drag of 100 pixels should move the view by that share of its span. With 1000 columns
        // this is a tenth of the span, and the tolerance of 1/200 is five pixels.
        QVERIFY(std::abs(from - view.From() - view.Span() * 100 / panel->PlotColumns()) <
                view.Span() / 200);

        // A right-button drag shows the span selected.
        const QPoint start = PlotPoint(panel, window->Archive().x[240]);
        const QPoint end = PlotPoint(panel, window->Archive().x[260]);
        QTest::mousePress(panel->viewport(), Qt::RightButton, Qt::NoModifier, start);
        QTest::mouseMove(panel->viewport(), end);
        QTest::mouseRelease(panel->viewport(), Qt::RightButton, Qt::NoModifier, end);
        // Plot times are in milliseconds, so this allows a quarter of an hour for rounding to
        // whole pixels.
        QVERIFY(std::abs(view.From() - window->Archive().x[240]) < 3'600'000.0 / 4);
        QVERIFY(std::abs(view.To() - window->Archive().x[260]) < 3'600'000.0 / 4);
        // Rounding may put records 240 and 260 just inside or outside the view, so the expected
        // count is worked out from the view itself rather than fixed. The range ends before last.
        const IndexRange shown = VisibleRecords(window->Archive().x, view.From(), view.To());
        QCOMPARE(panel->Series(panel->Lines()[0].quantity)->count(),
                 static_cast<int>(shown.last - shown.first));

        // Sent straight: QTest's double click leaves the left button down for the tests after.
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, start,
                                panel->viewport()->mapToGlobal(start), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel->viewport(), &doubleClick);
        QVERIFY(view.ShowsAll());
    }

    void hoverReadsOutTheNearestRecord() {
        QVERIFY(test::WriteFile(Path(), test::SampleArchiveText(ThreeWeeks())));
        const auto window = Shown(Path());
        QVERIFY(window);
        const ArchiveSeries& archive = window->Archive();
        TTrendPanel* panel = window->Panels()[0];
        // Between records 100 and 101, nearer 101.
        const double x = archive.x[100] * 0.3 + archive.x[101] * 0.7;
        QTest::mouseMove(panel->viewport(), PlotPoint(panel, x));
        const QString readout = window->findChild<QLabel*>("Readout")->text();
        QVERIFY2(readout.contains(DateTimeText(archive.times[101])), qPrintable(readout));
        QVERIFY(readout.contains(MeasuredText(archive.records[101].outputVoltage)));
        QVERIFY(readout.contains(MeasuredText(archive.records[101].energy)));
        // Record 101 stands at place 4 of its cycle of 97, so its state is On and its voltage is
        // not zero.
        QVERIFY(readout.contains(StateName(archive.records[101].state)));
    }

    void legendSwitchesALineOffAndOn() {
        QVERIFY(test::WriteFile(Path(), test::SampleArchiveText(ThreeWeeks())));
        const auto window = Shown(Path());
        QVERIFY(window);
        TTrendPanel* panel = window->Panels()[2];
        QLineSeries* battery = panel->Series(Quantity::Battery);
        QLegendMarker* marker = panel->chart()->legend()->markers(battery).front();
        // The signal is emitted directly, so the test does not depend on where the legend is laid
        // out.
        emit marker->clicked();
        QVERIFY(!battery->isVisible());
        // Qt Charts hides a marker along with its series. The marker has to be shown again, or
        // there would be nothing left to click to bring the line back.
        QVERIFY(marker->isVisible());
        emit marker->clicked();
        QVERIFY(battery->isVisible());
    }

    void followsTheFileKeepingAZoomThatStillFits() {
        test::SampleArchive sample = ThreeWeeks();
        sample.count = 200;
        QVERIFY(test::WriteFile(Path(), test::SampleArchiveText(sample)));
        const auto window = Shown(Path());
        QVERIFY(window);
        const TimeView& view = window->View();
        // Records 50 to 80 lie well inside the first 200, so the longer archive written next still
        // covers this span.
        window->Show(window->Archive().x[50], window->Archive().x[80]);
        const double from = view.From();
        const double to = view.To();

        sample.count = 300;
        QVERIFY(test::WriteFile(Path(), test::SampleArchiveText(sample)));
        // The window learns of the change through the event loop, so the check is repeated until
        // the new records arrive. The view is compared only after that.
        QTRY_COMPARE(window->Archive().records.size(), std::size_t{300});
        QCOMPARE(view.From(), from);
        QCOMPARE(view.To(), to);
        QVERIFY(window->StatusLine().startsWith("Записей: 300."));

        // The archive cleared and read again: the old span is gone.
        sample.start += days{30};
        sample.count = 50;
        QVERIFY(test::WriteFile(Path(), test::SampleArchiveText(sample)));
        QTRY_COMPARE(window->Archive().records.size(), std::size_t{50});
        QVERIFY(view.ShowsAll());
        QCOMPARE(window->Panels()[0]->Series(Quantity::OutputVoltage)->count(), 50);

        // A read that brought nothing.
        QVERIFY(test::WriteFile(Path(), ""));
        QTRY_VERIFY(window->Archive().Empty());
        QCOMPARE(window->StatusLine(), "В файле «TextRes.txt» нет записей архива — график пуст.");
    }

    void reportOfTheSpanInViewWithTheBandOnThePotential() {
        QVERIFY(test::WriteFile(Path(), test::SampleArchiveText(ThreeWeeks())));
        const auto window = Shown(Path());
        QVERIFY(window);
        window->Show(PlotX(local_days{year{2025} / December / 22}),
                     PlotX(local_days{year{2025} / December / 24}));
        TTrendPanel* potential = window->Panels()[1];
        // Taken before the report is written, to be compared with the panel afterwards.
        const QImage before = potential->grab().toImage();

        QString error;
        const auto band = *analysis::PresetBand("polarization");
        QVERIFY2(window->WriteReport(Path("отчёт.pdf"), band, error), qPrintable(error));
        QProcess pdftotext;
        // Needs the pdftotext program on the path; without it the wait below fails. The dash sends
        // the text to standard output, and -layout keeps words of one row together.
        pdftotext.start("pdftotext", {"-layout", Path("отчёт.pdf"), "-"});
        QVERIFY(pdftotext.waitForFinished(60'000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QVERIFY(text.contains("22.12.2025 00:00 — 24.12.2025 00:00"));
        QVERIFY(text.contains("0,85…1,15 В (поляризационный)"));
        QVERIFY(text.contains("Записей") && text.contains("Составил"));
        // The band the report judged against now shows on the potential panel.
        QTRY_VERIFY(potential->grab().toImage() != before);
    }

    void reportDialogPresetsAndKeys() {
        TReportDialog dialog("22.12.2025 — 24.12.2025", analysis::DefaultBand());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* preset = dialog.findChild<QComboBox*>("Preset");
        auto* low = dialog.findChild<QDoubleSpinBox*>("BandLow");
        auto* high = dialog.findChild<QDoubleSpinBox*>("BandHigh");
        auto* ok = dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
        QVERIFY(preset && low && high && ok);
        QCOMPARE(preset->currentText(), "с омической составляющей");
        QCOMPARE(low->text(), "0,90");
        QCOMPARE(high->text(), "2,50");
        QVERIFY(dialog.grab().save(Path("report-dialog.png")));

        preset->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it.
        emit preset->activated(1);
        QCOMPARE(dialog.Band(), *analysis::PresetBand("polarization"));
        high->setValue(1.3);
        QCOMPARE(preset->currentText(), "заданный");
        // A band holds hundredths of a volt: the lower limit stays at 0.85 from the preset, and
        // 1.30 becomes 130. Changing a limit by hand also changes the band's name.
        QCOMPARE(dialog.Band(), (analysis::Band{85, 130, "заданный"}));
        // The lower limit of 2.00 is now above the upper one of 1.30, and such a band must not be
        // accepted.
        low->setValue(2);
        QVERIFY(!ok->isEnabled());
        low->setValue(0.9);
        QVERIFY(ok->isEnabled());

        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Return presses the default button, which works only because the band is valid again and
        // Ok is enabled.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

} // namespace skz::graphic

QTEST_MAIN(skz::graphic::TArchGraphTest)
#include "TArchGraphTest.moc"
