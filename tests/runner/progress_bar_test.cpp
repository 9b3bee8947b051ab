/*
 * Drives the progress bar with made-up step counts and elapsed seconds and compares the exact text
 * it writes to a string stream. No clock or real terminal is involved, so the time left follows
 * from the arguments alone. One mode redraws a single line with a carriage return, the other
 * prints whole lines for a log.
 */
#include "runner/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace ruvola::runner {
namespace {

TEST(ProgressBar, RedrawsOneLineInPlaceOnATerminal) {
    std::ostringstream out;
    ProgressBar bar(out, /*terminal=*/true, 60);
    bar.Update(0, 200, 0.0);
    bar.Update(0, 200, 0.1);  // nothing visible changed: nothing drawn
    // Half the steps took 10 s, so the other half is expected to take 10 s more: 0:10 left.
    bar.Update(100, 200, 10.0);
    bar.Update(200, 200, 20.0);
    bar.Finish();
    const std::string text = out.str();
    // A bar of 40 cells, the widest, fits 60 columns.
    const std::string empty(40, '-'), half = std::string(20, '#') + std::string(20, '-'),
                                      full(40, '#');
    EXPECT_EQ(text, "\r[" + empty + "]   0%  -:-- left\x1b[K" + "\r[" + half +
                        "]  50%  0:10 left\x1b[K" + "\r[" + full + "] 100%  0:00 left\x1b[K\n");
    // A narrow terminal gets a shorter bar; a line never reaches its last
    // column.
    std::ostringstream narrow;
    ProgressBar small(narrow, true, 30);
    small.Update(5, 10, 1.0);
    const std::string line = narrow.str().substr(1, narrow.str().find("\x1b[K") - 1);
    // Brackets, percentage and time take 18 characters, so 11 cells make 29 of the 30 columns;
    // half of 11 is drawn as 5.
    EXPECT_EQ(line, "[#####------]  50%  0:01 left");
    EXPECT_LT(line.size(), 30u);
}

TEST(ProgressBar, PrintsALineAtEveryTenthWhenNotATerminal) {
    std::ostringstream out;
    ProgressBar bar(out, /*terminal=*/false);
    // 1001 updates must give 11 lines, 0% to 100%.
    for (std::size_t done = 0; done <= 1000; ++done)
        bar.Update(done, 1000, static_cast<double>(done) / 10.0);
    bar.Finish();
    std::istringstream lines(out.str());
    std::string line, last;
    int count = 0;
    while (std::getline(lines, line)) {
        last = line;
        EXPECT_EQ(line.find('\r'), std::string::npos);
        if (count == 5) {
            EXPECT_EQ(line, "50% of 1000 steps, 0:50 left");
        }
        ++count;
    }
    EXPECT_EQ(count, 11);
    EXPECT_EQ(last, "100% of 1000 steps");
}

TEST(ProgressBar, DurationsInMinutesOrHours) {
    EXPECT_EQ(ProgressBar::Duration(0), "0:00");
    EXPECT_EQ(ProgressBar::Duration(65.4), "1:05");
    // 7387 = 2 * 3600 + 3 * 60 + 7.
    EXPECT_EQ(ProgressBar::Duration(7387), "2:03:07");
}

}  // namespace
}  // namespace ruvola::runner
