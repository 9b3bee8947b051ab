// WriteExport in every format: what a failed, full or stopped write leaves
// (nothing but the old file), the format table, the workbook's further
// sheets, and the texts the formats clean. What the files hold is compared
// with the text export by the Python readers beside this file.

#include "formats/write_export.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/recording_ui.h"
#include "common/shell_command.h"
#include "common/stop_signals.h"
#include "engine/model_run_fixtures.h"
#include "engine/run_model.h"
#include "formats/netcdf_format.h"
#include "formats/run_facts.h"
#include "formats/workbook_format.h"
#include "output/output_items.h"
#include "project/project_file_reader.h"
#include "support/file_size_limit.h"

namespace ruvola {
namespace {

namespace fs = std::filesystem;
using test::FileSizeLimit;
using test::FileText;
using test::ScratchFolder;

// The example project run in `folder`, read back as the export reads it.
Project RunExample(const ScratchFolder& folder, const std::string& name) {
    for (const char* extension : {".dsi", ".dsu"}) {
        fs::copy_file(std::string(RUVOLA_EXAMPLES_DIR) + "/" + name + extension,
                      folder.Path(name + extension));
    }
    const std::string path = folder.Path(name + ".dsi");
    // One Project is used for the run and another is read afterwards, so the tests work on results
    // that came back from the files and not on what the run left in memory.
    Project project;
    EXPECT_EQ(ReadProject(project, path, true, false, false), "");
    std::ostringstream progress;
    RunModelOptions run;
    run.progress = &progress;
    EXPECT_EQ(RunModel(project, run), "");
    Project results;
    EXPECT_EQ(ReadProject(results, path, false, false, false), "");
    return results;
}

// Selects by position: 0 up to one less than the number of item names and of year labels, so it
// fits whichever example was run.
ExportSelection Everything(const Project& project) {
    ExportSelection selection;
    for (int p = 0; p < static_cast<int>(OutputItemNames(project).size()); ++p)
        selection.items.push_back(p);
    for (int y = 0; y < static_cast<int>(OutputYearLabels(project).size()); ++y)
        selection.years.push_back(y);
    return selection;
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted to be comparable with a
    // written list.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the monthly example once for each test and keeps its files apart from the exports. With
// `out_` holding exports alone, its listing shows at once whether a temporary file was left
// behind.
class WriteExportTest : public testing::Test {
  protected:
    void SetUp() override {
        project_ = RunExample(folder_, "irrigation_monthly");
        out_ = folder_.Path("out");
        fs::create_directories(out_);
    }
    ScratchFolder folder_;
    Project project_;
    std::string out_;  // a folder for the exports alone
};

TEST_F(WriteExportTest, FailuresLeaveTheOldFileAndNoOther) {
    // Goes through the format table itself, so a format added there is held to the same promises.
    for (const ExportFormat* format : ExportFormats()) {
        SCOPED_TRACE(std::string(format->Name()));
        const std::string path = out_ + "/results." + std::string(format->Extension());
        // A target in a folder that does not exist.
        const std::string nowhere = out_ + "/missing/results.x";
        EXPECT_EQ(WriteExport(nowhere, project_, Everything(project_), {}, *format),
                  "Unable to write the export file " + nowhere + " (No such file or directory).");

        // A full disk: the old file stays whole.
        {
            // The stream is a temporary that closes at the end of the statement, so the old text
            // is on disk before the limit applies.
            std::ofstream(path) << "an older export";
            // Stands in for a full disk by capping file size at 4096 bytes. It lives in this inner
            // block, so that the successful write further down is not held back.
            FileSizeLimit limit(4096);
            const std::string problem =
                WriteExport(path, project_, Everything(project_), {}, *format);
            // rfind from position 0 tests for a prefix. The reason in the brackets is left open.
            EXPECT_EQ(problem.rfind("Unable to write the export file " + path + " (", 0), 0u)
                << problem;
        }
        EXPECT_EQ(FileText(path), "an older export");
        EXPECT_EQ(Names(out_), std::vector<std::string>{fs::path(path).filename().string()});

        // A write that succeeds replaces it.
        EXPECT_EQ(WriteExport(path, project_, Everything(project_), {}, *format), "");
        // Proves that the finished file is larger than the limit used above, so the earlier write
        // really had to fail on it.
        EXPECT_GT(fs::file_size(path), 4096u);
        EXPECT_EQ(Names(out_), std::vector<std::string>{fs::path(path).filename().string()});
        // Cleared away so that the next format again finds an empty folder and can expect exactly
        // one name.
        fs::remove(path);
    }
}

// A format that stops its process (as Cancel or Ctrl+C would) once the real
// format has written the whole temporary file by name, before it replaces
// the target.
class StoppedFormat : public ExportFormat {
  public:
    // Keeps a reference to the real format, which must outlive this object, and passes the
    // descriptive calls on to it, so that WriteExport treats it like the real one.
    explicit StoppedFormat(const ExportFormat& real) : real_(real) {}
    std::string_view Name() const override { return real_.Name(); }
    std::string_view Title() const override { return real_.Title(); }
    std::string_view Extension() const override { return real_.Extension(); }
    bool HasLayouts() const override { return real_.HasLayouts(); }
    std::string Write(AtomicFile& file, Project& project, const ExportSelection& selection,
                      const ExportOptions& options) const override {
        const std::string problem = real_.Write(file, project, selection, options);
        // Raised only after a write without a problem, when the temporary file is complete but
        // WriteExport has not yet put it in place. A failed write returns its problem as usual.
        if (problem.empty()) ::raise(SIGTERM);
        return problem;
    }

  private:
    const ExportFormat& real_;
};

TEST_F(WriteExportTest, AStoppedWriteLeavesTheOldFileAndNoPartialOne) {
    for (const ExportFormat* format : {&NetCdfExportFormat(), &WorkbookExportFormat()}) {
        SCOPED_TRACE(std::string(format->Name()));
        const std::string path = out_ + "/results." + std::string(format->Extension());
        std::ofstream(path) << "an older export";
        // The signal has to end a whole process, so the write runs in a child, which gets its own
        // copy of the loaded project, and the test itself lives on to inspect the folder.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A child inherits the parent's signal settings, so SIGTERM is first put back to its
            // default before the handlers under test are installed.
            std::signal(SIGTERM, SIG_DFL);
            InstallStopSignalHandlers();
            const StoppedFormat stopped(*format);
            // If the signal did not end the child here, _exit would give a normal status and the
            // check in the parent would fail. _exit also keeps the child from running the rest of
            // the tests.
            WriteExport(path, project_, Everything(project_), {}, stopped);
            ::_exit(0);  // not reached: the signal ends the process
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must die of SIGTERM itself. A handler that cleaned up and then exited with a
        // code would not pass.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
        EXPECT_EQ(FileText(path), "an older export");
        EXPECT_EQ(Names(out_), std::vector<std::string>{fs::path(path).filename().string()});
        fs::remove(path);
    }
}

TEST_F(WriteExportTest, NetCdfNeedsASelection) {
    const std::string path = out_ + "/results.nc";
    ExportSelection none = Everything(project_);
    // The items stay selected; no years alone is enough to make the selection empty.
    none.years.clear();
    EXPECT_EQ(WriteExport(path, project_, none, {}, NetCdfExportFormat()),
              "Unable to write the export file " + path + " (nothing is selected).");
    EXPECT_TRUE(Names(out_).empty());
}

// The sheets of a workbook as lines of tab-separated cells, one block per
// sheet headed by "== NAME", read by openpyxl.
std::string ReadWorkbook(const std::string& path) {
    // Prints the title of each sheet but rows only for Table and its continuations. Empty cells
    // become empty text, and tabs at the end of a row are stripped, so short rows compare cleanly.
    const std::string script =
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
        "for ws in wb.worksheets:\n"
        "    print('== ' + ws.title)\n"
        "    if ws.title != 'Table' and not ws.title.startswith('Table '): continue\n"
        "    for row in ws.iter_rows(values_only=True):\n"
        "        print('\\t'.join('' if v is None else str(v) for v in row).rstrip('\\t'))\n";
    // The quoted 'EOF' stops the shell from expanding anything in the script. The script ends in a
    // newline, which puts the closing EOF on a line of its own, and the path arrives as
    // sys.argv[1].
    return test::RunShell(
               fs::path(path).parent_path().string(),
               "/usr/bin/python3 -c \"$(cat <<'EOF'\n" + script + "EOF\n)\" '" + path + "'")
        .output;
}

// Tries the import with the same interpreter that ReadWorkbook uses, so a test can be skipped
// rather than fail where openpyxl is absent.
bool HasWorkbookReader() {
    return test::RunShell("/", "/usr/bin/python3 -c 'import openpyxl'").exitCode == 0;
}

TEST_F(WriteExportTest, AWorkbookTooLongForASheetGoesOnOverFurtherSheets) {
    if (!HasWorkbookReader()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const std::string path = out_ + "/long.xlsx";
    ExportOptions options;
    options.layout = OutputLayout::SingleColumn;
    ExportSelection selection = Everything(project_);
    selection.items = {0};  // one site: 2 titles, 2 labels, 2 x 240 months
    // Twenty years of 12 months make the 240 rows in each of the two blocks.
    selection.years.resize(20);
    test::RecordingUi ui;
    {
        // Catches the message in `ui` for the length of this block, so that its text can be
        // checked afterwards.
        ScopedUserInterface scope(ui);
        // The last argument caps a sheet at 200 rows. The table has 4 title and label rows, 480
        // months and a header, 485 in all. Each sheet repeats the header and so takes 199 other
        // rows: 199, 199 and 86 make three sheets.
        ASSERT_EQ(WriteWorkbook(path, project_, selection, options, 200), "");
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0],
              "The table has 485 rows, more than the 200 a sheet takes: it goes on over the "
              "sheets Table, Table 2 and Table 3, each starting with the header row.");

    // The sheets, each starting with the header row, hold the lines of one
    // table in order.
    const std::string read = ReadWorkbook(path);
    std::istringstream lines(read);
    std::string line;
    std::vector<std::string> sheets;
    std::vector<std::string> body;
    int rowInSheet = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("== ", 0) == 0) {
            sheets.push_back(line.substr(3));
            rowInSheet = 0;
            continue;
        }
        // The first line after a sheet's title is the repeated header. It is checked and left out
        // of `body`, which then holds the table as if it had never been split.
        if (rowInSheet++ == 0) {
            EXPECT_EQ(line, "Date\tValue") << sheets.back();
            continue;
        }
        body.push_back(line);
    }
    EXPECT_EQ(sheets, (std::vector<std::string>{"Table", "Table 2", "Table 3", "Project", "Chart",
                                                "Chart Data"}));
    // The 485 rows less the header. Rows 0 and 1 are the first title and label, 2 to 241 its
    // months, 242 and 243 the second title and label, and 244 to 483 the remaining months.
    ASSERT_EQ(body.size(), 484u) << read;
    EXPECT_EQ(body[0], "Diversions/Recharge (ac-ft)");
    EXPECT_EQ(body[2].substr(0, 8), "11/2006\t");
    EXPECT_EQ(body[242], "Depletions/Accretions (ac-ft)");
    EXPECT_EQ(body[483].substr(0, 8), "10/2025\t");
}

// Addresses are compared, so the lookups must return the very objects that the accessor functions
// return, not equal copies.
TEST(ExportFormats, AreFoundByNameAndByExtension) {
    EXPECT_EQ(FindExportFormat("text"), &TextExportFormat());
    EXPECT_EQ(FindExportFormat("netcdf"), &NetCdfExportFormat());
    EXPECT_EQ(FindExportFormat("xlsx"), &WorkbookExportFormat());
    EXPECT_EQ(FindExportFormat("csv"), nullptr);
    // Case does not matter, only the last part of the path counts (the .nc of a folder does not),
    // and an unknown or missing extension gives null rather than a default format.
    const std::pair<std::string, const ExportFormat*> paths[] = {
        {"a/results.nc", &NetCdfExportFormat()},
        {"TABLE.XLSX", &WorkbookExportFormat()},
        {"t.txt", &TextExportFormat()},
        {"folder.nc/table", nullptr},
        {"table", nullptr},
        {"table.xls", nullptr},
    };
    for (const auto& [path, format] : paths)
        EXPECT_EQ(ExportFormatOfPath(path), format) << path;
    EXPECT_EQ(FormatFilter(NetCdfExportFormat()), "NetCDF (*.nc)");
}

TEST(CleanText, KeepsUtf8AndMendsTheRest) {
    // A byte that is not part of a valid UTF-8 sequence is read as Latin-1 and encoded anew: E9
    // becomes C3 A9. The overlong pair C0 AF is mended byte by byte into four bytes. Control
    // characters turn into one space each, except the tab, which stays.
    const std::pair<std::string, std::string> cases[] = {
        {"Ditch 4, north", "Ditch 4, north"},
        {"Caf\xc3\xa9 \xe2\x82\xac", "Caf\xc3\xa9 \xe2\x82\xac"},  // valid UTF-8 stays
        {"Caf\xe9", "Caf\xc3\xa9"},                                // a Latin-1 byte
        {"\xc3", "\xc3\x83"},                                      // a cut sequence
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"},                          // an overlong form
        {"a\x01\nb\tc", "a  b\tc"},                                // control characters
    };
    for (const auto& [given, clean] : cases)
        EXPECT_EQ(CleanText(given), clean) << given;
}

}  // namespace
}  // namespace ruvola
