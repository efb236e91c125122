/*
 * Asks for the band a report is judged against, as a preset or as two figures. The two spin boxes
 * hold the answer: picking a preset fills them, and FiguresEdited then selects the list entry that
 * matches them and allows OK only when the low limit is not above the high one.
 */
#include "graphic/window/TReportDialog.h"

#include "ui_TReportDialog.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <cmath>

namespace skz::graphic {

namespace {

// Rounds, because a cut would lose a hundredth: 1.15 * 100 is 114.99999999999999 in floating
// point.
std::int64_t Hundredths(double volts) {
    return std::llround(volts * 100);
}

} // namespace

TReportDialog::TReportDialog(const QString& spanText, const analysis::Band& band, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TReportDialog>()) {
    ui_->setupUi(this);
    ui_->buttonBox->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Создать отчёт…"));
    ui_->buttonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    ui_->SpanText->setText(QStringLiteral("Отчёт за показанный интервал: %1").arg(spanText));
    for (const auto& preset : analysis::BandPresets()) {
        ui_->Preset->addItem(QString::fromStdString(preset.band.name));
    }
    // Stands after the presets, so its index equals their number; FiguresEdited relies on that.
    ui_->Preset->addItem(QStringLiteral("заданный"));
    ui_->BandLow->setValue(static_cast<double>(band.lo) / 100);
    ui_->BandHigh->setValue(static_cast<double>(band.hi) / 100);
    // Called by hand, as the signals are connected only below.
    FiguresEdited();
    // `activated` is sent for the user's picks only, so setCurrentIndex in FiguresEdited does not
    // lead back here.
    connect(ui_->Preset, &QComboBox::activated, this, &TReportDialog::PresetChosen);
    connect(ui_->BandLow, &QDoubleSpinBox::valueChanged, this, &TReportDialog::FiguresEdited);
    connect(ui_->BandHigh, &QDoubleSpinBox::valueChanged, this, &TReportDialog::FiguresEdited);
}

TReportDialog::~TReportDialog() = default;

analysis::Band TReportDialog::Band() const {
    return analysis::NamedBand(Hundredths(ui_->BandLow->value()),
                               Hundredths(ui_->BandHigh->value()));
}

void TReportDialog::PresetChosen(int index) {
    const auto& presets = analysis::BandPresets();
    // The last entry has no figures of its own, so the boxes stay as they are.
    if (index < 0 || index >= static_cast<int>(presets.size())) {
        return;
    }
    const analysis::Band& band = presets[static_cast<std::size_t>(index)].band;
    // Without the blockers, FiguresEdited would run with the new low limit and the old high one.
    const QSignalBlocker lowBlocker(ui_->BandLow);
    const QSignalBlocker highBlocker(ui_->BandHigh);
    ui_->BandLow->setValue(static_cast<double>(band.lo) / 100);
    ui_->BandHigh->setValue(static_cast<double>(band.hi) / 100);
    FiguresEdited();
}

void TReportDialog::FiguresEdited() {
    const analysis::Band band = Band();
    const auto& presets = analysis::BandPresets();
    int index = static_cast<int>(presets.size());
    for (std::size_t i = 0; i < presets.size(); ++i) {
        if (presets[i].band == band) {
            index = static_cast<int>(i);
        }
    }
    ui_->Preset->setCurrentIndex(index);
    // A band upside down cannot be judged against.
    ui_->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(band.lo <= band.hi);
}

} // namespace skz::graphic
