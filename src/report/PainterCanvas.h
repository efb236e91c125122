#pragma once

// The plots drawn through a QPainter whose coordinates are points: the PDF's pages.

#include "report/PlotCanvas.h"

#include <QFont>

class QPainter;

namespace skz::report {

// The report's font: one with Cyrillic letters, at `size` points.
QFont ReportFont(double size, bool bold = false);

// Text on a painter that draws in points scaled by `deviceScale`; `at` is on the baseline.
double TextWidth(QPainter& painter, const QFont& font, double deviceScale, const QString& text);
void DrawText(QPainter& painter, const QFont& font, double deviceScale, const QPointF& at,
              const QString& text, TextAnchor anchor = TextAnchor::Start);

class PainterCanvas : public PlotCanvas {
public:
    // The painter draws in points, scaled by `deviceScale` to its device; text is drawn
    // at the device's own scale so that its metrics are exact.
    PainterCanvas(QPainter& painter, double deviceScale);

    void FillRect(const QRectF& rect, const QColor& colour) override;
    void HatchRect(const QRectF& rect, const QColor& colour) override;
    void StrokeRect(const QRectF& rect, const QColor& colour, double width) override;
    void Polyline(const std::vector<QPointF>& points, const QColor& colour, double width) override;
    void Text(const QPointF& at, const QString& text, double size, TextAnchor anchor,
              const QColor& colour) override;

private:
    QPainter& painter_;
    double deviceScale_;
};

} // namespace skz::report
