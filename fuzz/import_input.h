#pragma once

// One fuzz input run through an importer, shared by the import fuzz targets
// and the regression test that replays their kept corpus.
//
// The input is the imported file. It is imported into an empty project and
// into two existing ones (monthly Calendar and daily Irrigation, matched by
// name and by position), then merged into an existing project with "Add to
// Project" and "Add Special". Every project that comes out in the Modified
// mode must save to a project file that reads back.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "project/change_period.h"
#include "project/import/add_to_project.h"
#include "project/import/ambrel_import.h"
#include "project/import/consumption_model_import.h"
#include "project/import/merge_by_position.h"
#include "project/import/text_import.h"
#include "read_project_input.h"

namespace ruvola::fuzz {

enum class ImportKind { Text, ConsumptionModel, Ambrel };

// A Modified project over the year labels first..last with two sites.
inline Project ExistingProject(YearType yearType, TimeUnits units, int first, int last) {
    Project p;
    p.displayMode = DisplayMode::Modified;
    p.viewYearMode = yearType;
    const int start = yearType == YearType::Calendar ? first : first - 1;
    p.startYear = start;
    p.endYear = last;
    p.historicalStartYear = start;
    p.historicalEndYear = last;
    p.SetTimeUnits(units);
    ChangePeriod(p, start, last);
    p.AddSite("A", "first");
    p.AddSite("0012, North", "second");
    p.sites[1].SetPumpingType(PumpingType::Recharge);
    return p;
}

// The empty text when the project saves to a file that reads back. Large
// projects are passed over: writing and reading them back would take most
// of the fuzzer's time, and the project reader has its own fuzzer.
inline std::string CheckSaves(const Project& p, const std::string& path, const char* step) {
    if (p.displayMode != DisplayMode::Modified) return {};
    const long long years = static_cast<long long>(p.endYear) - p.startYear + 1;
    const long long perYear = p.timeUnits == TimeUnits::Days ? 366 : 12;
    if (years * perYear * static_cast<long long>(p.sites.size()) > 1000) return {};
    std::istringstream in(ProjectText(p));
    Project again;
    const std::string message = ReadProjectText(again, in, path, false);
    if (message.empty()) return {};
    return std::string("the project after ") + step + " does not read back: " + message;
}

inline std::string Import(ImportKind kind, Project& p, const std::string& path, bool sitesOnly,
                          bool askYearType) {
    switch (kind) {
        case ImportKind::Text:
            return ImportText(p, path, sitesOnly, askYearType);
        case ImportKind::ConsumptionModel:
            return ImportConsumptionModel(p, path, YearType::Calendar, sitesOnly, askYearType);
        case ImportKind::Ambrel:
            return ImportAmbrel(p, path, sitesOnly);
    }
    return {};
}

// Runs one input with its file in `folder` (which must exist). Returns the
// empty text, or what went wrong.
inline std::string ImportInput(ImportKind kind, const std::uint8_t* data, std::size_t size,
                               const std::string& folder) {
    SilentUi ui;
    ScopedUserInterface scope(ui);
    const std::string path = folder + (kind == ImportKind::Ambrel ? "/input.sdf" : "/input.txt");
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    const std::string projectPath = folder + "/input.dsi";
    std::string broken;
    const auto check = [&](const Project& p, const char* step) {
        if (broken.empty()) broken = CheckSaves(p, projectPath, step);
    };

    Project empty;
    Import(kind, empty, path, false, true);
    check(empty, "an import into an empty project");

    Project monthly = ExistingProject(YearType::Calendar, TimeUnits::Months, 1995, 2005);
    Import(kind, monthly, path, false, false);
    check(monthly, "an import by name");

    Project daily = ExistingProject(YearType::Irrigation, TimeUnits::Days, 2001, 2001);
    Import(kind, daily, path, true, false);
    check(daily, "an import by position");

    Project added = ExistingProject(YearType::Calendar, TimeUnits::Months, 1999, 2001);
    AddToProject(added, path);
    check(added, "Add to Project");

    Project special = ExistingProject(YearType::USGS, TimeUnits::Months, 1999, 2001);
    AddSpecial(special, path, SiteNaming::KeepOriginal);
    check(special, "Add Special");
    return broken;
}

}  // namespace ruvola::fuzz
