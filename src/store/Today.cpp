/*
 * Converts Qt's local calendar date, field by field, into a std::chrono date.
 */
#include "store/Today.h"

#include <QDate>

namespace skz::store {

std::chrono::year_month_day Today() {
    const QDate today = QDate::currentDate();
    return std::chrono::year{today.year()} / today.month() / today.day();
}

} // namespace skz::store
