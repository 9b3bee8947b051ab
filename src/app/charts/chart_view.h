#pragma once

#include <QChartView>

class QRubberBand;

namespace quarnet {

// The view of a chart window: turns the mouse into the window's zoom drag and
// hover read-out, in horizontal data positions (point positions, fractions
// allowed). A drag starts with the left button inside the plot area; while
// it lasts, a band shows the part of the horizontal axis it covers.
class ChartView : public QChartView {
    Q_OBJECT

  public:
    explicit ChartView(QChart* chart, QWidget* parent = nullptr);

    // The horizontal data position of a point of the viewport.
    double DataX(const QPoint& viewportPos) const;

  signals:
    // A drag from `startX` to `endX` ended (equal positions for a click).
    void Dragged(double startX, double endX);
    // The pointer rests at `x` inside the plot area, at `globalPos`.
    void Hovered(double x, const QPoint& globalPos);
    // The pointer left the plot area.
    void HoverLeft();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    bool InPlotArea(const QPoint& viewportPos) const;
    void ShowBand(int fromX, int toX);

    bool dragging_ = false;
    int dragStartPx_ = 0;
    double dragStartX_ = 0.0;
    QRubberBand* band_ = nullptr;
};

}  // namespace quarnet
