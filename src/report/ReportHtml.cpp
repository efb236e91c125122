#include "report/ReportHtml.h"

#include "report/ReportModel.h"
#include "report/ReportPlots.h"
#include "report/SvgCanvas.h"

#include <QSaveFile>

namespace skz::report {

namespace {

constexpr double PLOT_WIDTH = 680;

constexpr const char* STYLE = R"(
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 10pt; color: #111;
       max-width: 720pt; margin: 16pt auto; }
h1 { font-size: 15pt; } h2 { font-size: 11pt; margin-top: 14pt; }
table { border-collapse: collapse; }
table.keys td { padding: 1pt 10pt 1pt 0; vertical-align: top; }
table.keys td:first-child { font-weight: bold; white-space: nowrap; }
div.summary { background: #f0f0f0; border: 0.6pt solid #909090; padding: 6pt 10pt; }
table.grid { font-size: 8pt; width: 100%; }
table.grid th { background: #f0f0f0; text-align: left; border-bottom: 0.6pt solid #909090; }
table.grid th, table.grid td { padding: 1.5pt 4pt; }
table.grid tr:nth-child(even) td { background: #f7f7f7; }
p.signature { margin-top: 30pt; font-size: 11pt; white-space: pre; }
)";

QString Escaped(const QString& text) {
    return text.toHtmlEscaped().replace('\n', "<br>");
}

QString KeyTable(const std::vector<std::pair<QString, QString>>& rows) {
    QString html = QStringLiteral("<table class=\"keys\">\n");
    for (const auto& [key, value] : rows) {
        html +=
            QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n").arg(Escaped(key), Escaped(value));
    }
    return html + QStringLiteral("</table>\n");
}

QString Table(const ReportTable& table) {
    QString html = QStringLiteral("<h2>%1</h2>\n").arg(Escaped(table.title));
    if (table.rows.empty()) {
        return html + QStringLiteral("<p>%1</p>\n").arg(Escaped(table.empty));
    }
    html += QStringLiteral("<table class=\"grid\">\n<tr>");
    for (const auto& cell : table.header) {
        html += QStringLiteral("<th>%1</th>").arg(Escaped(cell));
    }
    html += QStringLiteral("</tr>\n");
    for (const auto& row : table.rows) {
        html += QStringLiteral("<tr>");
        for (const auto& cell : row) {
            html += QStringLiteral("<td>%1</td>").arg(Escaped(cell));
        }
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

} // namespace

QString MakeReportHtml(const ReportDocument& document) {
    const ReportModel model = MakeReportModel(document);
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta "
                                  "charset=\"utf-8\">\n<title>%1</title>\n<style>%2</style>\n"
                                  "</head>\n<body>\n<h1>%1</h1>\n")
                       .arg(Escaped(model.title), QString::fromLatin1(STYLE));
    html += KeyTable(model.header);
    html += QStringLiteral("<h2>Итоги за период</h2>\n<div class=\"summary\">\n") +
            KeyTable(model.summary) + QStringLiteral("</div>\n");
    for (const PlotPanel panel : PLOT_PANELS) {
        SvgCanvas canvas(PLOT_WIDTH, PlotPanelHeight(panel));
        DrawPlotPanel(canvas, document.analysis, panel,
                      QRectF(0, 0, PLOT_WIDTH, PlotPanelHeight(panel)));
        html += QStringLiteral("<div>") + canvas.Svg() + QStringLiteral("</div>\n");
    }
    for (const auto& table : model.tables) {
        html += Table(table);
    }
    html += QStringLiteral("<p class=\"signature\">%1</p>\n</body>\n</html>\n")
                .arg(Escaped(model.signature));
    return html;
}

bool WriteReportHtmlFile(const ReportDocument& document, const QString& path, QString& error) {
    const QByteArray bytes = MakeReportHtml(document).toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("Не удаётся записать %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace skz::report
