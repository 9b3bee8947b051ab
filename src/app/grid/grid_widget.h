#pragma once

#include <QPointer>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "grid/grid_model.h"
#include "grid/grid_types.h"

class QPrinter;

namespace quarnet {

class GridDelegate;

// The table control of every window: fixed heading rows and columns, text,
// drop-down, check-box and button cells, per-cell colours, in-place editing
// with owner notifications, a rectangular selection and a focus cell, copy
// and paste in the tables' clipboard format, print, save as text, and the
// sum-and-average tip over a selection.
//
// All positions are table positions (row 0 is the first fixed row). The fixed
// rows are shown by the horizontal header (several fixed rows as a
// multi-line heading) and the fixed columns by the vertical header, so they
// stay in place while the cells scroll; the fixed corner cell is drawn in
// the headers' corner.
class GridWidget : public QTableView {
    Q_OBJECT

  public:
    // Owner notifications. Begin and end handlers return false to veto: a
    // vetoed begin opens no editor, a vetoed end restores the old text.
    using EditHandler = std::function<bool(int row, int col)>;
    using ClickHandler = std::function<void(int row, int col)>;
    // Told with true before a paste sets its first cell and with false after
    // its last: the owner can take a paste over many cells as one change.
    using PasteHandler = std::function<void(bool starts)>;

    explicit GridWidget(QWidget* parent = nullptr);
    ~GridWidget() override;

    GridModel& Model() { return *model_; }
    const GridModel& Model() const { return *model_; }

    // ---- shape
    int RowCount() const { return model_->RowCount(); }
    int ColumnCount() const { return model_->ColumnCount(); }
    int FixedRowCount() const { return model_->FixedRowCount(); }
    int FixedColumnCount() const { return model_->FixedColumnCount(); }
    void SetRowCount(int rows) { model_->SetRowCount(rows); }
    void SetColumnCount(int columns) { model_->SetColumnCount(columns); }
    void SetFixedRowCount(int rows);
    void SetFixedColumnCount(int columns);
    // Inserts an empty row before `at` (-1 appends) with `heading` in its
    // first cell; returns the new row's position.
    int InsertRow(int at = -1, const QString& heading = QString());
    void DeleteRow(int row) { model_->DeleteRow(row); }
    // Deletes every row below the fixed rows.
    void DeleteNonFixedRows() { model_->SetRowCount(FixedRowCount()); }

    // ---- cells (positions outside the table read as empty and write nothing)
    QString CellText(int row, int col) const { return model_->Text(row, col); }
    void SetCellText(int row, int col, const QString& text) { model_->SetText(row, col, text); }
    CellType CellTypeAt(int row, int col) const { return model_->Type(row, col); }
    void SetCellType(int row, int col, CellType type) { model_->SetType(row, col, type); }
    // Makes the cell a drop-down list cell offering `options`.
    void SetDropDown(int row, int col, const QStringList& options) {
        model_->SetOptions(row, col, options);
    }
    QStringList DropDownOptions(int row, int col) const { return model_->Options(row, col); }
    bool IsChecked(int row, int col) const { return model_->IsChecked(row, col); }
    void SetChecked(int row, int col, bool checked) { model_->SetChecked(row, col, checked); }
    // Background colour: the cell's own, else white for cells and the
    // headers' colour for fixed cells.
    QColor CellColour(int row, int col) const;
    void SetCellColour(int row, int col, const QColor& colour);
    CellAlign CellAlignment(int row, int col) const { return model_->Alignment(row, col); }
    void SetCellAlignment(int row, int col, CellAlign a) { model_->SetAlignment(row, col, a); }
    void SetCellReadOnly(int row, int col, bool ro) { model_->SetReadOnly(row, col, ro); }
    bool IsCellEditable(int row, int col) const { return model_->IsCellEditable(row, col); }
    // Plain, empty, editable text cell with the default colour.
    void ResetCell(int row, int col) { model_->ResetCell(row, col); }
    bool IsEditable() const { return model_->IsEditable(); }
    void SetEditable(bool editable) { model_->SetEditable(editable); }

    // ---- rows and columns; a width or height of 0 hides the column or row
    int ColumnWidth(int col) const;
    void SetColumnWidth(int col, int width);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    bool IsColumnHidden(int col) const { return ColumnWidth(col) == 0; }
    bool IsRowHidden(int row) const { return RowHeight(row) == 0; }
    // Sizes columns to the widest text they hold (hidden rows not counted).
    void AutoSizeColumn(int col);
    void AutoSizeColumns();

    // ---- selection and focus
    // The selected range (its bounding rectangle), invalid when nothing is
    // selected. Fixed cells are never selected.
    CellRange SelectedRange() const;
    void SetSelectedRange(const CellRange& range);
    CellPos FocusCell() const;
    void SetFocusCell(int row, int col);
    // Selects every non-fixed cell.
    void SelectAllCells();
    CellPos CellAt(const QPoint& viewportPos) const;

    // ---- in-place editing
    bool IsEditing() const { return state() == EditingState; }
    // Ends an edit in progress, storing its text (with the end notification).
    void EndEditing();
    void SetBeginEditHandler(EditHandler handler) { beginEdit_ = std::move(handler); }
    void SetEndEditHandler(EditHandler handler) { endEdit_ = std::move(handler); }
    void SetClickHandler(ClickHandler handler) { click_ = std::move(handler); }
    // Told after the user toggled a check-box cell, by mouse or keyboard
    // (not when the program sets it).
    void SetCheckToggleHandler(ClickHandler handler) { checkToggled_ = std::move(handler); }
    void SetPasteHandler(PasteHandler handler) { paste_ = std::move(handler); }

    // ---- table commands
    // Whether Copy puts the fixed rows and columns in front of the copied
    // cells (the project's "copy includes header" setting).
    bool CopyIncludesHeader() const { return copyIncludesHeader_; }
    void SetCopyIncludesHeader(bool include) { copyIncludesHeader_ = include; }
    // The text Copy puts on the clipboard: tab-separated cells, CR LF between
    // rows, hidden rows and columns left out, check boxes as yes/no.
    QString CopyText() const;
    void Copy() const;
    // Pastes `text` as if it came from the clipboard (see Paste).
    void PasteText(const QString& text);
    // Pastes the clipboard's text at the selection; nothing without text.
    void Paste();
    // Prints the whole table after the print dialog (ChoosePrinter).
    void Print();
    // Prints the whole table on `printer`; false when it cannot be started.
    // Every page carries the print title (when there is one) above the
    // table, repeats the fixed rows and columns and the repeated columns,
    // and is numbered at its foot.
    bool PrintTo(QPrinter& printer) const;
    // What the printed pages say above the table; empty: nothing.
    const QString& PrintTitle() const { return printTitle_; }
    void SetPrintTitle(const QString& title) { printTitle_ = title; }
    // How many columns after the fixed ones (a table's row labels, such as
    // the years, that are ordinary cells on screen) every printed page
    // repeats, as it repeats the fixed columns.
    int PrintRepeatedColumns() const { return printRepeatedColumns_; }
    void SetPrintRepeatedColumns(int columns) { printRepeatedColumns_ = std::max(columns, 0); }
    // One printed page: the table rows it shows (heading rows first) and
    // its columns (fixed and repeated columns first), for pages of
    // `pageWidth` by `pageHeight` screen pixels with `titleLines` lines of
    // title above the table.
    struct PrintedPage {
        std::vector<int> rows;
        std::vector<int> columns;
    };
    std::vector<PrintedPage> PrintedPages(double pageWidth, double pageHeight,
                                          int titleLines = 0) const;
    // Writes every row, heading rows included, with `separator` between
    // cells and CR LF after each row; a cell holding the separator, a double
    // quote or a line break is enclosed in double quotes, its quotes doubled.
    // The file is replaced whole once the whole table is written (nothing is
    // left of a failed or stopped save). Returns the empty text, or why the
    // file could not be written.
    std::string SaveToFile(const QString& path, QChar separator = QLatin1Char(',')) const;
    // "Average: a Sum: s" over the selected cells of visible rows and
    // columns (each read as a leading number, 0 when none), or empty when
    // fewer than two cells are selected.
    QString SumAverageTipText() const;

    // ---- large updates
    // No repainting or per-cell signals until the matching End; nests.
    void BeginBulkUpdate() { model_->BeginBulkUpdate(); }
    void EndBulkUpdate() { model_->EndBulkUpdate(); }
    void Redraw();

  protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class GridDelegate;
    struct PendingEdit {
        CellPos pos;
        QString text;
    };

    bool NotifyBeginEdit(int row, int col) const { return !beginEdit_ || beginEdit_(row, col); }
    bool NotifyEndEdit(int row, int col) const { return !endEdit_ || endEdit_(row, col); }
    void NotifyCheckToggled(int row, int col) const {
        if (checkToggled_) checkToggled_(row, col);
    }
    // Sets the cells of a paste (see PasteText) between the paste
    // notifications.
    void PasteBlock(const QString& text);
    // An edit's text: set it, tell the owner, undo on veto.
    void FinishEdit(const CellPos& pos, const QString& text);
    void EditorOpened(QWidget* editor) { activeEditor_ = editor; }
    void EditorCommitted(const CellPos& pos, const QString& text) { pending_ = {pos, text}; }

    void UpdateHeaders();
    void ApplyStoredLayout();
    void ApplyColumnWidth(int col);
    void ApplyFixedColumnWidths();
    void OnSectionResized(int logical, int oldSize, int newSize);
    std::vector<int> VisibleRows(int from, int to) const;
    std::vector<int> VisibleColumns(int from, int to) const;
    void AutoSize(int firstCol, int lastCol);
    void ShowTip(const QPoint& viewportPos, const QPoint& globalPos);

    GridModel* model_;
    GridDelegate* delegate_;
    QPointer<QWidget> activeEditor_;
    std::optional<PendingEdit> pending_;
    EditHandler beginEdit_;
    EditHandler endEdit_;
    ClickHandler click_;
    ClickHandler checkToggled_;
    PasteHandler paste_;
    bool copyIncludesHeader_ = false;
    QString printTitle_;
    int printRepeatedColumns_ = 0;
    bool applyingLayout_ = false;
    QWidget* corner_ = nullptr;
    mutable std::optional<QString> tipCache_;
};

}  // namespace quarnet
