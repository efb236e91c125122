/*
 * Turns one station analysis into four CSV texts and, if asked, writes them to a folder. Each text
 * is built by its own function on its own copy of a CsvWriter, which holds the separator, the
 * decimal sign and the text so far, so the four cannot mix. All texts are made before the first
 * file is opened; the files are then written in turn until one fails.
 */
#include "report/ReportCsv.h"

#include "proto/archive/ArchiveYears.h"

#include <QDir>
#include <QSaveFile>
#include <charconv>
#include <initializer_list>

namespace skz::report {

namespace {

using analysis::StationAnalysis;
using analysis::Time;

// Collects one CSV text. Cells are written as given, without quotes, so a cell must hold no
// separator or line end; decimal commas fit because the Russian form separates with ';'.
class CsvWriter {
public:
    explicit CsvWriter(CsvLocale locale)
        : separator_(locale == CsvLocale::Russian ? ';' : ','),
          decimal_(locale == CsvLocale::Russian ? ',' : '.') {}

    void Row(std::initializer_list<std::string> cells) {
        bool first = true;
        for (const auto& cell : cells) {
            if (!first) {
                text_ += separator_;
            }
            text_ += cell;
            first = false;
        }
        text_ += "\r\n";
    }
    // A row whose header names are separated by commas in the source.
    void Header(std::string_view names) {
        // Column names are listed once, with commas, and suit both forms: "from,to" becomes
        // "from;to" in the Russian one.
        for (const char c : names) {
            text_ += c == ',' ? separator_ : c;
        }
        text_ += "\r\n";
    }

    std::string Fixed(double value, int decimals) const {
        // Not printf: the C library's locale may write a comma.
        char buffer[400];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::fixed, decimals);
        std::string text(buffer, result.ptr);
        for (char& c : text) {
            if (c == '.') {
                c = decimal_;
            }
        }
        return text;
    }
    // 1234 becomes "12.34", or "12,34" in the Russian form.
    std::string Hundredths(std::int64_t value) const {
        return Fixed(static_cast<double>(value) / 100.0, 2);
    }
    std::string Hundredths(const std::optional<std::int64_t>& value) const {
        return value ? Hundredths(*value) : std::string();
    }

    // Moves the text out, so it is the last call on a writer.
    std::string Take() { return std::move(text_); }

private:
    char separator_;
    char decimal_;
    std::string text_;
};

std::string Iso(Time time) {
    return IsoDateTime(analysis::LocalTimeOf(time));
}
std::string Whole(std::int64_t value) {
    return std::to_string(value);
}

// One header and one row for the whole span. The cells follow the header by position alone, so a
// column added to one must be added to the other at the same place.
std::string Summary(const StationAnalysis& a, CsvWriter w) {
    w.Header("from,to,period_s,records,total_s,on_in_band_s,on_below_s,on_above_s,alarm_s,off_s,"
             "no_data_s,compliance_percent,outages,outage_s,longest_outage_s,battery_s,energy_kwh,"
             "potential_min,potential_max");
    const auto compliance = a.CompliancePercent();
    w.Row({Iso(a.from), Iso(a.to), Whole(a.period),
           Whole(static_cast<std::int64_t>(a.records.size())), Whole(a.Length()),
           Whole(a.classes.inBand), Whole(a.classes.below), Whole(a.classes.above),
           Whole(a.classes.alarm), Whole(a.classes.off), Whole(a.classes.noData),
           compliance ? w.Fixed(*compliance, 2) : std::string(),
           Whole(static_cast<std::int64_t>(a.outages.size())), Whole(a.outageTime),
           Whole(a.longestOutage), Whole(a.batteryTime), w.Hundredths(a.energy),
           w.Hundredths(a.potentialMin), w.Hundredths(a.potentialMax)});
    return w.Take();
}

std::string Daily(const StationAnalysis& a, CsvWriter w) {
    w.Header("date,days,on_in_band_s,on_below_s,on_above_s,alarm_s,off_s,no_data_s,energy_kwh,"
             "potential_min,potential_max,potential_mean");
    for (const auto& row : a.daily) {
        const auto& c = row.classes;
        // Empty for a row without potential values, whose last three cells are then blank. The
        // mean goes through Fixed, as Hundredths takes whole numbers and would cut off a fraction.
        const auto& p = row.potential;
        // The date is the first 10 characters of the ISO time: "2025-03-10T00:00:00" gives
        // "2025-03-10".
        w.Row({Iso(row.day).substr(0, 10), Whole(row.days), Whole(c.inBand), Whole(c.below),
               Whole(c.above), Whole(c.alarm), Whole(c.off), Whole(c.noData),
               w.Hundredths(row.energy), p ? w.Hundredths(p->lowest) : std::string(),
               p ? w.Hundredths(p->highest) : std::string(),
               p ? w.Fixed(p->mean / 100.0, 2) : std::string()});
    }
    return w.Take();
}

std::string Outages(const StationAnalysis& a, CsvWriter w) {
    w.Header("start,end,duration_s,kind,records,battery_min");
    for (const auto& outage : a.outages) {
        w.Row({Iso(outage.start), Iso(outage.end), Whole(outage.duration),
               outage.alarm ? "alarm" : "off", Whole(static_cast<std::int64_t>(outage.records)),
               w.Hundredths(outage.lowestBattery)});
    }
    return w.Take();
}

std::string Events(const StationAnalysis& a, CsvWriter w) {
    w.Header("time,event,length_s,counter_from_kwh,counter_to_kwh");
    std::size_t gap = 0;
    std::size_t setBack = 0;
    // Both lists are in time order: merge them.
    while (gap < a.gaps.size() || setBack < a.setBacks.size()) {
        // Set-backs used up leave only gaps; gaps used up fail the size check before a.gaps[gap]
        // is touched. When both are at the same time, the gap comes first.
        const bool gapFirst = setBack == a.setBacks.size() ||
                              (gap < a.gaps.size() && a.gaps[gap].start <= a.setBacks[setBack].at);
        if (gapFirst) {
            w.Row({Iso(a.gaps[gap].start), "no_data", Whole(a.gaps[gap].length), "", ""});
            ++gap;
        } else {
            const auto& s = a.setBacks[setBack];
            w.Row({Iso(s.at), "counter_set_back", "", w.Hundredths(s.from), w.Hundredths(s.to)});
            ++setBack;
        }
    }
    return w.Take();
}

bool WriteFile(const QString& path, const std::string& text, QString& error) {
    QSaveFile file(path);
    // The checks run left to right: open, a full write, then commit. A short write counts as a
    // failure and ends before commit, so a file already there is kept.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        error = QStringLiteral("Не удаётся записать %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

CsvTexts MakeReportCsv(const StationAnalysis& analysis, CsvLocale locale) {
    const CsvWriter writer(locale);
    return {Summary(analysis, writer), Daily(analysis, writer), Outages(analysis, writer),
            Events(analysis, writer)};
}

bool WriteReportCsv(const StationAnalysis& analysis, CsvLocale locale, const QString& folder,
                    QString& error) {
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("Не удаётся создать папку %1").arg(folder);
        return false;
    }
    const CsvTexts texts = MakeReportCsv(analysis, locale);
    const QDir dir(folder);
    // The first failure stops the chain and its error is the one reported; files committed before
    // it stay.
    return WriteFile(dir.filePath(QStringLiteral("summary.csv")), texts.summary, error) &&
           WriteFile(dir.filePath(QStringLiteral("daily.csv")), texts.daily, error) &&
           WriteFile(dir.filePath(QStringLiteral("outages.csv")), texts.outages, error) &&
           WriteFile(dir.filePath(QStringLiteral("events.csv")), texts.events, error);
}

} // namespace skz::report
