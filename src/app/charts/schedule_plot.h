#pragma once

#include <QString>
#include <vector>

#include "charts/chart_content.h"

namespace ruvola {
struct Project;
struct Site;
}  // namespace ruvola

namespace quarnet {

class GraphDlg;

// The Original-mode output page's Plot: one chart per selected site of its
// depletion steps, three series ("Depletion Rate", "Depletion Volume",
// "Depletion Volume This Step"), one point per step at its time. The rate is
// multiplied by `rateFactor` (to the page's rate unit, `rateUnits`) and drawn
// against a value axis of its own on the right, "Depletion Rate (CFS)"; the
// volumes against the left one, titled by the site's volume unit. Titled
// "Depletion Data" (window and settings file), the graph by the site's name,
// the bottom axis by its time unit. A site without results gets a chart
// without points.
ChartContent ScheduleSiteChart(const ruvola::Site& site, double rateFactor,
                               const QString& rateUnits);

// Opens one chart window per site of `sites` (project positions, in list
// order), each at the chart window's usual place and size, so that they lie
// on top of each other; each takes up the chart settings the project of
// `projectFile` keeps (none when empty). Returns the windows opened.
std::vector<GraphDlg*> OpenSchedulePlot(const ruvola::Project& project,
                                        const std::vector<int>& sites, double rateFactor,
                                        const QString& rateUnits, const QString& projectFile);

}  // namespace quarnet
