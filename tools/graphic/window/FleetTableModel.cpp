/*
 * Serves a list of fleet lines to Qt's views, one line per row, and answers each cell twice: as
 * text in the user's locale and as a raw value to sort by. data() checks the row and hands the
 * cell to Text or SortValue according to the role; row colour and tooltip depend only on whether
 * the line is an exception. The lines change only as a whole, through SetLines, and the model does
 * no sorting itself, so a row number is an index into Lines().
 */
#include "graphic/window/FleetTableModel.h"

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <limits>

namespace skz::graphic {

namespace {

using analysis::fleet::FleetLine;

constexpr double SECONDS_PER_HOUR = 3600.0;
constexpr double HUNDREDTHS = 100.0;
// A station never read sorts after every one that was.
constexpr qint64 NEVER_READ = std::numeric_limits<qint64>::max();
// A figure the line does not have sorts before every one it could have.
constexpr double NO_FIGURE = -1.0;

const QColor EXCEPTION_BACKGROUND(255, 222, 222);

QString OneDecimal(double value) {
    return QLocale().toString(value, 'f', 1);
}

// An empty value becomes a dash, which keeps "no figure" apart from a real 0.0.
QString PercentText(const std::optional<double>& percent) {
    return percent ? OneDecimal(*percent) : QStringLiteral("—");
}

// Seconds become hours with one decimal: 5400 seconds are shown as 1.5, with the locale's decimal
// separator.
QString HoursText(std::int64_t seconds) {
    return OneDecimal(static_cast<double>(seconds) / SECONDS_PER_HOUR);
}

// The rule's meaning, for the row's tooltip.
QString RuleMeaning(const std::string& rule) {
    using namespace analysis::fleet;
    if (rule == RULE_NO_RECORD) {
        return QStringLiteral("нет записей за период");
    }
    if (rule == RULE_OUT_OF_BAND_DAYS) {
        return QStringLiteral("есть дни вне защиты дольше суточного предела");
    }
    if (rule == RULE_QUARTER_OUTAGES) {
        return QStringLiteral("в квартале больше отключений, чем допускает профиль");
    }
    if (rule == RULE_QUARTER_DOWNTIME) {
        return QStringLiteral("отключение дольше, чем допускает профиль");
    }
    if (rule == RULE_OVERDUE) {
        return QStringLiteral("станцию не читали дольше положенного");
    }
    // A rule not listed above gets an empty meaning; RulesTip still shows its name, followed by
    // the dash.
    return {};
}

QString RulesTip(const FleetLine& line) {
    QStringList tips;
    for (const auto& rule : line.broken) {
        tips << QStringLiteral("%1 — %2").arg(QString::fromStdString(rule), RuleMeaning(rule));
    }
    return tips.join(QLatin1Char('\n'));
}

// Names the text columns, so a column added to the enum counts as numeric and is aligned right
// unless it is listed here.
bool Numeric(int column) {
    return column != FleetTableModel::STATION && column != FleetTableModel::PHONE &&
           column != FleetTableModel::PROFILE && column != FleetTableModel::RULES;
}

} // namespace

FleetTableModel::FleetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void FleetTableModel::SetLines(std::vector<FleetLine> lines) {
    // The reset brackets the swap because views and proxies hold indexes into the old rows;
    // without it they could ask for rows that are gone.
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

int FleetTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gets 0, as Qt expects of a flat model. The same
    // holds for the column count.
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int FleetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant FleetTableModel::data(const QModelIndex& index, int role) const {
    // The row is checked here because it indexes the vector below. An unknown column needs no
    // check, since Text and SortValue end in an empty value for it.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const FleetLine& line = lines_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return Text(line, index.column());
    case SORT_ROLE:
        return SortValue(line, index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (Numeric(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::BackgroundRole:
        // An empty QVariant leaves the row with the view's usual background.
        return line.InException() ? QVariant(EXCEPTION_BACKGROUND) : QVariant();
    case Qt::ToolTipRole:
        return line.InException() ? QVariant(RulesTip(line)) : QVariant();
    default:
        return {};
    }
}

QVariant FleetTableModel::Text(const FleetLine& line, int column) const {
    // Without records the counts and sums would read as zeros, as if the station had had no
    // outages, so those columns show a dash. The two percentages carry their own empty state, and
    // the reading and call columns do not depend on records at all.
    const bool figures = !line.noRecords;
    switch (column) {
    case STATION:
        return QString::fromStdString(line.name);
    case PHONE:
        return QString::fromStdString(line.phone);
    case PROFILE:
        return QString::fromStdString(line.profile);
    case COVERAGE:
        return PercentText(line.CoveragePercent());
    case IN_BAND:
        return PercentText(line.InBandPercent());
    case OUT_OF_BAND_DAYS:
        return figures ? QString::number(line.outOfBandDays) : QStringLiteral("—");
    case OUTAGES:
        return figures ? QString::number(line.outages.size()) : QStringLiteral("—");
    case DOWNTIME:
        return figures ? HoursText(line.outageTime) : QStringLiteral("—");
    case BATTERY:
        return figures ? HoursText(line.batteryTime) : QStringLiteral("—");
    case ENERGY:
        // Energy is held in hundredths, so 12345 is shown as 123.45, grouped as the locale does.
        return figures ? QLocale().toString(static_cast<double>(line.energy) / HUNDREDTHS, 'f', 2)
                       : QStringLiteral("—");
    case LAST_READ:
        // The stored time counts seconds from the epoch, so it goes through local time before the
        // date is taken; near midnight the UTC date could be a different day.
        return line.lastRead
                   ? QLocale().toString(
                         QDateTime::fromSecsSinceEpoch(*line.lastRead).toLocalTime().date(),
                         QLocale::ShortFormat)
                   : QStringLiteral("никогда");
    case DAYS_SINCE_READ:
        return line.daysSinceRead ? QString::number(*line.daysSinceRead) : QStringLiteral("—");
    case CALLS:
        return line.calls
                   ? QStringLiteral("%1 из %2").arg(line.calls->answered).arg(line.calls->calls)
                   : QStringLiteral("—");
    case RULES: {
        QStringList rules;
        for (const auto& rule : line.broken) {
            rules << QString::fromStdString(rule);
        }
        return rules.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

// Returns numbers where Text returns formatted strings, because as strings "10" would sort before
// "9". Within a column each row gives the same type, which keeps the comparisons consistent. The
// units stay raw, seconds and hundredths, since scaling would not change the order.
QVariant FleetTableModel::SortValue(const FleetLine& line, int column) const {
    const bool figures = !line.noRecords;
    const auto figure = [figures](auto value) {
        return figures ? static_cast<double>(value) : NO_FIGURE;
    };
    switch (column) {
    case COVERAGE:
        return line.CoveragePercent().value_or(NO_FIGURE);
    case IN_BAND:
        return line.InBandPercent().value_or(NO_FIGURE);
    case OUT_OF_BAND_DAYS:
        return figure(line.outOfBandDays);
    case OUTAGES:
        return figure(line.outages.size());
    case DOWNTIME:
        return figure(line.outageTime);
    case BATTERY:
        return figure(line.batteryTime);
    case ENERGY:
        return figure(line.energy);
    case LAST_READ:
        // A station never read counts as read longest ago, so it comes first in ascending order
        // here and last in the column of days since reading.
        return static_cast<qint64>(line.lastRead.value_or(std::numeric_limits<qint64>::min()));
    case DAYS_SINCE_READ:
        return static_cast<qint64>(line.daysSinceRead.value_or(NEVER_READ));
    case CALLS:
        // Sorts by answered calls, not by the share answered: "3 из 10" comes after "2 из 2". A
        // line without call data gets -1, below a station with no answered call.
        return line.calls ? static_cast<qint64>(line.calls->answered) : qint64{-1};
    case RULES:
        return static_cast<qint64>(line.broken.size());
    // Station, phone and profile sort by the text they show.
    default:
        return Text(line, column);
    }
}

QVariant FleetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Two lines at most, so that the columns stay as narrow as their figures.
    static const QStringList HEADERS = {QStringLiteral("Станция"),
                                        QStringLiteral("Телефон"),
                                        QStringLiteral("Профиль"),
                                        QStringLiteral("Покрытие,\n%"),
                                        QStringLiteral("В полосе,\n%"),
                                        QStringLiteral("Дней вне\nполосы"),
                                        QStringLiteral("Отклю-\nчений"),
                                        QStringLiteral("Простой,\nч"),
                                        QStringLiteral("От батареи,\nч"),
                                        QStringLiteral("Энергия,\nкВт·ч"),
                                        QStringLiteral("Последнее\nчтение"),
                                        QStringLiteral("Дней с\nчтения"),
                                        QStringLiteral("Звонки"),
                                        QStringLiteral("Нарушенные правила")};
    // The section indexes the list directly, so the headers must stand in the order of the Column
    // enum, one for each column.
    return section >= 0 && section < HEADERS.size() ? QVariant(HEADERS[section]) : QVariant();
}

} // namespace skz::graphic
