#pragma once

// The plots as an SVG element for the HTML report, written as text: no module beyond QtGui.

#include "report/PlotCanvas.h"

#include <map>

namespace skz::report {

class SvgCanvas : public PlotCanvas {
public:
    SvgCanvas(double width, double height);

    void FillRect(const QRectF& rect, const QColor& colour) override;
    void HatchRect(const QRectF& rect, const QColor& colour) override;
    void StrokeRect(const QRectF& rect, const QColor& colour, double width) override;
    void Polyline(const std::vector<QPointF>& points, const QColor& colour, double width) override;
    void Text(const QPointF& at, const QString& text, double size, TextAnchor anchor,
              const QColor& colour) override;

    // The whole <svg> element.
    QString Svg() const;
    // The element inside an HTML page, whose parser gives it its namespace: no address in it.
    QString InlineSvg() const;

private:
    // From the viewBox to the end of the element.
    QString Attributes() const;

    double width_;
    double height_;
    QString body_;
    // One pattern a colour of hatching, by the colour's name.
    std::map<QString, QString> hatches_;
};

// Text for an XML element or attribute.
QString XmlEscaped(const QString& text);

} // namespace skz::report
