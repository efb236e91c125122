/*
 * Turns the fleet's analysed lines into titles, key-value lists and tables of Russian text, which
 * the page writers lay out. The functions share no changing state: each reads the document or one
 * line and returns new values. The RULES table ties the rest together, since the numbers in the
 * station table, its legend and the summary all come from a rule's place in it. Thresholds are not
 * judged here; the flags and broken rules arrive already decided in the lines.
 */
#include "report/fleet/FleetModel.h"

#include "report/ReportText.h"

#include <algorithm>
#include <array>

namespace skz::report {

namespace {

using analysis::fleet::FleetLine;

// A rule's code as the analysis reports it, with its wording for the reader.
struct RuleName {
    std::string_view code;
    const char* text;
};

// The order is the numbering: the first entry is rule 1, the last rule 5. Moving an entry
// renumbers it in the station table, the legend and the summary together; a new rule at the end
// leaves the others' numbers as they are.
constexpr std::array RULES{
    RuleName{analysis::fleet::RULE_NO_RECORD, "Нет записей за период"},
    RuleName{analysis::fleet::RULE_OUT_OF_BAND_DAYS, "Сутки вне защиты сверх нормы"},
    RuleName{analysis::fleet::RULE_QUARTER_OUTAGES, "Отказов в квартале сверх нормы"},
    RuleName{analysis::fleet::RULE_QUARTER_DOWNTIME, "Отказ дольше нормы"},
    RuleName{analysis::fleet::RULE_OVERDUE, "Станция давно не считывалась"},
};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The dash keeps the cell of an unnamed station from being blank.
QString NameText(const FleetLine& line) {
    return line.name.empty() ? QStringLiteral("—") : Text(line.name);
}

// The time is marked UTC because the span and the document's own time are wall clock.
QString LastReadText(const FleetLine& line) {
    if (!line.lastRead) {
        return QStringLiteral("не считывалась");
    }
    return DateTimeText(*line.lastRead) + QStringLiteral(" UTC");
}

// The rule's number in the legend, from 1.
int RuleNumber(std::string_view code) {
    for (std::size_t i = 0; i < RULES.size(); ++i) {
        if (RULES[i].code == code) {
            return static_cast<int>(i) + 1;
        }
    }
    // Numbers start at 1, so 0 is free to mean a code that RULES does not hold; BrokenText tests
    // for it.
    return 0;
}

// The rules broken by their numbers (the table's short form) or in words.
QString BrokenText(const FleetLine& line, bool numbers) {
    QStringList rules;
    for (const auto& rule : line.broken) {
        const int number = RuleNumber(rule);
        // A code without a number is given by RuleText even in the short form, so a broken rule is
        // not lost. A line that broke the first and the last rule gives "1, 5".
        rules << (numbers && number > 0 ? QString::number(number) : RuleText(rule));
    }
    // StationFigures splits the long form at "; " into separate lines, so that separator has to
    // change in both places.
    return rules.isEmpty() ? QStringLiteral("—") : rules.join(numbers ? ", " : "; ");
}

// Only a missing limit gives the dash: a limit of zero is a real threshold and prints as 0.
QString LimitText(const std::optional<std::int64_t>& limit, const QString& unit) {
    return limit ? QString::number(*limit) + unit : QStringLiteral("—");
}

QString CallsText(const analysis::fleet::CallFigures& calls) {
    QString text = QStringLiteral("%1 звонков, дозвон %2, неудачных %3, оплачено %4 мин")
                       .arg(calls.calls)
                       .arg(calls.answered)
                       .arg(calls.failed)
                       .arg(calls.billedMinutes);
    // The mean is left out of the sentence when the figures have none, rather than shown as zero.
    if (const auto mean = calls.MeanCallSeconds()) {
        text += QStringLiteral(", в среднем %1 с").arg(DecimalText(*mean, 1));
    }
    return text;
}

} // namespace

QString FleetTitle() {
    return QStringLiteral("Сводный отчёт по станциям катодной защиты");
}

// The span excludes `to`, so its last day is that of the moment just before: a `to` at midnight on
// 01.04.2026 prints 31.03.2026. For an empty span `to - 1` would fall before the start, and max
// then gives the day of `from` on both sides.
QString FleetSpanText(const FleetDocument& document) {
    return QStringLiteral("%1 — %2").arg(DateText(document.from),
                                         DateText(std::max(document.from, document.to - 1)));
}

// The view need not end in a null, so its length is passed along with its data. A code outside
// RULES comes back as it is, without wording.
QString RuleText(std::string_view code) {
    for (const auto& rule : RULES) {
        if (rule.code == code) {
            return QStringLiteral("%1 (%2)").arg(
                QString::fromUtf8(rule.text),
                QString::fromUtf8(code.data(), static_cast<int>(code.size())));
        }
    }
    return QString::fromUtf8(code.data(), static_cast<int>(code.size()));
}

KeyValues FleetHeader(const FleetDocument& document) {
    return {{QStringLiteral("Период"), FleetSpanText(document)},
            {QStringLiteral("Сформирован"), DateTimeText(document.generated) +
                                                QStringLiteral(", skz-remote ") +
                                                Text(document.version)}};
}

ReportTable ProfileTable(const FleetDocument& document) {
    // The column titles, the numbers after them and the cells pushed for each row go by position,
    // six of each here; a new column needs an entry in all three.
    ReportTable table{QStringLiteral("Профили"),
                      {QStringLiteral("Профиль"), QStringLiteral("Полоса потенциала"),
                       QStringLiteral("Вне защиты/сут."), QStringLiteral("Отказов/кв."),
                       QStringLiteral("Отказ не дольше"), QStringLiteral("Чтение не реже")},
                      {8, 28, 14, 11, 14, 13},
                      {},
                      QStringLiteral("Нет профилей."),
                      {}};
    QStringList sources;
    QStringList used;
    // Collects the profile names in use, each once, however many stations share a profile.
    for (const auto& line : document.lines) {
        if (!used.contains(Text(line.profile))) {
            used << Text(line.profile);
        }
    }
    // Rows follow the order of document.profiles, not that of the stations. A profile no line
    // names is skipped together with its source.
    for (const auto& profile : document.profiles) {
        if (!used.contains(Text(profile.name))) {
            continue;
        }
        if (!profile.source.empty()) {
            sources << QStringLiteral("Основание норм %1: %2")
                           .arg(Text(profile.name), Text(profile.source));
        }
        table.rows.push_back({Text(profile.name), BandText(profile.band),
                              profile.dailyOutOfBandLimit
                                  ? DurationText(*profile.dailyOutOfBandLimit)
                                  : QStringLiteral("—"),
                              LimitText(profile.maxOutagesPerQuarter, {}),
                              profile.maxOutageSeconds ? DurationText(*profile.maxOutageSeconds)
                                                       : QStringLiteral("—"),
                              LimitText(profile.readIntervalDays, QStringLiteral(" сут"))});
    }
    if (!sources.isEmpty()) {
        // The sources stand under the table, one to a line; with none the note stays empty.
        table.note = sources.join('\n');
    }
    return table;
}

QString RuleLegend() {
    QStringList rules;
    // Numbers by the same index plus one as RuleNumber, so the legend explains exactly the numbers
    // BrokenText prints. It gives the codes alone; the wording beside each code is in the summary.
    for (std::size_t i = 0; i < RULES.size(); ++i) {
        rules << QStringLiteral("%1 — %2").arg(i + 1).arg(Text(std::string(RULES[i].code)));
    }
    return QStringLiteral("Сут. — сутки вне защиты сверх нормы.\nНарушения: ") +
           rules.join(QStringLiteral("; "));
}

// The mean coverage counts only lines that have a percentage, each with equal weight whatever its
// recorded time. Lines of 100 %, 50 % and one with none give 150 / 2 = 75 %, not 50 %. When no
// line has one, a dash replaces the division by zero.
KeyValues FleetSummary(const FleetDocument& document) {
    double coverage = 0;
    int covered = 0;
    std::int64_t downtime = 0;
    std::int64_t outages = 0;
    int exceptions = 0;
    for (const auto& line : document.lines) {
        if (const auto percent = line.CoveragePercent()) {
            coverage += *percent;
            ++covered;
        }
        downtime += line.outageTime;
        outages += static_cast<std::int64_t>(line.outages.size());
        exceptions += line.InException() ? 1 : 0;
    }
    KeyValues summary{
        {QStringLiteral("Станций"), QString::number(document.lines.size())},
        {QStringLiteral("Средний охват записями"),
         covered == 0 ? QStringLiteral("—") : PercentText(coverage / covered)},
        {QStringLiteral("Станций с нарушениями"), QString::number(exceptions)},
    };
    // Every rule gets a row, even with a count of zero. A station is counted once under each rule
    // it broke, so the counts can add up to more than the number of stations.
    for (const auto& rule : RULES) {
        const auto count = std::count_if(
            document.lines.begin(), document.lines.end(), [&rule](const FleetLine& line) {
                return std::find(line.broken.begin(), line.broken.end(), rule.code) !=
                       line.broken.end();
            });
        summary.emplace_back(
            QStringLiteral("  %1. %2").arg(RuleNumber(rule.code)).arg(RuleText(rule.code)),
            QString::number(count));
    }
    summary.emplace_back(
        QStringLiteral("Простой всего"),
        QStringLiteral("%1 (%2 отказов)").arg(DurationText(downtime)).arg(outages));
    return summary;
}

// The rows must stay one to a line and in the order of document.lines: the HTML index attaches
// page links and exception marks by row number, so sorting or skipping rows here would link
// stations to the wrong pages.
ReportTable FleetStationTable(const FleetDocument& document) {
    ReportTable table{QStringLiteral("Станции, худшие первыми"),
                      {QStringLiteral("№"), QStringLiteral("Телефон"), QStringLiteral("Станция"),
                       QStringLiteral("Профиль"), QStringLiteral("Охват"),
                       QStringLiteral("В норме"), QStringLiteral("Сут."), QStringLiteral("Отказы"),
                       QStringLiteral("Простой"), QStringLiteral("Чтение"),
                       QStringLiteral("Нарушения")},
                      {18, 50, 77, 46, 36, 38, 20, 35, 56, 44, 50},
                      {},
                      QStringLiteral("Нет станций."),
                      RuleLegend()};
    int number = 0;
    for (const auto& line : document.lines) {
        // Broken rules go in as numbers to suit a narrow column; the legend in the table's note
        // gives their codes.
        table.rows.push_back({QString::number(++number), Text(line.phone), NameText(line),
                              Text(line.profile), PercentText(line.CoveragePercent()),
                              PercentText(line.InBandPercent()),
                              QString::number(line.outOfBandDays),
                              QString::number(line.outages.size()), DurationText(line.outageTime),
                              line.lastRead ? DateText(*line.lastRead) : QStringLiteral("нет"),
                              BrokenText(line, true)});
    }
    return table;
}

// An unnamed station is headed by its phone alone, without the dash NameText would give.
QString StationTitle(const FleetLine& line) {
    return line.name.empty() ? Text(line.phone)
                             : QStringLiteral("%1 · %2").arg(Text(line.name), Text(line.phone));
}

KeyValues StationFigures(const FleetLine& line) {
    // Here the broken rules are in words, and each "; " becomes a line break so that every rule
    // has its own line. A line without records says so in place of a coverage percentage, and the
    // days since the last read are added only when known.
    KeyValues figures{
        {QStringLiteral("Телефон"), Text(line.phone)},
        {QStringLiteral("Станция"), NameText(line)},
        {QStringLiteral("Профиль"), Text(line.profile)},
        {QStringLiteral("Нарушения"),
         BrokenText(line, false).replace(QStringLiteral("; "), QStringLiteral("\n"))},
        {QStringLiteral("Охват записями"),
         line.noRecords ? QStringLiteral("нет записей за период")
                        : QStringLiteral("%1 (%2 из %3)")
                              .arg(PercentText(line.CoveragePercent()), DurationText(line.recorded),
                                   DurationText(line.Length()))},
        {QStringLiteral("В норме (в полосе)"),
         QStringLiteral("%1 (%2)").arg(PercentText(line.InBandPercent()),
                                       DurationText(line.inBand))},
        {QStringLiteral("Вне полосы"), DurationText(line.outOfBand)},
        {QStringLiteral("Сутки вне защиты сверх нормы"), QString::number(line.outOfBandDays)},
        {QStringLiteral("Отказы"), QStringLiteral("%1, всего %2")
                                       .arg(line.outages.size())
                                       .arg(DurationText(line.outageTime))},
        {QStringLiteral("На батарее"), DurationText(line.batteryTime)},
        {QStringLiteral("Энергия"), QStringLiteral("%1 кВт·ч").arg(HundredthsText(line.energy))},
        {QStringLiteral("Последнее чтение"),
         LastReadText(line) + (line.daysSinceRead
                                   ? QStringLiteral(", %1 сут назад").arg(*line.daysSinceRead)
                                   : QString())},
    };
    // The call rows appear only for a line that carries call figures, and the last failure only
    // when its text is not empty, so the list's length varies between stations.
    if (line.calls) {
        figures.emplace_back(QStringLiteral("Звонки очереди"), CallsText(*line.calls));
        if (!line.calls->lastFailure.empty()) {
            figures.emplace_back(QStringLiteral("Последняя неудача"),
                                 Text(line.calls->lastFailure));
        }
    }
    return figures;
}

ReportTable QuarterTable(const FleetLine& line) {
    ReportTable table{QStringLiteral("Простой по кварталам"),
                      {QStringLiteral("Квартал"), QStringLiteral("Отказов"),
                       QStringLiteral("Простой"), QStringLiteral("Наибольший отказ"),
                       QStringLiteral("Сверх нормы")},
                      {10, 8, 14, 14, 24},
                      {},
                      QStringLiteral("Нет кварталов."),
                      {}};
    for (const auto& quarter : line.quarters) {
        // Both flags can be set for one quarter, which then reads "число отказов, длительность";
        // with neither the cell is a dash.
        QStringList over;
        if (quarter.tooMany) {
            over << QStringLiteral("число отказов");
        }
        if (quarter.tooLong) {
            over << QStringLiteral("длительность");
        }
        table.rows.push_back({QStringLiteral("%1 кв. %2").arg(quarter.quarter).arg(quarter.year),
                              QString::number(quarter.outages), DurationText(quarter.downtime),
                              DurationText(quarter.longestOutage),
                              over.isEmpty() ? QStringLiteral("—") : over.join(", ")});
    }
    return table;
}

// Outages keep the order of line.outages and are numbered from 1. The duration, quarter and year
// are taken from the outage as the analysis gave them, not worked out again from its start and
// end, so the register agrees with the analysis behind the quarter table.
ReportTable OutageRegister(const FleetLine& line) {
    ReportTable table{QStringLiteral("Журнал отказов"),
                      {QStringLiteral("№"), QStringLiteral("Начало"), QStringLiteral("Конец"),
                       QStringLiteral("Длительность"), QStringLiteral("Квартал"),
                       QStringLiteral("Причина")},
                      {4, 14, 14, 12, 9, 12},
                      {},
                      QStringLiteral("Отказов за период не было."),
                      {}};
    int number = 0;
    for (const auto& outage : line.outages) {
        table.rows.push_back(
            {QString::number(++number), DateTimeText(outage.start), DateTimeText(outage.end),
             DurationText(outage.duration),
             QStringLiteral("%1 кв. %2").arg(outage.quarter).arg(outage.year),
             outage.alarm ? QStringLiteral("авария") : QStringLiteral("отключение")});
    }
    return table;
}

} // namespace skz::report
