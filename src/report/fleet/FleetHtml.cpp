/*
 * Writes the fleet's record as linked HTML pages. WriteFleetHtmlFolder fixes the page names first,
 * then builds and saves one station's page at a time, and the index last. The content comes from
 * the fleet model as plain key lists and tables; KeyTable and Table escape it and add the markup,
 * and Page wraps the result. A failure to read or write travels back as false with the error text
 * set, and stops the remaining pages.
 */
#include "report/fleet/FleetHtml.h"

#include "report/HtmlPage.h"
#include "report/PdfPages.h"
#include "report/SvgCanvas.h"
#include "report/fleet/FleetModel.h"
#include "report/fleet/FleetPlots.h"

#include <QDir>
#include <set>

namespace skz::report {

namespace {

// The page's own rules after the shared ones.
constexpr const char* OWN_STYLE = R"(
tr.exception td:first-child { border-left: 3pt solid #c03030; }
p.back { font-size: 9pt; } p.note { font-size: 8pt; margin: 0 0 4pt 0; }
)";

// Escapes the title but takes the body as finished HTML, so whatever goes into the body must be
// escaped before. All three places are filled in one arg call, which keeps percent signs in the
// styles and the body intact.
QString Page(const QString& title, const QString& body) {
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
                          "<title>%1</title>\n<style>%2</style>\n</head>\n<body>\n%3</body>\n"
                          "</html>\n")
        .arg(HtmlEscaped(title),
             QString::fromLatin1(HTML_PAGE_STYLE) + QString::fromLatin1(OWN_STYLE), body);
}

// Trims the keys because FleetSummary indents its rule rows with spaces, which are of no use in a
// table cell.
QString KeyTable(const KeyValues& rows) {
    QString html = QStringLiteral("<table class=\"keys\">\n");
    for (const auto& [key, value] : rows) {
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n")
                    .arg(HtmlEscaped(key.trimmed()), HtmlEscaped(value));
    }
    return html + QStringLiteral("</table>\n");
}

// The table; `links` (one a row, may be empty) makes the second cell a link.
QString Table(const ReportTable& table, const std::vector<QString>& links = {},
              const std::vector<bool>& marked = {}) {
    QString html = QStringLiteral("<h2>%1</h2>\n").arg(HtmlEscaped(table.title));
    if (!table.note.isEmpty()) {
        html += QStringLiteral("<p class=\"note\">%1</p>\n").arg(HtmlEscaped(table.note));
    }
    // With no rows the header is left out too, and the table's own sentence for that case stands
    // under the title.
    if (table.rows.empty()) {
        return html + QStringLiteral("<p>%1</p>\n").arg(HtmlEscaped(table.empty));
    }
    html += QStringLiteral("<table class=\"grid\">\n<tr>");
    for (const auto& cell : table.header) {
        html += QStringLiteral("<th>%1</th>").arg(HtmlEscaped(cell));
    }
    html += QStringLiteral("</tr>\n");
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // Both lists are matched to rows by position and checked for length, so a table without
        // links or marks can leave them out.
        const bool mark = r < marked.size() && marked[r];
        html += mark ? QStringLiteral("<tr class=\"exception\">") : QStringLiteral("<tr>");
        for (int c = 0; c < table.rows[r].size(); ++c) {
            const QString cell = HtmlEscaped(table.rows[r][c]);
            // Column 1 holds the phone in the station table, the one table that is given links;
            // moving that column means changing this index.
            if (c == 1 && r < links.size()) {
                html += QStringLiteral("<td><a href=\"%1\">%2</a></td>")
                            .arg(links[r].toHtmlEscaped(), cell);
            } else {
                html += QStringLiteral("<td>%1</td>").arg(cell);
            }
        }
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

// `names` must be in the order of document.lines. The marks are gathered in that order, and
// FleetStationTable makes one row a line, so row, link and mark belong to the same station.
QString IndexHtml(const FleetDocument& document, const std::vector<QString>& names) {
    std::vector<bool> marked;
    for (const auto& line : document.lines) {
        marked.push_back(line.InException());
    }
    const QString body = QStringLiteral("<h1>%1</h1>\n").arg(HtmlEscaped(FleetTitle())) +
                         KeyTable(FleetHeader(document)) +
                         QStringLiteral("<h2>Итоги по парку</h2>\n<div class=\"summary\">\n") +
                         KeyTable(FleetSummary(document)) + QStringLiteral("</div>\n") +
                         Table(ProfileTable(document)) +
                         Table(FleetStationTable(document), names, marked);
    return Page(FleetTitle() + QStringLiteral(" · ") + FleetSpanText(document), body);
}

// Fills `html` only on success. Figures, quarters and outages come from the line itself; only the
// plots need the station's records.
bool StationHtml(const FleetDocument& document, const analysis::fleet::FleetLine& line,
                 const FleetPlotSource& plots, QString& html, QString& error) {
    QString body = QStringLiteral("<p class=\"back\"><a href=\"index.html\">← %1 · %2</a></p>\n"
                                  "<h1>%3</h1>\n")
                       .arg(HtmlEscaped(FleetTitle()), HtmlEscaped(FleetSpanText(document)),
                            HtmlEscaped(StationTitle(line)));
    body += KeyTable(StationFigures(line));
    // The source is asked only when the line has records and a source was given. An error abandons
    // the page, while a missing analysis merely leaves the plots out.
    if (!line.noRecords && plots) {
        const FleetStationPlot plot = plots(line);
        if (!plot.error.isEmpty()) {
            error = plot.error;
            return false;
        }
        if (plot.analysis) {
            for (const PlotPanel panel : FLEET_PLOT_PANELS) {
                // A fresh canvas for each panel, as high as the panel asks at this width, so each
                // becomes an SVG element of its own.
                SvgCanvas canvas(HTML_PLOT_WIDTH, PlotPanelHeight(panel));
                DrawPlotPanel(canvas, *plot.analysis, panel,
                              QRectF(0, 0, HTML_PLOT_WIDTH, PlotPanelHeight(panel)));
                body += QStringLiteral("<div>") + canvas.InlineSvg() + QStringLiteral("</div>\n");
            }
        }
    }
    body += Table(QuarterTable(line)) + Table(OutageRegister(line));
    html = Page(StationTitle(line) + QStringLiteral(" · ") + FleetSpanText(document), body);
    return true;
}

bool WriteText(const QString& path, const QString& text, QString& error) {
    // Encoded before writing, because the device reports bytes: a Cyrillic letter takes two in
    // UTF-8, so comparing with the text's length would fail. The pages declare this same encoding.
    const QByteArray bytes = text.toUtf8();
    return WriteSavedFile(path, error, [&](QIODevice& device) {
        if (device.write(bytes) != bytes.size()) {
            error = QStringLiteral("Не удаётся записать %1: %2").arg(path, device.errorString());
            return false;
        }
        return true;
    });
}

} // namespace

// Works byte by byte, so a character outside ASCII becomes one '_' for each of its UTF-8 bytes.
// The phone *100# gives station-_100_.html.
QString FleetPageName(std::string_view phone) {
    QString name = QStringLiteral("station-");
    for (const char c : phone) {
        const bool kept = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                          (c >= 'A' && c <= 'Z') || c == '+' || c == '-';
        name += kept ? QChar::fromLatin1(c) : QChar('_');
    }
    return name + QStringLiteral(".html");
}

std::vector<QString> FleetPageNames(const std::vector<analysis::fleet::FleetLine>& lines) {
    std::vector<QString> names;
    std::set<QString> taken;
    for (const auto& line : lines) {
        QString name = FleetPageName(line.phone);
        // Phones 12#3 and 12*3 both come to station-12_3.html; the second becomes
        // station-12_3-2.html. Chopping 5 characters removes ".html" before the number is added.
        // The loop goes on until the name is free, since a numbered name may itself be taken by
        // another phone.
        for (int n = 2; taken.contains(name); ++n) {
            name = FleetPageName(line.phone).chopped(5) + QStringLiteral("-%1.html").arg(n);
        }
        taken.insert(name);
        names.push_back(name);
    }
    return names;
}

bool WriteFleetHtmlFolder(const FleetDocument& document, const FleetPlotSource& plots,
                          const QString& folder, QString& error) {
    const QDir dir(folder);
    // Makes the folder with its missing parents, and succeeds when it already exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        error = QStringLiteral("Не удаётся создать папку %1").arg(folder);
        return false;
    }
    // Worked out once and used for both the files and the index links, so the two cannot differ.
    const std::vector<QString> names = FleetPageNames(document.lines);
    for (std::size_t i = 0; i < document.lines.size(); ++i) {
        QString html;
        // The page is written only if it was built. Its text and analysis are released before the
        // next station is asked for, which keeps memory to one station's records.
        if (!StationHtml(document, document.lines[i], plots, html, error) ||
            !WriteText(dir.filePath(names[i]), html, error)) {
            return false;
        }
    }
    // Comes last, so the index is written only once all the pages it links to have been saved.
    return WriteText(dir.filePath(QStringLiteral("index.html")), IndexHtml(document, names), error);
}

} // namespace skz::report
