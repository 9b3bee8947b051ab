/*
 * Drives tables the way a user would, without a user: cell text goes through the in-place editor,
 * and pop-up menus are answered by a hook instead of being shown.
 */
#include "support/table_actions.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>

#include "grid/grid_widget.h"
#include "grid/table_context_menu.h"

namespace quarnet::test {

void Type(GridWidget& grid, int row, int col, const QString& text) {
    const QModelIndex index = grid.Model().ViewIndex(row, col);
    grid.setCurrentIndex(index);
    grid.edit(index);
    // The combo box is looked for first, since an editable one holds a line edit of its own that
    // the other search would find.
    if (auto* combo = grid.findChild<QComboBox*>(); combo && grid.IsEditing()) {
        combo->setEditable(true);
        combo->setEditText(text);
    } else if (auto* line = grid.findChild<QLineEdit*>(); line && grid.IsEditing()) {
        line->setText(text);
    }
    grid.EndEditing();
    // Qt puts off deleting a closed editor; flushing that now keeps the next call from finding the
    // old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TableMenuScript::TableMenuScript() {
    SetTableMenuExecHook([this](QMenu& menu, const QPoint&) -> QAction* {
        titles << menu.title();
        QStringList texts;
        QAction* found = nullptr;
        for (QAction* action : menu.actions()) {
            texts << action->text();
            if (action->data().toInt() == chosen) found = action;
        }
        items.push_back(texts);
        return found;
    });
}

TableMenuScript::~TableMenuScript() {
    // The hook captured `this`, so it must not outlive the object.
    SetTableMenuExecHook({});
}

}  // namespace quarnet::test
