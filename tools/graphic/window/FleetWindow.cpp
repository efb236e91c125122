/*
 * Runs the dialog that computes the fleet's record for a period and a profile, shows it as a
 * sortable table and writes it out as a PDF or an HTML folder. Compute reads the history into the
 * model and, only on success, remembers the request and the two days it was made for. Opening a
 * row and writing a report use that remembered state, not the input fields, so they match the
 * table even after the fields were edited. The database is opened afresh for each computation and
 * each report, and outcomes are reported in the summary label.
 */
#include "graphic/window/FleetWindow.h"

#include "analysis/fleet/FleetProfile.h"
#include "proto/text/CalendarDay.h"
#include "station/fleet/FleetRecord.h"
#include "store/DatabaseAt.h"
#include "windowtext/StoreErrorText.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace skz::graphic {

namespace {

using namespace std::chrono;

// QDate and chrono both count months from 1, so the parts pass over unchanged. The result is a
// calendar day without a time zone.
local_days DayOf(const QDate& date) {
    return local_days{year{date.year()} / date.month() / date.day()};
}

// Shown after the progress dialog has been up this long, in milliseconds.
constexpr int PROGRESS_DELAY = 300;
// Pixels a row takes besides its line of text.
constexpr int ROW_PADDING = 6;
// The widest a column opens, in pixels; the rules' column takes the rest.
constexpr int WIDEST_COLUMN = 220;

// Qt makes a push button inside a dialog auto-default, so Enter in a date field could press one.
// The window's own buttons are made here to prevent that.
QPushButton* PlainButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // Enter starts nothing: no button is the default.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

// The widgets and both models get this window as parent, which deletes them with it. Nothing is
// read from the database here: the table stays empty until Compute succeeds.
FleetWindow::FleetWindow(const store::LocationChoice& where, QWidget* parent)
    : QDialog(parent), where_(where), first_(new QDateEdit(this)), last_(new QDateEdit(this)),
      profile_(new QComboBox(this)), compute_(PlainButton(QStringLiteral("Рассчитать"), this)),
      table_(new QTableView(this)), model_(new FleetTableModel(this)),
      rows_(new QSortFilterProxyModel(this)), summary_(new QLabel(this)),
      pdf_(PlainButton(QStringLiteral("Отчёт PDF…"), this)),
      html_(PlainButton(QStringLiteral("Папка HTML…"), this)) {
    setWindowTitle(QStringLiteral("Парк станций"));
    resize(1320, 600);

    // The last full calendar year by default.
    const int lastYear = QDate::currentDate().year() - 1;
    // Opened on any day of 2026, the window offers 1 January to 31 December 2025.
    first_->setDate(QDate(lastYear, 1, 1));
    last_->setDate(QDate(lastYear, 12, 31));
    for (QDateEdit* edit : {first_, last_}) {
        edit->setCalendarPopup(true);
    }
    for (const auto& profile : analysis::fleet::BuiltInProfiles()) {
        profile_->addItem(QString::fromStdString(profile.name));
        if (!profile.source.empty()) {
            // The item just added is the last one, hence count() - 1. A profile without a source
            // gets no tooltip.
            profile_->setItemData(profile_->count() - 1, QString::fromStdString(profile.source),
                                  Qt::ToolTipRole);
        }
    }
    // Comes after the list is filled, because SetProfile looks the name up among the items. The
    // length is passed along, so the name need not end in a zero byte.
    SetProfile(QString::fromUtf8(analysis::fleet::DEFAULT_PROFILE.data(),
                                 static_cast<qsizetype>(analysis::fleet::DEFAULT_PROFILE.size())));
    compute_->setToolTip(QStringLiteral("Прочитать историю всех станций за период"));

    auto* span = new QHBoxLayout;
    span->addWidget(new QLabel(QStringLiteral("с"), this));
    span->addWidget(first_);
    span->addWidget(new QLabel(QStringLiteral("по"), this));
    span->addWidget(last_);
    span->addSpacing(16);
    span->addWidget(new QLabel(QStringLiteral("Профиль:"), this));
    span->addWidget(profile_);
    span->addWidget(compute_);
    span->addStretch();

    // The view sees the proxy, not the model, so sorting reorders only the proxy's rows and the
    // model keeps the record's order. Row numbers from the view must be mapped back before they
    // index the lines.
    rows_->setSourceModel(model_);
    rows_->setSortRole(FleetTableModel::SORT_ROLE);
    table_->setModel(rows_);
    // Turning sorting on sorts at once by the header's current section, so the call that clears
    // the sort has to follow it.
    table_->setSortingEnabled(true);
    // The record's own order, worst first, until a header is clicked.
    table_->sortByColumn(-1, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + ROW_PADDING);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setToolTip(QStringLiteral("Двойной щелчок — график станции за период"));

    // Until a record is shown there is nothing to report.
    pdf_->setEnabled(false);
    pdf_->setToolTip(QStringLiteral("Отчёт по парку станций в файл PDF"));
    html_->setEnabled(false);
    html_->setToolTip(QStringLiteral("Отчёт по парку станций в папку страниц HTML"));
    auto* close = PlainButton(QStringLiteral("Закрыть"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(summary_, 1);
    buttons->addWidget(pdf_);
    buttons->addWidget(html_);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(span);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);

    summary_->setText(QStringLiteral("Выберите период и профиль и нажмите «Рассчитать»."));
    connect(compute_, &QPushButton::clicked, this, &FleetWindow::Compute);
    connect(table_, &QTableView::doubleClicked, this, &FleetWindow::OpenRow);
    connect(pdf_, &QPushButton::clicked, this, &FleetWindow::MakePdfReport);
    connect(html_, &QPushButton::clicked, this, &FleetWindow::MakeHtmlFolder);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Must come last: it measures the model's headers and the table, and reads the margins of the
    // layout set above.
    FitColumns();
}

// Changes only the input fields; a record already in the table keeps its own period until the next
// Compute.
void FleetWindow::SetSpan(const QDate& first, const QDate& last) {
    first_->setDate(first);
    last_->setDate(last);
}

void FleetWindow::SetProfile(const QString& name) {
    // An unknown name gives -1 and leaves the current choice as it was.
    if (const int at = profile_->findText(name); at >= 0) {
        profile_->setCurrentIndex(at);
    }
}

QString FleetWindow::Summary() const {
    return summary_->text();
}

// Returns true only when a new record is in the table. An empty period, a database that does not
// open, a cancelled reading or a store error each put their reason in the summary and return
// false, leaving the table, the remembered request and the report buttons as they were.
bool FleetWindow::Compute() {
    const local_days first = DayOf(first_->date());
    const local_days last = DayOf(last_->date());
    FleetRequest request;
    request.from = analysis::TimeOf(first);
    // With the last day itself as the end, a period of one day would have equal ends and be
    // refused by the check below.
    request.to = analysis::TimeOf(EndAfterLastDay(last));
    if (request.from >= request.to) {
        summary_->setText(QStringLiteral("Период пуст: первый день позже последнего."));
        return false;
    }
    request.profiles = analysis::fleet::BuiltInProfiles();
    request.profile = profile_->currentText().toStdString();
    // A preset time takes the place of the clock. The value travels in the request, so a report
    // written later counts from the same moment as the table.
    request.now = now_.value_or(QDateTime::currentSecsSinceEpoch());

    const auto opened = store::OpenDatabaseAt(where_);
    if (!opened.db) {
        summary_->setText(QStringLiteral("Базу истории не удалось открыть: %1")
                              .arg(windowtext::OpenErrorText(opened.error)));
        return false;
    }
    // The range 0 to 0 shows a busy bar until the first callback brings the number of stations.
    QProgressDialog progress(QStringLiteral("Чтение истории станций…"), QStringLiteral("Отменить"),
                             0, 0, this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(PROGRESS_DELAY);
    const FleetRecord record = ReadFleetRecord(
        *opened.db, request,
        [&progress](std::size_t done, std::size_t total) {
            progress.setMaximum(static_cast<int>(total));
            progress.setLabelText(
                QStringLiteral("Чтение истории станций: %1 из %2…").arg(done).arg(total));
            // In a modal progress dialog setValue also processes events, which is how a click on
            // the cancel button gets through while this thread is busy reading. Without these
            // calls wasCanceled would not change.
            progress.setValue(static_cast<int>(done));
        },
        [&progress] { return progress.wasCanceled(); });
    // Takes the dialog down before the outcome is shown, also when the reading ended before the
    // last station.
    progress.reset();
    if (record.stopped) {
        // Rows in the model can only come from an earlier successful run, since the lines are
        // replaced further down.
        summary_->setText(model_->rowCount() > 0
                              ? QStringLiteral("Расчёт отменён; в таблице — прежний расчёт.")
                              : QStringLiteral("Расчёт отменён."));
        return false;
    }
    if (record.error.Failed()) {
        summary_->setText(QStringLiteral("Историю не удалось прочитать: %1")
                              .arg(windowtext::StoreErrorText(record.error)));
        return false;
    }
    std::size_t exceptions = 0;
    for (const auto& line : record.lines) {
        exceptions += line.InException() ? 1 : 0;
    }
    // Done before FitColumns, which leaves hidden columns out of the window's width.
    table_->setColumnHidden(FleetTableModel::CALLS, !record.callsKept);
    model_->SetLines(record.lines);
    // Drops the sort the user chose for the previous record, so that a new one opens in its own
    // order.
    table_->sortByColumn(-1, Qt::AscendingOrder);
    // From here on the new record counts as the shown one; OpenRow and WriteDocument work from
    // these three fields.
    shownFirst_ = first;
    shownLast_ = last;
    shownRequest_ = request;
    pdf_->setEnabled(true);
    html_->setEnabled(true);
    FitColumns();
    // The three texts fill %1 to %3 in one call; each number then takes the lowest place left, %4
    // for the stations and %5 for the exceptions.
    summary_->setText(QStringLiteral("%1 … %2, профиль %3: станций %4, вне нормы %5.")
                          .arg(QLocale().toString(first_->date(), QLocale::ShortFormat),
                               QLocale().toString(last_->date(), QLocale::ShortFormat),
                               profile_->currentText())
                          .arg(record.lines.size())
                          .arg(exceptions));
    return true;
}

void FleetWindow::FitColumns() {
    // The header's own hint measures its text on one line: the columns take their cells'
    // width or their header's widest line with room for the sort arrow instead.
    const QHeaderView* header = table_->horizontalHeader();
    const QFontMetrics metrics = header->fontMetrics();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int padding =
        header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + 3 * margin;
    // The last column is left out because it stretches over the remaining width.
    for (int column = 0; column + 1 < FleetTableModel::COLUMN_COUNT; ++column) {
        const QString title =
            model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        int width = 0;
        for (const QString& line : title.split(QLatin1Char('\n'))) {
            width = std::max(width, metrics.horizontalAdvance(line));
        }
        // A header line of 60 pixels with padding of 25 asks for 85; cells that need 240 raise
        // that to 240, and the limit brings it down to 220. The cast is there because QTableView
        // makes sizeHintForColumn protected, while its base class has it public.
        width = std::max(width + padding,
                         static_cast<const QAbstractItemView*>(table_)->sizeHintForColumn(column));
        table_->setColumnWidth(column, std::min(width, WIDEST_COLUMN));
    }
    // Wide enough for every station's rules, as far as the screen allows.
    int needed =
        table_->frameWidth() * 2 + table_->verticalScrollBar()->sizeHint().width() +
        static_cast<const QAbstractItemView*>(table_)->sizeHintForColumn(FleetTableModel::RULES);
    for (int column = 0; column < FleetTableModel::RULES; ++column) {
        needed += table_->isColumnHidden(column) ? 0 : table_->columnWidth(column);
    }
    const QMargins margins = layout()->contentsMargins();
    needed += margins.left() + margins.right();
    // Without a screen the limit is the present width, so the window stays as it is.
    const int widest = screen() != nullptr ? screen()->availableGeometry().width() : width();
    // Only ever widens. At 1320 pixels with 1500 needed on a screen of 1440 it becomes 1440; a
    // window already wider than the screen is not pulled back.
    if (width() < needed && width() < widest) {
        resize(std::min(needed, widest), height());
    }
}

void FleetWindow::OpenRow(const QModelIndex& index) {
    if (!index.isValid()) {
        return;
    }
    // After a sort the clicked row differs from the line's place in the model, so indexing with it
    // directly would open another station.
    const QModelIndex source = rows_->mapToSource(index);
    const auto& line = model_->Lines()[static_cast<std::size_t>(source.row())];
    // The station is passed on by its phone, with the period the table was computed for.
    emit StationChosen({QString::fromStdString(line.phone), shownFirst_, shownLast_});
}

void FleetWindow::MakePdfReport() {
    const QString path = QFileDialog::getSaveFileName(
        this, pdf_->text(), QStringLiteral("fleet.pdf"), QStringLiteral("PDF (*.pdf)"));
    // The path is empty when the user cancels the dialog, and then nothing is written.
    if (!path.isEmpty()) {
        WritePdfReport(path);
    }
}

void FleetWindow::MakeHtmlFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, html_->text());
    if (!folder.isEmpty()) {
        WriteHtmlFolder(folder);
    }
}

bool FleetWindow::WritePdfReport(const QString& path) {
    // The lambda may capture the path by reference because WriteDocument calls it before
    // returning. The lines come from the model, in the record's order, whatever sort the table
    // shows.
    return WriteDocument(path, [this, &path](store::Database& db, const FleetRequest& request) {
        return WriteFleetPdf(db, request, model_->Lines(), path);
    });
}

bool FleetWindow::WriteHtmlFolder(const QString& folder) {
    return WriteDocument(folder, [this, &folder](store::Database& db, const FleetRequest& request) {
        return WriteFleetHtml(db, request, model_->Lines(), folder);
    });
}

// The common course of both reports: open the database, run the given writer with the remembered
// request, and put the outcome in the summary. True means that the writer reported neither a store
// error nor a file problem.
bool FleetWindow::WriteDocument(
    const QString& where,
    const std::function<FleetDocumentWrite(store::Database&, const FleetRequest&)>& write) {
    // Before the first successful Compute there is no request to report on, so the call fails and
    // the summary stays unchanged.
    if (!shownRequest_) {
        return false;
    }
    const auto opened = store::OpenDatabaseAt(where_);
    if (!opened.db) {
        summary_->setText(QStringLiteral("Базу истории не удалось открыть: %1")
                              .arg(windowtext::OpenErrorText(opened.error)));
        return false;
    }
    // Each station's plot is read from the history as its page is made.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const FleetDocumentWrite written = write(*opened.db, *shownRequest_);
    // Override cursors stack up, so this one is taken off before the checks below can return.
    QGuiApplication::restoreOverrideCursor();
    // A history error is reported ahead of a file problem, so when both are set only the first is
    // shown.
    if (written.error.Failed()) {
        summary_->setText(QStringLiteral("Историю не удалось прочитать: %1")
                              .arg(windowtext::StoreErrorText(written.error)));
        return false;
    }
    if (!written.fileProblem.isEmpty()) {
        summary_->setText(QStringLiteral("Не удалось записать «%1»: %2")
                              .arg(QDir::toNativeSeparators(where), written.fileProblem));
        return false;
    }
    summary_->setText(QStringLiteral("Отчёт записан: %1").arg(QDir::toNativeSeparators(where)));
    return true;
}

} // namespace skz::graphic
