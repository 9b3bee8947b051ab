#include "project/import/merge_site.h"

namespace ruvola {

namespace {

void MergeSeries(TimeData& into, const TimeData& from) {
    if (into.ItemCount() != from.ItemCount()) return;
    for (int item = 0; item < into.ItemCount(); ++item) {
        // Years of different scales hold different numbers of values.
        if (from.Item(item).YearCount() > 0 && into.GetTimeType(item) != from.GetTimeType(item)) {
            return;
        }
    }
    into.CopyOverlap(from);
}

}  // namespace

void MergeSite(Site& site, const Site& source) {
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
    site.volumeUnits = source.volumeUnits;
    site.schedule = source.schedule;
    site.depletion = source.depletion;
    site.monthlyUrf = source.monthlyUrf;
    site.dailyUrf = source.dailyUrf;

    site.SetTimeUnits(source.timeUnits);
    site.SetPumpingType(source.pumpingType);

    MergeSeries(site.pumpingRecords, source.pumpingRecords);
    MergeSeries(site.wellRecords, source.wellRecords);
    MergeSeries(site.rechargeRecords, source.rechargeRecords);
    MergeSeries(site.recordMeta, source.recordMeta);
    MergeSeries(site.output, source.output);

    if (site.showInOutput.size() == source.showInOutput.size()) {
        site.showInOutput = source.showInOutput;
    }
}

}  // namespace ruvola
