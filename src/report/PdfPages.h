#pragma once

// The pages of a report's PDF: A4 in points, a footer with the page number on each, text
// fitted to its column, and tables paged with their headings repeated. The station report
// and the fleet's record draw on the same pages.

#include "report/PlotCanvas.h"
#include "report/ReportModel.h"

#include <QPainter>
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QIODevice;
class QPdfWriter;

namespace skz::report {

// The painter draws in points; the device has ten dots a point.
inline constexpr int PDF_RESOLUTION = 720;
inline constexpr double PDF_SCALE = PDF_RESOLUTION / 72.0;
inline constexpr double PAGE_WIDTH = 595.28;
inline constexpr double PAGE_HEIGHT = 841.89;
inline constexpr double MARGIN = 42;
inline constexpr double FOOTER = 20;
inline constexpr double CONTENT_WIDTH = PAGE_WIDTH - 2 * MARGIN;

// A writer of PDF/A-1b on A4 without margins of its own, titled.
void SetUpPdfWriter(QPdfWriter& writer, const QString& title, const std::string& version);

class PdfPages {
public:
    PdfPages(QPdfWriter& writer, QString footer);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    QPainter& Painter() { return painter_; }
    double Y() const { return y_; }
    void Advance(double height) { y_ += height; }
    // Starts a new page unless `height` still fits on this one; true on a new page.
    bool NeedSpace(double height);
    void NewPage();
    void Text(double x, double baseline, const QString& text, double size, bool bold = false,
              TextAnchor anchor = TextAnchor::Start);
    // `text` shortened with an ellipsis to `width`.
    QString Fitted(const QString& text, double size, bool bold, double width);

private:
    void StartPage();

    QPdfWriter& writer_;
    QPainter painter_;
    QString footer_;
    double y_ = MARGIN;
    int page_ = 0;
};

// Lines of key and value, the key in bold; a value may hold several lines.
void DrawKeyValues(PdfPages& pages, const std::vector<std::pair<QString, QString>>& rows,
                   double keyWidth);
// Key and value lines in a shaded box under a title.
void DrawSummaryBox(PdfPages& pages, const QString& title,
                    const std::vector<std::pair<QString, QString>>& rows, double keyWidth);
void DrawTable(PdfPages& pages, const ReportTable& table);

// Writes through a save file: false with `error` set when the file cannot be written; a
// file that was there stays as it was then.
// `write` false (with `error` set) leaves the file as it was too.
bool WriteSavedFile(const QString& path, QString& error,
                    const std::function<bool(QIODevice&)>& write);

} // namespace skz::report
