/*
 * Turns the report's times, second counts, hundredths and source details into the Russian text it
 * prints. Times go through DateTimeOf, which reads them as UTC, and WallClockNow makes its value
 * the same way, so a wall clock survives the round trip whatever the PC's zone. The number helpers
 * split off the sign and use a decimal comma. The functions keep no state, so they can be called
 * in any order.
 */
#include "report/ReportText.h"

#include <QDateTime>
#include <cmath>

namespace skz::report {

namespace {

QDateTime DateTimeOf(analysis::Time time) {
    return QDateTime::fromSecsSinceEpoch(time, Qt::UTC);
}

// Pads with a zero to two places, so 5 gives 05; a longer number is kept whole.
QString TwoDigits(std::int64_t value) {
    return QStringLiteral("%1").arg(value, 2, 10, QChar('0'));
}

} // namespace

// Relabels the local date and time as UTC instead of converting them: 14:05 on the PC's clock is
// printed as 14:05 by DateTimeText. A true conversion would shift it by the zone's offset.
analysis::Time WallClockNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch();
}

QString DateText(analysis::Time time) {
    return DateTimeOf(time).toString(QStringLiteral("dd.MM.yyyy"));
}

QString DateTimeText(analysis::Time time) {
    return DateTimeOf(time).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

// Hours are padded only after a day count: 3725 gives 1:02:05, and 93900 leaves a rest of 7500 and
// gives 1 сут 02:05:00. The sign is taken off first, because division and remainder of a negative
// number would put a minus into each part.
QString DurationText(std::int64_t seconds) {
    const QString sign = seconds < 0 ? QStringLiteral("−") : QString();
    seconds = std::abs(seconds);
    const std::int64_t days = seconds / analysis::SECONDS_PER_DAY;
    const std::int64_t rest = seconds % analysis::SECONDS_PER_DAY;
    const QString minutesSeconds =
        QStringLiteral(":%1:%2").arg(TwoDigits(rest / 60 % 60), TwoDigits(rest % 60));
    if (days == 0) {
        return sign + QString::number(rest / 3600) + minutesSeconds;
    }
    return sign +
           QStringLiteral("%1 сут %2").arg(days).arg(TwoDigits(rest / 3600) + minutesSeconds);
}

// Hours are not folded into days, so 90061 gives 25:01:01. Expects zero or more, as no sign is
// split off.
QString HoursText(std::int64_t seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(TwoDigits(seconds / 60 % 60), TwoDigits(seconds % 60));
}

// The sign is kept apart because −5 / 100 is 0 and would lose it; −5 gives −0,05.
QString HundredthsText(std::int64_t hundredths) {
    const QString sign = hundredths < 0 ? QStringLiteral("−") : QString();
    const std::int64_t magnitude = std::abs(hundredths);
    return sign + QStringLiteral("%1,%2").arg(magnitude / 100).arg(TwoDigits(magnitude % 100));
}

QString DecimalText(double value, int decimals) {
    return QString::number(value, 'f', decimals)
        .replace('.', ',')
        .replace('-', QStringLiteral("−"));
}

QString PercentText(std::optional<double> percent) {
    return percent ? DecimalText(*percent, 2) + QStringLiteral(" %") : QStringLiteral("—");
}

// The limits are in hundredths of a volt. One arg call fills all three places, so a percent sign
// in the band's name is not taken for a placeholder.
QString BandText(const analysis::Band& band) {
    return QStringLiteral("%1…%2 В (%3)")
        .arg(HundredthsText(band.lo), HundredthsText(band.hi), QString::fromStdString(band.name));
}

namespace {

QString SourceOnly(analysis::PeriodSource source) {
    switch (source) {
    case analysis::PeriodSource::Station:
        return QStringLiteral("прочитан со станции");
    case analysis::PeriodSource::Median:
        return QStringLiteral("медиана шагов между записями");
    case analysis::PeriodSource::Assumed:
        break;
    }
    return QStringLiteral("принят по умолчанию");
}

} // namespace

QString PeriodSourceText(analysis::PeriodSource source, const ReportSource& of) {
    QString text = SourceOnly(source);
    if (source != analysis::PeriodSource::Station && !of.periodNote.empty()) {
        text += QStringLiteral("; ") + QString::fromStdString(of.periodNote);
    }
    return text;
}

// Picks the largest unit that divides evenly: 7200 is 2 ч, 5400 is 90 мин, 90 is 90 с.
QString ArchivePeriodText(std::int64_t seconds) {
    if (seconds % 3600 == 0) {
        return QStringLiteral("%1 ч").arg(seconds / 3600);
    }
    if (seconds % 60 == 0) {
        return QStringLiteral("%1 мин").arg(seconds / 60);
    }
    return QStringLiteral("%1 с").arg(seconds);
}

// Each part after the first brings its own comma, so an empty field leaves no stray separator.
QString StationText(const ReportSource& source) {
    QString text;
    if (!source.stationNumber.empty()) {
        text = QStringLiteral("№ ") + QString::fromStdString(source.stationNumber);
    }
    if (!source.stationName.empty()) {
        text += (text.isEmpty() ? QString() : QStringLiteral(", ")) +
                QString::fromStdString(source.stationName);
    }
    if (!source.phone.empty()) {
        text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("тел. ") +
                QString::fromStdString(source.phone);
    }
    return text.isEmpty() ? QStringLiteral("не указана") : text;
}

QString SourceText(const ReportSource& source) {
    const QString description = QString::fromStdString(source.description);
    if (source.kind == ReportSource::Kind::Database) {
        return QStringLiteral("история станции: ") + description;
    }
    return QStringLiteral("файл %1\nSHA-256 %2")
        .arg(description, QString::fromStdString(source.sha256));
}

} // namespace skz::report
