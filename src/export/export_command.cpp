/*
 * Turns a command line into an export of a project's last model results, or into a listing of what
 * could be exported. ExportMain has the words parsed into a Request, and Export then checks the
 * output path, loads project and results, settles the time scale, resolves items and years into
 * positions, and hands these to the writer. The steps report trouble by returning an optional
 * Failure, which Fail turns into one error line and an exit code. The order matters: the output
 * path is compared with the input files before anything is written, and items and years can be
 * resolved only once the project is loaded. Messages raised while reading pass through a user
 * interface that holds one back, so that it does not appear twice.
 */
#include "export/export_command.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "common/option_words.h"
#include "common/same_file.h"
#include "common/user_interface.h"
#include "formats/write_export.h"
#include "output/output_items.h"
#include "output/output_layout.h"
#include "project/model_output_reader.h"
#include "project/project.h"
#include "project/project_file_reader.h"
#include "project/urf_file.h"

namespace ruvola::exporter {

namespace {

// This text is kept in step by hand with the option words in Parse, the defaults in Request and
// the checks in CheckFormat and Export. A new option needs an entry here as well as a branch
// there.
const char* const kUsage =
    "Usage: quarnet_export [options] NAME.dsi\n"
    "\n"
    "Writes the output tables of the project's last model run (NAME.dso beside\n"
    "NAME.dsi; run run_telmora NAME.dsi first) in one of the six export layouts,\n"
    "exactly as the output page of Quarnet exports them: tab-separated cells,\n"
    "lines ended by CR LF, \"---\" for a missing value. Volumes are acre-feet;\n"
    "water taken from the stream or the aquifer is negative.\n"
    "\n"
    "Where to:\n"
    "  -o, --output FILE       write to FILE (replaced whole) instead of standard output\n"
    "      --format NAME       text (tab-separated, the default), netcdf (NetCDF,\n"
    "                          CF-1.8: every value at full precision, both sections;\n"
    "                          --items, --years, --daily/--monthly and\n"
    "                          --depletions-positive apply) or xlsx (an Excel\n"
    "                          workbook: the table with every option, a sheet of\n"
    "                          the project's sites and a chart); netcdf and xlsx\n"
    "                          need -o. Without --format, an -o FILE ending in .nc\n"
    "                          or .xlsx chooses that format\n"
    "      --lf                end lines with LF only (text)\n"
    "\n"
    "What:\n"
    "      --list              print the numbered item list and the years, then stop\n"
    "      --items LIST        items by number in the list: 1,3,5-7 or all\n"
    "      --item NAME         an item by its name in the list; repeat for more\n"
    "                          (without --items and --item: every item)\n"
    "      --years LIST        year labels: 2006-2010,2015 or all (default: all); an\n"
    "                          Irrigation or USGS year is labelled by the calendar\n"
    "                          year it ends in\n"
    "\n"
    "How (the output page's options, with its defaults):\n"
    "      --layout NAME       standard (default), month-major, single-row,\n"
    "                          single-column, database, database-single-column\n"
    "      --daily             daily values (the default for a daily project)\n"
    "      --monthly           monthly values (the default, and the only choice, for\n"
    "                          a monthly project)\n"
    "      --decimals N        decimal places (default 2; -1 for no rounding)\n"
    "      --totals            \"Display Totals\": totals and cumulative totals\n"
    "      --depletions-positive\n"
    "                          \"Depletions are Positive\": value cells as absolute\n"
    "                          values (totals keep their signs)\n"
    "      --trim-id           \"Trim ID to 1st Group\": a site's name up to its first\n"
    "                          comma, in double quotes\n"
    "      --compact           \"Compact\": the item's name in every data row instead\n"
    "                          of a line of its own (not with the database layouts)\n"
    "      --headers           \"Show Headers\": add the project and site lines of the\n"
    "                          text exchange format, so that the file opens as a new\n"
    "                          project (use the standard layout and consecutive years,\n"
    "                          and sites only: a total or summary written with it\n"
    "                          comes back as a site of that name)\n"
    "      --no-diversion-recharge\n"
    "                          leave out the \"Diversions/Recharge (ac-ft)\" section\n"
    "      --no-depletion-accretion\n"
    "                          leave out the \"Depletions/Accretions (ac-ft)\" section\n"
    "\n"
    "  -h, --help              show this text\n"
    "  --                      ends the options: a NAME.dsi that begins with \"-\"\n"
    "                          follows it\n"
    "\n"
    "Examples:\n"
    "  quarnet_export --list irrigation_monthly.dsi\n"
    "  quarnet_export --item \"Net Impact on Stream\" --years 2010-2015 irrigation_monthly.dsi\n"
    "  quarnet_export --layout single-column --totals -o table.txt irrigation_monthly.dsi\n"
    "  quarnet_export --format netcdf -o results.nc irrigation_monthly.dsi\n"
    "  quarnet_export --format xlsx --totals -o table.xlsx irrigation_monthly.dsi\n"
    "\n"
    "Exit codes: 0 done, 1 failed (a line \"Error: ...\" on standard error),\n"
    "2 a bad command line (also an item or a year the project does not have, or an\n"
    "output file that is the project file, its .dsu or its .dso).\n";

// What the command line asks for.
struct Request {
    // Never empty once Parse has succeeded, which ModelOutputPath relies on. The .dsi ending is
    // not tested until Load.
    std::string projectFile;
    std::string outputFile;  // empty: standard output
    // False means CR LF. CheckFormat refuses it for a file format other than text.
    bool lfOnly = false;
    bool list = false;
    // Still the raw text: ranges can be checked only against the item count of a loaded project,
    // so ChooseItems does the parsing.
    std::string itemNumbers;         // the --items list, empty when not given
    std::vector<std::string> items;  // --item names
    std::string years;               // empty: all
    OutputLayout layout = OutputLayout::Standard;
    std::optional<bool> daily;  // unset: the project's own scale
    // The daily member in here is not set by Parse; Export fills it in from the field above once
    // the project's scale is known.
    OutputOptions options;
    // Not null after a successful Parse, because CheckFormat fills in a default. Export
    // dereferences it without a test.
    const ExportFormat* format = nullptr;  // unset: by -o's extension, else text
    // Kept in the order given, since CheckFormat names the first one in its refusal.
    std::vector<std::string> tableWords;   // the options only the layouts take
};

// A failure worth an "Error:" line; `usage` adds the usage text.
struct Failure {
    // Holds the bare text; Fail puts "Error: " in front and strips trailing white space.
    std::string message;
    // Also selects the exit code: true gives kExportUsage, false kExportFailure.
    bool usage = false;
};

// Strips the end only, so "Saved. \r\n" becomes "Saved." while leading blanks stay. Callers add
// their own newline, and Flush compares texts in this form so that a differing line end does not
// make one message look like two.
std::string Trimmed(std::string text) {
    // The cast is needed because isspace is undefined for a negative char, which a non-ASCII byte
    // can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// Prints the core's messages on the error stream; questions take their
// default answer (nobody is there to ask). A message is held until the next
// one (or the end), so that a message the reader both shows and returns is
// printed once, as the "Error:" line of the failure it became.
class ErrorStreamUi : public UserInterface {
  public:
    // Keeps a reference, so the stream must outlive this object.
    explicit ErrorStreamUi(std::ostream& err) : err_(err) {}
    void ShowMessage(const std::string& text) override {
        // The earlier message goes out first; assigning straight away would lose it.
        Flush();
        held_ = Trimmed(text);
    }
    // Prints the question with the answer taken, so the error stream shows what was decided
    // without a user. Flushing first keeps messages and questions in the order they arose.
    Answer AskYesNo(const std::string& text, bool) override {
        Flush();
        err_ << Trimmed(text) << " [Yes]\n";
        return Answer::Yes;
    }
    int AskChoice(const std::string&, const std::string& prompt,
                  const std::vector<std::string>& choices, int defaultChoice) override {
        Flush();
        err_ << Trimmed(prompt);
        // The bounds test guards only the printed label. A default outside the list is still
        // returned as given, just without the bracketed text.
        if (defaultChoice >= 0 && defaultChoice < static_cast<int>(choices.size()))
            err_ << " [" << choices[static_cast<std::size_t>(defaultChoice)] << "]";
        err_ << '\n';
        return defaultChoice;
    }
    // Prints the held message, unless it is the text of `failure` (which is
    // about to be printed as an "Error:" line).
    void Flush(const std::string& failure = {}) {
        // With the default argument the comparison is against an empty text, so any held message
        // that is not blank is printed. With a failure's text, a held message equal to it after
        // trimming is dropped, because Fail prints it next.
        if (held_ && *held_ != Trimmed(failure)) err_ << *held_ << '\n';
        // Reset in both cases, so a second Flush prints nothing again.
        held_.reset();
    }

  private:
    std::ostream& err_;
    std::optional<std::string> held_;
};

// Accepts a text only if the whole of it is one int. "12" and "-1" pass; "", "12x", " 5" and "+5"
// do not, and neither does a number too large for int.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The pointer test catches trailing characters: for "12x" the conversion itself succeeds but
    // stops at the x.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

// One piece of a list: "5-7", or "3" as 3-3.
struct Range {
    // Both ends are included, and ParseRanges lets through only pairs with first <= last.
    int first = 0;
    int last = 0;
};

// "1,3,5-7" -> {1-1, 3-3, 5-7}, not yet expanded: a range is checked
// against what the project has before its values are counted out (a range
// up to 2147483647 would otherwise never end). nullopt for anything else.
std::optional<std::vector<Range>> ParseRanges(std::string_view text) {
    std::vector<Range> ranges;
    // Each turn cuts one piece off the front. For "1,5-7" the first turn takes "1" and leaves
    // "5-7"; the second finds no comma, takes the rest and empties the text, which ends the loop.
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view piece = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // A comma with nothing after it, as in "1,3,", would otherwise end the loop and pass
        // unnoticed. An empty piece elsewhere, as in "1,,3", fails in ParseInt.
        if (comma != std::string_view::npos && text.empty()) return std::nullopt;
        // A dash after the first character separates a range (the first may
        // be a sign).
        const std::size_t dash = piece.find('-', 1);
        // With "5-7" the dash is at 1, giving 5 and 7. With "-3" the search from 1 finds none, so
        // the piece is the single value -3. "5-" fails because its second half is empty.
        const auto first = ParseInt(piece.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : ParseInt(piece.substr(dash + 1));
        // A descending range such as 7-5 is refused rather than read as empty, and OutsideValue
        // depends on that order.
        if (!first || !last || *last < *first) return std::nullopt;
        ranges.push_back({*first, *last});
    }
    if (ranges.empty()) return std::nullopt;
    return ranges;
}

// The first value of the ranges outside low..high, if any.
std::optional<int> OutsideValue(const std::vector<Range>& ranges, int low, int high) {
    // Returns the value to name in the error message. With limits 1 to 6, the range 2-9 gives 9,
    // 8-9 gives 8 and 0-3 gives 0. Testing first against both limits and last against the upper
    // one is enough because first <= last.
    for (const Range& range : ranges) {
        if (range.first < low || range.first > high) return range.first;
        if (range.last > high) return range.last;
    }
    return std::nullopt;
}

// The format the request writes, and the options it cannot take refused.
std::optional<Failure> CheckFormat(Request& request) {
    // An explicit --format wins over the file's extension. An extension that belongs to no format
    // falls back to text.
    if (!request.format) {
        const ExportFormat* byName = ExportFormatOfPath(request.outputFile);
        request.format = byName ? byName : &TextExportFormat();
    }
    const ExportFormat& format = *request.format;
    // Formats are compared by address, so this relies on TextExportFormat returning the same
    // object at each call. A listing is exempt from the checks below because it writes no export,
    // whatever -o or --format say.
    if (&format == &TextExportFormat() || request.list) return std::nullopt;
    const std::string name(format.Name());
    if (request.outputFile.empty()) {
        return Failure{"--format " + name + " writes a file: name it with -o FILE", true};
    }
    if (request.lfOnly) return Failure{"--lf applies to the text format only", true};
    // Formats without layouts cannot honour table options, so they are refused instead of being
    // dropped silently. With "--totals --compact" the message names --totals.
    if (!format.HasLayouts() && !request.tableWords.empty()) {
        return Failure{request.tableWords.front() + " does not apply to --format " + name +
                           " (it stores every value at full precision, both sections)",
                       true};
    }
    return std::nullopt;
}

// Reads the words into a request, or a usage failure.
std::optional<Failure> Parse(const std::vector<std::string>& words, Request& request, bool& help) {
    // Options may come in any order, so rules that involve two of them are checked after the loop.
    // The loop itself judges one word at a time.
    OptionWords reader(words);
    while (reader.Next()) {
        const std::string& word = reader.Word();
        // The value of an option that takes one.
        auto value = [&](std::string& into) -> std::optional<Failure> {
            std::optional<std::string> given = reader.Value();
            if (!given) return Failure{word + " needs a value", true};
            into = std::move(*given);
            return std::nullopt;
        };
        auto flag = [&](bool& into) -> std::optional<Failure> {
            // A switch given with an attached value is an error, so the value is not ignored
            // unseen.
            if (reader.HasInlineValue()) return Failure{word + " takes no value", true};
            into = true;
            return std::nullopt;
        };
        std::optional<Failure> failure;
        // Receives the result of flag for words whose effect is not simply setting a field to
        // true, so that they get the same check for a stray value.
        bool on = false;
        if (word == "-h" || word == "--help") {
            // Returns at once, so help needs no project file and later words are not looked at. An
            // error in an earlier word has already been returned and takes precedence.
            help = true;
            return std::nullopt;
        } else if (word == "-o" || word == "--output") {
            failure = value(request.outputFile);
            if (!failure && request.outputFile.empty())
                failure = Failure{word + " needs a file name", true};
        } else if (word == "--format") {
            std::string name;
            failure = value(name);
            if (!failure) {
                request.format = FindExportFormat(name);
                if (!request.format) return Failure{"unknown format \"" + name + "\"", true};
            }
        } else if (word == "--lf") {
            failure = flag(request.lfOnly);
        } else if (word == "--list") {
            failure = flag(request.list);
        } else if (word == "--items") {
            std::string list;
            failure = value(list);
            // Repeated --items add up: "1,2" followed by "5-7" becomes "1,2,5-7", parsed later as
            // one list.
            if (!failure) request.itemNumbers += (request.itemNumbers.empty() ? "" : ",") + list;
        } else if (word == "--item") {
            std::string name;
            failure = value(name);
            if (!failure) request.items.push_back(name);
        } else if (word == "--years") {
            // Unlike --items, a repeated --years replaces the earlier list.
            failure = value(request.years);
        } else if (word == "--layout") {
            std::string name;
            failure = value(name);
            if (!failure) {
                const auto layout = LayoutFromName(name);
                if (!layout) return Failure{"unknown layout \"" + name + "\"", true};
                request.layout = *layout;
            }
        } else if (word == "--daily" || word == "--monthly") {
            failure = flag(on);
            // The last of --daily and --monthly wins. Setting the optional at all is what
            // overrides the project's own scale in Export.
            request.daily = word == "--daily";
        } else if (word == "--decimals") {
            std::string text;
            failure = value(text);
            if (!failure) {
                const auto decimals = ParseInt(text);
                if (!decimals || *decimals > 15) {
                    return Failure{
                        "--decimals needs a whole number up to 15 (-1: no rounding), not \"" +
                            text + "\"",
                        true};
                }
                request.options.decimalPlaces = *decimals;
            }
        } else if (word == "--totals") {
            failure = flag(request.options.showTotals);
        } else if (word == "--depletions-positive") {
            failure = flag(request.options.depletionsPositive);
        } else if (word == "--trim-id") {
            failure = flag(request.options.trimId);
        } else if (word == "--compact") {
            failure = flag(request.options.compact);
        } else if (word == "--headers") {
            failure = flag(request.options.showHeaders);
        } else if (word == "--no-diversion-recharge") {
            failure = flag(on);
            // The option turns a default off, whereas flag can only set true, hence the separate
            // assignment. If flag failed, the request is abandoned below anyway.
            request.options.showDiversionRecharge = false;
        } else if (word == "--no-depletion-accretion") {
            failure = flag(on);
            request.options.showDepletionAccretion = false;
        } else if (word == "--") {
            // Everything after it is a file name, even one that begins with "-".
            for (const std::string& rest : reader.Rest()) {
                if (!request.projectFile.empty()) {
                    return Failure{
                        "more than one project file (" + request.projectFile + ", " + rest + ")",
                        true};
                }
                request.projectFile = rest;
            }
        } else if (word.size() > 1 && word[0] == '-') {
            return Failure{"unknown option " + reader.Given(), true};
        } else if (request.projectFile.empty()) {
            // A lone "-" also lands here, since the option test needs more than one character. It
            // is then refused in Load for lacking the .dsi ending.
            request.projectFile = word;
        } else {
            return Failure{"more than one project file (" + request.projectFile + ", " + word + ")",
                           true};
        }
        if (failure) return failure;
        // The options that shape the text table. A new option of that kind must be added here too,
        // or CheckFormat will accept it with a format that cannot apply it.
        static const char* const kTableWords[] = {"--layout",
                                                  "--decimals",
                                                  "--totals",
                                                  "--trim-id",
                                                  "--compact",
                                                  "--headers",
                                                  "--no-diversion-recharge",
                                                  "--no-depletion-accretion"};
        for (const char* tableWord : kTableWords) {
            if (word == tableWord) request.tableWords.push_back(word);
        }
    }
    if (request.projectFile.empty()) return Failure{"no project file given", true};
    // Runs after the loop because the format can depend on an -o that follows the other options.
    if (auto failure = CheckFormat(request)) return failure;
    const bool database = request.layout == OutputLayout::Database ||
                          request.layout == OutputLayout::DatabaseSingleColumn;
    // Checked whatever the format, and after CheckFormat, so a format without layouts complains
    // about the table options first.
    if (database && request.options.compact) {
        return Failure{"--compact cannot be used with the database layouts", true};
    }
    return std::nullopt;
}

bool EndsWithDsi(const std::string& path) {
    // Guards the subtraction below, which would wrap around for a shorter path.
    if (path.size() < 4) return false;
    // Works on a lower-case copy, so NAME.DSI is accepted as well and the caller's path keeps its
    // spelling.
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".dsi";
}

std::string ModelOutputPath(const std::string& projectFile) {
    // Replaces the last character, so "runs/a.dsi" gives "runs/a.dso". The path must not be empty.
    // CheckOutputFile calls this before Load has tested the ending, so the result names a real
    // output file only for a .dsi path.
    return projectFile.substr(0, projectFile.size() - 1) + "o";
}

// Reads the project and its results; a failure when there is nothing to
// export.
std::optional<Failure> Load(const std::string& path, Project& project) {
    if (!EndsWithDsi(path)) return Failure{"the project file must end in .dsi: " + path};
    // Passing an error code keeps exists from throwing; a path that cannot be examined is then
    // reported as having no project file.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return Failure{"no project file " + path};
    // The results are skipped here and read by the separate call below, so that a problem in them
    // can be told apart from one in the project file.
    const std::string message = ReadProject(project, path, /*skipOutput=*/true, false, false);
    if (!message.empty()) return Failure{message};
    // Not returned at once: whether the text is a failure depends on the two checks that follow.
    // If the file simply does not exist, the later test for results gives the more helpful advice
    // to run the model.
    const std::string output = ReadModelOutput(project, path);
    // Tables from a file cut short or damaged would pass for the run's results.
    if (!project.outputProblem.empty()) return Failure{project.outputProblem};
    // No output file is no run yet (below); one that is there but cannot be
    // read says why.
    if (!output.empty() && std::filesystem::exists(ModelOutputPath(path), ec))
        return Failure{output};
    if (project.displayMode != DisplayMode::Modified) {
        return Failure{path +
                       " is an Original-mode project (a single pumping schedule); the export "
                       "layouts show the results of Modified-mode projects"};
    }
    if (project.timeUnits != TimeUnits::Days && project.timeUnits != TimeUnits::Months) {
        return Failure{path + " has no daily or monthly time scale"};
    }
    // Site indexes, not item positions. The test for results below looks at these alone, so
    // results held by a site that is not listed do not count.
    const std::vector<int> listed = ListedSites(project);
    if (listed.empty()) {
        return Failure{"no site of " + path +
                       " is shown in an active output column: there is nothing to export"};
    }
    // One listed site with depletion values is enough; others may be empty without stopping the
    // export.
    const bool hasResults = std::any_of(listed.begin(), listed.end(), [&](int site) {
        return !project.sites[static_cast<std::size_t>(site)].depletion.empty();
    });
    if (!hasResults) {
        return Failure{"no model results for " + path + " (" + ModelOutputPath(path) +
                       "); run the model first: run_telmora " + path};
    }
    return std::nullopt;
}

// The results were written before the project file last changed.
bool OutputIsOlder(const std::string& projectFile) {
    std::error_code ec1, ec2;
    const auto input = std::filesystem::last_write_time(projectFile, ec1);
    const auto output = std::filesystem::last_write_time(ModelOutputPath(projectFile), ec2);
    // Strictly newer, so equal times give no warning. If either time cannot be read the answer is
    // false, because the comparison would mean nothing.
    return !ec1 && !ec2 && input > output;
}

// The list positions chosen, ascending and without repeats.
std::optional<Failure> ChooseItems(const Request& request, const Project& project,
                                   std::vector<int>& positions) {
    const std::vector<std::string> names = OutputItemNames(project);
    const int count = static_cast<int>(names.size());
    // The set lets --items and --item add to one selection while dropping repeats and sorting.
    // "3,1-3" ends as positions 0, 1, 2, so the order typed has no effect on the output.
    std::set<int> chosen;
    if (request.itemNumbers.empty() && request.items.empty()) {
        for (int p = 0; p < count; ++p)
            chosen.insert(p);
    }
    if (!request.itemNumbers.empty()) {
        std::string list = request.itemNumbers;
        // "all" anywhere in the list selects everything.
        if (list == "all" || list.find("all") != std::string::npos) {
            for (int p = 0; p < count; ++p)
                chosen.insert(p);
        } else {
            const auto ranges = ParseRanges(list);
            if (!ranges)
                return Failure{"--items needs numbers such as 1,3,5-7, not \"" + list + "\""};
            // Must come before the loop below, which counts every number of a range. Afterwards no
            // range goes past count, so the loop is short and number - 1 is a valid position.
            if (const auto outside = OutsideValue(*ranges, 1, count)) {
                return Failure{"there is no item " + std::to_string(*outside) + "; the list has " +
                                   std::to_string(count) + " items (see --list)",
                               true};
            }
            for (const Range& range : *ranges) {
                // Numbers start at 1 as in PrintList, positions at 0.
                for (int number = range.first; number <= range.last; ++number)
                    chosen.insert(number - 1);
            }
        }
    }
    for (const std::string& name : request.items) {
        bool found = false;
        for (int p = 0; p < count; ++p) {
            // The match is exact, including case. The search does not stop at a hit, so items that
            // share a name are all chosen.
            if (names[static_cast<std::size_t>(p)] == name) {
                chosen.insert(p);
                found = true;
            }
        }
        if (!found) return Failure{"there is no item named \"" + name + "\" (see --list)"};
    }
    positions.assign(chosen.begin(), chosen.end());
    return std::nullopt;
}

// The year-list positions chosen, ascending.
std::optional<Failure> ChooseYears(const Request& request, const Project& project,
                                   std::vector<int>& indexes) {
    const std::vector<int> labels = OutputYearLabels(project);
    // Also protects the front and back calls below, which need a label to exist.
    if (labels.empty()) return Failure{"the project's run window holds no year"};
    const std::string window = std::to_string(labels.front()) + "-" + std::to_string(labels.back());
    indexes.clear();
    if (request.years.empty() || request.years == "all") {
        for (int k = 0; k < static_cast<int>(labels.size()); ++k)
            indexes.push_back(k);
        return std::nullopt;
    }
    const auto ranges = ParseRanges(request.years);
    if (!ranges) {
        return Failure{"--years needs year labels such as 2006-2010,2015, not \"" + request.years +
                       "\""};
    }
    // Only the first and last labels are compared. That is sufficient as long as the labels rise
    // by one from entry to entry, which the index arithmetic below needs too.
    if (const auto outside = OutsideValue(*ranges, labels.front(), labels.back())) {
        return Failure{"year " + std::to_string(*outside) + " is outside the run window " + window,
                       true};
    }
    // Overlapping ranges collapse here. In a window from 2006, "2008,2006-2008" gives indexes 0,
    // 1, 2.
    std::set<int> chosen;
    for (const Range& range : *ranges) {
        for (int year = range.first; year <= range.last; ++year)
            chosen.insert(year - labels.front());
    }
    indexes.assign(chosen.begin(), chosen.end());
    return std::nullopt;
}

void PrintList(const Project& project, const std::string& path, std::ostream& out) {
    const std::vector<std::string> names = OutputItemNames(project);
    out << "Items of " << path << " (numbers for --items, names for --item):\n";
    for (std::size_t k = 0; k < names.size(); ++k) {
        // Numbered from 1 to match what ChooseItems expects from --items.
        std::string number = std::to_string(k + 1);
        // Right-aligns to four columns: 7 gets three blanks, 12 gets two. The size test keeps the
        // unsigned subtraction from wrapping once a number has more than four digits.
        out << std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') << number << "  "
            << names[k] << '\n';
    }
    const std::vector<int> labels = OutputYearLabels(project);
    out << "Years (--years): ";
    if (labels.empty()) {
        out << "none";
    } else {
        out << labels.front() << "-" << labels.back();
    }
    out << " (" << YearTypeName(project.viewYearMode) << " years)\n";
    out << "Scale: "
        << (project.timeUnits == TimeUnits::Days ? "daily (--monthly also possible)"
                                                 : "monthly (--daily is not possible)")
        << '\n';
}

// Only prints and picks the exit code; once the interface is in use, its held message has to be
// flushed beforehand.
int Fail(const Failure& failure, std::ostream& err) {
    err << "Error: " << Trimmed(failure.message) << '\n';
    if (failure.usage) {
        err << "Run quarnet_export --help for the options.\n";
        return kExportUsage;
    }
    return kExportFailure;
}

// The output file must be none of the files the export reads: replacing it
// would destroy the project or its results.
std::optional<Failure> CheckOutputFile(const Request& request) {
    // Standard output replaces no file, so there is nothing to compare.
    if (request.outputFile.empty()) return std::nullopt;
    const std::string& project = request.projectFile;
    const struct {
        std::string path;
        const char* what;
    } inputs[] = {
        {project, "the project file"},
        {UrfFilePath(project), "the project's unit response function file"},
        {ModelOutputPath(project), "the project's model output file"},
    };
    // Needs only the paths, so it can run before the project is read. The message says which of
    // the three files was hit.
    for (const auto& input : inputs) {
        if (IsSameFile(request.outputFile, input.path)) {
            return Failure{"the output file " + request.outputFile + " is " + input.what + " " +
                               input.path + "; choose another name",
                           true};
        }
    }
    return std::nullopt;
}

int Export(const Request& request, ErrorStreamUi& ui, std::ostream& out, std::ostream& err) {
    // A failure ends what the reader has shown; its own text is printed once.
    auto fail = [&](const Failure& failure) {
        // The failure's text is passed on so that a held message with the same wording is dropped
        // instead of printed twice.
        ui.Flush(failure.message);
        return Fail(failure, err);
    };
    // Comes first so that a bad -o costs no reading, and applies to --list as well.
    if (auto failure = CheckOutputFile(request)) return fail(*failure);
    Project project;
    if (auto failure = Load(request.projectFile, project)) return fail(*failure);
    // Puts a message held from reading ahead of the listing or the warnings below.
    ui.Flush();
    // Returns before the age check and the choice of scale, so a listing gives no stale-results
    // warning and ignores --items and --years.
    if (request.list) {
        PrintList(project, request.projectFile, out);
        return kExportSuccess;
    }
    // Only a warning, since a changed file time does not prove that the results differ. It goes to
    // the error stream, leaving a table on standard output intact.
    if (OutputIsOlder(request.projectFile)) {
        err << "Warning: " << request.projectFile << " changed after its model output was written;"
            << " the results may not match the project (run run_telmora again).\n";
    }

    OutputOptions options = request.options;
    // The page shows a daily project daily and a monthly one monthly; a
    // daily project may also be shown monthly, a monthly one never daily.
    const bool dailyProject = project.sites.front().timeUnits == TimeUnits::Days;
    // An explicit --daily or --monthly takes precedence; otherwise the first site's scale decides.
    // A first site exists because Load fails when no site is listed.
    options.daily = request.daily.value_or(dailyProject);
    if (options.daily && project.timeUnits != TimeUnits::Days) {
        return fail({request.projectFile + " is a monthly project: it has no daily values"});
    }

    std::vector<int> items;
    std::vector<int> years;
    // Items are resolved before years, so when both are wrong only the item is reported.
    if (auto failure = ChooseItems(request, project, items)) return fail(*failure);
    if (auto failure = ChooseYears(request, project, years)) return fail(*failure);
    if (options.showHeaders && (project.HasPreStartForecast() || project.HasPostEndForecast())) {
        err << "Warning: you are exporting a different period of record from the historical, "
               "which will remove all forecasting options.\n";
    }

    ui.Flush();
    ExportSelection selection{items, years};
    ExportOptions exportOptions;
    exportOptions.layout = request.layout;
    exportOptions.table = options;
    exportOptions.lineEnd = request.lfOnly ? "\n" : "\r\n";
    // Only text can get here without a file name, because CheckFormat refuses the other formats
    // without -o. That is why the text writer is called directly, whatever request.format holds.
    if (request.outputFile.empty()) {
        WriteExportText(out, project, selection, exportOptions);
        // Buffered output may fail only when it is flushed, so the stream is tested after this and
        // not before.
        out.flush();
        if (!out) return fail({"the table could not be written to standard output"});
        return kExportSuccess;
    }
    const std::string problem =
        WriteExport(request.outputFile, project, selection, exportOptions, *request.format);
    // An empty text means the file was written; anything else is the error to show.
    if (!problem.empty()) return fail({problem});
    return kExportSuccess;
}

}  // namespace

const char* UsageText() {
    return kUsage;
}

int ExportMain(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    Request request;
    bool help = false;
    // The interface does not exist yet, so there is no held message to flush and Fail is called
    // directly.
    if (auto failure = Parse(words, request, help)) return Fail(*failure, err);
    if (help) {
        out << kUsage;
        return kExportSuccess;
    }
    ErrorStreamUi ui(err);
    // Declared after ui, so it is destroyed first and never refers to an interface that is already
    // gone.
    ScopedUserInterface scope(ui);
    try {
        return Export(request, ui, out, err);
    } catch (const std::exception& e) {
        // An exception skips the fail helper in Export, so a message still held is printed here,
        // ahead of the error line.
        ui.Flush();
        return Fail({std::string("the export stopped: ") + e.what()}, err);
    }
}

}  // namespace ruvola::exporter
