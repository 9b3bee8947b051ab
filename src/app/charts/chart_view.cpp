/*
 * Turns mouse events over the plot into signals that carry horizontal data positions. A left press
 * inside the plot area records the start in pixels and in data units; moves stretch the rubber
 * band from the pixel start, and the release hides the band and emits both data positions. Hover
 * signals come from the same move handler, during a drag too. The zoom itself is left to the
 * receiver.
 */
#include "charts/chart_view.h"

#include <QMouseEvent>
#include <QRubberBand>
#include <algorithm>

namespace quarnet {

ChartView::ChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
    setMouseTracking(true);
    // Moves arrive through the viewport; without tracking there, none would come while no button
    // is held.
    viewport()->setMouseTracking(true);
    setRenderHint(QPainter::Antialiasing, true);
    setRubberBand(QChartView::NoRubberBand);  // the window does its own zoom
}

double ChartView::DataX(const QPoint& viewportPos) const {
    QChart* c = chart();
    // mapToValue needs a series to find its axes, so a chart without one answers 0.
    if (!c || c->series().isEmpty()) return 0.0;
    return c->mapToValue(mapToScene(viewportPos), c->series().front()).x();
}

bool ChartView::InPlotArea(const QPoint& viewportPos) const {
    return chart() && chart()->plotArea().contains(mapToScene(viewportPos));
}

void ChartView::ShowBand(int fromX, int toX) {
    if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, viewport());
    const QRectF area = mapFromScene(chart()->plotArea()).boundingRect();
    const int left = std::min(fromX, toX);
    const int right = std::max(fromX, toX);
    // At least one pixel wide, so a drag still at its start shows a line.
    band_->setGeometry(QRect(left, static_cast<int>(area.top()), std::max(right - left, 1),
                             static_cast<int>(area.height())));
    band_->show();
}

void ChartView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && InPlotArea(pos)) {
        dragging_ = true;
        dragStartPx_ = pos.x();
        dragStartX_ = DataX(pos);
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (dragging_) {
        // The band stays inside the plot area.
        const QRectF area = mapFromScene(chart()->plotArea()).boundingRect();
        const int x =
            std::clamp(pos.x(), static_cast<int>(area.left()), static_cast<int>(area.right()));
        ShowBand(dragStartPx_, x);
    }
    if (InPlotArea(pos)) {
        emit Hovered(DataX(pos), event->globalPosition().toPoint());
    } else {
        emit HoverLeft();
    }
    QChartView::mouseMoveEvent(event);
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        if (band_) band_->hide();
        // The end is not clamped as the band is, so receivers must expect positions beyond the
        // axis.
        emit Dragged(dragStartX_, DataX(event->position().toPoint()));
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void ChartView::leaveEvent(QEvent* event) {
    emit HoverLeft();
    QChartView::leaveEvent(event);
}

}  // namespace quarnet
