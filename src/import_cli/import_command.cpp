#include "import_cli/import_command.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/option_words.h"
#include "common/same_file.h"
#include "common/user_interface.h"
#include "project/import/add_to_project.h"
#include "project/import/merge_by_position.h"
#include "project/project.h"
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"
#include "project/urf_file.h"
#include "timeseries/calendar.h"

namespace ruvola::importer {

namespace {

// Options, exit codes and accepted endings are spelled out here by hand; a change to Parse or to
// the exit codes needs the same change in this text.
const char* const kUsage =
    "Usage: quarnet_import [options] SOURCE -o NAME.dsi\n"
    "       quarnet_import [options] SOURCE --into BASE.dsi [-o NAME.dsi]\n"
    "\n"
    "Makes or updates a project file from a file that Quarnet opens or adds:\n"
    "a text exchange file or a consumptive-use model file (.txt), an Ambrel\n"
    "file (.sdf) or another project file (.dsi). The project file is replaced\n"
    "whole or not at all, with its unit response function file beside it.\n"
    "\n"
    "  -o, --output NAME.dsi   the project file to write; without --into, SOURCE\n"
    "                          is opened as a new project, as File Open does\n"
    "      --into BASE.dsi     add SOURCE to the project BASE.dsi, as Add to\n"
    "                          Project does (sites matched by name); BASE.dsi is\n"
    "                          updated unless -o names another file\n"
    "      --special keep|rename\n"
    "                          with --into: add as Add Special does (sites\n"
    "                          matched by position); keep: \"Keep Original Site\n"
    "                          Name\", rename: \"Change Site Name to Updated Name\"\n"
    "\n"
    "Answers to the questions the import asks in Quarnet (a question without\n"
    "its answer stops the command, and nothing is written):\n"
    "      --year-type calendar|irrigation|usgs\n"
    "                          the year type of a text or consumptive-use file\n"
    "                          added to a project (\"Text Import Options\")\n"
    "      --expand-period yes|no\n"
    "                          whether a project's period of record widens to\n"
    "                          take in an added project that reaches beyond it\n"
    "                          (no: only the years within it are added)\n"
    "\n"
    "  -h, --help              show this text\n"
    "\n"
    "Messages of the import go to standard error; a line naming the file\n"
    "written goes to standard output.\n"
    "\n"
    "Examples:\n"
    "  quarnet_import wells.txt -o wells.dsi\n"
    "  quarnet_import season.txt --into wells.dsi --year-type irrigation\n"
    "  quarnet_import update.dsi --into wells.dsi --special keep --expand-period yes\n"
    "\n"
    "Exit codes: 0 done, 1 failed (a line \"Error: ...\" on standard error),\n"
    "2 a bad command line (also a file to write that is the source itself), or a\n"
    "question of the import that no option answered.\n";

// CommandUi recognises the import's questions by comparing these texts exactly. If the wording
// differs by a single character, the question counts as one that no option answers, and the
// command fails even though the option was given.
const char* const kYearTypePrompt = "Year Type:";
const char* const kExpandQuestion = "Expand period of record to include new project?";

// What the command line asks for.
struct Request {
    std::string source;
    std::string output;  // -o; empty: BASE itself with --into
    std::string into;    // --into; empty: a new project
    // These three stay unset when their option is not given. Without `special` the source is added
    // by site name; without the other two, a question that needs them goes unanswered, which is
    // not the same as an answer of no.
    std::optional<SiteNaming> special;
    std::optional<YearType> yearType;
    std::optional<bool> expandPeriod;
};

struct Failure {
    std::string message;
    // Selects the exit code in Run: true gives kImportUsage, false gives kImportFailure.
    bool usage = false;
};

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(std::string text) {
    // Only the end is trimmed, which takes off the line breaks a message may carry; the printing
    // code adds its own.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    // The length is compared first, as the subtraction would wrap round for a text shorter than
    // the tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The line that reports a failure: the message itself when it already says
// "Error", otherwise "Error: " and the message.
std::string ErrorLine(const std::string& message) {
    const std::string text = Trimmed(message);
    return text.rfind("Error", 0) == 0 ? text : "Error: " + text;
}

// Prints the import's messages on the error stream and answers its questions
// from the options. Each message is held until the next one, so that the
// message that ends the command in failure is printed once, as its "Error"
// line. A question without its option takes the answer that changes least
// (No, or the year type the import already has) and is remembered: the
// command then fails before anything is written.
class CommandUi : public UserInterface {
  public:
    // Both arguments are kept as references, so the request and the stream must outlive this
    // object.
    CommandUi(const Request& request, std::ostream& err) : request_(request), err_(err) {}

    void ShowMessage(const std::string& text) override {
        // The earlier message is printed now, since a newer one shows that it was not the last.
        // The new one is stored trimmed, the form in which Finish compares it with the failure.
        PrintHeld();
        held_ = Trimmed(text);
    }

    Answer AskYesNo(const std::string& text, bool) override {
        // The question is noted as asked whether or not an option answers it, so that Finish warns
        // only about an option whose question never came up.
        if (text == kExpandQuestion) askedExpand_ = true;
        if (text == kExpandQuestion && request_.expandPeriod) {
            return *request_.expandPeriod ? Answer::Yes : Answer::No;
        }
        if (text == kExpandQuestion) {
            Unanswered(request_.source +
                       " reaches beyond the period of record of the project it is added to: give "
                       "--expand-period yes to widen the period to take it in, or "
                       "--expand-period no to add only the years within it");
        } else {
            Unanswered("the import asked \"" + Trimmed(text) + "\", which no option answers");
        }
        return Answer::No;
    }

    int AskChoice(const std::string&, const std::string& prompt, const std::vector<std::string>&,
                  int) override {
        if (prompt == kYearTypePrompt) askedYearType_ = true;
        if (prompt == kYearTypePrompt && request_.yearType) {
            // The enum value itself is returned as the number of the choice, so the choices
            // offered under this prompt must stand in the order of YearType.
            return static_cast<int>(*request_.yearType);
        }
        if (prompt == kYearTypePrompt) {
            Unanswered(request_.source +
                       " needs a year type: give --year-type calendar, --year-type irrigation or "
                       "--year-type usgs");
        } else {
            Unanswered("the import asked \"" + Trimmed(prompt) + "\", which no option answers");
        }
        // -1 stands for no choice made. The import may run on after it, but the recorded question
        // keeps the result from being saved.
        return -1;
    }

    // The first question that went without an answer.
    const std::optional<std::string>& UnansweredQuestion() const { return unanswered_; }

    // Prints the held message, and the failure (once) when there is one;
    // after a success, a warning for an answer that no question needed.
    void Finish(const std::optional<std::string>& failure) {
        // A held message that is also the failure is dropped here, so that it appears once, as the
        // error line. Both sides are compared trimmed: a failure "bad file\n" still matches the
        // held "bad file". A different held message is printed before the error.
        if (failure && held_ && *held_ == Trimmed(*failure)) held_.reset();
        PrintHeld();
        if (failure) {
            err_ << ErrorLine(*failure) << '\n';
        } else {
            // An option that no question needed is harmless to the result, so it gives a warning
            // and leaves the exit code at success.
            if (request_.yearType && !askedYearType_) {
                err_ << "Warning: --year-type was not used: the import took the year type from "
                     << request_.source << " itself\n";
            }
            if (request_.expandPeriod && !askedExpand_) {
                err_ << "Warning: --expand-period was not used: the period of record did not "
                        "need to change\n";
            }
        }
        err_.flush();
    }

  private:
    void PrintHeld() {
        if (held_) err_ << *held_ << '\n';
        held_.reset();
    }
    void Unanswered(std::string message) {
        if (!unanswered_) unanswered_ = std::move(message);
    }

    const Request& request_;
    std::ostream& err_;
    std::optional<std::string> held_;
    std::optional<std::string> unanswered_;
    bool askedYearType_ = false;
    bool askedExpand_ = false;
};

// Reads the words into a request, or a usage failure.
std::optional<Failure> Parse(const std::vector<std::string>& words, Request& request, bool& help) {
    OptionWords reader(words);
    while (reader.Next()) {
        const std::string& word = reader.Word();
        auto value = [&](std::string& into) -> std::optional<Failure> {
            std::optional<std::string> given = reader.Value();
            // An empty value, as in -o "", counts as missing. Otherwise it would look the same as
            // an option not given, because an empty path in the request means just that.
            if (!given || given->empty()) return Failure{word + " needs a value", true};
            into = std::move(*given);
            return std::nullopt;
        };
        std::optional<Failure> failure;
        if (word == "-h" || word == "--help") {
            // Help ends the parsing at once, ahead of the checks after the loop, so it works
            // without a source file. A bad word standing before it is still reported as a failure.
            help = true;
            return std::nullopt;
        } else if (word == "-o" || word == "--output") {
            // A repeated option replaces the earlier value, so the last one counts; a second
            // source file, in contrast, is refused.
            failure = value(request.output);
        } else if (word == "--into") {
            failure = value(request.into);
        } else if (word == "--special") {
            std::string choice;
            failure = value(choice);
            if (!failure) {
                // Only the comparison ignores case; the error message quotes the value as it was
                // typed.
                if (Lower(choice) == "keep") {
                    request.special = SiteNaming::KeepOriginal;
                } else if (Lower(choice) == "rename") {
                    request.special = SiteNaming::UseUpdated;
                } else {
                    return Failure{"--special takes keep or rename, not \"" + choice + "\"", true};
                }
            }
        } else if (word == "--year-type") {
            std::string name;
            failure = value(name);
            if (!failure) {
                const std::string lower = Lower(name);
                if (lower == "calendar") {
                    request.yearType = YearType::Calendar;
                } else if (lower == "irrigation") {
                    request.yearType = YearType::Irrigation;
                } else if (lower == "usgs") {
                    request.yearType = YearType::USGS;
                } else {
                    return Failure{
                        "--year-type takes calendar, irrigation or usgs, not \"" + name + "\"",
                        true};
                }
            }
        } else if (word == "--expand-period") {
            std::string answer;
            failure = value(answer);
            if (!failure) {
                if (Lower(answer) == "yes") {
                    request.expandPeriod = true;
                } else if (Lower(answer) == "no") {
                    request.expandPeriod = false;
                } else {
                    return Failure{"--expand-period takes yes or no, not \"" + answer + "\"", true};
                }
            }
        } else if (word == "--") {
            // Everything after it is a file name.
            for (const std::string& rest : reader.Rest()) {
                // This also catches a source named before the "--", as well as two names after it.
                if (!request.source.empty()) {
                    return Failure{
                        "more than one source file (" + request.source + ", " + rest + ")", true};
                }
                request.source = rest;
            }
        } else if (word.size() > 1 && word[0] == '-') {
            return Failure{"unknown option " + reader.Given(), true};
        } else if (request.source.empty()) {
            request.source = word;
        } else {
            return Failure{"more than one source file (" + request.source + ", " + word + ")",
                           true};
        }
        // Carries out a missing value from the branches above; their other errors return directly.
        if (failure) return failure;
    }
    if (request.source.empty()) return Failure{"no source file named", true};
    if (request.output.empty() && request.into.empty()) {
        return Failure{
            "name the project file to write with -o NAME.dsi, or the project to add "
            "to with --into BASE.dsi",
            true};
    }
    if (request.special && request.into.empty()) {
        return Failure{"--special adds to a project: give --into BASE.dsi", true};
    }
    for (const std::string* path : {&request.output, &request.into}) {
        // The case of the ending does not matter for the file to write: WELLS.DSI passes. The
        // source's ending, checked next, is compared as it stands.
        if (!path->empty() && !EndsWith(Lower(*path), ".dsi")) {
            return Failure{"a project file must end in .dsi: " + *path, true};
        }
    }
    // The readers choose the importer by the exact ending.
    const bool known = EndsWith(request.source, ".txt") || EndsWith(request.source, ".sdf") ||
                       EndsWith(request.source, ".dsi");
    if (!known) {
        return Failure{
            "SOURCE must be a text exchange or consumptive-use model file (.txt), an "
            "Ambrel file (.sdf) or a project file (.dsi), in lower case: " +
                request.source,
            true};
    }
    // Writing the project over its own source (by any name or link) would
    // replace what is being read.
    const std::string target = request.output.empty() ? request.into : request.output;
    // Saving writes the unit response function file beside the project file, so both paths are
    // compared with the source. The target is chosen here by the same rule as in Run; the two must
    // stay alike, or the check would cover a file other than the one written.
    for (const std::string& written : {target, UrfFilePath(target)}) {
        if (IsSameFile(request.source, written)) {
            return Failure{"the file to write, " + written + ", is the source file " +
                               request.source + "; choose another name",
                           true};
        }
    }
    return std::nullopt;
}

std::optional<Failure> CheckFile(const std::string& path) {
    // The error_code forms of these calls do not throw, so a path that cannot be looked up ends as
    // an ordinary failure. A directory exists but is not a regular file, and gets the second
    // message.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return Failure{"no file " + path};
    if (!std::filesystem::is_regular_file(path, ec)) return Failure{path + " is not a file"};
    return std::nullopt;
}

// The project as its file, or the sources, give it.
std::optional<Failure> Import(const Request& request, Project& project, CommandUi& ui) {
    // Both files are checked before they are read, which gives a plain message for a mistyped
    // name.
    if (auto failure = CheckFile(request.source)) return failure;
    if (request.into.empty()) {
        // As File Open: the source alone makes the project.
        ProjectFileInfo info;
        const std::string answer = ReadProject(project, request.source, /*skipOutput=*/true,
                                               /*askYearType=*/false, /*sitesOnly=*/false, &info);
        if (!answer.empty()) return Failure{answer};
        // An empty answer alone is not enough: the reader reports separately, through info,
        // whether it got the whole file.
        if (!info.whole) return Failure{request.source + " could not be read whole"};
        // A text file that is all one line (an export that lost its line
        // breaks) holds a header at most: nothing to make a project of.
        if (project.sites.empty() && EndsWith(request.source, ".txt"))
            return Failure{"no site found in " + request.source};
        return std::nullopt;
    }

    if (auto failure = CheckFile(request.into)) return failure;
    ProjectFileInfo info;
    const std::string answer = ReadProject(project, request.into, /*skipOutput=*/true,
                                           /*askYearType=*/false, /*sitesOnly=*/false, &info);
    if (!answer.empty()) return Failure{answer};
    // Going on with a partly read base would save that part over the complete file, since the base
    // is the default target.
    if (!info.whole) {
        return Failure{request.into + " could not be read whole; it is left as it was"};
    }
    // A file read straight into the project renames it after that file; the
    // project still belongs to its own file.
    const std::string name = project.name;
    // Both ways of adding report a failure through this text; empty means that none was reported.
    std::string failed;
    if (request.special) {
        AddSpecial(project, request.source, *request.special, &failed);
    } else {
        AddToProject(project, request.source, &failed);
    }
    project.name = name;
    if (ui.UnansweredQuestion()) return Failure{*ui.UnansweredQuestion(), true};
    if (!failed.empty()) return Failure{failed};
    return std::nullopt;
}

int Run(const Request& request, std::ostream& out, std::ostream& err) {
    // The interface is declared before the scope that installs it, so it is destroyed after it and
    // stays valid for as long as the import can call it.
    CommandUi ui(request, err);
    ScopedUserInterface scope(ui);
    std::optional<Failure> failure;
    Project project;
    try {
        failure = Import(request, project, ui);
        // Import looks at the questions only when adding to a project; this catches one asked
        // while a new project was being read.
        if (!failure && ui.UnansweredQuestion()) {
            failure = Failure{*ui.UnansweredQuestion(), true};
        }
    } catch (const std::exception& e) {
        // An exception becomes a failure like the others: nothing is saved, and the held message
        // is still printed below.
        failure = Failure{std::string("the import stopped: ") + e.what()};
    }
    const std::string target = request.output.empty() ? request.into : request.output;
    // This is the first step that writes to disk, so a failure before it leaves the target file
    // untouched.
    if (!failure) {
        // Not WriteProject, which also puts its message on the standard
        // error stream: the failure is said once, below.
        const std::string message = SaveProjectFiles(project, target);
        if (!message.empty()) failure = Failure{message};
    }
    // Finish runs after the save, so that a failed save is reported in the same way as a failed
    // import, and the messages come out before the line on standard output.
    ui.Finish(failure ? std::optional<std::string>(failure->message) : std::nullopt);
    // A question no option answered: the command line lacks that option.
    if (failure) return failure->usage ? kImportUsage : kImportFailure;

    out << "Wrote " << target << ": " << project.sites.size()
        << (project.sites.size() == 1 ? " site" : " sites");
    if (project.displayMode == DisplayMode::Modified && project.startYear > 0) {
        // Outside calendar mode the first year shown is one later than the stored one: a stored
        // 1990 and 2000 print as 1990-2000 for calendar years and as 1991-2000 for the other
        // types.
        const int offset = project.viewYearMode == YearType::Calendar ? 0 : 1;
        out << ", " << YearTypeName(project.viewYearMode) << " years " << project.startYear + offset
            << "-" << project.endYear << ", "
            << (project.timeUnits == TimeUnits::Days ? "daily" : "monthly");
    }
    out << '\n' << std::flush;
    return kImportSuccess;
}

}  // namespace

const char* UsageText() {
    return kUsage;
}

int ImportMain(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    Request request;
    bool help = false;
    // A failed parse goes to the error stream with a pointer to --help, whereas help that was
    // asked for goes to standard output and counts as success. The request lives here until Run
    // returns, as the interface in Run refers to it.
    if (auto failure = Parse(words, request, help)) {
        err << "Error: " << failure->message << '\n'
            << "Run quarnet_import --help for the options.\n";
        return kImportUsage;
    }
    if (help) {
        out << kUsage;
        return kImportSuccess;
    }
    return Run(request, out, err);
}

}  // namespace ruvola::importer
