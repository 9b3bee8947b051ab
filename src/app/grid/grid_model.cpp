/*
 * Holds a table as rows of compact texts with optional side data, and shows it to Qt views with
 * the fixed rows and columns split off as headers. Methods taking a row and column use table
 * positions that count the fixed part, while QModelIndex positions start after it; TablePos,
 * ViewRow and ViewColumn convert between them. Cell setters store first and report through
 * CellChanged, and shape changes are bracketed by Qt's begin and end calls. Inside a bulk update a
 * single model reset replaces these separate signals.
 */
#include "grid/grid_model.h"

#include <QBrush>
#include <QColor>
#include <algorithm>

namespace quarnet {

namespace {

// Bits of a cell's attribute byte.
constexpr unsigned char kTypeMask = 0x03;  // CellType
// The flags share one byte with the type and alignment: a checked, read-only cell has 0x0C set
// besides those bits.
constexpr unsigned char kChecked = 0x04;
constexpr unsigned char kReadOnly = 0x08;
constexpr unsigned char kAlignMask = 0x30;  // CellAlign << 4
constexpr int kAlignShift = 4;
// Marks a stored colour as set, so black, stored as 0xFF000000, differs from 0, which means no
// colour.
constexpr QRgb kColourSet = 0xFF000000u;

// The words a check cell gives as its text; SetText reads the first one back as a tick.
const QString kYes = QStringLiteral("yes");
const QString kNo = QStringLiteral("no");

}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

// ---- resets and signals ----------------------------------------------------

void GridModel::BeginReset() {
    // During a bulk update a reset is already open, and Qt's reset calls must not be nested.
    if (bulkDepth_ == 0) beginResetModel();
}

void GridModel::EndReset() {
    if (bulkDepth_ == 0) endResetModel();
}

void GridModel::BeginBulkUpdate() {
    // Only the outermost call opens the reset; inner calls just raise the depth, so bulk updates
    // can be nested.
    if (bulkDepth_++ == 0) beginResetModel();
}

void GridModel::EndBulkUpdate() {
    // An end without a begin is ignored, which keeps the depth from going negative and a reset
    // from being closed that was never opened.
    if (bulkDepth_ == 0) return;
    if (--bulkDepth_ == 0) endResetModel();
}

void GridModel::CellChanged(int row, int col, const QList<int>& roles) {
    // The reset that closes the bulk update makes views read everything again, so single signals
    // would be wasted work.
    if (bulkDepth_ > 0) return;
    const bool fixedRow = row < fixedRows_;
    const bool fixedCol = col < fixedColumns_;
    // Fixed cells have no model index. Views see them as header sections, and the corner belongs
    // to neither header, so it has its own signal.
    if (fixedRow && fixedCol) {
        emit CornerChanged();
    } else if (fixedRow) {
        emit headerDataChanged(Qt::Horizontal, ViewColumn(col), ViewColumn(col));
    } else if (fixedCol) {
        emit headerDataChanged(Qt::Vertical, ViewRow(row), ViewRow(row));
    } else {
        const QModelIndex i = ViewIndex(row, col);
        emit dataChanged(i, i, roles);
    }
}

// ---- shape -----------------------------------------------------------------

void GridModel::SetRowCount(int rows) {
    rows = std::max(rows, 0);
    const int old = RowCount();
    if (rows == old) return;
    // Changes that touch the fixed rows change what the headers show: reset.
    if (rows < fixedRows_ || old < fixedRows_ || bulkDepth_ > 0) {
        BeginReset();
        // Hidden rows about to go must leave the count while their flags still exist. When the
        // table grows, this loop does not run.
        for (int r = rows; r < old; ++r)
            hiddenRows_ -= rows_[static_cast<size_t>(r)].hidden;
        rows_.resize(static_cast<size_t>(rows));
        EndReset();
        return;
    }
    if (rows > old) {
        // Qt wants the first and last new row, both included, in view positions: growing from 5 to
        // 8 rows with one fixed row announces 4 to 6.
        beginInsertRows(QModelIndex(), ViewRow(old), ViewRow(rows) - 1);
        rows_.resize(static_cast<size_t>(rows));
        endInsertRows();
    } else {
        // The removal is announced before the rows go, as Qt requires, so views can still look at
        // the old rows.
        beginRemoveRows(QModelIndex(), ViewRow(rows), ViewRow(old) - 1);
        for (int r = rows; r < old; ++r)
            hiddenRows_ -= rows_[static_cast<size_t>(r)].hidden;
        rows_.resize(static_cast<size_t>(rows));
        endRemoveRows();
    }
}

void GridModel::SetColumnCount(int columns) {
    columns = std::max(columns, 0);
    const int old = columns_;
    if (columns == old) return;
    // Rows may store fewer cells than the table has columns, so growing only raises the count.
    // Shrinking has to cut the stored tails, or old texts and colours would come back when columns
    // are added again.
    const auto truncate = [&] {
        if (columns < old) {
            const auto n = static_cast<size_t>(columns);
            for (Row& row : rows_) {
                if (row.cells.size() > n) row.cells.resize(n);
                if (row.extras) {
                    RowExtras& x = *row.extras;
                    if (x.colours.size() > n) x.colours.resize(n);
                    if (x.attrs.size() > n) x.attrs.resize(n);
                    // Option lists are kept as pairs of column and list, not by position, so they
                    // are removed by column number.
                    std::erase_if(x.options, [&](const auto& o) { return o.first >= columns; });
                }
            }
            if (columnWidths_.size() > n) columnWidths_.resize(n);
        }
        // Set between the begin and end calls, because columnCount is computed from it and must
        // change exactly there.
        columns_ = columns;
    };
    // As with rows, a change that reaches into the fixed columns alters the row headers and needs
    // a full reset.
    if (columns < fixedColumns_ || old < fixedColumns_ || bulkDepth_ > 0) {
        BeginReset();
        truncate();
        EndReset();
    } else if (columns > old) {
        beginInsertColumns(QModelIndex(), ViewColumn(old), ViewColumn(columns) - 1);
        truncate();
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), ViewColumn(columns), ViewColumn(old) - 1);
        truncate();
        endRemoveColumns();
    }
}

void GridModel::SetFixedRowCount(int rows) {
    rows = std::max(rows, 0);
    if (rows == fixedRows_) return;
    // Moving the border between headers and body shifts the view position of the body cells, which
    // insert or remove signals could not describe.
    BeginReset();
    fixedRows_ = rows;
    EndReset();
}

void GridModel::SetFixedColumnCount(int columns) {
    columns = std::max(columns, 0);
    if (columns == fixedColumns_) return;
    BeginReset();
    fixedColumns_ = columns;
    EndReset();
}

int GridModel::InsertRow(int at) {
    // A position out of range means append; the return value tells the caller where the row really
    // went.
    if (at < 0 || at > RowCount()) at = RowCount();
    // An insert above the border pushes a fixed row into the body: with 2 fixed rows, inserting at
    // 1 turns old row 1 into row 2, the first body row.
    const bool reset = at < fixedRows_ || bulkDepth_ > 0;
    if (reset) {
        BeginReset();
    } else {
        beginInsertRows(QModelIndex(), ViewRow(at), ViewRow(at));
    }
    rows_.insert(rows_.begin() + at, Row{});
    if (reset) {
        EndReset();
    } else {
        endInsertRows();
    }
    return at;
}

void GridModel::DeleteRow(int row) {
    if (row < 0 || row >= RowCount()) return;
    const bool reset = row < fixedRows_ || bulkDepth_ > 0;
    if (reset) {
        BeginReset();
    } else {
        beginRemoveRows(QModelIndex(), ViewRow(row), ViewRow(row));
    }
    // The count is corrected before the erase, while the row's flag can still be read.
    hiddenRows_ -= rows_[static_cast<size_t>(row)].hidden;
    rows_.erase(rows_.begin() + row);
    if (reset) {
        EndReset();
    } else {
        endRemoveRows();
    }
}

// ---- cells -----------------------------------------------------------------

std::string_view GridModel::RawText(int row, int col) const {
    if (!IsCell(row, col)) return {};
    const auto& cells = rows_[static_cast<size_t>(row)].cells;
    const auto c = static_cast<size_t>(col);
    // A row shorter than the column is normal and reads as empty. The view points into the cell's
    // own storage, so it must not be kept across a change to that cell or its row.
    return c < cells.size() ? cells[c].View() : std::string_view();
}

QString GridModel::Text(int row, int col) const {
    // A check cell's text comes from its flag, so a text stored before the cell became a check box
    // is not shown.
    if (Type(row, col) == CellType::Check) return IsChecked(row, col) ? kYes : kNo;
    const std::string_view text = RawText(row, col);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void GridModel::SetText(int row, int col, std::string_view utf8) {
    if (!IsCell(row, col)) return;
    Row& target = rows_[static_cast<size_t>(row)];
    // Plain rows (no side vectors) are the bulk of large tables: no type
    // lookup for them.
    if (target.extras && Type(row, col) == CellType::Check) {
        // Only the exact text "yes" ticks the box; other texts, "Yes" and an empty one included,
        // clear it.
        SetChecked(row, col, utf8 == "yes");
        return;
    }
    auto& cells = target.cells;
    const auto c = static_cast<size_t>(col);
    if (c >= cells.size()) {
        // An empty text past the stored end is what the cell already reads as, so the row stays
        // short and no signal is sent.
        if (utf8.empty()) return;
        // Writers fill a row left to right: reserve the whole row at once
        // instead of growing it cell by cell.
        if (cells.capacity() <= c) cells.reserve(std::max(c + 1, static_cast<size_t>(columns_)));
        // Cells skipped on the way are created empty: writing column 4 into a row with 2 stored
        // cells adds columns 2, 3 and 4.
        cells.resize(c + 1);
    } else if (cells[c].View() == utf8) {
        return;
    }
    cells[c].Assign(utf8);
    CellChanged(row, col, {Qt::DisplayRole, Qt::EditRole});
}

void GridModel::SetText(int row, int col, const QString& text) {
    // The byte array must be a named variable: the string view passed on points into it until the
    // text has been copied into the cell.
    const QByteArray utf8 = text.toUtf8();
    SetText(row, col, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

GridModel::RowExtras& GridModel::Extras(int row) {
    // Creates the side data on first use. The row is not checked here, so callers must have passed
    // IsCell first.
    auto& extras = rows_[static_cast<size_t>(row)].extras;
    if (!extras) extras = std::make_unique<RowExtras>();
    return *extras;
}

unsigned char GridModel::Attr(int row, int col) const {
    // Cells without side data read as 0: not checked, not read-only, and with the type and
    // alignment whose value is 0.
    if (!IsCell(row, col)) return 0;
    const auto& extras = rows_[static_cast<size_t>(row)].extras;
    if (!extras) return 0;
    const auto c = static_cast<size_t>(col);
    return c < extras->attrs.size() ? extras->attrs[c] : 0;
}

void GridModel::SetAttr(int row, int col, unsigned char mask, unsigned char value) {
    if (!IsCell(row, col)) return;
    const unsigned char old = Attr(row, col);
    // Replaces only the bits in `mask`: clearing read-only on 0x0C uses mask 0x08 and value 0,
    // which leaves the tick, 0x04.
    const auto updated = static_cast<unsigned char>((old & ~mask) | (value & mask));
    // Leaving before Extras is called means that setting a default on a plain row allocates
    // nothing and keeps the row on the fast paths.
    if (updated == old) return;
    auto& attrs = Extras(row).attrs;
    const auto c = static_cast<size_t>(col);
    if (attrs.size() <= c) attrs.resize(std::max(c + 1, static_cast<size_t>(columns_)), 0);
    attrs[c] = updated;
    CellChanged(row, col);
}

CellType GridModel::Type(int row, int col) const {
    return static_cast<CellType>(Attr(row, col) & kTypeMask);
}

void GridModel::SetType(int row, int col, CellType type) {
    SetAttr(row, col, kTypeMask, static_cast<unsigned char>(type));
}

bool GridModel::IsChecked(int row, int col) const {
    return (Attr(row, col) & kChecked) != 0;
}

void GridModel::SetChecked(int row, int col, bool checked) {
    SetAttr(row, col, kChecked, checked ? kChecked : 0);
}

CellAlign GridModel::Alignment(int row, int col) const {
    return static_cast<CellAlign>((Attr(row, col) & kAlignMask) >> kAlignShift);
}

void GridModel::SetAlignment(int row, int col, CellAlign align) {
    // The shifted value must stay inside kAlignMask, since SetAttr drops bits outside the mask.
    SetAttr(row, col, kAlignMask,
            static_cast<unsigned char>(static_cast<int>(align) << kAlignShift));
}

bool GridModel::IsReadOnly(int row, int col) const {
    return (Attr(row, col) & kReadOnly) != 0;
}

void GridModel::SetReadOnly(int row, int col, bool readOnly) {
    SetAttr(row, col, kReadOnly, readOnly ? kReadOnly : 0);
}

QStringList GridModel::Options(int row, int col) const {
    if (!IsCell(row, col)) return {};
    const auto& extras = rows_[static_cast<size_t>(row)].extras;
    if (!extras) return {};
    // Few cells of a row are expected to have a list, so a linear search over the pairs replaces a
    // slot per column.
    for (const auto& [c, list] : extras->options) {
        if (c == col) return *list;
    }
    return {};
}

void GridModel::SetOptions(int row, int col, const QStringList& options) {
    if (!IsCell(row, col)) return;
    // Successive cells given equal options share one list, so filling a long column stores it
    // once. The shared list is const: different options make a new one and leave earlier cells
    // with theirs.
    if (!lastOptions_ || *lastOptions_ != options) {
        lastOptions_ = std::make_shared<const QStringList>(options);
    }
    auto& list = Extras(row).options;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.first == col; });
    if (it != list.end()) {
        it->second = lastOptions_;
    } else {
        list.emplace_back(col, lastOptions_);
    }
    // The type is set last, so a view that reacts to its signal already finds the list.
    SetType(row, col, CellType::DropDown);
}

std::optional<QRgb> GridModel::Colour(int row, int col) const {
    if (!IsCell(row, col)) return std::nullopt;
    const auto& extras = rows_[static_cast<size_t>(row)].extras;
    if (!extras) return std::nullopt;
    const auto c = static_cast<size_t>(col);
    // Both a missing entry and a stored 0 mean no colour; the marker byte is stripped from what is
    // returned.
    if (c >= extras->colours.size() || extras->colours[c] == 0) return std::nullopt;
    return extras->colours[c] & 0x00FFFFFFu;
}

void GridModel::SetColour(int row, int col, QRgb rgb) {
    if (!IsCell(row, col)) return;
    // The caller's alpha byte is replaced by the marker, so colours that differ only in alpha
    // count as equal.
    const QRgb stored = kColourSet | (rgb & 0x00FFFFFFu);
    auto& extras = rows_[static_cast<size_t>(row)].extras;
    const auto c = static_cast<size_t>(col);
    if (extras && c < extras->colours.size() && extras->colours[c] == stored) return;
    auto& colours = Extras(row).colours;
    if (colours.size() <= c) colours.resize(std::max(c + 1, static_cast<size_t>(columns_)), 0);
    colours[c] = stored;
    CellChanged(row, col, {Qt::BackgroundRole});
}

void GridModel::ClearColour(int row, int col) {
    // A colour is returned only if the row, its side data and the entry exist, so the unchecked
    // access below stays in range.
    if (!Colour(row, col)) return;
    rows_[static_cast<size_t>(row)].extras->colours[static_cast<size_t>(col)] = 0;
    CellChanged(row, col, {Qt::BackgroundRole});
}

void GridModel::ResetCell(int row, int col) {
    if (!IsCell(row, col)) return;
    auto& r = rows_[static_cast<size_t>(row)];
    // Clears the attributes, colour and options but keeps the vectors' sizes, since their entries
    // are found by column.
    if (r.extras) {
        const auto c = static_cast<size_t>(col);
        if (c < r.extras->attrs.size()) r.extras->attrs[c] = 0;
        if (c < r.extras->colours.size()) r.extras->colours[c] = 0;
        std::erase_if(r.extras->options, [&](const auto& o) { return o.first == col; });
    }
    const auto c = static_cast<size_t>(col);
    // The text is emptied in place; erasing the cell would move the cells to its right one column
    // over.
    if (c < r.cells.size()) r.cells[c].Assign({});
    CellChanged(row, col);
}

std::span<const CompactText> GridModel::RowTexts(int row) const {
    if (row < 0 || row >= RowCount()) return {};
    // The span can be shorter than the column count, with missing cells empty, and holds only
    // until the row's cells are changed or moved.
    return rows_[static_cast<size_t>(row)].cells;
}

std::vector<GridModel::ColumnMeasure> GridModel::MeasureColumns(
    int firstCol, int lastCol, const std::function<int(std::string_view)>& measure) const {
    // The range is clamped before the result is sized, so entry 0 stands for the clamped first
    // column: for columns 2 to 4, column 3 is entry 1.
    firstCol = std::max(firstCol, 0);
    lastCol = std::min(lastCol, columns_ - 1);
    if (lastCol < firstCol) return {};
    std::vector<ColumnMeasure> result(static_cast<size_t>(lastCol - firstCol + 1));
    for (const Row& row : rows_) {
        if (row.hidden) continue;
        const int end = std::min(lastCol + 1, static_cast<int>(row.cells.size()));
        // Rows without side data have neither check boxes nor lists, so only their stored texts
        // need measuring.
        if (!row.extras) {
            for (int c = firstCol; c < end; ++c) {
                const std::string_view text = row.cells[static_cast<size_t>(c)].View();
                if (text.empty()) continue;
                int& width = result[static_cast<size_t>(c - firstCol)].textWidth;
                width = std::max(width, measure(text));
            }
            continue;
        }
        const auto& attrs = row.extras->attrs;
        for (int c = firstCol; c <= lastCol; ++c) {
            ColumnMeasure& m = result[static_cast<size_t>(c - firstCol)];
            const auto type = static_cast<size_t>(c) < attrs.size()
                                  ? static_cast<CellType>(attrs[static_cast<size_t>(c)] & kTypeMask)
                                  : CellType::Text;
            if (type == CellType::Check) {
                // A check cell reports just its box, even if a text is still stored under it.
                m.hasCheck = true;
                continue;
            }
            if (type == CellType::DropDown) m.hasDropDown = true;
            // Tested after the type, so a drop-down with no stored text still counts towards its
            // column's flag.
            if (c >= end) continue;
            const std::string_view text = row.cells[static_cast<size_t>(c)].View();
            if (!text.empty()) m.textWidth = std::max(m.textWidth, measure(text));
        }
    }
    return result;
}

void GridModel::SetEditable(bool editable) {
    if (editable == editable_) return;
    editable_ = editable;
    // The item flags of the body depend on this setting, so the whole body is announced. An empty
    // body has no index to announce, and a bulk update ends in a reset anyway.
    if (bulkDepth_ == 0 && rowCount() > 0 && columnCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

bool GridModel::IsCellEditable(int row, int col) const {
    // One rule for the item flags, setData and the in-place editors. Direct calls such as SetText
    // do not ask it, so code can still fill fixed and read-only cells.
    if (!editable_ || !IsCell(row, col) || IsFixed(row, col)) return false;
    return !IsReadOnly(row, col) && Type(row, col) != CellType::Button;
}

// ---- rows and columns ------------------------------------------------------

bool GridModel::IsRowHidden(int row) const {
    return row >= 0 && row < RowCount() && rows_[static_cast<size_t>(row)].hidden;
}

void GridModel::SetRowHidden(int row, bool hidden) {
    if (row < 0 || row >= RowCount()) return;
    bool& flag = rows_[static_cast<size_t>(row)].hidden;
    // Adds the difference of the flags, so hiding a row that is already hidden adds 0 and the
    // count stays right.
    hiddenRows_ += static_cast<int>(hidden) - static_cast<int>(flag);
    flag = hidden;
}

int GridModel::StoredColumnWidth(int col) const {
    // A width of -1 means none was stored for the column, which differs from a stored width of 0.
    if (col < 0 || static_cast<size_t>(col) >= columnWidths_.size()) return -1;
    return columnWidths_[static_cast<size_t>(col)];
}

void GridModel::StoreColumnWidth(int col, int width) {
    if (col < 0 || col >= columns_) return;
    const auto c = static_cast<size_t>(col);
    // Columns in between are filled with -1, so storing one width does not set the others to 0.
    if (columnWidths_.size() <= c) columnWidths_.resize(static_cast<size_t>(columns_), -1);
    columnWidths_[c] = std::max(width, -1);
}

// ---- Qt item-model interface -----------------------------------------------

int GridModel::rowCount(const QModelIndex& parent) const {
    // An index in a table has no children, so a valid parent has no rows. The lower limit covers
    // more fixed rows than rows: 2 rows with 3 fixed give 0, not -1.
    return parent.isValid() ? 0 : std::max(0, RowCount() - fixedRows_);
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, columns_ - fixedColumns_);
}

namespace {

Qt::Alignment QtAlignment(CellAlign align) {
    switch (align) {
        case CellAlign::Left:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case CellAlign::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case CellAlign::Centre:
            return Qt::AlignCenter;
        case CellAlign::Default:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const CellPos p = TablePos(index);
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // No text for a check cell, or the view would write "yes" or "no" beside the box.
            if (Type(p.row, p.col) == CellType::Check) return {};
            return Text(p.row, p.col);
        case Qt::CheckStateRole:
            // An empty answer keeps views from drawing a box in cells of other types.
            if (Type(p.row, p.col) != CellType::Check) return {};
            return IsChecked(p.row, p.col) ? Qt::Checked : Qt::Unchecked;
        case Qt::BackgroundRole:
            if (auto c = Colour(p.row, p.col)) return QBrush(QColor::fromRgb(*c));
            return {};
        case Qt::TextAlignmentRole:
            return static_cast<int>(QtAlignment(Alignment(p.row, p.col)));
        default:
            return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    const CellPos p = TablePos(index);
    if (role == Qt::CheckStateRole && Type(p.row, p.col) == CellType::Check) {
        if (!IsCellEditable(p.row, p.col)) return false;
        // Anything but Checked, a partly checked state included, clears the box.
        SetChecked(p.row, p.col, value.toInt() == Qt::Checked);
        return true;
    }
    if (role == Qt::EditRole) {
        if (!IsCellEditable(p.row, p.col)) return false;
        SetText(p.row, p.col, value.toString());
        return true;
    }
    return false;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const CellPos p = TablePos(index);
    // Cells that cannot be edited stay enabled and selectable, so they can still be copied.
    if (!IsCellEditable(p.row, p.col)) return f;
    // Check cells are not marked as editable: they are toggled by a click or key and never need an
    // editor.
    if (Type(p.row, p.col) == CellType::Check) return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section < 0) return {};
    if (orientation == Qt::Horizontal) {
        // Sections start after the fixed columns: with 2 of them, section 0 is column 2.
        const int col = section + fixedColumns_;
        if (col >= columns_ || fixedRows_ == 0) return {};
        if (role == Qt::DisplayRole) {
            // Several fixed rows show as one multi-line heading.
            QStringList lines;
            for (int r = 0; r < std::min(fixedRows_, RowCount()); ++r)
                lines << Text(r, col);
            return lines.join(QLatin1Char('\n'));
        }
        if (role == Qt::BackgroundRole) {
            // With several fixed rows the heading takes its colour from the first one alone.
            if (auto c = Colour(0, col)) return QBrush(QColor::fromRgb(*c));
        }
        if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignCenter);
        return {};
    }
    const int row = section + fixedRows_;
    if (row >= RowCount() || fixedColumns_ == 0) return {};
    if (role == Qt::DisplayRole) {
        QStringList parts;
        // The smaller of the two counts is used because the fixed count may exceed the number of
        // columns.
        for (int c = 0; c < std::min(fixedColumns_, columns_); ++c)
            parts << Text(row, c);
        return parts.join(QStringLiteral("  "));
    }
    if (role == Qt::BackgroundRole) {
        if (auto c = Colour(row, 0)) return QBrush(QColor::fromRgb(*c));
    }
    if (role == Qt::TextAlignmentRole) {
        return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

}  // namespace quarnet
