// The display-settings file: its twelve lines, and files that end early or
// hold unexpected digits.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "document/display_settings.h"

namespace quarnet {
namespace {

// Checks the settings text through string streams, with no real file. The writer's output is
// compared line by line and read back, and then shortened or altered texts are read over settings
// that already hold other values. The reader changes the object it is given, so whatever a text
// does not supply shows up as the earlier value.
std::string Written(const DisplaySettings& settings) {
    std::ostringstream out;
    WriteDisplaySettings(settings, out);
    return out.str();
}

// Takes the settings by value, so the caller's copy stays unchanged and can serve several cases.
// Without a second argument, reading begins from the start values.
DisplaySettings Read(const std::string& text, DisplaySettings settings = {}) {
    std::istringstream in(text);
    ReadDisplaySettings(settings, in);
    return settings;
}

TEST(DisplaySettingsTest, WritesTwelveLinesAndReadsThemBack) {
    DisplaySettings s;
    s.wellColumnWidths = {80, 120};
    s.openInExcel = true;
    s.selectedSites = {0, 2};
    s.selectedYears = {5};
    s.forecastPrecision = 2;
    EXPECT_EQ(Written(s),
              "2 80 120\n"
              "Output Options:\n"
              "1 Excel\n"
              "0 Compact\n"
              "0 Database\n"
              "0 PositiveDepletions\n"
              "0 Standard\n"
              "0 Trim ID\n"
              "0Single Column\n"
              "2 0 2 1 5\n"
              "0 Month Major\n"
              "2 Forecast Precision\n");
    EXPECT_EQ(Read(Written(s)), s);
    // A file written before the precision was kept reads as no rounding.
    const std::string eleven = Written(s).substr(0, Written(s).rfind("2 Forecast"));
    // The same eleven lines are read over s, whose precision is 2, and then over new settings,
    // where the start value -1 shows through.
    DisplaySettings rounded = Read(eleven, s);
    EXPECT_EQ(rounded.forecastPrecision, 2);  // what it does not hold stays
    EXPECT_EQ(Read(eleven).forecastPrecision, -1);

    DisplaySettings all;
    all.openInExcel = all.compact = all.database = all.positiveDepletions = all.standard =
        all.trimId = all.singleColumn = all.monthMajor = true;
    all.selectedYears = {0, 1, 7};
    // An empty width list is still written as a count of 0, so the lines after it keep their
    // places.
    EXPECT_EQ(Written(all).substr(0, 2), "0\n");
    EXPECT_EQ(Read(Written(all)), all);
    // Line ends of the platform of origin read the same.
    std::string crlf;
    for (char c : Written(all)) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(Read(crlf), all);
}

TEST(DisplaySettingsTest, ShortOrOddFilesKeepWhatTheyLack) {
    // What the reader had before: every setting away from its start value.
    DisplaySettings earlier;
    earlier.wellColumnWidths = {50};
    earlier.openInExcel = earlier.trimId = earlier.monthMajor = true;
    earlier.selectedSites = {4};
    earlier.selectedYears = {9};

    const std::string nineLines =
        "0\nOutput Options:\n0 Excel\n0 Compact\n1 Database\n0 PositiveDepletions\n"
        "0 Standard\n0 Trim ID\n0Single Column\n";

    // The nine lines clear the widths and set all seven flags, turning Excel and Trim ID off and
    // Database on. Sites, years and month major belong to later lines and stay as they were.
    DisplaySettings afterNine = earlier;
    afterNine.wellColumnWidths.clear();
    afterNine.openInExcel = afterNine.trimId = false;
    afterNine.database = true;

    DisplaySettings afterTen = afterNine;
    afterTen.selectedSites = {1};
    afterTen.selectedYears.clear();

    // Only a 1 turns a flag on. Excel and Trim ID start out true here, so a 2 that was merely
    // skipped would leave them on and fail the case.
    DisplaySettings twos = earlier;
    twos.wellColumnWidths.clear();
    twos.openInExcel = twos.trimId = false;

    DisplaySettings widthsOnly = earlier;
    widthsOnly.wellColumnWidths = {30, 40};

    DisplaySettings empty = earlier;
    empty.wellColumnWidths.clear();

    struct Case {
        const char* what;
        std::string text;
        DisplaySettings expected;
    };
    const Case cases[] = {
        {"ends after line 9", nineLines, afterNine},
        {"ends after line 10", nineLines + "1 1 0\n", afterTen},
        {"flag digit 2 is false",
         "0\nOutput Options:\n2 Excel\n2 Compact\n2 Database\n2 PositiveDepletions\n"
         "2 Standard\n2 Trim ID\n2Single Column\n",
         twos},
        {"no options line", "2 30 40\nsomething else\n", widthsOnly},
        {"empty file", "", empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(c.text, earlier), c.expected);
    }

    // Nothing after a zero line 1 and line 9: start values throughout.
    DisplaySettings onlyDatabase;
    onlyDatabase.database = true;
    EXPECT_EQ(Read(nineLines), onlyDatabase);
}

}  // namespace
}  // namespace quarnet
