#pragma once

#include <algorithm>

namespace quarnet {

// What a cell shows and how it is edited.
enum class CellType : unsigned char {
    Text,      // text edited in place
    DropDown,  // one entry of a fixed list, chosen from a drop-down
    Check,     // a check box; its text reads "yes" or "no"
    Button,    // a push button showing the cell's text; a click is reported
};

enum class CellAlign : unsigned char { Default, Left, Right, Centre };

// A cell position in table coordinates (fixed rows and columns included).
struct CellPos {
    int row = -1;
    int col = -1;
    bool IsValid() const { return row >= 0 && col >= 0; }
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

// An inclusive rectangle of cells in table coordinates; invalid when empty.
struct CellRange {
    int minRow = -1;
    int minCol = -1;
    int maxRow = -1;
    int maxCol = -1;

    bool IsValid() const {
        return minRow >= 0 && minCol >= 0 && maxRow >= minRow && maxCol >= minCol;
    }
    int RowSpan() const { return IsValid() ? maxRow - minRow + 1 : 0; }
    int ColSpan() const { return IsValid() ? maxCol - minCol + 1 : 0; }
    long long CellCount() const { return static_cast<long long>(RowSpan()) * ColSpan(); }
    bool Contains(int row, int col) const {
        return IsValid() && row >= minRow && row <= maxRow && col >= minCol && col <= maxCol;
    }
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

}  // namespace quarnet
