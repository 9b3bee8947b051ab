#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace quarnet {

class GridWidget;

// The right-click menu of the tables (menu 156): three pop-ups with copy,
// paste, select-all and print. A window shows pop-up 0 over its first table
// and pop-up 1 over its second, and handles only the commands it wants.

enum class TableCommand { None, Copy, Paste, SelectAll, Print };

struct TableMenuItem {
    int id;            // command id
    const char* text;  // menu text, '&' marks the shortcut letter
    TableCommand command;
};

inline constexpr int kTableContextMenuId = 156;
inline constexpr int kTablePopupCount = 3;

// An entry a window adds to pop-up `popup` after its shared commands, for
// what only that window does (the wells table's "Streambed Leakance...").
// TrackTableContextMenu returns -1 - i for the entry at index i.
struct TableMenuExtra {
    int popup;
    QString text;
    std::function<void()> run;  // what RunTableContextMenu does when it is chosen
};

// Pop-up `popup`: its title and its items in menu order. An unknown pop-up
// has an empty title and no items.
const char* TablePopupTitle(int popup);
const std::vector<TableMenuItem>& TablePopupItems(int popup);

// The command a menu id stands for (None for ids of no table pop-up).
TableCommand TableCommandForId(int id);

// Builds pop-up `popup`; each action's data() is its command id. Null when
// there is no such pop-up.
std::unique_ptr<QMenu> LoadTableContextMenu(int popup, QWidget* parent);

// Right-click in `window` at `globalPos`: over tables[i] pop-up i is shown
// (items whose ids are in `removedIds` left out) and the chosen command id
// returned; 0 when the pointer is over no table or nothing was chosen. A
// pop-up that cannot be built shows "Unable to load menu
// IDR_CONTEXT_TABLE." and returns 0. The `extras` of the pop-up shown follow
// its items after a separator.
int TrackTableContextMenu(QWidget* window, const QPoint& globalPos,
                          const std::vector<const QWidget*>& tables,
                          const std::vector<int>& removedIds = {},
                          const std::vector<TableMenuExtra>& extras = {});

// Runs one of the shared commands on `grid`.
void RunTableCommand(GridWidget& grid, TableCommand command);

// TrackTableContextMenu over `tables` without the items of the commands in
// `leftOut` and with the `extras`, then the chosen command run on the table
// it was chosen over, or the chosen extra run. Returns that command (None
// when nothing or an extra was chosen).
TableCommand RunTableContextMenu(QWidget* window, const QPoint& globalPos,
                                 const std::vector<GridWidget*>& tables,
                                 const std::vector<TableCommand>& leftOut = {},
                                 const std::vector<TableMenuExtra>& extras = {});

// Replaces the modal menu loop (tests): gets the menu and the position and
// returns the chosen action or null. An empty hook restores QMenu::exec.
using TableMenuExecHook = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;
void SetTableMenuExecHook(TableMenuExecHook hook);

}  // namespace quarnet
