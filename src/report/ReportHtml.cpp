/*
 * Builds the report as one HTML string and saves it. MakeReportHtml takes the text from
 * MakeReportModel and the plots straight from the document's analysis, and writes them in page
 * order: header, summary, plots, tables, signature. Model text goes through HtmlEscaped on its way
 * into the markup, while the SVG is inserted as it is. WriteReportHtmlFile encodes the result as
 * UTF-8, the charset the page declares.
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

QString KeyTable(const std::vector<std::pair<QString, QString>>& rows) {
    QString html = QStringLiteral("<table class=\"keys\">\n");
    for (const auto& [key, value] : rows) {
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n")
                    .arg(HtmlEscaped(key), HtmlEscaped(value));
    }
    return html + QStringLiteral("</table>\n");
}

QString Table(const ReportTable& table) {
    QString html = QStringLiteral("<h2>%1</h2>\n").arg(HtmlEscaped(table.title));
    // A table without rows keeps its heading and shows its own sentence instead of a bare header
    // row.
    if (table.rows.empty()) {
        return html + QStringLiteral("<p>%1</p>\n").arg(HtmlEscaped(table.empty));
    }
    html += QStringLiteral("<table class=\"grid\">\n<tr>");
    for (const auto& cell : table.header) {
        html += QStringLiteral("<th>%1</th>").arg(HtmlEscaped(cell));
    }
    html += QStringLiteral("</tr>\n");
    for (const auto& row : table.rows) {
        html += QStringLiteral("<tr>");
        for (const auto& cell : row) {
            html += QStringLiteral("<td>%1</td>").arg(HtmlEscaped(cell));
        }
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

} // namespace

QString MakeReportHtml(const ReportDocument& document) {
    const ReportModel model = MakeReportModel(document);
    // Both values go in through one arg call, so a per cent sign inside the title or the CSS is
    // not taken for a placeholder.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta "
                                  "charset=\"utf-8\">\n<title>%1</title>\n<style>%2</style>\n"
                                  "</head>\n<body>\n<h1>%1</h1>\n")
                       .arg(HtmlEscaped(model.title),
                            QString::fromLatin1(HTML_PAGE_STYLE) + QString::fromLatin1(OWN_STYLE));
    html += KeyTable(model.header);
    html += QStringLiteral("<h2>Итоги за период</h2>\n<div class=\"summary\">\n") +
            KeyTable(model.summary) + QStringLiteral("</div>\n");
    for (const PlotPanel panel : PLOT_PANELS) {
        // Every panel gets a canvas of its own, hence its area starts at 0, 0.
        SvgCanvas canvas(HTML_PLOT_WIDTH, PlotPanelHeight(panel));
        DrawPlotPanel(canvas, document.analysis, panel,
                      QRectF(0, 0, HTML_PLOT_WIDTH, PlotPanelHeight(panel)));
        html += QStringLiteral("<div>") + canvas.Svg() + QStringLiteral("</div>\n");
    }
    for (const auto& table : model.tables) {
        html += Table(table);
    }
    html += QStringLiteral("<p class=\"signature\">%1</p>\n</body>\n</html>\n")
                .arg(HtmlEscaped(model.signature));
    return html;
}

bool WriteReportHtmlFile(const ReportDocument& document, const QString& path, QString& error) {
    const QByteArray bytes = MakeReportHtml(document).toUtf8();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // open, short write or failed commit leaves an existing report as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("Не удаётся записать %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace skz::report
