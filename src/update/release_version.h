#pragma once

#include <array>
#include <string>

// Versions as four integers (major, minor, build, revision), read from the
// update server's text and from the application's dotted product version.

namespace ruvola {

using ReleaseVersion = std::array<int, 4>;

// Reads the server's version text, four integers separated by commas
// ("1, 5, 83, 0"). Each is the text up to the next comma (all the rest when
// there is none), read like the C library's atof and truncated toward zero;
// the next one is read from the text after that comma. With no comma left
// the same rest is read again, so "2" gives 2, 2, 2, 2 and "1, 6" gives
// 1, 6, 6, 6. A number beyond the range of int is held at its bound and one
// that is not a number (atof's "nan") counts as 0.
ReleaseVersion ParseServerVersion(const std::string& text);

// Reads a dotted version ("1.5.83.0"); missing or unreadable parts count as 0,
// so the empty text (no product version) gives 0.0.0.0.
ReleaseVersion ParseProductVersion(const std::string& dotted);

// The two versions compared component by component from the first: the first
// difference decides.
enum class VersionOrder { ReleaseIsNewer, Same, ApplicationIsNewer };
VersionOrder CompareVersions(const ReleaseVersion& application, const ReleaseVersion& release);

}  // namespace ruvola
