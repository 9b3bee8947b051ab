/*
 * Checks that results written to a model output file can be read back into a project, and that
 * broken files are reported. The file comes either from a real RunModel or from SiteReport text of
 * hand-made sites, and some tests then cut or edit it before ReadModelOutput reads it into a copy
 * without those results. The tests pass a path ending in .dsi, while the file they write and
 * expect to be read is the .dso beside it. RecordingUi collects the messages shown, so a test can
 * compare them with the returned text and with the project's outputProblem.
 */
#include "project/model_output_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/recording_ui.h"
#include "engine/model_run_fixtures.h"
#include "engine/run_model.h"
#include "engine/site_report.h"
#include "project/item_values.h"
#include "project/temp_folder.h"

namespace ruvola {
namespace {

using test::RecordingUi;
using test::TempFolder;

// An Original-mode site of two one-day periods whose last run gave these
// results (a report block of two schedule rows and two depletion rows).
Site TwoDaySite(const std::string& name, double scale) {
    // The scale multiplies volumes and depletion rates so that two sites can be told apart after
    // reading. With scale 1 the depletion volume runs 0.01, 0.03 and the volume of each step is
    // 0.01, 0.02, so the running total agrees with the steps.
    Site site;
    site.name = name;
    site.SetTimeUnits(TimeUnits::Days);
    site.showInOutput = {true};
    site.pumpingRecords.InsertValue(-1, 100);
    site.pumpingRecords.InsertValue(-1, 0);
    site.pumpingRecords.FillYears(PumpingRecTD::kDelt, 1.0);
    site.volumeUnits = "acre-feet";
    site.schedule = {{100, 1, 1, 0.44 * scale, 0.44 * scale}, {0, 1, 2, 0, 0.44 * scale}};
    site.depletion = {{1, 5 * scale, 0, 0.01 * scale, 0, 0.01 * scale},
                      {2, 7 * scale, 0, 0.03 * scale, 0, 0.02 * scale}};
    return site;
}

Project OriginalProject(const std::vector<Site>& sites) {
    Project project;
    project.displayMode = DisplayMode::Original;
    project.sites = sites;
    return project;
}

// A copy of the project whose sites hold no results yet.
Project WithoutResults(Project project) {
    // The project was passed by value, so the caller keeps its results. The pumping records stay,
    // as only the results are to come from the file.
    for (Site& site : project.sites) {
        site.schedule.clear();
        site.depletion.clear();
        site.volumeUnits.clear();
    }
    return project;
}

std::string Reports(const Project& project) {
    std::string text;
    // Blocks follow each other in site order and a hidden site adds nothing, so a project with no
    // shown site gives an empty text.
    for (const Site& site : project.sites) {
        if (project.customOutputs.IsShownInOutput(site)) text += SiteReport(site);
    }
    return text;
}

void ExpectSameResults(const Site& read, const Site& written) {
    SCOPED_TRACE(written.name);
    EXPECT_EQ(read.volumeUnits, written.volumeUnits);
    // A failed ASSERT leaves this helper before the loop can index past the shorter list, but the
    // calling test goes on.
    ASSERT_EQ(read.schedule.size(), written.schedule.size());
    for (std::size_t k = 0; k < written.schedule.size(); ++k) {
        // Compares within a few units in the last place, which allows for the rounding of a value
        // that went through text.
        EXPECT_DOUBLE_EQ(read.schedule[k].q, written.schedule[k].q);
        EXPECT_DOUBLE_EQ(read.schedule[k].volumePumped, written.schedule[k].volumePumped);
        EXPECT_DOUBLE_EQ(read.schedule[k].cumulativeVolumePumped,
                         written.schedule[k].cumulativeVolumePumped);
    }
    ASSERT_EQ(read.depletion.size(), written.depletion.size());
    for (std::size_t i = 0; i < written.depletion.size(); ++i) {
        EXPECT_EQ(read.depletion[i].time, written.depletion[i].time);
        EXPECT_DOUBLE_EQ(read.depletion[i].rate, written.depletion[i].rate);
        EXPECT_DOUBLE_EQ(read.depletion[i].volume, written.depletion[i].volume);
        EXPECT_DOUBLE_EQ(read.depletion[i].volumeThisStep, written.depletion[i].volumeThisStep);
    }
    // Hand-made results have no output series to compare.
    if (written.output.TotalValueCount(OutputDataTD::kVolumePumped) == 0) return;
    EXPECT_EQ(ItemValues(read.output, OutputDataTD::kVolumePumped),
              ItemValues(written.output, OutputDataTD::kVolumePumped));
    EXPECT_EQ(ItemValues(read.output, OutputDataTD::kDepletionVolume),
              ItemValues(written.output, OutputDataTD::kDepletionVolume));
}

TEST(ReadModelOutput, ReadsBackWhatTheRunWroteAndSkipsTheHiddenSite) {
    TempFolder folder;
    Project project = test::ModifiedProject(folder.Path("p"), TimeUnits::Months, 2000, 2001);
    // Repeats every twelve steps, from 50 at i = 0 to 325 at i = 11, so neighbouring rows differ
    // and a shifted row would show.
    auto rate = [](int i) { return 50.0 + 25.0 * (i % 12); };
    test::AddRecordSite(project, "North Well", PumpingType::Irrigation, 30, rate);
    test::AddRecordSite(project, "Hidden", PumpingType::Irrigation, 30, rate).showInOutput = {
        false};
    test::AddRecordSite(project, "Pond", PumpingType::Recharge, 120, rate);
    // Taken before the run, which fills the project with results; the copy gives the reader a
    // project with the same inputs and none of them.
    const Project before = project;
    std::ostringstream progress;
    RunModelOptions options;
    options.progress = &progress;
    ASSERT_EQ(RunModel(project, options), "");

    Project read = before;
    // A marker row that no run would produce: if the reader cleared or filled the hidden site, the
    // size or the rate checked below would change.
    read.sites[1].depletion = {DepletionStep{9, 9, 9, 9, 9, 9}};  // must stay
    RecordingUi ui;
    // Declared after ui, so it is destroyed first and never outlives the object it was given.
    ScopedUserInterface scope(ui);
    // An empty string means success, as it does for RunModel.
    EXPECT_EQ(ReadModelOutput(read, folder.Path("p.dsi")), "");
    EXPECT_TRUE(ui.messages.empty());
    ExpectSameResults(read.sites[0], project.sites[0]);
    // The indexes differ because Pond is third in the copy but second in the project that went
    // through the run.
    ExpectSameResults(read.sites[2], project.sites[1]);
    ASSERT_EQ(read.sites[1].depletion.size(), 1u);
    EXPECT_EQ(read.sites[1].depletion[0].rate, 9);

    // The totals are rebuilt: the net impact is minus what every site depleted.
    double depleted = 0;
    for (const Site& site : project.sites) {
        // Sums the volume of each step; the volume field is a running total, and adding it up
        // would count early steps many times.
        for (const DepletionStep& row : site.depletion)
            depleted += row.volumeThisStep;
    }
    double impact = 0;
    for (const double v : ItemValues(read.summary, SummaryOutputDataTD::kNetImpact))
        impact += v;
    // One side comes from values read back from the file, the other from the run's own results,
    // hence a tolerance instead of equality.
    EXPECT_NEAR(impact, -depleted, 1e-4);
}

// A file cut short anywhere (a run stopped while writing, a copy cut in
// half) is reported and marks the results as not whole; the whole file is
// not, and clears the mark.
TEST(ReadModelOutput, AFileCutShortIsReportedAsIncomplete) {
    TempFolder folder;
    Project project = test::ModifiedProject(folder.Path("p"), TimeUnits::Months, 2000, 2001);
    auto rate = [](int i) { return 50.0 + 25.0 * (i % 12); };
    test::AddRecordSite(project, "North Well", PumpingType::Irrigation, 30, rate);
    test::AddRecordSite(project, "Pond", PumpingType::Recharge, 120, rate);
    const Project before = project;
    std::ostringstream progress;
    RunModelOptions options;
    options.progress = &progress;
    ASSERT_EQ(RunModel(project, options), "");
    // Kept in memory so that each cut is made from the full text and not from the file the
    // previous pass shortened.
    const std::string whole = test::ReadFile(folder.Path("p.dso"));
    const std::string incomplete =
        "The model output file " + folder.Path("p.dso") + " is incomplete; run the model again.";

    // Searching from 10 passes over the first block's heading and finds the second one. A cut
    // there leaves a first block that is whole and a second that is absent, so the reader has to
    // miss a block, not just a row.
    const std::size_t secondBlock = whole.find("Pumping Schedule", 10);
    const std::size_t lastRows = whole.rfind("Stream Depletion");
    // The remaining cuts fall in the middle, just before the last character, at the last depletion
    // heading, before the last line and after one character. For the last line, take "a\\nb\\n" of
    // size 4: rfind from 2 finds the newline at 1, and adding 1 gives a cut at 2, which leaves
    // "a\\n".
    for (const std::size_t cut : {whole.size() / 2, whole.size() - 1, secondBlock, lastRows,
                                  whole.rfind('\n', whole.size() - 2) + 1, std::size_t{1}}) {
        SCOPED_TRACE(cut);
        test::WriteFile(folder.Path("p.dso"), whole.substr(0, cut));
        // A fresh copy for each cut, so neither rows nor a mark from an earlier pass can satisfy
        // the checks.
        Project read = before;
        RecordingUi ui;
        ScopedUserInterface scope(ui);
        EXPECT_EQ(ReadModelOutput(read, folder.Path("p.dsi")), incomplete);
        EXPECT_EQ(ui.messages, std::vector<std::string>{incomplete});
        // The same text must be returned, shown once and stored in the project.
        EXPECT_EQ(read.outputProblem, incomplete);
    }

    test::WriteFile(folder.Path("p.dso"), whole);
    Project read = before;
    // Set by hand because the copy carries no mark; without this the final check would pass even
    // if the reader never cleared one.
    read.outputProblem = incomplete;
    RecordingUi ui;
    ScopedUserInterface scope(ui);
    EXPECT_EQ(ReadModelOutput(read, folder.Path("p.dsi")), "");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(read.outputProblem.empty());
}

// The number (from 1) of the line of `text` that starts at `at`.
std::size_t LineAt(const std::string& text, std::size_t at) {
    // Counts the line ends before the position: in "a\\nb" the b is at 2, one line end precedes
    // it, and the result is 2.
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n'));
}

// A line of a whole file replaced, cut or moved, a number that is not one
// (or not finite) or a row out of its place: the reader says where, marks
// the results as not the run's, and never reads a wrong number silently.
TEST(ReadModelOutput, DamageInsideTheFileIsReportedWithItsLine) {
    TempFolder folder;
    Project project = test::ModifiedProject(folder.Path("p"), TimeUnits::Months, 2000, 2001);
    auto rate = [](int i) { return 50.0 + 25.0 * (i % 12); };
    test::AddRecordSite(project, "North Well", PumpingType::Irrigation, 30, rate);
    test::AddRecordSite(project, "Pond", PumpingType::Recharge, 120, rate);
    const Project before = project;
    std::ostringstream progress;
    RunModelOptions options;
    options.progress = &progress;
    ASSERT_EQ(RunModel(project, options), "");
    const std::string whole = test::ReadFile(folder.Path("p.dso"));
    const std::size_t second = whole.find("Pumping Schedule", 10);
    // The start of the `n`th line (from 0) after the first `heading` found from `from`.
    auto lineAfter = [&](const char* heading, std::size_t from, int n) {
        std::size_t at = whole.find(heading, from);
        // Each pass moves to just behind the next line end. With "H\\na\\nb\\n" and heading H, n =
        // 0 gives position 2 and n = 1 gives 4.
        for (int k = 0; k <= n; ++k)
            at = whole.find('\n', at) + 1;
        return at;
    };
    // Gives the position of the line end itself, so text replaced up to here keeps its line break.
    auto lineEnd = [&](std::size_t at) { return whole.find('\n', at); };
    struct Case {
        const char* name;
        std::size_t at;      // the start of the line changed
        std::string change;  // what the line becomes (the whole line, no line end)
    };
    const std::size_t row5 = lineAfter("Pumping Schedule", 0, 5);
    const std::size_t dep7 = lineAfter("Stream Depletion", 0, 7);
    // The search starts at the second block, so this row belongs to the last block and not to the
    // first.
    const std::size_t lastDep = lineAfter("Stream Depletion", second, 20);
    const std::string dep7Text = whole.substr(dep7, lineEnd(dep7) - dep7);
    // Most changes break one thing only. The nan row keeps its first field and the count of four,
    // so only the rate can be at fault, and "12\\t0\\t0\\t0" is well formed but stands where
    // another row belongs. "Stream depletion" differs from the heading in one capital, so headings
    // must match by case.
    const Case cases[] = {
        {"a schedule row replaced", row5, "garbage"},
        {"a depletion row replaced", dep7, "garbage"},
        {"a depletion row of the last block replaced", lastDep, "garbage"},
        {"a rate that is not a number", dep7,
         dep7Text.substr(0, dep7Text.find('\t')) + "\tnan\t0\t0"},
        {"an infinite volume", dep7, dep7Text.substr(0, dep7Text.rfind('\t')) + "\tinf"},
        {"a row without its last field", dep7, dep7Text.substr(0, dep7Text.rfind('\t'))},
        {"a row with a field too many", dep7, dep7Text + "\t1"},
        {"a number with letters after it", dep7, dep7Text + "x"},
        {"a schedule row out of its place", row5, "9 \t 1 \t 1 \t 9 \t 1 \t 1"},
        {"a depletion row out of its place", dep7, "12\t0\t0\t0"},
        {"a heading replaced", whole.find("Stream Depletion"), "Stream depletion"},
        {"the second block's heading replaced", second, "Pumping"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = whole;
        // The line break stays and the new text has none, so later lines keep their numbers and
        // the damage is on the line where c.at falls.
        text.replace(c.at, lineEnd(c.at) - c.at, c.change);
        test::WriteFile(folder.Path("p.dso"), text);
        Project read = before;
        RecordingUi ui;
        ScopedUserInterface scope(ui);
        const std::string damaged = "The model output file " + folder.Path("p.dso") +
                                    " is damaged at line " + std::to_string(LineAt(text, c.at)) +
                                    "; run the model again.";
        EXPECT_EQ(ReadModelOutput(read, folder.Path("p.dsi")), damaged);
        EXPECT_EQ(ui.messages, std::vector<std::string>{damaged});
        EXPECT_EQ(read.outputProblem, damaged);
    }
    // A row removed: the next one is out of its place.
    std::string text = whole;
    // The extra 1 removes the line end as well. Otherwise an empty line would remain, and the test
    // would be about that instead of the row that moves up into this place.
    text.erase(dep7, lineEnd(dep7) + 1 - dep7);
    test::WriteFile(folder.Path("p.dso"), text);
    Project read = before;
    RecordingUi ui;
    ScopedUserInterface scope(ui);
    // Looks only for the line number within the message; the following row now starts at dep7, so
    // that is the line to be named.
    EXPECT_NE(ReadModelOutput(read, folder.Path("p.dsi"))
                  .find(" is damaged at line " + std::to_string(LineAt(text, dep7))),
              std::string::npos);
}

TEST(ReadModelOutput, MissingFileChangesNothing) {
    TempFolder folder;
    Project project = OriginalProject({TwoDaySite("A", 1)});
    const std::string path = folder.Path("none.dsi");
    // The message names the .dso file although the .dsi path was passed, and it ends with a line
    // break.
    EXPECT_EQ(
        ReadModelOutput(project, path),
        "Unable to open output file " + folder.Path("none.dso") + " (No such file or directory)\n");
    // Both rows and the rate of 7 from TwoDaySite are still there, so old results may not be
    // cleared before the file has been opened.
    EXPECT_EQ(project.sites[0].depletion.size(), 2u);
    EXPECT_EQ(project.sites[0].depletion[1].rate, 7);
}

TEST(ReadModelOutput, WarnsOnceAboutTextAfterTheLastBlock) {
    struct Case {
        const char* name;
        bool shown;
        std::string tail;
        bool warns;
    };
    // White space after the last block does not count as extra data. With no site shown no block
    // is expected, so a single letter is already too much.
    const Case cases[] = {
        {"blocks only", true, "", false},
        {"blocks and white space", true, "\n \t\n", false},
        {"blocks and a word", true, "more\n", true},
        {"no site shown, empty file", false, "", false},
        {"no site shown, some text", false, "x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        Project written = OriginalProject({TwoDaySite("A", 1), TwoDaySite("B", 2)});
        for (Site& site : written.sites)
            site.showInOutput = {c.shown};
        test::WriteFile(folder.Path("p.dso"), Reports(written) + c.tail);
        Project read = WithoutResults(written);
        RecordingUi ui;
        ScopedUserInterface scope(ui);
        // Extra text leads to a warning, not a failure: the result is empty even when a message is
        // shown.
        EXPECT_EQ(ReadModelOutput(read, folder.Path("p.dsi")), "");
        EXPECT_EQ(ui.messages, c.warns ? std::vector<std::string>{"Warning: output contains "
                                                                  "extra data."}
                                       : std::vector<std::string>{});
        // Hidden sites get no rows, so indexing them would run past the end. For shown ones, site
        // B has scale 2 and its second volume is 0.03 * 2 = 0.06.
        if (c.shown) {
            EXPECT_EQ(read.sites[1].depletion[1].volume, 0.06);
        }
    }
}

TEST(ReadSiteOutput, TakesTheVolumeUnitsFromTheLastParentheses) {
    for (const char* units : {"acre-feet", "gallons"}) {
        SCOPED_TRACE(units);
        Site written = TwoDaySite("A", 1);
        written.volumeUnits = units;
        std::istringstream in(SiteReport(written));
        // Scale 0 fills the results with zeros and the units are cleared, so the 0.44 and the
        // units checked below can only come from the text.
        Site read = TwoDaySite("A", 0);
        read.volumeUnits.clear();
        OutputPosition at;
        EXPECT_EQ(ReadSiteOutput(read, in, -1, at), BlockRead::Whole);
        EXPECT_EQ(read.volumeUnits, units);
        EXPECT_EQ(read.schedule[0].volumePumped, 0.44);
    }
}

TEST(ReadModelOutput, StaleBlockWithOtherRowCountsStillPairsTheNextSite) {
    // The file was written when site A had three periods; it has two now.
    Site stale = TwoDaySite("A", 1);
    stale.pumpingRecords.InsertValue(-1, 0);
    stale.pumpingRecords.SetValueAt(PumpingRecTD::kDelt, 2, 1.0);
    // A third row in both tables makes this block longer than the two periods the project being
    // read has for site A. The depletion volume goes on from 0.03 to 0.04, in step with its 0.01
    // for this period.
    stale.schedule.push_back({0, 1, 3, 0, 0.44});
    stale.depletion.push_back({3, 6, 0, 0.04, 0, 0.01});
    TempFolder folder;
    test::WriteFile(folder.Path("p.dso"), SiteReport(stale) + SiteReport(TwoDaySite("B", 3)));

    // Here site A has two periods again, so the file and the project disagree on its row count
    // while B agrees.
    Project read = WithoutResults(OriginalProject({TwoDaySite("A", 1), TwoDaySite("B", 3)}));
    RecordingUi ui;
    ScopedUserInterface scope(ui);
    EXPECT_EQ(ReadModelOutput(read, folder.Path("p.dsi")), "");
    EXPECT_TRUE(ui.messages.empty());
    // B can match only if the reader passes over A's surplus rows and starts B at its own block;
    // taking a fixed number of rows per site would start B inside A's block.
    ExpectSameResults(read.sites[1], TwoDaySite("B", 3));
    // Site A ends up with one row for each of its own two periods, not the three in the file, and
    // no message is shown for the difference.
    EXPECT_EQ(read.sites[0].depletion.size(), 2u);
}

}  // namespace
}  // namespace ruvola
