/*
 * Runs the import command inside the test process and compares its exit code, its two output
 * streams and the files on disk with what the project functions write when called directly. The
 * expected project texts are computed, not stored: a test reads or merges the same source with
 * scripted answers, saves the result and compares the project file and its unit response file as
 * one string. Tests that touch files work in scratch folders of their own. One test starts the
 * built program through a shell, because the other runs see only what reaches the streams handed
 * to ImportMain.
 */
#include "import_cli/import_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/recording_ui.h"
#include "common/shell_command.h"
#include "engine/model_run_fixtures.h"
#include "project/change_period.h"
#include "project/import/add_to_project.h"
#include "project/import/merge_by_position.h"
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"

namespace ruvola::importer {
namespace {

namespace fs = std::filesystem;
using test::FileText;
using test::ScratchFolder;
using test::WriteText;

// What one call of ImportMain gave back. The stream texts are kept as strings so that a test can
// search them after the streams are gone.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// The words are the arguments after the program's name, so the first entry is already a source or
// an option. Text that some deeper function prints straight to the process's own error stream does
// not show up in `err`.
Outcome Import(const std::vector<std::string>& words) {
    std::ostringstream out, err;
    Outcome outcome;
    outcome.code = ImportMain(words, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

// Puts the example exchange file into the folder under a fixed name, which some tests rely on
// instead of the returned path. copy_file without options throws when the target exists, so call
// this once per folder.
std::string Exchange(const ScratchFolder& folder) {
    const std::string path = folder.Path("valley.txt");
    fs::copy_file(std::string(RUVOLA_EXAMPLES_DIR) + "/valley_exchange.txt", path);
    return path;
}

// Names only, without contents and without looking into subfolders. They are sorted because a
// directory iterator gives its entries in no promised order, and two listings are compared as
// vectors.
std::vector<std::string> FilesIn(const ScratchFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path("")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The project file and unit response file as the core writes them for a
// project that `make` builds.
std::string CoreWritten(const ScratchFolder& folder, const std::function<void(Project&)>& make) {
    // The result goes to the fixed name core.dsi, so a later call in the same folder writes over
    // the earlier one. Tests that list the folder must not call this between two listings.
    Project project;
    make(project);
    const std::string path = folder.Path("core.dsi");
    // An empty string from WriteProject means success; otherwise the text is the error, which a
    // failed comparison prints.
    EXPECT_EQ(WriteProject(project, path), "");
    return FileText(path) + "\f" + FileText(folder.Path("core.dsu"));
}

// Reads a written pair from the name of its first file: the last letter is swapped, so "base.dsi"
// also brings in "base.dsu". The form feed between the two texts must be the same as in
// CoreWritten, or equal projects would compare as different.
std::string Written(const std::string& dsi) {
    return FileText(dsi) + "\f" + FileText(dsi.substr(0, dsi.size() - 1) + "u");
}

// A consumptive-use model file for two wells in 2011 and 2012, monthly.
const char* const kConsumptiveUse =
    "2011\t2012\t2012\tmonthly\n"
    "Valley Well 1\t30\t0\t0\t0\t0\t0\t0\n"
    "2011\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\n"
    "2012\t2\t2\t2\t2\t2\t2\t2\t2\t2\t2\t2\t2\n"
    "New Well\t45\t0\t0\t0\t0\t0\t0\n"
    "2011\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\n"
    "2012\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\n";

// ---- Opening a file as a new project

TEST(QuarnetImport, OpensEveryKindOfFileAsANewProjectAsTheAppDoes) {
    ScratchFolder folder;
    const std::string txt = Exchange(folder);
    const std::string cu = folder.Path("cu.txt");
    WriteText(cu, kConsumptiveUse);
    const std::string sdf = folder.Path("old.sdf");
    WriteText(sdf,
              "title\ntitle\n2011 2012 0 0 2011 2012 1 0 0 0 0 0 0 0 0 0\n0 0\n\n\nignored\n"
              "45 -1 1\nSdf Well\n1 2 3 4 5 6 7 8 9 10 11 12\n1 1 1 1 1 1 1 1 1 1 1 1\n");
    struct Case {
        std::string source;
        std::string summary;  // the line on standard output, after the file name
    };
    const Case cases[] = {
        {txt, ": 5 sites, Irrigation years 2011-2020, monthly\n"},
        {cu, ": 2 sites, Calendar years 2011-2012, monthly\n"},
        {sdf, ": 1 site, Calendar years 2011-2012, monthly\n"},
    };
    // The three sources share one output name, so the second and third passes also show that an
    // existing project file is replaced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string out = folder.Path("out.dsi");
        const Outcome o = Import({c.source, "-o", out});
        EXPECT_EQ(o.code, kImportSuccess) << o.err;
        EXPECT_EQ(o.out, "Wrote " + out + c.summary);
        // What File Open reads, saved.
        test::RecordingUi ui;
        // The recording interface is put in place only after the command has run, so its messages
        // come from the direct read alone.
        ScopedUserInterface scope(ui);
        EXPECT_EQ(Written(out), CoreWritten(folder, [&](Project& p) {
                      EXPECT_EQ(ReadProject(p, c.source, false, false, false), "");
                  }));
        // The command must write to its error stream exactly when the direct read showed the user
        // a message. Only the presence of a message is compared, not its wording. This has to come
        // after the direct read, which fills `ui.messages`.
        EXPECT_EQ(o.err.empty(), ui.messages.empty()) << o.err;
    }
}

// ---- Adding to a project

TEST(QuarnetImport, AddsToAProjectAsAddToProjectAndAddSpecialDo) {
    ScratchFolder folder;
    const std::string base = folder.Path("valley.dsi");
    // The base is made with the command itself; ASSERT stops the test here, since the later steps
    // would have nothing to add to.
    ASSERT_EQ(Import({Exchange(folder), "-o", base}).code, kImportSuccess);
    const std::string before = Written(base);
    const std::string data = folder.Path("season.txt");
    WriteText(data, "Valley Well 2\t2020\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\n");

    // The data-only text asks for its year type; without the option nothing
    // is written.
    Outcome o = Import({data, "--into", base});
    EXPECT_EQ(o.code, kImportUsage);
    EXPECT_NE(o.err.find("Error: " + data + " needs a year type: give --year-type"),
              std::string::npos)
        << o.err;
    EXPECT_EQ(Written(base), before);

    // With it: the same project as Add to Project with that answer, written
    // over the base, or to another file with -o.
    auto added = [&](const std::string& source, UserInterface::Answer expand, auto merge) {
        // Builds the expected text for a merge: reads the base, merges the source with the answers
        // queued in `ui`, and saves. The base is read from disk at each call, so the result
        // depends on when this is called.
        return CoreWritten(folder, [&](Project& p) {
            test::RecordingUi ui;
            ui.choiceAnswers = {static_cast<int>(YearType::Irrigation)};
            ui.yesNoAnswers = {expand};
            ScopedUserInterface scope(ui);
            // ASSERT returns from this inner lambda only, which is why the lambda must return
            // nothing. After a failure CoreWritten still saves what the project holds, and the
            // comparison fails as well.
            ASSERT_EQ(ReadProject(p, base, true, false, false), "");
            // The base's name is kept and put back after the merge, so that the expected file
            // carries it whatever the merge does to the name.
            const std::string name = p.name;
            merge(p, source);
            p.name = name;
        });
    };
    const auto addToProject = [](Project& p, const std::string& s) { AddToProject(p, s); };
    // Must be computed before the command writes over the base. Computed afterwards, it would
    // start from a base that already holds the season.
    const std::string expected = added(data, UserInterface::Answer::No, addToProject);
    o = Import({data, "--into", base, "--year-type", "irrigation", "-o", folder.Path("new.dsi")});
    EXPECT_EQ(o.code, kImportSuccess) << o.err;
    EXPECT_EQ(Written(folder.Path("new.dsi")), expected);
    EXPECT_EQ(Written(base), before);
    // The same import with the option in its "=" form and ahead of the source. Without -o the base
    // itself is the output, so from here on it contains the added season.
    o = Import({"--year-type=irrigation", data, "--into", base});
    EXPECT_EQ(o.code, kImportSuccess) << o.err;
    EXPECT_EQ(Written(base), expected);

    // A project reaching beyond the base's period asks whether to widen it.
    Project later;
    ASSERT_EQ(ReadProject(later, base, true, false, false), "");
    // The base runs from 2011 to 2020, so an end year of 2022 makes this project reach two years
    // beyond it.
    ChangePeriod(later, later.startYear, 2022, -1, ForecastMode::None, nullptr, -1);
    const std::string laterPath = folder.Path("later.dsi");
    ASSERT_EQ(WriteProject(later, laterPath), "");
    const std::string current = Written(base);
    o = Import({laterPath, "--into", base});
    EXPECT_EQ(o.code, kImportUsage);
    EXPECT_NE(o.err.find("--expand-period yes"), std::string::npos) << o.err;
    EXPECT_EQ(Written(base), current);
    // Both answers are written with -o, so the second pass starts from the same base as the first.
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        const std::string out = folder.Path(yes ? "wide.dsi" : "narrow.dsi");
        o = Import({laterPath, "--into", base, "--expand-period", yes ? "yes" : "no", "-o", out});
        EXPECT_EQ(o.code, kImportSuccess) << o.err;
        // The period in the summary line shows which answer was used: "yes" widens the project to
        // 2011-2022, "no" leaves it at 2011-2020.
        EXPECT_NE(o.out.find(yes ? "years 2011-2022" : "years 2011-2020"), std::string::npos)
            << o.out;
    }

    // Add Special: by position, keeping or renaming the sites.
    const std::string renamed = folder.Path("renamed.dsi");
    Project other;
    ASSERT_EQ(ReadProject(other, base, true, false, false), "");
    // The sites keep their order and data and differ from the base in name only. A merge that
    // matched them by name would find no partner for them.
    for (Site& site : other.sites)
        site.name = "Other " + site.name;
    ASSERT_EQ(WriteProject(other, renamed), "");
    for (const char* naming : {"keep", "rename"}) {
        SCOPED_TRACE(naming);
        const std::string out = folder.Path(std::string(naming) + ".dsi");
        o = Import({renamed, "--into", base, "--special", naming, "-o", out});
        EXPECT_EQ(o.code, kImportSuccess) << o.err;
        Project read;
        ASSERT_EQ(ReadProject(read, out, true, false, false), "");
        // Read back from the saved file: "keep" leaves the first site as "Valley Well 1", "rename"
        // takes "Other Valley Well 1" from the added project.
        EXPECT_EQ(read.sites.front().name,
                  std::string(naming) == "keep" ? "Valley Well 1" : "Other Valley Well 1");
        EXPECT_EQ(Written(out),
                  added(renamed, UserInterface::Answer::No, [&](Project& p, const std::string& s) {
                      AddSpecial(p, s,
                                 std::string(naming) == "keep" ? SiteNaming::KeepOriginal
                                                               : SiteNaming::UseUpdated);
                  }));
    }
}

// ---- Failures

TEST(QuarnetImport, FailuresSayErrorOnceWriteNothingAndSetTheExitCode) {
    struct Case {
        const char* name;
        std::vector<std::string> words;  // "@" stands for the scratch folder
        int code;
        std::string error;  // the first line on standard error, after "@"
    };
    // Four cases name the source as the output in different ways: by the same path, with an extra
    // "/./", through a link, and through the unit response file written beside the project.
    // Comparing the path texts would catch only the first. An expected error may be just the start
    // of the line, as in "Error: Unable to ".
    const std::vector<Case> cases = {
        {"missing source",
         {"@/none.txt", "-o", "@/out.dsi"},
         kImportFailure,
         "Error: no file @/none.txt"},
        {"a folder for a source",
         {"@/folder.txt", "-o", "@/out.dsi"},
         kImportFailure,
         "Error: @/folder.txt is not a file"},
        {"data-only text as a new project",
         {"@/season.txt", "-o", "@/out.dsi"},
         kImportFailure,
         "Error: this dataset can only be imported into an existing project."},
        {"an Original-mode project added",
         {"@/original.dsi", "--into", "@/base.dsi"},
         kImportFailure,
         "Error: Can't import Dravlin (original) mode datasaets."},
        {"a broken Ambrel file",
         {"@/broken.sdf", "-o", "@/out.dsi"},
         kImportFailure,
         "Error: Wrong number of values read for first data card."},
        {"a damaged base project",
         {"@/season.txt", "--into", "@/damaged.dsi"},
         kImportFailure,
         "Error: Parse error looking for 'start year=' header in file @/damaged.dsi"},
        {"missing base",
         {"@/season.txt", "--into", "@/none.dsi"},
         kImportFailure,
         "Error: no file @/none.dsi"},
        {"a folder in the way of the output",
         {"@/valley.txt", "-o", "@/taken.dsi"},
         kImportFailure,
         "Error: Unable to "},
        {"a text file of one line",
         {"@/oneline.txt", "-o", "@/out.dsi"},
         kImportFailure,
         "Error: no site found in @/oneline.txt"},
        {"the source as the output",
         {"@/base.dsi", "-o", "@/base.dsi"},
         kImportUsage,
         "Error: the file to write, @/base.dsi, is the source file @/base.dsi; choose another "
         "name"},
        {"the source as the project it is added to",
         {"@/base.dsi", "--into", "@/./base.dsi"},
         kImportUsage,
         "Error: the file to write, @/./base.dsi, is the source file @/base.dsi"},
        {"an output that is a link to the source",
         {"@/valley.txt", "-o", "@/link.dsi"},
         kImportUsage,
         "Error: the file to write, @/link.dsi, is the source file @/valley.txt"},
        {"an output whose unit response file is the source",
         {"@/urf.txt", "-o", "@/base.dsi"},
         kImportUsage,
         "Error: the file to write, @/base.dsu, is the source file @/urf.txt"},
        {"no words", {}, kImportUsage, "Error: no source file named"},
        {"no output", {"@/valley.txt"}, kImportUsage, "Error: name the project file to write"},
        {"unknown option",
         {"--fast", "@/valley.txt"},
         kImportUsage,
         "Error: unknown option --fast"},
        {"Add Special without a project",
         {"@/valley.txt", "-o", "@/o.dsi", "--special", "keep"},
         kImportUsage,
         "Error: --special adds to a project: give --into BASE.dsi"},
        {"bad year type",
         {"@/valley.txt", "-o", "@/o.dsi", "--year-type", "water"},
         kImportUsage,
         "Error: --year-type takes calendar, irrigation or usgs, not \"water\""},
        {"bad answer",
         {"@/valley.txt", "-o", "@/o.dsi", "--expand-period", "maybe"},
         kImportUsage,
         "Error: --expand-period takes yes or no, not \"maybe\""},
        {"option without its value",
         {"@/valley.txt", "-o"},
         kImportUsage,
         "Error: -o needs a value"},
        {"two sources",
         {"@/valley.txt", "@/season.txt", "-o", "@/o.dsi"},
         kImportUsage,
         "Error: more than one source file"},
        {"output not a project file",
         {"@/valley.txt", "-o", "@/o.txt"},
         kImportUsage,
         "Error: a project file must end in .dsi: @/o.txt"},
        {"unknown kind of source",
         {"@/valley.csv", "-o", "@/o.dsi"},
         kImportUsage,
         "Error: SOURCE must be a text exchange or consumptive-use model file (.txt)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that nothing one case leaves behind can change the next.
        ScratchFolder folder;
        // The folder's path without a closing slash, so that "@/base.dsi" becomes a path with a
        // single separator.
        const std::string dir = fs::path(folder.Path("x")).parent_path().string();
        // Replaces each "@" by the folder. The search goes on behind the inserted text, so an "@"
        // in the folder's own path is not replaced again, which would never end.
        auto place = [&](std::string text) {
            for (std::size_t p = text.find('@'); p != std::string::npos;
                 p = text.find('@', p + dir.size()))
                text.replace(p, 1, dir);
            return text;
        };
        Exchange(folder);
        // Besides base.dsi this writes base.dsu, the file that the link urf.txt leads to.
        ASSERT_EQ(Import({folder.Path("valley.txt"), "-o", folder.Path("base.dsi")}).code, 0);
        WriteText(folder.Path("season.txt"), "Valley Well 2\t2020\t1\t2\t3\n");
        WriteText(folder.Path("broken.sdf"), "t\nt\n1 2 3\n");
        // The second line says "start yr=" where the reader looks for "start year=", which gives
        // the parse error the case expects.
        WriteText(folder.Path("damaged.dsi"), "version=2.9\nstart yr=1\n");
        WriteText(folder.Path("valley.csv"), "x\n");
        Project original;
        original.AddSite("Schedule", "");
        ASSERT_EQ(WriteProject(original, folder.Path("original.dsi")), "");
        // Both folders have the ending of an accepted file, so the names pass the check of the
        // ending and the failure comes from what is on disk.
        fs::create_directory(folder.Path("folder.txt"));
        fs::create_directory(folder.Path("taken.dsi"));
        // An export that lost its line breaks: all one line.
        std::string oneLine = FileText(folder.Path("valley.txt"));
        oneLine.erase(std::remove(oneLine.begin(), oneLine.end(), '\n'), oneLine.end());
        WriteText(folder.Path("oneline.txt"), oneLine);
        fs::create_symlink(folder.Path("valley.txt"), folder.Path("link.dsi"));
        fs::create_symlink(folder.Path("base.dsu"), folder.Path("urf.txt"));
        // Taken after the whole setup and just before the run, so that a difference can only come
        // from the command.
        const std::vector<std::string> before = FilesIn(folder);
        const std::string base = Written(folder.Path("base.dsi"));

        std::vector<std::string> words;
        for (const std::string& w : c.words)
            words.push_back(place(w));
        const Outcome o = Import(words);
        EXPECT_EQ(o.code, c.code);
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // error text begins with the expected words.
        EXPECT_EQ(o.err.rfind(place(c.error), 0), 0u) << o.err;
        // The failure is said once.
        const std::string said = place(c.error).substr(7);
        // The text without its leading "Error: " (7 characters) must be found at the same place
        // from both ends. A repeat of the message is thus noticed even when it lacks the prefix.
        EXPECT_EQ(o.err.find(said), o.err.rfind(said)) << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out;
        // The listing catches files added or removed; the comparison after it catches a base that
        // was rewritten under the same names.
        EXPECT_EQ(FilesIn(folder), before);
        EXPECT_EQ(Written(folder.Path("base.dsi")), base);
    }
}

// The program says a failure of the writer once: the project writer's copy
// on the standard error stream is not printed beside the "Error:" line.
TEST(QuarnetImport, TheProgramSaysAWriteFailureOnce) {
    ScratchFolder folder;
    Exchange(folder);
    fs::create_directory(folder.Path("taken.dsi"));
    // The program runs inside the scratch folder with relative names, so its message can be
    // compared whole without the folder's path. The single quotes keep a program path with spaces
    // in one piece.
    const test::ShellOutcome outcome = test::RunShell(
        folder.Path(""), std::string("'") + QUARNET_IMPORT_PATH + "' valley.txt -o taken.dsi");
    EXPECT_EQ(outcome.exitCode, kImportFailure);
    EXPECT_EQ(outcome.output,
              "Error: Unable to open output save file taken.dsi (Is a directory)\n");
}

// Help needs neither a source nor an output, counts as success and goes to standard output. The
// list of options is kept by hand, so a new option is not checked until it is added here.
TEST(QuarnetImport, HelpNamesEveryOption) {
    const Outcome o = Import({"--help"});
    EXPECT_EQ(o.code, kImportSuccess);
    EXPECT_EQ(o.out, UsageText());
    for (const char* option : {"-o, --output", "--into", "--special keep|rename",
                               "--year-type calendar|irrigation|usgs", "--expand-period yes|no"}) {
        EXPECT_NE(o.out.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace ruvola::importer
