#pragma once

// The fleet's record as a table: one row per station in the record's order (worst first),
// the columns of skzctl fleet's table under Russian headers. Each cell gives its text for
// display and, under SORT_ROLE, a value that sorts as the column means (numbers as numbers).

#include "analysis/fleet/FleetLine.h"

#include <QAbstractTableModel>
#include <vector>

namespace skz::graphic {

class FleetTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        STATION,
        PHONE,
        PROFILE,
        COVERAGE,
        IN_BAND,
        OUT_OF_BAND_DAYS,
        OUTAGES,
        DOWNTIME,
        BATTERY,
        ENERGY,
        LAST_READ,
        DAYS_SINCE_READ,
        CALLS,
        RULES,
        COLUMN_COUNT
    };
    static constexpr int SORT_ROLE = Qt::UserRole;

    explicit FleetTableModel(QObject* parent = nullptr);

    void SetLines(std::vector<analysis::fleet::FleetLine> lines);
    const std::vector<analysis::fleet::FleetLine>& Lines() const { return lines_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant Text(const analysis::fleet::FleetLine& line, int column) const;
    QVariant SortValue(const analysis::fleet::FleetLine& line, int column) const;

    std::vector<analysis::fleet::FleetLine> lines_;
};

} // namespace skz::graphic
