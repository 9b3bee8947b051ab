/*
 * Runs the run_telmora program through a shell in scratch folders and checks its exit code, its
 * printed lines and the files it leaves behind. Good runs are compared with the model computed
 * inside the test process, and the output file is read back through the project readers. The other
 * tests prepare a broken project, output or response file, or stop the program midway, and check
 * that the message fits and the old output survives. LooksFailed stands in for the app's reading
 * of the log, so wording matters as much as the exit code.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/shell_command.h"
#include "engine/model_run_fixtures.h"
#include "engine/run_model.h"
#include "project/model_output_reader.h"
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"

namespace ruvola {
namespace {

namespace fs = std::filesystem;
using test::FileText;
using test::ScratchFolder;
using test::WriteText;

using Outcome = test::ShellOutcome;

// Starts run_telmora in `folder` with `arguments` (already quoted for the
// shell where needed).
Outcome RunTelmora(const std::string& folder, const std::string& arguments) {
    // Only the program path is quoted here, so that a build folder with a space in its name works.
    // The arguments reach the shell as they are, which lets one string carry several options.
    return test::RunShell(folder, std::string("'") + RUN_TELMORA_PATH + "' " + arguments);
}

// What the app looks for in the log to call a run failed.
bool LooksFailed(std::string log) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char holds for bytes above 127, as in a UTF-8 site name.
    for (char& c : log)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A plain substring search, not a word search: "Terror" contains "error" and would count as a
    // failure. The site name test at the end depends on this.
    for (const char* word : {"error", "severe", "abnormal"}) {
        if (log.find(word) != std::string::npos) return true;
    }
    return false;
}

// Copies the two input files but no .dso, so an output found in the folder later was made by the
// test. copy_file throws if the target is already there, so an example can be copied only once
// into a folder.
void CopyExample(const std::string& name, const ScratchFolder& folder) {
    for (const char* extension : {".dsi", ".dsu"}) {
        fs::copy_file(std::string(RUVOLA_EXAMPLES_DIR) + "/" + name + extension,
                      folder.Path(name + extension));
    }
}

// A read failure is recorded with EXPECT, which does not stop the test; the project is still
// returned, and the caller goes on with whatever was read.
Project Load(const std::string& path) {
    Project project;
    EXPECT_EQ(ReadProject(project, path, true, false, false), "");
    return project;
}

// The tolerance is absolute up to a size of 1 and relative above it: for b = 50000 the values may
// differ by 5e-10. b is the reference, so the computed value goes second. A NaN on either side
// makes the comparison false, so it can't pass unnoticed.
bool Near(double a, double b) {
    return std::abs(a - b) <= 1e-14 * std::max(1.0, std::abs(b));
}

// Compares the site read back from the output file with the one computed in memory. The ASSERT
// checks leave only this function, at the first row that differs, so one bad site gives one
// message and the caller's loop still goes on to the next site. The sizes are checked before the
// rows are indexed.
void ExpectSameResults(const Site& read, const Site& computed) {
    SCOPED_TRACE(computed.name);
    ASSERT_EQ(read.schedule.size(), computed.schedule.size());
    for (std::size_t k = 0; k < computed.schedule.size(); ++k) {
        const PumpingScheduleStep& a = read.schedule[k];
        const PumpingScheduleStep& b = computed.schedule[k];
        ASSERT_TRUE(Near(a.q, b.q) && Near(a.length, b.length) &&
                    Near(a.cumulativeTime, b.cumulativeTime) &&
                    Near(a.volumePumped, b.volumePumped) &&
                    Near(a.cumulativeVolumePumped, b.cumulativeVolumePumped))
            << "schedule row " << k;
    }
    ASSERT_EQ(read.depletion.size(), computed.depletion.size());
    for (std::size_t i = 0; i < computed.depletion.size(); ++i) {
        const DepletionStep& a = read.depletion[i];
        const DepletionStep& b = computed.depletion[i];
        ASSERT_TRUE(Near(a.time, b.time) && Near(a.rate, b.rate) && Near(a.volume, b.volume) &&
                    Near(a.volumeThisStep, b.volumeThisStep))
            << "depletion row " << i;
    }
}

// Each example is run twice, by the program and by RunModel in this process, in separate folders
// because both write their .dso beside the project file.
TEST(RunTelmora, EveryExampleRunsAndReadsBackAsTheInProcessRun) {
    for (const std::string name :
         {"irrigation_monthly", "daily_wells", "single_well_schedule", "streambed_wells"}) {
        SCOPED_TRACE(name);
        ScratchFolder runner, inProcess;
        CopyExample(name, runner);
        CopyExample(name, inProcess);

        // The name is put in double quotes for the shell, as an argument that needs quoting would
        // be.
        const Outcome outcome = RunTelmora(runner.Path(""), "\"" + name + ".dsi\"");
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
        EXPECT_FALSE(LooksFailed(outcome.output)) << outcome.output;

        Project computed = Load(inProcess.Path(name + ".dsi"));
        std::ostringstream progress;
        RunModelOptions options;
        // The progress lines go to a string stream, which keeps them out of the test log; they are
        // not compared.
        options.progress = &progress;
        ASSERT_EQ(RunModel(computed, options), "");
        for (const Site& site : computed.sites) {
            EXPECT_NE(outcome.output.find("Processing " + site.name + "... done in "),
                      std::string::npos);
        }
        // The same file, byte for byte, and nothing else left in the folder.
        EXPECT_EQ(FileText(runner.Path(name + ".dso")), FileText(inProcess.Path(name + ".dso")));
        // The three entries are the copied .dsi and .dsu and the new .dso. A leftover temporary
        // file would make it four.
        EXPECT_EQ(std::distance(fs::directory_iterator(runner.Path("")), fs::directory_iterator()),
                  3);

        // The project is loaded afresh from the runner's folder, so the results compared below can
        // come only from its output file and not from the in-process run.
        Project read = Load(runner.Path(name + ".dsi"));
        ASSERT_EQ(ReadModelOutput(read, runner.Path(name + ".dsi")), "");
        ASSERT_EQ(read.sites.size(), computed.sites.size());
        for (std::size_t k = 0; k < computed.sites.size(); ++k)
            ExpectSameResults(read.sites[k], computed.sites[k]);
    }
}

// Both runs write the same .dso. The first result is therefore kept as text and as a loaded
// project before the --direct run replaces the file.
TEST(RunTelmora, DirectSuperpositionAndSummaryOfTheMonthlyExample) {
    ScratchFolder folder;
    CopyExample("irrigation_monthly", folder);
    const std::string path = folder.Path("irrigation_monthly.dsi");
    ASSERT_EQ(RunTelmora(folder.Path(""), "irrigation_monthly.dsi").exitCode, 0);
    const std::string fast = FileText(folder.Path("irrigation_monthly.dso"));
    Project fastRead = Load(path);
    ASSERT_EQ(ReadModelOutput(fastRead, path), "");
    ASSERT_EQ(RunTelmora(folder.Path(""), "--direct irrigation_monthly.dsi").exitCode, 0);
    // The direct sum rounds differently, and agrees to far below what a
    // table shows.
    EXPECT_NE(FileText(folder.Path("irrigation_monthly.dso")), fast);
    Project directRead = Load(path);
    ASSERT_EQ(ReadModelOutput(directRead, path), "");
    // Equal files would mean that --direct changed nothing, so the texts must differ while every
    // depletion row agrees within an absolute 1e-9.
    for (std::size_t k = 0; k < directRead.sites.size(); ++k) {
        const std::vector<DepletionStep>& direct = directRead.sites[k].depletion;
        const std::vector<DepletionStep>& fastRows = fastRead.sites[k].depletion;
        ASSERT_EQ(fastRows.size(), direct.size());
        for (std::size_t i = 0; i < direct.size(); ++i) {
            EXPECT_NEAR(fastRows[i].volume, direct[i].volume, 1e-9);
            EXPECT_NEAR(fastRows[i].rate, direct[i].rate, 1e-9);
        }
    }

    const Outcome summary = RunTelmora(folder.Path(""), "--summary irrigation_monthly.dsi");
    EXPECT_EQ(summary.exitCode, 0);
    EXPECT_NE(summary.output.find("Net impact on the stream by Irrigation year"),
              std::string::npos);
    // The line break, the two spaces and the space after the year tie the match to a row label, so
    // the same digits elsewhere in the summary don't satisfy it.
    EXPECT_NE(summary.output.find("\n  2006 "), std::string::npos);  // first water year
    EXPECT_NE(summary.output.find("\n  2025 "), std::string::npos);  // last forecast year
    EXPECT_NE(summary.output.find("\n  Total "), std::string::npos);
}

// The progress lines without their elapsed seconds.
std::string WithoutSeconds(const std::string& output) {
    // A line such as "Processing A... done in 0.12 s" becomes "Processing A...", and a line
    // without the marker is kept whole. Each line gets its line break back, so a missing one at
    // the end of the output makes no difference.
    std::string text;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t at = line.find(" done in ");
        text += (at == std::string::npos ? line : line.substr(0, at)) + "\n";
    }
    return text;
}

// The run without --threads is the parallel one. The two outputs must agree byte for byte, so a
// result that depended on which thread finished first would show up here.
TEST(RunTelmora, OneThreadAndAllProcessorsWriteTheSameFileAndLines) {
    ScratchFolder folder;
    CopyExample("daily_wells", folder);
    const Outcome all = RunTelmora(folder.Path(""), "daily_wells.dsi");
    ASSERT_EQ(all.exitCode, 0) << all.output;
    const std::string parallel = FileText(folder.Path("daily_wells.dso"));
    const Outcome one = RunTelmora(folder.Path(""), "--threads 1 daily_wells.dsi");
    ASSERT_EQ(one.exitCode, 0) << one.output;
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print two whole output files.
    EXPECT_TRUE(FileText(folder.Path("daily_wells.dso")) == parallel);
    // The texts are compared in order, so the sites must also be reported in the same sequence
    // whatever the number of threads.
    EXPECT_EQ(WithoutSeconds(one.output), WithoutSeconds(all.output));
    EXPECT_NE(one.output.find("Processing Bluff Recharge Pond... done in "), std::string::npos);
}

// A small monthly project written to `folder`/p.dsi with one well whose
// name and distances the case chooses.
void WriteProjectFile(const ScratchFolder& folder, const std::string& siteName,
                      double toStream = 500, double toBoundary = 400, double specificYield = 0.2) {
    // The default distances put the well 500 from the stream but the boundary only 400 from it,
    // which the model refuses. A test that needs a good run passes 400 and 4000 instead.
    Project project = test::ModifiedProject(folder.Path("p"), TimeUnits::Months, 2000, 2001);
    project.useAverageDaysPerMonth = true;
    Site& site =
        test::AddRecordSite(project, siteName, PumpingType::Irrigation, 0, [](int) { return 300; });
    site.boundaryCondition = BoundaryCondition::AlluvialAquifer;
    site.transmissivity = 50000;
    site.specificYield = specificYield;
    site.distanceToStream = toStream;
    site.distanceToParallelBoundary = toBoundary;
    // On a failed write this ASSERT leaves only the helper; the calling test goes on and fails at
    // its own checks.
    ASSERT_EQ(WriteProject(project, folder.Path("p.dsi")), "");
}

// Each case starts with a p.dso holding old text, lets prepare set up its fault, and then runs the
// program once. A failure has to show in three ways: a non-zero exit code, the expected message,
// and a log that LooksFailed recognises.
TEST(RunTelmora, FailuresSayErrorExitNonZeroAndKeepTheOldOutput) {
    struct Case {
        const char* name;
        std::function<void(const ScratchFolder&)> prepare;
        std::string arguments;
        std::string expected;  // a part of the output
    };
    const Case cases[] = {
        {"missing project file", [](const ScratchFolder&) {}, "\"p.dsi\"",
         "Error: Unable to open project file p.dsi"},
        {"malformed project file",
         [](const ScratchFolder& f) { WriteText(f.Path("p.dsi"), "version=2.9\nstart yr=1\n"); },
         "\"p.dsi\"", "Error: Parse error looking for 'start year=' header in file p.dsi"},
        {"alluvial distances", [](const ScratchFolder& f) { WriteProjectFile(f, "Creek Well"); },
         "\"p.dsi\"",
         "Error in Creek Well: distance from river to boundary is less than the distance from the "
         "well to the river."},
        {"output that cannot be written",
         [](const ScratchFolder& f) {
             // These distances are valid, so the run gets past the geometry check and fails only
             // at the output file.
             WriteProjectFile(f, "Creek Well", 400, 4000);
             // The old output is a regular file at this point, and create_directory can't put a
             // folder where a file is.
             fs::remove(f.Path("p.dso"));
             fs::create_directory(f.Path("p.dso"));  // a folder in the way
         },
         "\"p.dsi\"", "Error: Unable to open output save file p.dso (Is a directory)"},
        {"unreadable site block",
         [](const ScratchFolder& f) {
             WriteProjectFile(f, "Creek Well", 400, 4000);
             std::string text = FileText(f.Path("p.dsi"));
             // "well pumping" is 12 characters and so is its replacement, so only one letter of
             // the header changes and the rest of the file stays in place. If the header were not
             // found, replace would throw instead of leaving a good file to be tested.
             text.replace(text.find("well pumping recs (daily"), 12, "well pumpxng");
             WriteText(f.Path("p.dsi"), text);
         },
         "\"p.dsi\"", "\nError: Parse error looking for 'well pumping recs (daily/monthly)="},
        {"image series that does not end",
         [](const ScratchFolder& f) { WriteProjectFile(f, "Creek Well", 300, 400, 1e-12); },
         "\"p.dsi\"",
         "\nError in Creek Well: the image wells of the alluvial aquifer do not converge"},
        {"not a project file", [](const ScratchFolder& f) { WriteText(f.Path("p.dso"), "x"); },
         "p.dso", "Error: the project file must end in .dsi"},
        {"no project file given", [](const ScratchFolder&) {}, "", "Error: no project file given"},
        {"bad thread count", [](const ScratchFolder&) {}, "--threads 0 p.dsi",
         "Error: --threads needs a number from 1 to 256"},
    };
    // Copied into a vector so that the case that needs root can be added when the tests run as
    // root.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    if (::geteuid() == 0) {  // only root can give the link another owner
        all.push_back(
            {"output file planted as another user's link",
             [](const ScratchFolder& f) {
                 // The link leads to a file holding old text, so a run that followed it would
                 // change mine.txt. lchown gives the link itself another owner and leaves its
                 // target alone.
                 WriteProjectFile(f, "Creek Well", 400, 4000);
                 fs::remove(f.Path("p.dso"));
                 WriteText(f.Path("mine.txt"), "old output\n");
                 fs::create_symlink(f.Path("mine.txt"), f.Path("p.dso"));
                 EXPECT_EQ(::lchown(f.Path("p.dso").c_str(), 4321, 4321), 0);
             },
             "\"p.dsi\"",
             "Error: Unable to open output save file p.dso (p.dso is a symbolic link that "
             "belongs to another user"});
    }
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        WriteText(folder.Path("p.dso"), "old output\n");
        c.prepare(folder);
        // Read after prepare, because a case may have put other text there: "x" for the case that
        // passes p.dso as the project. is_regular_file follows a link, so for the planted link the
        // text compared is that of mine.txt. For the folder it is false, and the comparison below
        // is skipped.
        const std::string before =
            fs::is_regular_file(folder.Path("p.dso")) ? FileText(folder.Path("p.dso")) : "";
        const Outcome outcome = RunTelmora(folder.Path(""), c.arguments);
        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_NE(outcome.output.find(c.expected), std::string::npos) << outcome.output;
        EXPECT_TRUE(LooksFailed(outcome.output));
        if (fs::is_regular_file(folder.Path("p.dso"))) {
            EXPECT_EQ(FileText(folder.Path("p.dso")), before);
        }
        // No temporary file is left behind.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path("")))
            EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

// A project file whose name begins with "-" is no option after "--", nor
// as "./-name.dsi" (as the app passes it).
TEST(RunTelmora, AProjectNameBeginningWithADashRunsAfterDoubleDash) {
    ScratchFolder folder;
    WriteProjectFile(folder, "Creek Well", 400, 4000);
    // The .dsi and .dsu share a base name, so both are renamed to keep the project complete.
    fs::rename(folder.Path("p.dsi"), folder.Path("-p.dsi"));
    fs::rename(folder.Path("p.dsu"), folder.Path("-p.dsu"));
    const Outcome option = RunTelmora(folder.Path(""), "-p.dsi");
    // Exit code 2 marks a command line that was not understood, as opposed to 1 for a file that
    // could not be used.
    EXPECT_EQ(option.exitCode, 2);
    EXPECT_NE(option.output.find("Error: unknown option -p.dsi"), std::string::npos);
    for (const char* arguments : {"-- -p.dsi", "--threads 1 -- -p.dsi", "./-p.dsi"}) {
        SCOPED_TRACE(arguments);
        // Removes the output of the pass before, so that the file found below was written by this
        // one. On the first pass there is nothing to remove, which fs::remove does not treat as a
        // failure.
        fs::remove(folder.Path("-p.dso"));
        const Outcome outcome = RunTelmora(folder.Path(""), arguments);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
        EXPECT_TRUE(fs::is_regular_file(folder.Path("-p.dso")));
    }
    // Reads the -p.dso left by the last pass of the loop, so it has to come after it.
    const Outcome summary = RunTelmora(folder.Path(""), "--summary -- -p.dsi");
    EXPECT_EQ(summary.exitCode, 0) << summary.output;
}

// The summary of an output file cut short or damaged inside (a row replaced,
// a rate that is not a number) says so and fails, rather than printing
// totals that are not the run's.
TEST(RunTelmora, SummaryOfAnOutputFileCutShortOrDamagedFails) {
    ScratchFolder folder;
    WriteProjectFile(folder, "Creek Well", 400, 4000);
    ASSERT_EQ(RunTelmora(folder.Path(""), "p.dsi").exitCode, 0);
    const std::string whole = FileText(folder.Path("p.dso"));
    // Finds the first line after the "Stream Depletion" heading that begins with 5 and a tab. The
    // match starts at the line break before it, so adding 1 gives the first character of the row.
    const std::size_t row = whole.find("\n5\t", whole.find("Stream Depletion")) + 1;
    const std::size_t rowLine =
        1 + static_cast<std::size_t>(std::count(whole.begin(), whole.begin() + row, '\n'));
    // Replaces the row up to its line break but keeps the break itself, so the number of lines and
    // the position of the damage stay the same.
    auto replaced = [&](const std::string& line) {
        return whole.substr(0, row) + line + whole.substr(whole.find('\n', row));
    };
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {whole.substr(0, whole.size() / 2),
         "Error: The model output file p.dso is incomplete; run the model again."},
        {replaced("garbage"), "Error: The model output file p.dso is damaged at line " +
                                  std::to_string(rowLine) + "; run the model again."},
        {replaced("5\tnan\t1\t1"), "Error: The model output file p.dso is damaged at line " +
                                       std::to_string(rowLine) + "; run the model again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        WriteText(folder.Path("p.dso"), c.text);
        const Outcome summary = RunTelmora(folder.Path(""), "--summary p.dsi");
        EXPECT_EQ(summary.exitCode, 1);
        EXPECT_NE(summary.output.find(c.expected), std::string::npos) << summary.output;
        // No totals may be printed, not even ones from the rows before the damage.
        EXPECT_EQ(summary.output.find("Total"), std::string::npos);
    }
}

// A pipe where the project file or its model output should be is refused at
// once by every command, with the reason; none waits for a writer (nor, for
// --iterate, ignores the stop signals meanwhile). A read that fails says
// why.
TEST(RunTelmora, AFileThatIsNoRegularFileIsRefusedAtOnce) {
    // The pipe field chooses the setup in three ways: a file name turns that file into a pipe, an
    // empty string removes p.dsi, and nullptr puts a folder in its place.
    struct Case {
        const char* name;
        const char* pipe;  // the file that is a pipe; nullptr: a folder in place of p.dsi
        std::string arguments;
        std::string expected;
    };
    const Case cases[] = {
        {"project file, run", "p.dsi", "p.dsi",
         "Error: Unable to open project file p.dsi (not a file)"},
        {"project file, summary", "p.dsi", "--summary p.dsi",
         "Error: Unable to open project file p.dsi (not a file)"},
        {"project file, iterate", "p.dsi", "--iterate p.dsi",
         "Error: Unable to open project file p.dsi (not a file)"},
        {"model output, summary", "p.dso", "--summary p.dsi",
         "Error: Unable to open output file p.dso (not a file)"},
        {"missing project file", "", "p.dsi",
         "Error: Unable to open project file p.dsi (No such file or directory)"},
        {"a folder", nullptr, "p.dsi", "Error: Unable to open project file p.dsi (not a file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        WriteProjectFile(folder, "Creek Well", 400, 4000);
        // A good run first leaves a p.dso, so the cases that read it can fail only because of what
        // is changed afterwards.
        ASSERT_EQ(RunTelmora(folder.Path(""), "p.dsi").exitCode, 0);
        if (c.pipe == nullptr) {
            fs::remove(folder.Path("p.dsi"));
            fs::create_directory(folder.Path("p.dsi"));
        } else if (*c.pipe != '\0') {
            // mkfifo fails if the name is taken, so the regular file is removed first.
            fs::remove(folder.Path(c.pipe));
            ASSERT_EQ(::mkfifo(folder.Path(c.pipe).c_str(), 0600), 0);
        } else {
            fs::remove(folder.Path("p.dsi"));
        }
        // Opening a pipe for reading normally blocks until a writer appears. timeout sends SIGTERM
        // after 20 s and SIGKILL 1 s later, which also ends a program that ignores the first. It
        // then returns a code other than 1, so a hang fails the check below rather than holding up
        // the suite.
        const Outcome outcome =
            test::RunShell(folder.Path(""), std::string("timeout -k 1 20 '") + RUN_TELMORA_PATH +
                                                "' " + c.arguments);
        EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
        EXPECT_NE(outcome.output.find(c.expected), std::string::npos) << outcome.output;
    }
}

// A unit response function file that cannot be read whole does not stop the
// run, but a "Warning:" line names the file, the reason and the sites left
// without their responses, and the exit code is 3. The app takes no such
// line for a failed run.
TEST(RunTelmora, AUrfFileThatCannotBeReadIsAWarningWithExitCode3) {
    struct Case {
        const char* name;
        const char* urfText;  // nullptr: no file
        int code;
        std::string warning;  // empty: none
    };
    // Only Urf Well is listed: Creek Well has no Urf boundary condition and loses nothing when the
    // file can't be read.
    const std::string affected =
        "; these sites that use unit response functions have none and get no depletion: Urf "
        "Well.";
    // An empty text leaves the .dsu as WriteProject wrote it; nullptr removes it. In the damaged
    // text the fifth line is "2 0.5", the line the warning has to name.
    const Case cases[] = {
        {"whole", "", 0, ""},
        {"missing", nullptr, 3,
         "Warning: unable to read the URF file p.dsu (No such file or directory)" + affected},
        {"damaged", "Creek Well\n0\n0\nUrf Well\n2 0.5\n", 3,
         "Warning: unable to read the URF file p.dsu (damaged at line 5)" + affected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        Project project = test::ModifiedProject(folder.Path("p"), TimeUnits::Months, 2000, 2001);
        project.useAverageDaysPerMonth = true;
        test::AddRecordSite(project, "Creek Well", PumpingType::Irrigation, 30,
                            [](int) { return 300; });
        Site& urf = test::AddRecordSite(project, "Urf Well", PumpingType::Irrigation, 0,
                                        [](int) { return 100; });
        urf.boundaryCondition = BoundaryCondition::Urf;
        urf.monthlyUrf = {0.5, 0.25};
        ASSERT_EQ(WriteProject(project, folder.Path("p.dsi")), "");
        if (c.urfText == nullptr) {
            fs::remove(folder.Path("p.dsu"));
        } else if (*c.urfText != '\0') {
            WriteText(folder.Path("p.dsu"), c.urfText);
        }
        const Outcome outcome = RunTelmora(folder.Path(""), "p.dsi");
        EXPECT_EQ(outcome.exitCode, c.code) << outcome.output;
        // The site without its responses still counts as computed, so the line reads 2 of 2 in the
        // warning cases too.
        EXPECT_NE(outcome.output.find("Model run complete: 2 of 2 sites computed."),
                  std::string::npos)
            << outcome.output;
        // The warning must not contain any of the failure words, or the app would take a finished
        // run for a failed one.
        EXPECT_FALSE(LooksFailed(outcome.output)) << outcome.output;
        if (c.warning.empty()) {
            EXPECT_EQ(outcome.output.find("Warning"), std::string::npos) << outcome.output;
        } else {
            EXPECT_NE(outcome.output.find(c.warning), std::string::npos) << outcome.output;
        }
    }
}

// Names in the folder that are temporary files of a save.
std::vector<std::string> Temporaries(const ScratchFolder& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path(""))) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 can match only at the start of the name, so this tests for a
        // prefix without searching the rest.
        if (name.rfind(".ruvola-save-", 0) == 0) names.push_back(name);
    }
    return names;
}

// A runner stopped while it writes its output (the app's Cancel sends
// SIGTERM) removes its temporary file and leaves the old output as it was;
// one killed outright leaves it, and the next run removes it.
TEST(RunTelmora, AStoppedRunLeavesNoPartialFile) {
    ScratchFolder folder;
    CopyExample("daily_wells", folder);
    WriteText(folder.Path("daily_wells.dso"), "old output\n");
    // The order matters: SIGTERM must leave no temporary file, while SIGKILL leaves one for the
    // run after the loop to remove. The other way round, the second pass would find the leftover
    // at once and stop its child too early.
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child leaves with _exit, which skips the exit handlers and buffered output it
            // inherited from the test process.
            if (::chdir(folder.Path("").c_str()) != 0) ::_exit(127);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            // An ignored signal stays ignored across exec, so the default is restored in case the
            // test process was started with SIGTERM ignored.
            std::signal(SIGTERM, SIG_DFL);
            ::execl(RUN_TELMORA_PATH, RUN_TELMORA_PATH, "--threads", "1", "daily_wells.dsi",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Held still as soon as its temporary file is there, then stopped.
        bool seen = false;
        // Looks up to 20000 times with 500 microseconds between, so it waits at least 10 s before
        // giving up.
        for (int i = 0; i < 20000 && !seen; ++i) {
            seen = !Temporaries(folder).empty();
            if (!seen) ::usleep(500);
        }
        ::kill(child, SIGSTOP);
        // A SIGTERM sent to a stopped process stays pending until SIGCONT, so the run meets it
        // while its temporary file is still there. SIGKILL takes effect even on a stopped process.
        ASSERT_TRUE(seen);
        ::kill(child, signal);
        ::kill(child, SIGCONT);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The process has to end by the signal itself; removing the file and then exiting with an
        // ordinary code would not pass.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
        EXPECT_EQ(Temporaries(folder).size(), signal == SIGKILL ? 1u : 0u);
        EXPECT_EQ(FileText(folder.Path("daily_wells.dso")), "old output\n");
    }
    // A normal run after the killed one has to succeed and also clear away the temporary file that
    // one left.
    const Outcome next = RunTelmora(folder.Path(""), "daily_wells.dsi");
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_TRUE(Temporaries(folder).empty());
}

// "Terror" contains "error", so printing this name would make the app call a good run failed. The
// progress line is expected to give the site's number, counted from 1, instead.
TEST(RunTelmora, SiteNameWithAFailureWordDoesNotFailAGoodRun) {
    ScratchFolder folder;
    WriteProjectFile(folder, "Terror Creek Well", 400, 4000);
    const Outcome outcome = RunTelmora(folder.Path(""), "\"p.dsi\"");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_FALSE(LooksFailed(outcome.output)) << outcome.output;
    EXPECT_NE(outcome.output.find("Processing site 1... done in "), std::string::npos);
    // The output file still names the site.
    Project read = Load(folder.Path("p.dsi"));
    ASSERT_EQ(ReadModelOutput(read, folder.Path("p.dsi")), "");
    // Monthly steps for 2000 and 2001 give 2 * 12 = 24 rows.
    EXPECT_EQ(read.sites[0].depletion.size(), 24u);
}

}  // namespace
}  // namespace ruvola
