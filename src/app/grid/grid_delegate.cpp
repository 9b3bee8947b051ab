/*
 * Connects Qt's item editing to a GridWidget. Opening an editor passes the type and permission
 * checks, fills the field from the cell and later hands its text to the widget through
 * EditorCommitted. Check boxes take a shorter path: editorEvent writes the new state through the
 * model at once and then notifies the widget. Indexes from Qt leave out the fixed rows and
 * columns, so each method converts its index with TablePos before asking the widget about a cell.
 */
#include "grid/grid_delegate.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "grid/grid_widget.h"

namespace quarnet {

GridDelegate::GridDelegate(GridWidget* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    const CellPos p = grid_->Model().TablePos(index);
    // A null editor tells the view not to start editing. The owner is asked last, so it gets no
    // begin-edit notice for a cell that could not open anyway.
    if (!grid_->IsCellEditable(p.row, p.col)) return nullptr;
    const CellType type = grid_->CellTypeAt(p.row, p.col);
    if (type != CellType::Text && type != CellType::DropDown) return nullptr;
    if (!grid_->NotifyBeginEdit(p.row, p.col)) return nullptr;
    QWidget* editor = nullptr;
    if (type == CellType::DropDown) {
        auto* combo = new QComboBox(parent);
        combo->addItems(grid_->DropDownOptions(p.row, p.col));
        editor = combo;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        editor = line;
    }
    grid_->EditorOpened(editor);
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const CellPos p = grid_->Model().TablePos(index);
    const QString text = grid_->CellText(p.row, p.col);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // findText gives -1 for a text missing from the list, and the combo box then shows no
        // choice.
        combo->setCurrentIndex(combo->findText(text));
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                const QModelIndex& index) const {
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        text = combo->currentText();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        text = line->text();
    } else {
        return;
    }
    // The model argument is left unused: the text goes to the widget, not straight into the cell.
    grid_->EditorCommitted(grid_->Model().TablePos(index), text);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const CellPos p = grid_->Model().TablePos(index);
    if (grid_->CellTypeAt(p.row, p.col) != CellType::Button) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionButton button;
    // The button is drawn one pixel inside the cell on each side, so the grid lines stay visible.
    button.rect = option.rect.adjusted(1, 1, -1, -1);
    button.text = grid_->CellText(p.row, p.col);
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
    const CellPos p = grid_->Model().TablePos(index);
    if (grid_->CellTypeAt(p.row, p.col) != CellType::Check) {
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    // Returning false leaves the event unhandled, and the box keeps its state.
    if (!grid_->IsCellEditable(p.row, p.col)) return false;
    // A click anywhere in a check-box cell toggles it; a double click must
    // not toggle it twice or open an editor.
    bool toggle = false;
    switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The release must be of the left button and inside the cell, so dragging out before
            // letting go cancels the click.
            toggle = mouse->button() == Qt::LeftButton &&
                     option.rect.contains(mouse->position().toPoint());
            break;
        }
        case QEvent::MouseButtonDblClick:
            // Reporting the double click as handled keeps it from being used for anything else.
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
            break;
        }
        default:
            return false;
    }
    if (!toggle) return false;
    const bool checked = grid_->IsChecked(p.row, p.col);
    // The model checks editability again and may refuse; the widget is notified only after the new
    // state is stored, so its listeners read the new value.
    if (!model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole)) {
        return false;
    }
    grid_->NotifyCheckToggled(p.row, p.col);
    return true;
}

}  // namespace quarnet
