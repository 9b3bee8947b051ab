#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "project/project.h"

// The unit response function file beside a project file: the project file's
// path with its last character replaced by "u" (".dsi" -> ".dsu"). One block
// per site, in the order of the project's sites:
//
//   <site name>
//   <n> <v1> <v2> ... <vn>     the monthly list
//   <m> <w1> <w2> ... <wm>     the daily list
//
// Files of projects older than 2.8 hold one list per site: the monthly list
// when the project's time units are Months, the daily list when they are
// Days. Which list a run uses is SelectUrf's choice (engine/run_site.h).

namespace ruvola {

// The companion file's path for a project file path.
std::string UrfFilePath(const std::string& projectPath);

// Writes the URF file for all sites (replacing it whole or not at all). On
// failure writes "Unable to open URF file <path> (reason)" when it cannot be
// created, or "Unable to write URF file <path> (reason)" when writing or
// replacing it failed (a full disk), and a line end, to the standard error
// stream, puts the same text into `message` when given, and returns false.
bool WriteUrfFile(const Project& project, const std::string& projectPath,
                  std::string* message = nullptr);

// The URF file's text for all sites.
void WriteUrfText(const Project& project, std::ostream& out);

// The messages above, without writing them anywhere.
std::string UrfOpenMessage(const std::string& path, const std::string& reason);
std::string UrfWriteMessage(const std::string& path, const std::string& reason);

// Why a URF file was not read whole, and where the reading stopped.
struct UrfReadProblem {
    // The system's reason ("No such file or directory", "not a file"), or
    // "damaged at line N" for a block that is missing, names another site or
    // holds no list that can be read.
    std::string reason;
    // The first site whose lists were not read; it and every site after it
    // keep the lists they had.
    std::size_t firstUnreadSite = 0;
};

// Reads the URF file into the sites, with the project file's format version.
// For a file older than 2.8, `headerUnits` (the project file's own "time
// units=" line) decides which single list a site has when the project has
// no time scale of its own yet (an Original-mode project). True when every
// site was read. A file that cannot be opened leaves every list as it was; a
// block whose name line differs from its site's name, or whose list cannot
// be read whole, stops the reading there: that site and the ones after it
// keep their lists. On false `problem`, when given, tells why and where.
bool ReadUrfFile(Project& project, const std::string& projectPath, float version,
                 TimeUnits headerUnits = TimeUnits::NotSet, UrfReadProblem* problem = nullptr);

// What a user must be told when a URF file was not read whole: "Warning:
// unable to read the URF file PATH (REASON); these sites that use unit
// response functions have none and get no depletion: A, B." for the sites
// from `problem.firstUnreadSite` on whose boundary condition is URF. Empty
// when there is none (the other conditions need no unit response).
std::string UrfWarning(const Project& project, const std::string& urfPath,
                       const UrfReadProblem& problem);

}  // namespace ruvola
