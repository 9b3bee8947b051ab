// Copy and paste of a GridWidget in the tables' clipboard format: cells
// separated by tabs, rows by CR LF.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>

#include "grid/grid_widget.h"

namespace quarnet {

QString GridWidget::CopyText() const {
    const int fixedRows = std::min(FixedRowCount(), RowCount());
    const int fixedCols = std::min(FixedColumnCount(), ColumnCount());
    const bool header = copyIncludesHeader_;

    CellRange range = SelectedRange();
    if (!range.IsValid()) {
        // Nothing selected: the whole table. With headers on, the fixed rows
        // and columns are already written as headers, so the range leaves
        // them out rather than writing them twice.
        range = {header ? fixedRows : 0, header ? fixedCols : 0, RowCount() - 1, ColumnCount() - 1};
    }
    const std::vector<int> cols = VisibleColumns(range.minCol, range.maxCol);
    const std::vector<int> headCols =
        header ? VisibleColumns(0, fixedCols - 1) : std::vector<int>();

    const auto rowCells = [&](int row) {
        QStringList cells;
        for (int c : cols)
            cells << CellText(row, c);
        return cells.join(QLatin1Char('\t'));
    };

    QString text;
    if (header && fixedRows > 0) {
        for (int r : VisibleRows(0, fixedRows - 1)) {
            text += QString(static_cast<qsizetype>(headCols.size()), QLatin1Char('\t'));
            text += rowCells(r);
            text += QStringLiteral("\r\n");
        }
    }
    QStringList lines;
    if (range.IsValid()) {
        for (int r : VisibleRows(range.minRow, range.maxRow)) {
            QString line;
            for (int c : headCols)
                line += CellText(r, c) + QLatin1Char('\t');
            lines << line + rowCells(r);
        }
    }
    return text + lines.join(QStringLiteral("\r\n"));
}

void GridWidget::Copy() const {
    QGuiApplication::clipboard()->setText(CopyText());
}

void GridWidget::Paste() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) return;
    PasteText(data->text());
}

namespace {

// Clipboard text as lines of trimmed fields. A line break at the very end
// (as spreadsheets write) ends the last line; it does not start an empty one
// that would blank the cells below the pasted block.
std::vector<QStringList> SplitBlock(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[\t,]"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
    std::vector<QStringList> block;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        QStringList fields;
        if (!line.isEmpty()) {
            for (const QString& f : line.split(separators))
                fields << f.trimmed();
        }
        block.push_back(fields);
    }
    return block;
}

}  // namespace

void GridWidget::PasteText(const QString& text) {
    if (IsEditing()) {
        // An edit in progress takes the text into its field.
        if (auto* line = qobject_cast<QLineEdit*>(activeEditor_.data())) line->insert(text);
        return;
    }
    if (paste_) paste_(true);
    PasteBlock(text);
    if (paste_) paste_(false);
}

void GridWidget::PasteBlock(const QString& text) {
    const std::vector<QStringList> block = SplitBlock(text);
    if (block.empty()) return;
    const CellRange selection = SelectedRange();

    if (selection.IsValid() && selection.CellCount() >= 2) {
        // Fill the whole selection by repeating the block. A cell whose
        // line is short of fields (or a block whose first line has none)
        // gets nothing and keeps its text.
        const auto lineCount = block.size();
        const auto fieldCount = static_cast<size_t>(block.front().size());
        if (fieldCount == 0) return;
        const std::vector<int> rows = VisibleRows(selection.minRow, selection.maxRow);
        const std::vector<int> cols = VisibleColumns(selection.minCol, selection.maxCol);
        for (size_t i = 0; i < rows.size(); ++i) {
            const QStringList& line = block[i % lineCount];
            for (size_t n = 0; n < cols.size(); ++n) {
                const auto k = static_cast<qsizetype>(n % fieldCount);
                const int r = rows[i];
                const int c = cols[n];
                if (k >= line.size() || !IsCellEditable(r, c)) continue;
                NotifyBeginEdit(r, c);
                const QString old = CellText(r, c);
                model_->SetText(r, c, line[k]);
                // A refused value leaves the cell as it was, as when typed.
                if (!NotifyEndEdit(r, c)) model_->SetText(r, c, old);
            }
        }
        return;
    }

    const CellPos start =
        selection.IsValid() ? CellPos{selection.minRow, selection.minCol} : FocusCell();
    if (!start.IsValid()) return;
    size_t widest = 0;
    for (const QStringList& line : block)
        widest = std::max(widest, static_cast<size_t>(line.size()));
    // Fields beyond the table's last row or column are dropped.
    std::vector<int> rows = VisibleRows(start.row, RowCount() - 1);
    std::vector<int> cols = VisibleColumns(start.col, ColumnCount() - 1);
    rows.resize(std::min(rows.size(), block.size()));
    cols.resize(std::min(cols.size(), widest));
    for (size_t j = 0; j < rows.size(); ++j) {
        const QStringList& line = block[j];
        for (size_t k = 0; k < cols.size() && k < static_cast<size_t>(line.size()); ++k) {
            const int r = rows[j];
            const int c = cols[k];
            const QString& field = line[static_cast<qsizetype>(k)];
            if (!IsCellEditable(r, c) || CellText(r, c) == field) continue;
            if (!NotifyBeginEdit(r, c)) continue;
            const QString old = CellText(r, c);
            model_->SetText(r, c, field);
            if (!NotifyEndEdit(r, c)) model_->SetText(r, c, old);
        }
    }
    if (!rows.empty() && !cols.empty()) {
        SetSelectedRange({start.row, start.col, rows.back(), cols.back()});
    }
}

}  // namespace quarnet
