#pragma once

// The report's dialog in the graph viewer: the span in view, and the band of the potential
// with its presets. Makes nothing itself; the window writes the report when it is accepted.

#include "analysis/Band.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TReportDialog;
}

namespace skz::graphic {

class TReportDialog : public QDialog {
    Q_OBJECT

public:
    TReportDialog(const QString& spanText, const analysis::Band& band, QWidget* parent = nullptr);
    ~TReportDialog() override;

    // The band as set: a preset's when its figures are one's, else "заданный".
    analysis::Band Band() const;

private:
    void PresetChosen(int index);
    void FiguresEdited();

    std::unique_ptr<Ui::TReportDialog> ui_;
};

} // namespace skz::graphic
