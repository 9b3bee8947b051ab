#pragma once

// What a user does to a table in the page tests: typing into a cell, and
// choosing from the tables' pop-up menus.
#include <QString>
#include <QStringList>
#include <vector>

namespace quarnet {
class GridWidget;
}

namespace quarnet::test {

// Types `text` into a cell through its in-place editor, as a user does.
void Type(GridWidget& grid, int row, int col, const QString& text);

// Stands in for the table pop-ups' menu loop while it lives: records each
// menu shown (its title and item texts) and chooses the item whose command
// id is `chosen` (nothing when no item has it).
struct TableMenuScript {
    TableMenuScript();
    ~TableMenuScript();
    TableMenuScript(const TableMenuScript&) = delete;
    TableMenuScript& operator=(const TableMenuScript&) = delete;

    int chosen = 0;
    QStringList titles;
    std::vector<QStringList> items;
};

}  // namespace quarnet::test
