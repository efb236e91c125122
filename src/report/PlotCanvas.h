#pragma once

// What the report's plots are drawn on: a PDF page through QPainter, or an SVG text for the
// HTML. Coordinates are points (1/72 inch), y downwards.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

namespace skz::report {

enum class TextAnchor { Start, Middle, End };

class PlotCanvas {
public:
    virtual ~PlotCanvas() = default;
    virtual void FillRect(const QRectF& rect, const QColor& colour) = 0;
    // Diagonal lines across the rect: time without data.
    virtual void HatchRect(const QRectF& rect, const QColor& colour) = 0;
    virtual void StrokeRect(const QRectF& rect, const QColor& colour, double width) = 0;
    virtual void Polyline(const std::vector<QPointF>& points, const QColor& colour,
                          double width) = 0;
    // `at` is on the text's baseline; the anchor says which end of the text is there.
    virtual void Text(const QPointF& at, const QString& text, double size, TextAnchor anchor,
                      const QColor& colour) = 0;
};

} // namespace skz::report
