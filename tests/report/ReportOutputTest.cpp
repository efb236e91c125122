/*
 * Follows one small report, worked out by hand, through its CSV, PDF and HTML forms. Document()
 * builds it from five records; the CSV tests compare the figures of its analysis exactly, and the
 * PDF and HTML tests look for a shared list of texts in the output. The PDF is read back through
 * the external pdftotext program, so its fonts and character mapping are tested along with the
 * layout.
 */
#include "report/ReportCsv.h"
#include "report/ReportHtml.h"
#include "report/ReportPdf.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace skz::report {
namespace {

using namespace std::chrono;
using skz::ArchState;

constexpr std::int64_t MIN = 60;
// Midnight at the start of 10 March. Records are placed relative to it, so negative offsets fall
// on 9 March and the report covers parts of two days.
const analysis::Time D = analysis::TimeOf(local_days{2025y / March / 10});

// The offset is in seconds. Potential, mains and energy are in hundredths: 85 is 0,85 V and 1000
// is 10,00 kWh. The fixed 1260 is the battery, which returns as 12.60 in the outages. The values
// are positional and have to follow the field order of StationRecord.
analysis::StationRecord Record(std::int64_t at, ArchState state, std::int64_t potential,
                               std::int64_t energy, std::int64_t mains = 22000) {
    return {D + at, state, 4800, 1250, potential, 1260, mains, energy};
}

// Worked out by hand, P = 600 s from the station, period [D - 20 min, D + 40 min):
//   23:40 on 0,85 V (below)   600 s          23:50 off, mains 0     600 s (battery)
//   00:00 off                 600 s          00:10 on 1,20 V        600 s
//   00:20 on 2,60 V (above)   600 s; then nothing to 00:40: no data 600 s
// Energy 1000 -> 1010 -> 1010 -> 1005 (set back) -> 1030: 10 + 25 = 35 hundredths.
// In band 600 of 3600 s: 16,67 %.
ReportDocument Document() {
    ReportInput input;
    // The first record stands exactly on the start of the period, so no time without data arises
    // before it.
    input.records = {Record(-20 * MIN, ArchState::On, 85, 1000),
                     Record(-10 * MIN, ArchState::Off, 0, 1010, 0),
                     Record(0, ArchState::Off, 0, 1010), Record(10 * MIN, ArchState::On, 120, 1005),
                     Record(20 * MIN, ArchState::On, 260, 1030)};
    // Given as read from the station, which the PDF and HTML must say beside the 10 minutes. It
    // also decides how long the last record holds: from 00:20 to 00:30.
    input.stationPeriod = 600;
    // The 64 equal characters make a long text without a break, and the outputs have to show it in
    // one piece.
    input.source = {ReportSource::Kind::File,
                    "/data/Станция 7/TextRes.txt",
                    std::string(64, 'a'),
                    "",
                    "",
                    "",
                    ""};
    analysis::AnalysisRequest request;
    request.from = D - 20 * MIN;
    request.to = D + 40 * MIN;
    // The last argument is the date of the report, three days after D, which must appear as
    // 13.03.2025.
    return MakeReportDocument(input, request, D + 3 * 86400);
}

TEST(ReportCsvTest, SummaryHasExactlyTheColumnsAndTheFiguresByHand) {
    const CsvTexts csv = MakeReportCsv(Document().analysis, CsvLocale::Plain);
    // The two records that are off touch, so they form one outage of 1200 s, but only the one with
    // mains 0 counts towards battery_s. The shares are of the whole period: 600 / 3600 = 16.67.
    EXPECT_EQ(csv.summary,
              "from,to,period_s,records,total_s,on_in_band_s,on_below_s,on_above_s,alarm_s,off_s,"
              "no_data_s,compliance_percent,outages,outage_s,longest_outage_s,battery_s,"
              "energy_kwh,potential_min,potential_max\r\n"
              "2025-03-09T23:40:00,2025-03-10T00:40:00,600,5,3600,600,600,600,0,1200,600,16.67,"
              "1,1200,1200,600,0.35,0.85,2.60\r\n");
    // The period is cut at midnight, so the outage puts 600 s into each day. Energy goes 0.10 to
    // the first day and 0.25 to the second. The mean of the second day is (1.20 + 2.60) / 2 =
    // 1.90; the records that are off do not pull it down.
    EXPECT_EQ(csv.daily, "date,days,on_in_band_s,on_below_s,on_above_s,alarm_s,off_s,no_data_s,"
                         "energy_kwh,potential_min,potential_max,potential_mean\r\n"
                         "2025-03-09,1,0,600,0,0,600,0,0.10,0.85,0.85,0.85\r\n"
                         "2025-03-10,1,600,0,600,0,600,600,0.25,1.20,2.60,1.90\r\n");
    EXPECT_EQ(csv.outages, "start,end,duration_s,kind,records,battery_min\r\n"
                           "2025-03-09T23:50:00,2025-03-10T00:10:00,1200,off,2,12.60\r\n");
    // The fall from 10.10 to 10.05 is reported as an event and not subtracted from the energy. An
    // event without a duration leaves its length empty.
    EXPECT_EQ(csv.events, "time,event,length_s,counter_from_kwh,counter_to_kwh\r\n"
                          "2025-03-10T00:10:00,counter_set_back,,10.10,10.05\r\n");
}

// The decimal comma would clash with a comma between fields, so the separator changes with it.
// Column names and event codes stay the same in both forms.
TEST(ReportCsvTest, RussianFormSeparatesWithSemicolonsAndWritesCommas) {
    const CsvTexts csv = MakeReportCsv(Document().analysis, CsvLocale::Russian);
    EXPECT_EQ(csv.summary.substr(0, 25), "from;to;period_s;records;");
    EXPECT_NE(csv.summary.find(";16,67;1;1200;1200;600;0,35;0,85;2,60\r\n"), std::string::npos);
    EXPECT_NE(csv.events.find(";counter_set_back;;10,10;10,05\r\n"), std::string::npos);
}

// Neither level of the folder exists beforehand, so both have to be created. The second call names
// an existing file as the folder, which cannot work and has to return false with a reason.
TEST(ReportCsvTest, FilesGoIntoTheFolderMadeForThem) {
    QTemporaryDir dir;
    QString error;
    const QString folder = dir.filePath(QStringLiteral("отчёт/csv"));
    ASSERT_TRUE(WriteReportCsv(Document().analysis, CsvLocale::Plain, folder, error));
    for (const char* name : {"summary.csv", "daily.csv", "outages.csv", "events.csv"}) {
        EXPECT_TRUE(QFile::exists(folder + '/' + name)) << name;
    }
    EXPECT_FALSE(WriteReportCsv(Document().analysis, CsvLocale::Plain,
                                folder + QStringLiteral("/summary.csv"), error));
    EXPECT_FALSE(error.isEmpty());
}

// Runs pdftotext with - as the output file, so the text arrives on standard output. Returns an
// empty string if the program does not start, takes over 60 s or ends with an error.
QString PdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral(SKZ_PDFTOTEXT), {QStringLiteral("-layout"), path, "-"});
    if (!process.waitForFinished(60'000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The texts the PDF and the HTML must both show, Cyrillic and figures alike.
const QStringList SHOWN = {
    QStringLiteral("Отчёт о работе станции катодной защиты"),
    QStringLiteral("09.03.2025 23:40 — 10.03.2025 00:40"),
    QStringLiteral("0,90…2,50 В (с омической составляющей)"),
    QStringLiteral("10 мин (прочитан со станции)"),
    QStringLiteral("/data/Станция 7/TextRes.txt"),
    QString(64, 'a'),
    QStringLiteral("16,67 % периода, 20,00 % времени с данными"),
    QStringLiteral("0:10:00 (16,67 %)"),
    QStringLiteral("0,35 кВт·ч"),
    QStringLiteral("0,85…2,60 В"),
    QStringLiteral("счётчик энергии уменьшился: 10,10 → 10,05 кВт·ч"),
    QStringLiteral("09.03.2025 23:50"),
    QStringLiteral("отключено"),
    QStringLiteral("Дата отчёта"),
    QStringLiteral("13.03.2025"),
    QStringLiteral("Составил"),
    QStringLiteral("Проверил"),
};

TEST(ReportPdfTest, FiguresAndCyrillicComeBackOutOfThePdf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("отчёт.pdf"));
    QString error;
    ASSERT_TRUE(WriteReportPdfFile(Document(), path, error)) << error.toStdString();
    const QString text = PdfText(path);
    // Stops here when the tool failed, which would otherwise look like a report with all its texts
    // missing.
    ASSERT_FALSE(text.isEmpty()) << "pdftotext failed";
    // The two percentages have different bases: 600 s in band is 16,67 % of the 3600 s period and
    // 20,00 % of the 3000 s that have data.
    for (const QString& shown : SHOWN) {
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("стр. 1")));
}

// Searches the raw bytes, so it relies on the metadata and the font descriptors standing
// uncompressed in the file. FontFile2 is the key under which a PDF embeds a TrueType font.
TEST(ReportPdfTest, IsPdfAWithItsFontsInside) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteReportPdf(Document(), buffer);
    const QByteArray pdf = buffer.data();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.contains("pdfaid:part")) << "no PDF/A identification";
    EXPECT_TRUE(pdf.contains("/FontFile2")) << "no embedded TrueType font";
}

// The message has to name the path, since a bare system reason would not tell the user which file
// was meant.
TEST(ReportPdfTest, AFileThatCannotBeWrittenIsReported) {
    QString error;
    EXPECT_FALSE(
        WriteReportPdfFile(Document(), QStringLiteral("/nonexistent/folder/r.pdf"), error));
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/folder/r.pdf")));
}

TEST(ReportHtmlTest, OneSelfContainedFileWithTheSameContent) {
    const QString html = MakeReportHtml(Document());
    for (const QString& shown : SHOWN) {
        // The expected text is escaped in the same way as the page's content, so a character such
        // as an ampersand in a new entry would still be found.
        EXPECT_TRUE(html.contains(shown.toHtmlEscaped())) << shown.toStdString();
    }
    EXPECT_EQ(html.count(QStringLiteral("<svg ")), 4);
    // No stylesheet, script, image or font from outside.
    EXPECT_FALSE(html.contains(QStringLiteral("src=")));
    // Rules out every link, even one within the page, so adding an anchor to the report would fail
    // here.
    EXPECT_FALSE(html.contains(QStringLiteral("href=")));
    EXPECT_FALSE(html.contains(QStringLiteral("@import")));
}

} // namespace
} // namespace skz::report
