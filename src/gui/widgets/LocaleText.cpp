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

std::optional<double> ParseLocaleNumber(const QString& text) {
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    return ok ? std::optional(value) : std::nullopt;
}

QString LongTimeNow() {
    static const QRegularExpression timeZone(QStringLiteral("\\s*t+\\s*"));
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(timeZone);
    return QLocale().toString(QTime::currentTime(), format.trimmed());
}

} // namespace skz
