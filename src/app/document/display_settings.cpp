#include "document/display_settings.h"

#include <limits>
#include <string>

namespace quarnet {

namespace {

void WriteList(std::ostream& out, const std::vector<int>& values) {
    out << values.size();
    for (int v : values)
        out << ' ' << v;
}

void SkipRestOfLine(std::istream& in) {
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

// Reads a count and that many integers into `values`. The list is replaced
// only once the count is read; a file that ends inside the list leaves the
// entries read so far. A negative count reads as an empty list.
bool ReadList(std::istream& in, std::vector<int>& values) {
    int count = 0;
    if (!(in >> count)) return false;
    values.clear();
    for (int i = 0; i < count; ++i) {
        int v = 0;
        if (!(in >> v)) return false;
        values.push_back(v);
    }
    return true;
}

// True when something other than white space is left.
bool GoesOn(std::istream& in) {
    in >> std::ws;
    return in.good();
}

}  // namespace

void WriteDisplaySettings(const DisplaySettings& s, std::ostream& out) {
    auto digit = [](bool flag) { return flag ? '1' : '0'; };
    WriteList(out, s.wellColumnWidths);
    out << '\n';
    out << "Output Options:\n";
    out << digit(s.openInExcel) << " Excel\n";
    out << digit(s.compact) << " Compact\n";
    out << digit(s.database) << " Database\n";
    out << digit(s.positiveDepletions) << " PositiveDepletions\n";
    out << digit(s.standard) << " Standard\n";
    out << digit(s.trimId) << " Trim ID\n";
    out << digit(s.singleColumn) << "Single Column\n";
    WriteList(out, s.selectedSites);
    out << ' ';
    WriteList(out, s.selectedYears);
    out << '\n';
    out << digit(s.monthMajor) << " Month Major\n";
    out << s.forecastPrecision << " Forecast Precision\n";
}

void ReadDisplaySettings(DisplaySettings& s, std::istream& in) {
    s.wellColumnWidths.clear();
    if (!ReadList(in, s.wellColumnWidths)) return;

    std::string line;
    bool found = false;
    while (std::getline(in, line)) {
        if (line.find("Output Options") != std::string::npos) {
            found = true;
            break;
        }
    }
    if (!found) return;

    // Each flag sits at the start of its own line, followed by its name.
    bool* const flags[] = {&s.openInExcel, &s.compact, &s.database,    &s.positiveDepletions,
                           &s.standard,    &s.trimId,  &s.singleColumn};
    for (bool* flag : flags) {
        int value = 0;
        if (!(in >> value)) return;
        *flag = value == 1;
        SkipRestOfLine(in);
    }

    if (!GoesOn(in)) return;
    if (!ReadList(in, s.selectedSites)) return;
    if (!GoesOn(in)) return;
    if (!ReadList(in, s.selectedYears)) return;

    if (!GoesOn(in)) return;
    int value = 0;
    if (!(in >> value)) return;
    s.monthMajor = value == 1;
    SkipRestOfLine(in);

    if (!GoesOn(in)) return;
    if (in >> value) s.forecastPrecision = value < 0 ? -1 : value;
}

}  // namespace quarnet
