/*
 * Builds the markup that HTML pages are put together from: table fragments, which a caller joins
 * into a body, and the document around that body. Plain text is escaped here as it enters the
 * markup, whereas the body and the style pass through as they are. Nothing is kept between calls.
 */
#include "report/HtmlPage.h"

namespace skz::report {

QString HtmlDocument(const QString& title, const char* ownStyle, const QString& body) {
    // One arg call fills all three markers in a single pass, so a "%1" inside the title or body
    // stays text; chained calls would replace it.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
                          "<title>%1</title>\n<style>%2</style>\n</head>\n<body>\n%3</body>\n"
                          "</html>\n")
        .arg(HtmlEscaped(title),
             QString::fromLatin1(HTML_PAGE_STYLE) + QString::fromLatin1(ownStyle), body);
}

QString HtmlKeyTable(const std::vector<std::pair<QString, QString>>& rows) {
    QString html = QStringLiteral("<table class=\"keys\">\n");
    for (const auto& [key, value] : rows) {
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n")
                    .arg(HtmlEscaped(key.trimmed()), HtmlEscaped(value));
    }
    return html + QStringLiteral("</table>\n");
}

QString HtmlGridTable(const ReportTable& table, const std::vector<QString>& links,
                      const std::vector<bool>& marked) {
    QString html = QStringLiteral("<h2>%1</h2>\n").arg(HtmlEscaped(table.title));
    if (!table.note.isEmpty()) {
        html += QStringLiteral("<p class=\"note\">%1</p>\n").arg(HtmlEscaped(table.note));
    }
    // Without rows the title and note still stand, but the header goes with the grid.
    if (table.rows.empty()) {
        return html + QStringLiteral("<p>%1</p>\n").arg(HtmlEscaped(table.empty));
    }
    html += QStringLiteral("<table class=\"grid\">\n<tr>");
    for (const auto& cell : table.header) {
        html += QStringLiteral("<th>%1</th>").arg(HtmlEscaped(cell));
    }
    html += QStringLiteral("</tr>\n");
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // A list shorter than the rows leaves the later rows unmarked.
        const bool mark = r < marked.size() && marked[r];
        html += mark ? QStringLiteral("<tr class=\"exception\">") : QStringLiteral("<tr>");
        for (int c = 0; c < table.rows[r].size(); ++c) {
            const QString cell = HtmlEscaped(table.rows[r][c]);
            if (c == 1 && r < links.size()) {
                // HtmlEscaped would turn a line end in the link into a tag inside the attribute.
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

} // namespace skz::report
