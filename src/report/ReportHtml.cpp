/*
 * Turns a report document into one HTML text and saves it as UTF-8. The model supplies the words
 * and tables, while the plots are drawn straight from the analysis. The pieces are appended in
 * reading order and wrapped in the page last.
 */
#include "report/ReportHtml.h"

#include "report/HtmlPage.h"
#include "report/ReportModel.h"
#include "report/ReportPlots.h"
#include "report/SvgCanvas.h"

#include <QSaveFile>

namespace skz::report {

namespace {

// The page's own rules after the shared ones.
constexpr const char* OWN_STYLE = R"(
p.signature { margin-top: 30pt; font-size: 11pt; white-space: pre; }
)";

} // namespace

QString MakeReportHtml(const ReportDocument& document) {
    const ReportModel model = MakeReportModel(document);
    QString html = QStringLiteral("<h1>%1</h1>\n").arg(HtmlEscaped(model.title));
    html += HtmlKeyTable(model.header);
    html += QStringLiteral("<h2>Итоги за период</h2>\n<div class=\"summary\">\n") +
            HtmlKeyTable(model.summary) + QStringLiteral("</div>\n");
    for (const PlotPanel panel : PLOT_PANELS) {
        // A new canvas for each panel, with the area starting at 0,0, makes each plot an SVG of
        // its own.
        SvgCanvas canvas(HTML_PLOT_WIDTH, PlotPanelHeight(panel));
        DrawPlotPanel(canvas, document.analysis, panel,
                      QRectF(0, 0, HTML_PLOT_WIDTH, PlotPanelHeight(panel)));
        html += QStringLiteral("<div>") + canvas.Svg() + QStringLiteral("</div>\n");
    }
    for (const auto& table : model.tables) {
        html += HtmlGridTable(table);
    }
    html += QStringLiteral("<p class=\"signature\">%1</p>\n").arg(HtmlEscaped(model.signature));
    return HtmlDocument(model.title, OWN_STYLE, html);
}

bool WriteReportHtmlFile(const ReportDocument& document, const QString& path, QString& error) {
    const QByteArray bytes = MakeReportHtml(document).toUtf8();
    QSaveFile file(path);
    // The chain stops at the first failure. QSaveFile replaces the target only on commit, so a
    // failed open or a short write leaves an earlier file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("Не удаётся записать %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace skz::report
