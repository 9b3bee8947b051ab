#include "charts/chart_content.h"

#include <algorithm>
#include <cmath>

namespace quarnet {

void ChartContent::Init(int sets, int points, int labelCount) {
    sets = std::max(sets, 0);
    points = std::max(points, 0);
    data.assign(static_cast<size_t>(sets), std::vector<double>(static_cast<size_t>(points), 0.0));
    legendTexts = QStringList();
    for (int s = 0; s < sets; ++s)
        legendTexts << QString();
    labels = QStringList();
    labels.reserve(std::max(labelCount, 0));
    for (int l = 0; l < labelCount; ++l)
        labels << QString();
}

QString ChartContent::LabelOf(int point) const {
    if (labels.isEmpty()) return QString::number(point + 1);
    return point >= 0 && point < labels.size() ? labels[point] : QString();
}

QString ChartContent::ShownGraphTitle() const {
    if (!SingleLineSeries()) return graphTitle;
    return graphTitle + QStringLiteral(" -- ") + legendTexts.value(0);
}

std::pair<double, double> DataExtent(const ChartContent& content) {
    double lo = 10000.0;
    double hi = -10000.0;
    for (const std::vector<double>& series : content.data) {
        for (double v : series) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    if (lo > 0 && hi > lo) lo = 0;
    return {lo, hi};
}

std::pair<double, double> ValueAxisRange(const ChartContent& content) {
    const auto [lo, hi] = DataExtent(content);
    double min = content.valueMin > ChartContent::kUnsetBound ? content.valueMin : lo;
    double max = content.valueMax > ChartContent::kUnsetBound ? content.valueMax : hi;
    if (max < min) std::swap(min, max);
    if (max == min) {
        min -= 1.0;
        max += 1.0;
    }
    return {min, max};
}

double NiceTickInterval(double span, int ticks) {
    if (!(span > 0) || !std::isfinite(span)) return 1.0;
    const double raw = span / std::max(ticks - 1, 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normalized = raw / magnitude;
    const double nice = normalized <= 1 ? 1 : normalized <= 2 ? 2 : normalized <= 5 ? 5 : 10;
    return nice * magnitude;
}

int GridStyleFor(int pointCount) {
    return pointCount > 60 ? 1 : 3;
}

int DefaultLabelInterval(int pointCount) {
    return std::max(pointCount, 0) / 50 + 1;
}

ZoomRange ZoomFromDrag(double start, double end, int pointCount) {
    const int lastPoint = std::max(pointCount - 1, 0);
    const auto toPoint = [lastPoint](double x) {
        if (!std::isfinite(x)) return 0;
        return std::clamp(static_cast<int>(std::trunc(std::clamp(x, -1.0, 1e9) + 0.5)), 0,
                          lastPoint);
    };
    ZoomRange zoom;
    const int a = toPoint(std::min(start, end));
    const int b = toPoint(std::max(start, end));
    if (a == b) {
        zoom.labelInterval = std::max(pointCount / 20, 1);
        return zoom;
    }
    zoom.first = a;
    zoom.last = b;
    zoom.labelInterval = std::max((b - a + 1) / 20, 1);
    return zoom;
}

}  // namespace quarnet
