/*
 * Lays the report out from top to bottom: header, summary box, plots, tables, signature. PdfPages
 * carries the current vertical position, which the steps draw at and move on, so the order of
 * calls is the order on paper. Text comes from the shared ReportModel, while the plots read the
 * analysis directly.
 */
#include "report/ReportPdf.h"

#include "report/PainterCanvas.h"
#include "report/PdfPages.h"
#include "report/ReportModel.h"
#include "report/ReportPlots.h"
#include "report/ReportText.h"

#include <QPdfWriter>
#include <algorithm>

namespace skz::report {

namespace {

void DrawHeader(PdfPages& pages, const ReportModel& model) {
    pages.Text(MARGIN, pages.Y() + 14, model.title, 14, true);
    pages.Advance(26);
    DrawKeyValues(pages, model.header, 120);
    pages.Advance(8);
}

void DrawPlots(PdfPages& pages, const ReportDocument& document) {
    for (const PlotPanel panel : PLOT_PANELS) {
        const double height = PlotPanelHeight(panel);
        // Space is asked for before Y is read, so the panel is placed wherever NeedSpace leaves
        // the position.
        pages.NeedSpace(height);
        PainterCanvas canvas(pages.Painter(), PDF_SCALE);
        DrawPlotPanel(canvas, document.analysis, panel,
                      QRectF(MARGIN, pages.Y(), CONTENT_WIDTH, height));
        pages.Advance(height + 6);
    }
}

// The period's last day, as a person names the days it covers.
QString LastDayText(const analysis::StationAnalysis& analysis) {
    // The end of the period is exclusive: with an end at 11.03 00:00, one second less falls on
    // 10.03. The max keeps an empty period from naming the day before its start.
    return DateText(std::max(analysis.from, analysis.to - 1));
}

} // namespace

void WriteReportPdf(const ReportDocument& document, QIODevice& device) {
    const ReportModel model = MakeReportModel(document);
    QPdfWriter writer(&device);
    SetUpPdfWriter(writer, model.title, document.version);
    // Declared after the writer, so it is destroyed first, while the writer it draws on still
    // exists.
    PdfPages pages(writer, model.title + QStringLiteral(" · ") + StationText(document.source) +
                               QStringLiteral(" · ") + DateText(document.analysis.from) +
                               QStringLiteral(" — ") + LastDayText(document.analysis));
    DrawHeader(pages, model);
    DrawSummaryBox(pages, QStringLiteral("Итоги за период"), model.summary, 200);
    DrawPlots(pages, document);
    for (const auto& table : model.tables) {
        DrawTable(pages, table);
    }
    pages.NeedSpace(50);
    pages.Advance(24);
    pages.Text(MARGIN, pages.Y() + 10, model.signature, 10);
}

bool WriteReportPdfFile(const ReportDocument& document, const QString& path, QString& error) {
    return WriteSavedFile(path, error, [&document](QIODevice& device) {
        WriteReportPdf(document, device);
        return true;
    });
}

} // namespace skz::report
