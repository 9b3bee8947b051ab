#include "project/model_output_reader.h"

#include <array>
#include <charconv>
#include <cmath>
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
constexpr const char* kScheduleHeader = "Pumping Period";
constexpr const char* kDepletionHeader = "Time";

// The white space of the "C" locale.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The lines of a model output file, one after the other, counted for the
// messages. The next line can be looked at before it is taken, without
// reading it from the stream (a block reader must stop before the heading
// of the next block, which the next call reads).
class Lines {
  public:
    Lines(std::istream& in, OutputPosition& at) : in_(in), at_(at) {}

    // Skips blank lines; false at the end of the input. Then the first
    // character of the next line is Peek()'s.
    bool SkipBlank() {
        std::streambuf* buffer = in_.rdbuf();
        using Traits = std::char_traits<char>;
        for (;;) {
            const Traits::int_type c = buffer->sgetc();
            if (Traits::eq_int_type(c, Traits::eof())) {
                in_.setstate(std::ios::eofbit);
                return false;
            }
            const char ch = Traits::to_char_type(c);
            if (!IsSpace(ch)) return true;
            if (ch == '\n') ++at_.linesRead;
            buffer->sbumpc();
        }
    }
    int Peek() { return in_.rdbuf()->sgetc(); }

    // The next line without its line end (a CR before the LF is dropped);
    // false at the end of the input.
    bool Take(std::string& line) {
        if (!std::getline(in_, line)) return false;
        if (!in_.eof()) ++at_.linesRead;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }

    // The number (from 1) of the line Take() reads next.
    std::size_t Next() const { return at_.linesRead + 1; }
    // The input has ended: the line taken last had no line end (a file cut
    // short in it) or there is none left.
    bool AtEnd() const { return in_.eof(); }

  private:
    std::istream& in_;
    OutputPosition& at_;
};

// Whether the next non-blank line is a row: rows start with a number,
// headings and anything else with something else.
bool RowFollows(Lines& lines) {
    if (!lines.SkipBlank()) return false;
    const int c = lines.Peek();
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// A whole word as a finite number, read as the C library reads it but
// without the locale. False for anything else ("nan", "inf", "1.5x").
bool ParseNumber(std::string_view word, double& value) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    if (begin != end && *begin == '+') ++begin;
    const std::from_chars_result r = std::from_chars(begin, end, value);
    return r.ec == std::errc() && r.ptr == end && begin != end && std::isfinite(value);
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
    std::string_view rest_;
};

// Reads a row of exactly `n` numbers into `values`; false when the line has
// another shape or a word that is no finite number.
template <std::size_t n>
bool ReadRow(std::string_view line, std::array<double, n>& values) {
    Words words(line);
    for (double& value : values) {
        if (!ParseNumber(words.Next(), value)) return false;
    }
    return words.Next().empty();
}

// A heading line ("Pumping Schedule") and the header after it; Damaged when
// the next non-blank line is something else, CutShort when the file ends.
BlockRead ReadHeading(Lines& lines, OutputPosition& at, const char* heading, const char* header,
                      std::string& headerLine) {
    std::string line;
    if (!lines.SkipBlank()) return BlockRead::CutShort;
    const std::size_t where = lines.Next();
    if (!lines.Take(line)) return BlockRead::CutShort;
    // A line the file ends in, without its line end, was cut in it.
    if (line.rfind(heading, 0) != 0) {
        at.damagedLine = where;
        return lines.AtEnd() ? BlockRead::CutShort : BlockRead::Damaged;
    }
    const std::size_t headerAt = lines.Next();
    if (!lines.Take(headerLine)) return BlockRead::CutShort;
    if (headerLine.rfind(header, 0) != 0) {
        at.damagedLine = headerAt;
        return lines.AtEnd() ? BlockRead::CutShort : BlockRead::Damaged;
    }
    return BlockRead::Whole;
}

// The rows of one section: `expected` are stored (their number fields
// checked: `rowNumber(k)` gives the number row k must start with, or a
// negative number for one the first row fixes), surplus rows before the next
// heading are checked and skipped. Rows stop at the first line that is not a
// row. `store(k, values)` keeps row k.
template <std::size_t n, class Number, class Store>
BlockRead ReadRows(Lines& lines, OutputPosition& at, std::size_t expected, Number rowNumber,
                   Store store, std::size_t& read) {
    std::string line;
    std::array<double, n> values{};
    for (std::size_t k = 0; RowFollows(lines); ++k) {
        const std::size_t where = lines.Next();
        lines.Take(line);
        if (!ReadRow(line, values) || values[0] != rowNumber(k, values[0])) {
            at.damagedLine = where;
            // The last line, without its line end: a row cut in half.
            return lines.AtEnd() ? BlockRead::CutShort : BlockRead::Damaged;
        }
        if (k < expected) {
            store(k, values);
            ++read;
        }
    }
    return BlockRead::Whole;
}

}  // namespace

BlockRead ReadSiteOutput(Site& site, std::istream& in, int count, OutputPosition& at) {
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

    Lines lines(in, at);
    std::string header;
    BlockRead result = ReadHeading(lines, at, kScheduleHeading, kScheduleHeader, header);
    if (result != BlockRead::Whole) return result;
    const std::size_t open = header.rfind('(');
    const std::size_t close = header.rfind(')');
    if (open != std::string::npos && close != std::string::npos && open < close)
        site.volumeUnits = header.substr(open + 1, close - open - 1);

    if (site.output.TotalValueCount(OutputDataTD::kVolumePumped) == 0)
        site.output.SetSingleYearLength(static_cast<int>(d));

    // Schedule rows: their number, Q, length, cumulative time, volume pumped
    // this period and cumulative volume; row k is numbered k + 1.
    std::vector<double> pumped;
    pumped.reserve(static_cast<std::size_t>(n));
    std::size_t read = 0;
    result = ReadRows<6>(
        lines, at, static_cast<std::size_t>(n),
        [](std::size_t k, double) { return static_cast<double>(k + 1); },
        [&](std::size_t k, const std::array<double, 6>& v) {
            site.schedule[k] = {v[1], v[2], v[3], v[4], v[5]};
            pumped.push_back(v[4]);
        },
        read);
    // Positions past the series' values are dropped.
    WriteItemValues(site.output, OutputDataTD::kVolumePumped, pumped);
    if (result != BlockRead::Whole) return result;
    // Rows missing before the next heading are a file written that way; rows
    // missing at the end of the file are a file cut short.
    if (read < static_cast<std::size_t>(n) && lines.AtEnd()) return BlockRead::CutShort;

    result = ReadHeading(lines, at, kDepletionHeading, kDepletionHeader, header);
    if (result != BlockRead::Whole) return result;

    // Depletion rows: time, rate, cumulative volume and volume this step. The
    // times are the steps' ends, a whole step length apart: row k's is k + 1
    // times the first row's.
    site.depletion.resize(static_cast<std::size_t>(d));
    std::vector<double> depleted;
    depleted.reserve(static_cast<std::size_t>(d));
    double firstTime = 0.0;
    read = 0;
    result = ReadRows<4>(
        lines, at, static_cast<std::size_t>(d),
        [&](std::size_t k, double time) {
            if (k == 0) firstTime = time > 0 && time == std::floor(time) ? time : -1.0;
            return static_cast<double>(k + 1) * firstTime;
        },
        [&](std::size_t k, const std::array<double, 4>& v) {
            DepletionStep& row = site.depletion[k];
            row.time = v[0];
            row.rate = v[1];
            row.volume = v[2];
            row.volumeThisStep = v[3];
            depleted.push_back(v[3]);
        },
        read);
    WriteItemValues(site.output, OutputDataTD::kDepletionVolume, depleted);
    if (result != BlockRead::Whole) return result;
    if (read < static_cast<std::size_t>(steps) && lines.AtEnd()) return BlockRead::CutShort;
    // Fewer rows than the site has steps end at the next block's heading; any
    // other line there is damage. (After a whole section, text that is not a
    // heading is the next block's to judge, or extra data after the last.)
    if (read < static_cast<std::size_t>(steps) && lines.SkipBlank() &&
        lines.Peek() != kScheduleHeading[0]) {
        at.damagedLine = lines.Next();
        return BlockRead::Damaged;
    }
    return BlockRead::Whole;
}

std::string IncompleteOutputMessage(const std::string& path) {
    return "The model output file " + path + " is incomplete; run the model again.";
}

std::string DamagedOutputMessage(const std::string& path, std::size_t line) {
    return "The model output file " + path + " is damaged at line " + std::to_string(line) +
           "; run the model again.";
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
    BlockRead blocks = BlockRead::Whole;  // how the shown sites' blocks were read
    OutputPosition at;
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
            // Blocks after a damaged one are not read: their places are not
            // known.
            if (blocks != BlockRead::Damaged) {
                const BlockRead block = ReadSiteOutput(site, in, count, at);
                if (block != BlockRead::Whole) blocks = block;
            }
            // The blocks are read once: a run's file (hundreds of
            // megabytes) need not stay in memory beside the results.
            const std::size_t offset = buffer.Offset();
            text.Done(done, offset);
            done = offset;
        }
    }

    bool extra = false;
    if (blocks == BlockRead::Whole) {
        in.clear();
        std::string word;
        extra = static_cast<bool>(in >> word);
        if (extra) Ui().ShowMessage("Warning: output contains extra data.");
    }
    // Every block the writer writes ends with a line end: a last block that
    // ends the file without one was cut in the middle of a row.
    const std::string_view all = text.Text();
    if (blocks == BlockRead::Whole && shown && !extra && !all.empty() && all.back() != '\n')
        blocks = BlockRead::CutShort;
    if (modified) SummarizeRun(project);
    switch (blocks) {
        case BlockRead::Whole:
            project.outputProblem.clear();
            return {};
        case BlockRead::CutShort:
            project.outputProblem = IncompleteOutputMessage(file);
            break;
        case BlockRead::Damaged:
            project.outputProblem = DamagedOutputMessage(file, at.damagedLine);
            break;
    }
    Ui().ShowMessage(project.outputProblem);
    return project.outputProblem;
}

}  // namespace ruvola
