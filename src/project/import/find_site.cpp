#include "project/import/find_site.h"

#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

#include "project/import/text_fields.h"

namespace ruvola {

namespace {

// The text read as a number with stream extraction, truncated to an
// integer; nothing when it does not start with a number or the number does
// not fit.
std::optional<long long> LeadingInteger(const std::string& text) {
    std::istringstream in(text);
    double value = 0.0;
    if (!(in >> value) || !std::isfinite(value)) return std::nullopt;
    const double truncated = std::trunc(value);
    if (std::fabs(truncated) > static_cast<double>(std::numeric_limits<long long>::max() / 2)) {
        return std::nullopt;
    }
    return static_cast<long long>(truncated);
}

// The name as an integer when writing that integer back gives the same
// text.
std::optional<long long> PlainInteger(const std::string& name) {
    const std::optional<long long> value = LeadingInteger(name);
    if (!value || std::to_string(*value) != name) return std::nullopt;
    return value;
}

}  // namespace

int FindSiteByName(const Project& project, const std::string& name) {
    const std::string wanted = Trim(name);
    const int count = static_cast<int>(project.sites.size());
    for (int k = 0; k < count; ++k) {
        if (Trim(project.sites[static_cast<size_t>(k)].name) == wanted) return k;
    }

    const std::optional<long long> number = PlainInteger(wanted);
    for (int k = 0; k < count; ++k) {
        const std::string& siteName = project.sites[static_cast<size_t>(k)].name;
        const size_t comma = siteName.find(',');
        if (comma == std::string::npos) continue;
        const std::string first = Trim(siteName.substr(0, comma));
        if (first == wanted) return k;
        // A first group that is no number matches no number (it would
        // otherwise read as 0 and match a site named 0).
        if (number && LeadingInteger(first) == number) return k;
    }
    return -1;
}

}  // namespace ruvola
