#pragma once

// The columns of a stored record after its station, in one order for writing and reading,
// and the record put into and taken from them.

#include "proto/archive/DatedRecord.h"

#include <QSqlQuery>
#include <QString>
#include <span>

namespace skz::store {

inline const QString RECORD_COLUMNS =
    QStringLiteral("at, state, output_voltage, output_current, potential, battery, mains, energy");
inline constexpr int RECORD_COLUMN_COUNT = 8;

// Binds the record's columns to the placeholders named, one a column in their order.
void BindRecord(QSqlQuery& query, std::span<const QString, RECORD_COLUMN_COUNT> names,
                const DatedRecord& record);
// The record in the query's current row, its columns from `first` on.
DatedRecord RecordAt(const QSqlQuery& query, int first);

// The station's wall-clock time as stored: whole seconds since 1970, no time zone.
qint64 StoredTime(std::chrono::local_seconds time);

} // namespace skz::store
