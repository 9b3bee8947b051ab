/*
 * Checks how two differently written version texts become four integers and how those are ordered.
 * The server's text separates numbers with commas, the product's with dots, and they differ in how
 * a short text is completed. Comparison takes the application first and the release second.
 */
#include "update/release_version.h"

#include <gtest/gtest.h>

#include <limits>

namespace ruvola {
namespace {

// Numbers too large for an int are held at its limits, so 1e300 reads as this value.
constexpr int kMax = std::numeric_limits<int>::max();

TEST(ParseServerVersion, ReadsFourCommaSeparatedNumbersRepeatingTheLastWhenShort) {
    const struct {
        const char* text;
        ReleaseVersion expected;
    } cases[] = {
        {"1, 5, 83, 0", {1, 5, 83, 0}},
        {"1,6,0,0", {1, 6, 0, 0}},
        {"2", {2, 2, 2, 2}},  // no commas: the whole text four times
        {"1, 6", {1, 6, 6, 6}},
        {"1, 5, 83", {1, 5, 83, 83}},
        {"1, 5, 83, 0, 7", {1, 5, 83, 0}},
        {"1.9, 5.99, -2.7, 0", {1, 5, -2, 0}},  // truncated toward zero
        {"1,,3,4", {1, 0, 3, 4}},
        {" 1 , 5b, x, 4", {1, 5, 0, 4}},  // atof: leading spaces, trailing junk
        {"", {0, 0, 0, 0}},
        {"1e300, -1e300, nan, 0x10", {kMax, std::numeric_limits<int>::min(), 0, 16}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseServerVersion(c.text), c.expected) << '"' << c.text << '"';
    }
}

// Missing parts become 0 here, so "1.5" is 1, 5, 0, 0, whereas the server form would repeat the 5.
TEST(ParseProductVersion, ReadsDottedNumbersWithMissingPartsAsZero) {
    EXPECT_EQ(ParseProductVersion("1.5.83.0"), (ReleaseVersion{1, 5, 83, 0}));
    EXPECT_EQ(ParseProductVersion("1.5"), (ReleaseVersion{1, 5, 0, 0}));
    EXPECT_EQ(ParseProductVersion(""), (ReleaseVersion{0, 0, 0, 0}));
    EXPECT_EQ(ParseProductVersion("2.x.3.4.5"), (ReleaseVersion{2, 0, 3, 4}));
}

TEST(CompareVersions, TheFirstDifferingComponentDecides) {
    const ReleaseVersion app{1, 5, 83, 0};
    EXPECT_EQ(CompareVersions(app, {1, 5, 83, 0}), VersionOrder::Same);
    EXPECT_EQ(CompareVersions(app, {1, 6, 0, 0}), VersionOrder::ReleaseIsNewer);
    // 83 against 82 settles it at the third component, so the larger fourth component of the
    // release no longer counts.
    EXPECT_EQ(CompareVersions(app, {1, 5, 82, 9}), VersionOrder::ApplicationIsNewer);
    EXPECT_EQ(CompareVersions(app, {2, 2, 2, 2}), VersionOrder::ReleaseIsNewer);
    EXPECT_EQ(CompareVersions(app, {1, 5, 83, 1}), VersionOrder::ReleaseIsNewer);
    EXPECT_EQ(CompareVersions({0, 0, 0, 0}, {0, 0, 0, 1}), VersionOrder::ReleaseIsNewer);
}

}  // namespace
}  // namespace ruvola
