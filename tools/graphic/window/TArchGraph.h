#pragma once

// The graph viewer's window: the archive file's records plotted against their time in four
// panels that share the time span (output, protective potential, supply, energy counter),
// the station's state as coloured bands behind them, a read-out of the record under the
// mouse, and the file followed as the main program rewrites it.

#include "analysis/Band.h"
#include "graphic/ArchiveFile.h"
#include "graphic/FileFollower.h"
#include "graphic/StateBands.h"
#include "graphic/TimeView.h"
#include "report/ReportInput.h"
#include "store/DatabaseLocation.h"

#include <QMainWindow>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QLabel;

namespace Ui {
class TArchGraph;
}

namespace skz::graphic {

class FleetWindow;
class TTrendPanel;

class TArchGraph : public QMainWindow {
    Q_OBJECT

public:
    // `readDay`: the day the user states `path` was read (OpenFile).
    explicit TArchGraph(const QString& path,
                        std::optional<std::chrono::year_month_day> readDay = std::nullopt,
                        QWidget* parent = nullptr);
    ~TArchGraph() override;

    // Shows `path` and follows it from now on; the whole archive is shown. The records' years
    // are counted back from `readDay`, the day the user states the file was read, else from
    // the day the file was last written.
    void OpenFile(const QString& path,
                  std::optional<std::chrono::year_month_day> readDay = std::nullopt);
    // The station history "Открыть станцию…" lists.
    void SetDatabase(const store::LocationChoice& where) { database_ = where; }
    // Shows the station's records from the history, from the start of day `from` to the end
    // of day `to` (all when not given); no file is followed then. False, with the reason in
    // the status line, when the history cannot be read.
    bool OpenStation(const QString& station,
                     std::optional<std::chrono::local_days> from = std::nullopt,
                     std::optional<std::chrono::local_days> to = std::nullopt);
    // "Парк станций…": the fleet window over the same history, made on first use and shown;
    // a station double-clicked there is opened here as OpenStation does.
    FleetWindow* ShowFleet();
    // The panels as they are shown, into a PNG file; false with the system's reason in
    // `error` when it cannot be written, as for the CSV file and the report.
    bool SaveImage(const QString& path, QString& error);
    // Every record into a CSV file.
    bool ExportCsv(const QString& path, QString& error) const;
    // The station report of the span in view against `band` into a PDF file; the band is
    // drawn on the potential panel from now on.
    // The span the report covers: the span in view, where the view reaches an end of what is
    // shown, the station's days opened (or the records' own end).
    analysis::AnalysisRequest ReportRequest(const analysis::Band& band) const;
    // The report's records: the file's, or the station's history over the request's span;
    // else why not.
    std::variant<report::ReportInput, QString>
    ReportInputShown(const analysis::AnalysisRequest& request) const;
    bool WriteReport(const QString& path, const analysis::Band& band, QString& error);

    const ArchiveSeries& Archive() const { return loaded_.series; }
    const TimeView& View() const { return view_; }
    const std::vector<TTrendPanel*>& Panels() const { return panels_; }
    QString StatusLine() const;

    // The time span as the keys and the mouse change it.
    void Zoom(double factor, double anchor);
    void PanBy(double delta);
    void Show(double from, double to);

private:
    void MakePanels();
    void ConnectActions();
    void Reload();
    // Shows what loaded_ holds under `title`, with `status` in the status line.
    void ShowLoaded(const QString& title, const QString& status);
    void ChooseStation();
    void ApplyView();
    void ShowReadout(double x);
    void ClearReadout();
    void ChooseFile();
    void ChooseImage();
    void ChooseCsv();
    void ChooseReport();
    // Asks where to save, saves with `save`, and says so with its reason when it fails; the
    // path saved to, or none.
    QString SaveAs(const QString& caption, const QString& suffix, const QString& filter,
                   const std::function<bool(const QString&, QString&)>& save);
    void ShowBand();
    void ShowHelp();

    std::unique_ptr<Ui::TArchGraph> ui_;
    QLabel* status_;
    std::vector<TTrendPanel*> panels_;
    QString path_;
    std::optional<std::chrono::year_month_day> readDay_; // the day stated for path_
    QString station_;                                    // shown instead of a file when not empty
    // The station's days shown; none for an open end.
    std::optional<std::chrono::local_days> stationFrom_;
    std::optional<std::chrono::local_days> stationTo_;
    store::LocationChoice database_;
    LoadedArchive loaded_;
    std::vector<StateBand> bands_;
    TimeView view_;
    FileFollower follower_;
    std::optional<analysis::Band> band_; // the last report's, drawn on the potential
    QPointer<FleetWindow> fleet_;
};

} // namespace skz::graphic
