#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "project/project.h"
#include "timeseries/pumping_rec_td.h"

// Small projects for the model run tests, and a scratch folder for the model
// output files they write.

namespace ruvola::test {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class ScratchFolder {
  public:
    ScratchFolder() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("ruvola-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A Modified calendar-year project over first..last at the scale `units`
// (Days or Months), run window the whole period, named `name` (the path of
// its files without extension), without sites.
inline Project ModifiedProject(const std::string& name, TimeUnits units, int first, int last) {
    Project project;
    project.name = name;
    project.displayMode = DisplayMode::Modified;
    project.startYear = project.historicalStartYear = project.runStartYear = first;
    project.endYear = project.historicalEndYear = project.runEndYear = project.runIgnoreYear = last;
    project.SetTimeUnits(units);
    return project;
}

// Appends a site of the given type with an effective stream depletion factor
// of `sdfDays`, pumping rate(i) gallons per minute in record i (flat index
// over the project's period). Returns it.
inline Site& AddRecordSite(Project& project, const std::string& name, PumpingType type,
                           double sdfDays, const std::function<double(int)>& rate) {
    Site& site = project.sites[static_cast<size_t>(project.AddSite(name, ""))];
    site.SetPumpingType(type);
    site.boundaryCondition = BoundaryCondition::EffectiveSdf;
    site.effectiveSdf = sdfDays;
    const int m = site.pumpingRecords.TotalValueCount(PumpingRecTD::kQ);
    for (int i = 0; i < m; ++i) {
        site.pumpingRecords.SetValueAt(PumpingRecTD::kQ, i, rate(i));
        site.pumpingRecords.SetValueAt(PumpingRecTD::kDelt, i, 1.0);
    }
    return site;
}

}  // namespace ruvola::test
