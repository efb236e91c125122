/*
 * Formats numbers and the time by the default QLocale, looked up on each call, and leaves the
 * number rules to the shared decimal functions.
 */
#include "gui/widgets/LocaleText.h"

#include "proto/text/Decimal.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace skz {

std::string DecimalSeparator() {
    return QLocale().decimalPoint().toStdString();
}

QString Hundredths(std::int64_t raw) {
    return QString::fromStdString(FormatHundredths(raw, DecimalSeparator()));
}

QString TwoDecimals(double value) {
    return QString::fromStdString(FormatTwoDecimals(value, DecimalSeparator()));
}

std::optional<double> ParseTypedNumber(const QString& text) {
    return TypedNumber(text.toStdString());
}

QString LongTimeNow() {
    static const QRegularExpression timeZone(QStringLiteral("\\s*t+\\s*"));
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // The zone is the run of t letters: "HH:mm:ss t" becomes "HH:mm:ss".
    format.remove(timeZone);
    return QLocale().toString(QTime::currentTime(), format.trimmed());
}

} // namespace skz
