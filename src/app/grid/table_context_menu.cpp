/*
 * Builds and runs the tables' right-click menus from one static item list, in which a pop-up's
 * index is also the index of the table it serves. RunTableContextMenu turns left-out commands into
 * ids, TrackTableContextMenu finds the table under the pointer, shows the menu and returns one
 * int, and the caller maps that back to a table and command or to an extra. The sign of that int
 * carries the meaning: positive for shared commands, negative for extras, 0 for nothing. The exec
 * hook is process-wide state that stands in for the modal loop when set.
 */
#include "grid/table_context_menu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "common/user_interface.h"
#include "grid/grid_widget.h"

namespace quarnet {

namespace {

const char* const kTitles[kTablePopupCount] = {"Table1 Context", "Table2 Context",
                                               "Table3 Context"};

// The ids differ across the pop-ups even where the command is the same: Copy is 32831, 32777 and
// 32833. RunTableContextMenu relies on this to find the table from the id alone, so a repeated id
// would run the command on the earlier table.
const std::vector<TableMenuItem>& Popup(int popup) {
    static const std::vector<TableMenuItem> popups[kTablePopupCount] = {
        {{32831, "&Copy", TableCommand::Copy},
         {32832, "&Paste", TableCommand::Paste},
         {32794, "Select &All", TableCommand::SelectAll},
         {32839, "P&rint", TableCommand::Print}},
        {{32777, "&Copy", TableCommand::Copy},
         {32778, "&Paste", TableCommand::Paste},
         {32779, "P&rint", TableCommand::Print},
         {32795, "Select &All", TableCommand::SelectAll}},
        {{32833, "&Copy", TableCommand::Copy},
         {32834, "&Paste", TableCommand::Paste},
         {32840, "P&rint", TableCommand::Print},
         {32796, "Select &All", TableCommand::SelectAll}},
    };
    static const std::vector<TableMenuItem> none;
    return popup >= 0 && popup < kTablePopupCount ? popups[popup] : none;
}

// The function-local static is built on first use, so the hook can be set at any point of
// start-up. It begins empty, which selects the real menu loop.
TableMenuExecHook& ExecHook() {
    static TableMenuExecHook hook;
    return hook;
}

}  // namespace

const char* TablePopupTitle(int popup) {
    return popup >= 0 && popup < kTablePopupCount ? kTitles[popup] : "";
}

const std::vector<TableMenuItem>& TablePopupItems(int popup) {
    return Popup(popup);
}

TableCommand TableCommandForId(int id) {
    for (int p = 0; p < kTablePopupCount; ++p) {
        for (const TableMenuItem& item : Popup(p)) {
            if (item.id == id) return item.command;
        }
    }
    return TableCommand::None;
}

std::unique_ptr<QMenu> LoadTableContextMenu(int popup, QWidget* parent) {
    const std::vector<TableMenuItem>& items = Popup(popup);
    // Only an out-of-range index gives an empty list, so kTitles[popup] below stays in bounds.
    if (items.empty()) return nullptr;
    auto menu = std::make_unique<QMenu>(QString::fromLatin1(kTitles[popup]), parent);
    for (const TableMenuItem& item : items) {
        QAction* action = menu->addAction(QString::fromLatin1(item.text));
        action->setData(item.id);
    }
    return menu;
}

int TrackTableContextMenu(QWidget* window, const QPoint& globalPos,
                          const std::vector<const QWidget*>& tables,
                          const std::vector<int>& removedIds,
                          const std::vector<TableMenuExtra>& extras) {
    int popup = -1;
    // The first visible table that contains the pointer wins. Null entries are skipped but keep
    // their index, so later tables keep their pop-up.
    for (size_t i = 0; i < tables.size(); ++i) {
        const QWidget* table = tables[i];
        if (table && table->isVisible() &&
            table->rect().contains(table->mapFromGlobal(globalPos))) {
            popup = static_cast<int>(i);
            break;
        }
    }
    if (popup < 0) return 0;
    std::unique_ptr<QMenu> menu = LoadTableContextMenu(popup, window);
    if (!menu) {
        ruvola::Ui().ShowMessage("Unable to load menu IDR_CONTEXT_TABLE.");
        return 0;
    }
    // actions() returns a copy of the list, so removing entries does not disturb the loop. Extras
    // are added afterwards and are not matched against removedIds.
    for (QAction* action : menu->actions()) {
        if (std::find(removedIds.begin(), removedIds.end(), action->data().toInt()) !=
            removedIds.end()) {
            menu->removeAction(action);
        }
    }
    bool separated = false;
    for (size_t i = 0; i < extras.size(); ++i) {
        if (extras[i].popup != popup) continue;
        if (!std::exchange(separated, true)) menu->addSeparator();
        // Index 0 becomes -1 and index 2 becomes -3, so even the first extra differs from the 0
        // that means nothing was chosen.
        menu->addAction(extras[i].text)->setData(-1 - static_cast<int>(i));
    }
    QAction* chosen = ExecHook() ? ExecHook()(*menu, globalPos) : menu->exec(globalPos);
    return chosen ? chosen->data().toInt() : 0;
}

void RunTableCommand(GridWidget& grid, TableCommand command) {
    switch (command) {
        case TableCommand::Copy:
            grid.Copy();
            break;
        case TableCommand::Paste:
            grid.Paste();
            break;
        case TableCommand::SelectAll:
            grid.SelectAllCells();
            break;
        case TableCommand::Print:
            grid.Print();
            break;
        case TableCommand::None:
            break;
    }
}

TableCommand RunTableContextMenu(QWidget* window, const QPoint& globalPos,
                                 const std::vector<GridWidget*>& tables,
                                 const std::vector<TableCommand>& leftOut,
                                 const std::vector<TableMenuExtra>& extras) {
    std::vector<const QWidget*> shown;
    std::vector<int> removedIds;
    for (size_t popup = 0; popup < tables.size(); ++popup) {
        shown.push_back(tables[popup]);
        for (const TableMenuItem& item : TablePopupItems(static_cast<int>(popup))) {
            if (std::find(leftOut.begin(), leftOut.end(), item.command) != leftOut.end())
                removedIds.push_back(item.id);
        }
    }
    const int id = TrackTableContextMenu(window, globalPos, shown, removedIds, extras);
    if (id < 0) {
        // Undoes the coding of the extras: id -3 gives -1 + 3 = 2.
        const auto extra = static_cast<size_t>(-1 - id);
        if (extra < extras.size() && extras[extra].run) extras[extra].run();
        return TableCommand::None;
    }
    for (size_t popup = 0; id != 0 && popup < tables.size(); ++popup) {
        for (const TableMenuItem& item : TablePopupItems(static_cast<int>(popup))) {
            if (item.id != id) continue;
            RunTableCommand(*tables[popup], item.command);
            return item.command;
        }
    }
    return TableCommand::None;
}

void SetTableMenuExecHook(TableMenuExecHook hook) {
    ExecHook() = std::move(hook);
}

}  // namespace quarnet
