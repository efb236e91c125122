#pragma once

// "Парк станций": the fleet's record from the station history over a span, judged against a
// profile, one row per station worst first; a double click on a row shows that station's
// plot over the span as "Открыть станцию…" does.

#include "graphic/window/FleetTableModel.h"
#include "graphic/window/TStationChooser.h"
#include "store/DatabaseLocation.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace skz::graphic {

class FleetWindow : public QDialog {
    Q_OBJECT

public:
    explicit FleetWindow(const store::LocationChoice& where, QWidget* parent = nullptr);

    // The span's first and last day (both whole) and the profile of the next computation.
    void SetSpan(const QDate& first, const QDate& last);
    void SetProfile(const QString& name);
    // The moment the days since a read count to, seconds since 1970 UTC; the clock's when none.
    void SetNow(std::optional<std::int64_t> now) { now_ = now; }

    // Reads the record with a cancellable progress dialog and shows it; false, with the
    // reason in the window, when the history cannot be read or the user stopped it.
    bool Compute();

    QTableView* Table() const { return table_; }
    const QSortFilterProxyModel* Rows() const { return rows_; }
    QString Summary() const;

signals:
    // A row double-clicked: its station over the span computed.
    void StationChosen(const skz::graphic::StationChoice& choice);

private:
    void OpenRow(const QModelIndex& index);
    void FitColumns();
    // The fleet's PDF report and its HTML folder from the record shown; not made yet, so
    // their buttons stay disabled.
    void MakePdfReport();
    void MakeHtmlFolder();

    store::LocationChoice where_;
    std::optional<std::int64_t> now_;
    QDateEdit* first_;
    QDateEdit* last_;
    QComboBox* profile_;
    QPushButton* compute_;
    QTableView* table_;
    FleetTableModel* model_;
    QSortFilterProxyModel* rows_;
    QLabel* summary_;
    QPushButton* pdf_;
    QPushButton* html_;
    // The days of the record shown.
    std::optional<std::chrono::local_days> shownFirst_;
    std::optional<std::chrono::local_days> shownLast_;
};

} // namespace skz::graphic
