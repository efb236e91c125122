// skzctl fleet --pdf and --html on the small fleet: the PDF is a PDF/A with the title page,
// the table and a page a station in exception; the HTML folder opens in a browser with
// every station on its index, each link leading to a page of the folder, nothing fetched
// from outside and a station's name from its user shown as text, never run.

#include "DatabaseBackends.h"
#include "FleetFixture.h"
#include "SkzctlProcess.h"
#include "StoreErrorPrint.h"
#include "report/fleet/FleetHtml.h"
#include "store/DatabaseLocation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

namespace skz {
namespace {

// Stored in the stations file, where a user types it.
const QString HOSTILE_NAME = QStringLiteral("<script>Ряд & 7</script>");

// All five stations, in exception or not: each must be in the PDF's text and have its own HTML
// page.
const QStringList PHONES{test::NEW_YEAR, test::CLOCK_BACK, test::OVERLAPPING, test::NO_RECORDS,
                         test::FIRST_HALF};

// Runs a program and returns what it printed. A program that does not start, runs over 120 seconds
// or exits with an error gives an empty string, which callers take as the failure.
std::string Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120'000) || process.exitCode() != 0) {
        return {};
    }
    return process.readAllStandardOutput().toStdString();
}

// Writes the fleet, a stations file and a profiles file once for each test; the tests differ only
// in the outputs they ask of Fleet().
class FleetDocument : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            test::WriteFleetAt(store::ParseDatabaseLocation(history_.address).location));
        // Three stations in exception (today every station of the default profile is
        // overdue); two within their profiles whatever the day.
        QFile stations(Path("stations.csv"));
        ASSERT_TRUE(stations.open(QIODevice::WriteOnly));
        // The hostile name has neither comma nor quote, so it fits a CSV cell as it is. Its
        // Cyrillic letters go out as UTF-8.
        stations.write(QStringLiteral("name,phone,profile\n"
                                      "a,0501000001,default\n"
                                      "%1,0501000002,default\n"
                                      "c,0501000003,uni-11094\n"
                                      "d,0501000004,default\n"
                                      "e,0501000005,protected\n")
                           .arg(HOSTILE_NAME)
                           .toUtf8());
        // Closing writes out Qt's buffer; skzctl is another process and reads the file from disk.
        stations.close();
        QFile profiles(Path("profiles.ini"));
        ASSERT_TRUE(profiles.open(QIODevice::WriteOnly));
        // FIRST_HALF has this profile. Its potential stays in the ohmic band, and with no other
        // rule its hours on the battery break nothing.
        profiles.write("[protected]\nband = ohmic\n");
        profiles.close();
    }

    test::SkzctlOutcome Fleet(const QStringList& outputs) {
        return test::RunSkzctl(history_.folder.path(),
                               QStringList{"fleet", "--db", history_.address, "--from",
                                           test::SPAN_FROM, "--to", test::SPAN_TO, "--stations",
                                           Path("stations.csv"), "--profiles",
                                           Path("profiles.ini")} +
                                   outputs);
    }

    QString Path(const QString& name) const { return history_.folder.filePath(name); }

    // SQLite alone, unlike FleetCommand, which takes its backend as a parameter.
    test::FreshDatabase history_{test::Backend::SQLite};
};

TEST_F(FleetDocument, PdfIsAPdfAWithAPageAStationInException) {
    // The Cyrillic file name also takes a path outside ASCII through the command line.
    const test::SkzctlOutcome fleet = Fleet({"--pdf", Path("парк.pdf")});
    ASSERT_EQ(fleet.status, 0) << fleet.err;
    const std::string pdf = test::FileBytes(Path("парк.pdf"));
    // These three checks search the raw bytes, so the metadata and the font's key must stand
    // uncompressed in the file.
    EXPECT_TRUE(pdf.starts_with("%PDF-"));
    EXPECT_NE(pdf.find("pdfaid:part"), std::string::npos) << "no PDF/A identification";
    EXPECT_NE(pdf.find("/FontFile2"), std::string::npos) << "no embedded TrueType font";

    // The title page, the table, and NEW_YEAR, CLOCK_BACK and NO_RECORDS.
    const std::string info = Output(QStringLiteral("pdfinfo"), {Path("парк.pdf")});
    // The count is 1 + 1 + 3 = 5, and the newline after it keeps 50 or more from matching.
    EXPECT_NE(info.find("Pages:           5\n"), std::string::npos) << info;

    // -layout keeps the table's columns in place and the last "-" sends the text to standard
    // output, where Output picks it up.
    const QString text = QString::fromStdString(
        Output(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Path("парк.pdf"), "-"}));
    ASSERT_FALSE(text.isEmpty()) << "pdftotext failed";
    // The two stations within their profiles have no page of their own, so their phones can come
    // only from the pages on the whole fleet.
    for (const QString& phone : PHONES) {
        EXPECT_TRUE(text.contains(phone)) << phone.toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Сводный отчёт по станциям катодной защиты")));
    EXPECT_TRUE(text.contains(QStringLiteral("Журнал отказов")));
    // A PDF needs no escaping: the name must come out with its angle brackets and ampersand as
    // typed.
    EXPECT_TRUE(text.contains(HOSTILE_NAME));
    // The outage across New Year in NEW_YEAR's register.
    EXPECT_TRUE(text.contains(QStringLiteral("31.12.2025 20:00")));
}

// Follows the links from the index to the files, then searches every file for anything that would
// load from elsewhere.
TEST_F(FleetDocument, HtmlFolderHoldsEveryStationAndNothingFromOutside) {
    const test::SkzctlOutcome fleet = Fleet({"--html", Path("парк")});
    ASSERT_EQ(fleet.status, 0) << fleet.err;
    const QDir folder(Path("парк"));
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    // The index and one page for each station; unlike the PDF, stations without an exception get a
    // page too.
    EXPECT_EQ(files.size(), 1 + PHONES.size()) << files.join(' ').toStdString();

    const QString index = QString::fromStdString(test::FileBytes(folder.filePath("index.html")));
    const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
    QStringList linked;
    for (const auto& match : link.globalMatch(index)) {
        linked << match.captured(1);
    }
    // With the check below that each phone's page is linked, the equal count leaves no room for a
    // second link to one station or for a link to anything else.
    EXPECT_EQ(linked.size(), PHONES.size());
    for (const QString& target : linked) {
        // Without a slash or a colon the target can be neither in another folder nor at an address
        // with a scheme.
        EXPECT_FALSE(target.contains('/') || target.contains(':')) << target.toStdString();
        EXPECT_TRUE(folder.exists(target)) << target.toStdString();
    }
    for (const QString& phone : PHONES) {
        // These phones are different digits only, so no page name needs the number that
        // FleetPageNames adds to a repeated one.
        EXPECT_TRUE(linked.contains(report::FleetPageName(phone.toStdString())))
            << phone.toStdString();
    }

    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const std::string html = test::FileBytes(folder.filePath(file));
        for (const char* outside :
             {"http://", "https://", "<script", "<SCRIPT", "src=", "@import"}) {
            EXPECT_EQ(html.find(outside), std::string::npos) << outside;
        }
        // The hatching's patterns are the page's own.
        EXPECT_FALSE(QString::fromStdString(html).contains(QRegularExpression("url\\([^#]")));
    }
    const QString clockBack = QString::fromStdString(
        test::FileBytes(folder.filePath(report::FleetPageName(test::CLOCK_BACK.toStdString()))));
    // The escaped form begins with "&lt;script&gt;", which a browser shows as the typed name.
    EXPECT_TRUE(clockBack.contains(HOSTILE_NAME.toHtmlEscaped()));
    EXPECT_TRUE(clockBack.contains(QStringLiteral("<svg")));
}

#ifdef SKZ_CHROMIUM
// What the browser makes of a page opened from disk: its document after loading.
QString BrowserDom(const QString& page, const QString& profile) {
    // The profile folder comes from the caller, so the run leaves the user's own browser profile
    // alone. fromLocalFile makes a file URL and encodes what a path may hold.
    return QString::fromStdString(
        Output(QStringLiteral(SKZ_CHROMIUM),
               {"--headless", "--no-sandbox", "--disable-gpu", "--user-data-dir=" + profile,
                "--dump-dom", QUrl::fromLocalFile(page).toString()}));
}

TEST_F(FleetDocument, BrowserShowsEveryStationOnTheIndex) {
    const test::SkzctlOutcome fleet = Fleet({"--html", Path("html")});
    ASSERT_EQ(fleet.status, 0) << fleet.err;
    const QString dom = BrowserDom(Path("html/index.html"), Path("browser"));
    ASSERT_FALSE(dom.isEmpty()) << "chromium failed";
    for (const QString& phone : PHONES) {
        // Looks for the phone as a link's text, not merely somewhere in the document.
        EXPECT_TRUE(dom.contains(QStringLiteral(">%1</a>").arg(phone))) << phone.toStdString();
    }
    // The name is text on the page, not an element the browser made.
    EXPECT_TRUE(dom.contains(HOSTILE_NAME.toHtmlEscaped())) << dom.toStdString();
    // The dump is written from the parsed document: a real element would appear as "<script",
    // while text has its bracket escaped.
    EXPECT_FALSE(dom.contains(QStringLiteral("<script"))) << dom.toStdString();

    // Output waited for the first browser to end, so the same profile folder can be used again.
    const QString page = BrowserDom(
        Path("html/" + report::FleetPageName(test::NEW_YEAR.toStdString())), Path("browser"));
    EXPECT_TRUE(page.contains(QStringLiteral("Журнал отказов"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("href=\"index.html\""))) << page.toStdString();
}
#endif

TEST(FleetPageName, KeepsAPhoneInsideTheFolderAndItsLinks) {
    // Letters, digits, plus and minus stay, and each other byte becomes an underscore. "../../"
    // gives six of them, and so do the three Cyrillic letters, at two bytes each in UTF-8.
    const std::pair<std::string, QString> cases[] = {
        {"+380501234567", "station-+380501234567.html"},
        {"*100#", "station-_100_.html"},
        {"../../etc/passwd", "station-______etc_passwd.html"},
        {"05 01-00", "station-05_01-00.html"},
        {"тел", "station-______.html"},
    };
    for (const auto& [phone, name] : cases) {
        EXPECT_EQ(report::FleetPageName(phone), name) << phone;
    }
}

TEST(FleetPageName, TwoPhonesOfOneNameAreToldApart) {
    std::vector<analysis::fleet::FleetLine> lines(3);
    lines[0].phone = "*100#";
    lines[1].phone = "#100*";
    lines[2].phone = "100";
    // "*100#" and "#100*" both become "_100_". The first in the list keeps the plain name and the
    // second gets "-2"; the names come back in the order of the lines.
    const std::vector<QString> names = report::FleetPageNames(lines);
    EXPECT_EQ(names, (std::vector<QString>{"station-_100_.html", "station-_100_-2.html",
                                           "station-100.html"}));
}

} // namespace
} // namespace skz
