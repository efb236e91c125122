// Graphic: the graph viewer of the station's measurement archive. Started by the main
// program with no arguments in its working directory, it shows "TextRes.txt" from there;
// another archive file may be given as the one argument, or a station of the history with
// --station (and --db, --from, --to).

#include "graphic/window/TArchGraph.h"
#include "workfolder/WorkFolder.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

namespace {

std::optional<std::chrono::local_days> DayOption(const QCommandLineParser& parser,
                                                 const QCommandLineOption& option, bool& ok) {
    if (!parser.isSet(option)) {
        return std::nullopt;
    }
    const QDate date = QDate::fromString(parser.value(option), Qt::ISODate);
    if (!date.isValid()) {
        ok = false;
        return std::nullopt;
    }
    return std::chrono::local_days{std::chrono::year{date.year()} / date.month() / date.day()};
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    skz::SettleWorkFolder();
    // The standard dialogs in Russian, like the rest of the window, where Qt's translations
    // are installed.
    QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_ru"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&translator);
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The graph viewer of a station's archive."));
    parser.addHelpOption();
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("The station history: a SQLite file or "
                                               "postgresql://user@host[:port]/name."),
                                QStringLiteral("WHERE"));
    const QCommandLineOption station(QStringLiteral("station"),
                                     QStringLiteral("Show this station's history."),
                                     QStringLiteral("NUMBER"));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("The first day shown (YYYY-MM-DD)."),
                                  QStringLiteral("DAY"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("The last day shown (YYYY-MM-DD)."),
                                QStringLiteral("DAY"));
    parser.addOptions({db, station, from, to});
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The archive file (default TextRes.txt)."));
    parser.process(application);
    bool daysOk = true;
    const auto fromDay = DayOption(parser, from, daysOk);
    const auto toDay = DayOption(parser, to, daysOk);
    if (!daysOk) {
        std::fputs("Graphic: --from and --to need a day written YYYY-MM-DD\n", stderr);
        return 2;
    }

    const QStringList files = parser.positionalArguments();
    skz::graphic::TArchGraph window(files.isEmpty() ? QStringLiteral("TextRes.txt")
                                                    : files.first());
    window.SetDatabase(skz::store::ChooseDatabaseLocation(parser.value(db)));
    if (parser.isSet(station)) {
        window.OpenStation(parser.value(station), fromDay, toDay);
    }
    window.show();
    return QApplication::exec();
}
