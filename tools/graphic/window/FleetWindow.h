#pragma once

// "Парк станций": the fleet's record from the station history over a span, judged against a
// profile, one row per station worst first; a double click on a row shows that station's
// plot over the span as "Открыть станцию…" does.

#include "graphic/window/FleetTableModel.h"
#include "graphic/window/TStationChooser.h"
#include "station/fleet/FleetDocuments.h"
#include "store/DatabaseLocation.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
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

    // The record shown as a PDF file, or as a folder of HTML pages; false, with the reason
    // in the window, when it could not be written or nothing is shown.
    bool WritePdfReport(const QString& path);
    bool WriteHtmlFolder(const QString& folder);

signals:
    // A row double-clicked: its station over the span computed.
    void StationChosen(const skz::graphic::StationChoice& choice);

private:
    void OpenRow(const QModelIndex& index);
    void FitColumns();
    // The fleet's PDF report and its HTML folder from the record shown, where the user
    // chooses.
    void MakePdfReport();
    void MakeHtmlFolder();
    // Writes one document of the record shown with `write`, saying the outcome below the
    // table.
    bool WriteDocument(
        const QString& where,
        const std::function<FleetDocumentWrite(store::Database&, const FleetRequest&)>& write);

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
    // The request of the record shown, for its documents.
    std::optional<FleetRequest> shownRequest_;
};

} // namespace skz::graphic
