/*
 * Fills a dialog with one row per station, keeps the day fields in step with the chosen row, and
 * turns the state of the widgets into a StationChoice. Rows are added in the order of stations_,
 * so a row number is also an index into that vector, and ShowSpanOf and Choice both depend on
 * this. Choice reads the widgets afresh on each call, and sorting or filtering the list would need
 * another way to find the station.
 */
#include "graphic/window/TStationChooser.h"

#include "graphic/ViewTexts.h"
#include "ui_TStationChooser.h"

#include <QPushButton>

namespace skz::graphic {

namespace {

// Rounds down to the day with floor, so a time before 1970 also lands on the day it belongs to; a
// plain cast would round it towards zero.
QDate DateOf(std::chrono::local_seconds time) {
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(time)};
    return {static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
            static_cast<int>(static_cast<unsigned>(day.day()))};
}

std::chrono::local_days DayOf(const QDate& date) {
    return std::chrono::local_days{std::chrono::year{date.year()} / date.month() / date.day()};
}

QString ItemText(const store::StationSummary& station) {
    QString text = station.phone;
    if (!station.name.isEmpty()) {
        text += QStringLiteral(" (%1)").arg(station.name);
    }
    text += QStringLiteral(" — записей: %1").arg(station.records);
    if (station.firstRecord && station.lastRecord) {
        text += QStringLiteral(", %1 … %2")
                    .arg(DateTimeText(*station.firstRecord), DateTimeText(*station.lastRecord));
    }
    return text;
}

} // namespace

TStationChooser::TStationChooser(const std::vector<store::StationSummary>& stations,
                                 const QString& source, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TStationChooser>()), stations_(stations) {
    ui_->setupUi(this);
    ui_->Source->setText(QStringLiteral("База: %1").arg(source));
    for (const auto& station : stations_) {
        ui_->Stations->addItem(ItemText(station));
    }
    QPushButton* open = ui_->Buttons->button(QDialogButtonBox::Open);
    open->setEnabled(false);
    // Enter in the list opens only what was chosen on purpose: no button is the default.
    open->setAutoDefault(false);
    ui_->Buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
    // Connected before the first row is selected below, so that selection already enables the
    // button and fills in the days.
    connect(ui_->Stations, &QListWidget::currentRowChanged, this, [this, open](int row) {
        open->setEnabled(row >= 0);
        ShowSpanOf(row);
    });
    connect(ui_->Stations, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(ui_->AllRecords, &QCheckBox::toggled, this, [this](bool whole) {
        ui_->FromDay->setEnabled(!whole);
        ui_->ToDay->setEnabled(!whole);
    });
    connect(ui_->Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui_->Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (!stations_.empty()) {
        ui_->Stations->setCurrentRow(0);
    }
}

TStationChooser::~TStationChooser() = default;

void TStationChooser::ShowSpanOf(int row) {
    // The row is -1 when nothing is selected, so it is checked before the cast to an unsigned
    // index.
    if (row < 0 || static_cast<std::size_t>(row) >= stations_.size()) {
        return;
    }
    const auto& station = stations_[static_cast<std::size_t>(row)];
    if (station.firstRecord && station.lastRecord) {
        ui_->FromDay->setDate(DateOf(*station.firstRecord));
        ui_->ToDay->setDate(DateOf(*station.lastRecord));
    }
}

std::optional<StationChoice> TStationChooser::Choice() const {
    const int row = ui_->Stations->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= stations_.size()) {
        return std::nullopt;
    }
    // Both ends stay empty for the whole history; they are filled together below.
    StationChoice choice{stations_[static_cast<std::size_t>(row)].phone, {}, {}};
    if (!ui_->AllRecords->isChecked()) {
        choice.from = DayOf(ui_->FromDay->date());
        choice.to = DayOf(ui_->ToDay->date());
    }
    return choice;
}

} // namespace skz::graphic
