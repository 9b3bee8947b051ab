#pragma once

#include <istream>
#include <string>

#include "project/project.h"

// Reads a model output file (".dso") back into a project: one report block
// per site shown in output, in site order (the layout the site report
// writes). Blocks are matched to sites by position among the shown sites.

namespace ruvola {

// Reads the model output file of a project file (`path` with its last
// character replaced by "o": ".dsi" -> ".dso") into the project's sites and
// rebuilds the run totals. Returns the empty text on success, otherwise the
// message; the project reader drops it, so a project without output simply
// shows no results.
//
// A file that cannot be opened (or is not a regular file) gives "Unable to
// open output file PATH (REASON)" and a line end, and changes nothing. Otherwise, in a Modified
// project every site's `output` is dimensioned to the run window and each shown site reads as many
// rows as the window has steps; in an Original project `output` is emptied and each shown site
// reads one schedule row per expanded record and one depletion row per step. Text left after the
// last block shows "Warning: output contains extra data." (the results read stay). A Modified
// project's totals are then rebuilt (SummarizeRun).
//
// A file that ends before its last block does (a run stopped while writing,
// a copy cut short, a row cut in half) shows and returns "The model output
// file PATH is incomplete; run the model again." and sets the project's
// `outputIncomplete` (cleared by every other read): what was read stays, but
// callers must not take it for the run's results.
std::string ReadModelOutput(Project& project, const std::string& path);

// The message above, for the file at `path`.
std::string IncompleteOutputMessage(const std::string& path);

// Reads one site's block from `in`. `count` is the number of rows of both
// sections (the run window's steps) in a Modified project, or -1 in an
// Original project (the schedule's expanded records and the site's step
// count, at least 1). Stores `volumeUnits` (the text inside the last
// parentheses of the schedule header), the schedule rows, the depletion rows
// and `output` (item 0 the volume pumped, item 1 the depletion of each row).
//
// Rows are read line by line. A row field that is not a number leaves that
// field as it was. A depletion row whose rate is not a number ("nan") keeps
// its values, and the first such row of the block shows "SITE generated an
// error in output.". A section that ends early (the next heading or the end
// of the file) leaves its remaining rows as they were; surplus rows before
// the next heading are skipped. Returns false when the file ended before the
// block did (a heading missing, or rows missing at the end of the file).
bool ReadSiteOutput(Site& site, std::istream& in, int count);

}  // namespace ruvola
