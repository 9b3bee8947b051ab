/*
 * Turns the copied data of one chart into the numbers needed to draw it: point positions, value
 * ranges, tick spacing, zooms and date marks. PositionOf and PointAt are the two directions of one
 * mapping between point index and horizontal position, so a change to one needs the same change in
 * the other. ValueAxisRange builds on DataExtent, and DateTicks tries a table of steps, with
 * DayPosition and DateAtPosition converting between dates and axis positions. Nothing is cached:
 * each result is worked out from the arguments and the content's current fields.
 */
#include "charts/chart_content.h"

#include <algorithm>
#include <cmath>

#include "timeseries/calendar.h"

namespace quarnet {

// Resets the data, legend texts and labels only; positions, axes, titles and bounds keep what they
// held. Negative counts are taken as 0.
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

double ChartContent::PositionOf(int point) const {
    const int n = static_cast<int>(positions.size());
    if (n == 0) return point;
    if (point >= 0 && point < n) return positions[static_cast<size_t>(point)];
    // A single position has no spacing to go on with, so a step of 1 is used: with the position 5,
    // point 2 lies at 7.
    if (n == 1) return positions.front() + (point < 0 ? point : point - (n - 1));
    // Beyond either end: on with the spacing of the nearest two points.
    const bool before = point < 0;
    const double edge = before ? positions.front() : positions.back();
    const double step =
        before ? positions[1] - positions[0]
               : positions[static_cast<size_t>(n - 1)] - positions[static_cast<size_t>(n - 2)];
    // With positions 0, 31 and 59, point 4 is two steps of 28 past the end: 59 + 28 * 2 = 115.
    return edge + step * (before ? point : point - (n - 1));
}

double ChartContent::PointAt(double x) const {
    const int n = static_cast<int>(positions.size());
    if (n == 0) return x;
    if (n == 1) return x - positions.front();
    const auto between = [&](int k) {
        const double a = positions[static_cast<size_t>(k)];
        const double b = positions[static_cast<size_t>(k + 1)];
        // Two points at the same position would divide by zero; the earlier of them is the answer
        // then.
        return b > a ? k + (x - a) / (b - a) : static_cast<double>(k);
    };
    // An x outside the points uses the first or last pair, whose fraction then runs below 0 or
    // past n - 1, just as PositionOf counts on.
    if (x <= positions.front()) return between(0);
    if (x >= positions.back()) return between(n - 2);
    // The first position above x ends the interval that holds it. With positions 0, 31 and 59 and
    // x = 45 that is index 2, so the result is 1 + (45 - 31) / 28 = 1.5.
    const auto after = std::upper_bound(positions.begin(), positions.end(), x);
    return between(static_cast<int>(after - positions.begin()) - 1);
}

// A series without an entry, or with an entry other than 1, belongs to the left axis.
int ChartContent::AxisOf(int set) const {
    if (set < 0 || set >= static_cast<int>(seriesAxis.size())) return 0;
    return seriesAxis[static_cast<size_t>(set)] == 1 ? 1 : 0;
}

bool ChartContent::HasRightAxis() const {
    for (int s = 0; s < SetCount(); ++s) {
        if (AxisOf(s) == 1) return true;
    }
    return false;
}

QString ChartContent::ShownGraphTitle() const {
    if (!SingleLineSeries()) return graphTitle;
    return graphTitle + QStringLiteral(" -- ") + legendTexts.value(0);
}

double DayPosition(const QDate& date) {
    return static_cast<double>(QDate(1970, 1, 1).daysTo(date));
}

// Rounding down rather than towards zero keeps positions before 1970 on their own day: -0.5 is 31
// December 1969.
QDate DateAtPosition(double x) {
    // A position a hair below a whole day (a rounding of the chart's) is
    // that day.
    return QDate(1970, 1, 1).addDays(static_cast<qint64>(std::floor(x + 1e-6)));
}

std::pair<double, double> DataExtent(const ChartContent& content, int axis) {
    double lo = 10000.0;
    double hi = -10000.0;
    for (int s = 0; s < content.SetCount(); ++s) {
        if (content.AxisOf(s) != axis) continue;
        for (double v : content.data[static_cast<size_t>(s)]) {
            // The order of the arguments matters: with the running value first, a NaN in the data
            // is passed over instead of replacing it.
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    // Values from 5 to 40 give 0 to 40, but values all equal to 7 stay 7 to 7, which
    // ValueAxisRange widens to 6 to 8. An axis without series keeps the starting values, the low
    // one above the high one.
    if (lo > 0 && hi > lo) lo = 0;
    return {lo, hi};
}

std::pair<double, double> ValueAxisRange(const ChartContent& content, int axis) {
    const auto [lo, hi] = DataExtent(content, axis);
    // The bounds the caller or the user set are the left axis's.
    const bool left = axis == 0;
    double min = left && content.valueMin > ChartContent::kUnsetBound ? content.valueMin : lo;
    double max = left && content.valueMax > ChartContent::kUnsetBound ? content.valueMax : hi;
    // The bounds cross when a set minimum lies above the data (50 with data up to 40 gives 40 to
    // 50) or when the axis has no series, which gives -10000 to 10000.
    if (max < min) std::swap(min, max);
    if (max == min) {
        min -= 1.0;
        max += 1.0;
    }
    return {min, max};
}

double NiceTickInterval(double span, int ticks) {
    // Written as a negation so that a NaN span is caught here too.
    if (!(span > 0) || !std::isfinite(span)) return 1.0;
    const double raw = span / std::max(ticks - 1, 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // The spacing is scaled to between 1 and 10 and rounded up. A span of 130 with 6 ticks gives
    // 26, scaled 2.6, taken as 5, so the interval is 50.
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
        // The inner clamp comes before the cast because converting a double beyond the range of
        // int is undefined. Adding 0.5 and truncating then rounds to the nearest point: 2.4 gives
        // 2 and 2.5 gives 3.
        return std::clamp(static_cast<int>(std::trunc(std::clamp(x, -1.0, 1e9) + 0.5)), 0,
                          lastPoint);
    };
    ZoomRange zoom;
    const int a = toPoint(std::min(start, end));
    const int b = toPoint(std::max(start, end));
    // First and last stay 0, which IsZoomed takes as the whole chart.
    if (a == b) {
        zoom.labelInterval = std::max(pointCount / 20, 1);
        return zoom;
    }
    zoom.first = a;
    zoom.last = b;
    // A drag from 10.4 to 49.6 over 100 points covers 10 to 50, 41 points, and so labels every
    // second one.
    zoom.labelInterval = std::max((b - a + 1) / 20, 1);
    return zoom;
}

namespace {

enum class TickUnit { Day, Month, Year };

struct TickStep {
    TickUnit unit;
    int count;
    double days;  // about how long a step is
};

// Average lengths, used only to estimate how many ticks a step would give; the ticks themselves
// fall on calendar dates.
constexpr double kMonthDays = 30.44;
constexpr double kYearDays = 365.25;

// Must stay in order from shortest to longest, since DateTicks returns the first step that fits.
const TickStep kTickSteps[] = {
    {TickUnit::Day, 1, 1},
    {TickUnit::Day, 2, 2},
    {TickUnit::Day, 7, 7},
    {TickUnit::Month, 1, kMonthDays},
    {TickUnit::Month, 2, 2 * kMonthDays},
    {TickUnit::Month, 3, 3 * kMonthDays},
    {TickUnit::Month, 6, 6 * kMonthDays},
    {TickUnit::Year, 1, kYearDays},
    {TickUnit::Year, 2, 2 * kYearDays},
    {TickUnit::Year, 5, 5 * kYearDays},
    {TickUnit::Year, 10, 10 * kYearDays},
    {TickUnit::Year, 20, 20 * kYearDays},
    {TickUnit::Year, 50, 50 * kYearDays},
    {TickUnit::Year, 100, 100 * kYearDays},
    {TickUnit::Year, 1000, 1000 * kYearDays},
};

QString MonthText(const QDate& date) {
    return QString::fromLatin1(
        ruvola::MonthAbbreviation(date.month() - 1, ruvola::YearType::Calendar));
}

// Whether `date`, the first of a month, starts a step of `step`.
bool StartsStep(const QDate& date, const TickStep& step, int yearStartMonth) {
    // Months since the year began, with 12 added to keep the difference from going negative. For a
    // year from October, January is 3 and starts a three-month step; February is 4 and does not.
    const int monthInYear = (date.month() - yearStartMonth + 12) % 12;
    if (step.unit == TickUnit::Month) return monthInYear % step.count == 0;
    if (monthInYear != 0) return false;
    // A year is named after the calendar year it ends in.
    const int yearName = yearStartMonth == 1 ? date.year() : date.year() + 1;
    // With five-year steps and an October start, October 2004 opens the year 2005 and is marked,
    // though its label reads Oct 2004.
    return ((yearName % step.count) + step.count) % step.count == 0;
}

// The ticks of `step` from `first` to `last`; stops once there are more than
// `limit`.
std::vector<DateTick> TicksOf(const TickStep& step, const QDate& first, const QDate& last,
                              int yearStartMonth, int limit) {
    std::vector<DateTick> ticks;
    const auto add = [&](const QDate& date, const QString& label) {
        ticks.push_back({DayPosition(date), label});
        // One tick beyond the limit is kept, which is how DateTicks sees that the step does not
        // fit.
        return static_cast<int>(ticks.size()) <= limit;
    };
    if (step.unit == TickUnit::Day) {
        for (QDate date = first; date <= last; date = date.addDays(1)) {
            // Steps of several days start again on the first of each month,
            // and leave out the month's last days that would crowd it.
            const int day = date.day();
            // Steps of 7 days mark the 1st, 8th, 15th and 22nd; the 29th is dropped because the
            // next month's 1st follows so closely.
            if (step.count > 1 && ((day - 1) % step.count != 0 || day > 28)) continue;
            const QString label = MonthText(date) + QLatin1Char(' ') + QString::number(day) +
                                  QLatin1Char(' ') + QString::number(date.year());
            if (!add(date, label)) break;
        }
        return ticks;
    }
    // Month and year ticks lie on the first of a month, so a range that opens mid-month begins
    // with the next one.
    QDate date(first.year(), first.month(), 1);
    if (date < first) date = date.addMonths(1);
    for (; date <= last; date = date.addMonths(1)) {
        if (!StartsStep(date, step, yearStartMonth)) continue;
        if (!add(date, MonthText(date) + QLatin1Char(' ') + QString::number(date.year()))) break;
    }
    return ticks;
}

}  // namespace

std::vector<DateTick> DateTicks(double from, double to, int fitting, int yearStartMonth) {
    if (!std::isfinite(from) || !std::isfinite(to) || to < from) return {};
    fitting = std::max(fitting, 1);
    yearStartMonth = std::clamp(yearStartMonth, 1, 12);
    // Rounded up, since a day that began before the range has its mark outside it; the small
    // allowance keeps a start that is a hair above a whole day.
    const QDate first = DateAtPosition(std::ceil(from - 1e-6));
    const QDate last = DateAtPosition(to);
    if (!first.isValid() || !last.isValid()) return {};
    const double span = to - from;
    for (const TickStep& step : kTickSteps) {
        // Drops a step by estimate, without walking its dates. The factor 2 leaves room for the
        // estimate being rough; the real count decides below. For 365 days and 10 fitting ticks,
        // the day steps are dropped here, single months are tried and give too many, and two-month
        // steps are returned.
        if (span / step.days + 1 > 2.0 * fitting) continue;  // far too many
        std::vector<DateTick> ticks = TicksOf(step, first, last, yearStartMonth, fitting);
        if (static_cast<int>(ticks.size()) <= fitting) return ticks;
    }
    // Reached when even the longest step in the table gives too many ticks.
    return {};
}

}  // namespace quarnet
