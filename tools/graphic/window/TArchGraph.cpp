/*
 * Loads a series of records, either from an archive file or from a station's stored history, and
 * draws it in a stack of panels that share one time span. Both sources end in ShowLoaded, which
 * rebuilds the state bands, sets the extent of view_ and redraws. Keys, menu and mouse change
 * view_ first and then call ApplyView, which brings the panels in line with view_ and loaded_.
 * station_ tells the sources apart: while it is empty, the file in path_ is shown. The read-out
 * and the CSV export use loaded_, but a report reads its records again from the source.
 */
#include "graphic/window/TArchGraph.h"

#include "graphic/CsvExport.h"
#include "graphic/Decimation.h"
#include "graphic/TimeTicks.h"
#include "graphic/ViewTexts.h"
#include "graphic/window/FleetWindow.h"
#include "graphic/window/TReportDialog.h"
#include "graphic/window/TStationChooser.h"
#include "graphic/window/TTrendPanel.h"
#include "proto/text/CalendarDay.h"
#include "report/ArchiveFileInput.h"
#include "report/ReportPdf.h"
#include "report/ReportText.h"
#include "station/report/StationReportInput.h"
#include "store/DatabaseAt.h"
#include "store/Today.h"
#include "ui_TArchGraph.h"
#include "windowtext/StoreErrorText.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QMessageBox>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace skz::graphic {

namespace {

// Arrow keys move the view by this share of its span; + and - zoom by this factor.
constexpr double KEY_PAN = 0.1;
// Zooming in passes 0.5 and zooming out its inverse, 1 / 0.5 = 2, both about the middle of the
// view, so the two steps are opposites.
constexpr double KEY_ZOOM = 0.5;
// Point markers are drawn when the shown records are at least this many pixels apart.
constexpr int MARKER_SPACING = 8;
// Pixels a time label takes.
constexpr int TICK_LABEL_WIDTH = 80;

// The read-out colours its quantity names with this too, so a figure can be matched to its line.
// Energy leaves the switch and takes the grey below, which also gives the function a result for a
// value outside the enum.
QColor LineColour(Quantity quantity) {
    switch (quantity) {
    case Quantity::OutputVoltage:
        return {31, 95, 191};
    case Quantity::OutputCurrent:
        return {224, 123, 0};
    case Quantity::Potential:
        return {123, 63, 160};
    case Quantity::Battery:
        return {176, 48, 96};
    case Quantity::Mains:
        return {14, 138, 138};
    case Quantity::Energy:
        break;
    }
    return {70, 70, 70};
}

// The result is HTML, so it needs a label that shows rich text. The box is made of non-breaking
// spaces because plain ones would collapse. Both values go in with one arg call, so a percent sign
// inside the text is not taken for a placeholder.
QString Swatch(const QColor& colour, const QString& text) {
    return QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span>"
                          "&nbsp;%2")
        .arg(colour.name(), text.toHtmlEscaped());
}

} // namespace

// The order matters: setupUi creates the widgets the rest refers to, and OpenFile comes last
// because it ends in ShowLoaded, which needs panels_ to be filled.
TArchGraph::TArchGraph(const QString& path, std::optional<std::chrono::year_month_day> readDay,
                       QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::TArchGraph>()), status_(new QLabel) {
    ui_->setupUi(this);
    status_->setObjectName(QStringLiteral("StatusText"));
    ui_->statusbar->addWidget(status_, 1);
    // The key to the state bands, at the right end of the menu bar.
    auto* bandLegend = new QLabel(
        Swatch(BandColour(ArchState::On), StateName(ArchState::On)) + "&nbsp;&nbsp;" +
        Swatch(BandColour(ArchState::Alarm), StateName(ArchState::Alarm)) + "&nbsp;&nbsp;" +
        Swatch(BandColour(ArchState::Off), StateName(ArchState::Off)) + "&nbsp;&nbsp;");
    bandLegend->setObjectName(QStringLiteral("BandLegend"));
    ui_->menubar->setCornerWidget(bandLegend);
    MakePanels();
    ConnectActions();
    connect(&follower_, &FileFollower::Changed, this, &TArchGraph::Reload);
    OpenFile(path, readDay);
}

// Defined here because unique_ptr needs the complete Ui::TArchGraph to delete it, and the header
// only declares that type.
TArchGraph::~TArchGraph() = default;

// Each inner list of the layout becomes one panel, top to bottom, and a panel with two lines has
// one scale on each side. Gestures on any panel go to the window, not to the panel itself, which
// keeps the time span common to them.
void TArchGraph::MakePanels() {
    const auto line = [](Quantity quantity, Qt::Alignment side) {
        return TTrendPanel::Line{quantity, LineColour(quantity), side};
    };
    const std::vector<std::vector<TTrendPanel::Line>> layout = {
        {line(Quantity::OutputVoltage, Qt::AlignLeft),
         line(Quantity::OutputCurrent, Qt::AlignRight)},
        {line(Quantity::Potential, Qt::AlignLeft)},
        {line(Quantity::Mains, Qt::AlignLeft), line(Quantity::Battery, Qt::AlignRight)},
        {line(Quantity::Energy, Qt::AlignLeft)},
    };
    // Read with the same index as layout, so a row added there needs an entry here.
    const std::vector<int> heights = {3, 3, 3, 2};
    for (std::size_t index = 0; index < layout.size(); ++index) {
        // The second argument is true for the bottom panel alone: with four rows, at index 3.
        auto* panel = new TTrendPanel(layout[index], index + 1 == layout.size());
        panel->setObjectName(QStringLiteral("Panel%1").arg(index));
        ui_->Panels->addWidget(panel);
        ui_->Panels->setStretchFactor(static_cast<int>(index), heights[index]);
        connect(panel, &TTrendPanel::Hovered, this, &TArchGraph::ShowReadout);
        connect(panel, &TTrendPanel::HoverLeft, this, &TArchGraph::ClearReadout);
        connect(panel, &TTrendPanel::Dragged, this, &TArchGraph::PanBy);
        connect(panel, &TTrendPanel::Zoomed, this, &TArchGraph::Zoom);
        connect(panel, &TTrendPanel::Selected, this, &TArchGraph::Show);
        connect(panel, &TTrendPanel::ShowAllRequested, this, [this] {
            view_.ShowAll();
            ApplyView();
        });
        // The thinning of points, the number of time labels and the markers depend on the plot's
        // width in pixels, so a new width needs a full redraw.
        connect(panel, &TTrendPanel::ColumnsChanged, this, &TArchGraph::ApplyView);
        panels_.push_back(panel);
    }
}

void TArchGraph::ConnectActions() {
    // The equals key shares a key with plus on many keyboards, so zooming in works without Shift.
    // setShortcuts replaces the whole list, and its first entry is the one a menu shows.
    ui_->actionZoomIn->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
    ui_->actionShowAll->setShortcuts({QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_0)});
    // A function, not a value, so the middle is worked out when the action fires and not when it
    // is connected.
    const auto centre = [this] { return (view_.From() + view_.To()) / 2; };
    connect(ui_->actionOpen, &QAction::triggered, this, &TArchGraph::ChooseFile);
    connect(ui_->actionOpenStation, &QAction::triggered, this, &TArchGraph::ChooseStation);
    connect(ui_->actionFleet, &QAction::triggered, this, [this] {
        // Has to be read before ShowFleet, which fills fleet_.
        const bool first = fleet_.isNull();
        FleetWindow* fleet = ShowFleet();
        // The last full year at once on first opening; later the window keeps what it shows.
        if (first) {
            // A zero timer runs Compute from the event loop, after this handler has returned with
            // the window shown. With the fleet window as its context, the call is dropped if that
            // window is destroyed first.
            QTimer::singleShot(0, fleet, &FleetWindow::Compute);
        }
    });
    connect(ui_->actionSaveImage, &QAction::triggered, this, &TArchGraph::ChooseImage);
    connect(ui_->actionExportCsv, &QAction::triggered, this, &TArchGraph::ChooseCsv);
    connect(ui_->actionReport, &QAction::triggered, this, &TArchGraph::ChooseReport);
    connect(ui_->actionQuit, &QAction::triggered, this, &QWidget::close);
    connect(ui_->actionShowAll, &QAction::triggered, this, [this] {
        view_.ShowAll();
        ApplyView();
    });
    connect(ui_->actionZoomIn, &QAction::triggered, this,
            [this, centre] { Zoom(KEY_ZOOM, centre()); });
    connect(ui_->actionZoomOut, &QAction::triggered, this,
            [this, centre] { Zoom(1 / KEY_ZOOM, centre()); });
    connect(ui_->actionPanLeft, &QAction::triggered, this,
            [this] { PanBy(-KEY_PAN * view_.Span()); });
    connect(ui_->actionPanRight, &QAction::triggered, this,
            [this] { PanBy(KEY_PAN * view_.Span()); });
    connect(ui_->actionPageLeft, &QAction::triggered, this, [this] { PanBy(-view_.Span()); });
    connect(ui_->actionPageRight, &QAction::triggered, this, [this] { PanBy(view_.Span()); });
    connect(ui_->actionShowEnd, &QAction::triggered, this, [this] {
        view_.ShowEnd();
        ApplyView();
    });
    // ApplyView takes no argument, so the new state is dropped here and read back from the
    // action's check mark.
    connect(ui_->actionBands, &QAction::toggled, this, &TArchGraph::ApplyView);
    connect(ui_->actionHelp, &QAction::triggered, this, &TArchGraph::ShowHelp);
}

// station_ must be cleared before Reload, which does nothing while a station is set. The fresh
// TimeView keeps the last source's zoom from carrying over, and a call without `readDay` drops the
// day stated for the previous file.
void TArchGraph::OpenFile(const QString& path, std::optional<std::chrono::year_month_day> readDay) {
    path_ = path;
    readDay_ = readDay;
    station_.clear();
    view_ = TimeView{};
    follower_.Follow(path);
    Reload();
}

// Runs on opening and again at each change the follower reports. Unlike OpenFile it leaves view_
// in place, so a rewritten file does not by itself start from a fresh view.
void TArchGraph::Reload() {
    // A change report for the file must not replace a station's records.
    if (!station_.isEmpty()) {
        return;
    }
    loaded_ = LoadArchiveFile(path_, readDay_);
    const QString fileName = QFileInfo(path_).fileName();
    ShowLoaded(fileName, StatusText(loaded_, fileName));
}

bool TArchGraph::OpenStation(const QString& station, std::optional<std::chrono::local_days> from,
                             std::optional<std::chrono::local_days> to) {
    // Set before the read, so after a failure the window still stands on this station: Reload
    // stays off and a report asks for the station. path_ is kept, and the file dialogs go on using
    // its folder.
    station_ = station;
    stationFrom_ = from;
    stationTo_ = to;
    follower_.Stop();
    view_ = TimeView{};
    loaded_ = LoadedArchive{FileState::Read, {}, {}};
    const store::StationRecords stored = store::ReadStationRecordsAt(database_, station, from, to);
    loaded_.series = MakeStationSeries(stored.records);
    if (stored.error.Failed()) {
        ShowLoaded(QStringLiteral("станция %1").arg(station),
                   QStringLiteral("Историю станции %1 не удалось прочитать: %2 — график "
                                  "пуст.")
                       .arg(station, windowtext::StoreErrorText(stored.error)));
        return false;
    }
    // The read succeeded but the history does not know the station. A known station without
    // records is a different case: it gets an empty graph and the result is true.
    if (!stored.stationKnown) {
        ShowLoaded(QStringLiteral("станция %1").arg(station),
                   windowtext::StoreErrorText(store::UnknownStationError(station)));
        return false;
    }
    const QString named =
        stored.name.isEmpty() ? station : QStringLiteral("%1 (%2)").arg(stored.name, station);
    ShowLoaded(QStringLiteral("станция %1").arg(named),
               loaded_.series.Empty()
                   ? QStringLiteral("В истории нет записей станции %1 — график пуст.").arg(named)
                   : QStringLiteral("Станция %1 из базы истории, записей: %2.")
                         .arg(named, QString::number(loaded_.series.records.size())));
    return true;
}

// Expects loaded_ to be filled already. ApplyView comes last because it needs the new bands and
// the new extent.
void TArchGraph::ShowLoaded(const QString& title, const QString& status) {
    const ArchiveSeries& series = loaded_.series;
    bands_ = StateBandsOf(series.x, series.states);
    // An empty series has no first or last record to take, so the axis gets one day from today's
    // midnight: 24 × 3600 × 1000 = 86,400,000 milliseconds.
    if (series.Empty()) {
        const double today = PlotX(std::chrono::local_days{store::Today()});
        view_.SetExtent(today, today + 86'400'000.0);
    } else {
        // Takes the first and last record as the ends of time, so series.x has to be in ascending
        // order.
        view_.SetExtent(series.x.front(), series.x.back());
    }
    setWindowTitle(QStringLiteral("График архива измерений — %1").arg(title));
    status_->setText(status);
    // An empty text takes away the message left by an earlier empty series.
    panels_.front()->SetPlaceholder(series.Empty() ? status : QString());
    // The cursor may stand on a record of the previous series, so it is removed before the redraw.
    ClearReadout();
    ApplyView();
}

// Bands, ticks and caption are worked out once and given to each panel, so they line up down the
// stack. The first panel's width stands for all of them.
void TArchGraph::ApplyView() {
    const ArchiveSeries& series = loaded_.series;
    const double from = view_.From();
    const double to = view_.To();
    const int columns = panels_.front()->PlotColumns();
    const BandsOnScreen bands = BandsToDraw(bands_, from, to, columns);
    // Whole-number division gives the room for labels: 800 columns allow 10, and fewer than 80
    // allow 0.
    const std::vector<TimeTick> ticks = TimeTicksFor(from, to, columns / TICK_LABEL_WIDTH);
    const QString caption = SpanCaption(from, to);
    for (TTrendPanel* panel : panels_) {
        // Emptied first, so the chart places the lines' points once, for the new span.
        for (const TTrendPanel::Line& line : panel->Lines()) {
            panel->Series(line.quantity)->clear();
        }
        panel->SetSpan(from, to);
        for (const TTrendPanel::Line& line : panel->Lines()) {
            const QList<QPointF> points =
                PointsToDraw(series.x, series.Values(line.quantity), from, to, columns);
            QLineSeries* drawn = panel->Series(line.quantity);
            drawn->replace(points);
            // With 800 columns, 99 points get markers (99 × 8 = 792), but 100 do not, since 800 is
            // not less than 800.
            drawn->setPointsVisible(points.size() * MARKER_SPACING < columns);
            // Dense means more points than pixel columns, counted after PointsToDraw has thinned
            // them.
            panel->SetDense(line.quantity, points.size() > columns);
        }
        // Comes after the loop, when the panel's lines all hold the points of the new span.
        panel->FitValues();
        panel->SetBands(bands, ui_->actionBands->isChecked());
        panel->SetTicks(ticks, caption);
    }
}

// `anchor` is a time on the plot's x axis, not a pixel. Zoom, PanBy and Show all change view_ and
// then redraw; a change to view_ without ApplyView would not reach the panels.
void TArchGraph::Zoom(double factor, double anchor) {
    view_.ZoomAt(factor, anchor);
    ApplyView();
}

// `delta` is in x units and negative towards earlier times: an arrow key passes a tenth of the
// span, a page key the whole span.
void TArchGraph::PanBy(double delta) {
    view_.PanBy(delta);
    ApplyView();
}

void TArchGraph::Show(double from, double to) {
    view_.Show(from, to);
    ApplyView();
}

// Shows a real record, the one nearest to `x`, and not a value interpolated between two.
void TArchGraph::ShowReadout(double x) {
    const ArchiveSeries& series = loaded_.series;
    if (series.Empty()) {
        return;
    }
    const std::size_t index = NearestRecord(series.x, x);
    const ArchiveLine& record = series.records[index];
    QString text = QStringLiteral("<b>%1</b>&nbsp;&nbsp;%2")
                       .arg(DateTimeText(series.times[index]).toHtmlEscaped(),
                            Swatch(BandColour(record.state), StateName(record.state)));
    // Indexed by IndexOf and filled for all quantities, because the same array goes to each panel
    // whatever lines it draws.
    std::array<double, QUANTITY_COUNT> values{};
    for (const Quantity quantity : QUANTITIES) {
        values[IndexOf(quantity)] = series.Values(quantity)[index];
        text += QStringLiteral("&nbsp; <span style=\"color:%1\">%2</span>&nbsp;<b>%3</b>&nbsp;%4")
                    .arg(LineColour(quantity).name(), QuantityShortName(quantity).toHtmlEscaped(),
                         MeasuredText(HundredthsOf(record, quantity)),
                         QuantityUnit(quantity).toHtmlEscaped());
    }
    ui_->Readout->setText(text);
    for (TTrendPanel* panel : panels_) {
        // The cursor stands at the record's own time, not at the mouse, so it marks the point
        // whose figures are shown, on all panels at once.
        panel->SetCursor(series.x[index], values);
    }
}

void TArchGraph::ClearReadout() {
    ui_->Readout->setText(
        loaded_.series.Empty()
            ? QStringLiteral("Нет записей для графика.")
            : QStringLiteral("Наведите указатель на график, чтобы увидеть значения записи."));
    for (TTrendPanel* panel : panels_) {
        panel->SetCursor(std::nullopt, {});
    }
}

QString TArchGraph::StatusLine() const {
    return status_->text();
}

bool TArchGraph::SaveImage(const QString& path, QString& error) {
    // The format is named outright, so a PNG is written whatever suffix the path has. The picture
    // is the panels as they stand on screen, at their present size.
    QImageWriter writer(path, "PNG");
    if (!writer.write(ui_->Panels->grab().toImage())) {
        error = writer.errorString();
        return false;
    }
    return true;
}

// Writes the whole series, not just the span in view. QSaveFile collects the data in a temporary
// file, and commit puts it in place of the target, so a failed write leaves an existing file as it
// was.
bool TArchGraph::ExportCsv(const QString& path, QString& error) const {
    QSaveFile file(path);
    const std::string csv = ArchiveCsv(loaded_.series);
    // The order is needed: writing takes an open file, and commit may run only after every byte
    // was taken. write returns -1 on failure, hence the comparison in signed numbers.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(csv.data(), static_cast<qint64>(csv.size())) !=
            static_cast<qint64>(csv.size()) ||
        !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

// Reads the source again instead of using loaded_. For a file the request is not used here;
// WriteReport hands it to MakeReportDocument together with the records. For a station it goes
// along with the read.
std::variant<report::ReportInput, QString>
TArchGraph::ReportInputShown(const analysis::AnalysisRequest& request) const {
    if (station_.isEmpty()) {
        auto input = report::ReadArchiveFileInput(path_, readDay_);
        if (const auto* failure = std::get_if<report::ArchiveFileError>(&input)) {
            return report::ArchiveFileErrorText(*failure);
        }
        return std::move(std::get<report::ReportInput>(input));
    }
    const auto opened = store::OpenDatabaseAt(database_);
    if (!opened.db) {
        return windowtext::OpenErrorText(opened.error);
    }
    StationReportInput read = ReadStationReportInput(*opened.db, station_, request);
    if (read.error.Failed()) {
        return windowtext::StoreErrorText(read.error);
    }
    // The input is taken out only after the error check above, since a failed read need not have
    // one.
    return std::move(*read.input);
}

// A limit comes from the view only where the view cuts into the records. With records from 100 to
// 200 and a view from 120 to 200, `from` is the view's 120, while `to` falls back to the station's
// last day opened, or stays unset.
analysis::AnalysisRequest TArchGraph::ReportRequest(const analysis::Band& band) const {
    using namespace std::chrono;
    const ArchiveSeries& series = loaded_.series;
    analysis::AnalysisRequest request;
    request.band = band;
    // The test for an empty series comes first: front() needs a record, and the view then spans
    // only the stand-by day set in ShowLoaded.
    if (!series.Empty() && view_.From() > series.x.front()) {
        request.from = analysis::TimeOf(TimeOfPlotX(view_.From()));
    } else if (!station_.isEmpty() && stationFrom_) {
        request.from = analysis::TimeOf(local_seconds{*stationFrom_});
    }
    if (!series.Empty() && view_.To() < series.x.back()) {
        request.to = analysis::TimeOf(TimeOfPlotX(view_.To()));
    } else if (!station_.isEmpty() && stationTo_) {
        // stationTo_ is a day shown in full, so the limit has to lie at its end and not at its
        // midnight start.
        request.to = analysis::TimeOf(EndAfterLastDay(*stationTo_));
    }
    return request;
}

// One request serves both the reading and the document, so they cover the same span. The band is
// kept and drawn once the records are read, before the PDF is written, so it stays on the panel
// even when that write fails.
bool TArchGraph::WriteReport(const QString& path, const analysis::Band& band, QString& error) {
    const analysis::AnalysisRequest request = ReportRequest(band);
    const auto input = ReportInputShown(request);
    if (const auto* failure = std::get_if<QString>(&input)) {
        error = *failure;
        return false;
    }
    const report::ReportDocument document = report::MakeReportDocument(
        std::get<report::ReportInput>(input), request, report::WallClockNow());
    band_ = band;
    ShowBand();
    return report::WriteReportPdfFile(document, path, error);
}

// Band limits are whole hundredths while the panel takes plain values: -85 becomes -0.85. Without
// the cast, whole-number division would give 0.
void TArchGraph::ShowBand() {
    const std::optional<std::pair<double, double>> band =
        band_ ? std::optional(std::pair(static_cast<double>(band_->lo) / 100,
                                        static_cast<double>(band_->hi) / 100))
              : std::nullopt;
    for (TTrendPanel* panel : panels_) {
        for (const TTrendPanel::Line& line : panel->Lines()) {
            if (line.quantity == Quantity::Potential) {
                panel->SetValueBand(band);
            }
        }
    }
}

void TArchGraph::ChooseReport() {
    const QString caption = QStringLiteral("Отчёт");
    if (loaded_.series.Empty()) {
        QMessageBox::information(this, caption, QStringLiteral("Нет записей для отчёта."));
        return;
    }
    // Offers the band of the last report in this window, or the default before the first one.
    TReportDialog dialog(SpanCaption(view_.From(), view_.To()),
                         band_.value_or(analysis::DefaultBand()), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const analysis::Band band = dialog.Band();
    // SaveAs calls the function before it returns, so capturing `band` by reference holds.
    const QString written =
        SaveAs(QStringLiteral("Сохранить отчёт"), QStringLiteral("pdf"),
               QStringLiteral("Документ PDF (*.pdf)"),
               [&](const QString& path, QString& error) { return WriteReport(path, band, error); });
    // An empty path means cancelled or failed, and SaveAs has already told the user of a failure.
    if (!written.isEmpty()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(written));
    }
}

void TArchGraph::ChooseFile() {
    // Starts in the folder of the last file, also while a station is shown, because path_ is kept
    // then.
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Открыть архив измерений"), QFileInfo(path_).absolutePath(),
        QStringLiteral("Архив измерений (*.txt);;Все файлы (*)"));
    if (!path.isEmpty()) {
        OpenFile(path);
    }
}

void TArchGraph::ChooseStation() {
    // The location is described only when database_ holds no error; otherwise a dash stands for
    // it. The listing below is tried either way, and its own error is the one reported.
    const QString source =
        !database_.error.Failed() ? database_.location.Describe() : QStringLiteral("—");
    const store::StationList list = store::ListStationsAt(database_);
    if (list.error.Failed()) {
        QMessageBox::warning(this, QStringLiteral("Открыть станцию"),
                             QStringLiteral("Базу истории не удалось открыть: %1")
                                 .arg(windowtext::StoreErrorText(list.error)));
        return;
    }
    TStationChooser chooser(list.stations, source, this);
    if (chooser.exec() != QDialog::Accepted) {
        return;
    }
    // The choice can be empty even after the dialog was accepted; nothing changes then.
    if (const auto choice = chooser.Choice()) {
        OpenStation(choice->station, choice->from, choice->to);
    }
}

// fleet_ is a QPointer, so it turns null when the window is destroyed and the next call makes a
// new one. The fleet window keeps its own copy of database_, so SetDatabase has to come before the
// first call.
FleetWindow* TArchGraph::ShowFleet() {
    if (fleet_.isNull()) {
        fleet_ = new FleetWindow(database_, this);
        connect(fleet_, &FleetWindow::StationChosen, this, [this](const StationChoice& choice) {
            OpenStation(choice.station, choice.from, choice.to);
            // The fleet window may cover this one, so this one is brought to the front to show the
            // station just opened.
            raise();
            activateWindow();
        });
    }
    fleet_->show();
    fleet_->raise();
    fleet_->activateWindow();
    return fleet_;
}

// The path SaveAs returns is not needed: a failure has already been reported there.
void TArchGraph::ChooseImage() {
    SaveAs(QStringLiteral("Сохранить изображение"), QStringLiteral("png"),
           QStringLiteral("Изображение PNG (*.png)"),
           [this](const QString& path, QString& error) { return SaveImage(path, error); });
}

void TArchGraph::ChooseCsv() {
    SaveAs(QStringLiteral("Экспорт данных"), QStringLiteral("csv"),
           QStringLiteral("Таблица CSV (*.csv)"),
           [this](const QString& path, QString& error) { return ExportCsv(path, error); });
}

QString TArchGraph::SaveAs(const QString& caption, const QString& suffix, const QString& filter,
                           const std::function<bool(const QString&, QString&)>& save) {
    // Offered beside the archive file, under its name; a station's under its number.
    const QFileInfo archive(path_);
    // completeBaseName drops the last suffix only: "arch.2.txt" is offered as "arch.2.pdf". A
    // station's file is offered in the archive's folder too.
    const QString base = station_.isEmpty() ? archive.completeBaseName() : station_;
    const QString path = QFileDialog::getSaveFileName(
        this, caption, archive.absoluteDir().filePath(base + "." + suffix), filter);
    if (path.isEmpty()) {
        return {};
    }
    // `error` lives only as long as this if. An empty one means there is no reason to add to the
    // message.
    if (QString error; !save(path, error)) {
        QMessageBox::warning(this, caption,
                             QStringLiteral("Не удалось записать файл «%1».").arg(path) +
                                 (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
        return {};
    }
    return path;
}

// The text is fixed, so a change to the shortcuts in ConnectActions or to the panels' mouse
// gestures has to be made here as well.
void TArchGraph::ShowHelp() {
    QMessageBox::information(
        this, QStringLiteral("Управление графиком"),
        QStringLiteral(
            "Колесо мыши — крупнее или мельче по времени у указателя.\n"
            "Левая кнопка, перетаскивание — сдвиг по времени.\n"
            "Правая кнопка (или Ctrl и левая), перетаскивание — выделить интервал и показать "
            "его.\n"
            "Двойной щелчок — весь архив.\n"
            "Щелчок по названию линии в легенде — скрыть или показать линию.\n\n"
            "← → — сдвиг, PgUp PgDn — на экран раньше или позже,\n"
            "+ − — крупнее или мельче, Home — весь архив, End — последние записи."));
}

} // namespace skz::graphic
