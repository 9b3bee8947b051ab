/*
 * Checks that CompactText keeps its text through copying, moving, vector growth and reassignment,
 * and that LeadingNumber and GeneralNumberText convert between text and doubles by the C library's
 * rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/compact_text.h"
#include "grid/number_text.h"

namespace quarnet {
namespace {

TEST(CompactText, KeepsShortAndLongTextsThroughCopiesAndMoves) {
    const std::vector<std::string> texts = {"", "-0.123457", std::string(15, 'x'),
                                            std::string(16, 'y'),
                                            "Ditch 4, north \xc3\xa9tang and beyond"};
    for (const std::string& text : texts) {
        CompactText a(text);
        EXPECT_EQ(a.View(), text);
        CompactText copy(a);
        // The copy is taken first, because a is not read again once it has been moved from.
        CompactText moved(std::move(a));
        EXPECT_EQ(copy.View(), text);
        EXPECT_EQ(moved.View(), text);
        std::vector<CompactText> cells(3);
        cells[1] = copy;
        cells.resize(100);  // relocation moves the heap blocks
        EXPECT_EQ(cells[1].View(), text);
        cells[1].Assign("1");
        EXPECT_EQ(cells[1].View(), "1");
    }
}

TEST(NumberText, LeadingNumberReadsLikeAtof) {
    // Reading stops at the first character that cannot continue the number, so "1,5" gives 1 and
    // "1e" drops its unfinished exponent. Where no number starts, as in "+-1", the result is 0.
    const std::vector<std::pair<const char*, double>> cases = {
        {"1", 1.0},      {"---", 0.0}, {" 2.5abc", 2.5}, {"+3", 3.0}, {"-1e2", -100.0},
        {"", 0.0},       {"abc", 0.0}, {"1,5", 1.0},     {".5", 0.5}, {"1.50", 1.5},
        {"\t-7 ", -7.0}, {"+-1", 0.0}, {"1e", 1.0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(LeadingNumber(text), value) << text;
}

TEST(NumberText, GeneralNumberTextIsPercentG) {
    // Six significant digits are kept: 1234.567 rounds to 1234.57. 1234567 has exponent 6, which
    // reaches that precision and forces the scientific form, while 100000 with exponent 5 stays
    // plain.
    const std::vector<std::pair<double, const char*>> cases = {
        {12.5, "12.5"},
        {1234567.0, "1.23457e+06"},
        {0.000123456, "0.000123456"},
        {1234.567, "1234.57"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {1.0, "1"},
        {1e-5, "1e-05"},
        {100000.0, "100000"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(GeneralNumberText(value), text) << text;
}

}  // namespace
}  // namespace quarnet
