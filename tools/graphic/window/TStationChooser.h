#pragma once

// "Открыть станцию…": the stations of the history database, each with its count of records
// and their span, and the days to show (the whole history unless narrowed).

#include "store/DatabaseQueries.h"

#include <QDialog>
#include <chrono>
#include <memory>
#include <optional>

namespace Ui {
class TStationChooser;
}

namespace skz::graphic {

struct StationChoice {
    QString station;
    std::optional<std::chrono::local_days> from;
    std::optional<std::chrono::local_days> to;
};

class TStationChooser : public QDialog {
    Q_OBJECT

public:
    TStationChooser(const std::vector<store::StationSummary>& stations, const QString& source,
                    QWidget* parent = nullptr);
    ~TStationChooser() override;

    // The station chosen and its days; none before a station is chosen.
    std::optional<StationChoice> Choice() const;

private:
    void ShowSpanOf(int row);

    std::unique_ptr<Ui::TStationChooser> ui_;
    std::vector<store::StationSummary> stations_;
};

} // namespace skz::graphic
