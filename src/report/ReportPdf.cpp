#include "report/ReportPdf.h"

#include "report/PainterCanvas.h"
#include "report/ReportModel.h"
#include "report/ReportPlots.h"
#include "report/ReportText.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>

namespace skz::report {

namespace {

// The painter draws in points; the device has ten dots a point.
constexpr int RESOLUTION = 720;
constexpr double SCALE = RESOLUTION / 72.0;
constexpr double PAGE_WIDTH = 595.28;
constexpr double PAGE_HEIGHT = 841.89;
constexpr double MARGIN = 42;
constexpr double FOOTER = 20;
constexpr double CONTENT_WIDTH = PAGE_WIDTH - 2 * MARGIN;
const QColor TEXT(0x10, 0x10, 0x10);
const QColor RULE(0x90, 0x90, 0x90);
const QColor SHADE(0xf0, 0xf0, 0xf0);

class PdfPages {
public:
    PdfPages(QPdfWriter& writer, QString footer)
        : writer_(writer), painter_(&writer), footer_(std::move(footer)) {
        painter_.scale(SCALE, SCALE);
        StartPage();
    }
    ~PdfPages() { painter_.end(); }
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    QPainter& Painter() { return painter_; }
    double Y() const { return y_; }
    void Advance(double height) { y_ += height; }
    // Starts a new page unless `height` still fits on this one; true on a new page.
    bool NeedSpace(double height) {
        if (y_ + height <= PAGE_HEIGHT - MARGIN - FOOTER) {
            return false;
        }
        writer_.newPage();
        StartPage();
        return true;
    }
    void Text(double x, double baseline, const QString& text, double size, bool bold = false,
              TextAnchor anchor = TextAnchor::Start) {
        painter_.setPen(TEXT);
        DrawText(painter_, ReportFont(size, bold), SCALE, {x, baseline}, text, anchor);
    }
    // `text` shortened with an ellipsis to `width`.
    QString Fitted(const QString& text, double size, bool bold, double width) {
        const QFont font = ReportFont(size, bold);
        if (TextWidth(painter_, font, SCALE, text) <= width) {
            return text;
        }
        QString shortened = text;
        while (!shortened.isEmpty() &&
               TextWidth(painter_, font, SCALE, shortened + QStringLiteral("…")) > width) {
            shortened.chop(1);
        }
        return shortened + QStringLiteral("…");
    }

private:
    void StartPage() {
        ++page_;
        y_ = MARGIN;
        painter_.setPen(QPen(RULE, 0.5));
        const double line = PAGE_HEIGHT - MARGIN - FOOTER + 8;
        painter_.drawLine(QPointF(MARGIN, line), QPointF(PAGE_WIDTH - MARGIN, line));
        Text(MARGIN, line + 10, footer_, 7);
        Text(PAGE_WIDTH - MARGIN, line + 10, QStringLiteral("стр. %1").arg(page_), 7, false,
             TextAnchor::End);
    }

    QPdfWriter& writer_;
    QPainter painter_;
    QString footer_;
    double y_ = MARGIN;
    int page_ = 0;
};

void DrawHeader(PdfPages& pages, const ReportModel& model) {
    pages.Text(MARGIN, pages.Y() + 14, model.title, 14, true);
    pages.Advance(26);
    constexpr double KEY_WIDTH = 120;
    for (const auto& [key, value] : model.header) {
        const QStringList lines = value.split('\n');
        for (const QString& line : lines) {
            pages.Text(MARGIN, pages.Y() + 9, &line == &lines.front() ? key : QString(), 8.5, true);
            pages.Text(MARGIN + KEY_WIDTH, pages.Y() + 9,
                       pages.Fitted(line, 8.5, false, CONTENT_WIDTH - KEY_WIDTH), 8.5);
            pages.Advance(12);
        }
    }
    pages.Advance(8);
}

void DrawSummary(PdfPages& pages, const ReportModel& model) {
    constexpr double ROW = 12;
    constexpr double KEY_WIDTH = 200;
    const double height = ROW * static_cast<double>(model.summary.size()) + 26;
    pages.NeedSpace(height);
    QPainter& painter = pages.Painter();
    const QRectF box(MARGIN, pages.Y(), CONTENT_WIDTH, height);
    painter.fillRect(box, SHADE);
    painter.setPen(QPen(RULE, 0.6));
    painter.drawRect(box);
    pages.Text(MARGIN + 8, pages.Y() + 14, QStringLiteral("Итоги за период"), 10, true);
    double y = pages.Y() + 20;
    for (const auto& [key, value] : model.summary) {
        const bool first = key == model.summary.front().first;
        pages.Text(MARGIN + 8, y + 9, key, 8.5, first);
        pages.Text(MARGIN + 8 + KEY_WIDTH, y + 9,
                   pages.Fitted(value, 8.5, first, CONTENT_WIDTH - KEY_WIDTH - 16), 8.5, first);
        y += ROW;
    }
    pages.Advance(height + 12);
}

void DrawPlots(PdfPages& pages, const ReportDocument& document) {
    for (const PlotPanel panel : PLOT_PANELS) {
        const double height = PlotPanelHeight(panel);
        pages.NeedSpace(height);
        PainterCanvas canvas(pages.Painter(), SCALE);
        DrawPlotPanel(canvas, document.analysis, panel,
                      QRectF(MARGIN, pages.Y(), CONTENT_WIDTH, height));
        pages.Advance(height + 6);
    }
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
            const double width = CONTENT_WIDTH * table.widths[static_cast<std::size_t>(i)] / total;
            pages.Text(x + 2, pages.Y() + 8, pages.Fitted(cells[i], SIZE, bold, width - 4), SIZE,
                       bold);
            x += width;
        }
        pages.Advance(ROW);
    };
    const auto heading = [&] {
        drawRow(table.header, true, true);
        pages.Painter().setPen(QPen(RULE, 0.5));
        pages.Painter().drawLine(QPointF(MARGIN, pages.Y()),
                                 QPointF(MARGIN + CONTENT_WIDTH, pages.Y()));
    };
    pages.NeedSpace(22 + 2 * ROW);
    pages.Text(MARGIN, pages.Y() + 12, table.title, 10, true);
    pages.Advance(18);
    if (table.rows.empty()) {
        pages.Text(MARGIN, pages.Y() + 8, table.empty, 8);
        pages.Advance(ROW + 10);
        return;
    }
    heading();
    bool shaded = false;
    for (const auto& row : table.rows) {
        if (pages.NeedSpace(ROW)) {
            heading();
        }
        drawRow(row, false, shaded);
        shaded = !shaded;
    }
    pages.Advance(10);
}

// The period's last day, as a person names the days it covers.
QString LastDayText(const analysis::StationAnalysis& analysis) {
    return DateText(std::max(analysis.from, analysis.to - 1));
}

} // namespace

void WriteReportPdf(const ReportDocument& document, QIODevice& device) {
    const ReportModel model = MakeReportModel(document);
    QPdfWriter writer(&device);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setResolution(RESOLUTION);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(model.title);
    writer.setCreator(QStringLiteral("skz-remote ") + QString::fromStdString(document.version));

    PdfPages pages(writer, model.title + QStringLiteral(" · ") + StationText(document.source) +
                               QStringLiteral(" · ") + DateText(document.analysis.from) +
                               QStringLiteral(" — ") + LastDayText(document.analysis));
    DrawHeader(pages, model);
    DrawSummary(pages, model);
    DrawPlots(pages, document);
    for (const auto& table : model.tables) {
        DrawTable(pages, table);
    }
    pages.NeedSpace(50);
    pages.Advance(24);
    pages.Text(MARGIN, pages.Y() + 10, model.signature, 10);
}

bool WriteReportPdfFile(const ReportDocument& document, const QString& path, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("Не удаётся записать %1: %2").arg(path, file.errorString());
        return false;
    }
    WriteReportPdf(document, file);
    if (!file.commit()) {
        error = QStringLiteral("Не удаётся записать %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace skz::report
