#pragma once

#include <QString>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "grid/grid_widget.h"

namespace quarnet::test {

// A table filled from rows of texts, with the given fixed rows and columns.
inline std::unique_ptr<GridWidget> MakeGrid(const std::vector<std::vector<QString>>& rows,
                                            int fixedRows = 0, int fixedCols = 0) {
    auto grid = std::make_unique<GridWidget>();
    grid->SetRowCount(static_cast<int>(rows.size()));
    grid->SetColumnCount(rows.empty() ? 0 : static_cast<int>(rows.front().size()));
    grid->SetFixedRowCount(fixedRows);
    grid->SetFixedColumnCount(fixedCols);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            grid->SetCellText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
        }
    }
    return grid;
}

// All texts of a table, row by row.
inline std::vector<std::vector<QString>> Texts(const GridWidget& grid) {
    std::vector<std::vector<QString>> rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < grid.ColumnCount(); ++c)
            rows.back().push_back(grid.CellText(r, c));
    }
    return rows;
}

// Records the owner notifications as "begin r,c", "end r,c=text" and
// "click r,c", and vetoes the cells it is told to.
struct NotificationLog {
    std::vector<std::string> events;
    std::set<std::pair<int, int>> vetoBegin;
    std::set<std::pair<int, int>> vetoEnd;

    void Attach(GridWidget& grid) {
        grid.SetBeginEditHandler([this](int r, int c) {
            events.push_back("begin " + Pos(r, c));
            return !vetoBegin.count({r, c});
        });
        grid.SetEndEditHandler([this, &grid](int r, int c) {
            events.push_back("end " + Pos(r, c) + "=" + grid.CellText(r, c).toStdString());
            return !vetoEnd.count({r, c});
        });
        grid.SetClickHandler([this](int r, int c) { events.push_back("click " + Pos(r, c)); });
    }

    static std::string Pos(int r, int c) { return std::to_string(r) + "," + std::to_string(c); }
};

}  // namespace quarnet::test
