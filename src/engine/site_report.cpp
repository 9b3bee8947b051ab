#include "engine/site_report.h"

#include <charconv>
#include <cstddef>

#include "timeseries/pumping_rec_td.h"

namespace ruvola {

const char* TimeUnitLabel(TimeUnits units) {
    switch (units) {
        case TimeUnits::Days:
            return "(days)";
        case TimeUnits::Weeks:
            return "(weeks)";
        case TimeUnits::Months:
            return "(months)";
        case TimeUnits::Years:
            return "(years)";
        default:
            return "";
    }
}

std::string ReportNumber(double value) {
    // to_chars in general notation is printf's %g without the locale: a stream
    // or the C library would take the decimal separator from the user's.
    char buffer[64];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 16);
    return std::string(buffer, r.ptr);
}

std::string SiteReport(const Site& site) {
    const std::string u = TimeUnitLabel(site.timeUnits);
    const std::string& v = site.volumeUnits;
    std::string text;
    text += "Pumping Schedule\n";
    text += "Pumping Period \t Q (GPM) \t Length " + u + " Cum. Time " + u +
            " Vol. Pumped This Period (" + v + ") Cum. Vol Pumped (" + v + ")\n";

    const long long stored = site.pumpingRecords.TotalValueCount(PumpingRecTD::kQ);
    const long long rows = site.cycleCount > 0 ? stored * site.cycleCount : 0;
    const PumpingScheduleStep none;
    for (long long k = 1; k <= rows; ++k) {
        const std::size_t index = static_cast<std::size_t>(k - 1);
        const PumpingScheduleStep& s = index < site.schedule.size() ? site.schedule[index] : none;
        text += std::to_string(k);
        for (const double x :
             {s.q, s.length, s.cumulativeTime, s.volumePumped, s.cumulativeVolumePumped}) {
            text += " \t ";
            text += ReportNumber(x);
        }
        text += '\n';
    }

    text += "Stream Depletion\n";
    text += "Time " + u + " \t " + "Dep. Rate (GPM) \t Vol. of Dep. (" + v + ") \t " +
            "Vol. of Dep. This Step (" + v + ")\n";
    for (const DepletionStep& row : site.depletion) {
        text += ReportNumber(row.time);
        text += '\t';
        text += ReportNumber(row.rate);
        text += '\t';
        text += ReportNumber(row.volume);
        text += '\t';
        text += ReportNumber(row.volumeThisStep);
        text += '\n';
    }
    return text;
}

void WriteSiteReport(const Site& site, std::ostream& out) {
    // Unformatted, so a width or fill left on the stream changes nothing.
    const std::string text = SiteReport(site);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace ruvola
