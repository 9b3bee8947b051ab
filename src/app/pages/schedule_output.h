#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ruvola {
struct Project;
struct Site;
}  // namespace ruvola

namespace quarnet {

class GridWidget;

// The tables of the Original-mode output page: the pumping schedule and the
// stream depletion of the last run, for the selected sites.

// Gallons per minute to cubic feet per second: 1 / 448.8.
inline constexpr double kCfsPerGpm = 0.0022281639928698753;

// The volume unit the results are in: the volume unit of the first site
// that has one (every site with results is converted to the same unit). A
// project none of whose sites has results yet takes the unit the page
// chooses.
QString ResultVolumeUnits(const ruvola::Project& project, bool acreFeetChosen);

// The rate unit that goes with a volume unit: "GPM" with "gallons", "CFS"
// with anything else; and the factor from gallons per minute to it.
QString RateUnits(const QString& volumeUnits);
double RateFactor(const QString& volumeUnits);

// The headings, with the volume unit `u` and the rate unit `r`.
QStringList ScheduleHeadings(const QString& u, const QString& r);
QStringList DepletionHeadings(const QString& u, const QString& r);

// A number as the tables show it: rounded to `precision` decimal places
// (none when negative), in "%g" form with six significant digits.
QString ResultText(double value, int precision);

// Fills both tables below their heading rows with the results of `sites`
// (project positions, in list order); a site without schedule results is
// left out. The schedule table gets, per site, a row "NAME (UNITS)" and a
// row per schedule step (number, Q, length, cumulative time, volume pumped,
// cumulative volume); the depletion table a row per depletion step (time,
// rate, cumulative volume, volume this step). Every site after the first
// written is set apart: by an empty row and its label row in the schedule
// table, by its label row in the depletion table. Rates are multiplied by
// `rateFactor`; times are not rounded. Rows beyond the last written are
// removed; columns are sized to their contents.
void WriteScheduleTables(GridWidget& schedule, GridWidget& depletion,
                         const ruvola::Project& project, const std::vector<int>& sites,
                         int precision, double rateFactor);

}  // namespace quarnet
