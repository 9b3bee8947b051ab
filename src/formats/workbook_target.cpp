/*
 * Lays table cells out on worksheets through libxlsxwriter and carries a long table on over
 * further sheets. Place gives a cell its sheet and row, opening sheets as the lines reach them;
 * the cell is then written and its width noted, and the widths are applied when the sheet is left
 * or the table finished. Header cells are also kept in memory, to be repeated on further sheets.
 * The first error is held, and later cells are then dropped. Lines must come in ascending order,
 * since constant-memory mode cannot return to an earlier row.
 */
#include "formats/workbook_target.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "formats/run_facts.h"
#include "output/number_cell.h"

namespace ruvola {

namespace {

// Column widths in characters: never narrower than a short number, never so
// wide that one long label swallows the screen.
constexpr size_t kMinWidth = 6;
constexpr size_t kMaxWidth = 60;

// Two decimals give "0.00" and none give "0"; a negative count gives the empty text, which Format
// takes as no number format at all.
std::string VolumeFormat(int decimals) {
    if (decimals < 0) return {};
    if (decimals == 0) return "0";
    return "0." + std::string(static_cast<size_t>(decimals), '0');
}

}  // namespace

// Two rows are the least that work: Place divides by rowsPerSheet_ - 1, the lines left beside the
// header.
WorkbookTarget::WorkbookTarget(lxw_workbook* workbook, int decimals, int rowsPerSheet)
    : workbook_(workbook), decimals_(decimals), rowsPerSheet_(std::max(rowsPerSheet, 2)) {}

void WorkbookTarget::Check(lxw_error error) {
    if (error != LXW_NO_ERROR && error_.empty()) error_ = lxw_strerror(error);
}

void WorkbookTarget::StartSheet() {
    // widths_ still belongs to the sheet being left, so it has to be applied before it is cleared
    // below.
    if (sheet_) FitColumns();
    ++sheetIndex_;
    const std::string name =
        sheetIndex_ == 0 ? std::string("Table") : "Table " + std::to_string(sheetIndex_ + 1);
    sheet_ = workbook_add_worksheet(workbook_, name.c_str());
    if (!sheet_) {
        if (error_.empty()) error_ = "the workbook cannot take another sheet";
        return;
    }
    sheetNames_.push_back(name);
    widths_.clear();
    worksheet_freeze_panes(sheet_, 1, 1);
    // The first sheet gets its header through PutCell and PutNumber. Further sheets replay header_
    // by position, so the header cells must have come in column order from 0 without gaps.
    if (sheetIndex_ == 0) return;
    for (size_t c = 0; c < header_.size(); ++c) {
        const lxw_col_t column = static_cast<lxw_col_t>(c);
        if (header_[c].number) {
            Check(worksheet_write_number(sheet_, 0, column, header_[c].value, nullptr));
        } else if (!header_[c].text.empty()) {
            Check(worksheet_write_string(sheet_, 0, column, header_[c].text.c_str(), nullptr));
        }
        Widen(static_cast<int>(c), header_[c].text.size());
    }
}

lxw_worksheet* WorkbookTarget::Place(int row, int column, lxw_row_t& sheetRow) {
    if (!error_.empty()) return nullptr;
    if (column >= kSheetColumns) {
        error_ = "the table has more than the " + std::to_string(kSheetColumns) +
                 " columns a sheet takes; choose fewer years or another layout";
        return nullptr;
    }
    // Each sheet holds the header row and rowsPerSheet - 1 further lines.
    const int sheet = row == 0 ? 0 : (row - 1) / (rowsPerSheet_ - 1);
    while (sheetIndex_ < sheet && error_.empty())
        StartSheet();
    if (!error_.empty()) return nullptr;
    sheetRow = static_cast<lxw_row_t>(row == 0 ? 0 : (row - 1) % (rowsPerSheet_ - 1) + 1);
    return sheet_;
}

lxw_format* WorkbookTarget::Format(NumberRole role, bool number, std::uint32_t colour) {
    // Kinds: 0 text, 1 label number, 2 volume.
    const int kind = !number ? 0 : role == NumberRole::Label ? 1 : 2;
    const bool plain = colour == kWhiteCell;
    if (plain && kind != 2) return nullptr;
    if (plain && VolumeFormat(decimals_).empty()) return nullptr;
    // Cells of the same kind and colour share one format; a new map entry starts as null and is
    // filled through the reference.
    lxw_format*& format = formats_[{kind, colour}];
    if (!format) {
        format = workbook_add_format(workbook_);
        if (!plain) {
            format_set_bg_color(format, static_cast<lxw_color_t>(colour));
            format_set_pattern(format, LXW_PATTERN_SOLID);
        }
        const std::string numbers = VolumeFormat(decimals_);
        if (kind == 2 && !numbers.empty()) format_set_num_format(format, numbers.c_str());
    }
    return format;
}

void WorkbookTarget::Widen(int column, size_t width) {
    const size_t c = static_cast<size_t>(column);
    if (widths_.size() <= c) widths_.resize(c + 1, 0);
    widths_[c] = std::max(widths_[c], width);
}

void WorkbookTarget::PutCell(int row, int column, std::string_view text, std::uint32_t colour) {
    lxw_row_t sheetRow = 0;
    lxw_worksheet* sheet = Place(row, column, sheetRow);
    if (!sheet) return;
    const std::string clean = CleanText(text);
    if (row == 0) header_.push_back({false, 0.0, clean});
    lxw_format* format = Format(NumberRole::Label, false, colour);
    if (!clean.empty()) {
        Check(worksheet_write_string(sheet, sheetRow, static_cast<lxw_col_t>(column), clean.c_str(),
                                     format));
    } else if (format) {
        // An empty coloured cell is written as a blank, so that its fill still shows.
        Check(worksheet_write_blank(sheet, sheetRow, static_cast<lxw_col_t>(column), format));
    }
    Widen(column, clean.size());
}

void WorkbookTarget::PutNumber(int row, int column, double value, NumberRole role,
                               std::uint32_t colour) {
    lxw_row_t sheetRow = 0;
    lxw_worksheet* sheet = Place(row, column, sheetRow);
    if (!sheet) return;
    const std::string text = NumberCellText(value);
    if (row == 0) header_.push_back({true, value, text});
    Check(worksheet_write_number(sheet, sheetRow, static_cast<lxw_col_t>(column), value,
                                 Format(role, true, colour)));
    size_t width = text.size();
    if (role == NumberRole::Volume && decimals_ >= 0) {
        // As the number format shows it: digits before the point, the sign,
        // the point and the decimals.
        const double magnitude = std::fabs(value);
        // Below 10 one digit is taken directly, since log10 is negative below 1 and infinite at 0.
        // For 1234.5 with two decimals: 4 digits, no sign, 3 for the point and decimals, 7 in all,
        // as in "1234.50".
        const size_t digits = magnitude < 10 ? 1 : static_cast<size_t>(std::log10(magnitude)) + 1;
        width =
            digits + (value < 0 ? 1 : 0) + (decimals_ > 0 ? static_cast<size_t>(decimals_) + 1 : 0);
    }
    Widen(column, width);
}

void WorkbookTarget::EndLine(int) {
    ++lines_;
}

void WorkbookTarget::FitColumns() {
    if (!sheet_) return;
    for (size_t c = 0; c < widths_.size(); ++c) {
        if (widths_[c] == 0) continue;
        // The two characters of padding come before the limits: 3 becomes 5 and is raised to 6, 70
        // becomes 72 and is cut to 60.
        const double width = static_cast<double>(std::clamp(widths_[c] + 2, kMinWidth, kMaxWidth));
        Check(worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                   width, nullptr));
    }
}

void WorkbookTarget::Finish(bool) {
    // An empty selection still makes a sheet.
    if (!sheet_ && error_.empty()) StartSheet();
    FitColumns();
}

}  // namespace ruvola
