#pragma once

// What the station report's HTML page and the fleet's pages share: the look (the page's
// width and type, the key-value tables, the summary box, the grids, the plots' width), the
// escaping of text, the page around a body and the tables' markup.

#include "report/ReportModel.h"

#include <QString>
#include <utility>
#include <vector>

namespace skz::report {

// `text` as HTML text, its line ends as line breaks.
inline QString HtmlEscaped(const QString& text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

inline constexpr double HTML_PLOT_WIDTH = 680;

inline constexpr const char* HTML_PAGE_STYLE = R"(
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
p.note { font-size: 8pt; margin: 0 0 4pt 0; }
)";

// A whole page: `title` in its head, the shared look and then `ownStyle`, and `body`.
QString HtmlDocument(const QString& title, const char* ownStyle, const QString& body);

// Key-value rows as a two-column table, each key without its leading blanks.
QString HtmlKeyTable(const std::vector<std::pair<QString, QString>>& rows);

// The table under its title, its note and its header; `links` (one a row, may be empty)
// makes a row's second cell a link, `marked` (one a row, may be empty) gives a row the
// class "exception".
QString HtmlGridTable(const ReportTable& table, const std::vector<QString>& links = {},
                      const std::vector<bool>& marked = {});

} // namespace skz::report
