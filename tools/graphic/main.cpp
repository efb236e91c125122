// Graphic: the graph viewer of the station's measurement archive. Started by the main
// program with no arguments in its working directory, it shows "TextRes.txt" from there;
// another archive file may be given as the one argument (--read-date: the day it was read),
// or a station of the history with --station (and --db, --from, --to).

#include "graphic/window/TArchGraph.h"
#include "proto/text/CalendarDay.h"
#include "workfolder/WorkFolder.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

namespace {

// The day an option gives; false, after saying why, for a text that is no day.
bool ReadDayOption(const QCommandLineParser& parser, const QCommandLineOption& option,
                   std::optional<std::chrono::year_month_day>& day) {
    if (!parser.isSet(option)) {
        return true;
    }
    const QString text = parser.value(option);
    day = skz::TypedDay(text.toStdString());
    if (!day) {
        std::fprintf(stderr, "Graphic: --%s needs a date (2025-03-10 or 10.03.2025), not \"%s\"\n",
                     option.names().constFirst().toUtf8().constData(), text.toUtf8().constData());
    }
    return day.has_value();
}

std::optional<std::chrono::local_days>
LocalDay(const std::optional<std::chrono::year_month_day>& day) {
    return day ? std::optional(std::chrono::local_days{*day}) : std::nullopt;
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
    parser.setApplicationDescription(
        QStringLiteral("The graph viewer of a station's archive. Dates are 2025-03-10 or "
                       "10.03.2025."));
    parser.addHelpOption();
    const QCommandLineOption readDate(
        QStringLiteral("read-date"),
        QStringLiteral("The day the file was read: the records' years are counted back from it "
                       "(default: the day the file was last written)."),
        QStringLiteral("DATE"));
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("The station history: a SQLite file or "
                                               "postgresql://user@host[:port]/name."),
                                QStringLiteral("WHERE"));
    const QCommandLineOption station(QStringLiteral("station"),
                                     QStringLiteral("Show this station's history."),
                                     QStringLiteral("NUMBER"));
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("The first day shown."),
                                  QStringLiteral("DATE"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("The last day shown."),
                                QStringLiteral("DATE"));
    parser.addOptions({readDate, db, station, from, to});
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The archive file (default TextRes.txt)."));
    parser.process(application);
    std::optional<std::chrono::year_month_day> readDay;
    std::optional<std::chrono::year_month_day> fromDay;
    std::optional<std::chrono::year_month_day> toDay;
    if (!ReadDayOption(parser, readDate, readDay) || !ReadDayOption(parser, from, fromDay) ||
        !ReadDayOption(parser, to, toDay)) {
        return 2;
    }
    if (readDay && parser.isSet(station)) {
        std::fputs("Graphic: --read-date goes with a file, not with --station\n", stderr);
        return 2;
    }

    const QStringList files = parser.positionalArguments();
    skz::graphic::TArchGraph window(files.isEmpty() ? QStringLiteral("TextRes.txt") : files.first(),
                                    readDay);
    window.SetDatabase(skz::store::ChooseDatabaseLocation(parser.value(db)));
    if (parser.isSet(station)) {
        window.OpenStation(parser.value(station), LocalDay(fromDay), LocalDay(toDay));
    }
    window.show();
    return QApplication::exec();
}
