/*
 * Lays out A4 pages from top to bottom through one shared cursor, y_, and saves files whole or not
 * at all. Drawing code asks NeedSpace for room, draws at Y() and then calls Advance; a page break
 * puts the cursor back at the top margin and draws the footer. SetUpPdfWriter must run before
 * PdfPages is built on the writer, because the painter begins the first page at once.
 */
#include "report/PdfPages.h"

#include "report/PainterCanvas.h"

#include <QPdfWriter>
#include <QSaveFile>

namespace skz::report {

namespace {

const QColor TEXT(0x10, 0x10, 0x10);
const QColor RULE(0x90, 0x90, 0x90);
const QColor SHADE(0xf0, 0xf0, 0xf0);

} // namespace

void SetUpPdfWriter(QPdfWriter& writer, const QString& title, const std::string& version) {
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setResolution(PDF_RESOLUTION);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("skz-remote ") + QString::fromStdString(version));
}

PdfPages::PdfPages(QPdfWriter& writer, QString footer)
    : writer_(writer), painter_(&writer), footer_(std::move(footer)) {
    painter_.scale(PDF_SCALE, PDF_SCALE);
    StartPage();
}

// Ending the painter closes the document, so this must happen while the writer and its device are
// still alive, and before a save file is committed.
PdfPages::~PdfPages() {
    painter_.end();
}

bool PdfPages::NeedSpace(double height) {
    // Content may reach 841.89 - 42 - 20 = 779.89; the footer's rule lies 8 points lower.
    if (y_ + height <= PAGE_HEIGHT - MARGIN - FOOTER) {
        return false;
    }
    NewPage();
    return true;
}

void PdfPages::NewPage() {
    writer_.newPage();
    StartPage();
}

void PdfPages::Text(double x, double baseline, const QString& text, double size, bool bold,
                    TextAnchor anchor) {
    painter_.setPen(TEXT);
    DrawText(painter_, ReportFont(size, bold), PDF_SCALE, {x, baseline}, text, anchor);
}

QString PdfPages::Fitted(const QString& text, double size, bool bold, double width) {
    const QFont font = ReportFont(size, bold);
    if (TextWidth(painter_, font, PDF_SCALE, text) <= width) {
        return text;
    }
    QString shortened = text;
    // Drops one character at a time until the rest and the ellipsis fit; if nothing fits, the
    // ellipsis alone is returned, even when it is wider than the column.
    while (!shortened.isEmpty() &&
           TextWidth(painter_, font, PDF_SCALE, shortened + QStringLiteral("…")) > width) {
        shortened.chop(1);
    }
    return shortened + QStringLiteral("…");
}

void PdfPages::StartPage() {
    ++page_;
    y_ = MARGIN;
    painter_.setPen(QPen(RULE, 0.5));
    const double line = PAGE_HEIGHT - MARGIN - FOOTER + 8;
    painter_.drawLine(QPointF(MARGIN, line), QPointF(PAGE_WIDTH - MARGIN, line));
    Text(MARGIN, line + 10, footer_, 7);
    Text(PAGE_WIDTH - MARGIN, line + 10, QStringLiteral("стр. %1").arg(page_), 7, false,
         TextAnchor::End);
}

void DrawKeyValues(PdfPages& pages, const std::vector<std::pair<QString, QString>>& rows,
                   double keyWidth) {
    for (const auto& [key, value] : rows) {
        const QStringList lines = value.split('\n');
        for (const QString& line : lines) {
            pages.NeedSpace(12);
            // Compared by address, not by text, so a later line equal to the first does not get
            // the key again. An empty value still splits into one line, which keeps its key
            // visible.
            pages.Text(MARGIN, pages.Y() + 9, &line == &lines.front() ? key : QString(), 8.5, true);
            pages.Text(MARGIN + keyWidth, pages.Y() + 9,
                       pages.Fitted(line, 8.5, false, CONTENT_WIDTH - keyWidth), 8.5);
            pages.Advance(12);
        }
    }
}

void DrawSummaryBox(PdfPages& pages, const QString& title,
                    const std::vector<std::pair<QString, QString>>& rows, double keyWidth) {
    constexpr double ROW = 12;
    // The title takes 20 points and 6 are left below the rows: 5 rows make 86. The whole height is
    // asked for at once, so that a page break comes before the box and not inside it.
    const double height = ROW * static_cast<double>(rows.size()) + 26;
    pages.NeedSpace(height);
    QPainter& painter = pages.Painter();
    const QRectF box(MARGIN, pages.Y(), CONTENT_WIDTH, height);
    painter.fillRect(box, SHADE);
    painter.setPen(QPen(RULE, 0.6));
    painter.drawRect(box);
    pages.Text(MARGIN + 8, pages.Y() + 14, title, 10, true);
    double y = pages.Y() + 20;
    for (const auto& [key, value] : rows) {
        const bool first = key == rows.front().first;
        pages.Text(MARGIN + 8, y + 9, key, 8.5, first);
        pages.Text(MARGIN + 8 + keyWidth, y + 9,
                   pages.Fitted(value, 8.5, first, CONTENT_WIDTH - keyWidth - 16), 8.5, first);
        y += ROW;
    }
    pages.Advance(height + 12);
}

void DrawTable(PdfPages& pages, const ReportTable& table) {
    constexpr double ROW = 11;
    constexpr double SIZE = 7;
    double total = 0;
    for (const double width : table.widths) {
        total += width;
    }
    const auto drawRow = [&](const QStringList& cells, bool bold, bool shaded) {
        if (shaded) {
            pages.Painter().fillRect(QRectF(MARGIN, pages.Y(), CONTENT_WIDTH, ROW), SHADE);
        }
        double x = MARGIN;
        for (int i = 0; i < cells.size() && i < static_cast<int>(table.widths.size()); ++i) {
            // Widths are shares, not points: 1 and 3 give columns of 127.82 and 383.46 out of
            // 511.28.
            const double width = CONTENT_WIDTH * table.widths[static_cast<std::size_t>(i)] / total;
            pages.Text(x + 2, pages.Y() + 8, pages.Fitted(cells[i], SIZE, bold, width - 4), SIZE,
                       bold);
            x += width;
        }
        pages.Advance(ROW);
    };
    const auto heading = [&] {
        drawRow(table.header, true, true);
        // Set after the cells, because Text leaves its own pen behind.
        pages.Painter().setPen(QPen(RULE, 0.5));
        pages.Painter().drawLine(QPointF(MARGIN, pages.Y()),
                                 QPointF(MARGIN + CONTENT_WIDTH, pages.Y()));
    };
    // 44 points cover the title (18), a heading and one row (11 each), so without a note the title
    // is not left alone at the foot of a page.
    pages.NeedSpace(22 + 2 * ROW);
    pages.Text(MARGIN, pages.Y() + 12, table.title, 10, true);
    pages.Advance(18);
    if (!table.note.isEmpty()) {
        for (const QString& line : table.note.split('\n')) {
            pages.Text(MARGIN, pages.Y() + 6, pages.Fitted(line, SIZE, false, CONTENT_WIDTH), SIZE);
            pages.Advance(10);
        }
        pages.Advance(2);
    }
    if (table.rows.empty()) {
        pages.Text(MARGIN, pages.Y() + 8, table.empty, 8);
        pages.Advance(ROW + 10);
        return;
    }
    heading();
    bool shaded = false;
    for (const auto& row : table.rows) {
        // A new page has no heading yet; the shading goes on alternating across the break.
        if (pages.NeedSpace(ROW)) {
            heading();
        }
        drawRow(row, false, shaded);
        shaded = !shaded;
    }
    pages.Advance(10);
}

bool WriteSavedFile(const QString& path, QString& error,
                    const std::function<bool(QIODevice&)>& write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("Не удаётся записать %1: %2").arg(path, file.errorString());
        return false;
    }
    if (!write(file)) {
        // The callback is the one to set `error`, so its words are not overwritten here.
        file.cancelWriting();
        return false;
    }
    // Only commit puts the new bytes in place of the old file.
    if (!file.commit()) {
        error = QStringLiteral("Не удаётся записать %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace skz::report
