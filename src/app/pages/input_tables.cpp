/*
 * Owns the two grids of an input page and ties their edits, pastes and pop-up menu to one recorder
 * and one note writer. The page calls both builders once while it lays itself out. Both must have
 * run before a pop-up opens, because ShowMenu uses the wells grid whichever table was clicked.
 */
#include "pages/input_tables.h"

#include <utility>

#include "document/table_copy_setting.h"

namespace quarnet {

InputTables::InputTables(CQuorrelDoc& doc, QWidget& page, std::vector<TableCommand> leftOut)
    : doc_(doc), page_(page), leftOut_(std::move(leftOut)), recorder_(doc), notes_(page) {}

InputTables::~InputTables() = default;

WellsGrid& InputTables::BuildWells(const WellsLayout& layout, QWidget* parent,
                                   WellsGrid::Hooks hooks) {
    // This replaces whatever contextMenu hook the page passed in; wells_ is read when the menu
    // opens, after the assignment below.
    hooks.contextMenu = [this](const QPoint& pos) { ShowMenu(wells_->Table(), pos); };
    wells_ = std::make_unique<WellsGrid>(doc_, recorder_, notes_, layout, parent, std::move(hooks));
    return *wells_;
}

GridWidget* InputTables::BuildRecords(QWidget* parent, GridWidget::EditHandler endEdit) {
    records_ = new GridWidget(parent);
    records_->setObjectName(QStringLiteral("1005"));
    records_->setContextMenuPolicy(Qt::CustomContextMenu);
    FollowTableCopySetting(*records_, doc_);
    records_->SetBeginEditHandler([this](int r, int c) {
        recordsEditStart_ = records_->CellText(r, c);
        return true;
    });
    records_->SetEndEditHandler(std::move(endEdit));
    // Called with true as a paste starts and false as it ends, so the cells stored in between
    // share one undo step.
    records_->SetPasteHandler([this](bool starts) {
        if (starts) {
            recorder_.BeginPaste();
        } else {
            recorder_.EndPaste();
        }
        notes_.Paste(starts);
    });
    QObject::connect(records_, &QWidget::customContextMenuRequested, records_,
                     [this](const QPoint& pos) { ShowMenu(records_, pos); });
    return records_;
}

void InputTables::EndEditing() {
    // Either table may not be built yet, hence the null checks.
    if (wells_) wells_->Table()->EndEditing();
    if (records_) records_->EndEditing();
}

void InputTables::ShowMenu(GridWidget* grid, const QPoint& pos) {
    // Pop-up 0 belongs to the wells table, pop-up 1 to the records table.
    std::vector<TableMenuExtra> extras;
    if (grid == wells_->Table()) extras = wells_->MenuExtras(pos);
    RunTableContextMenu(&page_, grid->viewport()->mapToGlobal(pos), {wells_->Table(), records_},
                        leftOut_, extras);
}

}  // namespace quarnet
