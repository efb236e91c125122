/*
 * Draws lines over a time span that is set from outside, and reports mouse gestures as signals
 * without changing the span itself. SetSpan, FitValues and the other setters store state, which
 * the two draw methods then paint: bands and grid beneath the chart's lines, labels, cursor and
 * selection above them. XAt and PixelAt tie the painting and the mouse handling to the same span
 * and plot area. FitValues looks at the points inside the current span, so it has to run after
 * SetSpan and after the points change.
 */
#include "graphic/window/TTrendPanel.h"

#include <QFontMetricsF>
#include <QLegendMarker>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace skz::graphic {

namespace {

// Fixed margins around every panel's plot, so the time axes of the panels line up whatever
// their value labels take.
constexpr int LEFT_MARGIN = 72;
// As wide as the left margin even on a panel with no right axis, so that plots in panels of equal
// width are equally wide.
constexpr int RIGHT_MARGIN = 72;
constexpr int TOP_MARGIN = 30;
constexpr int BOTTOM_MARGIN = 8;
// Room for two rows of text under the plot: the tick labels and the caption.
constexpr int TIME_LABELS_MARGIN = 46;

// One wheel notch zooms by this much.
constexpr double WHEEL_ZOOM = 0.8;
// A drag shorter than this many pixels selects nothing.
constexpr double SHORTEST_SELECTION = 4;

// An alarm within a column, whatever state fills it, shows as a mark along the plot's top.
constexpr double ALARM_MARK_HEIGHT = 4;
const QColor ALARM_MARK_COLOUR(214, 69, 65);
const QColor GRID_COLOUR(0, 0, 0, 28);
const QColor MAJOR_GRID_COLOUR(0, 0, 0, 70);
// The band of the potential the last report judged against.
const QColor VALUE_BAND_COLOUR(46, 139, 58, 45);
const QColor VALUE_BAND_EDGE(46, 139, 58, 160);
const QColor CURSOR_COLOUR(40, 40, 40, 170);
const QColor SELECTION_COLOUR(30, 90, 200, 50);
const QColor LABEL_COLOUR(60, 60, 60);

// The axes only scale the lines: their labels, ticks and grid are painted here, where the
// plot area is placed by hand (the chart's own layout would lay visible axes out anew).
QValueAxis* MakeHiddenAxis() {
    // Has no owner until it is passed to addAxis, which hands it to the chart.
    auto* axis = new QValueAxis;
    axis->setVisible(false);
    return axis;
}

// Lines of more points than pixel columns are drawn thin: a one-pixel pen takes the
// painter's fast path, a wider one is stroked point by point.
QPen LinePen(const QColor& colour, bool dense) {
    QPen pen(colour);
    pen.setWidthF(dense ? 1.0 : 1.6);
    return pen;
}

} // namespace

// There is no default label, so a compiler can warn when a new state is added; a value outside the
// enumerators gets the grey of Off.
QColor BandColour(ArchState state) {
    switch (state) {
    case ArchState::On:
        return {222, 242, 218};
    case ArchState::Alarm:
        return {248, 200, 196};
    case ArchState::Off:
        break;
    }
    return {222, 222, 222};
}

TTrendPanel::TTrendPanel(const std::vector<Line>& lines, bool showsTime, QWidget* parent)
    : QChartView(new QChart, parent), lines_(lines), showsTime_(showsTime),
      timeAxis_(MakeHiddenAxis()) {
    QChart* chart = this->chart();
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setMargins({0, 0, 0, 0});
    // The legend sits in the margin above the plot, placed with it.
    chart->legend()->detachFromChart();
    chart->legend()->setBackgroundVisible(false);
    setRenderHint(QPainter::Antialiasing);
    setBackgroundBrush(Qt::white);
    // Mouse moves have to arrive with no button down, or the hover read-out would work only during
    // a press.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(showsTime ? 120 : 80);

    chart->addAxis(timeAxis_, Qt::AlignBottom);

    // series_ is filled in the order of lines_, one series per line, and the other methods use one
    // index for both. The chart owns the series; series_ holds plain pointers.
    for (const Line& line : lines_) {
        auto* series = new QLineSeries;
        series->setObjectName(QStringLiteral("Series%1").arg(IndexOf(line.quantity)));
        series->setName(QuantityName(line.quantity) + ", " + QuantityUnit(line.quantity));
        series->setPen(LinePen(line.colour, false));
        series->setMarkerSize(5);
        chart->addSeries(series);
        // A reference to the member pointer, so the axis made below is stored in leftAxis_ or
        // rightAxis_. A second line on the same side finds it there and shares it.
        QValueAxis*& axis = line.side == Qt::AlignRight ? rightAxis_ : leftAxis_;
        if (axis == nullptr) {
            axis = MakeHiddenAxis();
            chart->addAxis(axis, line.side);
        }
        // A series can be attached to an axis only once both belong to the chart, hence after
        // addSeries and addAxis.
        series->attachAxis(timeAxis_);
        series->attachAxis(axis);
        series_.push_back(series);
    }
    // The legend has markers only for series already in the chart, so this comes after the loop.
    ConnectLegend();
}

// Returns null when this panel has no line for the quantity. The chart keeps ownership of the
// series.
QLineSeries* TTrendPanel::Series(Quantity quantity) const {
    for (std::size_t index = 0; index < lines_.size(); ++index) {
        if (lines_[index].quantity == quantity) {
            return series_[index];
        }
    }
    return nullptr;
}

QValueAxis* TTrendPanel::AxisOn(Qt::Alignment side) const {
    return side == Qt::AlignRight ? rightAxis_ : leftAxis_;
}

void TTrendPanel::ConnectLegend() {
    // A click on a line's name in the legend hides the line or shows it again.
    for (QLegendMarker* marker : chart()->legend()->markers()) {
        connect(marker, &QLegendMarker::clicked, this, [this, marker] {
            QAbstractSeries* series = marker->series();
            series->setVisible(!series->isVisible());
            // Qt hides a marker along with its series; it is shown again here, or there would be
            // nothing left to click to bring the line back.
            marker->setVisible(true);
            QColor label = marker->labelBrush().color();
            label.setAlphaF(series->isVisible() ? 1.0 : 0.4);
            marker->setLabelBrush(label);
            QBrush brush = marker->brush();
            QColor colour = brush.color();
            colour.setAlphaF(series->isVisible() ? 1.0 : 0.25);
            brush.setColor(colour);
            marker->setBrush(brush);
            // Hidden lines do not count towards the value axes, so the fit changes with each
            // toggle.
            FitValues();
            emit LineToggled();
        });
    }
}

void TTrendPanel::SetDense(Quantity quantity, bool dense) {
    for (std::size_t index = 0; index < lines_.size(); ++index) {
        if (lines_[index].quantity == quantity) {
            series_[index]->setPen(LinePen(lines_[index].colour, dense));
        }
    }
}

// At least 1 even for a collapsed plot, so the result can be used as a divisor or a number of
// columns.
int TTrendPanel::PlotColumns() const {
    return std::max(1, static_cast<int>(std::lround(chart()->plotArea().width())));
}

// Moves the time axis but leaves the value axes as they were; FitValues has to follow for them to
// suit the new span.
void TTrendPanel::SetSpan(double from, double to) {
    from_ = from;
    to_ = to;
    timeAxis_->setRange(from, to);
}

// For each side, takes the lowest and highest value among the visible lines' points within the
// span, and lets ScaleFor turn them into a range with ticks. The scale is kept for the grid and
// the labels, which must agree with the range set on the axis.
void TTrendPanel::FitValues() {
    for (const Qt::Alignment side : {Qt::AlignLeft, Qt::AlignRight}) {
        QValueAxis* axis = AxisOn(side);
        if (axis == nullptr) {
            continue;
        }
        // Start values that any finite point replaces. If no point is found, lowest stays above
        // highest, and the test below recognises that.
        double lowest = INFINITY;
        double highest = -INFINITY;
        for (std::size_t index = 0; index < lines_.size(); ++index) {
            if (lines_[index].side != side || !series_[index]->isVisible()) {
                continue;
            }
            for (const QPointF& point : series_[index]->points()) {
                if (point.x() >= from_ && point.x() <= to_) {
                    lowest = std::min(lowest, point.y());
                    highest = std::max(highest, point.y());
                }
            }
        }
        // Nothing visible in the span on this side: the axis keeps its previous range and scale.
        if (!(lowest <= highest)) {
            continue;
        }
        // Widens the range so the whole band fits in the plot. With points from 0.9 to 1.1 and a
        // band from 0.8 to 1.2, the scale is asked to cover 0.8 to 1.2.
        if (side == Qt::AlignLeft && valueBand_) {
            lowest = std::min(lowest, valueBand_->first);
            highest = std::max(highest, valueBand_->second);
        }
        // About one tick per 32 pixels of height, kept between 3 and 9: a plot 200 pixels high
        // allows 6, one 60 pixels high still gets 3.
        const int mostTicks = std::clamp(static_cast<int>(chart()->plotArea().height() / 32), 3, 9);
        const ValueScale scale = ScaleFor(lowest, highest, mostTicks);
        axis->setRange(scale.min, scale.max);
        (side == Qt::AlignRight ? rightScale_ : leftScale_) = scale;
    }
    viewport()->update();
}

// Refits at once, because the left axis has to make room for the new band or may shrink when it is
// gone.
void TTrendPanel::SetValueBand(std::optional<std::pair<double, double>> band) {
    valueBand_ = band;
    FitValues();
}

void TTrendPanel::SetBands(BandsOnScreen bands, bool shown) {
    bands_ = std::move(bands);
    bandsShown_ = shown;
    viewport()->update();
}

void TTrendPanel::SetTicks(std::vector<TimeTick> ticks, const QString& caption) {
    ticks_ = std::move(ticks);
    caption_ = caption;
    viewport()->update();
}

// The values are indexed by IndexOf(quantity), not by the order of this panel's lines, so one
// array can serve panels with different lines.
void TTrendPanel::SetCursor(std::optional<double> x,
                            const std::array<double, QUANTITY_COUNT>& values) {
    cursor_ = x;
    cursorValues_ = values;
    viewport()->update();
}

void TTrendPanel::SetPlaceholder(const QString& text) {
    placeholder_ = text;
    viewport()->update();
}

void TTrendPanel::PlacePlotArea() {
    const int bottom = showsTime_ ? TIME_LABELS_MARGIN : BOTTOM_MARGIN;
    const QSizeF size = chart()->size();
    // Kept at 1 pixel or more, since XAt divides by the plot's width and a very narrow window
    // would otherwise make it zero or negative.
    const double width = std::max(1.0, size.width() - LEFT_MARGIN - RIGHT_MARGIN);
    chart()->legend()->setGeometry(QRectF(LEFT_MARGIN, 2, width, TOP_MARGIN - 4));
    chart()->setPlotArea(
        QRectF(LEFT_MARGIN, TOP_MARGIN, width, std::max(1.0, size.height() - TOP_MARGIN - bottom)));
}

// The order matters: the base class first gives the chart its new size, the plot is then placed
// from that size, and only after that can a receiver of ColumnsChanged read the right PlotColumns.
void TTrendPanel::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    PlacePlotArea();
    emit ColumnsChanged();
}

// Takes a horizontal position in scene pixels, not viewport ones, so callers go through mapToScene
// first. Positions beyond the plot give times beyond the span.
double TTrendPanel::XAt(double pixel) const {
    const QRectF plot = chart()->plotArea();
    return from_ + (pixel - plot.left()) / plot.width() * (to_ - from_);
}

// The reverse of XAt; the span must not be empty. With a span of 100 to 200 and a plot 400 pixels
// wide starting at 72, x = 150 gives 72 + 0.5 * 400 = 272.
double TTrendPanel::PixelAt(double x) const {
    const QRectF plot = chart()->plotArea();
    return plot.left() + (x - from_) / (to_ - from_) * plot.width();
}

bool TTrendPanel::InPlot(const QPointF& position) const {
    return chart()->plotArea().contains(mapToScene(position.toPoint()));
}

void TTrendPanel::mousePressEvent(QMouseEvent* event) {
    if (!InPlot(event->position())) {
        QChartView::mousePressEvent(event); // the legend
        return;
    }
    // The right button selects a span, and so does the left one with Ctrl; the plain left button
    // pans.
    const bool select =
        event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ControlModifier));
    if (select) {
        drag_ = Drag::Select;
    } else if (event->button() == Qt::LeftButton) {
        drag_ = Drag::Pan;
        viewport()->setCursor(Qt::ClosedHandCursor);
    } else {
        return;
    }
    // Both ends start at the same pixel, so a click without movement has zero length and selects
    // nothing.
    dragStart_ = dragLast_ = mapToScene(event->position().toPoint()).x();
    event->accept();
}

// During a drag the move serves the drag alone and returns early, so no hover signals are sent
// until the button is released.
void TTrendPanel::mouseMoveEvent(QMouseEvent* event) {
    const QPointF scenePosition = mapToScene(event->position().toPoint());
    switch (drag_) {
    case Drag::Pan: {
        // The sign makes the plot follow the mouse. With 1000 ms across 500 pixels, moving 10
        // pixels right gives -20, towards earlier times. The difference depends on the span's
        // length and not its start, so it stays right if the receiver shifts the span between
        // moves.
        const double delta = XAt(dragLast_) - XAt(scenePosition.x());
        dragLast_ = scenePosition.x();
        emit Dragged(delta);
        return;
    }
    case Drag::Select:
        dragLast_ = scenePosition.x();
        viewport()->update();
        return;
    case Drag::None:
        break;
    }
    if (InPlot(event->position())) {
        viewport()->setCursor(Qt::CrossCursor);
        hovering_ = true;
        emit Hovered(XAt(scenePosition.x()));
    } else {
        viewport()->unsetCursor();
        // Outside the plot but still within the widget, over the labels or the legend, no
        // leaveEvent comes, so the hover is ended here.
        LeaveHover();
    }
    QChartView::mouseMoveEvent(event);
}

void TTrendPanel::mouseReleaseEvent(QMouseEvent* event) {
    // The drag is cleared before the signal goes out, so a repaint caused by the receiver no
    // longer shows the selection.
    const Drag ended = drag_;
    drag_ = Drag::None;
    viewport()->setCursor(Qt::CrossCursor);
    if (ended == Drag::Select) {
        viewport()->update();
        if (std::abs(dragLast_ - dragStart_) >= SHORTEST_SELECTION) {
            // A selection can be drawn in either direction; min and max put the earlier end first.
            emit Selected(XAt(std::min(dragStart_, dragLast_)),
                          XAt(std::max(dragStart_, dragLast_)));
        }
    }
    // The press that began a drag was not passed to the base class, so its release is held back as
    // well.
    if (ended == Drag::None) {
        QChartView::mouseReleaseEvent(event);
    }
}

void TTrendPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a double click here instead of to mousePressEvent, so it
    // does not start another pan.
    if (InPlot(event->position()) && event->button() == Qt::LeftButton) {
        emit ShowAllRequested();
        return;
    }
    QChartView::mouseDoubleClickEvent(event);
}

void TTrendPanel::wheelEvent(QWheelEvent* event) {
    // Qt counts 120 units per notch. Finer devices send fractions, and a purely horizontal scroll
    // gives 0.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) {
        return;
    }
    const QPointF scenePosition = mapToScene(event->position().toPoint());
    // The time under the mouse is the anchor of the zoom; with the mouse outside the plot, the
    // middle of the span is used.
    const double anchor = InPlot(event->position()) ? XAt(scenePosition.x()) : (from_ + to_) / 2;
    // One notch forward gives a factor of 0.8, two give 0.64, and one back gives 1.25, so equal
    // turns in opposite directions cancel out.
    emit Zoomed(std::pow(WHEEL_ZOOM, notches), anchor);
    event->accept();
}

void TTrendPanel::leaveEvent(QEvent* event) {
    LeaveHover();
    QChartView::leaveEvent(event);
}

void TTrendPanel::LeaveHover() {
    // Only the panel under the mouse takes the read-out away: another one's leaving may
    // come after this one's hover.
    if (hovering_) {
        hovering_ = false;
        emit HoverLeft();
    }
}

// Painted beneath the lines, from the bottom up: state bands, alarm marks, value band, grid,
// frame. Changing the order would let a fill cover the grid.
void TTrendPanel::drawBackground(QPainter* painter, const QRectF& rect) {
    QChartView::drawBackground(painter, rect);
    const QRectF plot = chart()->plotArea();
    painter->save();
    // Bands and ticks may reach beyond the span; the clip cuts them off at the plot's edge.
    painter->setClipRect(plot);
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (bandsShown_) {
        for (const StateBand& band : bands_.bands) {
            const double left = PixelAt(band.from);
            const double right = PixelAt(band.to);
            painter->fillRect(QRectF(left, plot.top(), right - left, plot.height()),
                              BandColour(band.state));
        }
        for (const StateBand& alarm : bands_.alarms) {
            const double left = PixelAt(alarm.from);
            const double right = PixelAt(alarm.to);
            painter->fillRect(QRectF(left, plot.top(), right - left, ALARM_MARK_HEIGHT),
                              ALARM_MARK_COLOUR);
        }
    }
    // The band needs a fitted left scale, and one of non-zero height because y divides by it.
    if (valueBand_ && leftScale_ && leftScale_->max > leftScale_->min) {
        const auto y = [&](double value) {
            return plot.bottom() -
                   plot.height() * (value - leftScale_->min) / (leftScale_->max - leftScale_->min);
        };
        // Pixels grow downwards, so the band's upper value gives the top edge. On a scale of 0 to
        // 2 in a plot 200 pixels high with its bottom at 230, a band of 0.8 to 1.2 runs from y =
        // 110 to y = 150.
        const QRectF band(QPointF(plot.left(), y(valueBand_->second)),
                          QPointF(plot.right(), y(valueBand_->first)));
        painter->fillRect(band, VALUE_BAND_COLOUR);
        painter->setPen(QPen(VALUE_BAND_EDGE, 1, Qt::DashLine));
        painter->drawLine(band.topLeft(), band.topRight());
        painter->drawLine(band.bottomLeft(), band.bottomRight());
    }
    // One set of horizontal lines is drawn, from the left scale when there is one.
    const std::optional<ValueScale>& gridScale = leftScale_ ? leftScale_ : rightScale_;
    if (gridScale) {
        painter->setPen(QPen(GRID_COLOUR, 1));
        // The first and last ticks lie on the frame, so only the inner ones get a line: 5 ticks
        // give lines at a quarter, half and three quarters of the height.
        for (int tick = 1; tick + 1 < gridScale->ticks; ++tick) {
            const double y =
                std::round(plot.bottom() - plot.height() * tick / (gridScale->ticks - 1)) + 0.5;
            painter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
    }
    for (const TimeTick& tick : ticks_) {
        painter->setPen(QPen(tick.major ? MAJOR_GRID_COLOUR : GRID_COLOUR, 1));
        // The half pixel puts a one-pixel line on the centre of a pixel column.
        const double x = std::round(PixelAt(tick.x)) + 0.5;
        painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    painter->setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter->setBrush(Qt::NoBrush);
    // The frame lies half a pixel outside the plot, where the clip would cut it.
    painter->setClipping(false);
    painter->drawRect(plot.adjusted(-0.5, -0.5, 0.5, 0.5));
    painter->restore();
}

void TTrendPanel::PaintValueLabels(QPainter* painter, Qt::Alignment side) const {
    const std::optional<ValueScale>& scale = side == Qt::AlignRight ? rightScale_ : leftScale_;
    if (!scale) {
        return;
    }
    QColor colour;
    for (const Line& line : lines_) {
        // With several lines on one side, the axis takes the colour of the last of them.
        colour = line.side == side ? line.colour : colour;
    }
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QRectF plot = chart()->plotArea();
    const QFontMetricsF metrics(painter->font());
    const bool right = side == Qt::AlignRight;
    const double axisX = right ? plot.right() + 0.5 : plot.left() - 0.5;
    painter->setPen(QPen(colour, 1));
    painter->drawLine(QPointF(axisX, plot.top()), QPointF(axisX, plot.bottom()));
    for (int tick = 0; tick < scale->ticks; ++tick) {
        // Ticks divide the scale into ticks - 1 equal steps: 0 to 2 with 5 ticks gives 0, 0.5, 1,
        // 1.5 and 2. The height below uses the same fraction, so label and position agree.
        const double value = scale->min + (scale->max - scale->min) * tick / (scale->ticks - 1);
        const double y = std::round(plot.bottom() - plot.height() * tick / (scale->ticks - 1));
        painter->drawLine(QPointF(axisX, y + 0.5), QPointF(axisX + (right ? 4 : -4), y + 0.5));
        const QString label = locale.toString(value, 'f', scale->decimals);
        const QRectF box =
            side == Qt::AlignRight
                ? QRectF(plot.right() + 7, y - metrics.height() / 2, RIGHT_MARGIN - 8,
                         metrics.height())
                : QRectF(0, y - metrics.height() / 2, plot.left() - 7, metrics.height());
        painter->drawText(
            box, (side == Qt::AlignRight ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
            label);
    }
}

// Painted over the lines: time labels, value labels, cursor with its marks, the selection and
// finally the placeholder text.
void TTrendPanel::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    const QRectF plot = chart()->plotArea();
    painter->save();
    if (showsTime_) {
        painter->setPen(LABEL_COLOUR);
        QFont font = painter->font();
        const double row = QFontMetricsF(font).height();
        for (const TimeTick& tick : ticks_) {
            // Set before the width is measured, because a bold label is wider.
            font.setBold(tick.major);
            painter->setFont(font);
            const double x = PixelAt(tick.x);
            const double width = QFontMetricsF(font).horizontalAdvance(tick.label) + 4;
            painter->drawText(QRectF(x - width / 2, plot.bottom() + 3, width, row), Qt::AlignCenter,
                              tick.label);
        }
        font.setBold(false);
        painter->setFont(font);
        painter->drawText(QRectF(plot.left(), plot.bottom() + 4 + row, plot.width(), row),
                          Qt::AlignCenter, caption_);
    }
    PaintValueLabels(painter, Qt::AlignLeft);
    PaintValueLabels(painter, Qt::AlignRight);
    // The cursor's time can lie outside the span after a pan or zoom; it is then not drawn.
    if (cursor_ && *cursor_ >= from_ && *cursor_ <= to_) {
        const double x = std::round(PixelAt(*cursor_)) + 0.5;
        painter->setPen(QPen(CURSOR_COLOUR, 1, Qt::DashLine));
        painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        for (std::size_t index = 0; index < lines_.size(); ++index) {
            if (!series_[index]->isVisible()) {
                continue;
            }
            // Mapped through the line's own series, so the mark uses that line's axis and sits
            // right on either side's scale.
            const QPointF mark = chart()->mapToPosition(
                QPointF(*cursor_, cursorValues_[IndexOf(lines_[index].quantity)]), series_[index]);
            // A value beyond the axis range gets no mark, rather than one over the labels.
            if (plot.contains(mark)) {
                painter->setPen(QPen(lines_[index].colour, 2));
                painter->setBrush(Qt::white);
                painter->drawEllipse(mark, 3.5, 3.5);
            }
        }
    }
    if (drag_ == Drag::Select) {
        // The mouse may be dragged past the plot's edge; the shading stops there.
        const double left = std::clamp(std::min(dragStart_, dragLast_), plot.left(), plot.right());
        const double right = std::clamp(std::max(dragStart_, dragLast_), plot.left(), plot.right());
        painter->fillRect(QRectF(left, plot.top(), right - left, plot.height()), SELECTION_COLOUR);
    }
    if (!placeholder_.isEmpty()) {
        QFont font = painter->font();
        font.setPointSizeF(font.pointSizeF() * 1.3);
        painter->setFont(font);
        painter->setPen(LABEL_COLOUR);
        painter->drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, placeholder_);
    }
    painter->restore();
}

} // namespace skz::graphic
