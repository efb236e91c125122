/*
 * Lays the fleet's record out as PDF pages: the title page, the table of stations, then a page for
 * each line in exception. One PdfPages carries the writing position through all the drawing, so
 * the order of the calls is the order on paper. A plot source's error stops the document at that
 * station and travels back as false with `error` set.
 */
#include "report/fleet/FleetPdf.h"

#include "report/PainterCanvas.h"
#include "report/PdfPages.h"
#include "report/ReportPlots.h"
#include "report/fleet/FleetModel.h"
#include "report/fleet/FleetPlots.h"

#include <QPdfWriter>

namespace skz::report {

namespace {

void DrawTitlePage(PdfPages& pages, const FleetDocument& document) {
    pages.Text(MARGIN, pages.Y() + 16, FleetTitle(), 16, true);
    pages.Advance(30);
    DrawKeyValues(pages, FleetHeader(document), 120);
    pages.Advance(12);
    DrawSummaryBox(pages, QStringLiteral("Итоги по парку"), FleetSummary(document), 250);
    DrawTable(pages, ProfileTable(document));
}

bool DrawStationPage(PdfPages& pages, const analysis::fleet::FleetLine& line,
                     const FleetPlotSource& plots, QString& error) {
    pages.NewPage();
    pages.Text(MARGIN, pages.Y() + 13, pages.Fitted(StationTitle(line), 13, true, CONTENT_WIDTH),
               13, true);
    pages.Advance(24);
    DrawKeyValues(pages, StationFigures(line), 170);
    pages.Advance(8);
    // Without records, without a plot source, or when the source gives no analysis, the page goes
    // on to its tables with no panels. Only an error from the source fails it.
    if (!line.noRecords && plots) {
        FleetStationPlot plot = plots(line);
        if (!plot.error.isEmpty()) {
            error = plot.error;
            return false;
        }
        if (plot.analysis) {
            for (const PlotPanel panel : FLEET_PLOT_PANELS) {
                const double height = PlotPanelHeight(panel);
                // Comes before pages.Y() is read for the rectangle below, as making room may move
                // the position.
                pages.NeedSpace(height);
                PainterCanvas canvas(pages.Painter(), PDF_SCALE);
                DrawPlotPanel(canvas, *plot.analysis, panel,
                              QRectF(MARGIN, pages.Y(), CONTENT_WIDTH, height));
                pages.Advance(height + 4);
            }
        }
    }
    DrawTable(pages, QuarterTable(line));
    DrawTable(pages, OutageRegister(line));
    return true;
}

} // namespace

bool WriteFleetPdf(const FleetDocument& document, const FleetPlotSource& plots, QIODevice& device,
                   QString& error) {
    // The writer is set up before PdfPages is made on it, as Qt settles the first page's layout
    // when painting begins.
    QPdfWriter writer(&device);
    SetUpPdfWriter(writer, FleetTitle(), document.version);
    PdfPages pages(writer, FleetTitle() + QStringLiteral(" · ") + FleetSpanText(document));
    DrawTitlePage(pages, document);
    pages.NewPage();
    DrawTable(pages, FleetStationTable(document));
    for (const auto& line : document.lines) {
        // InException is tested first, so a line not in exception gets no page and its plot is
        // never asked for.
        if (line.InException() && !DrawStationPage(pages, line, plots, error)) {
            return false;
        }
    }
    return true;
}

bool WriteFleetPdfFile(const FleetDocument& document, const FleetPlotSource& plots,
                       const QString& path, QString& error) {
    return WriteSavedFile(path, error, [&](QIODevice& device) {
        return WriteFleetPdf(document, plots, device, error);
    });
}

} // namespace skz::report
