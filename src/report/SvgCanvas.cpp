/*
 * Builds an SVG element as text. Each drawing call appends its markup to one body string, so later
 * shapes lie over earlier ones, and Svg or InlineSvg wraps that body in the opening tag and size
 * at the end. Neither clears the body, so they can be called repeatedly. Hatch patterns are the
 * one other state kept between calls.
 */
#include "report/SvgCanvas.h"

namespace skz::report {

namespace {

// Writes a decimal point whatever the locale, as SVG needs: a comma would separate two
// coordinates.
QString Number(double value) {
    return QString::number(value, 'f', 2);
}

QString RectAttributes(const QRectF& rect) {
    return QStringLiteral("x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
        .arg(Number(rect.x()), Number(rect.y()), Number(rect.width()), Number(rect.height()));
}

} // namespace

QString XmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

SvgCanvas::SvgCanvas(double width, double height) : width_(width), height_(height) {}

void SvgCanvas::FillRect(const QRectF& rect, const QColor& colour) {
    body_ += QStringLiteral("<rect %1 fill=\"%2\"/>\n").arg(RectAttributes(rect), colour.name());
}

// The id is formed before the insertion, so the first colour gets h0 and the second h1. The
// pattern is written only when its colour is new, just ahead of the rectangle that uses it; later
// rectangles refer to the same id.
void SvgCanvas::HatchRect(const QRectF& rect, const QColor& colour) {
    auto [hatch, added] =
        hatches_.try_emplace(colour.name(), QStringLiteral("h%1").arg(hatches_.size()));
    if (added) {
        body_ += QStringLiteral("<pattern id=\"%1\" width=\"3\" height=\"3\" "
                                "patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\">"
                                "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"3\" stroke=\"%2\" "
                                "stroke-width=\"0.4\"/></pattern>\n")
                     .arg(hatch->second, colour.name());
    }
    body_ +=
        QStringLiteral("<rect %1 fill=\"url(#%2)\"/>\n").arg(RectAttributes(rect), hatch->second);
}

void SvgCanvas::StrokeRect(const QRectF& rect, const QColor& colour, double width) {
    body_ += QStringLiteral("<rect %1 fill=\"none\" stroke=\"%2\" stroke-width=\"%3\"/>\n")
                 .arg(RectAttributes(rect), colour.name(), Number(width));
}

void SvgCanvas::Polyline(const std::vector<QPointF>& points, const QColor& colour, double width) {
    QString coordinates;
    // Room for points such as "123.45,678.90 ", which take 14 characters; longer ones only make
    // the string grow.
    coordinates.reserve(static_cast<qsizetype>(points.size()) * 14);
    for (const auto& point : points) {
        coordinates += Number(point.x()) + ',' + Number(point.y()) + ' ';
    }
    body_ += QStringLiteral("<polyline points=\"%1\" fill=\"none\" stroke=\"%2\" "
                            "stroke-width=\"%3\" stroke-linejoin=\"round\"/>\n")
                 .arg(coordinates.trimmed(), colour.name(), Number(width));
}

void SvgCanvas::Text(const QPointF& at, const QString& text, double size, TextAnchor anchor,
                     const QColor& colour) {
    const QString anchorName =
        anchor == TextAnchor::Start
            ? QStringLiteral("start")
            : (anchor == TextAnchor::Middle ? QStringLiteral("middle") : QStringLiteral("end"));
    // The text is escaped here, so callers pass it plain. The single arg call leaves a "%1" inside
    // the text as it is.
    body_ += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\" text-anchor=\"%4\" "
                            "fill=\"%5\">%6</text>\n")
                 .arg(Number(at.x()), Number(at.y()), Number(size), anchorName, colour.name(),
                      XmlEscaped(text));
}

QString SvgCanvas::Svg() const {
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\"") + Attributes();
}

QString SvgCanvas::InlineSvg() const {
    return QStringLiteral("<svg") + Attributes();
}

// Starts with a space because both callers end right after the tag's name or namespace. One user
// unit equals one point, since the viewBox and the size carry the same numbers. The body goes in
// with the same arg call, so percent signs in drawn text are not read as placeholders.
QString SvgCanvas::Attributes() const {
    return QStringLiteral(" viewBox=\"0 0 %1 %2\" width=\"%1pt\" height=\"%2pt\" "
                          "font-family=\"DejaVu Sans, Arial, sans-serif\">\n%3</svg>\n")
        .arg(Number(width_), Number(height_), body_);
}

} // namespace skz::report
