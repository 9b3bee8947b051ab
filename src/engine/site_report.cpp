/*
 * Writes a site's report block straight into a character buffer sized beforehand. SiteReportRoom
 * gives an upper bound, WriteSiteReportText fills the buffer by moving one pointer along, and
 * SiteReport joins the two and copies the text out. The bound and the writer take their row counts
 * from the same sources, ScheduleRows and the size of `depletion`, and must stay in step: the
 * writer does not check the end of its buffer.
 */
#include "engine/site_report.h"

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/report_number.h"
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
    char buffer[kReportNumberRoom];
    return std::string(buffer, WriteReportNumber(buffer, value));
}

namespace {

// Copies without a terminating null and returns the new end, which the next write starts from. The
// caller must have made the room.
char* Put(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

// The most a row can take: the row number and five numbers after " \t ", or
// four numbers after a tab, and the line end.
constexpr std::size_t kScheduleRowRoom = 20 + 5 * (3 + kReportNumberMaxLength) + 1;
// Three tabs and the line end make four separators, one for each number, so nothing is added for
// the line end.
constexpr std::size_t kDepletionRowRoom = 4 * (kReportNumberMaxLength + 1);

std::string ScheduleHeader(const Site& site) {
    const std::string u = TimeUnitLabel(site.timeUnits);
    const std::string& v = site.volumeUnits;
    return "Pumping Schedule\nPumping Period \t Q (GPM) \t Length " + u + " Cum. Time " + u +
           " Vol. Pumped This Period (" + v + ") Cum. Vol Pumped (" + v + ")\n";
}

std::string DepletionHeader(const Site& site) {
    const std::string u = TimeUnitLabel(site.timeUnits);
    const std::string& v = site.volumeUnits;
    return "Stream Depletion\nTime " + u + " \t " + "Dep. Rate (GPM) \t Vol. of Dep. (" + v +
           ") \t " + "Vol. of Dep. This Step (" + v + ")\n";
}

// Expanded records x cycles: one schedule row each.
long long ScheduleRows(const Site& site) {
    const long long stored = site.pumpingRecords.TotalValueCount(PumpingRecTD::kQ);
    // A cycle count of zero or less gives no rows, which also keeps a negative product from
    // becoming a huge size when SiteReportRoom converts it. 12 stored records over 3 cycles give
    // 36 rows.
    return site.cycleCount > 0 ? stored * site.cycleCount : 0;
}

}  // namespace

// Any column, separator or header text added to the writer has to be counted here as well, or the
// writer runs past the buffer.
std::size_t SiteReportRoom(const Site& site) {
    return ScheduleHeader(site).size() + DepletionHeader(site).size() +
           static_cast<std::size_t>(ScheduleRows(site)) * kScheduleRowRoom +
           site.depletion.size() * kDepletionRowRoom + kReportNumberRoom;
}

char* WriteSiteReportText(const Site& site, char* p) {
    p = Put(p, ScheduleHeader(site));
    const long long rows = ScheduleRows(site);
    const PumpingScheduleStep none;
    for (long long k = 1; k <= rows; ++k) {
        const std::size_t index = static_cast<std::size_t>(k - 1);
        // The row count follows the site's current records, not the computed schedule: with 36
        // rows and 24 computed entries, rows 25 to 36 are taken from `none`, and entries past the
        // last row are left out.
        const PumpingScheduleStep& s = index < site.schedule.size() ? site.schedule[index] : none;
        // 20 characters always suffice, as a positive long long has at most 19 digits.
        p = std::to_chars(p, p + 20, k).ptr;
        for (const double x :
             {s.q, s.length, s.cumulativeTime, s.volumePumped, s.cumulativeVolumePumped}) {
            p = Put(p, " \t ");
            p = WriteReportNumber(p, x);
        }
        *p++ = '\n';
    }

    p = Put(p, DepletionHeader(site));
    for (const DepletionStep& row : site.depletion) {
        p = WriteReportNumber(p, row.time);
        *p++ = '\t';
        p = WriteReportNumber(p, row.rate);
        *p++ = '\t';
        p = WriteReportNumber(p, row.volume);
        *p++ = '\t';
        p = WriteReportNumber(p, row.volumeThisStep);
        *p++ = '\n';
    }
    return p;
}

std::string SiteReport(const Site& site) {
    // The text is put together in a buffer kept by the thread, and copied
    // out once at its final length.
    thread_local std::vector<char> buffer;
    const std::size_t room = SiteReportRoom(site);
    // The buffer only grows, so a thread keeps the room of its largest report and smaller ones
    // need no new allocation here. Its address is taken after this line because resizing may move
    // it.
    if (buffer.size() < room) buffer.resize(room);
    return std::string(buffer.data(), WriteSiteReportText(site, buffer.data()));
}

void WriteSiteReport(const Site& site, std::ostream& out) {
    // Unformatted, so a width or fill left on the stream changes nothing.
    const std::string text = SiteReport(site);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace ruvola
