/*
 * Stores the sites' unit response lists in a text file beside the project file and reads them
 * back. Writing goes through AtomicFile, and Commit decides whether it succeeded. Reading loads
 * the whole text, then walks it in site order and checks each name line before taking the lists
 * after it. When reading stops early, the sites before that point have their new lists, and
 * UrfWarning names the affected ones from the recorded position on.
 */
#include "project/urf_file.h"

#include <algorithm>
#include <iostream>
#include <limits>

#include "project/atomic_file.h"
#include "project/file_text.h"
#include "project/keyed_reader.h"

namespace ruvola {

namespace {

// An empty list becomes the line "0", so a block has three lines whatever its lists hold.
void WriteList(std::ostream& out, const std::vector<double>& list) {
    out << list.size();
    for (double v : list)
        out << ' ' << v;
    out << '\n';
}

// A count and that many numbers; the rest of the line is skipped. The list
// changes only when it was read whole.
bool ReadList(std::istream& in, std::vector<double>& list) {
    int n = 0;
    if (!ReadCount(in, n)) return false;
    std::vector<double> values(static_cast<size_t>(n));
    for (double& v : values) {
        if (!(in >> v)) return false;
    }
    // Extraction stops right after the last number; without this the next name would be read from
    // the remainder of this line.
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    list = std::move(values);
    return true;
}

}  // namespace

std::string UrfFilePath(const std::string& projectPath) {
    // Taken apart because back() on an empty string is undefined.
    if (projectPath.empty()) return "u";
    std::string path = projectPath;
    path.back() = 'u';
    return path;
}

void WriteUrfText(const Project& project, std::ostream& out) {
    for (const Site& site : project.sites) {
        out << site.name << '\n';
        WriteList(out, site.monthlyUrf);
        WriteList(out, site.dailyUrf);
    }
}

std::string UrfOpenMessage(const std::string& path, const std::string& reason) {
    return "Unable to open URF file " + path + " (" + reason + ")\n";
}

std::string UrfWriteMessage(const std::string& path, const std::string& reason) {
    return "Unable to write URF file " + path + " (" + reason + ")\n";
}

bool WriteUrfFile(const Project& project, const std::string& projectPath, std::string* message) {
    const std::string path = UrfFilePath(projectPath);
    AtomicFile file(path);
    std::string text;
    if (!file.IsOpen()) {
        text = UrfOpenMessage(path, file.Error());
    } else {
        WriteUrfText(project, file.Stream());
        // The stream is not tested while the text is written, so this result alone tells success
        // from failure.
        if (file.Commit()) return true;
        text = UrfWriteMessage(path, file.Error());
    }
    std::cerr << text;
    if (message) *message = text;
    return false;
}

bool ReadUrfFile(Project& project, const std::string& projectPath, float version,
                 TimeUnits headerUnits, UrfReadProblem* problem) {
    UrfReadProblem ignored;
    // Bound to a local when the caller gives no problem, so the code below can fill it without a
    // test.
    UrfReadProblem& why = problem ? *problem : ignored;
    const std::string path = UrfFilePath(projectPath);
    FileText file;
    if (!file.Load(path)) {
        // Nothing has been read yet, so the unread sites start at 0.
        why = {file.Error(), 0};
        return false;
    }
    const std::string_view text = file.Text();
    TextStreamBuffer buffer(text);
    std::istream in(&buffer);
    // The line of the part that failed: the one its reading started on (past
    // the line end the part before it left behind).
    std::size_t partStart = 0;
    auto damaged = [&](std::size_t site) {
        std::size_t at = partStart;
        while (at < text.size() && (text[at] == '\n' || text[at] == '\r'))
            ++at;
        const auto before = text.substr(0, std::min(at, text.size()));
        const std::size_t line =
            1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        why = {"damaged at line " + std::to_string(line), site};
        return false;
    };
    // The literal must be a float: 2.8f is about 2.79999995, so a version held as the float 2.8
    // would test below the double 2.8.
    const bool bothLists = version >= 2.8f;
    const TimeUnits units =
        project.timeUnits == TimeUnits::NotSet ? headerUnits : project.timeUnits;
    std::string line;
    for (std::size_t k = 0; k < project.sites.size(); ++k) {
        Site& site = project.sites[k];
        partStart = buffer.Offset();
        if (!in.good() || !ReadRestOfLine(in, line) || line != site.name) return damaged(k);
        // In an older file whose units are neither Months nor Days, both tests fail and a block is
        // its name line alone.
        if (bothLists || units == TimeUnits::Months) {
            partStart = buffer.Offset();
            if (!ReadList(in, site.monthlyUrf)) return damaged(k);
        }
        if (bothLists || units == TimeUnits::Days) {
            partStart = buffer.Offset();
            if (!ReadList(in, site.dailyUrf)) return damaged(k);
        }
    }
    return true;
}

std::string UrfWarning(const Project& project, const std::string& urfPath,
                       const UrfReadProblem& problem) {
    std::string names;
    for (std::size_t k = problem.firstUnreadSite; k < project.sites.size(); ++k) {
        const Site& site = project.sites[k];
        if (site.boundaryCondition != BoundaryCondition::Urf) continue;
        names += (names.empty() ? "" : ", ") + site.name;
    }
    if (names.empty()) return {};
    return "Warning: unable to read the URF file " + urfPath + " (" + problem.reason +
           "); these sites that use unit response functions have none and get no depletion: " +
           names + ".";
}

}  // namespace ruvola
