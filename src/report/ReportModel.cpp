/*
 * Turns a ReportDocument into the finished strings that the HTML and PDF reports lay out.
 * MakeReportModel fills the header itself, then calls SummaryOf for the summary lines and one
 * function for each table; these read only the analysis and share no state. Numbers become text
 * here, through the ReportText helpers, so the writers handle strings alone. Optional figures that
 * are absent come out as a dash.
 */
#include "report/ReportModel.h"

#include "report/ReportText.h"

#include <algorithm>

namespace skz::report {

namespace {

using analysis::StationAnalysis;

QString ShareText(std::int64_t seconds, std::int64_t total) {
    // An empty period has no share to give and its length cannot be a divisor, so the duration
    // stands alone. Otherwise 21600 s of an 86400 s period gives 25 %.
    if (total <= 0) {
        return DurationText(seconds);
    }
    // The last % in the pattern has no digit after it, so arg leaves it as a plain per cent sign.
    return QStringLiteral("%1 (%2 %)")
        .arg(DurationText(seconds),
             DecimalText(100.0 * static_cast<double>(seconds) / static_cast<double>(total), 2));
}

QString PeriodText(const StationAnalysis& a) {
    return QStringLiteral("%1 — %2").arg(DateTimeText(a.from), DateTimeText(a.to));
}

std::vector<std::pair<QString, QString>> SummaryOf(const StationAnalysis& a) {
    const std::int64_t total = a.Length();
    const QString lowestBattery = a.lowestBattery ? QStringLiteral("%1 В (%2)")
                                                        .arg(HundredthsText(a.lowestBattery->value),
                                                             DateTimeText(a.lowestBattery->at))
                                                  : QStringLiteral("—");
    // Only potentialMin is tested before both limits are read, so the analysis has to set the two
    // together.
    const QString potential = a.potentialMin
                                  ? QStringLiteral("%1…%2 В").arg(HundredthsText(*a.potentialMin),
                                                                  HundredthsText(*a.potentialMax))
                                  : QStringLiteral("—");
    // Shares are taken of the whole period, time without data included. In the outages row the
    // count replaces %1 first, and the arg call with two strings then fills the lowest markers
    // left, %2 and %3.
    return {
        {QStringLiteral("Защищённость"),
         QStringLiteral("%1 периода, %2 времени с данными")
             .arg(PercentText(a.CompliancePercent()), PercentText(a.ComplianceOfDataPercent()))},
        {QStringLiteral("Длительность периода"), DurationText(total)},
        {QStringLiteral("Записей"), QString::number(a.records.size())},
        {QStringLiteral("Вкл., потенциал в диапазоне"), ShareText(a.classes.inBand, total)},
        {QStringLiteral("Вкл., ниже диапазона (недозащита)"), ShareText(a.classes.below, total)},
        {QStringLiteral("Вкл., выше диапазона (перезащита)"), ShareText(a.classes.above, total)},
        {QStringLiteral("Авария"), ShareText(a.classes.alarm, total)},
        {QStringLiteral("Отключено"), ShareText(a.classes.off, total)},
        {QStringLiteral("Нет данных"), ShareText(a.classes.noData, total)},
        {QStringLiteral("Отключения"),
         QStringLiteral("%1, всего %2, самое долгое %3")
             .arg(a.outages.size())
             .arg(DurationText(a.outageTime), DurationText(a.longestOutage))},
        {QStringLiteral("Работа от аккумулятора"), ShareText(a.batteryTime, total)},
        {QStringLiteral("Наименьшее напряжение аккумулятора"), lowestBattery},
        {QStringLiteral("Потреблённая энергия"),
         HundredthsText(a.energy) + QStringLiteral(" кВт·ч")},
        {QStringLiteral("Потенциал при включённой станции"), potential},
    };
}

ReportTable DailyTable(const StationAnalysis& a) {
    // The header, the widths and each row hold eleven entries in the same order, so a new column
    // means changing all three.
    ReportTable table{QStringLiteral("По суткам (потенциал E при включённой станции, В)"),
                      {QStringLiteral("Дата"), QStringLiteral("В диап."), QStringLiteral("Ниже"),
                       QStringLiteral("Выше"), QStringLiteral("Авария"), QStringLiteral("Откл."),
                       QStringLiteral("Нет данных"), QStringLiteral("кВт·ч"),
                       QStringLiteral("E мин"), QStringLiteral("E макс"), QStringLiteral("E ср.")},
                      {2.8, 1.1, 1.1, 1.1, 1.1, 1.1, 1.4, 0.9, 0.8, 0.8, 0.8},
                      {},
                      QStringLiteral("Нет суток в периоде"),
                      {}};
    for (const auto& row : a.daily) {
        // A row may cover several days. Its last date is inclusive, hence days - 1: a row of 7
        // days from 01.03 ends on 07.03, not 08.03.
        const QString date =
            row.days == 1 ? DateText(row.day)
                          : QStringLiteral("%1–%2").arg(
                                DateText(row.day),
                                DateText(row.day + (row.days - 1) * analysis::SECONDS_PER_DAY));
        const auto& c = row.classes;
        const auto& p = row.potential;
        // The mean can be a fraction of a hundredth, so it is divided here and rounded as text:
        // -95.4 becomes -0.954 and is shown to two decimals. A row without a potential gets three
        // dashes.
        table.rows.push_back({date, HoursText(c.inBand), HoursText(c.below), HoursText(c.above),
                              HoursText(c.alarm), HoursText(c.off), HoursText(c.noData),
                              HundredthsText(row.energy),
                              p ? HundredthsText(p->lowest) : QStringLiteral("—"),
                              p ? HundredthsText(p->highest) : QStringLiteral("—"),
                              p ? DecimalText(p->mean / 100.0, 2) : QStringLiteral("—")});
    }
    return table;
}

ReportTable OutageTable(const StationAnalysis& a) {
    ReportTable table{QStringLiteral("Отключения"),
                      {QStringLiteral("Начало"), QStringLiteral("Конец"),
                       QStringLiteral("Длительность"), QStringLiteral("Вид"),
                       QStringLiteral("Записей"), QStringLiteral("Uакк мин, В")},
                      {2, 2, 1.6, 1.2, 0.9, 1.1},
                      {},
                      QStringLiteral("Отключений не было"),
                      {}};
    // Rows keep the order of the analysis; the alarm flag only chooses the word for the kind of
    // outage.
    for (const auto& outage : a.outages) {
        table.rows.push_back(
            {DateTimeText(outage.start), DateTimeText(outage.end), DurationText(outage.duration),
             outage.alarm ? QStringLiteral("авария") : QStringLiteral("отключено"),
             QString::number(outage.records), HundredthsText(outage.lowestBattery)});
    }
    return table;
}

ReportTable EventTable(const StationAnalysis& a) {
    ReportTable table{QStringLiteral("События"),
                      {QStringLiteral("Время"), QStringLiteral("Событие")},
                      {2, 6},
                      {},
                      QStringLiteral("Событий нет"),
                      {}};
    // Times stay numbers beside their text until the sort is done, since dates written day first
    // would not sort in time order.
    std::vector<std::pair<analysis::Time, QString>> events;
    for (const auto& gap : a.gaps) {
        // A gap holds its start and length, so its end is their sum: 7200 s from 10:00 lasts until
        // 12:00.
        events.emplace_back(
            gap.start, QStringLiteral("нет данных %1 (до %2)")
                           .arg(DurationText(gap.length), DateTimeText(gap.start + gap.length)));
    }
    for (const auto& setBack : a.setBacks) {
        events.emplace_back(setBack.at,
                            QStringLiteral("счётчик энергии уменьшился: %1 → %2 кВт·ч")
                                .arg(HundredthsText(setBack.from), HundredthsText(setBack.to)));
    }
    // Gaps and counter set-backs come from two lists and are merged by time. Only the time is
    // compared, and the stable sort keeps a gap ahead of a set-back at the same second.
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [at, text] : events) {
        table.rows.push_back({DateTimeText(at), text});
    }
    return table;
}

} // namespace

ReportModel MakeReportModel(const ReportDocument& document) {
    const StationAnalysis& a = document.analysis;
    ReportModel model;
    model.title = QStringLiteral("Отчёт о работе станции катодной защиты");
    model.header = {
        {QStringLiteral("Станция"), StationText(document.source)},
        {QStringLiteral("Период"), PeriodText(a)},
        {QStringLiteral("Диапазон потенциала"), BandText(a.band)},
        {QStringLiteral("Период архивации"),
         QStringLiteral("%1 (%2)").arg(ArchivePeriodText(a.period),
                                       PeriodSourceText(a.periodSource, document.source))},
        {QStringLiteral("Источник"), SourceText(document.source)},
        {QStringLiteral("Программа"),
         QStringLiteral("skz-remote ") + QString::fromStdString(document.version)},
        {QStringLiteral("Дата отчёта"), DateText(document.generated)},
    };
    model.summary = SummaryOf(a);
    model.tables = {DailyTable(a), OutageTable(a), EventTable(a)};
    // The run of spaces parts the two signature fields; in HTML it survives because the signature
    // style preserves white space.
    model.signature = QStringLiteral("Составил ______________      Проверил ______________");
    return model;
}

} // namespace skz::report
