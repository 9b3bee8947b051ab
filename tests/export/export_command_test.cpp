/*
 * Runs the export command in-process and checks its exit code, table and error text. For most
 * options the expected table is not stored: PageExport drives the output writer directly on the
 * same project file, and the command must give the same bytes. Example copies a project into a
 * scratch folder and can run the model there, which has to happen before an export that reads
 * results. The fixture does so for a daily and a monthly project before each of its tests. The
 * last test works without the fixture and starts the built programs from a shell.
 */
#include "export/export_command.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/user_interface.h"
#include "engine/model_run_fixtures.h"
#include "engine/run_model.h"
#include "output/output_layout.h"
#include "project/project_file_reader.h"

namespace ruvola::exporter {
namespace {

namespace fs = std::filesystem;
using test::FileText;
using test::ScratchFolder;

// The result of one export, whether called in-process or through the shell. The code stays -1
// until a real exit code is known, so a command that never started cannot pass for a success.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// The words are the arguments without a program name. Both streams are caught in strings, so a
// test can check that a table went to one and errors to the other.
Outcome Export(const std::vector<std::string>& words) {
    std::ostringstream out, err;
    Outcome outcome;
    outcome.code = ExportMain(words, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

// Copies an example project into the folder and, unless `run` is false,
// runs the model on it as run_telmora does. Returns the project file path.
std::string Example(const ScratchFolder& folder, const std::string& name, bool run = true) {
    // Only the project and its unit response file are copied. The model output (.dso) does not
    // exist until the model has run, which is what the tests with `run` false rely on.
    for (const char* extension : {".dsi", ".dsu"}) {
        fs::copy_file(std::string(RUVOLA_EXAMPLES_DIR) + "/" + name + extension,
                      folder.Path(name + extension));
    }
    const std::string path = folder.Path(name + ".dsi");
    if (run) {
        Project project;
        // EXPECT is used because ASSERT returns without a value and so does not compile in a
        // function that returns a string. After a failure the path is still returned and the test
        // goes on.
        EXPECT_EQ(ReadProject(project, path, true, false, false), "");
        // The progress text goes to a local stream and is dropped, which keeps it out of the
        // test's own output.
        std::ostringstream progress;
        RunModelOptions options;
        options.progress = &progress;
        EXPECT_EQ(RunModel(project, options), "");
    }
    return path;
}

// What the output page's writer makes of the project file's results.
std::string PageExport(const std::string& path, OutputLayout layout, OutputOptions options,
                       std::vector<int> years, std::vector<int> items) {
    // The third argument is false here, where results are to be read, and true in Example, where
    // the model is about to run.
    Project project;
    EXPECT_EQ(ReadProject(project, path, false, false, false), "");
    // Set from the layout whatever the caller passed, so the option sets built in the tests need
    // not mention it.
    options.markMissing = LayoutMarksMissing(layout);
    std::ostringstream out;
    auto doc = MakeOutputDoc(layout);
    // The stream, the options and the years are in place before anything is written, and the
    // column headers are written ahead of the items. Years and items are positions counted from 0,
    // not the numbers a user types.
    doc->AttachStream(out);
    doc->Configure(project, options);
    doc->SelectYears(std::move(years));
    doc->WriteColumnHeaders();
    doc->Write(items);
    return out.str();
}

// Both ends are included: Range(0, 8) gives nine values, one for each item of the daily project.
// If last is below first the result is empty.
std::vector<int> Range(int first, int last) {
    std::vector<int> values;
    for (int v = first; v <= last; ++v)
        values.push_back(v);
    return values;
}

class ExportCommand : public testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so a test may damage, replace or link
    // the files in its folder without touching another test's copies.
    void SetUp() override {
        daily_ = Example(folder_, "daily_wells");
        monthly_ = Example(folder_, "irrigation_monthly");
    }
    ScratchFolder folder_;
    std::string daily_;    // 2011-2020, 4 sites, one output column: 9 items
    std::string monthly_;  // irrigation years 2006-2025, 6 sites, two columns: 12 items
};

// With no options the command must select all items and years: 9 items over 10 years for the daily
// project, 12 items over 20 years for the monthly one.
TEST_F(ExportCommand, DefaultsAreThoseOfTheOutputPageWithEverythingSelected) {
    OutputOptions daily;
    daily.daily = true;  // a daily project opens daily
    Outcome outcome = Export({daily_});
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out,
              PageExport(daily_, OutputLayout::Standard, daily, Range(0, 9), Range(0, 8)));
    outcome = Export({monthly_});
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              PageExport(monthly_, OutputLayout::Standard, {}, Range(0, 19), Range(0, 11)));
    // The expected table comes from the same writer, so a changed line ending would alter both
    // sides alike. This check pins CRLF on its own.
    EXPECT_NE(outcome.out.find("\r\n"), std::string::npos);
}

// Each case pairs command words with the options, years and items that they should turn into. An
// option that is parsed but not passed on makes the two tables differ.
TEST_F(ExportCommand, OptionsReachTheWriter) {
    struct Case {
        std::vector<std::string> words;
        OutputLayout layout;
        OutputOptions options;
        std::vector<int> years;
        std::vector<int> items;
    };
    // The daily flag is set by hand because the command turns it on by itself for a daily project,
    // while a default OutputOptions is compared as monthly.
    OutputOptions totalsUnrounded;
    totalsUnrounded.daily = true;
    totalsUnrounded.showTotals = true;
    totalsUnrounded.decimalPlaces = -1;
    OutputOptions monthMajor;
    monthMajor.daily = true;
    monthMajor.depletionsPositive = true;
    monthMajor.trimId = true;
    monthMajor.compact = true;
    monthMajor.showDepletionAccretion = false;
    // No daily flag here: the case gives --monthly, which must override the daily default of the
    // project.
    OutputOptions singleRow;
    singleRow.showHeaders = true;
    singleRow.showDiversionRecharge = false;
    singleRow.decimalPlaces = 0;
    // Typed numbers count from 1 and years are calendar years. With a run that starts in 2011,
    // "2012-2013" becomes positions {1, 2}. Items "1,3-4" become {0, 2, 3}, and the named item
    // adds 5 to them. "2020,2011" must come out in run order as {0, 9}. The cases also mix "--name
    // value" with "--name=value", and the -1 after --decimals must be taken as a value although it
    // starts with a dash.
    const Case cases[] = {
        {{"--layout", "single-column", "--totals", "--decimals", "-1", "--item",
          "Net Impact on Stream", "--years", "2012-2013"},
         OutputLayout::SingleColumn,
         totalsUnrounded,
         {1, 2},
         {8}},
        {{"--layout=month-major", "--depletions-positive", "--trim-id", "--compact", "--items",
          "1,3-4", "--item", "Total of Selection", "--no-depletion-accretion", "--years",
          "2020,2011"},
         OutputLayout::MonthMajor,
         monthMajor,
         {0, 9},
         {0, 2, 3, 5}},
        {{"--monthly", "--headers", "--layout", "single-row", "--no-diversion-recharge",
          "--decimals=0"},
         OutputLayout::SingleRow,
         singleRow,
         Range(0, 9),
         Range(0, 8)},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = c.words;
        // The project file goes last, after all options, so an option that wrongly swallowed the
        // next word would take the path and fail the case.
        words.push_back(daily_);
        const Outcome outcome = Export(words);
        EXPECT_EQ(outcome.code, 0) << words.front() << ": " << outcome.err;
        EXPECT_EQ(outcome.out, PageExport(daily_, c.layout, c.options, c.years, c.items))
            << words.front();
    }
}

TEST_F(ExportCommand, ListNumbersTheItemsAndNamesTheYears) {
    const Outcome outcome = Export({"--list", monthly_});
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    const std::string& text = outcome.out;
    // Item numbers are right-aligned in four columns, so 1 has three spaces before it and 12 has
    // two. Numbering starts at 1, and the last of the 12 items carries the number 12.
    EXPECT_NE(text.find("   1  "), std::string::npos) << text;
    EXPECT_NE(text.find("  12  Net Impact on Stream\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Total of Augmentation Plan\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Years (--years): 2006-2025 (Irrigation years)\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("monthly (--daily is not possible)"), std::string::npos) << text;
}

// A refusal must give the right exit code, name its cause and leave standard output empty, so that
// a redirected table is never half written.
TEST_F(ExportCommand, RefusesWhatItCannotDoWithAClearError) {
    // This project has not been run either, yet the expected message is about its mode, so the
    // mode has to be checked before the missing output is reported.
    const std::string unrun = Example(folder_, "single_well_schedule", false);
    // A second folder is needed because daily_wells already stands in the fixture's folder, where
    // copy_file would fail on the existing file and where the model output is present.
    ScratchFolder other;
    const std::string noOutput = Example(other, "daily_wells", false);
    struct Case {
        std::vector<std::string> words;
        int code;
        std::string error;
    };
    // The large values sit at the limits of a 32-bit int, where a loop that counts up to and
    // including the last value could not end. In "-2147483648-2012" the first dash is a sign and
    // the second one marks the range. Where only -o r.nc is given, the format follows from the
    // extension, and the refusal must name netcdf all the same.
    const Case cases[] = {
        {{}, 2, "Error: no project file given\n"},
        {{"--bogus", daily_}, 2, "Error: unknown option --bogus\n"},
        {{"--layout", "wide", daily_}, 2, "Error: unknown layout \"wide\"\n"},
        {{"--compact", "--layout", "database", daily_},
         2,
         "Error: --compact cannot be used with the database layouts\n"},
        {{"--decimals", "two", daily_}, 2, "Error: --decimals needs a whole number"},
        {{"--output"}, 2, "Error: --output needs a value\n"},
        {{daily_, monthly_}, 2, "Error: more than one project file"},
        {{folder_.Path("missing.dsi")}, 1, "Error: no project file "},
        {{folder_.Path("notes.txt")}, 1, "Error: the project file must end in .dsi"},
        {{"--items", "10", daily_},
         2,
         "Error: there is no item 10; the list has 9 items (see --list)\n"},
        // Checked before a range is counted out: none of these ends.
        {{"--items", "2147483647", daily_},
         2,
         "Error: there is no item 2147483647; the list has 9 items (see --list)\n"},
        {{"--items", "5,2147483647", daily_},
         2,
         "Error: there is no item 2147483647; the list has 9 items (see --list)\n"},
        {{"--items", "3-2147483647", daily_},
         2,
         "Error: there is no item 2147483647; the list has 9 items (see --list)\n"},
        {{"--years", "2147483647", daily_},
         2,
         "Error: year 2147483647 is outside the run window 2011-2020\n"},
        {{"--years", "2147483640-2147483647", daily_},
         2,
         "Error: year 2147483640 is outside the run window 2011-2020\n"},
        {{"--years", "-2147483648-2012", daily_},
         2,
         "Error: year -2147483648 is outside the run window 2011-2020\n"},
        {{"--items", "1-", daily_}, 1, "Error: --items needs numbers such as 1,3,5-7"},
        {{"--item", "Nope", daily_}, 1, "Error: there is no item named \"Nope\" (see --list)\n"},
        {{"--years", "2010", daily_}, 2, "Error: year 2010 is outside the run window 2011-2020\n"},
        {{"--daily", monthly_}, 1, "is a monthly project: it has no daily values\n"},
        {{noOutput}, 1, "); run the model first: run_telmora " + noOutput + "\n"},
        {{unrun}, 1, "is an Original-mode project"},
        {{"--format", "csv", daily_}, 2, "Error: unknown format \"csv\"\n"},
        {{"--format", "netcdf", daily_},
         2,
         "Error: --format netcdf writes a file: name it with -o FILE\n"},
        {{"--format", "netcdf", "--decimals", "3", "-o", "r.nc", daily_},
         2,
         "Error: --decimals does not apply to --format netcdf"},
        {{"--totals", "-o", "r.nc", daily_},
         2,
         "Error: --totals does not apply to --format netcdf"},
        {{"--format", "netcdf", "-o", "r.nc", noOutput},
         1,
         "); run the model first: run_telmora " + noOutput + "\n"},
        {{"--format", "xlsx", "--lf", "-o", "t.xlsx", daily_},
         2,
         "Error: --lf applies to the text format only\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Export(c.words);
        // The first case has no words, and front() on an empty vector is undefined, so it gets a
        // label of its own.
        const std::string what = c.words.empty() ? "(none)" : c.words.front();
        EXPECT_EQ(outcome.code, c.code) << what;
        // A search rather than an equality, since several entries hold only a part of the message,
        // such as its end after a path.
        EXPECT_NE(outcome.err.find(c.error), std::string::npos) << what << ": " << outcome.err;
        EXPECT_EQ(outcome.out, "") << what;
        // Refusals with code 2 must also point the user to --help. For code 1 nothing is demanded
        // about it.
        if (c.code == 2) {
            EXPECT_NE(outcome.err.find("--help"), std::string::npos) << what;
        }
    }
    // Asked for by name, the usage text is a result: it goes to standard output with code 0 and
    // needs no project file.
    const Outcome help = Export({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out, UsageText());
}

TEST_F(ExportCommand, WritesTheSameTableToAFileOrSaysWhyItCannot) {
    const std::string table = folder_.Path("net.txt");
    // Shared by the file export, the standard output export and the failing export, so the tables
    // differ only in where they go.
    const std::vector<std::string> choice = {"--item", "Net Impact on Stream", "--monthly"};
    std::vector<std::string> words = choice;
    words.insert(words.end(), {"-o", table, daily_});
    Outcome outcome = Export(words);
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    std::vector<std::string> toStdout = choice;
    toStdout.push_back(daily_);
    const std::string expected = Export(toStdout).out;
    EXPECT_EQ(FileText(table), expected);
    // Pins the real start of the table, because two empty texts would also be equal. The title
    // takes 27 characters, CRLF two more, and "De" starts the next title, 31 in all.
    EXPECT_EQ(expected.substr(0, 31), "Diversions/Recharge (ac-ft)\r\nDe");

    toStdout.insert(toStdout.begin(), "--lf");
    const std::string lf = Export(toStdout).out;
    EXPECT_EQ(lf.find('\r'), std::string::npos);
    // Each line loses one carriage return, so the difference in size equals the number of lines.
    EXPECT_EQ(lf.size() + 13, expected.size());  // 2 titles, a label, 10 years

    words = choice;
    // The parent folders do not exist. The words themselves are valid, so this is a failure with
    // code 1 and not a usage error with code 2.
    words.insert(words.end(), {"-o", folder_.Path("no/such/folder/net.txt"), daily_});
    outcome = Export(words);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.err.find("Error: Unable to write the export file "), std::string::npos)
        << outcome.err;
}

// --format chooses the format; without it, the -o file's extension does.
TEST_F(ExportCommand, TheFormatIsNamedOrTakenFromTheFileName) {
    // Each format is recognised by its first bytes: HDF5 files, on which netCDF-4 is built, start
    // with \x89HDF, and xlsx files are zip archives starting with PK. The upper-case extension
    // must match too, and in the last two cases the named format must win over the extension.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--format", "netcdf", "-o", folder_.Path("a.results")}, "\x89HDF"},
        {{"-o", folder_.Path("b.nc")}, "\x89HDF"},
        {{"-o", folder_.Path("c.XLSX")}, "PK"},
        {{"--format", "xlsx", "-o", folder_.Path("d.txt")}, "PK"},
        {{"--format", "text", "-o", folder_.Path("e.nc")}, "Diversions"},
    };
    for (const auto& [given, start] : cases) {
        std::vector<std::string> words = given;
        words.push_back(daily_);
        const Outcome outcome = Export(words);
        EXPECT_EQ(outcome.code, 0) << given.back() << ": " << outcome.err;
        // The project path was pushed last, so the word before it is the output file.
        EXPECT_EQ(FileText(words[words.size() - 2]).substr(0, start.size()), start) << given.back();
    }
}

// An output file that is one of the files the export reads (the project
// file, its unit response file, its model output, by whatever name or link)
// is refused before anything is read or written.
TEST_F(ExportCommand, RefusesToWriteOverTheFilesItReads) {
    // The two links need different checks. A symbolic link can be resolved to the project file's
    // path, but a hard link has no path leading back to the original and can only be matched by
    // file identity.
    fs::create_symlink(folder_.Path("daily_wells.dsi"), folder_.Path("link.txt"));
    fs::create_hard_link(folder_.Path("daily_wells.dso"), folder_.Path("hard.txt"));
    // `output` is the name as typed, which the message must repeat, and `what` names the file it
    // stands for under the project's own path, not the link's.
    const struct {
        std::string output;
        std::string what;
    } cases[] = {
        {daily_, "is the project file " + daily_},
        {folder_.Path("daily_wells.dsu"),
         "is the project's unit response function file " + folder_.Path("daily_wells.dsu")},
        {folder_.Path("daily_wells.dso"),
         "is the project's model output file " + folder_.Path("daily_wells.dso")},
        {folder_.Path("link.txt"), "is the project file " + daily_},
        {folder_.Path("hard.txt"),
         "is the project's model output file " + folder_.Path("daily_wells.dso")},
        {folder_.Path("./daily_wells.dsi"), "is the project file " + daily_},
    };
    // The contents are taken before the first attempt, and each case compares with them, so damage
    // done by one refusal shows up at once.
    std::vector<std::string> before;
    for (const char* file : {"daily_wells.dsi", "daily_wells.dsu", "daily_wells.dso"})
        before.push_back(FileText(folder_.Path(file)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const Outcome outcome = Export({"-o", c.output, daily_});
        EXPECT_EQ(outcome.code, 2);
        EXPECT_NE(outcome.err.find("Error: the output file " + c.output + " " + c.what +
                                   "; choose another name\n"),
                  std::string::npos)
            << outcome.err;
        std::vector<std::string> after;
        for (const char* file : {"daily_wells.dsi", "daily_wells.dsu", "daily_wells.dso"})
            after.push_back(FileText(folder_.Path(file)));
        // Compared as a plain bool, so a failure does not print the whole text of three files.
        EXPECT_TRUE(after == before);
    }
}

// A model output file that is not the run's whole output (damaged inside,
// cut short) or not a file at all is refused with the reader's message,
// said once, as an "Error:" line.
TEST_F(ExportCommand, RefusesOutputThatIsDamagedOrNoFileSayingSoOnce) {
    const std::string dso = folder_.Path("daily_wells.dso");
    const std::string whole = FileText(dso);
    // Finds the first row numbered 5 after the "Stream Depletion" heading. The search begins at
    // the newline before the row, and adding 1 moves `row` on to the digit itself.
    const std::size_t row = whole.find("\n5\t", whole.find("Stream Depletion")) + 1;
    const std::string line =
        std::to_string(1 + std::count(whole.begin(), whole.begin() + row, '\n'));
    struct Case {
        std::function<void()> damage;
        std::string error;
    };
    // Each text case starts from `whole`, so the damage does not add up. The FIFO comes last,
    // since a plain open of it for writing would wait for a reader.
    const Case cases[] = {
        {[&] {
             // Only this row's text is replaced. The rest is kept from the row's own newline
             // onwards, so the line count and the expected line number stay right.
             test::WriteText(
                 dso, whole.substr(0, row) + "5\tnan\t0\t0" + whole.substr(whole.find('\n', row)));
         },
         "The model output file " + dso + " is damaged at line " + line + "; run the model again."},
        {[&] { test::WriteText(dso, whole.substr(0, whole.size() / 3)); },
         "The model output file " + dso + " is incomplete; run the model again."},
        {[&] {
             // mkfifo fails on a name that exists, so the file goes first. The export must notice
             // the FIFO before opening it for a plain read, which would wait for a writer. A
             // failed ASSERT leaves only this lambda.
             fs::remove(dso);
             ASSERT_EQ(::mkfifo(dso.c_str(), 0600), 0);
         },
         "Unable to open output file " + dso + " (not a file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        c.damage();
        const Outcome outcome = Export({"--items", "9", daily_});
        EXPECT_EQ(outcome.code, 1);
        // The whole error text is compared, so a message given twice, or with a warning beside it,
        // fails.
        EXPECT_EQ(outcome.err, "Error: " + c.error + "\n");
        EXPECT_EQ(outcome.out, "");
    }
}

TEST_F(ExportCommand, WarnsWhenTheProjectChangedAfterTheRun) {
    // The time is set from the output file's own time, ten seconds later, so the result does not
    // depend on how fast the test runs or how finely the file system keeps times.
    fs::last_write_time(
        daily_, fs::last_write_time(folder_.Path("daily_wells.dso")) + std::chrono::seconds(10));
    const Outcome outcome = Export({"--items", "9", daily_});
    // A stale result is a warning, not a refusal: the code stays 0 and the table is still written.
    EXPECT_EQ(outcome.code, 0);
    EXPECT_NE(outcome.err.find("Warning: " + daily_ + " changed after its model output"),
              std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.out, "");
}

// What a user does: run the model, then export, from the shell.
TEST(ExportProgram, ExportsAnExampleAfterRunTelmora) {
    ScratchFolder folder;
    const std::string path = Example(folder, "irrigation_monthly", false);
    // Runs a command in the scratch folder. popen catches standard output only, so commands whose
    // error text matters add 2>&1.
    auto shell = [&](const std::string& command) {
        Outcome outcome;
        FILE* pipe = ::popen(("cd '" + folder.Path("") + "' && " + command).c_str(), "r");
        if (!pipe) return outcome;
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            outcome.out.append(buffer, n);
        // pclose gives a wait status, not an exit code. The code is taken from it only after a
        // normal exit, and a program ended by a signal is reported as -1.
        const int status = ::pclose(pipe);
        outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return outcome;
    };
    // An ASSERT, because the export below has nothing to read unless this run has left its output.
    ASSERT_EQ(shell(std::string(RUN_TELMORA_PATH) + " irrigation_monthly.dsi").code, 0);
    const Outcome outcome =
        shell(std::string(QUARNET_EXPORT_PATH) +
              " --layout single-column --item 'Net Impact on Stream' --years 2006"
              " irrigation_monthly.dsi 2>&1");
    EXPECT_EQ(outcome.code, 0) << outcome.out;
    // Irrigation year 2006 starts in November, so its first row is 11/2006.
    const std::string start =
        "Date\tValue\r\nDiversions/Recharge (ac-ft)\r\nDepletions/Accretions (ac-ft)\r\n"
        "Net Impact on Stream (ac-ft)\r\n11/2006\t";
    EXPECT_EQ(outcome.out.substr(0, start.size()), start) << outcome.out;
    // Four heading lines, then one row for each of the twelve months. Error text is merged into
    // the output, so a stray warning would also upset the count.
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 4 + 12);
    EXPECT_EQ(shell(std::string(QUARNET_EXPORT_PATH) + " --help").code, 0);
    EXPECT_EQ(shell(std::string(QUARNET_EXPORT_PATH) + " 2>/dev/null").code, 2);

    // A project whose name begins with "-" follows "--", as for the runner
    // and the import.
    for (const char* extension : {".dsi", ".dsu", ".dso"}) {
        // All three files are renamed together, since the unit responses and the model output are
        // found by the project file's base name.
        fs::rename(folder.Path(std::string("irrigation_monthly") + extension),
                   folder.Path(std::string("-x") + extension));
    }
    const Outcome dashed = shell(std::string(QUARNET_EXPORT_PATH) + " --items 1 -- -x.dsi 2>&1");
    EXPECT_EQ(dashed.code, 0) << dashed.out;
    EXPECT_NE(dashed.out.find("Diversions/Recharge (ac-ft)"), std::string::npos) << dashed.out;
    // Without the "--" the same name is read as an option and refused as a usage error.
    EXPECT_EQ(shell(std::string(QUARNET_EXPORT_PATH) + " -x.dsi 2>/dev/null").code, 2);
}

}  // namespace
}  // namespace ruvola::exporter
