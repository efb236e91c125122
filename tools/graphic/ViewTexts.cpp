/*
 * Turns a loaded archive's state and contents into the Russian sentences and date texts the viewer
 * shows. StatusText gives one sentence for a load that failed and otherwise counts the records and
 * appends YearNote, while SpanCaption puts two plot positions through DateTimeText. Nothing is
 * kept between calls: the default QLocale is asked again each time, so a changed default shows in
 * the next text.
 */
#include "graphic/ViewTexts.h"

#include "proto/text/Decimal.h"
#include "report/ArchiveFileBytes.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace skz::graphic {

namespace {

// The calendar date needs whole days, and flooring keeps a time before 1970 on its own day, where
// truncation toward zero would move it to the next.
int YearOf(std::chrono::local_seconds time) {
    return static_cast<int>(
        std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(time)}.year());
}

// The long time format names the time zone; the archive's times have none.
QString LongTimeFormat() {
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // Takes a run of t standing as its own word together with the spaces before it, so "HH:mm:ss
    // t" becomes "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return format.trimmed();
}

// The user's short date.
QString DayText(std::chrono::year_month_day day) {
    return QLocale().toString(QDate(static_cast<int>(day.year()),
                                    static_cast<int>(static_cast<unsigned>(day.month())),
                                    static_cast<int>(static_cast<unsigned>(day.day()))),
                              QLocale::ShortFormat);
}

} // namespace

QString YearNote(const LoadedArchive& loaded) {
    const ArchiveSeries& series = loaded.series;
    if (series.Empty()) {
        return {};
    }
    // Only the two ends are read, so the range of years is right only while the times ascend. Both
    // calls need the emptiness check above.
    const int first = YearOf(series.times.front());
    const int last = YearOf(series.times.back());
    const QString years = first == last ? QStringLiteral("%1 г.").arg(last)
                                        : QStringLiteral("%1–%2 гг.").arg(first).arg(last);
    return QStringLiteral("Год в архиве не записан: присвоен по порядку записей, считая назад "
                          "от дня чтения файла (%1), — %2")
        .arg(DayText(loaded.readDay), years);
}

QString StatusText(const LoadedArchive& loaded, const QString& fileName) {
    switch (loaded.state) {
    case FileState::Missing:
        return QStringLiteral("Файл «%1» не найден — график пуст.").arg(fileName);
    case FileState::Unreadable:
        return QStringLiteral("Файл «%1» не удалось прочитать — график пуст.").arg(fileName);
    case FileState::TooLarge:
        return QStringLiteral("Файл «%1» больше %2 МБ: это не архив измерений — график пуст.")
            .arg(fileName)
            .arg(report::LARGEST_ARCHIVE_FILE / (qint64{1024} * 1024));
    case FileState::Read:
        break;
    }
    const ArchiveSeries& series = loaded.series;
    // Made before the check for records, so that a file without one still says how many lines were
    // not recognized.
    const QString skipped =
        series.skipped == 0
            ? QString()
            : QStringLiteral(" Пропущено нераспознанных строк: %1.").arg(series.skipped);
    if (series.Empty()) {
        return QStringLiteral("В файле «%1» нет записей архива — график пуст.").arg(fileName) +
               skipped;
    }
    return QStringLiteral("Записей: %1.").arg(series.records.size()) + skipped + " " +
           YearNote(loaded);
}

QString MeasuredText(std::int64_t hundredths) {
    return QString::fromStdString(
        FormatHundredths(hundredths, QLocale().decimalPoint().toStdString()));
}

QString DateTimeText(std::chrono::local_seconds time) {
    using namespace std::chrono;
    // The floored day leaves a remainder of at least zero and less than a day: 90061 seconds give
    // 2 January 1970 and 01:01:01.
    const auto day = floor<days>(time);
    const hh_mm_ss clock{time - day};
    return DayText(year_month_day{day}) + " " +
           QLocale().toString(QTime(static_cast<int>(clock.hours().count()),
                                    static_cast<int>(clock.minutes().count()),
                                    static_cast<int>(clock.seconds().count())),
                              LongTimeFormat());
}

QString SpanCaption(double from, double to) {
    return QStringLiteral("с %1 по %2")
        .arg(DateTimeText(TimeOfPlotX(from)), DateTimeText(TimeOfPlotX(to)));
}

} // namespace skz::graphic
