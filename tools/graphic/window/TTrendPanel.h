#pragma once

// One panel of the graph window: a chart of one or two quantities over the shared time span,
// with the station's state as bands behind it, the time grid, the hover cursor and, on the
// lowest panel, the time labels. It turns the mouse into requests on the time span; the
// window decides.

#include "graphic/Quantity.h"
#include "graphic/StateBands.h"
#include "graphic/TimeTicks.h"
#include "graphic/ValueScale.h"

#include <QChartView>
#include <QColor>
#include <QLineSeries>
#include <QValueAxis>
#include <array>
#include <optional>
#include <vector>

namespace skz::graphic {

class TTrendPanel : public QChartView {
    Q_OBJECT

public:
    struct Line {
        Quantity quantity;
        QColor colour;
        Qt::Alignment side; // Qt::AlignLeft or Qt::AlignRight: which value axis
    };

    // `showsTime`: this panel carries the time labels under its plot.
    TTrendPanel(const std::vector<Line>& lines, bool showsTime, QWidget* parent = nullptr);

    const std::vector<Line>& Lines() const { return lines_; }
    QLineSeries* Series(Quantity quantity) const;
    // A line of more points than pixel columns is drawn with a thinner pen.
    void SetDense(Quantity quantity, bool dense);
    // The plot's width in pixels: the columns the data is thinned to.
    int PlotColumns() const;

    void SetSpan(double from, double to);
    // Fits each value axis to the points of its shown lines (with a margin, nice numbers).
    void FitValues();
    void SetBands(BandsOnScreen bands, bool shown);
    void SetTicks(std::vector<TimeTick> ticks, const QString& caption);
    // The hover cursor at a record's time, with its values to mark on the lines.
    void SetCursor(std::optional<double> x, const std::array<double, QUANTITY_COUNT>& values);
    // The band of values to shade on the left axis (none: no band); the axis takes it in.
    void SetValueBand(std::optional<std::pair<double, double>> band);
    // A text in the middle of the plot (empty: none).
    void SetPlaceholder(const QString& text);

signals:
    void Hovered(double x);
    void HoverLeft();
    // The user dragged the plot by `delta` milliseconds (positive: towards later times).
    void Dragged(double delta);
    void Zoomed(double factor, double anchor);
    void Selected(double from, double to);
    void ShowAllRequested();
    void ColumnsChanged();
    void LineToggled();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    enum class Drag { None, Pan, Select };

    QValueAxis* AxisOn(Qt::Alignment side) const;
    void ConnectLegend();
    void PlacePlotArea();
    double XAt(double pixel) const;
    double PixelAt(double x) const;
    bool InPlot(const QPointF& position) const;
    void LeaveHover();
    void PaintValueLabels(QPainter* painter, Qt::Alignment side) const;

    std::vector<Line> lines_;
    bool showsTime_;
    std::vector<QLineSeries*> series_;
    QValueAxis* timeAxis_;
    QValueAxis* leftAxis_ = nullptr;
    QValueAxis* rightAxis_ = nullptr;
    std::optional<ValueScale> leftScale_;
    std::optional<ValueScale> rightScale_;

    double from_ = 0;
    double to_ = 1;
    BandsOnScreen bands_;
    bool bandsShown_ = true;
    std::vector<TimeTick> ticks_;
    QString caption_;
    std::optional<double> cursor_;
    std::array<double, QUANTITY_COUNT> cursorValues_{};
    QString placeholder_;
    std::optional<std::pair<double, double>> valueBand_;

    bool hovering_ = false;
    Drag drag_ = Drag::None;
    double dragStart_ = 0; // pixel
    double dragLast_ = 0;  // pixel
};

// The colours of the state bands.
QColor BandColour(ArchState state);

} // namespace skz::graphic
