#pragma once

#include <QRect>
#include <QString>
#include <optional>
#include <vector>

#include "charts/chart_content.h"
#include "project/project.h"

namespace quarnet {

class GraphDlg;

// The Modified-mode output page's Plot: the selected items over the selected
// years in one or two charts, with the page's scale, rounding and signs.
struct ModifiedPlotRequest {
    bool daily = false;               // daily values (else monthly)
    bool depletionsPositive = false;  // absolute values
    int decimalPlaces = 2;            // negative: no rounding
    bool showDiversionRecharge = true;
    bool showDepletionAccretion = true;
    std::vector<int> items;  // selected item-list positions, ascending
    std::vector<int> years;  // selected year-list positions, ascending
};

// Chart A, "Diversion/Recharge Data" (section 0 values), and chart B, "Stream
// Depletion/Accretion Data" (section 1); either may be absent.
struct ModifiedPlot {
    std::optional<ChartContent> diversion;
    std::optional<ChartContent> depletion;
};

// The charts' contents. One point per month (or day) of the selected years,
// in time order, at its real date (a month at its first day) and labelled
// with it: "Nov 2005" (or "Nov 1 2005") for the first month of the
// Irrigation year 2006, whose November falls in 2005. Their horizontal axis
// is a date axis ("Date" for days, "Year" for months) whose years begin with
// the year type's first month. Chart A is made when its section is shown, for every selected item
// but "Net Impact on Stream" (which has no diversion/recharge values), and
// only when that leaves an item; chart B for every selected item. Series
// follow the item list's order and are named after its entries (a summary by
// its label in that section). A value that is missing or cannot be read is
// plotted as 0. Both charts share one value-axis range, from the smallest to
// the largest value of either, always including 0.
//
// "Total of Selection" is the sum, point by point, of the selected sites and
// column totals as plotted before "Depletions are Positive" takes absolute
// values: its accumulators are the project's `summary` items 0 and 1, reset
// here, as the output writers reset them.
//
// Nothing is made when no item or no year is selected.
ModifiedPlot BuildModifiedPlot(ruvola::Project& project, const ModifiedPlotRequest& request);

// Opens the chart windows of `plot` (chart A first), each taking up the
// chart settings the project of `projectFile` keeps (none when empty). One
// chart keeps the window's usual place and size; two are each as wide as
// that and half the screen's available height, A above B.
std::vector<GraphDlg*> OpenModifiedPlot(ModifiedPlot plot, const QString& projectFile);

// The usual width of a chart window, in pixels.
inline constexpr int kChartWindowWidth = 800;
// Where two charts go in the screen's available `area`: A, then B.
std::vector<QRect> TwoChartPlaces(const QRect& area);

}  // namespace quarnet
