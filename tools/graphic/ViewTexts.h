#pragma once

// The viewer's texts built from the data: the status line, the note on the assigned years,
// the read-out of a record, the caption of the visible span. Numbers and dates follow the
// user's regional settings (the default QLocale), like the main program's.

#include "graphic/ArchiveFile.h"

#include <QString>

namespace skz::graphic {

// "Год в архиве не записан: ..." with the day the years were counted back from and the years
// they came to; empty when there are no records.
QString YearNote(const LoadedArchive& loaded);

// What was loaded from `fileName`: records, skipped lines and the year note, or why the
// plot is empty.
QString StatusText(const LoadedArchive& loaded, const QString& fileName);

// A figure in hundredths with two decimals and the user's decimal separator, no grouping.
QString MeasuredText(std::int64_t hundredths);

// The user's short date and long time (without a time-zone name).
QString DateTimeText(std::chrono::local_seconds time);

// "с 25.12.2025 14:00:00 по 27.12.2025 18:00:00"
QString SpanCaption(double from, double to);

} // namespace skz::graphic
