#pragma once

#include <cstddef>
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
// open output file PATH (REASON)" and a line end, and changes nothing.
// Otherwise, in a Modified project every site's `output` is dimensioned to
// the run window and each shown site reads as many rows as the window has
// steps; in an Original project `output` is emptied and each shown site reads
// one schedule row per expanded record and one depletion row per step. Text
// left after the last block shows "Warning: output contains extra data."
// (the results read stay). A Modified project's totals are then rebuilt
// (SummarizeRun).
//
// A file that is not the run's whole output is shown and returned, and its
// message kept in the project's `outputProblem` (cleared by a read of a
// whole file): what was read stays, but callers must not take it for the
// run's results.
//   - "The model output file PATH is incomplete; run the model again." when
//     the file ends before its last block does (a run stopped while writing,
//     a copy cut short, a row cut in half);
//   - "The model output file PATH is damaged at line N; run the model
//     again." when a line is not what its place needs (see ReadSiteOutput):
//     a row of another shape, a word that is no finite number (a "nan"
//     rate), a row out of its place, a heading replaced. Blocks after it are
//     not read.
std::string ReadModelOutput(Project& project, const std::string& path);

// The messages above, for the file at `path`.
std::string IncompleteOutputMessage(const std::string& path);
std::string DamagedOutputMessage(const std::string& path, std::size_t line);

// How a site's block was read.
enum class BlockRead {
    Whole,     // every row it needs (a section may end early at the next heading)
    CutShort,  // the file ended before the block did
    Damaged,   // a line is not what its place needs
};

// Where the reading of a file's blocks has come to: the lines read so far
// (one position is used for every block of a file) and, after a damaged
// block, the number (from 1) of the line at fault.
struct OutputPosition {
    std::size_t linesRead = 0;
    std::size_t damagedLine = 0;
};

// Reads one site's block from `in`. `count` is the number of rows of both
// sections (the run window's steps) in a Modified project, or -1 in an
// Original project (the schedule's expanded records and the site's step
// count, at least 1). Stores `volumeUnits` (the text inside the last
// parentheses of the schedule header), the schedule rows, the depletion rows
// and `output` (item 0 the volume pumped, item 1 the depletion of each row).
//
// Blank lines are skipped. The block is "Pumping Schedule", a header line
// beginning "Pumping Period", schedule rows, "Stream Depletion", a header
// line beginning "Time" and depletion rows. A schedule row is six finite
// numbers, the first its number (row k is k + 1); a depletion row is four,
// the first its time, a whole step length apart (row k's is k + 1 times the
// first row's, a positive whole number). A section may end early at the next
// heading (a site changed since the run: its remaining rows stay as they
// were), and surplus rows before the next heading are checked and skipped.
// Anything else is damage: reading stops there and `at.damagedLine` says
// where.
BlockRead ReadSiteOutput(Site& site, std::istream& in, int count, OutputPosition& at);

}  // namespace ruvola
