/*
 * Checks the text block that stores the custom output columns: a count line, then a label, a
 * descrip and an active line for each column. Lists are written and read back, and broken blocks
 * are read to see what the list holds after a failure.
 */
#include "project/custom_output_file.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ruvola {
namespace {

// Parses into the caller's list, so a test can look at what a failed read left there.
bool Read(CustomOutputList& list, const std::string& text) {
    std::istringstream in(text);
    return ReadCustomOutputs(list, in);
}

TEST(CustomOutputFile, ThreeColumnsWithTheSecondInactiveReadBack) {
    CustomOutputList written;
    written.Resize(3);
    for (int i = 0; i < 3; ++i) {
        written.SetLabel(i, "Label " + std::to_string(i));
        // The description holds an equals sign itself, so reading must split the line at the first
        // one only.
        written.SetDescription(i, "a=b " + std::to_string(i));
        written.SetActive(i, i != 1);
    }
    std::ostringstream out;
    WriteCustomOutputs(written, out);
    // The 66 characters run through the first column's three lines and stop after the word that
    // opens the second, which fixes the order of the lines.
    EXPECT_EQ(out.str().substr(0, 66),
              "custom output count=3\nlabel=Label 0\ndescrip=a=b 0\nactive=yes\nlabel");

    CustomOutputList read;
    ASSERT_TRUE(Read(read, out.str()));
    ASSERT_EQ(read.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read.Label(i), written.Label(i));
        EXPECT_EQ(read.Description(i), written.Description(i));
        EXPECT_EQ(read.IsActive(i), written.IsActive(i));
    }
}

TEST(CustomOutputFile, ActiveMeansTheValueStartsWithLowerCaseYes) {
    struct Case {
        const char* value;
        bool active;
    };
    // The carriage return case lets a file with Windows line ends keep its active columns.
    for (const Case& c : {Case{"yes", true}, Case{"yesterday", true}, Case{"yes\r", true},
                          Case{"Yes", false}, Case{"no", false}, Case{"", false}}) {
        CustomOutputList list;
        ASSERT_TRUE(Read(list, std::string("custom output count=1\nlabel=L\ndescrip=D\nactive=") +
                                   c.value + "\n"));
        EXPECT_EQ(list.IsActive(0), c.active) << c.value;
    }
}

TEST(CustomOutputFile, AFailureKeepsWhatWasRead) {
    CustomOutputList list;
    // The block stops after the second label line.
    EXPECT_FALSE(
        Read(list, "custom output count=3\nlabel=One\ndescrip=First\nactive=yes\nlabel=Two\n"));
    // The list takes its size from the count line before the columns are read, so all three exist
    // although the text ends in the second.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Label(1), "Two");
    EXPECT_EQ(list.Description(1), "");
    EXPECT_FALSE(list.IsActive(1));

    // A count line that is refused changes nothing: the list keeps the single column it starts
    // with.
    for (const char* bad : {"custom output count=-1\n", "custom output count=99999\n",
                            "custom output count=x\n", "output count=1\n", ""}) {
        CustomOutputList untouched;
        EXPECT_FALSE(Read(untouched, bad)) << bad;
        EXPECT_EQ(untouched.Count(), 1) << bad;
    }
}

TEST(CustomOutputFile, ZeroColumns) {
    CustomOutputList list;
    list.Resize(0);
    std::ostringstream out;
    WriteCustomOutputs(list, out);
    EXPECT_EQ(out.str(), "custom output count=0\n");
    // The list read into starts with one column, so a count of 0 has to shrink it.
    CustomOutputList read;
    EXPECT_TRUE(Read(read, out.str()));
    EXPECT_EQ(read.Count(), 0);
}

}  // namespace
}  // namespace ruvola
