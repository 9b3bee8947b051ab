#include "project/model_output_reader.h"

#include <cctype>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <vector>

#include "common/user_interface.h"
#include "project/file_text.h"
#include "project/item_values.h"
#include "project/step_count.h"
#include "project/summarize_run.h"

namespace ruvola {

namespace {

constexpr const char* kScheduleHeading = "Pumping Schedule";
constexpr const char* kDepletionHeading = "Stream Depletion";

// The next line without its line end (a CR before the LF is dropped).
bool ReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// Reads lines up to and including the one that starts with `heading`.
bool SkipPast(std::istream& in, const char* heading) {
    std::string line;
    while (ReadLine(in, line)) {
        if (line.rfind(heading, 0) == 0) return true;
    }
    return false;
}

// Whether another row follows: rows start with a number, headings with a
// letter. Blank lines are skipped.
bool RowFollows(std::istream& in) {
    in >> std::ws;
    const int c = in.peek();
    return c != std::char_traits<char>::eof() && !std::isalpha(c);
}

// The number at the start of `word` (the rest is ignored), read as the C
// library reads it but without the locale. False when there is none.
bool ParseNumber(std::string_view word, double& value) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    if (begin != end && *begin == '+') ++begin;
    return std::from_chars(begin, end, value).ec == std::errc();
}

bool ContainsNan(std::string_view word) {
    for (std::size_t i = 0; i + 3 <= word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(word[i])) == 'n' &&
            std::tolower(static_cast<unsigned char>(word[i + 1])) == 'a' &&
            std::tolower(static_cast<unsigned char>(word[i + 2])) == 'n') {
            return true;
        }
    }
    return false;
}

// The white-space separated words of a line, one after the other; an empty
// word once they run out. (A daily run has millions of rows: the words are
// views into the line, not copies.)
class Words {
  public:
    explicit Words(std::string_view line) : rest_(line) {}

    std::string_view Next() {
        std::size_t i = 0;
        while (i < rest_.size() && IsSpace(rest_[i]))
            ++i;
        std::size_t j = i;
        while (j < rest_.size() && !IsSpace(rest_[j]))
            ++j;
        const std::string_view word = rest_.substr(i, j - i);
        rest_.remove_prefix(j);
        return word;
    }

  private:
    // The white space of the "C" locale.
    static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    std::string_view rest_;
};

// Rows read, for telling a file that ends early from a whole one.
void ReadScheduleRows(Site& site, std::istream& in, std::size_t n, std::size_t& read) {
    std::vector<double> pumped;
    pumped.reserve(n);
    std::string line;
    for (std::size_t k = 0; k < n && RowFollows(in) && ReadLine(in, line); ++k) {
        PumpingScheduleStep& step = site.schedule[k];
        Words words(line);
        words.Next();  // the row number
        for (double* field : {&step.q, &step.length, &step.cumulativeTime, &step.volumePumped,
                              &step.cumulativeVolumePumped}) {
            const std::string_view word = words.Next();
            double value = 0.0;
            if (word.empty() || !ParseNumber(word, value)) break;
            *field = value;
        }
        pumped.push_back(step.volumePumped);
        ++read;
    }
    // Positions past the series' values are dropped.
    WriteItemValues(site.output, OutputDataTD::kVolumePumped, pumped);
}

void ReadDepletionRows(Site& site, std::istream& in, std::size_t d, std::size_t& read) {
    std::vector<double> depleted;
    depleted.reserve(d);
    bool reported = false;
    std::string line;
    for (std::size_t i = 0; i < d && RowFollows(in) && ReadLine(in, line); ++i) {
        DepletionStep& row = site.depletion[i];
        Words words(line);
        const std::string_view time = words.Next();
        const std::string_view rate = words.Next();
        const std::string_view volume = words.Next();
        const std::string_view thisStep = words.Next();
        double value = 0.0;
        if (ParseNumber(time, value)) row.time = value;
        if (!ContainsNan(rate)) {
            // An unreadable word is 0, as the C library converts it.
            row.rate = ParseNumber(rate, value) ? value : 0.0;
            row.volume = ParseNumber(volume, value) ? value : 0.0;
            row.volumeThisStep = ParseNumber(thisStep, value) ? value : 0.0;
        } else if (!reported) {
            Ui().ShowMessage(site.name + " generated an error in output.");
            reported = true;
        }
        depleted.push_back(row.volumeThisStep);
        ++read;
    }
    WriteItemValues(site.output, OutputDataTD::kDepletionVolume, depleted);
}

}  // namespace

bool ReadSiteOutput(Site& site, std::istream& in, int count) {
    const long long stored = site.pumpingRecords.TotalValueCount(PumpingRecTD::kQ);
    long long n = site.cycleCount > 0 ? stored * site.cycleCount : 0;
    long long d = 0;
    long long steps = 0;  // depletion rows the model run writes for the site
    if (count > 0) {
        n = d = steps = count;
    } else {
        d = steps = StepCount(site).stepCount;
        if (d <= 0) d = 1;
    }
    if (site.printoutInterval < 1) steps = 0;
    site.schedule.resize(static_cast<std::size_t>(n));

    std::string header;
    if (!SkipPast(in, kScheduleHeading) || !ReadLine(in, header)) return false;
    const std::size_t open = header.rfind('(');
    const std::size_t close = header.rfind(')');
    if (open != std::string::npos && close != std::string::npos && open < close)
        site.volumeUnits = header.substr(open + 1, close - open - 1);

    if (site.output.TotalValueCount(OutputDataTD::kVolumePumped) == 0)
        site.output.SetSingleYearLength(static_cast<int>(d));
    std::size_t read = 0;
    ReadScheduleRows(site, in, static_cast<std::size_t>(n), read);
    // Rows missing before the next heading are a file written that way; rows
    // missing at the end of the file are a file cut short.
    if (read < static_cast<std::size_t>(n) && !RowFollows(in) && in.eof()) return false;

    if (!SkipPast(in, kDepletionHeading) || !ReadLine(in, header)) return false;
    site.depletion.resize(static_cast<std::size_t>(d));
    read = 0;
    ReadDepletionRows(site, in, static_cast<std::size_t>(d), read);
    return read >= static_cast<std::size_t>(steps) || !in.eof();
}

std::string IncompleteOutputMessage(const std::string& path) {
    return "The model output file " + path + " is incomplete; run the model again.";
}

std::string ReadModelOutput(Project& project, const std::string& path) {
    std::string file = path;
    if (!file.empty()) file.back() = 'o';
    // A daily run over decades writes hundreds of megabytes: the file is
    // read in place (FileText maps it) rather than copied through a stream.
    FileText text;
    if (!text.Load(file)) return UnableToOpenMessage("output file", file, text.Error());
    TextStreamBuffer buffer(text.Text());
    std::istream in(&buffer);

    const bool modified = project.displayMode == DisplayMode::Modified;
    int count = -1;
    bool counted = false;
    bool blocks = true;  // every shown site's block was there in full
    bool shown = false;
    std::size_t done = 0;  // the text read so far, given back as it goes
    for (Site& site : project.sites) {
        if (modified) {
            site.output.Forecast(YearType::Calendar, project.runStartYear, project.runEndYear);
            // Every site of the window has the first one's number of steps.
            if (!counted) count = site.output.TotalValueCount(OutputDataTD::kVolumePumped);
            counted = true;
        } else {
            site.output.SetYears(0, site.output.FirstYear());
        }
        if (project.customOutputs.IsShownInOutput(site)) {
            shown = true;
            if (!ReadSiteOutput(site, in, count)) blocks = false;
            // The blocks are read once: a run's file (hundreds of
            // megabytes) need not stay in memory beside the results.
            const std::size_t at = buffer.Offset();
            text.Done(done, at);
            done = at;
        }
    }

    in.clear();
    std::string word;
    const bool extra = blocks && static_cast<bool>(in >> word);
    if (extra) Ui().ShowMessage("Warning: output contains extra data.");
    // Every block the writer writes ends with a line end: a last block that
    // ends the file without one was cut in the middle of a row.
    const std::string_view all = text.Text();
    const bool whole = blocks && (!shown || extra || all.empty() || all.back() == '\n');
    if (modified) SummarizeRun(project);
    project.outputIncomplete = !whole;
    if (whole) return {};
    const std::string message = IncompleteOutputMessage(file);
    Ui().ShowMessage(message);
    return message;
}

}  // namespace ruvola
