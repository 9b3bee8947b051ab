#pragma once

#include <QStyledItemDelegate>

namespace quarnet {

class GridWidget;

// The in-place editors of a GridWidget: a line edit for text cells, a
// drop-down for list cells, a click anywhere in a check-box cell toggles it,
// and button cells are drawn as push buttons. Opening an editor asks the
// owner first (begin-edit notification); committing one hands the text to
// the widget, which stores it when the editor has closed.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    explicit GridDelegate(GridWidget* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

  private:
    GridWidget* grid_;
};

}  // namespace quarnet
