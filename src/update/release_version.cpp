/*
 * Turns two spellings of a version into arrays of four integers and orders such arrays. Both
 * parsers take each number through one atof-based helper, so unreadable text becomes 0 instead of
 * an error. They differ when the text runs out: the comma reader reads the remainder again, the
 * dotted reader stops and leaves zeros.
 */
#include "update/release_version.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace ruvola {

namespace {

// atof's value truncated toward zero, held inside int: converting a double
// outside int's range is undefined.
int TruncatedAtof(const std::string& text) {
    const double value = std::atof(text.c_str());
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

ReleaseVersion ParseServerVersion(const std::string& text) {
    ReleaseVersion version{};
    std::string rest = text;
    for (int& component : version) {
        const std::string::size_type comma = rest.find(',');
        component = TruncatedAtof(rest.substr(0, comma));
        if (comma != std::string::npos) rest.erase(0, comma + 1);
    }
    return version;
}

ReleaseVersion ParseProductVersion(const std::string& dotted) {
    ReleaseVersion version{};
    std::string::size_type start = 0;
    for (int& component : version) {
        if (start > dotted.size()) break;
        const std::string::size_type dot = dotted.find('.', start);
        // For "1." the second start equals the size, which substr allows: it gives an empty text,
        // read as 0.
        component = TruncatedAtof(dotted.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return version;
}

VersionOrder CompareVersions(const ReleaseVersion& application, const ReleaseVersion& release) {
    for (std::size_t i = 0; i < application.size(); ++i) {
        if (application[i] < release[i]) return VersionOrder::ReleaseIsNewer;
        if (application[i] > release[i]) return VersionOrder::ApplicationIsNewer;
    }
    return VersionOrder::Same;
}

}  // namespace ruvola
