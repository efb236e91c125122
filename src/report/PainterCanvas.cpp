/*
 * Draws rectangles, hatching, polylines and text through a QPainter that is already scaled from
 * points to device units. Shapes go straight to that painter; text first undoes the scale, as its
 * font is sized by the device's own resolution. Calls that need a pen set their own, so none
 * relies on what the one before left.
 */
#include "report/PainterCanvas.h"

#include <QPainter>
#include <QPainterPath>

namespace skz::report {

QFont ReportFont(double size, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}

double TextWidth(QPainter& painter, const QFont& font, double deviceScale, const QString& text) {
    painter.save();
    painter.setFont(font);
    const double width = painter.fontMetrics().horizontalAdvance(text);
    painter.restore();
    // The metrics are in device dots: 500 dots at scale 10 are 50 points.
    return width / deviceScale;
}

void DrawText(QPainter& painter, const QFont& font, double deviceScale, const QPointF& at,
              const QString& text, TextAnchor anchor) {
    const double width =
        anchor == TextAnchor::Start ? 0 : TextWidth(painter, font, deviceScale, text);
    const double shift = anchor == TextAnchor::Middle ? width / 2 : width;
    painter.save();
    painter.scale(1 / deviceScale, 1 / deviceScale);
    painter.setFont(font);
    // With scale 10, a middle anchor at (42, 100) and a width of 50, the text starts at (17, 100)
    // in points, which is (170, 1000) in device units.
    painter.drawText(QPointF(at.x() - shift, at.y()) * deviceScale, text);
    painter.restore();
}

PainterCanvas::PainterCanvas(QPainter& painter, double deviceScale)
    : painter_(painter), deviceScale_(deviceScale) {}

void PainterCanvas::FillRect(const QRectF& rect, const QColor& colour) {
    painter_.fillRect(rect, colour);
}

void PainterCanvas::HatchRect(const QRectF& rect, const QColor& colour) {
    // Drawn as lines rather than a pattern brush: the same density at any zoom and in any
    // viewer.
    constexpr double PITCH = 3.0;
    painter_.save();
    painter_.setClipRect(rect, Qt::IntersectClip);
    QPainterPath lines;
    // Starting one height left of the rect lets the slanted lines cover its left part too; the
    // clip trims what sticks out. A rect from x 100 to 106, 9 high, gets lines from 91, 94, 97,
    // 100 and 103.
    for (double x = rect.left() - rect.height(); x < rect.right(); x += PITCH) {
        lines.moveTo(x, rect.bottom());
        lines.lineTo(x + rect.height(), rect.top());
    }
    painter_.setPen(QPen(colour, 0.4));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(lines);
    painter_.restore();
}

void PainterCanvas::StrokeRect(const QRectF& rect, const QColor& colour, double width) {
    painter_.setPen(QPen(colour, width));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(rect);
}

void PainterCanvas::Polyline(const std::vector<QPointF>& points, const QColor& colour,
                             double width) {
    QPen pen(colour, width);
    // Round joins keep sharp turns from growing long spikes.
    pen.setJoinStyle(Qt::RoundJoin);
    painter_.setPen(pen);
    painter_.drawPolyline(points.data(), static_cast<int>(points.size()));
}

void PainterCanvas::Text(const QPointF& at, const QString& text, double size, TextAnchor anchor,
                         const QColor& colour) {
    // DrawText sets no colour, so the pen must be set first.
    painter_.setPen(colour);
    DrawText(painter_, ReportFont(size), deviceScale_, at, text, anchor);
}

} // namespace skz::report
