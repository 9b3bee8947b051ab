#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace quarnet {

struct ChartContent;

// What a user changed on a chart and keeps for the next chart of the same
// kind in the same project: its titles, its value-axis range and which series
// are hidden. Kept in a small text file beside the project file, named after
// the project and the chart ("wells.stream_dep.gsp" beside "wells.dsi"), and
// taken up as far as it fits by the next chart of that name, whatever its
// years or items: a series index it does not have is passed over.
//
// The file holds "key=value" lines after a first line naming the format:
//
//   Quarnet chart settings 1
//   graph title=Stream Depletion/Accretion Data
//   bottom title=Year
//   left title=Ac-Ft
//   value minimum=-40        (absent: as the chart was made)
//   value maximum=10
//   hidden series=0 2
//
// Unknown keys are skipped, so later versions may add some (files of earlier
// versions carry a "points" line, which is passed over too).
struct ChartSettings {
    QString graphTitle;
    QString bottomTitle;
    QString leftTitle;
    std::optional<double> valueMin;  // set by the user; absent: the chart's own
    std::optional<double> valueMax;
    std::vector<int> hiddenSeries;  // ascending series indexes

    friend bool operator==(const ChartSettings&, const ChartSettings&) = default;
};

// The settings file of charts named `name` in the project of `projectFile`:
// the project file's path without its extension, ".", the name and ".gsp".
// Empty when either is empty (a project never saved keeps no chart settings).
QString ChartSettingsPath(const QString& projectFile, const QString& name);

// Reads `path`. Nothing (no message) when the file is missing, too large for
// a settings file, or not one.
std::optional<ChartSettings> ReadChartSettings(const QString& path);

// Replaces `path` whole with `settings`. Returns the empty text, or the
// reason it could not be written (the old file is then as it was).
QString WriteChartSettings(const QString& path, const ChartSettings& settings);

// Puts the titles of `settings` into `content`, and each value-axis bound
// the settings hold (a bound they do not hold stays as the chart was made).
void ApplySettings(const ChartSettings& settings, ChartContent& content);

}  // namespace quarnet
