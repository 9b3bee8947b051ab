#pragma once

#include <QAbstractTableModel>
#include <QRgb>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "grid/compact_text.h"
#include "grid/grid_types.h"

namespace quarnet {

// The cells of one table and their face towards Qt's item views.
//
// Positions are table positions: row 0 is the first fixed (heading) row and
// column 0 the first fixed column. The item view sees only the non-fixed
// cells (view row = table row - fixed rows); the fixed cells reach the view
// through headerData() and are drawn by the view's headers (GridWidget).
//
// Storage is kept small because output tables run to millions of cells: one
// 16-byte CompactText per written cell, rows only as long as their last
// written cell, and colours, types, alignment and drop-down lists in per-row
// side vectors that exist only for rows that use them.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // Shape. Counts below zero are taken as zero.
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ColumnCount() const { return columns_; }
    int FixedRowCount() const { return fixedRows_; }
    int FixedColumnCount() const { return fixedColumns_; }
    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    void SetFixedRowCount(int rows);
    void SetFixedColumnCount(int columns);
    // Inserts a plain empty row before `at` (RowCount() or -1 appends);
    // returns its position.
    int InsertRow(int at);
    void DeleteRow(int row);
    bool IsCell(int row, int col) const {
        return row >= 0 && col >= 0 && row < RowCount() && col < columns_;
    }
    bool IsFixed(int row, int col) const { return row < fixedRows_ || col < fixedColumns_; }

    // Cell contents. Positions outside the table read as empty, plain text
    // cells and write nothing.
    std::string_view RawText(int row, int col) const;  // stored UTF-8 text
    // The cell's text as read by the table's users: a check-box cell reads
    // "yes" or "no", every other cell its stored text.
    QString Text(int row, int col) const;
    // Sets the text; on a check-box cell it sets the check state instead
    // (checked exactly when the text is "yes").
    void SetText(int row, int col, std::string_view utf8);
    void SetText(int row, int col, const QString& text);

    CellType Type(int row, int col) const;
    void SetType(int row, int col, CellType type);
    bool IsChecked(int row, int col) const;
    void SetChecked(int row, int col, bool checked);
    CellAlign Alignment(int row, int col) const;
    void SetAlignment(int row, int col, CellAlign align);
    bool IsReadOnly(int row, int col) const;
    void SetReadOnly(int row, int col, bool readOnly);
    // The entries of a drop-down cell; setting them makes the cell a drop-down.
    QStringList Options(int row, int col) const;
    void SetOptions(int row, int col, const QStringList& options);
    // Background colour (0xRRGGBB); none means the table's default.
    std::optional<QRgb> Colour(int row, int col) const;
    void SetColour(int row, int col, QRgb rgb);
    void ClearColour(int row, int col);
    // Back to a plain, empty, editable text cell with the default colour.
    void ResetCell(int row, int col);

    // The texts a row holds, possibly fewer than the column count (the rest
    // are empty). For fast passes over large tables.
    std::span<const CompactText> RowTexts(int row) const;

    // Per column of [firstCol, lastCol]: the widest text of the visible rows
    // as `measure` gives it, and whether check-box or drop-down cells are
    // among them. One pass over the table, for sizing columns.
    struct ColumnMeasure {
        int textWidth = 0;
        bool hasCheck = false;
        bool hasDropDown = false;
    };
    std::vector<ColumnMeasure> MeasureColumns(
        int firstCol, int lastCol, const std::function<int(std::string_view)>& measure) const;

    // Whole-table editing switch (fixed cells are never edited).
    bool IsEditable() const { return editable_; }
    void SetEditable(bool editable);
    // Whether the cell takes typed or pasted text.
    bool IsCellEditable(int row, int col) const;

    // Hidden rows and stored column widths (-1 unset, 0 hidden). The view
    // loses its header state when the model resets; the widget restores it
    // from here.
    bool IsRowHidden(int row) const;
    void SetRowHidden(int row, bool hidden);
    bool HasHiddenRows() const { return hiddenRows_ > 0; }
    int StoredColumnWidth(int col) const;
    void StoreColumnWidth(int col, int width);

    // Between Begin and End no change is signalled; End resets the views
    // once. Nests. Used for large fills, where per-cell signals would cost
    // more than the fill itself.
    void BeginBulkUpdate();
    void EndBulkUpdate();
    bool InBulkUpdate() const { return bulkDepth_ > 0; }

    // Qt item-model interface (view coordinates).
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    int ViewRow(int row) const { return row - fixedRows_; }
    int ViewColumn(int col) const { return col - fixedColumns_; }
    QModelIndex ViewIndex(int row, int col) const { return index(ViewRow(row), ViewColumn(col)); }
    CellPos TablePos(const QModelIndex& index) const {
        if (!index.isValid()) return {};
        return {index.row() + fixedRows_, index.column() + fixedColumns_};
    }

  signals:
    // A fixed cell in both a fixed row and a fixed column changed (the
    // headers' corner).
    void CornerChanged();

  private:
    struct RowExtras {
        std::vector<QRgb> colours;         // 0: default, else 0xFF000000 | rgb
        std::vector<unsigned char> attrs;  // see the kAttr constants in the .cpp
        std::vector<std::pair<int, std::shared_ptr<const QStringList>>> options;
    };
    struct Row {
        std::vector<CompactText> cells;
        std::unique_ptr<RowExtras> extras;
        bool hidden = false;
    };

    RowExtras& Extras(int row);
    unsigned char Attr(int row, int col) const;
    void SetAttr(int row, int col, unsigned char mask, unsigned char value);
    void CellChanged(int row, int col, const QList<int>& roles = {});
    void BeginReset();
    void EndReset();

    std::vector<Row> rows_;
    int columns_ = 0;
    int fixedRows_ = 0;
    int fixedColumns_ = 0;
    bool editable_ = true;
    int bulkDepth_ = 0;
    int hiddenRows_ = 0;
    std::vector<int> columnWidths_;
    std::shared_ptr<const QStringList> lastOptions_;  // shared by cells with equal lists
};

}  // namespace quarnet
