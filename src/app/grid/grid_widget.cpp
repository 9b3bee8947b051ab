/*
 * Shows the table through a Qt view that holds only the non-fixed cells, while the headers show
 * the fixed ones. Methods take table positions and convert them with the model's ViewRow,
 * ViewIndex and TablePos or by subtracting the fixed column count. Column widths and hidden rows
 * are recorded in the model first and then applied to the view, which lets ApplyStoredLayout
 * restore them after a reset. An edited text waits in pending_ until closeEditor has closed the
 * editor, then FinishEdit sets it and asks the owner. The sum tip is cached in tipCache_ and
 * dropped when cells, selection or layout change.
 */
#include "grid/grid_widget.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolTip>
#include <array>

#include "grid/grid_delegate.h"
#include "grid/number_text.h"

namespace quarnet {

namespace {

constexpr int kCellPadding = 6;  // left plus right margin around a text, pixels
constexpr int kMinColumnWidth = 8;

}  // namespace

GridWidget::GridWidget(QWidget* parent)
    : QTableView(parent), model_(new GridModel(this)), delegate_(new GridDelegate(this)) {
    // Comes before the connections below: setModel creates the selection model they use. It also
    // connects the view's own reset handling first, and since Qt calls slots in connection order,
    // ApplyStoredLayout runs on a view that has already been reset.
    setModel(model_);
    setItemDelegate(delegate_);
    // Keeps what the user selects to one rectangle, which is what SelectedRange reports.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    // Without tracking, move events arrive only while a button is down, and mouseMoveEvent shows
    // the tip only when none is.
    viewport()->setMouseTracking(true);

    // Cells are white and headers keep the style's colour, whatever the theme.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);

    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);

    // The corner of the two headers shows the fixed corner cell.
    corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    // The view has no accessor for its corner button, hence the lookup among its direct children.
    // It may find nothing, so the uses of corner_ test for null.
    if (corner_) corner_->installEventFilter(this);

    connect(model_, &QAbstractItemModel::modelReset, this, &GridWidget::ApplyStoredLayout);
    connect(model_, &GridModel::CornerChanged, this, [this] {
        if (corner_) corner_->update();
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &GridWidget::OnSectionResized);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const CellPos p = model_->TablePos(index);
        if (click_ && p.IsValid()) click_(p.row, p.col);
    });

    // The tip's sums are kept until the selection or the cells change.
    const auto dropTip = [this] { tipCache_.reset(); };
    connect(model_, &QAbstractItemModel::dataChanged, this, dropTip);
    connect(model_, &QAbstractItemModel::modelReset, this, dropTip);
    connect(model_, &QAbstractItemModel::rowsInserted, this, dropTip);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, dropTip);
    connect(model_, &QAbstractItemModel::columnsInserted, this, dropTip);
    connect(model_, &QAbstractItemModel::columnsRemoved, this, dropTip);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, dropTip);

    UpdateHeaders();
}

GridWidget::~GridWidget() = default;

// ---- shape -----------------------------------------------------------------

void GridWidget::SetFixedRowCount(int rows) {
    model_->SetFixedRowCount(rows);
    UpdateHeaders();
}

void GridWidget::SetFixedColumnCount(int columns) {
    model_->SetFixedColumnCount(columns);
    UpdateHeaders();
}

int GridWidget::InsertRow(int at, const QString& heading) {
    const int row = model_->InsertRow(at);
    // Uses the position the model returned, since `at` may be -1 for an appended row.
    if (!heading.isEmpty()) model_->SetText(row, 0, heading);
    return row;
}

// A header without fixed rows or columns to show is hidden. The widths are applied again because a
// changed fixed column count changes which columns share the vertical header.
void GridWidget::UpdateHeaders() {
    horizontalHeader()->setVisible(FixedRowCount() > 0);
    verticalHeader()->setVisible(FixedColumnCount() > 0);
    ApplyFixedColumnWidths();
}

// ---- colours ---------------------------------------------------------------

QColor GridWidget::CellColour(int row, int col) const {
    // The cell's own colour wins, then the header colour for a fixed cell; a position outside the
    // table reads as white.
    if (auto c = model_->Colour(row, col)) return QColor::fromRgb(*c);
    if (model_->IsCell(row, col) && model_->IsFixed(row, col))
        return palette().color(QPalette::Button);
    return QColor(Qt::white);
}

void GridWidget::SetCellColour(int row, int col, const QColor& colour) {
    // White is every non-fixed cell's default; storing it would cost memory
    // on every cell of the large output tables.
    if (!model_->IsFixed(row, col) && colour.rgb() == QColor(Qt::white).rgb()) {
        // Removes a colour set earlier, so that CellColour falls back to white.
        model_->ClearColour(row, col);
    } else {
        model_->SetColour(row, col, colour.rgb());
    }
}

// ---- widths, heights, hidden -----------------------------------------------

int GridWidget::ColumnWidth(int col) const {
    if (col < 0 || col >= ColumnCount()) return 0;
    // The model's stored width rules; the view's width counts only for
    // columns never sized (its default) or resized by the user.
    const int stored = model_->StoredColumnWidth(col);
    // A negative value means never sized; 0 is a real answer and is what makes IsColumnHidden
    // true.
    if (stored >= 0) return stored;
    const int fixedCols = FixedColumnCount();
    if (col < fixedCols) {
        const int header = verticalHeader()->isVisible() ? verticalHeader()->width()
                                                         : verticalHeader()->sizeHint().width();
        // Fixed columns without a stored width get equal shares of the header: 90 pixels over 3
        // columns gives 30 each. The division cannot be by zero, because col is at least 0 and
        // below fixedCols.
        return header / fixedCols;
    }
    return columnWidth(col - fixedCols);
}

void GridWidget::SetColumnWidth(int col, int width) {
    if (col < 0 || col >= ColumnCount()) return;
    // Stored before it is applied, because ApplyColumnWidth reads the width back from the model. A
    // negative width becomes 0 and so hides the column.
    model_->StoreColumnWidth(col, std::max(width, 0));
    ApplyColumnWidth(col);
    // Hiding or showing a column changes which cells the tip counts, though neither the cells nor
    // the selection have changed.
    tipCache_.reset();
}

void GridWidget::ApplyColumnWidth(int col) {
    const int fixedCols = FixedColumnCount();
    if (col < fixedCols) {
        ApplyFixedColumnWidths();
        return;
    }
    const int width = model_->StoredColumnWidth(col);
    const int v = col - fixedCols;
    // Hiding, showing and resizing make the header emit sectionResized. The flag stops
    // OnSectionResized from taking these for a user's drag and storing, say, the old width of a
    // column that is just being shown again.
    applyingLayout_ = true;
    // Three cases: 0 hides the column, a positive width shows and sizes it, and a negative one
    // shows it at whatever width the view has.
    if (width == 0) {
        if (!isColumnHidden(v)) setColumnHidden(v, true);
    } else {
        if (isColumnHidden(v)) setColumnHidden(v, false);
        if (width > 0) setColumnWidth(v, width);
    }
    applyingLayout_ = false;
}

void GridWidget::ApplyFixedColumnWidths() {
    // The fixed columns share the vertical header: its width is their sum.
    int sum = 0;
    bool any = false;
    for (int c = 0; c < std::min(FixedColumnCount(), ColumnCount()); ++c) {
        const int w = model_->StoredColumnWidth(c);
        if (w >= 0) any = true;
        sum += std::max(w, 0);
    }
    if (any) {
        verticalHeader()->setFixedWidth(sum);
    } else {
        // Lifts the limits that an earlier setFixedWidth left, so the header can choose its own
        // width again.
        verticalHeader()->setMinimumWidth(0);
        verticalHeader()->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void GridWidget::OnSectionResized(int logical, int, int newSize) {
    // Sizes that change while a layout is applied or the model is being filled do not come from
    // the user and must not replace the stored widths.
    if (applyingLayout_ || model_->InBulkUpdate()) return;
    // The user dragged a column border: remember it across model resets.
    model_->StoreColumnWidth(logical + FixedColumnCount(), newSize);
}

void GridWidget::ApplyStoredLayout() {
    // After a model reset the headers' sizes and hidden sections no longer
    // match the table: the model's record is put back.
    UpdateHeaders();
    // Starts after the fixed columns, whose widths UpdateHeaders has just applied.
    for (int c = FixedColumnCount(); c < ColumnCount(); ++c)
        ApplyColumnWidth(c);
    // Walking all rows is skipped when neither side hides any. The header's count matters too:
    // rows still hidden in the view but no longer in the model must be shown again.
    if (model_->HasHiddenRows() || verticalHeader()->hiddenSectionCount() > 0) {
        for (int r = FixedRowCount(); r < RowCount(); ++r) {
            const int v = model_->ViewRow(r);
            const bool hidden = model_->IsRowHidden(r);
            if (isRowHidden(v) != hidden) setRowHidden(v, hidden);
        }
    }
}

int GridWidget::RowHeight(int row) const {
    if (row < 0 || row >= RowCount()) return 0;
    const int fixedRows = FixedRowCount();
    if (row < fixedRows) {
        const int header = horizontalHeader()->isVisible()
                               ? horizontalHeader()->height()
                               : horizontalHeader()->sizeHint().height();
        // The fixed rows share the horizontal header evenly: a height of 60 with 3 fixed rows
        // reads as 20 for each.
        return header / fixedRows;
    }
    if (model_->IsRowHidden(row)) return 0;
    return rowHeight(model_->ViewRow(row));
}

void GridWidget::SetRowHeight(int row, int height) {
    if (row < FixedRowCount() || row >= RowCount()) return;
    const int v = model_->ViewRow(row);
    // Only the hidden flag goes to the model; the height itself is kept by the view alone.
    model_->SetRowHidden(row, height <= 0);
    setRowHidden(v, height <= 0);
    if (height > 0) setRowHeight(v, height);
    tipCache_.reset();
}

void GridWidget::AutoSizeColumn(int col) {
    AutoSize(col, col);
}

void GridWidget::AutoSizeColumns() {
    AutoSize(0, ColumnCount() - 1);
}

void GridWidget::AutoSize(int firstCol, int lastCol) {
    // Also covers a table without columns, where AutoSizeColumns asks for 0 to -1.
    if (firstCol < 0 || lastCol >= ColumnCount() || lastCol < firstCol) return;
    // Summing per-character advances is exact for plain ASCII without
    // kerning (number texts) and far faster than shaping every cell of a
    // large table; other texts are measured whole.
    const QFontMetrics fm(font());
    std::array<int, 128> advance{};
    for (int ch = 32; ch < 127; ++ch)
        advance[static_cast<size_t>(ch)] = fm.horizontalAdvance(QChar(ch));
    const auto measure = [&](std::string_view text) {
        int width = 0;
        for (char ch : text) {
            const auto b = static_cast<unsigned char>(ch);
            // In UTF-8 a byte of 128 or more belongs to a non-ASCII character, so the sum so far
            // is dropped and the whole text is measured.
            if (b >= 128) {
                return fm.horizontalAdvance(
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            }
            width += advance[b];
        }
        return width;
    };
    const auto measures = model_->MeasureColumns(firstCol, lastCol, measure);
    const int checkWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int arrowWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    for (int c = firstCol; c <= lastCol; ++c) {
        // A hidden column has width 0, and storing a new width would bring it back into view.
        if (IsColumnHidden(c)) continue;
        // The measures start at firstCol: when sizing from column 2, column 5 is found at index 3.
        const auto& m = measures[static_cast<size_t>(c - firstCol)];
        // A text of 50 pixels gives 62, and with a drop-down arrow of 16 it gives 78. A check box
        // only sets a lower limit: an indicator of 13 needs at least 25.
        int width = m.textWidth + 2 * kCellPadding;
        if (m.hasDropDown) width += arrowWidth;
        if (m.hasCheck) width = std::max(width, checkWidth + 2 * kCellPadding);
        model_->StoreColumnWidth(c, std::max(width, kMinColumnWidth));
    }
    // One pass for the fixed columns (they share a header), then the rest.
    ApplyFixedColumnWidths();
    for (int c = std::max(firstCol, FixedColumnCount()); c <= lastCol; ++c)
        ApplyColumnWidth(c);
}

std::vector<int> GridWidget::VisibleRows(int from, int to) const {
    std::vector<int> rows;
    // Limits the range to the table, so an invalid range ending at -1 yields an empty list.
    for (int r = std::max(from, 0); r <= to && r < RowCount(); ++r) {
        if (!IsRowHidden(r)) rows.push_back(r);
    }
    return rows;
}

std::vector<int> GridWidget::VisibleColumns(int from, int to) const {
    std::vector<int> cols;
    for (int c = std::max(from, 0); c <= to && c < ColumnCount(); ++c) {
        if (!IsColumnHidden(c)) cols.push_back(c);
    }
    return cols;
}

// ---- selection -------------------------------------------------------------

CellRange GridWidget::SelectedRange() const {
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) return {};
    CellRange range;
    for (const QItemSelectionRange& r : selection) {
        if (!r.isValid()) continue;
        const CellPos tl = model_->TablePos(r.topLeft());
        const CellPos br = model_->TablePos(r.bottomRight());
        // The first valid part is taken whole. Merging it into the empty range would keep the
        // minimums at -1.
        if (!range.IsValid()) {
            range = {tl.row, tl.col, br.row, br.col};
            continue;
        }
        range.minRow = std::min(range.minRow, tl.row);
        range.minCol = std::min(range.minCol, tl.col);
        range.maxRow = std::max(range.maxRow, br.row);
        range.maxCol = std::max(range.maxCol, br.col);
    }
    return range;
}

void GridWidget::SetSelectedRange(const CellRange& range) {
    CellRange r = range;
    r.minRow = std::max(r.minRow, FixedRowCount());
    r.minCol = std::max(r.minCol, FixedColumnCount());
    r.maxRow = std::min(r.maxRow, RowCount() - 1);
    r.maxCol = std::min(r.maxCol, ColumnCount() - 1);
    // The caller's range is tested as well, because clamping can make an invalid one look valid:
    // with one fixed row and column, {-1, -1, 3, 3} becomes {1, 1, 3, 3}.
    if (!range.IsValid() || !r.IsValid()) {
        selectionModel()->clearSelection();
        return;
    }
    const QItemSelection selection(model_->ViewIndex(r.minRow, r.minCol),
                                   model_->ViewIndex(r.maxRow, r.maxCol));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

CellPos GridWidget::FocusCell() const {
    return model_->TablePos(currentIndex());
}

void GridWidget::SetFocusCell(int row, int col) {
    if (!model_->IsCell(row, col) || model_->IsFixed(row, col)) return;
    // NoUpdate moves the focus and leaves the selection as it is.
    selectionModel()->setCurrentIndex(model_->ViewIndex(row, col), QItemSelectionModel::NoUpdate);
}

void GridWidget::SelectAllCells() {
    // With fixed rows only, the first row lies past the last one, so the range is invalid and the
    // selection is cleared.
    SetSelectedRange({FixedRowCount(), FixedColumnCount(), RowCount() - 1, ColumnCount() - 1});
}

CellPos GridWidget::CellAt(const QPoint& viewportPos) const {
    return model_->TablePos(indexAt(viewportPos));
}

// ---- editing ---------------------------------------------------------------

void GridWidget::EndEditing() {
    if (!IsEditing() || !activeEditor_) return;
    // A local copy is needed because closeEditor clears activeEditor_.
    QWidget* editor = activeEditor_;
    // The commit has to come first: it makes the delegate deliver the editor's text, which
    // closeEditor then passes on.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void GridWidget::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The owner hears of the edit only after the editor has gone: its
    // end-edit rules may rebuild the table, which must not happen under an
    // open editor. Moving on to the next cell waits for that too.
    std::optional<PendingEdit> pending = std::exchange(pending_, std::nullopt);
    // Both members are cleared before any owner code runs, so a handler that ends or starts an
    // edit does not meet this one again.
    activeEditor_ = nullptr;
    const bool moveOn = hint == QAbstractItemDelegate::EditNextItem ||
                        hint == QAbstractItemDelegate::EditPreviousItem;
    // Given the next or previous hint, the base class would open the next editor at once, before
    // the owner has been asked about this text.
    QTableView::closeEditor(editor, moveOn ? QAbstractItemDelegate::NoHint : hint);
    // An editor closed without a commit leaves nothing pending, so the cell stays unchanged and
    // the owner is not told.
    if (pending) FinishEdit(pending->pos, pending->text);
    if (moveOn) {
        // Worked out only now, from the current cell of the table as the owner's handler left it.
        const QModelIndex next = moveCursor(
            hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
        if (next.isValid()) {
            setCurrentIndex(next);
            edit(next);
        }
    }
}

void GridWidget::FinishEdit(const CellPos& pos, const QString& text) {
    if (!model_->IsCell(pos.row, pos.col)) return;
    const QString old = CellText(pos.row, pos.col);
    // Set before the owner is asked, so that the end handler can read the new text from the cell.
    // A veto then puts the old text back.
    model_->SetText(pos.row, pos.col, text);
    if (!NotifyEndEdit(pos.row, pos.col)) model_->SetText(pos.row, pos.col, old);
}

// ---- keyboard, mouse, tip --------------------------------------------------

void GridWidget::keyPressEvent(QKeyEvent* event) {
    // These keys are taken before the base class sees them, since its own copy handling takes just
    // the current cell.
    if (event->matches(QKeySequence::Copy)) {
        Copy();
    } else if (event->matches(QKeySequence::Paste)) {
        Paste();
    } else if (event->matches(QKeySequence::SelectAll)) {
        SelectAllCells();
    } else {
        QTableView::keyPressEvent(event);
    }
}

QString GridWidget::SumAverageTipText() const {
    // An empty text is a cached result too; only an unset optional means that the sums must be
    // worked out.
    if (tipCache_) return *tipCache_;
    const CellRange range = SelectedRange();
    double sum = 0.0;
    long long count = 0;
    if (range.IsValid()) {
        // Collected once, so that column visibility is not looked up again for each row.
        const std::vector<int> cols = VisibleColumns(range.minCol, range.maxCol);
        for (int r : VisibleRows(range.minRow, range.maxRow)) {
            for (int c : cols) {
                // A check box reads "yes" or "no", which is no number.
                if (model_->Type(r, c) != CellType::Check)
                    sum += LeadingNumber(model_->RawText(r, c));
                // Check boxes and texts without a number count as cells worth 0: the cells 4, 8
                // and a check box give a sum of 12 and an average of 4.
                ++count;
            }
        }
    }
    QString text;
    if (count > 1) {
        const double average = sum / static_cast<double>(count);
        text = QStringLiteral("Average: ") + QString::fromStdString(GeneralNumberText(average)) +
               QStringLiteral(" Sum: ") + QString::fromStdString(GeneralNumberText(sum));
    }
    tipCache_ = text;
    return text;
}

void GridWidget::ShowTip(const QPoint& viewportPos, const QPoint& globalPos) {
    const QModelIndex index = indexAt(viewportPos);
    // The tip belongs to the selection, so it shows only while the pointer is over a selected
    // cell.
    const QString text =
        index.isValid() && selectionModel()->isSelected(index) ? SumAverageTipText() : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // The pre style keeps the tip on one line. Passing the cell's rectangle lets Qt hide the tip
    // once the pointer leaves that cell, and the next move shows it again if needed.
    QToolTip::showText(
        globalPos, QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped()),
        viewport(), visualRect(index));
}

void GridWidget::mouseMoveEvent(QMouseEvent* event) {
    QTableView::mouseMoveEvent(event);
    // No tip is shown during a drag, while the selection may still be changing.
    if (event->buttons() == Qt::NoButton) {
        ShowTip(event->position().toPoint(), event->globalPosition().toPoint());
    }
}

bool GridWidget::viewportEvent(QEvent* event) {
    // The views' own tool tips (there are none) would hide the sum tip.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        ShowTip(help->pos(), help->globalPos());
        return true;
    }
    return QTableView::viewportEvent(event);
}

bool GridWidget::eventFilter(QObject* watched, QEvent* event) {
    // Cell 0,0 is a fixed corner cell only when there are both fixed rows and fixed columns;
    // otherwise the button paints itself.
    if (watched == corner_ && event->type() == QEvent::Paint && FixedRowCount() > 0 &&
        FixedColumnCount() > 0) {
        QPainter painter(corner_);
        QStyleOptionHeader option;
        option.initFrom(corner_);
        option.rect = corner_->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.textAlignment = Qt::AlignCenter;
        option.text = CellText(0, 0);
        corner_->style()->drawControl(QStyle::CE_Header, &option, &painter, corner_);
        // Returning true keeps the button's own painting from covering the header just drawn.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void GridWidget::Redraw() {
    // The headers and the corner are separate widgets, so updating the cells' viewport does not
    // repaint them.
    viewport()->update();
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
    if (corner_) corner_->update();
}

}  // namespace quarnet
