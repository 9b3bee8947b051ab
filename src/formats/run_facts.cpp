/*
 * Supplies the facts and texts that exported files carry besides their numbers: the project file's
 * name, the time of the run, dates as text and cleaned-up strings. The functions are independent
 * of each other and keep no state. ModelRunTime asks the file system at each call, so its answer
 * follows the model output file as it is then.
 */
#include "formats/run_facts.h"

#include <sys/stat.h>

#include <cstdio>

namespace ruvola {

std::string ProjectFileName(const Project& project) {
    // project.name is a path without extension: "/data/wells" gives "wells.dsi".
    const size_t slash = project.name.find_last_of('/');
    const std::string base =
        slash == std::string::npos ? project.name : project.name.substr(slash + 1);
    return base + ".dsi";
}

std::optional<std::time_t> ModelRunTime(const Project& project) {
    struct stat info {};
    // Without the test for an empty name, a project not yet named would look for a file called
    // ".dso" in the current folder.
    if (project.name.empty() || ::stat((project.name + ".dso").c_str(), &info) != 0) return {};
    return info.st_mtime;
}

namespace {

std::string Formatted(const std::tm& parts, const char* pattern) {
    char text[64];
    // strftime returns 0 when the text does not fit, so the result is then empty and never a
    // cut-off date.
    const size_t size = std::strftime(text, sizeof text, pattern, &parts);
    return std::string(text, size);
}

// The length of the valid UTF-8 sequence at `at`, or 0.
size_t Utf8Length(std::string_view text, size_t at) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    unsigned min = 0;
    // The leads 0xC0 and 0xC1 are left out because they could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    // The shift leaves the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    unsigned code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are invalid.
    if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string DayText(long daysSince1970) {
    // Inverse of the civil-date count StepFirstDay makes.
    const long z = daysSince1970 + 719468;
    // Years are counted from 1 March, which puts the leap day last, in eras of 400 years or 146097
    // days. Day 0 gives z = 719468, era 4, day 135080 of the era, year 369, day 306 of that year
    // and mp 10: 1 January, and with the year carried over 1600 + 369 + 1 = 1970.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(z - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const long year = static_cast<long>(yearOfEra) + era * 400 + (month <= 2);
    char text[32];
    std::snprintf(text, sizeof text, "%04ld-%02u-%02u", year, month, day);
    return text;
}

std::string IsoUtcText(std::time_t time) {
    std::tm parts{};
    ::gmtime_r(&time, &parts);
    return Formatted(parts, "%Y-%m-%dT%H:%M:%SZ");
}

std::string LocalTimeText(std::time_t time) {
    std::tm parts{};
    ::localtime_r(&time, &parts);
    return Formatted(parts, "%Y-%m-%d %H:%M");
}

std::string CleanText(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            clean += (c < 0x20 && c != '\t') || c == 0x7F ? ' ' : static_cast<char>(c);
            ++at;
        } else if (const size_t length = Utf8Length(text, at)) {
            clean.append(text.substr(at, length));
            at += length;
        } else {
            // Latin-1: the code point is the byte.
            clean += static_cast<char>(0xC0 | (c >> 6));
            // Byte 0xE9 becomes the pair C3 A9.
            clean += static_cast<char>(0x80 | (c & 0x3F));
            ++at;
        }
    }
    return clean;
}

}  // namespace ruvola
