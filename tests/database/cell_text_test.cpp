/*
 * Pins down how the text of a database cell is read as a number, and when a trailing ".0" is
 * dropped from it.
 */
#include "database/cell_text.h"

#include <gtest/gtest.h>

namespace ruvola {
namespace {

// A refused text gives no value, which differs from 0. "12abc" is refused whole and not read as
// 12, and "1e999", too large for a double, does not become infinity.
TEST(ReadCellNumber, ReadsWholeDecimalNumbersOnly) {
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"12", 12},
        {" -0.5 ", -0.5},
        {"+3", 3},
        {"1e3", 1000},
        {"444.555", 444.555},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1,5", std::nullopt},
        {"+-1", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e999", std::nullopt},
        {"1974-09-21 00:00:00", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadCellNumber(c.text), c.number) << '"' << c.text << '"';
    }
}

// The part before ".0" must be a whole number with at least one digit: "-3.0" becomes "-3", while
// ".0" and "W.0" stay as they are.
TEST(WithoutPointZero, DropsThePointZeroOfWholeNumbersOnly) {
    const struct {
        const char* text;
        const char* kept;
    } cases[] = {
        {"12.0", "12"},
        {"1.0", "1"},
        {".0", ".0"},
        {"-3.0", "-3"},
        {"12.05", "12.05"},
        {"W.0", "W.0"},
        {"Version 2.0", "Version 2.0"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithoutPointZero(c.text), c.kept) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace ruvola
