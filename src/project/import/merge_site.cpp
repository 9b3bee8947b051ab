/*
 * Overwrites one site with another, then reports which record series could not follow. Plain
 * parameters are assigned outright, while each record series passes a shape check before its
 * overlapping years are copied. The time units and pumping type have to be set between these two
 * stages, since they decide the shape being checked. UnmergedSeries gathers the returned names
 * over many sites into one message.
 */
#include "project/import/merge_site.h"

#include <utility>

namespace ruvola {

namespace {

// False when the series differ in shape and `into` was left as it was.
bool MergeSeries(TimeData& into, const TimeData& from) {
    // Checked first because the loop below uses one item index for both series.
    if (into.ItemCount() != from.ItemCount()) return false;
    for (int item = 0; item < into.ItemCount(); ++item) {
        // Years of different scales hold different numbers of values.
        if (from.Item(item).YearCount() > 0 && into.GetTimeType(item) != from.GetTimeType(item)) {
            return false;
        }
    }
    // Reached only after every item has passed, so a refused series is never half copied.
    into.CopyOverlap(from);
    return true;
}

}  // namespace

std::vector<std::string> MergeSite(Site& site, const Site& source) {
    site.name = source.name;
    site.description = source.description;
    site.boundaryCondition = source.boundaryCondition;
    site.computeDepletionForSegment = source.computeDepletionForSegment;
    site.transmissivity = source.transmissivity;
    site.specificYield = source.specificYield;
    site.distanceToStream = source.distanceToStream;
    site.printoutInterval = source.printoutInterval;
    site.cycleCount = source.cycleCount;
    site.effectiveSdf = source.effectiveSdf;
    site.distanceToParallelBoundary = source.distanceToParallelBoundary;
    site.distanceToPerpendicularBoundary = source.distanceToPerpendicularBoundary;
    site.useStreamSegment = source.useStreamSegment;
    site.segmentStart = source.segmentStart;
    site.segmentEnd = source.segmentEnd;
    site.streambedConductance = source.streambedConductance;
    site.aquitardConductivity = source.aquitardConductivity;
    site.aquitardThickness = source.aquitardThickness;
    site.streambedToAquitardBottom = source.streambedToAquitardBottom;
    site.aquitardSpecificYield = source.aquitardSpecificYield;
    site.streamWidth = source.streamWidth;
    site.volumeUnits = source.volumeUnits;
    site.schedule = source.schedule;
    site.depletion = source.depletion;
    site.monthlyUrf = source.monthlyUrf;
    site.dailyUrf = source.dailyUrf;

    // Without these two calls a daily source would meet a monthly site with differing time types,
    // and MergeSeries would refuse the records.
    site.SetTimeUnits(source.timeUnits);
    site.SetPumpingType(source.pumpingType);

    std::vector<std::string> unmerged;
    // A refusal only notes the name and does not stop the series after it, so the result lists the
    // names in call order.
    const auto merge = [&unmerged](TimeData& into, const TimeData& from, const char* name) {
        if (!MergeSeries(into, from)) unmerged.emplace_back(name);
    };
    merge(site.pumpingRecords, source.pumpingRecords, "pumping records");
    merge(site.wellRecords, source.wellRecords, "well records");
    merge(site.rechargeRecords, source.rechargeRecords, "recharge records");
    merge(site.recordMeta, source.recordMeta, "record metadata");
    merge(site.output, source.output, "output");

    // Flags are matched by position, so lists of 3 and 4 entries cannot be paired and the site
    // keeps its own.
    if (site.showInOutput.size() == source.showInOutput.size()) {
        site.showInOutput = source.showInOutput;
    }
    return unmerged;
}

// A site with nothing refused adds no line, which keeps Empty() true after a complete merge. Two
// refused series on site A give "Site A: well records, output".
void UnmergedSeries::Add(const std::string& site, const std::vector<std::string>& series) {
    if (series.empty()) return;
    std::string line = "Site " + site + ": ";
    for (std::size_t k = 0; k < series.size(); ++k)
        line += (k > 0 ? ", " : "") + series[k];
    lines_.push_back(std::move(line));
}

std::string UnmergedSeries::Message() const {
    if (lines_.empty()) return {};
    std::string text =
        "These records were not merged: their time scale or number of items differs from the "
        "open project's.\r\n";
    for (const std::string& line : lines_)
        text += line + "\r\n";
    return text;
}

}  // namespace ruvola
