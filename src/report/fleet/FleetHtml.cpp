/*
 * Writes the fleet document as a folder of linked HTML pages: one page for each line, then an
 * index that links to them. WriteFleetHtmlFolder settles the file names first, because the index
 * finds a station's page by the position of its line. StationHtml then builds a page in memory and
 * WriteText saves it before the next line is started, so one station's analysis is held at a time.
 * A failure sets `error`, returns false and ends the run at once.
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
p.back { font-size: 9pt; }
)";

QString IndexHtml(const FleetDocument& document, const std::vector<QString>& names) {
    // One flag a line, in the order of document.lines: row, page name and mark belong together by
    // index.
    std::vector<bool> marked;
    for (const auto& line : document.lines) {
        marked.push_back(line.InException());
    }
    const QString body = QStringLiteral("<h1>%1</h1>\n").arg(HtmlEscaped(FleetTitle())) +
                         HtmlKeyTable(FleetHeader(document)) +
                         QStringLiteral("<h2>Итоги по парку</h2>\n<div class=\"summary\">\n") +
                         HtmlKeyTable(FleetSummary(document)) + QStringLiteral("</div>\n") +
                         HtmlGridTable(ProfileTable(document)) +
                         HtmlGridTable(FleetStationTable(document), names, marked);
    return HtmlDocument(FleetTitle() + QStringLiteral(" · ") + FleetSpanText(document), OWN_STYLE,
                        body);
}

bool StationHtml(const FleetDocument& document, const analysis::fleet::FleetLine& line,
                 const FleetPlotSource& plots, QString& html, QString& error) {
    // One arg call with three values fills the places in a single pass, so a "%1" inside a
    // station's name stays plain text.
    QString body = QStringLiteral("<p class=\"back\"><a href=\"index.html\">← %1 · %2</a></p>\n"
                                  "<h1>%3</h1>\n")
                       .arg(HtmlEscaped(FleetTitle()), HtmlEscaped(FleetSpanText(document)),
                            HtmlEscaped(StationTitle(line)));
    body += HtmlKeyTable(StationFigures(line));
    // An empty std::function throws when called, so without a plot source the page has its tables
    // only. The source is asked for lines with records, in exception or not.
    if (!line.noRecords && plots) {
        const FleetStationPlot plot = plots(line);
        if (!plot.error.isEmpty()) {
            error = plot.error;
            return false;
        }
        // No analysis and no error is a normal outcome: the page is made without plots.
        if (plot.analysis) {
            for (const PlotPanel panel : FLEET_PLOT_PANELS) {
                SvgCanvas canvas(HTML_PLOT_WIDTH, PlotPanelHeight(panel));
                DrawPlotPanel(canvas, *plot.analysis, panel,
                              QRectF(0, 0, HTML_PLOT_WIDTH, PlotPanelHeight(panel)));
                body += QStringLiteral("<div>") + canvas.InlineSvg() + QStringLiteral("</div>\n");
            }
        }
    }
    body += HtmlGridTable(QuarterTable(line)) + HtmlGridTable(OutageRegister(line));
    html = HtmlDocument(StationTitle(line) + QStringLiteral(" · ") + FleetSpanText(document),
                        OWN_STYLE, body);
    return true;
}

bool WriteText(const QString& path, const QString& text, QString& error) {
    const QByteArray bytes = text.toUtf8();
    return WriteSavedFile(path, error, [&](QIODevice& device) {
        // The count is in UTF-8 bytes, not characters: a Cyrillic letter takes two. A short write
        // and the -1 of a failed one both differ from it.
        if (device.write(bytes) != bytes.size()) {
            error = QStringLiteral("Не удаётся записать %1: %2").arg(path, device.errorString());
            return false;
        }
        return true;
    });
}

} // namespace

QString FleetPageName(std::string_view phone) {
    QString name = QStringLiteral("station-");
    // Goes byte by byte, so a character of two UTF-8 bytes becomes two '_'. The phone "+7 912#1"
    // gives "station-+7_912_1.html".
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
        // Chopping 5 characters takes off ".html" before the number goes in. Phones "12#" and
        // "12*" both come to "station-12_.html"; the second becomes "station-12_-2.html", a third
        // "station-12_-3.html".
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
    // Makes missing parent folders too, and succeeds when the folder is already there.
    if (!dir.mkpath(QStringLiteral("."))) {
        error = QStringLiteral("Не удаётся создать папку %1").arg(folder);
        return false;
    }
    const std::vector<QString> names = FleetPageNames(document.lines);
    for (std::size_t i = 0; i < document.lines.size(); ++i) {
        QString html;
        if (!StationHtml(document, document.lines[i], plots, html, error) ||
            !WriteText(dir.filePath(names[i]), html, error)) {
            return false;
        }
    }
    // Written last, so a run that fails on a station writes no index.
    return WriteText(dir.filePath(QStringLiteral("index.html")), IndexHtml(document, names), error);
}

} // namespace skz::report
