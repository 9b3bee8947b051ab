// Printing a GridWidget and saving it as separated text.
#include <QPainter>
#include <QPrinter>

#include "grid/grid_widget.h"
#include "project/atomic_file.h"
#include "shell/app_printer.h"
#include "shell/file_names.h"

namespace quarnet {

namespace {

constexpr double kScreenDpi = 96.0;  // the widths the table uses are screen pixels
constexpr int kTextMargin = 3;

// A cell as separated text: enclosed in double quotes, its own quotes
// doubled, when it holds the separator, a quote or a line break, so that a
// spreadsheet reads it back as one cell.
std::string QuotedCell(std::string_view text, const std::string& separator) {
    if (text.find(separator) == std::string_view::npos &&
        text.find_first_of("\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace

void GridWidget::Print() {
    EndEditing();
    if (ChoosePrinter(this)) PrintTo(AppPrinter());
}

bool GridWidget::PrintTo(QPrinter& printer) const {
    QPainter painter;
    if (!painter.begin(&printer)) return false;

    // Draw in screen pixels so the printed columns keep their on-screen
    // proportions, scaled to the printer's resolution.
    const double scale = printer.resolution() / kScreenDpi;
    painter.scale(scale, scale);
    // A point-sized font would be resolved at the printer's resolution and
    // then scaled once more: fix it to its on-screen pixel size instead.
    QFont printFont = font();
    printFont.setPixelSize(QFontInfo(font()).pixelSize());
    painter.setFont(printFont);
    const QFontMetrics fm(font());
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const double pageWidth = page.width() / scale;
    const double pageHeight = page.height() / scale;
    const int rowHeight = fm.height() + 6;
    const int footerHeight = fm.height() + 8;

    const int fixedRows = std::min(FixedRowCount(), RowCount());
    const int fixedCols = std::min(FixedColumnCount(), ColumnCount());
    const auto width = [&](int col) {
        const int w = ColumnWidth(col);
        return w > 0 ? w : 100;
    };
    const std::vector<int> headRows = VisibleRows(0, fixedRows - 1);
    const std::vector<int> headCols = VisibleColumns(0, fixedCols - 1);
    const std::vector<int> bodyRows = VisibleRows(fixedRows, RowCount() - 1);
    const std::vector<int> bodyCols = VisibleColumns(fixedCols, ColumnCount() - 1);
    int headWidth = 0;
    for (int c : headCols)
        headWidth += width(c);
    const int headHeight = static_cast<int>(headRows.size()) * rowHeight;

    // Columns that do not fit across one page go on further pages, each
    // repeating the fixed columns; rows likewise repeat the fixed rows.
    std::vector<std::vector<int>> bands;
    for (int c : bodyCols) {
        int used = headWidth;
        if (!bands.empty()) {
            for (int b : bands.back())
                used += width(b);
        }
        if (bands.empty() || (used + width(c) > pageWidth && !bands.back().empty()))
            bands.emplace_back();
        bands.back().push_back(c);
    }
    if (bands.empty()) bands.emplace_back();
    const int rowsPerPage =
        std::max(1, static_cast<int>((pageHeight - headHeight - footerHeight) / rowHeight));
    const int chunks =
        std::max(1, static_cast<int>((bodyRows.size() + rowsPerPage - 1) / rowsPerPage));
    const int pages = static_cast<int>(bands.size()) * chunks;

    const QColor headColour(0xE0, 0xE0, 0xE0);
    const QPen gridPen(QColor(0xA0, 0xA0, 0xA0), 0);
    const auto drawCell = [&](int row, int col, const QRect& rect) {
        const auto colour = model_->Colour(row, col);
        const bool fixed = model_->IsFixed(row, col);
        painter.fillRect(rect, colour ? QColor::fromRgb(*colour) : fixed ? headColour : Qt::white);
        painter.setPen(gridPen);
        painter.drawRect(rect);
        painter.setPen(Qt::black);
        const QRect inner = rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
        if (CellTypeAt(row, col) == CellType::Check) {
            const int side = std::min(inner.height() - 4, 10);
            const QRect box(inner.left(), inner.center().y() - side / 2, side, side);
            painter.drawRect(box);
            if (IsChecked(row, col)) {
                painter.drawLine(box.topLeft(), box.bottomRight());
                painter.drawLine(box.topRight(), box.bottomLeft());
            }
            return;
        }
        Qt::Alignment align = Qt::AlignLeft;
        switch (CellAlignment(row, col)) {
            case CellAlign::Right:
                align = Qt::AlignRight;
                break;
            case CellAlign::Centre:
                align = Qt::AlignHCenter;
                break;
            default:
                align = fixed && row < fixedRows ? Qt::AlignHCenter : Qt::AlignLeft;
                break;
        }
        painter.save();
        painter.setClipRect(inner);
        painter.drawText(inner, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine),
                         CellText(row, col));
        painter.restore();
    };
    const auto drawRow = [&](int row, int y, const std::vector<int>& band) {
        int x = 0;
        for (int c : headCols) {
            drawCell(row, c, QRect(x, y, width(c), rowHeight));
            x += width(c);
        }
        for (int c : band) {
            drawCell(row, c, QRect(x, y, width(c), rowHeight));
            x += width(c);
        }
    };

    int pageNumber = 0;
    for (const std::vector<int>& band : bands) {
        for (int chunk = 0; chunk < chunks; ++chunk) {
            if (pageNumber > 0) printer.newPage();
            ++pageNumber;
            int y = 0;
            for (int r : headRows) {
                drawRow(r, y, band);
                y += rowHeight;
            }
            const size_t first = static_cast<size_t>(chunk) * static_cast<size_t>(rowsPerPage);
            for (size_t i = first;
                 i < bodyRows.size() && i < first + static_cast<size_t>(rowsPerPage); ++i) {
                drawRow(bodyRows[i], y, band);
                y += rowHeight;
            }
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, pageHeight - footerHeight, pageWidth, footerHeight),
                             Qt::AlignCenter,
                             QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pages));
        }
    }
    return painter.end();
}

std::string GridWidget::SaveToFile(const QString& path, QChar separator) const {
    const std::string sep = QString(separator).toStdString();
    return ruvola::WriteFileWhole(LocalPath(path), [&](ruvola::AtomicFile& file) {
        std::ostream& out = file.Stream();
        std::string line;
        for (int r = 0; r < RowCount(); ++r) {
            line.clear();
            for (int c = 0; c < ColumnCount(); ++c) {
                if (c > 0) line += sep;
                if (model_->Type(r, c) == CellType::Check) {
                    line += IsChecked(r, c) ? "yes" : "no";
                } else {
                    line += QuotedCell(model_->RawText(r, c), sep);
                }
            }
            line += "\r\n";
            out << line;
        }
        return std::string();
    });
}

}  // namespace quarnet
