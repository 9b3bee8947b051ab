/*
 * Pins how cell text becomes a number, a line of UTF-8 or an integer, by calling three free
 * functions on fixed inputs. Text without a leading number reads as 0; an empty result is kept for
 * infinity, NaN and overflow.
 */
#include "grid/cell_input.h"

#include <gtest/gtest.h>

namespace quarnet {
namespace {

TEST(CellInput, NumbersAreReadUpToTheirEndAndRefusedWhenNoFileCanHoldThem) {
    struct Case {
        const char* text;
        bool record;
        std::optional<double> value;
    };
    // With record set, the limit is that of a float, about 3.4028e38: 3.4e38 passes and -3.5e38 is
    // refused. Underflow is no refusal, so 1e-400 gives 0.
    const Case cases[] = {
        {"12.5", false, 12.5},    {" -3e2 ft", false, -300.0}, {"abc", false, 0.0},
        {"", false, 0.0},         {"+.5", false, 0.5},         {"1e-400", false, 0.0},
        {"inf", false, {}},       {"-Infinity", false, {}},    {"nan", false, {}},
        {"1e999", false, {}},     {"1e300", false, 1e300},     {"1e300", true, {}},
        {"3.4e38", true, 3.4e38}, {"-3.5e38", true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadCellNumber(QString::fromLatin1(c.text), c.record), c.value) << c.text;
}

TEST(CellInput, TextsBecomeOneLineThatTheFileHolds) {
    // CR, LF and tab each become one space, hence two between a and b.
    EXPECT_EQ(SingleLineText(QStringLiteral("a\r\nb\tc")), "a  b c");
    EXPECT_EQ(SingleLineText(QString::fromUtf8("Br\u00fccke = 1")),
              "Br\xc3\xbc"
              "cke = 1");
    // A long name is whole: the project file reads back lines of any length.
    EXPECT_EQ(SingleLineText(QString(20000, QLatin1Char('y'))).size(), 20000u);
    // Cut at the limit, never inside a character.
    const std::string cut = SingleLineText(QString(98, QLatin1Char('x')) + QChar(0x00e9), 99);
    // 98 bytes of x and two of the accented letter make 100, one over the limit, so the whole
    // letter goes.
    EXPECT_EQ(cut.size(), 98u);
    EXPECT_EQ(SingleLineText(QString(200, QLatin1Char('y')), 99).size(), 99u);
}

TEST(CellInput, LeadingIntegerReadsAsAtoiDoes) {
    EXPECT_EQ(LeadingInteger(QStringLiteral("1995")), 1995);
    EXPECT_EQ(LeadingInteger(QStringLiteral("19a5")), 19);
    EXPECT_EQ(LeadingInteger(QStringLiteral(" -999")), -999);
    EXPECT_EQ(LeadingInteger(QStringLiteral("abcd")), 0);
    EXPECT_EQ(LeadingInteger(QStringLiteral("99999999999")), 2147483647);
}

}  // namespace
}  // namespace quarnet
