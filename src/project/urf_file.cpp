#include "project/urf_file.h"

#include <iostream>
#include <limits>

#include "project/atomic_file.h"
#include "project/file_text.h"
#include "project/keyed_reader.h"

namespace ruvola {

namespace {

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
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    list = std::move(values);
    return true;
}

}  // namespace

std::string UrfFilePath(const std::string& projectPath) {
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
        if (file.Commit()) return true;
        text = UrfWriteMessage(path, file.Error());
    }
    std::cerr << text;
    if (message) *message = text;
    return false;
}

bool ReadUrfFile(Project& project, const std::string& projectPath, float version,
                 TimeUnits headerUnits) {
    const std::string path = UrfFilePath(projectPath);
    FileText file;
    if (!file.Load(path)) {
        std::cerr << UnableToOpenMessage("URF file", path, file.Error());
        return false;
    }
    TextStreamBuffer buffer(file.Text());
    std::istream in(&buffer);
    const bool bothLists = version >= 2.8f;
    const TimeUnits units =
        project.timeUnits == TimeUnits::NotSet ? headerUnits : project.timeUnits;
    std::string line;
    for (Site& site : project.sites) {
        if (!in.good() || !ReadRestOfLine(in, line) || line != site.name) return false;
        if (bothLists || units == TimeUnits::Months) {
            if (!ReadList(in, site.monthlyUrf)) return false;
        }
        if (bothLists || units == TimeUnits::Days) {
            if (!ReadList(in, site.dailyUrf)) return false;
        }
    }
    return true;
}

}  // namespace ruvola
